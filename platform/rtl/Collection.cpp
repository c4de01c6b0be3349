/*
 * Keeps an ordered list of items that the collection owns, with a back pointer from each item to
 * its collection. Joining and leaving go through SetCollection or the item's destructor, which
 * call InsertItem and RemoveItem so that list and pointer change together. Changes are reported
 * through Update, held back while FUpdateCount is above zero.
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <memory>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCollectionItem, TPersistent)
ORVI_IMPLEMENT_CLASS(TCollection, TPersistent)
ORVI_IMPLEMENT_CLASS(TOwnedCollection, TCollection)

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
  // Unlinks the item from the list, so deleting an item is enough to remove it; Delete and Clear
  // rely on this.
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int32_t TCollectionItem::GetIndex() const {
  if (!FCollection) return -1;
  auto& Items = FCollection->FItems;
  return static_cast<int32_t>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

void TCollectionItem::SetIndex(int32_t Value) {
  int32_t Current = GetIndex();
  if (Current < 0 || Value < 0 || Value == Current) return;
  auto& Items = FCollection->FItems;
  // Clamped to the last place: with items A, B, C, moving A to 7 gives 2; erasing A leaves B, C,
  // and inserting at 2 yields B, C, A.
  Value = std::min(Value, static_cast<int32_t>(Items.size()) - 1);
  Items.erase(Items.begin() + Current);
  Items.insert(Items.begin() + Value, this);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

std::string TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + "[" + std::to_string(GetIndex()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
  // A null argument means the whole list may have changed, otherwise just this item.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass())) RaiseInvalidCast();
}

TCollection::~TCollection() {
  // Never lowered again, so the EndUpdate inside Clear does not bring the count to zero.
  ++FUpdateCount; // no Update calls while dying
  Clear();
}

TCollectionItem* TCollection::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int32_t ID) const {
  for (TCollectionItem* Item : FItems)
    if (Item->FID == ID) return Item;
  return nullptr;
}

TCollectionItem* TCollection::Add() {
  std::unique_ptr<TObject> Obj(FItemClass->Create());
  auto* Item = dynamic_cast<TCollectionItem*>(Obj.get());
  if (!Item) RaiseInvalidCast();
  // From here the collection owns the item; until the cast has succeeded, the smart pointer would
  // free it.
  Obj.release();
  Item->SetCollection(this);
  return Item;
}

TCollectionItem* TCollection::Insert(int32_t Index) {
  TCollectionItem* Item = Add();
  // The item was appended by Add, so a negative Index leaves it at the end.
  Item->SetIndex(Index);
  return Item;
}

void TCollection::Delete(int32_t Index) {
  TCollectionItem* Item = GetItem(Index);
  // Sent while the item is still listed; the delete then sends cnExtracting through RemoveItem.
  Notify(Item, TCollectionNotification::cnDeleting);
  delete Item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) {
    TCollectionItem* Last = FItems.back();
    Notify(Last, TCollectionNotification::cnDeleting);
    delete Last;
  }
  EndUpdate();
}

void TCollection::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TCollection*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  // Clear would otherwise destroy the very items to be copied.
  if (Other == this) return;
  BeginUpdate();
  // Balances BeginUpdate even when copying an item throws.
  TOnScopeExit UpdateEnd([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
}

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // Numbered on each insertion, so an item moved to another collection gets a new ID there.
  Item->FID = FNextID++;
  Notify(Item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, TCollectionNotification::cnExtracting);
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  if (It != FItems.end()) FItems.erase(It);
  Item->FCollection = nullptr;
  Changed();
}

} // namespace orvi
