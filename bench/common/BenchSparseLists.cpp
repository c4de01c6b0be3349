// Sparse list reads and writes against a dense std::vector (the physical limit) and a
// std::unordered_map (the usual sparse alternative); size sums against a plain loop.
#include "common/Qdlists.h"

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

using namespace orvi;

namespace {
constexpr int32_t N = 1000000;

// Makes the index list once, on the first call, and hands the same list to every subject. The
// constant seed keeps the order the same from run to run. Indexes are drawn independently, so some
// repeat and others do not occur.
const std::vector<int32_t>& RandomIndexes() {
  static const std::vector<int32_t> Indexes = [] {
    std::vector<int32_t> V(N);
    std::mt19937 Gen(42);
    std::uniform_int_distribution<int32_t> Dist(0, N - 1);
    for (auto& I : V) I = Dist(Gen);
    return V;
  }();
  return Indexes;
}

// Makes a recognisable pointer value out of an index. Adding 1 keeps index 0 from becoming a null
// pointer. The result is only stored and compared as a number and must not be dereferenced.
Pointer Slot(int32_t I) { return reinterpret_cast<Pointer>(static_cast<intptr_t>(I + 1)); }

// Holds the same N entries in all three containers, so each subject works on equal contents.
struct Filled {
  TIntegerSList List{true};
  std::vector<Pointer> Vector = std::vector<Pointer>(N);
  std::unordered_map<int32_t, Pointer> Map;
  Filled() {
    // Makes room up front so that the map does not rehash while it is being filled.
    Map.reserve(N);
    for (int32_t I = 0; I < N; ++I) {
      List.PutAt(I, Slot(I));
      Vector[static_cast<size_t>(I)] = Slot(I);
      Map[I] = Slot(I);
    }
  }
};

// One data set serves the read and the write benchmarks. Writes change values but only under keys
// that already exist, so the containers keep their N entries.
Filled& Data() {
  static Filled F;
  return F;
}

// Times N reads per iteration, in index order or in the shared random order. Get is a template
// parameter, so the compiler can inline each subject's access.
template <class Read> void ReadLoop(benchmark::State& State, bool Random, Read&& Get) {
  // Fetched outside the timed loop, so generating the indexes is not measured.
  const auto& Idx = RandomIndexes();
  for (auto _ : State) {
    // Adding up the pointers makes every read count towards a result, and DoNotOptimize keeps that
    // result alive; otherwise the compiler could drop the loop.
    uintptr_t Sum = 0;
    for (int32_t I = 0; I < N; ++I)
      Sum += reinterpret_cast<uintptr_t>(Get(Random ? Idx[static_cast<size_t>(I)] : I));
    benchmark::DoNotOptimize(Sum);
  }
  // Reports the rate per single read instead of per pass over N.
  State.SetItemsProcessed(State.iterations() * N);
}

void SequentialReadOrvi(benchmark::State& S) { ReadLoop(S, false, [](int32_t I) { return Data().List.GetAt(I); }); }
void SequentialReadVector(benchmark::State& S) { ReadLoop(S, false, [](int32_t I) { return Data().Vector[static_cast<size_t>(I)]; }); }
// Dereferences the result of find without a check, which holds only because every key from 0 to N
// - 1 is present.
void SequentialReadMap(benchmark::State& S) { ReadLoop(S, false, [](int32_t I) { return Data().Map.find(I)->second; }); }
void RandomReadOrvi(benchmark::State& S) { ReadLoop(S, true, [](int32_t I) { return Data().List.GetAt(I); }); }
void RandomReadVector(benchmark::State& S) { ReadLoop(S, true, [](int32_t I) { return Data().Vector[static_cast<size_t>(I)]; }); }
void RandomReadMap(benchmark::State& S) { ReadLoop(S, true, [](int32_t I) { return Data().Map.find(I)->second; }); }

// The counterpart of ReadLoop for storing. In random order the value still comes from the loop
// counter, so a repeated index ends up with the value written last.
template <class Write> void WriteLoop(benchmark::State& State, bool Random, Write&& Put) {
  const auto& Idx = RandomIndexes();
  for (auto _ : State) {
    for (int32_t I = 0; I < N; ++I) {
      int32_t K = Random ? Idx[static_cast<size_t>(I)] : I;
      Put(K, Slot(I));
    }
    // Makes the compiler treat the stored values as seen by others, so it cannot leave the writes
    // out.
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * N);
}

void SequentialWriteOrvi(benchmark::State& S) { WriteLoop(S, false, [](int32_t I, Pointer P) { Data().List.PutAt(I, P); }); }
void SequentialWriteVector(benchmark::State& S) { WriteLoop(S, false, [](int32_t I, Pointer P) { Data().Vector[static_cast<size_t>(I)] = P; }); }
void SequentialWriteMap(benchmark::State& S) { WriteLoop(S, false, [](int32_t I, Pointer P) { Data().Map[I] = P; }); }
void RandomWriteOrvi(benchmark::State& S) { WriteLoop(S, true, [](int32_t I, Pointer P) { Data().List.PutAt(I, P); }); }
void RandomWriteVector(benchmark::State& S) { WriteLoop(S, true, [](int32_t I, Pointer P) { Data().Vector[static_cast<size_t>(I)] = P; }); }
void RandomWriteMap(benchmark::State& S) { WriteLoop(S, true, [](int32_t I, Pointer P) { Data().Map[I] = P; }); }

// 10,000 slots spread evenly over the whole large range: bytes of memory reported as a
// counter (pages x 256 slots x 8 bytes + the directory) against a map's nodes and a
// vector's dense array.
constexpr int32_t Spread = 10000;
// The step is 1048575 / 10000 = 104, so the last index used is 9999 * 104 = 1,039,896. With 256
// slots to a page each page up to that index receives two or three entries, which makes this
// spread a costly one for a paged list.
void SpreadMemoryOrvi(benchmark::State& State) {
  for (auto _ : State) {
    TIntegerSList List(true);
    // Stores I + 1 so that no entry is zero.
    for (int32_t I = 0; I < Spread; ++I) List.SetItems(I * (1048575 / Spread), I + 1);
    int64_t Pages = 0;
    for (int32_t P = 0; P < List.GetPageCount(); ++P) Pages += List.PageAllocated(P);
    State.counters["bytes"] = static_cast<double>(Pages * 256 * sizeof(Pointer) +
                                                  List.GetPageCount() * sizeof(Pointer*));
  }
}
// The size is worked out from the entry and bucket counts, so overhead added by the allocator is
// not part of it.
void SpreadMemoryMap(benchmark::State& State) {
  for (auto _ : State) {
    std::unordered_map<int32_t, Pointer> Map;
    for (int32_t I = 0; I < Spread; ++I) Map[I * (1048575 / Spread)] = Slot(I);
    // A node holds the pair and a next pointer; the bucket array one pointer per bucket.
    State.counters["bytes"] = static_cast<double>(
        Map.size() * (sizeof(std::pair<const int32_t, Pointer>) + sizeof(void*)) +
        Map.bucket_count() * sizeof(void*));
  }
}
// The size depends on the index range alone: 1,048,576 pointers take 8,388,608 bytes at 8 bytes
// each, however few are set.
void SpreadMemoryVector(benchmark::State& State) {
  for (auto _ : State) {
    std::vector<Pointer> V(1048576);
    for (int32_t I = 0; I < Spread; ++I) V[static_cast<size_t>(I * (1048575 / Spread))] = Slot(I);
    benchmark::DoNotOptimize(V.data());
    State.counters["bytes"] = static_cast<double>(V.size() * sizeof(Pointer));
  }
}

// Row heights of 1,000,000 rows, 3,000 of them custom: positions by SummTo and rows by
// ScanIndex, against a prefix-sum walk over a dense vector of heights.
struct Heights {
  TZeroSList List{true};
  std::vector<int32_t> Dense = std::vector<int32_t>(N, 20);
  Heights() {
    // Rows without a height of their own count as 20, the same value the dense vector is filled
    // with. The two must match, or the subjects would sum different heights.
    List.SetZero(20);
    std::mt19937 Gen(7);
    std::uniform_int_distribution<int32_t> Row(0, N - 1), H(5, 60);
    // A row may be drawn more than once; the later height then replaces the earlier one in both
    // containers, so there can be slightly fewer than 3,000 custom rows.
    for (int I = 0; I < 3000; ++I) {
      int32_t R = Row(Gen), V = H(Gen);
      List.SetInt(R, V);
      Dense[static_cast<size_t>(R)] = V;
    }
  }
};
Heights& TheHeights() {
  static Heights H;
  return H;
}

void SummToOrvi(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(TheHeights().List.SummTo(N - 7));
}
// Adds the first 999,993 heights one by one, so the cost grows with the row number.
void SummToVector(benchmark::State& State) {
  for (auto _ : State) {
    int64_t Sum = 0;
    for (int32_t I = 0; I < N - 7; ++I) Sum += TheHeights().Dense[static_cast<size_t>(I)];
    benchmark::DoNotOptimize(Sum);
  }
}
void ScanIndexOrvi(benchmark::State& State) {
  for (auto _ : State) {
    int64_t Pos = 15000000;
    benchmark::DoNotOptimize(TheHeights().List.ScanIndex(Pos));
  }
}
// Finds the row that covers a position by walking until the next row would end beyond it. With
// every row 20 high, position 15,000,000 would be the top of row 750,000; the custom heights move
// the answer a little. The test against N comes first and keeps the walk inside the vector.
void ScanIndexVector(benchmark::State& State) {
  for (auto _ : State) {
    int64_t Pos = 15000000, Sum = 0;
    int32_t I = 0;
    while (I < N && Sum + TheHeights().Dense[static_cast<size_t>(I)] <= Pos) Sum += TheHeights().Dense[static_cast<size_t>(I++)];
    benchmark::DoNotOptimize(I);
  }
}
} // namespace

// Names have the form group/subject. The benchmark main splits them at the slash and divides by
// the time of the subject called Orvi, so subjects of one group must spell the group name alike.
BENCHMARK(SequentialReadOrvi)->Name("SequentialRead/Orvi");
BENCHMARK(SequentialReadVector)->Name("SequentialRead/Vector");
BENCHMARK(SequentialReadMap)->Name("SequentialRead/UnorderedMap");
BENCHMARK(RandomReadOrvi)->Name("RandomRead/Orvi");
BENCHMARK(RandomReadVector)->Name("RandomRead/Vector");
BENCHMARK(RandomReadMap)->Name("RandomRead/UnorderedMap");
BENCHMARK(SequentialWriteOrvi)->Name("SequentialWrite/Orvi");
BENCHMARK(SequentialWriteVector)->Name("SequentialWrite/Vector");
BENCHMARK(SequentialWriteMap)->Name("SequentialWrite/UnorderedMap");
BENCHMARK(RandomWriteOrvi)->Name("RandomWrite/Orvi");
BENCHMARK(RandomWriteVector)->Name("RandomWrite/Vector");
BENCHMARK(RandomWriteMap)->Name("RandomWrite/UnorderedMap");
// The byte count is the figure of interest and is the same each time, so a small set number of
// iterations is enough.
BENCHMARK(SpreadMemoryOrvi)->Name("SpreadMemory10k/Orvi")->Iterations(3);
BENCHMARK(SpreadMemoryMap)->Name("SpreadMemory10k/UnorderedMap")->Iterations(3);
BENCHMARK(SpreadMemoryVector)->Name("SpreadMemory10k/Vector")->Iterations(3);
BENCHMARK(SummToOrvi)->Name("SummTo1M/Orvi");
BENCHMARK(SummToVector)->Name("SummTo1M/Vector");
BENCHMARK(ScanIndexOrvi)->Name("ScanIndex1M/Orvi");
BENCHMARK(ScanIndexVector)->Name("ScanIndex1M/Vector");
