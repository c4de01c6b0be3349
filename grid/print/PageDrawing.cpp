// One page of a print report on a canvas.
//
// Draw(Canvas, PageIndex, Flags):
//   refuse without a report or for a page that is not there (nothing drawn)
//   -> CalcLayoutInfo: the target pixel edges of the page's columns and rows (centred,
//      fitted to the client width)
//   -> the canvas font at the report's vertical resolution
//   -> DrawPage: macros, report titles, running heads and feet, size boxes, the grid's
//      pieces clipped to the client area grown by 2 (one GM_PRINTRANGE each, canvas
//      locked), the frame round the grid part, the margin lines.
// Every size comes from the report at its current resolution; the canvas's device only
// receives pixels. The canvas's own state (font, pen, brush, clip) is put back at the end.
#include "grid/print/Qdprnprinter.h"

#include "grid/control/GridPrintRange.h"
#include "grid/print/Qdprnpages.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdPrnPrinter, TObject)

namespace {
// Sizes of frames and lines are given in 1/1152 inch (a sixteenth of a point).
constexpr int32_t LineUnitsPerInch = 1152;

} // namespace

void SolidPen(TCanvas* Canvas, TColor Color, int32_t Width) {
  TPen* Pen = Canvas->GetPen();
  Pen->SetColor(Color);
  Pen->SetStyle(psSolid);
  Pen->SetMode(pmCopy);
  Pen->SetWidth(Width);
}

void SolidBrush(TCanvas* Canvas, TColor Color) {
  Canvas->GetBrush()->SetColor(Color);
  Canvas->GetBrush()->SetStyle(bsSolid);
}

TQdPrnPrinter::TQdPrnPrinter() = default;
TQdPrnPrinter::~TQdPrnPrinter() = default;

void TQdPrnPrinter::Draw(TCanvas* Canvas, int32_t PageIndex, TWnPrintFlags Flags) {
  if (!FReport || !Canvas || PageIndex < 0 || PageIndex >= FReport->Count()) return;
  FPageIndex = PageIndex;
  FPage = FReport->GetPage(PageIndex);
  FFlags = Flags;
  FColCount = FPage->Cols().Count();
  FRowCount = FPage->Rows().Count();
  FColPos.assign(static_cast<size_t>(FColCount) + 1, 0);
  FRowPos.assign(static_cast<size_t>(FRowCount) + 1, 0);
  TOnScopeExit Free([this]() noexcept {
    FColPos = {};
    FRowPos = {};
    FCanvas = nullptr;
    FPage = nullptr;
  });
  CalcLayoutInfo(FColPos, FRowPos);

  FCanvas = Canvas;
  // The saved state brings the font back at the resolution it had; the font's own
  // resolution is put back first.
  TFont* Font = Canvas->GetFont();
  const int32_t FontPpi = Font->GetPixelsPerInch();
  int32_t Level = Canvas->SaveDC();
  TOnScopeExit Restore([Canvas, Font, FontPpi, Level] {
    Font->SetPixelsPerInch(FontPpi);
    Canvas->RestoreDC(Level);
  });
  Font->SetPixelsPerInch(FReport->GetPixelsPerInchY());
  DrawPage(FPage);
}

namespace {
// Every edge is the rounded sum of the exact sizes before it: adding sizes rounded one by
// one would drift at a resolution the screen's does not divide (a page paginated for the
// printer and drawn at 200 dpi ran 16 pixels past its client area over 47 rows).
void LayOutEdges(const TQdPageSizeList& Sizes, int32_t Start, std::vector<int32_t>& Edges) {
  double Sum = 0;
  Edges[0] = Start;
  for (size_t I = 1; I < Edges.size(); ++I) {
    Sum += Sizes.GetExactItem(static_cast<int32_t>(I - 1));
    Edges[I] = Start + static_cast<int32_t>(Round(Sum));
  }
}
} // namespace

// Fitting to the page width scales the report's column widths so that this page's
// columns fill the client width, centred or not; a page without width keeps scale 1.
// The last edge is put on the client's right edge, which rounding may miss by a pixel.
void TQdPrnPrinter::CalcLayoutInfo(std::vector<int32_t>& ColPos, std::vector<int32_t>& RowPos) {
  const TQdPageLayout* Layout = FReport->GetPageLayout();
  const TRect CR = Layout->GetClientRect();
  const TQdPageSizeList& Cols = FPage->Cols();
  bool Fitted = false;
  if (FReport->GetFitGridToPageWidth()) {
    TQdSizeList& Widths = FReport->ColWidths();
    Widths.SetScale(1.0);
    int32_t Sum = Cols.SumAll();
    Fitted = Sum > 0 && Layout->GetClientWidth() > 0;
    if (Fitted) Widths.SetScale(static_cast<double>(Layout->GetClientWidth()) / Sum);
  }
  LayOutEdges(Cols, CR.Left + FPage->GetGridOffsetX(), ColPos);
  if (Fitted) ColPos[FColCount] = CR.Right;
  LayOutEdges(FPage->Rows(), CR.Top + FPage->GetGridOffsetY(), RowPos);
}

void TQdPrnPrinter::DrawPage(TQdPrintPage* Page) {
  SetPageMacros(FPageIndex + 1, FReport->Count());
  DrawReportTitle();
  DrawPageColontitle(true);
  DrawPageColontitle(false);
  DrawSizeBoxs(FReport->GetPageLayout()->GetClientRect());
  DrawGridPieces(Page);
  DrawGridBorder();
  if (FFlags.Contains(pfMarginLine)) DrawMarginLine(Page);
}

// The grid draws its own cells, piece by piece; what it draws beyond the client area
// (outlines, wide borders) is cut two pixels out.
void TQdPrnPrinter::DrawGridPieces(TQdPrintPage* Page) {
  const TRect CR = FReport->GetPageLayout()->GetClientRect();
  int32_t Level = FCanvas->SaveDC();
  TOnScopeExit Restore([this, Level] { FCanvas->RestoreDC(Level); });
  FCanvas->IntersectClipRect(CR.Left - 2, CR.Top - 2, CR.Right + 2, CR.Bottom + 2);
  if (!FWindowHandle) return;

  const int32_t Target = FReport->GetPixelsPerInchX();
  int32_t ScreenX = 0, ScreenY = 0;
  QdGetScreenPixelsPerInch(ScreenX, ScreenY);
  // Grid lines are half a point wide.
  int32_t LineWidth = 0;
  if (FReport->GetPrintGridLines())
    LineWidth = std::max<int32_t>(
        1, static_cast<int32_t>(Round(8.0 * Target / static_cast<double>(LineUnitsPerInch))));

  for (int32_t I = 0; I < Page->RangeCount(); ++I) {
    TGridPrintRangeInfo Info{
        FCanvas, &Page->GetRange(I), FColPos.data(), FRowPos.data(), LineWidth, ScreenX, Target};
    FCanvas->Lock();
    TOnScopeExit Unlock([this] { FCanvas->Unlock(); });
    FWindowHandle->Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Info));
  }
}

void TQdPrnPrinter::DrawGridBorder() {
  int32_t Units = FReport->GetGridBorderWidth();
  if (Units <= 0) return;
  int32_t Width =
      std::max<int32_t>(1, MulDiv(Units, FReport->GetPixelsPerInchX(), LineUnitsPerInch));
  SolidPen(FCanvas, FReport->GetGridBorderColor(), Width);
  FCanvas->GetBrush()->SetStyle(bsClear);
  FCanvas->Rectangle(FColPos.front(), FRowPos.front(), FColPos.back(), FRowPos.back());
}

// Markers at the column (row) edges inside Rect, along the page's top (left) edge.
void TQdPrnPrinter::DrawSizeBoxs(const TRect& Rect) {
  bool ColMarks = FFlags.Contains(pfColSizeLine), RowMarks = FFlags.Contains(pfRowSizeLine);
  if (!ColMarks && !RowMarks) return;
  SolidPen(FCanvas, clBlack, 1);
  SolidBrush(FCanvas, clBlack);
  if (ColMarks)
    for (int32_t X : FColPos) {
      if (X <= Rect.Left || X > Rect.Right) continue;
      FCanvas->FillRect({X - 2, 0, X + 3, 4});
      FCanvas->MoveTo(X, 0);
      FCanvas->LineTo(X, 10);
    }
  if (RowMarks)
    for (int32_t Y : FRowPos) {
      if (Y <= Rect.Top || Y > Rect.Bottom) continue;
      FCanvas->FillRect({0, Y - 2, 4, Y + 3});
      FCanvas->MoveTo(0, Y);
      FCanvas->LineTo(10, Y);
    }
}

// Dotted guides across the whole page at the six margins, each with a marker at the
// page's edge where the user grabs it.
void TQdPrnPrinter::DrawMarginLine(TQdPrintPage* Page) {
  const TQdPageLayout* Layout = Page->GetReport()->GetPageLayout();
  const int32_t PW = Layout->GetPageWidth(), PH = Layout->GetPageHeight();
  SolidBrush(FCanvas, clBlack);
  for (TQdMarginSide Side : {msTop, msHeader, msFooter, msBottom}) {
    int32_t Y = Layout->GetMarginPos(Side);
    DrawDotLine(FCanvas, 0, Y, PW, Y);
    FCanvas->FillRect({0, Y - 2, 7, Y + 2});
  }
  for (TQdMarginSide Side : {msLeft, msRight}) {
    int32_t X = Layout->GetMarginPos(Side);
    DrawDotLine(FCanvas, X, 0, X, PH);
    FCanvas->FillRect({X - 2, 0, X + 2, 7});
  }
}

void DrawDotLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!Canvas || (X1 != X2 && Y1 != Y2)) return;
  const TColor Color = ColorToRGB(clBtnShadow);
  const bool Vertical = X1 == X2;
  const int32_t From = Vertical ? Y1 : X1, To = Vertical ? Y2 : X2;
  const int32_t Step = To >= From ? 2 : -2;
  // Only the dots inside the clip are set, one call each: a preview repaints a strip
  // of a page-long line at a time. The dots keep their phase from From.
  const TRect Clip = Canvas->GetClipBox();
  const int32_t Across = Vertical ? X1 : Y1;
  const int64_t Lo = Vertical ? Clip.Top : Clip.Left,
                Hi = int64_t{Vertical ? Clip.Bottom : Clip.Right} - 1;
  if (Across < (Vertical ? Clip.Left : Clip.Top) || Across >= (Vertical ? Clip.Right : Clip.Bottom))
    return;
  int64_t First = From, Last = To;
  if (Step > 0) {
    if (First < Lo) First += (Lo - First + 1) / 2 * 2;
    Last = std::min<int64_t>(Last, Hi);
  } else {
    if (First > Hi) First -= (First - Hi + 1) / 2 * 2;
    Last = std::max<int64_t>(Last, Lo);
  }
  for (int64_t P = First; Step > 0 ? P <= Last : P >= Last; P += Step) {
    int32_t V = static_cast<int32_t>(P);
    if (Vertical)
      Canvas->SetPixel(X1, V, Color);
    else
      Canvas->SetPixel(V, Y1, Color);
  }
}

} // namespace orvi
