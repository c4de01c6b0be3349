/*
 * Pins down the edge rules of rectangles, system colours and integer rounding with small worked
 * cases. Rectangles include their left and top edges but not the right and bottom ones. Round and
 * MulDiv treat halves differently, the first going to the even neighbour and the second away from
 * zero.
 */
#include "platform/rtl/Types.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Rect, IntersectionUnionAndHalfOpenContainment) {
  TRect R;
  EXPECT_TRUE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(R, Rect(5, 5, 10, 10));
  // Touching edges do not intersect; the result is the empty rectangle.
  R = Rect(1, 1, 2, 2);
  // The shared edge at x = 10 would give a strip from 10 to 10, which has no width.
  EXPECT_FALSE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(R, TRect());

  EXPECT_TRUE(UnionRect(R, Rect(0, 0, 10, 10), Rect(20, 5, 30, 30)));
  EXPECT_EQ(R, Rect(0, 0, 30, 30));
  // Counting the empty rectangle at the origin would give (0, 0, 4, 4) instead.
  EXPECT_TRUE(UnionRect(R, TRect(), Rect(3, 3, 4, 4))); // empty sides are ignored
  EXPECT_EQ(R, Rect(3, 3, 4, 4));

  TRect C = Rect(0, 0, 10, 5);
  EXPECT_TRUE(C.Contains({0, 0}));
  EXPECT_TRUE(C.Contains({9, 4}));
  EXPECT_FALSE(C.Contains({10, 4}));
  EXPECT_FALSE(C.Contains({9, 5}));

  OffsetRect(C, 2, 3);
  EXPECT_EQ(C, Rect(2, 3, 12, 8));
  // A negative amount shrinks: the sides move out to 1 and 13, while top and bottom move in to 4
  // and 7.
  InflateRect(C, 1, -1);
  EXPECT_EQ(C, Rect(1, 4, 13, 7));
  EXPECT_EQ(Bounds(5, 6, 3, 4), Rect(5, 6, 8, 10));
}

TEST(Color, SystemColorsResolveThroughThePalette) {
  EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(GetBValue(clBlue), 255);
  // The palette outlives this test, so the old colour is kept and put back at the end.
  TColor Old = ColorToRGB(clBtnFace);
  SetSystemColor(clBtnFace, clLime);
  EXPECT_EQ(ColorToRGB(clBtnFace), clLime);
  SetSystemColor(clBtnFace, Old);
}

// 1e15 + 0.5 is exactly representable as a double, so the last case is a true tie and goes to the
// even 1e15. Values outside the 64-bit range and NaN raise.
TEST(Rounding, RoundHalvesToEven) {
  struct Case {
    double In;
    int64_t Out;
  } Cases[] = {{0.5, 0},
               {1.5, 2},
               {2.5, 2},
               {3.5, 4},
               {-0.5, 0},
               {-1.5, -2},
               {-2.5, -2},
               {2.4999, 2},
               {2.5001, 3},
               {-7.6, -8},
               {1e15 + 0.5, 1000000000000000}};
  for (const Case& C : Cases) EXPECT_EQ(Round(C.In), C.Out) << C.In;
  EXPECT_THROW(Round(1e19), ERangeError);
  EXPECT_THROW(Round(0.0 / 0.0), ERangeError);
}

// The product is formed in 64 bits before dividing: 19 * 1440 = 27360, and 27360 / 96 = 285. A
// zero denominator or a result beyond 32 bits returns -1, which is also the ordinary result of -1
// * 1 / 2, so the return value alone does not prove a failure.
TEST(Rounding, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int32_t A, B, C, Out;
  } Cases[] = {
      {19, 1440, 96, 285},
      {285, 96, 1440, 19},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {3, 1, 2, 2},
      {5, 1, 4, 1},
      {1, 3, -2, -2},
      {-3, 1, -2, 2},
      {8, 96, 1152, 1},
      {16, 600, 1152, 8},
      {32, 300, 1152, 8},
      {2000000000, 3, 2, -1},                           // 3e9 does not fit in 32 bits
      {7, 7, 0, -1},                                    // no denominator
      {2000000000, 2000000000, 2000000000, 2000000000}, // 64-bit intermediate
  };
  for (const Case& C : Cases)
    EXPECT_EQ(MulDiv(C.A, C.B, C.C), C.Out) << C.A << "*" << C.B << "/" << C.C;
}
