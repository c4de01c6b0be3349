/*
 * Checks the parsers that turn text into floats, currency amounts, integers and booleans. They
 * come in pairs: the Try form returns false and leaves its target alone, while the plain form
 * raises EConvertError with the text quoted in the message. The tables cover accepted spellings,
 * refused ones and the exact limits of each range.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvi;

TEST(StrToFloat, AcceptsTheNumberGrammar) {
  struct Case {
    const char* Text;
    double Expected;
  };
  const Case Cases[] = {
      {"12.5", 12.5}, {"  -12.5  ", -12.5}, {"+3", 3},
      {"1.", 1},      {".5", 0.5},          {"1e3", 1000},
      {"1E+3", 1000}, {"-2.5e-3", -0.0025}, {"007", 7},
      {"0.1", 0.1},   {"1e-400", 0},        {"123456789012345678", 123456789012345678.0},
      {"\t4\r\n", 4},
  };
  for (const Case& C : Cases) {
    // Starts from a value that no row expects, so a parser that returns true without storing a
    // result is noticed.
    double V = -1;
    EXPECT_TRUE(TryStrToFloat(C.Text, V)) << C.Text;
    EXPECT_EQ(V, C.Expected) << C.Text;
  }
  // Negative zero compares equal to zero, so only the sign bit can show that the minus was kept.
  EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

TEST(StrToFloat, RejectsEverythingElse) {
  // Thousands separators, hexadecimal prefixes and the words that FloatToStr writes for non-finite
  // values are all refused. Overflow fails too, as in 1e400, whereas the underflow 1e-400 is
  // accepted above as 0.
  const char* Bad[] = {"",    " ",     ".",     "-",   "1,5",   "1,000.5", "1e",
                       "1e+", "e5",    "1.2.3", "1 2", "0x10",  "$10",     "INF",
                       "NAN", "1e400", "--1",   "+-1", "12abc", "1.5f"};
  for (const char* Text : Bad) {
    double V = 42;
    EXPECT_FALSE(TryStrToFloat(Text, V)) << Text;
    EXPECT_EQ(V, 42) << "a failed parse leaves the target alone: " << Text;
  }
  try {
    StrToFloat("12abc");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'12abc' is not a valid floating point value");
  }
}

TEST(StrToFloat, FollowsTheLocaleDecimalSeparator) {
  TFormatSettings FS;
  FS.DecimalSeparator = ",";
  EXPECT_EQ(StrToFloat("1,5", FS), 1.5);
  EXPECT_EQ(StrToFloat("-1,5e2", FS), -150);
  double V;
  // With a comma set, the point is no longer accepted as an alternative.
  EXPECT_FALSE(TryStrToFloat("1.5", V, FS));
  FS.DecimalSeparator = "\xC2\xB7"; // a two-byte separator
  // The literal is split so that the digits 25 are not read as part of the hex escape.
  EXPECT_EQ(StrToFloat("2\xC2\xB7"
                       "25",
                       FS),
            2.25);
}

TEST(StrToFloat, ReadsBackThe15DigitText) {
  const double Values[] = {0.1, 1.0 / 3, 123456.789, 1e-6, 9.87654321e200, -5e-300};
  // Fifteen digits cannot identify every double, so the value read back may differ slightly; the
  // tolerance is relative because the magnitudes range from 1e-300 to 1e200.
  for (double V : Values) EXPECT_NEAR(StrToFloat(FloatToStr(V)), V, std::fabs(V) * 1e-15) << V;
}

TEST(StrToCurr, ReadsAmountsExactly) {
  struct Case {
    const char* Text;
    int64_t Scaled;
  };
  // Scaled counts ten-thousandths, so 1234.5 is 12345000. Text with more than four decimals is
  // rounded: 0.00015 is 1.5 units and goes to the even 2, while 0.000051 is 0.51 units, above the
  // half, and goes to 1.
  const Case Cases[] = {
      {"1234.5", 12345000},
      {"-0.0001", -1},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"0.00005", 0}, // halves to even
      {"0.00015", 2},
      {"0.000051", 1},
      {"1e2", 1000000},
      {"0", 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(StrToCurr(C.Text).Scaled, C.Scaled) << C.Text;
  Currency V;
  // This is one ten-thousandth above the largest amount and must be refused, not wrapped or
  // clamped.
  EXPECT_FALSE(TryStrToCurr("922337203685477.5808", V));
  EXPECT_FALSE(TryStrToCurr("1e20", V));
  EXPECT_THROW(StrToCurr("abc"), EConvertError);
}

TEST(StrToInt, DecimalHexadecimalAndRange) {
  struct Case {
    const char* Text;
    int64_t Expected;
  };
  // Hexadecimal text is read as a bit pattern, so $FFFFFFFF fills all 32 bits and means -1, while
  // $100000000 in the table below needs a 33rd bit and fails. A sign goes before the prefix, as in
  // -$10.
  const Case Cases32[] = {{"42", 42},
                          {" -7 ", -7},
                          {"+5", 5},
                          {"$FF", 255},
                          {"0x1f", 31},
                          {"-$10", -16},
                          {"2147483647", INT32_MAX},
                          {"-2147483648", INT32_MIN},
                          {"$FFFFFFFF", -1}};
  for (const Case& C : Cases32) EXPECT_EQ(StrToInt(C.Text), C.Expected) << C.Text;
  const char* Bad32[] = {"",    "2147483648", "-2147483649", "$100000000", "1.5",
                         "12a", "$",          "0x",          "- 1"};
  for (const char* Text : Bad32) {
    int32_t V = 9;
    EXPECT_FALSE(TryStrToInt(Text, V)) << Text;
    EXPECT_EQ(V, 9);
  }
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", -3), -3);
  try {
    StrToInt("99999999999");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'99999999999' is not a valid integer value");
  }
}

TEST(StrToBool, WordsInAnyCaseAndNumbers) {
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_TRUE(StrToBool(" TRUE "));
  EXPECT_FALSE(StrToBool("False"));
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_FALSE(StrToBool("0"));
  // Starts as true so that a failed parse which stored false would show.
  bool B = true;
  EXPECT_FALSE(TryStrToBool("yes", B));
  EXPECT_TRUE(B);
  EXPECT_THROW(StrToBool("maybe"), EConvertError);
}
