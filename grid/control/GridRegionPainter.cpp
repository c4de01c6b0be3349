// Painting one region of cells.
//
// Data region:   merged interiors out of the clip -> grid lines -> clip reset ->
//                backgrounds and borders (merged ranges first, then row by row) ->
//                contents (merged ranges first, then row by row) -> selection tint.
// Header region: data area out of the clip -> backgrounds and borders -> merged
//                interiors out -> grid lines -> clip reset -> contents.
//
// A cell's own area begins one pixel right of and below its leading edge lines; its
// borders lie on the edge lines themselves, so a cell drawn later (right or below) draws
// over a shared edge last. A finished cell is never drawn over: a merged range leaves
// the clip once painted, and a cell's contents stay in its row, from the cell to the
// region's end (a long text runs on over the empty cells to its right). A header cell
// keeps to itself but reaches its edge lines, which its look may draw. Every step
// restores the canvas's drawing state, also when a cell fails.
#include "grid/control/GridRegionPainter.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

namespace {
constexpr TColor DataGridLineColor = 0xC0C0C0;

// Restores the canvas to a saved level when it goes, whatever happened since.
class TSavedDC {
public:
  explicit TSavedDC(TCanvas& Canvas) : FCanvas(Canvas), FLevel(Canvas.SaveDC()) {}
  ~TSavedDC() { FCanvas.RestoreDC(FLevel); }
  // Back to the saved state, keeping it saved.
  void Reset() {
    FCanvas.RestoreDC(FLevel);
    FLevel = FCanvas.SaveDC();
  }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

private:
  TCanvas& FCanvas;
  int32_t FLevel;
};
} // namespace

TGridRegionPainter::TGridRegionPainter(TQdCustomGrid& Grid, TCanvas& Canvas, const TRect& Pixels,
                                       TPoint OriginCell, TPoint OriginPixel, bool Header)
    : FGrid(Grid), FCanvas(Canvas), FHeader(Header), FPixels(Pixels) {
  if (FPixels.IsEmpty()) return;
  TCellRange Range;
  FGrid.CalcBounds(FPixels, OriginCell, Range, OriginPixel);
  FGrid.CropBounds(Range);
  if (Range.IsEmpty()) return;
  FCells = Range;
  LayOut(FPixels.TopLeft());
}

void TGridRegionPainter::LayOut(TPoint Origin) {
  FColEdges.reserve(static_cast<size_t>(FCells.Cols() + 1));
  int32_t X = Origin.X;
  for (int32_t C = FCells.Left; C <= FCells.Right; ++C) {
    FColEdges.push_back(X);
    if (C < FCells.Right) X += FGrid.GetColWidths(C);
  }
  FRowEdges.reserve(static_cast<size_t>(FCells.Rows() + 1));
  int32_t Y = Origin.Y;
  for (int32_t R = FCells.Top; R <= FCells.Bottom; ++R) {
    FRowEdges.push_back(Y);
    if (R < FCells.Bottom) Y += FGrid.GetRowHeights(R);
  }
  FPixels.Right = FColEdges.back();
  FPixels.Bottom = FRowEdges.back();
}

bool TGridRegionPainter::PaintDataCells() {
  TSelection* Selection = FGrid.GetSelection();
  bool SelectionMet = Selection->Cells().Intersects(FCells);
  {
    TSavedDC Saved(FCanvas);
    CollectMerged();
    ExcludeMergedInteriors();
    if (FGrid.GetShowGridLine()) PaintGridLines(DataGridLineColor, true);
  }
  PaintBackgrounds();
  PaintContents();
  if (SelectionMet) {
    TSavedDC Saved(FCanvas);
    FCanvas.IntersectClipRect(FPixels.Left, FPixels.Top, FPixels.Right + 1, FPixels.Bottom + 1);
    Selection->DrawArea(&FCanvas, Selection->Cells());
  }
  return SelectionMet;
}

void TGridRegionPainter::PaintHeaderCells() {
  {
    TSavedDC Saved(FCanvas);
    FCanvas.ExcludeClipRect(FGrid.CalcViewFixedX() + 1, FGrid.CalcViewFixedY() + 1,
                            FPixels.Right + 1, FPixels.Bottom + 1);
    CollectMerged();
    PaintBackgrounds();
    ExcludeMergedInteriors();
    PaintGridLines(clBtnShadow, false);
  }
  PaintContents();
}

bool TGridRegionPainter::Covered(int32_t Col, int32_t Row) const {
  for (const TMerged& M : FMerged)
    if (M.Union->Cells().Contains(TPoint{Col, Row})) return true;
  return false;
}

void TGridRegionPainter::CollectMerged() {
  FMerged.clear();
  TUnions* Unions = FGrid.GetUnions();
  if (Unions->Count() == 0) return;
  for (TUnion* U : Unions->Collect(FCells)) {
    TRect View;
    FGrid.CalcView(U->Cells(), View);
    U->SetViewRect(View);
    FMerged.push_back({U, View});
  }
}

namespace {
// A merged range's area without the lines it shares with its neighbours above and left
// (the grid's first column and row have no line there).
TRect MergedInterior(const TCellRange& Bounds, TRect View) {
  if (Bounds.Left > 0) ++View.Left;
  if (Bounds.Top > 0) ++View.Top;
  return View;
}
} // namespace

void TGridRegionPainter::ExcludeMergedInteriors() {
  for (const TMerged& M : FMerged) {
    TRect R = MergedInterior(M.Union->Cells(), M.View);
    FCanvas.ExcludeClipRect(R.Left, R.Top, R.Right, R.Bottom);
  }
}

void TGridRegionPainter::PaintGridLines(TColor Color, bool SkipFirst) {
  TPen* Pen = FCanvas.GetPen();
  Pen->SetColor(Color);
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  Pen->SetMode(pmCopy);
  // One line on the leading edge of every row and column, and on the last trailing edge;
  // lines run one pixel past the region's end so that its corner is closed.
  int32_t Last = -1;
  for (int32_t Y : FRowEdges) {
    if (Y == 0 || Y == Last) continue;
    Last = Y;
    FCanvas.MoveTo(FPixels.Left, Y);
    FCanvas.LineTo(FPixels.Right + 1, Y);
  }
  Last = -1;
  for (size_t I = 0; I < FColEdges.size(); ++I) {
    int32_t X = FColEdges[I];
    if (X == 0 || X == Last) continue;
    Last = X;
    // The header band draws the line before the first data column.
    if (SkipFirst && I == 0 && FCells.Left == FGrid.GetFixedColCount()) continue;
    FCanvas.MoveTo(X, FPixels.Top);
    FCanvas.LineTo(X, FPixels.Bottom + 1);
  }
}

TColor TGridRegionPainter::CellColor(TQdCell* Cell, TPoint Coord) const {
  if (!FHeader) return Cell->GetColor();
  // Header cells show the header style's colour unless they have one of their own.
  const TQdGridStyle* Own = Cell->PeekStyle();
  return Own->Uses(uaBackground) ? Own->GetBgColor() : FGrid.GetFixedCellStyle()->GetBgColor();
}

void TGridRegionPainter::PaintBackground(TQdCell* Cell, TPoint Coord, const TRect& View,
                                         const TRect& Fill) {
  TColor Color = CellColor(Cell, Coord);
  const TQdFixedCellStyle* Fixed = FGrid.GetFixedCellStyle();
  // What a double border's gap shows: the cell's fill, or the erased background.
  TColor Gap = FGrid.GetTransparentBackground() ? clNone : FGrid.GetColor();
  if (FHeader && Fixed->GetShowGradient() && Color != clNone) {
    PaintGradient(&FCanvas, Fill, MakeSelectedColor(&FCanvas, Color, Fixed->GetGradientStart()),
                  MakeSelectedColor(&FCanvas, Color, Fixed->GetGradientStop()));
    Gap = clNone;
  } else if (Color != clNone && (FHeader || Color != FGrid.GetColor())) {
    // A data cell of the grid's colour shows the erased background.
    FCanvas.GetBrush()->SetColor(Color);
    FCanvas.FillRect(Fill);
    Gap = Color;
  }
  DrawCellBorders(&FCanvas, Cell->GetRealStyle(uaBorder), View, false, Gap);
}

TQdCell* TGridRegionPainter::AnchorCell(const TUnion* Union) const {
  TPoint Anchor = Union->Cells().TopLeft();
  return Union->GetCell() ? Union->GetCell() : FGrid.GetCells(Anchor.X, Anchor.Y);
}

void TGridRegionPainter::PaintBackgrounds() {
  TSavedDC Saved(FCanvas);
  FCanvas.IntersectClipRect(FPixels.Left, FPixels.Top, FPixels.Right + 1, FPixels.Bottom + 1);
  for (const TMerged& M : FMerged) {
    const TCellRange& Bounds = M.Union->Cells();
    PaintBackground(AnchorCell(M.Union), Bounds.TopLeft(), M.View, MergedInterior(Bounds, M.View));
    FCanvas.ExcludeClipRect(M.View.Left, M.View.Top, M.View.Right, M.View.Bottom);
  }
  for (int32_t Row = FCells.Top; Row < FCells.Bottom; ++Row) {
    if (FGrid.GetRowHeights(Row) == 0) continue;
    for (int32_t Col = FCells.Left; Col < FCells.Right; ++Col) {
      if (FGrid.GetColWidths(Col) == 0 || (!FMerged.empty() && Covered(Col, Row))) continue;
      TRect View = CellView(Col, Row);
      PaintBackground(FGrid.GetCells(Col, Row), {Col, Row}, View,
                      MergedInterior(TCellRange::OfCell({Col, Row}), View));
    }
  }
}

// --- contents ---

bool TGridRegionPainter::DrawsNothing(const TQdCell* Cell) const {
  return Cell->IsEmpty() && !Cell->DrawsWhenEmpty() && !FGrid.OnDrawCell && !FGrid.OnGetCellText;
}

void TGridRegionPainter::PaintContent(TQdCell* Cell, TPoint Coord, const TRect& Rect,
                                      const TRect& Allowed, const std::vector<TRect>& Finished) {
  bool Clipped = !DrawsNothing(Cell);
  TRegion Base;
  bool HadClip = false;
  if (Clipped) {
    HadClip = FCanvas.GetClipRgn(Base);
    // A cell draws within its own rows and the lines round them (text runs on sideways
    // only), so only finished cells beside it matter, and each takes the band's whole
    // height: the clip stays a plain rectangle wherever it can, which the painter fills
    // and draws text into far faster than a region with holes.
    TRect Band{Allowed.Left, std::max(Allowed.Top, Rect.Top - 1), Allowed.Right,
               std::min(Allowed.Bottom, Rect.Bottom + 1)};
    TRegion Clip(Band);
    for (const TRect& F : Finished)
      if (F.Left < Band.Right && Band.Left < F.Right && F.Top < Band.Bottom && Band.Top < F.Bottom)
        Clip = Clip.Subtracted(TRegion(TRect(F.Left, Band.Top, F.Right, Band.Bottom)));
    TPoint Org = FCanvas.GetViewportOrg();
    Clip.Offset(Org.X, Org.Y); // clip regions are in device pixels
    if (HadClip) Clip = Clip.Intersected(Base);
    FCanvas.SelectClipRgn(&Clip);
  }
  TOnScopeExit RestoreClip([&] {
    if (Clipped) FCanvas.SelectClipRgn(HadClip ? &Base : nullptr);
  });
  if (FGrid.CustomDrawCell(&FCanvas, Rect, Coord, cdPrePaint)) Cell->DoDraw(&FCanvas, Rect, Coord);
  FGrid.CustomDrawCell(&FCanvas, Rect, Coord, cdPostPaint);
}

TRect TGridRegionPainter::HeaderArea(const TRect& View) const {
  TRect Area;
  IntersectRect(Area, {View.Left, View.Top, View.Right + 1, View.Bottom + 1},
                {FPixels.Left, FPixels.Top, FPixels.Right + 1, FPixels.Bottom + 1});
  return Area;
}

void TGridRegionPainter::PaintContents() {
  std::vector<TRect> Finished;
  for (const TMerged& M : FMerged) {
    TRect Rect = Inside(M.View);
    PaintContent(AnchorCell(M.Union), M.Union->Cells().TopLeft(), Rect,
                 FHeader ? HeaderArea(M.View) : FPixels, Finished);
    Finished.push_back(Rect);
  }
  for (int32_t Row = FCells.Top; Row < FCells.Bottom; ++Row) {
    if (FGrid.GetRowHeights(Row) == 0) continue;
    int32_t Top = RowEdge(Row), Bottom = RowEdge(Row + 1);
    for (int32_t Col = FCells.Left; Col < FCells.Right; ++Col) {
      if (FGrid.GetColWidths(Col) == 0 || (!FMerged.empty() && Covered(Col, Row))) continue;
      TRect View = CellView(Col, Row);
      // A cell's text may run on over the rest of its row, never back over finished cells.
      PaintContent(FGrid.GetCells(Col, Row), {Col, Row}, Inside(View),
                   FHeader ? HeaderArea(View)
                           : TRect{View.Left + 1, Top + 1, FPixels.Right, Bottom},
                   Finished);
    }
  }
}

} // namespace orvi
