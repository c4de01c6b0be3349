// Shapes floating over a block of cells, drawn after everything else. A shape is placed
// by cell coordinates, so it follows the column widths and row heights beneath it, and it
// follows structural edits as merged ranges do: inserted, deleted and moved lines move and
// resize its block, and a block wholly deleted takes the shape with it.
//
// A shape reads every position through a geometry: the view's column and row edges on
// screen, a page piece's when printed.
#pragma once

#include "grid/model/CellRange.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TCanvas;

// The pixel edges of columns and rows on the canvas drawn on. Edges of lines beyond the
// grid's or the piece's are reached by their sizes, so a shape running past them goes on.
class TGridShapeGeometry {
public:
  virtual ~TGridShapeGeometry() = default;
  virtual int32_t ColLeft(int32_t Col) const = 0;
  virtual int32_t RowTop(int32_t Row) const = 0;
  // A size in screen pixels (a pen's width) on the canvas drawn on.
  virtual int32_t Scaled(int32_t ScreenPixels) const { return ScreenPixels; }
  int32_t ColWidth(int32_t Col) const { return ColLeft(Col + 1) - ColLeft(Col); }
  int32_t RowHeight(int32_t Row) const { return RowTop(Row + 1) - RowTop(Row); }
};

class TVkGridShape : public TPersistent {
  ORVI_CLASS(TVkGridShape)
public:
  TVkGridShape() = default;
  // The block of cells the shape covers, first to last column and row.
  TRect GetCellRect() const { return FCells.ToInclusive(); }
  void SetCellRect(const TRect& Inclusive) { FCells = TCellRange::FromInclusive(Inclusive); }
  const TCellRange& Cells() const { return FCells; }
  // Follows Delta lines inserted (> 0) or deleted (< 0) at Index; false when the whole
  // block went.
  bool Shift(bool Columns, int32_t Index, int32_t Delta) {
    return FCells.Shift(Columns, Index, Delta);
  }
  // On screen, where its grid shows it.
  virtual void Draw(TCanvas* Canvas) = 0;
  virtual void DrawOn(TCanvas* Canvas, const TGridShapeGeometry& At) = 0;

private:
  TCellRange FCells;
};

// The grid's shapes, owned, in drawing order.
class TGridShapes {
public:
  void Add(std::unique_ptr<TVkGridShape> Shape) { FShapes.push_back(std::move(Shape)); }
  int32_t Count() const { return static_cast<int32_t>(FShapes.size()); }
  TVkGridShape* GetItems(int32_t Index) const { return FShapes.at(size_t(Index)).get(); }
  void Clear() { FShapes.clear(); }
  // Structural edits: lines inserted or deleted, one line moved, the counts cut.
  void Modify(bool Columns, int32_t Index, int32_t Delta);
  void MoveLine(bool Columns, int32_t From, int32_t To);
  void CutTo(int32_t ColCount, int32_t RowCount);

private:
  std::vector<std::unique_ptr<TVkGridShape>> FShapes;
};

} // namespace orvi
