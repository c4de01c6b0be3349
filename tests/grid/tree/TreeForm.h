// A shown form holding a tree grid or tree view, real Qt input for its window, and the
// tree written as text ("a(b c) d", a '-' after a collapsed node's name).
#pragma once

#include "common/Qdtrees.h"
#include "grid/control/Selection.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>

namespace orvi::test {

// Form comes before Grid because Grid's initializer passes the form's address as its owner. Input
// is sent straight to the grid's Qt widget, and the input helpers then run the message queue, so a
// test can check the result at once.
template <class G> struct TreeForm {
  TForm Form;
  G* Grid = new G(&Form);

  explicit TreeForm(int32_t Width = 420, int32_t Height = 300) {
    // The form is 20 larger each way and the grid sits at 10, 10: a 420 x 300 grid gets a 440 x
    // 320 form.
    Form.SetBounds(100, 100, Width + 20, Height + 20);
    Grid->SetParent(&Form);
    Grid->SetBounds(10, 10, Width, Height);
    Form.Show();
    Application()->ProcessMessages();
  }

  QWidget* Widget() const { return PeerWidget(Grid); }
  // Goes through screen coordinates to reach the widget's own: screen (130, 140) with the widget's
  // origin at (110, 110) gives (20, 30).
  QPointF At(TPoint Client) const {
    TPoint Screen = Grid->ClientToScreen(Client);
    QPoint Origin = Widget()->mapToGlobal(QPoint(0, 0));
    return QPointF(Screen.X - Origin.x(), Screen.Y - Origin.y());
  }
  // Button is the one that changed and Held those still down afterwards, so a release passes the
  // left button and then none.
  void Mouse(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held,
             TPoint Client) const {
    QPointF P = At(Client);
    QMouseEvent E(Type, P, Widget()->mapToGlobal(P), Button, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  void Click(TPoint P) const {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
    Application()->ProcessMessages();
  }
  void Hover(TPoint P) const {
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, P);
    Application()->ProcessMessages();
  }
  void Focus() const {
    Widget()->activateWindow();
    QApplication::setActiveWindow(Widget()->window());
    Grid->SetFocus();
    Application()->ProcessMessages();
  }
  void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) const {
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Down(QEvent::KeyPress, K, Mods, Text);
    QCoreApplication::sendEvent(Target, &Down);
    // The press may have moved the focus, for instance by opening an editor, so the target is
    // looked up again.
    Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Up(QEvent::KeyRelease, K, Mods, Text);
    QCoreApplication::sendEvent(Target, &Up);
    Application()->ProcessMessages();
  }
  // The pixel rectangle of cell (Col, Row), as the grid lays it out.
  TRect View(int32_t Col, int32_t Row) const {
    TRect V;
    Grid->CalcView(TRect(Col, Row, Col + 1, Row + 1), V);
    return V;
  }
  // Node rows start below the fixed rows: with one fixed row, major index 3 is row 4.
  int32_t RowOf(const TQdTreeNode* Node) const {
    return Grid->GetFixedRowCount() + Node->GetMajorIndex();
  }
};

// Children of a collapsed node are still written, after the '-', so the text shows the whole tree
// and which branches are closed.
inline std::string Shape(const TQdTreeNode* Parent) {
  std::string S;
  for (int32_t I = 0; I < Parent->GetCount(); ++I) {
    const TQdTreeNode* N = Parent->GetChild(I);
    if (I > 0) S += ' ';
    S += N->GetCaption();
    if (N->GetHasChildren() && !N->GetExpanded()) S += '-';
    if (N->GetHasChildren()) S += "(" + Shape(N) + ")";
  }
  return S;
}

// Builds "a(b c(d e) f) g" under Parent: names are single letters.
inline void Build(TQdTree& Tree, TQdTreeNode* Parent, const std::string& Text, size_t& At) {
  TQdTreeNode* Last = nullptr;
  // Stops on ')' without consuming it; the caller steps over it. A '-' would become a node, so
  // Shape's text for collapsed nodes cannot be read back.
  while (At < Text.size() && Text[At] != ')') {
    char C = Text[At++];
    if (C == ' ') continue;
    if (C == '(') {
      // At is shared by reference. In "a(b c) d" the inner call starts at 2, stops at 5 on the
      // ')', and the outer loop goes on from 6.
      Build(Tree, Last, Text, At);
      ++At; // ')'
      continue;
    }
    Last = Tree.AddNode(Parent, -1);
    Last->SetCaption(std::string(1, C));
  }
}
inline void Build(TQdTree& Tree, const std::string& Text) {
  size_t At = 0;
  Build(Tree, nullptr, Text, At);
}

// Returns the first match in item order, or null, so captions should be unique within a test's
// tree.
inline TQdTreeNode* Find(TQdTree& Tree, const std::string& Caption) {
  for (int32_t I = 0; I < Tree.GetCount(); ++I)
    if (Tree.GetItem(I)->GetCaption() == Caption) return Tree.GetItem(I);
  return nullptr;
}

} // namespace orvi::test
