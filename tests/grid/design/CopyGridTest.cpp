// Copying regions between grids: header counts, merges, borders, widths, every number
// format, dates and Chinese texts, empty positions, and a million-row data area.
#include "grid/control/Vkgrid.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/model/GridStorage.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

size_t CellCount(TQdCustomGrid& G) {
  return G.GetCellTable()
      ->CellsIn(TCellRange::FromInclusive(0, 0, G.GetColCount() - 1, G.GetRowCount() - 1))
      .size();
}

// What a user sees and what a formula reads of a cell, side by side.
struct TCellPicture {
  TQdCellValueType Type;
  std::string Text;
  std::string EditText;
  uint16_t Format;
  TColor Color;
  bool Bold;
  int32_t Width, Height;
  TQdGridBorderStyle Bottom;
  bool operator==(const TCellPicture&) const = default;
};
TCellPicture Picture(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TQdCell* C;
  if (!G.SeekCell(Col, Row, C)) return {zvtNull, "<none>", "", 0, clNone, false, 0, 0, gbsNone};
  return {C->GetValueType(),
          C->GetText(),
          C->GetEditText(),
          C->PeekStyle()->GetFormatIndex(),
          C->PeekStyle()->GetBgColor(),
          C->DisplayFont()->GetStyle().Contains(fsBold),
          C->GetWidth(),
          C->GetHeight(),
          C->PeekStyle()->GetBorderStyle(gbBottom)};
}

TEST(CopyGrid, AColumnHeaderDesignedWithAnAddedRowComesBackCellForCell) {
  TOrviGrid Source;
  Source.SetColCount(6);
  Source.SetRowCount(10);
  Source.SetFixedRowCount(2);
  Source.SetTexts(1, 0, "销售报表");
  Source.Merge(1, 0, 3, 0);
  Source.SetTexts(1, 1, "地区");
  Source.SetColWidths(2, 120);
  Source.GetCells(4, 1)->GetStyle()->SetBorder(gbBottom, gbsMedium, clBlack);

  TOrviGridDesigner D;
  TRect Header{Source.GetFixedColCount(), 0, Source.GetColCount() - 1,
               Source.GetFixedRowCount() - 1};
  D.SetGrid(&Source, Header);
  TOrviGrid& G = *D.GetGrid();
  // The region starts at the designer's cell (1, 1).
  EXPECT_EQ(G.GetColCount(), 6);
  EXPECT_EQ(G.GetRowCount(), 3);
  EXPECT_EQ(G.GetTexts(1, 1), "销售报表");
  EXPECT_EQ(G.GetCells(1, 1)->GetWidth(), 3);
  EXPECT_EQ(G.GetColWidths(2), 120);
  EXPECT_EQ(Picture(G, 4, 2).Bottom, gbsMedium);

  // The designer adds a row under the header and a merge in it.
  G.InsertRow(3, 1);
  G.SetTexts(1, 3, "华东");
  G.SetTexts(3, 3, "华南");
  G.Merge(1, 3, 2, 3);
  G.GetCells(5, 3)->SetColor(clRed);
  D.RefreshToGrid();

  EXPECT_EQ(Source.GetFixedRowCount(), 3);
  EXPECT_EQ(Source.GetColCount(), 6);
  for (int32_t Row = 0; Row < 3; ++Row)
    for (int32_t Col = 1; Col < 6; ++Col) {
      SCOPED_TRACE(testing::Message() << Col << "," << Row);
      EXPECT_EQ(Picture(Source, Col, Row), Picture(G, Col, Row + 1));
    }
  EXPECT_EQ(Source.GetColWidths(2), 120);
  EXPECT_EQ(Source.GetMergedCellCount(), 2);
}

TEST(CopyGrid, OneCellGoesToTheDesignersFirstCellAndBack) {
  TOrviGrid Source;
  Source.SetColCount(10);
  Source.SetRowCount(10);
  Source.SetTexts(5, 6, "一");
  TOrviGridDesigner D;
  D.SetGrid(&Source, TRect(5, 6, 5, 6));
  EXPECT_EQ(D.GetGrid()->GetColCount(), 2);
  EXPECT_EQ(D.GetGrid()->GetRowCount(), 2);
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "一");
  D.GetGrid()->SetTexts(1, 1, "二");
  D.RefreshToGrid();
  EXPECT_EQ(Source.GetTexts(5, 6), "二");
  // Copying a data region back sets the data lines needed from the region's corner.
  EXPECT_EQ(Source.GetColCount(), 6);
  EXPECT_EQ(Source.GetRowCount(), 7);
}

TEST(CopyGrid, NumbersInEveryFormatDatesAndChineseTextsSurviveDesigningAndApplying) {
  struct Case {
    const char* Name;
    const char* Input;
    uint16_t Format;
  };
  const Case Cases[] = {
      {"general", "1234.5678", 0},
      {"integer", "-42", 1},
      {"decimals", "3.14159", 2},
      {"thousands", "1234567.891", 3},
      {"thousands, decimals", "9876.5", 4},
      {"currency", "1234.567", 7},
      {"currency negative", "-0.125", 8},
      {"percentage", "0.12345", 9},
      {"percentage, decimals", "0.5", 10},
      {"scientific", "0.000123", 11},
      {"date", "45292", 14},
      {"Chinese text", "合计：人民币", 0},
      {"text that looks like a number", "00123", 49},
  };
  TOrviGrid Source;
  Source.SetColCount(3);
  Source.SetRowCount(int32_t(std::size(Cases)) + 1);
  for (size_t I = 0; I < std::size(Cases); ++I) {
    TQdCell* C = Source.GetCells(1, int32_t(I) + 1);
    C->GetStyle()->SetFormatIndex(Cases[I].Format);
    C->SetText(Cases[I].Input);
  }
  std::vector<TCellPicture> Before;
  for (size_t I = 0; I < std::size(Cases); ++I)
    Before.push_back(Picture(Source, 1, int32_t(I) + 1));

  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  for (size_t I = 0; I < std::size(Cases); ++I) {
    SCOPED_TRACE(Cases[I].Name);
    EXPECT_EQ(Picture(*D.GetGrid(), 1, int32_t(I) + 1), Before[I]);
  }
  // Changing the source meanwhile shows that applying writes the design back.
  Source.Clear();
  D.RefreshToGrid();
  for (size_t I = 0; I < std::size(Cases); ++I) {
    SCOPED_TRACE(Cases[I].Name);
    EXPECT_EQ(Picture(Source, 1, int32_t(I) + 1), Before[I]);
    EXPECT_EQ(Source.GetCells(1, int32_t(I) + 1)->GetValueType(), Before[I].Type);
  }
  EXPECT_EQ(Source.GetCells(1, 6)->GetAsFloat(), 1234.567);
  // A number that its shortest text would round comes back to the last bit.
  Source.GetCells(2, 1)->SetAsFloat(0.1 + 0.2);
  TOrviGridDesigner Exact;
  Exact.SetGrid(&Source, Source.GetClientRange());
  Source.Clear();
  Exact.RefreshToGrid();
  EXPECT_EQ(Source.GetCells(2, 1)->GetAsFloat(), 0.1 + 0.2);
  EXPECT_EQ(Source.GetCells(1, 11)->GetAsDateTime(), 45292.0);
}

TEST(CopyGrid, EmptyPositionsStayEmptyAndCellsRemovedInTheDesignerGo) {
  TOrviGrid Source;
  Source.SetColCount(30);
  Source.SetRowCount(30);
  Source.SetTexts(3, 3, "a");
  Source.SetTexts(20, 25, "b");
  Source.GetCells(7, 9)->SetColor(clYellow); // styled, no value: a cell of its own
  size_t SourceCells = CellCount(Source);
  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  EXPECT_EQ(CellCount(*D.GetGrid()), SourceCells);
  TQdCell* Cell;
  EXPECT_FALSE(D.GetGrid()->SeekCell(2, 2, Cell));
  EXPECT_TRUE(D.GetGrid()->SeekCell(7, 9, Cell));
  EXPECT_EQ(Cell->PeekStyle()->GetBgColor(), clYellow);

  // The designer's cell at (3, 3) goes; the source loses its cell there.
  ASSERT_TRUE(D.GetGrid()->SeekCell(3, 3, Cell));
  delete Cell;
  D.RefreshToGrid();
  EXPECT_FALSE(Source.SeekCell(3, 3, Cell));
  EXPECT_EQ(Source.GetTexts(20, 25), "b");
  EXPECT_EQ(CellCount(Source), SourceCells - 1);
}

TEST(CopyGrid, TheDataAreaOfAMillionRowGridWithAThousandCellsStaysSmall) {
  TOrviGrid Source;
  Source.SetColCount(21);
  Source.SetRowCount(1048576);
  for (int32_t I = 0; I < 1000; ++I) Source.SetTexts(1 + I % 20, 1 + I * 1000, std::to_string(I));
  Source.SetRowHeights(500000, 40);
  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  TOrviGrid& G = *D.GetGrid();
  EXPECT_EQ(G.GetRowCount(), 1048576);
  EXPECT_EQ(CellCount(G), 1000u);
  EXPECT_EQ(G.GetTexts(1 + 999 % 20, 1 + 999 * 1000), "999");
  EXPECT_EQ(G.GetRowHeights(500000), 40);
  // No row and no size of its own for the rows the source leaves alone: the rows are
  // those of the cells and the tall row.
  size_t Rows = 0;
  G.GetCellTable()->ForEachRow([&](TVkGridRow*) { ++Rows; });
  EXPECT_EQ(Rows, 1001u);
  int32_t Sized = 0;
  G.RowHeightList().ForAll([&](int32_t, Pointer) {
    ++Sized;
    return 0;
  });
  EXPECT_LE(Sized, 2); // the tall row and the header's, at most
  D.RefreshToGrid();
  EXPECT_EQ(CellCount(Source), 1000u);
  EXPECT_EQ(Source.GetTexts(1 + 999 % 20, 1 + 999 * 1000), "999");
}

} // namespace
} // namespace orvi
