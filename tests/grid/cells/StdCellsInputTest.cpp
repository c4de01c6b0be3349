// The data cell kinds under real Qt input: one table of kind × gesture (radio clicks and
// digit keys, the combo's list dropped by its button and by the first Enter, accepted and
// cancelled, the ellipsis on release, the spin halves and Page Up/Down), and the same
// gestures changing nothing where the cell may not be edited.
#include "../control/GridForm.h"

#include "grid/cells/Qdstdcells.h"
#include "grid/model/CellClassManager.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Lists.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace orvi::test {
namespace {

constexpr int32_t KindCol = 2;
constexpr int32_t KindRow = 2;

struct KindsForm : GridForm {
  KindsForm() : GridForm(500, 400) {
    Grid->SetColWidths(KindCol, 120);
    Grid->SetRowHeights(KindRow, 60);
    Focus();
  }
  TQdCell* Cell() const { return Grid->GetCells(KindCol, KindRow); }
  TRect View() const { return Cell()->GetViewRect(); }
  void Click(TPoint P) const {
    Press(P);
    Release(P);
  }
  TRect ButtonView() const { return CellButtonRect(View()); }
  // A point in the upper or lower half of the cell's button.
  TPoint ButtonAt(bool Upper) const {
    TRect B = ButtonView();
    return {(B.Left + B.Right) / 2, Upper ? B.Top + 2 : B.Bottom - 3};
  }
  // The list drops only where the cell may be edited; false when it stayed closed so.
  bool Dropped() const {
    if (!Grid->GetAllowEdit()) {
      EXPECT_EQ(List(), nullptr);
      return false;
    }
    EXPECT_NE(List(), nullptr);
    return List() != nullptr;
  }
  QListWidget* List() const {
    auto* Combo = dynamic_cast<TQdComboBoxCell*>(Cell());
    TPopupListBox* Popup = Combo ? Combo->GetPopup() : nullptr;
    return Popup ? qobject_cast<QListWidget*>(PeerContent(Popup)) : nullptr;
  }
  void ListKey(int Key, const QString& Text) const {
    QWidget* L = List();
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(L, &Down);
  }
  // Makes the kind's cell current without a gesture of the kind.
  void Enter() const {
    Grid->GetSelection()->SetCurrent({KindCol, KindRow});
    Application()->ProcessMessages();
  }
};

struct TCase {
  const char* Name;
  TQdCellType Type;
  std::function<void(TQdCell&)> Setup;
  std::function<void(KindsForm&)> Gesture;
  std::string Expected;
  // The gesture may also leave the value alone when the cell may be edited.
  bool Changes = true;
};

void AddItems(TQdCell& C, int N) {
  for (int I = 0; I < N; ++I) C.AddItem("item " + std::to_string(I));
}

void SpinFrom(TQdCell& C, double V, float Increment, float Max = 3.4e38f) {
  auto& S = dynamic_cast<TQdNumberSpinCell&>(C);
  S.SetIncrement(Increment);
  S.SetMaxValue(Max);
  S.SetAsFloat(V);
}

const TCase Cases[] = {
    {"radio: a click at top + 45 of 60 px with 3 items picks item 2", cellRadioBox,
     [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Click({F.View().Left + 10, F.View().Top + 45});
     },
     "2"},
    {"radio: a click at the top picks item 0", cellRadioBox, [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Click({F.View().Left + 10, F.View().Top + 2});
     },
     "0"},
    {"radio: a click right of the button column picks nothing", cellRadioBox,
     [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Click({F.View().Left + 5 + 13 + 5 + 2, F.View().Top + 45});
     },
     "", false},
    {"radio: key 2 picks item 1", cellRadioBox, [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_2, Qt::NoModifier, "2");
     },
     "1"},
    {"radio: key 4 with 3 items does nothing", cellRadioBox,
     [](TQdCell& C) {
       AddItems(C, 3);
       C.SetAsInteger(1);
     },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_4, Qt::NoModifier, "4");
     },
     "1", false},
    {"check box: a click in the box ticks it", cellCheckBox, nullptr,
     [](KindsForm& F) {
       TRect Box = dynamic_cast<TQdCheckBoxCell*>(F.Cell())->BoxRect(F.View());
       F.Click({Box.Left + 6, Box.Top + 6});
     },
     "1"},
    {"check box: a click beside the box does nothing", cellCheckBox, nullptr,
     [](KindsForm& F) {
       F.Click({F.View().Left + 3, F.View().Top + 3});
     },
     "", false},
    {"check box: Space ticks it, twice unticks it", cellCheckBox, nullptr,
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_Space, Qt::NoModifier, " ");
       if (F.Grid->GetAllowEdit()) {
         EXPECT_EQ(F.Cell()->GetText(), "1");
       }
       F.Key(Qt::Key_Space, Qt::NoModifier, " ");
     },
     "0"},
    {"combo: the button drops the list, Enter in it accepts", cellComboBox,
     [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Click(F.ButtonAt(true));
       if (!F.Dropped()) return;
       EXPECT_EQ(F.List()->count(), 3);
       F.ListKey(Qt::Key_Down, {});
       F.ListKey(Qt::Key_Return, "\r");
       EXPECT_EQ(F.List(), nullptr);
     },
     "item 1"},
    {"combo: the first Enter drops the list, Escape leaves the value", cellComboBox,
     [](TQdCell& C) {
       AddItems(C, 3);
       C.SetText("item 2");
     },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_Return, Qt::NoModifier, "\r");
       if (!F.Dropped()) return;
       EXPECT_EQ(F.List()->currentRow(), 2); // the list opens at the cell's item
       EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(KindCol, KindRow)); // consumed
       F.ListKey(Qt::Key_Up, {});
       F.ListKey(Qt::Key_Escape, "\x1b");
       EXPECT_EQ(F.List(), nullptr);
     },
     "item 2", false},
    {"combo: a click on a list row accepts it", cellComboBox, [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Click(F.ButtonAt(false));
       if (!F.Dropped()) return;
       QListWidget* L = F.List();
       QPointF At = L->visualItemRect(L->item(2)).center();
       QMouseEvent P(QEvent::MouseButtonPress, At, L->viewport()->mapToGlobal(At), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
       QCoreApplication::sendEvent(L->viewport(), &P);
       QMouseEvent R(QEvent::MouseButtonRelease, At, L->viewport()->mapToGlobal(At), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
       QCoreApplication::sendEvent(L->viewport(), &R);
       EXPECT_EQ(F.List(), nullptr);
     },
     "item 2"},
    {"combo: an item accepted while the editor was open replaces the typed text", cellComboBox,
     [](TQdCell& C) { AddItems(C, 3); },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_F2);
       if (F.Grid->GetAllowEdit()) {
         ASSERT_TRUE(F.Grid->GetEditing());
         F.Grid->SetEditorText("typed");
       }
       F.Click(F.ButtonAt(true));
       if (!F.Dropped()) return;
       F.ListKey(Qt::Key_Down, {});
       F.ListKey(Qt::Key_Return, "\r");
       EXPECT_EQ(F.List(), nullptr);
       if (F.Grid->GetEditing()) F.Key(Qt::Key_Return, Qt::NoModifier, "\r");
     },
     "item 1"},
    {"ellipsis: the click comes on release, not on press", cellEllipsisBtn, nullptr,
     [](KindsForm& F) {
       int Clicks = 0;
       F.Grid->OnCellButtonClick = [&](TObject* Sender, int32_t Col, int32_t Row) {
         EXPECT_EQ(Sender, F.Cell());
         EXPECT_EQ(TPoint(Col, Row), TPoint(KindCol, KindRow));
         ++Clicks;
       };
       F.Press(F.ButtonAt(true));
       EXPECT_EQ(Clicks, 0);
       F.Release(F.ButtonAt(true));
       EXPECT_EQ(Clicks, 1);
       // Released away from the button: no click.
       F.Press(F.ButtonAt(true));
       F.DragTo({F.View().Left + 3, F.View().Top + 3});
       F.Release({F.View().Left + 3, F.View().Top + 3});
       EXPECT_EQ(Clicks, 1);
       F.Grid->OnCellButtonClick = nullptr;
       F.Cell()->SetText(std::to_string(Clicks));
     },
     "1", false},
    {"number spin: the upper half spins 9.9 up by 0.1 to exactly 10", cellNumberSpin,
     [](TQdCell& C) { SpinFrom(C, 9.9, 0.1f); }, [](KindsForm& F) { F.Click(F.ButtonAt(true)); },
     "10"},
    {"number spin: the lower half spins down", cellNumberSpin,
     [](TQdCell& C) { SpinFrom(C, 9.9, 0.1f); }, [](KindsForm& F) { F.Click(F.ButtonAt(false)); },
     "9.8"},
    {"number spin: Page Up at 9.5 with maximum 10 stores 10", cellNumberSpin,
     [](TQdCell& C) { SpinFrom(C, 9.5, 1.0f, 10.0f); },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_PageUp);
     },
     "10"},
    {"number spin: Page Down spins down and keeps the current row", cellNumberSpin,
     [](TQdCell& C) { SpinFrom(C, 3, 0.5f); },
     [](KindsForm& F) {
       F.Enter();
       F.Key(Qt::Key_PageDown);
       EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(KindCol, KindRow));
     },
     "2.5"},
};

TEST(StdCellsInput, KindTimesGesture) {
  for (bool Editable : {true, false}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Editable ? "" : " (AllowEdit off)"));
      KindsForm F;
      TQdCellTypeManager::SetColType(*F.Grid->GetCellClassManager(), KindCol, C.Type);
      TQdCell* Cell = F.Cell();
      ASSERT_EQ(Cell->ClassType(), TQdCellTypeManager::CellClass(C.Type));
      if (C.Setup) C.Setup(*Cell);
      std::string Before = Cell->GetText();
      F.Grid->SetAllowEdit(Editable);
      C.Gesture(F);
      if (Editable) {
        EXPECT_EQ(F.Cell()->GetText(), C.Expected);
      } else if (C.Changes) {
        EXPECT_EQ(F.Cell()->GetText(), Before);
      }
    }
  }
}

// Page Up while the editor is open spins what was typed, and the editor shows the result.
TEST(StdCellsInput, SpinningWhileEditingStartsFromTheTypedText) {
  KindsForm F;
  TQdCellTypeManager::SetColType(*F.Grid->GetCellClassManager(), KindCol, cellNumberSpin);
  F.Cell()->SetAsFloat(3);
  F.Enter();
  F.Key(Qt::Key_F2);
  ASSERT_TRUE(F.Grid->GetEditing());
  F.Grid->SetEditorText("7");
  F.Key(Qt::Key_PageUp);
  EXPECT_TRUE(F.Grid->GetEditing());
  EXPECT_EQ(F.Grid->GetEditorText(), "8");
  EXPECT_EQ(F.Cell()->GetAsFloat(), 8);
  EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(KindCol, KindRow));
}

// Without items of their own, list kinds show their data-grid column's, and the data
// grid may change what the list drops.
TEST(StdCellsInput, ListKindsFallBackOnTheColumnsItems) {
  TStringList Column;
  Column.SetCommaText("north,south");
  TQdDataCell::TDataGridLink Saved = TQdDataCell::DataGridLink;
  TQdDataCell::DataGridLink.ColumnItems = [&](TQdCustomGrid*, int32_t Col) -> const TStrings* {
    return Col == KindCol ? &Column : nullptr;
  };
  TQdDataCell::DataGridLink.GetCellItems = [](TQdCustomGrid*, int32_t, int32_t, TStrings& Items) {
    Items.Add("west");
  };
  struct Restore {
    TQdDataCell::TDataGridLink& Link;
    TQdDataCell::TDataGridLink Saved;
    ~Restore() { Link = Saved; }
  } Restored{TQdDataCell::DataGridLink, Saved};

  KindsForm F;
  TCellClassManager& M = *F.Grid->GetCellClassManager();
  TQdCellTypeManager::SetColType(M, KindCol, cellRadioBox);
  auto* Radio = dynamic_cast<TQdRadioBoxCell*>(F.Cell());
  EXPECT_TRUE(Radio->HasColumnItems());
  EXPECT_EQ(Radio->ShownItemCount(), 2);
  F.Click({F.View().Left + 10, F.View().Top + 45}); // rows of 30: the second
  EXPECT_EQ(Radio->GetText(), "1");
  Radio->AddItem("own"); // its own items come first
  EXPECT_EQ(Radio->ShownItemCount(), 1);
  EXPECT_EQ(Radio->ShownItem(0), "own");

  TQdCellTypeManager::SetColType(M, KindCol, cellComboBox);
  F.Click(F.ButtonAt(true));
  ASSERT_NE(F.List(), nullptr);
  ASSERT_EQ(F.List()->count(), 3);
  EXPECT_EQ(F.List()->item(2)->text().toStdString(), "west");
  F.ListKey(Qt::Key_End, {});
  F.ListKey(Qt::Key_Return, "\r");
  EXPECT_EQ(F.Cell()->GetText(), "west");
  // Another column has no items: only what the data grid adds.
  TQdCellTypeManager::SetCellType(M, KindCol + 1, KindRow, cellComboBox);
  EXPECT_FALSE(
      dynamic_cast<TQdDataCell*>(F.Grid->GetCells(KindCol + 1, KindRow))->HasColumnItems());
}

// A radio cell lower than its item count has rows of no height: a click selects nothing
// (it used to divide by zero). Below the last row of an uneven height the click picks
// the last item, not one beyond the list.
TEST(StdCellsInput, RadioRowsOfNoHeightAndTheUnevenRemainder) {
  EXPECT_EQ(TQdRadioBoxCell::ItemAt(1, 0, 2, 3), -1);
  EXPECT_EQ(TQdRadioBoxCell::ItemAt(60, 0, 61, 3), 2);
  EXPECT_EQ(TQdRadioBoxCell::ItemAt(45, 0, 60, 3), 2);
  EXPECT_EQ(TQdRadioBoxCell::ItemAt(10, 0, 60, 0), -1);

  KindsForm F;
  TQdCellTypeManager::SetColType(*F.Grid->GetCellClassManager(), KindCol, cellRadioBox);
  AddItems(*F.Cell(), 3);
  F.Grid->SetRowHeights(KindRow, 2);
  F.Click({F.View().Left + 10, F.View().Top + 1});
  EXPECT_EQ(F.Cell()->GetText(), "");
  F.Grid->SetRowHeights(KindRow, 62); // rows of 20, 2 pixels left over
  F.Click({F.View().Left + 10, F.View().Bottom - 1});
  EXPECT_EQ(F.Cell()->GetText(), "2");
}

// The base spinner steps the integer by one and stops at the 32-bit limits.
TEST(StdCellsInput, BaseSpinnerStopsAtTheIntegerLimits) {
  GridForm F;
  F.Grid->GetCellClassManager()->SetItem(1, 1, TQdBaseSpinCell::StaticClass());
  auto* S = dynamic_cast<TQdBaseSpinCell*>(F.Grid->GetCells(1, 1));
  ASSERT_NE(S, nullptr);
  S->SetText("41");
  S->SpinNumber(true);
  EXPECT_EQ(S->GetText(), "42");
  const int64_t Max = std::numeric_limits<int32_t>::max(),
                Min = std::numeric_limits<int32_t>::min();
  S->SetAsFloat(static_cast<double>(Max));
  S->SpinNumber(true);
  EXPECT_EQ(S->GetAsInteger(), Max);
  S->SpinNumber(false);
  EXPECT_EQ(S->GetAsInteger(), Max - 1);
  S->SetAsFloat(static_cast<double>(Min));
  S->SpinNumber(false);
  EXPECT_EQ(S->GetAsInteger(), Min);
  S->SetAsFloat(1e12); // beyond the limit already: the limit
  S->SpinNumber(true);
  EXPECT_EQ(S->GetAsInteger(), Max);
}

// The number spinner rounds to 8 decimals only where the scaled value fits an integer
// exactly; beyond that (about 9.2e10 overflowed before) the value is kept as it is.
TEST(StdCellsInput, NumberSpinnerRoundsOnlyWhereItCan) {
  EXPECT_EQ(TQdNumberSpinCell::RoundSpun(9.9 + 0.1f), 10.0);
  EXPECT_EQ(TQdNumberSpinCell::RoundSpun(0.1 + 0.2), 0.3);
  EXPECT_EQ(TQdNumberSpinCell::RoundSpun(1e11 + 0.5), 1e11 + 0.5);
  EXPECT_EQ(TQdNumberSpinCell::RoundSpun(-1e15), -1e15);
  EXPECT_EQ(TQdNumberSpinCell::RoundSpun(3e38), 3e38);

  GridForm F;
  TQdCellTypeManager::SetCellType(*F.Grid->GetCellClassManager(), 1, 1, cellNumberSpin);
  auto* S = dynamic_cast<TQdNumberSpinCell*>(F.Grid->GetCells(1, 1));
  ASSERT_NE(S, nullptr);
  S->SetAsFloat(1e12);
  S->SpinNumber(true);
  EXPECT_EQ(S->GetAsFloat(), 1e12 + 1);
  S->SetEditable(false); // a spinner that may not be edited keeps its value
  S->SpinNumber(true);
  EXPECT_EQ(S->GetAsFloat(), 1e12 + 1);
}

} // namespace
} // namespace orvi::test
