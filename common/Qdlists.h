// Index-addressed containers of the grid model.
//
// TQdSparseList is a paged array of one-word slots: a slot never written reads as nil
// (0) and costs nothing beyond its page. Pages hold 16 slots (small list, indices up to
// 65,535) or 256 slots (large list, up to 1,048,575); the directory has at most 4096
// pages. Typed descendants store integers relative to a default, doubles, strings and
// owned objects; TListSList is a sparse list of sparse lists (a sparse table).
// TQdObjectList is a dense list with the same vocabulary, TQdListSList a dense list of
// sparse lists created on demand.
//
// A read is one compare, one shift, one mask and two array references; there is no
// one-entry read cache, as measured it cost more on every read than it saved on repeats.
//
// Every structural change (insert, delete, move, exchange) calls the virtual
// Renumerate(From, To) for the index range whose items changed position, so that items
// which record their own index can be kept current.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvi {

class TStream;

// The page size chosen by the parameterless constructor (false: 16 slots, true: 256).
extern bool LargeArrays;

inline int32_t IMin(int32_t A, int32_t B) { return A < B ? A : B; }
inline int32_t IMax(int32_t A, int32_t B) { return A > B ? A : B; }

template <class T> void FreeObject(T*& Obj) { FreeAndNil(Obj); }

// Merges overlapping rectangles (right and bottom exclusive) in place: afterwards no two
// of the first Count rectangles intersect, and the survivors keep their order.
void UnionRects(TRect* Rects, int32_t& Count);
void UnionRects(std::vector<TRect>& Rects);

// Visits an item: returning non-zero stops the walk and becomes the walk's result.
using TForAllCallback = std::function<intptr_t(int32_t Index, Pointer Item)>;

class TQdSparseList : public TObject {
  ORVI_CLASS(TQdSparseList)
public:
  static constexpr int32_t MaxPages = 4096;

  TQdSparseList();
  explicit TQdSparseList(bool Large);
  TQdSparseList(bool Large, int32_t Capacity); // Capacity has no effect
  ~TQdSparseList() override;
  TQdSparseList(const TQdSparseList&) = delete;
  TQdSparseList& operator=(const TQdSparseList&) = delete;

  // The slot value; nil for a negative index or one above the high bound.
  Pointer GetAt(int32_t Index) const;
  // Writes a slot. Negative indices are ignored; an index beyond the addressable range
  // raises ERangeError and changes nothing.
  void PutAt(int32_t Index, Pointer Item) {
    ++FStamp;
    if (Item)
      if (Pointer* Slot = SlotIfAllocated(Index)) { // the common case: the page exists
        *Slot = Item;
        if (Index > FHighBound) FHighBound = Index;
        return;
      }
    PutAtSlow(Index, Item);
  }
  // The address of the slot, allocating its page.
  Pointer* MakeAt(int32_t Index);
  intptr_t ForAll(const TForAllCallback& Callback) const;
  void ResetHighBound();
  bool Empty() const { return FHighBound < 0; }
  int32_t GetHighBound() const { return FHighBound; }
  // Changes whenever a slot may have been written: caches built over the list (a size
  // list's prefix sums) compare it to know whether they are still current.
  uint32_t GetStamp() const { return FStamp; }

  int32_t GetCount() const { return FCount; }
  // Stores N and destroys and empties every slot at or above N.
  void SetCount(int32_t N);

  void Insert(int32_t Index, Pointer Item);
  void Insert(int32_t Index, int32_t Count);
  void Delete(int32_t Index); // shifts down; the item at Index is not destroyed
  void Delete(int32_t Index, int32_t Count); // destroys the items, then shifts down
  void Modify(int32_t Index, int32_t Delta);
  void Move(int32_t From, int32_t To); // To is an index after the removal of From
  void Exchange(int32_t A, int32_t B);
  // Moves the adjacent items at A and A + 1 together so that they stand at B and B + 1
  // (B counted after their removal); nothing is freed.
  void MovePair(int32_t A, int32_t B);

  virtual void Renumerate(int32_t From, int32_t To) {}
  virtual void DestroyItem(Pointer Item) {}
  // Integer-slot stream form. A malformed or truncated stream raises EReadError and
  // leaves the list as it was.
  virtual void StreamLoad(TStream& Stream);
  virtual void StreamSave(TStream& Stream);
  // Reads over one stored list, checking its form, without changing anything.
  virtual void StreamCheck(TStream& Stream);
  virtual void Clear();

  bool GetLarge() const { return FLarge; }
  int32_t GetPageSize() const { return FPageSize; }
  int32_t GetPageCount() const { return FPageCount; }
  bool PageAllocated(int32_t Page) const {
    return Page >= 0 && Page < FPageCount && FPages[static_cast<size_t>(Page)] != nullptr;
  }
  // The greatest index this list can address.
  int32_t MaxIndex() const { return MaxPages * FPageSize - 1; }

protected:
  // The slot at Index when its page exists, else nullptr (no allocation, no checks).
  Pointer* SlotIfAllocated(int32_t Index) const {
    uint32_t P = static_cast<uint32_t>(Index) >> FPageShift;
    if (P >= FPageCount) return nullptr;
    Pointer* Page = FPages[P];
    return Page ? Page + (Index & FPageMask) : nullptr;
  }
  // Walks the allocated pages: Visit(FirstIndex, Slots) once per page, in order.
  template <class F> void ForEachPage(F&& Visit) const {
    for (uint32_t P = 0; P < FPageCount; ++P)
      if (FPages[P]) Visit(static_cast<int32_t>(P << FPageShift), FPages[P]);
  }
  [[noreturn]] void RangeError() const;
  // ERangeError unless 0 <= Index <= MaxIndex().
  void CheckAddressable(int64_t Index) const;

private:
  // The directory: FPageCount entries. A list of one page keeps it in FFirstPage, so
  // small lists (a grid row) need no separate allocation for it.
  Pointer** FPages = &FFirstPage;
  Pointer* FFirstPage = nullptr;
  uint16_t FPageCount = 0;
  uint16_t FPageSize = 16;
  uint16_t FPageMask = 15;
  uint16_t FPageShift = 4;
  int32_t FHighBound = -1;
  int32_t FCount = 0;
  uint32_t FStamp = 0;
  bool FLarge = false;

  void SetGeometry(bool Large);
  void PutAtSlow(int32_t Index, Pointer Item);
  void ReleasePages();
  void GrowDirectory(uint32_t Pages);
  void StoreRaw(int32_t Index, Pointer Item); // no bound or cache bookkeeping
  Pointer LoadRaw(int32_t Index) const {
    Pointer* Slot = SlotIfAllocated(Index);
    return Slot ? *Slot : nullptr;
  }
  void ShiftUp(int32_t From, int32_t By);
  void ShiftDown(int32_t From, int32_t By);
};

inline Pointer TQdSparseList::GetAt(int32_t Index) const {
  // One unsigned compare rejects negative indexes and an empty list (bound -1) alike.
  if (static_cast<uint32_t>(Index) >= static_cast<uint32_t>(FHighBound + 1)) return nullptr;
  Pointer* Page = FPages[static_cast<uint32_t>(Index) >> FPageShift];
  return Page ? Page[Index & FPageMask] : nullptr;
}

// Integers stored relative to a default (FZero).
class TProZeroSList : public TQdSparseList {
  ORVI_CLASS(TProZeroSList)
public:
  using TQdSparseList::TQdSparseList;
  virtual void SetZero(int32_t Value) { FZero = Value; }
  int32_t GetZero() const { return FZero; }

protected:
  int32_t FZero = 0;
};

// Slot = value - FZero: the default costs no slot; SummTo and ScanIndex turn the values
// into positions (sizes into offsets).
class TZeroSList : public TProZeroSList {
  ORVI_CLASS(TZeroSList)
public:
  using TProZeroSList::TProZeroSList;
  // Sets the default and clears every entry.
  void SetZero(int32_t Value) override;
  int32_t GetInt(int32_t Index) const;
  void SetInt(int32_t Index, int32_t Value);
  // The sum of GetInt(k) for 0 <= k < Index.
  int64_t SummTo(int32_t Index) const;
  // The index k with SummTo(k) <= Pos < SummTo(k + 1); Pos becomes SummTo(k). Entries of
  // value 0 are passed over. Pos <= 0 or a default <= 0 gives 0 with Pos 0.
  int32_t ScanIndex(int64_t& Pos) const;
};

// Slot = 0 for the default, else value + 1: changing the default keeps explicit values.
// (The value -1 is stored as 0 in this form and so reads back as the default.)
class TDefSList : public TProZeroSList {
  ORVI_CLASS(TDefSList)
public:
  using TProZeroSList::TProZeroSList;
  int32_t GetInt(int32_t Index) const;
  void SetInt(int32_t Index, int32_t Value);
};

class TIntegerSList : public TQdSparseList {
  ORVI_CLASS(TIntegerSList)
public:
  using TQdSparseList::TQdSparseList;
  int32_t GetItems(int32_t Index) const {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(GetAt(Index)));
  }
  void SetItems(int32_t Index, int32_t Value) {
    PutAt(Index, reinterpret_cast<Pointer>(static_cast<intptr_t>(Value)));
  }
};

// Lists whose slots point at cells or objects they own have no integer stream form.
class TOwningSList : public TQdSparseList {
  ORVI_CLASS(TOwningSList)
public:
  using TQdSparseList::TQdSparseList;
  void StreamLoad(TStream& Stream) override;
  void StreamSave(TStream& Stream) override;
  void StreamCheck(TStream& Stream) override;
  // Destroys every item, then releases the pages.
  void Clear() override;
};

class TDoubleSList : public TOwningSList {
  ORVI_CLASS(TDoubleSList)
public:
  using TOwningSList::TOwningSList;
  ~TDoubleSList() override { Clear(); }
  double GetDoubles(int32_t Index) const;
  void SetDoubles(int32_t Index, double Value);
  void DestroyItem(Pointer Item) override;
};

class TStringSList : public TOwningSList {
  ORVI_CLASS(TStringSList)
public:
  using TOwningSList::TOwningSList;
  ~TStringSList() override { Clear(); }
  std::string GetStrings(int32_t Index) const;
  void SetStrings(int32_t Index, const std::string& Value);
  void DestroyItem(Pointer Item) override;
};

// Owns the objects in its slots.
class TObjectSList : public TOwningSList {
  ORVI_CLASS(TObjectSList)
public:
  using TOwningSList::TOwningSList;
  ~TObjectSList() override { Clear(); }
  TObject* GetObject(int32_t Index) const { return static_cast<TObject*>(GetAt(Index)); }
  void PutObject(int32_t Index, TObject* Obj) { PutAt(Index, Obj); }
  void DestroyItem(Pointer Item) override;
};

// A sparse list of sparse lists of FItemClass, created on demand by Ensure.
class TListSList : public TObjectSList {
  ORVI_CLASS(TListSList)
public:
  TListSList();
  explicit TListSList(TClass ItemClass);
  TListSList(TClass ItemClass, bool Large);

  TQdSparseList* GetList(int32_t Index) const { return static_cast<TQdSparseList*>(GetObject(Index)); }
  virtual TQdSparseList* Ensure(int32_t Index);
  virtual void Prepare(TQdSparseList* List, int32_t Index) {}
  // The sub-lists that hold something, each as index then the sub-list's own form.
  // Loading does not clear sub-lists that are not in the stream.
  void StreamLoad(TStream& Stream) override;
  void StreamSave(TStream& Stream) override;
  void StreamCheck(TStream& Stream) override;
  TClass GetItemClass() const { return FItemClass; }

protected:
  TClass FItemClass;
  TQdSparseList* NewItem() const;
};

// A dense list of owned objects; indices above the end are filled with nil on demand.
class TQdObjectList : public TObject {
  ORVI_CLASS(TQdObjectList)
public:
  TQdObjectList() = default;
  ~TQdObjectList() override;
  TQdObjectList(const TQdObjectList&) = delete;
  TQdObjectList& operator=(const TQdObjectList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  TObject* GetAt(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FList[static_cast<size_t>(Index)] : nullptr;
  }
  // Grows the list to reach Index; a negative index raises EListError.
  void PutAt(int32_t Index, TObject* Item);
  void Insert(int32_t Index, TObject* Item);
  void Insert(int32_t Index, int32_t Count);
  void Delete(int32_t Start, int32_t N);
  void Modify(int32_t Index, int32_t Delta);
  void Move(int32_t From, int32_t To);
  void Exchange(int32_t A, int32_t B);
  intptr_t ForAll(const std::function<intptr_t(int32_t Index, TObject* Item)>& Callback) const;

  virtual void Renumerate(int32_t From, int32_t To) {}
  // Frees the item; a descendant that overrides it must Clear in its own destructor.
  virtual void DestroyItem(TObject* Item) { delete Item; }
  virtual void Clear() { Delete(0, Count()); }

private:
  std::vector<TObject*> FList;
};

// A dense list of sparse lists of FItemClass, created on demand by Ensure.
class TQdListSList : public TQdObjectList {
  ORVI_CLASS(TQdListSList)
public:
  TQdListSList();
  explicit TQdListSList(TClass ItemClass, bool Large = false);
  TQdSparseList* GetList(int32_t Index) const { return static_cast<TQdSparseList*>(GetAt(Index)); }
  virtual TQdSparseList* Ensure(int32_t Index);
  virtual void Prepare(TQdSparseList* List, int32_t Index) {}
  TClass GetItemClass() const { return FItemClass; }

protected:
  TClass FItemClass;
};

} // namespace orvi
