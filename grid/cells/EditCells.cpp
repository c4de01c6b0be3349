// The text-editing data cells: the editing itself is shared with the grid's default
// edit cell (CellEditing.h).
#include "grid/cells/CellEditing.h"
#include "grid/cells/Qdstdcells.h"

namespace orvi {

// Input and focus events go to the CellEditing functions with the cell itself as argument; this
// class settles the order around them. Entering runs the base first, leaving closes the editor
// first.
ORVI_IMPLEMENT_CLASS(TQdBaseEditCell, TQdDataCell)
ORVI_IMPLEMENT_CLASS(TQdTextBoxCell, TQdBaseEditCell)

bool TQdBaseEditCell::IsEditing() const { return CellEditing::IsEditing(*this); }

void TQdBaseEditCell::WndProc(TMessage& Message) {
  // A message that StartComposition reports as handled never reaches the base class.
  if (!CellEditing::StartComposition(*this, Message)) TQdDataCell::WndProc(Message);
}

void TQdBaseEditCell::DoEnter() {
  TQdDataCell::DoEnter();
  CellEditing::Enter(*this);
}

void TQdBaseEditCell::DoExit() {
  // Leaving the cell accepts the edit and does not ask for the focus back.
  HideEditor(true, false);
  TQdDataCell::DoExit();
}

void TQdBaseEditCell::ShowEditor() {
  // The bounds hook runs only when OpenEditor reports success.
  if (CellEditing::OpenEditor(*this)) CheckEditorBounds();
}

void TQdBaseEditCell::HideEditor(bool Accept, bool Refocus) {
  CellEditing::CloseEditor(*this, Accept, Refocus);
}

void TQdBaseEditCell::KeyDown(uint16_t& Key, TShiftState) { CellEditing::KeyDown(*this, Key); }

void TQdBaseEditCell::KeyPress(char32_t& Key) { CellEditing::KeyPress(*this, Key); }

void TQdBaseEditCell::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  CellEditing::MouseDown(*this, Button, Shift, X, Y);
}

} // namespace orvi
