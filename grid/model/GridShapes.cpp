// The grid's shapes following structural edits.
#include "grid/model/GridShapes.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkGridShape, TPersistent)

void TGridShapes::Modify(bool Columns, int32_t Index, int32_t Delta) {
  std::erase_if(FShapes, [&](const std::unique_ptr<TVkGridShape>& S) {
    return !S->Shift(Columns, Index, Delta);
  });
}

// A block of the moved line alone goes with it; a wider block loses the line where it
// was and gains it where it went.
void TGridShapes::MoveLine(bool Columns, int32_t From, int32_t To) {
  for (const auto& S : FShapes) {
    const TCellRange& B = S->Cells();
    const int32_t Lo = Columns ? B.Left : B.Top, Hi = Columns ? B.Right : B.Bottom;
    if (Lo == From && Hi == From + 1) {
      TRect R = S->GetCellRect();
      (Columns ? R.Left : R.Top) = To;
      (Columns ? R.Right : R.Bottom) = To;
      S->SetCellRect(R);
      continue;
    }
    S->Shift(Columns, From, -1);
    S->Shift(Columns, To, 1);
  }
}

void TGridShapes::CutTo(int32_t ColCount, int32_t RowCount) {
  const TCellRange Grid = TCellRange::FromHalfOpen(0, 0, ColCount, RowCount);
  std::erase_if(FShapes, [&](const std::unique_ptr<TVkGridShape>& S) {
    TCellRange Kept = S->Cells().Intersected(Grid);
    if (Kept.IsEmpty()) return true;
    S->SetCellRect(Kept.ToInclusive());
    return false;
  });
}

} // namespace orvi
