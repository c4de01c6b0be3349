// A shown form holding a grid, and helpers that hand real Qt input events to the
// grid's window.
#pragma once

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace orvi::test {

// A form with a grid (of kind TGrid) whose window is Width x Height (frame and bars
// included) at (10, 10).
template <class TGrid> struct GridFormOf {
  TForm Form;
  TGrid* Grid;
  explicit GridFormOf(int32_t Width = 400, int32_t Height = 300) : Grid(new TGrid(&Form)) {
    Form.SetBounds(100, 100, Width + 20, Height + 20);
    Grid->SetParent(&Form);
    Grid->SetBounds(10, 10, Width, Height);
    // The selection's frame inverts the lines these tests look at.
    Grid->GetSelection()->SetVisible(false);
    Form.Show();
    Application()->ProcessMessages();
  }

  QWidget* Widget() const { return PeerWidget(Grid); }
  // The widget position of a client point (inside the frame).
  QPointF At(TPoint Client) const {
    TPoint Screen = Grid->ClientToScreen(Client);
    QPoint Origin = Widget()->mapToGlobal(QPoint(0, 0));
    return QPointF(Screen.X - Origin.x(), Screen.Y - Origin.y());
  }
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, TPoint Client,
             Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    QPointF P = At(Client);
    QMouseEvent E(Type, P, Widget()->mapToGlobal(P), Button, Held, Mods);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  void Press(TPoint P) const { Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P); }
  void DragTo(TPoint P) const { Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, P); }
  void Hover(TPoint P) const { Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, P); }
  void Release(TPoint P) const {
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  }
  // One wheel turn of Delta (120 a notch, positive away from the user).
  void Wheel(int Delta, Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    QPointF P = At({100, 100});
    QWheelEvent E(P, Widget()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  // The grid takes the keyboard focus, as after a click.
  void Focus() const {
    Widget()->activateWindow();
    QApplication::setActiveWindow(Widget()->window());
    Grid->SetFocus();
    Application()->ProcessMessages();
  }
  // A key pressed and released where the keyboard focus is (the grid or its editor).
  void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) const {
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Down(QEvent::KeyPress, K, Mods, Text);
    QCoreApplication::sendEvent(Target, &Down);
    Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Up(QEvent::KeyRelease, K, Mods, Text);
    QCoreApplication::sendEvent(Target, &Up);
  }
  // Types the characters of Text (letters, digits and punctuation).
  void Type(const QString& Text) const {
    for (QChar C : Text) {
      int K = C.isLetter() ? Qt::Key_A + (C.toUpper().unicode() - 'A') : C.unicode();
      Key(K, C.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(C));
    }
  }
  QScrollBar* Bar(Qt::Orientation O) const {
    QWidget* W = Widget();
    for (QScrollBar* B : W->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
      if (B->orientation() == O) return B;
    return nullptr;
  }
  // Drags the thumb of a bar to Position as the user would.
  void DragThumb(Qt::Orientation O, int Position) const {
    QScrollBar* B = Bar(O);
    B->setSliderDown(true);
    B->setSliderPosition(Position);
    B->setSliderDown(false);
  }
  TScrollInfo BarInfo(int32_t Which) const {
    TScrollInfo I;
    I.fMask = SIF_ALL;
    Grid->GetScrollInfo(Which, I);
    return I;
  }
};

using GridForm = GridFormOf<TOrviGrid>;

} // namespace orvi::test
