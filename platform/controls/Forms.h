// Forms (top-level windows that host controls), the screen with its cursor table, the
// hint window, and the application object that runs the event loop and the hints.
#pragma once

#include "platform/controls/Controls.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvi {

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// How a modal form ended: mrNone while it runs.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// Sizeable: the window system's frame; single: a fixed size with a close button only.
enum TFormBorderStyle : uint8_t { fbsSizeable, fbsSingle };
enum TWindowState : uint8_t { wsNormal, wsMaximized };

class TCustomForm : public TWinControl {
  ORVI_CLASS(TCustomForm)
public:
  // Hidden until shown, in the button-face colour.
  explicit TCustomForm(TComponent* AOwner = nullptr);
  ~TCustomForm() override;

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  // Maximized: the window fills the screen's work area while shown; its bounds follow.
  TWindowState GetWindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  void SetVisible(bool Value) override;
  // Shows the form in front of the others.
  void Show();
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free or nothing.
  void Close();
  bool CloseQuery();
  // Frees the form once the events being handled now are done.
  void Release();

  // Shows the form over the others, which take no input meanwhile, and runs the event
  // loop until ModalResult is set (or the form is closed or hidden: mrCancel, as when the
  // application terminates). OnCloseQuery may refuse the end and OnClose with caNone keep
  // the form going. Returns the result; the form is hidden again.
  TModalResult ShowModal();
  bool IsModal() const { return FModal; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // With key preview the form's OnKeyDown, OnKeyUp and OnKeyPress see the keys of its
  // controls first; a key they set to 0 goes no further.
  bool GetKeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }

  // The control that gets the focus inside the form.
  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Enter and Escape on the form itself press its default and cancel buttons.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  // The end a modal loop asked for: false when the form goes on.
  bool CloseModal();

  std::string FCaption;
  TFormBorderStyle FBorderStyle = fbsSizeable;
  TWindowState FWindowState = wsNormal;
  TWinControl* FActiveControl = nullptr;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FKeyPreview = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TForm : public TCustomForm {
  ORVI_CLASS(TForm)
public:
  explicit TForm(TComponent* AOwner = nullptr);
};

// The screen: its size and resolution, the global cursor and the cursor table.
class TScreen {
public:
  int32_t GetPixelsPerInch() const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  // Shown over every control while not crDefault (a busy cursor, say).
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The cursor of a number: standard shapes (negative) are built in; the positive numbers
  // hold what the application entered. Unknown numbers give the arrow.
  HCURSOR GetCursors(TCursor Index) const;
  void SetCursors(TCursor Index, HCURSOR Cursor);
  TWinControl* GetActiveControl() const { return FindFocusedControl(); }
  // The form the user works in: the innermost modal form while one runs, else the form
  // that holds the focus (nullptr when none has it).
  TCustomForm* GetActiveForm() const;

private:
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;
};

// A small window without a frame that shows a hint text near the mouse and never takes
// the focus.
class THintWindow : public TCustomControl {
  ORVI_CLASS(THintWindow)
public:
  explicit THintWindow(TComponent* AOwner = nullptr);
  ~THintWindow() override;
  // The rectangle (at 0, 0) that shows Hint, broken into lines of at most MaxWidth.
  virtual TRect CalcHintRect(int32_t MaxWidth, const std::string& Hint);
  // Shows Hint in Rect (screen coordinates).
  virtual void ActivateHint(const TRect& Rect, const std::string& Hint);
  // Whether the message (a key, a mouse button, activation) closes the hint; a window
  // class may keep its hint through some of them.
  virtual bool IsHintMsg(const TMessage& Message) const;
  // Hides the hint and gives up the window.
  void ReleaseHandle();
  bool IsShowing() const { return HandleAllocated() && GetVisible(); }
  const std::string& GetCaption() const { return FCaption; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  std::string FCaption;
};

using THintWindowClass = std::function<std::unique_ptr<THintWindow>()>;

// What CM_HINTSHOW lets a control change before its hint shows; the message's LParam
// points to it (HintInfoOf), and a non-zero Result cancels the hint.
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass; // empty: the application's
  TPoint HintPos;                   // screen position of the hint's top-left corner
  int32_t HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  std::string HintStr;
  // While the mouse stays inside (client coordinates of HintControl) the hint stays;
  // leaving it asks again.
  TRect CursorRect;
  TPoint CursorPos; // client coordinates
  uint32_t HideTimeout = 0;
};
inline THintInfo* HintInfoOf(const TMessage& Message) {
  return reinterpret_cast<THintInfo*>(Message.LParam);
}

using TShowHintEvent =
    std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TApplication {
public:
  TApplication();
  ~TApplication();

  // Handles every event that is waiting, then returns.
  void ProcessMessages();
  // Waits for events (at most TimeoutMs) and handles them.
  void HandleMessage(int32_t TimeoutMs = 100);
  // Runs the event loop until Terminate.
  void Run();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  // Runs Proc from the event loop, after the events being handled now.
  void Post(std::function<void()> Proc);
  // A failure in an event handler: OnException, else the message on the error output.
  void HandleException(const std::exception& E);

  std::function<void(const std::exception& E)> OnException;

  // Hints: when the mouse rests HintPause milliseconds (or what the control answers to
  // CM_HINTSHOWPAUSE) over a control whose ShowHint is on, the control gets CM_HINTSHOW
  // and the hint shows for HintHidePause milliseconds.
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  uint32_t GetHintPause() const { return FHintPause; }
  void SetHintPause(uint32_t Value) { FHintPause = Value; }
  // The pause before the next hint once the mouse left a hint's cursor rectangle.
  uint32_t GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(uint32_t Value) { FHintShortPause = Value; }
  uint32_t GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(uint32_t Value) { FHintHidePause = Value; }
  THintWindowClass HintWindowClass; // empty: THintWindow
  TShowHintEvent OnShowHint;

  // The mouse is at ScreenPos over Control (nullptr: over none of ours).
  void HintMouseMessage(TControl* Control, TPoint ScreenPos);
  // Runs the hint check that the pause is waiting for now; nothing when none waits.
  void ShowPendingHint();
  // Asks the control under the mouse for its hint at once and shows it (again), without
  // a pause: a control whose hint follows a drag calls it on every move.
  void ActivateHint(TPoint CursorPos);
  bool HintPending() const;
  // Hides the hint and forgets the one waiting.
  void CancelHint();
  // Input that arrived (keys and mouse buttons): hides the hint when its window says so,
  // and forgets the one waiting.
  void HintInputMessage(const TMessage& Message);
  // A control goes away: no hint is shown or asked for it.
  void ForgetHintControl(TControl* Control);
  // The hint window while a hint shows, else nullptr.
  THintWindow* ShownHintWindow() const;

private:
  bool FTerminated = false;
  bool FShowHint = true;
  uint32_t FHintPause = 500;
  uint32_t FHintShortPause = 50;
  uint32_t FHintHidePause = 2500;
  struct THintState;
  std::unique_ptr<THintState> FHint;

  void ShowHintNow();
  void StartHintPause(TControl& Control, uint32_t Pause, bool AfterHint);
};

TScreen* Screen();
TApplication* Application();

} // namespace orvi
