// The classical header look: the cool look's raised edges over the background the grid
// painted, and the caption.
#include "grid/cells/Vkcells.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdClassicalFixedCell, TVkProFixedCell)

namespace {
const bool ClassicalHeaderRegistered = [] {
  TQdCell::RegisterBaseOrder(TQdClassicalFixedCell::StaticClass());
  return true;
}();
} // namespace

void TQdClassicalFixedCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TRect Fill;
  DrawEdges(Canvas, Rect, Coord, Fill);
  DrawHeaderCaption(Canvas, Rect, Coord);
}

} // namespace orvi
