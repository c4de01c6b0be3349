// The PDF printer, writing to a file of the test's, as the current printer for as long as
// the object lives; the printer before it comes back afterwards.
#pragma once

#include "platform/printing/Printers.h"

#include <memory>
#include <string>

namespace orvi::test {

class TPdfPrinterScope {
public:
  explicit TPdfPrinterScope(const std::string& File) {
    auto Pdf = std::make_unique<TPrinter>();
    Pdf->SelectPdfPrinter();
    Pdf->SetOutputFileName(File);
    FPrevious = SetPrinter(std::move(Pdf));
  }
  ~TPdfPrinterScope() { SetPrinter(std::move(FPrevious)); }
  TPdfPrinterScope(const TPdfPrinterScope&) = delete;
  TPdfPrinterScope& operator=(const TPdfPrinterScope&) = delete;

private:
  std::unique_ptr<TPrinter> FPrevious;
};

} // namespace orvi::test
