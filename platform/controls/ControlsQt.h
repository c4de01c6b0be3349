// The join between the controls and the Qt window system, for the platform's own
// sources only: it names Qt types without including Qt, and is not installed.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

class QKeyEvent;
class QWidget;

namespace orvi {

std::unique_ptr<TControlPeer> CreateQtPeer(TWinControl* Control, const TCreateParams& Params);
// The widget of a control's window; nullptr without one.
QWidget* PeerWidget(const TWinControl* Control);

// What the window system reports about the input devices.
void NoteShiftState(TShiftState State);
void NoteCursorPos(TPoint ScreenPos);
void NoteKey(uint16_t Key, bool Down);
// The window that is asking for its cursor (SetCursor goes there); nullptr when gone.
void SetCursorPeer(TControlPeer* Peer);
// A peer is going away: forget every reference to it.
void ForgetPeer(TControlPeer* Peer);

// Translations of Qt's input (Modifiers and Buttons are Qt's flag values).
uint16_t VirtualKeyOf(const QKeyEvent& Event);
TShiftState ShiftStateOf(int Modifiers, int Buttons);

} // namespace orvi
