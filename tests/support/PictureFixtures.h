// Picture files written by hand for the tests: Windows metafiles (with and without the
// placeable header), an enhanced metafile and icon files, each of a known picture.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

namespace orvi::test {

// Hand-written metafiles of a W x H picture: white all over, with a solid Colour
// rectangle (left, top, right, bottom) and no outline.
constexpr int32_t W = 100, H = 50;
constexpr TRect Box = Rect(10, 10, 60, 40);

inline void Put16(std::vector<uint8_t>& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
inline void Put32(std::vector<uint8_t>& B, uint32_t V) {
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

inline std::vector<uint8_t> Wmf(TColor Colour, bool Placeable) {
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
inline std::vector<uint8_t> TextWmf() {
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

inline std::vector<uint8_t> Emf(TColor Colour) {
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

// One square image of an icon file: 32 bits a pixel, Colour everywhere except the left
// half when that is transparent.
struct TIconImage {
  int32_t Size;
  TColor Colour;
  bool LeftHalfTransparent = false;
};

// The image as an icon directory stores it: a bitmap header of twice the height, the
// colour rows and the transparency mask rows, both bottom-up.
inline std::vector<uint8_t> IconBitmap(const TIconImage& I) {
  std::vector<uint8_t> B;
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
      B.push_back(GetBValue(I.Colour));
      B.push_back(GetGValue(I.Colour));
      B.push_back(GetRValue(I.Colour));
      B.push_back(Clear ? 0 : 255);
    }
  for (int32_t Y = 0; Y < I.Size; ++Y) {
    std::vector<uint8_t> Row(MaskRow, 0);
    if (I.LeftHalfTransparent)
      for (int32_t X = 0; X < I.Size / 2; ++X) Row[X / 8] |= uint8_t(0x80 >> (X % 8));
    B.insert(B.end(), Row.begin(), Row.end());
  }
  return B;
}

inline std::vector<uint8_t> IconFile(const std::vector<TIconImage>& Images) {
  std::vector<uint8_t> File;
  Put16(File, 0);
  Put16(File, 1); // an icon, not a cursor
  Put16(File, uint32_t(Images.size()));
  std::vector<std::vector<uint8_t>> Bitmaps;
  for (const TIconImage& I : Images) Bitmaps.push_back(IconBitmap(I));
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
  for (const std::vector<uint8_t>& B : Bitmaps) File.insert(File.end(), B.begin(), B.end());
  return File;
}

} // namespace orvi::test
