/*
 * Drives a combo box by key events sent to its widget and by calls on the object, and compares
 * text, item index, dropped state and the order of events. ComboWindow shows a form with three
 * items and logs what the handlers hear, so a step that compares events starts from an empty log.
 * The last test uses a combo without a parent, which keeps its state but has no list to drop.
 */
#include "Probe.h"

#include "platform/controls/StdCtrls.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
// Form must stay declared before Combo, whose initialiser passes the form's address as owner.
struct ComboWindow {
  TForm Form;
  TComboBox* Combo;
  std::vector<std::string> Log;
  explicit ComboWindow(TComboBoxStyle Style) : Combo(new TComboBox(&Form)) {
    Form.SetBounds(100, 100, 300, 200);
    Combo->SetStyle(Style);
    Combo->GetItems()->SetCommaText("apple,banana,cherry");
    Combo->OnChange = [this](TObject*) { Log.push_back("change"); };
    Combo->OnSelect = [this](TObject*) { Log.push_back("select"); };
    Combo->OnDropDown = [this](TObject*) { Log.push_back("dropdown"); };
    Combo->OnCloseUp = [this](TObject*) { Log.push_back("closeup"); };
    Combo->SetParent(&Form);
    Combo->SetBounds(10, 10, 150, 24);
    Form.Show();
    Application()->ProcessMessages();
  }
  QWidget* Box() const { return PeerContent(Combo); }
  // Sends straight to the combo's widget, whatever has the focus; a test about real typing has to
  // check the focus itself.
  void Press(int Key, const QString& Text = QString(),
             Qt::KeyboardModifiers Mods = Qt::NoModifier) const {
    SendKey(Box(), QEvent::KeyPress, Key, Mods, Text);
    SendKey(Box(), QEvent::KeyRelease, Key, Mods, Text);
  }
};
} // namespace

TEST(ComboBox, KeysGoToTheDroppedListAndEnterPicksTheItem) {
  ComboWindow W(csDropDownList);
  ASSERT_NE(qobject_cast<QComboBox*>(W.Box()), nullptr);
  W.Combo->SetItemIndex(0);
  EXPECT_TRUE(W.Log.empty()); // changes by code are silent
  W.Combo->SetDroppedDown(true);
  EXPECT_TRUE(W.Combo->GetDroppedDown());
  std::vector<uint16_t> Keys;
  W.Combo->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { Keys.push_back(Key); };
  // From item 0 two Downs reach item 2 in the list, but nothing is picked until Enter, which logs
  // the closing before the change.
  W.Press(Qt::Key_Down);
  W.Press(Qt::Key_Down);
  W.Press(Qt::Key_Return, "\r");
  EXPECT_EQ(Keys, (std::vector<uint16_t>{VK_DOWN, VK_DOWN, VK_RETURN}));
  EXPECT_FALSE(W.Combo->GetDroppedDown());
  EXPECT_EQ(W.Combo->GetItemIndex(), 2);
  EXPECT_EQ(W.Combo->GetText(), "cherry");
  EXPECT_EQ(W.Log, (std::vector<std::string>{"dropdown", "closeup", "change", "select"}));

  // Escape closes the list without a change.
  W.Log.clear();
  W.Combo->SetDroppedDown(true);
  // Up moves to another row of the list; Escape drops that move, so the index stays 2.
  W.Press(Qt::Key_Up);
  W.Press(Qt::Key_Escape, "\x1b");
  EXPECT_FALSE(W.Combo->GetDroppedDown());
  EXPECT_EQ(W.Combo->GetItemIndex(), 2);
  EXPECT_EQ(W.Log, (std::vector<std::string>{"dropdown", "closeup"}));

  // A closed list: Up steps the item, unless a handler takes the key.
  W.Log.clear();
  W.Press(Qt::Key_Up);
  EXPECT_EQ(W.Combo->GetItemIndex(), 1);
  // A key set to 0 goes no further, so the log keeps just the pair from the first Up.
  W.Combo->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) { Key = 0; };
  W.Press(Qt::Key_Up);
  EXPECT_EQ(W.Combo->GetItemIndex(), 1);
  EXPECT_EQ(W.Log, (std::vector<std::string>{"change", "select"})); // stepping picks
}

TEST(ComboBox, TheEditPartTypesCompletesAndReportsItsCaret) {
  ComboWindow W(csDropDown);
  W.Combo->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(W.Combo->Focused());
  // Real keys go to the focused widget, which must be the one whose keys are routed.
  ASSERT_EQ(QApplication::focusWidget(), W.Box());
  W.Press(Qt::Key_B, "b");
  EXPECT_EQ(W.Combo->GetText(), "banana"); // completed from the items
  // The typed letter stays unselected and the added "anana" is selected, 5 characters from 1, so
  // further typing replaces it.
  EXPECT_EQ(W.Combo->GetSelStart(), 1);
  EXPECT_EQ(W.Combo->GetSelLength(), 5);
  // With completion on, "ch" would grow to "cherry"; as it stands it equals no item, hence index
  // -1.
  W.Combo->SetAutoComplete(false);
  W.Combo->SetText("");
  W.Combo->Perform(WM_CHAR, 'c');
  W.Combo->Perform(WM_CHAR, 'h');
  EXPECT_EQ(W.Combo->GetText(), "ch");
  EXPECT_EQ(W.Combo->GetItemIndex(), -1);
  EXPECT_EQ(W.Combo->GetSelStart(), 2); // the caret at the end
  W.Press(Qt::Key_Home);
  EXPECT_EQ(W.Combo->GetSelStart(), 0);
  W.Combo->SetItemIndex(1);
  EXPECT_EQ(W.Combo->GetText(), "banana");

  // Typing drops the list down when asked to.
  W.Combo->SetAutoDropDown(true);
  W.Combo->Perform(WM_CHAR, 'x');
  EXPECT_TRUE(W.Combo->GetDroppedDown());
  W.Combo->SetDroppedDown(false);
}

TEST(ComboBox, HeadlessTheObjectKeepsItemsIndexAndText) {
  TComboBox C;
  C.GetItems()->SetCommaText("one,two");
  C.SetItemIndex(1);
  EXPECT_EQ(C.GetText(), "two");
  // Setting the text looks for an equal item: "zero" has none and gives -1, "one" gives 0.
  C.SetText("zero");
  EXPECT_EQ(C.GetItemIndex(), -1);
  C.SetText("one");
  EXPECT_EQ(C.GetItemIndex(), 0);
  C.SetItemIndex(5);
  EXPECT_EQ(C.GetItemIndex(), -1);
  C.SetDroppedDown(true);
  EXPECT_FALSE(C.GetDroppedDown());
  C.SetStyle(csDropDownList);
  C.SetText("two");
  EXPECT_EQ(C.GetItemIndex(), 1);
  // In the list style the text can only be an item's, so an unknown one leaves it empty.
  C.SetText("none");
  EXPECT_EQ(C.GetText(), "");
}
