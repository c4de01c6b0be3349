// The main menu of a window: a bar along its top showing the captions of the top items;
// a click on one drops its sub items down as a popup menu under it.
//
// The popup shows copies of the sub items taken when it drops down; choosing one clicks
// the item of the bar's own tree. The items must stay while their menu is shown.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

namespace orvi {

class TMenuItem;
class TPopupMenu;

class TMainMenu : public TCustomControl {
  ORVI_CLASS(TMainMenu)
public:
  explicit TMainMenu(TComponent* AOwner = nullptr);
  ~TMainMenu() override;

  // The root item: its sub items are the bar's entries, theirs the entries' menus.
  TMenuItem* GetItems() const { return FItems.get(); }
  // Where top item Index shows on the bar, in client coordinates (empty when it is out
  // of range or hidden).
  TRect ItemRect(int32_t Index);
  // Drops the menu of top item Index down under it (nothing for an item without sub
  // items, which is clicked instead).
  void DropDown(int32_t Index);
  // The menu dropped down now (nullptr before the first).
  TPopupMenu* GetDroppedMenu() const { return FPopup.get(); }

  static constexpr int32_t ItemPadding = 8; // left and right of each caption

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  std::unique_ptr<TMenuItem> FItems;
  std::unique_ptr<TPopupMenu> FPopup;
  int32_t FDropped = -1;
};

} // namespace orvi
