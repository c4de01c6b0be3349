// View geometry against Qt's QTableView over a QStandardItemModel of the same size, both
// in shown (offscreen) windows of the same size: a 1,000,000-row grid with 1,000 custom
// row heights spread over it, scrolled to its last row.
//   PtToCoordBottom  the cell under a point (QTableView::indexAt)
//   CalcViewBottom   the pixel rectangle of a cell (QTableView::visualRect)
//   ScrollStep       one row down or up, with the uncovered strip painted and the window
//                    brought up to date (the event loop runs once)
//   SetRowHeights    1,000 custom heights set one by one (QTableView::setRowHeight)
#include "grid/control/Vkgrid.h"
#include "platform/controls/Forms.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>

using namespace orvi;

namespace {
constexpr int32_t Rows = 1000000;
constexpr int32_t Cols = 10;
constexpr int32_t CustomHeights = 1000;
constexpr int32_t Width = 640, Height = 480;

int32_t CustomRow(int32_t I) { return 1 + I * (Rows / CustomHeights); }
int32_t CustomHeight(int32_t I, int32_t Round) { return 20 + (I + Round) % 17; }

struct OrviView {
  TForm Form;
  TOrviGrid* Grid;
  OrviView() : Grid(new TOrviGrid(&Form)) {
    Form.SetBounds(0, 0, Width + 20, Height + 20);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, Width, Height);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    Grid->SetTexts(2, Rows - 3, "near the end");
    Form.Show();
    for (int32_t I = 0; I < CustomHeights; ++I)
      Grid->SetRowHeights(CustomRow(I), CustomHeight(I, 0));
    Grid->SetTopRow(Rows);
    Application()->ProcessMessages();
  }
};

struct QtView {
  QStandardItemModel Model{Rows, Cols};
  QTableView View;
  QtView() {
    Model.setData(Model.index(Rows - 3, 2), "near the end");
    View.setModel(&Model);
    View.resize(Width, Height);
    View.show();
    for (int32_t I = 0; I < CustomHeights; ++I) View.setRowHeight(CustomRow(I), CustomHeight(I, 0));
    View.scrollToBottom();
    QApplication::processEvents();
  }
};

// One of each for the whole run: building the Qt model and its header costs seconds.
OrviView& Orvi() {
  static auto* V = new OrviView;
  return *V;
}
QtView& PeerView() {
  Application()->ProcessMessages(); // the application object exists from here on
  static auto* V = new QtView;
  return *V;
}

void PtToCoordOrvi(benchmark::State& State) {
  TOrviGrid& G = *Orvi().Grid;
  int32_t Y = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(G.PtToCoord({300, 40 + Y}));
    Y = (Y + 37) % 400;
  }
}

void PtToCoordQt(benchmark::State& State) {
  QTableView& V = PeerView().View;
  int Y = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(V.indexAt(QPoint(300, 40 + Y)));
    Y = (Y + 37) % 400;
  }
}

void CalcViewOrvi(benchmark::State& State) {
  TOrviGrid& G = *Orvi().Grid;
  int32_t Top = G.GetTopRow(), K = 0;
  TRect R;
  for (auto _ : State) {
    int32_t Row = Top + K;
    G.CalcView({2, Row, 3, Row + 1}, R);
    benchmark::DoNotOptimize(R);
    K = (K + 1) % 15;
  }
}

void CalcViewQt(benchmark::State& State) {
  QtView& Q = PeerView();
  int Top = Q.View.rowAt(0), K = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Q.View.visualRect(Q.Model.index(Top + K, 2)));
    K = (K + 1) % 15;
  }
}

void ScrollStepOrvi(benchmark::State& State) {
  TOrviGrid& G = *Orvi().Grid;
  int32_t Step = -1;
  for (auto _ : State) {
    G.Scroll(gaRow, Step);
    QApplication::processEvents();
    Step = -Step;
  }
}

void ScrollStepQt(benchmark::State& State) {
  QScrollBar* Bar = PeerView().View.verticalScrollBar();
  int Step = -1;
  for (auto _ : State) {
    Bar->setValue(Bar->value() + Step);
    QApplication::processEvents();
    Step = -Step;
  }
}

void SetRowHeightsOrvi(benchmark::State& State) {
  TOrviGrid& G = *Orvi().Grid;
  int32_t Round = 0;
  for (auto _ : State) {
    ++Round;
    for (int32_t I = 0; I < CustomHeights; ++I)
      G.SetRowHeights(CustomRow(I), CustomHeight(I, Round));
  }
  State.SetItemsProcessed(State.iterations() * CustomHeights);
}

void SetRowHeightsQt(benchmark::State& State) {
  QTableView& V = PeerView().View;
  int Round = 0;
  for (auto _ : State) {
    ++Round;
    for (int32_t I = 0; I < CustomHeights; ++I)
      V.setRowHeight(CustomRow(I), CustomHeight(I, Round));
  }
  State.SetItemsProcessed(State.iterations() * CustomHeights);
}
} // namespace

BENCHMARK(PtToCoordOrvi)->Name("PtToCoordBottom/Orvi");
BENCHMARK(PtToCoordQt)->Name("PtToCoordBottom/QTableView");
BENCHMARK(CalcViewOrvi)->Name("CalcViewBottom/Orvi");
BENCHMARK(CalcViewQt)->Name("CalcViewBottom/QTableView");
BENCHMARK(ScrollStepOrvi)->Name("ScrollStep/Orvi")->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollStepQt)->Name("ScrollStep/QTableView")->Unit(benchmark::kMicrosecond);
BENCHMARK(SetRowHeightsOrvi)->Name("Set1000RowHeights/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(SetRowHeightsQt)
    ->Name("Set1000RowHeights/QTableView")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
