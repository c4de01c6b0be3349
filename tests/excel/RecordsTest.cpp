// Record bodies byte for byte, for the layouts BIFF8 fixes.
#include "excel/Ovxlsbiff.h"
#include "excel/Ovxlsrecords.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvi::xls {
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

// Text takes BIFF8's compressed form when every unit fits a byte (Latin-1 included),
// else UTF-16LE with surrogate pairs; a malformed sequence becomes U+FFFD. Room reused
// from a long text to a short one keeps nothing of the long one.
TEST(XlsRecords, TextEncodesCompressedOrWide) {
  const struct {
    const char* Name;
    std::string Utf8;
    bool Wide;
    uint32_t Units;
    const char* Bytes;
  } Cases[] = {
      {"ASCII", "Ab1", false, 3, "41 62 31"},
      {"Latin-1", "\u00E9\u00FF", false, 2, "e9 ff"},
      {"Chinese", "\u6587a", true, 2, "87 65 61 00"},
      {"beyond the basic plane", "\U0001F600", true, 2, "3d d8 00 de"},
      {"a stray byte", "a\xFF", true, 2, "61 00 fd ff"},
      {"a cut sequence", "\xE6\x96", true, 1, "fd ff"},
      {"an encoded surrogate", "\xED\xA0\x80", true, 1, "fd ff"},
      {"empty", "", false, 0, ""},
  };
  TBiffText Text;
  std::u16string Units;
  EncodeText(std::string(300, 'x') + "\u6587", Text, Units);
  for (const auto& Case : Cases) {
    EncodeText(Case.Utf8, Text, Units);
    EXPECT_EQ(Text.Wide, Case.Wide) << Case.Name;
    EXPECT_EQ(Text.Units, Case.Units) << Case.Name;
    EXPECT_EQ(Hex(Text.Bytes), Case.Bytes) << Case.Name;
    if (IsValidUTF8(Case.Utf8)) {
      const auto* Bytes = reinterpret_cast<const uint8_t*>(Text.Bytes.data());
      EXPECT_EQ(DecodeUnits(Bytes, Text.Units, Text.Wide), Case.Utf8) << Case.Name;
    }
  }
}

} // namespace
} // namespace orvi::xls

namespace orvi::xls {
namespace {

TEST(XlsRecords, BodiesHaveBIFF8sLayout) {
  auto Font = std::make_unique<TFontRecord>("宋体");
  Font->SetHeight(240);
  Font->SetStyle(xfsBold | xfsStrikeOut | xfsSubscript);
  Font->SetUnderline(ulSingleAccounting);
  Font->SetColorIndex(10);
  Font->SetCharset(134);
  TRowRecord Row(7, 2, 9, 460, 15);
  Row.SetCustomHeight(true);
  Row.SetHidden(true);
  TPaneRecord Pane(1, 2, 2, 1);
  TWindow2Record Window;
  Window.SetPanesAreFrozen(true);
  TCellRangesRecord Merged;
  Merged.AddRange(3, 4, 0, 2);
  const struct {
    const char* Name;
    std::string Body, Expected;
  } Cases[] = {
      {"FONT", Font->SaveBody(), "f0 00 09 00 0a 00 bc 02 02 00 21 00 86 00 02 01 8b 5b 53 4f"},
      {"ROW (last column + 1)", Row.SaveBody(), "07 00 02 00 0a 00 cc 01 00 00 00 00 60 01 0f 00"},
      {"DIMENSIONS (last + 1)", TDimensionsRecord(1, 99, 2, 255).SaveBody(),
       "01 00 00 00 64 00 00 00 02 00 00 01 00 00"},
      {"empty DIMENSIONS", TDimensionsRecord::MakeEmpty()->SaveBody(),
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"PANE", Pane.SaveBody(), "01 00 02 00 02 00 01 00 00 00"},
      {"WINDOW2 frozen", Window.SaveBody(),
       "be 07 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
      {"MERGEDCELLS", Merged.SaveBody(), "01 00 03 00 04 00 00 00 02 00"},
      {"FORMAT", TFormatRecord(164, "0.0\"￥\"").SaveBody(),
       "a4 00 06 00 01 30 00 2e 00 30 00 22 00 e5 ff 22 00"},
      {"LABELSST", TLabelRecord(1, 2, 17, "x").SaveSstBody(5), "01 00 02 00 11 00 05 00 00 00"},
      {"RK, exact", TRKRecord(0, 1, 15, 1.5).SaveBody(), "00 00 01 00 0f 00 00 00 f8 3f"},
      {"RK that would lose digits: NUMBER", TRKRecord(0, 0, 15, 0.123456789).SaveBody(),
       "00 00 00 00 0f 00 5f 63 39 37 dd 9a bf 3f"},
      {"BOOLERR", TBoolErrRecord(2, 3, 15, true).SaveBody(), "02 00 03 00 0f 00 01 00"},
      {"STYLE", TStyleRecord(0xFF038013u).SaveBody(), "13 80 03 ff"},
  };
  for (const auto& Case : Cases) EXPECT_EQ(Hex(Case.Body), Case.Expected) << Case.Name;
}

// RK holds a number only when it gives it back exactly; otherwise the record goes out
// as NUMBER, whatever kind of number record it was made as.
TEST(XlsRecords, RKOnlyWhenExact) {
  const struct {
    double Value;
    bool Rk;
  } Cases[] = {{0, true},          {1.5, true},           {-123456, true},
               {536870911, true},  {536870912, true},     {0.01, true},
               {1234567.89, true}, {0.1, true},           {0.123456789, false},
               {45000.5, true},    {45000.123456, false}, {1e300, false},
               {-5368709.12, true}};
  for (const auto& Case : Cases) {
    uint32_t RK = 0;
    const bool Exact = EncodeRK(Case.Value, RK);
    EXPECT_EQ(Exact, Case.Rk) << Case.Value;
    if (Exact) {
      EXPECT_EQ(DecodeRK(RK), Case.Value) << Case.Value;
    }
    TRKRecord Record(0, 0, 15, Case.Value);
    EXPECT_EQ(Record.GetId(), Case.Rk ? XlsId::Rk : XlsId::Number) << Case.Value;
  }
}

// Values given to records of another kind convert as a user expects, or are refused
// with a clear error, so the caller puts a record of the value's kind in their place.
TEST(XlsRecords, SetValueConvertsOrRefuses) {
  TRKRecord Number(0, 0, 15, 1);
  Number.SetValue(Variant(true));
  EXPECT_EQ(Number.GetValue(), Variant(1.0));
  Number.SetValue(Variant(" 12.5 "));
  EXPECT_EQ(Number.GetValue(), Variant(12.5));
  Number.SetValue(Variant(0.123456789));
  EXPECT_EQ(Number.GetId(), XlsId::Number);
  EXPECT_THROW(Number.SetValue(Variant("abc")), EOvXlsError);
  TLabelRecord Label(0, 0, 15, "");
  Label.SetValue(Variant("007"));
  EXPECT_EQ(Label.GetValue(), Variant("007")); // number text stays text
  Label.SetValue(Variant(0.25));
  EXPECT_EQ(Label.GetValue(), Variant("0.25"));
  TBoolErrRecord Bool(0, 0, 15, false);
  Bool.SetValue(Variant("true"));
  EXPECT_EQ(Bool.GetValue(), Variant(true));
  EXPECT_EQ(TBoolErrRecord::MakeError(0, 0, 15, 0x2A)->GetValue(), Variant::Null());
  EXPECT_THROW(TBlankRecord(0, 0, 15).SetValue(Variant(1)), EOvXlsError);
  EXPECT_EQ(MakeCellRecord(0, 0, 15, Variant("t"))->GetId(), XlsId::LabelSst);
  EXPECT_EQ(MakeCellRecord(0, 0, 15, Variant(false))->GetId(), XlsId::BoolErr);
}

// The palette: exact colours first, then free slots (the palette becomes custom), then
// the nearest colour once every slot is taken.
TEST(XlsRecords, PaletteTakesFreeSlotsThenTheNearest) {
  TPaletteRecord Palette;
  EXPECT_EQ(Palette.GetColorIndex(0x000000), 8);
  EXPECT_EQ(Palette.GetColorIndex(0x0000FF), 10); // red, 0x00BBGGRR
  EXPECT_FALSE(Palette.GetIsCustom());
  const uint16_t Slot = Palette.GetColorIndex(0x010203);
  EXPECT_GE(Slot, 16);
  EXPECT_EQ(Palette.GetColor(Slot), 0x010203u);
  EXPECT_TRUE(Palette.GetIsCustom());
  EXPECT_EQ(Palette.GetColorIndex(0x010203), Slot);
  for (uint32_t I = 1; I < 60; ++I) Palette.GetColorIndex(0x100000 + I * 0x10);
  // Every slot is taken: the nearest.
  EXPECT_EQ(Palette.GetColorIndex(0x010204), Slot);
  EXPECT_EQ(Palette.GetColor(64), 0x000000u);
  EXPECT_EQ(Palette.GetColor(65), 0xFFFFFFu);
  EXPECT_EQ(Palette.GetColor(0x7FFF), 0x000000u);
}

} // namespace
} // namespace orvi::xls
