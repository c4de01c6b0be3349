// The data kinds of the grid's own unit under real mouse and key events: check boxes,
// the combo cell's list and the two button cells, each with the gesture that works it
// and with editing not allowed.
#include "../control/GridForm.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/CellEditors.h"
#include "grid/control/VkEditor.h"
#include "grid/model/CellClassManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orvi;
using namespace orvi::test;

namespace {

// A form whose cell (1, 1) is of a given kind, 90 x 30 pixels, and current.
struct KindForm : GridForm {
  // Created with Form as its owner, so this pointer is only borrowed and nothing here deletes it.
  // The base class is built first, so Form exists by the time it is passed.
  TVkComboBox* List;
  int Clicks = 0;
  explicit KindForm(TClass Kind) : List(new TVkComboBox(&Form)) {
    List->GetItems()->SetCommaText("apple,banana,cherry");
    Grid->SetColWidths(1, 90);
    Grid->SetRowHeights(1, 30);
    Grid->GetCellClassManager()->SetItem(1, 1, Kind);
    // The handler holds this form's address, so a KindForm must stay where it was built. For cells
    // other than (1, 1) it leaves Control as the grid passed it.
    Grid->OnGetCellEditor = [this](TObject*, TPoint C, TWinControl*& Control) {
      if (C == TPoint(1, 1)) Control = List;
    };
    // Counts a button click on whichever cell raises it; the column and row are ignored.
    Grid->OnCellButtonClick = [this](TObject*, int32_t, int32_t) { ++Clicks; };
    Focus();
  }
  // Looked up on each call instead of being kept, so a check reads the cell the grid holds at that
  // moment.
  TQdCell* Cell() const { return Grid->GetCells(1, 1); }
  // Integer division: edges 10 and 100 give 55.
  TPoint Middle(TRect R) const { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  TPoint BoxCentre() const { return Middle(Cell()->GetViewRect()); }
  TPoint ButtonCentre() const {
    // The cast is unchecked, so this may be called only when Kind is a combo or button kind; check
    // box rows use BoxCentre.
    return Middle(static_cast<TVkCustomComboCell*>(Cell())->ViewButtonRect());
  }
  // The middle of the cell's text area, left of any button.
  TPoint TextArea() const {
    TRect V = Cell()->GetViewRect();
    return {V.Left + 10, (V.Top + V.Bottom) / 2};
  }
  void Click(TPoint P) const {
    Press(P);
    Release(P);
  }
  bool Editing() const { return Grid->GetEditing(); }
};

// One row of the table. Setup, Gesture and Check run in that order on a form built for the row
// alone. A Gesture holds expectations of its own where a state exists only halfway, such as
// between press and release.
struct Case {
  const char* Name;
  TClass Kind;
  std::function<void(KindForm&)> Setup;
  std::function<void(KindForm&)> Gesture;
  std::function<void(KindForm&)> Check;
};

void NotEditable(KindForm& F) { F.Grid->SetAllowEdit(false); }

// The expected text is captured by value because the returned check runs long after this call has
// ended.
auto TextIs(std::string Expected) {
  return [Expected](KindForm& F) { EXPECT_EQ(F.Cell()->GetText(), Expected); };
}

// Unchecked casts: the caller has to know the kind under test. The loop over the cases compares
// ClassType before a row can reach them.
TVkProCheckBoxCell* Box(KindForm& F) { return static_cast<TVkProCheckBoxCell*>(F.Cell()); }
TVkCustomBtnCell* Btn(KindForm& F) { return static_cast<TVkCustomBtnCell*>(F.Cell()); }

} // namespace

TEST(VkcellsInput, EachKindAnswersItsGesture) {
  const TClass Check = TVkCheckBoxCell::StaticClass();
  const TClass Combo = TVkComboCell::StaticClass();
  const TClass Ellipsis = TVkEllipsisBtnCell::StaticClass();
  const TClass DropDown = TVkDropDownBtnCell::StaticClass();
  auto Nothing = [](KindForm&) {};
  Case Cases[] = {
      {"check box: a click in the box ticks it", Check, Nothing,
       [](KindForm& F) { F.Click(F.BoxCentre()); }, TextIs("True")},
      {"check box: a second click clears it", Check, Nothing,
       [](KindForm& F) {
         // The text goes from empty to "True" to "False"; clearing does not bring the empty text
         // back.
         F.Click(F.BoxCentre());
         F.Click(F.BoxCentre());
       },
       TextIs("False")},
      {"check box: Space ticks it", Check, Nothing,
       [](KindForm& F) { F.Key(Qt::Key_Space, {}, " "); }, TextIs("True")},
      {"check box: a mark shown for False toggles the same value", Check,
       [](KindForm& F) { Box(F)->SetShowMarkWhenFalse(true); },
       [](KindForm& F) {
         // Three toggles, mixing key and mouse: empty to "True", to "False", to "True".
         F.Key(Qt::Key_Space, {}, " ");
         F.Click(F.BoxCentre());
         F.Key(Qt::Key_Space, {}, " ");
       },
       TextIs("True")},
      {"check box: the click that makes it current only selects it", Check,
       [](KindForm& F) {
         // Moves the current cell off (1, 1), which the form's set-up made current.
         F.Grid->GetSelection()->SetCurrent({2, 2});
       },
       [](KindForm& F) { F.Click(F.BoxCentre()); },
       [](KindForm& F) {
         // Still empty, not "False": the click did not toggle at all.
         EXPECT_EQ(F.Cell()->GetText(), "");
         EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(1, 1));
       }},
      {"check box: not editable, click and Space change nothing", Check, NotEditable,
       [](KindForm& F) {
         // If both gestures worked they would end at "False", so expecting an empty text also
         // catches two toggles in a row.
         F.Click(F.BoxCentre());
         F.Key(Qt::Key_Space, {}, " ");
       },
       TextIs("")},
      {"combo: the button drops the editor's list", Combo,
       [](KindForm& F) { F.Cell()->SetText("apple"); },
       [](KindForm& F) { F.Press(F.ButtonCentre()); },
       [](KindForm& F) {
         EXPECT_TRUE(F.Editing());
         EXPECT_TRUE(F.List->GetDroppedDown());
         EXPECT_EQ(F.List->GetText(), "apple");
         // The gesture ends with the list open, so it is closed before the form is destroyed.
         F.List->SetDroppedDown(false);
       }},
      {"combo: Alt+Down drops the list, Down and Enter accept the next item", Combo,
       [](KindForm& F) { F.Cell()->SetText("apple"); },
       [](KindForm& F) {
         F.Key(Qt::Key_Down, Qt::AltModifier);
         EXPECT_TRUE(F.List->GetDroppedDown());
         // With the list dropped, Down moves from "apple" to "banana" inside it, not to the cell
         // below.
         F.Key(Qt::Key_Down);
         F.Key(Qt::Key_Return, {}, "\r");
       },
       [](KindForm& F) {
         EXPECT_FALSE(F.List->GetDroppedDown());
         EXPECT_EQ(F.Cell()->GetText(), "banana");
         // Enter is used up by accepting the item; the current cell does not move on.
         EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(1, 1));
       }},
      {"combo: the button of a cell that is not current makes it current and drops", Combo,
       [](KindForm& F) {
         F.Grid->GetSelection()->SetCurrent({2, 2});
       },
       [](KindForm& F) { F.Press(F.ButtonCentre()); },
       [](KindForm& F) {
         EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(1, 1));
         EXPECT_TRUE(F.List->GetDroppedDown());
         F.List->SetDroppedDown(false);
       }},
      {"combo: Alt+Up drops the list too, plain Down moves the current cell", Combo, Nothing,
       [](KindForm& F) {
         F.Key(Qt::Key_Up, Qt::AltModifier);
         EXPECT_TRUE(F.List->GetDroppedDown());
         // Closing the list leaves the editor open, so Escape has to follow before Down can reach
         // the grid and move from row 1 to row 2.
         F.List->SetDroppedDown(false);
         F.Key(Qt::Key_Escape, {}, "\x1b"); // the editor closes
         F.Key(Qt::Key_Down);
       },
       [](KindForm& F) {
         EXPECT_FALSE(F.Editing());
         EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(1, 2));
       }},
      {"combo: Escape closes the list and keeps the value", Combo,
       [](KindForm& F) { F.Cell()->SetText("apple"); },
       [](KindForm& F) {
         F.Press(F.ButtonCentre());
         // Moves the list off "apple", so that Escape has a different choice to discard.
         F.Key(Qt::Key_Down);
         F.Key(Qt::Key_Escape, {}, "\x1b");
       },
       [](KindForm& F) {
         EXPECT_FALSE(F.List->GetDroppedDown());
         EXPECT_EQ(F.Cell()->GetText(), "apple");
       }},
      {"combo: not editable, the button opens nothing", Combo, NotEditable,
       [](KindForm& F) { F.Press(F.ButtonCentre()); },
       [](KindForm& F) {
         EXPECT_FALSE(F.Editing());
         EXPECT_FALSE(F.List->GetDroppedDown());
       }},
      {"ellipsis: nothing at the press, a click at the release", Ellipsis, Nothing,
       [](KindForm& F) {
         F.Press(F.ButtonCentre());
         EXPECT_EQ(F.Clicks, 0);
         // Pressed is read here because it holds only while the button is down.
         EXPECT_TRUE(Btn(F)->GetPressed());
         F.Release(F.ButtonCentre());
       },
       [](KindForm& F) {
         EXPECT_EQ(F.Clicks, 1);
         EXPECT_FALSE(Btn(F)->GetPressed());
         EXPECT_FALSE(Btn(F)->GetTracking());
       }},
      {"ellipsis: released away from the button, no click", Ellipsis, Nothing,
       [](KindForm& F) {
         F.Press(F.ButtonCentre());
         // Separates the two states: Pressed drops as soon as the pointer leaves the button, while
         // Tracking lasts until the release.
         F.DragTo(F.TextArea());
         EXPECT_FALSE(Btn(F)->GetPressed());
         EXPECT_TRUE(Btn(F)->GetTracking());
         F.Release(F.TextArea());
       },
       [](KindForm& F) {
         EXPECT_EQ(F.Clicks, 0);
         // The drag across the cell must not have begun a range selection.
         EXPECT_FALSE(F.Grid->GetSelection()->GetSelecting());
       }},
      {"ellipsis: a press on a cell that is not current makes it current", Ellipsis,
       [](KindForm& F) {
         F.Grid->GetSelection()->SetCurrent({2, 2});
       },
       [](KindForm& F) { F.Click(F.ButtonCentre()); },
       [](KindForm& F) {
         // One click both selects the cell and works the button, unlike the check box, where the
         // first click only selects.
         EXPECT_EQ(F.Clicks, 1);
         EXPECT_EQ(F.Grid->GetSelection()->GetCurrent(), TPoint(1, 1));
       }},
      {"drop-down: the click comes at the press", DropDown, Nothing,
       [](KindForm& F) {
         F.Press(F.ButtonCentre());
         EXPECT_EQ(F.Clicks, 1);
         EXPECT_TRUE(Btn(F)->GetPressed());
         F.Release(F.ButtonCentre());
       },
       [](KindForm& F) {
         // Counted again after the release, which must not add a second click.
         EXPECT_EQ(F.Clicks, 1);
         EXPECT_FALSE(Btn(F)->GetPressed());
       }},
      {"drop-down: not editable, no click", DropDown, NotEditable,
       [](KindForm& F) { F.Click(F.ButtonCentre()); }, [](KindForm& F) { EXPECT_EQ(F.Clicks, 0); }},
      {"ellipsis: a press beside the button starts no click", Ellipsis, Nothing,
       [](KindForm& F) { F.Click(F.TextArea()); }, [](KindForm& F) { EXPECT_EQ(F.Clicks, 0); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new form for each row, so no text, selection or open editor carries over.
    KindForm F(C.Kind);
    // A failure here ends the whole test, not just the row, since the casts in the rows rely on
    // the kind.
    ASSERT_EQ(F.Cell()->ClassType(), C.Kind);
    C.Setup(F);
    C.Gesture(F);
    C.Check(F);
  }
}

TEST(VkcellsInput, AnEditOpenOnAButtonCellIsSavedBeforeTheButtonActs) {
  KindForm F(TVkEllipsisBtnCell::StaticClass());
  std::string Seen;
  // Drops the form's handler, so that the combo box is not offered as this cell's editor.
  F.Grid->OnGetCellEditor = nullptr;
  // Replaces the counting handler, so Clicks stays 0 here; Seen keeps the cell's text as it was
  // when the click arrived.
  F.Grid->OnCellButtonClick = [&](TObject*, int32_t, int32_t) { Seen = F.Cell()->GetText(); };
  F.Type("abc");
  ASSERT_TRUE(F.Editing());
  // The editor leaves the button uncovered.
  TRect Editor = F.Grid->GetEditorHost()->BoundsRect();
  EXPECT_LE(Editor.Right, static_cast<TVkCustomComboCell*>(F.Cell())->ViewButtonRect().Left);
  F.Click(F.ButtonCentre());
  EXPECT_FALSE(F.Editing());
  // Had the click come before the save, Seen would hold the cell's earlier, empty text.
  EXPECT_EQ(Seen, "abc");
}
