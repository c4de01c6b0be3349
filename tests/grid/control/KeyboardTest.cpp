// The grid driven by real key events: the key map's moves over merged ranges and hidden
// rows, extending, typing into cells with the built-in editor, saving with Enter,
// refusing, cancelling, and the editor's own use of the arrow keys.
#include "GridForm.h"

#include "grid/control/CellEditors.h"
#include "grid/control/VkEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi::test {
namespace {

struct KeyboardFixture : ::testing::Test {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();

  KeyboardFixture() {
    G.SetColCount(8);
    G.SetRowCount(30);
    G.Merge(2, 2, 3, 3);
    G.SetRowVisible(6, false);
    F.Focus();
  }
  void At(int32_t Col, int32_t Row) { S->SetCurrent({Col, Row}); }
  TPoint Current() const { return S->GetCurrent(); }
  TCustomEdit* Edit() const { return dynamic_cast<TCustomEdit*>(G.GetEditorHost()->GetEditControl()); }
};

TEST_F(KeyboardFixture, KeysMoveTheCurrentCellOverMergedRangesAndHiddenRows) {
  struct Case {
    const char* Name;
    TPoint From;
    int Key;
    Qt::KeyboardModifiers Mods;
    TPoint To;
  };
  const Case Cases[] = {
      {"right", {1, 1}, Qt::Key_Right, Qt::NoModifier, {2, 1}},
      {"right onto a merged range lands on its anchor", {1, 3}, Qt::Key_Right, Qt::NoModifier, {2, 2}},
      {"right out of a merged range leaves from its far edge", {2, 2}, Qt::Key_Right, Qt::NoModifier, {4, 2}},
      {"down out of a merged range", {2, 2}, Qt::Key_Down, Qt::NoModifier, {2, 4}},
      {"down skips a hidden row", {1, 5}, Qt::Key_Down, Qt::NoModifier, {1, 7}},
      {"up skips a hidden row", {1, 7}, Qt::Key_Up, Qt::NoModifier, {1, 5}},
      {"left stops at the first data column", {1, 4}, Qt::Key_Left, Qt::NoModifier, {1, 4}},
      {"up at the first data row stays", {4, 1}, Qt::Key_Up, Qt::NoModifier, {4, 1}},
      {"down at the last row stays", {4, 29}, Qt::Key_Down, Qt::NoModifier, {4, 29}},
      {"tab moves right", {4, 4}, Qt::Key_Tab, Qt::NoModifier, {5, 4}},
      {"tab at the last column wraps to the next row", {7, 4}, Qt::Key_Tab, Qt::NoModifier, {1, 5}},
      {"shift+tab moves left", {4, 4}, Qt::Key_Backtab, Qt::ShiftModifier, {3, 4}},
      {"enter moves down", {4, 4}, Qt::Key_Return, Qt::NoModifier, {4, 5}},
      {"shift+enter moves up", {4, 4}, Qt::Key_Return, Qt::ShiftModifier, {4, 3}},
      {"home goes to the first data column", {6, 9}, Qt::Key_Home, Qt::NoModifier, {1, 9}},
      {"end does nothing", {6, 9}, Qt::Key_End, Qt::NoModifier, {6, 9}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    At(C.From.X, C.From.Y);
    F.Key(C.Key, C.Mods);
    EXPECT_EQ(Current(), C.To);
  }
}

TEST_F(KeyboardFixture, EnterFollowsCurrentMoveDirAndOnMoveCurrentMayRedirect) {
  G.SetCurrentMoveDir(gdRight);
  At(4, 4);
  F.Key(Qt::Key_Return);
  EXPECT_EQ(Current(), TPoint(5, 4));
  std::vector<TGridDir> Dirs;
  G.OnMoveCurrent = [&](TObject*, TPoint& Target, TGridDir Dir) {
    Dirs.push_back(Dir);
    Target = {7, 20};
  };
  F.Key(Qt::Key_Down);
  EXPECT_EQ(Current(), TPoint(7, 20));
  EXPECT_EQ(Dirs, std::vector<TGridDir>{gdDown});
}

TEST_F(KeyboardFixture, ShiftExtendsOverWholeMergedRanges) {
  At(1, 2);
  F.Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(S->GetRange(), TRect(1, 2, 3, 3)); // grew over the merged range
  F.Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(S->GetEndSel(), TPoint(4, 2)); // the first column after it
  EXPECT_EQ(Current(), TPoint(1, 2));
  F.Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(S->GetEndSel(), TPoint(1, 2));
}

TEST_F(KeyboardFixture, PageDownMovesTheViewAndTheCurrentRowByAPage) {
  At(3, 1);
  int32_t Page = G.GetVisibleRowCount();
  F.Key(Qt::Key_PageDown);
  EXPECT_GT(G.GetTopRow(), 1);
  EXPECT_GE(Current().Y, 1 + Page - 1);
  F.Key(Qt::Key_PageDown);
  F.Key(Qt::Key_PageDown);
  EXPECT_EQ(Current().Y, 29); // stops at the last row
  F.Key(Qt::Key_PageUp);
  EXPECT_LT(Current().Y, 29);
}

TEST_F(KeyboardFixture, TypingThenEnterStoresThroughCompleteEditAndMoves) {
  std::vector<std::string> Completed;
  bool Allow = true;
  G.OnCompleteEdit = [&](TObject*, TPoint, std::string& Text, bool& A) {
    Completed.push_back(Text);
    A = Allow;
  };
  G.SetTexts(4, 4, "old");
  At(4, 4);
  F.Type("12.5");
  ASSERT_TRUE(G.GetEditing());
  F.Key(Qt::Key_Return);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_TRUE(G.GetCells(4, 4)->IsNumberValue());
  EXPECT_EQ(G.GetCells(4, 4)->GetAsFloat(), 12.5);
  EXPECT_EQ(Current(), TPoint(4, 5));

  // A refusal keeps the old value, the editor and the current cell.
  Allow = false;
  At(4, 4);
  F.Type("x");
  F.Key(Qt::Key_Return);
  EXPECT_TRUE(G.GetEditing());
  EXPECT_EQ(Current(), TPoint(4, 4));
  EXPECT_EQ(G.GetCells(4, 4)->GetAsFloat(), 12.5);
  EXPECT_EQ(Completed, (std::vector<std::string>{"12.5", "x"}));

  // Escape drops the edit.
  F.Key(Qt::Key_Escape);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(G.GetCells(4, 4)->GetAsFloat(), 12.5);
}

TEST_F(KeyboardFixture, TheWheelOverTheEditorScrollsTheGridAndKeepsTheEdit) {
  At(2, 1 + 3); // below the merged range, so the view may move by whole rows
  F.Type("7");
  ASSERT_TRUE(G.GetEditing());
  QWidget* Inner = QApplication::focusWidget();
  ASSERT_NE(Inner, nullptr);
  ASSERT_NE(Inner, F.Widget()); // the Qt line edit inside the editor
  int32_t Top = G.GetTopRow();
  // Qt hands a wheel turn the line edit does not use to the widget holding it (only a
  // turn from the window system travels up by itself; a sent one is redone here).
  auto Turn = [&](QWidget* To) {
    QPointF P(2, 2);
    QWheelEvent E(P, To->mapToGlobal(P), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(To, &E);
    return E.isAccepted();
  };
  ASSERT_FALSE(Turn(Inner));
  EXPECT_EQ(G.GetTopRow(), Top);
  EXPECT_TRUE(Turn(Inner->parentWidget()));
  EXPECT_GT(G.GetTopRow(), Top);
  EXPECT_TRUE(G.GetEditing());
  EXPECT_EQ(G.GetEditorHost()->GetEditText(), "7");
}

TEST_F(KeyboardFixture, ArrowsMoveTheCaretInsideTheEditorUntilItsEdge) {
  At(4, 4);
  F.Type("abc");
  ASSERT_TRUE(G.GetEditing());
  ASSERT_NE(Edit(), nullptr);
  F.Key(Qt::Key_Left);
  EXPECT_TRUE(G.GetEditing());
  EXPECT_EQ(Edit()->GetCaretPos(), 2);
  F.Key(Qt::Key_Right); // back at the end: the next Right leaves
  EXPECT_TRUE(G.GetEditing());
  F.Key(Qt::Key_Right);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(Current(), TPoint(5, 4));
  EXPECT_EQ(G.GetTexts(4, 4), "abc");
}

TEST_F(KeyboardFixture, AltEnterBreaksTheLineAndKeepsEditing) {
  At(4, 4);
  F.Type("ab");
  F.Key(Qt::Key_Return, Qt::AltModifier, "\r");
  EXPECT_TRUE(G.GetEditing());
  F.Type("cd");
  EXPECT_EQ(Edit()->GetText(), "ab\r\ncd");
  F.Key(Qt::Key_Return);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(G.GetCells(4, 4)->GetEditText().find("cd") != std::string::npos, true);
  EXPECT_EQ(Current(), TPoint(4, 5));
}

TEST_F(KeyboardFixture, F2OpensTheEditorOnTheContent) {
  G.SetTexts(4, 4, "keep me");
  At(4, 4);
  F.Key(Qt::Key_F2);
  ASSERT_TRUE(G.GetEditing());
  EXPECT_EQ(Edit()->GetText(), "keep me");
}

TEST_F(KeyboardFixture, KeysTheEditorRefusesBeepAndStayOut) {
  G.OnCanEditAcceptKey = [](TObject*, char32_t& Key, bool& Accept) { Accept = Key >= '0' && Key <= '9'; };
  At(4, 4);
  F.Type("1a2");
  EXPECT_EQ(Edit()->GetText(), "12");
}

TEST_F(KeyboardFixture, DeleteClearsTheSelectionOfAHugeGridWithoutFillingIt) {
  G.SetColCount(101);
  G.SetRowCount(1000001);
  for (int32_t I = 0; I < 1000; ++I) G.SetTexts(1 + I % 100, 1 + I * 997, "v");
  const TRect All(0, 0, G.GetColCount(), G.GetRowCount());
  size_t Before = G.GetCellTable()->CellsIn(All).size();
  S->SelectAll();
  F.Key(Qt::Key_Delete);
  std::vector<TQdCell*> After = G.GetCellTable()->CellsIn(All);
  EXPECT_LE(After.size(), Before); // no cell was made for an empty position
  for (TQdCell* Cell : After) {
    EXPECT_TRUE(Cell->GetRow() < 1 || Cell->GetCol() < 1 || Cell->IsEmpty());
  }
}

} // namespace
} // namespace orvi::test

namespace orvi::test {
namespace {

// A combo box given for one column edits like the built-in editor: it shows the cell's
// item, a picked item goes into the cell at once, and Tab still moves the current cell.
TEST_F(KeyboardFixture, AComboBoxEditsItsColumn) {
  auto* Combo = new TVkComboBox(&F.Form);
  Combo->GetItems()->SetCommaText("apple,banana,cherry");
  G.OnGetCellEditor = [Combo](TObject*, TPoint C, TWinControl*& Control) {
    if (C.X == 5) Control = Combo;
  };
  G.SetTexts(5, 4, "banana");
  At(5, 4);
  F.Key(Qt::Key_F2);
  ASSERT_TRUE(G.GetEditing());
  EXPECT_EQ(G.GetEditorHost()->GetEditControl(), Combo);
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  Combo->SetItemIndex(2); // picked from the list: the list changes, then says so
  Combo->UserSelected(2);
  EXPECT_EQ(G.GetTexts(5, 4), "cherry");
  F.Key(Qt::Key_Tab);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(Current(), TPoint(6, 4));
}

TEST_F(KeyboardFixture, ADoubleClickOnTheCurrentCellOpensTheEditorOnItsContent) {
  G.SetTexts(4, 4, "content");
  At(4, 4);
  TRect View;
  G.CalcView({4, 4, 5, 5}, View);
  TPoint P{View.Left + 10, View.Top + 5};
  F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P);
  F.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  F.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, P);
  F.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  ASSERT_TRUE(G.GetEditing());
  EXPECT_EQ(Edit()->GetText(), "content");
  EXPECT_EQ(Edit()->GetSelLength(), 0); // the click placed the caret instead of selecting all
}

} // namespace
} // namespace orvi::test
