// What the grid library offers at design time: its components on the palette page
// "OrviGrid", the grid's component editor with its designer verbs, and the classes that
// stored forms find by name. Later libraries register their components the same way.
#pragma once

#include "platform/rtl/DesignIntf.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <string>

namespace orvi {

class TQdCustomGrid;

inline constexpr const char* OrviGridPage = "OrviGrid";

// The editor of TOrviGrid (and of the data grid): the designer on the column header,
// the row header or the data area, and the support and forum addresses.
class TOrviGridEditor : public TComponentEditor {
public:
  using TComponentEditor::TComponentEditor;
  int32_t GetVerbCount() const override { return 5; }
  std::string GetVerb(int32_t Index) const override;
  void ExecuteVerb(int32_t Index) override;

  // The regions of verbs 0, 1 and 2 (inclusive).
  static TRect ColumnHeaderRange(const TQdCustomGrid& Grid);
  static TRect RowHeaderRange(const TQdCustomGrid& Grid);

  // Settings: the support contact and the forum page, and how an address is opened.
  static std::string SupportAddress;
  static std::string ForumAddress;
  static std::function<bool(const std::string& Address)> OpenAddress;
  // How the designer is shown (a test may replace it to look inside).
  static std::function<void(TQdCustomGrid* Grid, const TRect& Rect)> ShowDesigner;
};

// Registers the components, editors and classes; once is enough, again does nothing.
void RegisterGridComponents();

} // namespace orvi
