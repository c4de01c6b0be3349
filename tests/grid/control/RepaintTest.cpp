// What a grid in a window repaints: size changes that move the picture beyond them,
// repaint requests in cell terms, the full-size options and scrolling a cell into view.
#include "GridForm.h"

#include "platform/graphics/GraphicsQt.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace orvi;
using namespace orvi::test;

namespace {
const TColor Line = TColor(0xC0C0C0);

// Every column line on screen stands where the geometry puts it, in a data row.
void ExpectColumnLines(TQdCustomGrid& G, int32_t Y) {
  TCanvas* C = G.GetCanvas();
  int32_t Right = G.GetGridClientRect().Right;
  for (int32_t Col = 1; Col < G.GetColCount(); ++Col) {
    if (Col == G.GetViewLockCol()) Col = G.GetLeftCol();
    if (!G.GetColVisible(Col)) continue;
    int32_t End = G.CalcLeft(Col) + G.GetColWidths(Col);
    if (End >= Right) break;
    EXPECT_EQ(C->GetPixel(End, Y), Line) << "line right of column " << Col;
    EXPECT_EQ(C->GetPixel(End - 2, Y), ColorToRGB(G.GetColor())) << "inside column " << Col;
  }
}
} // namespace

TEST(Repaint, AColumnSizeChangeMovesThePictureBeyondIt) {
  GridForm F(600, 300);
  TOrviGrid& G = *F.Grid;
  G.SetColCount(12);
  G.SetViewLockCol(3); // columns 1-2 frozen
  for (int32_t Col = 1; Col < 12; ++Col) G.SetColWidths(Col, 40 + Col * 4);
  G.Update();
  const int32_t Y = 30;
  ExpectColumnLines(G, Y);
  struct Change {
    int32_t Col, Width;
  } Changes[] = {{4, 90}, {4, 20}, {2, 70}, {1, 0}, {1, 30}, {5, 0}};
  for (const Change& C : Changes) {
    G.SetColWidths(C.Col, C.Width);
    G.Update();
    ExpectColumnLines(G, Y);
  }
  // A scrolled-off column changes nothing that is shown.
  G.SetLeftCol(6);
  G.Update();
  ExpectColumnLines(G, Y);
  G.SetColWidths(4, 150);
  TRegion Waiting;
  EXPECT_FALSE(G.GetUpdateRgn(Waiting));
  ExpectColumnLines(G, Y);
}

TEST(Repaint, RequestsCoverTheCellsAndTheirLines) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetColCount(10);
  G.SetRowCount(30);
  G.Update();
  TRegion Waiting;
  G.InvalidateRange({2, 3, 3, 4}); // inclusive
  ASSERT_TRUE(G.GetUpdateRgn(Waiting));
  EXPECT_EQ(Waiting.BoundingRect(),
            Rect(G.CalcLeft(2), G.CalcTop(3), G.CalcLeft(4) + 1, G.CalcTop(5) + 1));
  G.Update();
  G.GetUnions()->AddUnion({3, 5, 5, 8}, nullptr); // a merged cell repaints whole
  G.Update();
  G.InvlidateCell(4, 6);
  ASSERT_TRUE(G.GetUpdateRgn(Waiting));
  EXPECT_EQ(Waiting.BoundingRect(),
            Rect(G.CalcLeft(3), G.CalcTop(5), G.CalcLeft(5) + 1, G.CalcTop(8) + 1));
  G.Update();
  G.InvalidateRow(4, 2);
  ASSERT_TRUE(G.GetUpdateRgn(Waiting));
  TRect Box = Waiting.BoundingRect();
  EXPECT_EQ(Box.Top, G.CalcTop(4) - 1);
  EXPECT_GE(Box.Bottom, G.CalcTop(6));
  EXPECT_EQ(Box.Right, G.ClientWidth());
  G.Update();
  G.InvalidateCol(3, -1); // to the client's edge
  ASSERT_TRUE(G.GetUpdateRgn(Waiting));
  EXPECT_EQ(Waiting.BoundingRect(), Rect(G.CalcLeft(3) - 1, 0, G.ClientWidth(), G.ClientHeight()));
  G.Update();
  // While updating the view waits.
  G.BeginUpdate();
  G.InvalidateCol(2);
  G.InvalidateRow(2);
  G.InvalidateView(Rect(0, 0, 10, 10));
  EXPECT_FALSE(G.GetUpdateRgn(Waiting));
  G.EndUpdate(false);
  EXPECT_FALSE(G.GetUpdateRgn(Waiting));
  G.BeginUpdate();
  G.EndUpdate();
  EXPECT_TRUE(G.GetUpdateRgn(Waiting));
}

TEST(Repaint, FullSizeOptionsStretchTheLastColumnAndRow) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetOptionsEx({goxHorzFullSize, goxVertFullSize});
  G.SetBounds(10, 10, 420, 310); // a resize applies them
  EXPECT_EQ(G.CalcLeft(4) + G.GetColWidths(4), G.ClientWidth());
  EXPECT_EQ(G.CalcTop(4) + G.GetRowHeights(4), G.ClientHeight());
  G.SetBounds(10, 10, 200, 60); // narrower than the columns before the last: unchanged
  int32_t Last = G.GetColWidths(4);
  G.SetBounds(10, 10, 210, 60);
  EXPECT_EQ(G.GetColWidths(4), Last);
}

TEST(Repaint, ScrollInViewMovesTheLeastAmount) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetColCount(40);
  G.SetRowCount(200);
  G.SetViewLockCoord({2, 3});
  TPoint BR = G.BottomRightCoord(true, true);
  G.ScrollInView({BR.X + 3, BR.Y + 10}, true, true);
  EXPECT_EQ(G.GetTopLeftCoord(), Point(2 + 3, 3 + 10));
  EXPECT_EQ(G.BottomRightCoord(true, true), Point(BR.X + 3, BR.Y + 10));
  G.ScrollInView({7, 20}, true, true); // already shown: nothing moves
  EXPECT_EQ(G.GetTopLeftCoord(), Point(5, 13));
  G.ScrollInView({3, 4}, true, true); // left of and above the view: it comes first
  EXPECT_EQ(G.GetTopLeftCoord(), Point(3, 4));
  G.ScrollInView({1, 1}, true, true); // frozen and fixed cells never scroll
  EXPECT_EQ(G.GetTopLeftCoord(), Point(3, 4));
}

namespace {
// The grid's picture of its client area as it is now.
QImage Picture(TQdCustomGrid& G) {
  FlushCanvas(*G.GetCanvas());
  return CanvasImage(*G.GetCanvas())->copy();
}
} // namespace

TEST(Repaint, ChangingTheSelectionLeavesWhatAFullRepaintShows) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetColCount(10);
  G.SetRowCount(30);
  TSelection* S = G.GetSelection();
  S->SetVisible(true);
  G.Update();
  struct Step {
    const char* Name;
    std::function<void()> Change;
  };
  const Step Steps[] = {
      {"the current cell moves on", [&] { S->SetCurrent({2, 1}); }},
      {"and far away", [&] { S->SetCurrent({6, 9}); }},
      {"a range grows from it", [&] { S->SetEndSel({8, 12}); }},
      {"the range shrinks", [&] { S->SetEndSel({7, 10}); }},
      {"a click next to it", [&] { S->SetCurrent({5, 9}); }},
      {"a whole column", [&] { S->SelectCol(3, 3); }},
      {"back to one cell inside it", [&] { S->SetCurrent({3, 5}); }},
  };
  for (const Step& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Step.Change();
    G.Update();
    QImage Now = Picture(G);
    G.Invalidate();
    G.Update();
    QImage Full = Picture(G);
    QRect Stale; // where the two pictures differ
    for (int Y = 0; Y < Now.height(); ++Y)
      for (int X = 0; X < Now.width(); ++X)
        if (Now.pixel(X, Y) != Full.pixel(X, Y)) Stale |= QRect(X, Y, 1, 1);
    EXPECT_TRUE(Stale.isEmpty()) << "stale pixels from (" << Stale.x() << ", " << Stale.y()
                                 << "), " << Stale.width() << " x " << Stale.height();
  }
}
