// Merged ranges: each range makes a rectangle of cells behave as its top-left cell (the
// anchor).
//
// The list keeps the ranges in order of creation (Items[I], the grid's
// GetMergedCellRanges); TUnionIndex answers every query by position, so that lookups
// and merges do not scan the list. Every change of a range's bounds goes through the
// index: out under the old bounds, in under the new ones.
#pragma once

#include "common/Qdlists.h"
#include "grid/model/CellRange.h"
#include "grid/model/UnionIndex.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>

namespace orvi {

class TQdCustomGrid;
class TGridStore;
class TQdCell;
class TUnions;

class TUnion : public TObject {
  ORVI_CLASS(TUnion)
public:
  TUnion(TUnions* Unions, const TCellRange& Bounds, TQdCell* Cell);
  // The anchor; nullptr while the anchor cell is being replaced or was freed.
  TQdCell* GetCell() const { return FCell; }
  void SetCell(TQdCell* Cell) { FCell = Cell; }
  const TCellRange& Cells() const { return FBounds; }
  TRect GetBounds() const { return FBounds.ToHalfOpen(); }
  // Sets the range, absorbing every other range it overlaps, and empties the covered
  // cells other than the anchor. When absorbing grows the range up or left, the cell at
  // its new top-left corner becomes the anchor.
  void SetBounds(const TCellRange& R);
  void SetBounds(const TRect& R) { SetBounds(TCellRange::FromHalfOpen(R)); }
  TRect GetRangeRect() const { return FBounds.ToInclusive(); }
  int32_t GetBoundsWidth() const { return FBounds.Cols(); }
  int32_t GetBoundsHeight() const { return FBounds.Rows(); }
  // The pixels the range covered when it was last painted.
  const TRect& GetViewRect() const { return FViewRect; }
  void SetViewRect(const TRect& R) { FViewRect = R; }

private:
  friend class TUnions;
  TUnions* FUnions;
  TQdCell* FCell;
  TCellRange FBounds;
  TRect FViewRect;
};

class TUnions : public TObject {
  ORVI_CLASS(TUnions)
public:
  explicit TUnions(TGridStore* Store);
  ~TUnions() override { Clear(); }

  int32_t Count() const { return FList.Count(); }
  TUnion* GetItems(int32_t I) const { return static_cast<TUnion*>(FList.GetAt(I)); }
  TQdCustomGrid* GetGrid() const;

  // The TRect forms below are the callers' half-open rectangles, except HasUnion's,
  // which is inclusive.
  // Cell nil means the cell at R's top-left corner (created when needed).
  TUnion* AddUnion(const TCellRange& R, TQdCell* Cell);
  TUnion* AddUnion(const TRect& R, TQdCell* Cell) {
    return AddUnion(TCellRange::FromHalfOpen(R), Cell);
  }
  // Removes every range that intersects R.
  void KillUnion(const TCellRange& R);
  void KillUnion(const TRect& R) { KillUnion(TCellRange::FromHalfOpen(R)); }
  // Whether any range intersects R.
  bool HasUnion(const TCellRange& R) const { return !Collect(R).empty(); }
  bool HasUnion(const TRect& R) const { return HasUnion(TCellRange::FromInclusive(R)); }
  // The range Cell anchors, or nullptr.
  TUnion* SeekUnion(const TQdCell* Cell) const;
  // The range whose bounds are exactly R, or nullptr.
  TUnion* SeekUnion(const TCellRange& R) const;
  TUnion* SeekUnion(const TRect& R) const { return SeekUnion(TCellRange::FromHalfOpen(R)); }
  // The range containing P, or nullptr.
  TUnion* TestUnion(TPoint P) const { return FIndex.Find(P); }
  // Every range intersecting R, each once.
  std::vector<TUnion*> Collect(const TCellRange& R) const { return FIndex.Collect(R); }
  // Grows R until no range sticks out of it.
  void ReCalcBounds(TCellRange& R) const;
  void ReCalcBounds(TRect& R) const;
  // Moves P to the anchor of the range covering it; false for an anchor or a free cell.
  bool ReCalcCoord(TPoint& P) const;
  // Frees (or, for the grid's active cell, clears) every existing cell of R except the
  // top-left one.
  void ClearCells(const TCellRange& R);
  void ClearCells(const TRect& R) { ClearCells(TCellRange::FromHalfOpen(R)); }
  // Rows or columns inserted (Delta > 0) or deleted (Delta < 0) at Index. A range that
  // loses columns (rows) keeps those outside the deleted block; a range left with one
  // cell or none is removed.
  void ModifyCol(int32_t Col, int32_t Delta);
  void ModifyRow(int32_t Row, int32_t Delta);
  // A column or row moved from From to To (the cells have moved): the ranges follow as
  // they follow a deletion at From and an insertion at To.
  void MoveCol(int32_t From, int32_t To) { MoveLine(true, From, To); }
  void MoveRow(int32_t From, int32_t To) { MoveLine(false, From, To); }
  // Rows A and B exchanged: a range holding one of them cannot follow it without
  // tearing, so every range stays where it is, anchored by the cell now at its corner.
  void ExchangeRow(int32_t A, int32_t B);
  // Drops the parts of ranges beyond the grid's new column or row count.
  void CutTo(int32_t ColCount, int32_t RowCount);
  // A cell is being freed: a range it anchors forgets it.
  void CellDestroying(const TQdCell* Cell);
  void Clear();
  // The empty text when the list and the index agree, no ranges overlap and every
  // anchor sits at its range's top-left corner; else the first problem found.
  std::string CheckConsistency() const;

private:
  friend class TUnion;
  TGridStore* FStore;
  TQdObjectList FList;
  TUnionIndex FIndex;
  void Remove(TUnion* U);
  void Modify(bool Columns, int32_t Index, int32_t Delta);
  void MoveLine(bool Columns, int32_t From, int32_t To);
  // After a move or exchange: a range over lines Lo .. Hi (inclusive) that now covers a
  // cell holding something is split, so that no moved text ends up hidden under it.
  void SplitHidingRanges(bool Columns, int32_t Lo, int32_t Hi);
  // Every range's anchor is the cell at its top-left corner again; the index is rebuilt.
  void Reanchor();
};

} // namespace orvi
