/*
 * Builds icon files byte by byte in memory and checks how TIcon loads, reports, draws, rejects and
 * saves them. IconFile writes the directory and appends what IconBitmap makes for each image; Load
 * and Saved pass bytes through a TMemoryStream, so a test can compare what comes out with what
 * went in. The tests share RedAndBlue, an opaque red 16 image followed by a blue 32 image with a
 * clear left half. Size and colour differ together, so one pixel tells which image was drawn.
 */
#include "platform/graphics/Icon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// One square image of an icon file: 32 bits a pixel, Colour everywhere except the left
// half when that is transparent.
struct TIconImage {
  int32_t Size;
  TColor Colour;
  bool LeftHalfTransparent = false;
};

// Low byte first whatever the host's byte order, and bits above 16 are dropped: 0x1234 is stored
// as 34 12.
void Put16(std::vector<uint8_t>& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

// The image as an icon directory stores it: a bitmap header of twice the height, the
// colour rows and the transparency mask rows, both bottom-up.
std::vector<uint8_t> IconBitmap(const TIconImage& I) {
  std::vector<uint8_t> B;
  // The mask has one bit a pixel and its rows are padded to four bytes: 16 pixels give 47 / 32 * 4
  // = 4 bytes, 33 would give 8.
  int32_t MaskRow = (I.Size + 31) / 32 * 4;
  Put32(B, 40);
  Put32(B, I.Size);
  Put32(B, 2 * I.Size);
  Put16(B, 1);
  Put16(B, 32);
  Put32(B, 0);
  Put32(B, I.Size * I.Size * 4 + MaskRow * I.Size);
  for (int K = 0; K < 4; ++K) Put32(B, 0);
  for (int32_t Y = 0; Y < I.Size; ++Y)
    for (int32_t X = 0; X < I.Size; ++X) {
      bool Clear = I.LeftHalfTransparent && X < I.Size / 2;
      // Stored as blue, green, red, alpha. Clear pixels keep their colour, so a drawing that
      // ignored transparency would show blue on the left.
      B.push_back(GetBValue(I.Colour));
      B.push_back(GetGValue(I.Colour));
      B.push_back(GetRValue(I.Colour));
      B.push_back(Clear ? 0 : 255);
    }
  for (int32_t Y = 0; Y < I.Size; ++Y) {
    std::vector<uint8_t> Row(MaskRow, 0);
    // A set mask bit means transparent, and the leftmost pixel is the highest bit. At size 32 the
    // first two bytes of the row become 0xFF and the other two stay 0.
    if (I.LeftHalfTransparent)
      for (int32_t X = 0; X < I.Size / 2; ++X) Row[X / 8] |= uint8_t(0x80 >> (X % 8));
    B.insert(B.end(), Row.begin(), Row.end());
  }
  return B;
}

std::vector<uint8_t> IconFile(const std::vector<TIconImage>& Images) {
  std::vector<uint8_t> File;
  Put16(File, 0);
  Put16(File, 1); // an icon, not a cursor
  Put16(File, uint32_t(Images.size()));
  std::vector<std::vector<uint8_t>> Bitmaps;
  for (const TIconImage& I : Images) Bitmaps.push_back(IconBitmap(I));
  // Bitmaps start after the 6-byte header and one 16-byte entry an image. For RedAndBlue that is
  // 38; the first bitmap takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1166.
  uint32_t Offset = 6 + 16 * uint32_t(Images.size());
  for (size_t K = 0; K < Images.size(); ++K) {
    File.push_back(uint8_t(Images[K].Size % 256)); // 0 means 256
    File.push_back(uint8_t(Images[K].Size % 256));
    File.push_back(0); // no palette
    File.push_back(0);
    Put16(File, 1);
    Put16(File, 32);
    Put32(File, uint32_t(Bitmaps[K].size()));
    Put32(File, Offset);
    Offset += uint32_t(Bitmaps[K].size());
  }
  // Must follow the order of the entries, whose offsets were summed that way.
  for (const std::vector<uint8_t>& B : Bitmaps) File.insert(File.end(), B.begin(), B.end());
  return File;
}

void Load(TGraphic& G, const std::vector<uint8_t>& Data) {
  TMemoryStream S;
  S.WriteBuffer(Data.data(), int64_t(Data.size()));
  // Writing leaves the position at the end, where a load would find nothing to read.
  S.SetPosition(0);
  G.LoadFromStream(S);
}

std::vector<uint8_t> Saved(TGraphic& G) {
  TMemoryStream S;
  G.SaveToStream(S);
  return std::vector<uint8_t>(S.Memory(), S.Memory() + S.GetSize());
}

const std::vector<uint8_t> RedAndBlue = IconFile({{16, clRed}, {32, clBlue, true}});
} // namespace

TEST(Icon, KeepsItsBytesAndKnowsItsImages) {
  TIcon I;
  Load(I, RedAndBlue);
  EXPECT_EQ(I.GetWidth(), 16); // the first image's size
  EXPECT_EQ(I.GetHeight(), 16);
  // Stops the test here on a wrong count, as the next line indexes the second image.
  ASSERT_EQ(I.ImageSizes().size(), 2u);
  EXPECT_EQ(I.ImageSizes()[1].cx, 32);
  EXPECT_EQ(Saved(I), RedAndBlue);

  auto Copy = CopyGraphic(&I);
  ASSERT_TRUE(dynamic_cast<TIcon*>(Copy.get()));
  EXPECT_EQ(Saved(*Copy), RedAndBlue);

  TBitmap B;
  B.Assign(&I); // the first image, on white
  EXPECT_EQ(B.GetWidth(), 16);
  EXPECT_EQ(B.GetPixel(3, 3), clRed);
}

// Drawing scales the image that suits the rectangle, blends its transparent pixels, and
// stays inside the rectangle.
TEST(Icon, DrawsTheBestImageScaledAndBlended) {
  TIcon I;
  Load(I, RedAndBlue);
  struct TCase {
    TRect Rect;
    TColor Right; // at the middle of the right half
    TColor Left;  // at the middle of the left half
  };
  const std::vector<TCase> Cases = {
      {Bounds(10, 10, 8, 8), clRed, clRed},       // the 16 image covers it
      {Bounds(10, 10, 16, 16), clRed, clRed},     // exactly
      {Bounds(10, 10, 24, 24), clBlue, clYellow}, // only the 32 image covers it
      {Bounds(10, 10, 64, 40), clBlue, clYellow}, // none does: the largest, stretched
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Rect.Width()) + "x" + std::to_string(C.Rect.Height()));
    TBitmap B(90, 60);
    // Yellow is neither icon colour, so it shows both through clear pixels and wherever drawing
    // must not reach.
    B.GetCanvas()->GetBrush()->SetColor(clYellow);
    B.GetCanvas()->FillRect(Rect(0, 0, 90, 60));
    I.Draw(*B.GetCanvas(), C.Rect);
    int32_t MidY = (C.Rect.Top + C.Rect.Bottom) / 2;
    // A quarter of the width in from each side is the middle of a half: for 24x24 at 10, Right is
    // 34 and the samples are x = 28 and x = 16.
    EXPECT_EQ(B.GetPixel(C.Rect.Right - C.Rect.Width() / 4, MidY), C.Right);
    EXPECT_EQ(B.GetPixel(C.Rect.Left + C.Rect.Width() / 4, MidY), C.Left);
    // Right and Bottom are exclusive, so these are the first pixels outside.
    EXPECT_EQ(B.GetPixel(C.Rect.Right, MidY), clYellow);
    EXPECT_EQ(B.GetPixel(C.Rect.Left - 1, MidY), clYellow);
    EXPECT_EQ(B.GetPixel(C.Rect.Left + 1, C.Rect.Bottom), clYellow);
  }
}

TEST(Icon, BadDataFailsAndKeepsTheIcon) {
  TIcon I;
  Load(I, RedAndBlue);
  // 200 bytes hold the whole 38-byte directory but only part of the first bitmap, so the entries
  // point past the end.
  std::vector<uint8_t> Truncated(RedAndBlue.begin(), RedAndBlue.begin() + 200);
  std::vector<uint8_t> NoImages = IconFile({});
  TBitmap Bmp(4, 4);
  TMemoryStream BmpData;
  Bmp.SaveToStream(BmpData);
  std::vector<uint8_t> NotAnIcon(BmpData.Memory(), BmpData.Memory() + BmpData.GetSize());
  for (const std::vector<uint8_t>* Bad : {&Truncated, &NoImages, &NotAnIcon}) {
    EXPECT_THROW(Load(I, *Bad), EInvalidGraphic);
    // A failed load must leave the earlier icon whole, bytes and image list alike.
    EXPECT_EQ(Saved(I), RedAndBlue);
    EXPECT_EQ(I.ImageSizes().size(), 2u);
  }
  TIcon Empty;
  EXPECT_THROW(Load(Empty, NotAnIcon), EInvalidGraphic);
  EXPECT_TRUE(Empty.Empty());
  TBitmap Canvas(8, 8);
  Empty.Draw(*Canvas.GetCanvas(), Bounds(0, 0, 8, 8)); // nothing to draw
  EXPECT_EQ(Canvas.GetPixel(4, 4), clWhite);
}

TEST(Icon, PicturesLoadAndSaveIconFilesByExtension) {
  std::string Path = (std::filesystem::temp_directory_path() / "orvi_icon_test.ico").string();
  std::string Copy = (std::filesystem::temp_directory_path() / "orvi_icon_copy.ico").string();
  {
    // The inner scope closes the stream, so the bytes are on disk before the picture reads them.
    std::ofstream Out(Path, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(RedAndBlue.data()), std::streamsize(RedAndBlue.size()));
  }
  TPicture P;
  P.LoadFromFile(Path);
  ASSERT_TRUE(dynamic_cast<TIcon*>(P.GetGraphic()));
  EXPECT_EQ(P.GetWidth(), 16);
  P.SaveToFile(Copy);
  std::ifstream In(Copy, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> Back((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Back, RedAndBlue);
  std::remove(Path.c_str());
  std::remove(Copy.c_str());
}
