/*
 * Exercises bitmaps, regions and cursors through their public calls and checks single pixels,
 * sizes and result codes. Pixels go in through a bitmap's canvas or a scan line and come back
 * through GetPixel, while cursors are first rendered into a bitmap so that they can be read the
 * same way. No test depends on another; the one that writes files puts them in the temp directory
 * and removes them at its end.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Cursors.h"
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace orvi;

namespace {
std::string TempPath(const std::string& Name) {
  return (std::filesystem::temp_directory_path() / ("orvi_graphics_" + Name)).string();
}
} // namespace

TEST(Bitmap, ResizingKeepsThePixelsThatFit) {
  TBitmap B(4, 4);
  B.GetCanvas()->SetPixel(1, 1, clRed);
  B.GetCanvas()->SetPixel(3, 3, clBlue);
  // Width shrinks while height grows: (1, 1) survives, (3, 3) falls outside the two columns left,
  // and the new rows 4 and 5 must come up white.
  B.SetSize(2, 6);
  EXPECT_EQ(B.GetWidth(), 2);
  EXPECT_EQ(B.GetPixel(1, 1), clRed);
  EXPECT_EQ(B.GetPixel(1, 5), clWhite);
  B.SetSize(0, 6);
  EXPECT_TRUE(B.Empty());
  B.GetCanvas()->FillRect(Rect(0, 0, 5, 5)); // nothing to draw on, nothing happens
}

TEST(Bitmap, ScanLinesSeeTheCanvasAndTheCanvasSeesThem) {
  TBitmap B(3, 2);
  B.GetCanvas()->SetPixel(2, 1, RGB(10, 20, 30));
  uint32_t* Line = B.ScanLine(1);
  // A scan line holds red in the high byte, the reverse of RGB(), so 10, 20, 30 reads as 0A 14 1E.
  // The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(Line[2] & 0xFFFFFF, 0x0A141Eu); // 0xRRGGBB
  Line[0] = 0x00FF00;
  EXPECT_EQ(B.GetPixel(0, 1), clLime);
  EXPECT_THROW(B.ScanLine(2), ERangeError);
}

TEST(Bitmap, PngRoundTripAndFailedLoadsKeepThePicture) {
  TBitmap B(5, 3);
  B.GetCanvas()->SetPixel(4, 2, clNavy);
  std::string Png = TempPath("round.png");
  B.SaveToFile(Png);
  TBitmap L;
  L.LoadFromFile(Png);
  EXPECT_EQ(L.GetWidth(), 5);
  EXPECT_EQ(L.GetHeight(), 3);
  EXPECT_EQ(L.GetPixel(4, 2), clNavy);

  std::string Junk = TempPath("junk.png");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load below reads it.
  std::ofstream(Junk) << "not a picture";
  EXPECT_THROW(L.LoadFromFile(Junk), EInvalidGraphic);
  EXPECT_THROW(L.LoadFromFile(TempPath("missing.png")), EInvalidGraphic);
  EXPECT_EQ(L.GetWidth(), 5);
  EXPECT_EQ(L.GetPixel(4, 2), clNavy);
  EXPECT_THROW(L.SaveToFile(TempPath("picture.xyz")), EInvalidGraphic);
  std::remove(Png.c_str());
  std::remove(Junk.c_str());
}

TEST(Bitmap, AssignCopiesPixels) {
  TBitmap A(2, 2), B;
  A.GetCanvas()->SetPixel(0, 0, clRed);
  B.Assign(&A);
  // Changing the source after the copy tells a real pixel copy from a shared one.
  A.GetCanvas()->SetPixel(0, 0, clBlue);
  EXPECT_EQ(B.GetPixel(0, 0), clRed);
}

TEST(Region, CombinesAndReportsItsRectangles) {
  TRegion A = CreateRectRgn(0, 0, 10, 10);
  TRegion B = CreateRectRgn(5, 5, 15, 15);
  TRegion R;
  EXPECT_EQ(CombineRgn(R, A, B, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(R.BoundingRect(), Rect(5, 5, 10, 10));
  EXPECT_EQ(CombineRgn(R, A, B, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(R, 14, 14));
  // (14, 2) lies inside the bounding box of the union but in neither square, so a test against the
  // box alone would fail here.
  EXPECT_FALSE(PtInRegion(R, 14, 2));
  EXPECT_EQ(CombineRgn(R, A, B, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(R.Contains(Point(7, 7)));
  EXPECT_EQ(CombineRgn(R, A, CreateRectRgn(20, 20, 30, 30), RGN_AND), NULLREGION);
  EXPECT_EQ(GetRgnBox(R), TRect());

  TRegion Band = CreateRectRgn(0, 0, 10, 10).Subtracted(CreateRectRgn(3, 3, 7, 7));
  int Area = 0;
  for (const TRect& Part : Band.Rects()) Area += Part.Width() * Part.Height();
  // A 10 by 10 square less a 4 by 4 hole leaves 84. Overlapping parts would be counted twice and
  // push the sum above that.
  EXPECT_EQ(Area, 100 - 16);
  TRegion Copy = Band;
  OffsetRgn(Copy, 5, 0);
  EXPECT_EQ(Band.BoundingRect(), Rect(0, 0, 10, 10)); // copies are independent
  EXPECT_EQ(Copy.BoundingRect(), Rect(5, 0, 15, 10));
}

TEST(Cursors, TheTwoCrossesAreDrawnAroundTheirHotSpot) {
  HCURSOR White = LoadCursorResource("CUR_WHITECROSS");
  HCURSOR Black = LoadCursorResource("CUR_BLACKCROSS");
  // ASSERT ends the test here on null, because the handles are used from now on.
  ASSERT_NE(White, nullptr);
  ASSERT_NE(Black, nullptr);
  EXPECT_EQ(LoadCursorResource("CUR_NOSUCH"), nullptr);

  TBitmap P;
  ASSERT_TRUE(GetCursorPicture(White, P));
  TPoint H = CursorHotSpot(White);
  EXPECT_EQ(P.GetPixel(H.X, H.Y), clWhite);
  EXPECT_EQ(P.GetPixel(H.X + 9, H.Y), clWhite);       // end of the right arm
  EXPECT_EQ(P.GetPixel(H.X + 10, H.Y), clBlack);      // its outline
  EXPECT_EQ(P.GetPixel(H.X + 5, H.Y - 2), clBlack);   // the arm's edge
  EXPECT_EQ(P.GetPixel(H.X + 5, H.Y + 5), clFuchsia); // between the arms: transparent
  EXPECT_EQ(P.GetPixel(0, 0), clFuchsia);

  ASSERT_TRUE(GetCursorPicture(Black, P));
  H = CursorHotSpot(Black);
  EXPECT_EQ(P.GetPixel(H.X, H.Y), clBlack);
  EXPECT_EQ(P.GetPixel(H.X - 7, H.Y), clBlack);
  EXPECT_EQ(P.GetPixel(H.X - 8, H.Y), clWhite);
  EXPECT_EQ(P.GetPixel(H.X + 5, H.Y + 5), clFuchsia);
  DestroyCursor(White);
  DestroyCursor(Black);
}

TEST(Cursors, StandardShapesAreSharedAndHaveNoPicture) {
  HCURSOR Split = LoadStandardCursor(crHSplit);
  EXPECT_EQ(Split, LoadStandardCursor(crHSplit));
  EXPECT_EQ(CursorShape(Split), crHSplit);
  EXPECT_EQ(LoadStandardCursor(5), nullptr);
  TBitmap P;
  // A standard cursor is known only by its shape, so callers must be ready for false here.
  EXPECT_FALSE(GetCursorPicture(Split, P));
  DestroyCursor(Split); // standard cursors stay
  EXPECT_EQ(CursorShape(LoadStandardCursor(crHSplit)), crHSplit);
}
