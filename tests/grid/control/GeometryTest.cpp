// Positions, hit testing and the top-left coordinate of a grid without a window (the
// client area is the control's bounds).
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;

namespace {
// 10 columns (header 40, others 73) by 20 rows of 19 in a 300 x 200 client area.
struct Grid10x20 : ::testing::Test {
  TOrviGrid G;
  Grid10x20() {
    G.SetColCount(10);
    G.SetRowCount(20);
    G.SetBounds(0, 0, 300, 200);
  }
};

// The largest top row as a walk up from the last row: the rows from it to the end must
// fill the room below the frozen line.
int32_t WalkLargestTopRow(const TQdCustomGrid& G, int32_t ClientHeight) {
  int64_t H = ClientHeight - G.GetFooterHeight();
  int32_t R = G.GetRowCount();
  while (G.CalcViewLockY() < H && R > G.GetViewLockRow()) {
    --R;
    H -= G.GetRowHeights(R);
  }
  if (H < G.CalcViewLockY()) ++R;
  return R;
}
} // namespace

TEST_F(Grid10x20, PositionsOfFixedFrozenAndScrolledIndexes) {
  // Nothing frozen: the scrolling area starts right after the headers.
  EXPECT_EQ(G.GetViewLockCoord(), Point(1, 1));
  EXPECT_EQ(G.ViewLockPoint(), Point(40, 19));
  EXPECT_EQ(G.CalcViewFixedX(), 40);
  EXPECT_EQ(G.CalcLeft(2), 113);
  // Past the end: a column stands at the last column, a row at the end of the last row.
  EXPECT_EQ(G.CalcLeft(G.GetColCount() + 5), 40 + 8 * 73);
  EXPECT_EQ(G.CalcLeft(G.GetColCount()), 40 + 9 * 73);
  EXPECT_EQ(G.CalcTop(G.GetRowCount() + 5), 20 * 19);

  G.SetTopLeftCoord({3, 1});
  EXPECT_EQ(G.CalcLeft(3), 40);
  EXPECT_EQ(G.CalcLeft(2), 40 - 73); // scrolled off: left of the frozen line
  EXPECT_EQ(G.CalcLeft(0), 0);       // headers never move

  // Columns 1-2 and rows 1-3 frozen; the lock scrolls its axis back to the start.
  G.SetViewLockCoord({3, 4});
  EXPECT_EQ(G.GetTopLeftCoord(), Point(3, 4));
  EXPECT_TRUE(G.HasViewColLock());
  EXPECT_TRUE(G.HasViewRowLock());
  EXPECT_EQ(G.ViewLockPoint(), Point(186, 76));
  G.SetTopLeftCoord({5, 10});
  EXPECT_EQ(G.CalcLeft(2), 113); // frozen: absolute
  EXPECT_EQ(G.CalcLeft(5), 186);
  EXPECT_EQ(G.CalcTop(3), 57);
  EXPECT_EQ(G.CalcTop(10), 76);
  EXPECT_EQ(G.CalcTop(11), 95);

  // A range ending exactly at the lock ends at the frozen line.
  TRect V;
  G.CalcView({1, 1, 3, 4}, V);
  EXPECT_EQ(V, Rect(40, 19, 186, 76));
  G.CalcView({5, 10, 7, 12}, V);
  EXPECT_EQ(V, Rect(186, 76, 332, 114));
  G.RangeView(5, 10, 6, 11, V);
  EXPECT_EQ(V, Rect(186, 76, 332, 114));
  G.CalcView({5, 10, 7, 12}, V, {0, 0}, {0, 0}); // laid out from the origin
  EXPECT_EQ(V, Rect(40 + 4 * 73, 190, 40 + 6 * 73, 228));
}

TEST_F(Grid10x20, PointsMapToCellsOnBoundariesInEveryBand) {
  G.SetViewLockCoord({3, 4});
  G.SetTopLeftCoord({5, 10});
  G.SetRowVisible(11, false);
  G.SetRowVisible(12, false);
  struct Case {
    TPoint P, Coord;
  } Cases[] = {
      {{0, 0}, {0, 0}},      {{39, 18}, {0, 0}},    {{40, 19}, {1, 1}},    // a boundary goes right
      {{185, 75}, {2, 3}},   {{186, 76}, {5, 10}},  {{258, 94}, {5, 10}},  // frozen | scrolled
      {{259, 95}, {6, 13}},  {{259, 113}, {6, 13}}, {{259, 114}, {6, 14}}, // rows 11-12 hidden
      {{299, 199}, {6, 18}}, {{400, 500}, {7, 34}}, // beyond the counts the index runs on
  };
  for (const Case& C : Cases) EXPECT_EQ(G.PtToCoord(C.P), C.Coord) << C.P.X << "," << C.P.Y;

  // Merged ranges answer with their anchor and its corner.
  TRect Merged{5, 13, 7, 15};
  G.GetUnions()->AddUnion(Merged, nullptr);
  TPoint Origin;
  EXPECT_EQ(G.MouseCoord({300, 120}, Origin), Point(5, 13));
  EXPECT_EQ(Origin, Point(186, 95));
  EXPECT_EQ(G.CellAtPt(300, 120), G.GetCells(5, 13));
  EXPECT_EQ(G.PtToCoord({1000, 20}), Point(16, 1));
  EXPECT_EQ(G.CellAtPt(1000, 20), nullptr); // beyond the last column: no cell is made
  TQdCell* Nothing;
  EXPECT_FALSE(G.SeekCell(16, 1, Nothing));
}

TEST_F(Grid10x20, CellBoundsAndTheViewOnScreen) {
  TRect Pixels{50, 30, 150, 60}, Range;
  G.CalcBounds(Pixels, {0, 0}, Range, {0, 0});
  EXPECT_EQ(Range, Rect(1, 1, 3, 4));
  EXPECT_EQ(Pixels, Rect(40, 19, 186, 76));
  Pixels = {113, 19, 186, 38}; // edges on boundaries stay
  G.CalcBounds(Pixels, {0, 0}, Range, {0, 0});
  EXPECT_EQ(Range, Rect(2, 1, 3, 2));
  EXPECT_EQ(Pixels, Rect(113, 19, 186, 38));

  // 300 x 200: columns at 40, 113, 186, 259 (partly shown); rows every 19 px, row 10 partly.
  EXPECT_EQ(G.BottomRightCoord(false, false), Point(4, 10));
  EXPECT_EQ(G.BottomRightCoord(true, true), Point(3, 9));
  EXPECT_EQ(G.GetVisibleRowCount(), 9);
  EXPECT_EQ(G.GetGridClientRect(), Rect(40, 19, 300, 200));
  G.SetColCount(3);
  EXPECT_EQ(G.GetGridClientRect(), Rect(40, 19, 186, 200));
  // A column that starts exactly at the client edge is not on screen.
  G.SetColCount(10);
  G.SetColWidths(3, 114);
  EXPECT_EQ(G.BottomRightCoord(false, false).X, 3);

  TRect Crop{-3, 5, 40, 25};
  G.CropBounds(Crop);
  EXPECT_EQ(Crop, Rect(0, 5, 10, 20));
}

TEST_F(Grid10x20, HitTestRegions) {
  G.SetFixedRowCount(2);
  struct Case {
    TPoint C;
    TGridRegion Region;
  } Cases[] = {{{0, 0}, grTitle},  {{0, 1}, grTitle},  {{3, 1}, grCol},    {{0, 5}, grRow},
               {{3, 5}, grClient}, {{10, 5}, grSpace}, {{3, 21}, grSpace}, {{-1, 3}, grSpace}};
  for (const Case& C : Cases) EXPECT_EQ(G.CoordHitTest(C.C), C.Region) << C.C.X << "," << C.C.Y;
  EXPECT_TRUE(G.CoordInClientRegion({1, 2}));
  EXPECT_FALSE(G.CoordInClientRegion({1, 1}));
  EXPECT_EQ(G.GetClientRange(), Rect(1, 2, 9, 20));
}

TEST_F(Grid10x20, TopLeftIsClampedFarBeyondTheCounts) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> Heights; // row, height
    int32_t ClientHeight;
  } Cases[] = {
      {{}, 200},                  // 9.5 rows fit: the last one is never above the bottom
      {{}, 209},                  // exactly 10 rows fit
      {{{17, 60}, {19, 5}}, 200}, // uneven tail
      {{{18, 0}, {19, 0}}, 200},  // hidden last rows take no room
      {{{19, 400}}, 200},         // a last row taller than the room
  };
  for (const Case& C : Cases) {
    TOrviGrid Grid;
    Grid.SetColCount(10);
    Grid.SetRowCount(20);
    Grid.SetBounds(0, 0, 300, C.ClientHeight);
    for (auto [Row, H] : C.Heights) Grid.SetRowHeights(Row, H);
    Grid.SetTopLeftCoord({1000, 1000000});
    int32_t Expected = std::min(WalkLargestTopRow(Grid, C.ClientHeight), Grid.GetRowCount() - 1);
    if (!Grid.GetRowVisible(Expected)) Expected = Grid.RowHeightList().PriorVisible(Expected);
    EXPECT_EQ(Grid.GetTopRow(), Expected) << C.ClientHeight;
    EXPECT_EQ(Grid.GetLeftCol(), 9); // ColCount - 1
    // The last visible row ends within the client area.
    int32_t LastVisible = Grid.RowHeightList().PriorVisible(19);
    EXPECT_LE(Grid.CalcTop(LastVisible) + Grid.GetRowHeights(LastVisible),
              std::max(C.ClientHeight, Grid.CalcViewLockY() + Grid.GetRowHeights(LastVisible)));
  }
  G.SetTopLeftCoord({-5, -5});
  EXPECT_EQ(G.GetTopLeftCoord(), Point(1, 1));
}

TEST_F(Grid10x20, TheTopRowStepsOverHiddenRowsInTheDirectionItMoves) {
  G.SetRowCount(40);
  for (int32_t Row : {5, 6, 7, 20}) G.SetRowVisible(Row, false);
  G.SetTopRow(4);
  G.Scroll(gaRow, 1);
  EXPECT_EQ(G.GetTopRow(), 8);
  G.Scroll(gaRow, -1);
  EXPECT_EQ(G.GetTopRow(), 4);
  G.SetTopRow(6); // coming from above
  EXPECT_EQ(G.GetTopRow(), 8);
  G.SetTopRow(20);
  EXPECT_EQ(G.GetTopRow(), 21);
  G.SetTopRow(20); // coming from below
  EXPECT_EQ(G.GetTopRow(), 19);
  // Hidden rows right below the lock: going up stops on the first visible row.
  G.SetRowVisible(1, false);
  G.SetViewLockRow(2);
  G.SetRowVisible(2, false);
  G.SetTopRow(10);
  G.SetTopRow(2);
  EXPECT_EQ(G.GetTopRow(), 3);
}

TEST_F(Grid10x20, FixedCountsMoveTheLockAndTheTopLeft) {
  G.SetTexts(1, 1, "data");
  G.SetTopLeftCoord({4, 6});
  G.SetFixedColCount(3); // two columns in front of the data
  EXPECT_EQ(G.GetTexts(3, 1), "data");
  EXPECT_EQ(G.GetViewLockCol(), 3);
  EXPECT_EQ(G.GetLeftCol(), 6);
  G.SetViewLockRow(4);
  G.SetTopRow(9);
  G.SetFixedRowCount(3);
  EXPECT_EQ(G.GetViewLockRow(), 6);
  EXPECT_EQ(G.GetTopRow(), 11);
  G.SetFixedRowCount(1);
  EXPECT_EQ(G.GetViewLockRow(), 4);
  EXPECT_EQ(G.GetTopRow(), 9);
  // Shrinking the count pulls a top row beyond it back by the rows removed.
  G.SetTopRow(15);
  int32_t Top = G.GetTopRow();
  G.SetRowCount(12);
  EXPECT_EQ(G.GetTopRow(), Top - 8);
}

TEST(GridOptions, StoredWithTheFormAndNoSizeEventsWhileLoading) {
  TOrviGrid Original;
  Original.SetDefaultFixedRowHeight(25);
  Original.SetDefaultFixedColWidth(50);
  Original.SetOptions(DefaultGridOptions - TGridOptions{goColSizing});
  Original.SetOptionsEx({goxHorzFullSize, goIgnoreMouseWheel});
  Original.SetBorderStyle(bsNone);
  TMemoryStream S;
  WriteComponent(S, &Original);
  S.SetPosition(0);
  TOrviGrid Copy;
  int Events = 0;
  Copy.OnRowHeightChange = [&](TObject*, int32_t, int32_t) { ++Events; };
  Copy.OnColWidthChange = [&](TObject*, int32_t, int32_t) { ++Events; };
  ReadComponent(S, &Copy);
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(Copy.GetRowHeights(0), 25);
  EXPECT_EQ(Copy.GetColWidths(0), 50);
  EXPECT_EQ(Copy.GetOptions(), Original.GetOptions());
  EXPECT_EQ(Copy.GetOptionsEx(), Original.GetOptionsEx());
  EXPECT_EQ(Copy.GetBorderStyle(), bsNone);
  TOrviGrid Fresh;
  EXPECT_EQ(
      GetSetProp(&Fresh, "Options"),
      "goRangeSelect,goRowSizing,goColSizing,goUnequalRowHeight,goFixedRowShowNo,goFixedColShowNo,"
      "goAlwaysShowSelection");
  EXPECT_TRUE(GetPropInfo(&Fresh, "Options")->IsDefaultValue(Fresh));
  Copy.SetRowHeights(3, 30); // loaded: events again
  EXPECT_EQ(Events, 1);
}
