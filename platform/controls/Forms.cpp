/*
 * Shows, closes and deletes forms, runs modal loops, and gives access to the screen's cursors and
 * the application's event loop. Close asks CloseQuery, then OnClose, and acts on the answer; on a
 * modal form it only sets FModalResult, and the loop in ShowModal has CloseModal ask the same
 * questions. Because handlers may delete a form while its code waits, FAlive is watched through
 * weak pointers by ShowModal and Release. The application's loop and posting methods hand over to
 * ApplicationBackend.
 */
#include "platform/controls/Forms.h"

#include "platform/controls/ApplicationBackend.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

#include <cstdio>
#include <vector>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCustomForm, TWinControl)
ORVI_IMPLEMENT_CLASS(TForm, TCustomForm)

// --- TCustomForm ---

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // Called on TControl directly, so the form starts hidden without running the form's own
  // SetVisible and its events.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  *FAlive = false;
  DestroyHandle();
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // A form without a parent is a window of its own; one placed in a parent stays a child window.
  if (!GetParent()) {
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    Params.ParentPeer = nullptr;
  }
  Params.Caption = FCaption;
  if (FBorderStyle == fbsSingle) Params.ExStyle |= WS_EX_DLGMODALFRAME;
}

void TCustomForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The base goes first, so DialogKey gets only a key that was not consumed there; setting it to 0
  // then marks it as used.
  TWinControl::KeyDown(Key, Shift);
  if (Key && DialogKey(this, Key)) Key = 0;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (Value == FWindowState) return;
  FWindowState = Value;
  if (HandleAllocated()) GetPeer()->SetMaximized(Value == wsMaximized);
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (HandleAllocated()) GetPeer()->SetCaption(Value);
}

void TCustomForm::SetVisible(bool Value) {
  if (Value == GetVisible()) return;
  if (Value) HandleNeeded();
  // The maximized state may have been set before there was a window, so it is applied here, ahead
  // of showing.
  if (Value && HandleAllocated()) GetPeer()->SetMaximized(FWindowState == wsMaximized);
  TWinControl::SetVisible(Value);
  if (Value) {
    // Focus is given once the form is visible and before OnShow, so a handler can still move it.
    if (FActiveControl) FActiveControl->SetFocus();
    if (OnShow) OnShow(this);
  } else if (OnHide) {
    OnHide(this);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  if (HandleAllocated()) GetPeer()->BringToFront();
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  if (FModal) { // the modal loop ends it
    // CloseQuery is not asked here, since CloseModal will ask it; a refusal there sets the result
    // back to mrNone.
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  if (OnClose) OnClose(this, Action);
  switch (Action) {
  case caNone:
    break;
  case caHide:
  case caMinimize:
    Hide();
    break;
  case caFree:
    Hide();
    // Deletion waits for a posted call, because Close is still running on this object.
    Release();
    break;
  }
}

namespace {
// The modal forms running now, innermost last.
std::vector<TCustomForm*>& ModalForms() {
  static std::vector<TCustomForm*> Forms;
  return Forms;
}
} // namespace

TModalResult TCustomForm::ShowModal() {
  if (FModal || GetVisible()) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  FModal = true;
  std::weak_ptr<bool> Alive = FAlive;
  HandleNeeded();
  if (HandleAllocated()) GetPeer()->SetModal(true);
  ModalForms().push_back(this);
  // Runs on an exception too. The form is erased by value, not popped, so the list stays right
  // when modal forms end out of order; if the form is already deleted, only its address is used.
  TOnScopeExit Done([&] {
    std::erase(ModalForms(), this);
    if (Alive.expired()) return;
    FModal = false;
    Hide();
    if (HandleAllocated()) GetPeer()->SetModal(false);
  });
  Show();
  for (;;) {
    Application()->HandleMessage(50);
    if (Alive.expired()) return mrCancel;
    // Ending the application, or hiding the form without setting a result, counts as cancelling.
    if (Application()->GetTerminated() || (!GetVisible() && FModalResult == mrNone))
      FModalResult = mrCancel;
    if (FModalResult != mrNone && CloseModal()) break;
  }
  // The result is copied before Done hides the form, so an OnHide handler can no longer change
  // what is returned.
  return FModalResult;
}

bool TCustomForm::CloseModal() {
  TCloseAction Action = CloseQuery() ? caHide : caNone;
  if (Action != caNone && OnClose) OnClose(this, Action);
  // A refusal counts only while the form is visible and the application goes on; otherwise the
  // loop would wait on a form that nobody can close.
  if (Action == caNone && !Application()->GetTerminated() && GetVisible()) {
    FModalResult = mrNone;
    return false;
  }
  return true;
}

void TCustomForm::Release() {
  std::weak_ptr<bool> Alive = FAlive;
  Application()->Post([this, Alive] {
    // If Release was called twice, the second call finds the pointer expired and does nothing.
    if (auto A = Alive.lock(); A && *A) delete this;
  });
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = Control;
  if (Control) {
    // The notification lets Notification clear FActiveControl when the control is removed, so no
    // dangling pointer is left.
    Control->FreeNotification(this);
    if (GetVisible()) Control->SetFocus();
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    Close();
    return;
  }
  TWinControl::Dispatch(Message);
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

// --- TScreen ---

TCustomForm* TScreen::GetActiveForm() const {
  // The innermost modal form counts as active wherever the focus is. Otherwise the parents of the
  // focused control are followed up; with no focus the result is nullptr.
  if (!ModalForms().empty()) return ModalForms().back();
  TControl* Top = FindFocusedControl();
  while (Top && Top->GetParent()) Top = Top->GetParent();
  return dynamic_cast<TCustomForm*>(Top);
}

int32_t TScreen::GetPixelsPerInch() const { return ScreenPixelsPerInch(); }

int32_t TScreen::GetWidth() const { return ApplicationBackend().ScreenSize().X; }

int32_t TScreen::GetHeight() const { return ApplicationBackend().ScreenSize().Y; }

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  orvi::SetCursor(GetCursors(Value == crDefault ? crArrow : Value));
}

HCURSOR TScreen::GetCursors(TCursor Index) const {
  // A null entry counts as none, so SetCursors with nullptr brings the standard cursor back; an
  // unknown index ends at the arrow.
  if (auto It = FCursors.find(Index); It != FCursors.end() && It->second) return It->second;
  if (HCURSOR Standard = LoadStandardCursor(Index)) return Standard;
  return LoadStandardCursor(crArrow);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Cursor) { FCursors[Index] = Cursor; }

// --- TApplication ---

void TApplication::ProcessMessages() { ApplicationBackend().ProcessMessages(); }

void TApplication::HandleMessage(int32_t TimeoutMs) {
  ApplicationBackend().HandleMessage(TimeoutMs);
}

void TApplication::Run() {
  FTerminated = false;
  ApplicationBackend().Run();
}

void TApplication::Terminate() {
  // ShowModal reads this flag too, so open modal loops end with mrCancel.
  FTerminated = true;
  ApplicationBackend().Terminate();
}

void TApplication::Post(std::function<void()> Proc) {
  ApplicationBackend().Post([Proc = std::move(Proc), this] {
    // A posted call has no caller left to catch its exception, so it is reported here.
    try {
      Proc();
    } catch (const std::exception& E) {
      HandleException(E);
    }
  });
}

void TApplication::HandleException(const std::exception& E) {
  if (OnException) {
    OnException(E);
    return;
  }
  std::fprintf(stderr, "%s\n", E.what());
}

TScreen* Screen() {
  static TScreen S;
  return &S;
}

TApplication* Application() {
  static TApplication A;
  return &A;
}

} // namespace orvi
