// The cool header look: raised edges (light at the left and top, the frame shadow at the
// right and bottom) around a blue gradient drawn in twenty bands, and the band fill it
// uses. The mouse only repaints the header it enters or leaves.
#include "grid/cells/Vkcells.h"

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Rounding.h"

#include <algorithm>
#include <cmath>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCoolFixedCell, TVkProFixedCell)

namespace {
const bool CoolHeaderRegistered = [] {
  TQdCell::RegisterBaseOrder(TQdCoolFixedCell::StaticClass());
  return true;
}();
} // namespace

void PaintBands(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect,
                int32_t Steps) {
  if (Rect.IsEmpty()) return;
  const int32_t N = std::max(Steps, 1);
  const TColor A = ColorToRGB(From), B = ColorToRGB(To);
  const double D[3] = {double(GetRValue(B) - GetRValue(A)) / N,
                       double(GetGValue(B) - GetGValue(A)) / N,
                       double(GetBValue(B) - GetBValue(A)) / N};
  const int32_t Start = Horizontal ? Rect.Left : Rect.Top;
  const int32_t End = Horizontal ? Rect.Right : Rect.Bottom;
  const double Size = double(End - Start) / N;
  TBrush* Brush = Canvas->GetBrush();
  Brush->SetStyle(bsSolid);
  for (int32_t I = 0; I < N; ++I) {
    auto Channel = [&](uint8_t From, int C) {
      return static_cast<uint8_t>(From + Round(I * D[C]));
    };
    Brush->SetColor(
        RGB(Channel(GetRValue(A), 0), Channel(GetGValue(A), 1), Channel(GetBValue(A), 2)));
    // Each band reaches one pixel into the next, so that rounding leaves no gap.
    int32_t First = Start + static_cast<int32_t>(Round(I * Size));
    int32_t Last = std::min(First + static_cast<int32_t>(std::trunc(Size)) + 1, End);
    Canvas->FillRect(Horizontal ? TRect{First, Rect.Top, Last, Rect.Bottom}
                                : TRect{Rect.Left, First, Rect.Right, Last});
  }
}

void TQdCoolFixedCell::WndProc(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    FHovered = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
  TVkProFixedCell::WndProc(Message);
}

void TQdCoolFixedCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TRect Fill;
  DrawEdges(Canvas, Rect, Coord, Fill);
  PaintBands(Canvas, GradientTop, GradientBottom, false, Fill, 20);
  DrawHeaderCaption(Canvas, Rect, Coord);
}

} // namespace orvi
