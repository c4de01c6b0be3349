// Resizing columns and rows with the mouse in the header bands, the cursors that show
// where a drag would start, and the cell under the mouse.
#include "GridForm.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
// The boundary between columns 1 and 2 of a default grid, and a point on the header row.
constexpr int32_t Boundary = 40 + 73;
constexpr int32_t HeaderY = 10;
} // namespace

TEST(Sizing, DraggingAColumnEdgeInTheHeaderSetsItsWidth) {
  GridForm F;
  std::vector<std::pair<int32_t, int32_t>> Changes;
  F.Grid->OnColWidthChange = [&](TObject*, int32_t Col, int32_t W) { Changes.push_back({Col, W}); };
  F.Press({Boundary - 3, HeaderY});
  EXPECT_EQ(F.Grid->GetGridState(), gsColSizing);
  EXPECT_EQ(F.Grid->GetSizingIndex(), 1);
  EXPECT_EQ(GetCaptureControl(), F.Grid);
  F.DragTo({Boundary + 10, HeaderY});
  F.DragTo({Boundary + 27, HeaderY + 40}); // the height of the pointer does not matter
  F.Release({Boundary + 27, HeaderY + 40});
  EXPECT_EQ(F.Grid->GetColWidths(1), 73 + 30); // the grab point keeps its offset from the edge
  EXPECT_EQ(F.Grid->GetGridState(), gsNormal);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  ASSERT_FALSE(Changes.empty());
  EXPECT_EQ(Changes.back(), std::make_pair(1, 103));
  EXPECT_EQ(F.Grid->CalcLeft(2), 40 + 103);

  // Dragging beyond the client's right edge stops at the edge.
  int32_t Right = F.Grid->ClientWidth();
  F.Press({Boundary + 30, HeaderY});
  F.DragTo({Right + 200, HeaderY});
  F.Release({Right + 200, HeaderY});
  EXPECT_EQ(F.Grid->GetColWidths(1), Right - 40);
}

TEST(Sizing, TheGrabZoneIsFourPixelsEitherSideOfABoundary) {
  GridForm F;
  struct Case {
    int32_t Offset;
    bool Grabs;
  } Cases[] = {{-6, false}, {-5, false}, {-4, true}, {-3, true}, {0, true},
               {3, true},   {4, true},   {5, false}, {6, false}};
  for (const Case& C : Cases) {
    TPoint At{Boundary + C.Offset, HeaderY};
    F.Press(At);
    EXPECT_EQ(F.Grid->GetGridState(), C.Grabs ? gsColSizing : gsNormal) << C.Offset;
    if (C.Grabs) {
      EXPECT_EQ(F.Grid->GetSizingIndex(), 1) << C.Offset; // the column left of it
    }
    F.Release(At);
    EXPECT_EQ(F.Grid->GetColWidths(1), 73);
  }
  // Below the header band and without the option nothing grabs.
  F.Press({Boundary, 30});
  EXPECT_EQ(F.Grid->GetGridState(), gsNormal);
  F.Release({Boundary, 30});
  F.Grid->SetOptions(F.Grid->GetOptions() - TGridOptions{goColSizing});
  F.Press({Boundary, HeaderY});
  EXPECT_EQ(F.Grid->GetGridState(), gsNormal);
  F.Release({Boundary, HeaderY});
}

TEST(Sizing, ScrolledColumnsAreGrabbedWhereTheyAreShown) {
  GridForm F;
  F.Grid->SetColCount(20);
  F.Grid->SetViewLockCol(2); // column 1 frozen
  F.Grid->SetLeftCol(5);
  int32_t Edge = F.Grid->CalcLeft(6); // between columns 5 and 6 on screen
  F.Press({Edge - 2, HeaderY});
  EXPECT_EQ(F.Grid->GetSizingIndex(), 5);
  F.DragTo({Edge + 8, HeaderY});
  F.Release({Edge + 8, HeaderY});
  EXPECT_EQ(F.Grid->GetColWidths(5), 83);
  // Right of the frozen line the edge belongs to the frozen column.
  F.Press({Boundary + 2, HeaderY});
  EXPECT_EQ(F.Grid->GetSizingIndex(), 1);
  F.Release({Boundary + 2, HeaderY});
}

TEST(Sizing, WithEqualRowHeightsAResizedRowBecomesTheDefault) {
  GridForm F;
  F.Grid->SetRowCount(20);
  F.Grid->SetOptions(F.Grid->GetOptions() - TGridOptions{goUnequalRowHeight});
  F.Grid->SetRowVisible(6, false);
  F.Grid->SetRowHeights(8, 30);
  int32_t Edge = F.Grid->CalcTop(3); // under row 2
  F.Press({10, Edge - 2});
  EXPECT_EQ(F.Grid->GetGridState(), gsRowSizing);
  EXPECT_EQ(F.Grid->GetSizingIndex(), 2);
  F.DragTo({10, Edge + 10});
  EXPECT_EQ(F.Grid->GetRowHeights(2), 31);
  EXPECT_EQ(F.Grid->GetRowHeights(4), 19); // live: only the dragged row so far
  F.Release({10, Edge + 10});
  EXPECT_EQ(F.Grid->GetDefaultRowHeight(), 31);
  for (int32_t Row : {1, 2, 4, 8, 19}) EXPECT_EQ(F.Grid->GetRowHeights(Row), 31) << Row;
  EXPECT_EQ(F.Grid->GetRowHeights(6), 0);  // hidden rows stay hidden
  EXPECT_EQ(F.Grid->GetRowHeights(0), 19); // the header row keeps its own height

  // A row dragged shut gets its height back and changes nothing.
  Edge = F.Grid->CalcTop(4);
  F.Press({10, Edge - 1});
  F.DragTo({10, 0});
  EXPECT_EQ(F.Grid->GetRowHeights(3), 0);
  F.Release({10, 0});
  EXPECT_EQ(F.Grid->GetRowHeights(3), 31);
  EXPECT_EQ(F.Grid->GetDefaultRowHeight(), 31);

  // With unequal heights a row keeps its own.
  F.Grid->SetOptions(F.Grid->GetOptions() + TGridOptions{goUnequalRowHeight});
  Edge = F.Grid->CalcTop(5);
  F.Press({10, Edge - 1});
  F.DragTo({10, Edge + 9});
  F.Release({10, Edge + 9});
  EXPECT_EQ(F.Grid->GetRowHeights(4), 41);
  EXPECT_EQ(F.Grid->GetRowHeights(5), 31);
}

TEST(Sizing, TheCursorShowsWhereADragWouldStart) {
  GridForm F;
  auto ShapeAt = [&](TPoint P) {
    F.Hover(P);
    return CursorShape(GetCursor());
  };
  EXPECT_EQ(ShapeAt({Boundary - 2, HeaderY}), crHSplit);
  EXPECT_EQ(ShapeAt({10, 19 * 3 + 1}), crVSplit);
  EXPECT_NE(ShapeAt({Boundary - 2, 60}), crHSplit);
  EXPECT_NE(ShapeAt({Boundary - 20, HeaderY}), crHSplit);
  // The grid's two cursors are in the screen's table once it has a window.
  TBitmap Picture;
  EXPECT_TRUE(GetCursorPicture(Screen()->GetCursors(crGridCell), Picture));
  EXPECT_TRUE(GetCursorPicture(Screen()->GetCursors(crGridFill), Picture));
}

TEST(Sizing, TheCellUnderTheMouseIsTracked) {
  GridForm F;
  F.Grid->SetRowCount(50);
  F.Grid->SetTopRow(2);
  F.Hover({Boundary + 5, 19 + 5});
  ASSERT_NE(F.Grid->GetHoverCell(), nullptr);
  EXPECT_EQ(F.Grid->GetHoverCell()->Coord(), Point(2, 2));
  F.Hover({F.Grid->ClientWidth() - 2, 19 + 5}); // right of the last column
  EXPECT_EQ(F.Grid->GetHoverCell(), nullptr);
  F.Hover({Boundary + 5, 19 * 2 + 5});
  EXPECT_EQ(F.Grid->GetHoverCell()->Coord(), Point(2, 3));
  F.Grid->DeleteRow(3, 1); // a freed cell is forgotten
  EXPECT_EQ(F.Grid->GetHoverCell(), nullptr);
}
