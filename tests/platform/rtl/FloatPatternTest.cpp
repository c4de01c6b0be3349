/*
 * Checks number formatting by pattern, mostly with tables of pattern, value and expected text that
 * one helper runs through FormatFloat. The rounding rule they pin down has two sides: a double
 * whose 15-digit text reads back as the same double is rounded as that decimal, and any other is
 * rounded from its exact binary value. A randomised test covers the second side against an
 * independent calculation built on printf. The last test formats Currency amounts, which are
 * stored as scaled integers.
 */
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
struct PatternCase {
  const char* Pattern;
  double Value;
  const char* Expected;
};

// Takes the table as a pointer range, End being one past the last row. A mismatch does not stop
// the loop, so one run reports every failing row with its pattern and value.
void ExpectPatterns(const PatternCase* Begin, const PatternCase* End, const TFormatSettings& FS) {
  for (const PatternCase* C = Begin; C != End; ++C)
    EXPECT_EQ(FormatFloat(C->Pattern, C->Value, FS), C->Expected)
        << "pattern [" << C->Pattern << "] value " << C->Value;
}
} // namespace

TEST(FormatFloat, BuiltInCellFormats) {
  const PatternCase Cases[] = {
      {"0", 1234.5, "1235"},
      {"0.00", 12.5, "12.50"},
      {"#,##0", 1234567.4, "1,234,567"},
      {"#,##0.00", 1234.5, "1,234.50"},
      {"#,##0.00", -1234567.891, "-1,234,567.89"},
      {"\"￥\"#,##0 ", 1234.5, "￥1,235 "},
      {"(\"￥\"#,##0)", -1234.5, "-(￥1,235)"}, // one section: the minus goes first
      {"(\"￥\"#,##0)", 1234.5, "(￥1,235)"},
      {"\"￥\"#,##0.00 ", 0.5, "￥0.50 "},
      {"0\"%\"", 0.256 * 100, "26%"},
      {"0.00\"%\"", 0.12345 * 100, "12.35%"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E+00", 0.0, "0.00E+00"},
      {"##0.###", 2.5, "2.5"},
      {"##0.###", 0.0, "0"},
      {"##0.###", 1234.56789, "1234.568"},
      {"#.00", 0.5, ".50"},
      {"#.00", 12.345, "12.35"},
  };
  ExpectPatterns(std::begin(Cases), std::end(Cases), TFormatSettings());
}

TEST(FormatFloat, RoundsTheDecimalExpansionHalvesAwayFromZero) {
  // The double nearest 1.005 lies slightly below it, yet the result is 1.01, because the decimal
  // 1.005 is what gets rounded. A negative value that rounds to zero loses its minus: -0.001 gives
  // 0.00.
  const PatternCase Cases[] = {
      {"0.00", 0.125, "0.13"},
      {"0", 2.5, "3"},
      {"0", -0.5, "-1"},
      {"0", 0.5, "1"},
      {"0.00", 1.005, "1.01"},
      {"0.0", 0.15, "0.2"},
      {"0.00", 9.995, "10.00"},
      {"0.00", 0.004, "0.00"},
      {"0.00", -0.001, "0.00"},
      {"0.00", 1e21, "1000000000000000000000.00"},
      {"#,##0", 1e21, "1,000,000,000,000,000,000,000"},
      {"0.00", 123456789012345678.0, "123456789012345680.00"}, // the double's value
      {"0.000000000000000000", 0.1, "0.100000000000000000"},
  };
  ExpectPatterns(std::begin(Cases), std::end(Cases), TFormatSettings());
}

// A double whose 15-digit expansion does not read back as it shows every digit it holds,
// rounded to the pattern's places with halves away from zero; one that does (1.005, 1e23)
// is taken as that decimal.
TEST(FormatFloat, PatternsShowEveryDigitTheDoubleHolds) {
  // The sum 0.1 + 0.2 shows both sides: its 15-digit text is 0.3, which reads back as a different
  // double, so nineteen places show the trailing 444. The literal 0.3 does read back and shows
  // only zeros.
  const PatternCase Cases[] = {
      {"#.00", 8165911524556577.0, "8165911524556577.00"},
      {"0.00", 540747521445155.125, "540747521445155.13"},
      {"0.00", -540747521445155.125, "-540747521445155.13"},
      {"0.00", 1234567890123.125, "1234567890123.13"},
      {"0.0", 12345678901234.25, "12345678901234.3"},
      {"0", 9007199254740993.0, "9007199254740992"}, // the nearest double
      {"#,##0", 1180591620717411303424.0, "1,180,591,620,717,411,303,424"},
      {"0", 1e23, "100000000000000000000000"}, // typed: not 99999999999999991611392
      {"0.00", 0.1 + 0.2, "0.30"},
      {"0.0000000000000000000", 0.1 + 0.2, "0.3000000000000000444"},
      {"0.0000000000000000000", 0.3, "0.3000000000000000000"},
      {"0.0000000000000000E+00", 8165911524556577.0, "8.1659115245565770E+15"},
      {"0.00000000000000000000E+00", 1.0 / 3, "3.33333333333333314830E-01"},
      {"0.00E+00", 5e-324, "4.94E-324"},
      {"0.00", 1.005, "1.01"},
      {"#.##", 1.005, "1.01"},
  };
  ExpectPatterns(std::begin(Cases), std::end(Cases), TFormatSettings());
}

// "0.000" style patterns against printf's exact fixed expansion, rounded here by the rule:
// values whose 15-digit expansion does not read back, exact ties and their neighbours.
TEST(FormatFloat, FixedPatternsRoundTheExactValue) {
  auto Expected = [](double V, int Places) {
    // Room for 1100 decimals, the point and the whole part, which has at most 17 digits for the
    // values made below.
    std::vector<char> Buffer(1500);
    // No double needs more than 1074 decimals, so this text is exact and printf has rounded
    // nothing itself.
    std::snprintf(Buffer.data(), Buffer.size(), "%.1100f", std::fabs(V));
    std::string Exact = Buffer.data();
    const size_t Point = Exact.find('.');
    // As the digits are exact, the first dropped one decides alone: 5 or more means at least half,
    // which goes away from zero.
    const bool Up = Exact[Point + 1 + Places] >= '5';
    std::string Kept = Exact.substr(0, Point) + Exact.substr(Point + 1, Places);
    // Carries the rounding leftwards through nines. For 9.996 at two places Kept is 999, becomes
    // 000, and the inserted 1 makes it 1000, which is shown as 10.00. Without rounding up the loop
    // does not run.
    for (size_t I = Kept.size(); Up; --I) {
      if (I == 0) {
        Kept.insert(0, 1, '1');
        break;
      }
      if (Kept[I - 1] != '9') {
        ++Kept[I - 1];
        break;
      }
      Kept[I - 1] = '0';
    }
    std::string Text = Kept.substr(0, Kept.size() - Places);
    while (Text.size() > 1 && Text[0] == '0') Text.erase(0, 1);
    if (Places > 0) Text += "." + Kept.substr(Kept.size() - Places);
    // The minus is kept only if a digit other than zero is left, so -0.001 at two places is 0.00.
    return (V < 0 && Text.find_first_of("123456789") != std::string::npos ? "-" : "") + Text;
  };
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937_64 Gen(28);
  std::vector<double> Values;
  for (int I = 0; I < 3000; ++I) {
    // Powers from -4 to 15, which gives magnitudes from 0.0001 up to about 1e16.
    const double Scale = std::pow(10.0, static_cast<int>(Gen() % 20) - 4);
    const double V = std::uniform_real_distribution<double>(1, 10)(Gen) * Scale;
    Values.push_back(Gen() % 2 ? -V : V);
  }
  for (int I = 0; I < 500; ++I) { // x.5, x.25, x.125 … at up to 17 digits, and neighbours
    // Adds 1/8, 3/8, 5/8 or 7/8 to a whole number below 1e14. That fits a double exactly, so the
    // value is a true tie at two places: .125 must give .13, while its neighbour just below must
    // give .12.
    const double Tie =
        static_cast<double>(Gen() % 100000000000000) + static_cast<double>(2 * (Gen() % 4) + 1) / 8;
    for (double V : {Tie, std::nextafter(Tie, 0.0), std::nextafter(Tie, 1e300)})
      Values.push_back(V);
  }
  int Compared = 0;
  for (double V : Values)
    for (int Places : {0, 2, 3, 6, 20}) {
      // A value whose 15-digit text reads back is that decimal (1.005); the rows above show it.
      if (std::strtod(FloatToStrF(V, ffGeneral, 15, 0, TFormatSettings()).c_str(), nullptr) == V)
        continue;
      // Without decimals the pattern must have no point, as Expected adds none either.
      const std::string Pattern = Places ? "0." + std::string(Places, '0') : "0";
      ++Compared;
      ASSERT_EQ(FormatFloat(Pattern, V, TFormatSettings()), Expected(V, Places))
          << std::setprecision(17) << V << " with " << Pattern;
    }
  // At most 4500 values times 5 places are compared, 22500 in all. The lower bound keeps the skip
  // above from quietly emptying the test.
  EXPECT_GT(Compared, 15000); // most values need more than 15 digits
}

TEST(FormatFloat, PlaceholdersLiteralsAndSections) {
  // Sections are chosen by the value before rounding, so -0.001 takes the negative one and shows
  // (0.00). In scientific patterns the places before the point set the mantissa's width: ##0.0E+0
  // turns 1234.5 into 123.45 times ten, shown as 123.5E+1. E- writes a sign only for negative
  // exponents.
  const PatternCase Cases[] = {
      {"000-0000", 5551234, "555-1234"},
      {"0'x'0", 15, "1x5"},
      {"\"a;b\"0", 7, "a;b7"},
      {"#", 0, ""},
      {"#0#", 5, "05"},
      {"0.0#0", 1.5, "1.500"},
      {"0.##", 1, "1"},
      {".00", 12.5, "12.50"},
      {"0,000", 1, "0,001"},
      {"0.00;(0.00);\"zero\"", 3, "3.00"},
      {"0.00;(0.00);\"zero\"", -3, "(3.00)"},
      {"0.00;(0.00);\"zero\"", 0, "zero"},
      {"0.00;(0.00);\"zero\"", 0.001, "0.00"}, // the zero section is for zero itself
      {"0.00;(0.00)", -0.001, "(0.00)"},
      {"0.00;;\"zero\"", -3, "-3.00"}, // an empty section falls back to the first
      {"0.00;(0.00);", 0, "0.00"},
      {"0;-0;z;ignored", 0, "z"},
      {"##0.0E+0", 1234.5, "123.5E+1"},
      {"0.0E-00", 1234.5, "1.2E03"},
      {"0.0e-00", 0.0012345, "1.2e-03"},
      {"0.###E+0", 100, "1E+2"},
      {"abc", -5, "-abc"},
      {"", 0.1, "0.1"},
      {"0.00", std::numeric_limits<double>::infinity(), "INF"},
  };
  ExpectPatterns(std::begin(Cases), std::end(Cases), TFormatSettings());
}

TEST(FormatFloat, UsesTheLocaleSeparators) {
  TFormatSettings FS;
  FS.DecimalSeparator = ",";
  FS.ThousandSeparator = "\xC2\xA0"; // no-break space
  // The expected text is split after each \xA0 because a hex escape takes in all hex digits that
  // follow, and would swallow the 234.
  const PatternCase Cases[] = {
      {"#,##0.00", 1234567.5,
       "1\xC2\xA0"
       "234\xC2\xA0"
       "567,50"},
      {"0.00E+00", 1234.5, "1,23E+03"},
  };
  ExpectPatterns(std::begin(Cases), std::end(Cases), FS);
  // With an empty separator the comma in the pattern leaves no mark.
  FS.ThousandSeparator.clear();
  EXPECT_EQ(FormatFloat("#,##0", 1234567, FS), "1234567");
}

TEST(FormatCurr, FormatsTheExactAmount) {
  TFormatSettings FS;
  // Four decimals as stored: 0.125 has no binary error to hide here.
  EXPECT_EQ(FormatCurr("0.00", Currency::FromScaled(1250), FS), "0.13");
  // The largest amount has 19 digits, more than a double can hold, so it comes out right only if
  // the stored integer is formatted directly.
  EXPECT_EQ(FormatCurr("#,##0.0000", Currency::FromScaled(INT64_MAX), FS),
            "922,337,203,685,477.5807");
  EXPECT_EQ(FormatCurr("(\"￥\"#,##0.00)", Currency::FromDouble(-1234.5), FS), "-(￥1,234.50)");
  EXPECT_EQ(FormatCurr("0.00E+00", Currency::FromInt(12345), FS), "1.23E+04");
  EXPECT_EQ(FormatCurr("", Currency::FromScaled(5), FS), "0.0005");
}
