// A cell's share of the grid's input: the messages the grid routes to it become the
// cell's mouse and key hooks; focus, cancel and special-key notifications are answered
// here.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"

namespace orvi {

namespace {

bool IsKeyMessage(uint32_t Msg) {
  return Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_KEYUP || Msg == WM_SYSKEYUP ||
         Msg == WM_CHAR || Msg == WM_SYSCHAR || Msg == WM_DEADCHAR;
}

// Key is written back to WParam after the hook, so the sender sees the value the hook left; a Key
// of 0 also sets Result to 1. For example, a WM_CHAR whose Key ends as 0 leaves WParam 0 and
// Result 1.
void DispatchKey(TQdCell* Cell, TMessage& Message) {
  if (Message.Msg == WM_CHAR || Message.Msg == WM_SYSCHAR) {
    auto Key = static_cast<char32_t>(Message.WParam);
    Cell->KeyPress(Key);
    Message.WParam = Key;
    if (Key == 0) Message.Result = 1;
    return;
  }
  // A dead key calls no hook; without this return it would fall through to the KeyUp branch below.
  if (Message.Msg == WM_DEADCHAR) return;
  auto Key = static_cast<uint16_t>(Message.WParam);
  if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN)
    Cell->KeyDown(Key, Message.Shift);
  else
    Cell->KeyUp(Key, Message.Shift);
  Message.WParam = Key;
  if (Key == 0) Message.Result = 1;
}

} // namespace

void TQdCell::WndProc(TMessage& Message) {
  TGridStore* Store = GetStore();
  if (IsKeyMessage(Message.Msg)) {
    // The grid keeps its navigation keys unless the cell claims them.
    if (Store && Store->Host().WantCellKey(this, Message)) return;
    DispatchKey(this, Message);
    return;
  }
  const int32_t X = Message.Pos.X;
  const int32_t Y = Message.Pos.Y;
  // Press, double click and release return from this switch; only messages without a button action
  // go on to the next one.
  switch (TButtonMessage B = ButtonMessageOf(Message.Msg); B.Action) {
  case TButtonAction::Down:
    return MouseDown(B.Button, Message.Shift, X, Y);
  case TButtonAction::DoubleClick:
    // A double click arrives as a second kind of MouseDown, told apart only by ssDouble in the
    // shift state.
    return MouseDown(B.Button, Message.Shift + TShiftState{ssDouble}, X, Y);
  case TButtonAction::Up:
    return MouseUp(B.Button, Message.Shift, X, Y);
  case TButtonAction::None:
    break;
  }
  switch (Message.Msg) {
  case WM_MOUSEMOVE:
    MouseMove(Message.Shift, X, Y);
    break;
  case CM_ENTER:
    DoEnter();
    break;
  case CM_EXIT:
    DoExit();
    break;
  case CM_CANCELMODE:
    // The cast is unchecked, so the sender must put a TQdCell or null in Object. A nonzero WParam
    // means discard.
    CancelMode(static_cast<TQdCell*>(Message.Object), Message.WParam != 0);
    break;
  case CM_WANTSPECIALKEY:
    Message.Result = WantSpecialKey(static_cast<uint16_t>(Message.WParam)) ? 1 : 0;
    break;
  case CM_MOUSEENTER:
    if (Store) Store->Host().CellHovered(Coord(), true);
    break;
  case CM_MOUSELEAVE:
    if (Store) Store->Host().CellHovered(Coord(), false);
    break;
  default:
    break;
  }
}

void TQdCell::DoExit() { Invalidate(); }

// With Discard false the editor stays as it is; Cause has no influence here.
void TQdCell::CancelMode(TQdCell* Cause, bool Discard) {
  if (Discard) HideEditor(false, true);
}

TWinControl* TQdCell::GetEditor() {
  TGridStore* Store = GetStore();
  return Store ? Store->Host().CellEditorAt(FCol, GetRow()) : nullptr;
}

void TQdCell::DoButtonClick() {
  if (TGridStore* Store = GetStore()) Store->Host().CellButtonClicked(this);
}

// A merged cell gives the view of its whole span, not just of its own column and row.
TRect TQdCell::GetViewRect() const {
  TGridStore* Store = GetStore();
  return Store ? Store->Host().CellRangeView(GetSpan()) : TRect();
}

void TQdCell::SetMouseCapture(bool Value) {
  if (TGridStore* Store = GetStore()) Store->Host().CaptureMouseFor(this, Value);
}

// The host holds the one capture cell, so this compares identity; a cell without a store never has
// the capture.
bool TQdCell::GetMouseCapture() const {
  TGridStore* Store = GetStore();
  return Store && Store->Host().GetCaptureCell() == this;
}

} // namespace orvi
