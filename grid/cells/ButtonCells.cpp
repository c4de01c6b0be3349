// Edit cells with a button at their right end: the combo-style base draws it and keeps
// the editor off it; the button base tracks the left button on it (CellButtons.h); the
// ellipsis cell reports a click when the button is released pressed.
#include "grid/cells/CellEditing.h"
#include "grid/cells/Qdstdcells.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/FrameControls.h"
#include "platform/graphics/Canvas.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdBaseComboCell, TQdBaseEditCell)
ORVI_IMPLEMENT_CLASS(TQdBaseBtnCell, TQdBaseComboCell)
ORVI_IMPLEMENT_CLASS(TQdEllipsisBtnCell, TQdBaseBtnCell)

// --- TQdBaseComboCell ---

TRect TQdBaseComboCell::ButtonRect(const TRect& Rect) const { return CellButtonRect(Rect); }

void TQdBaseComboCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TRect Button = ButtonRect(Rect);
  TRect Text = Rect;
  if (!Button.IsEmpty()) Text.Right = Button.Left;
  TQdBaseEditCell::Draw(Canvas, Text, Coord);
  if (!Button.IsEmpty()) DrawButton(Canvas, Button);
}

void TQdBaseComboCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  TFrameControlStates State;
  if (ButtonPressed()) State.Include(fcsPushed);
  DrawFrameControl(*Canvas, Rect, fcComboButton, State);
}

void TQdBaseComboCell::CalcEditorRect(TRect& Rect) {
  TRect Button = ButtonRect(Rect);
  if (!Button.IsEmpty()) Rect.Right = Button.Left;
}

// --- TQdBaseBtnCell ---

TRect TQdBaseBtnCell::ViewButtonRect() const { return ButtonRect(GetViewRect()); }

void TQdBaseBtnCell::WndProc(TMessage& Message) {
  bool Press = (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
               PtInRect(ViewButtonRect(), Message.Pos);
  // A press on the button makes the cell current first (what the button does may need
  // it), and no selection starts from it.
  TQdCustomGrid* Grid = GetGrid();
  if (Press && Grid && !CellEditing::IsCurrent(*this)) {
    Grid->GetSelection()->SetCurrent(Coord());
    if (!CellEditing::IsCurrent(*this)) return; // the application kept the current cell
  }
  TQdBaseComboCell::WndProc(Message);
  if (Press && FButton.Tracking) Message.Result = 1;
}

void TQdBaseBtnCell::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && FButton.Press(*this, ViewButtonRect(), {X, Y})) {
    ButtonDown(X, Y);
    Invalidate();
    return;
  }
  TQdBaseComboCell::MouseDown(Button, Shift, X, Y);
}

void TQdBaseBtnCell::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FButton.Move(ViewButtonRect(), {X, Y})) Invalidate();
  TQdBaseComboCell::MouseMove(Shift, X, Y);
}

void TQdBaseBtnCell::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && FButton.Tracking) {
    bool OverButton = FButton.Release(*this);
    Invalidate();
    ButtonReleased(OverButton);
    return;
  }
  TQdBaseComboCell::MouseUp(Button, Shift, X, Y);
}

void TQdBaseBtnCell::CancelMode(TQdCell* Cause, bool Discard) {
  if (FButton.Tracking) {
    FButton.Release(*this);
    Invalidate();
  }
  TQdBaseComboCell::CancelMode(Cause, Discard);
}

// --- TQdEllipsisBtnCell ---

void TQdEllipsisBtnCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  TFrameControlStates State;
  if (ButtonPressed()) State.Include(fcsPushed);
  DrawFrameControl(*Canvas, Rect, fcPushButton, State);
  // Three dots centred in the face, one pixel further while it is held down.
  int32_t Shift = ButtonPressed() ? 1 : 0;
  int32_t X = Rect.Left + Rect.Width() / 2 - 4 + Shift;
  int32_t Y = Rect.Top + Rect.Height() / 2 + Shift;
  Canvas->GetBrush()->SetColor(clBtnText);
  for (int32_t I = 0; I < 3; ++I) Canvas->FillRect({X + I * 3, Y, X + I * 3 + 2, Y + 2});
}

void TQdEllipsisBtnCell::ButtonReleased(bool OverButton) {
  if (OverButton) DoButtonClick();
}

} // namespace orvi
