// Record bodies byte for byte, for the layouts BIFF8 fixes.
#include "excel/Ovxlsrecords.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvi {
namespace {

std::string Hex(const std::string& Bytes) {
  std::string Text;
  char Buffer[4];
  for (unsigned char C : Bytes) {
    std::snprintf(Buffer, sizeof Buffer, "%02x ", C);
    Text += Buffer;
  }
  if (!Text.empty()) Text.pop_back();
  return Text;
}

TEST(XlsRecords, XFFieldsLandInTheirBits) {
  TXFRecord XF(6, 3, 1);
  XF.SetFormatIndex(14);
  XF.SetIsWrapText(true);
  XF.SetCellPattern(1);
  XF.SetCellFgColorIndex(10);
  XF.SetBorderStyle(0, 1);
  XF.SetBorderStyle(1, 2);
  XF.SetBorderStyle(2, 5);
  XF.SetBorderStyle(3, 13);
  XF.SetBorderColorIndex(0, 8);
  XF.SetBorderColorIndex(1, 12);
  XF.SetBorderColorIndex(2, 63);
  XF.SetBorderColorIndex(3, 9);
  XF.SetBorderStyle(5, 7);
  XF.SetBorderColorIndex(5, 17);
  EXPECT_EQ(Hex(XF.SaveBody()), "06 00 0e 00 01 00 1b 00 00 fc 51 d2 88 9f 8c 44 e4 04 8a 20");
  EXPECT_EQ(XF.GetFontIndex(), 6);
  EXPECT_EQ(XF.GetFormatIndex(), 14);
  EXPECT_EQ(XF.GetHorzAlign(), 3);
  EXPECT_EQ(XF.GetVertAlign(), 1);
  EXPECT_EQ(XF.GetBorderStyle(3), 13);
  EXPECT_EQ(XF.GetBorderColorIndex(2), 63);
  EXPECT_EQ(XF.GetBorderStyle(4), 0); // only the up diagonal is drawn
  EXPECT_EQ(XF.GetBorderStyle(5), 7);
  EXPECT_EQ(XF.GetCellFgColorIndex(), 10);
  EXPECT_EQ(XF.GetCellPattern(), 1);
  const TXFMisc Misc = XF.ReadMisc();
  EXPECT_TRUE(Misc.Locked);
  EXPECT_TRUE(Misc.WrapText);
  EXPECT_FALSE(Misc.Hidden);
}

} // namespace
} // namespace orvi
