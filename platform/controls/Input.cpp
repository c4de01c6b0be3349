// The input state shared by all windows: mouse capture, keyboard focus, the keys and
// buttons held, the pointer's position and the cursor shown.
#include "platform/controls/Controls.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"

#include <array>

namespace orvi {

namespace {
// Answers input queries from one record of what was last reported, without asking the system. The
// window side feeds it through the Note functions and the setters, and the getters read it back.
// Its pointers are not owned, so ControlDestroyed and ForgetPeer must run when a control or peer
// goes away, or a later SetCursor or capture change would use a dead object.
struct TInputState {
  TControl* Capture = nullptr;
  TWinControl* Focused = nullptr;
  TShiftState Shift;
  TPoint CursorPos;
  std::array<bool, 256> KeysDown{};
  TControlPeer* CursorPeer = nullptr;
  HCURSOR Cursor = nullptr;
};

// All of it belongs to the user-interface thread.
TInputState& State() {
  static TInputState S;
  return S;
}
} // namespace

TControl* GetCaptureControl() { return State().Capture; }

void SetCaptureControl(TControl* Control) {
  TInputState& S = State();
  TControl* Old = S.Capture;
  if (Control == Old) return;
  // Stored before the old control is told, so a WM_CAPTURECHANGED handler that asks
  // GetCaptureControl already gets the new one.
  S.Capture = Control;
  if (Old) {
    TMessage M;
    M.Msg = WM_CAPTURECHANGED;
    M.Object = Control;
    Old->Perform(M);
  }
}

TWinControl* FindFocusedControl() { return State().Focused; }

void SetFocusedControl(TWinControl* Control) { State().Focused = Control; }

void ControlDestroyed(TControl* Control) {
  TInputState& S = State();
  // Cleared directly, not through SetCaptureControl, so the dying control gets no
  // WM_CAPTURECHANGED.
  if (S.Capture == Control) S.Capture = nullptr;
  if (S.Focused == Control) S.Focused = nullptr;
  Application()->ForgetHintControl(Control);
  ForgetDragControl(Control);
}

int16_t GetKeyState(uint16_t Key) {
  const TInputState& S = State();
  bool Down = false;
  switch (Key) {
  case VK_SHIFT:
    Down = S.Shift.Contains(ssShift);
    break;
  case VK_CONTROL:
    Down = S.Shift.Contains(ssCtrl);
    break;
  case VK_MENU:
    Down = S.Shift.Contains(ssAlt);
    break;
  case VK_LBUTTON:
    Down = S.Shift.Contains(ssLeft);
    break;
  case VK_RBUTTON:
    Down = S.Shift.Contains(ssRight);
    break;
  case VK_MBUTTON:
    Down = S.Shift.Contains(ssMiddle);
    break;
  default:
    // Codes of 256 and above read as up; NoteKey drops them too.
    Down = Key < S.KeysDown.size() && S.KeysDown[Key];
    break;
  }
  // -128 sets the high bit, so a held key tests negative; the low (toggle) bit stays 0.
  return Down ? static_cast<int16_t>(-128) : 0;
}

TShiftState GetShiftState() { return State().Shift; }
TPoint GetCursorPos() { return State().CursorPos; }

// ssDouble describes one click, not something held, so it is not kept.
void NoteShiftState(TShiftState Shift) { State().Shift = Shift - TShiftState{ssDouble}; }
void NoteCursorPos(TPoint ScreenPos) { State().CursorPos = ScreenPos; }
void NoteKey(uint16_t Key, bool Down) {
  if (Key < State().KeysDown.size()) State().KeysDown[Key] = Down;
}

void SetCursorPeer(TControlPeer* Peer) { State().CursorPeer = Peer; }

void ForgetPeer(TControlPeer* Peer) {
  if (State().CursorPeer == Peer) State().CursorPeer = nullptr;
}

HCURSOR SetCursor(HCURSOR Cursor) {
  TInputState& S = State();
  HCURSOR Old = S.Cursor;
  S.Cursor = Cursor;
  if (S.CursorPeer) S.CursorPeer->SetCursor(Cursor);
  return Old;
}

HCURSOR GetCursor() { return State().Cursor; }

} // namespace orvi
