// Hints: the hint window and the application's hint check.
//
// Flow: the window system reports every mouse move (HintMouseMessage). Resting over a
// control with ShowHint starts the pause; when it ends (or ShowPendingHint runs it now)
// the control gets CM_HINTSHOW with a THintInfo it may change or refuse, and the hint
// window shows HintStr at HintPos until the hide pause ends, a key or button goes down
// (as far as the window's IsHintMsg says), or the mouse leaves the control. Leaving the hint's
// CursorRect asks again after the short pause.
#include "platform/controls/Forms.h"

#include "platform/controls/ApplicationBackend.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(THintWindow, TCustomControl)

namespace {
constexpr int32_t HintMargin = 2;
constexpr uint32_t HintFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
// The hint shows below the pointer, clear of the arrow.
constexpr int32_t CursorHeight = 20;
} // namespace

// --- THintWindow ---

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  TControl::SetVisible(false);
  SetColor(clInfoBk);
  GetFont()->SetColor(clInfoText);
}

THintWindow::~THintWindow() { DestroyHandle(); }

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.ParentPeer = nullptr;
}

TRect THintWindow::CalcHintRect(int32_t MaxWidth, const std::string& Hint) {
  TCanvas* C = GetCanvas();
  C->GetFont()->Assign(GetFont());
  TRect R(0, 0, std::max(MaxWidth, 1), 0);
  C->DrawText(Hint, R, HintFormat | DT_CALCRECT);
  // The frame and the margins around the text.
  R.Right += 2 * (HintMargin + 1);
  R.Bottom += 2 * (HintMargin + 1);
  return R;
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& Hint) {
  FCaption = Hint;
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  HandleNeeded();
  TControl::SetVisible(true);
  GetPeer()->SetVisible(true);
  GetPeer()->BringToFront();
  Repaint();
}

bool THintWindow::IsHintMsg(const TMessage& Message) const {
  uint32_t M = Message.Msg;
  bool Key = M >= WM_KEYDOWN && M <= WM_SYSCHAR;
  bool Button = M > WM_MOUSEMOVE && M <= WM_MOUSELAST;
  return Key || Button || M == CM_ACTIVATE || M == CM_DEACTIVATE;
}

void THintWindow::ReleaseHandle() {
  TControl::SetVisible(false);
  DestroyHandle();
}

void THintWindow::Paint() {
  TCanvas* C = GetCanvas();
  C->GetBrush()->SetColor(GetColor());
  C->FillRect(GetClientRect());
  C->GetFont()->Assign(GetFont());
  C->SetBkMode(TRANSPARENT);
  TRect R = GetClientRect();
  InflateRect(R, -HintMargin, -HintMargin);
  C->DrawText(FCaption, R, HintFormat);
}

// --- the application's hints ---

struct TApplication::THintState {
  TControl* Control = nullptr; // under the mouse
  TPoint MousePos;             // screen
  bool Pending = false;
  bool Showing = false;
  TRect CursorRect; // client coordinates of Control while the hint shows
  std::unique_ptr<THintWindow> Window;
  std::unique_ptr<TTimerPeer> PauseTimer;
  std::unique_ptr<TTimerPeer> HideTimer;
};

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::HintMouseMessage(TControl* Control, TPoint ScreenPos) {
  if (!FHint) {
    FHint = std::make_unique<THintState>();
    TApplicationBackend& Backend = ApplicationBackend();
    FHint->PauseTimer = Backend.CreateTimer([this] { ShowPendingHint(); }, {tfSingleShot});
    FHint->HideTimer = Backend.CreateTimer([this] { CancelHint(); }, {tfSingleShot});
  }
  THintState& H = *FHint;
  if (dynamic_cast<THintWindow*>(Control)) return; // the hint's own window
  H.MousePos = ScreenPos;
  if (Control != H.Control) {
    CancelHint();
    H.Control = Control;
  } else if (H.Showing) {
    if (H.CursorRect.Contains(Control->ScreenToClient(ScreenPos))) return;
    CancelHint(); // left the rectangle the hint was for: ask again soon
    H.Control = Control;
    if (FShowHint && Control->GetShowHint()) StartHintPause(*Control, FHintShortPause, true);
    return;
  }
  if (!FShowHint || !Control || !Control->GetShowHint() || H.Showing) return;
  // Moving on restarts the pause.
  StartHintPause(*Control, FHintPause, false);
}

void TApplication::StartHintPause(TControl& Control, uint32_t Pause, bool AfterHint) {
  Control.Perform(CM_HINTSHOWPAUSE, AfterHint ? 1 : 0, reinterpret_cast<intptr_t>(&Pause));
  if (FHint->Control != &Control) return; // the control went away meanwhile
  FHint->Pending = true;
  FHint->PauseTimer->Start(Pause);
}

bool TApplication::HintPending() const { return FHint && FHint->Pending; }

void TApplication::ShowPendingHint() {
  if (!HintPending()) return;
  FHint->Pending = false;
  FHint->PauseTimer->Stop();
  ShowHintNow();
}

void TApplication::ActivateHint(TPoint CursorPos) {
  if (!FHint || !FHint->Control) return;
  TControl* Control = FHint->Control;
  CancelHint();
  FHint->MousePos = CursorPos;
  if (FShowHint && Control->GetShowHint()) ShowHintNow();
}

void TApplication::ShowHintNow() {
  THintState& H = *FHint;
  TControl* Control = H.Control;
  if (!Control) return;
  THintInfo Info;
  Info.HintControl = Control;
  Info.HintWindowClass = HintWindowClass;
  Info.HintPos = {H.MousePos.X, H.MousePos.Y + CursorHeight};
  Info.HintMaxWidth = std::max(Screen()->GetWidth(), 1);
  Info.HintStr = Control->GetHint();
  Info.CursorRect = Control->GetClientRect();
  Info.CursorPos = Control->ScreenToClient(H.MousePos);
  Info.HideTimeout = FHintHidePause;
  TMessage M;
  M.Msg = CM_HINTSHOW;
  M.LParam = reinterpret_cast<intptr_t>(&Info);
  bool CanShow = Control->Perform(M) == 0;
  if (CanShow && OnShowHint) OnShowHint(Info.HintStr, CanShow, Info);
  if (!CanShow || Info.HintStr.empty()) return;
  // The control may ask for a window of its own kind.
  THintWindowClass Make = Info.HintWindowClass;
  H.Window = Make ? Make() : std::make_unique<THintWindow>();
  H.Window->SetColor(Info.HintColor);
  TRect R = H.Window->CalcHintRect(Info.HintMaxWidth, Info.HintStr);
  OffsetRect(R, Info.HintPos.X, Info.HintPos.Y);
  H.Window->ActivateHint(R, Info.HintStr);
  H.Showing = true;
  H.CursorRect = Info.CursorRect;
  if (Info.HideTimeout > 0) H.HideTimer->Start(Info.HideTimeout);
}

void TApplication::CancelHint() {
  if (!FHint) return;
  THintState& H = *FHint;
  H.Pending = false;
  H.PauseTimer->Stop();
  H.HideTimer->Stop();
  if (H.Showing && H.Window) H.Window->ReleaseHandle();
  H.Showing = false;
}

void TApplication::HintInputMessage(const TMessage& Message) {
  if (!FHint) return;
  FHint->Pending = false;
  FHint->PauseTimer->Stop();
  if (FHint->Showing && FHint->Window && FHint->Window->IsHintMsg(Message)) CancelHint();
}

void TApplication::ForgetHintControl(TControl* Control) {
  if (!FHint || FHint->Control != Control) return;
  CancelHint();
  FHint->Control = nullptr;
}

THintWindow* TApplication::ShownHintWindow() const {
  return FHint && FHint->Showing ? FHint->Window.get() : nullptr;
}

} // namespace orvi
