// TWinControl: children, the window's life (create, destroy, recreate), focus, keys,
// scroll bars, scrolling, timers and painting; TCustomControl and its canvas.
#include "platform/controls/Controls.h"

#include "platform/controls/ApplicationBackend.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <mutex>

namespace orvi {

// Keeps a tree of controls and the native windows behind it in step. A control stores its own
// state and, once a window is needed, gets a peer that carries that state on screen. Windows are
// created from parent to children and destroyed from children to parent, while the control objects
// stay. What a window reports comes back through Dispatch, where a new size leads to Resize and on
// to Realign. Painting goes to the control's own canvas or, through PaintTo, to one the caller
// supplies.
ORVI_IMPLEMENT_CLASS(TWinControl, TControl)
ORVI_IMPLEMENT_CLASS(TCustomControl, TWinControl)
ORVI_IMPLEMENT_CLASS(TControlCanvas, TCanvas)

namespace {
std::mutex FactoryMutex;
// Built on first use. Both functions below touch it with FactoryMutex held.
TPeerFactory& Factory() {
  static TPeerFactory F;
  return F;
}

const char* const SParentRequired = "Control '%s' has no parent window";
} // namespace

TPeerFactory SetPeerFactory(TPeerFactory NewFactory) {
  std::lock_guard Guard(FactoryMutex);
  TPeerFactory Old = std::move(Factory());
  Factory() = std::move(NewFactory);
  return Old;
}

// Copies the registered factory under the lock and asks the backend after releasing it, so backend
// code does not run with the mutex held. Creators left empty are filled in from the backend, which
// lets a caller replace, say, the edit peer alone.
TPeerFactory GetPeerFactory() {
  TPeerFactory F;
  {
    std::lock_guard Guard(FactoryMutex);
    F = Factory();
  }
  TPeerFactory System = ApplicationBackend().PeerFactory();
  if (!F.CreateWindowPeer) F.CreateWindowPeer = std::move(System.CreateWindowPeer);
  if (!F.CreateEditPeer) F.CreateEditPeer = std::move(System.CreateEditPeer);
  if (!F.CreateComboPeer) F.CreateComboPeer = std::move(System.CreateComboPeer);
  if (!F.CreateListPeer) F.CreateListPeer = std::move(System.CreateListPeer);
  if (!F.CreateMenuPeer) F.CreateMenuPeer = std::move(System.CreateMenuPeer);
  return F;
}

void SetFocusedControl(TWinControl* Control); // Input.cpp

namespace {
// The form around Control that previews its keys, when Control is not that form.
TWinControl* PreviewingForm(TWinControl* Control) {
  // Climbs to the outermost parent, so a form nested inside another form is passed over even if it
  // previews keys.
  TWinControl* Top = Control;
  while (Top->GetParent()) Top = Top->GetParent();
  auto* Form = dynamic_cast<TCustomForm*>(Top);
  return Form && Form != Control && Form->GetKeyPreview() ? Form : nullptr;
}
} // namespace

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The windows go first, while the children are still linked and DestroyHandle can reach them. The
// child objects are not deleted here; they just lose their parent pointer.
TWinControl::~TWinControl() {
  DestroyHandle();
  // Children outlive their parent only as orphans.
  for (TControl* C : std::vector<TControl*>(FControls)) C->FParent = nullptr;
  FControls.clear();
}

// Moves the control out of its former parent before linking it here, so it is in one FControls
// list at a time. It is appended, and that position decides its turn among children aligned to the
// same edge.
void TWinControl::InsertControl(TControl* AControl) {
  if (AControl->FParent == this) return;
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  FControls.push_back(AControl);
  AControl->FParent = this;
  AControl->ParentFontChanged();
  auto* Win = dynamic_cast<TWinControl*>(AControl);
  // A windowed child gets its window now if this one has one; otherwise CreateHandle makes it
  // later together with this window.
  if (Win && HandleAllocated())
    Win->HandleNeeded();
  else if (!Win)
    AControl->Invalidate();
  Realign();
}

// The child gives up its window, or invalidates its area, while FParent is still set; the
// unlinking comes after that. Realign then gives the freed space to the remaining children.
void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->FParent != this) return;
  // A window cannot outlive its parent's window.
  if (auto* Win = dynamic_cast<TWinControl*>(AControl))
    Win->DestroyHandle();
  else
    AControl->Invalidate();
  std::erase(FControls, AControl);
  AControl->FParent = nullptr;
  Realign();
}

// --- alignment ---

void TWinControl::Realign() {
  // Placing a child calls its SetBounds, which asks this parent to realign again. The flag ends
  // that recursion, and the scope guard clears it even when a child's resize throws.
  if (FAligning) return;
  FAligning = true;
  TOnScopeExit Done([this] { FAligning = false; });
  TRect Rect = GetClientRect();
  AlignControls(Rect);
}

// Rect shrinks as edges are taken and is left as the remaining area. In a 200 by 100 client area,
// an alTop child of height 20 gets (0, 0) at 200 by 20, an alLeft child of width 50 then gets (0,
// 20) at 50 by 80, and alClient gets the last 150 by 80 at (50, 20).
void TWinControl::AlignControls(TRect& Rect) {
  // The edges in this order, each child of an edge in the order it was inserted.
  for (TAlign Edge : {alTop, alBottom, alLeft, alRight, alClient})
    for (TControl* C : std::vector<TControl*>(FControls)) {
      if (C->GetAlign() != Edge || !C->GetVisible()) continue;
      // Limited to what is left, so an oversized child cannot push Rect past its opposite edge.
      int32_t W = std::min(C->GetWidth(), Rect.Width()),
              H = std::min(C->GetHeight(), Rect.Height());
      switch (Edge) {
      case alTop:
        C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), H);
        Rect.Top += H;
        break;
      case alBottom:
        C->SetBounds(Rect.Left, Rect.Bottom - H, Rect.Width(), H);
        Rect.Bottom -= H;
        break;
      case alLeft:
        C->SetBounds(Rect.Left, Rect.Top, W, Rect.Height());
        Rect.Left += W;
        break;
      case alRight:
        C->SetBounds(Rect.Right - W, Rect.Top, W, Rect.Height());
        Rect.Right -= W;
        break;
      // alClient does not reduce Rect, so several such children share the same rectangle.
      default:
        C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
        break;
      }
    }
}

void TWinControl::Resize() {
  Realign();
  TControl::Resize();
}

// --- the window ---

void TWinControl::SetPeer(std::unique_ptr<TControlPeer> Peer) {
  // The old peer is forgotten before the assignment destroys it. The new one is then given the
  // bounds, visibility and input method setting that may have changed while there was no window.
  if (FPeer) ForgetPeer(FPeer.get());
  FPeer = std::move(Peer);
  if (FPeer) {
    FPeer->SetBounds(BoundsRect());
    FPeer->SetVisible(GetVisible());
    if (FImeEnabled) FPeer->SetInputMethodEnabled(true);
  }
}

// Creates the window on demand and can therefore throw from CreateWnd; WindowPeer just reads the
// pointer and may return null.
TControlPeer* TWinControl::GetHandle() {
  HandleNeeded();
  return FPeer.get();
}

void TWinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  // The parent's window must exist first, because CreateParams takes ParentPeer from it. Its
  // CreateHandle also walks the children, hence the second check before creating this window here.
  if (GetParent() && !GetParent()->HandleAllocated()) {
    GetParent()->HandleNeeded(); // creates this window too, with the parent's children
    if (HandleAllocated()) return;
  }
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (HandleAllocated()) return;
  // Own window first, then the children's, since they need this peer as their parent. Children
  // that already have a window return at once.
  CreateWnd();
  for (TControl* C : std::vector<TControl*>(FControls))
    if (auto* Win = dynamic_cast<TWinControl*>(C)) Win->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = GetName();
  Params.Style = WS_CHILD | WS_CLIPCHILDREN | (FTabStop ? WS_TABSTOP : 0);
  Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.Bounds = BoundsRect();
  // Stays null without a parent window. CreateWnd refuses that as long as WS_CHILD is set, so a
  // class meant to stand alone has to clear the style in its override.
  Params.ParentPeer = GetParent() ? GetParent()->GetPeer() : nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  if ((Params.Style & WS_CHILD) && !Params.ParentPeer)
    throw EInvalidOperation(FormatMessage(SParentRequired, GetName()));
  SetPeer(GetPeerFactory().CreateWindowPeer(this, Params));
}

// Takes the children's windows down before this one. FControls is untouched, so a later
// HandleNeeded can rebuild the whole tree.
void TWinControl::DestroyHandle() {
  if (!HandleAllocated()) return;
  for (TControl* C : std::vector<TControl*>(FControls))
    if (auto* Win = dynamic_cast<TWinControl*>(C)) Win->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // Focus and mouse capture are given up while the peer still exists, so neither is left with a
  // control that has no window.
  if (FindFocusedControl() == this) SetFocusedControl(nullptr);
  if (GetMouseCapture()) SetCaptureControl(nullptr);
  SetPeer(nullptr);
}

// Makes settings that are read only at creation, such as the styles from CreateParams, take
// effect. Without a window there is nothing to do, as the next creation reads them anyway.
void TWinControl::RecreateWnd() {
  if (!HandleAllocated()) return;
  DestroyHandle();
  HandleNeeded();
}

TControlPeer* TWinControl::WindowPeer() const { return FPeer.get(); }

// Takes over bounds the window already has, so they are not sent back to the peer. With a peer,
// Resize is left to WM_SIZE; calling it here as well would run it twice.
void TWinControl::UpdateBoundsFromWindow(const TRect& Bounds) {
  bool Sized;
  if (StoreBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height(), Sized) && Sized &&
      !FPeer)
    Resize();
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bool Sized;
  if (!StoreBounds(ALeft, ATop, AWidth, AHeight, Sized)) return;
  // A window reports a new client size itself (WM_SIZE).
  if (FPeer)
    FPeer->SetBounds(BoundsRect());
  else if (Sized)
    Resize();
  // The parent's FAligning flag makes this a no-op when the new bounds came from its own
  // AlignControls.
  if (GetParent()) GetParent()->Realign(); // its place may move others (or itself)
}

TRect TWinControl::GetClientRect() const {
  TRect R;
  // Without a window, or when the peer cannot tell, the rectangle comes from the base class.
  if (FPeer && FPeer->GetClientRect(R)) return R;
  return TControl::GetClientRect();
}

void TWinControl::SetVisible(bool Value) {
  if (Value == GetVisible()) return;
  // Stored first, because a window created on the next line reads GetVisible in SetPeer.
  TControl::SetVisible(Value);
  if (Value && GetParent() && GetParent()->HandleAllocated()) HandleNeeded();
  if (FPeer) FPeer->SetVisible(Value);
}

void TWinControl::Invalidate() {
  if (FPeer) FPeer->Invalidate(nullptr);
}

void TWinControl::InvalidateRect(const TRect& Rect) {
  if (FPeer) FPeer->Invalidate(&Rect);
}

void TWinControl::FontChanged() {
  if (FPeer) FPeer->FontChanged();
  for (TControl* C : FControls) C->ParentFontChanged();
  TControl::FontChanged();
}

// --- focus ---

bool TWinControl::CanFocus() const { return Showing() && GetEnabled(); }

// Does nothing for a control that is hidden or disabled. The focused control is recorded when
// WM_SETFOCUS reaches Dispatch, not here.
void TWinControl::SetFocus() {
  if (!CanFocus()) return;
  HandleNeeded();
  if (FPeer) FPeer->SetFocus();
}

bool TWinControl::Focused() const { return FindFocusedControl() == this; }

void TWinControl::SetImeEnabled(bool Value) {
  // Remembered so that SetPeer can pass it to a window created later.
  FImeEnabled = Value;
  if (FPeer) FPeer->SetInputMethodEnabled(Value);
}

// Key is passed by reference: a handler that sets it to 0 takes the key, and Dispatch reports that
// to the sender.
void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// --- messages ---

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_SETFOCUS:
    // Recorded before CM_ENTER, so Focused() is already true inside OnEnter.
    SetFocusedControl(this);
    Perform(CM_ENTER);
    break;
  case WM_KILLFOCUS:
    // Cleared only if this control still holds the focus; another one may have been recorded in
    // the meantime.
    if (Focused()) SetFocusedControl(nullptr);
    Perform(CM_EXIT);
    break;
  case CM_ENTER:
    DoEnter();
    break;
  case CM_EXIT:
    DoExit();
    break;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    auto Key = static_cast<uint16_t>(Message.WParam);
    bool Down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
    // A form that previews keys sees them first, in its key events only.
    if (TWinControl* Form = PreviewingForm(this)) {
      // The qualified call bypasses overrides in the form's class, so OnKeyDown runs but the
      // form's own key handling does not act on a key meant for the child.
      if (Down)
        Form->TWinControl::KeyDown(Key, Message.Shift);
      else
        Form->TWinControl::KeyUp(Key, Message.Shift);
    }
    // A key the form has zeroed does not reach the control; one it has changed arrives changed and
    // is also written back to the message.
    if (Key && Down)
      KeyDown(Key, Message.Shift);
    else if (Key)
      KeyUp(Key, Message.Shift);
    Message.WParam = Key;
    if (Key == 0) Message.Result = 1; // the key was taken
    break;
  }
  case WM_CHAR:
  case WM_SYSCHAR: {
    auto Key = static_cast<char32_t>(Message.WParam);
    if (TWinControl* Form = PreviewingForm(this)) Form->TWinControl::KeyPress(Key);
    if (Key) KeyPress(Key);
    Message.WParam = Key;
    if (Key == 0) Message.Result = 1;
    break;
  }
  case WM_SIZE:
    Resize();
    break;
  default:
    TControl::Dispatch(Message);
    break;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
  case WM_ERASEBKGND:
    // The result is 1 with or without a canvas, which tells the sender that no further erasing is
    // needed.
    if (Message.Canvas) {
      Message.Canvas->GetBrush()->SetColor(GetColor());
      Message.Canvas->FillRect(GetClientRect());
    }
    Message.Result = 1;
    break;
  case WM_SETCURSOR: {
    // A cursor set on the screen overrides the control's own until it returns to crDefault.
    TCursor Shape = Screen()->GetCursor() != crDefault ? Screen()->GetCursor() : GetCursor();
    orvi::SetCursor(Screen()->GetCursors(Shape));
    Message.Result = 1;
    break;
  }
  case CM_CURSORCHANGED:
    if (FPeer) FPeer->SetCursor(Screen()->GetCursors(GetCursor()));
    break;
  case WM_NCHITTEST:
    Message.Result = HTCLIENT;
    break;
  default:
    break;
  }
}

// --- scroll bars, scrolling, timers ---

int32_t TWinControl::SetScrollInfo(int32_t Bar, const TScrollInfo& Info, bool Redraw) {
  return FPeer ? FPeer->SetScrollInfo(Bar, Info, Redraw) : 0;
}

bool TWinControl::GetScrollInfo(int32_t Bar, TScrollInfo& Info) const {
  return FPeer && FPeer->GetScrollInfo(Bar, Info);
}

int32_t TWinControl::GetScrollPos(int32_t Bar) const {
  TScrollInfo Info;
  Info.fMask = SIF_POS;
  return GetScrollInfo(Bar, Info) ? Info.nPos : 0;
}

int32_t TWinControl::SetScrollPos(int32_t Bar, int32_t Pos, bool Redraw) {
  TScrollInfo Info;
  Info.fMask = SIF_POS;
  Info.nPos = Pos;
  // Read before the write, because the return value is the previous position.
  int32_t Old = GetScrollPos(Bar);
  SetScrollInfo(Bar, Info, Redraw);
  return Old;
}

int32_t TWinControl::ScrollWindowEx(int32_t DX, int32_t DY, const TRect* Scroll, const TRect* Clip,
                                    TRegion* Update, TRect* UpdateRect, uint32_t Flags) {
  // Without a window nothing scrolls and the two output arguments stay as they were.
  if (!FPeer) return RGN_ERROR;
  TRegion Uncovered;
  int32_t Kind = FPeer->ScrollWindow(DX, DY, Scroll, Clip, Flags, &Uncovered);
  if (Update) *Update = Uncovered;
  if (UpdateRect) *UpdateRect = Uncovered.BoundingRect();
  return Kind;
}

bool TWinControl::GetUpdateRgn(TRegion& Rgn) const { return FPeer && FPeer->GetUpdateRgn(Rgn); }

// Timers belong to the current peer. SetPeer hands none on, so a caller has to set them again
// after RecreateWnd.
bool TWinControl::SetTimer(uintptr_t Id, uint32_t Interval) {
  return FPeer && FPeer->SetTimer(Id, Interval);
}

bool TWinControl::KillTimer(uintptr_t Id) { return FPeer && FPeer->KillTimer(Id); }

// --- painting ---

TCanvas* TWinControl::PaintCanvas() {
  if (!FPaintCanvas) FPaintCanvas = std::make_unique<TControlCanvas>(this);
  return FPaintCanvas.get();
}

void TWinControl::PaintTo(TCanvas* Canvas, int32_t X, int32_t Y) {
  if (!Canvas) return;
  // Saving and restoring undoes the offset and the clipping, so siblings painted next start from
  // the same origin.
  int32_t Level = Canvas->SaveDC();
  Canvas->OffsetViewportOrg(X, Y);
  TRect Client = GetClientRect();
  Canvas->IntersectClipRect(Client.Left, Client.Top, Client.Right, Client.Bottom);
  TMessage Erase;
  Erase.Msg = WM_ERASEBKGND;
  Erase.Canvas = Canvas;
  Perform(Erase);
  TMessage Paint;
  Paint.Msg = WM_PAINT;
  Paint.Canvas = Canvas;
  Perform(Paint);
  PaintContent(this, *Canvas); // a Qt editor or list inside the window
  // Windowed, visible children follow on top of this window's content. Their offsets add up: a
  // child at (10, 20) in a window painted at (100, 50) lands at (110, 70), clipped to its
  // ancestors' client areas.
  for (TControl* C : std::vector<TControl*>(FControls)) {
    auto* Win = dynamic_cast<TWinControl*>(C);
    if (Win && Win->GetVisible()) Win->PaintTo(Canvas, C->GetLeft(), C->GetTop());
  }
  Canvas->RestoreDC(Level);
}

void TControlCanvas::CreateHandle() {
  // Binds only to an existing window; asking for the canvas does not create one.
  if (FControl && FControl->HandleAllocated()) FControl->GetPeer()->BindCanvas(*this);
}

TControlCanvas::~TControlCanvas() {
  if (FControl && FControl->HandleAllocated()) FControl->GetPeer()->UnbindCanvas(*this);
}

// --- TCustomControl ---

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

void TCustomControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The border is part of the creation styles, so a window already on screen has to be made anew.
  RecreateWnd();
}

void TCustomControl::CreateParams(TCreateParams& Params) {
  // The base call comes first because it assigns Style outright and would wipe out flags added
  // before it.
  TWinControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.Style |= WS_HSCROLL | WS_VSCROLL;
  }
}

// FCanvas, a member of this class, is gone before ~TWinControl runs, so leaving the window to that
// destructor would be too late. Its own DestroyHandle call then finds no window.
TCustomControl::~TCustomControl() {
  // The window lets go of the canvas before the canvas goes.
  DestroyHandle();
}

void TCustomControl::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_PAINT) {
    TWinControl::Dispatch(Message);
    return;
  }
  // PaintTo supplies a canvas in the message; an ordinary paint uses the control's own.
  // FPaintingOn is non-null just for a foreign canvas, and its former value comes back afterwards
  // so that paints can nest.
  TCanvas* Target = Message.Canvas ? Message.Canvas : FCanvas.get();
  TCanvas* Before = FPaintingOn;
  FPaintingOn = Target == FCanvas.get() ? nullptr : Target;
  Target->Lock();
  TOnScopeExit Done([&] {
    Target->Unlock();
    FPaintingOn = Before;
  });
  Paint();
}

} // namespace orvi
