// The in-place edit's life cycle with a stand-in edit control that speaks the grid's
// editor notifications: showing over the cell, loading, saving through OnCompleteEdit,
// refusing, cancelling, following the cell off screen, and borrowed editors.
#include "GridForm.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/VkEditor.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvi::test {
namespace {

// An edit control in miniature: it keeps its text, takes typed characters, and answers
// the grid's load, save, text and select-all requests.
class TTextEditor : public TWinControl {
public:
  using TWinControl::TWinControl;
  // What the editor holds at the moment; it reaches the cell when GM_SAVECELL arrives. Tests often
  // set it directly in place of typing.
  std::string Text;
  bool AllSelected = false;
  // The cell last announced by GM_SETCELL, null once the edit has ended; the editor doesn't own
  // it.
  TQdCell* Cell = nullptr;
  int Loads = 0;

  // Cell requests carry the cell in Object, text requests a pointer to a std::string in LParam.
  // Handled messages return at once, and the rest go to the base class.
  void WndProc(TMessage& M) override {
    switch (M.Msg) {
    case GM_SETCELL:
      Cell = static_cast<TQdCell*>(M.Object);
      return;
    case GM_LOADCELL:
      Text = static_cast<TQdCell*>(M.Object)->GetEditText();
      ++Loads;
      return;
    case GM_SAVECELL:
      static_cast<TQdCell*>(M.Object)->SetEditText(Text);
      return;
    case GM_GETEDITTEXT:
      *reinterpret_cast<std::string*>(M.LParam) = Text;
      // Tells the sender that the string was filled in.
      M.Result = 1;
      return;
    case GM_SETEDITTEXT:
      Text = *reinterpret_cast<std::string*>(M.LParam);
      return;
    case GM_SELECTALL:
      AllSelected = true;
      return;
    case WM_CHAR:
      // With "before" selected as a whole, typing a gives "a", and b then gives "ab", because the
      // first character clears the selection mark.
      if (AllSelected) Text.clear();
      AllSelected = false;
      Text += static_cast<char>(M.WParam);
      return;
    default:
      TWinControl::WndProc(M);
    }
  }

protected:
  void CreateParams(TCreateParams& P) override {
    TWinControl::CreateParams(P);
    P.Style |= WS_TABSTOP;
  }
};

// Each test gets a fresh form, grid and default editor. The handlers log their calls in Events, so
// a test can check their order as well as the resulting texts.
struct EditingFixture : ::testing::Test {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TTextEditor* Editor = new TTextEditor(&F.Form);
  std::vector<std::string> Events;
  // The answer OnCompleteEdit gives; it is read at each call, so a test can refuse one attempt and
  // accept the next.
  bool Allow = true;

  EditingFixture() {
    G.SetColCount(6);
    // Enough rows to scroll an edited cell near the top out of view.
    G.SetRowCount(200);
    G.SetDefaultEditor(Editor);
    G.OnShowEditor = [this](TObject*) { Events.push_back("show"); };
    G.OnHideEditor = [this](TObject*) { Events.push_back("hide"); };
    G.OnCompleteEdit = [this](TObject*, TPoint C, std::string& Text, bool& A) {
      // Logged before the answer is given, so refused attempts appear in Events too.
      Events.push_back("complete " + std::to_string(C.X) + "," + std::to_string(C.Y) + " " + Text);
      A = Allow;
    };
  }
  TVkEditor* Host() const { return G.GetEditorHost(); }
  // The cell becomes the active one, as the selection makes it when it turns current.
  void Activate(int32_t Col, int32_t Row) {
    G.GetSelection()->SetCurrent({Col, Row});
    G.ActivateCell(G.GetCells(Col, Row));
  }
  TRect CellRect(int32_t Col, int32_t Row) const {
    TRect View;
    // The range's right and bottom are exclusive: {2, 3, 3, 4} covers just cell (2, 3).
    G.CalcView({Col, Row, Col + 1, Row + 1}, View);
    return View;
  }
};

TEST_F(EditingFixture, TheDefaultDataCellEditsInPlace) {
  EXPECT_TRUE(G.GetCells(1, 1)->InheritsFrom(TVkProEditCell::StaticClass()));
}

TEST_F(EditingFixture, ShowLoadsTheCellOverItAndHideSavesThroughCompleteEdit) {
  G.SetTexts(2, 3, "12.5");
  Activate(2, 3);
  G.SetEditing(true);
  ASSERT_TRUE(G.GetEditing());
  EXPECT_EQ(Editor->Text, "12.5");
  EXPECT_EQ(Editor->Cell, G.GetCells(2, 3));
  EXPECT_EQ(Editor->GetParent(), Host());
  EXPECT_TRUE(Host()->GetVisible());
  EXPECT_EQ(Host()->BoundsRect(), CellRect(2, 3));
  // The editor is a child of the host, so its bounds start at 0, 0 and fill the host, which itself
  // lies over the cell.
  EXPECT_EQ(Editor->BoundsRect(), TRect(0, 0, Host()->GetWidth(), Host()->GetHeight()));

  Editor->Text = "42";
  G.SetEditing(false);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_FALSE(Host()->GetVisible());
  EXPECT_EQ(Editor->Cell, nullptr);
  EXPECT_TRUE(G.GetCells(2, 3)->IsNumberValue());
  EXPECT_EQ(G.GetTexts(2, 3), "42");
  // The text is offered for saving before the editor hides, because a refusal must still be able
  // to keep it open.
  EXPECT_EQ(Events, (std::vector<std::string>{"show", "complete 2,3 42", "hide"}));
}

TEST_F(EditingFixture, ARefusedTextKeepsTheEditorOpenUntilAccepted) {
  G.SetTexts(1, 1, "old");
  Activate(1, 1);
  G.SetEditing(true);
  Editor->Text = "new";
  Allow = false;
  G.SetEditing(false);
  EXPECT_TRUE(G.GetEditing());
  EXPECT_TRUE(Host()->GetHideRefused());
  EXPECT_TRUE(Host()->GetVisible());
  EXPECT_EQ(G.GetTexts(1, 1), "old");

  Allow = true;
  // The editor still holds "new" after the refusal, so the second attempt saves it without
  // retyping.
  G.SetEditing(false);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(G.GetTexts(1, 1), "new");
}

TEST_F(EditingFixture, AFailingCompleteEditLeavesTheEditorReadyToHide) {
  G.SetTexts(1, 1, "old");
  Activate(1, 1);
  G.SetEditing(true);
  Editor->Text = "new";
  G.OnCompleteEdit = [](TObject*, TPoint, std::string&, bool&) { throw Exception("refused"); };
  EXPECT_THROW(G.SetEditing(false), Exception);
  EXPECT_TRUE(Host()->GetVisible());
  EXPECT_EQ(G.GetTexts(1, 1), "old");

  G.OnCompleteEdit = nullptr;
  // The hide that threw must leave nothing behind that blocks this one.
  Host()->HideEditor(true, false);
  EXPECT_FALSE(Host()->GetVisible());
  EXPECT_EQ(G.GetTexts(1, 1), "new");
}

TEST_F(EditingFixture, CompleteEditMayRewriteTheText) {
  // Replaces the fixture's handler. The flag is left alone, and the edit is still accepted.
  G.OnCompleteEdit = [](TObject*, TPoint, std::string& Text, bool&) { Text = "<" + Text + ">"; };
  Activate(1, 1);
  G.SetEditing(true);
  Editor->Text = "x";
  G.SetEditing(false);
  EXPECT_EQ(G.GetTexts(1, 1), "<x>");
}

TEST_F(EditingFixture, CancelModeDropsTheEditWithoutSaving) {
  G.SetTexts(1, 1, "kept");
  Activate(1, 1);
  G.SetEditing(true);
  Editor->Text = "typed";
  G.CancelMode();
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(G.GetTexts(1, 1), "kept");
  // There is no "complete" entry, so the dropped text wasn't even offered to the handler.
  EXPECT_EQ(Events, (std::vector<std::string>{"show", "hide"}));
}

// The editor host hides while its cell is scrolled away; what was typed must still be
// saved when the edit ends there.
TEST_F(EditingFixture, AnEditScrolledOffScreenStillSaves) {
  Activate(1, 2);
  G.SetEditing(true);
  Editor->Text = "typed";
  G.SetTopRow(100);
  EXPECT_FALSE(Host()->GetVisible());
  // Hiding the host for scrolling does not end the edit.
  EXPECT_TRUE(G.GetEditing());
  G.SetTopRow(1);
  EXPECT_TRUE(Host()->GetVisible());
  EXPECT_EQ(Host()->BoundsRect(), CellRect(1, 2));
  // Coming back into view must not load the cell again, or its old content would replace what was
  // typed.
  EXPECT_EQ(Editor->Text, "typed");
  G.SetTopRow(100);
  G.SetEditing(false);
  EXPECT_EQ(G.GetTexts(1, 2), "typed");
}

TEST_F(EditingFixture, ABorrowedEditorGoesBackWhereItCameFrom) {
  auto* Own = new TTextEditor(&F.Form);
  Own->SetParent(&F.Form);
  G.OnGetCellEditor = [Own](TObject*, TPoint C, TWinControl*& Control) {
    // Leaves Control as it came for the other columns.
    if (C.X == 3) Control = Own;
  };
  Activate(3, 1);
  G.SetEditing(true);
  EXPECT_EQ(Own->GetParent(), Host());
  // The default editor isn't loaded when the event supplies another one.
  EXPECT_EQ(Editor->Loads, 0);
  Own->Text = "mine";
  G.SetEditing(false);
  // The editor had the form as its parent before the edit, and gets it back afterwards.
  EXPECT_EQ(Own->GetParent(), &F.Form);
  EXPECT_EQ(G.GetTexts(3, 1), "mine");
}

TEST_F(EditingFixture, AFreedEditorIsForgotten) {
  auto* Own = new TTextEditor(&F.Form);
  G.OnGetCellEditor = [Own](TObject*, TPoint, TWinControl*& Control) { Control = Own; };
  Activate(1, 1);
  G.SetEditing(true);
  delete Own;
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(Host()->GetEditControl(), nullptr);
  G.SetEditing(false);
  // The handler still holds the freed pointer, so it has to go before another edit starts.
  G.OnGetCellEditor = nullptr;
  G.SetEditing(true);
  EXPECT_EQ(Host()->GetEditControl(), Editor);
}

TEST_F(EditingFixture, AFreedCellEndsItsEdit) {
  Activate(1, 5);
  G.SetEditing(true);
  G.DeleteRow(5, 1);
  EXPECT_FALSE(G.GetEditing());
  // Deleting the row frees the cell, so the host and the editor must both let go of their pointers
  // to it.
  EXPECT_EQ(Host()->GetEditCell(), nullptr);
  EXPECT_EQ(Editor->Cell, nullptr);
}

TEST_F(EditingFixture, TypingStartsAnEditThatReplacesTheContent) {
  G.SetTexts(1, 1, "before");
  Activate(1, 1);
  F.Focus();
  // The first key opens the editor and must also arrive in it; the second adds to the text instead
  // of replacing it.
  F.Type("ab");
  EXPECT_TRUE(G.GetEditing());
  EXPECT_EQ(Editor->Text, "ab");
  G.SetEditing(false);
  EXPECT_EQ(G.GetTexts(1, 1), "ab");
}

TEST_F(EditingFixture, NoEditStartsWhereEditingIsNotAllowed) {
  struct Case {
    const char* Name;
    std::function<void(TOrviGrid&)> Forbid;
  };
  const Case Cases[] = {
      {"AllowEdit off", [](TOrviGrid& Grid) { Grid.SetAllowEdit(false); }},
      {"OnCellCanEdit refuses",
       [](TOrviGrid& Grid) { Grid.OnCellCanEdit = [](TObject*, TPoint, bool& A) { A = false; }; }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Both settings are reset for each case, as the grid is shared; otherwise AllowEdit, still off
    // from the first case, would hide a failure in the second.
    G.SetAllowEdit(true);
    G.OnCellCanEdit = nullptr;
    C.Forbid(G);
    Activate(1, 1);
    F.Focus();
    F.Type("z");
    EXPECT_FALSE(G.GetEditing());
    // Starting the edit directly has to be refused just as typing is.
    G.SetEditing(true);
    EXPECT_FALSE(G.GetEditing());
  }
}

TEST_F(EditingFixture, ClickingAnotherCellSavesUnlessRefused) {
  Activate(1, 1);
  G.SetEditing(true);
  Editor->Text = "abc";
  Allow = false;
  TRect Other = CellRect(2, 3);
  // Five pixels in from the corner, so that the click falls inside the cell and not on its edge.
  F.Press({Other.Left + 5, Other.Top + 5});
  F.Release({Other.Left + 5, Other.Top + 5});
  EXPECT_TRUE(G.GetEditing());
  // A refused save also keeps the edit on its old cell, although the click went to another.
  EXPECT_EQ(Host()->GetEditCell(), G.GetCells(1, 1));

  Allow = true;
  F.Press({Other.Left + 5, Other.Top + 5});
  F.Release({Other.Left + 5, Other.Top + 5});
  // The accepted click closes the editor and does not open one on the clicked cell.
  EXPECT_FALSE(G.GetEditing());
  EXPECT_EQ(G.GetTexts(1, 1), "abc");
}

// A merge that covers the edited cell closes its editor without saving: the typed text
// would otherwise land in a hidden cell, shown nowhere and lost by the next save.
TEST_F(EditingFixture, AMergeOverTheEditedCellClosesItsEditorUnsaved) {
  G.SetTexts(1, 2, "anchor");
  G.SetTexts(2, 3, "old");
  Activate(2, 3);
  G.SetEditing(true);
  ASSERT_TRUE(G.GetEditing());
  Editor->Text = "typed";
  // Covers columns 1 to 3 and rows 2 to 4, so (1, 2) is the anchor and the edited cell (2, 3)
  // becomes hidden.
  G.Merge(1, 2, 3, 4);
  EXPECT_FALSE(G.GetEditing());
  EXPECT_FALSE(Host()->GetVisible());
  // The edit is already over, so this call must add no late save to Events.
  G.SetEditing(false);
  EXPECT_EQ(Events, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(G.GetTexts(1, 2), "anchor");
  EXPECT_EQ(G.GetTexts(2, 3), "");
  EXPECT_EQ(G.GetUnions()->CheckConsistency(), "");
}

} // namespace
} // namespace orvi::test
