// A check box in a cell: the value 1 or 0, a 13-pixel box centred (or 5 pixels in,
// followed by the caption), toggled by a click in the box or Space.
#include "grid/cells/CellEditing.h"
#include "grid/cells/Qdstdcells.h"

#include "platform/controls/FrameControls.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

namespace orvi {

// Shows the cell's value as a check box and flips it on a click or Space. Draw and MouseUp both
// take the box from BoxRect, so the area that reacts follows the one drawn, and both inputs go
// through Toggle, which holds the CanEdit test.
ORVI_IMPLEMENT_CLASS(TQdCheckBoxCell, TQdDataCell)

namespace {
constexpr int32_t BoxSize = 13;
constexpr int32_t BoxInset = 5;

// A value that is no number (a text typed in) counts as unchecked.
bool IsChecked(const TQdCell& Cell) {
  double V = 0;
  if (Cell.GetValueType() == zvtNumber) return Cell.GetAsFloat() != 0;
  // The text "1" counts as checked, "0" and "abc" do not; V is looked at only after the conversion
  // succeeded.
  return Cell.GetValueType() == zvtString && TryStrToFloat(Cell.GetValueText(), V) && V != 0;
}
} // namespace

// The caption acts as a list of one item; without a caption the list is empty and even index 0
// throws.
std::string TQdCheckBoxCell::GetItems(int32_t Index) const {
  if (Index != 0 || FCaption.empty())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FCaption;
}

// Can change a caption but not create the first one; SetCaption does that.
void TQdCheckBoxCell::SetItems(int32_t Index, const std::string& S) {
  if (Index != 0 || FCaption.empty())
    throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
  SetCaption(S);
}

void TQdCheckBoxCell::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

// Without a caption and at unscaled size, a cell {0, 0, 100, 21} gives the box {43, 4, 56, 17}. A
// cell too small for the box gives an empty rectangle, so nothing is drawn and no click hits.
TRect TQdCheckBoxCell::BoxRect(const TRect& Rect) const {
  int32_t Size = ScreenToPaper(BoxSize);
  if (Rect.Width() < Size || Rect.Height() < Size) return TRect();
  int32_t Left = FCaption.empty() ? Rect.Left + (Rect.Width() - Size) / 2
                                  : Rect.Left + ScreenToPaper(BoxInset);
  int32_t Top = Rect.Top + (Rect.Height() - Size) / 2;
  return {Left, Top, Left + Size, Top + Size};
}

void TQdCheckBoxCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint) {
  TRect Box = BoxRect(Rect);
  if (Box.IsEmpty()) return;
  TFrameControlStates State;
  if (IsChecked(*this)) State.Include(fcsChecked);
  DrawFrameControl(*Canvas, Box, fcCheckBox, State);
  if (FCaption.empty()) return;
  TRect Text{Box.Right + ScreenToPaper(BoxInset), Rect.Top, Rect.Right, Rect.Bottom};
  DrawCaption(Canvas, Text, FCaption, haLeft, vaCenter, false);
}

// Text that is no number counts as unchecked, so the first toggle replaces it with the checked
// value.
void TQdCheckBoxCell::Toggle() {
  if (!CanEdit()) return;
  SetAsBoolean(!IsChecked(*this));
  Invalidate();
}

void TQdCheckBoxCell::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft || !CellEditing::IsCurrent(*this)) return;
  if (PtInRect(BoxRect(GetViewRect()), {X, Y})) Toggle();
}

void TQdCheckBoxCell::KeyPress(char32_t& Key) {
  if (Key != ' ') return;
  Toggle();
  // Space is used up even when Toggle refused the change.
  Key = 0;
}

} // namespace orvi
