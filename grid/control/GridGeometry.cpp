// View geometry: where cells stand on the screen, which cell lies under a pixel, and the
// repaint requests in cell terms.
//
// Every position goes through TGridAxisView, written once for both axes: fixed and
// frozen indexes at their absolute positions, scrolling ones from the top-left
// coordinate placed at the frozen line (ViewLockPoint).
#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

// --- one axis ---

int32_t TGridAxisView::Leading(int32_t Index) const {
  if (Index < Lock) return PixelOf(Sum(0, Index));
  // Past the end a column stands at the last column, a row at the end of the last row.
  if (Index > Count) Index = Axis == gaCol ? Count - 1 : Count;
  return PixelOf(Sum(First, Index) + LockPos());
}

int32_t TGridAxisView::RangeEdge(int32_t Index, bool Trailing) const {
  bool Scrolls = Trailing ? Lock < Index : Index >= Lock;
  return Scrolls ? PixelOf(Sum(First, Index) + LockPos()) : PixelOf(Sum(0, Index));
}

int32_t TGridAxisView::IndexAt(int32_t P) const {
  int64_t Pos = P;
  int32_t LockP = LockPos();
  return P < LockP ? Scan(0, Pos, 0) : Scan(First, Pos, LockP);
}

int32_t TGridAxisView::ScrolledIndexAt(int64_t& P) const {
  const int64_t Target = P;
  int32_t Index = Scan(First, P, LockPos());
  if (P + Size(Index) <= Target) { // the walk stopped at the list's last addressable index
    P += Size(Index);
    ++Index;
  }
  return Index;
}

int32_t TGridAxisView::LastShown(bool ExcludePartial) const {
  int64_t P = Client - Footer;
  int32_t Index = ScrolledIndexAt(P);
  // An index starting exactly at the client edge is not on screen.
  if (P == Client || ExcludePartial) --Index;
  return std::min(Index, Count - 1);
}

int32_t TGridAxisView::CellsEnd() const {
  int64_t End = LockPos() + std::max<int64_t>(0, Sum(First, Count));
  return PixelOf(std::min<int64_t>(End, Client));
}

// --- the grid's view of both axes ---

TGridAxisView TQdCustomGrid::AxisLayout(TGridAxis Axis) const {
  TGridAxisView V;
  V.Axis = Axis;
  if (Axis == gaCol) {
    V.Sizes = &SizeList(gaCol);
    V.Count = GetColCount();
    V.Fixed = GetFixedColCount();
    V.Lock = GetViewLockCol();
    V.First = FTopLeft.X;
  } else {
    V.Sizes = &SizeList(gaRow);
    V.Count = GetRowCount();
    V.Fixed = GetFixedRowCount();
    V.Lock = GetViewLockRow();
    V.First = FTopLeft.Y;
  }
  return V;
}

TGridAxisView TQdCustomGrid::AxisView(TGridAxis Axis) const {
  TGridAxisView V = AxisLayout(Axis);
  TRect Client = GetClientRect();
  if (Axis == gaCol) {
    V.Client = Client.Width();
  } else {
    V.Client = Client.Height();
    V.Footer = GetFooterHeight();
  }
  return V;
}

void TQdCustomGrid::CalcView(const TCellRange& Range, TRect& View) const {
  TGridAxisView X = AxisLayout(gaCol), Y = AxisLayout(gaRow);
  View = {X.RangeEdge(Range.Left, false), Y.RangeEdge(Range.Top, false),
          X.RangeEdge(Range.Right, true), Y.RangeEdge(Range.Bottom, true)};
}

void TQdCustomGrid::CalcView(TCellRange Range, TRect& View, bool Merged) const {
  if (Merged) GetUnions()->ReCalcBounds(Range);
  CalcView(Range, View);
}

void TQdCustomGrid::CalcView(const TCellRange& Range, TRect& View, TPoint OriginCell,
                             TPoint OriginPixel) const {
  TGridAxisView X = AxisLayout(gaCol), Y = AxisLayout(gaRow);
  View = {X.EdgeFrom(Range.Left, OriginCell.X, OriginPixel.X),
          Y.EdgeFrom(Range.Top, OriginCell.Y, OriginPixel.Y),
          X.EdgeFrom(Range.Right, OriginCell.X, OriginPixel.X),
          Y.EdgeFrom(Range.Bottom, OriginCell.Y, OriginPixel.Y)};
}

namespace {
// One axis of CalcBounds: the half-open index range covering Lo .. Hi, with Lo and Hi
// moved out to whole cells.
void BoundAxis(const TGridAxisView& A, int32_t Origin, int32_t OriginPixel, int32_t& Lo,
               int32_t& Hi, int32_t& First, int32_t& End) {
  int64_t P = Lo;
  First = A.Scan(Origin, P, OriginPixel);
  Lo = PixelOf(P);
  P = Hi;
  End = A.Scan(Origin, P, OriginPixel);
  if (P != Hi) { // Hi falls inside that index: take it whole
    P += A.Size(End);
    ++End;
  }
  Hi = PixelOf(P);
}
} // namespace

void TQdCustomGrid::CalcBounds(TRect& Pixels, TPoint OriginCell, TCellRange& Range,
                               TPoint OriginPixel) const {
  BoundAxis(AxisLayout(gaCol), OriginCell.X, OriginPixel.X, Pixels.Left, Pixels.Right, Range.Left,
            Range.Right);
  BoundAxis(AxisLayout(gaRow), OriginCell.Y, OriginPixel.Y, Pixels.Top, Pixels.Bottom, Range.Top,
            Range.Bottom);
}

void TQdCustomGrid::CalcBounds(TRect& Pixels, TPoint OriginCell, TRect& Range,
                               TPoint OriginPixel) const {
  TCellRange Cells;
  CalcBounds(Pixels, OriginCell, Cells, OriginPixel);
  Range = Cells.ToHalfOpen();
}

TRect TQdCustomGrid::GetGridClientRect() const {
  TGridAxisView X = AxisView(gaCol), Y = AxisView(gaRow);
  return {X.FixedPos(), Y.FixedPos(), X.CellsEnd(), Y.CellsEnd()};
}

TPoint TQdCustomGrid::BottomRightCoord(bool ExcludePartialCol, bool ExcludePartialRow) const {
  return {AxisView(gaCol).LastShown(ExcludePartialCol),
          AxisView(gaRow).LastShown(ExcludePartialRow)};
}

int32_t TQdCustomGrid::GetVisibleRowCount() const {
  TGridAxisView Y = AxisView(gaRow);
  int64_t H = Y.Client - Y.Footer;
  int32_t Last = std::min(Y.ScrolledIndexAt(H) - 1, Y.Count - 1);
  return Last - Y.First + 1;
}

void TQdCustomGrid::CropBounds(TCellRange& Range) const {
  Range.Left = std::max(Range.Left, 0);
  Range.Top = std::max(Range.Top, 0);
  Range.Right = std::min(Range.Right, GetColCount());
  Range.Bottom = std::min(Range.Bottom, GetRowCount());
}

void TQdCustomGrid::CropBounds(TRect& Range) const {
  TCellRange Cells = TCellRange::FromHalfOpen(Range);
  CropBounds(Cells);
  Range = Cells.ToHalfOpen();
}

// --- hit testing ---

TGridRegion TQdCustomGrid::CoordHitTest(TPoint C) const {
  auto In = [&](int32_t L, int32_t T, int32_t R, int32_t B) {
    return TCellRange::FromHalfOpen(L, T, R, B).Contains(C);
  };
  if (In(GetFixedColCount(), GetFixedRowCount(), GetColCount(), GetRowCount())) return grClient;
  if (In(GetFixedColCount(), 0, GetColCount(), GetFixedRowCount())) return grCol;
  if (In(0, GetFixedRowCount(), GetFixedColCount(), GetRowCount())) return grRow;
  if (In(0, 0, GetFixedColCount(), GetFixedRowCount())) return grTitle;
  return grSpace;
}

TPoint TQdCustomGrid::PtToCoord(TPoint P) const {
  return {AxisLayout(gaCol).IndexAt(P.X), AxisLayout(gaRow).IndexAt(P.Y)};
}

TPoint TQdCustomGrid::MouseCoord(TPoint P, TPoint& Origin) const {
  Origin = P;
  TPoint C = PtToCoord(P);
  if (!GetUnions()->ReCalcCoord(C)) return C;
  auto CornerOf = [](const TGridAxisView& A, int32_t Pixel, int32_t Index) {
    int32_t LockP = A.LockPos();
    return Pixel < LockP ? PixelOf(A.Sum(0, Index)) : PixelOf(A.Sum(A.First, Index) + LockP);
  };
  Origin = {CornerOf(AxisLayout(gaCol), P.X, C.X), CornerOf(AxisLayout(gaRow), P.Y, C.Y)};
  return C;
}

TQdCell* TQdCustomGrid::CellAtPt(int32_t X, int32_t Y) {
  TPoint C = PtToCoord({X, Y});
  // Beyond the last column or row there is no cell to make.
  if (C.X < 0 || C.Y < 0 || C.X >= GetColCount() || C.Y >= GetRowCount()) return nullptr;
  GetUnions()->ReCalcCoord(C);
  return GetCells(C.X, C.Y);
}

// --- repaint requests ---

void TQdCustomGrid::InvalidateView(const TRect& Pixels) {
  if (!HandleAllocated() || IsUpdating()) return;
  InvalidateRect(Pixels);
}

void TQdCustomGrid::InvalidateBounds(const TCellRange& Range) {
  if (!HandleAllocated()) return;
  TRect View;
  CalcView(Range, View, true);
  // One pixel more: the lines on the right and bottom edges belong to the range.
  ++View.Right;
  ++View.Bottom;
  InvalidateRect(View);
}

void TQdCustomGrid::InvalidateCellUnlessUpdating(int32_t Col, int32_t Row) {
  if (!IsUpdating()) InvlidateCell(Col, Row);
}

void TQdCustomGrid::InvalidateGrid() {
  if (!IsUpdating()) Invalidate();
}

void TQdCustomGrid::InvalidateCol(int32_t Col, int32_t Count) {
  if (!HandleAllocated() || IsUpdating()) return;
  TGridAxisView X = AxisView(gaCol);
  TRect Client = GetClientRect();
  int32_t Last = Col + Count - 1;
  int32_t Right = Count < 0 ? Client.Right : PixelOf(int64_t(X.Leading(Last)) + X.Size(Last));
  InvalidateRect({X.Leading(Col) - 1, 0, Right, Client.Bottom});
  if (GetUnions()->Count() > 0) { // a merged range may reach back from beyond the column
    TPoint BR = BottomRightCoord(false, false);
    InvalidateBounds(TCellRange::FromInclusive(Col, 0, BR.X, BR.Y));
  }
}

void TQdCustomGrid::InvalidateRow(int32_t Row, int32_t Count) {
  if (!HandleAllocated() || IsUpdating()) return;
  TGridAxisView Y = AxisView(gaRow);
  TRect Client = GetClientRect();
  int32_t Last = Row + Count - 1;
  int32_t Bottom = Count < 0 ? Client.Bottom : PixelOf(int64_t(Y.Leading(Last)) + Y.Size(Last));
  InvalidateRect({0, Y.Leading(Row) - 1, Client.Right, Bottom});
  if (GetUnions()->Count() > 0) {
    TPoint BR = BottomRightCoord(false, false);
    InvalidateBounds(TCellRange::FromInclusive(0, Row, BR.X, BR.Y));
  }
}

} // namespace orvi
