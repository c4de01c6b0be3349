// Opening the designer on the data area of a 100,000 x 20 grid of mixed numbers and
// texts with a few hundred styles, and applying the design back, against copying the same
// cells with their fonts, colours and alignment between two QStandardItemModels.
//
// Design/Orvi: a designer window (no window on screen) takes the region with SetGrid and
// gives it back with RefreshToGrid: two copies of every cell with value, format, style and
// font. Design/QStandardItemModel: every item cloned into a second model with setItem,
// then every item of that model cloned back into a third, as a Qt program would copy a
// region into an editing model and back.
// One iteration each; what a copy filled is freed outside the time (the designer) or not at
// all (the models).
#include "bench/OffscreenApplication.h"

#include "grid/control/Vkgrid.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/graphics/Font.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStandardItem>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace orvi;

namespace {

constexpr int32_t Rows = 100000;
constexpr int32_t Cols = 20;
constexpr int32_t StyleCount = 300;

// Cell (Col, Row) of the data area, 1-based: numbers in even columns, texts in odd ones.
std::string CellText(int32_t Col, int32_t Row) {
  if (Col % 2 == 0) return std::to_string(Row * 7 + Col) + "." + std::to_string(Row % 100);
  return "项目" + std::to_string(Row) + "-" + std::to_string(Col);
}
int32_t StyleOf(int32_t Col, int32_t Row) { return (Row * 31 + Col * 17) % StyleCount; }
TColor ColorOf(int32_t Style) {
  return RGB(uint8_t(Style * 5), uint8_t(255 - Style), uint8_t(Style * 3));
}
TQdGridHorzAlign AlignOf(int32_t Style) {
  return Style % 3 == 0 ? haLeft : Style % 3 == 1 ? haCenter : haRight;
}
bool BoldOf(int32_t Style) { return Style % 2 == 0; }

TOrviGrid& SourceGrid() {
  static TOrviGrid* Grid = [] {
    bench::EnsureOffscreenApplication();
    auto* G = new TOrviGrid;
    G->SetColCount(Cols + 1);
    G->SetRowCount(Rows + 1);
    G->BeginUpdate();
    for (int32_t Row = 1; Row <= Rows; ++Row)
      for (int32_t Col = 1; Col <= Cols; ++Col) {
        TQdCell* C = G->GetCells(Col, Row);
        int32_t S = StyleOf(Col, Row);
        C->GetStyle()->SetBgColor(ColorOf(S));
        C->GetStyle()->SetHorzAlign(AlignOf(S));
        if (Col % 2 == 0) C->GetStyle()->SetFormatIndex(uint16_t(S % 4 == 0 ? 4 : 2));
        if (BoldOf(S)) C->GetFont()->SetStyle({fsBold});
        C->SetText(CellText(Col, Row));
      }
    G->EndUpdate();
    return G;
  }();
  return *Grid;
}

QStandardItemModel& SourceModel() {
  static QStandardItemModel* Model = [] {
    bench::EnsureOffscreenApplication();
    auto* M = new QStandardItemModel(Rows, Cols);
    for (int32_t Row = 0; Row < Rows; ++Row)
      for (int32_t Col = 0; Col < Cols; ++Col) {
        auto* Item = new QStandardItem(QString::fromStdString(CellText(Col + 1, Row + 1)));
        int32_t S = StyleOf(Col + 1, Row + 1);
        TColor C = ColorOf(S);
        Item->setBackground(QBrush(QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF)));
        TQdGridHorzAlign A = AlignOf(S);
        Item->setTextAlignment(A == haLeft     ? Qt::AlignLeft
                               : A == haCenter ? Qt::AlignHCenter
                                               : Qt::AlignRight);
        QFont F("宋体", 9);
        F.setBold(BoldOf(S));
        Item->setFont(F);
        M->setItem(Row, Col, Item);
      }
    return M;
  }();
  return *Model;
}

void DesignOrvi(benchmark::State& State) {
  TOrviGrid& Source = SourceGrid();
  std::unique_ptr<TOrviGridDesigner> Designer;
  for (auto _ : State) {
    Designer = std::make_unique<TOrviGridDesigner>();
    Designer->SetGrid(&Source, Source.GetClientRange());
    Designer->RefreshToGrid();
    benchmark::DoNotOptimize(Designer->GetGrid());
  }
  // Freed untimed, as the peer's models are never freed.
  TQdCell* C;
  if (!Source.SeekCell(Cols, Rows, C) || C->GetText() != Source.GetTexts(Cols, Rows) ||
      Source.GetTexts(3, 5) != CellText(3, 5))
    State.SkipWithError("the cells did not come back");
}

void CopyModel(QStandardItemModel& From, QStandardItemModel& To) {
  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Cols; ++Col) To.setItem(Row, Col, From.item(Row, Col)->clone());
}

void DesignModel(benchmark::State& State) {
  QStandardItemModel& Source = SourceModel();
  for (auto _ : State) {
    auto* Edited = new QStandardItemModel(Rows, Cols);
    CopyModel(Source, *Edited);
    auto* Back = new QStandardItemModel(Rows, Cols);
    CopyModel(*Edited, *Back);
    benchmark::DoNotOptimize(Back);
  }
}

} // namespace

BENCHMARK(DesignOrvi)
    ->Name("Design/Orvi")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DesignModel)
    ->Name("Design/QStandardItemModel")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
