// Window messages: the record that carries one event to a control, the message numbers,
// key codes, shift states and scroll-bar codes.
//
// Numbers follow the platform's so that private message ranges (WM_USER and up) keep
// their meaning. The payload is typed instead of packed into integers:
//
//   message                    WParam            LParam               Pos       Shift  Canvas
//   WM_xBUTTONDOWN/UP/DBLCLK   -                 -                    client    yes    -
//   WM_MOUSEMOVE               -                 -                    client    yes    -
//   WM_MOUSEWHEEL, _MOUSEHWHEEL -                wheel delta (120 per notch, + is away
//                                                from the user / right)  screen  yes    -
//   WM_NCHITTEST               -                 -                    screen    -      -
//   WM_SETCURSOR               hit-test code     -                    client    -      -
//   WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP  VK_ code    KF_ flags            -         yes    -
//   WM_CHAR, WM_SYSCHAR        Unicode code point -                   -         yes    -
//   WM_HSCROLL, WM_VSCROLL     SB_ code          32-bit position      -         -      -
//   WM_TIMER                   timer id          -                    -         -      -
//   WM_SIZE                    SIZE_RESTORED     -                    (client width, height)
//   WM_SHOWWINDOW              1 shown, 0 hidden -                    -         -      -
//   WM_PAINT, WM_ERASEBKGND    -                 -                    -         -      target
//   WM_CAPTURECHANGED          -                 -                    -         -      -   (Object:
//   the new capture control or nullptr)
//   WM_KILLFOCUS               -                 -                    -         -      -   (Object:
//   the control that gets the focus, or nullptr when it leaves the program's windows)
//
// Result is 0 unless a message says otherwise (WM_SETCURSOR and WM_ERASEBKGND answer 1
// when handled, WM_NCHITTEST the hit-test code, WM_MOUSEWHEEL 1 when used).
#pragma once

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

class TCanvas;
class TObject;

enum TShiftStateFlag : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
  TPoint Pos;
  TShiftState Shift;
  TCanvas* Canvas = nullptr;
  TObject* Object = nullptr;
};

// --- messages ---
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_CANCELMODE = 0x001F;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr uint32_t WM_NCHITTEST = 0x0084;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_DEADCHAR = 0x0103;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_MOUSEFIRST = 0x0200;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
inline constexpr uint32_t WM_MOUSELAST = 0x020E;
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
// The clipboard commands: Ctrl+Insert copies, Shift+Delete cuts, Shift+Insert pastes.
inline constexpr uint32_t WM_CUT = 0x0300;
inline constexpr uint32_t WM_COPY = 0x0301;
inline constexpr uint32_t WM_PASTE = 0x0302;
inline constexpr uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr uint32_t WM_USER = 0x0400;

// Notifications between controls (the class library's own range).
inline constexpr uint32_t CM_BASE = 0xB000;
inline constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
inline constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
inline constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 2;
inline constexpr uint32_t CM_COLORCHANGED = CM_BASE + 3;
inline constexpr uint32_t CM_FONTCHANGED = CM_BASE + 4;
inline constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 5;
inline constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 6;
inline constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 7;
inline constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 8;
inline constexpr uint32_t CM_SHOWINGCHANGED = CM_BASE + 9;
inline constexpr uint32_t CM_ENTER = CM_BASE + 10;
inline constexpr uint32_t CM_EXIT = CM_BASE + 11;
inline constexpr uint32_t CM_CANCELMODE = CM_BASE + 12;
inline constexpr uint32_t CM_MOUSEENTER = CM_BASE + 13;
inline constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 14;
inline constexpr uint32_t CM_WANTSPECIALKEY = CM_BASE + 15; // WParam: VK_ code; Result 1 wants it
inline constexpr uint32_t CM_CHILDKEY = CM_BASE + 16;
inline constexpr uint32_t CM_HINTSHOW = CM_BASE + 17;
inline constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr uint32_t CM_RECREATEWND = CM_BASE + 19;
// Before the pause that leads to a hint: LParam points to the pause (milliseconds), which
// the control may change; WParam is 1 when the pause follows a hint just shown.
inline constexpr uint32_t CM_HINTSHOWPAUSE = CM_BASE + 20;

// --- hit-test codes ---
inline constexpr intptr_t HTNOWHERE = 0;
inline constexpr intptr_t HTCLIENT = 1;
inline constexpr intptr_t HTHSCROLL = 6;
inline constexpr intptr_t HTVSCROLL = 7;
inline constexpr intptr_t HTBORDER = 18;

// --- WM_GETDLGCODE answers ---
inline constexpr intptr_t DLGC_WANTARROWS = 0x0001;
inline constexpr intptr_t DLGC_WANTTAB = 0x0002;
inline constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr intptr_t DLGC_WANTCHARS = 0x0080;

// --- WM_SIZE ---
inline constexpr uintptr_t SIZE_RESTORED = 0;

// --- key flags in LParam of key messages ---
inline constexpr intptr_t KF_ALTDOWN = 1 << 29;
inline constexpr intptr_t KF_REPEAT = 1 << 30;

// --- scroll bars ---
inline constexpr int32_t SB_HORZ = 0;
inline constexpr int32_t SB_VERT = 1;
inline constexpr int32_t SB_BOTH = 3;

inline constexpr uintptr_t SB_LINEUP = 0;
inline constexpr uintptr_t SB_LINELEFT = 0;
inline constexpr uintptr_t SB_LINEDOWN = 1;
inline constexpr uintptr_t SB_LINERIGHT = 1;
inline constexpr uintptr_t SB_PAGEUP = 2;
inline constexpr uintptr_t SB_PAGELEFT = 2;
inline constexpr uintptr_t SB_PAGEDOWN = 3;
inline constexpr uintptr_t SB_PAGERIGHT = 3;
inline constexpr uintptr_t SB_THUMBPOSITION = 4;
inline constexpr uintptr_t SB_THUMBTRACK = 5;
inline constexpr uintptr_t SB_TOP = 6;
inline constexpr uintptr_t SB_LEFT = 6;
inline constexpr uintptr_t SB_BOTTOM = 7;
inline constexpr uintptr_t SB_RIGHT = 7;
inline constexpr uintptr_t SB_ENDSCROLL = 8;

inline constexpr uint32_t SIF_RANGE = 0x0001;
inline constexpr uint32_t SIF_PAGE = 0x0002;
inline constexpr uint32_t SIF_POS = 0x0004;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
inline constexpr uint32_t SIF_TRACKPOS = 0x0010;
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// One scroll bar: the range Min .. Max, the page (the part shown at once) and the
// position, all 32-bit. The position stays within Min .. Max - max(Page - 1, 0).
struct TScrollInfo {
  uint32_t fMask = 0;
  int32_t nMin = 0;
  int32_t nMax = 0;
  uint32_t nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;
};

// --- ScrollWindowEx flags ---
inline constexpr uint32_t SW_SCROLLCHILDREN = 0x0001;
inline constexpr uint32_t SW_INVALIDATE = 0x0002;
inline constexpr uint32_t SW_ERASE = 0x0004;

// --- virtual key codes ---
inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_CANCEL = 0x03;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_CLEAR = 0x0C;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_SELECT = 0x29;
inline constexpr uint16_t VK_PRINT = 0x2A;
inline constexpr uint16_t VK_EXECUTE = 0x2B;
inline constexpr uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_HELP = 0x2F;
// '0' .. '9' and 'A' .. 'Z' are their ASCII codes.
inline constexpr uint16_t VK_LWIN = 0x5B;
inline constexpr uint16_t VK_APPS = 0x5D;
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SEPARATOR = 0x6C;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F24 = 0x87;
inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91;
inline constexpr uint16_t VK_OEM_1 = 0xBA;      // ; :
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;   // = +
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;  // , <
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;  // - _
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE; // . >
inline constexpr uint16_t VK_OEM_2 = 0xBF;      // / ?
inline constexpr uint16_t VK_OEM_3 = 0xC0;      // ` ~
inline constexpr uint16_t VK_OEM_4 = 0xDB;      // [ {
inline constexpr uint16_t VK_OEM_5 = 0xDC;      // \ |
inline constexpr uint16_t VK_OEM_6 = 0xDD;      // ] }
inline constexpr uint16_t VK_OEM_7 = 0xDE;      // ' "
inline constexpr uint16_t VK_PROCESSKEY = 0xE5;

// What a mouse-button message says: which button, and whether it went down, came up or
// was pressed a second time quickly (a double click).
enum class TButtonAction : uint8_t { None, Down, Up, DoubleClick };
struct TButtonMessage {
  TButtonAction Action = TButtonAction::None;
  TMouseButton Button = mbLeft;
};
// The messages run down, up, double click for the left, right and middle buttons.
constexpr TButtonMessage ButtonMessageOf(uint32_t Msg) {
  if (Msg < WM_LBUTTONDOWN || Msg > WM_MBUTTONDBLCLK) return {};
  uint32_t Index = Msg - WM_LBUTTONDOWN;
  return {static_cast<TButtonAction>(Index % 3 + 1), static_cast<TMouseButton>(Index / 3)};
}
// The message for an action of a button (Action is not None).
constexpr uint32_t ButtonMessage(TButtonAction Action, TMouseButton Button) {
  return WM_LBUTTONDOWN + static_cast<uint32_t>(Button) * 3 + static_cast<uint32_t>(Action) - 1;
}
static_assert(ButtonMessage(TButtonAction::DoubleClick, mbMiddle) == WM_MBUTTONDBLCLK &&
              ButtonMessage(TButtonAction::Up, mbRight) == WM_RBUTTONUP &&
              ButtonMessageOf(WM_RBUTTONUP).Button == mbRight &&
              ButtonMessageOf(WM_LBUTTONDBLCLK).Action == TButtonAction::DoubleClick &&
              ButtonMessageOf(WM_MOUSEMOVE).Action == TButtonAction::None);

// The function key Fn.
constexpr uint16_t VK_F(int N) { return static_cast<uint16_t>(VK_F1 + N - 1); }

} // namespace orvi
