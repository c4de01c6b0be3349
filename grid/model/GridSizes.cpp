// Row heights, column widths, hidden rows and columns and their defaults.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"

namespace orvi {

void TGridStore::SetSize(TGridAxis Axis, int32_t Index, int32_t Size) {
  int32_t Old = GetSize(Axis, Index);
  if (Size == Old) return;
  Sizes(Axis).SetItems(Index, Size);
  // Columns count their hidden ones when shown or hidden (SetVisible), rows here.
  if (Axis == TGridAxis::Rows) {
    if (Size == 0) ++FHiddenCount[Slot(Axis)];
    if (Old == 0) --FHiddenCount[Slot(Axis)];
  }
  FHost->SizeChanged(Axis, Index, Old);
  FHost->ModifyScrollBar();
  if (FHost->IsLoadingGrid()) return;
  if (Axis == TGridAxis::Cols) FHost->ColWidthChanged(Index, Size);
  else FHost->RowHeightChanged(Index, Size);
}

void TGridStore::SetSizes(TGridAxis Axis, int32_t From, int32_t Count, int32_t Size) {
  for (int32_t I = From; I < From + Count; ++I) SetSize(Axis, I, Size);
}

void TGridStore::SetFixedSizes(TGridAxis Axis) {
  SetSizes(Axis, 0, FixedCount(Axis), GetDefaultFixedSize(Axis));
}

void TGridStore::SetDefaultSize(TGridAxis Axis, int32_t Value) {
  Sizes(Axis).SetDefaultSize(Value);
  SetFixedSizes(Axis);
  FHost->ModifyScrollBar();
  FHost->InvalidateGrid();
}

void TGridStore::SetDefaultFixedSize(TGridAxis Axis, int32_t Value) {
  SetSizes(Axis, 0, FixedCount(Axis), Value);
  FDefaultFixedSize[Slot(Axis)] = Value;
}

TSizes& TGridStore::SavedSizes(TGridAxis Axis) {
  std::unique_ptr<TSizes>& Saved = FSavedSizes[Slot(Axis)];
  if (!Saved) {
    Saved = std::make_unique<TSizes>(Axis == TGridAxis::Rows);
    Saved->SetZero(Sizes(Axis).GetDefaultSize());
  }
  return *Saved;
}

// Hiding keeps the size to come back to in the saved sizes.
void TGridStore::SetVisible(TGridAxis Axis, int32_t Index, bool Visible) {
  if (Visible == (GetSize(Axis, Index) > 0)) return;
  TSizes& Saved = SavedSizes(Axis);
  if (Visible) {
    SetSize(Axis, Index, Saved.GetItems(Index));
  } else {
    Saved.SetItems(Index, GetSize(Axis, Index));
    SetSize(Axis, Index, 0);
  }
  if (Axis == TGridAxis::Rows) return;
  FHiddenCount[Slot(Axis)] += Visible ? -1 : 1;
  if (TQdGridColumn* C = FindCol(Index)) C->FVisible = Visible;
}

} // namespace orvi
