/*
 * Keeps merged cell ranges in step with the cells beneath them as ranges are added and lines move.
 * A new range goes through SetBounds, which absorbs what it overlaps and then empties the covered
 * cells. Edits to a single range update the index entry by entry, while those that shift or cut
 * many ranges change the bounds first and rebuild the index afterwards. Moves and exchanges must
 * be reported once the cells are in their new places, because anchors are fetched again by
 * position.
 */
#include "grid/model/Unions.h"

#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"

#include <algorithm>
#include <vector>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TUnion, TObject)
ORVI_IMPLEMENT_CLASS(TUnions, TObject)

TUnion::TUnion(TUnions* Unions, const TCellRange& Bounds, TQdCell* Cell)
    : FUnions(Unions), FCell(Cell), FBounds(Bounds) {}

void TUnion::SetBounds(const TCellRange& R) {
  TUnionIndex& Index = FUnions->FIndex;
  Index.Remove(this);
  TCellRange Prev, Cur = R;
  do {
    Prev = Cur;
    // One pass is not enough, since growing can reach ranges the first rectangle missed. Take row
    // 0, columns 0-1, with ranges at columns 1-2, rows 0-1 and at column 0, rows 1-2. The first
    // pass absorbs the former and grows to rows 0-1, the second then meets the latter, and the
    // third finds nothing and stops.
    for (TUnion* U : Index.Collect(Cur)) {
      if (U == this) continue;
      Cur = Cur.United(U->FBounds);
      FUnions->Remove(U);
    }
  } while (Cur != Prev);
  FBounds = Cur;
  Index.Insert(this);
  // Before the covered cells go, so that the anchor is never one of them.
  if (!FCell || FCell->Coord() != Cur.TopLeft())
    FCell = FUnions->FStore->GetCells(Cur.Left, Cur.Top);
  FUnions->ClearCells(Cur);
}

TUnions::TUnions(TGridStore* Store) : FStore(Store) {}

TQdCustomGrid* TUnions::GetGrid() const { return FStore->OwnerGrid(); }

void TUnions::Clear() {
  FIndex.Clear();
  FList.Clear();
}

void TUnions::Remove(TUnion* U) {
  FIndex.Remove(U);
  for (int32_t I = Count() - 1; I >= 0; --I)
    if (GetItems(I) == U) {
      FList.Delete(I, 1);
      return;
    }
}

// The range returned can be larger than R, and its anchor other than Cell, when SetBounds absorbs
// neighbours.
TUnion* TUnions::AddUnion(const TCellRange& R, TQdCell* Cell) {
  if (!Cell) Cell = FStore->GetCells(R.Left, R.Top);
  auto* U = new TUnion(this, R, Cell);
  FList.PutAt(Count(), U);
  U->SetBounds(R);
  return U;
}

void TUnions::KillUnion(const TCellRange& R) {
  for (TUnion* U : FIndex.Collect(R)) Remove(U);
}

TUnion* TUnions::SeekUnion(const TQdCell* Cell) const {
  if (!Cell) return nullptr;
  TUnion* U = FIndex.Find(Cell->Coord());
  // A covered cell finds the range too, but does not anchor it, so the result is nullptr.
  return U && U->FCell == Cell ? U : nullptr;
}

TUnion* TUnions::SeekUnion(const TCellRange& R) const {
  TUnion* U = FIndex.Find(R.TopLeft());
  return U && U->FBounds == R ? U : nullptr;
}

void TUnions::CellDestroying(const TQdCell* Cell) {
  if (Count() == 0) return; // clearing millions of cells of a grid without ranges
  // The range itself stays, without an anchor until Reanchor or SetBounds fetches one.
  if (TUnion* U = SeekUnion(Cell)) U->FCell = nullptr;
}

void TUnions::ReCalcBounds(TCellRange& R) const {
  TCellRange Prev;
  do {
    Prev = R;
    for (TUnion* U : FIndex.Collect(R)) R = R.United(U->FBounds);
  } while (R != Prev);
}

void TUnions::ReCalcBounds(TRect& R) const {
  TCellRange Cells = TCellRange::FromHalfOpen(R);
  ReCalcBounds(Cells);
  R = Cells.ToHalfOpen();
}

bool TUnions::ReCalcCoord(TPoint& P) const {
  TUnion* U = TestUnion(P);
  if (!U || U->FBounds.TopLeft() == P) return false;
  P = U->FBounds.TopLeft();
  return true;
}

void TUnions::ClearCells(const TCellRange& R) {
  for (TQdCell* Cell : FStore->GetCellTable()->CellsIn(R)) {
    if (Cell->GetCol() == R.Left && Cell->GetRow() == R.Top) continue;
    if (Cell == FStore->GetActiveCell()) {
      // Its editor closes without saving: what was typed would land in a hidden cell.
      Cell->HideEditor(false, false);
      Cell->Clear();
    } else {
      delete Cell; // the cell removes itself from its row
    }
  }
}

// Follows an insertion (Delta > 0) or deletion (Delta < 0) of columns or rows.
void TUnions::Modify(bool Columns, int32_t Index, int32_t Delta) {
  // Backwards, so that a deletion does not shift the items still to be visited.
  for (int32_t I = Count() - 1; I >= 0; --I) {
    TUnion* U = GetItems(I);
    TCellRange B = U->FBounds;
    // A range cut down to one cell is no merge any more.
    if (!B.Shift(Columns, Index, Delta) || (Delta < 0 && B.Cols() < 2 && B.Rows() < 2)) {
      FList.Delete(I, 1);
      continue;
    }
    U->FBounds = B;
  }
  // Until here the index still has the old bounds and the ranges just dropped, so nothing may
  // query it inside the loop.
  Reanchor();
}

void TUnions::Reanchor() {
  FIndex.Clear();
  for (int32_t I = 0; I < Count(); ++I) {
    TUnion* U = GetItems(I);
    FIndex.Insert(U);
    U->FCell = FStore->GetCells(U->FBounds.Left, U->FBounds.Top);
  }
}

void TUnions::MoveLine(bool Columns, int32_t From, int32_t To) {
  if (Count() == 0) return;
  // Moving column 0 to 5 takes a range over columns 2-4 to 1-3: the deletion shifts it left and
  // the insertion lies beyond it. A one-row range over two columns that loses one of them is
  // dropped here, and the insertion does not bring it back.
  Modify(Columns, From, -1);
  Modify(Columns, To, 1);
  SplitHidingRanges(Columns, std::min(From, To), std::max(From, To));
}

void TUnions::ExchangeRow(int32_t A, int32_t B) {
  if (Count() == 0) return;
  Reanchor();
  // Two single-row bands, unlike the span MoveLine checks, because the rows between A and B keep
  // their cells.
  SplitHidingRanges(false, A, A);
  SplitHidingRanges(false, B, B);
}

void TUnions::SplitHidingRanges(bool Columns, int32_t Lo, int32_t Hi) {
  TCellRange Band = Columns ? TCellRange::FromInclusive(Lo, 0, Hi, INT32_MAX)
                            : TCellRange::FromInclusive(0, Lo, INT32_MAX, Hi);
  for (TUnion* U : FIndex.Collect(Band)) {
    const TCellRange& B = U->FBounds;
    for (TQdCell* Cell : FStore->GetCellTable()->CellsIn(B))
      if (Cell->Coord() != B.TopLeft() && !Cell->IsEmpty()) {
        // B refers into U, so the scan must end once U is removed.
        Remove(U);
        break;
      }
  }
}

void TUnions::ModifyCol(int32_t Col, int32_t Delta) { Modify(true, Col, Delta); }
void TUnions::ModifyRow(int32_t Row, int32_t Delta) { Modify(false, Row, Delta); }

void TUnions::CutTo(int32_t ColCount, int32_t RowCount) {
  for (int32_t I = Count() - 1; I >= 0; --I) {
    TUnion* U = GetItems(I);
    TCellRange B = U->FBounds;
    B.Right = std::min(B.Right, ColCount);
    B.Bottom = std::min(B.Bottom, RowCount);
    if (B.IsEmpty() || (B.Cols() < 2 && B.Rows() < 2))
      FList.Delete(I, 1);
    else
      U->FBounds = B;
  }
  // Cutting leaves every surviving top-left corner in place, so the anchors stand and the index
  // alone is rebuilt.
  FIndex.Clear();
  for (int32_t I = 0; I < Count(); ++I) FIndex.Insert(GetItems(I));
}

std::string TUnions::CheckConsistency() const {
  std::vector<TUnion*> Ranges;
  for (int32_t I = 0; I < Count(); ++I) Ranges.push_back(GetItems(I));
  if (std::string Problem = FIndex.Check(Ranges); !Problem.empty()) return Problem;
  for (TUnion* U : Ranges) {
    const TCellRange& B = U->FBounds;
    TQdCell* Found = nullptr;
    // A null anchor counts as a problem here, although a range may lack one for a while after its
    // cell is freed.
    if (!U->FCell || U->FCell->Coord() != B.TopLeft() || !FStore->SeekCell(B.Left, B.Top, Found) ||
        Found != U->FCell) {
      std::string Problem = "the anchor of the range at column ";
      Problem += std::to_string(B.Left);
      Problem += ", row ";
      Problem += std::to_string(B.Top);
      return Problem += " is not the cell at its top-left corner";
    }
  }
  return std::string();
}

} // namespace orvi
