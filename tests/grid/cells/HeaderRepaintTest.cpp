// Header cells in a shown window: the XP look following a real mouse, and the headers a
// selection change repaints, read from the window's waiting update region.
#include "tests/grid/control/GridForm.h"

#include "grid/cells/Vkcells.h"
#include "grid/model/CellClassManager.h"
#include "platform/graphics/GraphicsQt.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvi::test {
namespace {

TPoint Mid(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  return {G.CalcLeft(Col) + G.GetColWidths(Col) / 2, G.CalcTop(Row) + G.GetRowHeights(Row) / 2};
}

// The grid's picture now, and where it differs from a full repaint's (empty: nowhere).
QRect StalePixels(TQdCustomGrid& G) {
  FlushCanvas(*G.GetCanvas());
  QImage Now = CanvasImage(*G.GetCanvas())->copy();
  G.Invalidate();
  G.Update();
  FlushCanvas(*G.GetCanvas());
  QImage Full = CanvasImage(*G.GetCanvas())->copy();
  QRect Stale;
  for (int Y = 0; Y < Now.height(); ++Y)
    for (int X = 0; X < Now.width(); ++X)
      if (Now.pixel(X, Y) != Full.pixel(X, Y)) Stale |= QRect(X, Y, 1, 1);
  return Stale;
}

std::string Describe(const QRect& R) {
  return R.isEmpty() ? "none"
                     : "(" + std::to_string(R.x()) + ", " + std::to_string(R.y()) + ") " +
                           std::to_string(R.width()) + " x " + std::to_string(R.height());
}

std::string Describe(const TRegion& Region) {
  TRect B = Region.BoundingRect();
  return Describe(Region.IsEmpty() ? QRect() : QRect(B.Left, B.Top, B.Width(), B.Height()));
}

TEST(HeaderHover, AnXPColumnHeaderTurnsToTheGridColourAndOrangeUnderTheMouseAndBackAfter) {
  GridForm F(500, 300);
  TOrviGrid& G = *F.Grid;
  G.GetCellClassManager()->SetDefaultFixedCellClass(TVkFixedCellXP::StaticClass());
  G.Update();
  TCanvas* C = G.GetCanvas();
  const TColor Face = ColorToRGB(clBtnFace), Window = ColorToRGB(G.GetColor());
  const TColor Orange[3] = {RGB(249, 169, 0), RGB(252, 194, 71), RGB(249, 177, 25)};
  const TColor Normal[3] = {RGB(226, 222, 205), RGB(214, 210, 194), RGB(203, 199, 184)};
  auto Expect = [&](int32_t Col, bool Hovered) {
    SCOPED_TRACE(std::to_string(Col) + (Hovered ? " hovered" : " not hovered"));
    EXPECT_EQ(dynamic_cast<TVkFixedCellXP*>(G.GetCells(Col, 0))->GetHovered(), Hovered);
    int32_t Left = G.CalcLeft(Col) + 1, Right = G.CalcLeft(Col + 1), Bottom = G.CalcTop(1);
    int32_t Y = Bottom / 2;
    FlushCanvas(*C);
    EXPECT_EQ(C->GetPixel(Left + 3, 3), Hovered ? Window : Face);
    EXPECT_EQ(C->GetPixel(Right - 2, Y), Hovered ? Window : TVkFixedCellXP::Separator);
    EXPECT_EQ(C->GetPixel(Right - 1, Y), Hovered ? Window : clWhite);
    for (int32_t I = 0; I < 3; ++I)
      EXPECT_EQ(C->GetPixel(Left + 3, Bottom - 2 + I), Hovered ? Orange[I] : Normal[I]) << I;
  };
  Expect(2, false);
  F.Hover(Mid(G, 2, 0));
  G.Update();
  Expect(2, true);
  Expect(3, false);
  F.Hover(Mid(G, 3, 0)); // leaving 2 for 3
  G.Update();
  Expect(2, false);
  Expect(3, true);
  EXPECT_EQ(Describe(StalePixels(G)), "none");
  F.Hover(Mid(G, 3, 4)); // down into the cells
  G.Update();
  Expect(3, false);
  EXPECT_EQ(Describe(StalePixels(G)), "none");
}

// The headers whose mark changes, as the region a repaint of each would cover.
TRegion HeaderViews(TQdCustomGrid& G, std::initializer_list<TPoint> Cells) {
  TRegion R;
  for (TPoint P : Cells) {
    TRect V;
    G.CalcView(TCellRange::OfCell(P), V);
    R = R.United(TRegion(TRect(V.Left, V.Top, V.Right + 1, V.Bottom + 1)));
  }
  return R;
}

TEST(HeaderRepaint, ASelectionChangeRepaintsExactlyTheHeadersWhoseMarkChanges) {
  GridForm F(600, 400);
  TOrviGrid& G = *F.Grid;
  G.SetColCount(8);
  G.SetRowCount(14);
  TSelection* S = G.GetSelection();
  S->SetVisible(true);
  S->Select({2, 4}, {3, 4});
  G.Update();
  const TRect Client = G.GetClientRect();
  const int32_t HeaderBottom = G.CalcTop(1), HeaderRight = G.CalcLeft(1);
  // The column headers' band and the row headers' band, short of the lines they share
  // with the cells (the cells' own repaints reach those).
  const TRegion Bands = TRegion(TRect(0, 0, Client.Right, HeaderBottom))
                            .United(TRegion(TRect(0, 0, HeaderRight, Client.Bottom)));
  struct Step {
    const char* Name;
    std::function<void()> Change;
    std::initializer_list<TPoint> Repainted;
  };
  const Step Steps[] = {
      {"the range grows to the right",
       [&] {
         S->SetEndSel({5, 4});
       },
       {{4, 0}, {5, 0}}},
      {"and shrinks back",
       [&] {
         S->SetEndSel({2, 4});
       },
       {{3, 0}, {4, 0}, {5, 0}}},
      {"and down",
       [&] {
         S->SetEndSel({2, 6});
       },
       {{0, 5}, {0, 6}}},
      {"the current cell moves within the same lines",
       [&] {
         S->SetCurrent({2, 6});
       },
       {{0, 4}, {0, 5}}},
      // Whole rows: every column header is marked, and the row header inverts.
      {"the whole row",
       [&] { S->SelectRow(6, 6); },
       {{1, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0, 6}}},
  };
  for (const Step& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Step.Change();
    TRegion Waiting;
    G.GetUpdateRgn(Waiting);
    TRegion Headers = Waiting.Intersected(Bands);
    TRegion Expected = HeaderViews(G, Step.Repainted).Intersected(Bands);
    EXPECT_EQ(Describe(Headers.Subtracted(Expected)), "none") << "repainted beyond the changes";
    EXPECT_EQ(Describe(Expected.Subtracted(Headers)), "none") << "changes left waiting";
    G.Update();
    EXPECT_EQ(Describe(StalePixels(G)), "none");
  }
  // The XP look marks no column header: moving across columns repaints none of them.
  G.GetCellClassManager()->SetDefaultFixedCellClass(TVkFixedCellXP::StaticClass());
  S->Select({2, 4}, {2, 4});
  G.Update();
  S->SetEndSel({5, 4});
  TRegion Waiting;
  G.GetUpdateRgn(Waiting);
  EXPECT_TRUE(Waiting.Intersected(Bands).IsEmpty());
  G.Update();
  EXPECT_EQ(Describe(StalePixels(G)), "none");
}

} // namespace
} // namespace orvi::test
