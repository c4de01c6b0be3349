/*
 * These tests drive list boxes through the real QListWidget behind them, with keys sent to the
 * list and clicks sent to its viewport. They check that a choice by the user fires OnClick while a
 * choice by code does not. They also check that each opening of the popup list ends in a single
 * answer, accept or cancel. PopupWindow writes those answers down in order, and its popup can be
 * opened again after it has closed.
 */
#include "Probe.h"

#include "platform/controls/StdCtrls.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
// Gives null when the content is not a QListWidget, so the tests check the result before they use
// it.
QListWidget* ListOf(TCustomListBox* L) { return qobject_cast<QListWidget*>(PeerContent(L)); }

void Press(QWidget* W, int Key, const QString& Text = QString()) {
  SendKey(W, QEvent::KeyPress, Key, Qt::NoModifier, Text);
  SendKey(W, QEvent::KeyRelease, Key, Qt::NoModifier, Text);
}

// A click on a row of a list, as Qt delivers it to the list's viewport.
void ClickRow(QListWidget* L, int Row) {
  // The rectangle is already in viewport coordinates, so no frame offset is added as Local does
  // for the probe.
  QPointF At = L->visualItemRect(L->item(Row)).center();
  QWidget* V = L->viewport();
  SendMouse(V, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, At);
  SendMouse(V, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, At);
}

struct PopupWindow {
  TForm Form;
  TPopupListBox* Popup;
  std::vector<std::string> Answers;
  PopupWindow() : Popup(new TPopupListBox(&Form)) {
    Form.SetBounds(100, 100, 300, 200);
    Form.Show();
    Application()->ProcessMessages();
    Popup->GetItems()->SetCommaText("red,green,blue,black");
    Popup->SetWidth(80);
    Popup->OnAccept = [this](TPopupListBox* P, int32_t Index) {
      Answers.push_back("accept " + P->GetItems()->Get(Index));
    };
    Popup->OnCancel = [this](TPopupListBox*) { Answers.push_back("cancel"); };
  }
  void Open() {
    // Four items but room for three rows, so the height has to follow the rows and not the items.
    Popup->Popup({150, 160}, 3);
    Application()->ProcessMessages();
  }
};
} // namespace

TEST(ListBox, KeysAndClicksChooseItemsAndFireOnClick) {
  TForm Form;
  auto* L = new TListBox(&Form);
  L->GetItems()->SetCommaText("one,two,three");
  // Chosen before the list has a window; the index has to carry over when the window is made.
  L->SetItemIndex(1);
  L->SetParent(&Form);
  Form.Show();
  Application()->ProcessMessages();
  ASSERT_NE(ListOf(L), nullptr);
  EXPECT_EQ(L->GetItemIndex(), 1);
  int Clicks = 0;
  L->OnClick = [&](TObject*) { ++Clicks; };
  Press(ListOf(L), Qt::Key_Down);
  EXPECT_EQ(L->GetItemIndex(), 2);
  L->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_HOME) Key = 0;
  };
  Press(ListOf(L), Qt::Key_Home);
  // The handler set the key to 0, so the list never moved to the first item and no click was
  // counted.
  EXPECT_EQ(L->GetItemIndex(), 2);
  L->Perform(WM_CHAR, 'o'); // the search by the first letter
  EXPECT_EQ(L->GetItemIndex(), 0);
  ClickRow(ListOf(L), 1);
  EXPECT_EQ(L->GetItemIndex(), 1);
  // The Down key, the typed letter and the mouse click make three; the swallowed Home adds none.
  EXPECT_EQ(Clicks, 3);
  L->SetItemIndex(0); // by code: no click
  EXPECT_EQ(Clicks, 3);
  L->SetItemHeight(20);
  // With rows of 20 pixels, Y = 25 falls into the second row, 25 / 20 = 1.
  EXPECT_EQ(L->ItemAtPos({5, 25}), 1);
  L->GetItems()->Delete(0);
  EXPECT_EQ(L->GetItems()->Count(), 2);
}

TEST(ListBox, ThePopupListAcceptsWithEnterOrAClickAndCancelsOtherwise) {
  PopupWindow W;
  W.Open();
  ASSERT_TRUE(W.Popup->IsOpen());
  QListWidget* L = ListOf(W.Popup);
  ASSERT_NE(L, nullptr);
  // The list sits directly in a top-level window of its own, so the form's edges do not cut it
  // off.
  EXPECT_TRUE(L->window() == L->parentWidget() && L->window()->isWindow());
  EXPECT_EQ(W.Popup->GetHeight(), 3 * W.Popup->GetItemHeight() + 2);
  EXPECT_EQ(L->window()->geometry().topLeft(), QPoint(150, 160));
  Press(L, Qt::Key_Down);
  Press(L, Qt::Key_Return, "\r");
  EXPECT_FALSE(W.Popup->IsOpen());
  EXPECT_FALSE(W.Popup->GetVisible());
  Press(L, Qt::Key_Return, "\r"); // closed: no second answer
  // The list opens on "red", so one Down leads to "green".
  EXPECT_EQ(W.Answers, (std::vector<std::string>{"accept green"}));

  W.Answers.clear();
  W.Open();
  Press(ListOf(W.Popup), Qt::Key_Down);
  Press(ListOf(W.Popup), Qt::Key_Escape, "\x1b");
  W.Open();
  ClickRow(ListOf(W.Popup), 3);
  // Escape reports no item although Down had moved the choice. The click on row 3 takes the fourth
  // item.
  EXPECT_EQ(W.Answers, (std::vector<std::string>{"cancel", "accept black"}));

  // Losing the focus closes without a change.
  W.Answers.clear();
  W.Open();
  QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(ListOf(W.Popup), &Out);
  EXPECT_EQ(W.Answers, (std::vector<std::string>{"cancel"}));
}

TEST(ListBox, TheOwnerMayFreeThePopupWhenItAnswers) {
  TForm Form;
  Form.Show();
  auto* Popup = new TPopupListBox(&Form);
  Popup->GetItems()->SetCommaText("a,b");
  bool Accepted = false;
  Popup->OnAccept = [&](TPopupListBox* P, int32_t) {
    // Set before the delete, because deleting the popup also destroys its OnAccept member, to
    // which this lambda belongs.
    Accepted = true;
    delete P;
  };
  Popup->Popup({10, 10}, 8);
  Application()->ProcessMessages();
  ClickRow(ListOf(Popup), 1);
  // Events still waiting are handled after the popup is gone, so none of them may reach it.
  Application()->ProcessMessages();
  EXPECT_TRUE(Accepted);
}
