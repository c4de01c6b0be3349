// The tool bar lays its children out in one row; the tool button and the status bar
// paint in a few steps: face, frame, caption.
#include "platform/controls/ComCtrls.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace orvi {

// Tool buttons turn mouse messages into state: the press records whether it began on the arrow,
// and Click reads that record when the mouse button comes up. The tool bar stores no positions; a
// new button size or drop-down style calls Realign, and AlignControls places the children from
// their styles and sizes. Status panels point back to their bar and invalidate it when they
// change, and the bar works out each panel's place afresh through PanelRect while painting.
ORVI_IMPLEMENT_CLASS(TToolButton, TCaptionControl)
ORVI_IMPLEMENT_CLASS(TToolBar, TCustomControl)
ORVI_IMPLEMENT_CLASS(TStatusBar, TCustomControl)

namespace {
uint32_t AlignmentFormat(TAlignment Alignment) {
  switch (Alignment) {
  case taCenter:
    return DT_CENTER;
  case taRightJustify:
    return DT_RIGHT;
  default:
    return DT_LEFT;
  }
}
} // namespace

// --- tool button ---

TToolButton::TToolButton(TComponent* AOwner) : TCaptionControl(AOwner) {
  // Quick clicks turning pages are clicks, not double clicks.
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Exclude(csDoubleClicks));
  SetBounds(0, 0, 23, 22);
}

void TToolButton::SetPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  if (GetParent()) GetParent()->Realign(); // a drop-down button is wider
  Invalidate();
}

void TToolButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  Invalidate();
}

void TToolButton::SetIndicatorColor(TColor Value) {
  if (Value == FIndicatorColor) return;
  FIndicatorColor = Value;
  Invalidate();
}

// A drop-down button 35 wide has its arrow from 23 to 35; one narrower than ArrowWidth is all
// arrow. MouseDown relies on the empty rectangle of the other styles to leave FOnArrow false.
TRect TToolButton::ArrowRect() const {
  if (FStyle != tbsDropDown) return {};
  TRect R = GetClientRect();
  R.Left = std::max(R.Left, R.Right - ArrowWidth);
  return R;
}

// FOnArrow dates from the last left press, so a press begun on the arrow stays the arrow's even if
// released over the caption. That path neither toggles FDown nor reaches OnClick.
void TToolButton::Click() {
  if (FOnArrow) {
    if (OnDropDown) OnDropDown(this);
    return;
  }
  if (FStyle == tbsCheck) SetDown(!FDown);
  TCaptionControl::Click();
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    FOnArrow = ArrowRect().Contains(TPoint(X, Y));
    SetPressed(true);
  }
  TCaptionControl::MouseDown(Button, Shift, X, Y);
}

void TToolButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Held down, the button shows pressed only while the pointer is over it.
  if (GetMouseCapture()) SetPressed(GetClientRect().Contains(TPoint(X, Y)));
  TCaptionControl::MouseMove(Shift, X, Y);
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // DoMouseUp calls Click before MouseUp, so the button still counts as pressed while an OnClick
  // handler runs.
  if (Button == mbLeft) SetPressed(false);
  TCaptionControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::Paint() {
  TCanvas& C = *GetCanvas();
  TRect R = GetClientRect();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(R);
  bool Sunken = FPressed || FDown;
  if (Sunken)
    Frame3D(C, R, clBtnShadow, clBtnHighlight);
  else
    Frame3D(C, R, clBtnHighlight, clBtnShadow);
  TRect Text = R;
  if (FStyle == tbsDropDown) {
    Text.Right = ArrowRect().Left;
    PaintArrow(C, ArrowRect());
  }
  if (FIndicatorColor != clNone) {
    // A bar along the bottom, inside the frame.
    C.GetBrush()->SetColor(FIndicatorColor);
    // Four pixels high. On a drop-down button it stops short of the arrow, because Text.Right was
    // already cut back to the arrow's left edge.
    C.FillRect(TRect(Text.Left + 3, R.Bottom - 6, Text.Right - 3, R.Bottom - 2));
    Text.Bottom -= 4;
  }
  if (Sunken) OffsetRect(Text, 1, 1);
  DrawCaption(Text, DT_CENTER | DT_VCENTER);
}

// A small black triangle pointing down, with a separating line on its left.
void TToolButton::PaintArrow(TCanvas& C, const TRect& R) {
  C.GetPen()->SetColor(clBtnShadow);
  C.MoveTo(R.Left, R.Top + 3);
  C.LineTo(R.Left, R.Bottom - 3);
  C.GetPen()->SetColor(clBlack);
  int32_t X = R.Left + (R.Width() - 5) / 2, Y = R.Top + R.Height() / 2 - 1;
  // The lines run from X to X + 5, X + 1 to X + 4 and X + 2 to X + 3, each shorter by two, which
  // makes the point.
  for (int32_t I = 0; I < 3; ++I) {
    C.MoveTo(X + I, Y + I);
    C.LineTo(X + 5 - I, Y + I);
  }
}

// --- tool bar ---

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls));
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, FButtonHeight + 2 * RowInset);
  SetAlign(alTop);
}

void TToolBar::SetButtonWidth(int32_t Value) {
  Value = std::max(0, Value);
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  Realign();
}

void TToolBar::SetButtonHeight(int32_t Value) {
  Value = std::max(0, Value);
  if (Value == FButtonHeight) return;
  FButtonHeight = Value;
  SetHeight(FButtonHeight + 2 * RowInset);
  Realign();
}

int32_t TToolBar::ButtonCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    N += dynamic_cast<TToolButton*>(GetControl(I)) != nullptr;
  return N;
}

// Index counts tool buttons alone: with a button, a panel and a button as children, 1 gives the
// third child. Seen grows only when the cast succeeds, and a negative or too large index ends in
// the exception.
TToolButton* TToolBar::GetButtons(int32_t Index) const {
  int32_t Seen = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TToolButton*>(GetControl(I)); B && Seen++ == Index) return B;
  throw EListError(FormatMessage("List index out of bounds (%d)", Index));
}

// Hidden children take no room. With ButtonWidth 23, a plain button, a drop-down button and an
// edit start at 0, 23 and 58 from Rect.Left. Nothing wraps: what does not fit runs past the right
// edge.
void TToolBar::AlignControls(TRect& Rect) {
  int32_t X = Rect.Left;
  for (int32_t I = 0; I < ControlCount(); ++I) {
    TControl* C = GetControl(I);
    if (!C->GetVisible()) continue;
    if (auto* B = dynamic_cast<TToolButton*>(C)) {
      int32_t Width = FButtonWidth + (B->GetStyle() == tbsDropDown ? TToolButton::ArrowWidth : 0);
      C->SetBounds(X, Rect.Top + RowInset, Width, FButtonHeight);
    } else {
      // A control 16 high in a row of 22 sits 3 pixels down from the row's top; one 26 high gets
      // -2 and reaches out equally above and below.
      int32_t Top = Rect.Top + RowInset + (FButtonHeight - C->GetHeight()) / 2;
      C->SetBounds(X, Top, C->GetWidth(), C->GetHeight());
    }
    X += C->GetWidth();
  }
}

void TToolBar::Paint() {
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(GetClientRect());
}

// --- status bar ---

void TStatusPanel::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  FBar->Invalidate();
}

void TStatusPanel::SetWidth(int32_t Value) {
  Value = std::max(0, Value);
  if (Value == FWidth) return;
  FWidth = Value;
  FBar->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  FBar->Invalidate();
}

// The collection owns the panel. Growing the vector moves only the owning pointers, so the
// returned pointer stays valid until Clear or the end of the bar.
TStatusPanel* TStatusPanels::Add() {
  FItems.push_back(std::make_unique<TStatusPanel>(FBar));
  FBar->Invalidate();
  return FItems.back().get();
}

void TStatusPanels::Clear() {
  FItems.clear();
  FBar->Invalidate();
}

TStatusPanel* TStatusPanels::GetItems(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(FormatMessage("List index out of bounds (%d)", Index));
  return FItems[static_cast<size_t>(Index)].get();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

// With widths 50, 50 and 80 in a bar 300 wide the panels span 0 to 48, 50 to 98 and 100 to 298:
// the last one's own width does not count. A last panel starting beyond the client area comes out
// empty, and Paint skips it.
TRect TStatusBar::PanelRect(int32_t Index) const {
  if (Index < 0 || Index >= FPanels->Count()) return {};
  TRect Client = GetClientRect();
  int32_t Left = 0;
  for (int32_t I = 0; I < Index; ++I) Left += FPanels->GetItems(I)->GetWidth();
  int32_t Right = Index == FPanels->Count() - 1 ? std::max(Client.Right, Left)
                                                : Left + FPanels->GetItems(Index)->GetWidth();
  // Two pixels apart, one above and below.
  return TRect(Left, Client.Top + 2, std::max(Left, Right - 2), Client.Bottom);
}

void TStatusBar::Paint() {
  TCanvas& C = *GetCanvas();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(GetClientRect());
  C.SetFont(GetFont());
  C.SetBkMode(TRANSPARENT);
  for (int32_t I = 0; I < FPanels->Count(); ++I) {
    TRect R = PanelRect(I);
    if (R.IsEmpty()) continue;
    Frame3D(C, R, clBtnShadow, clBtnHighlight);
    const TStatusPanel& Panel = *FPanels->GetItems(I);
    TRect Text(R.Left + 2, R.Top + 1, R.Right - 2, R.Bottom - 1);
    C.DrawText(Panel.GetText(), Text,
               AlignmentFormat(Panel.GetAlignment()) | DT_VCENTER | DT_SINGLELINE);
  }
}

} // namespace orvi
