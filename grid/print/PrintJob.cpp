// Print jobs of the page renderer on the platform printer.
#include "grid/print/Qdprnprinter.h"

#include "grid/print/Qdprnpages.h"

namespace orvi {

void TQdPrnPrinter::DoBeginPage() {
  if (OnBeginPage) OnBeginPage(this);
  if (FReport && FReport->OnPrintBeginPage) FReport->OnPrintBeginPage(FReport, FPageIndex);
}

void TQdPrnPrinter::DoEndPage() {
  if (OnEndPage) OnEndPage(this);
  if (FReport && FReport->OnPrintEndPage) FReport->OnPrintEndPage(FReport, FPageIndex);
}

} // namespace orvi
