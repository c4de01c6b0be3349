#include "grid/model/Unions.h"

#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TUnion, TObject)
ORVI_IMPLEMENT_CLASS(TUnions, TObject)

namespace {
bool Overlaps(const TRect& A, const TRect& B) {
  TRect Common;
  return IntersectRect(Common, A, B);
}
} // namespace

TUnion::TUnion(TUnions* Unions, const TRect& Bounds, TQdCell* Cell)
    : FUnions(Unions), FCell(Cell), FBounds(Bounds) {}

void TUnion::SetBounds(const TRect& R) {
  TRect Prev, Cur = R;
  while (Cur != Prev) {
    Prev = Cur;
    for (int32_t I = FUnions->Count() - 1; I >= 0; --I) {
      TUnion* U = FUnions->GetItems(I);
      if (U == this || !Overlaps(U->FBounds, Cur)) continue;
      UnionRect(Cur, Cur, U->FBounds);
      FUnions->Remove(U);
    }
  }
  FBounds = Cur;
  FUnions->ClearCells(Cur);
}

TUnions::TUnions(TQdCustomGrid* Grid) : FGrid(Grid) {}

void TUnions::Remove(TUnion* U) {
  for (int32_t I = 0; I < Count(); ++I)
    if (GetItems(I) == U) {
      FList.Delete(I, 1);
      return;
    }
}

TUnion* TUnions::AddUnion(const TRect& R, TQdCell* Cell) {
  if (!Cell) Cell = FGrid->GetCells(R.Left, R.Top);
  auto* U = new TUnion(this, R, Cell);
  FList.PutAt(Count(), U);
  U->SetBounds(R);
  return U;
}

void TUnions::KillUnion(const TRect& R) {
  for (int32_t I = Count() - 1; I >= 0; --I)
    if (Overlaps(GetItems(I)->FBounds, R)) FList.Delete(I, 1);
}

bool TUnions::HasUnion(const TRect& R) const {
  TRect Exclusive(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
  for (int32_t I = 0; I < Count(); ++I)
    if (Overlaps(GetItems(I)->FBounds, Exclusive)) return true;
  return false;
}

TUnion* TUnions::SeekUnion(const TQdCell* Cell) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (GetItems(I)->FCell == Cell) return GetItems(I);
  return nullptr;
}

TUnion* TUnions::SeekUnion(const TRect& R) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (GetItems(I)->FBounds == R) return GetItems(I);
  return nullptr;
}

TUnion* TUnions::TestUnion(TPoint P) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (GetItems(I)->FBounds.Contains(P)) return GetItems(I);
  return nullptr;
}

void TUnions::ReCalcBounds(TRect& R) const {
  TRect Prev;
  while (R != Prev) {
    Prev = R;
    for (int32_t I = 0; I < Count(); ++I)
      if (Overlaps(GetItems(I)->FBounds, R)) UnionRect(R, R, GetItems(I)->FBounds);
  }
}

bool TUnions::ReCalcCoord(TPoint& P) const {
  TUnion* U = TestUnion(P);
  if (!U || U->FBounds.TopLeft() == P) return false;
  P = U->FBounds.TopLeft();
  return true;
}

void TUnions::ClearCells(const TRect& R) {
  for (int32_t Row = R.Top; Row < R.Bottom; ++Row) {
    TVkGridRow* List = FGrid->GetCellTable()->GetRow(Row);
    if (!List) continue;
    for (int32_t Col = R.Left; Col < R.Right; ++Col) {
      if (Col == R.Left && Row == R.Top) continue;
      TQdCell* Cell = List->GetCell(Col);
      if (!Cell) continue;
      if (Cell == FGrid->GetActiveCell()) Cell->Clear();
      else delete Cell; // the cell removes itself from its row
    }
  }
}

// Follows an insertion (Delta > 0) or deletion (Delta < 0) of columns or rows.
void TUnions::Modify(bool Columns, int32_t Index, int32_t Delta) {
  for (int32_t I = Count() - 1; I >= 0; --I) {
    TUnion* U = GetItems(I);
    TRect B = U->FBounds;
    int32_t& Lo = Columns ? B.Left : B.Top;
    int32_t& Hi = Columns ? B.Right : B.Bottom;
    if (Delta >= 0) {
      if (Lo >= Index) {
        Lo += Delta;
        Hi += Delta;
      } else if (Index < Hi) {
        Hi += Delta; // inserted inside: the range widens
      } else {
        continue;
      }
    } else {
      int32_t N = -Delta;
      if (Hi <= Index) continue;
      // Edges inside the deleted block collapse onto it; edges after it move back.
      Lo = Lo < Index ? Lo : (Lo >= Index + N ? Lo - N : Index);
      Hi = Hi >= Index + N ? Hi - N : Index;
      if (Hi <= Lo || (B.Width() < 2 && B.Height() < 2)) {
        FList.Delete(I, 1);
        continue;
      }
    }
    U->FBounds = B;
    U->FCell = FGrid->GetCells(B.Left, B.Top);
  }
}

void TUnions::ModifyCol(int32_t Col, int32_t Delta) { Modify(true, Col, Delta); }
void TUnions::ModifyRow(int32_t Row, int32_t Delta) { Modify(false, Row, Delta); }

void TUnions::CutTo(int32_t ColCount, int32_t RowCount) {
  for (int32_t I = Count() - 1; I >= 0; --I) {
    TUnion* U = GetItems(I);
    TRect B = U->FBounds;
    B.Right = std::min(B.Right, ColCount);
    B.Bottom = std::min(B.Bottom, RowCount);
    if (B.IsEmpty() || (B.Width() < 2 && B.Height() < 2)) FList.Delete(I, 1);
    else U->FBounds = B;
  }
}

} // namespace orvi
