// Bar charts in cells against QtCharts and plain QPainter, all into one 3000 x 2000
// off-screen picture of 10 x 10 charts, each 300 x 200 pixels with 3 series of 12
// categories, a value axis with dotted grid lines, a category axis and a legend:
// - Repaint: the whole sheet. Ours is a data grid whose chart cells are merged over
//   4 x 10 cells and read their values from cells of the same grid below the charts,
//   painted with PaintTo into a bitmap; QtCharts has one QChart per chart in a
//   QGraphicsScene rendered into an image; QPainter draws the same frames, ticks,
//   labels, bars and legends straight, with no model behind them (the limit).
// - OneValue: one value of one chart changed and that chart's rectangle repainted:
//   SetAsFloat on its source cell, then PaintTo clipped to the chart; against
//   QBarSet::replace, the posted layout events, and the scene rendered for that chart.
// Every side draws in the grid's default font with the same series colours.
#include "bench/OffscreenApplication.h"
#include "grid/chart/Qdcharts.h"
#include "grid/control/Selection.h"
#include "grid/data/Qddatagrid.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;

namespace {
constexpr int ChartsAcross = 10, ChartsDown = 10, Charts = ChartsAcross * ChartsDown;
constexpr int Series = 3, Categories = 12;
// A chart cell spans BlockCols x BlockRows cells of ColWidth x RowHeight.
constexpr int BlockCols = 4, BlockRows = 10, ColWidth = 75, RowHeight = 20;
constexpr int ChartWidth = BlockCols * ColWidth, ChartHeight = BlockRows * RowHeight;
constexpr int Width = ChartsAcross * ChartWidth, Height = ChartsDown * ChartHeight;
// The source of chart K: a row of category texts above a title and 12 values per series.
constexpr int SourceCols = Categories + 1, SourceRows = Series + 1;
constexpr int SourceTop = ChartsDown * BlockRows;
// The value edited: in the middle of the sheet, never one of its chart's extremes, so
// the axes keep their range and only a bar moves.
constexpr int EditedChart = 55, EditedSeries = 1, EditedCategory = 5;
constexpr double EditedValues[2] = {40, 60};

const char* const SeriesNames[Series] = {"North", "South", "West"};
const QColor Palette[Series] = {QColor(70, 114, 196), QColor(237, 125, 49), QColor(112, 173, 71)};

double Value(int Chart, int S, int C) { return (Chart * 7 + S * 13 + C * 29) % 80 + 10; }
std::string Category(int C) { return std::to_string(C + 1); }
QRect ChartRect(int Chart) {
  return {Chart % ChartsAcross * ChartWidth, Chart / ChartsAcross * ChartHeight, ChartWidth,
          ChartHeight};
}

void EnsureApplication() {
  bench::EnsureOffscreenApplication();
  // QtCharts draws through graphics widgets, which need the widget application.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) std::abort();
}

QFont ChartFont() { return QtFont(TFont()); }

// True when the two pictures differ inside R: the edit reached the pixels.
bool Differs(const QImage& A, const QImage& B, const QRect& R) { return A.copy(R) != B.copy(R); }

// ---- ours

struct OrviSheet {
  std::unique_ptr<TOrviDataGrid> Grid;
  std::vector<TQdBaseChart*> Charts;
  OrviSheet() = default;
  OrviSheet(OrviSheet&&) = default;
  // The source cell of the edited value.
  TPoint Edited() const {
    const int K = EditedChart;
    return {K % ChartsAcross * SourceCols + 1 + EditedCategory,
            SourceTop + K / ChartsAcross * SourceRows + 1 + EditedSeries};
  }
};

OrviSheet MakeOrviSheet() {
  OrviSheet S;
  S.Grid = std::make_unique<TOrviDataGrid>();
  TOrviDataGrid* G = S.Grid.get();
  G->SetBorderStyle(bsNone);
  G->SetBounds(0, 0, Width, Height);
  G->BeginUpdate();
  G->SetFixedColCount(0);
  G->SetFixedRowCount(0);
  G->SetColCount(std::max(ChartsAcross * BlockCols, ChartsAcross * SourceCols));
  G->SetRowCount(SourceTop + ChartsDown * SourceRows);
  G->SetDefaultColWidth(ColWidth);
  G->SetDefaultRowHeight(RowHeight);
  for (int K = 0; K < Charts; ++K) {
    const int Left = K % ChartsAcross * SourceCols, Top = SourceTop + K / ChartsAcross * SourceRows;
    for (int C = 0; C < Categories; ++C) G->SetTexts(Left + 1 + C, Top, Category(C));
    for (int R = 0; R < Series; ++R) {
      G->SetTexts(Left, Top + 1 + R, SeriesNames[R]);
      for (int C = 0; C < Categories; ++C)
        G->GetCells(Left + 1 + C, Top + 1 + R)->SetAsFloat(Value(K, R, C));
    }
    auto* Chart = dynamic_cast<TQdBaseChart*>(G->AddChart(
        K % ChartsAcross * BlockCols, K / ChartsAcross * BlockRows, BlockCols, BlockRows));
    Chart->SetDataSouce(Left + 1, Top + 1, Left + Categories, Top + Series);
    for (int R = 0; R < Series; ++R)
      Chart->GetSeriesItems(R)->SetColor(
          RGB(Palette[R].red(), Palette[R].green(), Palette[R].blue()));
    S.Charts.push_back(Chart);
  }
  G->EndUpdate(false);
  // No selection frame over the first chart.
  G->GetSelection()->SetVisible(false);
  return S;
}

void RepaintOrvi(benchmark::State& State) {
  EnsureApplication();
  OrviSheet S = MakeOrviSheet();
  TBitmap Screen(Width, Height);
  for (auto _ : State) {
    S.Grid->PaintTo(Screen.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(Screen.ScanLine(Height / 2)[Width / 2]);
  }
}

void OneValueOrvi(benchmark::State& State) {
  EnsureApplication();
  OrviSheet S = MakeOrviSheet();
  TBitmap Screen(Width, Height);
  S.Grid->PaintTo(Screen.GetCanvas(), 0, 0);
  // Only the edited chart's cells are painted from here on.
  const QRect R = ChartRect(EditedChart);
  Screen.GetCanvas()->IntersectClipRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1);
  TQdCell* Cell = S.Grid->GetCells(S.Edited().X, S.Edited().Y);
  QImage Before = BitmapImage(Screen).copy();
  Cell->SetAsFloat(EditedValues[1]);
  S.Grid->PaintTo(Screen.GetCanvas(), 0, 0);
  if (!Differs(Before, BitmapImage(Screen), R)) State.SkipWithError("the edit changed no pixel");
  int I = 0;
  for (auto _ : State) {
    Cell->SetAsFloat(EditedValues[I ^= 1]);
    S.Grid->PaintTo(Screen.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(Screen.ScanLine(R.center().y())[R.center().x()]);
  }
}

// ---- QtCharts

struct QtSheet {
  QGraphicsScene Scene;
  std::vector<std::array<QBarSet*, Series>> Sets;
};

// The scene owns the charts, each chart its series and axes.
std::unique_ptr<QtSheet> MakeQtSheet() {
  auto S = std::make_unique<QtSheet>();
  const QFont Font = ChartFont();
  QStringList Labels;
  for (int C = 0; C < Categories; ++C) Labels << QString::fromStdString(Category(C));
  S->Scene.setSceneRect(0, 0, Width, Height);
  for (int K = 0; K < Charts; ++K) {
    auto* Chart = new QChart;
    auto* Bars = new QBarSeries;
    std::array<QBarSet*, Series> Sets{};
    for (int R = 0; R < Series; ++R) {
      Sets[size_t(R)] = new QBarSet(SeriesNames[R]);
      Sets[size_t(R)]->setColor(Palette[R]);
      for (int C = 0; C < Categories; ++C) *Sets[size_t(R)] << Value(K, R, C);
      Bars->append(Sets[size_t(R)]);
    }
    // As ours: bars over 80 per cent of a category, the chart to the edges of its rectangle.
    Bars->setBarWidth(0.8);
    Chart->addSeries(Bars);
    auto* X = new QBarCategoryAxis;
    X->append(Labels);
    X->setLabelsFont(Font);
    Chart->addAxis(X, Qt::AlignBottom);
    Bars->attachAxis(X);
    auto* Y = new QValueAxis;
    Y->setLabelsFont(Font);
    Chart->addAxis(Y, Qt::AlignLeft);
    Bars->attachAxis(Y);
    Chart->legend()->setAlignment(Qt::AlignRight);
    Chart->legend()->setFont(Font);
    Chart->setMargins(QMargins(0, 0, 0, 0));
    Chart->setBackgroundRoundness(0);
    Chart->setGeometry(ChartRect(K));
    S->Scene.addItem(Chart);
    S->Sets.push_back(Sets);
  }
  // Charts lay themselves out on posted events.
  QCoreApplication::sendPostedEvents();
  return S;
}

void RenderQt(QtSheet& S, QImage& Image, const QRect& R) {
  QPainter P(&Image);
  P.fillRect(R, Qt::white);
  S.Scene.render(&P, R, R);
}

void RepaintQtCharts(benchmark::State& State) {
  EnsureApplication();
  auto S = MakeQtSheet();
  QImage Screen(Width, Height, QImage::Format_RGB32);
  const QRect All(0, 0, Width, Height);
  for (auto _ : State) {
    RenderQt(*S, Screen, All);
    benchmark::DoNotOptimize(Screen.constScanLine(Height / 2)[Width / 2]);
  }
}

void OneValueQtCharts(benchmark::State& State) {
  EnsureApplication();
  auto S = MakeQtSheet();
  QImage Screen(Width, Height, QImage::Format_RGB32);
  const QRect R = ChartRect(EditedChart);
  RenderQt(*S, Screen, QRect(0, 0, Width, Height));
  QBarSet* Set = S->Sets[EditedChart][EditedSeries];
  QImage Before = Screen.copy();
  Set->replace(EditedCategory, EditedValues[1]);
  QCoreApplication::sendPostedEvents();
  RenderQt(*S, Screen, R);
  if (!Differs(Before, Screen, R)) State.SkipWithError("the edit changed no pixel");
  int I = 0;
  for (auto _ : State) {
    Set->replace(EditedCategory, EditedValues[I ^= 1]);
    QCoreApplication::sendPostedEvents();
    RenderQt(*S, Screen, R);
    benchmark::DoNotOptimize(Screen.constScanLine(R.center().y())[R.center().x()]);
  }
}

// ---- plain QPainter: the same marks with nothing but the drawing

// 1, 2 or 5 times a power of ten at least X.
double RoundStep(double X) {
  const double P = std::pow(10.0, std::floor(std::log10(X)));
  const double M = X / P;
  return (M <= 1 ? 1 : M <= 2 ? 2 : M <= 5 ? 5 : 10) * P;
}

void PaintPlainChart(QPainter& P, const QFontMetrics& Metrics, int K, const QRect& R) {
  P.fillRect(R, Qt::white);
  // Legend at the right, sized by its names; value band left, category band below.
  int NameWidth = 0;
  for (const char* Name : SeriesNames)
    NameWidth = std::max(NameWidth, Metrics.horizontalAdvance(Name));
  const int Gap = R.width() * 2 / 100, LegendWidth = NameWidth + 13 + 20;
  const QRect Plot(R.left() + 50, R.top() + 30, R.width() - 50 - LegendWidth - 2 * Gap,
                   R.height() - 60);
  double Max = 0;
  for (int S = 0; S < Series; ++S)
    for (int C = 0; C < Categories; ++C) Max = std::max(Max, Value(K, S, C));
  const double AxisMax = Max * Plot.height() / (Plot.height() - 30);
  const double Step = RoundStep(AxisMax / (Plot.height() / (Metrics.height() * 1.2)));
  auto YOf = [&](double V) {
    return Plot.bottom() - int(std::lround(V * Plot.height() / AxisMax));
  };
  P.setBrush(Qt::NoBrush);
  P.setPen(Qt::black);
  P.drawRect(Plot);
  const QPen Tick(QColor(0x80, 0x80, 0x80));
  QPen Dots(QColor(0x80, 0x80, 0x80));
  Dots.setDashPattern({1, 1}); // every other pixel, as ours
  for (double V = 0; V <= AxisMax; V += Step) {
    const int Y = YOf(V);
    P.setPen(Tick);
    P.drawLine(Plot.left() - 5, Y, Plot.left(), Y);
    const QString Label = QString::number(V);
    P.drawText(Plot.left() - 10 - Metrics.horizontalAdvance(Label),
               Y - Metrics.height() / 2 + Metrics.ascent(), Label);
    P.setPen(Dots);
    if (Y < Plot.bottom() - 2) P.drawLine(Plot.left() + 3, Y, Plot.right() - 2, Y);
  }
  const double Slot = double(Plot.width()) / (Categories + 1);
  const int BarWidth = int(std::lround(0.8 * Slot / Series)) & ~1;
  const int Base = YOf(0);
  for (int C = 0; C < Categories; ++C) {
    const int X = Plot.left() + int(std::lround((C + 1) * Slot));
    P.setPen(Tick);
    P.drawLine(X, Plot.bottom(), X, Plot.bottom() + 6);
    const QString Label = QString::fromStdString(Category(C));
    P.drawText(X - Metrics.horizontalAdvance(Label) / 2, Plot.bottom() + 10 + Metrics.ascent(),
               Label);
    P.setPen(Dots);
    P.drawLine(X, Plot.bottom() - 2, X, Plot.top());
    P.setPen(Qt::black);
    for (int S = 0; S < Series; ++S) {
      P.setBrush(Palette[S]);
      const int Left = X + (S * 2 - Series) * BarWidth / 2;
      P.drawRect(Left, YOf(Value(K, S, C)), BarWidth, Base - YOf(Value(K, S, C)));
    }
  }
  // The legend box with its shadow, a colour box and a name per series.
  const int LineHeight = Metrics.height() + 2;
  const QRect Box(R.right() - Gap - LegendWidth, Plot.top(), LegendWidth - 3, Series * LineHeight);
  P.fillRect(Box.translated(3, 3), Qt::black);
  P.setPen(Qt::black);
  P.setBrush(Qt::white);
  P.drawRect(Box);
  for (int S = 0; S < Series; ++S) {
    const int Top = Box.top() + S * LineHeight;
    P.setBrush(Palette[S]);
    P.drawRect(Box.left() + 5, Top + (LineHeight - 10) / 2, 10, 10);
    P.drawText(Box.left() + 20, Top + 1 + Metrics.ascent(), SeriesNames[S]);
  }
}

void RepaintQPainter(benchmark::State& State) {
  EnsureApplication();
  QImage Screen(Width, Height, QImage::Format_RGB32);
  const QFont Font = ChartFont();
  for (auto _ : State) {
    QPainter P(&Screen);
    P.setFont(Font);
    const QFontMetrics Metrics(Font, &Screen);
    for (int K = 0; K < Charts; ++K) PaintPlainChart(P, Metrics, K, ChartRect(K));
    P.end();
    benchmark::DoNotOptimize(Screen.constScanLine(Height / 2)[Width / 2]);
  }
}
} // namespace

BENCHMARK(RepaintOrvi)->Name("Repaint/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintQtCharts)->Name("Repaint/QtCharts")->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintQPainter)->Name("Repaint/QPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(OneValueOrvi)->Name("OneValue/Orvi")->Unit(benchmark::kMicrosecond);
BENCHMARK(OneValueQtCharts)->Name("OneValue/QtCharts")->Unit(benchmark::kMicrosecond);
