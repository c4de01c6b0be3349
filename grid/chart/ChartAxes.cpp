// The two axes: their ranges and steps before a paint, value positions, and their
// ticks, labels and dotted grid lines.
//
// Both axes stop (Step stays a hair, nothing is drawn) when there is no room for one
// label or when a range or step is not finite: values near the ends of the double's
// range give no step to draw.
#include "grid/chart/Qdcharts.h"

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvi {

// Turns the extent of the series' values into an axis range with a rounded step, maps values to
// pixels, and paints the two scales. In each paint BeforeDrawChart has to run first, after the
// view has set AxisRect and the bar widths, because it computes the AxisMin, Range and Step that
// CalcValuePos and Draw read. The bars are placed through the same CalcValuePos, so they line up
// with the ticks.
ORVI_IMPLEMENT_CLASS(TQdChartElement, TObject)
ORVI_IMPLEMENT_CLASS(TQdChartAxis, TQdChartElement)
ORVI_IMPLEMENT_CLASS(TQdChartVertAxis, TQdChartAxis)
ORVI_IMPLEMENT_CLASS(TQdChartHorzAxis, TQdChartAxis)

namespace {
// A Step left at this value means there is no step, and a Range no larger than it counts as flat.
constexpr double Hair = 1e-12;
constexpr const char* LabelFormat = "##0.###";

void Line(TCanvas* C, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}
} // namespace

// The test works in both directions, so an ancestor and its descendant match while two siblings do
// not. Null matches nothing.
bool TQdChartElement::SameClass(const TQdChartElement* Other) const {
  return Other && (InheritsFrom(Other->ClassType()) || Other->InheritsFrom(ClassType()));
}

// Rounds up to 2, 5 or 10 times a power of ten: 37 becomes 3.7 and gives 50, 0.03 gives 0.05, and
// an exact 2 gives 5. Zero, negative and non-finite input returns 0, which also keeps the loops
// from running forever.
double NiceStep(double X) {
  if (!std::isfinite(X) || X <= 0) return 0;
  // The loops replace the recursion by tens: the same steps, never a deep stack.
  double Scale = 1;
  while (X >= 10) {
    X *= 0.1;
    Scale *= 10;
  }
  while (X < 1) {
    X *= 10;
    Scale *= 0.1;
  }
  return (X < 2 ? 2 : X < 5 ? 5 : 10) * Scale;
}

// ---- axis items

TQdAxisItem* TQdAxisItems::Add(double Value, const std::string& Text) {
  // Each item has its own allocation, so the returned pointer stays valid while the list grows.
  // The list keeps ownership.
  FItems.push_back(std::make_unique<TQdAxisItem>(TQdAxisItem{Text, Value}));
  return FItems.back().get();
}

TQdAxisItem* TQdAxisItems::GetItems(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(RtlConsts::SListIndexError, Index));
  return FItems[size_t(Index)].get();
}

// The magnitude is tested because the value axis gives Step the sign of its range.
bool TQdChartAxis::Drawable() const {
  return std::isfinite(Range) && std::isfinite(Step) && std::abs(Step) > Hair;
}

// ---- the value axis

void TQdChartVertAxis::BeforeDrawChart() {
  // Set first, so that each early return below leaves Drawable false.
  Step = Hair;
  FView->CalcYMinMaxValue(MinValue, MaxValue);
  const int32_t H = AxisRect.Bottom - AxisRect.Top;
  int32_t Top = FView->CalcBarTopMargin(), Bottom = Top;
  // Zero always lies on the axis: bars rise from it, or hang from it when every value
  // is negative.
  if (MinValue > 0) {
    MinValue = 0;
    Bottom = 0;
  } else if (MaxValue < 0) {
    MaxValue = 0;
    Top = 0;
  }
  // Room is the height left for the values, and the margins extend the range in proportion. With H
  // 200, Top 20, Bottom 0 and values from 0 to 90, Room is 180, AxisMax is 20 * 90 / 180 + 90 =
  // 100 and AxisMin stays 0.
  const int32_t Room = H - Top - Bottom;
  if (Room < 1) return;
  Range = MaxValue - MinValue;
  AxisMax = Top * Range / Room + MaxValue;
  AxisMin = MinValue - Bottom * Range / Room;
  Range = AxisMax - AxisMin;
  if (!std::isfinite(Range)) return;
  // N is how many labels fit above each other. A range of 100 over 200 pixels with labels 18 high
  // gives N 11, a raw step of 9.09 and a Step of 10.
  const int32_t N = H / FView->CalcLabelMaxHeight();
  if (N < 1) return;
  Step = Range / N;
  Step = Range >= 0 ? NiceStep(Step) : -NiceStep(std::abs(Step));
}

// Pixels grow downwards, so the offset is taken from Bottom: on an axis from 0 to 100, 200 pixels
// high, 50 lies 100 above it. A flat range puts every value on Bottom and avoids the division. The
// result is not clamped to the band.
int32_t TQdChartVertAxis::CalcValuePos(double Value) const {
  if (std::abs(Range) <= Hair || !std::isfinite(Range)) return AxisRect.Bottom;
  return AxisRect.Bottom -
         static_cast<int32_t>(Round((Value - AxisMin) * (AxisRect.Bottom - AxisRect.Top) / Range));
}

void TQdChartVertAxis::Draw() {
  if (!Drawable()) return;
  TCanvas* C = FView->GetCanvas();
  const int32_t X = AxisRect.Right - 1;
  struct TGridLine {
    int32_t X1, Y, X2;
  };
  // Grid lines are collected here and drawn after the ticks, so the pen turns dotted once for all
  // of them.
  std::vector<TGridLine> GridLines;
  C->GetPen()->SetColor(0x808080);
  auto Mark = [&](double V) {
    const int32_t Y = CalcValuePos(V);
    Line(C, X, Y, X - 5, Y);
    const std::string Label = FormatFloat(LabelFormat, V);
    const TSize Size = C->TextExtent(Label);
    C->TextOut(X - 10 - Size.cx, Y - Size.cy / 2, Label);
    // A line this close to the bottom would run into the plot frame.
    if (Y < AxisRect.Bottom - 2) GridLines.push_back({X + 3, Y, FView->ClientRight() - 2});
  };
  // Up from zero, then down from it: zero is marked by both passes.
  for (double V = 0; V <= AxisMax; V += std::abs(Step)) Mark(V);
  C->GetPen()->SetStyle(psSolid);
  for (double V = 0; V >= AxisMin; V -= std::abs(Step)) Mark(V);
  C->GetPen()->SetStyle(psDot);
  for (const TGridLine& G : GridLines) Line(C, G.X1, G.Y, G.X2, G.Y);
  C->GetPen()->SetStyle(psSolid);
  C->GetPen()->SetColor(clBlack);
  Line(C, X, AxisRect.Top, X, AxisRect.Bottom);
}

// ---- the category axis

void TQdChartHorzAxis::BeforeDrawChart() {
  const int32_t W = AxisRect.Right - AxisRect.Left;
  const int32_t G = FView->GetBarGroupWidth();
  MinValue = -1.0;
  MaxValue = -1.0;
  Step = Hair;
  FView->CalcXMinMaxValue(MinValue, MaxValue);
  Range = MaxValue - MinValue;
  // An axis at most two bar groups wide leaves no room between the outer groups.
  if (W - 2 * G <= 0) {
    // A zero range makes the view's Paint stop before drawing, and returning here keeps the
    // divisor below positive.
    Range = 0;
    return;
  }
  // Insets the outer categories by G pixels so that their bars fit. With W 500, G 50 and
  // categories 0 to 4, the axis runs from -0.5 to 4.5 and category 0 lies 50 pixels from the left.
  AxisMin = MinValue - G * Range / (W - 2 * G);
  AxisMax = G * Range / (W - 2 * G) + MaxValue;
  Range = AxisMax - AxisMin;
  if (Range == 0 || !std::isfinite(Range)) return;
  const int32_t N = W / TQdChartView::CalcLabelMaxWidth;
  if (N < 1) return;
  Step = NiceStep(Range / N);
  // NiceStep returns 0 for a range that runs backwards. Hair marks that as no step, and leaving
  // here avoids dividing by zero.
  if (Step == 0) {
    Step = Hair;
    return;
  }
  // K is the number of steps between the first and last category. With categories 0 to 4 and Step
  // 0.5, K is 8, more than the 5 values, so Step rises to 1 and no label falls between bars. A
  // larger Step is kept.
  const auto K = Round((MaxValue - MinValue) / Step);
  for (int32_t I = 0; I < FView->SeriesCount(); ++I) {
    auto* Bar = dynamic_cast<TQdBarSeries*>(FView->GetSeriesItems(I));
    if (Bar && Bar->Count() < K) {
      Step = std::max(Step, 1.0);
      break;
    }
  }
}

int32_t TQdChartHorzAxis::CalcValuePos(double Value) const {
  if (std::abs(Range) <= Hair || !std::isfinite(Range)) return AxisRect.Left;
  return AxisRect.Left +
         static_cast<int32_t>(Round((Value - AxisMin) * (AxisRect.Right - AxisRect.Left) / Range));
}

// DrawValueTick adds Step with its sign, so a negative one, which Drawable accepts, would never
// reach the end of its loop.
void TQdChartHorzAxis::Draw() {
  if (!Drawable() || Step <= Hair) return;
  TCanvas* C = FView->GetCanvas();
  C->GetPen()->SetColor(0x808080);
  if (GetItems()->Count() > 0)
    DrawTextTick();
  else
    DrawValueTick();
  C->GetPen()->SetColor(clBlack);
  Line(C, AxisRect.Left, AxisRect.Top, AxisRect.Right, AxisRect.Top);
}

void TQdChartHorzAxis::DrawValueTick() {
  TCanvas* C = FView->GetCanvas();
  const int32_t Y = AxisRect.Top, W = AxisRect.Right - AxisRect.Left;
  // Starts at the first category and not at AxisMin, which lies in the padding.
  for (double V = MinValue; V <= AxisMax; V += Step) {
    const int32_t X = CalcValuePos(V);
    Line(C, X, Y, X, Y + 6);
    const std::string Label = FormatFloat(LabelFormat, V);
    C->TextOut(X - C->TextWidth(Label) / 2, Y + 10, Label);
    C->GetPen()->SetStyle(psDot);
    Line(C, X, Y - 2, X, FView->ClientTop());
    C->GetPen()->SetStyle(psSolid);
    for (int32_t J = 1; J <= 3; ++J) {
      // Quarter steps in pixels: Step 1 on a range of 5 over 500 pixels puts the small ticks 25,
      // 50 and 75 after the label.
      const int32_t XM = X + static_cast<int32_t>(Round(J * Step / 4 * W / Range));
      if (XM > AxisRect.Right) break;
      Line(C, XM, Y, XM, Y + 3);
    }
  }
}

void TQdChartHorzAxis::DrawTextTick() {
  TCanvas* C = FView->GetCanvas();
  const int32_t Y = AxisRect.Top;
  std::vector<int32_t> Drawn;
  int32_t Last = -1, LastHalf = 0;
  for (int32_t I = 0; I < GetItems()->Count(); ++I) {
    const TQdAxisItem* Item = GetItems()->GetItems(I);
    if (Item->Text.empty()) continue;
    const int32_t TW = C->TextWidth(Item->Text);
    // The text width plus a fifth as spacing, so 50 becomes 60.
    const int32_t W = TW + static_cast<int32_t>(std::trunc(TW * 0.02 * 10.0));
    const int32_t X = CalcValuePos(Item->Value);
    // Skips instead of stopping, since items need not be in ascending order.
    if (X > AxisRect.Right) continue;
    // Never over the label drawn last.
    const bool Clear = Last == -1 || (X > Last && X - W / 2 > Last + LastHalf) ||
                       (X < Last && X + W / 2 < Last - LastHalf);
    // After a label at 100 with LastHalf 30, one with W 60 is drawn only from 161 on. A skipped
    // label gets neither tick nor grid line.
    if (!Clear) continue;
    C->TextOut(X - TW / 2, Y + 10, Item->Text);
    Drawn.push_back(X);
    Line(C, X, Y, X, Y + 6);
    Last = X;
    LastHalf = W / 2;
  }
  if (Drawn.empty()) return;
  // The small ticks divide the gaps between neighbours, so the positions must ascend.
  std::sort(Drawn.begin(), Drawn.end());
  auto Minor = [&](int32_t XM) { Line(C, XM, Y, XM, Y + 3); };
  for (size_t I = 1; I < Drawn.size(); ++I) {
    const int32_t A = Drawn[I - 1], D = Drawn[I] - A;
    for (int32_t J = 1; J <= 3; ++J) Minor(A + static_cast<int32_t>(Round(double(D) * J / 4)));
  }
  // Beyond the outer labels the nearest gap's spacing carries on to the edge of the axis. A single
  // label has no gap to copy and gets no small ticks.
  if (Drawn.size() >= 2) {
    const size_t N = Drawn.size();
    const int32_t After = (Drawn[N - 1] - Drawn[N - 2]) / 4;
    if (Drawn[N - 1] < AxisRect.Right)
      for (int32_t J = 1; J <= 3; ++J) {
        const int32_t XM = Drawn[N - 1] + J * After;
        if (XM > AxisRect.Right) break;
        Minor(XM);
      }
    const int32_t Before = (Drawn[1] - Drawn[0]) / 4;
    if (Drawn[0] > AxisRect.Left)
      for (int32_t J = 1; J <= 3; ++J) {
        const int32_t XM = Drawn[0] - J * Before;
        if (XM < AxisRect.Left) break;
        Minor(XM);
      }
  }
  C->GetPen()->SetColor(0x808080);
  C->GetPen()->SetStyle(psDot);
  for (int32_t X : Drawn) Line(C, X, Y - 2, X, FView->ClientTop());
  // Draw paints the axis line next with this pen.
  C->GetPen()->SetStyle(psSolid);
}

} // namespace orvi
