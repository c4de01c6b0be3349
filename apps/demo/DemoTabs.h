// A row of tabs above a page area: clicking a tab shows its page and hides the others.
#pragma once

#include "platform/controls/Controls.h"

#include <string>
#include <vector>

namespace orvi::demo {

class TDemoTabs : public TCustomControl {
public:
  explicit TDemoTabs(TComponent* AOwner = nullptr);

  // Page is shown below the tab row while its tab is chosen.
  void AddTab(const std::string& Caption, TControl* Page);
  int32_t TabCount() const { return static_cast<int32_t>(FTabs.size()); }
  const std::string& GetCaption(int32_t Index) const {
    return FTabs.at(static_cast<size_t>(Index)).Caption;
  }
  int32_t GetTabIndex() const { return FTabIndex; }
  // Shows the page of Index (again: its bounds follow the tab row).
  void SetTabIndex(int32_t Index);
  // Where pages go, in the parent's coordinates: below the tab row, to the bottom.
  TRect PageBounds() const;
  static constexpr int32_t TabHeight = 26;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  struct TTab {
    std::string Caption;
    TControl* Page;
    TRect Rect;
  };
  std::vector<TTab> FTabs;
  int32_t FTabIndex = -1;
  void LayOutTabs();
};

} // namespace orvi::demo
