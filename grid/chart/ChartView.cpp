// The chart view: its series, the layout of its rectangle and the paint.
//
// Paint: Legend.BeforeDrawChart (its width from the names) -> CalcAxesRect (the legend,
// the plot and the two axis bands; nothing without room) -> CalcBarWidth -> both axes'
// ranges and steps -> only with a range on both axes: the series' kinds, the plot
// frame, the axes, the bars, the legend.
#include "grid/chart/Qdcharts.h"

#include "grid/model/Cell.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdChartView, TObject)

TQdChartView::TQdChartView()
    : FHorzAxis(std::make_unique<TQdChartHorzAxis>(this)),
      FVertAxis(std::make_unique<TQdChartVertAxis>(this)),
      FLegend(std::make_unique<TQdChartLegend>(this)) {}

TQdChartView::~TQdChartView() = default;

// ---- series

TQdBarSeries* TQdChartView::AddBarSeries(const std::string& Name) {
  auto Series = std::make_unique<TQdBarSeries>(this);
  Series->SetName(Name.empty() ? NewSeriesName() : Name);
  FSeries.push_back(std::move(Series));
  return static_cast<TQdBarSeries*>(FSeries.back().get());
}

TQdBaseSeries* TQdChartView::GetSeriesItems(int32_t Index) const {
  if (Index < 0 || Index >= SeriesCount())
    throw EListError(Format(RtlConsts::SListIndexError, Index));
  return FSeries[size_t(Index)].get();
}

int32_t TQdChartView::IndexOfSeries(const TQdBaseSeries* Series) const {
  for (int32_t I = 0; I < SeriesCount(); ++I)
    if (FSeries[size_t(I)].get() == Series) return I;
  return -1;
}

std::string TQdChartView::NewSeriesName() const {
  for (int32_t N = 1;; ++N) {
    std::string Name = Format("Series%d", N);
    if (IndexOfSeriesName(Name) < 0) return Name;
  }
}

int32_t TQdChartView::IndexOfSeriesName(const std::string& Name) const {
  for (int32_t I = 0; I < SeriesCount(); ++I)
    if (SameText(FSeries[size_t(I)]->GetName(), Name)) return I;
  return -1;
}

void TQdChartView::Clear() {
  FSeries.clear();
  FHorzAxis->Clear();
  FVertAxis->Clear();
}

// ---- sizes

int32_t TQdChartView::Scaled(int32_t ScreenPixels) const {
  return FPrintCell ? FPrintCell->ScreenToPaper(ScreenPixels) : ScreenPixels;
}

int32_t TQdChartView::CalcLabelMaxHeight() const {
  int32_t T = FCanvas->TextHeight("09");
  return T + static_cast<int32_t>(Round(T * 0.02 * 10.0));
}

bool TQdChartView::CalcAxesRect() {
  const TRect C = ClientRect;
  const int32_t L = Scaled(50), B = Scaled(30), T = Scaled(30);
  const int32_t LW = FLegend->LegendRect.Right - FLegend->LegendRect.Left;
  const auto Gap = static_cast<int32_t>(Round((C.Right - C.Left) * 0.01 * 2.0));
  TRect& Legend = FLegend->LegendRect;
  Legend.Right = C.Right - Gap;
  Legend.Left = Legend.Right - LW;
  Legend.Top = C.Top + T;
  Legend.Bottom = C.Bottom - T;
  FHorzAxis->AxisRect = TRect(C.Left + L, C.Bottom - B, Legend.Left - Gap, C.Bottom);
  FVertAxis->AxisRect = TRect(C.Left, C.Top + T, C.Left + L, C.Bottom - B);
  return FVertAxis->AxisRect.Bottom > FVertAxis->AxisRect.Top &&
         FHorzAxis->AxisRect.Right > FHorzAxis->AxisRect.Left;
}

int32_t TQdChartView::CalcBarWidth() {
  int32_t N = 0, P = -1;
  for (const auto& S : FSeries)
    if (dynamic_cast<const TQdBarSeries*>(S.get())) {
      ++N;
      P = std::max(P, S->Count());
    }
  FBarSeriesCount = N;
  if (N == 0) return 0;
  if (FExtraBarSlot) ++P;
  // No category slot at all (empty series without the extra slot): no bar has room.
  if (P <= 0) {
    FBarWidth = FBarGroupWidth = 0;
    return 0;
  }
  const int32_t W = FHorzAxis->AxisRect.Right - FHorzAxis->AxisRect.Left;
  auto Width = static_cast<int32_t>(Round(0.01 * 80.0 * (double(W) / P) / N));
  if (Width % 2) ++Width;
  FBarWidth = Width;
  FBarGroupWidth = FMultiBar == mbSideAll ? Width : Width * N;
  if (!FExtraBarSlot) FBarGroupWidth /= 2;
  return Width;
}

namespace {
// The extent over the XY series that Take gives one for (it returns false to skip a
// series): the first taken as it is, later ones widening it; -1 and -1 with none.
template <class FTake>
void SeriesExtent(const std::vector<std::unique_ptr<TQdBaseSeries>>& Series, double& Min,
                  double& Max, FTake Take) {
  Min = Max = -1.0;
  bool First = true;
  for (const auto& S : Series) {
    auto* XY = dynamic_cast<const TQdXYSeries*>(S.get());
    double SMin = Min, SMax = Max;
    if (!XY || !Take(*XY, SMin, SMax)) continue;
    Min = First ? SMin : std::min(Min, SMin);
    Max = First ? SMax : std::max(Max, SMax);
    First = false;
  }
}
} // namespace

void TQdChartView::CalcYMinMaxValue(double& Min, double& Max) const {
  SeriesExtent(FSeries, Min, Max, [](const TQdXYSeries& XY, double& SMin, double& SMax) {
    if (XY.Count() == 0) return false; // a series without values adds nothing
    XY.GetYMinMaxValue(SMin, SMax);
    return true;
  });
}

void TQdChartView::CalcXMinMaxValue(double& Min, double& Max) const {
  SeriesExtent(FSeries, Min, Max, [](const TQdXYSeries& XY, double& SMin, double& SMax) {
    SMin = XY.GetFirstXValue();
    SMax = XY.GetLastXValue();
    return true;
  });
}

// ---- paint

void TQdChartView::Paint(TCanvas* Canvas) {
  FCanvas = Canvas;
  TOnScopeExit Done([this] { FCanvas = nullptr; });
  FLegend->BeforeDrawChart();
  if (!CalcAxesRect()) return;
  CalcBarWidth();
  FHorzAxis->BeforeDrawChart();
  FVertAxis->BeforeDrawChart();
  // A category range runs backwards only without values (or without room for the bar
  // groups): nothing to draw then.
  const double VertRange = FVertAxis->Range, HorzRange = FHorzAxis->Range;
  if (!std::isfinite(VertRange) || std::abs(VertRange) <= 1e-12) return;
  if (!std::isfinite(HorzRange) || HorzRange <= 1e-12) return;
  for (const auto& S : FSeries) S->BeforeDrawChart();
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->GetPen()->SetStyle(psSolid);
  Canvas->GetPen()->SetColor(clBlack);
  Canvas->Rectangle(FHorzAxis->AxisRect.Left, FVertAxis->AxisRect.Top, FHorzAxis->AxisRect.Right,
                    FVertAxis->AxisRect.Bottom);
  Canvas->GetPen()->SetColor(0x808080);
  FHorzAxis->Draw();
  FVertAxis->Draw();
  for (const auto& S : FSeries) S->Draw();
  FLegend->Draw();
}

void TQdChartView::Print(TCanvas* Canvas, TQdCell* Cell) {
  FPrintCell = Cell;
  TOnScopeExit Done([this] { FPrintCell = nullptr; });
  Paint(Canvas);
}

} // namespace orvi
