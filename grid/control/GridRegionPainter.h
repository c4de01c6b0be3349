// One rectangular region of cells painted in one pass: the frozen corner, the frozen
// rows or columns, the scrolling area, or a piece of a header band. The region lays its
// cells out from an origin cell placed at an origin pixel and knows the pixel edge of
// every column and row it covers.
#pragma once

#include "grid/model/CellRange.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

namespace orvi {

class TQdCell;
class TQdCustomGrid;
class TQdGridStyle;
class TUnion;

class TGridRegionPainter {
public:
  // Pixels is the part of the region to paint; it grows to whole cells.
  TGridRegionPainter(TQdCustomGrid& Grid, TCanvas& Canvas, const TRect& Pixels, TPoint OriginCell,
                     TPoint OriginPixel, bool Header);

  bool IsEmpty() const { return FCells.IsEmpty(); }
  // The cells covered and their pixels.
  const TCellRange& Cells() const { return FCells; }
  const TRect& Pixels() const { return FPixels; }

  // The data-cell steps: merged interiors kept free of grid lines, grid lines, backgrounds
  // and borders, contents, and the selection's tint when it reaches the region. Returns
  // whether the selection's range met the region.
  bool PaintDataCells();
  // The header steps: backgrounds and borders, grid lines in the shadow colour, contents.
  void PaintHeaderCells();

private:
  struct TMerged {
    TUnion* Union;
    TRect View;
  };
  TQdCustomGrid& FGrid;
  TCanvas& FCanvas;
  bool FHeader;
  TRect FPixels;
  TCellRange FCells;
  std::vector<int32_t> FColEdges; // x of the leading edge of each column, and the last trailing one
  std::vector<int32_t> FRowEdges;
  std::vector<TMerged> FMerged;

  int32_t ColEdge(int32_t Col) const { return FColEdges[static_cast<size_t>(Col - FCells.Left)]; }
  int32_t RowEdge(int32_t Row) const { return FRowEdges[static_cast<size_t>(Row - FCells.Top)]; }
  // The cell between its edge lines: leading lines to the next cell's leading lines.
  TRect CellView(int32_t Col, int32_t Row) const {
    return {ColEdge(Col), RowEdge(Row), ColEdge(Col + 1), RowEdge(Row + 1)};
  }
  static TRect Inside(const TRect& View) {
    return {View.Left + 1, View.Top + 1, View.Right, View.Bottom};
  }
  bool Covered(int32_t Col, int32_t Row) const;

  void LayOut(TPoint OriginPixel);
  void CollectMerged();
  void ExcludeMergedInteriors();
  void PaintGridLines(TColor Color, bool SkipFirst);
  void PaintBackgrounds();
  void PaintBackground(TQdCell* Cell, TPoint Coord, const TRect& View, const TRect& Fill);
  TQdCell* AnchorCell(const TUnion* Union) const;
  TColor CellColor(TQdCell* Cell, TPoint Coord) const;
  void PaintContents();
  // Where a header's contents may go: its cell with the edge lines around it.
  TRect HeaderArea(const TRect& View) const;
  // Contents may reach Allowed, less the Finished rectangles.
  void PaintContent(TQdCell* Cell, TPoint Coord, const TRect& Rect, const TRect& Allowed,
                    const std::vector<TRect>& Finished);
  bool DrawsNothing(const TQdCell* Cell) const;
};

} // namespace orvi
