// Qt's keys, modifiers and settings in the platform's terms.
#include "platform/controls/ControlsQt.h"
#include "platform/graphics/GraphicsQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <map>

namespace orvi {

namespace {
// Translates Qt's key events, modifiers and mouse buttons into virtual key codes and shift states,
// and answers system settings from QApplication. VirtualKeyOf tries the keypad first, then the
// ranges that can be computed, and the table last, so a key found early does not reach the later
// steps. The settings functions make sure the application object exists before they ask it.
const std::map<int, uint16_t>& KeyTable() {
  // Built on the first call and kept. A virtual key code names a key and not a character, so both
  // characters of one key share a code: Semicolon and Colon give VK_OEM_1, as on a US keyboard.
  static const std::map<int, uint16_t> Table = {
      {Qt::Key_Cancel, VK_CANCEL},
      {Qt::Key_Backspace, VK_BACK},
      {Qt::Key_Tab, VK_TAB},
      {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Clear, VK_CLEAR},
      {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL},
      {Qt::Key_Alt, VK_MENU},
      {Qt::Key_Pause, VK_PAUSE},
      {Qt::Key_CapsLock, VK_CAPITAL},
      {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Space, VK_SPACE},
      {Qt::Key_PageUp, VK_PRIOR},
      {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_End, VK_END},
      {Qt::Key_Home, VK_HOME},
      {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Select, VK_SELECT},
      {Qt::Key_Printer, VK_PRINT},
      {Qt::Key_Execute, VK_EXECUTE},
      {Qt::Key_Print, VK_SNAPSHOT},
      {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE},
      {Qt::Key_Help, VK_HELP},
      {Qt::Key_Meta, VK_LWIN},
      {Qt::Key_Menu, VK_APPS},
      {Qt::Key_NumLock, VK_NUMLOCK},
      {Qt::Key_ScrollLock, VK_SCROLL},
      {Qt::Key_Semicolon, VK_OEM_1},
      {Qt::Key_Colon, VK_OEM_1},
      {Qt::Key_Equal, VK_OEM_PLUS},
      {Qt::Key_Plus, VK_OEM_PLUS},
      {Qt::Key_Comma, VK_OEM_COMMA},
      {Qt::Key_Less, VK_OEM_COMMA},
      {Qt::Key_Minus, VK_OEM_MINUS},
      {Qt::Key_Underscore, VK_OEM_MINUS},
      {Qt::Key_Period, VK_OEM_PERIOD},
      {Qt::Key_Greater, VK_OEM_PERIOD},
      {Qt::Key_Slash, VK_OEM_2},
      {Qt::Key_Question, VK_OEM_2},
      {Qt::Key_QuoteLeft, VK_OEM_3},
      {Qt::Key_AsciiTilde, VK_OEM_3},
      {Qt::Key_BracketLeft, VK_OEM_4},
      {Qt::Key_BraceLeft, VK_OEM_4},
      {Qt::Key_Backslash, VK_OEM_5},
      {Qt::Key_Bar, VK_OEM_5},
      {Qt::Key_BracketRight, VK_OEM_6},
      {Qt::Key_BraceRight, VK_OEM_6},
      {Qt::Key_Apostrophe, VK_OEM_7},
      {Qt::Key_QuoteDbl, VK_OEM_7},
      // Shifted digits are their digit keys.
      {Qt::Key_Exclam, '1'},
      {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'},
      {Qt::Key_Dollar, '4'},
      {Qt::Key_Percent, '5'},
      {Qt::Key_AsciiCircum, '6'},
      {Qt::Key_Ampersand, '7'},
      {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'},
      {Qt::Key_ParenRight, '0'},
  };
  return Table;
}

// Answers 0 for a key that has no keypad code of its own here, such as Enter or an arrow;
// VirtualKeyOf then goes on to the general rules and finds VK_RETURN or VK_LEFT there.
uint16_t KeypadKey(int Key) {
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
    return static_cast<uint16_t>(VK_NUMPAD0 + (Key - Qt::Key_0));
  switch (Key) {
  case Qt::Key_Asterisk:
    return VK_MULTIPLY;
  case Qt::Key_Plus:
    return VK_ADD;
  case Qt::Key_Minus:
    return VK_SUBTRACT;
  case Qt::Key_Period:
    return VK_DECIMAL;
  case Qt::Key_Comma:
    return VK_SEPARATOR;
  case Qt::Key_Slash:
    return VK_DIVIDE;
  default:
    return 0;
  }
}
} // namespace

// The keypad is asked first because Qt gives its digits the same key values as the main row:
// keypad 5 must become 0x65 (VK_NUMPAD0 + 5), not '5'. A result of 0 means that the key has no
// code.
uint16_t VirtualKeyOf(const QKeyEvent& Event) {
  int Key = Event.key();
  if (Event.modifiers() & Qt::KeypadModifier)
    if (uint16_t K = KeypadKey(Key)) return K;
  // Qt's values for these keys are their ASCII codes, which the virtual key codes share.
  if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
    return static_cast<uint16_t>(Key);
  // Both series run without gaps, so the distance from F1 carries over: F5 is 0x70 + 4 = 0x74.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
    return static_cast<uint16_t>(VK_F1 + (Key - Qt::Key_F1));
  auto It = KeyTable().find(Key);
  return It == KeyTable().end() ? 0 : It->second;
}

// Both arguments are Qt flag sets as plain integers. ssDouble is not set from them, as a double
// click is not a button state.
TShiftState ShiftStateOf(int Modifiers, int Buttons) {
  TShiftState S;
  if (Modifiers & Qt::ShiftModifier) S.Include(ssShift);
  if (Modifiers & Qt::ControlModifier) S.Include(ssCtrl);
  if (Modifiers & Qt::AltModifier) S.Include(ssAlt);
  if (Buttons & Qt::LeftButton) S.Include(ssLeft);
  if (Buttons & Qt::RightButton) S.Include(ssRight);
  if (Buttons & Qt::MiddleButton) S.Include(ssMiddle);
  return S;
}

int32_t GetSystemMetrics(int32_t Index) {
  EnsureQtApplication();
  switch (Index) {
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
  case SM_CYVSCROLL:
  // Qt's thumbs have no size of their own (their length follows the page): the thumb
  // box is the square as wide as the bar is thick, the size of its arrow buttons.
  case SM_CYVTHUMB:
  case SM_CXHTHUMB:
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  case SM_CXDRAG:
  case SM_CYDRAG:
    return QApplication::startDragDistance();
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK:
    return 4;
  default:
    return 0;
  }
}

int32_t DragThreshold() { return GetSystemMetrics(SM_CXDRAG); }

void MessageBeep() {
  EnsureQtApplication();
  QApplication::beep();
}

int32_t GetWheelScrollLines() {
  EnsureQtApplication();
  return QApplication::wheelScrollLines();
}

uint32_t GetDoubleClickTime() {
  EnsureQtApplication();
  return static_cast<uint32_t>(QApplication::doubleClickInterval());
}

} // namespace orvi
