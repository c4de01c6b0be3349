// The printing components at design time: the grid printer on the palette, the preview
// panel and TQdGridPrinter by class name, and the paper size as a choice of names.
#pragma once

#include "platform/rtl/DesignIntf.h"

namespace orvi {

// "PaperSize" of the grid printer: the value reads and sets as the paper's name
// ("psA4", through the property's identifiers); the value list is every paper-size
// name, in code order.
class TOrviPrinterPageSizeProperty : public TPropertyEditor {
public:
  using TPropertyEditor::TPropertyEditor;
  std::vector<std::string> GetValues() const override;
};

void RegisterPrinterComponents();

} // namespace orvi
