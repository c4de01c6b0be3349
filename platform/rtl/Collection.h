// TCollection: an owning, ordered list of items of one item class, published as one
// property (report titles, card fields). Changes reach the virtual Update, once per
// outermost BeginUpdate/EndUpdate bracket.
#pragma once

#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvi {

class TCollection;

enum class TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  ORVI_CLASS(TCollectionItem)
public:
  // With a collection the item appends itself to it.
  explicit TCollectionItem(TCollection* Collection = nullptr);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (nullptr: to none).
  void SetCollection(TCollection* Value);
  int32_t GetIndex() const; // -1 outside a collection
  void SetIndex(int32_t Value);
  int32_t ID() const { return FID; }
  virtual std::string GetDisplayName() const { return ClassName(); }
  TPersistent* GetOwner() override;
  std::string GetNamePath() override;

protected:
  // Tells the collection that this item (or, with AllItems, every item) changed.
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int32_t FID = 0;
};

class TCollection : public TPersistent {
  ORVI_CLASS(TCollection)
public:
  // ItemClass must descend from TCollectionItem and have a parameterless constructor.
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  TClass ItemClass() const { return FItemClass; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCollectionItem* GetItem(int32_t Index) const; // EListError out of range
  // Copies Value into the item at Index.
  void SetItem(int32_t Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }
  TCollectionItem* FindItemID(int32_t ID) const;

  TCollectionItem* Add();
  TCollectionItem* Insert(int32_t Index);
  void Delete(int32_t Index);
  void Clear();
  // From another collection: its items, copied one by one into new items of this one.
  void Assign(TPersistent* Source) override;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

protected:
  // An item changed (nullptr: the collection as a whole).
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  void Changed();

private:
  friend class TCollectionItem;
  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int32_t FUpdateCount = 0;
  int32_t FNextID = 0;

  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
};

// A collection that reports an owner (for name paths and designers).
class TOwnedCollection : public TCollection {
  ORVI_CLASS(TOwnedCollection)
public:
  TOwnedCollection(TPersistent* Owner, TClass ItemClass) : TCollection(ItemClass), FOwner(Owner) {}
  TPersistent* GetOwner() override { return FOwner; }

private:
  TPersistent* FOwner;
};

} // namespace orvi
