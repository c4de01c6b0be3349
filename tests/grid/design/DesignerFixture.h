// Playing the user of the designer: real mouse and key events sent to the peers of its
// controls, and answers to the modal windows it opens, given from a timer once they
// are up.
#pragma once

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/design/Qdgriddsgner.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "tests/support/EventLoop.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace orvi::test {

// A client point of a control as a point of its widget.
inline QPoint WidgetPoint(const TControl* Control, TPoint Client) {
  auto* Win = dynamic_cast<const TWinControl*>(Control);
  QWidget* W = PeerWidget(Win);
  TPoint Screen = Control->ClientToScreen(Client);
  return W->mapFromGlobal(QPoint(Screen.X, Screen.Y));
}

inline void SendMouse(const TWinControl* Control, QEvent::Type Type, Qt::MouseButton Button,
                      Qt::MouseButtons Held, TPoint Client) {
  QWidget* W = PeerWidget(Control);
  QPointF P = WidgetPoint(Control, Client);
  QMouseEvent E(Type, P, W->mapToGlobal(P), Button, Held, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &E);
}

inline void Click(const TWinControl* Control, TPoint Client) {
  SendMouse(Control, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Client);
  SendMouse(Control, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Client);
}

inline void Click(const TWinControl* Control) {
  Click(Control, TPoint(Control->GetWidth() / 2, Control->GetHeight() / 2));
}

// The middle of a cell of a grid, in client coordinates.
inline TPoint CellMiddle(const TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TRect R;
  G.RangeView(Col, Row, Col, Row, R);
  return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// A mouse drag from one cell to another.
inline void DragCells(const TQdCustomGrid& G, TPoint From, TPoint To) {
  SendMouse(&G, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
            CellMiddle(G, From.X, From.Y));
  SendMouse(&G, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, CellMiddle(G, To.X, To.Y));
  SendMouse(&G, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
            CellMiddle(G, To.X, To.Y));
}

// Once a modal widget of class W is up (tried every 10 ms for up to 5 s), Act gets it.
template <class W> void WhenUp(std::function<void(W&)> Act, int Tries = 500) {
  QTimer::singleShot(10, [Act = std::move(Act), Tries]() mutable {
    auto* Widget = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!Widget) {
      if (Tries > 0) WhenUp<W>(std::move(Act), Tries - 1);
      return;
    }
    Act(*Widget);
  });
}

// The message box that comes up is answered by a click on its button; its text is kept.
inline void AnswerMessage(QMessageBox::StandardButton Button, std::string* Text = nullptr,
                          std::string* Title = nullptr) {
  WhenUp<QMessageBox>([Button, Text, Title](QMessageBox& Box) {
    if (Text) *Text = Box.text().toStdString();
    if (Title) *Title = Box.windowTitle().toStdString();
    QTest::mouseClick(Box.button(Button), Qt::LeftButton);
  });
}

// Runs Step from the modal loop of the form once it is up; the form is ended with
// mrAbort after 10 s so that a test never hangs.
inline TModalResult RunModal(TCustomForm& Form, std::function<void()> Step) {
  QTimer::singleShot(20, [&Form, Step] {
    WaitFor([&] { return Form.IsModal(); });
    Step();
  });
  QTimer Deadline;
  Deadline.setSingleShot(true);
  QObject::connect(&Deadline, &QTimer::timeout, [&Form] {
    if (Form.IsModal()) Form.SetModalResult(mrAbort);
  });
  Deadline.start(10000);
  return Form.ShowModal();
}

// The popup menu up now, and a click on its entry of that caption.
inline bool ClickMenuEntry(const QString& Caption) {
  if (!WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
    return false;
  auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  for (QAction* A : Menu->actions())
    if (A->text().section('\t', 0, 0) == Caption) {
      QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(A).center());
      return true;
    }
  return false;
}

// Types a file name into a file dialog and presses Enter; a completion list that comes
// up while typing is closed with Escape first, as a user would.
inline void EnterFileName(QFileDialog& F, const std::string& Name) {
  auto* Edit = F.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(Edit, nullptr);
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Edit, QString::fromStdString(Name));
  QTest::qWait(100); // the folder's listing arrives from another thread
  if (Edit->completer() && Edit->completer()->popup()->isVisible())
    QTest::keyClick(Edit->completer()->popup(), Qt::Key_Escape);
  QTest::keyClick(Edit, Qt::Key_Return);
}

} // namespace orvi::test
