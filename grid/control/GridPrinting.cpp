// The grid on paper: one piece of a printed page at a time (GM_PRINTRANGE).
//
// GMPrintRange(record):
//   refuse a record without canvas, range or edges, or without cells (nothing drawn)
//   -> state gsPrinting and the piece's two resolutions, put back on every exit
//   -> page row by page row, page column by page column:
//        PieceSpan: the cell there, or the merged range over it cut to the piece, taken
//          only at its first cell in the piece so that it is drawn once
//        -> its target rectangle from the page's column and row edges
//        -> PrintCell: fill, outline, borders, contents (a wrapped text inside the outline).
// PrintCell draws with the screen's own steps (DrawCellBorders, TQdCell::Print, which is
// DoDraw unless a kind prints otherwise); what
// makes them come out at the printer's size is the canvas font's resolution, which the
// borders and the cell fonts follow, and ScreenToPaper for the sizes cells fix in
// screen pixels.
//
// Positions beyond the grid's last column or row get the outline only and create no
// cells; hidden columns and rows (no width on the page) print nothing, as on screen.
#include "grid/control/GridPrintRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "grid/model/Unions.h"

#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeGuard.h"

#include <limits>

namespace orvi {

namespace {
// The outline of a printed cell: on its leading edges and on the next cell's, where the
// screen draws the cell's grid lines.
void PrintOutline(TCanvas* Canvas, const TRect& Rect, int32_t LineWidth) {
  if (LineWidth <= 0) return;
  TPen* Pen = Canvas->GetPen();
  Pen->SetColor(clBlack);
  Pen->SetStyle(psSolid);
  Pen->SetMode(pmCopy);
  Pen->SetWidth(LineWidth);
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->Rectangle(Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1);
}

// What the piece draws at grid position P: the cell alone, or the part of the merged
// range over P that lies in the piece, drawn as the range's anchor. False when that part
// begins at another position: the range is drawn from there, once.
bool PieceSpan(const TUnions& Unions, const TCellRange& Piece, TPoint P, TPoint& Anchor,
               TCellRange& Span) {
  Anchor = P;
  Span = TCellRange::OfCell(P);
  TUnion* Union = Unions.Count() > 0 ? Unions.TestUnion(P) : nullptr;
  if (!Union) return true;
  Anchor = Union->Cells().TopLeft();
  Span = Union->Cells().Intersected(Piece);
  return Span.TopLeft() == P;
}

bool ValidPiece(const TGridPrintRangeInfo* Info) {
  if (!Info || !Info->Canvas || !Info->Range || !Info->ColPos || !Info->RowPos) return false;
  const TQdPrintRange& R = *Info->Range;
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  return R.ColCount > 0 && R.RowCount > 0 && R.PageCol >= 0 && R.PageRow >= 0 && R.GridCol >= 0 &&
         R.GridRow >= 0 && R.GridCol <= Max - R.ColCount && R.GridRow <= Max - R.RowCount &&
         R.PageCol <= Max - R.ColCount && R.PageRow <= Max - R.RowCount;
}
} // namespace

int32_t TQdCustomGrid::ScreenToPaper(int32_t Size) const {
  if (FPrintPixelsPerInch <= 0 || FScreenPixelsPerInch <= 0) return Size;
  return MulDiv(Size, FPrintPixelsPerInch, FScreenPixelsPerInch);
}

void TQdCustomGrid::GMPrintRange(const TGridPrintRangeInfo* Info) {
  if (!ValidPiece(Info)) return;
  TCanvas* Canvas = Info->Canvas;
  const TQdPrintRange& R = *Info->Range;
  // A record that does not say its resolutions prints at the canvas font's.
  int32_t Screen =
      Info->ScreenPixelsPerInch > 0 ? Info->ScreenPixelsPerInch : ScreenPixelsPerInch();
  int32_t Target = Info->TargetPixelsPerInch > 0 ? Info->TargetPixelsPerInch
                                                 : Canvas->GetFont()->GetPixelsPerInch();
  TRestore<TGridState> Printing(FGridState, gsPrinting);
  TRestore<int32_t> PrintResolution(FPrintPixelsPerInch, Target);
  TRestore<int32_t> ScreenResolution(FScreenPixelsPerInch, Screen);

  const TCellRange Piece = TCellRange::FromHalfOpen(R.GridCol, R.GridRow, R.GridCol + R.ColCount,
                                                    R.GridRow + R.RowCount);
  const TCellRange Existing = TCellRange::FromHalfOpen(0, 0, GetColCount(), GetRowCount());
  for (int32_t Row = Piece.Top; Row < Piece.Bottom; ++Row) {
    for (int32_t Col = Piece.Left; Col < Piece.Right; ++Col) {
      TPoint Anchor;
      TCellRange Span;
      if (!PieceSpan(*GetUnions(), Piece, {Col, Row}, Anchor, Span)) continue;
      int32_t PageCol = R.PageCol + (Span.Left - Piece.Left);
      int32_t PageRow = R.PageRow + (Span.Top - Piece.Top);
      TRect Target{Info->ColPos[PageCol], Info->RowPos[PageRow],
                   Info->ColPos[PageCol + Span.Cols()], Info->RowPos[PageRow + Span.Rows()]};
      if (Target.IsEmpty()) continue;
      if (Existing.Contains(Anchor)) {
        PrintCell(Canvas, Target, Anchor, Info->LineWidth);
      } else {
        int32_t Level = Canvas->SaveDC();
        TOnScopeExit Restore([Canvas, Level] { Canvas->RestoreDC(Level); });
        PrintOutline(Canvas, Target, Info->LineWidth);
      }
    }
  }
  PrintShapes(*Info);
}

void TQdCustomGrid::PrintCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord, int32_t LineWidth) {
  TQdCell* Cell = GetCells(Coord.X, Coord.Y);
  int32_t Level = Canvas->SaveDC();
  TOnScopeExit Restore([Canvas, Level] { Canvas->RestoreDC(Level); });
  TColor Color = Cell->GetColor();
  bool Filled = Color != GetColor() && Color != clNone;
  if (Filled) {
    Canvas->GetBrush()->SetColor(Color);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->FillRect(Rect);
  }
  PrintOutline(Canvas, Rect, LineWidth);
  // A double border's gap lies on the outline and shows the cell's fill or the paper.
  DrawCellBorders(Canvas, Cell->GetRealStyle(uaBorder), Rect, false, Filled ? Color : clWhite);
  if (Cell->GetRealStyle(uaOptions)->GetOptions().Contains(gcoNotPrint)) return;
  // A wrapped text fills the cell's background, where a wide outline reaches in: it is
  // drawn inside the outline, as it never runs on over other cells.
  if (LineWidth > 1 && Cell->IsWrapText())
    Canvas->IntersectClipRect(Rect.Left + LineWidth, Rect.Top + LineWidth,
                              Rect.Right - LineWidth + 1, Rect.Bottom - LineWidth + 1);
  Cell->Print(Canvas, {Rect.Left + 1, Rect.Top + 1, Rect.Right, Rect.Bottom});
}

} // namespace orvi
