// What the native filer writes for a grid, and how it applies what it reads.
#include "FileTestSupport.h"

#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridfiler.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvi;
using namespace orvi::test;

namespace {

class NativeFiler : public ::testing::Test {
protected:
  // At 96 pixels per inch one pixel is 15 twips, and the expected sizes below rest on that: a
  // column of 40 pixels is written as 600 twips, and 9 points become a font height of -12.
  void SetUp() override { SetScreenPixelsPerInch(96); }

  // Saves the grid and parses the bytes back into records, so a test can look at single fields
  // instead of raw hex. The caller owns the records, and whatever OfKind picks out of them must
  // not be used after the returned vector is gone.
  std::vector<std::unique_ptr<TQdDataRecord>> SavedRecords(TQdCustomGrid& Grid, bool SaveFixed) {
    TMemoryStream Stream;
    Grid.SaveToStream(Stream, SaveFixed);
    return ReadAll(Stream);
  }
};

// Joins the copies with single spaces and puts none at the ends, to match the spacing of the hex
// text it is compared with: ("00", 3) gives "00 00 00". A count of zero gives an empty string.
std::string Repeat(const std::string& Bytes, int Count) {
  std::string S;
  for (int I = 0; I < Count; ++I) S += (I ? " " : "") + Bytes;
  return S;
}

// Low byte first: identifier 0x0809, a payload of 16 bytes, version 0x0600, type 5, then the 12
// zero bytes that fill up the payload.
const std::string BofGlobals = "09 08 10 00 00 06 05 00 " + Repeat("00", 12);
// Differs from the globals in the type word alone, 0x0010 for a sheet.
const std::string BofSheet = "09 08 10 00 00 06 10 00 " + Repeat("00", 12);
// 宋体, 9 points at 96 pixels per inch, default charset.
const std::string GridFont = "31 00 28 00 F4 FF FF FF 00 00 01 04 CB CE CC E5 " + Repeat("00", 28);
// The default style: no borders, general and centred, window background, window text.
const std::string DefaultXF = "E0 00 4C 00 00 00 00 00 " + Repeat("FF FF FF 1F", 10) + " " +
                              Repeat("00", 10) +
                              " 00 01 00 00 00 00 00 00 00 00 05 00 00 80 08 00 00 80 00 00 00 00";

} // namespace

TEST_F(NativeFiler, SavedFiveByFiveGridByteForByte) {
  TOrviGrid Grid;
  TMemoryStream Stream;
  Grid.SaveToStream(Stream, false);
  // The globals hold the font and the style and close with an empty 0x000A record; the sheet
  // follows and closes the same way. The last four bytes are a header with identifier 0 and size
  // 0, which ends the file. With SaveFixed false the styled header row leaves no ROW record.
  std::string Expected =
      BofGlobals + " " + GridFont + " " + DefaultXF + " 0A 00 00 00 " + BofSheet +
      " 00 02 0E 00 01 00 00 00 04 00 00 00 01 00 04 00 00 00" // dimensions 1..4, 1..4
      " 7D 00 0C 00 00 00 00 00 58 02 00 00 00 00 00 00"       // fixed column 0: 600 twips
      " E5 00 02 00 00 00"                                     // no merged ranges
      " 0A 00 00 00 00 00 00 00";
  EXPECT_EQ(Hex(Stream), Expected);
}

TEST_F(NativeFiler, OnlyCellsWorthWritingAreWritten) {
  TOrviGrid Grid;
  Grid.SetTexts(2, 2, "文本");
  Grid.GetCells(3, 3)->SetAsFloat(12.5);
  Grid.GetCells(1, 1);                             // created, but empty and plain
  Grid.GetCells(4, 1)->GetFont()->SetColor(clRed); // only the font colour differs
  auto Records = SavedRecords(Grid, false);
  auto Blanks = OfKind(Records, rtBlank);
  ASSERT_EQ(Blanks.size(), 1u);
  auto& Red = static_cast<TQdBlankRecord&>(*Blanks[0]);
  EXPECT_EQ(Red.GetCol(), 4);
  // The red font needs a style of its own, and that style is what makes a cell without a value
  // worth a record.
  EXPECT_NE(Red.GetXF(), 0);
  auto Labels = OfKind(Records, rtLabel);
  ASSERT_EQ(Labels.size(), 1u);
  EXPECT_EQ(static_cast<TQdLabelRecord&>(*Labels[0]).GetValue().AsString(), "文本");
  EXPECT_EQ(static_cast<TQdLabelRecord&>(*Labels[0]).GetXF(), 0);
  auto Numbers = OfKind(Records, rtNumber);
  ASSERT_EQ(Numbers.size(), 1u);
  EXPECT_EQ(static_cast<TQdNumberRecord&>(*Numbers[0]).GetNumber(), 12.5);
  // Row order: the red blank of row 1 comes before the label of row 2.
  EXPECT_LT(
      std::find_if(Records.begin(), Records.end(), [](auto& R) { return R->GetId() == rtBlank; }),
      std::find_if(Records.begin(), Records.end(), [](auto& R) { return R->GetId() == rtLabel; }));
}

TEST_F(NativeFiler, EqualStylesAndFontsShareRecords) {
  TOrviGrid Grid;
  // The two cells get equal styles through separate calls, so a shared record has to come from
  // comparing what the styles contain.
  for (int Col : {1, 2}) {
    TQdCell* Cell = Grid.GetCells(Col, 1);
    Cell->GetStyle()->SetBgColor(clYellow);
    Cell->GetStyle()->SetBorder(OuterBorderSides, gbsThin, clBlack);
    Cell->SetText("x");
  }
  Grid.GetCells(3, 1)->GetFont()->Assign(Grid.GetFont()); // an own font equal to the grid's
  Grid.GetCells(3, 1)->SetText("y");
  TQdCell* Bold = Grid.GetCells(4, 1);
  Bold->GetFont()->SetStyle({fsBold});
  Bold->SetText("z");
  auto Records = SavedRecords(Grid, false);
  auto Labels = OfKind(Records, rtLabel);
  ASSERT_EQ(Labels.size(), 4u);
  auto XF = [&](int I) { return static_cast<TQdLabelRecord&>(*Labels[I]).GetXF(); };
  EXPECT_EQ(XF(0), XF(1));
  EXPECT_NE(XF(0), 0);
  EXPECT_EQ(XF(2), 0); // same font as the grid: font 0, default style
  auto XFs = OfKind(Records, rtXF);
  ASSERT_EQ(XFs.size(), 3u); // default, yellow bordered, bold
  // A label's style number is the position of its XF record, so it can index XFs directly. The
  // bold style points at font 1, the one after the grid's own font 0.
  EXPECT_EQ(static_cast<TQdXFRecord&>(*XFs[XF(3)]).GetXFData().FontIndex, 1);
  auto Fonts = OfKind(Records, rtFont);
  ASSERT_EQ(Fonts.size(), 2u);
  EXPECT_EQ(static_cast<TQdFontRecord&>(*Fonts[1]).GetStyle(), 1);
}

TEST_F(NativeFiler, ColumnInformationRuns) {
  struct Case {
    std::vector<int> Columns;
    std::vector<std::pair<int, int>> Runs; // after column 0, the fixed one
  };
  // Neighbouring columns of equal width share a record. Columns 2, 3 and 4 give the run 2..4; with
  // 2 and 4 the untouched column 3 parts them into two runs; 1 and 2 do not join column 0, whose
  // width differs.
  const Case Cases[] = {{{2, 3, 4}, {{2, 4}}}, {{2, 4}, {{2, 2}, {4, 4}}}, {{1, 2}, {{1, 2}}}};
  for (const Case& C : Cases) {
    TOrviGrid Grid;
    Grid.SetColCount(6);
    for (int Col : C.Columns) Grid.SetColWidths(Col, 100);
    auto Records = SavedRecords(Grid, false);
    auto Infos = OfKind(Records, rtColInfo);
    // The extra record is the one for column 0. Data columns left at their default width get none.
    ASSERT_EQ(Infos.size(), C.Runs.size() + 1);
    EXPECT_EQ(static_cast<TQdColInfoRecord&>(*Infos[0]).GetFirstCol(), 0);
    for (size_t I = 0; I < C.Runs.size(); ++I) {
      auto& R = static_cast<TQdColInfoRecord&>(*Infos[I + 1]);
      EXPECT_EQ(R.GetFirstCol(), C.Runs[I].first);
      EXPECT_EQ(R.GetLastCol(), C.Runs[I].second);
      // 100 pixels at 15 twips each.
      EXPECT_EQ(R.GetWidth(), 1500);
    }
  }
}

// A new grid's header row is one like every header row the fixed-count setters add: the
// same bytes as a grid whose fixed counts went through them, the row record included.
TEST_F(NativeFiler, ANewGridsHeaderRowIsStyledAsTheSettersStyleIt) {
  TOrviGrid New, ViaSetters;
  // Taking both fixed counts to 0 and back to 1 makes the setters build the header row, while New
  // keeps the one it was created with.
  ViaSetters.SetFixedRowCount(0);
  ViaSetters.SetFixedColCount(0);
  ViaSetters.SetFixedRowCount(1);
  ViaSetters.SetFixedColCount(1);
  EXPECT_EQ(New.GetRows(0)->GetStyle()->GetBgColor(), clBtnFace);
  for (bool SaveFixed : {true, false}) {
    TMemoryStream A, B;
    New.SaveToStream(A, SaveFixed);
    ViaSetters.SaveToStream(B, SaveFixed);
    EXPECT_EQ(Hex(A), Hex(B)) << SaveFixed;
  }
  TMemoryStream A, B;
  New.SaveGridData(A);
  ViaSetters.SaveGridData(B);
  EXPECT_EQ(Hex(A), Hex(B));
  A.SetPosition(0);
  auto Records = ReadAll(A);
  auto Rows = OfKind(Records, rtRow);
  // Row 0 alone has something to store; the plain data rows get no ROW record.
  ASSERT_EQ(Rows.size(), 1u);
  auto& Row = static_cast<TQdRowRecord&>(*Rows[0]);
  EXPECT_EQ(Row.GetRow(), 0);
  EXPECT_NE(Row.GetXF(), 0) << "the header row's style is written";
  // And it loads back as a header row.
  TOrviGrid Loaded;
  A.SetPosition(0);
  Loaded.LoadGridData(A);
  EXPECT_EQ(Loaded.GetRows(0)->GetStyle()->GetBgColor(), clBtnFace);
}

TEST_F(NativeFiler, FixedAreaWithAndWithoutSaveFixed) {
  TOrviGrid Grid;
  Grid.SetTexts(0, 0, "corner");
  Grid.SetTexts(2, 0, "header");
  Grid.SetRowHeights(0, 30);
  Grid.SetTexts(2, 2, "data");
  // Covers columns 0 and 1 of row 0: "corner" is the anchor and keeps its text, and "header" in
  // column 2 stays outside.
  Grid.Merge(0, 0, 1, 0); // inside the fixed row
  struct Case {
    bool SaveFixed;
    size_t Labels;
    size_t Rows;
  };
  // Without the fixed area "data" is the single label and no row is written. With it "corner" and
  // "header" join in, and row 0 brings a ROW record.
  for (const Case& C : {Case{false, 1, 0}, Case{true, 3, 1}}) {
    auto Records = SavedRecords(Grid, C.SaveFixed);
    EXPECT_EQ(OfKind(Records, rtLabel).size(), C.Labels) << C.SaveFixed;
    EXPECT_EQ(OfKind(Records, rtRow).size(), C.Rows) << C.SaveFixed;
    auto& Dims = static_cast<TQdDimensionsRecord&>(*OfKind(Records, rtDimensions)[0]);
    // The dimensions start at the first data cell in both modes, so the fixed counts can be told
    // from the file even when the fixed cells are left out.
    EXPECT_EQ(Dims.GetFirstRow(), 1);
    EXPECT_EQ(Dims.GetFirstCol(), 1);
    auto& Merged = static_cast<TQdMergedCellsRecord&>(*OfKind(Records, rtMergedCells)[0]);
    // The range lies wholly in the fixed row and is still written when the texts of that row are
    // not.
    ASSERT_EQ(Merged.GetCount(), 1);
    EXPECT_EQ(Merged.GetItems(0).LastCol, 1);
    // The fixed column's width is written either way.
    EXPECT_EQ(static_cast<TQdColInfoRecord&>(*OfKind(Records, rtColInfo)[0]).GetFirstCol(), 0);
  }
}

TEST_F(NativeFiler, LoadingAppliesDimensionsRowsColumnsAndCells) {
  TOrviGrid Source;
  Source.SetRowCount(10);
  Source.SetColCount(7);
  Source.SetFixedRowCount(2);
  Source.SetRowHeights(4, 40);
  Source.SetColWidths(5, 120);
  Source.SetTexts(3, 4, "12"); // a number
  Source.GetCells(2, 5)->SetAsString("12");
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);

  TOrviGrid Grid;
  Stream.SetPosition(0);
  Grid.LoadFromStream(Stream);
  EXPECT_EQ(Grid.GetFixedRowCount(), 2);
  EXPECT_EQ(Grid.GetRowCount(), Source.GetRowCount());
  EXPECT_EQ(Grid.GetColCount(), 7);
  // 40 pixels travel as 600 twips and come back as 40, so nothing is lost to rounding at this
  // resolution.
  EXPECT_EQ(Grid.GetRowHeights(4), 40);
  EXPECT_EQ(Grid.GetColWidths(5), 120);
  EXPECT_EQ(Grid.GetCells(3, 4)->GetValueType(), zvtNumber);
  EXPECT_EQ(Grid.GetCells(2, 5)->GetValueType(), zvtString); // a label stays text
  EXPECT_EQ(Grid.GetCells(2, 5)->GetAsString(), "12");
}

TEST_F(NativeFiler, OnlyTheFirstSheetReachesTheGrid) {
  TOrviGrid A, B;
  A.SetTexts(1, 1, "first");
  B.SetTexts(1, 1, "second");
  B.SetRowCount(9);
  TQdNativeFiler FilerA(&A), FilerB(&B);
  auto Book = FilerA.BuildWorkbook();
  auto Other = FilerB.BuildWorkbook();
  TMemoryStream Stream;
  {
    // Splices one file out of two workbooks: the globals of the first, both sheets, then the zero
    // header that ends it. Both grids use default styles, so the style numbers in the second sheet
    // also fit the first one's globals.
    TQdWriter Writer(Stream);
    Book->GetGlobals().Save(Writer);
    Book->GetSheets().Items(0)->Save(Writer);
    Other->GetSheets().Items(0)->Save(Writer);
    Writer.WriteHeader(0, 0);
    Writer.Flush();
  }
  TOrviGrid Grid;
  Stream.SetPosition(0);
  Grid.LoadFromStream(Stream);
  EXPECT_EQ(Grid.GetTexts(1, 1), "first");
  // 5 is the row count of the first sheet; 9 would mean that the second had been applied as well.
  EXPECT_EQ(Grid.GetRowCount(), 5);
}

TEST_F(NativeFiler, GridDataDoesNotClearWhileLoadFromStreamDoes) {
  TOrviGrid Source;
  Source.SetTexts(1, 1, "loaded");
  TMemoryStream Stream;
  Source.SaveGridData(Stream);
  for (bool ViaGridData : {true, false}) {
    TOrviGrid Grid;
    Grid.SetTexts(3, 3, "kept?");
    Stream.SetPosition(0);
    if (ViaGridData)
      Grid.LoadGridData(Stream);
    else
      Grid.LoadFromStream(Stream);
    EXPECT_EQ(Grid.GetTexts(1, 1), "loaded");
    // LoadGridData lays the cells of the file over what the grid holds, so (3, 3) keeps its text.
    // LoadFromStream empties the grid first.
    EXPECT_EQ(Grid.GetTexts(3, 3), ViaGridData ? "kept?" : "");
  }
}

TEST_F(NativeFiler, AutoRowHeightIsOffWhileLoadingAndRestored) {
  TOrviGrid Source;
  Source.SetTexts(1, 1, "x");
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);
  TOrviGrid Grid;
  Grid.SetAutoRowHeight(true);
  Stream.SetPosition(0);
  Grid.LoadFromStream(Stream);
  // The checks look at the state after the load: the switch is back as the caller set it, and no
  // update is left open.
  EXPECT_TRUE(Grid.GetAutoRowHeight());
  EXPECT_FALSE(Grid.IsUpdating());
}

TEST_F(NativeFiler, ChartSubstreamsArePassedOver) {
  TOrviGrid Source;
  Source.SetTexts(1, 1, "after the chart");
  TMemoryStream Saved;
  Source.SaveToStream(Saved, true);
  // A chart substream with one record of its own, put before the terminator.
  std::vector<uint8_t> Bytes = Contents(Saved);
  // The function needs its full name here because the local vector Bytes hides it. The chart is
  // framed like a sheet: a header record of type 0x0020, one record 0x0207 with two bytes, and a
  // closing record.
  std::vector<uint8_t> Chart = orvi::test::Bytes("09 08 10 00 00 06 20 00 " + Repeat("00", 12) +
                                                 " 07 02 02 00 AA BB 0A 00 00 00");
  // The file ends with the four-byte zero header, so end() - 4 is the place right behind the
  // sheet's closing record. Appended at the very end, the chart would lie past the terminator.
  Bytes.insert(Bytes.end() - 4, Chart.begin(), Chart.end());
  TMemoryStream Stream;
  Fill(Stream, Bytes);
  TOrviGrid Grid;
  Grid.LoadFromStream(Stream);
  EXPECT_EQ(Grid.GetTexts(1, 1), "after the chart");
}
