// The grid printer as a component: what it owns, its published properties, the grid it
// prints (a plain pointer cleared when the grid goes) and the report's page events.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/rtl/PropertyTable.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TOrviGridPrinter, TComponent)
ORVI_IMPLEMENT_CLASS(TQdGridPrinter, TOrviGridPrinter)

namespace {
// Events are std::function members and have no entry in the property table.
const TPublished<TOrviGridPrinter> GridPrinterProperties([](TPublished<TOrviGridPrinter>& P) {
  using T = TOrviGridPrinter;
  P.Boolean("CenterHorzAlign", &T::GetCenterHorzAlign, &T::SetCenterHorzAlign).Default(true);
  P.Boolean("CenterVertAlign", &T::GetCenterVertAlign, &T::SetCenterVertAlign).Default(false);
  // WnGetInstanceProp saves a component reference as the component's name, and WnSetInstaceProp
  // turns that name back into a pointer through its FindObject callback. A grid without a name is
  // therefore not saved.
  P.Object("Grid", &T::GetGrid, &T::SetGrid);
  P.String("DocumentName", &T::GetDocumentName, &T::SetDocumentName);
  P.Object("Margins", &T::GetMargins, &T::SetMargins);
  P.Object("PrintBounds", &T::GetPrintBounds, &T::SetPrintBounds);
  P.Boolean("PrintGridLines", &T::GetPrintGridLines, &T::SetPrintGridLines).Default(true);
  P.Boolean("PrintGridBorders", &T::GetPrintGridBorders, &T::SetPrintGridBorders).Default(false);
  P.Integer("Zoom", &T::GetZoom, &T::SetZoom).Default(100);
  P.Object("ReportTitles", &T::GetReportTitles, &T::SetReportTitles);
  P.Object("PageFooter", &T::GetPageFooter, &T::SetPageFooter);
  P.Object("PageHeader", &T::GetPageHeader, &T::SetPageHeader);
  P.Boolean("FitGridToPageWidth", &T::GetFitGridToPageWidth, &T::SetFitGridToPageWidth)
      .Default(false);
  // The published name is the key WnSetInstaceProp looks up, and an unknown name raises
  // EPropertyError. Changing its spelling would break settings already saved under it.
  P.Boolean("ExtendGridToPageHeidht", &T::GetExtendGridToPageHeidht, &T::SetExtendGridToPageHeidht)
      .Default(false);
  P.Integer("PageRowCount", &T::GetPageRowCount, &T::SetPageRowCount).Default(0);
  P.Integer("PageColCount", &T::GetPageColCount, &T::SetPageColCount).Default(0);
  // With the ident map, IntegerValue accepts an identifier as well as a number, and OrdinalText
  // writes the identifier when the map has one. A value equal to the default 9 comes back as null,
  // so a writer leaves it out.
  P.Integer("PaperSize", &T::GetPaperSize, &T::SetPaperSize).Ident(PaperSizeIdents()).Default(9);
  P.Float("PaperWidth", &T::GetPaperWidth, &T::SetPaperWidth).Default(21.0);
  P.Float("PaperHeight", &T::GetPaperHeight, &T::SetPaperHeight)
      .Default(29.7)
      .StoredWhen([](const TObject& O) { return !static_cast<const T&>(O).GetAutoPageHeight(); });
  P.Boolean("AutoPageHeight", &T::GetAutoPageHeight, &T::SetAutoPageHeight).Default(false);
  P.Boolean("Monochrome", &T::GetMonochrome, &T::SetMonochrome).Default(false);
  P.Enum("Orientation", &T::GetOrientation, &T::SetStoredOrientation, PrinterOrientationInfo())
      .Default(poPortrait);
});
} // namespace

TOrviGridPrinter::TOrviGridPrinter(TComponent* AOwner)
    : TComponent(AOwner), FPrinter(std::make_unique<TQdPrnPrinter>()),
      FReport(std::make_unique<TQdPrintReport>()), FMargins(std::make_unique<TQdPageMargins>()),
      FPrintBounds(std::make_unique<TQdPrintGridBounds>()) {
  // The handlers capture a plain this pointer, so the report must not call them after this printer
  // is gone; owning it through FReport ties the two lifetimes together.
  FReport->OnPrintBeginPage = [this](TQdPrintReport* R, int32_t I) { DoPrinterBeginPage(R, I); };
  FReport->OnPrintEndPage = [this](TQdPrintReport* R, int32_t I) { DoPrinterEndPage(R, I); };
  // Current is passed on by reference, so what OnReportNeedBuild writes to it reaches the report.
  FReport->SetOnNeedBuild([this](TQdPrintReport* R, int32_t From, int32_t& Current) {
    OnReportNeedBuild(R, From, Current);
  });
  // This must agree with the declared default of PrintGridLines. WnGetInstanceProp drops values
  // equal to the default, so if printers started with false, a saved true would be lost and load
  // as false.
  FReport->SetPrintGridLines(true);
  // The printer gets a plain pointer while FReport keeps ownership. Until a report is set, Draw
  // returns without drawing.
  FPrinter->SetReport(FReport.get());
  // The paper starts as A4 in whole millimetres, which the layout's 8.27 x 11.69 inches
  // are not.
  SetPaperWidth(21.0);
  SetPaperHeight(29.7);
}

// Withdraws the free notification, so that a grid outliving this printer does not later notify a
// destroyed object.
TOrviGridPrinter::~TOrviGridPrinter() { SetGrid(nullptr); }

void TOrviGridPrinter::SetGrid(TQdCustomGrid* Value) {
  if (Value == FGrid) return;
  // The old grid must be released before FGrid is overwritten, or its registration could no longer
  // be withdrawn.
  if (FGrid) FGrid->RemoveFreeNotification(this);
  FGrid = Value;
  if (FGrid) FGrid->FreeNotification(this);
}

void TOrviGridPrinter::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The pointer is cleared directly because SetGrid would call back into a grid that is already
  // being removed. The operation and the address are both checked, so the removal of other
  // components leaves FGrid alone.
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

// ---- owned settings: setting one copies the contents

void TOrviGridPrinter::SetMargins(TQdPageMargins* Value) { FMargins->Assign(Value); }
void TOrviGridPrinter::SetPrintBounds(TQdPrintGridBounds* Value) { FPrintBounds->Assign(Value); }
TQdReprotTitles* TOrviGridPrinter::GetReportTitles() const { return FReport->GetTitles(); }
void TOrviGridPrinter::SetReportTitles(TQdReprotTitles* Value) { FReport->SetTitles(Value); }
TQdPageColontitles* TOrviGridPrinter::GetPageHeader() const { return FReport->GetPageHeader(); }
void TOrviGridPrinter::SetPageHeader(TQdPageColontitles* Value) { FReport->SetPageHeader(Value); }
TQdPageColontitles* TOrviGridPrinter::GetPageFooter() const { return FReport->GetPageFooter(); }
void TOrviGridPrinter::SetPageFooter(TQdPageColontitles* Value) { FReport->SetPageFooter(Value); }

// Reading can change the report: with no titles yet, the first call adds one, and later calls
// return item 0 as long as it stays in the list.
TQdReportTitle* TOrviGridPrinter::GetReportTitle() {
  TQdReprotTitles* Titles = FReport->GetTitles();
  return Titles->Count() == 0 ? Titles->Add() : Titles->GetTitleItem(0);
}

// ---- the report's flags

bool TOrviGridPrinter::GetPrintGridLines() const { return FReport->GetPrintGridLines(); }
// The flag lives in the report, where DrawGridPieces reads it for each page. When off, the line
// width is 0; when on at 600 pixels per inch, it is 8 * 600 / 1152 = 4.17, rounded to 4.
void TOrviGridPrinter::SetPrintGridLines(bool Value) { FReport->SetPrintGridLines(Value); }
bool TOrviGridPrinter::GetFitGridToPageWidth() const { return FReport->GetFitGridToPageWidth(); }
// Takes effect when a page is laid out: columns adding up to 5000 pixels on a client width of 4000
// get the scale 0.8 in CalcLayoutInfo.
void TOrviGridPrinter::SetFitGridToPageWidth(bool Value) { FReport->SetFitGridToPageWidth(Value); }
bool TOrviGridPrinter::GetExtendGridToPageHeidht() const {
  return FReport->GetExtendGridToPageHeidht();
}
void TOrviGridPrinter::SetExtendGridToPageHeidht(bool Value) {
  FReport->SetExtendGridToPageHeidht(Value);
}

// ---- the report's page events

void TOrviGridPrinter::DoPrinterBeginPage(TQdPrintReport* AReport, int32_t APageIndex) {
  // Calling an empty std::function throws, so a printer without a handler has to skip the call.
  if (OnBeginPage) OnBeginPage(this, AReport, APageIndex);
}

void TOrviGridPrinter::DoPrinterEndPage(TQdPrintReport* AReport, int32_t APageIndex) {
  if (OnEndPage) OnEndPage(this, AReport, APageIndex);
}

} // namespace orvi
