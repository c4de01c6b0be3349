// The print dialogs, both working on the current printer (Printer()).
//
// TPrintDialog asks for the printer, copies, collation and the pages to print; what the
// user confirms is kept in the dialog and given to the printer. TPrinterSetupDialog
// chooses the printer, paper (a standard size or one of the user's own in millimetres),
// orientation, colour and, for the PDF printer, its file.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Sets.h"

#include <cstdint>

namespace orvi {

enum TPrintRange : uint8_t { prAllPages, prSelection, prPageNums };

enum TPrintDialogOption : uint8_t {
  poPrintToFile,        // offer printing to a file
  poPageNums,           // the page range may be chosen
  poSelection,          // "selection" may be chosen
  poWarning,            // warn when no printer is installed
  poHelp,               // a help button
  poDisablePrintToFile, // never offer printing to a file
};
using TPrintDialogOptions = TSet<TPrintDialogOption>;

class TPrintDialog : public TComponent {
  ORVI_CLASS(TPrintDialog)
public:
  explicit TPrintDialog(TComponent* AOwner = nullptr);

  int32_t GetCopies() const { return FCopies; }
  void SetCopies(int32_t Value) { FCopies = Value < 1 ? 1 : Value; }
  bool GetCollate() const { return FCollate; }
  void SetCollate(bool Value) { FCollate = Value; }
  // Pages count from 1; FromPage..ToPage lies within MinPage..MaxPage.
  int32_t GetFromPage() const { return FFromPage; }
  void SetFromPage(int32_t Value) { FFromPage = Value; }
  int32_t GetToPage() const { return FToPage; }
  void SetToPage(int32_t Value) { FToPage = Value; }
  int32_t GetMinPage() const { return FMinPage; }
  void SetMinPage(int32_t Value) { FMinPage = Value; }
  int32_t GetMaxPage() const { return FMaxPage; }
  void SetMaxPage(int32_t Value) { FMaxPage = Value; }
  TPrintRange GetPrintRange() const { return FPrintRange; }
  void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }
  TPrintDialogOptions GetOptions() const { return FOptions; }
  void SetOptions(TPrintDialogOptions Value) { FOptions = Value; }

  // Shows the dialog; true when the user confirmed. Only then do the properties and the
  // printer (its choice, copies and collation) change.
  bool Execute();

private:
  int32_t FCopies = 1;
  bool FCollate = false;
  int32_t FFromPage = 0, FToPage = 0, FMinPage = 0, FMaxPage = 0;
  TPrintRange FPrintRange = prAllPages;
  TPrintDialogOptions FOptions;
};

class TPrinterSetupDialog : public TComponent {
  ORVI_CLASS(TPrinterSetupDialog)
public:
  explicit TPrinterSetupDialog(TComponent* AOwner = nullptr);
  // Shows the dialog; true when the user confirmed, and then the printer has changed.
  bool Execute();
};

} // namespace orvi
