// The printer: the printers installed, the current one's settings, and print jobs.
//
// The printers are the system's print queues and, always last, the PDF printer, which
// writes a PDF file (its OutputFileName) and is current when no queue is installed.
// Paper is given by the platform's paper codes: 1..68 are standard sizes (9 is A4, 1
// Letter) and mean the same size on every printer; 256 is a size of the caller's own.
// Every page is drawn from the paper's corner (the whole sheet, no margins), in device
// pixels at the printer's resolution, on the printer's Canvas between BeginDoc and
// EndDoc. A job that cannot start or finish raises and leaves no half-written file.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TCanvas;

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

inline constexpr int32_t DMPAPER_LETTER = 1;
inline constexpr int32_t DMPAPER_A4 = 9;
inline constexpr int32_t DMPAPER_USER = 256;

class EPrinter : public Exception {
public:
  using Exception::Exception;
};

namespace PrinterConsts {
inline constexpr const char* SPrinting = "Printing in progress";
inline constexpr const char* SNotPrinting = "Printer is not currently printing";
inline constexpr const char* SInvalidPrinter = "Printer selected is not valid";
inline constexpr const char* SInvalidPaper = "Paper size %d is not known";
inline constexpr const char* SNoOutputFile = "No output file is set for the PDF printer";
inline constexpr const char* SCannotStart = "Cannot start printing on \"%s\"";
inline constexpr const char* SCannotFinish = "Cannot finish printing on \"%s\". %s";
} // namespace PrinterConsts

class TPrinter {
public:
  // The PDF printer's name in the list of printers.
  static constexpr const char* PdfPrinterName = "PDF file";
  static constexpr int32_t DefaultPdfResolution = 600;

  // Reads the installed printers and selects the system's default queue, the first
  // queue when there is no default, or the PDF printer when there is none.
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // --- the printers ---
  // Names of the queues, then the PDF printer.
  const std::vector<std::string>& GetPrinters() const;
  // Reads the list again; the current printer stays current when it is still there.
  void Refresh();
  int32_t GetPrinterIndex() const;
  // -1 selects the default (as the constructor does). The settings below carry over.
  void SetPrinterIndex(int32_t Index);
  std::string GetPrinterName() const;
  bool IsPdfPrinter() const;
  void SelectPdfPrinter();
  // The PDF printer's file; links are written through, a read-only file is refused.
  const std::string& GetOutputFileName() const;
  void SetOutputFileName(const std::string& Value);

  // --- the paper ---
  int32_t GetPaperSize() const;
  // A standard code (1..68) or 256 (the custom size last given); EPrinter for others.
  void SetPaperSize(int32_t Code);
  // A custom paper of Width × Height millimetres (portrait); the code becomes 256.
  void SetCustomPaperSize(double Width, double Height);
  // The paper's portrait size in millimetres.
  double GetPaperWidthMM() const;
  double GetPaperHeightMM() const;
  TPrinterOrientation GetOrientation() const;
  void SetOrientation(TPrinterOrientation Value);
  bool GetMonochrome() const;
  void SetMonochrome(bool Value);

  // --- the device ---
  // The logical resolution the canvas draws in, pixels per inch.
  int32_t GetPixelsPerInchX() const;
  int32_t GetPixelsPerInchY() const;
  // The PDF printer draws at DefaultPdfResolution unless set; a queue at its own.
  void SetResolution(int32_t PixelsPerInch);
  // The oriented sheet in device pixels.
  int32_t GetPhysicalWidth() const;
  int32_t GetPhysicalHeight() const;

  // --- copies ---
  int32_t GetCopies() const;
  void SetCopies(int32_t Value); // at least 1
  bool GetCollate() const;
  void SetCollate(bool Value);
  // A queue makes the copies itself; a PDF file holds each page once, so whoever prints
  // to it repeats the pages Copies times (collated or not).
  bool GetDeviceCopies() const;

  // --- the job ---
  // The document's name: the PDF's title, the queue's job name.
  const std::string& GetTitle() const;
  void SetTitle(const std::string& Value);
  // Starts a job on page 1 (EPrinter while printing or when it cannot start;
  // EFCreateError when the PDF file cannot be written).
  void BeginDoc();
  void NewPage();
  // Ends the job: the PDF file is put in place, a queue's job is submitted. On failure
  // nothing is left behind and EPrinter (EFCreateError for the file) is raised.
  void EndDoc();
  // Stops the job; nothing is written or submitted. Nothing happens when not printing.
  void Abort();
  bool GetPrinting() const;
  bool GetAborted() const;
  int32_t GetPageNumber() const;
  // Draws on the current page while printing; outside a job it measures text at the
  // printer's resolution and draws nothing.
  TCanvas* GetCanvas() const;

  struct TImpl;
  TImpl& Impl() { return *FImpl; }

private:
  std::unique_ptr<TImpl> FImpl;
};

// The process's current printer, made on first use.
TPrinter* Printer();
// Makes NewPrinter current (nullptr: a fresh one on next use) and hands back the one it
// replaces.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> NewPrinter);

} // namespace orvi
