// Spinners: the button's upper half spins up, its lower half down, and so do Page Up
// and Page Down. The base steps the integer value by one; the number spinner steps by
// its increment within its limits.
#include "grid/cells/Qdstdcells.h"

#include "grid/control/VkEditor.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/FrameControls.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdBaseSpinCell, TQdBaseBtnCell)
ORVI_IMPLEMENT_CLASS(TQdNumberSpinCell, TQdBaseSpinCell)

namespace {
// The value as a number; a text that is none spins from 0.
double SpinStart(const TQdCell& Cell) {
  double V = 0;
  if (Cell.GetValueType() == zvtNumber) return Cell.GetAsFloat();
  if (Cell.GetValueType() == zvtString && TryStrToFloat(Cell.GetValueText(), V)) return V;
  return 0;
}

TRect UpperHalf(const TRect& R) { return {R.Left, R.Top, R.Right, R.Top + R.Height() / 2}; }
TRect LowerHalf(const TRect& R) { return {R.Left, R.Top + R.Height() / 2, R.Right, R.Bottom}; }
} // namespace

// --- TQdBaseSpinCell ---

void TQdBaseSpinCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  TFrameControlStates Up, Down;
  if (FButton.Pressed) (FDownPressed ? Down : Up).Include(fcsPushed);
  DrawFrameControl(*Canvas, UpperHalf(Rect), fcSpinUp, Up);
  DrawFrameControl(*Canvas, LowerHalf(Rect), fcSpinDown, Down);
}

void TQdBaseSpinCell::ButtonDown(int32_t X, int32_t Y) {
  FDownPressed = PtInRect(LowerHalf(ViewButtonRect()), {X, Y});
}

void TQdBaseSpinCell::ButtonReleased(bool OverButton) {
  if (OverButton) Spin(!FDownPressed);
  FDownPressed = false;
}

void TQdBaseSpinCell::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_PRIOR || Key == VK_NEXT) {
    Spin(Key == VK_PRIOR);
    Key = 0;
    return;
  }
  TQdBaseBtnCell::KeyDown(Key, Shift);
}

void TQdBaseSpinCell::Spin(bool Up) {
  if (!CanEdit()) return;
  TQdCustomGrid* Grid = GetGrid();
  TVkEditor* Host = Grid ? Grid->GetEditorHost() : nullptr;
  if (!IsEditing() || !Host) {
    SpinNumber(Up);
    return;
  }
  // What was typed is the value spun, and the editor shows the result.
  Host->SaveCell(this, Host->GetEditControl());
  SpinNumber(Up);
  Host->LoadCell();
}

void TQdBaseSpinCell::SpinNumber(bool Up) {
  constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
  int64_t V = Round(
      std::clamp(SpinStart(*this), static_cast<double>(Lowest), static_cast<double>(Highest)));
  SetEditText(IntToStr(std::clamp(V + (Up ? 1 : -1), Lowest, Highest)));
}

// --- TQdNumberSpinCell ---

double TQdNumberSpinCell::RoundSpun(double V) {
  constexpr double Scale = 1e8;
  // Beyond 2^53 the scaled value has no fraction left to round, and it would overflow
  // the integer it is rounded through.
  if (!(std::fabs(V) * Scale < 9007199254740992.0)) return V;
  return static_cast<double>(Round(V * Scale)) / Scale;
}

void TQdNumberSpinCell::SpinNumber(bool Up) {
  // The value is stored directly, past the editor's permission: ask for it here.
  if (!CanEdit()) return;
  double V = SpinStart(*this);
  V = Up ? std::min(V + FIncrement, static_cast<double>(FMaxValue))
         : std::max(V - FIncrement, static_cast<double>(FMinValue));
  SetAsFloat(RoundSpun(V));
  Invalidate();
}

} // namespace orvi
