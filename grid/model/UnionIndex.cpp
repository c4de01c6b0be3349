/*
 * Keeps merged ranges in an ordered map of row bands, so that a lookup goes from row to band and
 * then from column to range. Inserting cuts the map at the range's top and bottom and lists the
 * range in the bands between; removing takes it out and drops edges that no longer separate
 * anything. Bounds are read from the range object on every call, so a range must be removed before
 * its bounds change and inserted again afterwards.
 */
#include "grid/model/UnionIndex.h"

#include "grid/model/Unions.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace orvi {

namespace {
std::string Describe(const TCellRange& R) {
  std::string Text = "(";
  for (int32_t Edge : {R.Left, R.Top, R.Right, R.Bottom}) {
    if (Text.size() > 1) Text += ", ";
    Text += std::to_string(Edge);
  }
  return Text += ")";
}
} // namespace

// Makes a band start at Row; the new band lists what the band around Row listed.
void TUnionIndex::Cut(int32_t Row) {
  auto Next = FBands.upper_bound(Row);
  // Row lies above the first band, so there is no list to copy and the new band starts empty.
  if (Next == FBands.begin()) {
    FBands.emplace_hint(Next, Row, TBand());
    return;
  }
  auto Around = std::prev(Next);
  if (Around->first != Row) FBands.emplace_hint(Next, Row, Around->second);
}

// A band that lists the same as the band before it is no longer a boundary.
void TUnionIndex::Coalesce(int32_t Row) {
  auto It = FBands.find(Row);
  if (It == FBands.end()) return;
  if (It == FBands.begin() ? It->second.empty() : std::prev(It)->second == It->second)
    FBands.erase(It);
}

void TUnionIndex::Insert(TUnion* U) {
  const TCellRange& B = U->Cells();
  if (B.IsEmpty()) return;
  Cut(B.Top);
  Cut(B.Bottom);
  // Both cuts come first, so each band visited lies wholly inside the range. With rows 2 to 4
  // (Bottom 5) in an empty index, bands start at 2 and 5; only band 2 lists U, and the empty band
  // 5 ends it.
  for (auto It = FBands.find(B.Top); It != FBands.end() && It->first < B.Bottom; ++It)
    It->second[B.Left] = U;
}

void TUnionIndex::Remove(TUnion* U) {
  const TCellRange& B = U->Cells();
  auto It = FBands.find(B.Top);
  if (It == FBands.end()) return;
  bool Found = false;
  for (; It != FBands.end() && It->first < B.Bottom; ++It) {
    auto Entry = It->second.find(B.Left);
    if (Entry == It->second.end() || Entry->second != U) continue;
    It->second.erase(Entry);
    Found = true;
  }
  if (!Found) return;
  // Only U's own edges can have become redundant: U was listed on both sides of any boundary
  // between them.
  Coalesce(B.Bottom);
  Coalesce(B.Top);
}

TUnion* TUnionIndex::Find(TPoint P) const {
  auto Band = FBands.upper_bound(P.Y);
  if (Band == FBands.begin()) return nullptr;
  const TBand& Ranges = std::prev(Band)->second;
  auto Entry = Ranges.upper_bound(P.X);
  if (Entry == Ranges.begin()) return nullptr;
  // Ranges in a band don't overlap, so only the nearest left edge at or before P.X can cover P;
  // Contains rejects a point past its right edge.
  TUnion* U = std::prev(Entry)->second;
  return U->Cells().Contains(P) ? U : nullptr;
}

std::vector<TUnion*> TUnionIndex::Collect(const TCellRange& R) const {
  std::vector<TUnion*> Found;
  if (R.IsEmpty()) return Found;
  auto Band = FBands.upper_bound(R.Top);
  if (Band != FBands.begin()) --Band;
  for (; Band != FBands.end() && Band->first < R.Bottom; ++Band) {
    const TBand& Ranges = Band->second;
    auto Entry = Ranges.upper_bound(R.Left);
    // One step back catches a range that starts left of R but may reach into it.
    if (Entry != Ranges.begin()) --Entry;
    for (; Entry != Ranges.end() && Entry->first < R.Right; ++Entry)
      if (Entry->second->Cells().Intersects(R)) Found.push_back(Entry->second);
  }
  // A range spanning several bands was added once for each; sorting by address makes the repeats
  // adjacent, so the result isn't in grid order.
  std::sort(Found.begin(), Found.end());
  Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
  return Found;
}

std::string TUnionIndex::Check(const std::vector<TUnion*>& Ranges) const {
  std::set<TUnion*> Known(Ranges.begin(), Ranges.end());
  std::map<TUnion*, size_t> Entries;
  for (auto Band = FBands.begin(); Band != FBands.end(); ++Band) {
    int32_t First = Band->first;
    auto Next = std::next(Band);
    for (const auto& [Left, U] : Band->second) {
      const TCellRange& B = U->Cells();
      if (!Known.count(U)) return "the index lists a range that is not in the list " + Describe(B);
      // The last band must list nothing, since a range needs a following band to mark its bottom.
      if (Left != B.Left || B.Top > First || Next == FBands.end() || Next->first > B.Bottom)
        return "range " + Describe(B) + " is listed in the band at row " + std::to_string(First);
      ++Entries[U];
    }
  }
  for (TUnion* U : Ranges) {
    const TCellRange& B = U->Cells();
    if (B.IsEmpty()) return "range " + Describe(B) + " is empty";
    size_t Bands = 0;
    for (auto It = FBands.find(B.Top); It != FBands.end() && It->first < B.Bottom; ++It) ++Bands;
    if (Bands == 0 || Entries[U] != Bands)
      return "range " + Describe(B) + " is missing from the index";
    for (TPoint P : {B.TopLeft(), B.LastCell()})
      if (Find(P) != U) return "range " + Describe(B) + " is not found at its corners";
    std::vector<TUnion*> Overlapping = Collect(B);
    if (Overlapping.size() != 1) return "range " + Describe(B) + " overlaps another range";
  }
  return std::string();
}

} // namespace orvi
