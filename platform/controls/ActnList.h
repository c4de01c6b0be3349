// Actions: one command with its caption, state and short cut, shown by any number of
// menu items and tool buttons that follow it; an action list answers the short cuts of
// a window.
#pragma once

#include "platform/controls/Controls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvi {

class TMenuItem;
class TToolButton;

// A key with its modifiers: the virtual key in the low byte, scShift, scCtrl and scAlt
// above it.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// "Ctrl+Shift+Ins", "Ctrl+N"; empty for 0.
std::string ShortCutToText(TShortCut Value);

class TAction : public TComponent {
  ORVI_CLASS(TAction)
public:
  explicit TAction(TComponent* AOwner = nullptr);

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);

  // OnExecute when enabled; true when it ran.
  bool Execute();
  TNotifyEvent OnExecute;

  // The item or button shows the action from now on and runs it when clicked. Both
  // must live as long as the action (a window owns all three).
  void Link(TMenuItem* Item);
  void Link(TToolButton* Button);

private:
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  std::vector<std::function<void()>> FClients; // each brings its control up to date
  void Changed();
};

// The actions of a window, in the order they were added (not owned: their owner frees
// them).
class TActionList : public TComponent {
  ORVI_CLASS(TActionList)
public:
  explicit TActionList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  void Add(TAction* Action) { FActions.push_back(Action); }
  int32_t Count() const { return static_cast<int32_t>(FActions.size()); }
  TAction* GetActions(int32_t Index) const { return FActions.at(static_cast<size_t>(Index)); }
  // Runs the enabled action with that short cut; true when one took the key.
  bool IsShortCut(uint16_t Key, TShiftState Shift);

private:
  std::vector<TAction*> FActions;
};

} // namespace orvi
