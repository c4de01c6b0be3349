// LibreOffice and the package: the office's own xls files read by our reader (a flat
// ODS written here, converted by the office), and our files opened by the office.
// Each direction starts the office once.
#include "tests/excel/XlsFixtures.h"

#include "platform/system/StructuredStorage.h"
#include "tests/interop/FlatOds.h"
#include "tests/support/Soffice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvi::xls {
namespace {

namespace fs = std::filesystem;

// Checks the xls reader and writer against LibreOffice, in both directions. One test writes a flat
// ODS, has the office convert it to xls, takes the Workbook stream out of the compound file and
// compares the loaded cells, styles and merges with the source. The other saves a workbook built
// by the shared fixture, has the office convert it to flat ODS and compares that XML with what was
// put in. Expected values are therefore tied to the source text: a change in the generated rows or
// the ODS markup needs the matching change in the assertions.
std::string Texts(int Count) {
  std::string Rows;
  for (int I = 0; I < Count; ++I)
    Rows += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>第" +
            std::to_string(I) + "行文本</text:p></table:table-cell></table:table-row>\n";
  return Rows;
}

// Two sheets: styles (the bold of Chinese text is the Asian font's), a merge, Chinese, a date, a
// Boolean, formulas with a number and a text result; the second sheet's strings fill more than one
// SST record.
std::string FlatOds() {
  // The raw string is broken in two so that the generated rows can go into the second table.
  // Formula cells carry their results beside the formula. The merged cell spans 2 by 2, so its own
  // row has one covered cell after it and the next row has two.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="N1">
   <number:year number:style="long"/><number:text>-</number:text>
   <number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/>
  </number:date-style>
  <number:boolean-style style:name="N2"><number:boolean/></number:boolean-style>
  <style:style style:name="ce1" style:family="table-cell">
   <style:table-cell-properties fo:background-color="#ffff00" fo:border-bottom="2.5pt solid #0000ff"/>
   <style:text-properties fo:font-weight="bold" style:font-weight-asian="bold" fo:color="#ff0000"/>
  </style:style>
  <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N1"/>
  <style:style style:name="ce3" style:family="table-cell" style:data-style-name="N2"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="值">
   <table:table-row>
    <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>名称</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="3.25"><text:p>3.25</text:p></table:table-cell>
    <table:table-cell table:style-name="ce2" office:value-type="date" office:date-value="2024-02-29"><text:p>2024-02-29</text:p></table:table-cell>
    <table:table-cell table:style-name="ce3" office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:formula="of:=[.B1]*2" office:value-type="float" office:value="6.5"><text:p>6.5</text:p></table:table-cell>
    <table:table-cell table:formula="of:=&quot;ab&quot;&amp;&quot;cd&quot;" office:value-type="string" calcext:value-type="string"><text:p>abcd</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="2" office:value-type="string"><text:p>合并</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
   <table:table-row><table:covered-table-cell table:number-columns-repeated="2"/></table:table-row>
  </table:table>
  <table:table table:name="Second">
)" + Texts(1500) +
         R"(  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";
}

class XlsLibreOffice : public test::TTempFolderTest {};

TEST_F(XlsLibreOffice, OurReaderReadsTheOfficesXls) {
  {
    // The inner scope closes the file, and so flushes it, before the office opens it.
    std::ofstream Out(Path("office.fods"), std::ios::binary);
    Out << FlatOds();
  }
  test::TSoffice Office;
  const auto Converted = Office.Convert({Path("office.fods")}, "xls:MS Excel 97");
  TWorkbook Book;
  // An xls file is a compound document, and the reader takes just the BIFF stream inside it, so
  // that stream is extracted by name first.
  TStringStream Stream(ReadCompoundStream(Converted[0].string(), "Workbook"));
  Book.LoadFromStream(Stream);

  ASSERT_EQ(Book.GetSheets().Count(), 2);
  TWorkSheet& S = *Book.GetSheets().GetItem(0);
  EXPECT_EQ(S.GetSheetName(), "值");
  EXPECT_EQ(Book.GetSheets().GetItem(1)->GetSheetName(), "Second");
  // Takes row then column and swaps them for GetCell. A missing cell gives an empty Variant, so
  // the comparison fails with a message instead of following a null pointer.
  auto Value = [&](uint16_t Row, uint16_t Col) {
    const TCellRecord* Cell = S.GetCells().GetCell(Col, Row);
    return Cell ? Cell->GetValue() : Variant();
  };
  EXPECT_EQ(Value(0, 0), Variant("名称"));
  EXPECT_EQ(Value(0, 1), Variant(3.25));
  // 2024-01-01 is serial 45292, and 29 February is 59 days later.
  EXPECT_EQ(Value(0, 2), Variant(45351.0)); // 2024-02-29, a date serial
  EXPECT_EQ(Value(1, 0), Variant(6.5));
  EXPECT_EQ(Value(1, 1), Variant("abcd"));
  EXPECT_EQ(Value(2, 0), Variant("合并"));
  // Either form passes: a Boolean, or the number 1 that a Boolean format displays as TRUE.
  const Variant Bool = Value(0, 3);
  EXPECT_TRUE(Bool == Variant(true) || Bool == Variant(1.0)) << VarToStr(Bool);
  // The value 6.5 alone would also match a plain number; this shows that the cell came through as
  // a formula.
  EXPECT_EQ(S.GetCells().GetCell(0, 1)->GetId(), XlsId::Formula);

  TWorkbookGlobals& G = Book.GetGlobals();
  // Styles are reached by index: the cell gives its XF, and the XF gives the number format, font
  // and colours.
  const TXFRecord* DateXF = G.GetXFs().GetItem(S.GetCells().GetCell(2, 0)->GetXF());
  ASSERT_NE(DateXF, nullptr);
  EXPECT_TRUE(Book.IsDateFormat(DateXF->GetFormatIndex()));
  // The cell with 3.25 is the counter-check, so that an IsDateFormat that said yes to everything
  // would fail.
  EXPECT_FALSE(
      Book.IsDateFormat(G.GetXFs().GetItem(S.GetCells().GetCell(1, 0)->GetXF())->GetFormatIndex()));

  // The styled cell: bold red font, solid yellow fill, a blue bottom border.
  const TXFRecord* XF = G.GetXFs().GetItem(S.GetCells().GetCell(0, 0)->GetXF());
  ASSERT_NE(XF, nullptr);
  const TFontRecord* Font = G.GetFonts().GetItem(XF->GetFontIndex());
  ASSERT_NE(Font, nullptr);
  EXPECT_TRUE(Font->GetStyle() & xfsBold);
  // Colours come back with red in the low byte, the reverse of the ODS notation: #ff0000 is
  // 0x0000FF, the yellow #ffff00 is 0x00FFFF, and the blue #0000ff is 0xFF0000.
  EXPECT_EQ(G.GetPalette().GetColor(Font->GetColorIndex()), 0x0000FFu);
  EXPECT_EQ(XF->GetCellPattern(), 1);
  // In a solid pattern the foreground colour is the one that fills the cell, so the ODS background
  // colour is found here.
  EXPECT_EQ(G.GetPalette().GetColor(XF->GetCellFgColorIndex()), 0x00FFFFu);
  EXPECT_NE(XF->GetBorderStyle(3), 0);
  EXPECT_EQ(G.GetPalette().GetColor(XF->GetBorderColorIndex(3)), 0xFF0000u);
  // Side 3 is the bottom, the one border the style sets; another side must stay empty.
  EXPECT_EQ(XF->GetBorderStyle(0), 0);

  ASSERT_EQ(S.GetMergedCells().GetCount(), 1);
  // Rows 2 to 3, then columns 0 to 1, counted from 0 with both ends included.
  EXPECT_EQ(S.GetMergedCells().GetItem(0), (TCellRangesRecord::TCellRange{2, 3, 0, 1}));

  TWorkSheet& Second = *Book.GetSheets().GetItem(1);
  // The rows' texts all differ, so none can share an SST entry. Together they have 10,890
  // characters, or 21,780 bytes as UTF-16, well over the 8,224 a record may hold. ASSERT stops at
  // the first bad row, as one wrong step across a record boundary could spoil all the rows after
  // it.
  for (uint16_t Row = 0; Row < 1500; ++Row) {
    const TCellRecord* Cell = Second.GetCells().GetCell(0, Row);
    ASSERT_NE(Cell, nullptr) << Row;
    ASSERT_EQ(Cell->GetValue(), Variant("第" + std::to_string(Row) + "行文本")) << Row;
  }
}

// The office opens our compound document: the first sheet's values as it holds them
// (its flat ODS), and the second sheet's strings that crossed CONTINUE records.
TEST_F(XlsLibreOffice, TheOfficeReadsOurFile) {
  TWorkbook Book;
  // The fixture returns the long string it placed in the workbook, which is searched for at the
  // end.
  const std::string Long = test::BuildRichWorkbook(Book);
  WriteCompoundFile(Path("ours.xls"), {{"Workbook", test::SaveBytes(Book)}});
  test::TSoffice Office;
  const auto Ods = Office.Convert({Path("ours.xls")}, "fods");
  const test::TOdsSheet Sheet = test::ReadFlatOds(Ods[0]);
  EXPECT_EQ(Sheet.Name, "数据表");
  // Column comes before row here. Describe puts the type in front of the value, so a number that
  // arrived as text is caught as well.
  const struct {
    int32_t Col, Row;
    const char* Expected;
  } Cells[] = {{0, 0, "string \"Hello\""},
               {1, 0, "number 1.5"},
               {3, 0, "number 1"}, // a Boolean: the office keeps it as 1          {0, 1, "string
                                   // \"中文文本\""},
               {1, 1, "number -123456"},
               {1, 2, "string \"cached\""},
               {0, 3, "string \"merged\""},
               {255, 4, "string \"last column\""}};
  for (const auto& Cell : Cells)
    EXPECT_EQ(test::Describe(Sheet.At(Cell.Col, Cell.Row)), Cell.Expected)
        << Cell.Col << "," << Cell.Row;
  // 1904 dates, as 1900 serials (the office keeps a date to the millisecond).
  EXPECT_NEAR(Sheet.At(2, 0).Value, 45000.123456789 + 1462, 1e-7);
  // Sheet holds the first table only, so the second is looked for in the raw XML.
  const std::string Xml = test::ReadWholeFile(Ods[0].string());
  EXPECT_NE(Xml.find("table:name=\"Second\""), std::string::npos);
  // With the tags on both sides, a match means the paragraph is this string and nothing else, so
  // text lost or added at a record boundary fails. This holds only while the string has no
  // characters that XML would escape.
  EXPECT_NE(Xml.find("<text:p>" + Long + "</text:p>"), std::string::npos);
  EXPECT_NE(Xml.find("<text:p>text 3000</text:p>"), std::string::npos);
}

} // namespace
} // namespace orvi::xls
