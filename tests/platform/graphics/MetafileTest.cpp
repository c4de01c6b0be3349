#include "platform/graphics/Metafile.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/graphics/Picture.h"
#include "tests/support/Poppler.h"

#include <QPdfWriter>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvi;

namespace {
// Hand-written metafiles of a W x H picture: white all over, with a solid Colour
// rectangle (left, top, right, bottom) and no outline.
constexpr int32_t W = 100, H = 50;
constexpr TRect Box = Rect(10, 10, 60, 40);

void Put16(std::vector<uint8_t>& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

std::vector<uint8_t> Wmf(TColor Colour, bool Placeable) {
  std::vector<uint8_t> Records;
  auto Record = [&](uint16_t Function, std::vector<uint16_t> Params) {
    Put32(Records, 3 + uint32_t(Params.size())); // size in words
    Put16(Records, Function);
    for (uint16_t P : Params) Put16(Records, P);
  };
  auto Brush = [&](TColor C) {
    return std::vector<uint16_t>{0, uint16_t(C & 0xFFFF), uint16_t(C >> 16), 0};
  };
  Record(0x0103, {8});             // SETMAPMODE anisotropic
  Record(0x020B, {0, 0});          // SETWINDOWORG y, x
  Record(0x020C, {H, W});          // SETWINDOWEXT y, x
  Record(0x02FA, {5, 0, 0, 0, 0}); // CREATEPENINDIRECT null pen: object 0
  Record(0x012D, {0});             // SELECTOBJECT
  Record(0x02FC, Brush(clWhite));  // CREATEBRUSHINDIRECT solid: object 1
  Record(0x012D, {1});
  Record(0x041B, {H, W, 0, 0});  // RECTANGLE bottom, right, top, left
  Record(0x01F0, {1});           // DELETEOBJECT
  Record(0x02FC, Brush(Colour)); // object 1 again
  Record(0x012D, {1});
  Record(0x041B,
         {uint16_t(Box.Bottom), uint16_t(Box.Right), uint16_t(Box.Top), uint16_t(Box.Left)});
  Record(0x0000, {}); // EOF
  std::vector<uint8_t> File;
  if (Placeable) {
    Put32(File, 0x9AC6CDD7);
    Put16(File, 0);
    for (uint32_t V : {0, 0, W, H}) Put16(File, V); // bounds in logical units
    Put16(File, 96);                                // logical units per inch
    Put32(File, 0);
    uint16_t Sum = 0;
    for (size_t I = 0; I < File.size(); I += 2) Sum ^= uint16_t(File[I] | File[I + 1] << 8);
    Put16(File, Sum);
  }
  Put16(File, 1); // in memory
  Put16(File, 9); // header words
  Put16(File, 0x0300);
  Put32(File, uint32_t(9 + Records.size() / 2));
  Put16(File, 2); // objects
  Put32(File, 8); // largest record
  Put16(File, 0);
  File.insert(File.end(), Records.begin(), Records.end());
  return File;
}

// A WMF without the placeable header that writes "Hello" in a font and nothing else.
std::vector<uint8_t> TextWmf() {
  std::vector<uint8_t> Records;
  auto Record = [&](uint16_t Function, std::vector<uint16_t> Params) {
    Put32(Records, 3 + uint32_t(Params.size()));
    Put16(Records, Function);
    for (uint16_t P : Params) Put16(Records, P);
  };
  Record(0x0103, {8});
  Record(0x020B, {0, 0});
  Record(0x020C, {H, W});
  // CREATEFONTINDIRECT: 16 units high, normal weight, face "Arial".
  Record(0x02FB, {uint16_t(-16), 0, 0, 0, 400, 0, 0, 0, 0, 'A' | 'r' << 8, 'i' | 'a' << 8, 'l', 0});
  Record(0x012D, {0});
  Record(0x0521, {5, 'H' | 'e' << 8, 'l' | 'l' << 8, 'o', 20, 10}); // TEXTOUT at (10, 20)
  Record(0x0000, {});
  std::vector<uint8_t> File;
  for (uint32_t V : {1, 9, 0x0300}) Put16(File, V);
  Put32(File, uint32_t(9 + Records.size() / 2));
  Put16(File, 1);
  Put32(File, 16);
  Put16(File, 0);
  File.insert(File.end(), Records.begin(), Records.end());
  return File;
}

std::vector<uint8_t> Emf(TColor Colour) {
  std::vector<uint8_t> Records;
  uint32_t Count = 1; // the header
  auto Record = [&](uint32_t Type, std::vector<uint32_t> Params) {
    Put32(Records, Type);
    Put32(Records, 8 + 4 * uint32_t(Params.size()));
    for (uint32_t P : Params) Put32(Records, P);
    ++Count;
  };
  Record(37, {0x80000008});                 // SELECTOBJECT the stock null pen
  Record(39, {1, 0, uint32_t(clWhite), 0}); // CREATEBRUSHINDIRECT: object 1
  Record(37, {1});
  Record(43, {0, 0, W, H}); // RECTANGLE
  Record(40, {1});          // DELETEOBJECT
  Record(39, {1, 0, uint32_t(Colour), 0});
  Record(37, {1});
  Record(43, {uint32_t(Box.Left), uint32_t(Box.Top), uint32_t(Box.Right), uint32_t(Box.Bottom)});
  Record(14, {0, 16, 20}); // EOF
  std::vector<uint8_t> File;
  Put32(File, 1);                                                         // EMR_HEADER
  Put32(File, 88);                                                        // its size
  for (uint32_t V : {0, 0, W - 1, H - 1}) Put32(File, V);                 // bounds, pixels
  for (uint32_t V : {0, 0, W * 2540 / 96, H * 2540 / 96}) Put32(File, V); // frame, 0.01 mm
  Put32(File, 0x464D4520);                                                // " EMF"
  Put32(File, 0x10000);
  Put32(File, uint32_t(88 + Records.size()));
  Put32(File, Count);
  Put16(File, 2); // handles
  Put16(File, 0);
  for (int K = 0; K < 3; ++K) Put32(File, 0);             // no description, no palette
  for (uint32_t V : {960, 960, 254, 254}) Put32(File, V); // the reference device: 96 dpi
  File.insert(File.end(), Records.begin(), Records.end());
  return File;
}

void Load(TGraphic& G, const std::vector<uint8_t>& Data) {
  TMemoryStream S;
  if (!Data.empty()) S.WriteBuffer(Data.data(), int64_t(Data.size()));
  S.SetPosition(0);
  G.LoadFromStream(S);
}

std::vector<uint8_t> Saved(TGraphic& G) {
  TMemoryStream S;
  G.SaveToStream(S);
  return std::vector<uint8_t>(S.Memory(), S.Memory() + S.GetSize());
}

// The metafile drawn at Scale into a yellow bitmap, its rectangle at (8, 6).
struct TDrawn {
  TBitmap Bitmap;
  TRect Target;
};
std::unique_ptr<TDrawn> DrawAt(TMetafile& M, int32_t Scale) {
  auto D = std::make_unique<TDrawn>();
  D->Target = Bounds(8, 6, W * Scale, H * Scale);
  D->Bitmap.SetSize(W * Scale + 16, H * Scale + 12);
  TCanvas* C = D->Bitmap.GetCanvas();
  C->GetBrush()->SetColor(clYellow);
  C->FillRect(Rect(0, 0, D->Bitmap.GetWidth(), D->Bitmap.GetHeight()));
  M.Draw(*C, D->Target);
  return D;
}

// The pixel at picture point (X, Y).
TColor PictureAt(TDrawn& D, int32_t Scale, int32_t X, int32_t Y) {
  return D.Bitmap.GetPixel(D.Target.Left + X * Scale, D.Target.Top + Y * Scale);
}
} // namespace

// Each kind of metafile keeps its bytes and draws its rectangle in its colour at its
// place, at the screen's size and scaled up, and nothing outside the target rectangle.
TEST(Metafile, EachKindKeepsItsBytesAndDrawsItsRecords) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
    bool Enhanced;
  };
  const std::vector<TCase> Cases = {
      {"placeable WMF", Wmf(clRed, true), false},
      {"plain WMF", Wmf(clRed, false), false},
      {"EMF", Emf(clRed), true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMetafile M;
    Load(M, C.Data);
    EXPECT_EQ(M.GetEnhanced(), C.Enhanced);
    EXPECT_EQ(Saved(M), C.Data);
    if (std::string(C.Name) != "plain WMF") { // without a frame the converter guesses
      EXPECT_EQ(M.GetWidth(), W);
      EXPECT_EQ(M.GetHeight(), H);
    }
    for (int32_t Scale : {1, 3}) {
      SCOPED_TRACE("scale " + std::to_string(Scale));
      auto D = DrawAt(M, Scale);
      EXPECT_EQ(PictureAt(*D, Scale, 35, 25), clRed);   // the rectangle's middle
      EXPECT_EQ(PictureAt(*D, Scale, 14, 14), clRed);   // near its top-left corner
      EXPECT_EQ(PictureAt(*D, Scale, 56, 36), clRed);   // near its bottom-right corner
      EXPECT_EQ(PictureAt(*D, Scale, 80, 25), clWhite); // beside it
      EXPECT_EQ(PictureAt(*D, Scale, 35, 45), clWhite); // below it
      EXPECT_EQ(PictureAt(*D, Scale, 5, 5), clWhite);   // above and left of it
      EXPECT_EQ(D->Bitmap.GetPixel(D->Target.Left - 1, 20), clYellow);
      EXPECT_EQ(D->Bitmap.GetPixel(D->Target.Right, 20), clYellow);
      EXPECT_EQ(D->Bitmap.GetPixel(30, D->Target.Bottom), clYellow);
    }
  }
}

// A file that only writes text has no size of its own; it still converts and draws.
TEST(Metafile, TextWithoutAFrameDraws) {
  TMetafile M;
  Load(M, TextWmf());
  EXPECT_GT(M.GetWidth(), 0);
  EXPECT_GT(M.GetHeight(), 0);
  auto D = DrawAt(M, 1);
  int32_t Dark = 0, Outside = 0;
  for (int32_t Y = 0; Y < D->Bitmap.GetHeight(); ++Y)
    for (int32_t X = 0; X < D->Bitmap.GetWidth(); ++X) {
      TColor P = D->Bitmap.GetPixel(X, Y);
      if (!D->Target.Contains(TPoint(X, Y)))
        Outside += P != clYellow;
      else
        Dark += GetRValue(P) < 100 && GetGValue(P) < 100;
    }
  EXPECT_GT(Dark, 20); // the letters, in black
  EXPECT_EQ(Outside, 0);
}

// A malformed file fails with the metafile error and changes nothing.
TEST(Metafile, MalformedDataFailsAndKeepsThePicture) {
  std::vector<uint8_t> Good = Emf(clBlue);
  auto Cut = [](std::vector<uint8_t> D, size_t Keep) {
    D.resize(Keep);
    return D;
  };
  auto Patched32 = [](std::vector<uint8_t> D, size_t At, uint32_t V) {
    for (int K = 0; K < 4; ++K) D[At + K] = uint8_t(V >> (8 * K));
    return D;
  };
  std::vector<uint8_t> Wmf0 = Wmf(clRed, false);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> Bad = {
      {"empty", {}},
      {"junk", {'n', 'o', ' ', 'm', 'e', 't', 'a', 'f', 'i', 'l', 'e',
                ' ', 'h', 'e', 'r', 'e', '.', '.', '.', '.', '.', '.'}},
      {"WMF without its end", Cut(Wmf0, Wmf0.size() - 6)},
      {"WMF cut inside a record", Cut(Wmf0, Wmf0.size() - 10)},
      {"WMF record longer than the file", Patched32(Wmf0, 18, 0x7FFFFFFF)},
      {"WMF record of no size", Patched32(Wmf0, 18, 0)},
      {"EMF without its end", Cut(Good, Good.size() - 20)},
      {"EMF record longer than the file", Patched32(Good, 88 + 4, 0x10000)},
      {"EMF record of an odd size", Patched32(Good, 88 + 4, 13)},
      {"EMF with an empty frame", Patched32(Good, 32, 0)},
      {"EMF description beyond its header", Patched32(Good, 64, 103)},
  };
  TMetafile M;
  Load(M, Good);
  for (const auto& [Name, Data] : Bad) {
    SCOPED_TRACE(Name);
    EXPECT_THROW(Load(M, Data), EInvalidGraphic);
    EXPECT_EQ(Saved(M), Good);
    EXPECT_TRUE(M.GetEnhanced());
    EXPECT_EQ(M.GetWidth(), W);
  }
  auto D = DrawAt(M, 1);
  EXPECT_EQ(PictureAt(*D, 1, 35, 25), clBlue);

  TMetafile Empty;
  EXPECT_THROW(Load(Empty, Bad[1].second), EInvalidGraphic);
  EXPECT_TRUE(Empty.Empty());
  auto Nothing = DrawAt(Empty, 1);
  EXPECT_EQ(PictureAt(*Nothing, 1, 35, 25), clYellow);
}

TEST(Metafile, PicturesLoadAndSaveMetafilesByExtensionAndMakeBitmaps) {
  for (const auto& [Ext, Data] :
       {std::pair<std::string, std::vector<uint8_t>>{".wmf", Wmf(clBlue, true)},
        {".emf", Emf(clBlue)}}) {
    SCOPED_TRACE(Ext);
    auto Dir = std::filesystem::temp_directory_path();
    std::string Path = (Dir / ("orvi_metafile" + Ext)).string();
    std::string Copy = (Dir / ("orvi_metafile_copy" + Ext)).string();
    {
      std::ofstream Out(Path, std::ios::binary);
      Out.write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
    }
    TPicture P;
    P.LoadFromFile(Path);
    ASSERT_TRUE(dynamic_cast<TMetafile*>(P.GetGraphic()));
    P.SaveToFile(Copy);
    std::ifstream In(Copy, std::ios::binary);
    std::vector<uint8_t> Back((std::istreambuf_iterator<char>(In)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(Back, Data);

    TBitmap* B = P.GetBitmap(); // the picture's pixels at its own size
    EXPECT_EQ(B->GetWidth(), W);
    EXPECT_EQ(B->GetPixel(35, 25), clBlue);
    EXPECT_EQ(B->GetPixel(80, 25), clWhite);
    std::remove(Path.c_str());
    std::remove(Copy.c_str());
  }
}

// On a printer (a PDF writer at 600 dpi) the picture is drawn at the paper's resolution
// into its rectangle: poppler finds the rectangle's colour where the records put it.
TEST(Metafile, PrintersGetThePicture) {
  std::filesystem::path File = std::filesystem::temp_directory_path() /
                               ("orvi-metafile-" + std::to_string(::getpid()) + ".pdf");
  TMetafile Placeable, Enhanced;
  Load(Placeable, Wmf(clRed, true));
  Load(Enhanced, Emf(clBlue));
  const int32_t Scale = 6; // the picture at about its size on paper
  const TRect First = Bounds(600, 600, W * Scale, H * Scale);
  const TRect Second = Bounds(600, 1200, W * Scale, H * Scale);
  {
    QPdfWriter Writer(QString::fromStdString(File.string()));
    Writer.setResolution(600);
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0)); // device pixels from the page's corner
    TCanvas C;
    AttachCanvasToDevice(C, &Writer);
    Placeable.Draw(C, First);
    Enhanced.Draw(C, Second);
    AttachCanvasToDevice(C, nullptr);
  }
  const int Dpi = 100, Step = 600 / Dpi;
  QImage Page = test::PdfPage(File, 1, Dpi);
  std::filesystem::remove(File);
  ASSERT_FALSE(Page.isNull());
  auto At = [&](const TRect& R, int32_t X, int32_t Y) {
    return FromQtColor(Page.pixelColor((R.Left + X * Scale) / Step, (R.Top + Y * Scale) / Step));
  };
  EXPECT_EQ(At(First, 35, 25), clRed);
  EXPECT_EQ(At(First, 80, 25), clWhite);
  EXPECT_EQ(At(Second, 35, 25), clBlue);
  EXPECT_EQ(At(Second, 35, 45), clWhite);
  EXPECT_EQ(At(Second, 35, 65), clWhite); // below the picture: the page
}
