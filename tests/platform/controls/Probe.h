// A form with a control that records what reaches it, and helpers that hand real Qt
// events to the control's window.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace orvi::test {

struct MouseCall {
  std::string What; // "down", "up", "move", "click", "dblclick"
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  TPoint Pos;
};

// A control with a sunken frame and both scroll bars that logs its messages and
// handler calls, and paints itself in its colour.
class TProbe : public TCustomControl {
public:
  explicit TProbe(TComponent* Owner = nullptr) : TCustomControl(Owner) {
    OnClick = [this](TObject*) { Mouse.push_back({"click", mbLeft, {}, {}}); };
    OnDblClick = [this](TObject*) { Mouse.push_back({"dblclick", mbLeft, {}, {}}); };
  }

  std::vector<uint32_t> Messages;
  std::vector<MouseCall> Mouse;
  std::vector<TMessage> Scrolls; // WM_HSCROLL / WM_VSCROLL
  std::vector<uintptr_t> Timers; // WM_TIMER ids
  std::vector<TRect> PaintBoxes; // the clip box of each paint pass
  int Resizes = 0;
  intptr_t DlgCode = 0; // the answer to WM_GETDLGCODE
  std::function<void(TMessage&)> OnSetCursor;
  std::function<void()> PaintBody; // drawing of the paint pass (default: fill)

  void WndProc(TMessage& M) override {
    Messages.push_back(M.Msg);
    switch (M.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scrolls.push_back(M);
      return;
    case WM_TIMER:
      Timers.push_back(M.WParam);
      return;
    case WM_GETDLGCODE:
      M.Result = DlgCode;
      return;
    case WM_SETCURSOR:
      if (OnSetCursor) {
        OnSetCursor(M);
        return;
      }
      break;
    default:
      break;
    }
    TCustomControl::WndProc(M);
  }

  size_t Count(uint32_t Msg) const {
    size_t N = 0;
    for (uint32_t M : Messages) N += M == Msg;
    return N;
  }

protected:
  void CreateParams(TCreateParams& P) override {
    TCustomControl::CreateParams(P);
    P.Style |= WS_HSCROLL | WS_VSCROLL;
    P.ExStyle |= WS_EX_CLIENTEDGE;
  }
  void MouseDown(TMouseButton B, TShiftState S, int32_t X, int32_t Y) override {
    Mouse.push_back({"down", B, S, {X, Y}});
    TCustomControl::MouseDown(B, S, X, Y);
  }
  void MouseUp(TMouseButton B, TShiftState S, int32_t X, int32_t Y) override {
    Mouse.push_back({"up", B, S, {X, Y}});
    TCustomControl::MouseUp(B, S, X, Y);
  }
  void MouseMove(TShiftState S, int32_t X, int32_t Y) override {
    Mouse.push_back({"move", mbLeft, S, {X, Y}});
    TCustomControl::MouseMove(S, X, Y);
  }
  void Resize() override {
    ++Resizes;
    TCustomControl::Resize();
  }
  void Paint() override {
    PaintBoxes.push_back(GetCanvas()->GetClipBox());
    if (PaintBody) {
      PaintBody();
      return;
    }
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
  }
};

// A shown form of 400 x 300 with a probe of 200 x 150 at (10, 20).
struct Window {
  TForm Form;
  TProbe* Probe;
  Window() : Probe(new TProbe(&Form)) {
    Form.SetBounds(100, 100, 400, 300);
    Probe->SetParent(&Form);
    Probe->SetBounds(10, 20, 200, 150);
    Form.Show();
    Application()->ProcessMessages();
  }
  QWidget* Widget() const { return PeerWidget(Probe); }
};

// The widget point of a client point of the probe (inside its two-pixel frame).
inline QPointF Local(TPoint Client) { return QPointF(Client.X + 2, Client.Y + 2); }

inline void SendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held,
                      Qt::KeyboardModifiers Mods, QPointF At) {
  QMouseEvent E(Type, At, W->mapToGlobal(At), Button, Held, Mods);
  QCoreApplication::sendEvent(W, &E);
}

inline void SendKey(QWidget* W, QEvent::Type Type, int Key, Qt::KeyboardModifiers Mods,
                    const QString& Text = QString()) {
  QKeyEvent E(Type, Key, Mods, Text);
  QCoreApplication::sendEvent(W, &E);
}

} // namespace orvi::test
