#include "grid/model/Qdgridclasses.h"

#include "platform/graphics/TextLayout.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>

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
//
// DrawCellBorders: the sides in order, each by the kind of its style:
//   plain (thin, medium, thick, dashed, dotted): one pen line from the side's start
//     towards its end, the edges continuing round the rectangle;
//   patterned (hair, medium dashed, the dash-dots): the pattern's dashes as filled runs
//     from the side's start, restarting on every side;
//   double: two lines with a gap, centred on the edge line, joined at a corner with a
//     double neighbour; a single neighbour reaches out over the double to its far line.
//     The gap lies on the grid line, which the cell's background covers there.
// Widths and pattern lengths count in thin-line widths at the canvas font's resolution,
// so a page shows what the screen does.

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
  case gbsHair:
  case gbsDash_dot:
  case gbsDash_dot_dot:
  case gbsDouble:
    return Scaled(1, 8);
  case gbsMedium:
  case gbsMedium_dashed:
  case gbsMedium_dash_dot:
  case gbsMedium_dash_dot_dot:
  case gbsSlanted_dash_dot:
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
// The patterns the grid draws itself, in thin-line widths, dash first.
struct TBorderPattern {
  uint8_t Count;
  uint8_t Lengths[6];
};

const TBorderPattern* BorderPattern(TQdGridBorderStyle Style) {
  static constexpr TBorderPattern Hair{2, {1, 1}};
  static constexpr TBorderPattern Dashed{2, {9, 3}};
  static constexpr TBorderPattern DashDot{4, {9, 3, 3, 3}};
  static constexpr TBorderPattern DashDotDot{6, {9, 3, 3, 3, 3, 3}};
  switch (Style) {
  case gbsHair:
    return &Hair;
  case gbsMedium_dashed:
    return &Dashed;
  case gbsDash_dot:
  case gbsMedium_dash_dot:
  case gbsSlanted_dash_dot:
    return &DashDot;
  case gbsDash_dot_dot:
  case gbsMedium_dash_dot_dot:
    return &DashDotDot;
  default:
    return nullptr;
  }
}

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

int Sign(int32_t V) { return (V > 0) - (V < 0); }

bool IsEdge(TQdGridBorderSide Side) { return Side < gbDiagonalDown; }
bool IsHorizontal(TQdGridBorderSide Side) { return Side == gbTop || Side == gbBottom; }

// The edges meeting Side's lower (left or top) and upper (right or bottom) corners.
TQdGridBorderSide LowNeighbour(TQdGridBorderSide Side) {
  return IsHorizontal(Side) ? gbLeft : gbTop;
}
TQdGridBorderSide HighNeighbour(TQdGridBorderSide Side) {
  return IsHorizontal(Side) ? gbRight : gbBottom;
}

// A double edge's band across its line: three thin widths, centred as a pen centres.
struct TDoubleBand {
  int32_t U, C; // line width, offset of the band's first pixel before the edge line
  explicit TDoubleBand(int32_t Thin) : U(Thin), C(3 * Thin / 2) {}
  int32_t First(int32_t Edge) const { return Edge - C; }
  int32_t Last(int32_t Edge) const { return Edge - C + 3 * U - 1; }
};

// A single edge meeting a double one runs on to the double's far line: Side's end
// points move out, never in, to cover the band's outermost pixel. A line draws From but
// not To, unless a wide pen's round cap covers To.
void ReachOverDoubles(TSideLine& Line, TQdGridBorderSide Side, const TGridStyleData& D,
                      const TDoubleBand& Band, bool CapCoversTo) {
  bool Horizontal = IsHorizontal(Side);
  auto Along = [Horizontal](TPoint& P) -> int32_t& { return Horizontal ? P.X : P.Y; };
  int32_t& From = Along(Line.From);
  int32_t& To = Along(Line.To);
  int32_t Dir = Sign(To - From);
  if (Dir == 0) return;
  // From lies at the corner of the neighbour before it, To at the one after.
  bool Ascending = Dir > 0;
  TQdGridBorderSide AtFrom = Ascending ? LowNeighbour(Side) : HighNeighbour(Side);
  TQdGridBorderSide AtTo = Ascending ? HighNeighbour(Side) : LowNeighbour(Side);
  if (D.BorderStyles[AtFrom] == gbsDouble) {
    int32_t Outer = Ascending ? Band.First(From) : Band.Last(From);
    From = Ascending ? std::min(From, Outer) : std::max(From, Outer);
  }
  if (D.BorderStyles[AtTo] == gbsDouble) {
    int32_t Past = CapCoversTo ? 0 : 1;
    int32_t Beyond = Ascending ? Band.Last(To) + Past : Band.First(To) - Past;
    To = Ascending ? std::max(To, Beyond) : std::min(To, Beyond);
  }
}

// Fills with the border's colour through the brush, which it gives back as it was.
class TBorderFill {
public:
  TBorderFill(TCanvas* Canvas, TColor Color)
      : FCanvas(Canvas), FBrush(Canvas->GetBrush()), FColor(FBrush->GetColor()),
        FStyle(FBrush->GetStyle()), FBkMode(Canvas->GetBkMode()) {
    FBrush->SetColor(Color);
    FBrush->SetStyle(bsSolid);
  }
  ~TBorderFill() {
    FBrush->SetColor(FColor);
    FBrush->SetStyle(FStyle);
    FCanvas->SetBkMode(FBkMode);
  }
  TBorderFill(const TBorderFill&) = delete;
  TBorderFill& operator=(const TBorderFill&) = delete;

  void Fill(const TRect& R) { FCanvas->FillRect(R); }
  void SetColor(TColor Color) { FBrush->SetColor(Color); }

private:
  TCanvas* FCanvas;
  TBrush* FBrush;
  TColor FColor;
  TBrushStyle FStyle;
  int32_t FBkMode;
};

// The pattern's dashes, Unit pixels a length, as [start, end) steps along a line of
// Steps steps.
template <typename TDash>
void ForEachDash(const TBorderPattern& Pattern, int32_t Unit, int32_t Steps, TDash Dash) {
  for (int32_t At = 0, I = 0; At < Steps; I = (I + 1) % Pattern.Count) {
    int32_t Length = Pattern.Lengths[I] * Unit;
    if (I % 2 == 0) Dash(At, std::min(Steps, At + Length));
    At += Length;
  }
}

// A patterned edge: the band of Width pixels across the line, as a pen of that width
// lies, filled where the pattern is on, from From (drawn) towards To (not drawn).
void PatternedEdge(TBorderFill& Fill, const TSideLine& Line, bool Horizontal, int32_t Width,
                   const TBorderPattern& Pattern, int32_t Unit) {
  int32_t From = Horizontal ? Line.From.X : Line.From.Y;
  int32_t To = Horizontal ? Line.To.X : Line.To.Y;
  int32_t Across = (Horizontal ? Line.From.Y : Line.From.X) - Width / 2;
  int32_t Dir = Sign(To - From);
  ForEachDash(Pattern, Unit, std::abs(To - From), [&](int32_t Start, int32_t End) {
    int32_t A = From + Dir * Start, B = From + Dir * (End - 1);
    int32_t Low = std::min(A, B), High = std::max(A, B) + 1;
    Fill.Fill(Horizontal ? TRect{Low, Across, High, Across + Width}
                         : TRect{Across, Low, Across + Width, High});
  });
}

// A patterned diagonal: each dash a solid pen line between the points the whole line
// passes at its ends; a wide pen's round caps take their half width off each end.
void PatternedDiagonal(TCanvas* Canvas, const TSideLine& Line, int32_t Width,
                       const TBorderPattern& Pattern, int32_t Unit) {
  int32_t DX = Line.To.X - Line.From.X, DY = Line.To.Y - Line.From.Y;
  int32_t Steps = std::max(std::abs(DX), std::abs(DY));
  if (Steps == 0) return;
  auto PointAt = [&](int32_t I) {
    return TPoint{Line.From.X + MulDiv(DX, I, Steps), Line.From.Y + MulDiv(DY, I, Steps)};
  };
  int32_t Cap = Width > 1 ? Width : 0;
  ForEachDash(Pattern, Unit, Steps, [&](int32_t Start, int32_t End) {
    int32_t A = Start + Cap / 2, B = std::max(A + 1, End - (Cap - Cap / 2));
    TPoint P = PointAt(A), Q = PointAt(B);
    Canvas->MoveTo(P.X, P.Y);
    Canvas->LineTo(Q.X, Q.Y);
  });
}

// A double edge: an outer and an inner line across the band, running from the lower
// corner to the upper one ([low, high), as a cell's own width); at a double neighbour
// the outer line runs on to the neighbour's outer line and the inner stops at its inner.
// The gap between them, when it has a colour, runs round a double corner and stops short
// of a single neighbour's line.
void DoubleEdge(TCanvas* Canvas, TBorderFill& Fill, TColor LineColor, TColor GapColor,
                TQdGridBorderSide Side, const TRect& R, const TGridStyleData& D,
                const TDoubleBand& Band) {
  bool Horizontal = IsHorizontal(Side);
  int32_t Edge = Side == gbLeft    ? R.Left
                 : Side == gbTop   ? R.Top
                 : Side == gbRight ? R.Right
                                   : R.Bottom;
  int32_t Low = Horizontal ? R.Left : R.Top, High = Horizontal ? R.Right : R.Bottom;
  TQdGridBorderStyle LowStyle = D.BorderStyles[LowNeighbour(Side)];
  TQdGridBorderStyle HighStyle = D.BorderStyles[HighNeighbour(Side)];
  bool LowDouble = LowStyle == gbsDouble, HighDouble = HighStyle == gbsDouble;
  int32_t U = Band.U;
  auto Strip = [&](int32_t Across, int32_t Start, int32_t End) {
    if (Start < End)
      Fill.Fill(Horizontal ? TRect{Start, Across, End, Across + U}
                           : TRect{Across, Start, Across + U, End});
  };
  if (GapColor != clNone) {
    int32_t LowWidth = BorderPenWidth(Canvas, LowStyle),
            HighWidth = BorderPenWidth(Canvas, HighStyle);
    int32_t Start = LowDouble ? Band.First(Low) + U : Low - LowWidth / 2 + LowWidth;
    int32_t End = HighDouble ? Band.First(High) + 2 * U : High - HighWidth / 2;
    Fill.SetColor(GapColor);
    Strip(Band.First(Edge) + U, Start, End);
    Fill.SetColor(LineColor);
  }
  // The outer line lies away from the cell: before the edge for left and top.
  bool OuterFirst = Side == gbLeft || Side == gbTop;
  for (bool Outer : {true, false}) {
    int32_t Across = Band.First(Edge) + (Outer == OuterFirst ? 0 : 2 * U);
    int32_t Start = !LowDouble ? Low : Outer ? Band.First(Low) : Band.First(Low) + 2 * U;
    int32_t End = !HighDouble ? High : Outer ? Band.Last(High) + 1 : Band.First(High) + U;
    Strip(Across, Start, End);
  }
}

// A double diagonal: two thin lines either side of the diagonal, far enough apart along
// the minor axis to leave a gap of a line's width across them, kept inside the cell.
void DoubleDiagonal(TCanvas* Canvas, const TSideLine& Line, const TRect& R, int32_t U) {
  int32_t DX = Line.To.X - Line.From.X, DY = Line.To.Y - Line.From.Y;
  int32_t Major = std::max(std::abs(DX), std::abs(DY));
  if (Major == 0) return;
  double Slant = std::hypot(double(DX), double(DY)) / Major; // 1 / cos of the slope
  int32_t Shift = static_cast<int32_t>(std::ceil(U * Slant - 1e-9));
  TPoint Offset = std::abs(DX) >= std::abs(DY) ? TPoint{0, Shift} : TPoint{Shift, 0};
  int32_t Level = Canvas->SaveDC();
  Canvas->IntersectClipRect(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
  for (int32_t S : {-1, 1}) {
    Canvas->MoveTo(Line.From.X + S * Offset.X, Line.From.Y + S * Offset.Y);
    Canvas->LineTo(Line.To.X + S * Offset.X, Line.To.Y + S * Offset.Y);
  }
  Canvas->RestoreDC(Level);
}

bool HasDoubleEdge(const TGridStyleData& D) {
  for (int I = gbLeft; I <= gbBottom; ++I)
    if (D.BorderStyles[I] == gbsDouble) return true;
  return false;
}
} // namespace

void DrawCellBorders(TCanvas* Canvas, const TQdGridStyle* Style, const TRect& Rect,
                     bool DiagonalsOnly, TColor GapColor) {
  const TGridStyleData& D = Style->Data();
  TPen* Pen = Canvas->GetPen();
  const bool Doubles = !DiagonalsOnly && HasDoubleEdge(D);
  const int32_t Unit = BorderPenWidth(Canvas, gbsThin);
  const TDoubleBand Band(Unit);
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
    Color = Color == clNone || Color == clDefault ? clBlack : Color;
    TSideLine Line = SideLine(Side, Rect);
    const TBorderPattern* Pattern = BorderPattern(S);
    if (Doubles && IsEdge(Side) && S != gbsDouble)
      ReachOverDoubles(Line, Side, D, Band, Width > 1 && !Pattern);
    if (S == gbsDouble || Pattern) Continuing = false;
    if (IsEdge(Side) && (S == gbsDouble || Pattern)) {
      TBorderFill Fill(Canvas, Color);
      if (S == gbsDouble)
        DoubleEdge(Canvas, Fill, Color, GapColor, Side, Rect, D, Band);
      else
        PatternedEdge(Fill, Line, IsHorizontal(Side), Width, *Pattern, Unit);
      continue;
    }
    Pen->SetColor(Color);
    Pen->SetStyle(S == gbsDashed ? psDash : S == gbsDotted ? psDot : psSolid);
    Pen->SetWidth(Width);
    if (S == gbsDouble) {
      DoubleDiagonal(Canvas, Line, Rect, Width);
      continue;
    }
    if (Pattern) {
      PatternedDiagonal(Canvas, Line, Width, *Pattern, Unit);
      continue;
    }
    // The four edges run round the rectangle; a side continues from the last end point.
    if (!Continuing || Canvas->GetPenPos() != Line.From) Canvas->MoveTo(Line.From.X, Line.From.Y);
    Canvas->LineTo(Line.To.X, Line.To.Y);
    Continuing = IsEdge(Side);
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
