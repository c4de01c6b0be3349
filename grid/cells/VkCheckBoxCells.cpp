// The Boolean kinds: the value kept as the text "True" or "False", and the check box
// that shows and toggles it.
#include "grid/cells/Vkcells.h"

#include "grid/cells/CellEditing.h"
#include "platform/controls/FrameControls.h"
#include "platform/rtl/Strings.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkBooleanCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TVkProCheckBoxCell, TVkBooleanCell)
ORVI_IMPLEMENT_CLASS(TVkCheckBoxCell, TVkProCheckBoxCell)

namespace {
const bool CheckBoxCellsRegistered = [] {
  RegisterClass(TVkCheckBoxCell::StaticClass());
  for (TClass C : {TVkBooleanCell::StaticClass(), TVkProCheckBoxCell::StaticClass(),
                   TVkCheckBoxCell::StaticClass()})
    TQdCell::RegisterBaseOrder(C);
  return true;
}();

constexpr int32_t BoxSize = 13;
// The box shows only where a pixel is left around it.
constexpr int32_t BoxRoom = BoxSize + 1;

} // namespace

std::string VkBooleanStr(bool B) { return B ? "True" : "False"; }

bool VkStrToBoolean(const std::string& S) { return SameText(Trim(S), "True"); }

// --- TVkBooleanCell ---

bool TVkBooleanCell::GetBooleanValue() const {
  if (IsNumberValue()) return GetAsFloat() != 0;
  return VkStrToBoolean(GetAsString());
}

// Typed "True" or "False" comes here from the parser: it stays the word, not 1 or 0.
void TVkBooleanCell::SetAsBoolean(bool Value) { SetAsString(VkBooleanStr(Value)); }

// --- TVkProCheckBoxCell ---

void TVkProCheckBoxCell::SetShowMarkWhenFalse(bool Value) {
  if (Value == FShowMarkWhenFalse) return;
  FShowMarkWhenFalse = Value;
  Invalidate();
}

TRect TVkProCheckBoxCell::BoxRect(const TRect& Rect) const {
  const int32_t Room = ScreenToPaper(BoxRoom), Size = ScreenToPaper(BoxSize);
  if (Rect.Width() < Room || Rect.Height() < Room) return TRect();
  int32_t Left = Rect.Left + (Rect.Width() - Size) / 2;
  int32_t Top = Rect.Top + (Rect.Height() - Size) / 2;
  return {Left, Top, Left + Size, Top + Size};
}

void TVkProCheckBoxCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint) {
  TRect Box = BoxRect(Rect);
  if (Box.IsEmpty()) return;
  TFrameControlStates State;
  if (GetBooleanValue() != FShowMarkWhenFalse) State.Include(fcsChecked);
  DrawFrameControl(*Canvas, Box, fcCheckBox, State);
}

void TVkProCheckBoxCell::Toggle() {
  SetBooleanValue(!GetBooleanValue());
  Invalidate();
}

// The grid moves the current cell after the cell saw the press: the press that makes a
// cell current only selects it.
void TVkProCheckBoxCell::MouseDown(TMouseButton Button, TShiftState, int32_t, int32_t) {
  if (Button == mbLeft && CellEditing::IsCurrent(*this) && CanEdit()) Toggle();
}

void TVkProCheckBoxCell::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key != VK_SPACE || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
  if (CellEditing::IsCurrent(*this) && CanEdit()) Toggle();
  Key = 0;
}

} // namespace orvi
