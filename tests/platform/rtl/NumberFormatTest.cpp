#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using namespace orvi;

namespace {
// Settings of a locale with a comma as decimal point and a blank between thousands.
TFormatSettings CommaLocale() {
  TFormatSettings FS;
  FS.DecimalSeparator = ",";
  FS.ThousandSeparator = " ";
  return FS;
}

struct FloatCase {
  double Value;
  const char* Expected;
};
} // namespace

TEST(FloatToStr, GeneralFormatWith15SignificantDigits) {
  // The general format switches to an exponent when the rounded value needs more than 15 integer
  // digits or lies below 0.00001. That is why 0.00001 stays plain while 0.0000099 becomes 9.9E-6,
  // and why 999999999999999.9, which rounds up to 1 followed by 15 zeros, becomes 1E15.
  const FloatCase Cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {12.5, "12.5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"}, // the binary noise lies beyond 15 digits
      {0.00001, "0.00001"},
      {0.0001234, "0.0001234"},
      {0.0000099, "9.9E-6"},
      {1e-6, "1E-6"},
      {-1.5e-7, "-1.5E-7"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.9, "1E15"}, // rounds up to 16 integer digits
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1e21, "1E21"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {5e-324, "4.94065645841247E-324"},
      {100.0, "100"},
      {1234567.125, "1234567.125"},
  };
  for (const FloatCase& C : Cases) EXPECT_EQ(FloatToStr(C.Value), C.Expected) << C.Value;
}

// A double that is exactly a tie at the 15th digit rounds away from zero, like any half;
// so do the shorter and longer precisions of FloatToStrF.
TEST(FloatToStr, ExactTiesRoundAwayFromZero) {
  const FloatCase Cases[] = {
      {12345678901234.25, "12345678901234.3"},
      {-12345678901234.25, "-12345678901234.3"},
      {1234567890123.125, "1234567890123.13"},
      {12345678901234.75, "12345678901234.8"},
      {9999999999999.995, "9999999999999.99"}, // not a tie: the double lies below it
      {0.50000000000000011, "0.5"},            // just above a tie far down: no effect
      // Doubles whose 17 digits read as a tie at the 16th, though they lie just below
      // (10000.0138381965498…) or above (123456789012.345504…) it.
      {10000.01383819655, "10000.0138381965"},
      {0.1234567890123455, "0.123456789012345"},
      {2.000000000000005, "2"},
      {123456789012.3455, "123456789012.346"},
      {-123456789012.3455, "-123456789012.346"},
  };
  for (const FloatCase& C : Cases) EXPECT_EQ(FloatToStr(C.Value), C.Expected) << C.Value;
  EXPECT_EQ(FloatToStrF(2.5, ffGeneral, 1, 0), "3");
  EXPECT_EQ(FloatToStrF(1234567890123.125, ffGeneral, 16, 0), "1234567890123.125");
  EXPECT_EQ(FloatToStrF(0.0000000000000125, ffGeneral, 2, 0), "1.3E-14");
  EXPECT_EQ(FloatToStrF(1.25, ffGeneral, 2, 0), "1.3");
  EXPECT_EQ(FloatToStrF(2251799813685248.5, ffGeneral, 16, 0), "2251799813685249");
  EXPECT_EQ(FloatToStrF(2251799813685249.5, ffGeneral, 16, 0), "2251799813685250");
}

TEST(FloatToStr, NonFiniteValuesAndLocale) {
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
  TFormatSettings FS = CommaLocale();
  EXPECT_EQ(FloatToStr(1234.5, FS), "1234,5"); // no grouping in the general format
  EXPECT_EQ(FloatToStr(1.5e-7, FS), "1,5E-7");
}

TEST(FormatSettings, ProcessDefaultCanBeReplacedAndInvariantStays) {
  // The settings are shared by the whole process, so this copy is put back at the end; otherwise
  // later tests would format with a comma.
  TFormatSettings Saved = GetFormatSettings();
  EXPECT_EQ(Saved.DecimalSeparator, ".");
  EXPECT_EQ(Saved.ThousandSeparator, ",");
  EXPECT_EQ(Saved.ShortDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(Saved.LongDateFormat, "yyyy'年'm'月'd'日'");
  EXPECT_EQ(Saved.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(Saved.LongTimeFormat, "hh:nn:ss");
  SetFormatSettings(CommaLocale());
  EXPECT_EQ(FloatToStr(0.5), "0,5");
  // The invariant settings must keep the point even while the process default uses a comma.
  EXPECT_EQ(FloatToStr(0.5, InvariantFormatSettings()), "0.5");
  SetFormatSettings(Saved);
  EXPECT_EQ(FloatToStr(0.5), "0.5");
}

TEST(FloatToStrF, AllFormats) {
  struct Case {
    double Value;
    TFloatFormat Format;
    int Precision, Digits;
    const char* Expected;
  };
  // Precision counts significant digits. Digits means decimals for the fixed, number and currency
  // formats, but the least number of exponent digits for ffExponent: 1234.5 with 4 and 2 gives
  // 1.235E+03, and with Digits 0 the exponent is not padded. A fixed value whose integer part
  // needs more digits than Precision falls back to an exponent, as 1e20 does.
  const Case Cases[] = {
      {1234.5, ffGeneral, 15, 0, "1234.5"},
      {1234.5, ffGeneral, 3, 0, "1.23E3"},
      {0.1, ffGeneral, 17, 0, "0.10000000000000001"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {-0.00012, ffExponent, 3, 0, "-1.20E-4"},
      {0.0, ffExponent, 3, 2, "0.00E+00"},
      {1234.5, ffFixed, 15, 2, "1234.50"},
      {0.125, ffFixed, 15, 2, "0.13"},
      {-0.001, ffFixed, 15, 2, "0.00"}, // no minus sign on a zero result
      {1e20, ffFixed, 15, 2, "1.00000000000000E+20"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-1234.5, ffNumber, 15, 0, "-1,235"},
      {1234.5, ffCurrency, 15, 2, "￥1,234.50"},
      {-1234.5, ffCurrency, 15, 2, "￥-1,234.50"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(FloatToStrF(C.Value, C.Format, C.Precision, C.Digits), C.Expected) << C.Expected;
}

TEST(FloatToStrF, CurrencyPlacementFollowsSettings) {
  TFormatSettings FS;
  FS.CurrencyString = "EUR";
  FS.CurrencyFormat = 3;
  // Negative amounts have a layout setting of their own, separate from CurrencyFormat: 15 puts
  // brackets around the amount, a space and the symbol, while 0 puts them around the symbol
  // followed directly by the amount.
  FS.NegCurrFormat = 15;
  EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 2, FS), "5.00 EUR");
  EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 2, FS), "(5.00 EUR)");
  FS.NegCurrFormat = 0;
  EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 0, FS), "(EUR5)");
}

TEST(CurrToStr, ExactDigitsWithoutTrailingZeros) {
  EXPECT_EQ(CurrToStr(Currency::FromScaled(12345000)), "1234.5");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(-1)), "-0.0001");
  EXPECT_EQ(CurrToStr(Currency()), "0");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(INT64_MAX)), "922337203685477.5807");
  // INT64_MIN has no positive counterpart in int64_t, so its sign cannot be removed by simple
  // negation in that type.
  EXPECT_EQ(CurrToStr(Currency::FromScaled(INT64_MIN)), "-922337203685477.5808");
  EXPECT_EQ(CurrToStr(Currency::FromScaled(15000), CommaLocale()), "1,5");
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(12345678), ffNumber, 2), "1,234.57");
}

TEST(IntToStr, DecimalAndHexadecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0x201, 1), "201");
  // The digit count is only a minimum. A negative number shows its full 64-bit pattern, hence 16
  // digits from an int argument.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false, true), "False");
}

// V (positive) to Precision significant digits without trailing zeros, and the exponent E
// of 0.ddd x 10^E: printf's exact expansion (no double has more than 767 significant
// digits), rounded here by the rule, an exact tie away from zero.
static std::pair<std::string, int> PrintedDigits(double V, int Precision) {
  char Buffer[900];
  std::snprintf(Buffer, sizeof Buffer, "%.*e", 780, V);
  std::string Digits;
  const char* P = Buffer;
  for (; *P != 'e'; ++P)
    if (*P != '.') Digits += *P;
  int Exponent = std::atoi(P + 1) + 1;
  const bool Up = Digits[Precision] >= '5';
  Digits.resize(Precision);
  for (int I = Precision - 1; Up; --I) {
    if (I < 0) { // 999 became 1000
      Digits.insert(0, 1, '1');
      Digits.pop_back();
      ++Exponent;
      break;
    }
    if (Digits[I] != '9') {
      ++Digits[I];
      break;
    }
    Digits[I] = '0';
  }
  while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();
  return {Digits, Exponent};
}

TEST(DecimalDigits, AgreeWithPrintfsExactExpansion) {
  // printf writes the exact binary value: an independent check of every way DecimalDigitsOf
  // finds the digits (the shortest text, or a rounded expansion), exact ties included.
  std::mt19937_64 Gen(1);
  // Values at the edges of the scaled-integer shortcut, then random ones.
  const double Edges[] = {0.1 + 0.2,       1e-7,      0.99e-7,     999999999999999.0, 999999999999999.5,
                          123456789012345.6, 0.000123456789012345, 36526.01, 1.0 / 3, 2.5e-5};
  for (double V : Edges)
    for (int Precision : {1, 2, 14, 15, 17}) {
      TDecimalDigits D = DecimalDigitsOf(V, Precision);
      EXPECT_EQ(std::string(D.Digits, D.Count), PrintedDigits(V, Precision).first)
          << V << " to " << Precision << " digits";
    }
  for (int I = 0; I < 20000; ++I) {
    double V;
    if (I % 2) {
      // Random bits with a normal exponent, or now and then a subnormal number.
      uint64_t Exponent = I % 7 == 1 ? 0 : Gen() % 2046 + 1;
      uint64_t Bits = (Gen() & ~(uint64_t(0x7FF) << 52)) | (Exponent << 52);
      V = std::bit_cast<double>(Bits);
    } else {
      V = static_cast<double>(Gen() % 100000000) *
          std::pow(10.0, static_cast<int>(Gen() % 40) - 20);
    }
    if (V == 0) continue;
    int Precision = 1 + static_cast<int>(Gen() % 15);
    auto [Expected, Exponent] = PrintedDigits(std::fabs(V), Precision);
    TDecimalDigits D = DecimalDigitsOf(V, Precision);
    ASSERT_EQ(std::string(D.Digits, D.Count), Expected) << V << " to " << Precision << " digits";
    ASSERT_EQ(D.Exponent, Exponent) << V;
  }
}

// FloatToStr takes a shortcut for whole numbers and short decimals; it must give exactly
// what the general format of the full digit expansion gives.
TEST(FloatToStr, ShortcutAgreesWithTheFullGeneralFormat) {
  std::mt19937_64 Gen(11);
  std::uniform_real_distribution<double> Mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> Exponent(-8, 17);
  std::uniform_int_distribution<int> Decimals(0, 6);
  TFormatSettings Comma = GetFormatSettings();
  Comma.DecimalSeparator = ",";
  for (int I = 0; I < 20000; ++I) {
    // Magnitudes reach from below 1e-8 to about 1e18, so both switches between plain and exponent
    // notation are crossed.
    double V = Mantissa(Gen) * std::pow(10.0, Exponent(Gen));
    if (I % 2 == 0) { // values as typed: a few decimals
      double Scale = std::pow(10.0, Decimals(Gen));
      // Rounding to 0 to 6 decimals gives values as a user would type them: 3.14159 with a scale
      // of 100 becomes 3.14.
      V = std::round(V * Scale) / Scale;
    }
    ASSERT_EQ(FloatToStr(V), FloatToStrF(V, ffGeneral, 15, 0)) << V;
    ASSERT_EQ(FloatToStr(V, Comma), FloatToStrF(V, ffGeneral, 15, 0, Comma)) << V;
  }
  // These values sit at or near the limits of plain notation, where random numbers seldom fall.
  for (double V : {0.0, -0.0, 1e-4, 1e-5, 99999999999999.0, 999999999999999.0, 1e15, -1e15, 0.1, 1e-4 * 3})
    EXPECT_EQ(FloatToStr(V), FloatToStrF(V, ffGeneral, 15, 0)) << V;
}
