// A rectangle of cells of one grid and the commands that act on all of its cells.
// GetRight and GetBottom are inclusive.
#pragma once

#include "grid/model/CellRange.h"
#include "grid/model/Qdgridstyle.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

namespace orvi {

class TQdCustomGrid;
class TQdCell;

using TCellProc = std::function<void(TQdCell* Cell)>;

class TGridRange : public TPersistent {
  ORVI_CLASS(TGridRange)
public:
  explicit TGridRange(TQdCustomGrid* Grid);
  // The TRect forms of the bounds are half-open.
  TGridRange(TQdCustomGrid* Grid, const TCellRange& Bounds);
  TGridRange(TQdCustomGrid* Grid, const TRect& Bounds)
      : TGridRange(Grid, TCellRange::FromHalfOpen(Bounds)) {}

  TQdCustomGrid* GetGrid() const { return FGrid; }
  const TCellRange& Cells() const { return FRange; }
  TRect GetBounds() const { return FRange.ToHalfOpen(); }
  int32_t GetLeft() const { return FRange.Left; }
  int32_t GetTop() const { return FRange.Top; }
  int32_t GetRight() const { return FRange.LastCell().X; }
  int32_t GetBottom() const { return FRange.LastCell().Y; }
  void SetLeft(int32_t Value) { FRange.Left = Value; }
  void SetTop(int32_t Value) { FRange.Top = Value; }
  void SetRight(int32_t Value) { FRange.Right = TCellRange::EdgeAfter(Value); }
  void SetBottom(int32_t Value) { FRange.Bottom = TCellRange::EdgeAfter(Value); }
  int32_t GetColCount() const { return FRange.Cols(); }
  int32_t GetWidth() const { return GetColCount(); }
  int32_t GetRowCount() const { return FRange.Rows(); }
  bool IsContainCoord(TPoint Cell) const { return FRange.Contains(Cell); }

  // Calls Proc with every cell of the range, row by row, creating cells as needed.
  // Positions covered by a merged range anchored elsewhere are passed over: only the
  // anchor stands for them.
  void ForAll(const TCellProc& Proc);
  // Borders on the outer sides in Sides (the neighbours outside take the matching
  // side), the diagonal sides of Sides on every cell, and with InnerVert / InnerHorz
  // the lines between the cells. A merged cell counts with its whole span.
  void SetBorder(TQdGridBorderSides Sides, TQdGridBorderStyle Style, TColor Color, bool InnerVert,
                 bool InnerHorz);
  // Repaints the range (whole rows of it in row-select mode).
  virtual void Invalidate();

protected:
  TQdCustomGrid* FGrid;
  TCellRange FRange = TCellRange::OfCell({1, 1});

private:
  void SetCellBorder(TQdCell* Cell, TQdGridBorderSides Sides, TQdGridBorderStyle Style,
                     TColor Color, bool InnerVert, bool InnerHorz);
};

// A range handed out by interface: it frees itself when its last counted reference
// goes (hold it in a TInterfaceRef<TQdCellRange> right after creating it).
class TQdCellRange : public TCountedInterfaces<TGridRange> {
  ORVI_CLASS(TQdCellRange)
public:
  // An inclusive range.
  TQdCellRange(TQdCustomGrid* Grid, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
};

} // namespace orvi
