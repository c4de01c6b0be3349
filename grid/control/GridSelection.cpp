// The grid's side of the selection: its events, the mouse handed to the selection in
// gsNormal, the cursors over the frame and the fill handle, cancelling a gesture, and
// the drag frame drawn over the cells at the end of every paint pass.
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"

#include "platform/controls/Forms.h"

namespace orvi {

const TEnumInfo& GridDirInfo() {
  static const TEnumInfo Info("TGridDir", {"gdAuto", "gdLeft", "gdRight", "gdUp", "gdDown", "gdNone"});
  return Info;
}

const TEnumInfo& GridPageOrientationInfo() {
  static const TEnumInfo Info("TGridPageOrientation", {"gpoPortrait", "gpoLandscape"});
  return Info;
}

// The grid keeps its own selection object; the value is only handed to that object's Assign.
void TQdCustomGrid::SetSelection(TSelection* Value) { FSelection->Assign(Value); }

void TQdCustomGrid::SelectRangle(const TRect& Range) {
  FSelection->Select(Range.TopLeft(), Range.BottomRight());
}

void TQdCustomGrid::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this, FSelection->GetRange());
}

// Without a handler the change is allowed, because Allow starts as true.
bool TQdCustomGrid::CurrentChanging(TPoint Cell) {
  bool Allow = true;
  if (OnCurrentChanging) OnCurrentChanging(this, Cell, Allow);
  return Allow;
}

void TQdCustomGrid::CurrentChanged(TPoint Cell) {
  if (OnCurrentChanged) OnCurrentChanged(this, Cell.X, Cell.Y);
}

void TQdCustomGrid::DoMoveCurrent(TPoint& Cell, TGridDir Direction) {
  if (OnMoveCurrent) OnMoveCurrent(this, Cell, Direction);
}

// Unlike the other methods here, this one tolerates a grid whose selection does not exist.
void TQdCustomGrid::SelectionCorrect() {
  if (FSelection) FSelection->CorrectRange();
}

// --- mouse ---

void TQdCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FGridState == gsNormal) FSelection->MouseDown(Button, Shift, X, Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQdCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FGridState == gsNormal) FSelection->MouseUp(Button, Shift, X, Y);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TQdCustomGrid::IsOnSelectionFrame(int32_t X, int32_t Y) const {
  // The state is tested first, so a sizing drag never counts as being on the frame. Any hit other
  // than shtCell counts, the fill handle included.
  return FGridState == gsNormal && FSelection->CanDragFrame() && FSelection->HitTest(X, Y) != shtCell;
}

bool TQdCustomGrid::SetSelectionCursor() {
  // FLastMousePos holds client coordinates, stored by TrackHover. Returning false leaves the
  // cursor to the caller.
  if (!IsOnSelectionFrame(FLastMousePos.X, FLastMousePos.Y)) return false;
  bool Handle = FSelection->HitTest(FLastMousePos.X, FLastMousePos.Y) == shtAnchorBox;
  orvi::SetCursor(Screen()->GetCursors(Handle ? crGridFill : crDrag));
  return true;
}

// --- the drag frame ---

TRegion TQdCustomGrid::DragFrameRegion() const {
  // The frame is a ring 3 pixels thick: a view from 10 to 60 loses its inside from 13 to 57. The
  // cut with the data area keeps it off the fixed cells.
  TRect Inner = FDragFrameView;
  InflateRect(Inner, -3, -3);
  TRect DataArea{ClientViewLeft(), ClientViewTop(), ClientWidth(), ClientHeight()};
  return TRegion(FDragFrameView).Subtracted(TRegion(Inner)).Intersected(TRegion(DataArea));
}

void TQdCustomGrid::InvalidateDragFrame() {
  // Going rectangle by rectangle spares the cells inside the ring a repaint.
  for (const TRect& R : DragFrameRegion().Rects()) InvalidateRect(R);
}

void TQdCustomGrid::SetDragFrame(const TCellRange& Range, bool Shown) {
  if (!FDragFrameShown && !Shown) return;
  // The old ring must be invalidated before FDragFrameView changes, since its region is computed
  // from that field.
  if (FDragFrameShown) InvalidateDragFrame();
  FDragFrameShown = Shown && HandleAllocated();
  if (FDragFrameShown) {
    TRect V;
    CalcView(Range, V);
    // With the two increments below, a view from 10 to 60 becomes 9 to 62.
    InflateRect(V, 1, 1);
    ++V.Right;
    ++V.Bottom;
    FDragFrameView = V;
    InvalidateDragFrame();
  }
  Update();
}

void TQdCustomGrid::PaintDragFrame(TCanvas* Canvas) {
  // Inverting twice restores the pixels, so the ring must be inverted once per pass, over freshly
  // painted cells.
  if (FDragFrameShown) Canvas->InvertRgn(DragFrameRegion());
}

} // namespace orvi
