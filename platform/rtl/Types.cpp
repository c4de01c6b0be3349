#include "platform/rtl/Types.h"

#include <algorithm>
#include <array>

namespace orvi {

bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) {
  TRect R(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom));
  if (R.IsEmpty()) {
    Dst = TRect();
    return false;
  }
  Dst = R;
  return true;
}

bool UnionRect(TRect& Dst, const TRect& A, const TRect& B) {
  if (A.IsEmpty()) {
    Dst = B.IsEmpty() ? TRect() : B;
  } else if (B.IsEmpty()) {
    Dst = A;
  } else {
    Dst = TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom));
  }
  return !Dst.IsEmpty();
}

void OffsetRect(TRect& R, int32_t DX, int32_t DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
}

void InflateRect(TRect& R, int32_t DX, int32_t DY) {
  R.Left -= DX;
  R.Right += DX;
  R.Top -= DY;
  R.Bottom += DY;
}

namespace {
// A classic light desktop palette, indexed by system colour number.
std::array<TColor, SystemColorCount>& SystemPalette() {
  static std::array<TColor, SystemColorCount> Palette = {
      RGB(200, 200, 200), // scroll bar
      RGB(0, 128, 128),   // background
      RGB(10, 36, 106),   // active caption
      RGB(128, 128, 128), // inactive caption
      RGB(212, 208, 200), // menu
      RGB(255, 255, 255), // window
      RGB(0, 0, 0),       // window frame
      RGB(0, 0, 0),       // menu text
      RGB(0, 0, 0),       // window text
      RGB(255, 255, 255), // caption text
      RGB(212, 208, 200), // active border
      RGB(212, 208, 200), // inactive border
      RGB(128, 128, 128), // application work space
      RGB(10, 36, 106),   // highlight
      RGB(255, 255, 255), // highlight text
      RGB(212, 208, 200), // button face
      RGB(128, 128, 128), // button shadow
      RGB(128, 128, 128), // grey text
      RGB(0, 0, 0),       // button text
      RGB(212, 208, 200), // inactive caption text
      RGB(255, 255, 255), // button highlight
      RGB(64, 64, 64),    // 3D dark shadow
      RGB(212, 208, 200), // 3D light
      RGB(0, 0, 0),       // info text
      RGB(255, 255, 225), // info background
      RGB(181, 181, 181), // (unused slot)
      RGB(0, 0, 128),     // hot light
      RGB(166, 202, 240), // gradient active caption
      RGB(192, 192, 192), // gradient inactive caption
  };
  return Palette;
}
} // namespace

TColor ColorToRGB(TColor Color) {
  if (Color < 0) {
    int32_t Index = Color & 0xFF;
    return Index < SystemColorCount ? SystemPalette()[Index] : clBlack;
  }
  return Color;
}

void SetSystemColor(TColor SystemColor, TColor Value) {
  int32_t Index = SystemColor & 0xFF;
  if (SystemColor < 0 && Index < SystemColorCount) SystemPalette()[Index] = Value;
}

} // namespace orvi
