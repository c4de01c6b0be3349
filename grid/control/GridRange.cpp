/*
 * Walks a rectangle of grid cells and draws borders round and between them. SetBorder passes
 * SetCellBorder to ForAll, which hands it the cells one at a time, and asks for a repaint once at
 * the end. A line between two cells belongs to both their styles: at the rectangle's edge
 * SetCellBorder also writes to the neighbour outside, while inside it each visited cell sets its
 * own sides. The grid is held by plain pointer and must outlive the range.
 */
#include "grid/control/GridRange.h"

#include "grid/control/Vkgrid.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TGridRange, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdCellRange, TGridRange)

TGridRange::TGridRange(TQdCustomGrid* Grid) : FGrid(Grid) {}

TGridRange::TGridRange(TQdCustomGrid* Grid, const TCellRange& Bounds)
    : FGrid(Grid), FRange(Bounds) {}

void TGridRange::ForAll(const TCellProc& Proc) {
  TUnions* Unions = FGrid->GetUnions();
  for (int32_t Row = FRange.Top; Row < FRange.Bottom; ++Row)
    for (int32_t Col = FRange.Left; Col < FRange.Right; ++Col) {
      TPoint P{Col, Row};
      if (Unions->ReCalcCoord(P)) continue; // covered: the anchor stands for it
      Proc(FGrid->GetCells(Col, Row));
    }
}

namespace {
// The cell showing position P: the anchor of a merged range covering it, else its own.
TQdCell* ShownCell(TQdCustomGrid* Grid, TPoint P) {
  Grid->ReCaclCoord(P);
  return Grid->GetCells(P.X, P.Y);
}
} // namespace

void TGridRange::SetCellBorder(TQdCell* Cell, TQdGridBorderSides Sides, TQdGridBorderStyle Style,
                               TColor Color, bool InnerVert, bool InnerHorz) {
  // The whole span decides what is an edge. If the range ends with column 4 (Right is 5) and a
  // merged cell covers columns 4 and 5, B.Right is 6: its right side counts as the edge and the
  // neighbours are in column 6.
  const TCellRange B = Cell->GetSpan();
  TQdGridStyle* S = Cell->GetStyle();
  TQdGridBorderSides Diagonals = Sides * DiagonalBorderSides;
  if (!Diagonals.Empty()) S->SetBorder(Diagonals, Style, Color);
  // One side of the cell: on the range's edge it follows Sides and the neighbour across
  // the edge takes the facing side; inside the range it follows the inner flag.
  auto Side = [&](TQdGridBorderSide Own, TQdGridBorderSide Facing, bool OnEdge, bool Inner,
                  bool HasNeighbour, TPoint First, TPoint Step, int32_t Count) {
    if (!OnEdge) {
      if (Inner) S->SetBorder(Own, Style, Color);
      return;
    }
    // A side left out of Sides keeps its present border, and so does the neighbour.
    if (!Sides.Contains(Own)) return;
    S->SetBorder(Own, Style, Color);
    if (!HasNeighbour) return;
    // A cell merged over rows 3 to 5 has Count 3 here, so its left side reaches the neighbours in
    // rows 3, 4 and 5. A merged neighbour can come up repeatedly and gets the same border again.
    for (int32_t I = 0; I < Count; ++I)
      ShownCell(FGrid, {First.X + Step.X * I, First.Y + Step.Y * I})
          ->GetStyle()
          ->SetBorder(Facing, Style, Color);
  };
  int32_t Cols = B.Cols(), Rows = B.Rows();
  // A fixed column or row just before the range is no neighbour, so its cells keep their borders.
  Side(gbLeft, gbRight, B.Left <= FRange.Left, InnerVert, B.Left - 1 >= FGrid->GetFixedColCount(),
       {B.Left - 1, B.Top}, {0, 1}, Rows);
  Side(gbTop, gbBottom, B.Top <= FRange.Top, InnerHorz, B.Top - 1 >= FGrid->GetFixedRowCount(),
       {B.Left, B.Top - 1}, {1, 0}, Cols);
  Side(gbRight, gbLeft, B.Right >= FRange.Right, InnerVert, B.Right < FGrid->GetColCount(),
       {B.Right, B.Top}, {0, 1}, Rows);
  Side(gbBottom, gbTop, B.Bottom >= FRange.Bottom, InnerHorz, B.Bottom < FGrid->GetRowCount(),
       {B.Left, B.Bottom}, {1, 0}, Cols);
}

void TGridRange::SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle Style, TColor Color,
                           bool InnerVert, bool InnerHorz) {
  if (Sides.Empty() && !InnerVert && !InnerHorz) return;
  ForAll([&](TQdCell* Cell) { SetCellBorder(Cell, Sides, Style, Color, InnerVert, InnerHorz); });
  Invalidate();
}

void TGridRange::Invalidate() {
  if (FGrid->GetOptions().Contains(goRowSelect))
    FGrid->InvalidateRow(FRange.Top, GetRowCount());
  else
    FGrid->InvalidateBounds(FRange);
}

TQdCellRange::TQdCellRange(TQdCustomGrid* Grid, int32_t Left, int32_t Top, int32_t Right,
                           int32_t Bottom)
    : TCountedInterfaces<TGridRange>(Grid, TCellRange::FromInclusive(Left, Top, Right, Bottom)) {}

} // namespace orvi
