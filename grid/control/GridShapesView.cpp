// The grid's shapes on screen and on paper. A shape reads the column and row edges
// through a geometry: the view's here, the printed piece's in PrintShapes, so the same
// drawing serves both.
#include "grid/control/GridPrintRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/GridShapes.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

namespace {

// Every query goes straight to the grid, so scrolling or resizing leaves nothing stale here.
class TScreenShapeGeometry final : public TGridShapeGeometry {
public:
  explicit TScreenShapeGeometry(const TQdCustomGrid& Grid) : FGrid(Grid) {}
  int32_t ColLeft(int32_t Col) const override { return FGrid.CalcLeft(Col); }
  int32_t RowTop(int32_t Row) const override { return FGrid.CalcTop(Row); }

private:
  const TQdCustomGrid& FGrid;
};

// The piece's edges for its own lines; beyond them the grid's sizes at the print
// resolution carry on, so a shape crossing pages joins up from piece to piece.
class TPieceShapeGeometry final : public TGridShapeGeometry {
public:
  // Only references are kept: Info and the range it points to must outlive this object, and
  // Info.Range must not be null.
  TPieceShapeGeometry(const TQdCustomGrid& Grid, const TGridPrintRangeInfo& Info)
      : FGrid(Grid), FInfo(Info), FRange(*Info.Range) {}
  int32_t ColLeft(int32_t Col) const override {
    return Edge(Col, FRange.GridCol, FRange.ColCount, FRange.PageCol, FInfo.ColPos,
                [this](int32_t C) { return FGrid.GetColWidths(C); });
  }
  int32_t Scaled(int32_t ScreenPixels) const override { return FGrid.ScreenToPaper(ScreenPixels); }
  int32_t RowTop(int32_t Row) const override {
    return Edge(Row, FRange.GridRow, FRange.RowCount, FRange.PageRow, FInfo.RowPos,
                [this](int32_t R) { return FGrid.GetRowHeights(R); });
  }

private:
  const TQdCustomGrid& FGrid;
  const TGridPrintRangeInfo& FInfo;
  const TQdPrintRange& FRange;

  template <class FSize>
  int32_t Edge(int32_t Line, int32_t First, int32_t Count, int32_t PageFirst, const int32_t* Pos,
               FSize Size) const {
    // The upper bound is inclusive because the last line's trailing edge is needed too, so Pos
    // must hold Count + 1 entries from PageFirst on.
    if (Line >= First && Line <= First + Count) return Pos[PageFirst + Line - First];
    int32_t At = Line < First ? Pos[PageFirst] : Pos[PageFirst + Count];
    if (Line < First)
      for (int32_t L = Line; L < First; ++L) At -= FGrid.ScreenToPaper(Size(L));
    else
      for (int32_t L = First + Count; L < Line; ++L) At += FGrid.ScreenToPaper(Size(L));
    return At;
  }
};

} // namespace

// The grid takes ownership, so the shape must come from new and the caller must not delete it.
// Null is ignored.
void TQdCustomGrid::AddShape(TVkGridShape* Shape) {
  if (!Shape) return;
  FStore->Shapes().Add(std::unique_ptr<TVkGridShape>(Shape));
  InvalidateGrid();
}

int32_t TQdCustomGrid::ShapeCount() const {
  return FStore->GetShapes() ? FStore->GetShapes()->Count() : 0;
}

TVkGridShape* TQdCustomGrid::GetShapes(int32_t Index) const {
  // This check also covers a store without a shape list, whose count is 0.
  if (Index < 0 || Index >= ShapeCount()) return nullptr;
  return FStore->GetShapes()->GetItems(Index);
}

const TGridShapeGeometry& TQdCustomGrid::ScreenShapeGeometry() const {
  // Created on first use and then reused; the returned reference is valid only as long as the grid
  // holds the object.
  if (!FScreenShapeGeometry) FScreenShapeGeometry = std::make_unique<TScreenShapeGeometry>(*this);
  return *FScreenShapeGeometry;
}

void TQdCustomGrid::PaintShapes(TCanvas* Canvas) {
  // Shapes are drawn in index order, so a later one covers an earlier one where they overlap.
  for (int32_t I = 0; I < ShapeCount(); ++I) GetShapes(I)->Draw(Canvas);
}

void TQdCustomGrid::PrintShapes(const TGridPrintRangeInfo& Info) {
  const TQdPrintRange& R = *Info.Range;
  // The end is exclusive: GridCol 5 with ColCount 3 covers columns 5 to 7.
  const TCellRange Piece = TCellRange::FromHalfOpen(R.GridCol, R.GridRow, R.GridCol + R.ColCount,
                                                    R.GridRow + R.RowCount);
  TPieceShapeGeometry At(*this, Info);
  for (int32_t I = 0; I < ShapeCount(); ++I) {
    TVkGridShape* Shape = GetShapes(I);
    if (!Shape->Cells().Intersects(Piece)) continue;
    TCanvas* Canvas = Info.Canvas;
    // Saving per shape keeps one shape's clip and drawing state from reaching the next; the guard
    // restores it even if drawing throws.
    int32_t Level = Canvas->SaveDC();
    TOnScopeExit Restore([Canvas, Level] { Canvas->RestoreDC(Level); });
    // A shape is drawn whole, with edges that may lie outside the piece, so the clip cuts off what
    // belongs to other pages.
    Canvas->IntersectClipRect(Info.ColPos[R.PageCol], Info.RowPos[R.PageRow],
                              Info.ColPos[R.PageCol + R.ColCount],
                              Info.RowPos[R.PageRow + R.RowCount]);
    Shape->DrawOn(Canvas, At);
  }
}

} // namespace orvi
