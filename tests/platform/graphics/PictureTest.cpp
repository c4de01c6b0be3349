/*
 * Checks that bitmaps and JPEGs survive streams, files, copying and stretched drawing, alone and
 * inside a TPicture. Each test starts from the same 8 x 8 image, blue beside white, and looks at
 * pixels well inside each half. Bitmap colours are compared exactly; decoded JPEG colours only
 * within limits, because the compression is lossy. Failed loads are followed by a check that the
 * earlier content is still there.
 */
#include "platform/graphics/Picture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace orvi;

namespace {
std::string TempPath(const std::string& Name) {
  return (std::filesystem::temp_directory_path() / ("orvi_picture_" + Name)).string();
}

// Blue on the left half, white on the right.
void PaintTwoColours(TBitmap& B) {
  // Only the left half is painted; the right relies on a newly sized bitmap being white.
  B.SetSize(8, 8);
  B.GetCanvas()->GetBrush()->SetColor(clBlue);
  B.GetCanvas()->FillRect(Rect(0, 0, 4, 8));
}
} // namespace

TEST(Graphic, BitmapStreamsAreBmpFiles) {
  TBitmap B;
  PaintTwoColours(B);
  TMemoryStream S;
  B.SaveToStream(S);
  ASSERT_GT(S.GetSize(), 2);
  EXPECT_EQ(S.Memory()[0], 'B');
  EXPECT_EQ(S.Memory()[1], 'M');
  S.SetPosition(0);
  TBitmap L;
  L.LoadFromStream(S);
  EXPECT_EQ(L.GetWidth(), 8);
  EXPECT_EQ(L.GetPixel(1, 1), clBlue);
  EXPECT_EQ(L.GetPixel(6, 1), clWhite);

  TMemoryStream Junk;
  // The length leaves out the terminating zero.
  Junk.WriteBuffer("no bitmap", 9);
  Junk.SetPosition(0);
  EXPECT_THROW(L.LoadFromStream(Junk), EInvalidGraphic);
  EXPECT_EQ(L.GetPixel(1, 1), clBlue);
}

TEST(Graphic, JpegKeepsItsBytesAndDecodesIntoABitmap) {
  TBitmap Source;
  PaintTwoColours(Source);
  TJPEGImage J;
  J.Assign(&Source);
  EXPECT_EQ(J.GetWidth(), 8);
  ASSERT_GT(J.Data().size(), 2u);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(J.Data()[0], 0xFF);
  EXPECT_EQ(J.Data()[1], 0xD8);

  TMemoryStream S;
  J.SaveToStream(S);
  S.SetPosition(0);
  TJPEGImage K;
  K.LoadFromStream(S);
  // Equal bytes, not just similar pixels, show that loading and saving did not encode the image
  // again.
  EXPECT_EQ(K.Data(), J.Data());

  TBitmap Decoded;
  Decoded.Assign(&K);
  EXPECT_EQ(Decoded.GetWidth(), 8);
  TColor Left = Decoded.GetPixel(1, 4);
  EXPECT_GT(GetBValue(Left), 200); // lossy, but blue stays blue
  EXPECT_LT(GetRValue(Left), 60);

  TMemoryStream Junk;
  Junk.WriteBuffer("no jpeg", 7);
  Junk.SetPosition(0);
  EXPECT_THROW(K.LoadFromStream(Junk), EInvalidGraphic);
  EXPECT_EQ(K.Data(), J.Data());
}

TEST(Graphic, PictureChoosesTheClassByExtension) {
  TBitmap Source;
  PaintTwoColours(Source);
  TPicture P;
  P.SetGraphic(&Source);
  ASSERT_TRUE(dynamic_cast<TBitmap*>(P.GetGraphic()));
  EXPECT_NE(P.GetGraphic(), &Source); // a copy
  std::string Bmp = TempPath("p.bmp"), Jpg = TempPath("p.jpg");
  P.SaveToFile(Bmp);
  TJPEGImage J;
  J.Assign(&Source);
  TPicture Q;
  Q.SetGraphic(&J);
  Q.SaveToFile(Jpg);

  TPicture L;
  L.LoadFromFile(Bmp);
  EXPECT_TRUE(dynamic_cast<TBitmap*>(L.GetGraphic()));
  EXPECT_EQ(L.GetBitmap()->GetPixel(1, 1), clBlue);
  L.LoadFromFile(Jpg);
  ASSERT_TRUE(dynamic_cast<TJPEGImage*>(L.GetGraphic()));
  // Has to come before GetBitmap, which replaces the held JPEG with a bitmap.
  EXPECT_EQ(static_cast<TJPEGImage*>(L.GetGraphic())->Data(), J.Data());
  EXPECT_EQ(L.GetBitmap()->GetWidth(), 8); // now a bitmap of the same picture

  // Neither file exists, yet the errors differ: an unknown extension is refused as a graphic,
  // while a known one gets as far as opening the file.
  EXPECT_THROW(L.LoadFromFile(TempPath("p.xyz")), EInvalidGraphic);
  EXPECT_THROW(L.LoadFromFile(TempPath("missing.bmp")), EFOpenError);
  EXPECT_EQ(L.GetWidth(), 8);

  auto Copy = CopyGraphic(&J);
  ASSERT_TRUE(dynamic_cast<TJPEGImage*>(Copy.get()));
  EXPECT_EQ(CopyGraphic(nullptr), nullptr);
  std::remove(Bmp.c_str());
  std::remove(Jpg.c_str());
}

// Any graphic draws stretched into a rectangle through the common face.
TEST(Graphic, BitmapsAndJpegsDrawStretched) {
  TBitmap Source;
  PaintTwoColours(Source); // blue left, white right
  TJPEGImage J;
  J.Assign(&Source);
  for (TGraphic* G : std::initializer_list<TGraphic*>{&Source, &J}) {
    SCOPED_TRACE(G->ClassName());
    TBitmap B(60, 40);
    B.GetCanvas()->GetBrush()->SetColor(clRed);
    B.GetCanvas()->FillRect(Rect(0, 0, 60, 40));
    // The 8 columns become 40, five pixels each, so blue meets white at x = 30. The samples at 18
    // and 42 fall in source columns 1 and 6, away from any smoothing at the edge.
    G->Draw(*B.GetCanvas(), Rect(10, 5, 50, 35));
    TColor Left = B.GetPixel(18, 20), Right = B.GetPixel(42, 20);
    EXPECT_GT(GetBValue(Left), 200);
    EXPECT_LT(GetRValue(Left), 60);
    EXPECT_GT(GetRValue(Right), 200);
    EXPECT_GT(GetBValue(Right), 200);
    // Just outside on the left, right and bottom; x = 50 and y = 35 are already beyond the
    // rectangle.
    EXPECT_EQ(B.GetPixel(9, 20), clRed);
    EXPECT_EQ(B.GetPixel(50, 20), clRed);
    EXPECT_EQ(B.GetPixel(30, 35), clRed);
  }
}
