// Sorting 1,000,000 rows by a numeric column with many ties and 10% empty rows: the
// grid's SortRow against Qt's QSortFilterProxyModel over a QStandardItemModel with the
// same values, and std::stable_sort of (value, row) pairs as the lower limit.
#include "grid/control/Vkgrid.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace orvi;

namespace {
constexpr int32_t Rows = 1000000;

// The key of each data row: 0 ... 9,999 (about 100 rows a value), none for every tenth.
const std::vector<std::optional<int>>& Keys() {
  static const std::vector<std::optional<int>> K = [] {
    std::vector<std::optional<int>> V(Rows);
    std::mt19937 Random(42);
    for (auto& Key : V)
      if (Random() % 10 != 0) Key = static_cast<int>(Random() % 10000);
    return V;
  }();
  return K;
}

// One key column and a second column naming the row, so that rows are not all alike.
std::unique_ptr<TOrviGrid> NewGrid() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetColCount(3);
  G->SetRowCount(Rows + 1);
  for (int32_t R = 0; R < Rows; ++R) {
    if (!Keys()[static_cast<size_t>(R)]) continue;
    G->GetCells(1, R + 1)->SetAsFloat(*Keys()[static_cast<size_t>(R)]);
    G->GetCells(2, R + 1)->SetAsFloat(R);
  }
  return G;
}

void SortOrviBench(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto G = NewGrid();
    State.ResumeTiming();
    G->SortRow(1, true);
    benchmark::DoNotOptimize(G->GetCells(1, 1));
    State.PauseTiming();
    G.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}

// Built once: the model's destructor takes minutes with a million rows, so it is left
// for the process's end. The proxy sorts a fresh copy of the order each time.
QStandardItemModel& QtModel() {
  static QStandardItemModel* M = [] {
    auto* Model = new QStandardItemModel(Rows, 2);
    for (int R = 0; R < Rows; ++R) {
      if (Keys()[static_cast<size_t>(R)])
        Model->setData(Model->index(R, 0), *Keys()[static_cast<size_t>(R)]);
      Model->setData(Model->index(R, 1), R);
    }
    return Model;
  }();
  return *M;
}

void SortQtBench(benchmark::State& State) {
  QStandardItemModel& Model = QtModel();
  for (auto _ : State) {
    State.PauseTiming();
    // Kept alive with the model, for the same reason.
    auto* Proxy = new QSortFilterProxyModel;
    Proxy->setSourceModel(&Model);
    State.ResumeTiming();
    Proxy->sort(0, Qt::AscendingOrder);
    benchmark::DoNotOptimize(Proxy->index(0, 0));
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}

void SortLimitBench(benchmark::State& State) {
  std::vector<std::pair<int, int32_t>> Source;
  for (int32_t R = 0; R < Rows; ++R)
    Source.emplace_back(Keys()[static_cast<size_t>(R)].value_or(-1), R);
  for (auto _ : State) {
    State.PauseTiming();
    std::vector<std::pair<int, int32_t>> V = Source;
    State.ResumeTiming();
    // Empty rows (-1) last, the others by value; ties keep their order.
    std::stable_sort(V.begin(), V.end(), [](const auto& A, const auto& B) {
      return A.first >= 0 && (B.first < 0 || A.first < B.first);
    });
    benchmark::DoNotOptimize(V.data());
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}
} // namespace

BENCHMARK(SortOrviBench)->Name("Sort1MRows/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SortQtBench)
    ->Name("Sort1MRows/QSortFilterProxyModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SortLimitBench)
    ->Name("Sort1MRows/StableSortPairs")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
