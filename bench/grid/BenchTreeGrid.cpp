// The tree grid against QTreeView (uniform row heights) over a QStandardItemModel of the
// same shape, each in a shown 1024 x 768 offscreen window, repaints processed after every
// step. The tree: 1,000 top-level nodes of 999 children each (1,000,000 nodes); nodes
// carry no captions on either side, so both measure the tree's structure and its lines.
//   ExpandAll / CollapseAll  the whole tree in one call (the other state set up untimed).
//                            The peer collapses from branches opened one by one: after
//                            its expandAll, collapseAll releases a persistent index per
//                            row and ran for minutes here before it was stopped
//   Branch                   collapsing and re-expanding top-level node 500 of the
//                            expanded tree
//   MoveBlock                top-level node 500 (1,000 rows) moved below node 501 and
//                            back (the peer takes the row out and puts it in again)
//   JumpToLast               from the first row to the last (back to the first untimed)
//   ScrollStep               one row down or up in the middle of the expanded tree
//   ScrollStepFlat           the same over 1,000,000 top-level nodes: drawing asks every
//                            row for its siblings
#include "bench/OffscreenApplication.h"
#include "grid/tree/Qdexgrid.h"
#include "platform/controls/Forms.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>

using namespace orvi;

namespace {
constexpr int32_t Tops = 1000;
constexpr int32_t Children = 999;
constexpr int32_t Flat = 1000000;
constexpr int32_t Width = 1024, Height = 768;

struct OrviView {
  TForm Form;
  TOrviTreeGrid* Grid;
  std::unique_ptr<TQdTree> Tree = std::make_unique<TQdTree>();
  explicit OrviView(bool Nested) : Grid(new TOrviTreeGrid(&Form)) {
    for (int32_t T = 0; T < (Nested ? Tops : Flat); ++T) {
      TQdTreeNode* Top = Tree->AddNode(nullptr, -1);
      if (Nested)
        for (int32_t C = 0; C < Children; ++C) Top->AddChild(-1);
    }
    Form.SetBounds(0, 0, Width, Height);
    Grid->SetParent(&Form);
    Grid->SetBounds(0, 0, Width, Height);
    Grid->SetColCount(4);
    Grid->SetColWidths(1, 300);
    Grid->SetTree(Tree.get());
    Form.Show();
    Application()->ProcessMessages();
  }
  ~OrviView() { Grid->SetTree(nullptr); }
  void Settle() { Application()->ProcessMessages(); }
};

struct QtView {
  QStandardItemModel Model;
  QTreeView View;
  explicit QtView(bool Nested) {
    Model.setColumnCount(3);
    QStandardItem* Root = Model.invisibleRootItem();
    QList<QStandardItem*> TopItems;
    for (int32_t T = 0; T < (Nested ? Tops : Flat); ++T) TopItems.append(new QStandardItem);
    Root->appendRows(TopItems);
    if (Nested)
      for (QStandardItem* Top : TopItems) {
        QList<QStandardItem*> Kids;
        for (int32_t C = 0; C < Children; ++C) Kids.append(new QStandardItem);
        Top->appendRows(Kids);
      }
    View.setUniformRowHeights(true);
    View.setModel(&Model);
    View.resize(Width, Height);
    View.show();
    QApplication::processEvents();
  }
  void Settle() { QApplication::processEvents(); }
  // Every top-level node opened one by one: the state expandAll leaves, without the
  // peer's whole-tree call (minutes here) in the set-up of the other measurements.
  void OpenAll() {
    for (int32_t T = 0; T < Model.rowCount(); ++T) View.expand(Model.index(T, 0));
    Settle();
  }
};

// One of each shape for the whole run: the Qt model alone takes seconds to build.
template <class V> V& Shared(bool Nested) {
  bench::EnsureOffscreenApplication();
  static V* Views[2] = {};
  V*& View = Views[Nested ? 1 : 0];
  if (!View) View = new V(Nested);
  return *View;
}
OrviView& Orvi(bool Nested) { return Shared<OrviView>(Nested); }
QtView& Peer(bool Nested) { return Shared<QtView>(Nested); }

void ExpandAllOrvi(benchmark::State& State) {
  OrviView& V = Orvi(true);
  for (auto _ : State) {
    State.PauseTiming();
    V.Grid->FullCollapse();
    V.Settle();
    State.ResumeTiming();
    V.Grid->FullExpand();
    V.Settle();
  }
}

void ExpandAllQt(benchmark::State& State) {
  QtView& V = Peer(true);
  for (auto _ : State) {
    State.PauseTiming();
    V.View.collapseAll();
    V.Settle();
    State.ResumeTiming();
    V.View.expandAll();
    V.Settle();
  }
}

void CollapseAllOrvi(benchmark::State& State) {
  OrviView& V = Orvi(true);
  for (auto _ : State) {
    State.PauseTiming();
    V.Grid->FullExpand();
    V.Settle();
    State.ResumeTiming();
    V.Grid->FullCollapse();
    V.Settle();
  }
}

void CollapseAllQt(benchmark::State& State) {
  QtView& V = Peer(true);
  for (auto _ : State) {
    State.PauseTiming();
    V.OpenAll();
    V.Settle();
    State.ResumeTiming();
    V.View.collapseAll();
    V.Settle();
  }
}

void BranchOrvi(benchmark::State& State) {
  OrviView& V = Orvi(true);
  V.Grid->FullExpand();
  TQdTreeNode* Node = V.Tree->GetRootItem(Tops / 2);
  V.Grid->SetTopRow(V.Grid->GetFixedRowCount() + Node->GetMajorIndex());
  V.Settle();
  for (auto _ : State) {
    V.Grid->CollapseNode(Node);
    V.Settle();
    V.Grid->ExpandNode(Node);
    V.Settle();
  }
}

void BranchQt(benchmark::State& State) {
  QtView& V = Peer(true);
  V.OpenAll();
  QModelIndex Node = V.Model.index(Tops / 2, 0);
  V.View.scrollTo(Node, QAbstractItemView::PositionAtTop);
  V.Settle();
  for (auto _ : State) {
    V.View.collapse(Node);
    V.Settle();
    V.View.expand(Node);
    V.Settle();
  }
}

void MoveBlockOrvi(benchmark::State& State) {
  OrviView& V = Orvi(true);
  V.Grid->FullExpand();
  TQdTreeNode* Node = V.Tree->GetRootItem(Tops / 2);
  V.Grid->SetTopRow(V.Grid->GetFixedRowCount() + Node->GetMajorIndex());
  V.Settle();
  for (auto _ : State) {
    Node->DownMove();
    V.Settle();
    Node->UpMove();
    V.Settle();
  }
}

void MoveBlockQt(benchmark::State& State) {
  QtView& V = Peer(true);
  V.OpenAll();
  V.View.scrollTo(V.Model.index(Tops / 2, 0), QAbstractItemView::PositionAtTop);
  V.Settle();
  for (auto _ : State) {
    // A row put in again comes back closed: it is opened as the moved node stays open.
    V.Model.insertRow(Tops / 2 + 1, V.Model.takeRow(Tops / 2));
    V.View.expand(V.Model.index(Tops / 2 + 1, 0));
    V.Settle();
    V.Model.insertRow(Tops / 2, V.Model.takeRow(Tops / 2 + 1));
    V.View.expand(V.Model.index(Tops / 2, 0));
    V.Settle();
  }
}

void JumpToLastOrvi(benchmark::State& State) {
  OrviView& V = Orvi(true);
  V.Grid->FullExpand();
  TQdTreeNode* Last = V.Tree->GetLastNode();
  for (auto _ : State) {
    State.PauseTiming();
    V.Grid->SetTopRow(V.Grid->GetFixedRowCount());
    V.Settle();
    State.ResumeTiming();
    V.Grid->ScrollInView({1, V.Grid->GetFixedRowCount() + Last->GetMajorIndex()}, true, true);
    V.Settle();
  }
}

void JumpToLastQt(benchmark::State& State) {
  QtView& V = Peer(true);
  V.OpenAll();
  QModelIndex Last = V.Model.index(Children - 1, 0, V.Model.index(Tops - 1, 0));
  for (auto _ : State) {
    State.PauseTiming();
    V.View.scrollToTop();
    V.Settle();
    State.ResumeTiming();
    V.View.scrollTo(Last);
    V.Settle();
  }
}

void ScrollOrvi(benchmark::State& State, bool Nested) {
  OrviView& V = Orvi(Nested);
  V.Grid->FullExpand();
  V.Grid->SetTopRow(V.Grid->GetRowCount() / 2);
  V.Settle();
  int32_t Step = 1;
  for (auto _ : State) {
    V.Grid->Scroll(gaRow, Step);
    V.Settle();
    Step = -Step;
  }
}

void ScrollQt(benchmark::State& State, bool Nested) {
  QtView& V = Peer(Nested);
  if (Nested) V.OpenAll();
  QScrollBar* Bar = V.View.verticalScrollBar();
  Bar->setValue(Bar->maximum() / 2);
  V.Settle();
  int Step = 1;
  for (auto _ : State) {
    Bar->setValue(Bar->value() + Step);
    V.Settle();
    Step = -Step;
  }
}

void ScrollStepOrvi(benchmark::State& State) { ScrollOrvi(State, true); }
void ScrollStepQt(benchmark::State& State) { ScrollQt(State, true); }
void ScrollStepFlatOrvi(benchmark::State& State) { ScrollOrvi(State, false); }
void ScrollStepFlatQt(benchmark::State& State) { ScrollQt(State, false); }
} // namespace

// The peer's whole-tree calls take seconds: one each.
BENCHMARK(CollapseAllOrvi)
    ->Name("CollapseAll1M/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(CollapseAllQt)
    ->Name("CollapseAll1M/QTreeView")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BranchOrvi)->Name("Branch1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(BranchQt)->Name("Branch1M/QTreeView")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MoveBlockOrvi)->Name("MoveBlock1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(MoveBlockQt)->Name("MoveBlock1M/QTreeView")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JumpToLastOrvi)->Name("JumpToLast1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToLastQt)->Name("JumpToLast1M/QTreeView")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepOrvi)->Name("ScrollStep1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepQt)->Name("ScrollStep1M/QTreeView")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepFlatOrvi)->Name("ScrollStepFlat1M/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStepFlatQt)->Name("ScrollStepFlat1M/QTreeView")->Unit(benchmark::kMillisecond);
// Last: after the peer's expandAll its later collapses slow down by orders of magnitude.
BENCHMARK(ExpandAllOrvi)->Name("ExpandAll1M/Orvi")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExpandAllQt)->Name("ExpandAll1M/QTreeView")->Unit(benchmark::kMillisecond)->Iterations(1);
