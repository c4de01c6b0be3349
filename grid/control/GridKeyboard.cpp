// The grid's keyboard: the key map that moves the current cell, extends the selection,
// pages, cancels, clears and opens the editor.
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"

namespace orvi {

void TQdCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  // PENDING: the key map lands with the selection's movement.
  TCustomControl::KeyDown(Key, Shift);
}

void TQdCustomGrid::KeyPress(char32_t& Key) { TCustomControl::KeyPress(Key); }

void TQdCustomGrid::DoMoveCurrent(TPoint& Cell, TGridDir Direction) {
  if (OnMoveCurrent) OnMoveCurrent(this, Cell, Direction);
}

void TQdCustomGrid::MoveSelection(TGridDir Direction, bool Extend) {
  if (!Extend && FActiveCell) {
    FActiveCell->HideEditor(true, false);
    if (FEditorHost->GetHideRefused()) return;
  }
  // PENDING: FSelection->Move(Direction, Extend)
}

} // namespace orvi
