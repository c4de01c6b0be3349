/*
 * Implements forms, the screen and the application on top of Qt's event loop. A form creates its
 * window when first shown, and closing it asks CloseQuery, then lets OnClose choose between
 * staying, hiding and being freed. Freeing is posted to the application, which runs it later from
 * the loop. Screen and Application each return one shared object, created on first use.
 */
#include "platform/controls/Forms.h"

#include "platform/controls/ControlsQt.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCustomForm, TWinControl)
ORVI_IMPLEMENT_CLASS(TForm, TCustomForm)

// --- TCustomForm ---

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // The qualified call bypasses this class's SetVisible, so no event handling runs during
  // construction.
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
  // A form without a parent is a top-level window, so the child style gives way to the popup
  // style.
  if (!GetParent()) {
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    Params.ParentPeer = nullptr;
  }
  Params.Caption = FCaption;
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (HandleAllocated()) GetPeer()->SetCaption(Value);
}

void TCustomForm::SetVisible(bool Value) {
  if (Value == GetVisible()) return;
  // The window must exist before it can be shown or a control on it can take the focus.
  if (Value) HandleNeeded();
  TWinControl::SetVisible(Value);
  if (Value) {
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
  if (!CloseQuery()) return;
  // The default when no OnClose handler chooses otherwise.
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
    Release();
    break;
  }
}

void TCustomForm::Release() {
  // Deletion waits for the event loop, because the form may be inside one of its own handlers. The
  // posted call holds only a weak reference: if the form is gone by then, or was released twice,
  // the lock fails and nothing is deleted again.
  std::weak_ptr<bool> Alive = FAlive;
  Application()->Post([this, Alive] {
    if (auto A = Alive.lock(); A && *A) delete this;
  });
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = Control;
  if (Control) {
    // Asks to be told when the control is freed, so that Notification can clear the pointer before
    // it dangles.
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

int32_t TScreen::GetPixelsPerInch() const { return ScreenPixelsPerInch(); }

int32_t TScreen::GetWidth() const {
  EnsureQtApplication();
  QScreen* S = QGuiApplication::primaryScreen();
  return S ? S->geometry().width() : 0;
}

int32_t TScreen::GetHeight() const {
  EnsureQtApplication();
  QScreen* S = QGuiApplication::primaryScreen();
  return S ? S->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  orvi::SetCursor(GetCursors(Value == crDefault ? crArrow : Value));
}

HCURSOR TScreen::GetCursors(TCursor Index) const {
  // A registered cursor wins over the standard one of the same index; a null entry counts as not
  // registered. The arrow is the last resort.
  if (auto It = FCursors.find(Index); It != FCursors.end() && It->second) return It->second;
  if (HCURSOR Standard = LoadStandardCursor(Index)) return Standard;
  return LoadStandardCursor(crArrow);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Cursor) { FCursors[Index] = Cursor; }

// --- TApplication ---

void TApplication::ProcessMessages() {
  EnsureQtApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Windows given up inside their own event handlers go now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::HandleMessage(int32_t TimeoutMs) {
  EnsureQtApplication();
  // The timer guarantees that the wait ends.
  QTimer WakeUp;
  WakeUp.setSingleShot(true);
  WakeUp.start(TimeoutMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  ProcessMessages();
}

void TApplication::Run() {
  EnsureQtApplication();
  FTerminated = false;
  QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

void TApplication::Post(std::function<void()> Proc) {
  EnsureQtApplication();
  // Queued, so Proc does not run inside this call even on the same thread. Standard exceptions are
  // caught in the lambda because they must not pass through Qt's event loop.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [Proc = std::move(Proc), this] {
        try {
          Proc();
        } catch (const std::exception& E) {
          HandleException(E);
        }
      },
      Qt::QueuedConnection);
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
