/*
 * Implements sparse lists that find a pointer-sized slot through a directory of pages allocated on
 * demand; an absent page and a nil slot both read as empty. FHighBound bounds the used indexes, so
 * scans and shifts stop there, and FStamp advances when slots may change. Structural edits shift
 * the slots first and then call Renumerate for the positions affected. Integer lists keep a number
 * in the slot itself, owning lists the address of a heap value they free through DestroyItem. A
 * dense object list with similar edits and a routine that merges overlapping rectangles follow.
 */
#include "common/Qdlists.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <memory>

namespace orvi {

// Read by the default constructor, so a change affects lists made later and not those that exist.
bool LargeArrays = false;

ORVI_IMPLEMENT_CLASS(TQdSparseList, TObject)
ORVI_IMPLEMENT_CLASS(TProZeroSList, TQdSparseList)
ORVI_IMPLEMENT_CLASS(TZeroSList, TProZeroSList)
ORVI_IMPLEMENT_CLASS(TDefSList, TProZeroSList)
ORVI_IMPLEMENT_CLASS(TIntegerSList, TQdSparseList)
ORVI_IMPLEMENT_CLASS(TOwningSList, TQdSparseList)
ORVI_IMPLEMENT_CLASS(TDoubleSList, TOwningSList)
ORVI_IMPLEMENT_CLASS(TStringSList, TOwningSList)
ORVI_IMPLEMENT_CLASS(TObjectSList, TOwningSList)
ORVI_IMPLEMENT_CLASS(TListSList, TObjectSList)
ORVI_IMPLEMENT_CLASS(TQdObjectList, TObject)
ORVI_IMPLEMENT_CLASS(TQdListSList, TQdObjectList)

namespace {
// The number itself is stored as the pointer value. Zero becomes nil, so a stored 0 cannot be told
// from an empty slot.
Pointer IntToSlot(int64_t V) { return reinterpret_cast<Pointer>(static_cast<intptr_t>(V)); }
int32_t SlotToInt(Pointer P) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(P)); }

// Two's-complement wrap, as a 32-bit slot holds it.
int32_t Wrap32(int64_t V) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V))); }

[[noreturn]] void StreamFormError(const char* What) {
  throw EReadError(std::string(RtlConsts::SReadError) + ": " + What);
}

constexpr uint16_t SmallPageShift = 4;
constexpr uint16_t SmallPageSize = 1 << SmallPageShift;
using TSmallPagePool = TBlockPool<sizeof(Pointer) * SmallPageSize>;

// A grid has a small list per row: their pages come from a pool, so that a grid filled
// again (a file loaded once more) reuses their memory instead of touching fresh pages.
Pointer* NewPage(uint16_t PageSize) {
  // The pool serves only blocks of 16 slots; larger pages come from the heap, where the trailing
  // () sets the slots to nil.
  if (!PoolBlocks || PageSize != SmallPageSize) return new Pointer[PageSize]();
  auto* Page = static_cast<Pointer*>(TSmallPagePool::Instance().Allocate());
  // Slots of a new page have to read nil, so the block is cleared here.
  std::fill_n(Page, SmallPageSize, nullptr);
  return Page;
}

// Has to choose as NewPage did, since a pool block must not reach delete[].
void FreePage(Pointer* Page, uint16_t PageSize) {
  if (PoolBlocks && PageSize == SmallPageSize)
    TSmallPagePool::Instance().Free(Page);
  else
    delete[] Page;
}
} // namespace

// --- TQdSparseList: construction and geometry ---

TQdSparseList::TQdSparseList() { SetGeometry(LargeArrays); }
TQdSparseList::TQdSparseList(bool Large) { SetGeometry(Large); }
// The second argument is ignored.
TQdSparseList::TQdSparseList(bool Large, int32_t) { SetGeometry(Large); }
// Frees the pages but not what the slots point to: a descendant's DestroyItem can no longer be
// reached from this destructor.
TQdSparseList::~TQdSparseList() { ReleasePages(); }

// Small pages have shift 4, size 16 and mask 15, so index 37 is slot 5 of page 2; large pages have
// 256 slots. Call it only while the list holds no pages, because existing ones would be read and
// freed with the wrong size.
void TQdSparseList::SetGeometry(bool Large) {
  FLarge = Large;
  FPageShift = Large ? 8 : SmallPageShift;
  FPageSize = static_cast<uint16_t>(1u << FPageShift);
  FPageMask = static_cast<uint16_t>(FPageSize - 1);
}

void TQdSparseList::ReleasePages() {
  ++FStamp;
  for (uint32_t P = 0; P < FPageCount; ++P)
    if (FPages[P]) FreePage(FPages[P], FPageSize);
  // With at most one page the directory is the FFirstPage member itself, which must not be
  // deleted.
  if (FPages != &FFirstPage) delete[] FPages;
  FPages = &FFirstPage;
  FFirstPage = nullptr;
  FPageCount = 0;
}

// Grows to exactly the number asked for and never shrinks. A list that needs only its first page
// gets by without a directory on the heap.
void TQdSparseList::GrowDirectory(uint32_t Pages) {
  if (Pages <= FPageCount) return;
  if (Pages == 1) {
    FPageCount = 1; // FFirstPage is the directory
    return;
  }
  // The new entries start as null, which marks their pages as absent.
  auto** Directory = new Pointer*[Pages]();
  std::copy(FPages, FPages + FPageCount, Directory);
  if (FPages != &FFirstPage) delete[] FPages;
  FPages = Directory;
  FPageCount = static_cast<uint16_t>(Pages);
}

void TQdSparseList::RangeError() const { throw ERangeError(RtlConsts::SRangeError); }

// Takes 64 bits so that callers can test a sum such as Top + By before it could overflow 32 bits.
void TQdSparseList::CheckAddressable(int64_t Index) const {
  if (Index < 0 || Index > MaxIndex()) RangeError();
}

// Keeps the page size and FCount; only the slots go.
void TQdSparseList::Clear() {
  ReleasePages();
  SetGeometry(FLarge);
  FHighBound = -1;
}

// --- slot access ---

Pointer* TQdSparseList::MakeAt(int32_t Index) {
  // Raises before anything is allocated.
  CheckAddressable(Index);
  ++FStamp; // the caller writes through the address
  uint32_t P = static_cast<uint32_t>(Index) >> FPageShift;
  GrowDirectory(P + 1);
  if (!FPages[P]) FPages[P] = NewPage(FPageSize);
  // The bound rises even though the slot may still be nil. A caller that stores nothing there has
  // to correct it, as StreamLoad does with ResetHighBound.
  if (Index > FHighBound) FHighBound = Index;
  return FPages[P] + (Index & FPageMask);
}

// Leaves FHighBound alone, so the shifting methods can move slots in bulk and set the bound once
// at the end.
void TQdSparseList::StoreRaw(int32_t Index, Pointer Item) {
  ++FStamp;
  if (Pointer* Slot = SlotIfAllocated(Index)) {
    *Slot = Item;
    return;
  }
  if (!Item) return; // an absent page already reads nil
  uint32_t P = static_cast<uint32_t>(Index) >> FPageShift;
  GrowDirectory(P + 1);
  FPages[P] = NewPage(FPageSize);
  FPages[P][Index & FPageMask] = Item;
}

// A nil never allocates a page, and a negative index is ignored.
void TQdSparseList::PutAtSlow(int32_t Index, Pointer Item) {
  if (Index < 0) return;
  if (Item) {
    *MakeAt(Index) = Item;
    return;
  }
  Pointer* Slot = Index <= FHighBound ? SlotIfAllocated(Index) : nullptr;
  if (!Slot || !*Slot) return;
  *Slot = nullptr;
  // Clearing the top item moves the bound down to the next one in use.
  if (Index == FHighBound) ResetHighBound();
}

// Visits the non-nil slots in ascending order; the first nonzero result of Callback ends the walk
// and is returned. Callback must not release pages, because Page is still used after it returns.
intptr_t TQdSparseList::ForAll(const TForAllCallback& Callback) const {
  for (uint32_t P = 0; P < FPageCount; ++P) {
    Pointer* Page = FPages[P];
    if (!Page) continue;
    int32_t Base = static_cast<int32_t>(P << FPageShift);
    for (int32_t I = 0; I < FPageSize; ++I) {
      if (Base + I > FHighBound) return 0;
      if (Page[I])
        if (intptr_t R = Callback(Base + I, Page[I])) return R;
    }
  }
  return 0;
}

void TQdSparseList::ResetHighBound() {
  // The greatest non-nil index at or below the old bound; walking down finds it first.
  int32_t I = std::min(FHighBound, MaxIndex());
  while (I >= 0) {
    uint32_t P = static_cast<uint32_t>(I) >> FPageShift;
    Pointer* Page = P < FPageCount ? FPages[P] : nullptr;
    if (!Page) {
      // An absent page is passed in one step: from index 37 with page 2 absent the walk goes on at
      // 31. An empty list ends at -1.
      I = static_cast<int32_t>(P << FPageShift) - 1;
      continue;
    }
    if (Page[I & FPageMask]) break;
    --I;
  }
  FHighBound = I;
}

// Only shrinking touches items. With items at 2, 9 and 40, a count of 5 destroys 40 and then 9,
// since clearing the top slot takes the bound straight to the next item. A larger count is just
// recorded.
void TQdSparseList::SetCount(int32_t N) {
  FCount = N;
  // A negative count empties the list rather than looping below index 0.
  int32_t Limit = std::max(N, 0);
  while (FHighBound >= Limit) {
    int32_t Top = FHighBound;
    DestroyItem(GetAt(Top));
    PutAt(Top, nullptr);
  }
}

// --- structural edits ---

// Moves the slots From .. FHighBound up by By places; the vacated slots become nil.
void TQdSparseList::ShiftUp(int32_t From, int32_t By) {
  int32_t Top = FHighBound;
  if (Top < From) return;
  // Tested before the first slot moves, so a range error leaves the list as it was.
  CheckAddressable(static_cast<int64_t>(Top) + By);
  // Goes from the top down, so no slot is overwritten before it has been read.
  for (int32_t K = Top; K >= From; --K) StoreRaw(K + By, LoadRaw(K));
  // Slots above the old Top were nil already. With From 2, By 3 and Top 3, items 3 and 2 go to 6
  // and 5, and only 2 and 3 are cleared.
  for (int32_t K = From; K < From + By && K <= Top; ++K) StoreRaw(K, nullptr);
  FHighBound = Top + By;
}

// Moves the slots above From + By - 1 down by By places, overwriting From .. From+By-1.
void TQdSparseList::ShiftDown(int32_t From, int32_t By) {
  int32_t Top = FHighBound;
  if (Top < From) return;
  // Goes upwards for the same reason. With From 2, By 2 and Top 6, slots 4 to 6 land in 2 to 4,
  // and then 5 and 6 are cleared. Overwritten items are not destroyed here.
  for (int32_t K = From; K + By <= Top; ++K) StoreRaw(K, LoadRaw(K + By));
  for (int32_t K = std::max(From, Top - By + 1); K <= Top; ++K) StoreRaw(K, nullptr);
  ResetHighBound();
}

// Past the bound there is nothing to move, and a nil item then changes no slot. The moved items
// are renumbered before the new one.
void TQdSparseList::Insert(int32_t Index, Pointer Item) {
  if (Index < 0) return;
  CheckAddressable(Index);
  if (Index <= FHighBound) ShiftUp(Index, 1);
  PutAt(Index, Item);
  Renumerate(Index + 1, FHighBound);
  Renumerate(Index, Index);
}

void TQdSparseList::Insert(int32_t Index, int32_t Count) {
  // One shift for the whole block: the same result as Count single insertions, with one
  // renumeration of the items that moved and one of the new empty slots.
  if (Index < 0 || Count <= 0) return;
  CheckAddressable(Index);
  // Items that would move past the last index raise an error. With nothing to move, Count is cut
  // instead: five places before the end, 10 becomes 5.
  if (Index <= FHighBound) CheckAddressable(static_cast<int64_t>(FHighBound) + Count);
  else Count = static_cast<int32_t>(std::min<int64_t>(Count, MaxIndex() - Index + 1));
  if (Index <= FHighBound) ShiftUp(Index, Count);
  Renumerate(Index + Count, FHighBound);
  Renumerate(Index, Index + Count - 1);
}

// Takes the item out without destroying it; Move and MovePair rely on this to insert it again. The
// overload with a count does destroy.
void TQdSparseList::Delete(int32_t Index) {
  if (Index < 0 || Index > FHighBound) return;
  int32_t OldHigh = FHighBound;
  ShiftDown(Index, 1);
  // Runs to the old bound, so the slot vacated at the top is covered too.
  Renumerate(Index, OldHigh);
}

void TQdSparseList::Delete(int32_t Index, int32_t Count) {
  // Destroys from the top down as single deletions would, then shifts once.
  if (Index < 0 || Count <= 0 || Index > FHighBound) return;
  // The sum is formed in 64 bits, so a huge Count cannot overflow, and is then cut to the last
  // used index.
  int32_t Last = std::min<int64_t>(static_cast<int64_t>(Index) + Count - 1, FHighBound);
  int32_t OldHigh = FHighBound; // an item may empty its own slot while it is destroyed
  for (int32_t I = Last; I >= Index; --I) DestroyItem(GetAt(I));
  ShiftDown(Index, Last - Index + 1);
  Renumerate(Index, OldHigh);
}

void TQdSparseList::Modify(int32_t Index, int32_t Delta) {
  if (Delta > 0) Insert(Index, Delta);
  else if (Delta < 0) Delete(Index, -Delta);
}

// To counts positions after the removal: moving 0 to 2 in a b c d gives b c a d.
void TQdSparseList::Move(int32_t From, int32_t To) {
  if (From == To) return;
  Pointer Item = GetAt(From);
  Delete(From);
  Insert(To, Item);
}

void TQdSparseList::Exchange(int32_t A, int32_t B) {
  if (A < 0 || B < 0) return;
  Pointer ItemA = GetAt(A);
  Pointer ItemB = GetAt(B);
  // Both checks come before the first write, so an error cannot leave one item stored twice. A nil
  // needs no check, since storing it allocates nothing.
  if (ItemA) CheckAddressable(B);
  if (ItemB) CheckAddressable(A);
  PutAt(A, ItemB);
  PutAt(B, ItemA);
  Renumerate(A, A);
  Renumerate(B, B);
}

// Once the first item is out, the second has slid to A, hence the same call twice. Second goes in
// first, and First then pushes it to B + 1. B counts positions without the pair: moving 0 to 1 in
// a b c d gives c a b d.
void TQdSparseList::MovePair(int32_t A, int32_t B) {
  if (A < 0 || B < 0 || A == B) return;
  Pointer First = GetAt(A);
  Pointer Second = GetAt(A + 1);
  Delete(A);
  Delete(A);
  Insert(B, Second);
  Insert(B, First);
}

// --- stream form ---

void TQdSparseList::StreamSave(TStream& Stream) {
  int32_t Allocated = 0;
  ForEachPage([&](int32_t, Pointer*) { ++Allocated; });
  Stream.WriteUInt8(FLarge ? 1 : 0);
  Stream.WriteInt32(FCount);
  Stream.WriteInt32(Allocated);
  std::vector<uint32_t> Slots(FPageSize);
  ForEachPage([&](int32_t First, Pointer* Page) {
    Stream.WriteInt32(First >> FPageShift);
    for (int32_t I = 0; I < FPageSize; ++I)
      Slots[static_cast<size_t>(I)] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Page[I]));
    Stream.WriteBuffer(Slots.data(), static_cast<int64_t>(Slots.size() * sizeof(uint32_t)));
  });
}

// Walks the form without changing the list and leaves the stream just after it, so a caller can
// check several lists in a row.
void TQdSparseList::StreamCheck(TStream& Stream) {
  uint8_t Flag = Stream.ReadUInt8();
  if (Flag > 1) StreamFormError("bad page size flag");
  Stream.ReadInt32(); // count
  int32_t Pages = Stream.ReadInt32();
  // A page takes 68 bytes when small and 1028 when large, its number included.
  int64_t PageBytes = 4 + (Flag ? 256 : 16) * 4;
  if (Pages < 0 || Pages > MaxPages) StreamFormError("bad page count");
  // The product is formed in 64 bits, and the test lets the loop below seek without passing the
  // end.
  if (Stream.Remaining() < Pages * PageBytes) StreamFormError("truncated pages");
  int32_t Previous = -1;
  for (int32_t I = 0; I < Pages; ++I) {
    int32_t P = Stream.ReadInt32();
    // Numbers have to rise strictly, which also rules out a page given twice.
    if (P <= Previous || P >= MaxPages) StreamFormError("bad page number");
    Previous = P;
    Stream.Seek(PageBytes - 4, TSeekOrigin::soCurrent);
  }
}

void TQdSparseList::StreamLoad(TStream& Stream) {
  int64_t Start = Stream.GetPosition();
  StreamCheck(Stream); // raises before anything changes
  Stream.SetPosition(Start);
  Clear();
  SetGeometry(Stream.ReadUInt8() != 0);
  FCount = Stream.ReadInt32();
  int32_t Pages = Stream.ReadInt32();
  // Signed, so that negative numbers keep their sign when widened to a slot.
  std::vector<int32_t> Slots(FPageSize);
  for (int32_t I = 0; I < Pages; ++I) {
    int32_t P = Stream.ReadInt32();
    Stream.ReadBuffer(Slots.data(), static_cast<int64_t>(Slots.size() * sizeof(int32_t)));
    Pointer* Page = MakeAt(P << FPageShift);
    for (int32_t K = 0; K < FPageSize; ++K) Page[K] = IntToSlot(Slots[static_cast<size_t>(K)]);
  }
  // MakeAt saw only the first index of each page, so the bound is set to the maximum and walked
  // down to the last slot in use.
  FHighBound = MaxIndex();
  ResetHighBound();
}

// --- integer lists ---

void TZeroSList::SetZero(int32_t Value) {
  FZero = Value;
  Clear();
}

// With FZero 20, the value 25 is stored as 5 and 20 as nil, which takes no page. The sum wraps
// like the difference in SetInt, so extreme values come back unchanged.
int32_t TZeroSList::GetInt(int32_t Index) const {
  return Wrap32(static_cast<int64_t>(SlotToInt(GetAt(Index))) + FZero);
}

void TZeroSList::SetInt(int32_t Index, int32_t Value) {
  PutAt(Index, IntToSlot(Wrap32(static_cast<int64_t>(Value) - FZero)));
}

// Adds the entries before Index, without Index itself: the default times Index, plus the stored
// differences. With FZero 20 and entry 1 at 25, SummTo(3) is 60 + 5 = 65.
int64_t TZeroSList::SummTo(int32_t Index) const {
  if (Index <= 0) return 0;
  int64_t Sum = static_cast<int64_t>(Index) * FZero;
  ForEachPage([&](int32_t First, Pointer* Page) {
    for (int32_t I = 0; I < GetPageSize() && First + I < Index; ++I) Sum += SlotToInt(Page[I]);
  });
  return Sum;
}

// The reverse of SummTo: returns the entry that covers Pos and sets Pos to where that entry
// starts. With FZero 20 and entry 1 at 25, Pos 50 gives index 2 and Pos 45. A position or default
// of zero or less gives 0 for both.
int32_t TZeroSList::ScanIndex(int64_t& Pos) const {
  if (Pos <= 0 || FZero <= 0) {
    Pos = 0;
    return 0;
  }
  const int64_t Target = Pos;
  int64_t Sum = 0;
  int32_t Index = 0;
  // Finds the index inside a stretch of default-sized entries starting at Index.
  auto InDefaultStretch = [&]() {
    // With Sum 320, Target 375 and FZero 20 this is 2 steps, and Pos becomes 360.
    int64_t Steps = (Target - Sum) / FZero;
    Pos = Sum + Steps * FZero;
    return static_cast<int32_t>(Index + Steps);
  };
  for (int32_t P = 0; P < GetPageCount(); ++P) {
    Pointer* Page = SlotIfAllocated(P * GetPageSize());
    if (!Page) {
      // An absent page holds only default sizes, so it is passed or searched by arithmetic instead
      // of entry by entry.
      int64_t Step = static_cast<int64_t>(GetPageSize()) * FZero;
      if (Target < Sum + Step) return InDefaultStretch();
      Sum += Step;
      Index += GetPageSize();
      continue;
    }
    for (int32_t I = 0; I < GetPageSize(); ++I, ++Index) {
      int64_t Size = static_cast<int64_t>(SlotToInt(Page[I])) + FZero;
      // An entry of size zero or less covers no position and cannot be the answer, but it still
      // counts in the sum as it does in SummTo.
      if (Size > 0 && Target < Sum + Size) {
        Pos = Sum;
        return Index;
      }
      Sum += Size;
    }
  }
  // Entries beyond the last page all have the default size.
  return InDefaultStretch();
}

// An empty slot stands for FZero, so other values are stored one higher: an explicit 0 is kept as
// 1 and stays apart from an unset entry.
int32_t TDefSList::GetInt(int32_t Index) const {
  int32_t Slot = SlotToInt(GetAt(Index));
  return Slot == 0 ? FZero : Wrap32(static_cast<int64_t>(Slot) - 1);
}

void TDefSList::SetInt(int32_t Index, int32_t Value) {
  PutAt(Index, Value == FZero ? nullptr : IntToSlot(Wrap32(static_cast<int64_t>(Value) + 1)));
}

// --- owning lists ---

void TOwningSList::StreamLoad(TStream&) { StreamFormError("this list has no stream form"); }
// The slots hold addresses, which mean nothing outside the running process.
void TOwningSList::StreamCheck(TStream&) { StreamFormError("this list has no stream form"); }
void TOwningSList::StreamSave(TStream&) {
  throw EWriteError(std::string(RtlConsts::SWriteError) + ": this list has no stream form");
}

void TOwningSList::Clear() {
  // Collect first: DestroyItem may reach back into the list.
  std::vector<Pointer> Items;
  ForAll([&](int32_t, Pointer Item) {
    Items.push_back(Item);
    return 0;
  });
  // The slots are emptied before the first item is destroyed, so an item that looks back finds an
  // empty list instead of freed neighbours.
  TQdSparseList::Clear();
  for (Pointer Item : Items) DestroyItem(Item);
}

double TDoubleSList::GetDoubles(int32_t Index) const {
  auto* Cell = static_cast<double*>(GetAt(Index));
  return Cell ? *Cell : 0.0;
}

// An existing cell is overwritten in place and keeps its address. A stored 0.0 takes a cell too,
// though it reads the same as an unset index.
void TDoubleSList::SetDoubles(int32_t Index, double Value) {
  if (auto* Cell = static_cast<double*>(GetAt(Index))) {
    *Cell = Value;
    return;
  }
  if (Index < 0) return;
  // Raises before the new value is allocated, which would otherwise be lost.
  CheckAddressable(Index);
  PutAt(Index, new double(Value));
}

// Slots are untyped, so each owning class has to delete through the type it stored.
void TDoubleSList::DestroyItem(Pointer Item) { delete static_cast<double*>(Item); }

std::string TStringSList::GetStrings(int32_t Index) const {
  auto* Cell = static_cast<std::string*>(GetAt(Index));
  return Cell ? *Cell : std::string();
}

// Works like SetDoubles: an existing string is assigned to, and an empty one still takes a cell.
void TStringSList::SetStrings(int32_t Index, const std::string& Value) {
  if (auto* Cell = static_cast<std::string*>(GetAt(Index))) {
    *Cell = Value;
    return;
  }
  if (Index < 0) return;
  CheckAddressable(Index);
  PutAt(Index, new std::string(Value));
}

void TStringSList::DestroyItem(Pointer Item) { delete static_cast<std::string*>(Item); }

void TObjectSList::DestroyItem(Pointer Item) { delete static_cast<TObject*>(Item); }

// --- TListSList ---

TListSList::TListSList() : FItemClass(TIntegerSList::StaticClass()) {}
TListSList::TListSList(TClass ItemClass) : FItemClass(ItemClass) {}
TListSList::TListSList(TClass ItemClass, bool Large) : TObjectSList(Large), FItemClass(ItemClass) {}

// The class is known only at run time, so the object is tested after creation and deleted if it is
// no sparse list. The caller owns the result.
TQdSparseList* TListSList::NewItem() const {
  TObject* Obj = FItemClass->Create();
  if (auto* List = dynamic_cast<TQdSparseList*>(Obj)) return List;
  delete Obj;
  RaiseInvalidCast();
}

// Returns the list at Index or creates it. The index is checked before the new list is made, and
// the list is already in its slot when Prepare runs.
TQdSparseList* TListSList::Ensure(int32_t Index) {
  if (TQdSparseList* List = GetList(Index)) return List;
  if (Index < 0) RangeError();
  CheckAddressable(Index);
  TQdSparseList* List = NewItem();
  PutAt(Index, List);
  Prepare(List, Index);
  return List;
}

// Writes the number of lists, then each index followed by that list's own form. Empty lists are
// left out, so after loading into a new list their index holds nothing.
void TListSList::StreamSave(TStream& Stream) {
  int32_t N = 0;
  ForAll([&](int32_t, Pointer Item) {
    if (!static_cast<TQdSparseList*>(static_cast<TObject*>(Item))->Empty()) ++N;
    return 0;
  });
  Stream.WriteInt32(N);
  ForAll([&](int32_t Index, Pointer Item) {
    auto* List = static_cast<TQdSparseList*>(static_cast<TObject*>(Item));
    if (!List->Empty()) {
      Stream.WriteInt32(Index);
      List->StreamSave(Stream);
    }
    return 0;
  });
}

void TListSList::StreamCheck(TStream& Stream) {
  int32_t N = Stream.ReadInt32();
  // Every entry takes at least an index and an empty list (1 + 4 + 4 bytes).
  if (N < 0 || N > Stream.Remaining() / 13) StreamFormError("bad list count");
  // A spare item of the same class, used only to step over each nested form; it is freed even when
  // a check raises.
  std::unique_ptr<TQdSparseList> Probe(NewItem());
  for (int32_t I = 0; I < N; ++I) {
    int32_t Index = Stream.ReadInt32();
    // Tested here so that Ensure cannot fail halfway through loading.
    if (Index < 0 || Index > MaxIndex()) StreamFormError("bad list index");
    Probe->StreamCheck(Stream);
  }
}

void TListSList::StreamLoad(TStream& Stream) {
  int64_t Start = Stream.GetPosition();
  // Covers all the nested lists before the first one is loaded.
  StreamCheck(Stream);
  Stream.SetPosition(Start);
  int32_t N = Stream.ReadInt32();
  for (int32_t I = 0; I < N; ++I) {
    int32_t Index = Stream.ReadInt32();
    Ensure(Index)->StreamLoad(Stream);
  }
}

// --- TQdObjectList ---

TQdObjectList::~TQdObjectList() {
  // DestroyItem here is this class's own; descendants that free differently clear first.
  for (TObject* Item : FList) delete Item;
}

// Storing past the end, even a nil, lengthens the list and fills the gap with nil. An item that
// was there before is replaced and not freed.
void TQdObjectList::PutAt(int32_t Index, TObject* Item) {
  if (Index < 0) throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  if (Index >= Count()) FList.resize(static_cast<size_t>(Index) + 1, nullptr);
  FList[static_cast<size_t>(Index)] = Item;
}

// With two entries, inserting at 5 pads 2 to 4 with nil. Only the new item and those behind it are
// renumbered.
void TQdObjectList::Insert(int32_t Index, TObject* Item) {
  if (Index < 0) return;
  if (Index > Count()) FList.resize(static_cast<size_t>(Index), nullptr);
  FList.insert(FList.begin() + Index, Item);
  Renumerate(Index, Count() - 1);
}

void TQdObjectList::Insert(int32_t Index, int32_t N) {
  if (Index < 0 || N <= 0) return;
  if (Index > Count()) FList.resize(static_cast<size_t>(Index), nullptr);
  FList.insert(FList.begin() + Index, static_cast<size_t>(N), nullptr);
  Renumerate(Index, Count() - 1);
}

// Destroys the items while they are still in the list, cuts N to what is there and then closes the
// gap.
void TQdObjectList::Delete(int32_t Start, int32_t N) {
  if (Start < 0 || Start >= Count() || N <= 0) return;
  N = std::min(N, Count() - Start);
  for (int32_t I = Start; I < Start + N; ++I) DestroyItem(FList[static_cast<size_t>(I)]);
  FList.erase(FList.begin() + Start, FList.begin() + Start + N);
  Renumerate(Start, Count() - 1);
}

void TQdObjectList::Modify(int32_t Index, int32_t Delta) {
  if (Delta > 0) Insert(Index, Delta);
  else if (Delta < 0) Delete(Index, -Delta);
}

void TQdObjectList::Move(int32_t From, int32_t To) {
  if (From == To || To < 0) return;
  TObject* Item = GetAt(From);
  // Erased without being destroyed, since the item goes back in below. To counts positions after
  // this removal.
  if (From >= 0 && From < Count()) FList.erase(FList.begin() + From);
  // An item may land past the end, with nil padding before it; a nil there is dropped, so it does
  // not lengthen the list.
  if (Item || To <= Count()) {
    if (To > Count()) FList.resize(static_cast<size_t>(To), nullptr);
    FList.insert(FList.begin() + To, Item);
  }
  // Only positions between the two ends have changed.
  Renumerate(std::min(From, To), std::max(From, To));
}

void TQdObjectList::Exchange(int32_t A, int32_t B) {
  if (A < 0 || B < 0) return;
  TObject* ItemA = GetAt(A);
  TObject* ItemB = GetAt(B);
  // PutAt lengthens the list when an index lies past its end.
  PutAt(A, ItemB);
  PutAt(B, ItemA);
  Renumerate(A, A);
  Renumerate(B, B);
}

// Skips nil entries and stops at the first nonzero result, like the sparse list's ForAll. Count()
// is read again at each step, so the list may shrink during the walk.
intptr_t TQdObjectList::ForAll(const std::function<intptr_t(int32_t, TObject*)>& Callback) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (TObject* Item = FList[static_cast<size_t>(I)])
      if (intptr_t R = Callback(I, Item)) return R;
  return 0;
}

// --- TQdListSList ---

TQdListSList::TQdListSList() : FItemClass(TIntegerSList::StaticClass()) {}
// The second argument is ignored.
TQdListSList::TQdListSList(TClass ItemClass, bool) : FItemClass(ItemClass) {}

// Works like TListSList::Ensure, except that a negative index raises a list error and there is no
// upper limit to check.
TQdSparseList* TQdListSList::Ensure(int32_t Index) {
  if (TQdSparseList* List = GetList(Index)) return List;
  if (Index < 0) throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  TObject* Obj = FItemClass->Create();
  auto* List = dynamic_cast<TQdSparseList*>(Obj);
  if (!List) {
    delete Obj;
    RaiseInvalidCast();
  }
  PutAt(Index, List);
  Prepare(List, Index);
  return List;
}

// --- rectangles ---

void UnionRects(TRect* Rects, int32_t& Count) {
  for (int32_t I = 0; I < Count; ++I) {
    TRect R = Rects[I];
    Rects[I] = TRect();
    TRect Prev;
    while (R != Prev) {
      Prev = R;
      // Runs downwards, so closing the gap at J moves only entries this pass has already seen.
      for (int32_t J = Count - 1; J >= 0; --J) {
        TRect Common;
        if (J == I || !IntersectRect(Common, R, Rects[J])) continue;
        UnionRect(R, R, Rects[J]);
        std::copy(Rects + J + 1, Rects + Count, Rects + J);
        --Count;
        if (J < I) --I;
      }
    }
    Rects[I] = R;
  }
}

void UnionRects(std::vector<TRect>& Rects) {
  int32_t Count = static_cast<int32_t>(Rects.size());
  UnionRects(Rects.data(), Count);
  // Drops the entries left over behind the merged ones.
  Rects.resize(static_cast<size_t>(Count));
}

} // namespace orvi
