// The text-editing cell kinds and their registration as the grid's default data cell.
#include "grid/cells/Vkcells.h"

#include "grid/cells/CellEditing.h"
#include "grid/model/CellClassManager.h"

namespace orvi {

// Hands a cell's messages, keys, mouse presses, entry and exit to the CellEditing functions,
// passing the cell itself; the classes here add no state of their own. Entry runs the base step
// first, while exit closes the editor before the base step. Registration happens during static
// initialization.
ORVI_IMPLEMENT_CLASS(TVkProEditCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TVkEditCell, TVkProEditCell)

namespace {
const bool EditCellsRegistered = [] {
  RegisterClass(TVkProEditCell::StaticClass());
  RegisterClass(TVkEditCell::StaticClass());
  TQdCell::RegisterBaseOrder(TVkProEditCell::StaticClass());
  TQdCell::RegisterBaseOrder(TVkEditCell::StaticClass());
  TCellClassManager::SetStandardCellClass(TVkProEditCell::StaticClass());
  return true;
}();

} // namespace

bool TVkProEditCell::IsEditing() const { return CellEditing::IsEditing(*this); }

void TVkProEditCell::WndProc(TMessage& Message) {
  // A message StartComposition reports as taken stops here; the base handles the rest.
  if (!CellEditing::StartComposition(*this, Message)) TQdCell::WndProc(Message);
}

void TVkProEditCell::DoEnter() {
  TQdCell::DoEnter();
  CellEditing::Enter(*this);
}

void TVkProEditCell::DoExit() {
  // Accept without Refocus: typed text is kept where the cell may be modified.
  HideEditor(true, false);
  TQdCell::DoExit();
}

void TVkProEditCell::ShowEditor() {
  // The bounds hook runs only after a successful open.
  if (CellEditing::OpenEditor(*this)) CheckEditorBounds();
}

void TVkProEditCell::HideEditor(bool Accept, bool Refocus) {
  CellEditing::CloseEditor(*this, Accept, Refocus);
}

void TVkProEditCell::KeyDown(uint16_t& Key, TShiftState) { CellEditing::KeyDown(*this, Key); }

void TVkProEditCell::KeyPress(char32_t& Key) { CellEditing::KeyPress(*this, Key); }

void TVkProEditCell::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  CellEditing::MouseDown(*this, Button, Shift, X, Y);
}

} // namespace orvi
