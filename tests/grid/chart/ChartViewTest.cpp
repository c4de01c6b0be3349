// The chart view drawn on a white bitmap: pixels at the places the layout arithmetic
// puts the plot, the bars, the axes and the legend, and the layouts that draw nothing.
#include "grid/chart/Qdcharts.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace orvi;

namespace {

constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;

// A view over a white W x H bitmap, its series given as value lists.
struct Chart {
  TBitmap Bitmap;
  TCanvas* C;
  TQdChartView View;

  explicit Chart(std::vector<std::vector<double>> Series, int W = 400, int H = 300)
      : Bitmap(W, H), C(Bitmap.GetCanvas()) {
    C->GetBrush()->SetColor(clWhite);
    C->FillRect(TRect(0, 0, W, H));
    C->GetFont()->SetName("DejaVu Sans");
    C->GetFont()->SetSize(8);
    const TColor Colors[] = {Red, Blue, 0x00A000};
    for (size_t I = 0; I < Series.size(); ++I) {
      TQdBarSeries* S = View.AddBarSeries("");
      S->SetColor(Colors[I % 3]);
      for (double V : Series[I]) S->AddValue(V);
    }
    View.ClientRect = TRect(0, 0, W, H);
  }
  void Paint() { View.Paint(C); }
  TColor At(int X, int Y) { return C->GetPixel(X, Y); }
  bool Blank() {
    for (int Y = 0; Y < Bitmap.GetHeight(); ++Y)
      for (int X = 0; X < Bitmap.GetWidth(); ++X)
        if (At(X, Y) != clWhite) return false;
    return true;
  }
  const TRect& Plot() const { return View.HorzAxis()->AxisRect; }
  int32_t PlotTop() const { return View.VertAxis()->AxisRect.Top; }
  int32_t PlotBottom() const { return View.VertAxis()->AxisRect.Bottom; }
};

int32_t R(double V) { return static_cast<int32_t>(Round(V)); }

} // namespace

TEST(ChartView, NiceStepGivesTwoFiveOrTenTimesAPowerOfTen) {
  struct Case {
    double X, Step;
  } Cases[] = {{1.3, 2},
               {2, 5},
               {0.25, 0.5},
               {37, 50},
               {5, 10},
               {10, 20},
               {0.001, 0.002},
               {0, 0},
               {-3, 0},
               {std::numeric_limits<double>::infinity(), 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& K : Cases) EXPECT_DOUBLE_EQ(NiceStep(K.X), K.Step) << K.X;
}

// 3, 7, 5: the axis starts at 0, 7's bar top lies 30 pixels under the plot's, and the
// bars stand centred on categories 0, 1, 2 from zero.
TEST(ChartView, BarsStandOnZeroCentredOnTheirCategories) {
  Chart K({{3, 7, 5}});
  K.Paint();
  const TQdChartView& V = K.View;
  // The layout: legend at the right, a 50-pixel value band and a 30-pixel category band.
  const int32_t Gap = R(400 * 0.01 * 2.0);
  const int32_t LW = K.C->TextWidth("Series1") + 13 + 4 * 5;
  EXPECT_EQ(V.Legend()->LegendRect.Right - V.Legend()->LegendRect.Left, LW);
  EXPECT_EQ(K.Plot(), TRect(50, 270, 400 - Gap - LW - Gap, 300));
  EXPECT_EQ(V.VertAxis()->AxisRect, TRect(0, 30, 50, 270));
  // The bar width: 80 per cent of a slot (three categories and the extra one), even.
  const int32_t W = K.Plot().Right - K.Plot().Left;
  int32_t Bar = R(0.8 * (double(W) / 4));
  Bar += Bar % 2;
  EXPECT_EQ(V.GetBarWidth(), Bar);
  EXPECT_EQ(V.VertAxis()->AxisMin, 0.0);
  EXPECT_DOUBLE_EQ(V.VertAxis()->AxisMax, 7 + 30 * 7.0 / 210);

  const double Margin = Bar * 2.0 / (W - 2 * Bar);
  const double Range = 2 + 2 * Margin;
  const int32_t Tops[] = {270 - R(3 * 240 / 8.0), 60, 270 - R(5 * 240 / 8.0)};
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    const int32_t X = 50 + R((I + Margin) * W / Range);
    const int32_t Left = X - Bar / 2, Right = Left + Bar;
    EXPECT_EQ(K.At(X, Tops[I] + 5), Red);
    EXPECT_EQ(K.At(X, 268), Red);
    EXPECT_EQ(K.At(Left, Tops[I] + 5), clBlack); // the outline
    EXPECT_EQ(K.At(Right - 1, Tops[I] + 5), clBlack);
    EXPECT_NE(K.At(Right, Tops[I] + 5), Red);
    EXPECT_EQ(K.At(X, Tops[I]), clBlack);
    EXPECT_NE(K.At(X, Tops[I] - 1), Red);
  }
  // The plot's frame, and the axis lines over it.
  EXPECT_EQ(K.At(50, 30), clBlack);
  EXPECT_EQ(K.At(K.Plot().Right - 1, 30), clBlack);
  EXPECT_EQ(K.At(49, 150), clBlack);
  // The value ticks: 5 pixels left of the axis at every step from 0, a label beyond.
  const double Step = V.VertAxis()->Step;
  const int32_t LabelHeight = K.C->TextHeight("09") + R(K.C->TextHeight("09") * 0.2);
  EXPECT_DOUBLE_EQ(Step, NiceStep(V.VertAxis()->Range / (240 / LabelHeight)));
  for (double Value = 0; Value <= V.VertAxis()->AxisMax; Value += Step) {
    const int32_t Y = 270 - R(Value * 240 / V.VertAxis()->Range);
    EXPECT_EQ(K.At(45, Y), 0x808080) << Value;
    EXPECT_EQ(K.At(44, Y), clWhite) << Value;
    if (Y < 268) {
      EXPECT_EQ(K.At(52, Y), 0x808080) << "grid line at " << Value;
    }
  }
  // The legend: its box, the colour box, the shadow strips.
  const TRect& L = V.Legend()->LegendRect;
  const int32_t Line = K.C->TextHeight("Wg") + 2;
  const int32_t Off = (Line - 10) / 2;
  EXPECT_EQ(K.At(L.Left, L.Top), clBlack);
  EXPECT_EQ(K.At(L.Left + 5 + 4, L.Top + Off + 4), Red);
  EXPECT_EQ(K.At(L.Right - 1, L.Top + Line), clBlack); // shadow
  EXPECT_EQ(K.At(L.Right - 1, L.Top + 1), clWhite);    // above the shadow
}

TEST(ChartView, SeriesStandSideBySideInOrder) {
  Chart K({{4, 6}, {5, 3}});
  K.Paint();
  const int32_t Bar = K.View.GetBarWidth();
  const int32_t X = K.View.HorzAxis()->CalcValuePos(0);
  EXPECT_EQ(K.At(X - Bar / 2, 250), Red);
  EXPECT_EQ(K.At(X + Bar / 2, 250), Blue);
  EXPECT_EQ(static_cast<TQdBarSeries*>(K.View.GetSeriesItems(1))->GetKindIndex(), 1);
  EXPECT_EQ(static_cast<TQdBarSeries*>(K.View.GetSeriesItems(1))->GetKindCount(), 2);
}

// Negative values keep a 30-pixel margin at both ends; when all are negative zero lies
// on the plot's top and the bars hang from it.
TEST(ChartView, NegativeValuesKeepZeroOnTheAxis) {
  struct Case {
    std::vector<double> Values;
    int32_t ZeroAt; // from the plot's top
    double Least;
  } Cases[] = {
      {{-3, 2}, -1, -3}, {{-3, -7, -5}, 0, -7}, {{-1000000001, -1000000000}, 0, -1000000001}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Least);
    Chart K({C.Values});
    K.Paint();
    const TQdChartVertAxis& A = *K.View.VertAxis();
    EXPECT_EQ(A.CalcValuePos(C.Least), K.PlotBottom() - 30);
    if (C.ZeroAt >= 0) {
      EXPECT_EQ(A.CalcValuePos(0), K.PlotTop() + C.ZeroAt);
    }
    const int32_t Zero = A.CalcValuePos(0);
    const int32_t X = K.View.HorzAxis()->CalcValuePos(0);
    EXPECT_EQ(K.At(45, Zero), 0x808080); // zero's tick
    EXPECT_EQ(K.At(X, (Zero + A.CalcValuePos(C.Values[0])) / 2), Red);
  }
}

TEST(ChartView, LayoutsWithoutRoomOrRangeDrawNothing) {
  const double Huge = std::numeric_limits<double>::max();
  struct Case {
    const char* Name;
    std::vector<std::vector<double>> Series;
    int W, H;
    bool ExtraSlot;
  } Cases[] = {
      {"no series", {}, 400, 300, true},
      {"all zero", {{0, 0, 0}}, 400, 300, true},
      {"one value each", {{5}, {7}}, 400, 300, true},
      {"too small for the bands", {{3, 7}}, 60, 60, true},
      {"empty series without the extra slot", {{}}, 400, 300, false},
      {"values at the ends of the doubles", {{-Huge, Huge}}, 400, 300, true},
      {"empty series: the bar groups take the whole axis", {{}, {}}, 400, 300, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Chart K(C.Series, C.W, C.H);
    K.View.SetExtraBarSlot(C.ExtraSlot);
    K.Paint();
    // The legend is drawn last: a blank legend area means the paint stopped.
    EXPECT_TRUE(K.Blank());
  }
}

TEST(ChartView, SeriesNamesCompareWithoutCase) {
  TQdChartView View;
  View.AddBarSeries("series1");
  EXPECT_EQ(View.NewSeriesName(), "Series2");
  EXPECT_EQ(View.AddBarSeries("")->GetName(), "Series2");
  EXPECT_EQ(View.IndexOfSeriesName("SERIES2"), 1);
  EXPECT_EQ(View.IndexOfSeriesName("Series3"), -1);
  View.Clear();
  EXPECT_EQ(View.SeriesCount(), 0);
  EXPECT_EQ(View.NewSeriesName(), "Series1");
}

TEST(ChartView, ValueIndexesOutsideTheSeriesRaise) {
  TQdChartView View;
  TQdBarSeries* S = View.AddBarSeries("A");
  S->AddValue(1);
  EXPECT_THROW(S->GetValues(1), EListError);
  EXPECT_THROW(S->SetValues(-1, 2), EListError);
  EXPECT_THROW(S->InsertValue(2, 2), EListError);
  S->InsertValue(0, 5);
  EXPECT_EQ(S->GetValues(0), 5);
  EXPECT_EQ(S->Index(), 0);
  EXPECT_THROW(View.GetSeriesItems(1), EListError);
}

// Labels that would run into the label drawn last are left out; the ones between keep
// only minor ticks.
TEST(ChartView, OverlappingCategoryLabelsAreDropped) {
  Chart K({{1, 2, 3, 4, 5}}, 300, 200);
  for (const char* Text : {"Category A", "Category B", "Category C", "Category D", "Category E"})
    K.View.HorzAxis()->Add(Text);
  K.Paint();
  const TQdChartHorzAxis& A = *K.View.HorzAxis();
  const int32_t Y = A.AxisRect.Top;
  const int32_t TW = K.C->TextWidth("Category A");
  const int32_t Half = (TW + static_cast<int32_t>(std::trunc(TW * 0.2))) / 2;
  // Which labels the rule keeps, each against the last one kept.
  int32_t Last = -1;
  int Kept = 0, Dropped = 0;
  for (int I = 0; I < 5; ++I) {
    const int32_t X = A.CalcValuePos(I);
    const bool Keep = Last == -1 || X - Half > Last + Half;
    SCOPED_TRACE(I);
    // A kept label has a 6-pixel tick; a dropped one at most a minor 3-pixel one.
    EXPECT_EQ(K.At(X, Y + 5) != clWhite, Keep);
    if (Keep) {
      Last = X;
      ++Kept;
    } else {
      ++Dropped;
    }
  }
  EXPECT_GT(Kept, 1);
  EXPECT_GT(Dropped, 0);
}
