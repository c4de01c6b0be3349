/*
 * Tests that controls take their windows and inner editors from a replaceable set of creation
 * functions. Peers that live only in memory take the place of real ones, and the object that makes
 * them keeps a plain pointer to the latest of each kind, so a test can read or change a peer
 * behind its control's back. A scoped guard installs the factory and later restores the previous
 * one. Each test declares the recorder first, then the guard, then the form, so that the form and
 * its peers go before the factory they came from.
 */
#include "Probe.h"

#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

// A window that exists and does nothing.
struct QuietWindow : TControlPeer {
  void Invalidate(const TRect*) override {}
  void Update() override {}
  void SetBounds(const TRect&) override {}
  void SetVisible(bool) override {}
  void FontChanged() override {}
};

// An editor that only keeps its text and selection.
struct PlainEditor : TEditPeer {
  uint32_t Style;
  std::string Text;
  TEditSelection Sel;
  explicit PlainEditor(uint32_t AStyle) : Style(AStyle) {}
  std::string GetText() const override { return Text; }
  void SetText(const std::string& T) override { Text = T; }
  TEditSelection GetSelection() const override { return Sel; }
  void SetSelection(const TEditSelection& S) override { Sel = S; }
  // Start and Length count bytes of the UTF-8 text: with "abcd", Start 1 and Length 2, replacing
  // by "x" gives "axd". A Start beyond the end makes std::string throw. The selection itself is
  // left as it was.
  void ReplaceSelection(const std::string& T) override {
    Text.replace(static_cast<size_t>(Sel.Start), static_cast<size_t>(Sel.Length), T);
  }
  void SetReadOnly(bool) override {}
  void SetMaxLength(int32_t) override {}
  void SetMargins(int32_t, int32_t) override {}
  void SetLook(const TFont&, TColor) override {}
  void ApplyKey(uint16_t, TShiftState) override {}
  void Backspace() override {}
  void Copy() override {}
  void Cut() override {}
  void Paste() override {}
  void Undo() override {}
  void ApplyMouse(const TMessage&) override {}
};

struct PlainCombo : TComboPeer {
  bool Editable;
  // Stays -1 until SetItems is called, so an empty list handed over (0) differs from none at all.
  int32_t ItemCount = -1;
  int32_t Index = -1;
  std::string Text;
  explicit PlainCombo(bool AEditable) : Editable(AEditable) {}
  void SetItems(const TStrings& Items) override { ItemCount = Items.Count(); }
  int32_t GetItemIndex() const override { return Index; }
  void SetItemIndex(int32_t I) override { Index = I; }
  std::string GetText() const override { return Text; }
  void SetText(const std::string& T) override { Text = T; }
  TEditSelection GetSelection() const override { return {}; }
  void SetSelection(const TEditSelection&) override {}
  bool GetDroppedDown() const override { return false; }
  void SetDroppedDown(bool) override {}
  void SetDropDownCount(int32_t) override {}
  void SetAutoComplete(bool) override {}
  void SetLook(const TFont&, TColor) override {}
  void ApplyKey(uint16_t, TShiftState) override {}
  void ApplyChar(char32_t, TShiftState) override {}
};

struct PlainList : TListPeer {
  int32_t ItemCount = -1;
  int32_t Index = -1;
  void SetItems(const TStrings& Items) override { ItemCount = Items.Count(); }
  int32_t GetItemIndex() const override { return Index; }
  void SetItemIndex(int32_t I) override { Index = I; }
  void SetItemHeight(int32_t) override {}
  void SetLook(const TFont&, TColor) override {}
  int32_t ItemAtPos(TPoint) const override { return -1; }
  void ApplyKey(uint16_t, TShiftState) override {}
  void ApplyChar(char32_t) override {}
};

// Puts a factory in place for one test and restores the one before, whatever happens.
class FactoryInUse {
public:
  // SetPeerFactory hands back the factory it replaces, which is kept for the destructor.
  explicit FactoryInUse(TPeerFactory F) : FOld(SetPeerFactory(std::move(F))) {}
  // Runs on an early return from a failed ASSERT too, so no later test meets functions that point
  // to a recorder already destroyed.
  ~FactoryInUse() { SetPeerFactory(std::move(FOld)); }

private:
  TPeerFactory FOld;
};

// A menu that remembers where it was to show and how often its items changed.
struct PlainMenu : TMenuPeer {
  // Doubles as the shown state: a popup adds its point, CloseUp empties the list, and IsShown only
  // asks whether anything is in it.
  std::vector<TPoint> Shown;
  int Changes = 0;
  void ItemsChanged() override { ++Changes; }
  void Popup(TPoint At) override { Shown.push_back(At); }
  bool IsShown() const override { return !Shown.empty(); }
  void CloseUp() override { Shown.clear(); }
};

// A factory for every kind that remembers the peers it made.
struct PlainPeers {
  int Windows = 0;
  // The pointers do not own their peers. They are valid only as long as the control keeps its
  // peer, and a second peer of the same kind replaces the first here.
  PlainEditor* Editor = nullptr;
  PlainCombo* Combo = nullptr;
  PlainList* List = nullptr;
  PlainMenu* Menu = nullptr;

  // The functions stand in the order of the factory's members: window, edit, combo, list, menu.
  // They capture this, so the recorder must outlive every factory made from it, while the returned
  // factory itself may be copied and dropped.
  TPeerFactory Factory() {
    return {[this](TWinControl*, const TCreateParams&) {
              ++Windows;
              return std::make_unique<QuietWindow>();
            },
            [this](TCustomEdit*, uint32_t Style) {
              auto P = std::make_unique<PlainEditor>(Style);
              // Noted before the return, which gives the ownership away.
              Editor = P.get();
              return P;
            },
            [this](TCustomComboBox*, bool Editable) {
              auto P = std::make_unique<PlainCombo>(Editable);
              Combo = P.get();
              return P;
            },
            [this](TCustomListBox*) {
              auto P = std::make_unique<PlainList>();
              List = P.get();
              return P;
            },
            [this](TPopupMenu*) {
              auto P = std::make_unique<PlainMenu>();
              Menu = P.get();
              return P;
            }};
  }
};

} // namespace

TEST(PeerFactory, EveryKindOfWindowComesFromTheFactory) {
  PlainPeers Made;
  FactoryInUse Use(Made.Factory());
  TForm Form;
  auto* Edit = new TEdit(&Form);
  Edit->SetParent(&Form);
  // Text, items and index are set while no window exists yet, so they must reach the peers later,
  // when these are made.
  Edit->SetText("甲乙");
  auto* Combo = new TComboBox(&Form);
  Combo->SetParent(&Form);
  Combo->SetStyle(csDropDownList);
  Combo->GetItems()->Add("a");
  Combo->GetItems()->Add("b");
  Combo->SetItemIndex(1);
  auto* List = new TListBox(&Form);
  List->SetParent(&Form);
  List->GetItems()->Add("x");
  Form.Show();
  Edit->HandleNeeded();
  Combo->HandleNeeded();
  List->HandleNeeded();

  // The form, the edit, the combo and the list have one window each; the editor, combo and list
  // peers come on top of these and are not counted.
  EXPECT_EQ(Made.Windows, 4);
  // Each control hands its state to its peer and reads it back from there.
  ASSERT_NE(Made.Editor, nullptr);
  EXPECT_TRUE(Made.Editor->Style & ES_AUTOHSCROLL);
  EXPECT_EQ(Made.Editor->Text, "甲乙");
  // Changed in the peer alone, so the control can only answer "typed" if it asks its peer and not
  // a copy of its own.
  Made.Editor->Text = "typed";
  EXPECT_EQ(Edit->GetText(), "typed");
  ASSERT_NE(Made.Combo, nullptr);
  // The style csDropDownList arrives at the factory as Editable false.
  EXPECT_FALSE(Made.Combo->Editable);
  EXPECT_EQ(Made.Combo->ItemCount, 2);
  EXPECT_EQ(Made.Combo->Index, 1);
  ASSERT_NE(Made.List, nullptr);
  EXPECT_EQ(Made.List->ItemCount, 1);
  Made.List->Index = 0;
  EXPECT_EQ(List->GetItemIndex(), 0);
  // A menu gets its peer when it first pops up, and the peer hears of item changes.
  TPopupMenu Menu(&Form);
  auto* Item = new TMenuItem(&Menu);
  Menu.GetItems()->Add(Item);
  // Neither making the menu nor adding an item to it asks for a peer.
  EXPECT_EQ(Made.Menu, nullptr);
  Menu.Popup(30, 40);
  ASSERT_NE(Made.Menu, nullptr);
  EXPECT_EQ(Made.Menu->Shown, (std::vector<TPoint>{{30, 40}}));
  EXPECT_TRUE(Menu.IsShown());
  Item->SetCaption("x");
  // Only the caption counts: the item was added before there was a peer to tell.
  EXPECT_EQ(Made.Menu->Changes, 1);
}

TEST(PeerFactory, AnEmptyFunctionLeavesItsKindToTheWindowSystem) {
  PlainPeers Made;
  TPeerFactory EditorsOnly;
  // The rest of the temporary factory is dropped here. The copied function still works because it
  // captured the recorder, not the factory.
  EditorsOnly.CreateEditPeer = Made.Factory().CreateEditPeer;
  {
    // The block ends the form first and the guard after it, so the old factory is back before the
    // second form is made.
    FactoryInUse Use(EditorsOnly);
    TForm Form;
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    Form.Show();
    Edit->HandleNeeded();
    EXPECT_NE(PeerWidget(Edit), nullptr); // the window system's window
    ASSERT_NE(Made.Editor, nullptr);      // with the factory's editor
    // No Qt widget serves as content, since the text lives in the factory's editor.
    EXPECT_EQ(PeerContent(Edit), nullptr);
  }
  // Restored: the window system's editor again.
  Made.Editor = nullptr;
  TForm Form;
  auto* Edit = new TEdit(&Form);
  Edit->SetParent(&Form);
  Form.Show();
  Edit->HandleNeeded();
  // The pointer was cleared after the block, so a null here proves that the recorder's function
  // was not called again.
  EXPECT_EQ(Made.Editor, nullptr);
  EXPECT_NE(PeerContent(Edit), nullptr);
}
