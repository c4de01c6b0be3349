// A cell's merged span and its neighbours across merged ranges.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"

#include <algorithm>

namespace orvi {

TCellRange TQdCell::GetSpan() const {
  TGridStore* Store = GetStore();
  if (TUnion* U = Store ? Store->GetUnions()->SeekUnion(this) : nullptr) return U->Cells();
  return TCellRange::OfCell(Coord());
}

bool TQdCell::GetUnited() const {
  TGridStore* Store = GetStore();
  return Store && Store->GetUnions()->SeekUnion(this);
}

void TQdCell::SetSpan(int32_t Cols, int32_t Rows) {
  TGridStore* Store = GetStore();
  if (!Store) return;
  TUnions* Unions = Store->GetUnions();
  TPoint At = Coord();
  TUnion* U = Unions->TestUnion(At);
  if (U && U->GetCell() != this) return; // covered by a range anchored elsewhere
  // Placed at the cell, at least one cell in each direction, clipped to the grid.
  auto Edge = [](int32_t From, int32_t Extent, int32_t Limit) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{From} + std::max(Extent, 1), Limit));
  };
  TCellRange Target = TCellRange::FromHalfOpen(At.X, At.Y, Edge(At.X, Cols, Store->Count(gaCol)),
                                               Edge(At.Y, Rows, Store->Count(gaRow)));
  if (Target.IsEmpty()) return; // the cell lies outside the grid
  if (U)
    U->SetBounds(Target);
  else if (Target.Cols() > 1 || Target.Rows() > 1)
    Unions->AddUnion(Target, this);
  // Absorbing a range that reaches further up or left may have freed this cell.
  Store->Host().InvalidateCellUnlessUpdating(At.X, At.Y);
}

void TQdCell::SetWidth(int32_t W) { SetSpan(W, GetHeight()); }

void TQdCell::SetHeight(int32_t H) { SetSpan(GetWidth(), H); }

// --- neighbours ---

TQdCell* TQdCell::AnchorAt(TPoint P) const {
  TGridStore* Store = GetStore();
  Store->GetUnions()->ReCalcCoord(P);
  return Store->GetCells(P.X, P.Y);
}

TQdCell* TQdCell::GetLeftCell() const {
  if (!GetStore() || FCol == 0) return nullptr;
  return AnchorAt({FCol - 1, GetRow()});
}

TQdCell* TQdCell::GetRightCell() const {
  TGridStore* Store = GetStore();
  if (!Store) return nullptr;
  int32_t Col = GetSpan().Right;
  return Col < Store->Count(gaCol) ? AnchorAt({Col, GetRow()}) : nullptr;
}

TQdCell* TQdCell::GetUpsideCell() const {
  int32_t Row = GetRow();
  if (!GetStore() || Row == 0) return nullptr;
  return AnchorAt({FCol, Row - 1});
}

TQdCell* TQdCell::GetUndersideCell() const {
  TGridStore* Store = GetStore();
  if (!Store) return nullptr;
  int32_t Row = GetSpan().Bottom;
  return Row < Store->Count(gaRow) ? AnchorAt({FCol, Row}) : nullptr;
}

} // namespace orvi
