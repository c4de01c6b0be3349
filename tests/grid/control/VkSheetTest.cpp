// The sheet of strings and tab-separated text: parsing what this grid and other programs
// write, quoting that survives the parse, and the text of a grid range.
#include "grid/control/Vkclipbrd.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {
using TTable = std::vector<std::vector<std::string>>;

// The sheet's contents within its counts, row by row.
TTable Cells(const TVkSheet& S) {
  // The rows are made before any value is read, so a sheet with rows but no columns gives that
  // many empty rows, and a cleared sheet gives an empty table.
  TTable T(static_cast<size_t>(S.GetRowCount()));
  for (int32_t R = 0; R < S.GetRowCount(); ++R)
    for (int32_t C = 0; C < S.GetColCount(); ++C)
      T[static_cast<size_t>(R)].push_back(S.GetValues(C, R));
  return T;
}

// The text that ParseTexts has to read back: fields quoted by AppendQuotedField, with a CRLF after
// each row, the last one included. The parser takes that final break as the end of a row and not
// as the start of another.
std::string Join(const TTable& T) {
  std::string Out;
  for (const auto& Row : T) {
    for (size_t C = 0; C < Row.size(); ++C) {
      // The tab goes before a field, not after it, because a tab at the end of a row would parse
      // as one more empty field.
      if (C) Out += '\t';
      AppendQuotedField(Out, Row[C]);
    }
    Out += "\r\n";
  }
  return Out;
}
} // namespace

TEST(VkSheet, ValuesRaiseTheCountsAndResetRowCountDropsEmptyRows) {
  TVkSheet S;
  EXPECT_EQ(S.GetValues(3, 3), "");
  S.SetValues(2, 1, "x");
  EXPECT_EQ(S.GetColCount(), 3);
  EXPECT_EQ(S.GetRowCount(), 2);
  S.SetValues(0, 4, ""); // widens nothing it does not reach, holds nothing
  EXPECT_EQ(S.GetRowCount(), 5);
  // The last row holding text is row 1, so the count falls from 5 to 2.
  S.ResetRowCount();
  EXPECT_EQ(S.GetRowCount(), 2);
  S.SetValues(2, 1, ""); // an emptied value no longer holds its row
  S.ResetRowCount();
  EXPECT_EQ(S.GetRowCount(), 0);
  // Only rows are dropped: the column count stays at 3 although no value is left.
  EXPECT_EQ(S.GetColCount(), 3);

  S.SetValues(0, 0, "a");
  // The width is still 3 from the part above, so it is cut to 1 to make the expected rows one
  // string wide.
  S.SetColCount(1);
  S.SetRowCount(4); // beyond the values: empty strings
  EXPECT_EQ(Cells(S), (TTable{{"a"}, {""}, {""}, {""}}));
  S.ClearValues();
  EXPECT_EQ(S.GetColCount(), 0);
  EXPECT_EQ(S.GetRowCount(), 0);
  EXPECT_EQ(S.GetValues(0, 0), "");
  EXPECT_THROW(S.SetValues(-1, 0, "a"), ERangeError);
  EXPECT_THROW(S.SetValues(0, 2000000, "a"), ERangeError);
}

TEST(VkSheet, ParsesFieldsRowsAndQuotes) {
  struct TCase {
    const char* Name;
    std::string Text;
    TTable Expected;
  };
  // Expected tables are padded to one width. In the case "empty rows at the end go", the dropped
  // row held a tab and so two fields, and the row that stays is still two columns wide.
  const TCase Cases[] = {
      {"empty", "", {}},
      {"one field", "a", {{"a"}}},
      {"crlf rows, trailing break adds no row", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
      {"lone lf ends a row", "a\nb\n", {{"a"}, {"b"}}},
      {"lone cr ends a row", "a\rb", {{"a"}, {"b"}}},
      {"empty fields keep their columns", "\tb\r\na\t\r\n", {{"", "b"}, {"a", ""}}},
      {"trailing tab is an empty last field", "a\t", {{"a", ""}}},
      {"ragged rows pad with empty", "a\r\nb\tc\td", {{"a", "", ""}, {"b", "c", "d"}}},
      {"empty row inside stays", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
      {"empty rows at the end go", "a\r\n\r\n\t\r\n", {{"a", ""}}},
      {"quoted tab and breaks belong to the field",
       "\"x\ty\"\t\"1\r\n2\"\t\"3\n4\"\t\"5\r6\"",
       {{"x\ty", "1\r\n2", "3\n4", "5\r6"}}},
      {"doubled quotes inside", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
      {"two quotes are an empty value", "\"\"\tb", {{"", "b"}}},
      {"quote inside a plain field stays", "12\" pipe\ta\"b\"", {{"12\" pipe", "a\"b\""}}},
      {"text after the closing quote is dropped", "\"ab\"cd\te", {{"ab", "e"}}},
      {"unclosed quote runs to the end", "\"ab\tc\r\nd", {{"ab\tc\r\nd"}}},
      {"quoted empty at the end", "a\t\"\"", {{"a", ""}}},
      {"chinese", "中文\t表格\r\n", {{"中文", "表格"}}},
  };
  for (const TCase& C : Cases) {
    TVkSheet S;
    S.SetValues(5, 5, "stale"); // parsing starts from an empty sheet
    S.ParseTexts(C.Text);
    EXPECT_EQ(Cells(S), C.Expected) << C.Name;
    // Since the rows share one width, the first gives the column count. With no rows there is no
    // Expected[0] to read, and the count must be 0.
    size_t Cols = C.Expected.empty() ? 0 : C.Expected[0].size();
    EXPECT_EQ(S.GetColCount(), static_cast<int32_t>(Cols)) << C.Name;
  }
}

TEST(VkSheet, QuotedFieldsParseBackEqual) {
  const std::vector<std::string> Texts = {"plain",
                                          "a b",
                                          " lead",
                                          "trail ",
                                          "tab\there",
                                          "crlf\r\nline",
                                          "lone\rcr",
                                          "lone\nlf",
                                          "\r\n",
                                          "say \"hi\"",
                                          "\"leading quote",
                                          "trailing quote\"",
                                          "\"\"",
                                          "\"",
                                          "",
                                          "中文 表格",
                                          "1,234.50",
                                          "-0.5",
                                          "1e10",
                                          "2027-01-02",
                                          "02/01/2027 13:45",
                                          "=A1+1",
                                          "\t",
                                          "x\r\n\r\n"};
  // The quoting rule itself: exactly the texts with a separator, a space or a quote.
  EXPECT_EQ(QuoteField("a b"), "\"a b\"");
  // The text is wrapped in quotes and the quotes inside it are doubled.
  EXPECT_EQ(QuoteField("say \"hi\""), "\"say \"\"hi\"\"\"");
  // One quote becomes four: the opening one, the doubled one and the closing one.
  EXPECT_EQ(QuoteField("\""), "\"\"\"\"");
  EXPECT_EQ(QuoteField("\"\"a"), "\"\"\"\"\"a\"");
  // A comma is no separator in tab-separated text, so the number stays bare.
  EXPECT_EQ(QuoteField("1,234.50"), "1,234.50");
  // An empty text gets no quotes; between two tabs it is simply nothing.
  EXPECT_EQ(QuoteField(""), "");
  // Every text in every position of a 3-column table, the last row non-empty.
  TTable T;
  // The shifts wrap around the 24 texts, so each text stands once in each column. Row 20, for
  // example, takes texts 20, 3 and 9.
  for (size_t I = 0; I < Texts.size(); ++I)
    T.push_back({Texts[I], Texts[(I + 7) % Texts.size()], Texts[(I + 13) % Texts.size()]});
  // The parser drops empty rows at the end, so a table that ended in one would not compare equal.
  T.push_back({"end", "", "end"});
  TVkSheet S;
  S.ParseTexts(Join(T));
  EXPECT_EQ(Cells(S), T);
}

TEST(VkSheet, RangeTextQuotesAndBreaksRows) {
  TOrviGrid G;
  G.SetColCount(4);
  G.SetRowCount(4);
  G.SetTexts(1, 1, "a b");
  G.SetTexts(2, 1, "x");
  G.SetTexts(2, 2, "say \"hi\"");
  // The rectangle includes its right and bottom cells. Cell (1, 2) was never set, so the second
  // line starts with a tab.
  EXPECT_EQ(GetRangeText(G, TRect(1, 1, 2, 2), tsEditText, true),
            "\"a b\"\tx\r\n\t\"say \"\"hi\"\"\"\r\n");
  // With false as the last argument only the final break goes; the one between the rows stays.
  EXPECT_EQ(GetRangeText(G, TRect(1, 1, 2, 2), tsDisplayText, false),
            "\"a b\"\tx\r\n\t\"say \"\"hi\"\"\"");
  // A single empty cell gives no field text, only the break that ends its row.
  EXPECT_EQ(GetRangeText(G, TRect(3, 3, 3, 3), tsEditText, true), "\r\n");
}
