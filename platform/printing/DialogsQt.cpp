// The print dialogs over Qt: Qt's print dialog for the job, a form of our own for the
// set-up (Qt's page set-up dialog refuses a PDF printer).
#include "platform/printing/PrintDialogs.h"

#include "platform/graphics/GraphicsQt.h"
#include "platform/printing/Printers.h"
#include "platform/printing/PrintersQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TPrintDialog, TComponent)
ORVI_IMPLEMENT_CLASS(TPrinterSetupDialog, TComponent)

// --- the print dialog ---

TPrintDialog::TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}

namespace {
QAbstractPrintDialog::PrintDialogOptions QtOptions(TPrintDialogOptions Options, bool Pdf) {
  using Q = QAbstractPrintDialog;
  Q::PrintDialogOptions Result = Q::PrintCollateCopies | Q::PrintShowPageSize;
  if (Options.Contains(poPageNums)) Result |= Q::PrintPageRange;
  if (Options.Contains(poSelection)) Result |= Q::PrintSelection;
  // The PDF printer is a file: without that choice it could not be kept.
  if (Pdf || (Options.Contains(poPrintToFile) && !Options.Contains(poDisablePrintToFile)))
    Result |= Q::PrintToFile;
  return Result;
}

QAbstractPrintDialog::PrintRange QtRange(TPrintRange Range) {
  switch (Range) {
  case prSelection:
    return QAbstractPrintDialog::Selection;
  case prPageNums:
    return QAbstractPrintDialog::PageRange;
  case prAllPages:
    break;
  }
  return QAbstractPrintDialog::AllPages;
}

TPrintRange FromQtRange(QAbstractPrintDialog::PrintRange Range) {
  switch (Range) {
  case QAbstractPrintDialog::Selection:
    return prSelection;
  case QAbstractPrintDialog::PageRange:
    return prPageNums;
  default:
    return prAllPages;
  }
}
} // namespace

// Copies this dialog's fields to the Qt printer and the Qt dialog, runs it, and reads the choices
// back only when it was accepted. After a cancel the fields keep their values, yet
// AdoptQtPrinterSettings still runs.
bool TPrintDialog::Execute() {
  EnsureQtApplication();
  TPrinter& P = *Printer();
  QPrinter& Q = QtPrinter(P);
  Q.setCopyCount(FCopies);
  Q.setCollateCopies(FCollate);
  if (P.IsPdfPrinter() && !P.GetOutputFileName().empty())
    Q.setOutputFileName(QString::fromStdString(P.GetOutputFileName()));
  QPrintDialog Dialog(&Q);
  Dialog.setOptions(QtOptions(FOptions, P.IsPdfPrinter()));
  // Limits are passed on only when they form a real range: 0 to 9 becomes 1 to 9, while 0 to 0
  // sets none.
  if (FMaxPage >= FMinPage && FMaxPage > 0) Dialog.setMinMax(std::max(1, FMinPage), FMaxPage);
  if (FOptions.Contains(poPageNums) && FFromPage > 0 && FToPage >= FFromPage)
    Dialog.setFromTo(FFromPage, FToPage);
  Dialog.setPrintRange(QtRange(FPrintRange));
  bool Confirmed = Dialog.exec() == QDialog::Accepted;
  if (Confirmed) {
    FCopies = std::max(1, Q.copyCount());
    FCollate = Q.collateCopies();
    FPrintRange = FromQtRange(Dialog.printRange());
    // For the other ranges FFromPage and FToPage keep the values they had before the dialog.
    if (FPrintRange == prPageNums) {
      FFromPage = Dialog.fromPage();
      FToPage = Dialog.toPage();
    }
  } else {
    // Undoes the copy count and collation set before the dialog, so a cancel does not hand this
    // dialog's values to the call below.
    Q.setCopyCount(P.GetCopies());
    Q.setCollateCopies(P.GetCollate());
  }
  // Takes over what the dialog left on the Qt printer, and puts copies back to one.
  AdoptQtPrinterSettings(P);
  return Confirmed;
}

// --- the set-up dialog ---

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}

namespace {
// The form: printer, paper (standard or custom in millimetres), orientation, colour and
// the PDF printer's file, filled from the printer and applied to it on OK.
class TSetupForm : public QDialog {
public:
  explicit TSetupForm(TPrinter& P) : FPrinter(P) {
    setWindowTitle("Printer Setup");
    auto* Form = new QFormLayout;
    FPrinters = Named<QComboBox>("Printer");
    for (const std::string& N : P.GetPrinters()) FPrinters->addItem(QString::fromStdString(N));
    FPrinters->setCurrentIndex(P.GetPrinterIndex());
    Form->addRow("Printer:", FPrinters);
    FFile = Named<QLineEdit>("OutputFile");
    FFile->setText(QString::fromStdString(P.GetOutputFileName()));
    Form->addRow("File:", FFile);
    FPaper = Named<QComboBox>("Paper");
    // Codes without a valid page size are skipped, so an item's position can differ from its code;
    // the code travels as item data and is read back through currentData.
    for (int Code = 1; Code <= 68; ++Code)
      if (QPageSize Size = StandardPaper(Code); Size.isValid()) FPaper->addItem(Size.name(), Code);
    FPaper->addItem("Custom", DMPAPER_USER);
    // findData gives -1 for a paper that is not in the list, which max turns into the first entry.
    FPaper->setCurrentIndex(std::max(0, FPaper->findData(P.GetPaperSize())));
    Form->addRow("Paper:", FPaper);
    FWidth = Millimetres("PaperWidth", P.GetPaperWidthMM());
    FHeight = Millimetres("PaperHeight", P.GetPaperHeightMM());
    Form->addRow("Width (mm):", FWidth);
    Form->addRow("Height (mm):", FHeight);
    // Qt makes radio buttons with the same parent exclusive; both are children of the form, so
    // checking one clears the other.
    FPortrait = Named<QRadioButton>("Portrait");
    FPortrait->setText("Portrait");
    FLandscape = Named<QRadioButton>("Landscape");
    FLandscape->setText("Landscape");
    (P.GetOrientation() == poLandscape ? FLandscape : FPortrait)->setChecked(true);
    auto* Orientation = new QHBoxLayout;
    Orientation->addWidget(FPortrait);
    Orientation->addWidget(FLandscape);
    Form->addRow("Orientation:", Orientation);
    FMonochrome = Named<QCheckBox>("Monochrome");
    FMonochrome->setText("Monochrome");
    FMonochrome->setChecked(P.GetMonochrome());
    Form->addRow("", FMonochrome);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* All = new QVBoxLayout(this);
    All->addLayout(Form);
    All->addWidget(Buttons);
    // The combo boxes are connected only after everything is filled: adding the first paper
    // already changes the index, and PaperChosen would then use FWidth and FHeight before they
    // exist. Enable is called once by hand to set the starting state.
    connect(FPrinters, &QComboBox::currentIndexChanged, this, [this] { Enable(); });
    connect(FPaper, &QComboBox::currentIndexChanged, this, [this] { PaperChosen(); });
    Enable();
  }

  // Applies the choices; the printer refuses what it cannot take before anything changes
  // (a job in progress, a size of nothing).
  void Apply() {
    int Code = FPaper->currentData().toInt();
    if (Code == DMPAPER_USER && !(FWidth->value() > 0 && FHeight->value() > 0))
      throw EPrinter(FormatMessage(PrinterConsts::SInvalidPaper, DMPAPER_USER));
    // The printer is switched first because IsPdfPrinter on the next line must answer for the new
    // choice; for other printers the file name in the form is not applied.
    FPrinter.SetPrinterIndex(FPrinters->currentIndex());
    if (FPrinter.IsPdfPrinter()) FPrinter.SetOutputFileName(FFile->text().toStdString());
    if (Code == DMPAPER_USER)
      FPrinter.SetCustomPaperSize(FWidth->value(), FHeight->value());
    else
      FPrinter.SetPaperSize(Code);
    FPrinter.SetOrientation(FLandscape->isChecked() ? poLandscape : poPortrait);
    FPrinter.SetMonochrome(FMonochrome->isChecked());
  }

private:
  // The form as parent owns the widget, so the raw pointers kept in the fields need no delete.
  template <class W> W* Named(const char* Name) {
    auto* Widget = new W(this);
    Widget->setObjectName(Name);
    return Widget;
  }

  QDoubleSpinBox* Millimetres(const char* Name, double Value) {
    auto* Box = Named<QDoubleSpinBox>(Name);
    // The range must come before the value: a spin box clamps to its range, which ends at 99.99 by
    // default, so a width of 210 would otherwise be cut.
    Box->setRange(1, 10000);
    Box->setDecimals(1);
    Box->setValue(Value);
    return Box;
  }

  // Goes by position, so GetPrinters must list the PDF printer last: with three entries that is
  // index 2. The printer itself cannot be asked, as it is not switched until Apply.
  bool PdfChosen() const { return FPrinters->currentIndex() == FPrinters->count() - 1; }

  void Enable() {
    FFile->setEnabled(PdfChosen());
    bool Custom = FPaper->currentData().toInt() == DMPAPER_USER;
    FWidth->setEnabled(Custom);
    FHeight->setEnabled(Custom);
  }

  // A standard paper shows its size; the custom one starts from the last size shown.
  void PaperChosen() {
    int Code = FPaper->currentData().toInt();
    if (Code != DMPAPER_USER) {
      QSizeF Mm = StandardPaper(Code).size(QPageSize::Millimeter);
      // Choosing A4 writes 210 and 297 here, and a switch to Custom afterwards leaves both in
      // place for editing.
      FWidth->setValue(Mm.width());
      FHeight->setValue(Mm.height());
    }
    Enable();
  }

  TPrinter& FPrinter;
  QComboBox* FPrinters;
  QLineEdit* FFile;
  QComboBox* FPaper;
  QDoubleSpinBox* FWidth;
  QDoubleSpinBox* FHeight;
  QRadioButton* FPortrait;
  QRadioButton* FLandscape;
  QCheckBox* FMonochrome;
};
} // namespace

bool TPrinterSetupDialog::Execute() {
  EnsureQtApplication();
  TSetupForm Form(*Printer());
  // The form changes only its own widgets until OK, so a cancel leaves the printer's settings
  // alone. Apply runs after the form has closed, and an EPrinter it throws passes to the caller
  // instead of becoming a false result.
  if (Form.exec() != QDialog::Accepted) return false;
  Form.Apply();
  return true;
}

} // namespace orvi
