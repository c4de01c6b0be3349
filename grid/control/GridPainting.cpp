// The grid's paint pass.
//
// WM_ERASEBKGND -> EraseBkgnd: the area beyond the cells (or the parent, when transparent).
// WM_PAINT -> Paint -> WMPaint: the area to repaint as few rectangles, snapped to whole
//   cells when there are several -> DoPaint for each:
//     data cells: frozen corner, frozen rows, frozen columns, scrolling area
//       (TGridRegionPainter), then the selection frame when the selection was met;
//     column headers, row headers (each split at the frozen line), the corner;
//     PaintShapes;
//   then, once over all of them, the drag frame of a selection gesture.
// The same pass draws on any canvas: the window's, or another one given to PaintTo.
#include "grid/control/GridRegionPainter.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"

#include "platform/controls/Messages.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

namespace {
bool Intersects(const TRect& A, const TRect& B) {
  TRect R;
  return IntersectRect(R, A, B);
}

// Joins every two rectangles that overlap until none do.
void MergeOverlapping(std::vector<TRect>& Rects) {
  bool Changed = true;
  while (Changed) {
    Changed = false;
    for (size_t I = 0; I < Rects.size(); ++I)
      for (size_t J = 0; J < Rects.size();) {
        if (J != I && Intersects(Rects[I], Rects[J])) {
          UnionRect(Rects[I], Rects[I], Rects[J]);
          Rects.erase(Rects.begin() + static_cast<std::ptrdiff_t>(J));
          if (J < I) --I;
          Changed = true;
        } else {
          ++J;
        }
      }
  }
}
} // namespace

void TQdCustomGrid::Paint() { WMPaint(GetCanvas()); }

std::vector<TRect> TQdCustomGrid::PaintRects(TCanvas* Canvas) {
  std::vector<TRect> Rects;
  TRegion Update;
  // The window's own pass knows its update region; a pass onto another canvas paints
  // what that canvas shows.
  if (Canvas == PaintCanvas() && GetUpdateRgn(Update)) {
    Rects = Update.Rects();
  } else {
    TRect Visible;
    if (IntersectRect(Visible, Canvas->GetClipBox(), GetClientRect())) Rects.push_back(Visible);
  }
  if (Rects.size() > 1) {
    for (TRect& R : Rects) InflateRect(R, 5, 3);
    MergeOverlapping(Rects);
  }
  if (Rects.size() > 1) {
    TPoint Lock = ViewLockPoint();
    for (TRect& R : Rects) {
      TPoint OriginCell{R.Left < Lock.X ? 0 : GetLeftCol(), R.Top < Lock.Y ? 0 : GetTopRow()};
      TPoint OriginPixel{R.Left < Lock.X ? 0 : Lock.X, R.Top < Lock.Y ? 0 : Lock.Y};
      TCellRange Cells;
      CalcBounds(R, OriginCell, Cells, OriginPixel);
    }
    MergeOverlapping(Rects);
  }
  return Rects;
}

void TQdCustomGrid::WMPaint(TCanvas* Canvas) {
  TQdPaintStruct Paint{GetGridClientRect(), ViewLockPoint(), GetClientRect(), {}};
  for (const TRect& R : PaintRects(Canvas)) {
    Paint.PaintRect = R;
    int32_t Level = Canvas->SaveDC();
    TOnScopeExit Restore([Canvas, Level] { Canvas->RestoreDC(Level); });
    DoPaint(Canvas, Paint);
  }
  PaintDragFrame(Canvas);
}

bool TQdCustomGrid::PaintDataRegion(TCanvas* Canvas, const TRect& Region, TPoint OriginCell,
                                    TPoint OriginPixel) {
  TRect Pixels;
  if (!IntersectRect(Pixels, Region, FPaintRect)) return false;
  TGridRegionPainter Painter(*this, *Canvas, Pixels, OriginCell, OriginPixel, false);
  return !Painter.IsEmpty() && Painter.PaintDataCells();
}

void TQdCustomGrid::PaintHeaderRegion(TCanvas* Canvas, const TRect& Region, TPoint OriginCell,
                                      TPoint OriginPixel) {
  TRect Pixels;
  if (!IntersectRect(Pixels, Region, FPaintRect)) return;
  TGridRegionPainter Painter(*this, *Canvas, Pixels, OriginCell, OriginPixel, true);
  if (!Painter.IsEmpty()) Painter.PaintHeaderCells();
}

void TQdCustomGrid::PaintDataRegions(TCanvas* Canvas, const TQdPaintStruct& Paint) {
  const TRect& Client = Paint.GridClientRect;
  TPoint Lock = Paint.ViewLockPoint;
  bool SelectionMet = false;
  if (HasViewColLock() || HasViewRowLock()) {
    SelectionMet |=
        PaintDataRegion(Canvas, {Client.Left, Client.Top, Lock.X, Lock.Y}, {0, 0}, {0, 0});
    SelectionMet |= PaintDataRegion(Canvas, {Lock.X, Client.Top, Client.Right, Lock.Y},
                                    {GetLeftCol(), 0}, {Lock.X, 0});
    SelectionMet |= PaintDataRegion(Canvas, {Client.Left, Lock.Y, Lock.X, Client.Bottom},
                                    {0, GetTopRow()}, {0, Lock.Y});
  }
  SelectionMet |= PaintDataRegion(Canvas, {Lock.X, Lock.Y, Client.Right, Client.Bottom},
                                  GetTopLeftCoord(), Lock);
  if (SelectionMet) FSelection->DrawFrame(Canvas, FSelection->Cells());
}

// A header band in one piece, or in two at the frozen line: the part before it keeps its
// place, the part after it scrolls.
void TQdCustomGrid::PaintHeaderBand(TCanvas* Canvas, const TRect& Band, TGridAxis Axis,
                                    TPoint Lock) {
  if (!Intersects(Band, FPaintRect)) return;
  bool Cols = Axis == gaCol;
  int32_t Split = Cols ? Lock.X : Lock.Y;
  int32_t Start = Cols ? Band.Left : Band.Top, End = Cols ? Band.Right : Band.Bottom;
  TPoint Scrolled = Cols ? TPoint{GetLeftCol(), 0} : TPoint{0, GetTopRow()};
  TPoint ScrolledAt = Cols ? TPoint{Lock.X, 0} : TPoint{0, Lock.Y};
  if (Split <= Start) {
    PaintHeaderRegion(Canvas, Band, Scrolled, ScrolledAt);
  } else if (Split >= End) {
    PaintHeaderRegion(Canvas, Band, {0, 0}, {0, 0});
  } else {
    TRect Fixed = Band, Moving = Band;
    (Cols ? Fixed.Right : Fixed.Bottom) = Split;
    (Cols ? Moving.Left : Moving.Top) = Split;
    PaintHeaderRegion(Canvas, Fixed, {0, 0}, {0, 0});
    PaintHeaderRegion(Canvas, Moving, Scrolled, ScrolledAt);
  }
}

void TQdCustomGrid::DoPaint(TCanvas* Canvas, const TQdPaintStruct& Paint) {
  FPaintRect = Paint.PaintRect;
  const TRect& Client = Paint.GridClientRect;
  if (Intersects(FPaintRect, Client)) PaintDataRegions(Canvas, Paint);
  PaintHeaderBand(Canvas, {0, 0, Paint.ClientRect.Right, Client.Top}, gaCol, Paint.ViewLockPoint);
  PaintHeaderBand(Canvas, {0, Client.Top, Client.Left, Paint.ClientRect.Bottom}, gaRow,
                  Paint.ViewLockPoint);
  TRect Corner{0, 0, Client.Left, Client.Top};
  if (Intersects(Corner, FPaintRect)) {
    Canvas->GetBrush()->SetColor(GetFixedCellStyle()->GetBgColor());
    Canvas->FillRect(Corner);
    PaintHeaderRegion(Canvas, Corner, {0, 0}, {0, 0});
  }
  PaintShapes(Canvas);
}

// --- background ---

void TQdCustomGrid::EraseBkgnd(TCanvas* Canvas) {
  TRect Cells = GetGridClientRect();
  int32_t Level = Canvas->SaveDC();
  if (GetFixedRowCount() > 0) Canvas->ExcludeClipRect(0, 0, Cells.Right, Cells.Top + 1);
  if (GetFixedColCount() > 0) Canvas->ExcludeClipRect(0, 0, Cells.Left + 1, Cells.Bottom);
  if (GetTransparentBackground()) {
    PaintParentBackground(Canvas);
  } else {
    Canvas->GetBrush()->SetColor(GetColor());
    Canvas->FillRect(Cells);
    int32_t Line = GetShowGridLine() ? 1 : 0;
    Canvas->ExcludeClipRect(Cells.Left, Cells.Top, Cells.Right + Line, Cells.Bottom + Line);
    Canvas->GetBrush()->SetColor(
        GetBgColor() == GetColor() ? ChangeColorBrightness(GetColor(), 96, Canvas) : GetBgColor());
    Canvas->FillRect(GetClientRect());
  }
  Canvas->RestoreDC(Level);
}

void TQdCustomGrid::PaintParentBackground(TCanvas* Canvas) {
  TWinControl* Parent = GetParent();
  if (!Parent) return;
  Canvas->OffsetViewportOrg(-GetLeft(), -GetTop());
  TMessage Erase;
  Erase.Msg = WM_ERASEBKGND;
  Erase.Canvas = Canvas;
  Parent->Perform(Erase);
  TMessage Paint;
  Paint.Msg = WM_PAINT;
  Paint.Canvas = Canvas;
  Parent->Perform(Paint);
  Canvas->OffsetViewportOrg(GetLeft(), GetTop());
}

} // namespace orvi
