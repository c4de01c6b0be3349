// Merged ranges: each range makes a rectangle of cells behave as its top-left cell (the
// anchor). Rectangles here have exclusive Right and Bottom.
#pragma once

#include "common/Qdlists.h"
#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

class TQdCustomGrid;
class TQdCell;
class TUnions;

class TUnion : public TObject {
  ORVI_CLASS(TUnion)
public:
  TUnion(TUnions* Unions, const TRect& Bounds, TQdCell* Cell);
  TQdCell* GetCell() const { return FCell; }
  void SetCell(TQdCell* Cell) { FCell = Cell; }
  const TRect& GetBounds() const { return FBounds; }
  // Sets the range, absorbing every other range it overlaps, and empties the covered
  // cells other than the anchor.
  void SetBounds(const TRect& R);
  TRect GetRangeRect() const { return {FBounds.Left, FBounds.Top, FBounds.Right - 1, FBounds.Bottom - 1}; }
  int32_t GetBoundsWidth() const { return FBounds.Width(); }
  int32_t GetBoundsHeight() const { return FBounds.Height(); }

private:
  friend class TUnions;
  TUnions* FUnions;
  TQdCell* FCell;
  TRect FBounds;
};

class TUnions : public TObject {
  ORVI_CLASS(TUnions)
public:
  explicit TUnions(TQdCustomGrid* Grid);
  ~TUnions() override { Clear(); }

  int32_t Count() const { return FList.Count(); }
  TUnion* GetItems(int32_t I) const { return static_cast<TUnion*>(FList.GetAt(I)); }
  TQdCustomGrid* GetGrid() const { return FGrid; }

  // Cell nil means the cell at R's top-left corner (created when needed).
  TUnion* AddUnion(const TRect& R, TQdCell* Cell);
  // Removes every range that intersects R.
  void KillUnion(const TRect& R);
  // R inclusive: whether any range intersects it.
  bool HasUnion(const TRect& R) const;
  TUnion* SeekUnion(const TQdCell* Cell) const;
  TUnion* SeekUnion(const TRect& R) const;
  // The first range containing P, or nullptr.
  TUnion* TestUnion(TPoint P) const;
  // Grows R until no range sticks out of it.
  void ReCalcBounds(TRect& R) const;
  // Moves P to the anchor of the range covering it; false for an anchor or a free cell.
  bool ReCalcCoord(TPoint& P) const;
  // Frees (or, for the grid's active cell, clears) every existing cell of R except the
  // top-left one.
  void ClearCells(const TRect& R);
  void ModifyCol(int32_t Col, int32_t Delta);
  void ModifyRow(int32_t Row, int32_t Delta);
  // Drops the parts of ranges beyond the grid's new column or row count.
  void CutTo(int32_t ColCount, int32_t RowCount);
  void Clear() { FList.Clear(); }

private:
  friend class TUnion;
  TQdCustomGrid* FGrid;
  TQdObjectList FList;
  void Remove(TUnion* U);
  void Modify(bool Columns, int32_t Index, int32_t Delta);
};

} // namespace orvi
