// Grids whose pixel extent passes 32 bits: the largest counts with the largest sizes
// the grid takes. Scrolling, painting, selecting and clicking anywhere in them stay
// exact (the sanitizers stop any overflow on the way).
#include "GridForm.h"
#include "PixelProbe.h"

#include <gtest/gtest.h>

#include <climits>

using namespace orvi;
using namespace orvi::test;

namespace {

constexpr int32_t MaxRows = 1048576, MaxCols = 65536;

struct TLargeCase {
  const char* Name;
  int32_t Cols, Rows;
  bool WideCols, TallRows; // the largest size the grid takes, else the default
  TPoint Lock;             // the view lock, its frozen lines of ordinal size; (0, 0) for none
};

const TLargeCase Cases[] = {
    {"tall rows", 12, MaxRows, false, true, {}},
    {"wide columns", MaxCols, 12, true, false, {}},
    {"both at their largest", MaxCols, MaxRows, true, true, {}},
    {"both, with a frozen band", MaxCols, MaxRows, true, true, {3, 3}},
    {"tall rows with a frozen band", 12, MaxRows, false, true, {2, 4}},
};

// The pixels of a cell inside its grid lines.
TRect Inside(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TRect V;
  G.CalcView(TRect(Col, Row, Col + 1, Row + 1), V);
  return {V.Left + 1, V.Top + 1, V.Right, V.Bottom};
}

TEST(LargeGeometry, ScrollPaintSelectAndClickAnywhere) {
  for (const TLargeCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    GridForm F(400, 300);
    TOrviGrid& G = *F.Grid;
    G.SetColCount(C.Cols);
    G.SetRowCount(C.Rows);
    if (C.WideCols) G.SetDefaultColWidth(TGridStore::MaxSize(gaCol));
    if (C.TallRows) G.SetDefaultRowHeight(TGridStore::MaxSize(gaRow));
    if (C.Lock != TPoint()) {
      G.SetMutiColWidth(1, C.Lock.X - 1, 30);
      G.SetMutiRowHeight(1, C.Lock.Y - 1, 20);
      G.SetViewLockCoord(C.Lock);
    }
    int32_t LastCol = C.Cols - 1, LastRow = C.Rows - 1;
    G.GetCells(LastCol, LastRow)->SetColor(clYellow);
    G.SetTexts(LastCol, LastRow, "end");

    // The far corner scrolled into view is painted where the geometry puts it.
    G.SetTopLeftCoord({INT32_MAX, INT32_MAX});
    EXPECT_EQ(G.BottomRightCoord(false, false), TPoint(LastCol, LastRow));
    TRect In = Inside(G, LastCol, LastRow);
    ASSERT_LT(In.Left, In.Right);
    ASSERT_LT(In.Top, In.Bottom);
    TRect Client = G.GetClientRect();
    TBitmap B(Client.Width(), Client.Height());
    G.PaintTo(B.GetCanvas(), 0, 0);
    TPoint Probe{std::clamp(In.Left + 2, 0, Client.Right - 1),
                 std::clamp(In.Top + 2, 0, Client.Bottom - 1)};
    EXPECT_EQ(B.GetPixel(Probe.X, Probe.Y), clYellow);

    // A click there makes that cell current; the whole grid and a far range select.
    F.Press(Probe);
    F.Release(Probe);
    EXPECT_EQ(G.GetSelection()->GetCurrent(), TPoint(LastCol, LastRow));
    G.GetSelection()->SelectAll();
    G.PaintTo(B.GetCanvas(), 0, 0);
    EXPECT_EQ(G.GetSelection()->GetRange(),
              TRect(G.GetFixedColCount(), G.GetFixedRowCount(), LastCol, LastRow));
    G.SelectRangle(1, 1, LastCol, LastRow);
    EXPECT_EQ(G.GetSelection()->GetRange(), TRect(1, 1, LastCol, LastRow));

    // Back at the start, the whole grid still lays out: edges grow and end at the
    // largest pixel rather than wrapping.
    G.SetTopLeftCoord({0, 0});
    G.PaintTo(B.GetCanvas(), 0, 0);
    TRect Whole;
    G.CalcView(TRect(0, 0, C.Cols, C.Rows), Whole);
    EXPECT_EQ(Whole.TopLeft(), TPoint());
    EXPECT_GT(Whole.Right, 0);
    EXPECT_GT(Whole.Bottom, 0);
    if (C.TallRows) {
      EXPECT_EQ(Whole.Bottom, PixelLimit);
    }
    EXPECT_LE(G.CalcTop(LastRow), G.CalcTop(LastRow + 1));
    G.InvalidateRow(1, -1);
    G.InvalidateCol(1, -1);
    G.InvalidateRow(LastRow, 1);
    G.InvalidateCol(LastCol, 1);
    Application()->ProcessMessages();
  }
}

} // namespace
