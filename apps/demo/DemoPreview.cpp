// The preview tab: the printing tab's report in a preview panel, the whole first page
// fitted to the tab with its shadow, dotted margin guides and column markers. Margins and
// column widths can be dragged on it; a double click opens the preview window.
#include "DemoSheets.h"

#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/print/Qdprnprinter.h"

namespace orvi::demo {

TControl* AddPreviewPanel(TWinControl& Parent, TOrviGrid& Printed) {
  // Made before the panel, so that the panel, freed first, never outlives the report.
  auto* GridPrinter = new TOrviGridPrinter(&Parent);
  SetUpReport(*GridPrinter, Printed);
  GridPrinter->BuildReport();
  GridPrinter->GetPrinter()->SetWindowHandle(&Printed);
  auto* Panel = new TOrviPreviewPanel(&Parent);
  Panel->SetParent(&Parent);
  Panel->SetPrinter(GridPrinter->GetPrinter());
  Panel->SetReport(GridPrinter->GetReport());
  Panel->SetPageIndex(0);
  // Fitted again to every new size of the tab.
  Panel->OnResize = [Panel](TObject*) {
    Panel->SetFitToWindow(false);
    Panel->SetFitToWindow(true);
  };
  Panel->OnDblClick = [GridPrinter](TObject*) { GridPrinter->Preview(); };
  return Panel;
}

} // namespace orvi::demo
