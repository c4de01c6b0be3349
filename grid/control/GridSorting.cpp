// Sorting a block of rows.
//
// Call flow: SortRow -> clamp the rows, refuse merged ranges -> read the sort columns'
// cells once (TRowSortCache) -> order the row numbers (non-empty rows by a merge sort
// over SortRowCompare, then the empty rows) -> move the rows into that order by
// exchanges, inside one BeginUpdate / EndUpdate.
//
// Invariants:
// - Nothing changes until the whole order is known: a refused sort, or a comparison
//   that throws, leaves the grid as it was.
// - The order is stable: a row goes before an earlier one only when the comparison of
//   the later row against the earlier one (that argument order, always) is negative in
//   the sort's direction.
// - The merge reads only inside its runs, so a comparison that is not transitive (a
//   number against texts) gives some order, never undefined behaviour.
// - Rows move whole through ExchangeRow (cells, heights, classes), at most n - 1 times.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace orvi {

namespace {
// A sort column's cell as the comparison needs it (no cell: Key.Cell null), with the
// row it lies in. 32 bytes: the merge moves these, so their size is its speed.
struct TSortEntry {
  TQdCell::TSortKey Key;
  int32_t Row = 0;
  bool BaseOrder = false; // the cell's class keeps the base order, so its key suffices
};

TSortEntry EntryOf(const TQdCustomGrid& Grid, int32_t Col, int32_t Row) {
  TQdCell* Cell = nullptr;
  if (!Grid.SeekCell(Col, Row, Cell)) return {{}, Row, false};
  return {Cell->SortKey(), Row, TQdCell::KeepsBaseOrder(Cell->ClassType())};
}

// A missing cell sorts before an existing one; two existing ones as the first one's
// Compare says.
int CompareEntries(const TSortEntry& A, const TSortEntry& B) {
  const TQdCell::TSortKey &KA = A.Key, &KB = B.Key;
  if (!KA.Cell || !KB.Cell) return KB.Cell ? -1 : KA.Cell ? 1 : 0;
  return A.BaseOrder ? TQdCell::CompareSortKeys(KA, KB) : KA.Cell->Compare(KB.Cell);
}
} // namespace

// The sort columns' cells, read once for the comparisons that SortRowCompare makes
// while a sort orders its rows: the first column's from the pair being compared, the
// others from a table by row. Rows do not move and cells do not change meanwhile, so
// the entries stay true; anything else is looked up as usual.
class TRowSortCache {
public:
  TRowSortCache(const TQdCustomGrid& Grid, int32_t Lower, int32_t Upper, int32_t Col1, int32_t Col2)
      : FLower(Lower), FUpper(Upper), FFirstCol(std::min(Col1, Col2)),
        FLastCol(std::max(Col1, Col2)) {
    // The further columns decide only ties; a span wider than the grid, or a table past
    // MaxOtherEntries, is looked up instead, so the table never outgrows the sort.
    const int64_t Span = int64_t{FLastCol} - FFirstCol, Rows = int64_t{Upper} - Lower + 1;
    if (Span == 0 || Span >= Grid.GetColCount() || Span * Rows > MaxOtherEntries) return;
    FCols = FLastCol - FFirstCol;
    FOthers.reserve(static_cast<size_t>(Upper - Lower + 1) * static_cast<size_t>(FCols));
    for (int32_t Row = Lower; Row <= Upper; ++Row)
      for (int32_t Col = FFirstCol + 1; Col <= FLastCol; ++Col)
        FOthers.push_back(EntryOf(Grid, Col, Row));
  }
  int32_t FirstCol() const { return FFirstCol; }
  // The rows being ordered carry their first column's entries, so that a comparison
  // reads what lies next to it in memory rather than a cell somewhere in the heap.
  void SetPair(const TSortEntry& A, const TSortEntry& B) { FPair[0] = &A, FPair[1] = &B; }
  // The entry of (Col, Row); nullptr when it must be looked up.
  const TSortEntry* Find(int32_t Col, int32_t Row) const {
    if (Col == FFirstCol) {
      for (const TSortEntry* Entry : FPair)
        if (Entry && Entry->Row == Row) return Entry;
      return nullptr;
    }
    if (FCols == 0 || Col < FFirstCol || Col > FLastCol || Row < FLower || Row > FUpper)
      return nullptr;
    return &FOthers[static_cast<size_t>(Row - FLower) * static_cast<size_t>(FCols) +
                    static_cast<size_t>(Col - FFirstCol - 1)];
  }

private:
  static constexpr int64_t MaxOtherEntries = int64_t{1} << 22; // 128 MiB
  int32_t FLower, FUpper, FFirstCol, FLastCol;
  int32_t FCols = 0;
  std::vector<TSortEntry> FOthers;
  const TSortEntry* FPair[2] = {nullptr, nullptr};
};

namespace {
// Merges the ordered runs From[Lo, Mid) and From[Mid, Hi) into To[Lo, Hi); an item of
// the second run goes first only when it sorts strictly before.
template <class T, class TBefore>
void MergeRuns(const std::vector<T>& From, std::vector<T>& To, size_t Lo, size_t Mid, size_t Hi,
               TBefore& Before) {
  size_t I = Lo, J = Mid, Out = Lo;
  while (I < Mid && J < Hi) To[Out++] = Before(From[J], From[I]) ? From[J++] : From[I++];
  while (I < Mid) To[Out++] = From[I++];
  while (J < Hi) To[Out++] = From[J++];
}

// A stable bottom-up merge sort: at most n ceil(log2 n) comparisons.
template <class T, class TBefore> void MergeSort(std::vector<T>& Items, TBefore Before) {
  const size_t N = Items.size();
  std::vector<T> Buffer(N);
  for (size_t Width = 1; Width < N; Width *= 2) {
    for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      size_t Mid = std::min(Lo + Width, N), Hi = std::min(Mid + Width, N);
      MergeRuns(Items, Buffer, Lo, Mid, Hi, Before);
    }
    Items.swap(Buffer);
  }
}

// Puts the rows into Order (Order[k]: the row that goes to Lower + k) by exchanges;
// each exchange puts one row in its final place, so the last needs none.
void ApplyRowOrder(TQdCustomGrid& Grid, int32_t Lower, const std::vector<int32_t>& Order) {
  const int32_t N = static_cast<int32_t>(Order.size());
  std::vector<int32_t> At(static_cast<size_t>(N)), Where(static_cast<size_t>(N));
  std::iota(At.begin(), At.end(), 0);       // At[p]: the original row now at Lower + p
  std::iota(Where.begin(), Where.end(), 0); // Where[r]: where original row Lower + r is
  for (int32_t P = 0; P < N; ++P) {
    int32_t Wanted = Order[static_cast<size_t>(P)] - Lower;
    int32_t From = Where[static_cast<size_t>(Wanted)];
    if (From == P) continue;
    Grid.ExchangeRow(Lower + P, Lower + From);
    int32_t Displaced = At[static_cast<size_t>(P)];
    At[static_cast<size_t>(From)] = Displaced;
    Where[static_cast<size_t>(Displaced)] = From;
    At[static_cast<size_t>(P)] = Wanted;
    Where[static_cast<size_t>(Wanted)] = P;
  }
}
} // namespace

void TQdCustomGrid::SortRow(int32_t Col1, int32_t Col2, int32_t Row1, int32_t Row2,
                            bool Ascending) {
  const int32_t Lower = std::max(std::min(Row1, Row2), GetFixedRowCount());
  const int32_t Upper = std::min(std::max(Row1, Row2), GetRowCount() - 1);
  if (Lower > Upper) return;
  // Exchanges never adjust merged ranges, so none may touch the rows' data columns.
  CheckError(!GetUnions()->HasUnion(TRect(GetFixedColCount(), Lower, GetColCount() - 1, Upper)),
             GridConsts::SNotAllowMergedCells);

  std::optional<TRowSortCache> Cache;
  if (!OnSortRowCompare) Cache.emplace(*this, Lower, Upper, Col1, Col2);
  FSortCache = Cache ? &*Cache : nullptr;
  TOnScopeExit CacheEnd([this] { FSortCache = nullptr; });

  std::vector<TSortEntry> Filled;
  std::vector<int32_t> Empty;
  for (int32_t Row = Lower; Row <= Upper; ++Row) {
    if (IsEmptyRow(Row))
      Empty.push_back(Row);
    else
      Filled.push_back(Cache ? EntryOf(*this, Cache->FirstCol(), Row) : TSortEntry{{}, Row});
  }
  const int Sign = Ascending ? 1 : -1;
  MergeSort(Filled, [&](const TSortEntry& Later, const TSortEntry& Earlier) {
    if (Cache) Cache->SetPair(Later, Earlier);
    int Result = SortRowCompare(Later.Row, Earlier.Row, Col1, Col2);
    return (Result < 0 ? -Sign : Result > 0 ? Sign : 0) < 0;
  });
  // The empty rows go below, in their order.
  std::vector<int32_t> Order;
  Order.reserve(Filled.size() + Empty.size());
  for (const TSortEntry& Entry : Filled) Order.push_back(Entry.Row);
  Order.insert(Order.end(), Empty.begin(), Empty.end());

  BeginUpdate();
  TOnScopeExit UpdateEnd([this] { EndUpdate(); });
  ApplyRowOrder(*this, Lower, Order);
}

void TQdCustomGrid::SortRow(int32_t Col1, int32_t Col2, bool Ascending) {
  SortRow(Col1, Col2, GetFixedRowCount(), GetRowCount() - 1, Ascending);
}

int TQdCustomGrid::SortRowCompare(int32_t Row1, int32_t Row2, int32_t Col1, int32_t Col2) {
  int Result = 0;
  const int64_t Last = std::max(Col1, Col2);
  for (int64_t C = std::min(Col1, Col2); C <= Last && Result == 0; ++C) {
    const int32_t Col = static_cast<int32_t>(C);
    if (OnSortRowCompare) {
      Result = OnSortRowCompare(this, Row1, Row2, Col);
      continue;
    }
    const TSortEntry* A = FSortCache ? FSortCache->Find(Col, Row1) : nullptr;
    const TSortEntry* B = FSortCache ? FSortCache->Find(Col, Row2) : nullptr;
    if (A && B)
      Result = CompareEntries(*A, *B);
    else
      Result =
          CompareEntries(A ? *A : EntryOf(*this, Col, Row1), B ? *B : EntryOf(*this, Col, Row2));
  }
  return Result;
}

} // namespace orvi
