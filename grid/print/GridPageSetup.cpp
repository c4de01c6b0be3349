// The grid printer's page set-up: its settings in centimetres and paper codes turned
// into the report's page layout before every pagination, and exchanged with the
// current platform printer.
//
// SetUpPage:
//   margins (cm -> inches), orientation (the page swaps when it changes), centring
//   -> AutoPageHeight: the page as high as the printed rows and the margins, a paper
//      of the user's own (256) selected on the printer (SetPaperProperty)
//   -> otherwise UpdatePaperSizeInfo: a standard paper is selected on the printer and
//      its size read back; a paper of the user's own keeps the size it was given
//   -> the report's frame, document name and colour mode.
// PaperWidth and PaperHeight are the layout's page as oriented, in centimetres. A paper
// code is a size, the same on every printer (9 is A4); 256 is given to the printer as a
// size in millimetres, not registered anywhere. A paper the printer refuses raises
// before the printer or the settings change.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Rounding.h"

#include <utility>

namespace orvi {

namespace {
constexpr double CmPerInch = 2.54;

double ToTwoDecimals(double Value) { return static_cast<double>(Round(Value * 100)) / 100; }
} // namespace

double TOrviGridPrinter::GetPaperWidth() const {
  return ToTwoDecimals(FReport->GetPageLayout()->GetLogicPageWidth() * CmPerInch);
}

void TOrviGridPrinter::SetPaperWidth(double Value) {
  FReport->GetPageLayout()->SetLogicPageWidth(Value / CmPerInch);
}

double TOrviGridPrinter::GetPaperHeight() const {
  return ToTwoDecimals(FReport->GetPageLayout()->GetLogicPageHeight() * CmPerInch);
}

void TOrviGridPrinter::SetPaperHeight(double Value) {
  FReport->GetPageLayout()->SetLogicPageHeight(Value / CmPerInch);
}

// A size given after the orientation is the page's as it prints; turned later, the page
// turns with its size.
void TOrviGridPrinter::SetOrientation(TPrinterOrientation Value) {
  FOrientation = Value;
  FReport->GetPageLayout()->SetOrientation(Value);
}

void TOrviGridPrinter::SetStoredOrientation(TPrinterOrientation Value) {
  TQdPageLayout& Layout = *FReport->GetPageLayout();
  const double Width = Layout.GetLogicPageWidth(), Height = Layout.GetLogicPageHeight();
  SetOrientation(Value);
  Layout.SetLogicPageWidth(Width);
  Layout.SetLogicPageHeight(Height);
}

void TOrviGridPrinter::SetPaperSize(int32_t Value) {
  if (Value == FPaperSize) return;
  FPaperSize = Value;
  if (IsDesigning()) UpdatePaperSizeInfo();
}

// ---- the exchange with the printer

void TOrviGridPrinter::TakePrinterPaper(const TPrinter& P) {
  TQdPageLayout& Layout = *FReport->GetPageLayout();
  // The physical sheet lies as the printer's orientation says: so must the layout,
  // or the next set-up would turn it once more.
  Layout.SetOrientation(P.GetOrientation());
  SetPaperWidth(P.GetPhysicalWidth() * CmPerInch / P.GetPixelsPerInchX());
  SetPaperHeight(P.GetPhysicalHeight() * CmPerInch / P.GetPixelsPerInchY());
}

void TOrviGridPrinter::LoadPrinterSetting() {
  TPrinter& P = *Printer();
  FPaperSize = P.GetPaperSize();
  FMonochrome = P.GetMonochrome();
  FOrientation = P.GetOrientation();
  TakePrinterPaper(P);
}

// A paper of the user's own can differ from the printer's in its size alone. The colour
// mode goes over even when the paper is the printer's already.
void TOrviGridPrinter::ApplyPrinterSetting() {
  TPrinter& P = *Printer();
  if (!FAutoPageHeight && (FPaperSize == DMPAPER_USER || P.GetPaperSize() != FPaperSize))
    SetPaperProperty();
  P.SetMonochrome(FMonochrome);
  P.SetOrientation(FOrientation);
}

void TOrviGridPrinter::UpdatePaperSizeInfo() {
  if (FPaperSize == DMPAPER_USER) return;
  TPrinter& P = *Printer();
  if (P.GetPaperSize() != FPaperSize) SetPaperProperty();
  P.SetOrientation(FOrientation);
  TakePrinterPaper(P);
}

void TOrviGridPrinter::SetPaperProperty() {
  TPrinter& P = *Printer();
  if (FPaperSize != DMPAPER_USER) {
    P.SetPaperSize(FPaperSize);
  } else {
    // The printer takes the sheet upright, in millimetres.
    double Width = GetPaperWidth() * 10, Height = GetPaperHeight() * 10;
    if (FOrientation == poLandscape) std::swap(Width, Height);
    if (Width <= 0 || Height <= 0)
      P.SetPaperSize(5);
    else
      P.SetCustomPaperSize(Width, Height);
  }
  P.SetMonochrome(FMonochrome);
  P.SetOrientation(FOrientation);
  TQdPageLayout& Layout = *FReport->GetPageLayout();
  Layout.SetLogicPageWidth(static_cast<double>(P.GetPhysicalWidth()) / P.GetPixelsPerInchX());
  Layout.SetLogicPageHeight(static_cast<double>(P.GetPhysicalHeight()) / P.GetPixelsPerInchY());
}

void TOrviGridPrinter::SetUpPage(int32_t TopRow, int32_t LastRow) {
  TQdPageLayout& Layout = *FReport->GetPageLayout();
  for (int S = msLeft; S <= msFooter; ++S)
    Layout.SetLogicMargin(TQdMarginSide(S), FMargins->GetMargin(TQdMarginSide(S)) / CmPerInch);
  Layout.SetOrientation(FOrientation);
  Layout.SetHorzAlignCenter(FCenterHorzAlign);
  Layout.SetVertAlignCenter(FCenterVertAlign);
  if (FAutoPageHeight) {
    int32_t ScreenX = 0, ScreenY = 0;
    QdGetScreenPixelsPerInch(ScreenX, ScreenY);
    const int64_t Rows = LastRow >= TopRow ? FGrid->RowHeightList().SummTo(TopRow, LastRow + 1) : 0;
    Layout.SetLogicPageHeight(Layout.GetLogicMargin(msTop) + static_cast<double>(Rows) / ScreenY +
                              Layout.GetLogicMargin(msHeader) + Layout.GetLogicMargin(msBottom) +
                              Layout.GetLogicMargin(msFooter));
    SetPaperWidth(GetPaperWidth());
    FPaperSize = DMPAPER_USER;
    SetPaperProperty();
  } else {
    UpdatePaperSizeInfo();
    SetPaperWidth(GetPaperWidth());
    SetPaperHeight(GetPaperHeight());
  }
  FReport->SetPrintGridBorder(FPrintGridBorders);
  FReport->SetDocumentName(FDocumentName);
  FReport->SetMonochrome(FMonochrome);
}

} // namespace orvi
