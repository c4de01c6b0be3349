// The position index of a size list: positions, pixel-to-entry searches and visible
// counts without walking from entry 0.
//
// Every slot stores its entry's offset from the default size, and a page that is not
// allocated counts as all zeros. For every page the index keeps two numbers, each also
// in a Fenwick tree over the pages: the sum of the page's offsets and its number of
// hidden entries (size 0). With PS entries a page, entry K lies in page Page = K / PS
// and starts at the sum of three terms:
//   AllDefault  = K * default        K entries of the default size
//   PagesBelow  = tree sum of the offsets of pages 0 .. Page-1
//   InPage      = offsets of entries Page * PS .. K-1, summed from the nearer end of
//                 the page (past its middle: the page's sum less entries K .. its end)
//   SummTo(K)   = AllDefault + PagesBelow + InPage
// Past the indexed pages PagesBelow is the sum of them all and InPage is 0.
// HiddenTo(K) adds the hidden counts the same way (with a default of 0, a page that is
// not allocated counts all its entries hidden).
// Searches descend the trees to the page, then walk inside it (at most one page).
// The index is current while the list's stamp and default are those it was built
// from; SetItems moves it along, every other change makes the next lookup rebuild it.
#include "grid/model/GridStorage.h"

#include <algorithm>
#include <bit>

namespace orvi {

namespace {
int32_t Wrap32(int64_t V) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V)));
}
int32_t SlotOffset(Pointer Slot) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(Slot)); }

template <class T> T TreeSum(const std::vector<T>& Tree, int32_t Count) {
  T Sum = 0;
  for (int32_t I = Count; I > 0; I -= I & -I) Sum += Tree[static_cast<size_t>(I)];
  return Sum;
}

template <class T> void TreeAdd(std::vector<T>& Tree, int32_t Page, T Delta) {
  for (auto I = static_cast<size_t>(Page) + 1; I < Tree.size(); I += I & (~I + 1)) Tree[I] += Delta;
}

// Turns per-page values (at 1 .. n) into a Fenwick tree in place.
template <class T> void MakeTree(std::vector<T>& Tree) {
  for (size_t I = 1; I < Tree.size(); ++I) {
    size_t Parent = I + (I & (~I + 1));
    if (Parent < Tree.size()) Tree[Parent] += Tree[I];
  }
}
} // namespace

int32_t TSizes::SizeOfSlot(Pointer Slot) const {
  return Wrap32(static_cast<int64_t>(SlotOffset(Slot)) + GetZero());
}

const TSizes::TPageIndex& TSizes::Index() const {
  if (!FIndex.Valid || FIndex.Stamp != GetStamp() || FIndex.Zero != GetZero()) RebuildIndex();
  return FIndex;
}

void TSizes::RebuildIndex() const {
  const int32_t PS = GetPageSize();
  int32_t ForCount =
      static_cast<int32_t>((static_cast<int64_t>(std::max(GetCount(), 0)) + PS - 1) / PS);
  int32_t Pages = std::min<int32_t>(std::max<int32_t>(GetPageCount(), ForCount), MaxPages);
  FIndex.Pages = Pages;
  FIndex.Zero = GetZero();
  FIndex.Sums.assign(static_cast<size_t>(Pages) + 1, 0);
  FIndex.Hidden.assign(static_cast<size_t>(Pages) + 1, GetZero() == 0 ? PS : 0);
  FIndex.Hidden[0] = 0;
  FIndex.PageSums.assign(static_cast<size_t>(Pages), 0);
  FIndex.PageHidden.assign(static_cast<size_t>(Pages), GetZero() == 0 ? PS : 0);
  ForEachPage([&](int32_t First, Pointer* Page) {
    auto At = static_cast<size_t>(First / PS) + 1;
    int64_t Sum = 0;
    int32_t Hidden = 0;
    for (int32_t I = 0; I < PS; ++I) {
      Sum += SlotOffset(Page[I]);
      Hidden += SizeOfSlot(Page[I]) == 0;
    }
    FIndex.Sums[At] = FIndex.PageSums[At - 1] = Sum;
    FIndex.Hidden[At] = FIndex.PageHidden[At - 1] = Hidden;
  });
  MakeTree(FIndex.Sums);
  MakeTree(FIndex.Hidden);
  FIndex.Stamp = GetStamp();
  FIndex.Valid = true;
}

void TSizes::SetItems(int32_t Index, int32_t Size) {
  bool Current = FIndex.Valid && FIndex.Stamp == GetStamp() && FIndex.Zero == GetZero();
  int32_t Old = GetItems(Index);
  SetInt(Index, Size);
  if (!Current) return;
  if (Index < 0) { // nothing was written
    FIndex.Stamp = GetStamp();
    return;
  }
  int32_t Page = Index / GetPageSize();
  if (Page >= FIndex.Pages) {
    FIndex.Valid = false;
    return;
  }
  int32_t Now = GetItems(Index);
  int64_t Delta = static_cast<int64_t>(Wrap32(static_cast<int64_t>(Now) - GetZero())) -
                  Wrap32(static_cast<int64_t>(Old) - GetZero());
  if (Delta != 0) {
    TreeAdd(FIndex.Sums, Page, Delta);
    FIndex.PageSums[static_cast<size_t>(Page)] += Delta;
  }
  int32_t HiddenDelta = (Now == 0) - (Old == 0);
  if (HiddenDelta != 0) {
    TreeAdd(FIndex.Hidden, Page, HiddenDelta);
    FIndex.PageHidden[static_cast<size_t>(Page)] += HiddenDelta;
  }
  FIndex.Stamp = GetStamp();
}

int64_t TSizes::SummTo(int32_t K) const {
  if (K <= 0) return 0;
  const TPageIndex& X = Index();
  const int32_t PS = GetPageSize();
  int32_t Page = K / PS;
  int64_t Sum = static_cast<int64_t>(K) * GetZero();
  if (Page >= X.Pages) return Sum + TreeSum(X.Sums, X.Pages);
  Sum += TreeSum(X.Sums, Page);
  Pointer* Slots = SlotIfAllocated(Page * PS);
  if (!Slots) return Sum;
  // Inside the page from the nearer end.
  int32_t InPage = K - Page * PS;
  if (InPage <= PS / 2) {
    for (int32_t I = 0; I < InPage; ++I) Sum += SlotOffset(Slots[I]);
  } else {
    Sum += X.PageSums[static_cast<size_t>(Page)];
    for (int32_t I = InPage; I < PS; ++I) Sum -= SlotOffset(Slots[I]);
  }
  return Sum;
}

int64_t TSizes::SpanSum(int32_t Lo, int32_t Hi) const {
  Lo = std::max(Lo, 0); // as in SummTo, nothing lies below entry 0
  if (Hi <= Lo) return 0;
  const int32_t PS = GetPageSize();
  int64_t Sum = static_cast<int64_t>(Hi - Lo) * GetZero();
  for (int32_t I = Lo; I < Hi;) {
    int32_t First = I / PS * PS,
            End = static_cast<int32_t>(std::min<int64_t>(Hi, int64_t(First) + PS));
    if (Pointer* Slots = SlotIfAllocated(First))
      for (int32_t J = I; J < End; ++J) Sum += SlotOffset(Slots[J - First]);
    I = End;
  }
  return Sum;
}

int64_t TSizes::SummTo(int32_t A, int32_t B) const {
  if (A == B) return 0;
  int32_t Lo = std::min(A, B), Hi = std::max(A, B);
  // A screenful of entries is summed directly; longer spans take two lookups.
  int64_t Sum = int64_t(Hi) - Lo <= 64 ? SpanSum(Lo, Hi) : SummTo(Hi) - SummTo(Lo);
  return A > B ? -Sum : Sum;
}

int32_t TSizes::HiddenTo(int32_t K) const {
  if (K <= 0) return 0;
  const TPageIndex& X = Index();
  const int32_t PS = GetPageSize();
  int32_t Page = K / PS;
  bool ZeroDefault = GetZero() == 0;
  if (Page >= X.Pages) return TreeSum(X.Hidden, X.Pages) + (ZeroDefault ? K - X.Pages * PS : 0);
  int32_t Hidden = TreeSum(X.Hidden, Page);
  int32_t InPage = K - Page * PS;
  if (Pointer* Slots = SlotIfAllocated(Page * PS)) {
    if (InPage <= PS / 2) {
      for (int32_t I = 0; I < InPage; ++I) Hidden += SizeOfSlot(Slots[I]) == 0;
    } else {
      Hidden += X.PageHidden[static_cast<size_t>(Page)];
      for (int32_t I = InPage; I < PS; ++I) Hidden -= SizeOfSlot(Slots[I]) == 0;
    }
  } else if (ZeroDefault) {
    Hidden += InPage;
  }
  return Hidden;
}

int32_t TSizes::LastStartingBy(int64_t Target, int64_t& Start) const {
  const TPageIndex& X = Index();
  const int32_t PS = GetPageSize();
  const int64_t PageDefault = static_cast<int64_t>(PS) * GetZero();
  // The last page whose first entry starts at or before Target.
  int32_t Page = 0;
  int64_t Offsets = 0;
  for (int32_t Step =
           X.Pages > 0 ? static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(X.Pages))) : 0;
       Step > 0; Step >>= 1) {
    int32_t Next = Page + Step;
    if (Next <= X.Pages &&
        Next * PageDefault + Offsets + X.Sums[static_cast<size_t>(Next)] <= Target) {
      Page = Next;
      Offsets += X.Sums[static_cast<size_t>(Next)];
    }
  }
  int64_t K = static_cast<int64_t>(Page) * PS;
  Start = Page * PageDefault + Offsets;
  Pointer* Slots = Page < X.Pages ? SlotIfAllocated(static_cast<int32_t>(K)) : nullptr;
  if (!Slots) { // default-sized entries: found by division
    int64_t Limit = Page < X.Pages ? PS - 1 : int64_t(MaxIndex()) - K;
    int64_t Steps = GetZero() > 0 ? std::min<int64_t>((Target - Start) / GetZero(), Limit) : Limit;
    Steps = std::min<int64_t>(Steps, MaxIndex() - K);
    Start += Steps * GetZero();
    return static_cast<int32_t>(K + Steps);
  }
  for (int32_t I = 0; I < PS - 1 && K < MaxIndex(); ++I, ++K) {
    int32_t Size = SizeOfSlot(Slots[I]);
    if (Start + Size > Target) break;
    Start += Size;
  }
  return static_cast<int32_t>(K);
}

int32_t TSizes::FirstWithVisible(int64_t N) const {
  if (N <= 0) return 0;
  const TPageIndex& X = Index();
  const int32_t PS = GetPageSize();
  // The last page boundary with fewer than N visible entries below it.
  int32_t Page = 0;
  int64_t Hidden = 0;
  for (int32_t Step =
           X.Pages > 0 ? static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(X.Pages))) : 0;
       Step > 0; Step >>= 1) {
    int32_t Next = Page + Step;
    if (Next <= X.Pages &&
        static_cast<int64_t>(Next) * PS - Hidden - X.Hidden[static_cast<size_t>(Next)] < N) {
      Page = Next;
      Hidden += X.Hidden[static_cast<size_t>(Next)];
    }
  }
  int64_t K = static_cast<int64_t>(Page) * PS;
  int64_t Visible = K - Hidden;
  if (Page >= X.Pages) {
    if (GetZero() == 0) return MaxIndex() + 1;
    return static_cast<int32_t>(std::min<int64_t>(K + (N - Visible), MaxIndex() + 1));
  }
  Pointer* Slots = SlotIfAllocated(static_cast<int32_t>(K));
  if (!Slots) // every entry of the page is visible (or none is, and then N lies beyond)
    return static_cast<int32_t>(GetZero() != 0 ? K + std::min<int64_t>(N - Visible, PS) : K + PS);
  for (int32_t I = 0; I < PS && Visible < N; ++I, ++K) Visible += SizeOfSlot(Slots[I]) != 0;
  return static_cast<int32_t>(K);
}

int32_t TSizes::NextVisible(int32_t K) const {
  K = std::max(K, 0);
  return FirstWithVisible(static_cast<int64_t>(VisibleTo(K)) + 1) - 1;
}

int32_t TSizes::PriorVisible(int32_t K) const {
  if (K < 0) return -1;
  int32_t Before = VisibleTo(
      static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(K) + 1, MaxIndex() + 1)));
  return Before == 0 ? -1 : FirstWithVisible(Before) - 1;
}

bool TSizes::ScanNear(int32_t Index, int64_t& Pos, int64_t StartPos, int32_t& Found) const {
  // At most two pages forward, entry by entry (a run of default sizes by division).
  const int32_t PS = GetPageSize(), Zero = GetZero();
  int64_t C = StartPos;
  int32_t I = Index;
  for (int Pages = 0; Pages < 2 && I >= 0 && I <= MaxIndex(); ++Pages) {
    int32_t First = I / PS * PS, End = First + PS;
    Pointer* Slots = SlotIfAllocated(First);
    if (!Slots && Zero > 0) {
      // A page of default sizes: the entry by division, or the whole page skipped. The
      // walk never passes Pos, so Left >= 0; near lookups (all those on screen) divide
      // in 32 bits, several times cheaper than in 64.
      const int64_t Left = Pos - C, Remaining = int64_t(End - I) * Zero;
      if (Left < Remaining) {
        int64_t Steps = Left <= INT32_MAX ? uint32_t(Left) / uint32_t(Zero) : Left / Zero;
        Found = static_cast<int32_t>(I + Steps);
        Pos = C + Steps * Zero;
        return true;
      }
      C += Remaining;
      I = End;
      continue;
    }
    for (; I < End; ++I) {
      int32_t Size = Slots ? SizeOfSlot(Slots[I - First]) : Zero;
      if (Size > 0 && C + Size > Pos) {
        Found = I;
        Pos = C;
        return true;
      }
      C += Size;
    }
  }
  return false;
}

int32_t TSizes::ScanIndex(int32_t Index, int64_t& Pos, int64_t StartPos) const {
  int32_t Found;
  if (StartPos <= Pos && ScanNear(Index, Pos, StartPos, Found)) return Found;
  // Entry Index starts at StartPos: Offset turns a position into one from entry 0.
  int64_t Offset = SummTo(Index) - StartPos;
  int64_t Target = Pos + Offset;
  int64_t Start;
  if (StartPos <= Pos) {
    // The last entry starting at or before Pos: hidden entries and boundaries give way
    // to the entry that follows.
    int32_t K = LastStartingBy(Target, Start);
    if (K < Index && Index <= MaxIndex()) { // only with negative sizes
      K = Index;
      Start = SummTo(K);
    }
    Pos = Start - Offset;
    return K;
  }
  // The first entry starting at or after Pos.
  int32_t K = Target <= 0 ? 0 : LastStartingBy(Target - 1, Start) + 1;
  K = std::min(K, Index);
  Pos = SummTo(K) - Offset;
  return K;
}

} // namespace orvi
