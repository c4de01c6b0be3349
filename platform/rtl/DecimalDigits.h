// A number as a string of decimal digits with a decimal exponent: the common ground of
// every number formatting routine. The general forms expand a double to 15 significant
// digits (what a double holds reliably). Patterns take the digits the double holds: the
// 15-digit expansion when that reads back as the double (so 1.005, typed as such, is that
// decimal), else its exact value (8165911524556577 has all its 16 digits). Every rounding
// takes halves away from zero, so 0.125 shows as 0.13 and 1.005 as 1.01.
#pragma once

#include "platform/rtl/Currency.h"

#include <cstdint>
#include <string>

namespace orvi {

// The value is 0.D1 D2 … Dn × 10^Exponent. The first digit is not '0' and there are no
// trailing zeros; zero has no digits at all.
struct TDecimalDigits {
  // Room for the exact value of any double (767 significant digits at most). Left
  // uninitialized: only the first Count digits are ever read.
  static constexpr int MaxDigits = 768;
  char Digits[MaxDigits];
  int Count = 0;
  int Exponent = 0;
  bool Negative = false;

  bool IsZero() const { return Count == 0; }
  // The I-th digit (from 0), '0' past the end.
  char DigitAt(int I) const { return I >= 0 && I < Count ? Digits[I] : '0'; }
};

// The largest precision a double expansion asks for; more digits would show the binary noise.
inline constexpr int MaxFloatPrecision = 17;
// What a double holds reliably, and what the formatting routines show.
inline constexpr int FloatPrecision = 15;
// A currency amount has up to 19 digits, every one of them exact.
inline constexpr int CurrencyPrecision = 19;

// Value (finite) rounded to Precision (1 … MaxFloatPrecision) significant digits, an exact
// tie away from zero (12345678901234.25 gives 12345678901234.3).
TDecimalDigits DecimalDigitsOf(double Value, int Precision = FloatPrecision);
// The digits Value (finite) holds, as patterns show them: the 15-digit expansion when it
// reads back as Value; else enough of Value's exact decimal value that rounding at Places
// decimals (at Significant digits when that is above 0) gives what rounding all of it gives.
TDecimalDigits HeldDigitsOf(double Value, int Places, int Significant = 0);
// Magnitude (positive) as Scaled / 10^Places with Scaled below 10^15 and Places as small
// as can be, when that decimal reads back as Magnitude exactly; false otherwise. Such a
// decimal is the magnitude rounded to 15 significant digits.
bool ScaledIntegerOf(double Magnitude, uint64_t& Scaled, int& Places);
// The exact digits of an amount.
TDecimalDigits DecimalDigitsOf(Currency Value);

// Keeps the digits down to Places after the decimal point (before it when negative),
// rounding halves away from zero.
void RoundToPlaces(TDecimalDigits& D, int Places);
// Keeps Significant (at least 1) digits, rounding halves away from zero.
void RoundToSignificant(TDecimalDigits& D, int Significant);

// Appends the integer digits, "0" when there are none, with Separator between groups of
// three (none when Separator is empty).
void AppendIntegerDigits(std::string& Out, const TDecimalDigits& D, const std::string& Separator);
// Appends exactly Places digits after the decimal point (without the separator).
void AppendFractionDigits(std::string& Out, const TDecimalDigits& D, int Places);

} // namespace orvi
