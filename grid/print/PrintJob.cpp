// Print jobs of the page renderer on the platform printer.
//
// Print(FromPage, ToPage):
//   refuse without a report, with no page in the range (nothing printed), or while the
//   printer is busy with another job (before any setting changes)
//   -> the job: named after the report's DocumentName; a printer that makes copies
//      itself gets Copies and Collate, otherwise (a PDF file) the pages are repeated
//      here, whole runs when collated, each page Copies times when not
//   -> the report at the printer's resolution; its own, and the printer's copies,
//      collation and title, put back on every exit
//   -> BeginDoc; for each page: NewPage between pages, DoBeginPage, Draw on the printer's
//      canvas with no flags, DoEndPage; Abort stops before the next page
//   -> EndDoc. A failure anywhere aborts the job (no file is left) and passes on.
#include "grid/print/Qdprnprinter.h"

#include "grid/print/Qdprnpages.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvi {

namespace {
// The pages of a job in the order they are printed.
std::vector<int32_t> PageOrder(int32_t FromPage, int32_t ToPage, int32_t Copies, bool Collate) {
  std::vector<int32_t> Order;
  if (Collate) {
    for (int32_t C = 0; C < Copies; ++C)
      for (int32_t P = FromPage; P <= ToPage; ++P) Order.push_back(P);
  } else {
    for (int32_t P = FromPage; P <= ToPage; ++P) Order.insert(Order.end(), size_t(Copies), P);
  }
  return Order;
}

// The Windows paper code the report model falls back to for a page without size.
constexpr int32_t DMPAPER_LEGAL = 5;
} // namespace

void TQdPrnPrinter::PrintAll() {
  InitMacroValues();
  if (FReport && FReport->Count() > 0) Print(0, FReport->Count() - 1);
}

void TQdPrnPrinter::Print(int32_t FromPage, int32_t ToPage) {
  if (!FReport) return;
  FromPage = std::max(FromPage, 0);
  ToPage = std::min(ToPage, FReport->Count() - 1);
  if (FromPage > ToPage) return;
  TPrinter* P = Printer();
  if (P->GetPrinting()) throw EPrinter(PrinterConsts::SPrinting);

  const int32_t Copies = std::max(FCopies, 1);
  const bool DeviceCopies = P->GetDeviceCopies();
  const int32_t OldCopies = P->GetCopies();
  const bool OldCollate = P->GetCollate();
  const std::string OldTitle = P->GetTitle();
  const TSize OldResolution = FReport->GetPixelsPerInch();
  TOnScopeExit Restore([this, P, OldCopies, OldCollate, OldTitle, OldResolution] {
    FReport->SetPixelsPerInch(OldResolution);
    P->SetCopies(OldCopies);
    P->SetCollate(OldCollate);
    P->SetTitle(OldTitle);
  });
  P->SetTitle(FReport->GetDocumentName());
  P->SetCopies(DeviceCopies ? Copies : 1);
  P->SetCollate(FCollate);

  FAborted = false;
  TUndoUnlessDismissed AbortJob([P] { P->Abort(); });
  P->BeginDoc();
  FReport->SetPixelsPerInch({P->GetPixelsPerInchX(), P->GetPixelsPerInchY()});
  bool First = true;
  for (int32_t Page : PageOrder(FromPage, ToPage, DeviceCopies ? 1 : Copies, FCollate)) {
    if (FAborted) break;
    if (!First) P->NewPage();
    First = false;
    FPageIndex = Page;
    DoBeginPage();
    if (FAborted) break;
    Draw(P->GetCanvas(), Page, {});
    DoEndPage();
  }
  if (FAborted) return; // Abort has stopped the job: nothing is written
  P->EndDoc();
  AbortJob.Dismiss();
}

void TQdPrnPrinter::Abort() {
  FAborted = true;
  Printer()->Abort();
}

void TQdPrnPrinter::DoBeginPage() {
  if (OnBeginPage) OnBeginPage(this);
  if (FReport && FReport->OnPrintBeginPage) FReport->OnPrintBeginPage(FReport, FPageIndex);
}

void TQdPrnPrinter::DoEndPage() {
  if (OnEndPage) OnEndPage(this);
  if (FReport && FReport->OnPrintEndPage) FReport->OnPrintEndPage(FReport, FPageIndex);
}

// The printer takes a paper by its size, so the report's page size is set as it is, a
// landscape page as a portrait sheet turned; the name only says which size it is.
std::string TQdPrnPrinter::SetPrinterPageSize() {
  if (!FReport) return {};
  const TQdPageLayout* Layout = FReport->GetPageLayout();
  const int64_t W = Round(Layout->GetLogicPageWidth() * 25400);
  const int64_t H = Round(Layout->GetLogicPageHeight() * 25400);
  TPrinter* P = Printer();
  std::string Name;
  if (W <= 0 || H <= 0) {
    P->SetPaperSize(DMPAPER_LEGAL);
  } else {
    const bool Landscape = Layout->GetOrientation() == poLandscape;
    if (Landscape)
      P->SetCustomPaperSize(H / 1000.0, W / 1000.0);
    else
      P->SetCustomPaperSize(W / 1000.0, H / 1000.0);
    P->SetOrientation(Landscape ? poLandscape : poPortrait);
    Name = "OrviPaper " + std::to_string(W / 1000) + " x " + std::to_string(H / 1000) + " mm";
  }
  P->SetMonochrome(FReport->GetMonochrome());
  return Name;
}

void TQdPrnPrinter::DeleteCustomPaperForm(const std::string&) {}

} // namespace orvi
