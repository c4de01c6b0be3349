// The push button at the right end of a cell, shared by the button kinds of both
// families (combo, ellipsis, drop-down and spin cells): where it sits and how the left
// button tracks it.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

class TQdCell;

// Inside the cell's rectangle shrunk by one pixel: the system's horizontal-thumb width
// and vertical-thumb height, right-aligned at the top (cut to the cell when it is smaller).
TRect CellButtonRect(const TRect& CellRect);

// The left button holding a cell's button: pressed while the pointer is over it.
struct TCellButtonTracker {
  bool Pressed = false;
  bool Tracking = false;
  // A press inside Button captures the mouse for Cell and starts tracking; true then.
  bool Press(TQdCell& Cell, const TRect& Button, TPoint P);
  // True when Pressed changed.
  bool Move(const TRect& Button, TPoint P);
  // Ends tracking (and the capture); true when the button was released pressed.
  bool Release(TQdCell& Cell);
};

} // namespace orvi
