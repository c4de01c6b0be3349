// Chart cells in a shown data grid: made by AddChart, filled from a range of the grid,
// following values typed into the range, and printed at a printer's resolution.
#include "grid/chart/Qdcharts.h"

#include "grid/control/GridPrintRange.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "tests/grid/control/GridForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvi;

namespace {

// A data grid of figures: the categories in row 5 (columns 2 .. 4), series titles in
// column 1, values in rows 6 and 7; a chart merged over (1, 1) .. (4, 3).
struct ChartForm : test::GridFormOf<TOrviDataGrid> {
  TQdBaseChart* Chart = nullptr;
  ChartForm() : GridFormOf(600, 400) {
    Grid->SetColCount(8);
    Grid->SetRowCount(12);
    Grid->SetDefaultColWidth(70);
    for (int32_t R = 1; R <= 3; ++R) Grid->SetRowHeights(R, 70); // room for the chart
    const char* Months[] = {"一月", "二月", "三月"};
    for (int32_t C = 2; C <= 4; ++C) Grid->SetTexts(C, 5, Months[C - 2]);
    Grid->SetTexts(1, 6, "北京");
    Grid->SetTexts(1, 7, "上海");
    const double Values[2][3] = {{3, 7, 5}, {4, 2, 6}};
    for (int32_t R = 0; R < 2; ++R)
      for (int32_t C = 0; C < 3; ++C) Grid->GetCells(C + 2, R + 6)->SetAsFloat(Values[R][C]);
    Chart = dynamic_cast<TQdBaseChart*>(Grid->AddChart(1, 1, 4, 3));
    Chart->SetDataSouce(2, 6, 4, 7);
  }
  double Value(int32_t Series, int32_t Index) const {
    return Chart->GetSeriesItems(Series)->GetValues(Index);
  }
  // Types Text into the cell and presses Enter, as a user would.
  void TypeInto(int32_t Col, int32_t Row, const QString& Text) {
    Focus();
    Grid->GetSelection()->SetCurrent({Col, Row});
    Grid->ActivateCell(Grid->GetCells(Col, Row));
    Type(Text);
    Key(Qt::Key_Return);
    Application()->ProcessMessages();
  }
};

} // namespace

TEST(ChartCell, AddChartMergesAChartCellFilledFromItsRange) {
  ChartForm F;
  ASSERT_NE(F.Chart, nullptr);
  EXPECT_TRUE(F.Chart->InheritsFrom(TQdChart::StaticClass()));
  EXPECT_EQ(F.Grid->GetMergedCellRanges(0), TRect(1, 1, 4, 3));
  EXPECT_EQ(F.Grid->GetChartCount(), 1);
  ASSERT_EQ(F.Chart->GetSeriesCount(), 2);
  EXPECT_EQ(F.Chart->GetSeriesItems(0)->GetName(), "北京");
  EXPECT_EQ(F.Chart->GetSeriesItems(1)->GetName(), "上海");
  EXPECT_EQ(F.Value(0, 1), 7);
  EXPECT_EQ(F.Value(1, 2), 6);
  TQdAxisItems* Categories = F.Chart->GetBottomAxis()->GetItems();
  ASSERT_EQ(Categories->Count(), 3);
  EXPECT_EQ(Categories->GetItems(2)->Text, "三月");
  for (int32_t I = 0; I < 2; ++I) {
    TColor C = F.Chart->GetSeriesItems(I)->GetColor();
    EXPECT_LE(C & 0xFF, 254u);
    EXPECT_LE((C >> 8) & 0xFF, 254u);
    EXPECT_LE((C >> 16) & 0xFF, 254u);
  }
  EXPECT_EQ(F.Chart->AddBarSeries()->GetName(), "aaa");
}

// Categories come from the row above only when one of its cells holds text; then every
// cell of it counts, empty ones too.
TEST(ChartCell, TheRowAboveGivesCategoriesOnlyWhenItHoldsText) {
  ChartForm F;
  for (int32_t C = 2; C <= 4; ++C) F.Grid->GetCells(C, 5)->Clear();
  F.Chart->SetDataSouce(2, 6, 4, 7);
  EXPECT_EQ(F.Chart->GetBottomAxis()->GetItems()->Count(), 0);
  F.Grid->SetTexts(3, 5, "Q2");
  F.Chart->SetDataSouce(2, 6, 4, 7);
  ASSERT_EQ(F.Chart->GetBottomAxis()->GetItems()->Count(), 3);
  EXPECT_EQ(F.Chart->GetBottomAxis()->GetItems()->GetItems(0)->Text, "");
  // A range at row and column 0 has neither titles nor categories.
  F.Grid->SetTexts(0, 0, "7");
  F.Chart->SetDataSouce(0, 0, 1, 0);
  EXPECT_EQ(F.Chart->GetSeriesItems(0)->GetName(), "Series1");
  EXPECT_EQ(F.Value(0, 0), 7);
}

TEST(ChartCell, AnInvertedRangeRaisesAndKeepsTheChart) {
  ChartForm F;
  struct Case {
    int32_t L, T, R, B;
  } Cases[] = {{4, 6, 2, 7}, {2, 7, 4, 6}};
  for (const Case& C : Cases) {
    try {
      F.Chart->SetDataSouce(C.L, C.T, C.R, C.B);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), "范围不正确");
    }
    EXPECT_EQ(F.Chart->GetSeriesCount(), 2);
    EXPECT_EQ(F.Chart->GetDataRange(), TRect(2, 6, 4, 7));
  }
}

// Values typed into the range reach their series, titles the legend, category texts the
// axis; the corner and cells beyond the extended range change nothing, and a word
// counts 0.
TEST(ChartCell, FollowsWhatIsTypedIntoItsRange) {
  ChartForm F;
  struct Case {
    int32_t Col, Row;
    const char* Typed;
    double V00, V01; // series 0, values 0 and 1 afterwards
    const char* Title0;
    const char* Category1;
  } Cases[] = {
      {3, 6, "9", 3, 9, "北京", "二月"},
      {2, 6, "abc", 0, 9, "北京", "二月"}, // text in a value cell: 0
      {1, 6, "Beijing", 0, 9, "Beijing", "二月"},
      {3, 5, "Feb", 0, 9, "Beijing", "Feb"},
      {1, 5, "corner", 0, 9, "Beijing", "Feb"}, // feeds nothing
      {5, 6, "77", 0, 9, "Beijing", "Feb"},     // beyond the range
      {3, 8, "55", 0, 9, "Beijing", "Feb"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    F.TypeInto(C.Col, C.Row, C.Typed);
    EXPECT_EQ(F.Grid->GetTexts(C.Col, C.Row), C.Typed);
    EXPECT_EQ(F.Value(0, 0), C.V00);
    EXPECT_EQ(F.Value(0, 1), C.V01);
    EXPECT_EQ(F.Chart->GetSeriesItems(0)->GetName(), C.Title0);
    EXPECT_EQ(F.Chart->GetBottomAxis()->GetItems()->GetItems(1)->Text, C.Category1);
  }
}

// The next paint shows a changed value: the bar of 9 rises to the plot's margin.
TEST(ChartCell, AChangedValueChangesItsBarAtTheNextPaint) {
  ChartForm F;
  TBitmap Before(600, 400), After(600, 400);
  F.Grid->PaintTo(Before.GetCanvas(), 0, 0);
  F.Grid->GetCells(4, 6)->SetAsFloat(20);
  F.Grid->PaintTo(After.GetCanvas(), 0, 0);
  TQdChartView* View = F.Chart->GetChart();
  // View positions are the cell's client coordinates in the grid's window.
  const int32_t X = View->HorzAxis()->CalcValuePos(2) - View->GetBarWidth() / 2 + 2;
  const int32_t Top = View->VertAxis()->AxisRect.Top + 30 + 2;
  EXPECT_NE(Before.GetPixel(X, Top), After.GetPixel(X, Top));
  EXPECT_EQ(After.GetPixel(X, Top), F.Chart->GetSeriesItems(0)->GetColor());
}

TEST(ChartCell, ForgetsASourceGridThatIsFreed) {
  ChartForm F;
  auto Other = std::make_unique<TOrviDataGrid>();
  Other->SetColCount(4);
  Other->SetRowCount(4);
  Other->GetCells(1, 1)->SetAsFloat(8);
  F.Chart->SetDataSouce(1, 1, 1, 1, Other.get());
  EXPECT_EQ(F.Chart->GetSourceGrid(), Other.get());
  EXPECT_EQ(F.Value(0, 0), 8);
  Other.reset();
  EXPECT_EQ(F.Chart->GetSourceGrid(), nullptr);
  F.Grid->SetTexts(2, 6, "3"); // no source: nothing follows, nothing breaks
  F.Chart->LoadCellsByRow();
  EXPECT_EQ(F.Chart->GetSeriesCount(), 0);
}

// At 600 pixels per inch the fixed sizes scale (the 50-pixel value band is 313 pixels)
// while the tick lengths stay 5 and 6.
TEST(ChartCell, PrintsWithItsFixedSizesScaledToThePaper) {
  ChartForm F;
  constexpr int32_t Ppi = 600;
  const int32_t W = MulDiv(4 * 70, Ppi, 96), H = MulDiv(3 * 70, Ppi, 96);
  std::vector<int32_t> ColPos{0}, RowPos{0};
  for (int I = 0; I < 4; ++I) ColPos.push_back(ColPos.back() + W / 4);
  for (int I = 0; I < 3; ++I) RowPos.push_back(RowPos.back() + H / 3);
  TBitmap Page(ColPos.back() + 4, RowPos.back() + 4);
  Page.GetCanvas()->SetPixelsPerInch(Ppi);
  Page.GetCanvas()->GetBrush()->SetColor(clWhite);
  Page.GetCanvas()->FillRect(TRect(0, 0, Page.GetWidth(), Page.GetHeight()));
  TQdPrintRange Piece{0, 0, 4, 3, 1, 1};
  TGridPrintRangeInfo Info{Page.GetCanvas(), &Piece, ColPos.data(), RowPos.data(), 0, 96, Ppi};
  F.Grid->Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Info));
  const TQdChartView* View = F.Chart->GetChart();
  const TRect& Band = View->VertAxis()->AxisRect;
  EXPECT_EQ(Band.Right - Band.Left, 313);
  EXPECT_EQ(View->GetPrintCell(), nullptr);
  // The first tick above zero: 5 pixels left of the axis line, then white up to the label.
  const int32_t X = Band.Right - 1;
  const int32_t Tick = View->VertAxis()->CalcValuePos(View->VertAxis()->Step);
  EXPECT_EQ(Page.GetPixel(X - 4, Tick), 0x808080);
  EXPECT_EQ(Page.GetPixel(X - 5, Tick), clWhite);
}
