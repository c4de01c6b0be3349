// Controls: plain objects with bounds, parent, visibility, font, colour and cursor, which
// receive their input as messages.
//
// A control needs no window to exist: a headless control keeps all of its state and
// skips every window operation. A windowed control gets a window when one is needed
// (HandleNeeded): the window system's peer (TControlPeer) turns the operations below
// into real ones and sends paint, input, focus, scroll, timer and size events back as
// messages through Perform -> WindowProc -> WndProc -> Dispatch -> the handlers, and
// DefaultHandler for what no handler takes.
#pragma once

#include "platform/controls/Messages.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Cursors.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TWinControl;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TWndMethod = std::function<void(TMessage& Message)>;

class TDragObject;
// Where the mouse is in a drag over a control: it came in, it left, it moved inside.
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
const TEnumInfo& AlignInfo();

// A custom control's frame: bsSingle gives a sunken edge and both scroll bars.
enum TBorderStyle : uint8_t { bsNone, bsSingle };
const TEnumInfo& ControlBorderStyleInfo();

enum TControlStyleFlag : uint8_t {
  csAcceptsControls,
  csCaptureMouse, // the mouse is captured while a button is held
  csClickEvents,  // a button released over the control is a click
  csOpaque,
  csDoubleClicks, // double clicks arrive as double clicks (else as button downs)
  csFramed
};
using TControlStyle = TSet<TControlStyleFlag>;

// Window and window-class styles that the window system honours.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr uint32_t WS_BORDER = 0x00800000u; // a one-pixel frame
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_HSCROLL = 0x00100000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;
// A top-level window the user cannot size, with a close button only.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001u;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u; // a top-level window without a frame
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200u; // a two-pixel sunken frame
inline constexpr uint32_t WS_EX_NOACTIVATE = 0x08000000u; // never takes the focus (a tool tip)
inline constexpr uint32_t CS_VREDRAW = 0x0001;            // a height change repaints all
inline constexpr uint32_t CS_HREDRAW = 0x0002;            // a width change repaints all
inline constexpr uint32_t CS_DBLCLKS = 0x0008;

class TControlPeer;

struct TCreateParams {
  std::string Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  uint32_t WindowClassStyle = 0;
  TRect Bounds;                       // in the parent's client area, or on the screen
  TControlPeer* ParentPeer = nullptr; // nullptr: a top-level window
};

// The window behind a windowed control, implemented by the window-system layer. The
// optional operations do nothing in a window that cannot do them.
class TControlPeer {
public:
  virtual ~TControlPeer() = default;
  virtual void Invalidate(const TRect* Rect) = 0; // nullptr: the whole client area
  virtual void Update() = 0;                      // paints what is invalid now
  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void FontChanged() = 0;

  // The client area in client coordinates (without frame and scroll bars).
  virtual bool GetClientRect(TRect& Rect) const { return false; }
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const { return {}; }
  virtual void SetCaption(const std::string& Caption) {}
  virtual void BringToFront() {}
  // Makes Canvas draw on the window's picture of its client area, until UnbindCanvas.
  virtual void BindCanvas(TCanvas& Canvas) {}
  virtual void UnbindCanvas(TCanvas& Canvas) {}
  virtual bool GetUpdateRgn(TRegion& Rgn) const { return false; }
  // Moves the pixels of Scroll (the client area when nullptr) by DX, DY, changing only
  // pixels inside Clip, and returns the uncovered area (the kind of region, RGN_ERROR
  // when it cannot scroll).
  virtual int32_t ScrollWindow(int32_t DX, int32_t DY, const TRect* Scroll, const TRect* Clip,
                               uint32_t Flags, TRegion* Uncovered) {
    return RGN_ERROR;
  }
  virtual int32_t SetScrollInfo(int32_t Bar, const TScrollInfo& Info, bool Redraw) { return 0; }
  virtual bool GetScrollInfo(int32_t Bar, TScrollInfo& Info) const { return false; }
  virtual void SetFocus() {}
  virtual void SetInputMethodEnabled(bool Enabled) {}
  virtual void SetCursor(HCURSOR Cursor) {}
  virtual bool SetTimer(uintptr_t Id, uint32_t Interval) { return false; }
  virtual bool KillTimer(uintptr_t Id) { return false; }
  // A top-level window that blocks input to the others while shown (set while hidden).
  virtual void SetModal(bool Modal) {}
  // A top-level window filling the screen's work area (reported back as new bounds).
  virtual void SetMaximized(bool Maximized) {}
};

class TCustomEdit;
class TCustomComboBox;
class TCustomListBox;
class TEditPeer;
class TComboPeer;
class TListPeer;
class TPopupMenu;
class TMenuPeer;

// Makes the peers of new windows, a function for each kind. An empty function leaves its
// kind to the window system's own (ApplicationBackend.h).
struct TPeerFactory {
  std::function<std::unique_ptr<TControlPeer>(TWinControl* Control, const TCreateParams& Params)>
      CreateWindowPeer;
  // The editor inside an edit's window, made for the edit styles (ES_). These three answer
  // nullptr for a window they cannot put their widget in: the control then keeps its
  // state as without a window.
  std::function<std::unique_ptr<TEditPeer>(TCustomEdit* Edit, uint32_t Style)> CreateEditPeer;
  std::function<std::unique_ptr<TComboPeer>(TCustomComboBox* Combo, bool Editable)> CreateComboPeer;
  std::function<std::unique_ptr<TListPeer>(TCustomListBox* List)> CreateListPeer;
  // What shows a popup menu; nullptr when menus cannot show.
  std::function<std::unique_ptr<TMenuPeer>(TPopupMenu* Menu)> CreateMenuPeer;
};
// Replaces the factory that new windows come from (an empty one restores the window
// system's) and returns the previous factory.
TPeerFactory SetPeerFactory(TPeerFactory Factory);
// The factory in use, its empty functions filled in with the window system's.
TPeerFactory GetPeerFactory();

class TControl : public TComponent {
  ORVI_CLASS(TControl)
public:
  explicit TControl(TComponent* AOwner = nullptr);
  ~TControl() override;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int32_t GetLeft() const { return FLeft; }
  int32_t GetTop() const { return FTop; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect GetClientRect() const { return TRect(0, 0, FWidth, FHeight); }
  int32_t ClientWidth() const { return GetClientRect().Width(); }
  int32_t ClientHeight() const { return GetClientRect().Height(); }
  // Sizes the control so that its client area gets the given size.
  void SetClientWidth(int32_t Value) { SetWidth(FWidth + Value - ClientWidth()); }
  void SetClientHeight(int32_t Value) { SetHeight(FHeight + Value - ClientHeight()); }
  // Client and screen coordinates; the screen position of the client area's corner.
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;

  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent.
  bool Showing() const;
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TAlign GetAlign() const { return FAlign; }
  // An aligned control fills its parent's edge or what the edges leave (AlignControls).
  void SetAlign(TAlign Value);
  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor GetColor() const { return FColor; }
  virtual void SetColor(TColor Value);
  TCursor GetCursor() const { return FCursor; }
  virtual void SetCursor(TCursor Value);
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }

  // Window operations: nothing happens while the control has no window.
  virtual void Invalidate();
  virtual void InvalidateRect(const TRect& Rect);
  virtual void Update();
  void Repaint() {
    Invalidate();
    Update();
  }

  // Messages. WindowProc starts as WndProc and may be replaced to watch a control.
  TWndMethod WindowProc;
  intptr_t Perform(uint32_t Msg, uintptr_t WParam = 0, intptr_t LParam = 0);
  intptr_t Perform(TMessage& Message);
  virtual void WndProc(TMessage& Message);
  // Sends the message to its handler; DefaultHandler takes the rest.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message) {}

  // Mouse capture: while set, every mouse message goes to this control.
  bool GetMouseCapture() const;
  void SetMouseCapture(bool Value);

  bool HasParent() const override { return FParent != nullptr; }

  // The peer of the nearest windowed control (this one or a parent), or nullptr.
  virtual TControlPeer* WindowPeer() const;

  // Dragging (DragDrop.h): starts a drag of this control at once, or once the mouse
  // has moved Threshold pixels (negative: the system's) with the button still held.
  // A control without a window does not drag.
  void BeginDrag(bool Immediate, int32_t Threshold = -1);
  // Ends this control's drag: dropping where the mouse is, or cancelling.
  void EndDrag(bool Drop);
  bool Dragging() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;

protected:
  // The font changed (own or through the parent).
  virtual void FontChanged();
  // The parent's font changed: take it when ParentFont is set.
  virtual void ParentFontChanged();

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  // True when the wheel was used; MousePos is in screen coordinates.
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The control's size changed.
  virtual void Resize();
  // A drag of this control starts; without a drag object from here the platform makes
  // one for the control and hands the control itself to targets as the source.
  virtual void DoStartDrag(TDragObject*& DragObject);
  // This control's drag ended on Target (nullptr: no drop) at X, Y in its client area.
  virtual void DoEndDrag(TObject* Target, int32_t X, int32_t Y);
  // Something is dragged over this control; Accept (false unless OnDragOver is set)
  // says whether a drop here is taken. X, Y are in the client area.
  virtual void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int32_t X, int32_t Y);
  // Stores new bounds; false when they did not change. Sized: the size changed.
  bool StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight, bool& Sized);
  // A button went down or up (the messages WM_xBUTTONDOWN, _DBLCLK and _UP).
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Extra);
  void DoMouseUp(TMessage& Message, TMouseButton Button);

private:
  TWinControl* FParent = nullptr;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FShowHint = false;
  TAlign FAlign = alNone;
  TControlStyle FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
  TColor FColor = clWindow;
  TCursor FCursor = crDefault;
  std::string FHint;
  std::unique_ptr<TFont> FFont;
  bool FFontUpdating = false;

  friend class TWinControl;
  friend class TDragTracker;
};

class TWinControl : public TControl {
  ORVI_CLASS(TWinControl)
public:
  explicit TWinControl(TComponent* AOwner = nullptr);
  ~TWinControl() override;

  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* GetControl(int32_t Index) const { return FControls.at(static_cast<size_t>(Index)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);

  // The window. It exists once the window system gave the control a peer: HandleNeeded
  // creates it (and the parents' first), DestroyHandle frees it (the children's first).
  bool HandleAllocated() const { return FPeer != nullptr; }
  TControlPeer* GetPeer() const { return FPeer.get(); }
  TControlPeer* GetHandle(); // creates the window when needed
  void SetPeer(std::unique_ptr<TControlPeer> Peer);
  void HandleNeeded();
  void DestroyHandle();
  void RecreateWnd();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  TRect GetClientRect() const override;
  void SetVisible(bool Value) override;
  void Invalidate() override;
  void InvalidateRect(const TRect& Rect) override;
  TControlPeer* WindowPeer() const override;

  // Lays out the aligned children again (alTop, alBottom, alLeft, alRight, then
  // alClient in the rest); done whenever children, their sizes or the client area change.
  void Realign();

  // Focus.
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;
  // Input methods (composition of Chinese text, say) for the window: while on, a
  // composition that starts sends WM_IME_STARTCOMPOSITION and what it commits arrives
  // as WM_CHAR.
  bool GetImeEnabled() const { return FImeEnabled; }
  void SetImeEnabled(bool Value);

  // Scroll bars (SB_HORZ, SB_VERT); without a window nothing is set and GetScrollInfo
  // answers false. SetScrollInfo returns the position the bar took.
  int32_t SetScrollInfo(int32_t Bar, const TScrollInfo& Info, bool Redraw = true);
  bool GetScrollInfo(int32_t Bar, TScrollInfo& Info) const;
  int32_t GetScrollPos(int32_t Bar) const;
  int32_t SetScrollPos(int32_t Bar, int32_t Pos, bool Redraw = true);

  // Moves client pixels by DX, DY within Scroll (the client area when nullptr), changing
  // only pixels inside Clip; with SW_INVALIDATE the uncovered area is invalidated. The
  // uncovered area goes to Update and its bounds to UpdateRect when given. Returns the
  // kind of that region, or RGN_ERROR without a window.
  int32_t ScrollWindowEx(int32_t DX, int32_t DY, const TRect* Scroll, const TRect* Clip,
                         TRegion* Update, TRect* UpdateRect, uint32_t Flags);
  // The area waiting to be painted (during a paint pass: the area being painted).
  bool GetUpdateRgn(TRegion& Rgn) const;

  // Timers deliver WM_TIMER with the id every Interval milliseconds; false without a
  // window. Setting an id again restarts it with the new interval.
  bool SetTimer(uintptr_t Id, uint32_t Interval);
  bool KillTimer(uintptr_t Id);

  // Paints the control (background and contents) onto Canvas with its top-left corner
  // at X, Y.
  void PaintTo(TCanvas* Canvas, int32_t X, int32_t Y);

  // The canvas that paint messages draw on.
  virtual TCanvas* PaintCanvas();

  // Called by the window system when the user moved or sized the window.
  void UpdateBoundsFromWindow(const TRect& Bounds);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

protected:
  virtual void CreateParams(TCreateParams& Params);
  // Creates this control's window (not its children's).
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();

  void FontChanged() override;
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Places the children inside Rect (the client area); a container with its own layout
  // (a tool bar) replaces it.
  virtual void AlignControls(TRect& Rect);
  void Resize() override;

private:
  std::vector<TControl*> FControls;
  bool FAligning = false;
  std::unique_ptr<TControlPeer> FPeer;
  std::unique_ptr<TCanvas> FPaintCanvas;
  bool FTabStop = false;
  bool FImeEnabled = false;
};

// The canvas of a windowed control: it draws on the control's window whenever the
// window exists (and on nothing before).
class TControlCanvas : public TCanvas {
  ORVI_CLASS(TControlCanvas)
public:
  explicit TControlCanvas(TWinControl* Control = nullptr) : FControl(Control) {}
  ~TControlCanvas() override;
  TWinControl* GetControl() const { return FControl; }

protected:
  void CreateHandle() override;

private:
  TWinControl* FControl;
};

// A windowed control that paints itself on its Canvas.
class TCustomControl : public TWinControl {
  ORVI_CLASS(TCustomControl)
public:
  explicit TCustomControl(TComponent* AOwner = nullptr);
  ~TCustomControl() override;

  // The canvas to paint on: the control's own, or during PaintTo the one given there.
  TCanvas* GetCanvas() const { return FPaintingOn ? FPaintingOn : FCanvas.get(); }
  TCanvas* PaintCanvas() override { return FCanvas.get(); }
  void Dispatch(TMessage& Message) override;
  // bsNone (the default) or bsSingle; a change gives the control a new window.
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

protected:
  virtual void Paint() {}
  void CreateParams(TCreateParams& Params) override;

private:
  std::unique_ptr<TCanvas> FCanvas;
  TBorderStyle FBorderStyle = bsNone;
  TCanvas* FPaintingOn = nullptr;
};

// --- input state, shared by all windows ---

// The control that receives all mouse messages, or nullptr.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
inline void SetCapture(TWinControl* Control) { SetCaptureControl(Control); }
inline void ReleaseCapture() { SetCaptureControl(nullptr); }
// The windowed control that has the keyboard focus, or nullptr.
TWinControl* FindFocusedControl();

// Negative while the key or mouse button (VK_ code) is down, as last reported by the
// window system.
int16_t GetKeyState(uint16_t Key);
// The shift keys and mouse buttons held now.
TShiftState GetShiftState();
// The mouse pointer's last known screen position.
TPoint GetCursorPos();

// Shows Cursor in the window that asked for a cursor (WM_SETCURSOR) or that the pointer
// is over; returns the previous one.
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();

// The window system's settings that input handling depends on.
inline constexpr int32_t SM_CXVSCROLL = 2;  // width of a vertical scroll bar
inline constexpr int32_t SM_CYHSCROLL = 3;  // height of a horizontal scroll bar
inline constexpr int32_t SM_CYVTHUMB = 9;   // height of a vertical scroll bar's thumb box
inline constexpr int32_t SM_CXHTHUMB = 10;  // width of a horizontal scroll bar's thumb box
inline constexpr int32_t SM_CYVSCROLL = 20; // height of a vertical scroll bar's arrow
inline constexpr int32_t SM_CXDOUBLECLK = 36;
inline constexpr int32_t SM_CYDOUBLECLK = 37;
inline constexpr int32_t SM_CXDRAG = 68; // how far the mouse moves before a drag starts
inline constexpr int32_t SM_CYDRAG = 69;
int32_t GetSystemMetrics(int32_t Index);
// How far the mouse moves with a button held before a drag starts, in pixels.
int32_t DragThreshold();
// The system's warning sound (nothing where there is none).
void MessageBeep();
// Lines scrolled per wheel notch.
int32_t GetWheelScrollLines();
uint32_t GetDoubleClickTime();

} // namespace orvi
