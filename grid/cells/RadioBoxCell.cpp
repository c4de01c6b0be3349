// Radio items in a cell: the cell's height is shared equally by its items, each a round
// button 5 pixels from the left with its text after it. The value is the selected item.
#include "grid/cells/CellEditing.h"
#include "grid/cells/Qdstdcells.h"

#include "platform/controls/FrameControls.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/NumberFormat.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdRadioBoxCell, TQdBaseItemsCell)

namespace {
constexpr int32_t ButtonInset = 5;
constexpr int32_t ButtonSize = 13;
// The column a click must hit: the button with its gaps on both sides.
constexpr int32_t ButtonColumn = ButtonInset + ButtonSize + ButtonInset;
} // namespace

int32_t TQdRadioBoxCell::ItemAt(int32_t Y, int32_t Top, int32_t Height, int32_t Count) {
  if (Count <= 0) return -1;
  int32_t ItemHeight = Height / Count;
  // A cell lower than its item count has no row to hit.
  if (ItemHeight <= 0 || Y < Top) return -1;
  // The rows leave the remainder of an uneven height below the last one.
  return std::min((Y - Top) / ItemHeight, Count - 1);
}

double TQdRadioBoxCell::GetAsFloat() const {
  switch (GetValueType()) {
  case zvtNumber:
    return TQdBaseItemsCell::GetAsFloat();
  case zvtString: {
    double V = 0;
    return TryStrToFloat(GetValueText(), V) ? V : -1;
  }
  default:
    return 0;
  }
}

void TQdRadioBoxCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint) {
  int32_t Count = ShownItemCount();
  if (Count == 0 || Rect.IsEmpty()) return;
  int32_t ItemHeight = Rect.Height() / Count;
  if (ItemHeight <= 0) return;
  int64_t Selected = GetAsInteger();
  int32_t Saved = Canvas->SaveDC();
  Canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  for (int32_t I = 0; I < Count; ++I) {
    int32_t Top = Rect.Top + I * ItemHeight;
    int32_t ButtonTop = Top + (ItemHeight - ButtonSize) / 2;
    TRect Button{Rect.Left + ButtonInset, ButtonTop, Rect.Left + ButtonInset + ButtonSize,
                 ButtonTop + ButtonSize};
    TFrameControlStates State;
    if (I == Selected) State.Include(fcsChecked);
    DrawFrameControl(*Canvas, Button, fcRadioButton, State);
    TRect Text{Rect.Left + ButtonColumn, Top, Rect.Right, Top + ItemHeight};
    DrawCaption(Canvas, Text, ShownItem(I), haLeft, vaCenter, false);
  }
  Canvas->RestoreDC(Saved);
}

void TQdRadioBoxCell::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft || !CellEditing::IsCurrent(*this)) return;
  TRect View = GetViewRect();
  if (X <= View.Left || X >= View.Left + ButtonColumn) return;
  int32_t Count = ShownItemCount();
  int32_t Index = ItemAt(Y, View.Top, View.Height(), Count);
  if (Index < 0 || !CanEdit()) return;
  SetAsInteger(Index);
  Invalidate();
}

void TQdRadioBoxCell::KeyPress(char32_t& Key) {
  if (Key < '1' || Key > '9') return;
  int32_t Index = static_cast<int32_t>(Key - '1');
  if (Index >= ShownItemCount() || !CanEdit()) return;
  SetAsInteger(Index);
  Invalidate();
  Key = 0;
}

} // namespace orvi
