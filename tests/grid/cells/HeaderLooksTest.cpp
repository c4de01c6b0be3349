// The header cells painted off screen and printed at 600 dpi, checked at pixels computed
// from the grid's geometry: numbering, the marks of the selection, every FixedCellFrame,
// the XP, cool and classical looks, and the band fill.
#include "tests/grid/control/PixelProbe.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/GridPrintRange.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

using test::CountColor;
using test::InkBounds;

const TColor Face = ColorToRGB(clBtnFace);
const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor DarkShadow = ColorToRGB(cl3DDkShadow);
const TColor Highlight = MakeSelectedColor(nullptr, TVkProFixedCell::HeaderHighlight, 55);

TColor Inverted(TColor C) {
  C = ColorToRGB(C);
  return RGB(255 - GetRValue(C), 255 - GetGValue(C), 255 - GetBValue(C));
}

class HeaderLooks : public ::testing::Test {
protected:
  TOrviGrid Grid;
  TBitmap B{500, 260};
  void SetUp() override {
    Grid.SetBounds(0, 0, 500, 260);
    Grid.SetColCount(6);
    Grid.SetRowCount(10);
    Grid.GetSelection()->SetVisible(false);
  }
  void Paint() {
    test::Clear(B, clFuchsia);
    Grid.PaintTo(B.GetCanvas(), 0, 0);
  }
  void UseLook(TClass Look) { Grid.GetCellClassManager()->SetDefaultFixedCellClass(Look); }
  // The rectangle a header cell draws in: inside its leading lines up to the next cell's.
  TRect Inside(int32_t Col, int32_t Row) const {
    return {Grid.CalcLeft(Col) + 1, Grid.CalcTop(Row) + 1, Grid.CalcLeft(Col + 1),
            Grid.CalcTop(Row + 1)};
  }
  // That rectangle reaching the grid's outer edge in row 0 and column 0.
  TRect Outer(int32_t Col, int32_t Row) const {
    TRect R = Inside(Col, Row);
    if (Col == 0) --R.Left;
    if (Row == 0) --R.Top;
    return R;
  }
  int32_t MidY(const TRect& R) const { return (R.Top + R.Bottom) / 2; }
  TColor At(int32_t X, int32_t Y) { return B.GetPixel(X, Y); }
};

TEST_F(HeaderLooks, TheDefaultHeaderIsThePlainLookAndTheLooksAreFoundByName) {
  EXPECT_EQ(Grid.GetCells(0, 0)->ClassType(), TVkProFixedCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(3, 0)->ClassType(), TVkProFixedCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(0, 3)->ClassType(), TVkProFixedCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(3, 3)->ClassType(), TVkProEditCell::StaticClass());
  TCellClassManager* M = Grid.GetCellClassManager();
  for (const char* Name : {"TVkProFixedCell", "TVkFixedCellXP"}) {
    SCOPED_TRACE(Name);
    M->SetClassName(2, 0, Name);
    EXPECT_EQ(Grid.GetCells(2, 0)->ClassName(), Name);
  }
  UseLook(TQdCoolFixedCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(0, 3)->ClassType(), TQdCoolFixedCell::StaticClass());
  UseLook(nullptr);
  EXPECT_EQ(Grid.GetCells(0, 3)->ClassType(), TVkProFixedCell::StaticClass());
  // The column's name stays in its header.
  Grid.GetCells(4, 5)->SetColName("Price");
  EXPECT_EQ(Grid.GetCells(4, 0)->GetColName(), "Price");
  EXPECT_EQ(Grid.GetCells(4, 7)->GetColName(), "Price");
}

TEST_F(HeaderLooks, EmptyHeadersNumberTheDataColumnsAndRows) {
  struct Case {
    const char* Name;
    int32_t FixedCols, FixedRows, RowFirstNo, ColFirstNo;
    bool RowNo, ColNo;
    TPoint At;
    const char* Text;
  } Cases[] = {
      {"above data column 4", 1, 1, 1, 1, true, true, {4, 0}, "4"},
      {"beside data row 3", 1, 1, 1, 1, true, true, {0, 3}, "3"},
      {"the corner", 1, 1, 1, 1, true, true, {0, 0}, ""},
      {"columns counted from 0", 1, 1, 0, 1, true, true, {4, 0}, "3"},
      {"rows counted from 10", 1, 1, 1, 10, true, true, {0, 3}, "12"},
      {"two header columns: the last one numbers", 2, 1, 1, 1, true, true, {1, 3}, "3"},
      {"two header columns: the first stays empty", 2, 1, 1, 1, true, true, {0, 3}, ""},
      {"two header columns: the first data column", 2, 1, 1, 1, true, true, {2, 0}, "1"},
      {"two header rows: the upper stays empty", 1, 2, 1, 1, true, true, {3, 0}, ""},
      {"two header rows: the lower numbers", 1, 2, 1, 1, true, true, {3, 1}, "3"},
      {"without goFixedRowShowNo", 1, 1, 1, 1, false, true, {4, 0}, ""},
      {"without goFixedColShowNo", 1, 1, 1, 1, true, false, {0, 3}, ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    G.SetColCount(8);
    G.SetRowCount(8);
    G.SetFixedColCount(C.FixedCols);
    G.SetFixedRowCount(C.FixedRows);
    G.SetFixedRowFirstNo(C.RowFirstNo);
    G.SetFixedColFirstNo(C.ColFirstNo);
    TGridOptions Options = G.GetOptions();
    Options = C.RowNo ? Options + TGridOptions{goFixedRowShowNo}
                      : Options - TGridOptions{goFixedRowShowNo};
    Options = C.ColNo ? Options + TGridOptions{goFixedColShowNo}
                      : Options - TGridOptions{goFixedColShowNo};
    G.SetOptions(Options);
    auto* Header = dynamic_cast<TVkProFixedCell*>(G.GetCells(C.At.X, C.At.Y));
    ASSERT_NE(Header, nullptr);
    EXPECT_EQ(Header->GetDisplayText(C.At), C.Text);
  }
  // Both first numbers are published, 1 by default (not stored).
  for (const char* Name : {"FixedRowFirstNo", "FixedColFirstNo"}) {
    SCOPED_TRACE(Name);
    const TPropInfo* Info = GetPropInfo(&Grid, Name);
    ASSERT_NE(Info, nullptr);
    EXPECT_TRUE(Info->IsDefaultValue(Grid));
    EXPECT_EQ(GetPropValue(&Grid, Name).AsInteger(), 1);
  }
  SetPropValue(&Grid, "FixedColFirstNo", Variant(0));
  EXPECT_EQ(Grid.GetFixedColFirstNo(), 0);
  EXPECT_EQ(dynamic_cast<TVkProFixedCell*>(Grid.GetCells(0, 5))->GetDisplayText({0, 5}), "4");
  SetPropValue(&Grid, "FixedColFirstNo", Variant(1));
  // A header's own text wins; what shows is what is drawn.
  Grid.SetTexts(2, 0, "Name");
  std::vector<std::pair<TPoint, std::string>> Drawn;
  Grid.OnDrawCellText = [&](TObject*, TCanvas*, const TRect&, TPoint Coord, const std::string& Text,
                            bool&) {
    Drawn.push_back({Coord, Text});
  };
  Paint();
  auto TextAt = [&](TPoint P) {
    for (auto& D : Drawn)
      if (D.first == P) return D.second;
    return std::string("(none)");
  };
  EXPECT_EQ(TextAt({2, 0}), "Name");
  EXPECT_EQ(TextAt({4, 0}), "4");
  EXPECT_EQ(TextAt({0, 5}), "5");
  EXPECT_EQ(TextAt({0, 0}), "(none)");
  EXPECT_EQ(Grid.GetTexts(4, 0), ""); // the number is shown, not stored
}

TEST_F(HeaderLooks, PlainHeadersOverTheSelectionAreHighlightedAndWholeLinesInverted) {
  Grid.SetFixedCellFrame(frNone);
  Grid.SelectRangle(2, 3, 2, 5); // column 2, rows 3 to 5
  Paint();
  for (int32_t Row = 2; Row <= 6; ++Row) {
    SCOPED_TRACE(Row);
    TRect R = Outer(0, Row);
    bool Marked = Row >= 3 && Row <= 5;
    EXPECT_EQ(At(R.Left + 2, R.Top + 2), Marked ? Highlight : Face);
    EXPECT_EQ(At(R.Right, MidY(R)), Marked ? TVkProFixedCell::HighlightEdge : Shadow);
    EXPECT_EQ(At(R.Left + 2, R.Bottom), Marked ? TVkProFixedCell::HighlightEdge : Shadow);
  }
  for (int32_t Col = 1; Col <= 3; ++Col) {
    SCOPED_TRACE(Col);
    TRect R = Outer(Col, 0);
    EXPECT_EQ(At(R.Left + 2, R.Top + 2), Col == 2 ? Highlight : Face);
  }
  // Whole rows: their headers invert, all but the edge on the right; the column headers
  // stay highlighted without inverting.
  Grid.GetSelection()->SelectRow(3, 5);
  ASSERT_EQ(Grid.GetSelection()->GetSelectType(), stRow);
  Paint();
  TRect R = Outer(0, 4);
  EXPECT_EQ(At(R.Left + 2, R.Top + 2), Inverted(Highlight));
  EXPECT_EQ(At(R.Left + 2, R.Bottom), Inverted(TVkProFixedCell::HighlightEdge));
  EXPECT_EQ(At(R.Right, MidY(R)), TVkProFixedCell::HighlightEdge);
  EXPECT_EQ(At(R.Right - 1, MidY(R)), Highlight);
  EXPECT_EQ(At(Outer(0, 2).Left + 2, Outer(0, 2).Top + 2), Face);
  for (int32_t Col = 1; Col <= 5; ++Col)
    EXPECT_EQ(At(Outer(Col, 0).Left + 2, Outer(Col, 0).Top + 2), Highlight) << Col;
  // Whole columns invert the column headers the same way, along the bottom.
  Grid.GetSelection()->SelectCol(4, 4);
  Paint();
  R = Outer(4, 0);
  EXPECT_EQ(At(R.Left + 2, R.Top + 2), Inverted(Highlight));
  EXPECT_EQ(At(R.Right, R.Top + 2), Inverted(TVkProFixedCell::HighlightEdge));
  EXPECT_EQ(At(R.Left + 2, R.Bottom), TVkProFixedCell::HighlightEdge);
}

TEST_F(HeaderLooks, AMergedHeaderIsHighlightedWhenTheSelectionMeetsAnyOfItsRows) {
  Grid.SetFixedCellFrame(frNone);
  Grid.Merge(0, 2, 0, 4);
  Grid.SelectRangle(1, 4, 1, 4);
  Paint();
  EXPECT_EQ(At(2, Grid.CalcTop(2) + 3), Highlight);
  EXPECT_EQ(At(2, Grid.CalcTop(5) - 2), Highlight);
  EXPECT_EQ(At(2, Grid.CalcTop(5) + 3), Face);
  Grid.SelectRangle(1, 5, 1, 5);
  Paint();
  EXPECT_EQ(At(2, Grid.CalcTop(2) + 3), Face);
}

TEST_F(HeaderLooks, WithAGradientASelectedHeaderShadesTheHighlightAndNeverWraps) {
  Grid.SetRowHeights(3, 60);
  TQdCell* Header = Grid.GetCells(0, 3);
  Header->SetText("aa bb cc dd");
  Header->GetStyle()->SetWrapText(true);
  Grid.SelectRangle(1, 3, 1, 3);
  TRect R = Outer(0, 3);
  // Runs of rows of R holding text (dark on the orange highlight): one per line of text.
  auto TextLines = [&] {
    std::vector<std::pair<int32_t, int32_t>> Runs;
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y) {
      bool Dark = false;
      for (int32_t X = R.Left; X < R.Right && !Dark; ++X) Dark = GetRValue(At(X, Y)) < 100;
      if (!Dark) continue;
      if (!Runs.empty() && Runs.back().second == Y - 1)
        Runs.back().second = Y;
      else
        Runs.push_back({Y, Y});
    }
    return Runs.size();
  };
  Paint();
  EXPECT_GE(TextLines(), 2u); // wrapped in the flat highlight
  EXPECT_EQ(At(R.Left + 1, R.Top + 1), Highlight);
  Grid.GetFixedCellStyle()->SetShowGradient(true);
  Paint();
  EXPECT_EQ(TextLines(), 1u);
  TQdFixedCellStyle* Fixed = Grid.GetFixedCellStyle();
  TColor Top =
      MakeSelectedColor(nullptr, TVkProFixedCell::HeaderHighlight, Fixed->GetGradientStart());
  TColor Bottom =
      MakeSelectedColor(nullptr, TVkProFixedCell::HeaderHighlight, Fixed->GetGradientStop());
  EXPECT_EQ(At(R.Left + 1, R.Top), Top);
  TColor End = At(R.Left + 1, R.Bottom - 1);
  EXPECT_NEAR(GetGValue(End), GetGValue(Bottom), 2);
  EXPECT_NEAR(GetBValue(End), GetBValue(Bottom), 4);
}

TEST_F(HeaderLooks, EveryFrameDrawsItsRingsInsideAnUnselectedHeader) {
  struct Case {
    TGridFrame Frame;
    TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
  } Cases[] = {
      {frNone, Face, Face, Face, Face},
      {frFlatUp, Light, Shadow, Face, Face},
      {frFlatDown, Shadow, Light, Face, Face},
      {frDeepUp, Light, DarkShadow, Light, Shadow},
      {frDeepDown, DarkShadow, Light, Shadow, Light},
      {frBevelUp, Light, Shadow, Shadow, Light},
      {frBevelDown, Shadow, Light, Light, Shadow},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(GridFrameInfo().Name(C.Frame));
    Grid.SetFixedCellFrame(C.Frame);
    Paint();
    for (TPoint Cell : {TPoint{3, 0}, TPoint{0, 6}}) {
      SCOPED_TRACE(Cell.X);
      TRect R = Outer(Cell.X, Cell.Y);
      int32_t Y = MidY(R), X = R.Left + 5;
      EXPECT_EQ(At(R.Left, Y), C.OuterTopLeft);
      EXPECT_EQ(At(X, R.Top), C.OuterTopLeft);
      EXPECT_EQ(At(R.Right - 1, Y), C.OuterBottomRight);
      EXPECT_EQ(At(X, R.Bottom - 1), C.OuterBottomRight);
      EXPECT_EQ(At(R.Left + 1, Y), C.InnerTopLeft);
      EXPECT_EQ(At(X, R.Top + 1), C.InnerTopLeft);
      EXPECT_EQ(At(R.Right - 2, Y), C.InnerBottomRight);
      EXPECT_EQ(At(X, R.Bottom - 2), C.InnerBottomRight);
      EXPECT_EQ(At(R.Left + 2, Y), Face);
      // The grid's lines stay.
      EXPECT_EQ(At(R.Right, Y), Shadow);
    }
  }
  // A selected header shows its highlight instead.
  Grid.SelectRangle(3, 2, 3, 2);
  Paint();
  EXPECT_EQ(At(Outer(3, 0).Left, MidY(Outer(3, 0))), Highlight);
}

TEST_F(HeaderLooks, XPHeadersAreFlatWithASeparatorAndABandAndMarkOnlyTheRows) {
  UseLook(TVkFixedCellXP::StaticClass());
  Grid.SelectRangle(2, 3, 2, 3);
  Paint();
  const TColor Band[3] = {RGB(226, 222, 205), RGB(214, 210, 194), RGB(203, 199, 184)};
  for (int32_t Col : {1, 2, 5}) {
    SCOPED_TRACE(Col);
    TRect R = Outer(Col, 0);
    bool Last = Col == 5;
    EXPECT_EQ(At(R.Left + 3, R.Top + 2), Face); // no highlight over the selected column
    EXPECT_EQ(At(R.Left - 1, R.Top + 2), Face); // over the line on the left
    EXPECT_EQ(At(R.Right - 2, MidY(R)), Last ? Face : TVkFixedCellXP::Separator);
    EXPECT_EQ(At(R.Right - 1, MidY(R)), Last ? Face : clWhite);
    EXPECT_EQ(At(R.Right - 2, R.Top + 2), Face); // the separator starts 3 pixels down
    for (int32_t I = 0; I < 3; ++I) {
      EXPECT_EQ(At(R.Left + 3, R.Bottom - 2 + I), Band[I]) << I;
      EXPECT_EQ(At(R.Right, R.Bottom - 2 + I), Last ? Shadow : Band[I]) << I;
    }
  }
  TRect R = Outer(0, 3);
  EXPECT_EQ(At(R.Left + 2, R.Top + 2), Highlight);
  EXPECT_EQ(At(R.Right, MidY(R)), TVkProFixedCell::HighlightEdge);
  EXPECT_EQ(At(R.Left + 1, R.Bottom), TVkProFixedCell::HighlightEdge);
  EXPECT_EQ(At(R.Left, R.Bottom), Shadow); // the XP edge stops short of the left
  EXPECT_EQ(At(Outer(0, 4).Left + 2, Outer(0, 4).Top + 2), Face);
  Grid.GetSelection()->SelectRow(3, 3);
  Paint();
  EXPECT_EQ(At(R.Left + 2, R.Top + 2), Inverted(Highlight));
}

TEST_F(HeaderLooks, CoolHeadersFillBandsInsideRaisedEdgesAndClassicalOnesKeepTheBackground) {
  UseLook(TQdCoolFixedCell::StaticClass());
  Paint();
  const TColor Top = TQdCoolFixedCell::GradientTop, Bottom = TQdCoolFixedCell::GradientBottom;
  const TColor Frame = TQdCoolFixedCell::FrameShadow;
  // A column header: light on the left, fill one pixel further right, shadow right and below.
  TRect C = Inside(2, 0);
  EXPECT_EQ(At(C.Left, MidY(C)), Light);
  EXPECT_EQ(At(C.Left + 1, C.Top), Top);
  EXPECT_EQ(At(C.Left + 3, 0), Face); // the fill starts inside the rectangle
  TColor Last = At(C.Left + 3, C.Bottom - 1);
  int32_t Rows = C.Height();
  EXPECT_EQ(GetRValue(Last),
            GetRValue(Top) + Round(19 * double(GetRValue(Bottom) - GetRValue(Top)) / 20));
  EXPECT_LE(Rows, 20 * 2);
  EXPECT_EQ(At(C.Right, MidY(C)), Frame);
  EXPECT_EQ(At(C.Left + 3, C.Bottom), Frame);
  EXPECT_EQ(At(C.Left - 1, C.Bottom), Frame);
  // A row header: light along the top and down the left edge, fill one pixel lower.
  TRect R = Inside(0, 4);
  EXPECT_EQ(At(R.Left - 1, MidY(R)), Light);
  EXPECT_EQ(At(R.Left + 3, R.Top), Light);
  EXPECT_EQ(At(R.Left + 3, R.Top + 1), Top);
  EXPECT_EQ(At(R.Right, MidY(R)), Frame);

  UseLook(TQdClassicalFixedCell::StaticClass());
  Paint();
  EXPECT_EQ(At(C.Left, MidY(C)), Light);
  EXPECT_EQ(At(C.Left + 3, C.Top + 2), Face);
  EXPECT_EQ(At(C.Right, MidY(C)), Frame);
  EXPECT_EQ(At(R.Left + 3, R.Top), Light);
  EXPECT_EQ(At(R.Left + 3, R.Top + 2), Face);
  EXPECT_EQ(At(R.Left + 3, R.Bottom), Frame);
}

TEST(PaintBands, BandsOverlapByAPixelRoundHalvesToEvenAndStopAtTheBottom) {
  TBitmap B(30, 60);
  auto Red = [&](int32_t Y) { return GetRValue(B.GetPixel(5, Y)); };
  // 40 rows in 20 steps: a band every 2 rows, 3 tall, the next one over its last row.
  test::Clear(B, clWhite);
  PaintBands(B.GetCanvas(), RGB(0, 0, 0), RGB(200, 0, 0), false, {0, 10, 30, 50}, 20);
  for (int32_t I = 0; I < 20; ++I) {
    EXPECT_EQ(Red(10 + 2 * I), 10 * I) << I;
    EXPECT_EQ(Red(11 + 2 * I), 10 * I) << I;
  }
  EXPECT_EQ(B.GetPixel(5, 50), clWhite); // the last band ends at the bottom
  EXPECT_EQ(B.GetPixel(5, 9), clWhite);
  // 41 rows: band 10 starts at Round(20.5) = 20 and band 11 at Round(22.55) = 23, so
  // band 10's third row leaves no gap.
  test::Clear(B, clWhite);
  PaintBands(B.GetCanvas(), RGB(0, 0, 0), RGB(200, 0, 0), false, {0, 0, 30, 41}, 20);
  EXPECT_EQ(Red(20), 100);
  EXPECT_EQ(Red(22), 100);
  EXPECT_EQ(Red(23), 110);
  EXPECT_EQ(CountColor(B, {0, 0, 30, 41}, clWhite), 0);
  EXPECT_EQ(B.GetPixel(5, 41), clWhite);
  // Across, and 0 steps as one band.
  test::Clear(B, clWhite);
  PaintBands(B.GetCanvas(), clBlue, clRed, true, {2, 2, 12, 4}, 0);
  EXPECT_EQ(CountColor(B, {2, 2, 12, 4}, clBlue), 20);
  EXPECT_EQ(CountColor(B, {0, 0, 30, 60}, clBlue), 20);
  PaintBands(B.GetCanvas(), clRed, clRed, true, {2, 2, 2, 4}, 5); // empty: nothing
  EXPECT_EQ(CountColor(B, {0, 0, 30, 60}, clRed), 0);
}

// At 600 dpi a header prints its caption alone, scaled with the paper: the look's marks
// of the selection and of the mouse stay on the screen.
TEST(HeaderPrinting, AtSixHundredDpiAnXPHeaderPrintsItsNumberAloneInThePapersFont) {
  constexpr int32_t Screen = 96, Ppi = 600;
  SetScreenPixelsPerInch(Screen);
  TOrviGrid Grid;
  Grid.SetColCount(4);
  Grid.SetRowCount(4);
  Grid.GetCellClassManager()->SetDefaultFixedCellClass(TVkFixedCellXP::StaticClass());
  Grid.GetSelection()->SelectRow(2, 2);
  TMessage Enter;
  Enter.Msg = CM_MOUSEENTER;
  Grid.GetCells(2, 0)->WndProc(Enter);
  ASSERT_TRUE(dynamic_cast<TVkFixedCellXP*>(Grid.GetCells(2, 0))->GetHovered());
  std::vector<std::pair<TPoint, int32_t>> Drawn; // position and font height
  Grid.OnDrawCellText = [&](TObject*, TCanvas* Canvas, const TRect&, TPoint Coord,
                            const std::string& Text, bool&) {
    Drawn.push_back({Coord, Canvas->GetFont()->GetHeight()});
  };
  std::vector<int32_t> ColPos{0}, RowPos{0};
  for (int32_t C = 0; C < 3; ++C)
    ColPos.push_back(ColPos.back() + MulDiv(Grid.GetColWidths(C), Ppi, Screen));
  for (int32_t R = 0; R < 3; ++R)
    RowPos.push_back(RowPos.back() + MulDiv(Grid.GetRowHeights(R), Ppi, Screen));
  TBitmap Page(ColPos.back() + 10, RowPos.back() + 10);
  Page.GetCanvas()->SetPixelsPerInch(Ppi);
  test::Clear(Page, clWhite);
  TQdPrintRange Range{0, 0, 3, 3, 0, 0};
  TGridPrintRangeInfo Info{Page.GetCanvas(), &Range, ColPos.data(), RowPos.data(), 0, Screen, Ppi};
  Grid.Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Info));

  const int32_t Height = -static_cast<int32_t>(Round(9.0 * Ppi / 72));
  std::vector<std::pair<TPoint, int32_t>> Expected{
      {{1, 0}, Height}, {{2, 0}, Height}, {{0, 1}, Height}, {{0, 2}, Height}};
  EXPECT_EQ(Drawn, Expected);
  // Nothing of the hovered header's fill and band, nor of the selected row's highlight.
  TRect Whole{0, 0, Page.GetWidth(), Page.GetHeight()};
  for (TColor C : {Highlight, Inverted(Highlight), TVkProFixedCell::HighlightEdge,
                   TVkFixedCellXP::Separator, RGB(249, 169, 0), Face})
    EXPECT_EQ(CountColor(Page, Whole, C), 0) << C;
  // The number sits in the middle of its page cell, as tall as the paper's font makes it.
  TRect Cell{ColPos[2], RowPos[0], ColPos[3], RowPos[1]};
  TRect Ink = InkBounds(Page, Cell, clWhite);
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_NEAR((Ink.Left + Ink.Right) / 2, (Cell.Left + Cell.Right) / 2, MulDiv(2, Ppi, Screen));
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2, (Cell.Top + Cell.Bottom) / 2, MulDiv(3, Ppi, Screen));
  EXPECT_GT(Ink.Height(), MulDiv(5, Ppi, Screen));
}

} // namespace
} // namespace orvi
