// The grid printer's page set-up: its settings in centimetres and paper codes turned
// into the report's page layout before every pagination.
//
// SetUpPage:
//   margins (cm -> inches), orientation (the page swaps when it changes), centring
//   -> AutoPageHeight: the page as high as the printed rows and the margins, a paper
//      of the user's own (256)
//   -> otherwise the paper's width and height
//   -> the report's frame, document name and colour mode.
// PaperWidth and PaperHeight are the layout's page as oriented, in centimetres.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/rtl/Rounding.h"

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

void TOrviGridPrinter::SetPaperSize(int32_t Value) { FPaperSize = Value; }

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
    FPaperSize = 256;
  } else {
    SetPaperWidth(GetPaperWidth());
    SetPaperHeight(GetPaperHeight());
  }
  FReport->SetPrintGridBorder(FPrintGridBorders);
  FReport->SetDocumentName(FDocumentName);
  FReport->SetMonochrome(FMonochrome);
}

} // namespace orvi
