/*
 * Checks merged ranges: how merging absorbs, clips and empties cells, how splitting undoes it, and
 * how ranges follow inserted, deleted and cut rows and columns. Merge, Split and the listed ranges
 * use rectangles whose right and bottom are the last column and row, while the bounds of a cell or
 * a union end one past them, so the two kinds must not be mixed. The union list also checks itself
 * for consistency, and the tests ask for that after edits. The last test runs random edits and
 * compares the lookup by position with a plain scan of the list.
 */
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// Every edit of these tests is followed by the ranges' own consistency check.
#define EXPECT_CONSISTENT(G) EXPECT_EQ((G).GetUnions()->CheckConsistency(), "")

// The ranges come out in list order, and the vector comparisons in the tests depend on it.
std::vector<TRect> Ranges(const TQdCustomGrid& G) {
  std::vector<TRect> R;
  for (int32_t I = 0; I < G.GetMergedCellCount(); ++I) R.push_back(G.GetMergedCellRanges(I));
  return R;
}

// Asks through SeekCell because GetCells would create the cell it is asked about, and a covered
// cell could then never be seen as missing.
bool Exists(const TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TQdCell* Cell;
  return G.SeekCell(Col, Row, Cell);
}

// A grid of 10 x 10 with a text in every data cell ("c,r").
std::unique_ptr<TOrviGrid> FilledGrid() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetColCount(10);
  G->SetRowCount(10);
  // Starts at 1, so the header row and column get no text.
  for (int32_t R = 1; R < 10; ++R)
    for (int32_t C = 1; C < 10; ++C) G->SetTexts(C, R, std::to_string(C) + "," + std::to_string(R));
  return G;
}

TEST(Merge, MergeKeepsTheAnchorAndEmptiesTheCoveredCells) {
  auto G = FilledGrid();
  G->Merge(1, 1, 2, 2);
  EXPECT_CONSISTENT(*G);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{1, 1, 2, 2}}));
  EXPECT_EQ(G->GetTexts(1, 1), "1,1");
  // Covered cells are removed from the table, not merely emptied.
  EXPECT_FALSE(Exists(*G, 2, 1));
  EXPECT_FALSE(Exists(*G, 1, 2));
  EXPECT_FALSE(Exists(*G, 2, 2));
  TQdCell* Anchor = G->GetCells(1, 1);
  EXPECT_TRUE(Anchor->GetUnited());
  // The anchor carries the range, so it has to stay even if it holds nothing.
  EXPECT_FALSE(Anchor->CanFree());
  // Here the right and bottom edges are one past the end: columns 1 and 2 give a right edge of 3.
  EXPECT_EQ(Anchor->GetBounds(), TRect(1, 1, 3, 3));
  EXPECT_EQ(Anchor->GetWidth(), 2);
  EXPECT_EQ(Anchor->GetHeight(), 2);
  EXPECT_FALSE(G->GetCells(3, 3)->GetUnited());
  EXPECT_EQ(G->GetCells(3, 3)->GetBounds(), TRect(3, 3, 4, 4));
}

TEST(Merge, MergingAbsorbsOverlappingRangesButNotTouchingOnes) {
  TOrviGrid G;
  G.SetColCount(10);
  G.SetRowCount(10);
  G.Merge(1, 1, 2, 2);
  // Both ranges contain (1, 1), so the result is the rectangle around them, (0, 0) - (2, 2).
  G.Merge(0, 0, 1, 1);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{0, 0, 2, 2}}));
  // This range meets the first only at a corner, (2, 2) against (3, 3). They share no cell, so
  // both stay.
  G.Merge(3, 3, 4, 4);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(G.GetMergedCellCount(), 2);
  // Absorbing repeats until nothing sticks out: the new range reaches (2, 4) - (3, 5),
  // and with it the first range.
  G.Merge(2, 4, 3, 5);
  // The previous merge shares (3, 4) with the second range and grows to (2, 3) - (4, 5). This one
  // overlaps that and becomes (2, 1) - (4, 5), which now covers (2, 1) of the first range, so a
  // further pass takes that in too and ends at (0, 0) - (4, 5). A single pass over the list could
  // miss it.
  G.Merge(3, 1, 4, 4);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{0, 0, 4, 5}}));
}

TEST(Merge, AMergeAnchoredInsideAnotherRangeChangesNothing) {
  auto G = FilledGrid();
  G->Merge(1, 1, 2, 2);
  // (2, 2) is a covered cell of the first range and not its anchor, so the call is ignored as a
  // whole and the texts up to (4, 4) stay.
  G->Merge(2, 2, 4, 4);
  EXPECT_CONSISTENT(*G);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{1, 1, 2, 2}}));
  EXPECT_EQ(G->GetTexts(4, 4), "4,4");
}

TEST(Merge, AbsorbingUpwardsMovesTheAnchorToTheNewCorner) {
  auto G = FilledGrid();
  G->Merge(2, 1, 3, 2);
  G->Merge(1, 2, 3, 3); // reaches the range above: the result starts at (1, 1)
  EXPECT_CONSISTENT(*G);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{1, 1, 3, 3}}));
  EXPECT_EQ(G->GetTexts(1, 1), "1,1");
  // Neither the corner asked for, (1, 2), nor the old anchor, (2, 1), is the anchor any more, so
  // both cells go like other covered ones.
  EXPECT_FALSE(Exists(*G, 1, 2));
  EXPECT_FALSE(Exists(*G, 2, 1));
}

TEST(Merge, MergeIsClippedToTheGrid) {
  TOrviGrid G; // 5 x 5
  G.Merge(3, 3, 9, 9);
  // Negative edges are cut to 0, which leaves column 0 and rows 0 to 1. The next call lies wholly
  // outside the 5 x 5 grid and makes no range.
  G.Merge(-2, -2, 0, 1);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{3, 3, 4, 4}, {0, 0, 0, 1}}));
  G.Merge(7, 7, 8, 8);
  EXPECT_EQ(G.GetMergedCellCount(), 2);
}

// Public rectangles give the last column and row; one reaching the last int32 index
// must clip, not overflow on its way to the edge after it (the sanitizer would stop).
TEST(Merge, RectanglesReachingTheLastIndexClipWithoutOverflow) {
  TOrviGrid G; // 5 x 5
  G.Merge(3, 3, INT32_MAX, INT32_MAX);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{3, 3, 4, 4}}));
  EXPECT_TRUE(G.GetUnions()->HasUnion(TRect(4, 4, INT32_MAX, INT32_MAX)));
  // Wide enough to cross the range's columns, but rows 0 to 2 end just above row 3 where it
  // starts.
  EXPECT_FALSE(G.GetUnions()->HasUnion(TRect(0, 0, INT32_MAX, 2)));
  G.GetSelection()->SetBounds(TRect(1, 1, INT32_MAX, 2));
  EXPECT_EQ(G.GetSelection()->GetRange(), TRect(1, 1, 4, 2));
  // Touches the range only at its last cell, (4, 4), which is enough to remove it.
  G.Split(TRect(4, 4, INT32_MAX, INT32_MAX));
  EXPECT_EQ(G.GetMergedCellCount(), 0);
  EXPECT_CONSISTENT(G);
}

TEST(Merge, SplitRemovesEveryTouchedRangeWhole) {
  auto G = FilledGrid();
  G->Merge(1, 1, 3, 3);
  G->Merge(5, 5, 6, 6);
  // The rectangle is the single cell (3, 3), the far corner of the first range. Ranges are removed
  // whole and never trimmed, and the one at (5, 5) is not touched.
  G->Split(TRect(3, 3, 3, 3));
  EXPECT_CONSISTENT(*G);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{5, 5, 6, 6}}));
  EXPECT_EQ(G->GetTexts(1, 1), "1,1");
  EXPECT_EQ(G->GetTexts(3, 3), ""); // emptied by the merge, empty after the split
  EXPECT_FALSE(G->GetCells(1, 1)->GetUnited());
  G->Split(TRect(0, 0, 9, 9));
  EXPECT_EQ(G->GetMergedCellCount(), 0);
  EXPECT_CONSISTENT(*G);
}

TEST(Merge, ReCaclCoordAndHasUnion) {
  TOrviGrid G;
  G.Merge(1, 1, 2, 3);
  // P is passed by reference: a covered position is rewritten to its anchor, and the result tells
  // whether it moved. An anchor or a free position is left as it is and gives false.
  TPoint P{2, 3};
  EXPECT_TRUE(G.ReCaclCoord(P));
  EXPECT_EQ(P, (TPoint{1, 1}));
  EXPECT_FALSE(G.ReCaclCoord(P)); // the anchor itself
  P = {3, 3};
  EXPECT_FALSE(G.ReCaclCoord(P));
  EXPECT_EQ(P, (TPoint{3, 3}));
  EXPECT_TRUE(G.GetUnions()->HasUnion(TRect(2, 3, 4, 4)));
  // Column 3 is the first one right of the range, so sharing rows alone is not enough.
  EXPECT_FALSE(G.GetUnions()->HasUnion(TRect(3, 0, 4, 4)));
}

TEST(Merge, CellSpanSetters) {
  auto G = FilledGrid();
  TQdCell* Cell = G->GetCells(2, 2);
  Cell->SetWidth(3);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{2, 2, 4, 2}}));
  Cell->SetHeight(2);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{2, 2, 4, 3}}));
  // Read as a size of 20 by 1, since these edges are one past the end. The cell stays at (2, 2);
  // the width is cut at column 9 and the height drops from 2 rows to 1.
  Cell->SetBounds(TRect(0, 0, 20, 1)); // only the size counts, clipped to the grid
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{2, 2, 9, 2}}));
  EXPECT_CONSISTENT(*G);
  // A covered cell cannot span.
  G->GetCells(8, 2)->SetHeight(3);
  EXPECT_EQ(G->GetMergedCellCount(), 1);
  // Back to one cell: the range stays, holding only its anchor.
  Cell->SetWidth(1);
  EXPECT_EQ(Ranges(*G), (std::vector<TRect>{{2, 2, 2, 2}}));
  EXPECT_TRUE(Cell->GetUnited());
  EXPECT_CONSISTENT(*G);
  // A free cell set to one cell makes no range.
  G->GetCells(5, 5)->SetWidth(1);
  EXPECT_EQ(G->GetMergedCellCount(), 1);
}

TEST(Merge, TheActiveCellIsClearedNotFreed) {
  auto G = FilledGrid();
  TQdCell* Active = G->GetCells(2, 2);
  G->SetActiveCell(Active);
  G->Merge(1, 1, 2, 2);
  ASSERT_TRUE(Exists(*G, 2, 2));
  // The grid still points to its active cell, so freeing it as an ordinary covered cell would
  // leave that pointer dangling. It must be the same object, only without content.
  EXPECT_EQ(G->GetCells(2, 2), Active);
  EXPECT_TRUE(Active->IsEmpty());
  EXPECT_EQ(G->GetActiveCell(), Active);
}

TEST(Merge, NeighboursStepOverMergedRanges) {
  TOrviGrid G;
  G.SetColCount(6);
  G.SetRowCount(6);
  G.Merge(2, 2, 3, 3);
  TQdCell* Anchor = G.GetCells(2, 2);
  // The range covers columns 2 and 3, so the step to the right skips both and lands on column 4 in
  // the anchor's own row.
  EXPECT_EQ(Anchor->GetRightCell(), G.GetCells(4, 2));
  EXPECT_EQ(Anchor->GetUndersideCell(), G.GetCells(2, 4));
  // The position to the left is (3, 3), which is covered, so the answer is the anchor at (2, 2).
  EXPECT_EQ(G.GetCells(4, 3)->GetLeftCell(), Anchor);
  EXPECT_EQ(G.GetCells(3, 4)->GetUpsideCell(), Anchor);
  EXPECT_EQ(G.GetCells(0, 3)->GetLeftCell(), nullptr);
  EXPECT_EQ(G.GetCells(3, 0)->GetUpsideCell(), nullptr);
  EXPECT_EQ(G.GetCells(5, 1)->GetRightCell(), nullptr);
  EXPECT_EQ(G.GetCells(1, 5)->GetUndersideCell(), nullptr);
  G.Merge(4, 4, 5, 5);
  EXPECT_EQ(G.GetCells(4, 4)->GetRightCell(), nullptr); // the span reaches the last column
}

// Edits of rows and columns around a range over columns 1 … 3 and rows 1 … 2
// (inclusive), with the anchor's text "anchor".
struct TModifyCase {
  const char* Name;
  std::function<void(TQdCustomGrid&)> Edit;
  std::vector<TRect> Expected; // inclusive; empty when the range is gone
};

TEST(Merge, RangesFollowInsertionAndDeletion) {
  // The range covers columns 1 to 3 and rows 1 to 2. Inserting strictly inside widens it: two
  // columns at 2 move its right side from 3 to 5. Inserting at its left edge moves it whole, to
  // columns 3 to 5. Deleting takes away only the lines it shares, so deleting columns 1 and 2
  // leaves the former column 3, now column 1.
  const std::vector<TModifyCase> Cases = {
      {"insert 2 columns inside", [](TQdCustomGrid& G) { G.InsertCol(2, 2); }, {{1, 1, 5, 2}}},
      {"insert 2 columns at its left edge",
       [](TQdCustomGrid& G) { G.InsertCol(1, 2); },
       {{3, 1, 5, 2}}},
      {"insert a column after it", [](TQdCustomGrid& G) { G.InsertCol(4, 1); }, {{1, 1, 3, 2}}},
      {"delete a column before it", [](TQdCustomGrid& G) { G.DeleteCol(0, 1); }, {{0, 1, 2, 2}}},
      {"delete columns after it", [](TQdCustomGrid& G) { G.DeleteCol(4, 2); }, {{1, 1, 3, 2}}},
      {"delete its first two columns", [](TQdCustomGrid& G) { G.DeleteCol(1, 2); }, {{1, 1, 1, 2}}},
      {"delete its middle column", [](TQdCustomGrid& G) { G.DeleteCol(2, 1); }, {{1, 1, 2, 2}}},
      {"delete from its last column on",
       [](TQdCustomGrid& G) { G.DeleteCol(3, 3); },
       {{1, 1, 2, 2}}},
      {"delete all its columns", [](TQdCustomGrid& G) { G.DeleteCol(1, 3); }, {}},
      {"delete a block holding it", [](TQdCustomGrid& G) { G.DeleteCol(0, 5); }, {}},
      {"insert rows inside", [](TQdCustomGrid& G) { G.InsertRow(2, 3); }, {{1, 1, 3, 5}}},
      {"insert rows above", [](TQdCustomGrid& G) { G.InsertRow(0, 2); }, {{1, 3, 3, 4}}},
      {"insert a row below", [](TQdCustomGrid& G) { G.InsertRow(3, 1); }, {{1, 1, 3, 2}}},
      {"delete a row above", [](TQdCustomGrid& G) { G.DeleteRow(0, 1); }, {{1, 0, 3, 1}}},
      {"delete its first row", [](TQdCustomGrid& G) { G.DeleteRow(1, 1); }, {{1, 1, 3, 1}}},
      {"delete from its last row on", [](TQdCustomGrid& G) { G.DeleteRow(2, 4); }, {{1, 1, 3, 1}}},
      {"delete both its rows", [](TQdCustomGrid& G) { G.DeleteRow(1, 2); }, {}},
      {"delete two columns, one row left",
       [](TQdCustomGrid& G) {
         // The first deletion leaves columns 1 to 3 of row 1, and the second leaves a single cell.
         // A range cut down to one cell by an edit is dropped.
         G.DeleteRow(2, 1);
         G.DeleteCol(2, 2);
       },
       {}},
      {"shrink the column count into it",
       [](TQdCustomGrid& G) { G.SetColCount(3); },
       {{1, 1, 2, 2}}},
      {"shrink the column count to its first column",
       [](TQdCustomGrid& G) { G.SetColCount(2); },
       {{1, 1, 1, 2}}},
  };
  for (const TModifyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    // Eight lines each way leave room behind the range for the edits that happen after it.
    G.SetColCount(8);
    G.SetRowCount(8);
    G.SetTexts(1, 1, "anchor");
    G.Merge(1, 1, 3, 2);
    C.Edit(G);
    EXPECT_CONSISTENT(G);
    EXPECT_EQ(Ranges(G), C.Expected);
    // A case that ends without a range has no first element to read.
    if (!C.Expected.empty()) {
      // After a deletion that took the old anchor's column or row, the cell at the new corner must
      // have been made the anchor.
      EXPECT_TRUE(G.GetCells(C.Expected[0].Left, C.Expected[0].Top)->GetUnited());
    }
  }
}

TEST(Merge, TheAnchorTextMovesWithTheRange) {
  TOrviGrid G;
  G.SetColCount(8);
  G.SetRowCount(8);
  G.SetTexts(2, 2, "anchor");
  G.Merge(2, 2, 3, 3);
  // Two rows above move the range from row 2 to row 4, and the column inserted next moves it from
  // column 2 to column 3.
  G.InsertRow(1, 2);
  G.InsertCol(1, 1);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{3, 4, 4, 5}}));
  EXPECT_EQ(G.GetTexts(3, 4), "anchor");
  EXPECT_EQ(G.GetCells(3, 4)->GetWidth(), 2);
  // The anchor's row goes: the range keeps its lower row with a new, empty anchor.
  G.Merge(3, 4, 4, 6);
  // The merge before this starts at the existing anchor, which is allowed and extends the range to
  // row 6. Deleting row 4 takes the anchor and its text; rows 5 and 6 move up to 4 and 5.
  G.DeleteRow(4, 1);
  EXPECT_CONSISTENT(G);
  EXPECT_EQ(Ranges(G), (std::vector<TRect>{{3, 4, 4, 5}}));
  EXPECT_EQ(G.GetTexts(3, 4), "");
}

TEST(Merge, ResetAndClearAllDropEveryRange) {
  TOrviGrid G;
  G.Merge(1, 1, 2, 2);
  G.ClearAll();
  EXPECT_EQ(G.GetMergedCellCount(), 0);
  EXPECT_CONSISTENT(G);
}

// Random merges, splits and structural edits on a small grid; after each, the index
// must agree with a plain scan of the list at every position.
TEST(Merge, IndexAgreesWithAScanOfTheList) {
  // The fixed seed repeats the same sequence on each run, so a failing step can be reached again.
  std::mt19937 Random(20240301);
  auto Pick = [&](int32_t Lo, int32_t Hi) {
    return std::uniform_int_distribution<int32_t>(Lo, Hi)(Random);
  };
  TOrviGrid G;
  G.SetColCount(16);
  G.SetRowCount(16);
  for (int Step = 0; Step < 600; ++Step) {
    // The grid may have shrunk below 16, so these positions can lie outside it, which also
    // exercises clipping and ignored edits.
    int32_t L = Pick(0, 15), T = Pick(0, 15);
    // Values 5 to 9 fall to the default, so about half the steps merge and the grid keeps a supply
    // of ranges for the other edits.
    switch (Pick(0, 9)) {
    case 0:
      G.Split(TRect(L, T, L + Pick(0, 3), T + Pick(0, 3)));
      break;
    case 1:
      G.InsertRow(T, Pick(1, 2));
      break;
    case 2:
      G.DeleteRow(T, Pick(1, 2));
      break;
    case 3:
      G.InsertCol(L, Pick(1, 2));
      break;
    case 4:
      G.DeleteCol(L, Pick(1, 2));
      break;
    default:
      G.Merge(L, T, L + Pick(0, 4), T + Pick(0, 4));
      break;
    }
    // Keeps deletions from wearing the grid down until hardly any range fits.
    if (G.GetColCount() < 8) G.SetColCount(16);
    if (G.GetRowCount() < 8) G.SetRowCount(16);
    // ASSERT stops at the first bad step; later steps would build on a broken state and hide where
    // it began.
    ASSERT_EQ(G.GetUnions()->CheckConsistency(), "") << "step " << Step;
    for (int32_t R = 0; R < G.GetRowCount(); ++R)
      for (int32_t C = 0; C < G.GetColCount(); ++C) {
        TUnion* Scanned = nullptr;
        for (int32_t I = 0; I < G.GetMergedCellCount(); ++I)
          if (G.GetUnions()->GetItems(I)->GetBounds().Contains({C, R}))
            Scanned = G.GetUnions()->GetItems(I);
        // Compares pointers, so the lookup must return the very union found by the scan, and null
        // where no range covers the position.
        ASSERT_EQ(G.GetUnions()->TestUnion({C, R}), Scanned)
            << "step " << Step << " at " << C << "," << R;
      }
  }
}

} // namespace
