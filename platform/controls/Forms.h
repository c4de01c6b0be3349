// Forms (top-level windows that host controls), the screen with its cursor table, and
// the application object that runs the event loop.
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

class TCustomForm : public TWinControl {
  ORVI_CLASS(TCustomForm)
public:
  // Hidden until shown, in the button-face colour.
  explicit TCustomForm(TComponent* AOwner = nullptr);
  ~TCustomForm() override;

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  void SetVisible(bool Value) override;
  // Shows the form in front of the others.
  void Show();
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free or nothing.
  void Close();
  bool CloseQuery();
  // Frees the form once the events being handled now are done.
  void Release();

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

private:
  std::string FCaption;
  TWinControl* FActiveControl = nullptr;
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

private:
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;
};

class TApplication {
public:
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

private:
  bool FTerminated = false;
};

TScreen* Screen();
TApplication* Application();

} // namespace orvi
