// A cell drawing itself onto a bitmap, and the events through which the grid's owner
// takes part.
#include "PixelProbe.h"
#include "grid/model/Qdgridclasses.h"
#include "grid/control/Vkgrid.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

using test::Clear;
using test::InkBounds;
using test::InkRowRuns;

// Draws single cells of a grid onto a small bitmap and judges the outcome by the pixels left there
// or by the values the cell and grid report. A test sets a cell's text, style or an event handler,
// draws the cell into a fixed rectangle and then measures the ink. The bitmap keeps its pixels
// between draws, so a test that draws twice has to clear it in between, or the first drawing would
// count in the second measurement.
class CellPainting : public ::testing::Test {
protected:
  TOrviGrid Grid;
  TBitmap B{200, 100};
  TCanvas* C = B.GetCanvas();
  // 100 x 40 pixels with its middle at (70, 40), which the centring checks use; the margin around
  // it lets ink outside the cell show up.
  const TRect R{20, 20, 120, 60};
  void SetUp() override { Clear(B); }
  TRect Ink() { return InkBounds(B, {0, 0, 200, 100}, clWhite); }
  // The cell gets R instead of its place in the grid, so the expected pixels don't depend on
  // column widths or scrolling.
  void Draw(int Col, int Row) { Grid.GetCells(Col, Row)->DoDraw(C, R, {Col, Row}); }
};

TEST_F(CellPainting, GeneralAlignmentPutsNumbersRightAndTextLeft) {
  Grid.SetTexts(1, 1, "12.5");
  ASSERT_TRUE(Grid.GetCells(1, 1)->IsNumberValue());
  Draw(1, 1);
  // The two bounds pin the ink's right edge between 115 and 118: close to the cell's edge at 120,
  // but not touching it.
  EXPECT_LE(Ink().Right, R.Right - 2);
  EXPECT_GE(Ink().Right, R.Right - 5);

  Clear(B);
  Grid.SetTexts(2, 1, "abc");
  Draw(2, 1);
  EXPECT_GE(Ink().Left, R.Left + 2);
  EXPECT_LE(Ink().Left, R.Left + 4);
  EXPECT_NEAR((Ink().Top + Ink().Bottom) / 2.0, 40, 3); // centred vertically by default

  Clear(B);
  Grid.GetCells(2, 1)->GetStyle()->SetHorzAlign(haCenter);
  Draw(2, 1);
  EXPECT_NEAR((Ink().Left + Ink().Right) / 2.0, 70, 1.5);
}

TEST_F(CellPainting, EmptyCellDrawsNothing) {
  Draw(1, 1);
  EXPECT_TRUE(Ink().IsEmpty());
}

TEST_F(CellPainting, WrappingCellFillsItsBackgroundAndRedrawsItsBorders) {
  TQdCell* Cell = Grid.GetCells(1, 1);
  Cell->SetText("Hello wide world");
  Cell->GetStyle()->SetWrapText(true);
  Cell->SetColor(clYellow);
  Cell->GetStyle()->SetBorder(gbLeft, gbsThin, clBlue);
  const TRect Narrow{20, 20, 70, 80};
  Cell->DoDraw(C, Narrow, {1, 1});
  EXPECT_EQ(B.GetPixel(21, 21), clYellow);
  // The rectangle's right and bottom are exclusive, so with 70 and 80 the last filled pixel is
  // (69, 79).
  EXPECT_EQ(B.GetPixel(69, 79), clYellow);
  EXPECT_EQ(B.GetPixel(19, 50), clBlue); // the left border on the line before the cell
  // The probed area starts inside the cell, so the blue border isn't taken for ink; two or more
  // runs of inked rows mean that the text broke into lines.
  EXPECT_GE(InkRowRuns(B, {22, 21, 68, 80}, clYellow).size(), 2u);
}

TEST_F(CellPainting, GridWrapOptionWrapsEveryCell) {
  Grid.SetTexts(1, 1, "Hello wide world");
  Grid.SetOptionsEx(Grid.GetOptionsEx() + TGridOptionsEx{goWrapText});
  Grid.GetCells(1, 1)->DoDraw(C, {20, 20, 70, 80}, {1, 1});
  EXPECT_GE(InkRowRuns(B, {20, 20, 70, 80}, clWhite).size(), 2u);
}

TEST_F(CellPainting, LineFeedInASingleLineCellGivesTwoLines) {
  Grid.GetCells(1, 1)->SetAsString("first\nsecond");
  Draw(1, 1);
  EXPECT_EQ(InkRowRuns(B, {0, 0, 200, 100}, clWhite).size(), 2u);
}

TEST_F(CellPainting, DrawCellHandlerDecidesWhetherTheCellDrawsItself) {
  EXPECT_TRUE(Grid.CustomDrawCell(C, R, {1, 1}, cdPrePaint));
  std::vector<TVkCustomDrawStage> Stages;
  Grid.OnDrawCell = [&](TObject*, TCanvas*, const TRect&, TPoint, TVkCustomDrawStage Stage, bool&) {
    Stages.push_back(Stage);
  };
  // With a handler set, the flag arrives as false, so a handler that leaves it alone has taken
  // over the whole drawing.
  EXPECT_FALSE(Grid.CustomDrawCell(C, R, {1, 1}, cdPrePaint)); // unchanged flag: skipped
  Grid.OnDrawCell = [&](TObject*, TCanvas*, const TRect&, TPoint, TVkCustomDrawStage,
                        bool& Default) { Default = true; };
  EXPECT_TRUE(Grid.CustomDrawCell(C, R, {1, 1}, cdPrePaint));
  // One entry, because the first call had no handler and the third ran the replacement, which
  // records nothing.
  EXPECT_EQ(Stages, std::vector<TVkCustomDrawStage>{cdPrePaint});
}

TEST_F(CellPainting, DrawCellTextHandlerKeepsTheTextUnlessItTakesOver) {
  Grid.SetTexts(1, 1, "abc");
  std::string Seen;
  // The flag's default is the reverse of OnDrawCell's: a handler that leaves it alone still gets
  // the text drawn.
  Grid.OnDrawCellText = [&](TObject*, TCanvas*, const TRect&, TPoint Coord, const std::string& Text,
                            bool&) {
    Seen = Text + "@" + std::to_string(Coord.X) + "," + std::to_string(Coord.Y);
  };
  Draw(1, 1);
  EXPECT_EQ(Seen, "abc@1,1");
  EXPECT_FALSE(Ink().IsEmpty());

  Clear(B);
  Grid.OnDrawCellText = [](TObject*, TCanvas*, const TRect&, TPoint, const std::string&,
                           bool& Default) { Default = false; };
  Draw(1, 1);
  EXPECT_TRUE(Ink().IsEmpty());
}

TEST_F(CellPainting, CellFontEventChangesTheFontDrawnWith) {
  Grid.SetTexts(1, 1, "MMMM");
  EXPECT_FALSE(Grid.GetCellFont(1, 1, C->GetFont()));
  Grid.OnCellGetFont = [](TObject*, TPoint Coord, TFont* Font) {
    if (Coord == TPoint(1, 1)) Font->SetColor(clRed);
  };
  Draw(1, 1);
  // The local name hides the method, hence this->.
  TRect Ink = this->Ink();
  ASSERT_FALSE(Ink.IsEmpty());
  int Reddish = 0, Other = 0;
  for (int Y = Ink.Top; Y < Ink.Bottom; ++Y)
    for (int X = Ink.Left; X < Ink.Right; ++X) {
      TColor P = B.GetPixel(X, Y);
      if (P == clWhite) continue;
      // Smoothed glyph edges blend with white: (255, 200, 200) still counts as red, (255, 230,
      // 230) counts as neither, and black counts as Other.
      if (GetRValue(P) > GetGValue(P) + 40)
        ++Reddish;
      else if (GetGValue(P) < 128)
        ++Other; // a dark pixel that is not red: the text's usual colour
    }
  EXPECT_GT(Reddish, 10);
  EXPECT_EQ(Other, 0);
  EXPECT_EQ(Grid.GetCells(1, 1)->DisplayFont()->GetColor(),
            clWindowText); // the cell keeps its font
}

TEST_F(CellPainting, CellColourEventReachesTheEffectiveColour) {
  TQdCell* Cell = Grid.GetCells(2, 3);
  EXPECT_EQ(Cell->GetColor(), clWindow);
  Grid.OnCellGetColor = [](TObject*, TPoint Coord, TColor& Color) {
    if (Coord.Y == 3) Color = clAqua;
  };
  EXPECT_EQ(Cell->GetColor(), clAqua);
  EXPECT_EQ(Grid.GetCells(2, 2)->GetColor(), clWindow);
}

TEST_F(CellPainting, TextExtentAddsFourPixels) {
  TQdCell* Cell = Grid.GetCells(1, 1);
  Cell->SetText("Hello");
  TCanvas Measure;
  Measure.SetFont(Grid.GetFont());
  EXPECT_EQ(Cell->GetTextWidth(), Measure.TextWidth("Hello") + 4);
  EXPECT_EQ(Cell->GetTextHeight(), Measure.TextHeight("Hello") + 4);
}

} // namespace
} // namespace orvi
