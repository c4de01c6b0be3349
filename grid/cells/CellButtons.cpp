// Cell button geometry and tracking.
#include "grid/cells/CellButtons.h"

#include "grid/model/Cell.h"
#include "platform/controls/Controls.h"

#include <algorithm>

namespace orvi {

// Places a cell's button and follows the left mouse button on it. Press must hit the button first;
// until then Move and Release return false and change nothing.
TRect CellButtonRect(const TRect& CellRect) {
  TRect Inner{CellRect.Left + 1, CellRect.Top + 1, CellRect.Right - 1, CellRect.Bottom - 1};
  if (Inner.IsEmpty()) return TRect();
  // With 17-pixel thumbs, a cell {0, 0, 100, 20} has the inner area {1, 1, 99, 19} and the button
  // {82, 1, 99, 18}.
  int32_t Width = std::min(GetSystemMetrics(SM_CXHTHUMB), Inner.Width());
  int32_t Height = std::min(GetSystemMetrics(SM_CYVTHUMB), Inner.Height());
  return {Inner.Right - Width, Inner.Top, Inner.Right, Inner.Top + Height};
}

bool TCellButtonTracker::Press(TQdCell& Cell, const TRect& Button, TPoint P) {
  if (!PtInRect(Button, P)) return false;
  Cell.SetMouseCapture(true);
  Tracking = true;
  Pressed = true;
  return true;
}

bool TCellButtonTracker::Move(const TRect& Button, TPoint P) {
  if (!Tracking) return false;
  bool Over = PtInRect(Button, P);
  if (Over == Pressed) return false;
  Pressed = Over;
  return true;
}

bool TCellButtonTracker::Release(TQdCell& Cell) {
  if (!Tracking) return false;
  // Kept before the flags are cleared, since it is the result.
  bool WasPressed = Pressed;
  Tracking = false;
  Pressed = false;
  Cell.SetMouseCapture(false);
  return WasPressed;
}

} // namespace orvi
