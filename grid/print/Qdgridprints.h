// The grid printer: a component that cuts a grid into the pages of a print report and
// prints, previews or counts them; its page set-up (margins in centimetres, paper codes
// by name) and the printed range of the grid.
#pragma once

#include "platform/printing/Printers.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvi {

enum TQdMarginSide : uint8_t;
class TIdentMap;
class TQdCustomGrid;
class TQdPrintReport;
class TQdPrnPrinter;
class TQdPageColontitles;
class TQdReprotTitles;
class TQdReportTitle;

// Paper codes 1 to 68 are the platform's standard sizes (9 is A4); 256 is a size of the
// user's own.
// The code of a name ("psA4"); 256 for an unknown name.
int32_t StringToPaperSize(const std::string& Name);
// The name of a code; empty for a code not in the table.
std::string PaperSizeToString(int32_t Code);
// Proc once with every name, in code order.
void GetPaperSizeValues(const std::function<void(const std::string& Name)>& Proc);
// The same table for property access by name.
const TIdentMap& PaperSizeIdents();

// The six page margins in centimetres, half an inch each at first.
class TQdPageMargins : public TPersistent {
  ORVI_CLASS(TQdPageMargins)
public:
  TQdPageMargins();

  float GetMargin(TQdMarginSide Side) const;
  void SetMargin(TQdMarginSide Side, float Value);
  void Assign(TPersistent* Source) override;

private:
  float FMargins[6] = {1.27f, 1.27f, 1.27f, 1.27f, 1.27f, 1.27f};
};

// The printed range of the grid: ColCount and RowCount of 0 or less run through the
// grid's last column and row; TitleCols and TitleRows repeat on every page.
class TQdPrintGridBounds : public TPersistent {
  ORVI_CLASS(TQdPrintGridBounds)
public:
  TQdPrintGridBounds() = default;

  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t Value) { FColCount = Value; }
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value) { FRowCount = Value; }
  int32_t GetLeftCol() const { return FLeftCol; }
  void SetLeftCol(int32_t Value) { FLeftCol = Value; }
  int32_t GetTitleCols() const { return FTitleCols; }
  void SetTitleCols(int32_t Value) { FTitleCols = Value; }
  int32_t GetTitleRows() const { return FTitleRows; }
  void SetTitleRows(int32_t Value) { FTitleRows = Value; }
  int32_t GetTopRow() const { return FTopRow; }
  void SetTopRow(int32_t Value) { FTopRow = Value; }

  // The range itself (first column and row, counts), not the title rows and columns.
  void Assign(TPersistent* Source) override;

private:
  int32_t FColCount = -1;
  int32_t FRowCount = -1;
  int32_t FLeftCol = 1;
  int32_t FTitleCols = 0;
  int32_t FTitleRows = 0;
  int32_t FTopRow = 1;
};

using TQdGridPrintNotifyEvent = std::function<void(TObject* Sender, TQdPrintReport* AReport)>;
using TQdGridPrintPageEvent =
    std::function<void(TObject* Sender, TQdPrintReport* AReport, int32_t APageIndex)>;

// Prints a grid: BuildReport cuts the printed range into pages, across then down, each
// page at most four ranges (title corner, title columns, title rows, body), and every
// page holds at least one body row and one body column. Sizes cross between the grid
// and the report at the screen's resolution, so a report at a printer's or a zoomed
// preview's resolution never rescales the grid. Changing a setting rebuilds nothing.
class TOrviGridPrinter : public TComponent {
  ORVI_CLASS(TOrviGridPrinter)
public:
  explicit TOrviGridPrinter(TComponent* AOwner = nullptr);
  ~TOrviGridPrinter() override;

  // --- pagination (GridPaginating.cpp) ---
  // Raises "Don't Assign Grid" without a grid, "有效页面高度太小，无法打印" or
  // "有效页面宽度太小，无法打印" for a page without room (the height first); the report
  // keeps its pages and sizes when it raises.
  bool BuildReport();
  // Paginates only when the report has no page.
  void CheckBuildReport();
  void Clear();
  // Paginates afresh.
  int32_t GetPageCount();
  // The first page, counted from 1, whose ranges hold the cell (titles included); -1.
  int32_t GridCellInPageIndex(int32_t ACol, int32_t ARow) const;
  // The report's rebuild request (the preview after a size or margin was dragged): the
  // report's sizes go back into the grid and its margins and centring into the settings.
  void OnReportNeedBuild(TQdPrintReport* AReport, int32_t AFromPage, int32_t& CurrentPage);

  // --- print jobs (GridPrintJobs.cpp), on the current platform printer ---
  // Every page, built afresh.
  void PrintAll();
  // Pages FromPage .. ToPage, counted from 0, of the report as it stands (built when it
  // has no page).
  void Print(int32_t FromPage, int32_t ToPage);
  void Print(int32_t PageIndex);
  // Asks for copies, collation and pages (from 1); nothing when the user cancels.
  void PrintWithDialog();
  // The pages built afresh in the preview window, shown modally.
  void Preview();

  // --- page set-up (GridPageSetup.cpp) ---
  // The current printer's paper, colour mode and orientation into the settings.
  void LoadPrinterSetting();
  // The settings' paper (unless the height follows the rows), colour mode and
  // orientation into the current printer.
  void ApplyPrinterSetting();
  // A standard paper selected on the printer and its size read back into PaperWidth
  // and PaperHeight; nothing for a paper of the user's own.
  void UpdatePaperSizeInfo();
  // Selects PaperSize (or, for 256, PaperWidth x PaperHeight) and the colour mode on the
  // printer and takes the printer's sheet as the report's page. EPrinter for a code the
  // printer does not know, before anything changes.
  void SetPaperProperty();
  // At design time a new code is selected on the printer at once.
  void SetPaperSize(int32_t Value);
  int32_t GetPaperSize() const { return FPaperSize; }
  // The report's page size in centimetres, as oriented, to two decimals.
  double GetPaperWidth() const;
  void SetPaperWidth(double Value);
  double GetPaperHeight() const;
  void SetPaperHeight(double Value);

  // --- the component (GridPrinter.cpp) ---
  TQdCustomGrid* GetGrid() const { return FGrid; }
  void SetGrid(TQdCustomGrid* Value);
  TQdPrintReport* GetReport() const { return FReport.get(); }
  // The page renderer, pointed at the report.
  TQdPrnPrinter* GetPrinter() const { return FPrinter.get(); }
  TQdPageMargins* GetMargins() const { return FMargins.get(); }
  void SetMargins(TQdPageMargins* Value);
  TQdPrintGridBounds* GetPrintBounds() const { return FPrintBounds.get(); }
  void SetPrintBounds(TQdPrintGridBounds* Value);
  TQdReprotTitles* GetReportTitles() const;
  void SetReportTitles(TQdReprotTitles* Value);
  TQdPageColontitles* GetPageHeader() const;
  void SetPageHeader(TQdPageColontitles* Value);
  TQdPageColontitles* GetPageFooter() const;
  void SetPageFooter(TQdPageColontitles* Value);
  // The first report title, added when there is none.
  TQdReportTitle* GetReportTitle();

  bool GetPrintGridLines() const;
  void SetPrintGridLines(bool Value);
  bool GetFitGridToPageWidth() const;
  void SetFitGridToPageWidth(bool Value);
  bool GetExtendGridToPageHeidht() const;
  void SetExtendGridToPageHeidht(bool Value);
  bool GetPrintGridBorders() const { return FPrintGridBorders; }
  void SetPrintGridBorders(bool Value) { FPrintGridBorders = Value; }
  bool GetCenterHorzAlign() const { return FCenterHorzAlign; }
  void SetCenterHorzAlign(bool Value) { FCenterHorzAlign = Value; }
  bool GetCenterVertAlign() const { return FCenterVertAlign; }
  void SetCenterVertAlign(bool Value) { FCenterVertAlign = Value; }
  // Stored only: it changes neither pagination nor drawing.
  int32_t GetZoom() const { return FZoom; }
  void SetZoom(int32_t Value) { FZoom = Value; }
  const std::string& GetDocumentName() const { return FDocumentName; }
  void SetDocumentName(const std::string& Value) { FDocumentName = Value; }
  // When positive, the rows (columns) of a page, titles included.
  int32_t GetPageRowCount() const { return FPageRowCount; }
  void SetPageRowCount(int32_t Value) { FPageRowCount = Value; }
  int32_t GetPageColCount() const { return FPageColCount; }
  void SetPageColCount(int32_t Value) { FPageColCount = Value; }
  // The paper's height follows the printed rows.
  bool GetAutoPageHeight() const { return FAutoPageHeight; }
  void SetAutoPageHeight(bool Value) { FAutoPageHeight = Value; }
  bool GetMonochrome() const { return FMonochrome; }
  void SetMonochrome(bool Value) { FMonochrome = Value; }
  TPrinterOrientation GetOrientation() const { return FOrientation; }
  // Turns the page at once, so that PaperWidth and PaperHeight always read it as oriented.
  void SetOrientation(TPrinterOrientation Value);
  // The published Orientation, which is read after PaperWidth and PaperHeight: they were
  // stored as oriented, so the page takes the orientation without turning.
  void SetStoredOrientation(TPrinterOrientation Value);

  // Bound to the report's page events.
  void DoPrinterBeginPage(TQdPrintReport* AReport, int32_t APageIndex);
  void DoPrinterEndPage(TQdPrintReport* AReport, int32_t APageIndex);

  TQdGridPrintNotifyEvent OnBeforeBuildReport;
  TQdGridPrintPageEvent OnBeginPage;
  TQdGridPrintPageEvent OnEndPage;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TQdCustomGrid* FGrid = nullptr;
  std::unique_ptr<TQdPrnPrinter> FPrinter;
  std::unique_ptr<TQdPrintReport> FReport;
  std::unique_ptr<TQdPageMargins> FMargins;
  std::unique_ptr<TQdPrintGridBounds> FPrintBounds;
  bool FPrintGridBorders = false;
  bool FCenterHorzAlign = true;
  bool FCenterVertAlign = false;
  int32_t FZoom = 100;
  std::string FDocumentName;
  int32_t FPageColCount = 0;
  int32_t FPageRowCount = 0;
  bool FAutoPageHeight = false;
  int32_t FPaperSize = 9;
  bool FMonochrome = false;
  TPrinterOrientation FOrientation = poPortrait;

  // The page set-up before every pagination, TopRow to LastRow being the printed rows.
  void SetUpPage(int32_t TopRow, int32_t LastRow);
  // The printer's sheet, as it lies, into the layout and PaperWidth and PaperHeight.
  void TakePrinterPaper(const TPrinter& P);
  // The settings into the printer and the grid into the renderer, before a job.
  void PrepareJob();
};

class TQdGridPrinter : public TOrviGridPrinter {
  ORVI_CLASS(TQdGridPrinter)
public:
  using TOrviGridPrinter::TOrviGridPrinter;
};

} // namespace orvi
