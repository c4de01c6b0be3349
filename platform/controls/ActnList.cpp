// Actions and their clients: every change of an action is pushed to each client at once,
// so a menu item or button never shows a stale state.
#include "platform/controls/ActnList.h"

#include "platform/controls/ComCtrls.h"
#include "platform/controls/Menus.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TAction, TComponent)
ORVI_IMPLEMENT_CLASS(TActionList, TComponent)

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut Result = Key & 0xFF;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

namespace {
std::string KeyName(uint16_t Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::string(1, char(Key));
  switch (Key) {
  case VK_INSERT:
    return "Ins";
  case VK_DELETE:
    return "Del";
  case VK_RETURN:
    return "Enter";
  case VK_ESCAPE:
    return "Esc";
  default:
    if (Key >= VK_F1 && Key <= VK_F1 + 11) return "F" + std::to_string(Key - VK_F1 + 1);
    return {};
  }
}
} // namespace

std::string ShortCutToText(TShortCut Value) {
  std::string Name = KeyName(Value & 0xFF);
  if (Name.empty()) return {};
  std::string Text;
  if (Value & scCtrl) Text += "Ctrl+";
  if (Value & scShift) Text += "Shift+";
  if (Value & scAlt) Text += "Alt+";
  return Text + Name;
}

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

void TAction::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Changed();
}

void TAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TAction::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  Changed();
}

bool TAction::Execute() {
  if (!FEnabled || !OnExecute) return false;
  OnExecute(this);
  return true;
}

void TAction::Changed() {
  for (const auto& Update : FClients) Update();
}

void TAction::Link(TMenuItem* Item) {
  auto Update = [this, Item] {
    std::string Caption = FCaption;
    // The menu shows the short cut after a tab, in its own column.
    if (std::string Key = ShortCutToText(FShortCut); !Key.empty()) Caption += "\t" + Key;
    Item->SetCaption(Caption);
    Item->SetChecked(FChecked);
    Item->SetEnabled(FEnabled);
    Item->SetVisible(FVisible);
  };
  Update();
  FClients.push_back(Update);
  Item->OnClick = [this](TObject*) { Execute(); };
}

void TAction::Link(TToolButton* Button) {
  auto Update = [this, Button] {
    Button->SetHint(FCaption);
    if (Button->GetCaption().empty()) Button->SetCaption(FCaption);
    Button->SetDown(FChecked);
    Button->SetEnabled(FEnabled);
    Button->SetVisible(FVisible);
  };
  Update();
  FClients.push_back(Update);
  // A check button toggles itself first; the action decides what it shows.
  Button->OnClick = [this, Button](TObject*) {
    Execute();
    Button->SetDown(FChecked);
  };
}

bool TActionList::IsShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut Wanted = ShortCut(Key, Shift);
  for (TAction* Action : FActions)
    if (Action->GetShortCut() == Wanted && Action->GetEnabled() && Action->GetVisible())
      return Action->Execute();
  return false;
}

} // namespace orvi
