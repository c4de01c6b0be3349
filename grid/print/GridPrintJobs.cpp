// The grid printer's print jobs: the report built (afresh for PrintAll, reused by
// Print), the paper and orientation given to the current platform printer (a paper of
// the user's own reaches it only here), the renderer told which grid draws the pieces,
// then the renderer's job.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdpreviewfrm.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/printing/PrintDialogs.h"

namespace orvi {

void TOrviGridPrinter::PrepareJob() {
  ApplyPrinterSetting();
  FPrinter->SetWindowHandle(FGrid);
}

void TOrviGridPrinter::PrintAll() {
  Clear();
  CheckBuildReport();
  PrepareJob();
  FPrinter->PrintAll();
}

void TOrviGridPrinter::Print(int32_t FromPage, int32_t ToPage) {
  CheckBuildReport();
  PrepareJob();
  FPrinter->Print(FromPage, ToPage);
}

void TOrviGridPrinter::Preview() {
  Clear();
  CheckBuildReport();
  TQdPreviewForm::Show(this);
}

void TOrviGridPrinter::Print(int32_t PageIndex) { Print(PageIndex, PageIndex); }

// The dialog offers page numbers from 1, never a file; a confirmed selection prints
// nothing, since a grid printer has no selection of pages.
void TOrviGridPrinter::PrintWithDialog() {
  CheckBuildReport();
  TPrintDialog Dialog;
  Dialog.SetCopies(FPrinter->GetCopies());
  Dialog.SetOptions({poPageNums, poWarning, poDisablePrintToFile});
  Dialog.SetMinPage(1);
  Dialog.SetMaxPage(FReport->Count());
  Dialog.SetFromPage(1);
  Dialog.SetToPage(FReport->Count());
  if (!Dialog.Execute()) return;
  FPrinter->SetCopies(Dialog.GetCopies());
  FPrinter->SetCollate(Dialog.GetCollate());
  PrepareJob();
  switch (Dialog.GetPrintRange()) {
  case prAllPages:
    FPrinter->PrintAll();
    break;
  case prPageNums:
    FPrinter->Print(Dialog.GetFromPage() - 1, Dialog.GetToPage() - 1);
    break;
  case prSelection:
    break;
  }
}

} // namespace orvi
