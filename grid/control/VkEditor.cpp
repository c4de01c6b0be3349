// The in-place editor's host: attaching an edit control to a cell, showing it over the
// cell, following the cell while the grid scrolls, and closing with or without saving.
#include "grid/control/VkEditor.h"

#include "grid/control/Vkgrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

// Keeps one edit control at a time placed over one grid cell and moves text between the two by
// messages. SetEditCell binds a cell and a control, ShowEditor loads the text and opens the edit,
// Relocate follows scrolling, and HideEditor saves if asked and then unbinds both through
// SetEditCell. FShown means that an edit is open, not that the host is visible: the host hides
// while its cell is scrolled away and the edit goes on. While a control is attached, its
// WindowProc leads to WatchControl, so it has to be detached before the host goes.
ORVI_IMPLEMENT_CLASS(TVkEditor, TWinControl)

TVkEditor::TVkEditor(TQdCustomGrid* Grid) : TWinControl(nullptr), FGrid(Grid) {
  SetVisible(false);
  SetParent(Grid);
}

TVkEditor::~TVkEditor() {
  if (FEditControl) {
    DetachControl();
    FEditControl = nullptr;
  }
}

void TVkEditor::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Without this style the host's own painting would draw over the edit control inside it.
  Params.Style |= WS_CLIPCHILDREN;
}

// --- attaching ---

void TVkEditor::SetEditCell(TQdCell* Cell, TWinControl* Control) {
  // The same pair again leaves an open edit and its typed text untouched.
  if (Cell == FEditCell && Control == FEditControl) return;
  // Text worth keeping has to be saved by the caller before this. Closing an open edit comes back
  // here with two nulls and detaches the control; the test below covers one that was attached but
  // not shown.
  HideEditor(false, false);
  if (FEditControl) DetachControl();
  FEditCell = Cell;
  if (Cell) {
    SetColor(Cell->GetColor());
    GetFont()->Assign(const_cast<TFont*>(Cell->DisplayFont()));
  }
  // Set before attaching, because WatchControl reads FEditControl as soon as messages pass through
  // it.
  FEditControl = Control;
  if (Control) AttachControl(Control);
}

void TVkEditor::AttachControl(TWinControl* Control) {
  // Lets Notification hear of the control being destroyed while it is attached.
  Control->FreeNotification(this);
  if (Control->GetParent() != this) {
    FControlHome = Control->GetParent();
    Control->SetParent(this);
  } else {
    FControlHome = nullptr;
  }
  FControlWndProc = Control->WindowProc;
  Control->WindowProc = [this](TMessage& M) { WatchControl(M); };
  TMessage M;
  M.Msg = GM_SETCELL;
  M.Object = FEditCell;
  Control->Perform(M);
}

// Leaves FEditControl set, so the caller has to clear or replace it afterwards.
void TVkEditor::DetachControl() {
  TWinControl* Control = FEditControl;
  // Put back first, so that the message and the moves below no longer pass through WatchControl.
  if (FControlWndProc) Control->WindowProc = std::move(FControlWndProc);
  FControlWndProc = nullptr;
  TMessage M;
  M.Msg = GM_SETCELL;
  Control->Perform(M);
  // Out of sight, not resized: it keeps the size its next cell will change anyway.
  Control->SetBounds(-10 - Control->GetWidth(), -10 - Control->GetHeight(), Control->GetWidth(),
                     Control->GetHeight());
  // An application's control goes back where it came from; the built-in one stays here.
  if (FControlHome) Control->SetParent(FControlHome);
  FControlHome = nullptr;
  Control->RemoveFreeNotification(this);
}

// Sees every message of the edit control before the control does: focus that leaves
// the grid altogether ends the edit.
void TVkEditor::WatchControl(TMessage& Message) {
  TWinControl* Control = FEditControl;
  // A copy, because handling the message may close the edit, and DetachControl empties the member.
  TWndMethod Own = FControlWndProc;
  if (Own)
    Own(Message);
  else if (Control)
    Control->WndProc(Message);
  // The control has handled the message by now; if that detached it, the grid is not told of this
  // focus loss.
  if (Message.Msg == WM_KILLFOCUS && FEditControl == Control) FGrid->FocusLeaving(Message.Object);
}

void TVkEditor::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The control is going away, so its old WindowProc and parent are dropped rather than restored,
  // and the edit ends without a save.
  if (Operation == opRemove && AComponent == FEditControl) {
    FEditControl = nullptr;
    FEditCell = nullptr;
    FControlWndProc = nullptr;
    FControlHome = nullptr;
    if (FShown) {
      FShown = false;
      FGrid->FEditing = false;
      Hide();
    }
  }
}

// --- showing and hiding ---

void TVkEditor::ShowEditor() {
  if (FGrid->ComponentState().Contains(csDesigning) || !FEditCell || !FEditControl) return;
  // Shown again for the same cell (it had scrolled away): what was typed stays.
  if (!FShown) LoadCell();
  FShown = true;
  FEditControl->GetFont()->Assign(GetFont());
  FEditControl->SetColor(GetColor());
  PlaceOverCell();
  FEditControl->SetVisible(true);
  SetVisible(CellOnScreen());
  FGrid->DoShowEditor();
  // Tested again in case DoShowEditor closed the edit and cleared the pointer.
  if (FEditControl && FGrid->Focused() && FEditControl->CanFocus()) FEditControl->SetFocus();
  FGrid->FEditing = true;
}

void TVkEditor::HideEditor(bool Save, bool Refocus) {
  // Closing runs SetEditCell, which calls back here; the flag makes that inner call return at once
  // and leave FHideRefused alone.
  if (FHiding) return;
  TRestore<bool> Hiding(FHiding, true);
  FHideRefused = false;
  if (FShown) {
    FGrid->FEditing = false;
    if (Save && FEditCell && FEditControl) {
      std::string Text = GetEditText();
      std::string Typed = Text;
      // Text may come back changed. If "5" was typed and "5.00" comes back, the control gets
      // "5.00" before SaveCell, since saving goes through the control and not through Text. A
      // refusal keeps the cell and the control bound.
      if (!FGrid->DoCompleteEdit(FEditCell, Text)) {
        FHideRefused = true;
        FGrid->FEditing = true;
      } else {
        if (Text != Typed) SetEditText(Text);
        SaveCell(FEditCell, FEditControl);
      }
    }
    if (!FHideRefused) {
      // Read now, because SetEditCell below forgets the cell.
      TCellRange Area = FEditCell ? FEditCell->GetSpan() : TCellRange();
      if (FEditControl) {
        TMessage M;
        M.Msg = GM_SETCELL;
        FEditControl->Perform(M);
      }
      FShown = false;
      Hide();
      // A host 80 wide goes to left -90, so its right edge lies at -10, outside the grid.
      SetBounds(-10 - GetWidth(), -10 - GetHeight(), GetWidth(), GetHeight());
      if (!Area.IsEmpty()) FGrid->InvalidateBounds(Area);
      FGrid->DoHideEditor();
      SetEditCell(nullptr, nullptr);
      if (Refocus) FGrid->SmartFocus();
    }
  }
}

void TVkEditor::LoadCell() {
  if (!FEditCell || !FEditControl) return;
  TMessage M;
  M.Msg = GM_LOADCELL;
  M.Object = FEditCell;
  FEditControl->Perform(M);
  FGrid->DoEditorLoadCell(FEditCell, FEditControl);
}

void TVkEditor::SaveCell(TQdCell* Cell, TWinControl* Control) {
  if (!Cell || !Control) return;
  TMessage M;
  M.Msg = GM_SAVECELL;
  M.Object = Cell;
  Control->Perform(M);
  FGrid->DoEditorSaveCell(Cell, Control);
}

// --- placing ---

bool TVkEditor::CellOnScreen() const {
  if (!FEditCell) return false;
  TCellRange B = FEditCell->GetSpan();
  // Shown means within the locked columns or reaching past the first scrolled one. With no locked
  // columns, a span with Left 3 and Right 5 counts as shown at LeftCol 4 (5 > 4) but not at
  // LeftCol 5.
  bool ColShown = B.Left < FGrid->GetViewLockCol() || B.Right > FGrid->GetLeftCol();
  bool RowShown = B.Top < FGrid->GetViewLockRow() || B.Bottom > FGrid->GetTopRow();
  return ColShown && RowShown;
}

void TVkEditor::PlaceOverCell() {
  if (!FEditCell || !CellOnScreen()) return;
  TRect R = FEditCell->GetViewRect();
  FEditCell->CalcEditorRect(R);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  if (FEditControl) FEditControl->SetBounds(0, 0, R.Width(), R.Height());
}

void TVkEditor::Relocate(bool KeepHidden) {
  if (!FShown) return;
  if (CellOnScreen()) {
    PlaceOverCell();
    if (!KeepHidden) {
      Show();
      FocusEditor();
    }
  } else {
    // Asked before Hide, since a hidden control cannot keep the focus.
    bool HadFocus = FEditControl && FEditControl->Focused();
    Hide();
    if (HadFocus) FGrid->SmartFocus();
  }
}

void TVkEditor::FocusEditor() {
  if (FEditControl && FEditControl->CanFocus() && !FEditControl->Focused())
    FEditControl->SetFocus();
}

intptr_t TVkEditor::SendEditMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  return FEditControl ? FEditControl->Perform(Msg, WParam, LParam) : 0;
}

TControlPeer* TVkEditor::GetControlHandle() {
  return FEditControl ? FEditControl->GetHandle() : nullptr;
}

std::string TVkEditor::GetEditText() const {
  std::string Text;
  if (FEditControl)
    FEditControl->Perform(GM_GETEDITTEXT, 0, reinterpret_cast<intptr_t>(&Text));
  return Text;
}

void TVkEditor::SetEditText(const std::string& Text) {
  // The message carries a non-const pointer, so an editor that writes through it changes this copy
  // and not the caller's string.
  std::string Copy = Text;
  if (FEditControl) FEditControl->Perform(GM_SETEDITTEXT, 0, reinterpret_cast<intptr_t>(&Copy));
}

void TVkEditor::CellDestroying(TQdCell* Cell) {
  if (Cell != FEditCell) return;
  // Cleared first so that HideEditor does not ask the dying cell for its span. With no edit open,
  // HideEditor leaves the control attached and the last line detaches it.
  FEditCell = nullptr;
  HideEditor(false, false);
  if (FEditControl) SetEditCell(nullptr, nullptr);
}

// --- keys reaching the host itself ---

void TVkEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A key that the base class set to 0 is used up and does not reach the grid; KeyPress and KeyUp
  // follow the same rule.
  if (Key) FGrid->EditKeyDown(Key, Shift);
}

void TVkEditor::KeyPress(char32_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key) FGrid->EditKeyPress(Key);
}

void TVkEditor::KeyUp(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key) FGrid->EditKeyUp(Key, Shift);
}

void TVkEditor::Dispatch(TMessage& Message) {
  // Saves the bound cell on request, without closing the edit and without asking DoCompleteEdit.
  if (Message.Msg == GM_SAVECELL) {
    SaveCell(FEditCell, FEditControl);
    return;
  }
  TWinControl::Dispatch(Message);
}

} // namespace orvi
