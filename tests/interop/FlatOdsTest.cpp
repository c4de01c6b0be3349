// The flat ODS reader on documents shaped as the office writes them: if it misread a
// repeat or a space, every interop check built on it would compare the wrong cells.
#include "tests/interop/FlatOds.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace orvi;
using namespace orvi::test;

namespace {

// Puts the row markup into a single sheet named S, so each case spells out only its rows. The
// column declaration repeats 1024 times but holds no cell, and it must not count towards the
// extent: the first test expects 5 columns.
std::string Document(const std::string& Rows) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0">
 <office:body>
  <office:spreadsheet>
   <table:table table:name="S">
    <table:table-column table:number-columns-repeated="1024"/>
)" + Rows +
         R"(
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>)";
}

// The header row is sheet row 0, the empty row repeated twice gives rows 1 and 2, and the grouped
// row repeated twice gives rows 3 and 4. In the grouped row the string fills columns 0 and 1, the
// covered cell is column 2, the date column 3 and the Boolean column 4. The last row is padding.
const char* const Rows = R"(
    <table:table-header-rows>
     <table:table-row>
      <table:table-cell office:value-type="string">
       <text:p><text:s text:c="2"/>a <text:s/>b<text:tab/>c<text:line-break/>d</text:p>
      </table:table-cell>
      <table:table-cell table:number-columns-repeated="2"/>
      <table:table-cell office:value-type="float" office:value="1234.5"><text:p>1,234.50</text:p></table:table-cell>
      <table:table-cell table:number-columns-repeated="1019"/>
     </table:table-row>
    </table:table-header-rows>
    <table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
    <table:table-row-group>
     <table:table-row table:number-rows-repeated="2">
      <table:table-cell office:value-type="string" table:number-columns-repeated="2"><text:p>one</text:p><text:p><text:span>two</text:span></text:p></table:table-cell>
      <table:covered-table-cell/>
      <table:table-cell office:value-type="date" office:date-value="2024-03-05T06:00:00"><text:p>x</text:p></table:table-cell>
      <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
     </table:table-row>
    </table:table-row-group>
    <table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>)";

} // namespace

TEST(FlatOds, ExpandsRepeatsKeepsSpacesAndDropsThePadding) {
  TOdsSheet Sheet = ParseFlatOds(Document(Rows));
  EXPECT_EQ(Sheet.Name, "S");
  // Rows 1 and 2 are empty but still count, because rows with content follow them; only the
  // trailing repeat is dropped.
  EXPECT_EQ(Sheet.GetRowCount(), 5);
  EXPECT_EQ(Sheet.GetColCount(), 5);

  struct TCase {
    int32_t Col, Row;
    TOdsCell::TKind Kind;
    std::string Text;
    double Value;
  };
  // 06:00 is a quarter of a day, so the value is the day number plus 0.25.
  const double Morning = EncodeDate(2024, 3, 5) + 0.25;
  // In cell 0,0 the repeat of 2 gives two spaces, and the lone space element adds one to the space
  // after "a". The last two entries lie one column and one row beyond the extent, where At must
  // still answer with an empty cell.
  const TCase Cases[] = {
      {0, 0, TOdsCell::okString, "  a  b\tc\nd", 0},
      {1, 0, TOdsCell::okEmpty, "", 0},
      {2, 0, TOdsCell::okEmpty, "", 0},
      {3, 0, TOdsCell::okNumber, "1,234.50", 1234.5},
      {4, 0, TOdsCell::okEmpty, "", 0},
      {0, 1, TOdsCell::okEmpty, "", 0},
      {3, 2, TOdsCell::okEmpty, "", 0},
      {0, 3, TOdsCell::okString, "one\ntwo", 0},
      {1, 4, TOdsCell::okString, "one\ntwo", 0},
      {2, 4, TOdsCell::okEmpty, "", 0},
      {3, 4, TOdsCell::okDate, "x", Morning},
      {4, 4, TOdsCell::okBoolean, "TRUE", 1},
      {5, 4, TOdsCell::okEmpty, "", 0},
      {0, 5, TOdsCell::okEmpty, "", 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE("cell " + std::to_string(C.Col) + "," + std::to_string(C.Row));
    const TOdsCell& Cell = Sheet.At(C.Col, C.Row);
    EXPECT_EQ(Cell.Kind, C.Kind);
    EXPECT_EQ(Cell.Text, C.Text);
    EXPECT_DOUBLE_EQ(Cell.Value, C.Value);
  }
}

TEST(FlatOds, RefusesWhatItCannotRead) {
  // In turn: broken XML, a body without a sheet, a value type the reader does not know, and a
  // repeat count of zero.
  const std::string Refused[] = {
      "<office:document",
      "<office:document><office:body/></office:document>",
      Document(
          R"(<table:table-row><table:table-cell office:value-type="time" office:time-value="PT1H"/></table:table-row>)"),
      Document(
          R"(<table:table-row><table:table-cell table:number-columns-repeated="0"/></table:table-row>)"),
  };
  for (const std::string& Xml : Refused) EXPECT_THROW(ParseFlatOds(Xml), std::runtime_error) << Xml;
  // A file that cannot be opened must throw as well, not read as an empty sheet.
  EXPECT_THROW(ReadFlatOds("/nonexistent/x.fods"), std::runtime_error);
}
