// The join between the controls and the Qt window system, for the platform's own
// sources only: it names Qt types without including Qt, and is not installed.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

class QEvent;
class QKeyEvent;
class QWidget;

namespace orvi {

class TCustomComboBox;
class TCustomEdit;
class TCustomListBox;
class TComboPeer;
class TEditPeer;
class TListPeer;
class TMenuPeer;
class TPopupMenu;

std::unique_ptr<TControlPeer> CreateQtPeer(TWinControl* Control, const TCreateParams& Params);
// The widget of a control's window; nullptr without one.
QWidget* PeerWidget(const TWinControl* Control);

// Puts Content (the Qt widget that does a control's work: an editor, a list) into the
// control's window over its client area, which it follows. Its keys, characters, input
// method events and focus changes reach the control as messages instead of the widget;
// the control applies what it does not take with SendToContent. False without a Qt
// window. nullptr takes the content out again.
bool SetPeerContent(const TWinControl* Control, QWidget* Content);
QWidget* PeerContent(const TWinControl* Control);
// The editor inside an edit's window, made for the edit styles (ES_); nullptr when the
// edit's window is not a Qt window.
std::unique_ptr<TEditPeer> CreateQtEditPeer(TCustomEdit* Edit, uint32_t Style);
// The Qt combo box inside a combo box's window; nullptr without a Qt window.
std::unique_ptr<TComboPeer> CreateQtComboPeer(TCustomComboBox* Combo, bool Editable);
// The Qt list inside a list box's window; nullptr without a Qt window.
std::unique_ptr<TListPeer> CreateQtListPeer(TCustomListBox* List);
// A Qt menu (QMenu) showing a popup menu's items.
std::unique_ptr<TMenuPeer> CreateQtMenuPeer(TPopupMenu* Menu);
// Sends Event to Target (the content or one of its parts) past the control's messages.
bool SendToContent(const TWinControl* Control, QWidget* Target, QEvent& Event);
// Draws the control's content widget as it looks now onto Canvas at (0, 0); false when
// the control has none.
bool PaintContent(const TWinControl* Control, TCanvas& Canvas);

// What the window system reports about the input devices.
void NoteShiftState(TShiftState State);
void NoteCursorPos(TPoint ScreenPos);
void NoteKey(uint16_t Key, bool Down);
// The window that is asking for its cursor (SetCursor goes there); nullptr when gone.
void SetCursorPeer(TControlPeer* Peer);
// A peer is going away: forget every reference to it.
void ForgetPeer(TControlPeer* Peer);
// The control whose window holds Widget (or one of its parents), or nullptr.
TControl* ControlOfWidget(QWidget* Widget);

// Following the mouse in a drag (DragQt.cpp). Threshold: pixels the mouse moves before
// a drag that is not immediate starts.
void StartDragTracking(TControl* Source, bool Immediate, int32_t Threshold);
void EndDragTracking(bool Drop);
bool IsDragSource(const TControl* Control);
// A control is going away: a drag of it ends without a word, a target is forgotten.
void ForgetDragControl(const TControl* Control);

// Translations of Qt's input (Modifiers and Buttons are Qt's flag values).
uint16_t VirtualKeyOf(const QKeyEvent& Event);
TShiftState ShiftStateOf(int Modifiers, int Buttons);

} // namespace orvi
