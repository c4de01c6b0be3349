// The text-editing cell kinds and their registration as the grid's default data cell.
#include "grid/cells/Vkcells.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "grid/model/CellClassManager.h"

namespace orvi {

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

bool IsCurrent(const TQdCell* Cell, const TQdCustomGrid* Grid) {
  TPoint C = Grid->GetSelection()->GetCurrent();
  return C.X == Cell->GetCol() && C.Y == Cell->GetRow();
}

// Characters that never start an edit: copy, tab, enter, paste, cut and escape.
bool IsCommandChar(char32_t Key) {
  return Key == 3 || Key == 9 || Key == 13 || Key == 22 || Key == 24 || Key == 27;
}
} // namespace

bool TVkProEditCell::IsEditing() const {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) return false;
  TVkEditor* Host = Grid->GetEditorHost();
  return Host && Host->GetShown() && Host->GetEditCell() == this;
}

void TVkProEditCell::WndProc(TMessage& Message) {
  if (Message.Msg == WM_IME_STARTCOMPOSITION) {
    // Composing text in an input method starts an edit, which receives the result.
    if (!IsEditing()) ShowEditor();
    return;
  }
  TQdCell::WndProc(Message);
}

void TVkProEditCell::DoEnter() {
  TQdCell::DoEnter();
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || Grid->IsLoading() || !IsCurrent(this, Grid)) return;
  if (Grid->ComponentState().Contains(csDesigning) ||
      Grid->GetOptions().Contains(goAlwaysShowEditor))
    ShowEditor();
}

void TVkProEditCell::DoExit() {
  HideEditor(true, false);
  TQdCell::DoExit();
}

void TVkProEditCell::ShowEditor() {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || !CanEdit()) return;
  TVkEditor* Host = Grid->GetEditorHost();
  TWinControl* Control = GetEditor();
  if (!Host || !Control) return;
  Host->SetEditCell(this, Control);
  Host->ShowEditor();
  CheckEditorBounds();
}

void TVkProEditCell::HideEditor(bool Accept, bool Refocus) {
  if (!IsEditing()) return;
  GetGrid()->GetEditorHost()->HideEditor(Accept && CanModify(), Refocus);
}

void TVkProEditCell::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (IsEditing()) return;
  if (Key == VK_ESCAPE) {
    HideEditor(false, true);
  } else if (Key == VK_DELETE) {
    Clear();
    Key = 0;
  }
}

void TVkProEditCell::KeyPress(char32_t& Key) {
  if (IsEditing() || IsCommandChar(Key)) return;
  if (Key >= 32 && !CanEdit()) return;
  ShowEditor();
  if (!IsEditing()) return;
  // Typing replaces the content: the whole text is selected, then the key goes in.
  TVkEditor* Host = GetGrid()->GetEditorHost();
  Host->SendEditMessage(GM_SELECTALL, 0, 0);
  Host->SendEditMessage(WM_CHAR, Key, 0);
  Key = 0;
}

void TVkProEditCell::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TQdCustomGrid* Grid = GetGrid();
  if (Button != mbLeft || !Shift.Contains(ssDouble) || !Grid || !IsCurrent(this, Grid)) return;
  if (!IsEditing()) ShowEditor();
  if (!IsEditing()) return;
  // The click goes on to the editor so that the caret lands where it points.
  TVkEditor* Host = Grid->GetEditorHost();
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

} // namespace orvi
