// Drag objects, drag pictures and the drag entry points of every control; the window
// system's side (following the mouse) is in DragQt.cpp.
#include "platform/controls/DragDrop.h"

#include "platform/controls/ControlsQt.h"
#include "platform/rtl/Exceptions.h"

namespace orvi {

// Passes a control's drag calls to the one tracker that all controls share. The tracker calls back
// DoStartDrag, then DragOver as the mouse moves, DragDrop for an accepted drop, and DoEndDrag.
ORVI_IMPLEMENT_CLASS(TDragObject, TObject)
ORVI_IMPLEMENT_CLASS(TDragControlObject, TDragObject)
ORVI_IMPLEMENT_CLASS(TDragControlObjectEx, TDragControlObject)

int32_t TDragImageList::Add(TBitmap& Image) {
  auto Copy = std::make_unique<TBitmap>(FWidth, FHeight);
  Copy->GetCanvas()->Draw(0, 0, &Image);
  FImages.push_back(std::move(Copy));
  return GetCount() - 1;
}

TBitmap* TDragImageList::GetImage(int32_t Index) const {
  // An empty list throws even for index 0, so callers check GetCount first.
  if (Index < 0 || Index >= GetCount()) throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FImages[static_cast<size_t>(Index)].get();
}

TCursor TDragObject::GetDragCursor(bool Accepted, int32_t, int32_t) const {
  return Accepted ? crDrag : crNoDrop;
}

void TControl::BeginDrag(bool Immediate, int32_t Threshold) {
  if (!WindowPeer()) return;
  // A threshold of 0 is kept: the first mouse move then starts the drag.
  StartDragTracking(this, Immediate, Threshold < 0 ? DragThreshold() : Threshold);
}

void TControl::EndDrag(bool Drop) {
  // Without this check, a control could end another control's drag.
  if (Dragging()) EndDragTracking(Drop);
}

bool TControl::Dragging() const { return IsDragSource(this); }

void TControl::DoStartDrag(TDragObject*& DragObject) {
  // An object set here is freed by the tracker only if its AutoFree returns true.
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int32_t X, int32_t Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) {
  // A handler that leaves Accept alone therefore accepts the drop.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int32_t X, int32_t Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

} // namespace orvi
