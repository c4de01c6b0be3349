// Looking at the pixels a drawing left on a bitmap.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Types.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvi::test {

// The smallest rectangle of pixels in Area that differ from Background; empty when none.
inline TRect InkBounds(TBitmap& Bitmap, const TRect& Area, TColor Background) {
  TRect R{Area.Right, Area.Bottom, Area.Left, Area.Top};
  for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int32_t X = Area.Left; X < Area.Right; ++X)
      if (Bitmap.GetPixel(X, Y) != Background) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return R.IsEmpty() ? TRect() : R;
}

inline int CountColor(TBitmap& Bitmap, const TRect& Area, TColor Color) {
  int N = 0;
  for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int32_t X = Area.Left; X < Area.Right; ++X) N += Bitmap.GetPixel(X, Y) == Color;
  return N;
}

// The rows of Area that hold a pixel other than Background, as runs [first, last].
inline std::vector<std::pair<int32_t, int32_t>> InkRowRuns(TBitmap& Bitmap, const TRect& Area,
                                                           TColor Background) {
  std::vector<std::pair<int32_t, int32_t>> Runs;
  for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
    bool Ink = false;
    for (int32_t X = Area.Left; X < Area.Right && !Ink; ++X)
      Ink = Bitmap.GetPixel(X, Y) != Background;
    if (!Ink) continue;
    if (!Runs.empty() && Runs.back().second == Y - 1)
      Runs.back().second = Y;
    else
      Runs.push_back({Y, Y});
  }
  return Runs;
}

// One pixel row from X1 to X2 (inclusive) as a string: '#' for Color, '.' otherwise.
inline std::string RowPattern(TBitmap& Bitmap, int32_t Y, int32_t X1, int32_t X2, TColor Color) {
  std::string S;
  for (int32_t X = X1; X <= X2; ++X) S += Bitmap.GetPixel(X, Y) == Color ? '#' : '.';
  return S;
}

inline void Clear(TBitmap& Bitmap, TColor Color = clWhite) {
  Bitmap.GetCanvas()->GetBrush()->SetColor(Color);
  Bitmap.GetCanvas()->FillRect({0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()});
}

} // namespace orvi::test
