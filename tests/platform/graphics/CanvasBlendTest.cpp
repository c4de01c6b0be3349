// Alpha blending a colour over the pixels of a rectangle, within the clip.
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace orvi {
namespace {

TEST(CanvasBlend, KeepsAlphaOver255OfEachPixelAgainstTheColour) {
  TBitmap B(20, 10);
  TCanvas* C = B.GetCanvas();
  C->GetBrush()->SetColor(RGB(200, 100, 0));
  C->FillRect({0, 0, 20, 10});
  C->ExcludeClipRect(10, 0, 20, 10);
  C->AlphaBlendRect({0, 0, 20, 5}, RGB(0, 0, 255), 180);
  // 0 + (200 - 0) * 180 / 255 = 141.2; 100 * 180 / 255 = 70.6; 255 + (0 - 255) * 180 / 255 = 75
  TColor P = B.GetPixel(3, 2);
  EXPECT_NEAR(GetRValue(P), 141, 1);
  EXPECT_NEAR(GetGValue(P), 71, 1);
  EXPECT_NEAR(GetBValue(P), 75, 1);
  EXPECT_EQ(B.GetPixel(3, 7), RGB(200, 100, 0));  // below the rectangle
  EXPECT_EQ(B.GetPixel(15, 2), RGB(200, 100, 0)); // clipped away
  C->AlphaBlendRect({0, 5, 10, 10}, clWhite, 255);
  EXPECT_EQ(B.GetPixel(3, 7), RGB(200, 100, 0)); // 255 keeps the pixel
}

} // namespace
} // namespace orvi
