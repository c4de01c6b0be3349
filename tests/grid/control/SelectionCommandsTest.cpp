// The selection's state and commands without the mouse: ranges, select types, borders,
// merging, clearing (also of a huge grid), fonts and alignment, the downward fill, block
// copies and moves, and the keyboard's moves.
#include "grid/control/GridRange.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/Clipbrd.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {
// Goes through the cell table itself and not through row and column numbers, so the result is the
// number of cells that exist. That lets the tests on huge grids prove that a command neither
// created cells nor left covered ones behind.
int32_t CountCells(TQdCustomGrid& G) {
  int32_t N = 0;
  G.GetCellTable()->ForEachRow([&](TVkGridRow* Row) {
    Row->ForAll([&](int32_t, Pointer) {
      ++N;
      return 0;
    });
  });
  return N;
}

// The outer sides of a cell's borders that are set, as letters L T R B; "-" for a cell
// that does not exist.
std::string Sides(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  // SeekCell looks a cell up without creating it, so a cell that a command never touched stays
  // missing and reads as "-". Reading through a creating lookup would turn that into an empty
  // string and hide the difference between a cell left alone and an existing cell without borders.
  TQdCell* Cell;
  if (!G.SeekCell(Col, Row, Cell)) return "-";
  std::string S;
  // The letters are picked by the value of the side itself, so this relies on gbLeft, gbTop,
  // gbRight and gbBottom being 0 to 3 in that order. The loop order fixes the order of the
  // letters, so the expected strings must be written as LTRB, for example "TR" and not "RT".
  const char* Names = "LTRB";
  for (TQdGridBorderSide Side : {gbLeft, gbTop, gbRight, gbBottom})
    if (Cell->PeekStyle()->GetBorderStyle(Side) != gbsNone) S += Names[Side];
  return S;
}
} // namespace

TEST(GridRange, CountsAndInclusiveEdges) {
  TOrviGrid G;
  // The rectangle given here has an exclusive right and bottom: {1, 1, 4, 3} means columns 1 to 3
  // and rows 1 to 2, hence three columns and two rows. GetRight and GetBottom answer inclusively,
  // so they give 3 and 2 for the same range.
  TGridRange R(&G, {1, 1, 4, 3});
  EXPECT_EQ(R.GetColCount(), 3);
  EXPECT_EQ(R.GetWidth(), 3);
  EXPECT_EQ(R.GetRowCount(), 2);
  EXPECT_EQ(R.GetRight(), 3);
  EXPECT_EQ(R.GetBottom(), 2);
  EXPECT_TRUE(R.IsContainCoord({3, 2}));
  EXPECT_FALSE(R.IsContainCoord({4, 2}));
  // SetRight also takes the inclusive column. Setting it to 1 leaves one column, and the stored
  // exclusive edge becomes 2.
  R.SetRight(1);
  EXPECT_EQ(R.GetBounds(), TRect(1, 1, 2, 3));
}

TEST(GridRange, CellRangeLivesAsLongAsItsReferences) {
  TOrviGrid G;
  // Unlike TGridRange, this constructor takes inclusive corners: 3 and 2 are the last column and
  // row, and the bounds come out as 4 and 3. Mixing up the two conventions shifts a range by one
  // column and row.
  TInterfaceRef<TQdCellRange> A(new TQdCellRange(&G, 1, 1, 3, 2));
  EXPECT_EQ(A->GetBounds(), TRect(1, 1, 4, 3));
  {
    // The copy holds a second reference to the same object. It ends with the inner block, which
    // must bring the count back to 1 without freeing the range that A still uses.
    TInterfaceRef<TQdCellRange> B = A;
    EXPECT_EQ(A->RefCount(), 2);
  }
  EXPECT_EQ(A->RefCount(), 1); // the sanitizer sees it freed with A
}

TEST(GridRange, ForAllVisitsEachShownCellOnce) {
  TOrviGrid G;
  // The range covers nine positions, and the merged block 2..3 x 2..3 hides three of them: (3, 2),
  // (2, 3) and (3, 3). The walk goes row by row and reports the block once, through its anchor (2,
  // 2), which leaves six visits.
  G.Merge(2, 2, 3, 3);
  TGridRange R(&G, {1, 1, 4, 4});
  std::vector<TPoint> Seen;
  R.ForAll([&](TQdCell* Cell) { Seen.push_back(Cell->Coord()); });
  EXPECT_EQ(Seen, (std::vector<TPoint>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}}));
  TQdCell* Covered;
  // Checked after the walk: going over the range must not have created a cell under the merged
  // block.
  EXPECT_FALSE(G.SeekCell(3, 3, Covered));
}

// Each line between two cells belongs to both of them, so SetBorder has to write it twice: the
// right side of (2, 2) is also the left side of (3, 2). For outer sides the second owner lies
// outside the range, which is why (1, 2) gets "R" and (4, 3) gets "L". A cell that touches the
// range only at a corner, such as (1, 1), stays untouched.
TEST(GridRange, SetBorderOuterSidesNeighboursAndInnerLines) {
  struct Case {
    const char* What;
    TQdGridBorderSides Sides;
    bool InnerVert, InnerHorz;
    std::vector<std::pair<TPoint, std::string>> Expect;
  } Cases[] = {
      {"outer sides",
       OuterBorderSides,
       false,
       false,
       {{{2, 2}, "LT"}, {{3, 2}, "TR"}, {{2, 3}, "LB"}, {{3, 3}, "RB"},
        {{1, 2}, "R"}, {{4, 3}, "L"}, {{2, 1}, "B"}, {{3, 4}, "T"}, {{1, 1}, "-"}}},
      {"inner vertical only",
       {},
       true,
       false,
       {{{2, 2}, "R"}, {{3, 2}, "L"}, {{2, 3}, "R"}, {{1, 2}, "-"}, {{2, 1}, "-"}}},
      {"left side and inner horizontal",
       {gbLeft},
       false,
       true,
       {{{2, 2}, "LB"}, {{2, 3}, "LT"}, {{3, 2}, "B"}, {{1, 3}, "R"}, {{4, 2}, "-"}}},
      {"nothing asked: no cell is touched", {}, false, false, {{{2, 2}, "-"}, {{3, 3}, "-"}}},
  };
  for (const Case& C : Cases) {
    TOrviGrid G;
    G.SetColCount(6);
    G.SetRowCount(6);
    // With exclusive edges this is the block of columns 2 to 3 and rows 2 to 3. The six columns
    // and rows leave a data neighbour on each of its sides, so the facing borders have a cell to
    // go to.
    TGridRange R(&G, {2, 2, 4, 4});
    R.SetBorder(C.Sides, gbsThin, clRed, C.InnerVert, C.InnerHorz);
    for (const auto& [At, Want] : C.Expect) EXPECT_EQ(Sides(G, At.X, At.Y), Want) << C.What << " at " << At.X << "," << At.Y;
  }
}

TEST(GridRange, SetBorderCountsMergedCellsWholeAndSparesTheHeaders) {
  TOrviGrid G;
  G.SetColCount(6);
  G.Merge(2, 1, 3, 1);
  TGridRange R(&G, {1, 1, 4, 2}); // starts at the first data row and column
  // The cell (2, 1) spans to column 3, the last one of the range, so it carries the range's right
  // side itself. It has no "L" because inner vertical lines were not asked for, and (1, 1) lacks
  // its "R" for the same reason.
  R.SetBorder(OuterBorderSides + TQdGridBorderSides{gbDiagonalDown}, gbsMedium, clBlue, false, false);
  EXPECT_EQ(Sides(G, 2, 1), "TRB"); // its span ends at the range's right
  EXPECT_EQ(Sides(G, 1, 1), "LTB");
  EXPECT_EQ(Sides(G, 4, 1), "L");
  EXPECT_EQ(Sides(G, 0, 1), "-"); // a header column is no neighbour
  EXPECT_EQ(Sides(G, 1, 0), "-");
  // Sides reports the four outer sides only, so the diagonal has to be read from the style
  // directly.
  EXPECT_EQ(G.GetCells(2, 1)->PeekStyle()->GetBorderStyle(gbDiagonalDown), gbsMedium);
  EXPECT_EQ(G.GetCells(2, 1)->PeekStyle()->GetBorderColor(gbRight), clBlue);
}

TEST(Selection, SelectTypes) {
  struct Case {
    const char* What;
    // The lambdas capture nothing and so convert to plain function pointers. The last case sets
    // its bounds by hand and still expects stAll, so the type has to follow from what the range
    // covers and not from the command that made it.
    void (*Select)(TSelection*);
    TSelectType Type;
  } Cases[] = {
      {"one cell", [](TSelection* S) { S->SetBounds({2, 2, 2, 2}); }, stNormal},
      {"whole rows", [](TSelection* S) { S->SelectRow(2, 3); }, stRow},
      {"whole columns", [](TSelection* S) { S->SelectCol(3, 3); }, stCol},
      {"everything", [](TSelection* S) { S->SelectAll(); }, stAll},
      {"all data rows and columns by hand", [](TSelection* S) { S->SetBounds({1, 1, 4, 4}); }, stAll},
  };
  for (const Case& C : Cases) {
    TOrviGrid G;
    C.Select(G.GetSelection());
    EXPECT_EQ(G.GetSelection()->GetSelectType(), C.Type) << C.What;
  }
}

TEST(Selection, SetBoundsKeepsACurrentCellAtTheBottomRightCorner) {
  TOrviGrid G;
  TSelection* S = G.GetSelection();
  // The current cell normally goes to the top-left of new bounds. If it already stands on the
  // bottom-right corner it stays there, and the selection's end becomes the opposite corner, here
  // (1, 1). This keeps a selection that was made backwards pointing the same way.
  S->SetCurrent({3, 3});
  S->SetBounds({1, 1, 3, 3});
  EXPECT_EQ(S->GetCurrent(), TPoint(3, 3));
  EXPECT_EQ(S->GetEndSel(), TPoint(1, 1));
  // Now the current cell (3, 3) is not the bottom-right corner (4, 2) of the new bounds, so the
  // usual rule applies: current at the top-left, end at the bottom-right.
  S->SetBounds({2, 1, 4, 2});
  EXPECT_EQ(S->GetCurrent(), TPoint(2, 1));
  EXPECT_EQ(S->GetEndSel(), TPoint(4, 2));
  EXPECT_EQ(S->GetRange(), TRect(2, 1, 4, 2));
}

TEST(Selection, SelectRangleAndTheSelectionChangeEvent) {
  TOrviGrid G;
  std::vector<TRect> Changes;
  // This event reports the range with inclusive edges, as SelectRangle takes it. The clear events
  // further down report exclusive edges, so their rectangles cannot be compared directly.
  G.OnSelectionChange = [&](TObject*, const TRect& R) { Changes.push_back(R); };
  G.SelectRangle(2, 2, 3, 4);
  G.SelectRangle(2, 2, 3, 4); // the same again: no event
  EXPECT_EQ(G.GetSelection()->GetCurrent(), TPoint(2, 2));
  EXPECT_EQ(Changes, (std::vector<TRect>{{2, 2, 3, 4}}));
}

TEST(Selection, ClearingASelectAllOfAHugeGridVisitsOnlyExistingCells) {
  TOrviGrid G;
  G.SetColCount(100);
  G.SetRowCount(1000000);
  // The texts land in 1000 different rows, the last being 1 + 999 x 997 = 996004, and go round the
  // 99 data columns. The selected area has about 99 million positions, so a Clear that went
  // through positions instead of existing cells would make this test crawl or fill the memory.
  for (int32_t I = 0; I < 1000; ++I) G.SetTexts(1 + I % 99, 1 + I * 997, "v");
  ASSERT_EQ(CountCells(G), 1000);
  std::vector<TRect> Events;
  G.OnBeforeClear = [&](TObject*, const TRect& R, bool&) { Events.push_back(R); };
  G.OnAfterClear = [&](TObject*, const TRect& R) { Events.push_back(R); };
  TSelection* S = G.GetSelection();
  S->SelectAll();
  S->Clear();
  // At most 1000 and not exactly 1000, so Clear is free to drop emptied cells. The count is taken
  // before the texts are read back, so it shows the effect of Clear alone.
  EXPECT_LE(CountCells(G), 1000); // nothing created
  for (int32_t I = 0; I < 1000; ++I) ASSERT_EQ(G.GetTexts(1 + I % 99, 1 + I * 997), "") << I;
  // Both events get the same rectangle with exclusive edges: 100 and 1000000 are one past the last
  // column 99 and the last row 999999.
  TRect All{1, 1, 100, 1000000};
  EXPECT_EQ(Events, (std::vector<TRect>{All, All}));
}

TEST(Selection, MergingAHugeRangeFreesOnlyTheCellsItCovers) {
  TOrviGrid G;
  G.SetColCount(100);
  G.SetRowCount(1000000);
  G.SetTexts(1, 1, "anchor");
  G.SetTexts(50, 500000, "covered");
  G.SetTexts(50, 999999, "outside");
  // Merge takes inclusive corners, so row 999998 is the last one covered and the text in row
  // 999999 lies just below. The anchor and that cell remain, which makes two. The cell in row
  // 500000 is covered and has to be freed.
  G.Merge(1, 1, 99, 999998);
  EXPECT_EQ(CountCells(G), 2);
  EXPECT_EQ(G.GetTexts(1, 1), "anchor");
  EXPECT_EQ(G.GetTexts(50, 999999), "outside");
}

TEST(Selection, MergeCommands) {
  TOrviGrid G;
  G.SetColCount(6);
  G.SetRowCount(6);
  TSelection* S = G.GetSelection();
  // Three columns by two rows, so the direction of a merge shows in the count: HorzMerge makes one
  // block per row, two in all, and VertMerge one per column, three in all. The merged ranges are
  // listed in that order with inclusive corners, so index 1 is row 2 and index 2 is column 3.
  S->SetBounds({1, 1, 3, 2});
  EXPECT_FALSE(S->GetMerged());
  S->HorzMerge();
  EXPECT_EQ(G.GetMergedCellCount(), 2);
  EXPECT_EQ(G.GetMergedCellRanges(1), TRect(1, 2, 3, 2));
  EXPECT_TRUE(S->GetMerged());
  S->SetMerged(false);
  EXPECT_EQ(G.GetMergedCellCount(), 0);
  S->VertMerge();
  EXPECT_EQ(G.GetMergedCellCount(), 3);
  EXPECT_EQ(G.GetMergedCellRanges(2), TRect(3, 1, 3, 2));
  // The three vertical blocks have to go first. Otherwise the count of 1 after the next Merge
  // would not show the result of that merge alone.
  S->Split();
  S->SetBounds({2, 2, 3, 3});
  S->Merge();
  EXPECT_EQ(G.GetMergedCellCount(), 1);
  EXPECT_EQ(S->GetRange(), TRect(2, 2, 3, 3));
  EXPECT_EQ(G.GetUnions()->CheckConsistency(), "");
}

TEST(Selection, ClipboardCommandsActOnTheSelectedRange) {
  TOrviGrid G;
  G.SetTexts(1, 1, "a");
  G.SetTexts(2, 1, "b");
  G.SetTexts(1, 2, "c");
  TSelection* S = G.GetSelection();
  S->SetBounds({1, 1, 2, 1});
  S->Copy();
  // Cells of a row are separated by a tab, and each row ends with a carriage return and line feed,
  // the last row included.
  EXPECT_EQ(Clipboard()->GetAsText(), "a\tb\r\n");
  // Only one cell is selected as the target. The size of the pasted block comes from the clipboard
  // text, so "b" goes to column 4, outside the selection that was there before.
  S->SetBounds({3, 3, 3, 3});
  S->Paste();
  EXPECT_EQ(G.GetTexts(3, 3) + G.GetTexts(4, 3), "ab");
  EXPECT_EQ(S->GetRange(), TRect(3, 3, 4, 3)); // the pasted cells are selected
  S->SetBounds({1, 2, 1, 2});
  S->Cut();
  EXPECT_EQ(Clipboard()->GetAsText(), "c\r\n");
  EXPECT_EQ(G.GetTexts(1, 2), "");
}

TEST(Selection, FontAlignmentAndColourReachEveryCellAndAreReadFromTheCurrentCell) {
  TOrviGrid G;
  TSelection* S = G.GetSelection();
  S->SetBounds({1, 1, 2, 2});
  S->SetFontColor(clRed);
  S->SetFontSize(14);
  S->SetFontStyle({fsBold});
  // One combined value sets both directions, which the cells keep apart as haRight and vaBottom.
  S->SetTextAlign(gaBottomRight);
  S->SetColor(clYellow);
  for (TPoint P : {TPoint{1, 1}, TPoint{2, 1}, TPoint{1, 2}, TPoint{2, 2}}) {
    TQdCell* C = G.GetCells(P.X, P.Y);
    EXPECT_EQ(C->DisplayFont()->GetColor(), clRed);
    EXPECT_EQ(C->PeekStyle()->GetHorzAlign(), haRight);
    EXPECT_EQ(C->PeekStyle()->GetVertAlign(), vaBottom);
    EXPECT_EQ(C->GetColor(), clYellow);
  }
  EXPECT_NE(G.GetCells(3, 3)->DisplayFont()->GetColor(), clRed);
  EXPECT_EQ(S->GetFontColor(), clRed);
  EXPECT_EQ(S->GetFontSize(), 14);
  EXPECT_EQ(S->GetFontStyle(), TFontStyles{fsBold});
  EXPECT_EQ(S->GetHorzAlign(), haRight);
  EXPECT_EQ(S->GetVertAlign(), vaBottom);
  EXPECT_EQ(S->GetColor(), clYellow);
  // The getters answer for the current cell and not for the range that was formatted, so moving to
  // an unformatted cell must change the answer.
  S->SetCurrent({3, 3});
  EXPECT_NE(S->GetFontColor(), clRed);
}

TEST(Selection, DownwardFillContinuesSeriesOrRepeats) {
  struct Case {
    const char* First;
    const char* Second;
    std::vector<std::string> Filled; // rows 3 .. 5
  } Cases[] = {
      {"Item1", "Item2", {"Item3", "Item4", "Item5"}},
      {"A01", "A02", {"A3", "A4", "A5"}},
      {"A1", "A0", {"A-1", "A-2", "A-3"}},
      {"1", "3", {"5", "7", "9"}},
      {"B7", "B7", {"B7", "B7", "B7"}},
      {"A1", "B2", {"A1", "B2", "A1"}},
      {"x", "y", {"x", "y", "x"}},
  };
  for (const Case& C : Cases) {
    TOrviGrid G;
    G.SetRowCount(8);
    G.SetTexts(1, 1, C.First);
    G.SetTexts(1, 2, C.Second);
    // The source comes first, then a destination that includes the source, both with inclusive
    // corners. Rows 3 to 5 are therefore the ones to fill. For "1" and "3" the step is 2, which
    // gives 5, 7 and 9. "A01" and "A02" continue as "A3", since the number is written anew without
    // leading zeros. "A1" and "B2" differ before the number and so only repeat.
    G.IncrementDragFill({1, 1, 1, 2}, {1, 1, 1, 5}, true);
    std::vector<std::string> Got;
    for (int32_t Row = 3; Row <= 5; ++Row) Got.push_back(G.GetTexts(1, Row));
    EXPECT_EQ(Got, C.Filled) << C.First << ", " << C.Second;
    EXPECT_EQ(G.GetTexts(1, 6), "");
  }
}

TEST(Selection, DownwardFillCopiesStylesInTurnAndRepeatsLongerSources) {
  TOrviGrid G;
  G.SetRowCount(10);
  G.SetTexts(1, 1, "Item1");
  G.SetTexts(1, 2, "Item2");
  G.GetCells(1, 1)->SetColor(clRed);
  G.GetCells(1, 2)->SetColor(clBlue);
  G.SetTexts(2, 1, "a");
  G.SetTexts(2, 2, "b");
  // Each column decides for itself: column 1 continues its numbers while column 2, without
  // numbers, repeats a, b, a. The styles go in turn in both cases, so row 5 gets the style of row
  // 1.
  G.IncrementDragFill({1, 1, 2, 2}, {1, 1, 2, 5}, true);
  EXPECT_EQ(G.GetCells(1, 3)->GetColor(), clRed);
  EXPECT_EQ(G.GetCells(1, 4)->GetColor(), clBlue);
  EXPECT_EQ(G.GetCells(1, 5)->GetColor(), clRed);
  EXPECT_EQ(G.GetTexts(2, 5), "a");
  // Three source rows are repeated, never a series.
  G.SetTexts(3, 1, "1");
  G.SetTexts(3, 2, "2");
  G.SetTexts(3, 3, "3");
  // The values 1, 2, 3 would make a fine series, yet row 4 gets "1" again, because a series is
  // read from exactly two source rows.
  G.IncrementDragFill({3, 1, 3, 3}, {3, 1, 3, 5}, true);
  EXPECT_EQ(G.GetTexts(3, 4), "1");
  EXPECT_EQ(G.GetTexts(3, 5), "2");
  // A destination of other columns is no downward fill.
  G.IncrementDragFill({3, 1, 3, 3}, {3, 1, 4, 5}, true);
  EXPECT_EQ(G.GetTexts(4, 4), "");
}

// A trailing number beyond 32 bits continues in 64; one beyond 64 bits makes its column
// a repetition, and the columns after it still fill.
TEST(Selection, DownwardFillReadsTrailingNumbersIn64Bits) {
  TOrviGrid G;
  G.SetRowCount(8);
  const char* Sources[][2] = {{"x99999999999999999999", "x1"}, // beyond 64 bits: repeated
                              {"x99999999999", "x1"},          // beyond 32 bits
                              {"Item1", "Item2"}};
  for (int32_t Col = 1; Col <= 3; ++Col) {
    G.SetTexts(Col, 1, Sources[Col - 1][0]);
    G.SetTexts(Col, 2, Sources[Col - 1][1]);
  }
  // In column 2 the step is 1 - 99999999999 = -99999999998. Row 3 is 1 plus the step,
  // -99999999997, and row 4 is -199999999995, each written after the "x" with its minus sign.
  // Column 1 comes first on purpose: its unreadable number must not stop the columns to its right.
  G.IncrementDragFill({1, 1, 3, 2}, {1, 1, 3, 4}, true);
  const std::vector<std::string> Expected[] = {
      {"x99999999999999999999", "x1"}, {"x-99999999997", "x-199999999995"}, {"Item3", "Item4"}};
  for (int32_t Col = 1; Col <= 3; ++Col)
    EXPECT_EQ((std::vector<std::string>{G.GetTexts(Col, 3), G.GetTexts(Col, 4)}), Expected[Col - 1])
        << "column " << Col;
}

// Without a series the source cells come again whole: text, style and font.
TEST(Selection, DownwardFillRepeatsWholeCellsWithoutASeries) {
  TOrviGrid G;
  G.SetRowCount(8);
  G.SetTexts(1, 1, "x");
  G.SetTexts(1, 2, "y");
  G.GetCells(1, 1)->SetColor(clRed);
  G.GetCells(1, 2)->SetColor(clBlue);
  // The bold font is set on the second source cell only, so of the filled rows 3 to 5 only row 4
  // may show it.
  G.GetCells(1, 2)->GetFont()->SetStyle(TFontStyles{fsBold});
  G.IncrementDragFill({1, 1, 1, 2}, {1, 1, 1, 5}, true);
  const char* Texts[] = {"x", "y", "x"};
  const TColor Colors[] = {clRed, clBlue, clRed};
  for (int32_t Row = 3; Row <= 5; ++Row) {
    SCOPED_TRACE(Row);
    TQdCell* Cell = G.GetCells(1, Row);
    EXPECT_EQ(Cell->GetText(), Texts[Row - 3]);
    EXPECT_EQ(Cell->GetColor(), Colors[Row - 3]);
    EXPECT_EQ(Cell->DisplayFont()->GetStyle(), Row == 4 ? TFontStyles{fsBold} : TFontStyles{});
  }
  EXPECT_EQ(G.GetTexts(1, 6), "");
  // One source row repeats too, a number included.
  G.SetTexts(2, 1, "7");
  // With a single source row there is no step to derive, so the number is copied and not counted
  // up.
  G.IncrementDragFill({2, 1, 2, 1}, {2, 1, 2, 3}, true);
  EXPECT_EQ(G.GetTexts(2, 2), "7");
  EXPECT_EQ(G.GetTexts(2, 3), "7");
}

// Two numbers continue by value, first + k x step, without the noise of binary
// fractions; texts continue by their trailing numbers. A series whose terms would not
// fit 64 bits repeats instead.
TEST(Selection, DownwardFillContinuesNumbersByValue) {
  struct Case {
    const char* First;
    const char* Second;
    // A filled row takes k = row - 1. For "0.1" and "0.2" row 3 is 0.1 + 2 x 0.1, which plain
    // doubles would show as 0.30000000000000004. The long first case catches errors that grow when
    // the step is added repeatedly, and "0.3", "0.2" has to pass through a clean "0". In the last
    // case the next term would be one above the largest signed 64-bit number, so the column
    // repeats.
    std::vector<std::string> Filled; // rows 3 on
  } Cases[] = {
      {"0.1", "0.2", {"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "1.1"}},
      {"0.8", "0.9", {"1", "1.1", "1.2", "1.3"}},
      {"1.1", "1.2", {"1.3", "1.4", "1.5", "1.6"}},
      {"0.3", "0.2", {"0.1", "0", "-0.1", "-0.2"}},
      {"-1.5", "-0.5", {"0.5", "1.5", "2.5", "3.5"}},
      {"1000000", "3000000", {"5000000", "7000000", "9000000", "11000000"}},
      {"2.5", "2.5", {"2.5", "2.5", "2.5", "2.5"}},
      {"x0.1", "x0.2", {"x0.3", "x0.4", "x0.5", "x0.6"}}, // texts: the digits after the point
      {"x9223372036854775806",
       "x9223372036854775807",
       {"x9223372036854775806", "x9223372036854775807", "x9223372036854775806",
        "x9223372036854775807"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.First) + ", " + C.Second);
    TOrviGrid G;
    // The filled rows start at 3, so nine expected texts end in row 11. The two extra rows in the
    // count leave a row below the destination.
    const int32_t Last = 2 + static_cast<int32_t>(C.Filled.size());
    G.SetRowCount(Last + 2);
    G.SetTexts(1, 1, C.First);
    G.SetTexts(1, 2, C.Second);
    G.IncrementDragFill({1, 1, 1, 2}, {1, 1, 1, Last}, true);
    std::vector<std::string> Got;
    for (int32_t Row = 3; Row <= Last; ++Row) Got.push_back(G.GetTexts(1, Row));
    EXPECT_EQ(Got, C.Filled);
  }
}

TEST(Selection, DownwardFillOfNumbersCopiesTheirStylesInTurn) {
  TOrviGrid G;
  G.SetRowCount(8);
  G.SetTexts(1, 1, "1.5");
  G.SetTexts(1, 2, "2.5");
  // The number format travels with the style, so rows 3 and 5 show two decimals and row 4 does
  // not. The texts read here are the formatted ones, while GetAsFloat gives the value 5.5 behind
  // "5.50".
  G.GetCells(1, 1)->GetStyle()->SetFormatIndex(2); // two decimals
  G.GetCells(1, 2)->SetColor(clBlue);
  G.IncrementDragFill({1, 1, 1, 2}, {1, 1, 1, 5}, true);
  EXPECT_EQ(G.GetTexts(1, 3), "3.50");
  EXPECT_EQ(G.GetTexts(1, 4), "4.5");
  EXPECT_EQ(G.GetCells(1, 4)->GetColor(), clBlue);
  EXPECT_EQ(G.GetTexts(1, 5), "5.50");
  EXPECT_DOUBLE_EQ(G.GetCells(1, 5)->GetAsFloat(), 5.5);
}

TEST(Selection, BlockCopyAndMoveTakeValuesOnly) {
  struct Case {
    const char* What;
    bool Move, AllowEdit, LockSource;
    std::vector<std::string> Row1; // columns 1 .. 4 after the operation
  } Cases[] = {
      {"copy", false, true, false, {"a", "a", "b", ""}},
      {"move, overlapping", true, true, false, {"", "a", "b", ""}},
      {"move, a source cell may not be modified", true, true, true, {"a", "a", "b", ""}},
      {"nothing while editing is off", true, false, false, {"a", "b", "", ""}},
  };
  for (const Case& C : Cases) {
    TOrviGrid G;
    G.SetColCount(6);
    G.SetTexts(1, 1, "a");
    G.SetTexts(2, 1, "b");
    G.GetCells(2, 1)->SetColor(clRed);
    G.SetAllowEdit(C.AllowEdit);
    if (C.LockSource) G.OnCellCanModify = [](TObject*, TPoint P, bool& Allow) { Allow = P.X != 1; };
    // Source and destination share column 2, so "b" has to be read before "a" is written over it.
    // After the move only column 1 is emptied, since column 2 has received a new value. When
    // column 1 may not be modified, it keeps its "a" and the rest of the move still happens.
    if (C.Move)
      G.MoveCells({1, 1, 2, 1}, {2, 1, 3, 1});
    else
      G.CopyCells({1, 1, 2, 1}, {2, 1, 3, 1});
    std::vector<std::string> Row;
    for (int32_t Col = 1; Col <= 4; ++Col) Row.push_back(G.GetTexts(Col, 1));
    EXPECT_EQ(Row, C.Row1) << C.What;
    // Column 2 was red before and now holds the text from column 1, so a copy that took styles
    // along would have changed its colour.
    EXPECT_EQ(G.GetCells(2, 1)->GetColor(), clRed) << C.What; // styles stay
  }
}

TEST(Selection, RemovingRowsAndColumnsBringsTheSelectionBackInside) {
  TOrviGrid G;
  G.SetColCount(8);
  G.SetRowCount(8);
  TSelection* S = G.GetSelection();
  S->SetBounds({2, 5, 6, 7});
  // Six rows leave row 5 as the last one, so the bottom edge moves from 7 to 5. Four columns then
  // cut the right edge from 6 to 3. The current cell (2, 5) is still inside and does not move.
  G.SetRowCount(6);
  EXPECT_EQ(S->GetRange(), TRect(2, 5, 6, 5));
  G.SetColCount(4);
  EXPECT_EQ(S->GetRange(), TRect(2, 5, 3, 5));
  EXPECT_EQ(S->GetCurrent(), TPoint(2, 5));
  S->SetBounds({1, 2, 2, 3});
  // DeleteRow removes all rows of the selection, here 2 and 3, which takes the grid from six rows
  // to four.
  S->DeleteRow();
  EXPECT_EQ(G.GetRowCount(), 4);
}

TEST(Selection, KeyboardMoves) {
  struct Case {
    const char* What;
    TRect Start; // inclusive; current cell at its top-left
    TGridDir Dir;
    bool Extend;
    TPoint Current, End;
  } Cases[] = {
      {"down", {2, 2, 2, 2}, gdDown, false, {2, 3}, {2, 3}},
      {"auto is down", {2, 2, 2, 2}, gdAuto, false, {2, 3}, {2, 3}},
      {"down out of a merged range", {1, 1, 1, 1}, gdDown, false, {1, 3}, {1, 3}},
      {"up at the first data row stays", {2, 1, 2, 1}, gdUp, false, {2, 1}, {2, 1}},
      {"right at the last column wraps", {5, 2, 5, 2}, gdRight, false, {1, 3}, {1, 3}},
      {"down at the last row stays", {2, 4, 2, 4}, gdDown, false, {2, 4}, {2, 4}},
      {"shift+right from inside a merged range", {2, 3, 3, 3}, gdRight, true, {2, 3}, {5, 3}},
      {"shift+left", {2, 4, 4, 4}, gdLeft, true, {2, 4}, {3, 4}},
  };
  for (const Case& C : Cases) {
    TOrviGrid G;
    G.SetColCount(6);
    // The two merged blocks make a step of one position land on a covered cell. Down from (1, 1)
    // has to leave the block and reach row 3. Shift+right with the end at (3, 3) has to jump over
    // column 4 to column 5. When extending, only the end moves and the current cell stays.
    G.Merge(1, 1, 1, 2);
    G.Merge(3, 3, 4, 3);
    TSelection* S = G.GetSelection();
    S->SetBounds(C.Start);
    S->Move(C.Dir, C.Extend);
    EXPECT_EQ(S->GetCurrent(), C.Current) << C.What;
    EXPECT_EQ(S->GetEndSel(), C.End) << C.What;
  }
}

TEST(Selection, AssigningASelectionTakesOverHowItShows) {
  TOrviGrid A, B;
  TSelection* S = A.GetSelection();
  S->SetAlphaBlend(true);
  S->SetAlphaBlendValue(99);
  S->SetTransparentColor(true);
  S->SetTransparentColorValue(clRed);
  S->SetHideBorder(true);
  S->SetBounds({2, 2, 3, 3});
  // The assignment copies settings into B's own selection. The range is not among them, so B still
  // has its initial cell (1, 1) selected.
  B.SetSelection(S);
  TSelection* T = B.GetSelection();
  EXPECT_TRUE(T->GetAlphaBlend());
  EXPECT_EQ(T->GetAlphaBlendValue(), 99);
  EXPECT_TRUE(T->GetTransparentColor());
  EXPECT_EQ(T->GetTransparentColorValue(), clRed);
  EXPECT_FALSE(T->GetHideBorder()); // not one of the four
  EXPECT_EQ(T->GetRange(), TRect(1, 1, 1, 1));
  // Published, as stored forms see them.
  EXPECT_EQ(GetPropValue(S, "AlphaBlendValue").AsInteger(), 99);
  // The property hands out the grid's own selection object and not a copy, hence the comparison of
  // pointers.
  EXPECT_EQ(GetObjectProp(&A, "Selection"), S);
  EXPECT_EQ(GetEnumProp(&A, "CurrentMoveDir"), "gdDown");
}
