// Merging and splitting ranges of the grid (public rectangles inclusive).
#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

namespace {
// The exclusive edge after an inclusive one, clipped to Limit.
int32_t EdgeAfter(int32_t Last, int32_t Limit) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{Last} + 1, Limit));
}
} // namespace

void TQdCustomGrid::Merge(const TRect& R) {
  TRect Area(std::max(R.Left, 0), std::max(R.Top, 0), EdgeAfter(R.Right, FColCount), EdgeAfter(R.Bottom, FRowCount));
  if (Area.IsEmpty()) return;
  GetCells(Area.Left, Area.Top)->SetBounds(Area);
  InvalidateGrid();
  SelectionCorrect();
}

void TQdCustomGrid::Split(const TRect& R) {
  FUnions->KillUnion(TRect(R.Left, R.Top, EdgeAfter(R.Right, INT32_MAX), EdgeAfter(R.Bottom, INT32_MAX)));
  InvalidateGrid();
}

} // namespace orvi
