// Keyboard use of a 1,000,000-row grid against QTableView, both driven by the same
// QTest key clicks in a shown (offscreen) window:
// - MoveCurrent: 10,000 presses of Down, Right, Up and Left (cycled) from the top;
// - TypeIntoCells: for 1,000 cells, type "123" (which opens the in-place editor) and
//   Enter (which saves it and moves down).
// The peer's model is a plain editable table over a hash map, so neither side pays
// for storing a million rows up front. After every key the event loop runs once, as it
// does between a person's key strokes, so both sides show each step on the screen.
// QTableView's Enter only closes its editor: the peer gets a Down after it to reach the
// next cell as the grid's Enter does.
#include "bench/OffscreenApplication.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unordered_map>

using namespace orvi;

namespace {
constexpr int Rows = 1000000;
constexpr int Cols = 10;
constexpr int Moves = 10000;
constexpr int Typed = 1000;
const Qt::Key Cycle[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down,
                         Qt::Key_Up,   Qt::Key_Left,  Qt::Key_Down};

void EnsureApplication() { bench::EnsureOffscreenApplication(); }

// A key clicked where the focus is, as a user's key arrives, then shown.
void Press(Qt::Key Key) {
  QTest::keyClick(QApplication::focusWidget(), Key);
  QApplication::processEvents();
}
void Press(char Char) {
  QTest::keyClick(QApplication::focusWidget(), Char);
  QApplication::processEvents();
}

void TypeEntry(bool DownAfterEnter) {
  Press('1');
  Press('2');
  Press('3');
  Press(Qt::Key_Return);
  if (DownAfterEnter) Press(Qt::Key_Down);
}

struct TOrviWindow {
  TForm Form;
  TOrviGrid* Grid = new TOrviGrid(&Form);
  TOrviWindow() {
    Form.SetBounds(0, 0, 1000, 700);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, 1000, 700);
    Grid->SetColCount(Cols + 1);
    Grid->SetRowCount(Rows + 1);
    Form.Show();
    QWidget* W = PeerWidget(Grid);
    W->activateWindow();
    QApplication::setActiveWindow(W->window());
    Grid->SetFocus();
    Application()->ProcessMessages();
  }
  void Home() { Grid->GetSelection()->SetCurrent({1, 1}); }
};

class TSparseModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = {}) const override { return Rows; }
  int columnCount(const QModelIndex& = {}) const override { return Cols; }
  QVariant data(const QModelIndex& I, int Role) const override {
    if (Role != Qt::DisplayRole && Role != Qt::EditRole) return {};
    auto It = Values.find(Key(I));
    return It == Values.end() ? QVariant() : It->second;
  }
  bool setData(const QModelIndex& I, const QVariant& V, int Role) override {
    if (Role != Qt::EditRole) return false;
    Values[Key(I)] = V;
    emit dataChanged(I, I, {Role});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex&) const override {
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

private:
  std::unordered_map<int64_t, QVariant> Values;
  static int64_t Key(const QModelIndex& I) { return int64_t(I.row()) * Cols + I.column(); }
};

struct TQtWindow {
  TSparseModel Model;
  QTableView View;
  TQtWindow() {
    View.setModel(&Model);
    View.resize(1000, 700);
    View.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    View.show();
    View.activateWindow();
    QApplication::setActiveWindow(&View);
    View.setFocus();
    QApplication::processEvents();
  }
  void Home() { View.setCurrentIndex(Model.index(0, 0)); }
};

void BM_MoveCurrent_Orvi(benchmark::State& State) {
  EnsureApplication();
  TOrviWindow W;
  for (auto _ : State) {
    W.Home();
    for (int I = 0; I < Moves; ++I) Press(Cycle[I % 6]);
  }
  benchmark::DoNotOptimize(W.Grid->GetCurRow());
}

void BM_MoveCurrent_QTableView(benchmark::State& State) {
  EnsureApplication();
  TQtWindow W;
  for (auto _ : State) {
    W.Home();
    for (int I = 0; I < Moves; ++I) Press(Cycle[I % 6]);
  }
  benchmark::DoNotOptimize(W.View.currentIndex().row());
}

void BM_TypeIntoCells_Orvi(benchmark::State& State) {
  EnsureApplication();
  TOrviWindow W;
  for (auto _ : State) {
    W.Home();
    for (int I = 0; I < Typed; ++I) TypeEntry(false);
  }
  if (W.Grid->GetTexts(1, Typed) != "123") State.SkipWithError("the typed text did not arrive");
}

void BM_TypeIntoCells_QTableView(benchmark::State& State) {
  EnsureApplication();
  TQtWindow W;
  for (auto _ : State) {
    W.Home();
    for (int I = 0; I < Typed; ++I) TypeEntry(true);
  }
  if (W.Model.data(W.Model.index(Typed - 1, 0), Qt::DisplayRole).toString() != "123")
    State.SkipWithError("the typed text did not arrive");
}

} // namespace

BENCHMARK(BM_MoveCurrent_Orvi)->Name("MoveCurrent/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCurrent_QTableView)->Name("MoveCurrent/QTableView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoCells_Orvi)->Name("TypeIntoCells/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoCells_QTableView)
    ->Name("TypeIntoCells/QTableView")
    ->Unit(benchmark::kMillisecond);
