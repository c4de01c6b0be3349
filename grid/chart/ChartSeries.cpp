// The series, their bars, and the legend box that names them.
#include "grid/chart/Qdcharts.h"

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>

namespace orvi {

// Stores the series' values and paints them as bars against the view's axes, with a legend beside
// the plot. The legend is measured first in a paint, because its width decides how much room the
// plot gets. Once the axes have their ranges, each bar series finds its place among its peers, and
// only then can Draw position the bars. Canvas, axes and bar width are all reached through FView.
ORVI_IMPLEMENT_CLASS(TQdBaseSeries, TQdChartElement)
ORVI_IMPLEMENT_CLASS(TQdXYSeries, TQdBaseSeries)
ORVI_IMPLEMENT_CLASS(TQdBarSeries, TQdXYSeries)
ORVI_IMPLEMENT_CLASS(TQdChartLegend, TQdChartElement)

// ---- values

double TQdBaseSeries::GetValues(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(RtlConsts::SListIndexError, Index));
  return FValues[size_t(Index)];
}

void TQdBaseSeries::SetValues(int32_t Index, double Value) {
  if (Index < 0 || Index >= Count()) throw EListError(Format(RtlConsts::SListIndexError, Index));
  // Only stores the number. The caller has to ask for the repaint, as the chart cell does with
  // Invalidate.
  FValues[size_t(Index)] = Value;
}

int32_t TQdBaseSeries::AddValue(double Value) {
  FValues.push_back(Value);
  return Count() - 1;
}

void TQdBaseSeries::InsertValue(int32_t Index, double Value) {
  // An Index equal to Count is allowed and appends.
  if (Index < 0 || Index > Count()) throw EListError(Format(RtlConsts::SListIndexError, Index));
  FValues.insert(FValues.begin() + Index, Value);
}

int32_t TQdBaseSeries::Index() const { return FView->IndexOfSeries(this); }

TQdChartAxis* TQdXYSeries::GetHorzAxis() const { return FView->HorzAxis(); }
TQdChartAxis* TQdXYSeries::GetVertAxis() const { return FView->VertAxis(); }

// Without values Min and Max stay untouched, so the caller must skip an empty series or preset
// them.
void TQdXYSeries::GetYMinMaxValue(double& Min, double& Max) const {
  for (int32_t I = 0; I < Count(); ++I) {
    double V = GetValues(I);
    if (I == 0 || V < Min) Min = V;
    if (I == 0 || V > Max) Max = V;
  }
}

// ---- bars

void TQdBarSeries::BeforeDrawChart() {
  FKindCount = 0;
  FKindIndex = 0;
  for (int32_t I = 0; I < FView->SeriesCount(); ++I) {
    TQdBaseSeries* S = FView->GetSeriesItems(I);
    if (!SameClass(S)) continue;
    // Taken before the count goes up, so it is the number of matching series ahead of this one.
    if (S == this) FKindIndex = FKindCount;
    ++FKindCount;
  }
}

// Side by side round each category, in series order, from zero to the value.
void TQdBarSeries::Draw() {
  TCanvas* C = FView->GetCanvas();
  const int32_t W = FView->GetBarWidth();
  const int32_t Base = GetVertAxis()->CalcValuePos(0.0);
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(GetColor());
  C->GetPen()->SetColor(clBlack);
  for (int32_t I = 0; I < Count(); ++I) {
    const int32_t X = GetHorzAxis()->CalcValuePos(I);
    const int32_t Top = GetVertAxis()->CalcValuePos(GetValues(I));
    // Centres the group on the category: three series with W 20 start at -30, -10 and 10 from X.
    // The view keeps W even, so half a bar is a whole number of pixels.
    const int32_t Left = static_cast<int32_t>(Round((FKindIndex - FKindCount * 0.5) * W)) + X;
    C->Rectangle(Left, Top, Left + W, Base);
  }
}

// ---- legend

void TQdChartLegend::BeforeDrawChart() {
  if (FView->SeriesCount() == 0) return;
  int32_t W = 0;
  for (int32_t I = 0; I < FView->SeriesCount(); ++I)
    W = std::max(W, FView->GetCanvas()->TextWidth(FView->GetSeriesItems(I)->GetName()));
  // Only the width counts here, since CalcAxesRect then moves the box to the right edge and keeps
  // that width.
  LegendRect.Right = LegendRect.Left + W + FView->Scaled(13) + 4 * FView->SpaceWidth();
}

void TQdChartLegend::Draw() {
  TCanvas* C = FView->GetCanvas();
  const int32_t Gap = FView->Scaled(2), Shadow = FView->Scaled(3);
  const int32_t Space = FView->SpaceWidth(), Box = FView->ColorBoxWidth();
  const int32_t LineHeight = C->TextHeight("Wg") + Gap;
  TRect R = LegendRect;
  // The height follows the number of series, not the layout's Bottom: three lines of 17 and a
  // Shadow of 3 give 54.
  R.Bottom = R.Top + FView->SeriesCount() * LineHeight + Shadow;
  C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(clBlack);
  // The shadow is two strips along the right and bottom edges. The box then shrinks by Shadow on
  // those sides to leave them visible.
  C->FillRect(TRect(R.Right - Shadow, R.Top + Shadow, R.Right, R.Bottom));
  C->FillRect(TRect(R.Left + Shadow, R.Bottom - Shadow, R.Right, R.Bottom));
  R.Right -= Shadow;
  R.Bottom -= Shadow;
  C->GetBrush()->SetColor(clWindow);
  C->GetPen()->SetColor(clBlack);
  C->Rectangle(R);
  int32_t Top = R.Top;
  const int32_t Off = (LineHeight - Box) / 2;
  for (int32_t I = 0; I < FView->SeriesCount(); ++I) {
    TQdBaseSeries* S = FView->GetSeriesItems(I);
    C->GetBrush()->SetColor(S->GetColor());
    C->Rectangle(R.Left + Space, Top + Off, R.Left + Space + Box, Top + Off + Box);
    // A clear brush keeps the text from filling its background, and the next colour box needs the
    // solid one back.
    C->GetBrush()->SetStyle(bsClear);
    C->TextOut(R.Left + Space + Box + Space, Top + 1, S->GetName());
    C->GetBrush()->SetStyle(bsSolid);
    Top += LineHeight;
  }
}

} // namespace orvi
