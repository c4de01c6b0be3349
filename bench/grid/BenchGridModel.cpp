// The grid model against Qt's QStandardItemModel with the same content: filling
// 1,000,000 cells (numbers and short texts) of a 1,000,000 x 10 grid, reading them back,
// inserting 1,000 rows at the top, and the heap bytes per filled cell.
#include "grid/control/Vkgrid.h"

#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <vector>

using namespace orvi;

namespace {
constexpr int32_t Rows = 1000000;
constexpr int32_t Cols = 10;
constexpr int32_t FilledRows = 100000; // x 10 columns = 1,000,000 cells

// The list is built on the first call and kept for the run. FillQt holds the same eight words in
// the same order, so both sides store identical texts for a given cell.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> W = {"apple", "pear", "fig", "plum", "kiwi", "lime", "date", "nut"};
  return W;
}

// Even columns numbers, odd columns short texts.
void FillOrvi(TQdCustomGrid& G) {
  // Filling starts at row 1 and leaves row 0 empty on both sides. For R = 1, column 0 gets 0.5 and
  // column 1 gets word (1 + 1) % 8 = 2, "fig".
  for (int32_t R = 1; R <= FilledRows; ++R)
    for (int32_t C = 0; C < Cols; ++C) {
      TQdCell* Cell = G.GetCells(C, R);
      if (C % 2 == 0) Cell->SetAsFloat(R * 0.5 + C);
      else Cell->SetAsString(Words()[static_cast<size_t>((R + C) % 8)]);
    }
}

void FillQt(QStandardItemModel& M) {
  // The eight conversions to QString happen once per fill; in the loop the strings are only shared
  // by reference count, so the timing is about the model and not about text decoding.
  const QString QWords[] = {"apple", "pear", "fig", "plum", "kiwi", "lime", "date", "nut"};
  for (int R = 1; R <= FilledRows; ++R)
    for (int C = 0; C < Cols; ++C) {
      if (C % 2 == 0) M.setData(M.index(R, C), R * 0.5 + C);
      else M.setData(M.index(R, C), QWords[(R + C) % 8]);
    }
}

// The grid is handed out with its BeginUpdate still open, so the fills and insertions that follow
// run inside that update.
std::unique_ptr<TOrviGrid> NewGrid() {
  auto G = std::make_unique<TOrviGrid>();
  G->BeginUpdate();
  G->SetColCount(Cols);
  G->SetRowCount(Rows);
  return G;
}

void FillOrviBench(benchmark::State& State) {
  for (auto _ : State) {
    // Building the empty grid is kept out of the timing; only FillOrvi is measured.
    State.PauseTiming();
    auto G = NewGrid();
    State.ResumeTiming();
    FillOrvi(*G);
    State.PauseTiming();
    // The grid is destroyed while the clock stands still. Left to the end of the scope, the
    // release of a million cells would count as filling time.
    G.reset();
    State.ResumeTiming();
  }
  // One iteration handles 100,000 x 10 cells, so the reported rate is in cells per second.
  State.SetItemsProcessed(State.iterations() * FilledRows * Cols);
}

void FillQtBench(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto M = std::make_unique<QStandardItemModel>(Rows, Cols);
    State.ResumeTiming();
    FillQt(*M);
    State.PauseTiming();
    M.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * FilledRows * Cols);
}

void ReadOrviBench(benchmark::State& State) {
  auto G = NewGrid();
  FillOrvi(*G);
  for (auto _ : State) {
    // The summed length gives the reads a result that DoNotOptimize keeps alive; without it the
    // compiler could drop work whose outcome nobody uses.
    size_t Length = 0;
    for (int32_t R = 1; R <= FilledRows; ++R)
      for (int32_t C = 0; C < Cols; ++C) Length += G->GetTexts(C, R).size();
    benchmark::DoNotOptimize(Length);
  }
  State.SetItemsProcessed(State.iterations() * FilledRows * Cols);
}

void ReadQtBench(benchmark::State& State) {
  QStandardItemModel M(Rows, Cols);
  FillQt(M);
  for (auto _ : State) {
    qsizetype Length = 0;
    for (int R = 1; R <= FilledRows; ++R)
      for (int C = 0; C < Cols; ++C) Length += M.data(M.index(R, C)).toString().size();
    benchmark::DoNotOptimize(Length);
  }
  State.SetItemsProcessed(State.iterations() * FilledRows * Cols);
}

// The filled rows begin at row 1, where the insertion happens. Nothing is removed between
// iterations, so each one works on a grid that has already taken the earlier insertions.
void InsertRowsOrviBench(benchmark::State& State) {
  auto G = NewGrid();
  FillOrvi(*G);
  for (auto _ : State) G->InsertRow(1, 1000);
}

void InsertRowsQtBench(benchmark::State& State) {
  QStandardItemModel M(Rows, Cols);
  FillQt(M);
  for (auto _ : State) M.insertRows(1, 1000);
}

// Heap in use, counting blocks the allocator placed in their own mappings.
size_t HeapInUse() {
  // In glibc, uordblks leaves out blocks that malloc maps separately, as it does for large arrays;
  // hblkhd adds those.
  struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}

void MemoryOrviBench(benchmark::State& State) {
  for (auto _ : State) {
    auto G = NewGrid();
    // Taken after the empty grid exists, so its fixed cost is not spread over the cells. Growth of
    // 50,000,000 bytes during the fill would be reported as 50 per cell.
    size_t Before = HeapInUse();
    FillOrvi(*G);
    State.counters["bytes_per_cell"] = double(HeapInUse() - Before) / (FilledRows * Cols);
  }
}

void MemoryQtBench(benchmark::State& State) {
  for (auto _ : State) {
    QStandardItemModel M(Rows, Cols);
    // The model already has its full size here, so what it allocates for 10,000,000 empty
    // positions is not counted, only what filling adds.
    size_t Before = HeapInUse();
    FillQt(M);
    State.counters["bytes_per_cell"] = double(HeapInUse() - Before) / (FilledRows * Cols);
  }
}

// A cell far away costs its row and itself, nothing for the rows between.
void FarCellOrviBench(benchmark::State& State) {
  for (auto _ : State) {
    auto G = NewGrid();
    size_t Before = HeapInUse();
    // Rows - 1 is the last row, because indexes start at 0.
    G->GetCells(5, Rows - 1)->SetAsFloat(1);
    State.counters["bytes"] = double(HeapInUse() - Before);
  }
}
} // namespace

// The heap measurements run first, before any pool holds blocks from an earlier run.
BENCHMARK(MemoryOrviBench)->Name("HeapPerCell/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MemoryQtBench)->Name("HeapPerCell/QStandardItemModel")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FarCellOrviBench)->Name("FarCell/Orvi")->Iterations(1);
BENCHMARK(FillOrviBench)->Name("Fill1M/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FillQtBench)->Name("Fill1M/QStandardItemModel")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadOrviBench)->Name("Read1M/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadQtBench)->Name("Read1M/QStandardItemModel")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertRowsOrviBench)->Name("Insert1000RowsAtTop/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertRowsQtBench)->Name("Insert1000RowsAtTop/QStandardItemModel")->Unit(benchmark::kMillisecond)->Iterations(3);
