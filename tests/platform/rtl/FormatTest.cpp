/*
 * Checks Format, the printf-like routine with typed arguments, for its conversions, widths,
 * precisions, argument indexes and locale use. Good patterns are compared with their exact text.
 * Bad ones must raise EConvertError, with a message that quotes the whole pattern and tells an
 * unfit specifier from an absent argument.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Format, SpecifiersOfTheLibrary) {
  EXPECT_EQ(Format("OrviPaper %d x %d mm", 210, 297), "OrviPaper 210 x 297 mm");
  EXPECT_EQ(Format("OrviPaper %.3f x %.3f mm", 215.9, 279.4), "OrviPaper 215.900 x 279.400 mm");
  EXPECT_EQ(Format("第%d页 共%d页", 3, 12), "第3页 共12页");
  EXPECT_EQ(Format("0x%x 记录无效", 0x201), "0x201 记录无效");
  EXPECT_EQ(Format("无法识别的单元格类型: %s", "cellFoo"), "无法识别的单元格类型: cellFoo");
  EXPECT_EQ(Format("Series%d", 2), "Series2");
  EXPECT_EQ(Format("100%%"), "100%");
}

TEST(Format, ConversionsWidthAndPrecision) {
  struct Case {
    // Holds the finished text, so all Format calls run while the table is built, before the first
    // comparison.
    std::string Got;
    const char* Expected;
  };
  std::string Name = "grid";
  // The argument's own width counts for %u and %x: -1 as int gives 32 bits, as int64_t 64 bits.
  // For %e the precision is the number of significant digits, so %.3e turns -0.00012345 into
  // -1.23E-004. A star takes its width or precision from the arguments. After an explicit index,
  // counting goes on from there: in the row with %1:s and %0:s, the last %s takes argument 1.
  const Case Cases[] = {
      {Format("%5d|%-5d|%.4d", 42, 42, -7), "   42|42   |-0007"},
      {Format("%u %u", -1, int64_t(-1)), "4294967295 18446744073709551615"},
      {Format("%x %.4x %X", 255, 10, int64_t(-1)), "FF 000A FFFFFFFFFFFFFFFF"},
      {Format("%x", -1), "FFFFFFFF"},
      {Format("%f|%.0f|%.1f", 2.0, 2.5, 0.25), "2.00|3|0.3"}, // halves away from zero
      {Format("%e", 1234.5), "1.23450000000000E+003"},
      {Format("%.3e", -0.00012345), "-1.23E-004"},
      {Format("%g|%g|%.3g", 1e-10, 0.1, 1234.5), "1E-10|0.1|1.23E3"},
      {Format("%n|%.0n", 1234567.891, 1234.5), "1,234,567.89|1,235"},
      {Format("%m|%m", 1234.5, -2.0), "￥1,234.50|￥-2.00"},
      {Format("%m", Currency::FromScaled(12345)), "￥1.23"},
      {Format("%.4f", Currency::FromScaled(INT64_MAX)), "922337203685477.5807"},
      {Format("%s|%.2s|%6s|%-6s|", Name, "中文字", "ab", "ab"), "grid|中文|    ab|ab    |"},
      {Format("%3s|", "中文"), " 中文|"}, // widths count characters, not bytes
      {Format("%s", 'x'), "x"},
      {Format("%*d|%-*d|%.*f", 4, 7, 3, 8, 1, 0.25), "   7|8  |0.3"},
      {Format("%1:s %0:s %s", "a", "b"), "b a b"},
      {Format("%f", 1.0 / 0.0), "INF"},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Got, C.Expected);
}

TEST(Format, UsesTheLocale) {
  TFormatSettings FS;
  FS.DecimalSeparator = ",";
  FS.ThousandSeparator = ".";
  FS.CurrencyString = "EUR";
  // Currency format 3 puts the symbol after the amount with a space between, and the amount uses
  // the separators set above.
  FS.CurrencyFormat = 3;
  EXPECT_EQ(Format(FS, "%.2f %n %m", 1.5, 1234.5, 3.0), "1,50 1.234,50 3,00 EUR");
}

TEST(Format, BadPatternsAndArgumentsRaise) {
  struct Case {
    const char* Pattern;
    const char* Message;
  };
  // Each pattern with the one argument 5 (an integer).
  const Case Cases[] = {
      {"%", "Format '%' invalid or incompatible with argument"},
      {"%5", "Format '%5' invalid or incompatible with argument"},
      {"%q", "Format '%q' invalid or incompatible with argument"},
      {"%s", "Format '%s' invalid or incompatible with argument"},
      {"%f", "Format '%f' invalid or incompatible with argument"},
      {"%.d", "Format '%.d' invalid or incompatible with argument"},
      {"%d %d", "No argument for format '%d %d'"},
      {"%1:d", "No argument for format '%1:d'"},
      {"%*d", "No argument for format '%*d'"},
  };
  // The absent-argument rows each run out differently: in "%d %d" the first specifier uses up the
  // 5, "%1:d" asks for index 1 where only 0 exists, and the star in "%*d" takes the 5 as a width
  // and leaves no value to print.
  for (const Case& C : Cases) {
    try {
      Format(C.Pattern, 5);
      ADD_FAILURE() << "no exception for " << C.Pattern;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  // Arguments are not converted between kinds, so %d refuses a float and even a text that reads as
  // a number.
  EXPECT_THROW(Format("%d", 1.5), EConvertError);
  EXPECT_THROW(Format("%d", "5"), EConvertError);
  EXPECT_THROW(Format("%s"), EConvertError);
}
