// The drawing helpers on an off-screen bitmap: colours, gradients, borders and text.
#include "PixelProbe.h"
#include "grid/model/Qdgridclasses.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

using test::Clear;
using test::CountColor;
using test::InkBounds;
using test::InkRowRuns;
using test::RowPattern;

TEST(ColorHelpers, SelectedColorMovesTowardsWhiteAndWhiteCountsAsBlack) {
  EXPECT_EQ(MakeSelectedColor(nullptr, clWhite, 75), RGB(191, 191, 191));
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(0, 0, 255), 50), RGB(128, 128, 255)); // 127.5 -> 128
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(10, 20, 30), 0), RGB(10, 20, 30));
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(10, 20, 30), 150), RGB(255, 255, 255)); // capped at 100
  // System colours count by their value: the default highlight is navy-blue.
  TColor Highlight = ColorToRGB(clHighlight);
  TColor Tint = MakeSelectedColor(nullptr, clHighlight, 75);
  EXPECT_GE(GetBValue(Tint), GetBValue(Highlight));
  EXPECT_GE(GetRValue(Tint), 191);
}

TEST(ColorHelpers, BrightnessScalesEachChannel) {
  EXPECT_EQ(ChangeColorBrightness(clWhite, 96), RGB(244, 244, 244));
  EXPECT_EQ(ChangeColorBrightness(RGB(100, 50, 10), 50), RGB(50, 25, 5));
  EXPECT_EQ(ChangeColorBrightness(RGB(100, 50, 10), 120), RGB(100, 50, 10));
}

TEST(PaintGradient, RunsFromTheTopColourTowardsTheBottomColourRowByRow) {
  TBitmap B(40, 40);
  Clear(B);
  TRect R{5, 10, 25, 30};
  PaintGradient(B.GetCanvas(), R, RGB(200, 100, 0), RGB(0, 100, 200));
  EXPECT_EQ(B.GetPixel(5, 10), RGB(200, 100, 0));
  EXPECT_EQ(B.GetPixel(24, 10), RGB(200, 100, 0));
  // The last row is one step short of the bottom colour (20 rows: 10 per step).
  EXPECT_EQ(B.GetPixel(5, 29), RGB(10, 100, 190));
  EXPECT_EQ(B.GetPixel(24, 29), RGB(10, 100, 190));
  int Previous = 256;
  for (int Y = 10; Y < 30; ++Y) {
    int Red = GetRValue(B.GetPixel(15, Y));
    EXPECT_LT(Red, Previous);
    Previous = Red;
    EXPECT_EQ(B.GetPixel(15, Y), B.GetPixel(5, Y)); // every row is one colour
  }
  EXPECT_EQ(InkBounds(B, {0, 0, 40, 40}, clWhite), R);
}

TEST(PaintGradient, EmptyRectangleDrawsNothing) {
  TBitmap B(20, 20);
  Clear(B);
  PaintGradient(B.GetCanvas(), {5, 5, 5, 15}, clRed, clBlue);
  PaintGradient(B.GetCanvas(), {5, 5, 15, 5}, clRed, clBlue);
  EXPECT_TRUE(InkBounds(B, {0, 0, 20, 20}, clWhite).IsEmpty());
}

// A cell whose edges lie on the grid lines at x 10 and 60, y 10 and 30.
constexpr TRect CellRect{10, 10, 60, 30};

void DrawSide(TBitmap& B, TQdGridBorderSide Side, TQdGridBorderStyle Style, TColor Color = clRed) {
  TQdGridStyle S;
  S.SetBorder(Side, Style, Color);
  Clear(B);
  DrawCellBorders(B.GetCanvas(), &S, CellRect);
}

TEST(CellBorders, DashedAndDottedBottomFollowTheirPatternFromTheRightEnd) {
  TBitmap B(80, 50);
  struct Case {
    TQdGridBorderStyle Style;
    int On, Period;
  };
  for (Case C : {Case{gbsDashed, 18, 24}, Case{gbsDotted, 3, 6}, Case{gbsThin, 1, 1}}) {
    DrawSide(B, gbBottom, C.Style);
    std::string Expected = "."; // x = 10: the line ends short of its end point
    for (int X = 11; X <= 60; ++X) Expected += (60 - X) % C.Period < C.On ? '#' : '.';
    Expected += '.';
    EXPECT_EQ(RowPattern(B, 30, 10, 61, clRed), Expected) << int(C.Style);
    EXPECT_EQ(CountColor(B, {0, 0, 80, 30}, clRed) + CountColor(B, {0, 31, 80, 50}, clRed), 0);
  }
}

TEST(CellBorders, WidthGrowsWithTheStyleOnTheLine) {
  TBitmap B(80, 50);
  for (auto [Style, Width] :
       {std::pair{gbsThin, 1}, std::pair{gbsMedium, 2}, std::pair{gbsThick, 3}}) {
    DrawSide(B, gbBottom, Style);
    int Rows = 0;
    for (int Y = 25; Y < 36; ++Y) Rows += B.GetPixel(35, Y) == clRed;
    EXPECT_EQ(Rows, Width) << int(Style);
    EXPECT_EQ(B.GetPixel(35, 30), clRed);
  }
}

TEST(CellBorders, DoubleHairAndDashDotStylesDrawNothing) {
  TBitmap B(80, 50);
  for (TQdGridBorderStyle Style :
       {gbsDouble, gbsHair, gbsMedium_dashed, gbsDash_dot, gbsMedium_dash_dot, gbsDash_dot_dot,
        gbsMedium_dash_dot_dot, gbsSlanted_dash_dot}) {
    for (TQdGridBorderSide Side : {gbLeft, gbBottom, gbDiagonalDown}) {
      DrawSide(B, Side, Style);
      EXPECT_TRUE(InkBounds(B, {0, 0, 80, 50}, clWhite).IsEmpty()) << int(Style);
    }
  }
}

TEST(CellBorders, EdgesSitOnTheCellsLines) {
  TBitmap B(80, 50);
  struct Case {
    TQdGridBorderSide Side;
    TRect Ink; // the pixels a thin line covers
  };
  for (Case C : {Case{gbLeft, {10, 11, 11, 31}}, Case{gbTop, {10, 10, 60, 11}},
                 Case{gbRight, {60, 10, 61, 30}}, Case{gbBottom, {11, 30, 61, 31}}}) {
    DrawSide(B, C.Side, gbsThin);
    EXPECT_EQ(InkBounds(B, {0, 0, 80, 50}, clWhite), C.Ink) << int(C.Side);
    EXPECT_EQ(CountColor(B, C.Ink, clRed), C.Ink.Width() * C.Ink.Height());
  }
}

TEST(CellBorders, DiagonalsRunBetweenCornersAndMidpoints) {
  TBitmap B(80, 50);
  struct Case {
    TQdGridBorderSide Side;
    TPoint From, To;
  };
  // Midpoints: x (10 + 60) / 2 = 35, y (10 + 30) / 2 = 20.
  for (Case C :
       {Case{gbDiagonalDown, {10, 10}, {60, 30}}, Case{gbDiagonalUp, {10, 30}, {60, 10}},
        Case{gbDiagonalDown1, {10, 10}, {60, 20}}, Case{gbDiagonalDown2, {10, 10}, {35, 30}},
        Case{gbDiagonalUp1, {10, 30}, {35, 10}}, Case{gbDiagonalUp2, {10, 30}, {60, 20}}}) {
    DrawSide(B, C.Side, gbsThin);
    EXPECT_EQ(B.GetPixel(C.From.X, C.From.Y), clRed) << int(C.Side);
    EXPECT_NE(B.GetPixel(C.To.X, C.To.Y), clRed) << int(C.Side); // the end point stays free
    TRect Ink = InkBounds(B, {0, 0, 80, 50}, clWhite);
    EXPECT_EQ(Ink.Left, 10);
    EXPECT_NEAR(Ink.Right, C.To.X, 1) << int(C.Side);
    EXPECT_NEAR(Ink.Height(), std::abs(C.To.Y - C.From.Y), 1) << int(C.Side);
    // Half-way along, the line passes within a pixel of the middle point.
    TPoint Mid{(C.From.X + C.To.X) / 2, (C.From.Y + C.To.Y) / 2};
    EXPECT_GT(CountColor(B, {Mid.X - 1, Mid.Y - 1, Mid.X + 2, Mid.Y + 2}, clRed), 0) << int(C.Side);
  }
}

TEST(CellBorders, DiagonalsOnlySkipsTheEdges) {
  TBitmap B(80, 50);
  Clear(B);
  TQdGridStyle S;
  S.SetBorder(OuterBorderSides, gbsThin, clBlue);
  S.SetBorder(gbDiagonalDown, gbsThin, clRed);
  DrawCellBorders(B.GetCanvas(), &S, CellRect, true);
  EXPECT_EQ(CountColor(B, {0, 0, 80, 50}, clBlue), 0);
  EXPECT_GT(CountColor(B, {0, 0, 80, 50}, clRed), 40);
  DrawCellBorders(B.GetCanvas(), &S, CellRect);
  for (TPoint P : {TPoint{10, 20}, TPoint{35, 10}, TPoint{60, 20}, TPoint{35, 30}})
    EXPECT_EQ(B.GetPixel(P.X, P.Y), clBlue);
}

TEST(CellBorders, ColourNoneDrawsBlackAndWidthsScaleOnPrinters) {
  TBitmap B(80, 50);
  Clear(B);
  TQdGridStyle S;
  S.SetBorderStyle(gbTop, gbsThin); // no colour given
  DrawCellBorders(B.GetCanvas(), &S, CellRect);
  EXPECT_EQ(B.GetPixel(30, 10), clBlack);

  TCanvas Printer;
  Printer.SetPixelsPerInch(600);
  EXPECT_EQ(BorderPenWidth(&Printer, gbsThin), 4); // 8 / 1152 inch
  EXPECT_EQ(BorderPenWidth(&Printer, gbsMedium), 8);
  EXPECT_EQ(BorderPenWidth(&Printer, gbsThick), 17);
  EXPECT_EQ(BorderPenWidth(&Printer, gbsDouble), 0);
  EXPECT_EQ(BorderPenWidth(B.GetCanvas(), gbsThick), 3);
}

// A preview draws a page at the report's resolution on a bitmap of the screen's: the
// resolution of the canvas font decides the borders and the text margin.
TEST(CellBorders, APreviewDrawsAtItsFontsResolution) {
  TBitmap B(300, 200);
  Clear(B);
  TCanvas* Preview = B.GetCanvas();
  Preview->GetFont()->SetPixelsPerInch(600);
  ASSERT_EQ(Preview->GetPixelsPerInch(), 96);
  EXPECT_EQ(BorderPenWidth(Preview, gbsThin), 4);
  EXPECT_EQ(BorderPenWidth(Preview, gbsThick), 17);
  // Two screen pixels at 600 pixels per inch.
  TRect R{20, 20, 280, 180};
  DrawTextHelper().DrawText(Preview, R, 0, 0, "国", haLeft, vaCenter, false);
  TRect Ink = InkBounds(B, {0, 0, 300, 200}, clWhite);
  EXPECT_GE(Ink.Left, R.Left + 2 * 600 / 96);
  EXPECT_LE(Ink.Left, R.Left + 2 * 600 / 96 + 8);
}

TEST(DownArrow, IsATriangleCentredInTheRectangle) {
  TBitmap B(30, 30);
  Clear(B);
  TQdCanvasHelper::DrawDownArrow(B.GetCanvas(), {0, 0, 20, 13});
  // x = (0 + 20 - 5) / 2 = 7, y = (0 + 13 - 3) / 2 = 5.
  EXPECT_EQ(RowPattern(B, 5, 6, 13, clBlack), ".#####..");
  EXPECT_EQ(RowPattern(B, 6, 6, 13, clBlack), "..###...");
  EXPECT_EQ(RowPattern(B, 7, 6, 13, clBlack), "...#....");
  EXPECT_EQ(InkBounds(B, {0, 0, 30, 30}, clWhite), TRect(7, 5, 12, 8));
}

// --- text ---

class CellText : public ::testing::Test {
protected:
  TBitmap B{200, 120};
  TCanvas* C = B.GetCanvas();
  void SetUp() override { Clear(B); }
  TRect Ink() { return InkBounds(B, {0, 0, 200, 120}, clWhite); }
};

TEST_F(CellText, SingleLineAlignsWithinTheMargins) {
  const TRect R{20, 20, 140, 60};
  DrawTextHelper().DrawText(C, R, 0, 0, "Hello", haLeft, vaTop, false);
  TRect Left = Ink();
  EXPECT_GE(Left.Left, 22);
  EXPECT_LE(Left.Left, 24);
  EXPECT_GE(Left.Top, 20);
  EXPECT_LE(Left.Top, 24);

  Clear(B);
  DrawTextHelper().DrawText(C, R, 0, 0, "Hello", haRight, vaBottom, false);
  TRect Right = Ink();
  EXPECT_LE(Right.Right, 138);
  EXPECT_GE(Right.Right, 135);
  EXPECT_LE(Right.Bottom, 60);
  EXPECT_GE(Right.Bottom, 54);
  EXPECT_EQ(Right.Width(), Left.Width());

  // haGeneral, haFill and vaJustify centre.
  for (TQdGridHorzAlign H : {haCenter, haGeneral, haFill, haJustify, haCenter_across_selection}) {
    Clear(B);
    DrawTextHelper().DrawText(C, R, 0, 0, "Hello", H, vaJustify, false);
    TRect Centre = Ink();
    EXPECT_NEAR((Centre.Left + Centre.Right) / 2.0, 80, 1.5) << int(H);
    EXPECT_NEAR((Centre.Top + Centre.Bottom) / 2.0, 40, 3) << int(H);
  }
}

TEST_F(CellText, OffsetsMoveTheLeftAndTopEdges) {
  DrawTextHelper().DrawText(C, {20, 20, 140, 60}, 0, 0, "Hello", haLeft, vaTop, false);
  TRect Plain = Ink();
  Clear(B);
  DrawTextHelper().DrawText(C, {20, 20, 140, 60}, 15, 7, "Hello", haLeft, vaTop, false);
  TRect Moved = Ink();
  EXPECT_EQ(Moved.Left, Plain.Left + 15);
  EXPECT_EQ(Moved.Top, Plain.Top + 7);
}

TEST_F(CellText, SingleLineIsNotClippedByTheRectangle) {
  DrawTextHelper().DrawText(C, {20, 20, 50, 40}, 0, 0, "A rather long caption", haLeft, vaCenter,
                            false);
  EXPECT_GT(Ink().Right, 100);
  EXPECT_EQ(InkRowRuns(B, {0, 0, 200, 120}, clWhite).size(), 1u);
}

TEST_F(CellText, WrappedTextTakesTwoLinesCentredAsABlock) {
  const TRect R{20, 10, 80, 110};
  TSize One = DrawTextHelper().CalcTextSize("Hello", R, C->GetFont(), false, C, true);
  TSize Two = DrawTextHelper().CalcTextSize("Hello World", R, C->GetFont(), true, C, true);
  EXPECT_EQ(Two.cy, 2 * One.cy);
  EXPECT_LE(Two.cx, R.Width() - 4);

  DrawTextHelper().DrawText(C, R, 0, 0, "Hello World", haLeft, vaCenter, true);
  auto Lines = InkRowRuns(B, {0, 0, 200, 120}, clWhite);
  ASSERT_EQ(Lines.size(), 2u);
  // The block of two lines sits in the middle of the rectangle.
  int Top = R.Top + (R.Height() - Two.cy) / 2;
  EXPECT_GE(Lines[0].first, Top);
  EXPECT_LE(Lines[1].second, Top + Two.cy);
  EXPECT_GE(Ink().Left, R.Left + 2); // the margins keep the lines off the edges
  EXPECT_LE(Ink().Left, R.Left + 4);
  EXPECT_LE(Ink().Right, R.Right - 2);
}

TEST_F(CellText, WrappedBlockNeverStartsAboveTheRectangle) {
  const TRect R{20, 40, 60, 50}; // too low for the lines
  DrawTextHelper().DrawText(C, R, 0, 0, "one two three", haLeft, vaBottom, true);
  EXPECT_GE(Ink().Top, 40);
  EXPECT_GT(Ink().Bottom, 50);
}

TEST_F(CellText, LineFeedMakesSingleLineTextMultiLine) {
  DrawTextHelper().DrawText(C, {20, 10, 180, 110}, 0, 0, "first\nsecond", haRight, vaTop, false);
  auto Lines = InkRowRuns(B, {0, 0, 200, 120}, clWhite);
  ASSERT_EQ(Lines.size(), 2u);
  EXPECT_LE(Ink().Right, 178);
  EXPECT_GE(Ink().Right, 175); // right-aligned paragraphs
}

TEST(TextSize, IsMeasuredAtTheCanvasFontsResolution) {
  TBitmap B(10, 10);
  TCanvas* Preview = B.GetCanvas(); // the screen's bitmap, the page's font resolution
  Preview->GetFont()->SetPixelsPerInch(600);
  TCanvas Printer;
  Printer.SetPixelsPerInch(600);
  TFont Font; // 9 points on the screen
  const TRect R{0, 0, 300, 0};
  for (bool Wrap : {false, true}) {
    TSize OnPreview = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, Preview, true);
    TSize OnPrinter = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, &Printer, true);
    TSize OnScreen = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, nullptr, true);
    EXPECT_EQ(OnPreview, OnPrinter) << Wrap;
    EXPECT_NEAR(double(OnPrinter.cy) / OnScreen.cy, 600.0 / 96, 1.0) << Wrap;
  }
}

TEST_F(CellText, CalcTextSizeOfEmptyAndOneLineText) {
  EXPECT_EQ(DrawTextHelper().CalcTextSize("", {0, 0, 50, 50}, C->GetFont(), false, C, true),
            TSize());
  EXPECT_EQ(DrawTextHelper().CalcTextSize("", {0, 0, 50, 50}, C->GetFont(), true), TSize());
  TSize S = DrawTextHelper().CalcTextSize("Hello", {0, 0, 50, 50}, C->GetFont(), false, C, true);
  EXPECT_EQ(S.cx, C->TextWidth("Hello") + 4);
  EXPECT_EQ(S.cy, C->TextHeight("Hello"));
  EXPECT_EQ(DrawTextHelper().CalcTextSize("Hello", {0, 0, 50, 50}, C->GetFont(), false).cx, 0);
  EXPECT_EQ(DrawTextHelper().CalcTextHeight("a b c d e f g h", {0, 0, 20, 0}, C->GetFont(), true) %
                C->TextHeight("a"),
            0);
  EXPECT_GT(DrawTextHelper().CalcTextHeight("a b c d e f g h", {0, 0, 20, 0}, C->GetFont(), true),
            2 * C->TextHeight("a"));
}

TEST_F(CellText, ChineseTextWrapsBetweenCharacters) {
  TSize S = DrawTextHelper().CalcTextSize("合计金额合计金额合计金额", {0, 0, 60, 0}, C->GetFont(),
                                          true, C, true);
  EXPECT_GE(S.cy, 3 * C->TextHeight("合"));
  EXPECT_LE(S.cx, 58);
}

TEST(TwipsConversion, MultipliesThenDivides) {
  EXPECT_EQ(TQdDrawTextHelper::PixelsToTwips(96, 96), 1440);
  EXPECT_EQ(TQdDrawTextHelper::TwipsToPixels(1440, 600), 600);
  EXPECT_EQ(TQdDrawTextHelper::PixelsToTwips(TRect(1, 2, 3, 4), 1440), TRect(1, 2, 3, 4));
  EXPECT_EQ(TQdDrawTextHelper::TwipsToPixels(TRect(15, 30, 45, 60), 96), TRect(1, 2, 3, 4));
}

TEST_F(CellText, WriteTextPlacesAMultiLineBlockByItsAlignment) {
  const TRect R{10, 10, 190, 110};
  WriteText(C, R, 0, 0, "one\ntwo", gaBottomRight, false);
  TRect BottomRight = Ink();
  EXPECT_LE(BottomRight.Right, 188);
  EXPECT_GE(BottomRight.Right, 184);
  EXPECT_LE(BottomRight.Bottom, 110);
  EXPECT_GE(BottomRight.Bottom, 104);
  EXPECT_EQ(InkRowRuns(B, {0, 0, 200, 120}, clWhite).size(), 2u);

  Clear(B);
  WriteText(C, R, 0, 0, "one two", gaCenterCenter, true);
  TRect Centre = Ink();
  EXPECT_NEAR((Centre.Left + Centre.Right) / 2.0, 100, 2);
  EXPECT_NEAR((Centre.Top + Centre.Bottom) / 2.0, 60, 3);

  Clear(B);
  WriteText(C, R, 5, 3, "one", gaTopLeft, false);
  EXPECT_GE(Ink().Left, 17);
  EXPECT_LE(Ink().Left, 19);
  EXPECT_GE(Ink().Top, 13);
}

TEST(TextAlignMapping, ConvertsBothWays) {
  EXPECT_EQ(MapAlignment(gaBottomRight), taRightJustify);
  EXPECT_EQ(MapAlignment(gaCenterCenter), taCenter);
  EXPECT_EQ(MapAlignment(gaTopLeft), taLeftJustify);
  EXPECT_EQ(MapVerticalAlignment(gaBottomCenter), taAlignBottom);
  EXPECT_EQ(MapGridTextAlign(taCenter, taAlignTop), gaTopCenter);
  EXPECT_EQ(MapGridTextAlign(taRightJustify), gaCenterRight);
  for (int A = gaTopLeft; A <= gaBottomRight; ++A) {
    auto G = static_cast<TGridTextAlign>(A);
    EXPECT_EQ(MapGridTextAlign(MapAlignment(G), MapVerticalAlignment(G)), G);
  }
}

} // namespace
} // namespace orvi
