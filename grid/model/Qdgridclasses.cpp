#include "grid/model/Qdgridclasses.h"

#include "platform/graphics/TextLayout.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCollectionItem, TCollectionItem)

// --- alignment ---

TAlignment MapAlignment(TGridTextAlign Align) {
  switch (Align % 3) {
  case 1:
    return taCenter;
  case 2:
    return taRightJustify;
  default:
    return taLeftJustify;
  }
}

TVerticalAlignment MapVerticalAlignment(TGridTextAlign Align) {
  switch (Align / 3) {
  case 0:
    return taAlignTop;
  case 2:
    return taAlignBottom;
  default:
    return taVerticalCenter;
  }
}

TGridTextAlign MapGridTextAlign(TAlignment Align, TVerticalAlignment Vert) {
  int Column = Align == taCenter ? 1 : Align == taRightJustify ? 2 : 0;
  int Row = Vert == taAlignTop ? 0 : Vert == taAlignBottom ? 2 : 1;
  return static_cast<TGridTextAlign>(Row * 3 + Column);
}

// --- resolution ---

bool IsScreenResolution(TCanvas* Canvas) {
  return !Canvas || Canvas->GetFont()->GetPixelsPerInch() == ScreenPixelsPerInch();
}

int32_t TextMargin(TCanvas* Canvas) {
  if (IsScreenResolution(Canvas)) return 2;
  // As the borders: a preview's bitmap keeps the screen's resolution, its font the page's.
  return Canvas->GetFont()->GetPixelsPerInch() * 2 / ScreenPixelsPerInch();
}

// --- text in cells ---

namespace {
uint32_t HorzFlags(TQdGridHorzAlign A) {
  switch (A) {
  case haLeft:
    return DT_LEFT;
  case haRight:
    return DT_RIGHT;
  default:
    return DT_CENTER;
  }
}

uint32_t VertFlags(TQdGridVertAlign A) {
  switch (A) {
  case vaTop:
    return DT_TOP;
  case vaBottom:
    return DT_BOTTOM;
  default:
    return DT_VCENTER;
  }
}

TParagraphAlignment ParagraphAlignment(TQdGridHorzAlign A) {
  return A == haLeft ? paLeft : A == haRight ? paRight : paCenter;
}

bool HasLineFeed(const std::string& Text) { return Text.find('\n') != std::string::npos; }

// Where a block of height H goes in a box from Top of height Height.
int32_t PlaceVertically(int32_t Top, int32_t Height, int32_t H, TQdGridVertAlign A) {
  int32_t Y = Top;
  if (A == vaCenter || A == vaJustify)
    Y = Top + (Height - H) / 2;
  else if (A == vaBottom)
    Y = Top + (Height - H);
  return std::max(Y, Top);
}
} // namespace

void TQdDrawTextHelper::DrawText(TCanvas* Canvas, const TRect& Rect, int32_t LeftOffset,
                                 int32_t TopOffset, const std::string& Text,
                                 TQdGridHorzAlign HorzAlign, TQdGridVertAlign VertAlign,
                                 bool Wrap) {
  TRect R = Rect;
  R.Left += LeftOffset;
  R.Top += TopOffset;
  int32_t M = TextMargin(Canvas);
  Canvas->SetBkMode(TRANSPARENT);
  if (!Wrap && !HasLineFeed(Text)) {
    R.Left += M;
    R.Right -= M;
    Canvas->DrawText(Text, R,
                     DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | DT_NOCLIP |
                         HorzFlags(HorzAlign) | VertFlags(VertAlign));
    return;
  }
  // The margin on both sides keeps wrapped lines off the cell's edge lines.
  TParagraphLayout Layout(*Canvas->GetFont(), Text, R.Width() - 2 * M,
                          ParagraphAlignment(HorzAlign));
  int32_t Y = PlaceVertically(R.Top, R.Height(), Layout.Extent().cy, VertAlign);
  Canvas->DrawLayout(Layout, R.Left + M, Y);
}

TSize TQdDrawTextHelper::CalcTextSize(const std::string& Text, const TRect& Rect, const TFont* Font,
                                      bool Wrap, TCanvas* Canvas, bool WantWidth) {
  if (Text.empty()) return {};
  TCanvas Measuring; // no device: it measures only
  // Measured where it will be drawn: at the resolution of the canvas font.
  if (Canvas) Measuring.SetPixelsPerInch(Canvas->GetFont()->GetPixelsPerInch());
  if (Font) Measuring.SetFont(const_cast<TFont*>(Font));
  TSize Size;
  if (!Wrap) {
    TRect R = Rect;
    Measuring.DrawText(Text, R, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (WantWidth) Size.cx = R.Width() + 4;
    Size.cy = R.Height();
    return Size;
  }
  TParagraphLayout Layout(*Measuring.GetFont(), Text, Rect.Width() - 2 * TextMargin(&Measuring));
  Size.cy = Layout.Extent().cy;
  if (WantWidth) Size.cx = Layout.Extent().cx;
  return Size;
}

int32_t TQdDrawTextHelper::CalcTextHeight(const std::string& Text, const TRect& Rect,
                                          const TFont* Font, bool Wrap) {
  return CalcTextSize(Text, Rect, Font, Wrap).cy;
}

int32_t TQdDrawTextHelper::PixelsToTwips(int32_t Value, int32_t PixelsPerInch) {
  return MulDiv(Value, 1440, PixelsPerInch);
}

TRect TQdDrawTextHelper::PixelsToTwips(const TRect& R, int32_t PixelsPerInch) {
  return {PixelsToTwips(R.Left, PixelsPerInch), PixelsToTwips(R.Top, PixelsPerInch),
          PixelsToTwips(R.Right, PixelsPerInch), PixelsToTwips(R.Bottom, PixelsPerInch)};
}

int32_t TQdDrawTextHelper::TwipsToPixels(int32_t Value, int32_t PixelsPerInch) {
  return MulDiv(Value, PixelsPerInch, 1440);
}

TRect TQdDrawTextHelper::TwipsToPixels(const TRect& R, int32_t PixelsPerInch) {
  return {TwipsToPixels(R.Left, PixelsPerInch), TwipsToPixels(R.Top, PixelsPerInch),
          TwipsToPixels(R.Right, PixelsPerInch), TwipsToPixels(R.Bottom, PixelsPerInch)};
}

TQdDrawTextHelper& DrawTextHelper() {
  static TQdDrawTextHelper Helper;
  return Helper;
}

// --- WriteText ---

namespace {
uint32_t WriteTextFlags(TGridTextAlign Align) {
  static const uint32_t Horz[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  static const uint32_t Vert[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  return DT_EXPANDTABS | Horz[Align % 3] | Vert[Align / 3];
}

// Moves the measured block Need within R by the alignment, then keeps it inside Bounds.
TRect PlaceBlock(const TRect& R, TRect Need, TGridTextAlign Align, const TRect& Bounds) {
  int32_t DX = 0, DY = 0;
  if (Align % 3 == 1)
    DX = (R.Width() - Need.Width()) / 2;
  else if (Align % 3 == 2)
    DX = R.Right - Need.Right;
  if (Align / 3 == 1)
    DY = (R.Height() - Need.Height()) / 2;
  else if (Align / 3 == 2)
    DY = R.Height() - Need.Height();
  OffsetRect(Need, DX, DY);
  TRect Result;
  IntersectRect(Result, Need, Bounds);
  return Result;
}
} // namespace

void WriteText(TCanvas* Canvas, const TRect& Rect, int32_t DX, int32_t DY, const std::string& Text,
               TGridTextAlign Align, bool MultiLine) {
  TRect R = Rect;
  InflateRect(R, -2, 0);
  R.Left += DX;
  R.Top += DY;
  MultiLine = MultiLine || HasLineFeed(Text);
  Canvas->SetBkMode(TRANSPARENT);
  uint32_t Flags = WriteTextFlags(Align);
  if (!MultiLine) {
    Canvas->DrawText(Text, R, Flags | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  Flags |= DT_WORDBREAK | DT_EDITCONTROL;
  TRect Need = R;
  Canvas->DrawText(Text, Need, Flags | DT_CALCRECT | DT_NOPREFIX);
  R = PlaceBlock(R, Need, Align, Rect);
  Canvas->DrawText(Text, R, Flags | DT_NOPREFIX);
}

// --- colours ---

TColor MakeSelectedColor(TCanvas*, TColor Color, int32_t Percent) {
  Percent = std::min(Percent, 100);
  TColor C = ColorToRGB(Color);
  if (C == clWhite) C = clBlack;
  auto Lift = [Percent](uint8_t V) {
    return static_cast<uint8_t>(V + Round((255 - V) * Percent / 100.0));
  };
  return RGB(Lift(GetRValue(C)), Lift(GetGValue(C)), Lift(GetBValue(C)));
}

TColor ChangeColorBrightness(TColor Color, int32_t Percent, TCanvas*) {
  Percent = std::min(Percent, 100);
  TColor C = ColorToRGB(Color);
  auto Scale = [Percent](uint8_t V) { return static_cast<uint8_t>(V * Percent / 100); };
  return RGB(Scale(GetRValue(C)), Scale(GetGValue(C)), Scale(GetBValue(C)));
}

void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor) {
  int32_t H = Rect.Height();
  if (Rect.Width() <= 0 || H <= 0) return;
  TColor A = ColorToRGB(TopColor), B = ColorToRGB(BottomColor);
  // 16.16 fixed point per channel, one step per row.
  int32_t Start[3] = {GetRValue(A) << 16, GetGValue(A) << 16, GetBValue(A) << 16};
  int32_t Step[3] = {((GetRValue(B) - GetRValue(A)) << 16) / H,
                     ((GetGValue(B) - GetGValue(A)) << 16) / H,
                     ((GetBValue(B) - GetBValue(A)) << 16) / H};
  TBrush* Brush = Canvas->GetBrush();
  TColor Saved = Brush->GetColor();
  TBrushStyle SavedStyle = Brush->GetStyle();
  for (int32_t Y = 0; Y < H; ++Y) {
    auto Channel = [&](int I) { return static_cast<uint8_t>((Start[I] + Step[I] * Y) >> 16); };
    Brush->SetColor(RGB(Channel(0), Channel(1), Channel(2)));
    Canvas->FillRect({Rect.Left, Rect.Top + Y, Rect.Right, Rect.Top + Y + 1});
  }
  Brush->SetColor(Saved);
  Brush->SetStyle(SavedStyle);
}

// --- borders ---

int32_t BorderPenWidth(TCanvas* Canvas, TQdGridBorderStyle Style) {
  bool Screen = IsScreenResolution(Canvas);
  // The font's resolution, not the device's: a preview draws a page at the report's
  // resolution on a bitmap of the screen's.
  int32_t Ppi = Canvas ? Canvas->GetFont()->GetPixelsPerInch() : ScreenPixelsPerInch();
  auto Scaled = [&](int32_t ScreenWidth, int32_t Per1152) {
    return Screen ? ScreenWidth : std::max(1, MulDiv(Per1152, Ppi, 1152));
  };
  switch (Style) {
  case gbsThin:
    return Scaled(1, 8);
  case gbsMedium:
    return Scaled(2, 16);
  case gbsThick:
    return Scaled(3, 32);
  case gbsDashed:
  case gbsDotted:
    // Patterned lines keep one pixel: wider pens would draw them solid.
    return 1;
  default:
    return 0;
  }
}

namespace {
struct TSideLine {
  TPoint From, To;
};

TSideLine SideLine(TQdGridBorderSide Side, const TRect& R) {
  int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  int32_t MidX = (L + Rt) / 2, MidY = (T + B) / 2;
  switch (Side) {
  case gbLeft:
    return {{L, B}, {L, T}};
  case gbTop:
    return {{L, T}, {Rt, T}};
  case gbRight:
    return {{Rt, T}, {Rt, B}};
  case gbBottom:
    return {{Rt, B}, {L, B}};
  case gbDiagonalDown:
    return {{L, T}, {Rt, B}};
  case gbDiagonalUp:
    return {{L, B}, {Rt, T}};
  case gbDiagonalDown1:
    return {{L, T}, {Rt, MidY}};
  case gbDiagonalDown2:
    return {{L, T}, {MidX, B}};
  case gbDiagonalUp1:
    return {{L, B}, {MidX, T}};
  default: // gbDiagonalUp2
    return {{L, B}, {Rt, MidY}};
  }
}
} // namespace

void DrawCellBorders(TCanvas* Canvas, const TQdGridStyle* Style, const TRect& Rect,
                     bool DiagonalsOnly) {
  const TGridStyleData& D = Style->Data();
  TPen* Pen = Canvas->GetPen();
  bool Continuing = false;
  for (int I = DiagonalsOnly ? gbDiagonalDown : gbLeft; I < BorderSideCount; ++I) {
    auto Side = static_cast<TQdGridBorderSide>(I);
    TQdGridBorderStyle S = D.BorderStyles[I];
    int32_t Width = BorderPenWidth(Canvas, S);
    if (Width == 0) {
      Continuing = false;
      continue;
    }
    TColor Color = D.BorderColors[I];
    Pen->SetColor(Color == clNone || Color == clDefault ? clBlack : Color);
    Pen->SetStyle(S == gbsDashed ? psDash : S == gbsDotted ? psDot : psSolid);
    Pen->SetWidth(Width);
    TSideLine Line = SideLine(Side, Rect);
    // The four edges run round the rectangle; a side continues from the last end point.
    if (!Continuing || Canvas->GetPenPos() != Line.From) Canvas->MoveTo(Line.From.X, Line.From.Y);
    Canvas->LineTo(Line.To.X, Line.To.Y);
    Continuing = Side < gbDiagonalDown;
  }
  Pen->SetStyle(psSolid);
  Pen->SetWidth(1);
}

// --- shapes ---

void TQdCanvasHelper::DrawDownArrow(TCanvas* Canvas, const TRect& Rect) {
  TPen* Pen = Canvas->GetPen();
  Pen->SetColor(clBlack);
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  int32_t X = (Rect.Left + Rect.Right - 5) / 2;
  int32_t Y = (Rect.Top + Rect.Bottom - 3) / 2;
  Canvas->MoveTo(X, Y);
  Canvas->LineTo(X + 5, Y);
  Canvas->MoveTo(X + 1, Y + 1);
  Canvas->LineTo(X + 4, Y + 1);
  Canvas->MoveTo(X + 2, Y + 2);
  Canvas->LineTo(X + 3, Y + 2);
}

} // namespace orvi
