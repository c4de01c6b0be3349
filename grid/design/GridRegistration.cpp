// The registration of the grid and printing components and their editors.
#include "grid/control/CellEditors.h"
#include "grid/control/Vkgrid.h"
#include "grid/data/DBSheet.h"
#include "grid/data/Qddbcardgrids.h"
#include "grid/data/Qddbgrids.h"
#include "grid/design/Qddbgriddsgner.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/design/Qdprnreg.h"
#include "grid/design/Vkgridreg.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/tree/Qdexgrid.h"
#include "grid/tree/Qdtreeviews.h"
#include "platform/system/Shell.h"

namespace orvi {

// These four statics are shared by every instance of the editor. ExecuteVerb reads them at each
// call, so a replaced value takes effect from the next verb, for all editors at once.
std::string TOrviGridEditor::SupportAddress = "mailto:support@orvigrid.example";
std::string TOrviGridEditor::ForumAddress = "https://forum.orvigrid.example/";
std::function<bool(const std::string&)> TOrviGridEditor::OpenAddress = orvi::OpenAddress;
// The lambda picks the overload with a rectangle; Show is overloaded, so its bare name could not
// initialise the std::function.
std::function<void(TQdCustomGrid*, const TRect&)> TOrviGridEditor::ShowDesigner =
    [](TQdCustomGrid* Grid, const TRect& Rect) { TOrviGridDesigner::Show(Grid, Rect); };

// The indices must stay in step with the cases of ExecuteVerb and with GetVerbCount; outside 0 ..
// 4 the text is empty.
std::string TOrviGridEditor::GetVerb(int32_t Index) const {
  switch (Index) {
  case 0:
    return "OrviGrid设计表头...";
  case 1:
    return "OrviGrid设计行头...";
  case 2:
    return "OrviGrid设计器...";
  case 3:
    return "技术支持...";
  case 4:
    return "技术论坛";
  default:
    return {};
  }
}

// The corner belongs to neither header range. With 5 columns, 1 of them fixed, and 2 fixed rows
// this gives (1, 0, 4, 1); without fixed rows the bottom is -1, below the top.
TRect TOrviGridEditor::ColumnHeaderRange(const TQdCustomGrid& Grid) {
  return {Grid.GetFixedColCount(), 0, Grid.GetColCount() - 1, Grid.GetFixedRowCount() - 1};
}

// With 10 rows, 2 of them fixed, and 1 fixed column this gives (0, 2, 0, 9).
TRect TOrviGridEditor::RowHeaderRange(const TQdCustomGrid& Grid) {
  return {0, Grid.GetFixedRowCount(), Grid.GetFixedColCount() - 1, Grid.GetRowCount() - 1};
}

void TOrviGridEditor::ExecuteVerb(int32_t Index) {
  auto* Grid = dynamic_cast<TQdCustomGrid*>(GetComponent());
  // A null component or one that is not a grid stops here, so even the address verbs do nothing
  // for it.
  if (!Grid) return;
  switch (Index) {
  case 0:
    ShowDesigner(Grid, ColumnHeaderRange(*Grid));
    break;
  case 1:
    ShowDesigner(Grid, RowHeaderRange(*Grid));
    break;
  case 2:
    ShowDesigner(Grid, Grid->GetClientRange());
    break;
  case 3:
    OpenAddress(SupportAddress);
    // Opening an address leaves the grid as it was, so this returns before the repaint and the
    // Modified call.
    return;
  case 4:
    OpenAddress(ForumAddress);
    return;
  default:
    return;
  }
  // Only the three designer verbs get here, once ShowDesigner has returned.
  Grid->Invalidate();
  Modified();
}

void RegisterGridComponents() {
  RegisterComponents(OrviGridPage, {TOrviGrid::StaticClass(), TVkComboBox::StaticClass(),
                                    TOrviTreeGrid::StaticClass(), TOrviTreeView::StaticClass(),
                                    TOrviDataGrid::StaticClass(), TOrviDBGrid::StaticClass(),
                                    TOrviDBSheet::StaticClass(), TOrviDBCardGrid::StaticClass()});
  RegisterComponentEditor(TOrviGrid::StaticClass(), [](TComponent* C, IDesigner* D) {
    return std::make_unique<TOrviGridEditor>(C, D);
  });
  RegisterComponentEditor(TOrviDataGrid::StaticClass(), [](TComponent* C, IDesigner* D) {
    return std::make_unique<TOrviGridEditor>(C, D);
  });
  RegisterComponentEditor(TOrviDBGrid::StaticClass(), [](TComponent* C, IDesigner* D) {
    return std::make_unique<TOrviDBGridEditor>(C, D);
  });
  RegisterPrinterComponents();
}

std::vector<std::string> TOrviPrinterPageSizeProperty::GetValues() const {
  std::vector<std::string> Names;
  // The callback holds Names by reference and appends in the order the names arrive.
  GetPaperSizeValues([&](const std::string& Name) { Names.push_back(Name); });
  return Names;
}

void RegisterPrinterComponents() {
  RegisterComponents(OrviGridPage, {TOrviGridPrinter::StaticClass()});
  RegisterClasses({TOrviPreviewPanel::StaticClass(), TQdGridPrinter::StaticClass()});
  RegisterPropertyEditor(TOrviGridPrinter::StaticClass(), "PaperSize",
                         [](TObject* Instance, const TPropInfo* Info) {
                           return std::make_unique<TOrviPrinterPageSizeProperty>(Instance, Info);
                         });
}

} // namespace orvi
