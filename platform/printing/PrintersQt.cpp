// The printer over QPrinter.
//
// Settings (printer chosen, paper code, custom size, orientation, colour, resolution,
// copies, collation, title) live in TImpl and are applied to a fresh QPrinter whenever
// another printer is chosen, so they carry over. Copies are never given to Qt: a queue
// gets them as job options, a PDF gets each page once.
//
// A job: BeginDoc -> refuse while printing -> open the output (the PDF printer: a
// temporary beside the target through TSafeReplace; a queue: a private temporary file
// that Qt renders with the queue's settings) -> begin a painter on the QPrinter, which
// lives for the whole job -> attach the canvas to it. NewPage -> QPrinter::newPage.
// EndDoc -> detach the canvas -> end the painter (the PDF is complete) -> the PDF
// printer renames its temporary into place, a queue gets the file as a job through
// CUPS -> the temporary is gone in every case. Abort ends the painter and drops the
// temporary: nothing is written or submitted (Qt itself cannot withdraw a queue's job
// once its painter ended, so Qt never submits).
#include "platform/printing/PrintersQt.h"
#include "platform/printing/Printers.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/SafeSave.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace orvi {

using namespace PrinterConsts;

namespace {
QPageSize CustomPaper(double Width, double Height) {
  return QPageSize(QSizeF(Width, Height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// The size in inches from the paper's own definition (Qt rounds its conversions).
QSizeF ExactInches(const QPageSize& Size) {
  QSizeF D = Size.definitionSize();
  switch (Size.definitionUnits()) {
  case QPageSize::Millimeter:
    return D / 25.4;
  case QPageSize::Point:
    return D / 72.0;
  case QPageSize::Inch:
    return D;
  default:
    return Size.size(QPageSize::Millimeter) / 25.4;
  }
}

// A private file for Qt to render a queue's job into before it is submitted.
std::string QueueSpoolFile() {
  static std::atomic<int> Counter{0};
  return (std::filesystem::temp_directory_path() /
          ("orvi-print-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter) + ".prn"))
      .string();
}

// The media option CUPS takes for a page size.
std::string MediaOption(const QPageSize& Size, bool Custom) {
  if (!Custom) return Size.key().toStdString();
  QSizeF Mm = Size.size(QPageSize::Millimeter);
  char Text[64];
  std::snprintf(Text, sizeof Text, "Custom.%.2fx%.2fmm", Mm.width(), Mm.height());
  return Text;
}
} // namespace

QPageSize StandardPaper(int Code) {
  QPageSize::PageSizeId Id = Code >= 1 && Code <= 68 ? QPageSize::id(Code) : QPageSize::Custom;
  return Id == QPageSize::Custom ? QPageSize() : QPageSize(Id);
}

int PaperCodeOf(const QPageSize& Size) {
  int Code = Size.isValid() && Size.id() != QPageSize::Custom ? Size.windowsId() : 0;
  return Code >= 1 && Code <= 68 ? Code : DMPAPER_USER;
}

struct TPrinter::TImpl {
  std::vector<std::string> Names; // queues, then the PDF printer
  int32_t Index = 0;
  std::string OutputFileName;
  int32_t PaperCode = DMPAPER_A4;
  QPageSize Paper = QPageSize(QPageSize::A4);
  QPageSize Custom = CustomPaper(210, 297);
  TPrinterOrientation Orientation = poPortrait;
  bool Monochrome = false;
  int32_t Resolution = 0; // 0: the printer's own
  int32_t Copies = 1;
  bool Collate = false;
  std::string Title;

  std::unique_ptr<QPrinter> Qt;
  std::unique_ptr<TCanvas> Canvas = std::make_unique<TCanvas>();
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TSafeReplace> PdfFile;
  std::string SpoolFile;
  bool Printing = false;
  bool Aborted = false;
  int32_t PageNumber = 0;

  bool Pdf() const { return Index == static_cast<int32_t>(Names.size()) - 1; }
  const std::string& Name() const { return Names[static_cast<size_t>(Index)]; }

  void ReadNames() {
    EnsureQtApplication();
    Names.clear();
    for (const QString& N : QPrinterInfo::availablePrinterNames()) Names.push_back(N.toStdString());
    Names.push_back(PdfPrinterName);
  }

  int32_t DefaultIndex() const {
    std::string Default = QPrinterInfo::defaultPrinterName().toStdString();
    for (size_t I = 0; I + 1 < Names.size(); ++I)
      if (Names[I] == Default) return static_cast<int32_t>(I);
    return 0; // the first queue, or the PDF printer when it is alone
  }

  void MakeQtPrinter() {
    if (Pdf()) {
      Qt = std::make_unique<QPrinter>(QPrinter::HighResolution);
      Qt->setOutputFormat(QPrinter::PdfFormat);
    } else {
      Qt = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(Name())),
                                      QPrinter::HighResolution);
    }
    Qt->setFullPage(true);
    Apply();
  }

  // Puts the settings on the Qt printer.
  void Apply() {
    Qt->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    Qt->setPageSize(Paper);
    Qt->setPageOrientation(Orientation == poLandscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    Qt->setColorMode(Monochrome ? QPrinter::GrayScale : QPrinter::Color);
    if (Resolution > 0)
      Qt->setResolution(Resolution);
    else if (Pdf())
      Qt->setResolution(DefaultPdfResolution);
    Qt->setCopyCount(1);
    Qt->setDocName(QString::fromStdString(Title));
    Canvas->SetPixelsPerInch(Qt->resolution());
  }

  // A paper the printer cannot take is refused with the settings as they were.
  void SelectPaper(int32_t Code, const QPageSize& Size) {
    if (!Size.isValid() || !Qt->setPageSize(Size))
      throw EPrinter(FormatMessage(SInvalidPaper, Code));
    PaperCode = Code;
    Paper = Size;
    Apply();
  }

  QSize SheetPixels() const {
    QSizeF Inches = ExactInches(Paper);
    int Dpi = Qt->resolution();
    QSize S(static_cast<int>(std::lround(Inches.width() * Dpi)),
            static_cast<int>(std::lround(Inches.height() * Dpi)));
    return Orientation == poLandscape ? S.transposed() : S;
  }

  void RequireIdle() const {
    if (Printing) throw EPrinter(SPrinting);
  }
  void RequirePrinting() const {
    if (!Printing) throw EPrinter(SNotPrinting);
  }

  // The job's output: where Qt writes the document until EndDoc decides its fate.
  void OpenOutput() {
    if (Pdf()) {
      if (OutputFileName.empty()) throw EPrinter(SNoOutputFile);
      PdfFile = std::make_unique<TSafeReplace>(OutputFileName);
      Qt->setOutputFileName(QString::fromStdString(PdfFile->TemporaryName()));
    } else {
      SpoolFile = QueueSpoolFile();
      Qt->setOutputFileName(QString::fromStdString(SpoolFile));
    }
  }

  // Removes whatever the job wrote; the Qt printer writes nowhere until the next job.
  void DropOutput() noexcept {
    PdfFile.reset();
    if (!SpoolFile.empty()) ::unlink(SpoolFile.c_str());
    SpoolFile.clear();
  }

  // Ends the painter; false when Qt could not complete the document.
  bool EndPainter() {
    AttachCanvasToPainter(*Canvas, nullptr);
    bool Ended = Painter->end();
    Painter.reset();
    Printing = false;
    return Ended && Qt->printerState() != QPrinter::Error;
  }

  void Submit() {
    std::vector<std::pair<std::string, std::string>> Options = {
        {"copies", std::to_string(Copies)},
        {"collate", Collate ? "true" : "false"},
        {"media", MediaOption(Paper, PaperCode == DMPAPER_USER)},
        {"print-color-mode", Monochrome ? "monochrome" : "color"},
    };
    cups_option_t* List = nullptr;
    int Count = 0;
    for (const auto& [Key, Value] : Options)
      Count = cupsAddOption(Key.c_str(), Value.c_str(), Count, &List);
    std::string JobName = Title.empty() ? "OrviGrid" : Title;
    int Job = cupsPrintFile(Name().c_str(), SpoolFile.c_str(), JobName.c_str(), Count, List);
    cupsFreeOptions(Count, List);
    if (Job == 0) throw EPrinter(FormatMessage(SCannotFinish, Name(), cupsLastErrorString()));
  }
};

TPrinter::TPrinter() : FImpl(std::make_unique<TImpl>()) {
  FImpl->ReadNames();
  FImpl->Index = FImpl->DefaultIndex();
  FImpl->MakeQtPrinter();
}

TPrinter::~TPrinter() {
  if (FImpl->Printing) Abort();
}

// --- the printers ---

const std::vector<std::string>& TPrinter::GetPrinters() const { return FImpl->Names; }

void TPrinter::Refresh() {
  FImpl->RequireIdle();
  std::string Current = FImpl->Name();
  bool WasPdf = FImpl->Pdf();
  FImpl->ReadNames();
  int32_t Found = -1;
  for (size_t I = 0; I < FImpl->Names.size(); ++I)
    if (FImpl->Names[I] == Current && (I + 1 == FImpl->Names.size()) == WasPdf)
      Found = static_cast<int32_t>(I);
  FImpl->Index = Found >= 0 ? Found : FImpl->DefaultIndex();
  FImpl->MakeQtPrinter();
}

int32_t TPrinter::GetPrinterIndex() const { return FImpl->Index; }

void TPrinter::SetPrinterIndex(int32_t Index) {
  FImpl->RequireIdle();
  if (Index == -1) Index = FImpl->DefaultIndex();
  if (Index < 0 || Index >= static_cast<int32_t>(FImpl->Names.size()))
    throw EPrinter(SInvalidPrinter);
  if (Index == FImpl->Index) return;
  FImpl->Index = Index;
  FImpl->MakeQtPrinter();
}

std::string TPrinter::GetPrinterName() const { return FImpl->Name(); }
bool TPrinter::IsPdfPrinter() const { return FImpl->Pdf(); }
void TPrinter::SelectPdfPrinter() {
  SetPrinterIndex(static_cast<int32_t>(FImpl->Names.size()) - 1);
}

const std::string& TPrinter::GetOutputFileName() const { return FImpl->OutputFileName; }
void TPrinter::SetOutputFileName(const std::string& Value) {
  FImpl->RequireIdle();
  FImpl->OutputFileName = Value;
}

// --- the paper ---

int32_t TPrinter::GetPaperSize() const { return FImpl->PaperCode; }

void TPrinter::SetPaperSize(int32_t Code) {
  FImpl->RequireIdle();
  QPageSize Size = Code == DMPAPER_USER ? FImpl->Custom : StandardPaper(Code);
  FImpl->SelectPaper(Code, Size);
}

void TPrinter::SetCustomPaperSize(double Width, double Height) {
  FImpl->RequireIdle();
  QPageSize Size = Width > 0 && Height > 0 ? CustomPaper(Width, Height) : QPageSize();
  FImpl->SelectPaper(DMPAPER_USER, Size);
  FImpl->Custom = Size;
}

double TPrinter::GetPaperWidthMM() const {
  return FImpl->Paper.size(QPageSize::Millimeter).width();
}
double TPrinter::GetPaperHeightMM() const {
  return FImpl->Paper.size(QPageSize::Millimeter).height();
}

TPrinterOrientation TPrinter::GetOrientation() const { return FImpl->Orientation; }
void TPrinter::SetOrientation(TPrinterOrientation Value) {
  FImpl->RequireIdle();
  FImpl->Orientation = Value;
  FImpl->Apply();
}

bool TPrinter::GetMonochrome() const { return FImpl->Monochrome; }
void TPrinter::SetMonochrome(bool Value) {
  FImpl->RequireIdle();
  FImpl->Monochrome = Value;
  FImpl->Apply();
}

// --- the device ---

int32_t TPrinter::GetPixelsPerInchX() const { return FImpl->Qt->logicalDpiX(); }
int32_t TPrinter::GetPixelsPerInchY() const { return FImpl->Qt->logicalDpiY(); }

void TPrinter::SetResolution(int32_t PixelsPerInch) {
  FImpl->RequireIdle();
  if (PixelsPerInch <= 0) return;
  FImpl->Resolution = PixelsPerInch;
  FImpl->Apply();
}

// The sheet's own size: Qt's pixel sizes round the page to whole points first.
int32_t TPrinter::GetPhysicalWidth() const { return FImpl->SheetPixels().width(); }
int32_t TPrinter::GetPhysicalHeight() const { return FImpl->SheetPixels().height(); }

// --- copies ---

int32_t TPrinter::GetCopies() const { return FImpl->Copies; }
void TPrinter::SetCopies(int32_t Value) {
  FImpl->RequireIdle();
  FImpl->Copies = std::max(1, Value);
}
bool TPrinter::GetCollate() const { return FImpl->Collate; }
void TPrinter::SetCollate(bool Value) {
  FImpl->RequireIdle();
  FImpl->Collate = Value;
}
bool TPrinter::GetDeviceCopies() const { return !FImpl->Pdf(); }

// --- the job ---

const std::string& TPrinter::GetTitle() const { return FImpl->Title; }
void TPrinter::SetTitle(const std::string& Value) {
  FImpl->RequireIdle();
  FImpl->Title = Value;
  FImpl->Qt->setDocName(QString::fromStdString(Value));
}

void TPrinter::BeginDoc() {
  TImpl& I = *FImpl;
  I.RequireIdle();
  I.Aborted = false;
  I.OpenOutput();
  I.Painter = std::make_unique<QPainter>();
  if (!I.Painter->begin(I.Qt.get())) {
    I.Painter.reset();
    I.DropOutput();
    throw EPrinter(FormatMessage(SCannotStart, I.Name()));
  }
  AttachCanvasToPainter(*I.Canvas, I.Painter.get());
  I.Printing = true;
  I.PageNumber = 1;
}

void TPrinter::NewPage() {
  TImpl& I = *FImpl;
  I.RequirePrinting();
  if (!I.Qt->newPage()) {
    Abort();
    throw EPrinter(FormatMessage(SCannotFinish, I.Name(), "A new page could not be started."));
  }
  ++I.PageNumber;
}

void TPrinter::EndDoc() {
  TImpl& I = *FImpl;
  I.RequirePrinting();
  bool Complete = I.EndPainter();
  struct TDrop {
    TImpl& I;
    ~TDrop() { I.DropOutput(); }
  } Drop{I};
  if (!Complete)
    throw EPrinter(FormatMessage(SCannotFinish, I.Name(), "The document is incomplete."));
  if (I.Pdf())
    I.PdfFile->Commit();
  else
    I.Submit();
}

void TPrinter::Abort() {
  TImpl& I = *FImpl;
  if (!I.Printing) return;
  I.Qt->abort();
  I.EndPainter();
  I.DropOutput();
  I.Aborted = true;
}

bool TPrinter::GetPrinting() const { return FImpl->Printing; }
bool TPrinter::GetAborted() const { return FImpl->Aborted; }
int32_t TPrinter::GetPageNumber() const { return FImpl->PageNumber; }
TCanvas* TPrinter::GetCanvas() const { return FImpl->Canvas.get(); }

// --- the join to Qt ---

QPrinter& QtPrinter(TPrinter& Printer) { return *Printer.Impl().Qt; }

void AdoptQtPrinterSettings(TPrinter& Printer) {
  TPrinter::TImpl& I = Printer.Impl();
  QPrinter& Q = *I.Qt;
  I.Copies = std::max(1, Q.copyCount());
  I.Collate = Q.collateCopies();
  I.Monochrome = Q.colorMode() == QPrinter::GrayScale;
  I.Orientation = Q.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  QPageSize Size = Q.pageLayout().pageSize();
  // A standard size keeps the code it was chosen by (Letter and its small form share a
  // size); anything else is the custom paper.
  if (PaperCodeOf(Size) != PaperCodeOf(I.Paper) || !Size.isEquivalentTo(I.Paper)) {
    I.PaperCode = PaperCodeOf(Size);
    if (I.PaperCode == DMPAPER_USER) I.Custom = Size;
    I.Paper = Size;
  }
  std::string Chosen = Q.printerName().toStdString();
  int32_t Index = static_cast<int32_t>(I.Names.size()) - 1;
  if (Q.outputFormat() == QPrinter::NativeFormat)
    for (size_t N = 0; N + 1 < I.Names.size(); ++N)
      if (I.Names[N] == Chosen) Index = static_cast<int32_t>(N);
  if (Q.outputFormat() == QPrinter::PdfFormat && !Q.outputFileName().isEmpty())
    I.OutputFileName = Q.outputFileName().toStdString();
  bool FormatKept = (Q.outputFormat() == QPrinter::PdfFormat) == I.Pdf();
  if (Index != I.Index || !FormatKept) {
    I.Index = Index;
    I.MakeQtPrinter();
  } else {
    I.Apply();
  }
}

// --- the current printer ---

namespace {
std::mutex CurrentMutex;
std::unique_ptr<TPrinter> Current;
} // namespace

TPrinter* Printer() {
  std::lock_guard Lock(CurrentMutex);
  if (!Current) Current = std::make_unique<TPrinter>();
  return Current.get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> NewPrinter) {
  std::lock_guard Lock(CurrentMutex);
  std::swap(Current, NewPrinter);
  return NewPrinter;
}

} // namespace orvi
