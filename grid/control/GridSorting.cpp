// Sorting a block of rows.
//
// Call flow: SortRow -> clamp the rows, refuse merged ranges -> order the row numbers
// (non-empty rows by a merge sort over SortRowCompare, then the empty rows) -> move the
// rows into that order by exchanges, inside one BeginUpdate / EndUpdate.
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
#include <vector>

namespace orvi {

namespace {
// Merges the ordered runs From[Lo, Mid) and From[Mid, Hi) into To[Lo, Hi); a row of
// the second run goes first only when it sorts strictly before.
template <class TBefore>
void MergeRuns(const std::vector<int32_t>& From, std::vector<int32_t>& To, size_t Lo, size_t Mid,
               size_t Hi, TBefore& Before) {
  size_t I = Lo, J = Mid, Out = Lo;
  while (I < Mid && J < Hi) To[Out++] = Before(From[J], From[I]) ? From[J++] : From[I++];
  while (I < Mid) To[Out++] = From[I++];
  while (J < Hi) To[Out++] = From[J++];
}

// A stable bottom-up merge sort: at most n ceil(log2 n) comparisons.
template <class TBefore> void MergeSortRows(std::vector<int32_t>& Rows, TBefore Before) {
  const size_t N = Rows.size();
  std::vector<int32_t> Buffer(N);
  for (size_t Width = 1; Width < N; Width *= 2) {
    for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      size_t Mid = std::min(Lo + Width, N), Hi = std::min(Mid + Width, N);
      MergeRuns(Rows, Buffer, Lo, Mid, Hi, Before);
    }
    Rows.swap(Buffer);
  }
}

// Puts the rows into Order (Order[k]: the row that goes to Lower + k) by exchanges;
// each exchange puts one row in its final place, so the last needs none.
void ApplyRowOrder(TQdCustomGrid& Grid, int32_t Lower, const std::vector<int32_t>& Order) {
  const int32_t N = static_cast<int32_t>(Order.size());
  std::vector<int32_t> At(static_cast<size_t>(N)), Where(static_cast<size_t>(N));
  std::iota(At.begin(), At.end(), 0);    // At[p]: the original row now at Lower + p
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

void TQdCustomGrid::SortRow(int32_t Col1, int32_t Col2, int32_t Row1, int32_t Row2, bool Ascending) {
  const int32_t Lower = std::max(std::min(Row1, Row2), GetFixedRowCount());
  const int32_t Upper = std::min(std::max(Row1, Row2), GetRowCount() - 1);
  if (Lower > Upper) return;
  // Exchanges never adjust merged ranges, so none may touch the rows' data columns.
  CheckError(!GetUnions()->HasUnion(TRect(GetFixedColCount(), Lower, GetColCount() - 1, Upper)),
             GridConsts::SNotAllowMergedCells);

  std::vector<int32_t> Filled, Empty;
  for (int32_t Row = Lower; Row <= Upper; ++Row) (IsEmptyRow(Row) ? Empty : Filled).push_back(Row);
  const int Sign = Ascending ? 1 : -1;
  MergeSortRows(Filled, [&](int32_t Later, int32_t Earlier) {
    int Result = SortRowCompare(Later, Earlier, Col1, Col2);
    return (Result < 0 ? -Sign : Result > 0 ? Sign : 0) < 0;
  });
  Filled.insert(Filled.end(), Empty.begin(), Empty.end());

  BeginUpdate();
  TOnScopeExit UpdateEnd([this] { EndUpdate(); });
  ApplyRowOrder(*this, Lower, Filled);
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
    TQdCell *A = nullptr, *B = nullptr;
    const bool HasA = SeekCell(Col, Row1, A), HasB = SeekCell(Col, Row2, B);
    Result = HasA && HasB ? A->Compare(B) : HasB ? -1 : HasA ? 1 : 0;
  }
  return Result;
}

} // namespace orvi
