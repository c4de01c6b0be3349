// Playing the user of a modal dialog off screen: once the dialog is up, a timer hands it
// to the test, which changes its controls and confirms or cancels it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>

namespace orvi::test {

// Once a modal dialog is up, Act gets it and says whether to confirm it.
inline void WhenShown(std::function<bool(QDialog&)> Act, int Tries = 200) {
  QTimer::singleShot(10, [Act = std::move(Act), Tries]() mutable {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!Dialog) {
      if (Tries > 0) WhenShown(std::move(Act), Tries - 1);
      return;
    }
    if (Act(*Dialog))
      Dialog->accept();
    else
      Dialog->reject();
  });
}

// The dialog's control of that object name; throws when there is none.
template <class W> W& Child(QDialog& D, const char* Name) {
  W* Widget = D.findChild<W*>(Name);
  if (!Widget) throw std::runtime_error(std::string("no control ") + Name);
  return *Widget;
}

} // namespace orvi::test
