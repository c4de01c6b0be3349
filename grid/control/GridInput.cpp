// Routing of the grid's input between the grid itself, its windowless cells and the
// in-place editor: keys go to the active cell first, mouse presses to the cell under
// the pointer; the focus entering and leaving the grid activates the current cell and
// ends edits.
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "platform/controls/Forms.h"

#include <algorithm>

namespace orvi {

// Set when a press was used up in reaching another cell, so that its release is not passed on
// either; RouteMouseToCells clears it at the next button-up. The member is static, so every grid
// shares the one flag.
bool TQdCustomGrid::FSwallowButtonUp = false;

namespace {

bool IsButtonDown(uint32_t Msg) {
  return Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
         Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
}

bool IsDoubleClick(uint32_t Msg) {
  return Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(uint32_t Msg) {
  return Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP || Msg == WM_MBUTTONUP;
}

bool IsCellMouseMsg(uint32_t Msg) {
  return Msg == WM_MOUSEMOVE || IsButtonDown(Msg) || IsButtonUp(Msg);
}

} // namespace

bool TQdCustomGrid::IsCellKeyMsg(const TMessage& Message) {
  switch (Message.Msg) {
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_CHAR:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
  case WM_SYSCHAR:
  case WM_DEADCHAR:
    return true;
  default:
    return false;
  }
}

bool TQdCustomGrid::IsGridKeyMsg(const TMessage& Message) {
  // Character messages are ruled out first because their WParam is a character code, not a virtual
  // key. The codes overlap: '.' is 46, the same as VK_DELETE, and '%' is 37, the same as VK_LEFT,
  // so typed text would be taken for grid commands.
  if (Message.Msg == WM_CHAR || Message.Msg == WM_SYSCHAR || Message.Msg == WM_DEADCHAR) return false;
  switch (static_cast<uint16_t>(Message.WParam)) {
  case VK_CANCEL:
  case VK_TAB:
  case VK_RETURN:
  case VK_ESCAPE:
  case VK_LEFT:
  case VK_UP:
  case VK_RIGHT:
  case VK_DOWN:
  case VK_EXECUTE:
  case VK_DELETE:
    return true;
  default:
    return false;
  }
}

bool TQdCustomGrid::WantCellKey(TQdCell* Cell, TMessage& Message) {
  if (!IsGridKeyMsg(Message)) return false;
  // Without an active cell there is nobody to ask, and the grid takes the key itself.
  if (!GetActiveCell()) return true;
  TMessage Query;
  Query.Msg = CM_WANTSPECIALKEY;
  Query.WParam = Message.WParam;
  GetActiveCell()->WndProc(Query);
  // The cell claims the key by setting a nonzero result; a query left at 0 gives the key to the
  // grid.
  return Query.Result == 0;
}

// --- the active cell ---

void TQdCustomGrid::ChangeActiveCell(TQdCell* Cell) {
  TMessage M;
  M.Msg = GM_ACTIVECELLCHANGED;
  M.Object = Cell;
  Perform(M);
}

void TQdCustomGrid::ActivateCell(TQdCell* Cell) {
  if (Cell == GetActiveCell()) return;
  TQdCell* Old = GetActiveCell();
  // The new cell is recorded before the old one gets CM_EXIT, so code run by the exit already sees
  // the new active cell, and the check below can tell whether the exit changed it again.
  SetActiveCell(Cell);
  if (Old) {
    TMessage M;
    M.Msg = CM_EXIT;
    Old->WndProc(M);
  }
  // The exit may have freed or replaced cells; enter only what is still active.
  if (Cell && GetActiveCell() == Cell) {
    TMessage M;
    M.Msg = CM_ENTER;
    Cell->WndProc(M);
  }
}

void TQdCustomGrid::SendCancelMode(TQdCell* Cause, bool Discard) {
  if (!GetActiveCell()) return;
  TMessage M;
  M.Msg = CM_CANCELMODE;
  M.WParam = Discard ? 1 : 0;
  M.Object = Cause;
  GetActiveCell()->WndProc(M);
}

void TQdCustomGrid::CancelMode() {
  FSelection->CancelMode();
  SendCancelMode(nullptr, true);
}

// --- routing ---

bool TQdCustomGrid::RouteKeyToCell(TMessage& Message) {
  if (!GetActiveCell() || !IsCellKeyMsg(Message)) return false;
  GetActiveCell()->WndProc(Message);
  // Only a result of exactly 1 counts as handled; with any other value the key stays with the
  // caller.
  return Message.Result == 1;
}

// Gives null for a point beyond the columns and rows and also where SeekCell finds no cell, so
// callers must test the result.
TQdCell* TQdCustomGrid::ExistingCellAt(TPoint P) const {
  TPoint Origin;
  TPoint C = MouseCoord(P, Origin);
  if (C.X < 0 || C.Y < 0 || C.X >= GetColCount() || C.Y >= GetRowCount()) return nullptr;
  TQdCell* Cell = nullptr;
  return SeekCell(C.X, C.Y, Cell) ? Cell : nullptr;
}

bool TQdCustomGrid::RouteMouseToCells(TMessage& Message) {
  if (!IsCellMouseMsg(Message.Msg)) return false;
  // Sizing and the selection's frame and fill handle belong to the grid alone.
  if (FGridState != gsNormal) return false;
  // Only presses are tested against the frame; moves and releases over it still go on to the
  // cells.
  if (IsButtonDown(Message.Msg) && IsOnSelectionFrame(Message.Pos.X, Message.Pos.Y)) return false;
  if (IsButtonDown(Message.Msg)) {
    // A new press ends any earlier capture, so a cell that never released it cannot receive the
    // moves of this gesture.
    FCaptureCell = nullptr;
    TQdCell* Cell = CellAtPt(Message.Pos.X, Message.Pos.Y);
    if (Cell != GetActiveCell()) {
      // The active cell is told which cell takes over before editing ends; only after that can the
      // host say whether the edit refused to close.
      SendCancelMode(Cell);
      SetEditing(false);
      // A refused save keeps the editor, and the click, where they are.
      if (FEditorHost->GetHideRefused()) return true;
      // A cell that does not accept a first press gets neither this press nor its release: the
      // base control handles the press and the flag holds back the button-up. A double click skips
      // this branch and goes straight to the cell.
      if (Cell && !Cell->AcceptFirstMouseMsg() && !IsDoubleClick(Message.Msg)) {
        TCustomControl::WndProc(Message);
        FSwallowButtonUp = true;
        return true;
      }
    }
    if (!Cell) return false;
    Cell->WndProc(Message);
    return Message.Result != 0;
  }
  // Moves and releases go to the base control first and to a cell second, the reverse of a press,
  // which the cell sees first.
  TCustomControl::WndProc(Message);
  if (IsButtonUp(Message.Msg) && FSwallowButtonUp) {
    FSwallowButtonUp = false;
    return true;
  }
  // A capturing cell keeps receiving moves and releases when the pointer is outside it; otherwise
  // the cell under the pointer gets them, if there is one.
  if (TQdCell* Target = FCaptureCell ? FCaptureCell : ExistingCellAt(Message.Pos)) {
    // Clears what the base control left in the result, so that the answer is the cell's own.
    Message.Result = 0;
    Target->WndProc(Message);
  }
  // Handled even when no cell was found, because the base control has already had the message.
  return true;
}

void TQdCustomGrid::CellMouseEnter(TQdCell* Cell) {
  TMessage M;
  M.Msg = CM_MOUSEENTER;
  Cell->WndProc(M);
}

void TQdCustomGrid::CellMouseLeave(TQdCell* Cell) {
  TMessage M;
  M.Msg = CM_MOUSELEAVE;
  Cell->WndProc(M);
}

// Messages of the grid's own that the input layer answers; true when handled.
bool TQdCustomGrid::InputMessage(TMessage& Message) {
  switch (Message.Msg) {
  case WM_GETDLGCODE:
    // Asks for the arrows and Tab, which a dialog would otherwise use to move between its
    // controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
    return true;
  case CM_WANTSPECIALKEY:
    switch (static_cast<uint16_t>(Message.WParam)) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      Message.Result = 1;
      return true;
    default:
      return false;
    }
  case GM_ACTIVECELLCHANGED:
    ActivateCell(static_cast<TQdCell*>(Message.Object));
    return true;
  case CM_HINTSHOW:
    Message.Result = CellHint(*HintInfoOf(Message)) ? 0 : 1;
    return true;
  case CM_HINTSHOWPAUSE: // the grid's own pause before its first hint
    // The pause is clamped before the cast: -1 would become 4294967295 as an unsigned value.
    if (Message.WParam == 0)
      *reinterpret_cast<uint32_t*>(Message.LParam) = static_cast<uint32_t>(std::max(FHintPause, 0));
    return true;
  case WM_IME_STARTCOMPOSITION:
    if (GetActiveCell()) GetActiveCell()->WndProc(Message);
    return true;
  default:
    return false;
  }
}

// --- focus ---

bool TQdCustomGrid::OwnsControl(const TObject* Control) const {
  // Climbs the parents, so a control placed inside the grid counts as the grid's own. Null or an
  // object that is no control gives false.
  for (auto* C = dynamic_cast<const TControl*>(Control); C; C = C->GetParent())
    if (C == this) return true;
  return false;
}

void TQdCustomGrid::DoEnter() {
  // Focus moving between the grid and its child controls does not enter again; FocusLeaving clears
  // the flag once the focus goes outside.
  if (FFocusWithin) return;
  FFocusWithin = true;
  TCustomControl::DoEnter();
  if (!GetActiveCell() && CoordInClientRegion(FSelection->GetCurrent())) {
    TPoint C = FSelection->GetCurrent();
    ActivateCell(GetCells(C.X, C.Y));
  }
  FSelection->SetActive(true);
}

void TQdCustomGrid::DoExit() {
  // Handled where the focus is known to leave (FocusLeaving).
}

void TQdCustomGrid::FocusLeaving(TObject* NewFocus) {
  if (!FFocusWithin || OwnsControl(NewFocus)) return;
  // Cleared before the exit code runs, so a nested call made from there returns at once.
  FFocusWithin = false;
  TCustomControl::DoExit();
  if (GetActiveCell()) GetActiveCell()->HideEditor(true, false);
  FSelection->SetActive(false);
}

} // namespace orvi
