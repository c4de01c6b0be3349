// The drawing helpers on an off-screen bitmap: colours, gradients, borders and text.
#include "PixelProbe.h"
#include "grid/model/Qdgridclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvi {
namespace {

using test::Clear;
using test::CountColor;
using test::InkBounds;
using test::InkRowRuns;
using test::RowPattern;

// Each channel moves by the given percentage of its distance to 255. White has no distance left,
// so it starts from black: 255 * 75 / 100 = 191.25 gives 191. A percentage of 0 returns the colour
// unchanged.
TEST(ColorHelpers, SelectedColorMovesTowardsWhiteAndWhiteCountsAsBlack) {
  EXPECT_EQ(MakeSelectedColor(nullptr, clWhite, 75), RGB(191, 191, 191));
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(0, 0, 255), 50), RGB(128, 128, 255)); // 127.5 -> 128
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(10, 20, 30), 0), RGB(10, 20, 30));
  EXPECT_EQ(MakeSelectedColor(nullptr, RGB(10, 20, 30), 150), RGB(255, 255, 255)); // capped at 100
  // System colours count by their value: the default highlight is navy-blue.
  TColor Highlight = ColorToRGB(clHighlight);
  // The system colour has to be resolved before its channels are read. Whatever red it has, a
  // channel that starts at 0 already reaches 191 at 75 percent, so the bound does not depend on
  // the desktop's theme.
  TColor Tint = MakeSelectedColor(nullptr, clHighlight, 75);
  EXPECT_GE(GetBValue(Tint), GetBValue(Highlight));
  EXPECT_GE(GetRValue(Tint), 191);
}

TEST(ColorHelpers, BrightnessScalesEachChannel) {
  // The fraction is cut here, not rounded as in the selected colour: 255 * 96 / 100 = 244.8 gives
  // 244.
  EXPECT_EQ(ChangeColorBrightness(clWhite, 96), RGB(244, 244, 244));
  EXPECT_EQ(ChangeColorBrightness(RGB(100, 50, 10), 50), RGB(50, 25, 5));
  // A percentage above 100 leaves the colour as it is; the function darkens but does not brighten.
  EXPECT_EQ(ChangeColorBrightness(RGB(100, 50, 10), 120), RGB(100, 50, 10));
}

TEST(PaintGradient, RunsFromTheTopColourTowardsTheBottomColourRowByRow) {
  TBitmap B(40, 40);
  Clear(B);
  TRect R{5, 10, 25, 30};
  // Over 20 rows red falls from 200 to 0 and blue rises from 0 to 200, 10 a row, while green stays
  // at 100. Row 29 is 19 steps down, hence red 200 - 190 = 10 and blue 190.
  PaintGradient(B.GetCanvas(), R, RGB(200, 100, 0), RGB(0, 100, 200));
  EXPECT_EQ(B.GetPixel(5, 10), RGB(200, 100, 0));
  EXPECT_EQ(B.GetPixel(24, 10), RGB(200, 100, 0));
  // The last row is one step short of the bottom colour (20 rows: 10 per step).
  EXPECT_EQ(B.GetPixel(5, 29), RGB(10, 100, 190));
  EXPECT_EQ(B.GetPixel(24, 29), RGB(10, 100, 190));
  // 256 lies above every channel value, so the first row passes the strict comparison as well.
  int Previous = 256;
  for (int Y = 10; Y < 30; ++Y) {
    int Red = GetRValue(B.GetPixel(15, Y));
    EXPECT_LT(Red, Previous);
    Previous = Red;
    EXPECT_EQ(B.GetPixel(15, Y), B.GetPixel(5, Y)); // every row is one colour
  }
  // The ink has to fill the rectangle exactly, with its right and bottom edges exclusive. This
  // works because no row of this gradient is white, the colour that counts as blank.
  EXPECT_EQ(InkBounds(B, {0, 0, 40, 40}, clWhite), R);
}

TEST(PaintGradient, EmptyRectangleDrawsNothing) {
  TBitmap B(20, 20);
  Clear(B);
  // First no width, then no height: either one alone must be enough to draw nothing.
  PaintGradient(B.GetCanvas(), {5, 5, 5, 15}, clRed, clBlue);
  PaintGradient(B.GetCanvas(), {5, 5, 15, 5}, clRed, clBlue);
  EXPECT_TRUE(InkBounds(B, {0, 0, 20, 20}, clWhite).IsEmpty());
}

// A cell whose edges lie on the grid lines at x 10 and 60, y 10 and 30.
constexpr TRect CellRect{10, 10, 60, 30};

// Draws one side alone on a freshly cleared bitmap, so calls in a loop do not see each other's
// ink. The style is new each time and no other side is set on it.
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
  // The thin style joins the loop as a pattern of period 1 that is always on, which makes it a
  // solid line.
  for (Case C : {Case{gbsDashed, 18, 24}, Case{gbsDotted, 3, 6}, Case{gbsThin, 1, 1}}) {
    DrawSide(B, gbBottom, C.Style);
    std::string Expected = "."; // x = 10: the line ends short of its end point
    // The phase counts leftwards from x 60, where the line starts. Dashed, 18 on in a period of
    // 24, inks x 60 to 43, leaves 42 to 37 free, inks 36 to 19, leaves 18 to 13 free and ends with
    // 12 and 11.
    for (int X = 11; X <= 60; ++X) Expected += (60 - X) % C.Period < C.On ? '#' : '.';
    Expected += '.';
    EXPECT_EQ(RowPattern(B, 30, 10, 61, clRed), Expected) << int(C.Style);
    // Every other row must be free of ink, so the pen is exactly one row high and sits on y 30.
    EXPECT_EQ(CountColor(B, {0, 0, 80, 30}, clRed) + CountColor(B, {0, 31, 80, 50}, clRed), 0);
  }
}

TEST(CellBorders, WidthGrowsWithTheStyleOnTheLine) {
  TBitmap B(80, 50);
  for (auto [Style, Width] :
       {std::pair{gbsThin, 1}, std::pair{gbsMedium, 2}, std::pair{gbsThick, 3}}) {
    DrawSide(B, gbBottom, Style);
    int Rows = 0;
    // Counts the inked rows in a window of five pixels either side of y 30, so a band that is too
    // wide or off its line shows up in the sum or in the check of row 30.
    for (int Y = 25; Y < 36; ++Y) Rows += B.GetPixel(35, Y) == clRed;
    EXPECT_EQ(Rows, Width) << int(Style);
    EXPECT_EQ(B.GetPixel(35, 30), clRed);
  }
}

// The patterns of the styles the grid draws itself, as screen pixels: dash first, each
// length repeated from the side's start, on a band of the style's width.
struct TPatternCase {
  TQdGridBorderStyle Style;
  // In pixels at the screen's resolution. The printer test reads 1 as the thin width and anything
  // else as the medium one.
  int Width;
  // Dash and gap take turns, starting with a dash. The number of entries has to be even: the
  // repeat then ends on a gap and the next one starts on a dash, which PatternOn takes for granted
  // when it reads even indexes as ink.
  std::vector<int> Lengths;
};
const std::vector<TPatternCase>& PatternCases() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid for
  // the tests that loop over it.
  static const std::vector<TPatternCase> Cases = {
      {gbsHair, 1, {1, 1}},
      {gbsMedium_dashed, 2, {9, 3}},
      {gbsDash_dot, 1, {9, 3, 3, 3}},
      {gbsMedium_dash_dot, 2, {9, 3, 3, 3}},
      {gbsDash_dot_dot, 1, {9, 3, 3, 3, 3, 3}},
      {gbsMedium_dash_dot_dot, 2, {9, 3, 3, 3, 3, 3}},
      {gbsSlanted_dash_dot, 2, {9, 3, 3, 3}},
  };
  return Cases;
}

// Whether the pattern (lengths times Unit) is on Phase pixels from its start.
bool PatternOn(const std::vector<int>& Lengths, int Unit, int Phase) {
  // For lengths 9, 3, 3, 3 and a unit of 1 the period is 18. Phase 13 loses 9 and then 3, leaving
  // 1, which falls in the third length, a dash, so it is on. Phase 20 wraps to 2 and lies in the
  // first dash.
  int Period = 0;
  for (int L : Lengths) Period += L * Unit;
  Phase %= Period;
  // The loop needs no bound: after the remainder the phase is below the sum of the lengths, so one
  // of them takes it before the index runs out. Phase must not be negative, since the remainder
  // would keep its sign and count as the first dash.
  for (size_t I = 0;; ++I) {
    if (Phase < Lengths[I] * Unit) return I % 2 == 0;
    Phase -= Lengths[I] * Unit;
  }
}

// Both Y1 and Y2 are included, as with the end columns of RowPattern, and the string reads from
// top to bottom.
std::string ColumnPattern(TBitmap& B, int X, int Y1, int Y2, TColor Color) {
  std::string S;
  for (int Y = Y1; Y <= Y2; ++Y) S += B.GetPixel(X, Y) == Color ? '#' : '.';
  return S;
}

TEST(CellBorders, PatternedStylesRepeatFromEachSidesStartAcrossTheirWidth) {
  TBitmap B(80, 50);
  for (const TPatternCase& C : PatternCases()) {
    SCOPED_TRACE(int(C.Style));
    // The bottom runs from its right end (x 60) to x 11, a band of the pen's rows.
    DrawSide(B, gbBottom, C.Style);
    std::string Expected = ".";
    for (int X = 11; X <= 60; ++X) Expected += PatternOn(C.Lengths, 1, 60 - X) ? '#' : '.';
    Expected += '.';
    // A band of width 2 takes the row above the line and the line itself, 30 - 2 / 2 = 29 and 30;
    // a band of width 1 takes row 30 only.
    int Top = 30 - C.Width / 2;
    for (int Y = Top; Y < Top + C.Width; ++Y) EXPECT_EQ(RowPattern(B, Y, 10, 61, clRed), Expected);
    // One run of rows over the whole bitmap shows that nothing was drawn outside the band.
    EXPECT_EQ(InkRowRuns(B, {0, 0, 80, 50}, clWhite),
              (std::vector<std::pair<int32_t, int32_t>>{{Top, Top + C.Width - 1}}));
    // The left edge runs up from y 30 to y 11.
    DrawSide(B, gbLeft, C.Style);
    Expected = ".";
    // The phase counts from the lower end, y 30. The free pixels in the string are y 10, the end
    // point that is not drawn, and y 31, below the start.
    for (int Y = 11; Y <= 30; ++Y) Expected += PatternOn(C.Lengths, 1, 30 - Y) ? '#' : '.';
    Expected += '.';
    int Left = 10 - C.Width / 2;
    for (int X = Left; X < Left + C.Width; ++X)
      EXPECT_EQ(ColumnPattern(B, X, 10, 31, clRed), Expected);
    EXPECT_EQ(InkBounds(B, {0, 0, 80, 50}, clWhite).Width(), C.Width);
  }
}

TEST(CellBorders, PatternedDiagonalsStepThroughTheirPatternAlongTheLine) {
  TBitmap B(80, 50);
  for (const TPatternCase& C : PatternCases()) {
    if (C.Width != 1) continue; // wide dashes have round ends
    SCOPED_TRACE(int(C.Style));
    // The line is 50 columns wide and 20 rows high, so it puts one pixel in each column that is
    // on. The phase therefore counts columns, not the length along the slope.
    DrawSide(B, gbDiagonalDown, C.Style);
    // The line from (10, 10) to (60, 30) takes one column a step.
    for (int X = 10; X < 60; ++X)
      EXPECT_EQ(CountColor(B, {X, 0, X + 1, 50}, clRed), PatternOn(C.Lengths, 1, X - 10) ? 1 : 0)
          << X;
  }
  // A medium one is as wide as its pen and has its gaps.
  DrawSide(B, gbDiagonalDown, gbsMedium_dash_dot);
  // By its lengths the pattern would leave 15 of the 50 columns blank, but round dash ends reach
  // into the gaps. The bound is low enough to allow for that and still fails for a solid line.
  int Blank = 0;
  for (int X = 10; X < 60; ++X) Blank += CountColor(B, {X, 0, X + 1, 50}, clRed) == 0;
  EXPECT_GE(Blank, 4);
  // Column 14 is at phase 4, in the middle of the first dash of 9, so the round ends do not affect
  // the count.
  int Across = CountColor(B, {14, 0, 15, 50}, clRed); // a pen 2 wide, slanted
  EXPECT_GE(Across, 2);
  EXPECT_LE(Across, 3);
}

// The pixels of Area as rows of '#' (Color) and '.' (anything else).
std::vector<std::string> Picture(TBitmap& B, const TRect& Area, TColor Color) {
  // Area's right edge is exclusive while RowPattern includes its last column, hence the 1 taken
  // off.
  std::vector<std::string> Rows;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    Rows.push_back(RowPattern(B, Y, Area.Left, Area.Right - 1, Color));
  return Rows;
}

TEST(CellBorders, DoubleEdgesAreTwoLinesJoinedAtTheCorners) {
  TBitmap B(80, 50);
  struct Case {
    const char* Name;
    std::vector<std::pair<TQdGridBorderSide, TQdGridBorderStyle>> Sides;
    // Each picture is 7 by 7 with the corner itself in the middle, at index 3: x 10, y 10 for the
    // first and x 60, y 30 for the second. A double's two lines are therefore at indexes 2 and 4,
    // one pixel either side.
    std::vector<std::string> TopLeft,
        BottomRight; // x 7 .. 13, y 7 .. 13 and x 57 .. 63, y 27 .. 33
  };
  const Case Cases[] = {
      {"box",
       {{gbLeft, gbsDouble}, {gbTop, gbsDouble}, {gbRight, gbsDouble}, {gbBottom, gbsDouble}},
       {".......", ".......", "..#####", "..#....", "..#.###", "..#.#..", "..#.#.."},
       {"..#.#..", "..#.#..", "###.#..", "....#..", "#####..", ".......", "......."}},
      {"alone",
       {{gbTop, gbsDouble}, {gbBottom, gbsDouble}},
       {".......", ".......", "...####", ".......", "...####", ".......", "......."},
       {".......", ".......", "###....", ".......", "###....", ".......", "......."}},
      {"single meets double",
       {{gbLeft, gbsThin}, {gbTop, gbsDouble}, {gbRight, gbsMedium}, {gbBottom, gbsDouble}},
       {".......", ".......", "...####", "...#...", "...####", "...#...", "...#..."},
       {"..##...", "..##...", "####...", "..##...", "####...", ".......", "......."}},
      {"double meets single",
       {{gbLeft, gbsDouble}, {gbTop, gbsThin}, {gbRight, gbsDouble}, {gbBottom, gbsDash_dot}},
       {".......", ".......", ".......", "..#####", "..#.#..", "..#.#..", "..#.#.."},
       {"..#.#..", "..#.#..", "..#.#..", "#####..", ".......", ".......", "......."}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Clear(B);
    // A new style for each case, so sides set by the one before do not carry over.
    TQdGridStyle S;
    for (auto [Side, Style] : C.Sides) S.SetBorder(Side, Style, clRed);
    DrawCellBorders(B.GetCanvas(), &S, CellRect);
    // A single side that meets a double runs on to the double's outer line, across its gap. A
    // double side that meets a single one stops at the single's line.
    EXPECT_EQ(Picture(B, {7, 7, 14, 14}, clRed), C.TopLeft);
    // The dash-dot bottom of the last case looks solid here because it starts at this corner and
    // its first dash is longer than the part in the picture.
    EXPECT_EQ(Picture(B, {57, 27, 64, 34}, clRed), C.BottomRight);
  }
  // Halfway along, an edge is the two lines and the gap centred on its line.
  Clear(B);
  TQdGridStyle S;
  S.SetBorder(OuterBorderSides, gbsDouble, clRed);
  DrawCellBorders(B.GetCanvas(), &S, CellRect);
  // The top's lines are y 9 and 11 with 10 free, the bottom's 29 and 31. The left and right edges
  // do the same in x, with 9 and 11, then 59 and 61.
  EXPECT_EQ(ColumnPattern(B, 35, 7, 13, clRed), "..#.#..");
  EXPECT_EQ(ColumnPattern(B, 35, 27, 33, clRed), "..#.#..");
  EXPECT_EQ(RowPattern(B, 20, 7, 13, clRed), "..#.#..");
  EXPECT_EQ(RowPattern(B, 20, 57, 63, clRed), "..#.#..");
}

TEST(CellBorders, ADoublesGapCoversTheGridLineButNotASingleNeighbour) {
  TBitmap B(80, 50);
  // A grey that is neither the border's red nor the gap's white, so the colour of a pixel tells
  // whether the grid line, the border or the gap was painted last.
  constexpr TColor Line = 0xC0C0C0;
  auto Paint = [&](std::vector<std::pair<TQdGridBorderSide, TQdGridBorderStyle>> Sides) {
    Clear(B);
    TCanvas* C = B.GetCanvas();
    C->GetPen()->SetColor(Line);
    // The grid lines go down first and run across the whole bitmap, past the cell. The gap has
    // something to cover, and the parts beyond the cell show how far the covering reaches.
    for (int Y : {10, 30}) C->MoveTo(0, Y), C->LineTo(80, Y);
    for (int X : {10, 60}) C->MoveTo(X, 0), C->LineTo(X, 50);
    TQdGridStyle S;
    for (auto [Side, Style] : Sides) S.SetBorder(Side, Style, clRed);
    // The last argument is the colour that fills a double's gap. The earlier tests leave it out
    // and draw on plain white, where a filled gap and an untouched one look the same.
    DrawCellBorders(C, &S, CellRect, false, clWhite);
  };
  Paint({{gbLeft, gbsDouble}, {gbTop, gbsDouble}, {gbRight, gbsDouble}, {gbBottom, gbsDouble}});
  for (TPoint P : {TPoint{35, 10}, TPoint{10, 20}, TPoint{60, 20}, TPoint{35, 30}, TPoint{10, 10},
                   TPoint{11, 10}, TPoint{60, 30}, TPoint{59, 30}})
    EXPECT_EQ(B.GetPixel(P.X, P.Y), clWhite) << P.X << "," << P.Y; // the gap, round the corners
  for (TPoint P : {TPoint{5, 10}, TPoint{10, 5}, TPoint{70, 30}})
    EXPECT_EQ(B.GetPixel(P.X, P.Y), Line) << P.X << "," << P.Y; // beyond the band
  // A thin left and a medium right keep their lines across the top's gap.
  Paint({{gbLeft, gbsThin}, {gbTop, gbsDouble}, {gbRight, gbsMedium}});
  // The string covers x 8 to 62. White runs from x 11 to 58, which is 48 pixels: the thin left
  // keeps x 10 and the medium right, two pixels wide, keeps 59 and 60.
  EXPECT_EQ(RowPattern(B, 10, 8, 62, clWhite), "..." + std::string(48, '#') + "....");
  EXPECT_EQ(B.GetPixel(10, 10), clRed);
  EXPECT_EQ(B.GetPixel(59, 10), clRed);
  EXPECT_EQ(B.GetPixel(60, 10), clRed);
}

TEST(CellBorders, ADoubleDiagonalIsTwoLinesWithAGapInsideTheCell) {
  TBitmap B(80, 50);
  DrawSide(B, gbDiagonalDown, gbsDouble);
  // Across the middle column: two runs of ink apart from each other.
  int X = 35, Runs = 0;
  // Remembers whether the pixel above was inked, so a run is counted once, at its first pixel.
  // Lines that touched would give one run instead of two.
  bool Was = false;
  for (int Y = 0; Y < 50; ++Y) {
    bool Ink = B.GetPixel(X, Y) == clRed;
    Runs += Ink && !Was;
    Was = Ink;
  }
  EXPECT_EQ(Runs, 2);
  // The grid lines at x 60 and y 30 still belong to the cell here, and the bounds are exclusive,
  // hence 61 and 31.
  TRect Ink = InkBounds(B, {0, 0, 80, 50}, clWhite);
  EXPECT_GE(Ink.Left, 10);
  EXPECT_GE(Ink.Top, 10);
  EXPECT_LE(Ink.Right, 61);
  EXPECT_LE(Ink.Bottom, 31);
}

// At 600 pixels per inch: the thin width u is 1/144 inch and the medium 1/72; patterns
// and the double's lines and gap count in u.
TEST(CellBorders, EveryDrawnStyleScalesToAPrintersResolution) {
  const int Ppi = 600;
  auto Inch = [](double Inches) { return std::max(1, int(std::lround(Inches * Ppi))); };
  // U is 600 / 144 = 4.17, rounded to 4, and Medium is 600 / 72 = 8.33, rounded to 8. Inch never
  // returns less than 1, so a line cannot vanish at a low resolution.
  const int U = Inch(1.0 / 144), Medium = Inch(1.0 / 72);
  TBitmap B(900, 400);
  // Set on the canvas font and not on the canvas, because the border widths follow the font's
  // resolution.
  B.GetCanvas()->GetFont()->SetPixelsPerInch(Ppi);
  const TRect Cell{100, 100, 800, 300};
  auto Draw = [&](TQdGridBorderSide Side, TQdGridBorderStyle Style) {
    TQdGridStyle S;
    S.SetBorder(Side, Style, clRed);
    Clear(B);
    DrawCellBorders(B.GetCanvas(), &S, Cell);
  };
  for (const TPatternCase& C : PatternCases()) {
    SCOPED_TRACE(int(C.Style));
    int Width = C.Width == 1 ? U : Medium;
    EXPECT_EQ(BorderPenWidth(B.GetCanvas(), C.Style), Width);
    Draw(gbBottom, C.Style);
    // A medium band of 8 starts at 300 - 4 = 296 and ends at 303; a thin one of 4 covers 298 to
    // 301.
    int Top = Cell.Bottom - Width / 2;
    std::string Expected, Got;
    // Lengths count in U for the medium styles too, so a dash of 9 is 36 pixels and a gap of 3 is
    // 12, whatever the band's width.
    for (int X = Cell.Left + 1; X <= Cell.Right; ++X)
      Expected += PatternOn(C.Lengths, U, Cell.Right - X) ? '#' : '.';
    for (int Y = Top; Y < Top + Width; ++Y)
      EXPECT_EQ(RowPattern(B, Y, Cell.Left + 1, Cell.Right, clRed), Expected) << Y;
    EXPECT_EQ(InkRowRuns(B, {0, 0, 900, 400}, clWhite),
              (std::vector<std::pair<int32_t, int32_t>>{{Top, Top + Width - 1}}));
  }
  // Double: u on, u off, u on, centred on the line (3u / 2 before it).
  EXPECT_EQ(BorderPenWidth(B.GetCanvas(), gbsDouble), U);
  Draw(gbBottom, gbsDouble);
  // With U = 4 this is 300 - 6 = 294: one line on rows 294 to 297, the gap on 298 to 301 and the
  // other line on 302 to 305.
  int First = Cell.Bottom - 3 * U / 2;
  EXPECT_EQ(InkRowRuns(B, {0, 0, 900, 400}, clWhite),
            (std::vector<std::pair<int32_t, int32_t>>{{First, First + U - 1},
                                                      {First + 2 * U, First + 3 * U - 1}}));
  // Two solid lines of 4 rows over 700 columns make 5600 pixels, which leaves no ink for the rows
  // of the gap.
  EXPECT_EQ(CountColor(B, {Cell.Left, First, Cell.Right, First + 3 * U}, clRed),
            2 * U * Cell.Width());
  // Joined corners at that scale: the outer lines meet at the band's outer pixel.
  TQdGridStyle Box;
  Box.SetBorder(OuterBorderSides, gbsDouble, clRed);
  Clear(B);
  DrawCellBorders(B.GetCanvas(), &Box, Cell);
  // Outer is 100 - 6 = 94 and Inner 94 + 8 = 102. The gap between the lines is 98 to 101 in both
  // directions, which is where the last two white probes below fall.
  int Outer = Cell.Left - 3 * U / 2, Inner = Outer + 2 * U;
  EXPECT_EQ(B.GetPixel(Outer, Outer), clRed);
  EXPECT_EQ(B.GetPixel(Outer - 1, Outer), clWhite);
  EXPECT_EQ(B.GetPixel(Inner, Inner), clRed);
  EXPECT_EQ(B.GetPixel(Inner - 1, Inner - 1), clWhite); // the gap runs round the corner
  EXPECT_EQ(B.GetPixel(Inner + U, Inner - U), clWhite);
}

TEST(CellBorders, EdgesSitOnTheCellsLines) {
  TBitmap B(80, 50);
  struct Case {
    TQdGridBorderSide Side;
    // Each edge leaves out its end point, and the four run round the cell: top to the right, right
    // downwards, bottom to the left, left upwards. The point one edge leaves free is where the
    // next one starts, so each corner is drawn by exactly one thin edge.
    TRect Ink; // the pixels a thin line covers
  };
  for (Case C : {Case{gbLeft, {10, 11, 11, 31}}, Case{gbTop, {10, 10, 60, 11}},
                 Case{gbRight, {60, 10, 61, 30}}, Case{gbBottom, {11, 30, 61, 31}}}) {
    DrawSide(B, C.Side, gbsThin);
    EXPECT_EQ(InkBounds(B, {0, 0, 80, 50}, clWhite), C.Ink) << int(C.Side);
    // Bounds alone would also fit a broken line; the count shows that every pixel inside them is
    // inked.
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
    // The last inked column is next to the free end point and the bound is exclusive, so the two
    // should agree. One pixel of tolerance allows for how the slope is rounded.
    EXPECT_NEAR(Ink.Right, C.To.X, 1) << int(C.Side);
    EXPECT_NEAR(Ink.Height(), std::abs(C.To.Y - C.From.Y), 1) << int(C.Side);
    // Half-way along, the line passes within a pixel of the middle point.
    TPoint Mid{(C.From.X + C.To.X) / 2, (C.From.Y + C.To.Y) / 2};
    // The middle is cut to whole pixels, as in (10 + 35) / 2 = 22, so a block of 3 by 3 around it
    // is searched instead of a single pixel.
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
  // The diagonal takes about one pixel for each of its 50 columns, so more than 40 means it was
  // drawn nearly in full.
  EXPECT_GT(CountColor(B, {0, 0, 80, 50}, clRed), 40);
  // Drawn again over the same bitmap without the flag: the edges missing before must now appear.
  // The probes lie halfway along each edge, away from the corners the red diagonal touches.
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
  // Printer widths are physical sizes, not enlarged screen pixels. One pixel at 96 per inch would
  // become 6 at 600, but the thin line is 600 / 144 = 4.17, rounded to 4.
  EXPECT_EQ(BorderPenWidth(&Printer, gbsThin), 4); // 8 / 1152 inch
  EXPECT_EQ(BorderPenWidth(&Printer, gbsMedium), 8);
  EXPECT_EQ(BorderPenWidth(&Printer, gbsThick), 17);
  EXPECT_EQ(BorderPenWidth(&Printer, gbsDouble), 4); // each of its two lines is thin
  EXPECT_EQ(BorderPenWidth(B.GetCanvas(), gbsThick), 3);
}

// A preview draws a page at the report's resolution on a bitmap of the screen's: the
// resolution of the canvas font decides the borders and the text margin.
TEST(CellBorders, APreviewDrawsAtItsFontsResolution) {
  TBitmap B(300, 200);
  Clear(B);
  TCanvas* Preview = B.GetCanvas();
  Preview->GetFont()->SetPixelsPerInch(600);
  // The canvas itself stays at the screen's resolution, so the widths below can only come from its
  // font.
  ASSERT_EQ(Preview->GetPixelsPerInch(), 96);
  EXPECT_EQ(BorderPenWidth(Preview, gbsThin), 4);
  EXPECT_EQ(BorderPenWidth(Preview, gbsThick), 17);
  // Two screen pixels at 600 pixels per inch.
  TRect R{20, 20, 280, 180};
  DrawTextHelper().DrawText(Preview, R, 0, 0, "国", haLeft, vaCenter, false);
  TRect Ink = InkBounds(B, {0, 0, 300, 200}, clWhite);
  // The margin is 1200 / 96 = 12 pixels after the division is cut, which puts the text at x 32 or
  // later. The 8 pixels allowed below are for the blank space at the left of the character.
  EXPECT_GE(Ink.Left, R.Left + 2 * 600 / 96);
  EXPECT_LE(Ink.Left, R.Left + 2 * 600 / 96 + 8);
}

// The arrow is 5 pixels wide and 3 high, and halves are cut when it is centred: 7.5 becomes 7.
// Each row loses one pixel at both ends, so the ink is x 7 to 11, then 8 to 10, then 9 alone.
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
  // Taken from B, so B has to be declared first: members are initialised in the order of their
  // declaration.
  TCanvas* C = B.GetCanvas();
  // Runs before each test, so every test starts on a white bitmap, the colour Ink takes as blank.
  // A test that draws several times has to clear in between.
  void SetUp() override { Clear(B); }
  TRect Ink() { return InkBounds(B, {0, 0, 200, 120}, clWhite); }
};

TEST_F(CellText, SingleLineAlignsWithinTheMargins) {
  const TRect R{20, 20, 140, 60};
  DrawTextHelper().DrawText(C, R, 0, 0, "Hello", haLeft, vaTop, false);
  TRect Left = Ink();
  // The margin is 2 pixels, so ink starts at 20 + 2 = 22 at the earliest; the upper bound leaves
  // room for the blank space before the first letter. On the right the limit is 140 - 2 = 138 in
  // the same way.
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
    // The tolerance is wider than in x because the line's height is what gets centred, and "Hello"
    // has no letters that reach below the baseline.
    EXPECT_NEAR((Centre.Top + Centre.Bottom) / 2.0, 40, 3) << int(H);
  }
}

TEST_F(CellText, OffsetsMoveTheLeftAndTopEdges) {
  DrawTextHelper().DrawText(C, {20, 20, 140, 60}, 0, 0, "Hello", haLeft, vaTop, false);
  TRect Plain = Ink();
  Clear(B);
  DrawTextHelper().DrawText(C, {20, 20, 140, 60}, 15, 7, "Hello", haLeft, vaTop, false);
  TRect Moved = Ink();
  // Compared with the text drawn without offsets, so the font's own spacing cancels out and the
  // shift can be checked exactly.
  EXPECT_EQ(Moved.Left, Plain.Left + 15);
  EXPECT_EQ(Moved.Top, Plain.Top + 7);
}

TEST_F(CellText, SingleLineIsNotClippedByTheRectangle) {
  DrawTextHelper().DrawText(C, {20, 20, 50, 40}, 0, 0, "A rather long caption", haLeft, vaCenter,
                            false);
  // The rectangle ends at x 50, so ink past 100 shows that it only positions the text. The single
  // run of rows below shows that the text was not wrapped instead.
  EXPECT_GT(Ink().Right, 100);
  EXPECT_EQ(InkRowRuns(B, {0, 0, 200, 120}, clWhite).size(), 1u);
}

TEST_F(CellText, WrappedTextTakesTwoLinesCentredAsABlock) {
  const TRect R{20, 10, 80, 110};
  TSize One = DrawTextHelper().CalcTextSize("Hello", R, C->GetFont(), false, C, true);
  TSize Two = DrawTextHelper().CalcTextSize("Hello World", R, C->GetFont(), true, C, true);
  EXPECT_EQ(Two.cy, 2 * One.cy);
  // The rectangle is 60 wide and a margin of 2 on each side leaves 56 for the lines.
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
  // Aligned to the bottom, the lines would begin above y 40 because the rectangle is only 10 high.
  // The block is held at the top edge and runs over the bottom instead, so the start of the text
  // stays visible.
  EXPECT_GE(Ink().Top, 40);
  EXPECT_GT(Ink().Bottom, 50);
}

TEST_F(CellText, LineFeedMakesSingleLineTextMultiLine) {
  DrawTextHelper().DrawText(C, {20, 10, 180, 110}, 0, 0, "first\nsecond", haRight, vaTop, false);
  auto Lines = InkRowRuns(B, {0, 0, 200, 120}, clWhite);
  // Wrapping is off, so the second line comes from the line feed alone.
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
  // At 600 pixels per inch a character of 9 points is 75 pixels wide, so the text fits on one line
  // of 300 with wrapping on as well. That keeps the heights comparable with the screen's.
  const TRect R{0, 0, 300, 0};
  for (bool Wrap : {false, true}) {
    TSize OnPreview = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, Preview, true);
    TSize OnPrinter = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, &Printer, true);
    TSize OnScreen = DrawTextHelper().CalcTextSize("国 国", R, &Font, Wrap, nullptr, true);
    EXPECT_EQ(OnPreview, OnPrinter) << Wrap;
    // The expected ratio is 6.25. The tolerance is wide because a screen line is only a few pixels
    // high and rounding it to whole pixels moves the ratio noticeably.
    EXPECT_NEAR(double(OnPrinter.cy) / OnScreen.cy, 600.0 / 96, 1.0) << Wrap;
  }
}

TEST_F(CellText, CalcTextSizeOfEmptyAndOneLineText) {
  EXPECT_EQ(DrawTextHelper().CalcTextSize("", {0, 0, 50, 50}, C->GetFont(), false, C, true),
            TSize());
  EXPECT_EQ(DrawTextHelper().CalcTextSize("", {0, 0, 50, 50}, C->GetFont(), true), TSize());
  TSize S = DrawTextHelper().CalcTextSize("Hello", {0, 0, 50, 50}, C->GetFont(), false, C, true);
  // The 4 is the margin of 2 pixels on both sides.
  EXPECT_EQ(S.cx, C->TextWidth("Hello") + 4);
  EXPECT_EQ(S.cy, C->TextHeight("Hello"));
  // Without the last argument the width is not reported and cx stays 0; callers that need it have
  // to pass true.
  EXPECT_EQ(DrawTextHelper().CalcTextSize("Hello", {0, 0, 50, 50}, C->GetFont(), false).cx, 0);
  // The height has to be a whole number of lines, so the remainder is 0 whatever the font's line
  // height is.
  EXPECT_EQ(DrawTextHelper().CalcTextHeight("a b c d e f g h", {0, 0, 20, 0}, C->GetFont(), true) %
                C->TextHeight("a"),
            0);
  EXPECT_GT(DrawTextHelper().CalcTextHeight("a b c d e f g h", {0, 0, 20, 0}, C->GetFont(), true),
            2 * C->TextHeight("a"));
}

TEST_F(CellText, ChineseTextWrapsBetweenCharacters) {
  // There is no space to break at, so reaching three lines means breaking between characters. The
  // rectangle's height of 0 does not limit the result.
  TSize S = DrawTextHelper().CalcTextSize("合计金额合计金额合计金额", {0, 0, 60, 0}, C->GetFont(),
                                          true, C, true);
  EXPECT_GE(S.cy, 3 * C->TextHeight("合"));
  EXPECT_LE(S.cx, 58);
}

TEST(TwipsConversion, MultipliesThenDivides) {
  EXPECT_EQ(TQdDrawTextHelper::PixelsToTwips(96, 96), 1440);
  // Dividing first would give 600 / 1440 = 0 in whole numbers, so the product has to come first.
  EXPECT_EQ(TQdDrawTextHelper::TwipsToPixels(1440, 600), 600);
  EXPECT_EQ(TQdDrawTextHelper::PixelsToTwips(TRect(1, 2, 3, 4), 1440), TRect(1, 2, 3, 4));
  // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, and each edge is converted by itself.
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
  // Wrapping is on but the text fits on one line, so a single line is centred around x 100, y 60.
  WriteText(C, R, 0, 0, "one two", gaCenterCenter, true);
  TRect Centre = Ink();
  EXPECT_NEAR((Centre.Left + Centre.Right) / 2.0, 100, 2);
  EXPECT_NEAR((Centre.Top + Centre.Bottom) / 2.0, 60, 3);

  Clear(B);
  WriteText(C, R, 5, 3, "one", gaTopLeft, false);
  // The left edge at 10, the offset of 5 and the margin of 2 make 17. The top is 10 + 3 = 13, with
  // no margin added.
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
  // Without a vertical alignment the result is centred vertically.
  EXPECT_EQ(MapGridTextAlign(taRightJustify), gaCenterRight);
  // Counts through the enumerators as integers, so the alignments must stay contiguous from
  // gaTopLeft to gaBottomRight. Splitting each into its two parts and joining them again must give
  // the same value.
  for (int A = gaTopLeft; A <= gaBottomRight; ++A) {
    auto G = static_cast<TGridTextAlign>(A);
    EXPECT_EQ(MapGridTextAlign(MapAlignment(G), MapVerticalAlignment(G)), G);
  }
}

} // namespace
} // namespace orvi
