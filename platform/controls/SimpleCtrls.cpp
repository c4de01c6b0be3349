// The simple controls: each paints itself in a few named steps on its own canvas, and
// turns clicks and keys into its one change (pressed, toggled, item selected).
#include "platform/controls/SimpleCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

#include <algorithm>

namespace orvi {

// Draws captions, frames, check marks and radio dots with canvas calls and routes input between
// the controls and their form's buttons. Input first passes TCaptionControl::WndProc, which drops
// it while the control is disabled. A key that a control does not use itself falls back to
// TCaptionControl::KeyDown and from there to DialogKey, which searches the whole window for a
// button to press. The setters here store a changed value and call Invalidate, leaving the drawing
// to Paint, which works from the stored fields. In the radio group, Paint and MouseUp share
// ItemRect, so items are clicked exactly where they are drawn.
ORVI_IMPLEMENT_CLASS(TCaptionControl, TCustomControl)
ORVI_IMPLEMENT_CLASS(TButton, TCaptionControl)
ORVI_IMPLEMENT_CLASS(TCheckBox, TCaptionControl)
ORVI_IMPLEMENT_CLASS(TLabel, TCaptionControl)
ORVI_IMPLEMENT_CLASS(TGroupBox, TCaptionControl)
ORVI_IMPLEMENT_CLASS(TRadioGroup, TGroupBox)
ORVI_IMPLEMENT_CLASS(TImage, TCaptionControl)

namespace {

constexpr int32_t BoxSize = 13; // the square of a check box, the circle of a radio item

bool IsInput(uint32_t Msg) {
  return (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg >= WM_KEYDOWN && Msg <= WM_SYSCHAR);
}

TWinControl* TopLevel(TWinControl* Control) {
  while (Control->GetParent()) Control = Control->GetParent();
  return Control;
}

// Searches depth first in child order, so the first match wins when several buttons qualify. A
// hidden or disabled container is skipped with everything inside it. Any key other than Escape is
// looked up as Enter, so the caller must filter keys first.
TButton* FindButton(TWinControl* Parent, uint16_t Key) {
  for (int32_t I = 0; I < Parent->ControlCount(); ++I) {
    TControl* Child = Parent->GetControl(I);
    if (!Child->GetVisible() || !Child->GetEnabled()) continue;
    if (auto* Button = dynamic_cast<TButton*>(Child)) {
      if (Key == VK_ESCAPE ? Button->GetCancel() : Button->GetDefault()) return Button;
    } else if (auto* Win = dynamic_cast<TWinControl*>(Child)) {
      if (TButton* Found = FindButton(Win, Key)) return Found;
    }
  }
  return nullptr;
}

// A check mark or a radio dot inside the box at (X, Y).
void DrawBox(TCanvas& C, int32_t X, int32_t Y, bool Round, bool Marked, bool Enabled) {
  TColor Mark = Enabled ? clWindowText : clGrayText;
  C.GetBrush()->SetStyle(bsSolid);
  C.GetBrush()->SetColor(Enabled ? clWindow : clBtnFace);
  C.GetPen()->SetColor(clBtnShadow);
  if (Round)
    C.Ellipse(X, Y, X + BoxSize, Y + BoxSize);
  else
    C.Rectangle(X, Y, X + BoxSize, Y + BoxSize);
  if (!Marked) return;
  C.GetPen()->SetColor(Mark);
  C.GetBrush()->SetColor(Mark);
  if (Round) {
    // Insetting by 4 on each side leaves a dot 13 - 8 = 5 pixels wide.
    C.Ellipse(X + 4, Y + 4, X + BoxSize - 4, Y + BoxSize - 4);
    return;
  }
  // The second pass repeats the stroke one pixel lower, which makes the mark two pixels thick.
  for (int32_t D = 0; D < 2; ++D) {
    C.MoveTo(X + 3, Y + 6 + D);
    C.LineTo(X + 5, Y + 8 + D);
    C.LineTo(X + 10, Y + 3 + D);
  }
}

} // namespace

void Frame3D(TCanvas& C, const TRect& R, TColor TopLeft, TColor BottomRight) {
  C.GetPen()->SetColor(TopLeft);
  // The path runs clockwise from the bottom left. The colour changes at the top right corner, and
  // the next LineTo carries on from there. Right and Bottom lie just outside the rectangle, hence
  // the - 1.
  C.MoveTo(R.Left, R.Bottom - 1);
  C.LineTo(R.Left, R.Top);
  C.LineTo(R.Right - 1, R.Top);
  C.GetPen()->SetColor(BottomRight);
  C.LineTo(R.Right - 1, R.Bottom - 1);
  C.LineTo(R.Left, R.Bottom - 1);
}

bool DialogKey(TWinControl* From, uint16_t Key) {
  if (Key != VK_ESCAPE && Key != VK_RETURN) return false;
  TButton* Button = FindButton(TopLevel(From), Key);
  // With no button to press the key is reported as not taken, so KeyDown leaves it set.
  if (!Button) return false;
  Button->ButtonClick();
  return true;
}

// --- caption controls ---

TCaptionControl::TCaptionControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
}

void TCaptionControl::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

void TCaptionControl::WndProc(TMessage& Message) {
  if (!GetEnabled() && IsInput(Message.Msg)) return;
  TCustomControl::WndProc(Message);
}

void TCaptionControl::DrawCaption(const TRect& R, uint32_t Format) {
  TCanvas& C = *GetCanvas();
  C.SetFont(GetFont());
  // Has to come after SetFont, which would put the control's own font colour back.
  if (!GetEnabled()) C.GetFont()->SetColor(clGrayText);
  C.SetBkMode(TRANSPARENT);
  TRect Box = R;
  C.DrawText(FCaption, Box, Format | DT_SINGLELINE);
}

void TCaptionControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && GetTabStop() && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCaptionControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The inherited handler runs first and may set Key to 0, in which case no dialog button is
  // pressed.
  if (Key && DialogKey(this, Key)) Key = 0;
}

// --- button ---

TButton::TButton(TComponent* AOwner) : TCaptionControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::ButtonClick() {
  if (GetEnabled()) Click();
}

void TButton::Click() {
  // The modal result is set before the inherited Click, so code run by that click can still
  // replace it.
  if (FModalResult != 0)
    if (auto* Form = dynamic_cast<TCustomForm*>(TopLevel(this))) Form->SetModalResult(FModalResult);
  TCaptionControl::Click();
}

void TButton::CreateParams(TCreateParams& Params) {
  TCaptionControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
}

void TButton::Paint() {
  TCanvas& C = *GetCanvas();
  TRect R = GetClientRect();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(R);
  Frame3D(C, R, clBtnHighlight, clBtnShadow);
  if (FDefault || Focused()) {
    C.GetBrush()->SetColor(clWindowText);
    // FrameRect draws with the brush, on the same edge Frame3D has just drawn, so it must come
    // second to show.
    C.FrameRect(R);
  }
  DrawCaption(R, DT_CENTER | DT_VCENTER);
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Enter is taken here and never reaches DialogKey, so a focused button presses itself and not
  // the form's default button.
  if (Key == VK_SPACE || Key == VK_RETURN) {
    Key = 0;
    ButtonClick();
    return;
  }
  TCaptionControl::KeyDown(Key, Shift);
}

// --- check box ---

TCheckBox::TCheckBox(TComponent* AOwner) : TCaptionControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
}

void TCheckBox::CreateParams(TCreateParams& Params) {
  TCaptionControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
}

void TCheckBox::Paint() {
  TCanvas& C = *GetCanvas();
  TRect R = GetClientRect();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(R);
  // Centres the box vertically: at the initial height of 17 it starts at (17 - 13) / 2 = 2.
  DrawBox(C, 0, (R.Height() - BoxSize) / 2, false, FChecked, GetEnabled());
  DrawCaption(TRect(BoxSize + 4, 0, R.Right, R.Bottom), DT_LEFT | DT_VCENTER);
}

void TCheckBox::Click() {
  // Toggles first, so the inherited Click already finds the new state.
  SetChecked(!FChecked);
  TCaptionControl::Click();
}

void TCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE) {
    Key = 0;
    Click();
    return;
  }
  TCaptionControl::KeyDown(Key, Shift);
}

// --- label and group box ---

TLabel::TLabel(TComponent* AOwner) : TCaptionControl(AOwner) {
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Exclude(csCaptureMouse));
  SetBounds(0, 0, 65, 13);
}

void TLabel::Paint() {
  GetCanvas()->GetBrush()->SetColor(GetColor());
  GetCanvas()->FillRect(GetClientRect());
  DrawCaption(GetClientRect(), DT_LEFT);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TCaptionControl(AOwner) {
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls));
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::Paint() {
  TCanvas& C = *GetCanvas();
  TRect R = GetClientRect();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(R);
  C.SetFont(GetFont());
  // The frame's top edge runs through the middle of the caption's height. The font must be set
  // before measuring.
  int32_t Half = C.TextHeight("0") / 2;
  Frame3D(C, TRect(R.Left, R.Top + Half, R.Right, R.Bottom), clBtnShadow, clBtnHighlight);
  // A second ring one pixel further in, with the colours swapped, turns the edge into an engraved
  // groove.
  Frame3D(C, TRect(R.Left + 1, R.Top + Half + 1, R.Right - 1, R.Bottom - 1), clBtnHighlight,
          clBtnShadow);
  if (GetCaption().empty()) return;
  // Clears the frame behind the caption with 2 pixels to spare on each side: a 40 pixel caption
  // clears 8 to 52 and is drawn from 10. The + 1 makes up for the pixel that halving an odd text
  // height loses.
  TRect Text(8, 0, 8 + C.TextWidth(GetCaption()) + 4, 2 * Half + 1);
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(Text);
  DrawCaption(TRect(Text.Left + 2, 0, R.Right, Text.Bottom), DT_LEFT);
}

// --- radio group ---

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
  SetTabStop(true);
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::SetItemIndex(int32_t Value) {
  // An index out of range clears the selection; it is not moved to the nearest item.
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  Invalidate();
}

void TRadioGroup::SetColumns(int32_t Value) {
  // The lower limit of 1 also keeps ItemRect from dividing by zero.
  Value = std::clamp(Value, 1, 16);
  if (Value == FColumns) return;
  FColumns = Value;
  Invalidate();
}

TRect TRadioGroup::ItemRect(int32_t Index) const {
  int32_t Count = FItems->Count();
  // Also covers an empty list, for which Rows would be 0 and the divisions below would fail.
  if (Index < 0 || Index >= Count) return {};
  // Items fill the columns top to bottom, as many rows as the widest column needs.
  int32_t Rows = (Count + FColumns - 1) / FColumns;
  // With 5 items in 2 columns Rows is 3, so item 4 lands in column 1, row 1.
  int32_t Col = Index / Rows, Row = Index % Rows;
  TRect R = GetClientRect();
  int32_t Top = 16, Width = (R.Width() - 16) / FColumns;
  // Rows never get lower than the circle, so in a short group the last items can run past the
  // bottom edge.
  int32_t Height = std::max<int32_t>((R.Height() - Top - 4) / Rows, BoxSize);
  int32_t Left = 8 + Col * Width;
  int32_t Y = Top + Row * Height;
  return TRect(Left, Y, Left + Width, Y + Height);
}

void TRadioGroup::CreateParams(TCreateParams& Params) {
  TGroupBox::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
}

void TRadioGroup::Paint() {
  // Must come first, because it fills the whole background.
  TGroupBox::Paint();
  TCanvas& C = *GetCanvas();
  for (int32_t I = 0; I < FItems->Count(); ++I) {
    TRect R = ItemRect(I);
    DrawBox(C, R.Left, R.Top + (R.Height() - BoxSize) / 2, true, I == GetItemIndex(), GetEnabled());
    C.SetFont(GetFont());
    if (!GetEnabled()) C.GetFont()->SetColor(clGrayText);
    C.SetBkMode(TRANSPARENT);
    TRect Text(R.Left + BoxSize + 4, R.Top, R.Right, R.Bottom);
    C.DrawText(FItems->Get(I), Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

void TRadioGroup::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGroupBox::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The item under the point of release is chosen here, since this class overrides Click to do
  // nothing.
  for (int32_t I = 0; I < FItems->Count(); ++I)
    if (ItemRect(I).Contains(TPoint(X, Y))) return UserSelect(I);
}

void TRadioGroup::KeyDown(uint16_t& Key, TShiftState Shift) {
  int32_t Step = Key == VK_DOWN || Key == VK_RIGHT ? 1 : Key == VK_UP || Key == VK_LEFT ? -1 : 0;
  if (Step == 0 || FItems->Count() == 0) return TGroupBox::KeyDown(Key, Shift);
  Key = 0;
  // With nothing selected, any arrow picks item 0. Otherwise Step moves by one in list order, also
  // for Left and Right, and the clamp stops at both ends: Down on the last item yields the same
  // index, which UserSelect ignores. The clamp needs at least one item, which the check above
  // ensures.
  int32_t From = GetItemIndex() < 0 ? 0 : GetItemIndex() + Step;
  UserSelect(std::clamp(From, 0, FItems->Count() - 1));
}

void TRadioGroup::UserSelect(int32_t Index) {
  if (Index == GetItemIndex()) return;
  SetItemIndex(Index);
  // Names the base class because the group's own Click is empty. The index is already set by then,
  // so the click handler sees the new selection.
  TGroupBox::Click();
}

// --- image ---

TImage::TImage(TComponent* AOwner)
    : TCaptionControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TImage::Paint() {
  TCanvas& C = *GetCanvas();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(GetClientRect());
  // Without a graphic only the background is painted.
  if (!FPicture->GetGraphic()) return;
  TBitmap* Bitmap = FPicture->GetBitmap();
  if (FStretch)
    C.StretchDraw(GetClientRect(), Bitmap);
  else
    C.Draw(0, 0, Bitmap);
}

} // namespace orvi
