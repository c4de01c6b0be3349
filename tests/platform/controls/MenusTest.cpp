// Menu items as a tree, and popup menus shown by Qt (offscreen): what the shown menu
// holds, real clicks on it, and changes and frees while it is shown or clicked.
#include "platform/controls/Menus.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace orvi;

namespace {

TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption, int32_t Tag = 0) {
  auto* Item = new TMenuItem;
  Item->SetCaption(Caption);
  Item->SetTag(Tag);
  Parent->Add(Item);
  return Item;
}

std::vector<std::string> Captions(const TMenuItem* Parent) {
  std::vector<std::string> C;
  for (int32_t I = 0; I < Parent->Count(); ++I) C.push_back(Parent->GetItems(I)->GetCaption());
  return C;
}

// The menu Qt shows now, or nullptr.
QMenu* ShownMenu() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* M = qobject_cast<QMenu*>(W); M && M->isVisible() && !M->parentWidget()) return M;
  return nullptr;
}

QAction* ActionNamed(QMenu* Menu, const QString& Text) {
  for (QAction* A : Menu->actions())
    if (A->text() == Text) return A;
  return nullptr;
}

std::vector<std::string> ShownTexts(QMenu* Menu) {
  std::vector<std::string> T;
  for (QAction* A : Menu->actions()) T.push_back(A->isSeparator() ? "-" : A->text().toStdString());
  return T;
}

// A press and release over an action, as the user clicks it.
void ClickAction(QMenu* Menu, QAction* Action) {
  QPoint At = Menu->actionGeometry(Action).center();
  QTest::mousePress(Menu, Qt::LeftButton, Qt::NoModifier, At);
  QTest::mouseRelease(Menu, Qt::LeftButton, Qt::NoModifier, At);
}

struct ShownMenuFixture : ::testing::Test {
  TForm Form;
  TPopupMenu* Menu = new TPopupMenu(&Form);
  std::vector<std::string> Clicked;
  void SetUp() override {
    Form.SetBounds(50, 50, 300, 200);
    Form.Show();
    Application()->ProcessMessages();
  }
  void TearDown() override {
    if (QMenu* M = ShownMenu()) M->hide();
    Application()->ProcessMessages();
  }
  TMenuItem* Add(TMenuItem* Parent, const std::string& Caption) {
    TMenuItem* Item = AddItem(Parent, Caption);
    Item->OnClick = [this, Item](TObject* Sender) {
      EXPECT_EQ(Sender, Item);
      Clicked.push_back(Item->GetCaption());
    };
    return Item;
  }
  QMenu* Pop(int32_t X = 120, int32_t Y = 90) {
    Menu->Popup(X, Y);
    Application()->ProcessMessages();
    return ShownMenu();
  }
};

} // namespace

TEST(MenuItem, SubItemsAreATreeThatOwnsItsItems) {
  TMenuItem Root;
  TMenuItem* A = AddItem(&Root, "A", 1);
  TMenuItem* B = AddItem(&Root, "B", 2);
  auto* C = new TMenuItem;
  C->SetCaption("C");
  Root.Insert(1, C);
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(C->GetParent(), &Root);
  EXPECT_EQ(Root.FindByTag(2), B);
  EXPECT_EQ(Root.FindByTag(7), nullptr);

  // Moving an item takes it out of its old place; within one parent the index is the
  // place among the others.
  A->Add(B);
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(B->GetParent(), A);
  Root.Insert(2, A->GetItems(0));
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"A", "C", "B"}));
  Root.Insert(2, A);
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"C", "A", "B"}));

  // Freeing an item takes it out of its parent; Delete frees.
  delete C;
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"A", "B"}));
  Root.Delete(0);
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"B"}));
  Root.Remove(B);
  EXPECT_EQ(Root.Count(), 0);
  EXPECT_EQ(B->GetParent(), nullptr);
  delete B;
}

TEST(MenuItem, BadPlacesRaiseAndChangeNothing) {
  TMenuItem Root;
  TMenuItem* A = AddItem(&Root, "A");
  TMenuItem* Sub = AddItem(A, "a1");
  EXPECT_THROW(Sub->Add(A), EMenuError);
  EXPECT_THROW(A->Add(A), EMenuError);
  EXPECT_THROW(Root.Insert(5, new TMenuItem(A)), EListError); // owned by A: freed with it
  EXPECT_THROW(Root.GetItems(1), EListError);
  EXPECT_EQ(Captions(&Root), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Captions(A), (std::vector<std::string>{"a1"}));
}

TEST(MenuItem, ItemsOwnedByAComponentGoWithWhicheverGoesFirst) {
  {
    // The menu frees its items; the owner then has nothing left to free.
    TForm Form;
    auto* Menu = new TPopupMenu(&Form);
    AddItem(Menu->GetItems(), "x")->Add(new TMenuItem(&Form));
    delete Menu;
    EXPECT_EQ(Form.ComponentCount(), 0);
  }
  // The owner frees an item still in the menu: the menu lets go of it.
  TPopupMenu Menu;
  auto* Owner = new TComponent;
  auto* Item = new TMenuItem(Owner);
  Menu.GetItems()->Add(Item);
  delete Owner;
  EXPECT_EQ(Menu.GetItems()->Count(), 0);
}

TEST(MenuItem, ClickFiresOnClickOnlyWhenEnabled) {
  TMenuItem Item;
  int Clicks = 0;
  Item.OnClick = [&](TObject*) { ++Clicks; };
  Item.Click();
  Item.SetEnabled(false);
  Item.Click();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ShownMenuFixture, PopupFiresOnPopupAndShowsTheItemsAtThePointWithoutWaiting) {
  Add(Menu->GetItems(), "升序");
  AddItem(Menu->GetItems(), "-");
  Add(Menu->GetItems(), "降序")->SetChecked(true);
  Add(Menu->GetItems(), "hidden")->SetVisible(false);
  TMenuItem* More = Add(Menu->GetItems(), "更多");
  Add(More, "inner");
  Add(Menu->GetItems(), "off")->SetEnabled(false);
  std::vector<TPoint> Popped;
  Menu->OnPopup = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Menu);
    Popped.push_back(Menu->GetPopupPoint());
    EXPECT_FALSE(Menu->IsShown()); // before the menu shows
  };

  QMenu* Shown = Pop(120, 90);
  ASSERT_NE(Shown, nullptr);
  EXPECT_EQ(Popped, (std::vector<TPoint>{{120, 90}}));
  EXPECT_TRUE(Menu->IsShown());
  EXPECT_EQ(Shown->pos(), QPoint(120, 90));
  EXPECT_EQ(ShownTexts(Shown), (std::vector<std::string>{"升序", "-", "降序", "更多", "off"}));
  EXPECT_TRUE(ActionNamed(Shown, "降序")->isChecked());
  EXPECT_FALSE(ActionNamed(Shown, "升序")->isCheckable());
  EXPECT_FALSE(ActionNamed(Shown, "off")->isEnabled());
  QMenu* Sub = ActionNamed(Shown, "更多")->menu();
  ASSERT_NE(Sub, nullptr);
  EXPECT_EQ(ShownTexts(Sub), (std::vector<std::string>{"inner"}));
  Menu->CloseUp();
  EXPECT_FALSE(Menu->IsShown());
}

TEST_F(ShownMenuFixture, ARealClickOnAnItemClicksItAndClosesTheMenu) {
  Add(Menu->GetItems(), "升序");
  Add(Menu->GetItems(), "降序");
  Add(Menu->GetItems(), "off")->SetEnabled(false);
  QMenu* Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  ClickAction(Shown, ActionNamed(Shown, "off"));
  EXPECT_TRUE(Clicked.empty());
  ClickAction(Shown, ActionNamed(Shown, "降序"));
  EXPECT_EQ(Clicked, (std::vector<std::string>{"降序"}));
  EXPECT_TRUE(test::WaitFor([&] { return !Menu->IsShown(); }));
  // Shown again, an action triggered through the widget does the same.
  Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  ActionNamed(Shown, "升序")->trigger();
  EXPECT_EQ(Clicked, (std::vector<std::string>{"降序", "升序"}));
}

TEST_F(ShownMenuFixture, AShownMenuFollowsItsItemsAndNeverReachesOneThatWent) {
  TMenuItem* A = Add(Menu->GetItems(), "A");
  Add(Menu->GetItems(), "B");
  QMenu* Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  QPointer<QAction> OldA = ActionNamed(Shown, "A");
  delete A;
  Add(Menu->GetItems(), "C")->SetCaption("C2");
  EXPECT_EQ(ShownTexts(Shown), (std::vector<std::string>{"B", "C2"}));
  if (OldA) OldA->trigger(); // an action of the old build, if Qt still has it
  EXPECT_TRUE(Clicked.empty());
  ActionNamed(Shown, "C2")->trigger();
  EXPECT_EQ(Clicked, (std::vector<std::string>{"C2"}));
}

TEST_F(ShownMenuFixture, AClickMayChangeTheItemsOrFreeTheMenu) {
  TMenuItem* A = Add(Menu->GetItems(), "A");
  A->OnClick = [&](TObject*) {
    A->SetCaption("A2");
    AddItem(Menu->GetItems(), "new");
  };
  QMenu* Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  ClickAction(Shown, ActionNamed(Shown, "A"));
  Application()->ProcessMessages();
  // The next popup shows the items as they are now, also one asked for by a click.
  TMenuItem* Again = AddItem(Menu->GetItems(), "again");
  Again->OnClick = [&](TObject*) { Menu->Popup(60, 70); };
  Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  ClickAction(Shown, ActionNamed(Shown, "again"));
  Application()->ProcessMessages();
  EXPECT_TRUE(Menu->IsShown());
  EXPECT_EQ(Menu->GetPopupPoint(), TPoint(60, 70));
  Menu->GetItems()->Remove(Again);
  delete Again;
  Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  EXPECT_EQ(ShownTexts(Shown), (std::vector<std::string>{"A2", "new"}));

  bool Freed = false;
  A->OnClick = [&](TObject*) {
    // The handler goes with the menu: only what lies outside it is used after.
    ShownMenuFixture* Self = this;
    bool* Done = &Freed;
    delete std::exchange(Self->Menu, nullptr);
    *Done = true;
  };
  ClickAction(Shown, ActionNamed(Shown, "A2"));
  EXPECT_TRUE(Freed);
  Application()->ProcessMessages(); // the Qt menu goes once its click is over
  EXPECT_EQ(ShownMenu(), nullptr);
}

TEST_F(ShownMenuFixture, AnErrorInAClickGoesToTheApplication) {
  Add(Menu->GetItems(), "A")->OnClick = [](TObject*) { throw Exception("失败"); };
  std::vector<std::string> Errors;
  Application()->OnException = [&](const std::exception& E) { Errors.push_back(E.what()); };
  QMenu* Shown = Pop();
  ASSERT_NE(Shown, nullptr);
  ClickAction(Shown, ActionNamed(Shown, "A"));
  Application()->OnException = nullptr;
  EXPECT_EQ(Errors, (std::vector<std::string>{"失败"}));
}
