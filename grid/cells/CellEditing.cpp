// In-place editing of the edit cell kinds: Cell.ShowEditor and Cell.HideEditor stay the
// kind's own (a kind may place its editor), the rest is the same for every kind.
#include "grid/cells/CellEditing.h"

#include "grid/control/Selection.h"
#include "grid/control/VkEditor.h"
#include "grid/control/Vkgrid.h"

namespace orvi::CellEditing {

namespace {
// Characters that never start an edit: copy, tab, enter, paste, cut and escape.
bool IsCommandChar(char32_t Key) {
  return Key == 3 || Key == 9 || Key == 13 || Key == 22 || Key == 24 || Key == 27;
}
} // namespace

bool IsCurrent(const TQdCell& Cell) {
  TQdCustomGrid* Grid = Cell.GetGrid();
  if (!Grid) return false;
  TPoint C = Grid->GetSelection()->GetCurrent();
  return C.X == Cell.GetCol() && C.Y == Cell.GetRow();
}

bool IsEditing(const TQdCell& Cell) {
  TQdCustomGrid* Grid = Cell.GetGrid();
  if (!Grid) return false;
  TVkEditor* Host = Grid->GetEditorHost();
  return Host && Host->GetShown() && Host->GetEditCell() == &Cell;
}

bool OpenEditor(TQdCell& Cell) {
  TQdCustomGrid* Grid = Cell.GetGrid();
  if (!Grid || !Cell.CanEdit()) return false;
  TVkEditor* Host = Grid->GetEditorHost();
  TWinControl* Control = Cell.GetEditor();
  if (!Host || !Control) return false;
  Host->SetEditCell(&Cell, Control);
  Host->ShowEditor();
  return true;
}

void CloseEditor(TQdCell& Cell, bool Accept, bool Refocus) {
  if (!IsEditing(Cell)) return;
  Cell.GetGrid()->GetEditorHost()->HideEditor(Accept && Cell.CanModify(), Refocus);
}

void Enter(TQdCell& Cell) {
  TQdCustomGrid* Grid = Cell.GetGrid();
  if (!Grid || Grid->IsLoading() || !IsCurrent(Cell)) return;
  if (Grid->ComponentState().Contains(csDesigning) ||
      Grid->GetOptions().Contains(goAlwaysShowEditor))
    Cell.ShowEditor();
}

bool StartComposition(TQdCell& Cell, const TMessage& Message) {
  if (Message.Msg != WM_IME_STARTCOMPOSITION) return false;
  // Composing text in an input method starts an edit, which receives the result.
  if (!IsEditing(Cell)) Cell.ShowEditor();
  return true;
}

void KeyDown(TQdCell& Cell, uint16_t& Key) {
  if (IsEditing(Cell)) return;
  if (Key == VK_ESCAPE) {
    Cell.HideEditor(false, true);
  } else if (Key == VK_DELETE) {
    Cell.Clear();
    Key = 0;
  }
}

void KeyPress(TQdCell& Cell, char32_t& Key) {
  if (IsEditing(Cell) || IsCommandChar(Key)) return;
  if (Key >= 32 && !Cell.CanEdit()) return;
  Cell.ShowEditor();
  if (!IsEditing(Cell)) return;
  // Typing replaces the content: the whole text is selected, then the key goes in.
  TVkEditor* Host = Cell.GetGrid()->GetEditorHost();
  Host->SendEditMessage(GM_SELECTALL, 0, 0);
  Host->SendEditMessage(WM_CHAR, Key, 0);
  Key = 0;
}

void MouseDown(TQdCell& Cell, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button != mbLeft || !Shift.Contains(ssDouble) || !IsCurrent(Cell)) return;
  if (!IsEditing(Cell)) Cell.ShowEditor();
  if (!IsEditing(Cell)) return;
  // The click goes on to the editor so that the caret lands where it points.
  TVkEditor* Host = Cell.GetGrid()->GetEditorHost();
  TMessage M;
  M.Pos = {X - Host->GetLeft(), Y - Host->GetTop()};
  M.Msg = WM_LBUTTONDOWN;
  if (TWinControl* Control = Host->GetEditControl()) {
    Control->Perform(M);
    M.Msg = WM_LBUTTONUP;
    M.Result = 0;
    Control->Perform(M);
  }
}

} // namespace orvi::CellEditing
