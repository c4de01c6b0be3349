// The page renderer: draws one page of a print report on any canvas (a printer's, a
// preview bitmap) and runs print jobs on the platform printer.
//
// The canvas's device fixes nothing: the caller sets the report's resolution first and
// every size comes out of the report in pixels at that resolution. The grid's cells are
// drawn by the grid control itself, one GM_PRINTRANGE message per piece of the page.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvi {

class TCanvas;
class TControl;
class TQdPrintPage;
class TQdPrintReport;

// Guides drawn in a preview: the six margin lines, and markers at column or row edges.
enum TWnPrintFlag : uint8_t { pfMarginLine, pfColSizeLine, pfRowSizeLine };
using TWnPrintFlags = TSet<TWnPrintFlag>;

class TQdPrnPrinter : public TObject {
  ORVI_CLASS(TQdPrnPrinter)
public:
  TQdPrnPrinter();
  ~TQdPrnPrinter() override;
  TQdPrnPrinter(const TQdPrnPrinter&) = delete;
  TQdPrnPrinter& operator=(const TQdPrnPrinter&) = delete;

  // Not owned.
  TQdPrintReport* GetReport() const { return FReport; }
  void SetReport(TQdPrintReport* Value) { FReport = Value; }
  // The control that draws the pieces of a page (GM_PRINTRANGE, through Perform: no
  // window needed); without one a page gets its titles, heads and frame only.
  TControl* GetWindowHandle() const { return FWindowHandle; }
  void SetWindowHandle(TControl* Value) { FWindowHandle = Value; }
  int32_t GetCopies() const { return FCopies; }
  void SetCopies(int32_t Value) { FCopies = Value; }
  bool GetCollate() const { return FCollate; }
  void SetCollate(bool Value) { FCollate = Value; }
  // The page being drawn or printed.
  int32_t GetPageIndex() const { return FPageIndex; }
  bool GetAborted() const { return FAborted; }
  void SetOnBeginPage(std::function<void(TObject*)> Value) { OnBeginPage = std::move(Value); }
  void SetOnEndPage(std::function<void(TObject*)> Value) { OnEndPage = std::move(Value); }

  // Page PageIndex of the report at the report's current resolution; nothing without a
  // report or for an index outside 0 .. Count - 1. The canvas's state is put back after.
  void Draw(TCanvas* Canvas, int32_t PageIndex, TWnPrintFlags Flags);

  // The page count, today's date and the time, for the macros of the running heads.
  void InitMacroValues();
  // Every page, after InitMacroValues; nothing when the report has no pages.
  void PrintAll();
  // Pages FromPage .. ToPage (from 0, clamped to the report's) on the current platform
  // printer, Copies times (collated when Collate), as a job named after the report's
  // DocumentName. Each page is drawn at the printer's resolution, and the report's is
  // put back on every exit. A job that fails raises and leaves no file; an aborted one
  // stops at the next page and leaves none either.
  void Print(int32_t FromPage, int32_t ToPage);
  void Print(int32_t PageIndex) { Print(PageIndex, PageIndex); }
  // Stops the job in progress.
  void Abort();

  // Gives the current printer a paper of the report's page size and returns the name of
  // that size ("OrviPaper W x H mm"). Paper is set by size, so no form is registered.
  std::string SetPrinterPageSize();
  // Paper sizes are never registered as named forms, so there is no "OrviPaper" form to
  // delete: the printer is left as it is, whatever the name.
  void DeleteCustomPaperForm(const std::string& Name);

  std::function<void(TObject* Sender)> OnBeginPage;
  std::function<void(TObject* Sender)> OnEndPage;

protected:
  // The steps of Draw, in the order it takes them.
  void CalcLayoutInfo(std::vector<int32_t>& ColPos, std::vector<int32_t>& RowPos);
  void DrawPage(TQdPrintPage* Page);
  void DrawReportTitle();
  // The running heads (true) or feet (false).
  void DrawPageColontitle(bool Header);
  void DrawSizeBoxs(const TRect& Rect);
  void DrawMarginLine(TQdPrintPage* Page);

  // Around each printed page: OnBeginPage, then the report's OnPrintBeginPage.
  virtual void DoBeginPage();
  virtual void DoEndPage();

private:
  TQdPrintReport* FReport = nullptr;
  TQdPrintPage* FPage = nullptr;
  TCanvas* FCanvas = nullptr;
  // Target pixel edges of the page's columns and rows, one more than there are; only
  // during Draw.
  std::vector<int32_t> FColPos;
  std::vector<int32_t> FRowPos;
  int32_t FColCount = 0;
  int32_t FRowCount = 0;
  TWnPrintFlags FFlags;
  bool FAborted = false;
  bool FCollate = false;
  int32_t FCopies = 1;
  int32_t FPageIndex = 0;
  TControl* FWindowHandle = nullptr;

  void DrawGridPieces(TQdPrintPage* Page);
  void DrawGridBorder();
  static void SetPageMacros(int32_t Page, int32_t Pages);
};

// A dotted vertical (X1 = X2) or horizontal (Y1 = Y2) line, every second pixel from the
// first point through the second, in the button-shadow colour; nothing otherwise.
void DrawDotLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// A solid one-colour pen of Width pixels in copy mode; a solid brush of Color.
void SolidPen(TCanvas* Canvas, TColor Color, int32_t Width);
void SolidBrush(TCanvas* Canvas, TColor Color);

// Text with the page macros replaced by their current values, without regard to case:
// "&[Page]" (from 1), "&[Pages]", "&[ShortDate]", "&[Date]", "&[LongDate]", "&[Time]".
// A macro right after an ampersand ("&&[Page]") is left as it stands.
std::string ReplacePrintMacros(const std::string& Text);

} // namespace orvi
