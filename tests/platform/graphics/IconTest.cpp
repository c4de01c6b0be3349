#include "platform/graphics/Icon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "tests/support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

void Load(TGraphic& G, const std::vector<uint8_t>& Data) {
  TMemoryStream S;
  S.WriteBuffer(Data.data(), int64_t(Data.size()));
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
    B.GetCanvas()->GetBrush()->SetColor(clYellow);
    B.GetCanvas()->FillRect(Rect(0, 0, 90, 60));
    I.Draw(*B.GetCanvas(), C.Rect);
    int32_t MidY = (C.Rect.Top + C.Rect.Bottom) / 2;
    EXPECT_EQ(B.GetPixel(C.Rect.Right - C.Rect.Width() / 4, MidY), C.Right);
    EXPECT_EQ(B.GetPixel(C.Rect.Left + C.Rect.Width() / 4, MidY), C.Left);
    EXPECT_EQ(B.GetPixel(C.Rect.Right, MidY), clYellow);
    EXPECT_EQ(B.GetPixel(C.Rect.Left - 1, MidY), clYellow);
    EXPECT_EQ(B.GetPixel(C.Rect.Left + 1, C.Rect.Bottom), clYellow);
  }
}

TEST(Icon, BadDataFailsAndKeepsTheIcon) {
  TIcon I;
  Load(I, RedAndBlue);
  std::vector<uint8_t> Truncated(RedAndBlue.begin(), RedAndBlue.begin() + 200);
  std::vector<uint8_t> NoImages = IconFile({});
  TBitmap Bmp(4, 4);
  TMemoryStream BmpData;
  Bmp.SaveToStream(BmpData);
  std::vector<uint8_t> NotAnIcon(BmpData.Memory(), BmpData.Memory() + BmpData.GetSize());
  for (const std::vector<uint8_t>* Bad : {&Truncated, &NoImages, &NotAnIcon}) {
    EXPECT_THROW(Load(I, *Bad), EInvalidGraphic);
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
    std::ofstream Out(Path, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(RedAndBlue.data()), std::streamsize(RedAndBlue.size()));
  }
  TPicture P;
  P.LoadFromFile(Path);
  ASSERT_TRUE(dynamic_cast<TIcon*>(P.GetGraphic()));
  EXPECT_EQ(P.GetWidth(), 16);
  P.SaveToFile(Copy);
  std::ifstream In(Copy, std::ios::binary);
  std::vector<uint8_t> Back((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Back, RedAndBlue);
  std::remove(Path.c_str());
  std::remove(Copy.c_str());
}
