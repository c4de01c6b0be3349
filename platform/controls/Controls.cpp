// TControl: bounds, font and colour, and the message path shared by all controls.
#include "platform/controls/Controls.h"

#include <algorithm>

namespace orvi {

// Messages enter through Perform, pass the replaceable WindowProc to WndProc and Dispatch, and
// there turn into the calls that raise the events. A plain control has no window of its own, so
// repaint requests and screen positions climb the parent chain to the nearest control that has
// one. A changed property is announced as needed: by a CM_ message to the control itself, by
// Realign when the parent's layout may change, and by Invalidate when it shows.
ORVI_IMPLEMENT_CLASS(TControl, TComponent)

const TEnumInfo& AlignInfo() {
  static const TEnumInfo Info(
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  return Info;
}

const TEnumInfo& ControlBorderStyleInfo() {
  static const TEnumInfo Info("TBorderStyle", {"bsNone", "bsSingle"});
  return Info;
}

namespace {
const TPublished<TControl> ControlProperties([](TPublished<TControl>& P) {
  P.Integer("Left", &TControl::GetLeft, &TControl::SetLeft).NoDefault();
  P.Integer("Top", &TControl::GetTop, &TControl::SetTop).NoDefault();
  P.Integer("Width", &TControl::GetWidth, &TControl::SetWidth).NoDefault();
  P.Integer("Height", &TControl::GetHeight, &TControl::SetHeight).NoDefault();
  P.Enum("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo()).Default(alNone);
  P.Integer("Color", &TControl::GetColor, &TControl::SetColor)
      .Ident(ColorIdents())
      .Default(clWindow);
  P.Integer("Cursor", &TControl::GetCursor, &TControl::SetCursor)
      .Ident(CursorIdents())
      .Default(crDefault);
  P.Boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
  P.Object("Font", &TControl::GetFont, &TControl::SetFont);
  P.Boolean("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
  P.String("Hint", &TControl::GetHint, &TControl::SetHint).Default(std::string());
  P.Boolean("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
  P.Boolean("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
});
} // namespace

void ControlDestroyed(TControl* Control); // Input.cpp

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // A caller may put its own function here to see messages before WndProc; Perform falls back to
  // WndProc when the field is empty.
  WindowProc = [this](TMessage& Message) { WndProc(Message); };
  FFont->OnChange = [this](TObject*) {
    // A font set by hand no longer follows the parent's.
    if (!FFontUpdating) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  FFont->OnChange = nullptr;
  ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Leaving the old parent first keeps the control from being listed under two. FParent is not set
  // here but left to RemoveControl and InsertControl.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// Sized tells a resize from a move and is set even when nothing changed. Negative sizes count as
// 0, so setting a width of -5 on a control already 0 wide changes nothing.
bool TControl::StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight,
                           bool& Sized) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  Sized = AWidth != FWidth || AHeight != FHeight;
  if (ALeft == FLeft && ATop == FTop && !Sized) return false;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  return true;
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bool Shown = FParent && FVisible;
  TRect Old = BoundsRect();
  bool Sized;
  // A layout pass sets the children's bounds, and a changed child calls Realign again; stopping on
  // equal bounds lets that settle.
  if (!StoreBounds(ALeft, ATop, AWidth, AHeight, Sized)) return;
  if (Shown) { // where it was and where it is
    if (TControlPeer* Peer = WindowPeer()) {
      TRect Now = BoundsRect();
      Peer->Invalidate(&Old);
      Peer->Invalidate(&Now);
    }
  }
  if (Sized) Resize();
  if (FParent) FParent->Realign(); // its place may move others (or itself)
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  if (FParent) FParent->Realign();
}

// A plain control at 10, 5 in a window whose client area starts at 100, 200 on the screen gives
// 110, 205. With no window in the chain the positions are just added up to the topmost control.
TPoint TControl::ClientOrigin() const {
  auto* Win = dynamic_cast<const TWinControl*>(this);
  if (Win && Win->HandleAllocated()) return Win->GetPeer()->ClientOrigin();
  if (!FParent) return {FLeft, FTop};
  TPoint P = FParent->ClientOrigin();
  return {P.X + FLeft, P.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint O = ClientOrigin();
  return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint O = ClientOrigin();
  return {P.X - O.X, P.Y - O.Y};
}

bool TControl::Showing() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // Hiding invalidates before the flag changes and showing after it, so FVisible is true during
  // either request.
  if (FVisible) Invalidate();
  FVisible = Value;
  if (FVisible) Invalidate();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (FParent) FParent->Realign(); // its place may move others (or itself)
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Perform(CM_COLORCHANGED);
  Invalidate();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetParentFont(bool Value) {
  // There is no test for an unchanged value: setting true again copies the parent's font anew.
  // False leaves the current font as it is.
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // The copy fires FFont's OnChange; without this flag that handler would take it for a font set
  // by hand and clear FParentFont.
  FFontUpdating = true;
  FFont->Assign(FParent->GetFont());
  FFontUpdating = false;
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED);
  Invalidate();
}

// Null when no window exists up the chain; the repaint methods then do nothing.
TControlPeer* TControl::WindowPeer() const { return FParent ? FParent->WindowPeer() : nullptr; }

void TControl::Invalidate() {
  // A plain control is a rectangle of its parent's window.
  if (TControlPeer* Peer = WindowPeer()) {
    TRect R = BoundsRect();
    Peer->Invalidate(&R);
  }
}

void TControl::InvalidateRect(const TRect& Rect) {
  if (TControlPeer* Peer = WindowPeer()) {
    TRect R = Rect;
    // Rect is in the control's own coordinates: 0, 0, 4, 4 in a control at 10, 5 becomes 10, 5,
    // 14, 9 in the window.
    OffsetRect(R, FLeft, FTop);
    Peer->Invalidate(&R);
  }
}

void TControl::Update() {
  if (TControlPeer* Peer = WindowPeer()) Peer->Update();
}

// --- messages ---

intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TMessage M;
  M.Msg = Msg;
  M.WParam = WParam;
  M.LParam = LParam;
  return Perform(M);
}

intptr_t TControl::Perform(TMessage& Message) {
  if (WindowProc)
    WindowProc(Message);
  else
    WndProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage& Message) {
  switch (TButtonMessage B = ButtonMessageOf(Message.Msg); B.Action) {
  case TButtonAction::Down:
    return DoMouseDown(Message, B.Button, {});
  case TButtonAction::DoubleClick:
    return DoMouseDown(Message, B.Button, {ssDouble});
  case TButtonAction::Up:
    return DoMouseUp(Message, B.Button);
  case TButtonAction::None:
    break;
  }
  switch (Message.Msg) {
  case WM_MOUSEMOVE:
    MouseMove(Message.Shift, Message.Pos.X, Message.Pos.Y);
    break;
  case WM_MOUSEWHEEL:
    // The same message object climbs on, so the Result of whichever ancestor uses the turn reaches
    // the first caller. LParam holds the wheel delta.
    if (DoMouseWheel(Message.Shift, static_cast<int32_t>(Message.LParam), Message.Pos))
      Message.Result = 1;
    else if (FParent) // an unused wheel turn goes to the parent
      FParent->Perform(Message);
    break;
  case CM_MOUSEENTER:
    MouseEnter();
    break;
  case CM_MOUSELEAVE:
    MouseLeave();
    break;
  case WM_CANCELMODE:
  case CM_CANCELMODE:
    if (GetMouseCapture()) SetMouseCapture(false);
    break;
  default:
    DefaultHandler(Message);
    break;
  }
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Extra) {
  // The left button captures the mouse until it goes up again.
  if (Button == mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // Without csDoubleClicks the second press loses ssDouble and looks like a first one. With it and
  // csClickEvents, DblClick runs before MouseDown and the release still brings a Click, so a left
  // double click gives Click, DblClick, Click.
  if (Extra.Contains(ssDouble)) {
    if (!FControlStyle.Contains(csDoubleClicks))
      Extra.Exclude(ssDouble);
    else if (Button == mbLeft && FControlStyle.Contains(csClickEvents))
      DblClick();
  }
  MouseDown(Button, Message.Shift + Extra, Message.Pos.X, Message.Pos.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  // Released before Click, so a handler starts with the mouse free. Capture is also why a release
  // outside the control arrives here; on a control 75 wide, one at X 80 raises OnMouseUp but no
  // Click.
  if (Button == mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (Button == mbLeft && FControlStyle.Contains(csClickEvents) &&
      GetClientRect().Contains(Message.Pos))
    Click();
  MouseUp(Button, Message.Shift, Message.Pos.X, Message.Pos.Y);
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  // Letting go affects only this control's own capture, never another control's.
  if (Value)
    SetCaptureControl(this);
  else if (GetMouseCapture())
    SetCaptureControl(nullptr);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  // Stays false without a handler, which makes Dispatch offer the turn to the parent.
  bool Handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  return Handled;
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

} // namespace orvi
