// Workbooks built for the package's tests, the bytes of our stream, and its
// compound-document file.
#pragma once

#include "excel/Ovxlsclasses.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvi::test {

// The globals a workbook needs before it holds cells: four fonts (0..3),
// fifteen style XFs, the default cell XF 15 and the Normal style.
inline void AddMinimalGlobals(xls::TWorkbook& Book) {
  xls::TWorkbookGlobals& G = Book.GetGlobals();
  for (int I = 0; I < 4; ++I) {
    auto Font = std::make_unique<xls::TFontRecord>("Arial");
    Font->SetHeight(200);
    G.GetFonts().Add(std::move(Font));
  }
  for (int I = 0; I < 16; ++I) {
    const uint8_t Body[20] = {0,
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(I < 15 ? 0xF5 : 0x01),
                              static_cast<uint8_t>(I < 15 ? 0xFF : 0x00),
                              0x20,
                              0,
                              0,
                              static_cast<uint8_t>(I < 15 ? 0xF4 : 0),
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0xC0,
                              0x20};
    auto XF = std::make_unique<xls::TXFRecord>(0, 0, 0);
    XF->SetBody(Body);
    G.GetXFs().Add(std::move(XF));
  }
  G.GetStyles().Add(std::make_unique<xls::TStyleRecord>(0xFF008000u));
}

inline std::string SaveBytes(xls::TWorkbook& Book) {
  TStringStream S;
  Book.SaveToStream(S);
  return S.DataString();
}

inline void LoadBytes(xls::TWorkbook& Book, const std::string& Bytes) {
  TStringStream S(Bytes);
  Book.LoadFromStream(S);
}

// A formatted cell XF: font, alignment, fill, borders.
inline uint16_t AddXF(xls::TWorkbook& Book, uint16_t Font, uint8_t Horz, uint8_t Vert,
                      const std::function<void(xls::TXFRecord&)>& Set = {}) {
  auto XF = std::make_unique<xls::TXFRecord>(Font, Horz, Vert);
  if (Set) Set(*XF);
  return static_cast<uint16_t>(Book.GetGlobals().GetXFs().AddIndexed(std::move(XF)));
}

// Two sheets using every record kind the package writes: formatted cells of each
// kind, a custom colour, merges, widths, heights, hidden rows and columns, frozen panes,
// a Chinese sheet name, the 1904 date mode, and (on the second sheet) a long UTF-16
// string and thousands of short ones that overflow the first SST record. Returns the
// long string (cell 0, 0 of the second sheet).
inline std::string BuildRichWorkbook(xls::TWorkbook& Book) {
  AddMinimalGlobals(Book);
  xls::TWorkbookGlobals& G = Book.GetGlobals();
  G.SetDate1904(true);
  xls::TPaletteRecord& Palette = G.GetPalette();

  auto Bold = std::make_unique<xls::TFontRecord>("宋体");
  Bold->SetHeight(240);
  Bold->SetStyle(xls::xfsBold | xls::xfsItalic);
  Bold->SetUnderline(xls::ulDouble);
  Bold->SetColorIndex(Palette.GetColorIndex(0x0000FF)); // red as 0x00BBGGRR
  Bold->SetCharset(134);
  const auto BoldIndex = static_cast<uint16_t>(G.GetFonts().AddIndexed(std::move(Bold)));
  EXPECT_EQ(BoldIndex, 5);                                 // the fifth font: BIFF8 has no font 4
  const uint16_t Custom = Palette.GetColorIndex(0x563412); // not in the palette: a free slot
  EXPECT_TRUE(Palette.GetIsCustom());

  const uint16_t Formatted = AddXF(Book, BoldIndex, 2, 1, [&](xls::TXFRecord& XF) {
    XF.SetIsWrapText(true);
    XF.SetCellPattern(1);
    XF.SetCellFgColorIndex(Custom);
    XF.SetBorderStyle(0, 1);
    XF.SetBorderStyle(1, 2);
    XF.SetBorderStyle(2, 6);
    XF.SetBorderStyle(3, 5);
    XF.SetBorderStyle(4, 3);
    for (int Side = 0; Side < 5; ++Side)
      XF.SetBorderColorIndex(Side, Palette.GetColorIndex(0xFF0000));
  });
  const uint16_t Dated = AddXF(Book, 0, 0, 2, [](xls::TXFRecord& XF) { XF.SetFormatIndex(14); });
  const uint16_t Black = AddXF(Book, 0, 0, 2, [&](xls::TXFRecord& XF) {
    XF.SetCellPattern(1);
    XF.SetCellFgColorIndex(8);
  });
  // Equal records share one XF.
  EXPECT_EQ(AddXF(Book, 0, 0, 2, [](xls::TXFRecord& XF) { XF.SetFormatIndex(14); }), Dated);

  xls::TWorkSheet& Sheet = *Book.GetSheets().Add(0);
  Sheet.SetSheetName("数据表");
  xls::TCells& Cells = Sheet.GetCells();
  Cells.Add(std::make_unique<xls::TLabelRecord>(0, 0, Formatted, "Hello"));
  Cells.Add(std::make_unique<xls::TRKRecord>(0, 1, 15, 1.5));
  Cells.Add(std::make_unique<xls::TRKRecord>(0, 2, Dated, 45000.123456789)); // a time: NUMBER
  Cells.Add(std::make_unique<xls::TBoolErrRecord>(0, 3, 15, true));
  Cells.Add(std::make_unique<xls::TLabelRecord>(1, 0, 15, "中文文本"));
  Cells.Add(std::make_unique<xls::TNumberRecord>(1, 1, 15, -123456));
  Cells.Add(std::make_unique<xls::TBlankRecord>(2, 0, Black));
  Cells.Add(std::make_unique<xls::TFormulaRecord>(2, 1, 15, Variant("cached")));
  Cells.Add(std::make_unique<xls::TLabelRecord>(3, 0, 15, "merged"));
  Cells.Add(std::make_unique<xls::TLabelRecord>(4, 255, 15, "last column"));
  Sheet.GetMergedCells().AddRange(3, 4, 0, 2);
  Sheet.GetColInfo().Add(1)->Width = 20 * 256;
  xls::TColInfo* HiddenCol = Sheet.GetColInfo().Add(2);
  HiddenCol->Width = 3000;
  HiddenCol->Hidden = true;
  auto Tall = std::make_unique<xls::TRowRecord>(1, 0, 1, 600, 15);
  Tall->SetCustomHeight(true);
  Sheet.GetRows().Add(std::move(Tall));
  auto Hidden = std::make_unique<xls::TRowRecord>(2, 0, 1, 300, 15);
  Hidden->SetHidden(true);
  Sheet.GetRows().Add(std::move(Hidden));
  Sheet.FreezePanes(1, 2, 2, 1);

  // The second sheet's strings overflow the first SST record: a long UTF-16 string is
  // split across CONTINUE records and thousands of short ones follow.
  xls::TWorkSheet& Second = *Book.GetSheets().Add(1);
  Second.SetSheetName("Second");
  std::string Long;
  for (int I = 0; I < 9000; ++I) Long += I % 2 ? "汉" : "x";
  Second.GetCells().Add(std::make_unique<xls::TLabelRecord>(0, 0, 15, Long));
  for (uint16_t Row = 1; Row <= 3000; ++Row)
    Second.GetCells().Add(
        std::make_unique<xls::TLabelRecord>(Row, 0, 15, "text " + std::to_string(Row)));
  Second.GetCells().Add(std::make_unique<xls::TLabelRecord>(3001, 1, 15, "text 7")); // shared

  return Long;
}

} // namespace orvi::test
