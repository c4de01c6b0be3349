// The colour box, the line-width box and the pop-up panel: each paints in a few steps
// and keeps its choice as a plain value, so it works the same with and without a window.
#include "grid/design/Qdcolorctrls.h"

#include "platform/controls/Messages.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>

namespace orvi {

// Implements three small self-painted controls: a colour box, a line-width box and a pop-up panel.
// The colour box turns mouse positions into item numbers: -1 is the automatic bar, 0 and up a
// swatch, -2 nothing. A press or drag only tracks, and the release selects and raises OnSelect,
// whereas SelectColor changes the choice silently. The line-width box chooses on the press through
// SetItemIndex, which raises OnChange for calls from code too. The panel stays hidden until Popup,
// and Escape, loss of focus or a direct call ends it through CloseUp.
ORVI_IMPLEMENT_CLASS(TQdColorBox, TCustomControl)
ORVI_IMPLEMENT_CLASS(TQdLineWidthBox, TCustomControl)
ORVI_IMPLEMENT_CLASS(TQdPopupPanel, TCustomControl)

namespace {
// The workbook's 56 colours (palette entries 8 .. 63) as red, green, blue.
constexpr uint32_t Palette[TQdColorBox::ColorCount] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};
constexpr int32_t Margin = 4;
constexpr int32_t AutoHeight = 22;
constexpr int32_t Cell = 17; // swatch pitch; the swatch is 13 x 13 inside it
constexpr int32_t LineItemHeight = 18;
} // namespace

// --- colour box ---

TQdColorBox::TQdColorBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // Room for eight swatches of 17 with a margin of 4 on each side (144), and for the bar, seven
  // rows and the bottom margin (30 + 119 + 4 = 153).
  SetBounds(0, 0, 144, 153);
  TCustomControl::SetColor(clBtnFace); // the control's own colour, not the one chosen
}

// The table holds red in the high byte, so the bytes are taken apart and repacked by RGB: 0xFF6600
// becomes RGB(255, 102, 0). An index outside the table gives the first or last colour.
TColor TQdColorBox::PaletteColor(int32_t Index) {
  uint32_t V = Palette[std::clamp(Index, 0, ColorCount - 1)];
  return RGB(uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V));
}

// FSelected decides: 0 and up is a palette entry, -1 the automatic bar, and anything else falls
// back to the colour remembered in FOtherColor.
TColor TQdColorBox::GetColor() const {
  if (FSelected >= 0) return PaletteColor(FSelected);
  if (FSelected == -1) return AutoColor;
  return FOtherColor;
}

// Selects the first palette entry with this colour. The table has duplicates, so 0x000080 selects
// entry 10 and not 24. AutoColor matches the bar only while the bar is shown. A colour found
// nowhere gives -2.
void TQdColorBox::SelectColor(TColor Value) {
  int32_t Item = -2;
  if (Value == AutoColor && FShowAuto) Item = -1;
  for (int32_t I = 0; I < ColorCount && Item == -2; ++I)
    if (PaletteColor(I) == Value) Item = I;
  // Stored before the early return: going from one colour outside the palette to another keeps the
  // item at -2, yet GetColor must answer the new one.
  FOtherColor = Value;
  if (Item == FSelected) return;
  FSelected = Item;
  Invalidate();
}

void TQdColorBox::SetShowAuto(bool Value) {
  if (Value == FShowAuto) return;
  FShowAuto = Value;
  // A hidden bar can't stay selected. The choice becomes -2, and GetColor then answers
  // FOtherColor.
  if (!Value && FSelected == -1) FSelected = -2;
  Invalidate();
}

int32_t TQdColorBox::SwatchTop() const { return FShowAuto ? Margin + AutoHeight + Margin : Margin; }

// Painting and hit testing both use these rectangles, so they must stay the only source of the
// layout. An item that is out of range or a hidden bar gives an empty rectangle. The block of
// swatches is centred in the control's width.
TRect TQdColorBox::ItemRect(int32_t Item) const {
  if (Item == -1)
    return FShowAuto ? TRect(Margin, Margin, GetWidth() - Margin, Margin + AutoHeight) : TRect();
  if (Item < 0 || Item >= ColorCount) return {};
  int32_t Left = (GetWidth() - Columns * Cell) / 2 + (Item % Columns) * Cell;
  int32_t Top = SwatchTop() + (Item / Columns) * Cell;
  return TRect(Left, Top, Left + Cell, Top + Cell);
}

// Tests the full 17-pixel cells, so a click on the gap around a swatch still hits it. Returns -2
// when no item is there.
int32_t TQdColorBox::ItemAt(TPoint P) const {
  for (int32_t I = -1; I < ColorCount; ++I)
    if (ItemRect(I).Contains(P)) return I;
  return -2;
}

// Mouse moves call this constantly, so it repaints only when the tracked item changes.
void TQdColorBox::SetTracking(int32_t Item) {
  if (Item == FTracking) return;
  FTracking = Item;
  Invalidate();
}

void TQdColorBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) SetTracking(ItemAt(TPoint(X, Y)));
}

void TQdColorBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (Shift.Contains(ssLeft)) SetTracking(ItemAt(TPoint(X, Y)));
}

void TQdColorBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The release position decides, not the pressed item: dragging to another swatch selects that
  // one, and letting go outside every item leaves the selection alone.
  int32_t Item = ItemAt(TPoint(X, Y));
  SetTracking(-2);
  if (Item == -2) return;
  FSelected = Item;
  Invalidate();
  // Raised even when the item was already selected, so picking the same colour again still reaches
  // the owner. It comes last, when the state is complete.
  if (OnSelect) OnSelect(this);
}

// Background, the bar, then each swatch: sunken when selected, raised while tracked.
void TQdColorBox::Paint() {
  TCanvas& C = *GetCanvas();
  // The qualified call is needed: this class's own GetColor answers the chosen colour, not the
  // background.
  C.GetBrush()->SetColor(TCustomControl::GetColor());
  C.FillRect(GetClientRect());
  if (FShowAuto) {
    TRect Bar = ItemRect(-1);
    if (FSelected == -1)
      Frame3D(C, Bar, clBtnShadow, clBtnHighlight);
    else if (FTracking == -1)
      Frame3D(C, Bar, clBtnHighlight, clBtnShadow);
    // A clear brush keeps the text from painting a box behind itself. It goes back to solid for
    // the swatches, which are filled.
    C.GetBrush()->SetStyle(bsClear);
    C.SetFont(GetFont());
    C.TextOut(Bar.Left + (Bar.Width() - C.TextWidth("Auto")) / 2,
              Bar.Top + (Bar.Height() - C.TextHeight("Auto")) / 2, "Auto");
    C.GetBrush()->SetStyle(bsSolid);
  }
  for (int32_t I = 0; I < ColorCount; ++I) {
    TRect R = ItemRect(I);
    if (I == FSelected)
      Frame3D(C, R, clBtnShadow, clBtnHighlight);
    else if (I == FTracking)
      Frame3D(C, R, clBtnHighlight, clBtnShadow);
    // Two pixels in from the 17-pixel cell on every side leaves 13 x 13 and keeps the frame
    // visible.
    TRect Swatch(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    C.GetPen()->SetColor(clBtnShadow);
    C.GetBrush()->SetColor(PaletteColor(I));
    C.Rectangle(Swatch);
  }
}

// --- line-width box ---

TQdLineWidthBox::TQdLineWidthBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 120, ItemCount * LineItemHeight + 4);
  SetColor(clWindow);
}

const char* TQdLineWidthBox::ItemCaption(int32_t Index) {
  static const char* const Captions[ItemCount] = {" Thin  ", " Medium", " Thick "};
  return Captions[std::clamp(Index, 0, ItemCount - 1)];
}

int32_t TQdLineWidthBox::ItemWidth(int32_t Index) {
  static const int32_t Widths[ItemCount] = {4, 20, 32};
  return Widths[std::clamp(Index, 0, ItemCount - 1)];
}

// Scales the item's width to the resolution, and the division rounds down: at 96 pixels per inch,
// 20 gives 1920 / 1152 = 1 and 32 gives 3072 / 1152 = 2.
int32_t TQdLineWidthBox::PenWidth(int32_t Index, int32_t PixelsPerInch) {
  return std::max(0, ItemWidth(Index) * PixelsPerInch / 1152);
}

void TQdLineWidthBox::SetItemIndex(int32_t Value) {
  // Clamped before the comparison, so an index beyond the end while the last item is chosen counts
  // as no change and raises nothing.
  Value = std::clamp(Value, 0, ItemCount - 1);
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

TRect TQdLineWidthBox::ItemRect(int32_t Index) const {
  if (Index < 0 || Index >= ItemCount) return {};
  return TRect(2, 2 + Index * LineItemHeight, GetWidth() - 2, 2 + (Index + 1) * LineItemHeight);
}

void TQdLineWidthBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  for (int32_t I = 0; I < ItemCount; ++I)
    if (Button == mbLeft && ItemRect(I).Contains(TPoint(X, Y))) SetItemIndex(I);
}

// Each item: its caption on the left, its line on the right, the chosen one highlighted.
void TQdLineWidthBox::Paint() {
  TCanvas& C = *GetCanvas();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(GetClientRect());
  C.SetFont(GetFont());
  int32_t Ppi = C.GetPixelsPerInch();
  for (int32_t I = 0; I < ItemCount; ++I) {
    TRect R = ItemRect(I);
    bool Chosen = I == FItemIndex;
    C.GetBrush()->SetColor(Chosen ? clHighlight : GetColor());
    C.FillRect(R);
    TColor Ink = Chosen ? clHighlightText : clWindowText;
    C.GetFont()->SetColor(Ink);
    C.GetBrush()->SetStyle(bsClear);
    C.TextOut(R.Left + 2, R.Top + (R.Height() - C.TextHeight("M")) / 2, ItemCaption(I));
    C.GetBrush()->SetStyle(bsSolid);
    int32_t Width = PenWidth(I, Ppi);
    if (Width <= 0) continue;
    int32_t Middle = R.Top + R.Height() / 2;
    C.GetBrush()->SetColor(Ink);
    // The bottom is the top plus Width, so odd widths keep their full thickness: a width of 3 runs
    // from Middle - 1 to Middle + 2. The line starts at 56 to leave room for the caption.
    C.FillRect(TRect(R.Left + 56, Middle - Width / 2, R.Right - 4, Middle - Width / 2 + Width));
  }
}

// --- pop-up panel ---

TQdPopupPanel::TQdPopupPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle Style = GetControlStyle();
  SetControlStyle(Style.Include(csAcceptsControls));
  SetColor(clBtnFace);
  TControl::SetVisible(false);
}

void TQdPopupPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Turns the child window into a top-level one without a parent, so it can reach beyond the form
  // and its bounds are screen coordinates. This has to follow the inherited call, which fills in
  // Params.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle = Params.ExStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.ParentPeer = nullptr;
}

void TQdPopupPanel::Popup(TPoint ScreenPos) {
  SetBounds(ScreenPos.X, ScreenPos.Y, GetWidth(), GetHeight());
  FOpen = true;
  // The window must exist before GetPeer is used below. Focus is taken last, because losing it is
  // what closes the panel.
  HandleNeeded();
  TControl::SetVisible(true);
  GetPeer()->SetVisible(true);
  GetPeer()->BringToFront();
  SetFocus();
}

void TQdPopupPanel::CloseUp() {
  if (!FOpen) return;
  // Cleared before Hide: hiding can take the focus away and lead back here through WM_KILLFOCUS,
  // and the check above then stops a second OnCloseUp.
  FOpen = false;
  Hide();
  if (OnCloseUp) OnCloseUp(this);
}

void TQdPopupPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
  case WM_KEYDOWN:
    if (Message.WParam == VK_ESCAPE) {
      CloseUp();
      return;
    }
    break;
  case WM_KILLFOCUS:
    // The inherited handling of the focus loss finishes first, then the panel closes. Escape above
    // is swallowed instead and goes no further.
    TCustomControl::Dispatch(Message);
    CloseUp();
    return;
  default:
    break;
  }
  TCustomControl::Dispatch(Message);
}

void TQdPopupPanel::Paint() {
  TCanvas& C = *GetCanvas();
  C.GetBrush()->SetColor(GetColor());
  C.FillRect(GetClientRect());
  Frame3D(C, GetClientRect(), clBtnHighlight, clBtnShadow);
}

} // namespace orvi
