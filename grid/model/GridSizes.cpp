// Row heights, column widths, hidden rows and columns and their defaults.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/graphics/Font.h"

namespace orvi {

// Rounded down, so that the size converted back to twips still fits the field.
int32_t TGridStore::MaxSize(TGridAxis Axis) {
  return static_cast<int32_t>(int64_t{MaxSizeTwips(Axis)} * ScreenPixelsPerInch() / 1440);
}

void TGridStore::CheckSize(TGridAxis Axis, int32_t Size) {
  if (Size < 0 || Size > MaxSize(Axis)) throw ERangeError(RtlConsts::SRangeError);
}

void TGridStore::SetSize(TGridAxis Axis, int32_t Index, int32_t Size) {
  int32_t Old = GetSize(Axis, Index);
  if (Size == Old) return;
  CheckSize(Axis, Size);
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
  if (Count < 1) return;
  // The whole run is checked first: a refused run changes no size.
  CheckSize(Axis, Size);
  if (From < 0 || int64_t{From} + Count - 1 > Sizes(Axis).MaxIndex())
    throw ERangeError(RtlConsts::SRangeError);
  for (int32_t I = From; I < From + Count; ++I) SetSize(Axis, I, Size);
}

void TGridStore::SetFixedSizes(TGridAxis Axis) {
  SetSizes(Axis, 0, FixedCount(Axis), GetDefaultFixedSize(Axis));
}

void TGridStore::SetDefaultSize(TGridAxis Axis, int32_t Value) {
  if (Value > MaxSize(Axis)) throw ERangeError(RtlConsts::SRangeError);
  Sizes(Axis).SetDefaultSize(Value);
  SetFixedSizes(Axis);
  FHost->ModifyScrollBar();
  FHost->InvalidateGrid();
}

void TGridStore::SetDefaultFixedSize(TGridAxis Axis, int32_t Value) {
  CheckSize(Axis, Value);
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

int32_t TGridStore::GetSavedSize(TGridAxis Axis, int32_t Index) const {
  const TSizes* Saved = FSavedSizes[Slot(Axis)].get();
  return Saved ? Saved->GetItems(Index) : Sizes(Axis).GetDefaultSize();
}

void TGridStore::SetSavedSize(TGridAxis Axis, int32_t Index, int32_t Size) {
  CheckSize(Axis, Size);
  SavedSizes(Axis).SetItems(Index, Size);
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
