/*
 * Drives a whole grid control through edits of its rows, columns, headers and counts, and checks
 * that cells, sizes, row and column objects, merged ranges and hidden lines stay attached to the
 * right index. Each test builds its own grid, edits it through the public calls and reads the
 * result back through the getters. After edits that shift lines, a shared helper walks the cell
 * table and compares the index stored in each object with the place where it was found. Events are
 * checked by handlers that record into local variables, which therefore have to outlive the calls
 * that fire them.
 */
#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

using namespace orvi;

namespace {
// Every existing cell, row object and column object knows its own index.
void ExpectIndexesCurrent(TQdCustomGrid& G) {
  // The table hands out each existing row list with the row it is filed under, so a list that was
  // moved without being renumbered shows up here. Rows that were never created are not visited.
  G.GetCellTable()->ForAll([&](int32_t Row, Pointer Obj) {
    // Going through TObject first lets the compiler adjust the address if that base does not sit
    // at the start of the derived object.
    auto* List = static_cast<TVkGridRow*>(static_cast<TObject*>(Obj));
    EXPECT_EQ(List->GetRow(), Row);
    if (TQdGridRow* R = List->FindRowObject()) {
      EXPECT_EQ(R->RowIndex(), Row);
    }
    List->ForAll([&](int32_t Col, Pointer P) {
      auto* Cell = static_cast<TQdCell*>(static_cast<TObject*>(P));
      EXPECT_EQ(Cell->GetCol(), Col);
      EXPECT_EQ(Cell->GetRow(), Row);
      return 0;
    });
    return 0;
  });
  // Column objects are not reached through the cell table, so they are looked up by index; FindCol
  // gives null for a column without one.
  for (int32_t Col = 0; Col < G.GetColCount(); ++Col)
    if (TQdGridColumn* C = G.FindCol(Col)) {
      EXPECT_EQ(C->Index(), Col);
    }
}
} // namespace

TEST(GridStorage, NewGridDefaults) {
  TOrviGrid G;
  EXPECT_EQ(G.GetColCount(), 5);
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetFixedColCount(), 1);
  EXPECT_EQ(G.GetFixedRowCount(), 1);
  EXPECT_EQ(G.GetRowHeights(3), 19);
  EXPECT_EQ(G.GetColWidths(3), 73);
  // Column 0 is the fixed one and takes the default width of headers, not the 73 of data columns.
  EXPECT_EQ(G.GetColWidths(0), 40);
  EXPECT_EQ(G.GetWidth(), 300);
  EXPECT_EQ(G.GetHeight(), 200);
}

TEST(GridStorage, ReadingAFarCellCreatesOnlyItsRowAndCell) {
  TOrviGrid G;
  TQdCell* C = G.GetCells(100, 200);
  EXPECT_EQ(C->GetCol(), 100);
  EXPECT_EQ(C->GetRow(), 200);
  EXPECT_EQ(G.GetCells(100, 200), C);
  // The row now exists and holds a cell, but a cell without content still counts as empty.
  EXPECT_TRUE(G.IsEmptyRow(200));
  EXPECT_EQ(G.GetCellTable()->GetRow(199), nullptr);
  // A text goes only inside the counts.
  G.SetColCount(101);
  // Row 200 is inside only from a count of 201 on, as indexes start at 0.
  G.SetRowCount(201);
  G.SetTexts(100, 200, "x");
  EXPECT_FALSE(G.IsEmptyRow(200));
  TQdCell* Found;
  EXPECT_FALSE(G.SeekCell(3, 200, Found));
}

// The grid's own entry points refuse what its store cannot hold, before any change.
TEST(GridStorage, TheGridRefusesCountsPositionsAndSizesPastItsLimits) {
  // Lambdas without captures convert to plain function pointers, so the table needs no
  // std::function. The grid below has 6 columns and 8 rows, which puts (100, 100) outside; 65537
  // is one column more than can be held.
  const std::pair<const char*, void (*)(TQdCustomGrid&)> Calls[] = {
      {"InsertRow(5, INT32_MAX)", [](TQdCustomGrid& G) { G.InsertRow(5, INT32_MAX); }},
      {"SetRowCount(INT32_MAX)", [](TQdCustomGrid& G) { G.SetRowCount(INT32_MAX); }},
      {"SetColCount(65537)", [](TQdCustomGrid& G) { G.SetColCount(65537); }},
      {"SetTexts(100, 100)", [](TQdCustomGrid& G) { G.SetTexts(100, 100, "x"); }},
      {"SetRowHeights(2, INT32_MAX)", [](TQdCustomGrid& G) { G.SetRowHeights(2, INT32_MAX); }},
      {"SetColWidths(2, -1)", [](TQdCustomGrid& G) { G.SetColWidths(2, -1); }},
      {"SetDefaultColWidth(INT32_MAX)", [](TQdCustomGrid& G) { G.SetDefaultColWidth(INT32_MAX); }},
      {"SetDefaultColWidth(2^29)", [](TQdCustomGrid& G) { G.SetDefaultColWidth(1 << 29); }},
  };
  for (const auto& [Name, Call] : Calls) {
    SCOPED_TRACE(Name);
    TOrviGrid G;
    G.SetColCount(6);
    G.SetRowCount(8);
    G.SetTexts(2, 2, "kept");
    EXPECT_THROW(Call(G), ERangeError);
    EXPECT_EQ(G.GetColCount(), 6);
    EXPECT_EQ(G.GetRowCount(), 8);
    EXPECT_EQ(G.GetTexts(2, 2), "kept");
    EXPECT_EQ(G.GetRowHeights(2), 19);
    EXPECT_EQ(G.GetColWidths(2), 73);
    EXPECT_EQ(G.GetDefaultColWidth(), 73);
  }
}

TEST(GridStorage, InsertRowMovesCellsSizesAndRowObjects) {
  TOrviGrid G;
  G.SetRowCount(10);
  G.SetTexts(1, 2, "two");
  G.SetRowHeights(2, 33);
  // The pointer is taken before the insertion and used after it: the row object must be moved and
  // renumbered, not replaced by a new one.
  TQdGridRow* RowObject = G.GetRows(2);
  G.InsertRow(2, 3);
  EXPECT_EQ(G.GetRowCount(), 13);
  EXPECT_EQ(G.GetTexts(1, 5), "two");
  EXPECT_EQ(G.GetCells(1, 5)->GetRow(), 5);
  EXPECT_EQ(RowObject->RowIndex(), 5);
  EXPECT_EQ(G.GetRowHeights(5), 33);
  // Rows 2 to 4 are the new ones. They start with the default height and must not inherit the 33
  // of the row they pushed down.
  for (int32_t R = 2; R < 5; ++R) {
    EXPECT_TRUE(G.IsEmptyRow(R));
    EXPECT_EQ(G.GetRowHeights(R), 19);
  }
  ExpectIndexesCurrent(G);
}

TEST(GridStorage, OutOfRangeEditsDoNothing) {
  TOrviGrid G;
  G.SetTexts(1, 1, "a");
  G.InsertCol(G.GetColCount(), 1); // a column cannot be appended this way
  EXPECT_EQ(G.GetColCount(), 5);
  // Bad positions and empty counts are ignored silently, unlike results past the grid's limits,
  // which throw. With five rows the valid indexes are 0 to 4, so row 5 cannot be deleted and row 9
  // is no target for a move.
  G.InsertRow(-1, 2);
  G.InsertRow(1, 0);
  G.DeleteRow(5, 1);
  G.DeleteCol(-2, 1);
  G.MoveRow(1, 9);
  G.ExchangeRow(1, -1);
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetTexts(1, 1), "a");
  G.InsertRow(G.GetRowCount(), 1); // appending a row is allowed
  EXPECT_EQ(G.GetRowCount(), 6);
  G.DeleteCol(1, 10); // cut to the columns that exist
  EXPECT_EQ(G.GetColCount(), 1);
}

TEST(GridStorage, ColumnEditsMoveCellsWidthsAndColumnObjects) {
  TOrviGrid G;
  G.SetColCount(8);
  // Column C gets the letter C places after "a", so column 1 holds "b" and column 3 holds "d".
  for (int32_t C = 1; C < 8; ++C) G.SetTexts(C, 1, std::string(1, char('a' + C)));
  G.SetColWidths(3, 50);
  TQdGridColumn* Col3 = G.GetCols(3);
  Col3->GetStyle()->SetBgColor(clYellow);
  G.InsertCol(2, 2);
  EXPECT_EQ(G.GetTexts(5, 1), "d");
  EXPECT_EQ(G.GetColWidths(5), 50);
  EXPECT_EQ(Col3->Index(), 5);
  // Columns 1 to 4 each step one to the right to fill the gap, so "b" goes from column 1 to column
  // 2.
  G.MoveCol(5, 1);
  EXPECT_EQ(G.GetTexts(1, 1), "d");
  EXPECT_EQ(G.GetColWidths(1), 50);
  EXPECT_EQ(Col3->Index(), 1);
  ExpectIndexesCurrent(G);
  // Col3 points to freed memory from here on and must not be used again. The count is 8 + 2 - 1 =
  // 9, and "b" is back in column 1.
  G.DeleteCol(1, 1); // frees the column object with its cells
  EXPECT_EQ(G.GetTexts(1, 1), "b");
  EXPECT_EQ(G.GetColCount(), 9);
  ExpectIndexesCurrent(G);
}

TEST(GridStorage, MoveAndExchangeRows) {
  TOrviGrid G;
  G.SetRowCount(6);
  for (int32_t R = 1; R < 6; ++R) G.SetTexts(1, R, std::to_string(R));
  G.SetRowHeights(1, 40);
  // The rows in between close up, so rows 1 to 5 now read 2, 3, 4, 1, 5. The exchange below then
  // swaps the "1" in row 4 with the "3" in row 2, heights included.
  G.MoveRow(1, 4);
  EXPECT_EQ(G.GetTexts(1, 4), "1");
  EXPECT_EQ(G.GetTexts(1, 1), "2");
  EXPECT_EQ(G.GetRowHeights(4), 40);
  G.ExchangeRow(4, 2);
  EXPECT_EQ(G.GetTexts(1, 2), "1");
  EXPECT_EQ(G.GetTexts(1, 4), "3");
  EXPECT_EQ(G.GetRowHeights(2), 40);
  ExpectIndexesCurrent(G);
}

TEST(GridStorage, HiddenRowsSurviveADefaultHeightChange) {
  TOrviGrid G;
  G.SetRowCount(10);
  G.SetRowHeights(3, 25);
  G.SetRowHeights(5, 44);
  G.SetRowVisible(3, false);
  EXPECT_EQ(G.GetHiddenRowCount(), 1);
  // Row 3 is hidden at this point, and its height of 25 is kept aside for when it is shown again.
  // That saved value must survive, while the visible custom height of row 5 is dropped.
  G.SetDefaultRowHeight(30);
  EXPECT_FALSE(G.GetRowVisible(3));
  EXPECT_EQ(G.GetRowHeights(5), 30); // custom heights are discarded
  EXPECT_EQ(G.GetRowHeights(0), 19); // fixed rows keep their own default
  G.SetRowVisible(3, true);
  EXPECT_EQ(G.GetRowHeights(3), 25);
  EXPECT_EQ(G.GetHiddenRowCount(), 0);
}

TEST(GridStorage, HiddenRowKeepsItsSavedHeightWhenRowsAreInsertedAbove) {
  TOrviGrid G;
  G.SetRowCount(10);
  G.SetRowHeights(6, 50);
  G.SetRowVisible(6, false);
  // Row 6 becomes row 8, and its saved height has to be renumbered with it, or showing row 8 would
  // not bring back 50.
  G.InsertRow(2, 2);
  EXPECT_FALSE(G.GetRowVisible(8));
  G.SetRowVisible(8, true);
  EXPECT_EQ(G.GetRowHeights(8), 50);
}

TEST(GridStorage, HiddenColumnsAndSizeEvents) {
  TOrviGrid G;
  std::vector<std::pair<int32_t, int32_t>> Widths;
  G.OnColWidthChange = [&](TObject*, int32_t Col, int32_t W) { Widths.emplace_back(Col, W); };
  G.SetColWidths(2, 90);
  G.SetColWidths(2, 90); // unchanged: no event
  G.SetColVisible(2, false);
  EXPECT_EQ(G.GetHiddenColCount(), 1);
  EXPECT_FALSE(G.GetCols(2)->GetVisible());
  G.GetCols(2)->SetVisible(true);
  EXPECT_EQ(G.GetColWidths(2), 90);
  EXPECT_EQ(G.GetHiddenColCount(), 0);
  // Hiding reports a width of 0 and showing reports the restored 90, so the three real changes
  // give three events.
  EXPECT_EQ(Widths, (std::vector<std::pair<int32_t, int32_t>>{{2, 90}, {2, 0}, {2, 90}}));
  EXPECT_THROW(G.SetColWidths(65536, 5), ERangeError);
}

TEST(GridStorage, DataRowCount) {
  TOrviGrid G;
  G.SetDataRowCount(0);
  EXPECT_EQ(G.GetRowCount(), 5);
  G.SetDataRowCount(7);
  // One fixed row plus 7 data rows. The extension adds 2 more below without counting as data.
  EXPECT_EQ(G.GetRowCount(), 8);
  G.SetExtendDataRows(2);
  EXPECT_EQ(G.GetRowCount(), 10);
  EXPECT_EQ(G.GetDataRowCount(), 7);
}

TEST(GridStorage, FixedRowsInsertedAndRemovedWithEveryPerRowStore) {
  TOrviGrid G;
  G.SetTexts(1, 1, "data");
  G.SetRowHeights(1, 31);
  G.GetCellClassManager()->Infos().SetRowData(1, TQdGridStyle::StaticClass());
  // Right and Bottom lie one past the range here, so this covers columns 1 to 2 and rows 1 to 2.
  G.GetUnions()->AddUnion(TRect(1, 1, 3, 3), nullptr);
  // Going from one fixed row to three inserts two rows at index 1, ahead of the data, so the total
  // grows from 5 to 7.
  G.SetFixedRowCount(3);
  EXPECT_EQ(G.GetRowCount(), 7);
  EXPECT_EQ(G.GetRowHeights(1), 19);
  EXPECT_EQ(G.GetRowHeights(2), 19);
  EXPECT_EQ(G.GetRows(1)->GetStyle()->GetBgColor(), clBtnFace);
  // What belonged to row 1 is now on row 3.
  EXPECT_EQ(G.GetTexts(1, 3), "data");
  EXPECT_EQ(G.GetRowHeights(3), 31);
  EXPECT_EQ(G.GetCellClassManager()->Infos().GetRowData(3), TQdGridStyle::StaticClass());
  ASSERT_EQ(G.GetUnions()->Count(), 1);
  EXPECT_EQ(G.GetUnions()->GetItems(0)->GetBounds(), TRect(1, 3, 3, 5));
  EXPECT_EQ(G.GetUnions()->GetItems(0)->GetCell(), G.GetCells(1, 3));
  G.SetFixedRowCount(1);
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetTexts(1, 1), "data");
  EXPECT_EQ(G.GetRowHeights(1), 31);
  EXPECT_EQ(G.GetUnions()->GetItems(0)->GetBounds(), TRect(1, 1, 3, 3));
  ExpectIndexesCurrent(G);
}

TEST(GridStorage, ShrinkingTheCountsCutsMergedRanges) {
  TOrviGrid G;
  G.SetColCount(10);
  G.SetRowCount(10);
  G.GetUnions()->AddUnion(TRect(2, 2, 6, 4), nullptr);
  G.GetUnions()->AddUnion(TRect(7, 7, 9, 9), nullptr);
  // Row 8 goes and row 7 stays. Columns 7 and 8 still give the range two cells, so it survives.
  G.SetRowCount(8); // cuts the second range to one row
  ASSERT_EQ(G.GetUnions()->Count(), 2);
  EXPECT_EQ(G.GetUnions()->GetItems(1)->GetBounds(), TRect(7, 7, 9, 8));
  G.SetColCount(4);
  ASSERT_EQ(G.GetUnions()->Count(), 1); // (7,7) is gone; (2,2)-(6,4) becomes (2,2)-(4,4)
  EXPECT_EQ(G.GetUnions()->GetItems(0)->GetBounds(), TRect(2, 2, 4, 4));
  // One column and two rows are left, which is still a range.
  G.SetColCount(3);
  EXPECT_EQ(G.GetUnions()->Count(), 1);
  G.SetRowCount(3);
  EXPECT_EQ(G.GetUnions()->Count(), 0); // one cell left: no longer a range
}

TEST(GridStorage, ClearKeepsHeadersAndDropsRowObjects) {
  TOrviGrid G;
  G.SetTexts(1, 0, "header");
  G.SetTexts(0, 2, "row");
  G.SetTexts(2, 2, "value");
  G.GetRows(2)->SetPageBreak(true);
  G.GetRows(2)->GetStyle()->SetBgColor(clRed);
  bool Before = false, After = false;
  // Without an argument Clear covers the data cells only: columns and rows 1 to 4, with the edges
  // given as one past the last.
  G.OnBeforeClear = [&](TObject*, const TRect& R, bool&) {
    Before = true;
    EXPECT_EQ(R, TRect(1, 1, 5, 5));
  };
  G.OnAfterClear = [&](TObject*, const TRect&) { After = true; };
  G.Clear();
  EXPECT_TRUE(Before && After);
  EXPECT_EQ(G.GetTexts(1, 0), "header");
  EXPECT_EQ(G.GetTexts(0, 2), "row");
  EXPECT_EQ(G.GetTexts(2, 2), "");
  // Clearing dropped the old row object, so GetRows makes a fresh one with neither page break nor
  // style.
  EXPECT_FALSE(G.GetRows(2)->GetPageBreak());
  EXPECT_EQ(G.GetRows(2)->FindStyle(), nullptr);

  G.SetTexts(2, 2, "kept");
  // Replacing the handler also removes the check for (1, 1, 5, 5), which the rectangle passed
  // below would fail.
  G.OnBeforeClear = [](TObject*, const TRect&, bool& Allow) { Allow = false; };
  G.Clear(TRect(0, 0, 5, 5));
  EXPECT_EQ(G.GetTexts(2, 2), "kept");
}

TEST(GridStorage, ClearAllResetsCellsAndSizes) {
  TOrviGrid G;
  G.SetTexts(1, 1, "a");
  G.SetRowHeights(2, 50);
  G.SetColWidths(0, 12);
  G.ClearAll();
  TQdCell* C;
  // The cell itself is gone, not just its text.
  EXPECT_FALSE(G.SeekCell(1, 1, C));
  EXPECT_EQ(G.GetRowHeights(2), 19);
  EXPECT_EQ(G.GetColWidths(0), 40);
}

TEST(GridStorage, FreedCellsReportTheirApplicationData) {
  // Declared outside the inner block because the grid's destruction still calls the handler that
  // writes to it.
  std::vector<std::pair<int32_t, int32_t>> Freed;
  {
    TOrviGrid G;
    G.OnCellFreeData = [&](TObject*, int32_t Col, int32_t Row) { Freed.emplace_back(Col, Row); };
    int Payload;
    G.GetCells(2, 3)->SetData(&Payload);
    G.GetCells(1, 1)->SetData(&Payload);
    G.DeleteRow(3, 1);
    EXPECT_EQ(Freed, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
  }
  EXPECT_EQ(Freed.size(), 2u); // the grid's destruction frees the other one
}

TEST(GridStorage, InsertingPastTheLastAddressableRowFailsWithoutChange) {
  TOrviGrid G;
  G.SetRowCount(1048576);
  // Row 1048575 is the last index, so inserting even one row above it would push this height to an
  // index that cannot exist.
  G.SetRowHeights(1048575, 7);
  G.SetTexts(1, 10, "x");
  EXPECT_THROW(G.InsertRow(5, 1), ERangeError);
  EXPECT_EQ(G.GetRowCount(), 1048576);
  EXPECT_EQ(G.GetTexts(1, 10), "x");
  EXPECT_EQ(G.GetRowHeights(1048575), 7);
}
