// The cells with a button at their right end.
//
// Combo cell: a press on the button, or Alt+Up / Alt+Down, opens the editor and passes
// it Alt+Down, which drops its list (the editor is the application's combo box).
// Button cells: press on the button -> the cell becomes current, an open edit is saved
// -> capture and track (pressed while over the button) -> release -> repaint. The
// drop-down button acts at the press, the ellipsis at a release over the button.
// Both take the press themselves (result 1): the grid starts no selection from it.
#include "grid/cells/Vkcells.h"

#include "grid/cells/CellEditing.h"
#include "grid/control/Selection.h"
#include "grid/control/VkEditor.h"
#include "grid/control/Vkgrid.h"
#include "platform/controls/FrameControls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Canvas.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkCustomComboCell, TVkProEditCell)
ORVI_IMPLEMENT_CLASS(TVkComboCell, TVkCustomComboCell)
ORVI_IMPLEMENT_CLASS(TVkCustomBtnCell, TVkCustomComboCell)
ORVI_IMPLEMENT_CLASS(TVkEllipsisBtnCell, TVkCustomBtnCell)
ORVI_IMPLEMENT_CLASS(TVkDropDownBtnCell, TVkCustomBtnCell)

namespace {
const bool ButtonCellsRegistered = [] {
  RegisterClass(TVkComboCell::StaticClass());
  for (TClass C : {TVkCustomComboCell::StaticClass(), TVkComboCell::StaticClass(),
                   TVkCustomBtnCell::StaticClass(), TVkEllipsisBtnCell::StaticClass(),
                   TVkDropDownBtnCell::StaticClass()})
    TQdCell::RegisterBaseOrder(C);
  return true;
}();

// Where the grid draws a cell whose view (grid lines included) is View.
TRect DrawRectOf(const TRect& View) {
  return {View.Left + 1, View.Top + 1, View.Right, View.Bottom};
}

bool IsLeftPress(uint32_t Msg) { return Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK; }
} // namespace

// --- TVkCustomComboCell ---

TRect TVkCustomComboCell::ButtonRect(const TRect& Rect) const { return CellButtonRect(Rect); }

TRect TVkCustomComboCell::ViewButtonRect() const { return ButtonRect(DrawRectOf(GetViewRect())); }

void TVkCustomComboCell::Print(TCanvas* Canvas, const TRect& Rect) {
  if (Rect.IsEmpty()) return;
  PrepareCanvas(Canvas, Coord());
  DrawCaption(Canvas, Rect, Coord());
}

void TVkCustomComboCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TRect Button = ButtonRect(Rect);
  if (Button.IsEmpty()) {
    DrawCaption(Canvas, Rect, Coord);
    return;
  }
  DrawCaption(Canvas, {Rect.Left, Rect.Top, Button.Left, Rect.Bottom}, Coord);
  DrawButton(Canvas, Button);
}

void TVkCustomComboCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  DrawFrameControl(*Canvas, Rect, fcComboButton);
}

bool TVkCustomComboCell::MakeCurrent() {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) return false;
  if (!CellEditing::IsCurrent(*this)) Grid->GetSelection()->SetCurrent(Coord());
  return CellEditing::IsCurrent(*this);
}

// --- TVkComboCell ---

void TVkComboCell::WndProc(TMessage& Message) {
  const bool Press = IsLeftPress(Message.Msg) && OverButton(Message.Pos.X, Message.Pos.Y);
  const bool AltArrow = (Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_KEYDOWN) &&
                        Message.Shift.Contains(ssAlt) &&
                        (Message.WParam == VK_UP || Message.WParam == VK_DOWN) && !IsEditing();
  if (!Press && !AltArrow) {
    TVkProEditCell::WndProc(Message);
    return;
  }
  Message.Result = 1;
  if (Press && !MakeCurrent()) return;
  DropDown();
}

void TVkComboCell::DropDown() {
  if (!IsEditing()) ShowEditor();
  if (!IsEditing()) return;
  // Only a combo box has a list to drop; any other editor would take Alt+Down as a move.
  // Alt+Down is the key that drops it (Alt+Up steps its item on this platform).
  auto* Combo = dynamic_cast<TCustomComboBox*>(GetGrid()->GetEditorHost()->GetEditControl());
  if (!Combo || Combo->GetDroppedDown()) return;
  TMessage M;
  M.Msg = WM_SYSKEYDOWN;
  M.WParam = VK_DOWN;
  M.Shift = TShiftState{ssAlt};
  Combo->Perform(M);
}

// --- TVkCustomBtnCell ---

void TVkCustomBtnCell::CalcEditorRect(TRect& Rect) {
  TRect Button = ButtonRect(DrawRectOf(Rect));
  if (!Button.IsEmpty()) Rect.Right = Button.Left;
}

void TVkCustomBtnCell::WndProc(TMessage& Message) {
  const TPoint P = Message.Pos;
  if (IsLeftPress(Message.Msg) && OverButton(P.X, P.Y)) {
    Message.Result = 1;
    if (!MakeCurrent() || !CanEdit()) return;
    // The button acts on the cell's value: what is being typed counts first.
    if (IsEditing()) HideEditor(true, true);
    if (!FButton.Press(*this, ViewButtonRect(), P)) return;
    Invalidate();
    ButtonPressed();
    return;
  }
  if (FButton.Tracking && Message.Msg == WM_MOUSEMOVE) {
    if (FButton.Move(ViewButtonRect(), P)) Invalidate();
  } else if (FButton.Tracking && Message.Msg == WM_LBUTTONUP) {
    const bool Over = FButton.Release(*this);
    Invalidate();
    ButtonReleased(Over);
    Message.Result = 1;
    return;
  }
  TVkCustomComboCell::WndProc(Message);
}

void TVkCustomBtnCell::CancelMode(TQdCell* Cause, bool Discard) {
  if (FButton.Tracking) {
    FButton.Release(*this);
    Invalidate();
  }
  TVkCustomComboCell::CancelMode(Cause, Discard);
}

// --- the two buttons ---

void TVkEllipsisBtnCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  TFrameControlStates State;
  if (FButton.Pressed) State.Include(fcsPushed);
  DrawFrameControl(*Canvas, Rect, fcPushButton, State);
  // Three dots of two pixels across the middle, a pixel lower while pressed; a button
  // too small for them shows its face alone.
  if (Rect.Width() < 14 || Rect.Height() < 6) return;
  const int32_t Shift = FButton.Pressed ? 1 : 0;
  const int32_t X = (Rect.Left + Rect.Right) / 2 + Shift, Y = (Rect.Top + Rect.Bottom) / 2 + Shift;
  Canvas->GetBrush()->SetColor(clBtnText);
  for (int32_t Dot = -1; Dot <= 1; ++Dot)
    Canvas->FillRect({X + Dot * 4 - 1, Y, X + Dot * 4 + 1, Y + 2});
}

void TVkEllipsisBtnCell::ButtonReleased(bool Pressed) {
  if (Pressed) DoButtonClick();
}

void TVkDropDownBtnCell::DrawButton(TCanvas* Canvas, const TRect& Rect) {
  TFrameControlStates State;
  if (FButton.Pressed) State.Include(fcsPushed);
  DrawFrameControl(*Canvas, Rect, fcComboButton, State);
}

void TVkDropDownBtnCell::ButtonPressed() { DoButtonClick(); }

} // namespace orvi
