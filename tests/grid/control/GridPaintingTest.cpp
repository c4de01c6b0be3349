// The grid's paint pass on an off-screen bitmap, checked at pixels computed from the
// grid's geometry; and, through a real window, that only the invalid area is repainted.
#include "PixelProbe.h"
#include "grid/cells/Vkcells.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace orvi {
namespace {

using test::Clear;
using test::CountColor;
using test::InkBounds;
using test::InkRowRuns;
using test::RowPattern;

// Paints a grid into a bitmap, or inside a shown form, and compares pixels, colour counts and ink
// boxes with positions asked from the grid itself through CalcLeft, CalcTop and CalcView. The
// off-screen tests set up cells and styles first, paint on demand and then read the bitmap. The
// window tests let the first full paint pass, collect the cells reported to OnDrawCell in a set,
// and clear that set before they provoke the update they measure.
constexpr TColor LineColor = 0xC0C0C0;

class GridPainting : public ::testing::Test {
protected:
  TOrviGrid Grid;
  TBitmap B{400, 220};
  void SetUp() override {
    Grid.SetBounds(0, 0, 400, 220);
    Grid.SetColCount(6);
    Grid.SetRowCount(10);
    // A visible selection would tint cells and invert lines that most tests compare, so the
    // selection tests switch it back on themselves.
    Grid.GetSelection()->SetVisible(false);
  }
  // The bitmap is not cleared between calls, so a second Paint in one test draws over the pixels
  // of the first.
  void Paint() { Grid.PaintTo(B.GetCanvas(), 0, 0); }
  // The cell's view: from its leading edge lines to the next cell's.
  TRect View(int32_t Col, int32_t Row) {
    return {Grid.CalcLeft(Col), Grid.CalcTop(Row), Grid.CalcLeft(Col + 1), Grid.CalcTop(Row + 1)};
  }
  // Drops the leading line on the left and top; Right and Bottom are exclusive and so already stop
  // short of the next cell's lines. A view of 80 by 20 leaves 79 by 19 pixels.
  TRect Inside(int32_t Col, int32_t Row) {
    TRect V = View(Col, Row);
    return {V.Left + 1, V.Top + 1, V.Right, V.Bottom};
  }
  std::vector<TPoint> RecordDrawnCells() {
    // The handler stays on the grid after this method returns, so it shares ownership of the list;
    // a reference to a local would dangle at the next paint.
    auto Drawn = std::make_shared<std::vector<TPoint>>();
    Grid.OnDrawCell = [Drawn](TObject*, TCanvas*, const TRect&, TPoint Coord,
                              TVkCustomDrawStage Stage, bool& Default) {
      if (Stage == cdPrePaint) Drawn->push_back(Coord);
      // Asks the grid to go on with its own drawing, so the bitmap can be checked after recording
      // as well.
      Default = true;
    };
    Paint();
    return *Drawn;
  }
};

TEST_F(GridPainting, CellBackgroundFillsInsideItsGridLines) {
  Grid.GetCells(2, 3)->SetColor(clYellow);
  Paint();
  TRect In = Inside(2, 3);
  EXPECT_EQ(CountColor(B, In, clYellow), In.Width() * In.Height());
  TRect V = View(2, 3);
  EXPECT_EQ(B.GetPixel(V.Left, V.Top + 5), LineColor); // the lines stay
  EXPECT_EQ(B.GetPixel(V.Right, V.Top + 5), LineColor);
  EXPECT_EQ(B.GetPixel(V.Left + 5, V.Bottom), LineColor);
  // The same spot one view height further down falls into row 4, as both rows have the same
  // height.
  EXPECT_EQ(B.GetPixel(V.Left + 5, V.Top + 5 + V.Height()), clWhite); // the cell below
}

TEST_F(GridPainting, CellOfTheGridColourIsNotFilledUnlessTheColourEventChangesIt) {
  // Transparent and without a parent, nothing erases: what a cell does not fill stays.
  Grid.SetTransparentBackground(true);
  // Fuchsia marks untouched pixels: wherever it survives the paint, the cell was not filled.
  Clear(B, clFuchsia);
  Paint();
  TRect In = Inside(2, 2);
  EXPECT_EQ(B.GetPixel(In.Left + 3, In.Top + 3), clFuchsia);
  Grid.OnCellGetColor = [](TObject*, TPoint Coord, TColor& Color) {
    if (Coord == TPoint(2, 2)) Color = clLime;
  };
  Paint();
  EXPECT_EQ(B.GetPixel(In.Left + 3, In.Top + 3), clLime);
  // The inner height is one less than the row's, hence the extra 1: in a row of 20, 3 + 19 + 1
  // lands at offset 23, three pixels into the next cell, which the event left alone.
  EXPECT_EQ(B.GetPixel(In.Left + 3, In.Top + 3 + In.Height() + 1), clFuchsia);
}

TEST_F(GridPainting, RedDashedBottomBorderLiesOnTheNextRowsLine) {
  Grid.GetCells(2, 3)->GetStyle()->SetBorder(gbBottom, gbsDashed, clRed);
  Paint();
  TRect V = View(2, 3);
  int32_t Y = Grid.CalcTop(4);
  ASSERT_EQ(V.Bottom, Y);
  std::string Expected;
  // The dashes repeat every 24 pixels, 18 on and 6 off, counted back from the right end. Distances
  // 0 to 17 from V.Right are red, 18 to 23 are not, and 24 starts the next dash.
  for (int32_t X = V.Left + 1; X <= V.Right; ++X) Expected += (V.Right - X) % 24 < 18 ? '#' : '.';
  EXPECT_EQ(RowPattern(B, Y, V.Left + 1, V.Right, clRed), Expected);
  // Everything above and below row Y must be free of red, which pins the border to a thickness of
  // one pixel.
  EXPECT_EQ(CountColor(B, {0, 0, 400, Y}, clRed) + CountColor(B, {0, Y + 1, 400, 220}, clRed), 0);
}

// A double underline over two cells: one pair of lines on the next row's line, whose own
// pixels show the cells' background between them; a filled cell's gap shows its fill.
TEST_F(GridPainting, DoubleBottomBordersRunOnAcrossCellsAndHideTheGridLine) {
  for (int32_t C : {2, 3}) Grid.GetCells(C, 3)->GetStyle()->SetBorder(gbBottom, gbsDouble, clRed);
  Grid.GetCells(3, 3)->SetColor(clYellow);
  Paint();
  TRect A = View(2, 3), B3 = View(3, 3);
  int32_t Y = Grid.CalcTop(4);
  ASSERT_EQ(A.Bottom, Y);
  // The two red lines lie on either side of the grid line's row. The pattern starts at A.Left and
  // its last column is included, so a break where the two cells meet would show up as a wrong
  // character.
  for (int32_t Row : {Y - 1, Y + 1})
    EXPECT_EQ(RowPattern(B, Row, A.Left, B3.Right - 1, clRed), std::string(B3.Right - A.Left, '#'))
        << Row;
  // The grid's colour may be a system colour, while a pixel reads back as plain RGB, so it is
  // resolved before the comparison.
  TColor Window = ColorToRGB(Grid.GetColor());
  EXPECT_EQ(B.GetPixel((A.Left + A.Right) / 2, Y), Window);
  EXPECT_EQ(B.GetPixel((B3.Left + B3.Right) / 2, Y), clYellow);
  EXPECT_EQ(B.GetPixel((A.Left + A.Right) / 2, Y + 2), Window); // the band is three rows
  EXPECT_EQ(B.GetPixel((A.Left + A.Right) / 2, Y - 2), Window);
}

TEST_F(GridPainting, DiagonalRunsFromCornerToCorner) {
  Grid.GetCells(3, 2)->GetStyle()->SetBorder(gbDiagonalDown, gbsThin, clBlue);
  Paint();
  TRect V = View(3, 2);
  EXPECT_EQ(B.GetPixel(V.Left, V.Top), clBlue);
  // The line may reach the corner a pixel early or late, so any blue in a box two columns wide and
  // three rows high is enough.
  EXPECT_GT(CountColor(B, {V.Right - 2, V.Bottom - 2, V.Right, V.Bottom + 1}, clBlue), 0);
  EXPECT_EQ(B.GetPixel(V.Right, V.Bottom), LineColor); // the end point stays the lines'
  TPoint Mid{(V.Left + V.Right) / 2, (V.Top + V.Bottom) / 2};
  EXPECT_GT(CountColor(B, {Mid.X - 1, Mid.Y - 1, Mid.X + 2, Mid.Y + 2}, clBlue), 0);
}

TEST_F(GridPainting, LaterCellDrawsASharedEdgeLast) {
  Grid.GetCells(1, 5)->GetStyle()->SetBorder(gbRight, gbsThick, clBlue);
  Paint();
  // The right side of cell (1, 5) and the left side of cell (2, 5) share this column; 8 pixels
  // down keeps clear of the row's top line.
  int32_t X = Grid.CalcLeft(2), Y = Grid.CalcTop(5) + 8;
  EXPECT_EQ(B.GetPixel(X, Y), clBlue); // the neighbour's missing left side leaves it
  Grid.GetCells(2, 5)->GetStyle()->SetBorder(gbLeft, gbsThin, clRed);
  Paint();
  EXPECT_EQ(B.GetPixel(X, Y), clRed);
  // The thick blue border is wider than the thin red one, so painting red over the shared column
  // leaves blue in the column before it.
  EXPECT_EQ(B.GetPixel(X - 1, Y), clBlue);
}

TEST_F(GridPainting, MergedRangeIsDrawnOnceWithItsTextCentredAcrossIt) {
  Grid.Merge(1, 1, 3, 2);
  Grid.SetTexts(1, 1, "Merged");
  Grid.GetCells(1, 1)->GetStyle()->SetHorzAlign(haCenter);
  std::vector<TPoint> Drawn = RecordDrawnCells();
  for (int32_t C = 1; C <= 3; ++C)
    for (int32_t R = 1; R <= 2; ++R)
      EXPECT_EQ(std::count(Drawn.begin(), Drawn.end(), TPoint(C, R)), C == 1 && R == 1 ? 1 : 0)
          << C << "," << R;
  TRect V;
  // CalcView takes an exclusive right and bottom here, so columns 1 to 3 and rows 1 to 2 become
  // {1, 1, 4, 3}.
  Grid.CalcView({1, 1, 4, 3}, V);
  TRect Ink = InkBounds(B, {V.Left + 1, V.Top + 1, V.Right, V.Bottom}, clWhite);
  ASSERT_FALSE(Ink.IsEmpty());
  // The ink box follows the shapes of the letters and not the font's line box, so its middle may
  // be off by a few pixels, more so vertically.
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, (V.Left + V.Right) / 2.0, 2);
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2.0, (V.Top + V.Bottom) / 2.0, 3);
  // No grid line crosses the merged area; its outline stays.
  EXPECT_EQ(B.GetPixel(Grid.CalcLeft(2), V.Top + 3), clWhite);
  // Three pixels from the left edge is where the line between rows 1 and 2 would run, well away
  // from the centred text.
  EXPECT_EQ(B.GetPixel(V.Left + 3, Grid.CalcTop(2)), clWhite);
  EXPECT_EQ(B.GetPixel(V.Right, V.Top + 3), LineColor);
  EXPECT_EQ(B.GetPixel(V.Left + 3, V.Bottom), LineColor);
}

TEST_F(GridPainting, WrappedCellShowsTwoLinesInsideItsRow) {
  Grid.SetRowHeights(2, 40);
  TQdCell* Cell = Grid.GetCells(1, 2);
  Cell->SetText("Hello wide world");
  Cell->GetStyle()->SetWrapText(true);
  Paint();
  TRect In = Inside(1, 2);
  // Each unbroken run of rows with ink counts as one text line. The sample text has no letters
  // reaching below the baseline, which helps to keep a blank row between the two lines.
  auto Lines = InkRowRuns(B, {In.Left, In.Top, In.Right - 1, In.Bottom - 1}, clWhite);
  EXPECT_EQ(Lines.size(), 2u);
  // Text spilling out of the taller row would leave ink in the cell below.
  EXPECT_TRUE(InkBounds(B, Inside(1, 3), clWhite).IsEmpty());
}

TEST_F(GridPainting, SelectionTintsItsCellsButNotTheCurrentCellAndFramesThem) {
  TSelection* S = Grid.GetSelection();
  S->SetVisible(true);
  // These bounds include their last column and row: columns 1 to 3 and rows 1 to 3 are selected,
  // so the frame is looked for on the lines that lead column 4 and row 4.
  S->SetBounds({1, 1, 3, 3});
  ASSERT_EQ(S->GetCurrent(), TPoint(1, 1));
  Paint();
  TColor Tint = MakeSelectedColor(nullptr, Grid.GetSelectColor(), 75);
  TRect Other = Inside(2, 2);
  EXPECT_EQ(B.GetPixel(Other.Left + 5, Other.Top + 5), Tint); // white AND the tint
  TRect Current = Inside(1, 1);
  EXPECT_EQ(B.GetPixel(Current.Left + 5, Current.Top + 5), clWhite);
  // The frame inverts the lines around the range; the handle sits on its bottom-right.
  TColor InvertedLine = RGB(0x3F, 0x3F, 0x3F);
  // Inverting the line colour gives 0xFF - 0xC0 = 0x3F in each channel.
  EXPECT_EQ(B.GetPixel(Grid.CalcLeft(4), Grid.CalcTop(2) + 5), InvertedLine);
  EXPECT_EQ(B.GetPixel(Grid.CalcLeft(4), Grid.CalcTop(4)), InvertedLine);
  EXPECT_EQ(B.GetPixel(Grid.CalcLeft(4) + 2, Grid.CalcTop(4) + 2), RGB(0, 0, 0)); // handle corner
  // The frame starts at the first data column: nothing of it reaches the header column,
  // whose headers over the selected rows show their highlight and its edge.
  int32_t HeaderRight = Grid.CalcViewFixedX();
  TColor Highlight = MakeSelectedColor(nullptr, TVkProFixedCell::HeaderHighlight, 55);
  for (int32_t Row = 1; Row <= 3; ++Row) {
    int32_t Y = Grid.CalcTop(Row) + 5;
    EXPECT_EQ(B.GetPixel(HeaderRight - 1, Y), Highlight) << Row;
    EXPECT_EQ(B.GetPixel(HeaderRight, Y), TVkProFixedCell::HighlightEdge) << Row;
    EXPECT_EQ(B.GetPixel(HeaderRight + 1, Y), clBlack) << Row; // the frame's first column
  }
}

TEST_F(GridPainting, AlphaBlendedSelectionMixesTheTintIntoTheCells) {
  TSelection* S = Grid.GetSelection();
  S->SetVisible(true);
  S->SetBounds({1, 1, 2, 2});
  S->SetAlphaBlend(true);
  S->SetAlphaBlendValue(128);
  // On black the blend reduces to tint * 127 / 255, so a tint channel of 200 comes out at about
  // 99. The tolerance of 2 absorbs rounding.
  Grid.GetCells(2, 2)->SetColor(clBlack);
  Paint();
  TColor Tint = MakeSelectedColor(nullptr, Grid.GetSelectColor(), 75);
  TRect In = Inside(2, 2);
  TColor P = B.GetPixel(In.Left + 5, In.Top + 5); // tint + (0 - tint) * 128 / 255
  EXPECT_NEAR(GetRValue(P), GetRValue(Tint) * 127 / 255, 2);
  EXPECT_NEAR(GetBValue(P), GetBValue(Tint) * 127 / 255, 2);
  // The current cell stays untinted in blended mode too.
  TRect Current = Inside(1, 1);
  EXPECT_EQ(B.GetPixel(Current.Left + 5, Current.Top + 5), clWhite);
}

TEST_F(GridPainting, HeaderGradientRunsFromStartToStopColour) {
  TQdFixedCellStyle* Fixed = Grid.GetFixedCellStyle();
  Fixed->SetBgColor(RGB(100, 120, 200));
  Fixed->SetShowGradient(true);
  Grid.SetFixedCellFrame(frNone); // the headers' frame would cover their first row
  Paint();
  TColor Top = MakeSelectedColor(nullptr, RGB(100, 120, 200), 90);
  TColor Bottom = MakeSelectedColor(nullptr, RGB(100, 120, 200), 10);
  // Row 0 is the header, so its last pixel row lies just above the top of row 1.
  int32_t X = Grid.CalcLeft(2) + 3, Last = Grid.CalcTop(1) - 1;
  EXPECT_EQ(B.GetPixel(X, 0), Top);
  TColor End = B.GetPixel(X, Last);
  // The last pixel row may stop one gradient step short of the stop colour. A red difference of
  // 120 over 20 rows allows 120 / 20 + 1 = 7, where the 1 makes up for the integer division.
  int32_t Step = (GetRValue(Top) - GetRValue(Bottom)) / Grid.GetRowHeights(0) + 1;
  EXPECT_NEAR(GetRValue(End), GetRValue(Bottom), Step);
  EXPECT_NEAR(GetBValue(End), GetBValue(Bottom), Step);
  EXPECT_LT(GetRValue(End), GetRValue(Top));
  // Row headers too.
  EXPECT_EQ(B.GetPixel(5, Grid.CalcTop(3) + 1), Top);
}

TEST_F(GridPainting, AreaBeyondTheCellsIsSlightlyDarkerThanTheCells) {
  // Three columns end well before the bitmap's right edge and leave an area without cells to
  // probe.
  Grid.SetColCount(3);
  Paint();
  int32_t Right = Grid.CalcLeft(3);
  EXPECT_EQ(B.GetPixel(Right, 50), LineColor); // the last column's right line
  EXPECT_EQ(B.GetPixel(Right + 1, 50), RGB(244, 244, 244));
  EXPECT_EQ(B.GetPixel(390, 5), RGB(244, 244, 244)); // beyond the headers too
  // A background colour set explicitly is used as it is, in place of the darkened shade.
  Grid.SetBgColor(clSilver);
  Paint();
  EXPECT_EQ(B.GetPixel(390, 50), clSilver);
}

TEST_F(GridPainting, TransparentGridShowsItsParent) {
  TForm Form;
  Form.SetColor(clAqua);
  Form.SetBounds(0, 0, 420, 240);
  Grid.SetParent(&Form);
  Grid.SetBounds(10, 10, 400, 220);
  Grid.SetColCount(3);
  Grid.SetTransparentBackground(true);
  TBitmap Whole(420, 240);
  Form.PaintTo(Whole.GetCanvas(), 0, 0);
  // The grid sits at (10, 10) in the form, so form x is 10 plus grid x; the probe is 20 pixels
  // past the last column's line.
  EXPECT_EQ(Whole.GetPixel(10 + Grid.CalcLeft(3) + 20, 60), clAqua);
  // The form is a local and is destroyed before the fixture's grid, so the link between them is
  // undone first.
  Grid.SetParent(nullptr);
}

TEST_F(GridPainting, FrozenRegionsComeBeforeTheScrollingArea) {
  Grid.SetRowCount(100);
  // Locks columns 1 and 2 and rows 1 and 2 next to the headers; with the top row at 5, rows 3 and
  // 4 are out of view.
  Grid.SetViewLockCoord({3, 3});
  Grid.SetTopRow(5);
  // Numbers the regions in the expected paint order: 0 the locked corner, 1 the locked rows, 2 the
  // locked columns, 3 the scrolling cells. The recorded sequence may then never step down.
  auto Region = [&](TPoint C) {
    if (C.X < Grid.GetFixedColCount() || C.Y < Grid.GetFixedRowCount()) return -1; // headers
    return (C.X < 3 && C.Y < 3) ? 0 : (C.Y < 3) ? 1 : (C.X < 3) ? 2 : 3;
  };
  int Last = 0;
  bool SawScrolling = false;
  for (TPoint C : RecordDrawnCells()) {
    int R = Region(C);
    if (R < 0) continue;
    EXPECT_GE(R, Last) << C.X << "," << C.Y;
    Last = std::max(Last, R);
    SawScrolling |= R == 3;
    EXPECT_FALSE(C.Y >= 3 && C.Y < 5) << "row " << C.Y << " is scrolled away";
  }
  // Without this the order check would also pass if no scrolling cell had been painted.
  EXPECT_TRUE(SawScrolling);
}

TEST_F(GridPainting, DrawCellHandlerThatKeepsTheFlagSkipsTheCellsOwnDrawing) {
  Grid.SetTexts(1, 1, "text");
  int Post = 0;
  // Unlike RecordDrawnCells, this handler never sets the flag. The post-paint stage still arrives
  // once, but the cell's text leaves no ink.
  Grid.OnDrawCell = [&](TObject*, TCanvas*, const TRect&, TPoint Coord, TVkCustomDrawStage Stage,
                        bool&) {
    if (Coord == TPoint(1, 1) && Stage == cdPostPaint) ++Post;
  };
  Paint();
  EXPECT_EQ(Post, 1);
  EXPECT_TRUE(InkBounds(B, Inside(1, 1), clWhite).IsEmpty());
}

// --- through a window ---

class GridWindowPainting : public ::testing::Test {
protected:
  TForm Form;
  // The form is the owner and frees the grid; it must be declared before this member, whose
  // initializer takes its address.
  TOrviGrid* Grid = new TOrviGrid(&Form);
  std::set<std::pair<int32_t, int32_t>> Drawn;
  void SetUp() override {
    Form.SetBounds(0, 0, 500, 300);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, 500, 300);
    Grid->SetRowCount(1000);
    Grid->SetColCount(8);
    Form.Show();
    // Lets the first full paint finish before the recording handler is attached.
    Application()->ProcessMessages();
    Grid->Update();
    Grid->OnDrawCell = [this](TObject*, TCanvas*, const TRect&, TPoint C, TVkCustomDrawStage Stage,
                              bool& Default) {
      if (Stage == cdPrePaint) Drawn.insert({C.X, C.Y});
      Default = true;
    };
  }
};

TEST_F(GridWindowPainting, OneChangedCellRepaintsOnlyAroundIt) {
  ASSERT_TRUE(Grid->HandleAllocated());
  Drawn.clear();
  // The range includes its end, so this is the single cell (3, 4). Its view ends on the lines of
  // the next column and row, which is why column 4 and row 5 may be repainted too.
  Grid->InvalidateRange({3, 4, 3, 4});
  Grid->Update();
  EXPECT_TRUE(Drawn.count({3, 4}));
  for (auto [C, R] : Drawn) {
    EXPECT_GE(C, 3);
    EXPECT_LE(C, 4);
    EXPECT_GE(R, 4);
    EXPECT_LE(R, 5);
  }
}

TEST_F(GridWindowPainting, ScrollingOneRowRepaintsOnlyTheUncoveredStrip) {
  // Read before scrolling, since afterwards the bottom row is a different one.
  int32_t LastRow = Grid->BottomRightCoord(false, false).Y;
  Drawn.clear();
  Grid->SetTopRow(Grid->GetTopRow() + 1);
  Grid->Update();
  std::set<int32_t> Rows;
  for (auto [C, R] : Drawn)
    if (R >= Grid->GetFixedRowCount() && C >= Grid->GetFixedColCount()) Rows.insert(R);
  ASSERT_FALSE(Rows.empty());
  // Two rows are allowed: the old bottom row, which may have been cut off, and the one that came
  // into view. With LastRow at 14, rows 14 and 15 pass and 13 fails.
  EXPECT_LE(Rows.size(), 2u);
  EXPECT_GE(*Rows.begin(), LastRow);
}

} // namespace
} // namespace orvi

namespace orvi {
namespace {

// A cell printed at 600 pixels per inch: colour, outline, borders and text all scale.
TEST(PrintCell, DrawsOneCellAtThePrintersResolution) {
  TOrviGrid Grid;
  TQdCell* Cell = Grid.GetCells(2, 2);
  Cell->SetText("Printed");
  Cell->SetColor(clYellow);
  Cell->GetStyle()->SetBorder(gbBottom, gbsThick, clRed);
  TBitmap B(600, 400);
  test::Clear(B);
  // The resolution has to be set before PrintCell, which scales borders and text by it.
  B.GetCanvas()->SetPixelsPerInch(600);
  const TRect R{100, 100, 500, 300};
  Grid.PrintCell(B.GetCanvas(), R, {2, 2}, 0);
  EXPECT_EQ(B.GetPixel(104, 104), clYellow);
  int RedRows = 0;
  // Scans a column through the middle of the cell, 30 pixels to either side of its bottom edge at
  // 300. The expected thickness is 32 * 600 / 1152 = 16.7, rounded to 17.
  for (int Y = 270; Y < 330; ++Y) RedRows += B.GetPixel(300, Y) == clRed;
  EXPECT_EQ(RedRows, 17); // 32/1152 inch
  // Nine points at 600 dpi: the text is about 75 pixels tall.
  auto Ink = [&] {
    // The margins keep the outline and the red border out of the box, which ends at 280 while the
    // border starts around 291.
    TRect Box =
        test::InkBounds(B, {R.Left + 10, R.Top + 10, R.Right - 10, R.Bottom - 20}, clYellow);
    return Box.Height();
  };
  EXPECT_GT(Ink(), 40);

  test::Clear(B);
  // The option suppresses only the text here: the fill and the outline are still expected below.
  Cell->GetStyle()->SetOptions(TQdCellOptions{gcoNotPrint});
  Grid.PrintCell(B.GetCanvas(), R, {2, 2}, 4);
  EXPECT_EQ(Ink(), 0);
  EXPECT_EQ(B.GetPixel(R.Left + 1, 200), clBlack); // the outline, 4 pixels wide
  EXPECT_EQ(B.GetPixel(R.Left + 6, 200), clYellow);
}

} // namespace
} // namespace orvi
