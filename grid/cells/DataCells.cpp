// The base of the data cell kinds (the column items a data grid supplies) and the item
// arrays of the list kinds.
#include "grid/cells/Qdstdcells.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <utility>

namespace orvi {

// What a list cell shows comes from its own item array or, while that is empty, from the column's
// list, which is asked for again through DataGridLink on every call. The array keeps its items in
// the first FCount slots of a buffer of FCapacity strings. The cell's item setters change the
// array first and then invalidate the cell, so a rejected index raises before any repaint is
// requested.
ORVI_IMPLEMENT_CLASS(TQdDataCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TQdBaseItemsCell, TQdDataCell)

// --- TQdCellItems ---

void TQdCellItems::CheckIndex(int32_t Index, int32_t Limit) const {
  if (Index < 0 || Index >= Limit)
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
}

const std::string& TQdCellItems::Get(int32_t Index) const {
  CheckIndex(Index, FCount);
  return FItems[static_cast<size_t>(Index)];
}

void TQdCellItems::Put(int32_t Index, const std::string& S) {
  CheckIndex(Index, FCount);
  FItems[static_cast<size_t>(Index)] = S;
}

void TQdCellItems::Grow() {
  // From empty, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
  int32_t Delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  auto Items = std::make_unique<std::string[]>(static_cast<size_t>(FCapacity + Delta));
  for (int32_t I = 0; I < FCount; ++I)
    Items[static_cast<size_t>(I)] = std::move(FItems[static_cast<size_t>(I)]);
  FItems = std::move(Items);
  FCapacity += Delta;
}

void TQdCellItems::Insert(int32_t Index, const std::string& S) {
  // The limit is one more than the count, so that Index == FCount passes and appends.
  CheckIndex(Index, FCount + 1);
  // The shift below writes slot FCount, which exists only while the count is under the capacity.
  if (FCount == FCapacity) Grow();
  for (int32_t I = FCount; I > Index; --I)
    FItems[static_cast<size_t>(I)] = std::move(FItems[static_cast<size_t>(I - 1)]);
  FItems[static_cast<size_t>(Index)] = S;
  ++FCount;
}

void TQdCellItems::Clear() {
  FItems.reset();
  FCount = 0;
  FCapacity = 0;
}

void TQdCellItems::AssignTo(TStrings& Items) const {
  for (int32_t I = 0; I < FCount; ++I) Items.Add(FItems[static_cast<size_t>(I)]);
}

// --- TQdDataCell ---

TQdDataCell::TDataGridLink TQdDataCell::DataGridLink;

const TStrings* TQdDataCell::GetColumnItems() const {
  TQdCustomGrid* Grid = GetGrid();
  // Calling an unset std::function would throw, so the hook is tested first.
  if (!Grid || !DataGridLink.ColumnItems) return nullptr;
  const TStrings* Items = DataGridLink.ColumnItems(Grid, GetCol());
  // An empty list counts as none: a non-null result has at least one item.
  return Items && Items->Count() > 0 ? Items : nullptr;
}

bool TQdDataCell::HasColumnItems() const { return GetColumnItems() != nullptr; }

// --- TQdBaseItemsCell ---

void TQdBaseItemsCell::SetItems(int32_t Index, const std::string& S) {
  FItems.Put(Index, S);
  Invalidate();
}

void TQdBaseItemsCell::AddItem(const std::string& S) {
  FItems.Add(S);
  Invalidate();
}

void TQdBaseItemsCell::InsertItem(int32_t Index, const std::string& S) {
  FItems.Insert(Index, S);
  Invalidate();
}

void TQdBaseItemsCell::ClearItems() {
  FItems.Clear();
  Invalidate();
}

int32_t TQdBaseItemsCell::ShownItemCount() const {
  // A single own item hides the whole column list; the two are never merged.
  if (FItems.Count() > 0) return FItems.Count();
  const TStrings* Column = GetColumnItems();
  return Column ? Column->Count() : 0;
}

std::string TQdBaseItemsCell::ShownItem(int32_t Index) const {
  if (FItems.Count() > 0) return FItems.Get(Index);
  const TStrings* Column = GetColumnItems();
  if (!Column) return FItems.Get(Index); // the list-index error
  return Column->Get(Index);
}

} // namespace orvi
