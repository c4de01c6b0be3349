// TCustomComboBox: items, index, text and the state of the list, kept in the object
// without a window and in the window system's combo box with one; keys reach the control
// first and the default handling applies them to the list while it is down, else to the
// combo box.
#include "platform/controls/StdCtrls.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

// While a window exists its peer, FCombo, holds the live index, text and selection, and the
// getters and setters go to it; otherwise they use the F fields. CreateWnd pushes the fields into
// a new peer and DestroyWnd reads them back, so the state outlives the window. Keys travel from
// Dispatch to the peer, and the user's changes come back through UserChangedText, UserSelected,
// ListDroppingDown and ListClosedUp to the events.
ORVI_IMPLEMENT_CLASS(TCustomComboBox, TWinControl)
ORVI_IMPLEMENT_CLASS(TComboBox, TCustomComboBox)

namespace {
const TEnumInfo& ComboBoxStyleInfo() {
  static const TEnumInfo Info("TComboBoxStyle", {"csDropDown", "csDropDownList"});
  return Info;
}

const TPublished<TCustomComboBox> ComboProperties([](TPublished<TCustomComboBox>& P) {
  P.Enum("Style", &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle, ComboBoxStyleInfo())
      .Default(csDropDown);
  P.Integer("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount)
      .Default(8);
  P.Boolean("AutoComplete", &TCustomComboBox::GetAutoComplete, &TCustomComboBox::SetAutoComplete)
      .Default(true);
  P.Boolean("AutoDropDown", &TCustomComboBox::GetAutoDropDown, &TCustomComboBox::SetAutoDropDown)
      .Default(false);
  P.String("Text", &TCustomComboBox::GetText, &TCustomComboBox::SetText).Default(std::string());
});
} // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  SetControlStyle({csDoubleClicks}); // OnClick is not a mouse click here
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() {
  // Must happen here: after this destructor the fields DestroyWnd writes to are gone, and a
  // virtual call from the base destructor no longer reaches this class.
  DestroyHandle();
  FItems->OnChange = nullptr;
}

void TCustomComboBox::ItemsChanged() {
  if (FCombo) {
    FCombo->SetItems(*FItems);
    return;
  }
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Whether the text can be edited is settled when the peer is made, so a new style needs a new
  // peer.
  RecreateWnd();
}

int32_t TCustomComboBox::GetItemIndex() const {
  return FCombo ? FCombo->GetItemIndex() : FItemIndex;
}

void TCustomComboBox::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (FCombo) {
    FCombo->SetItemIndex(Value);
    return;
  }
  FItemIndex = Value;
  FText = Value >= 0 ? FItems->Get(Value) : std::string();
}

std::string TCustomComboBox::GetText() const { return FCombo ? FCombo->GetText() : FText; }

void TCustomComboBox::SetText(const std::string& Value) {
  // A drop-down list can only show one of its items; a text not among them selects -1 and so
  // leaves it empty.
  if (FStyle == csDropDownList) {
    SetItemIndex(FItems->IndexOf(Value));
    return;
  }
  if (FCombo) {
    FCombo->SetText(Value);
    return;
  }
  FText = Value;
  FItemIndex = FItems->IndexOf(Value);
  // Selections count UTF-16 units, not bytes: é is two bytes in UTF-8 but moves End by one.
  int32_t End = static_cast<int32_t>(UTF8ToUTF16(Value).size());
  FSel = {End, 0, End};
}

TEditSelection TCustomComboBox::GetSelection() const {
  return FCombo ? FCombo->GetSelection() : FSel;
}

void TCustomComboBox::SetSelection(const TEditSelection& Sel) {
  int32_t Length = static_cast<int32_t>(UTF8ToUTF16(GetText()).size());
  TEditSelection S = Sel;
  S.Start = std::clamp(S.Start, 0, Length);
  S.Length = std::clamp(S.Length, 0, Length - S.Start);
  // A caret given at the start of a selection stays there; other carets go to the end. The test
  // uses the unclamped Sel.Start, as the caller's caret is unclamped too. With five units of text,
  // start 3, length 10 and caret 13 become 3, 2 and 5.
  S.Caret = S.Caret == Sel.Start && S.Length > 0 ? S.Start : S.Start + S.Length;
  if (FCombo)
    FCombo->SetSelection(S);
  else
    FSel = S;
}

void TCustomComboBox::SetSelLength(int32_t Value) {
  int32_t Start = GetSelStart();
  SetSelection({Start, Value, Start + Value});
}

void TCustomComboBox::SelectAll() {
  int32_t Length = static_cast<int32_t>(UTF8ToUTF16(GetText()).size());
  SetSelection({0, Length, Length});
}

bool TCustomComboBox::GetDroppedDown() const { return FCombo && FCombo->GetDroppedDown(); }

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (FCombo) FCombo->SetDroppedDown(Value);
}

void TCustomComboBox::SetDropDownCount(int32_t Value) {
  FDropDownCount = std::max(1, Value);
  if (FCombo) FCombo->SetDropDownCount(FDropDownCount);
}

void TCustomComboBox::SetAutoComplete(bool Value) {
  FAutoComplete = Value;
  if (FCombo) FCombo->SetAutoComplete(Value);
}

void TCustomComboBox::SetColor(TColor Value) {
  TWinControl::SetColor(Value);
  if (FCombo) FCombo->SetLook(*GetFont(), GetColor());
}

void TCustomComboBox::FontChanged() {
  if (FCombo) FCombo->SetLook(*GetFont(), GetColor());
  TWinControl::FontChanged();
}

// --- the window ---

void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  FCombo = GetPeerFactory().CreateComboPeer(this, FStyle == csDropDown);
  if (!FCombo) return;
  FCombo->SetLook(*GetFont(), GetColor());
  FCombo->SetItems(*FItems);
  FCombo->SetDropDownCount(FDropDownCount);
  FCombo->SetAutoComplete(FAutoComplete);
  // The items must be in before the index can refer to them, and the index goes before the text
  // because setting it replaces the edit text. The selection comes last, since new text moves the
  // caret.
  FCombo->SetItemIndex(FItemIndex);
  if (FStyle == csDropDown) {
    FCombo->SetText(FText);
    FCombo->SetSelection(FSel);
  }
}

void TCustomComboBox::DestroyWnd() {
  if (FCombo) {
    FText = FCombo->GetText();
    FItemIndex = FCombo->GetItemIndex();
    FSel = FCombo->GetSelection();
    // The peer must go before the window does, because its destructor still uses the combo box
    // that the window frees.
    FCombo.reset();
  }
  TWinControl::DestroyWnd();
}

// --- input and notifications ---

void TCustomComboBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS;
    return;
  }
  TWinControl::Dispatch(Message);
  if (!FCombo) return;
  // The edit part's clipboard commands, as their control characters.
  const char32_t Command = Message.Msg == WM_COPY    ? 3
                           : Message.Msg == WM_CUT   ? 24
                           : Message.Msg == WM_PASTE ? 22
                                                     : 0;
  if (Command) FCombo->ApplyChar(Command, Message.Shift);
  // A key that the base dispatch set to 0 is used up. The clipboard commands come above this test
  // as they carry no key.
  if (Message.WParam == 0) return;
  switch (Message.Msg) {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: // Alt+Down drops the list
    FCombo->ApplyKey(static_cast<uint16_t>(Message.WParam), Message.Shift);
    break;
  case WM_CHAR:
    // Opening first sends the character to the list; the limit of 0x20 keeps Backspace and other
    // control characters from opening it.
    if (FAutoDropDown && !GetDroppedDown() && Message.WParam >= 0x20) SetDroppedDown(true);
    FCombo->ApplyChar(static_cast<char32_t>(Message.WParam), Message.Shift);
    break;
  default:
    break;
  }
}

void TCustomComboBox::UserChangedText() { Change(); }

void TCustomComboBox::UserSelected(int32_t Index) { Select(); }

// Called before the list appears, so an OnDropDown handler can still fill the items.
void TCustomComboBox::ListDroppingDown() { DropDown(); }
void TCustomComboBox::ListClosedUp() { CloseUp(); }

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

} // namespace orvi
