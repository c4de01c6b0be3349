#include "platform/rtl/DecimalDigits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace orvi {

namespace {
void TrimTrailingZeros(TDecimalDigits& D) {
  while (D.Count > 0 && D.Digits[D.Count - 1] == '0') --D.Count;
  if (D.Count == 0) D.Exponent = 0;
}

// Cuts the digits to Keep (0 … Count) and rounds up when the first dropped digit is 5 or
// more: the digits are already a decimal expansion, so that is half away from zero.
void CutAndRound(TDecimalDigits& D, int Keep) {
  if (Keep >= D.Count) return;
  if (Keep < 0) {
    D.Count = 0;
    D.Exponent = 0;
    return;
  }
  bool Up = D.Digits[Keep] >= '5';
  D.Count = Keep;
  if (Up) {
    int I = Keep - 1;
    while (I >= 0 && D.Digits[I] == '9') --I;
    if (I < 0) { // 999 became 1000
      D.Digits[0] = '1';
      D.Count = 1;
      ++D.Exponent;
      return;
    }
    ++D.Digits[I];
    D.Count = I + 1;
  }
  TrimTrailingZeros(D);
}
// Reads to_chars' "d.dddde±xx" into the digits and the exponent.
void ReadScientific(const char* P, const char* End, TDecimalDigits& D) {
  while (P < End && *P != 'e') {
    if (*P != '.') D.Digits[D.Count++] = *P;
    ++P;
  }
  int Exp = 0;
  std::from_chars(P + (P[1] == '+' ? 2 : 1), End, Exp);
  D.Exponent = Exp + 1;
  TrimTrailingZeros(D);
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double ScaledLimit = 1e15; // an integer below it has at most 15 digits
} // namespace

bool ScaledIntegerOf(double Magnitude, uint64_t& Scaled, int& Places) {
  if (!(Magnitude >= 1e-7 && Magnitude < ScaledLimit)) return false;
  for (int K = 0; K < static_cast<int>(std::size(PowersOfTen)); ++K) {
    double S = Magnitude * PowersOfTen[K];
    if (S >= ScaledLimit) return false;
    double N = std::nearbyint(S);
    // Both operands are exact, so the division rounds the decimal N / 10^K itself.
    if (N / PowersOfTen[K] == Magnitude) {
      Scaled = static_cast<uint64_t>(N);
      Places = K;
      return true;
    }
  }
  return false;
}

namespace {
// The digits of Scaled / 10^Places.
void ReadScaled(uint64_t Scaled, int Places, TDecimalDigits& D) {
  auto End = std::to_chars(D.Digits, D.Digits + TDecimalDigits::MaxDigits, Scaled).ptr;
  D.Count = static_cast<int>(End - D.Digits);
  D.Exponent = D.Count - Places;
  TrimTrailingZeros(D);
}

void ClearDigits(TDecimalDigits& D) {
  D.Count = 0;
  D.Exponent = 0;
}

// A decimal that reads back as Magnitude, found cheaply: one of at most 15 digits with as
// few decimals as can be (how most typed values are found), else the shortest text. False
// for subnormal numbers without such a short decimal: with their few bits, a decimal that
// reads back can lie far from the value.
//
// Such a decimal S lies nearer to the value than half a unit in the double's last place,
// which is less than half a unit in the 15th digit; so when S has at most P (up to 15)
// digits it is the value correctly rounded to P digits. When it has more, rounding S at
// any digit before its last gives what rounding the value gives, unless S is itself the
// tie there: a tie between S and the value would read back too, with no more digits than
// S, and would have been found instead.
bool ReadNearest(double Magnitude, TDecimalDigits& D) {
  uint64_t Scaled;
  int Places;
  if (ScaledIntegerOf(Magnitude, Scaled, Places)) {
    ReadScaled(Scaled, Places, D);
    return true;
  }
  if (Magnitude < std::numeric_limits<double>::min()) return false;
  char Buffer[40];
  auto Shortest =
      std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, std::chars_format::scientific);
  ReadScientific(Buffer, Shortest.ptr, D);
  return true;
}

// Reads to_chars' fixed "ddd.ddd" into the digits and the exponent.
void ReadFixed(const char* P, const char* End, TDecimalDigits& D) {
  int IntegerDigits = 0, LeadingZeros = 0;
  bool AfterPoint = false;
  for (; P < End; ++P) {
    if (*P == '.') {
      AfterPoint = true;
    } else if (D.Count == 0 && *P == '0') {
      LeadingZeros += AfterPoint;
    } else {
      D.Digits[D.Count++] = *P;
      IntegerDigits += !AfterPoint;
    }
  }
  D.Exponent = IntegerDigits > 0 ? IntegerDigits : -LeadingZeros;
  TrimTrailingZeros(D);
}

// The exact decimal value of Magnitude: a binary fraction of n bits ends n decimals after
// the point, so fixed notation with that many decimals rounds nothing.
void ReadExact(double Magnitude, TDecimalDigits& D) {
  int Exponent2;
  const double Fraction = std::frexp(Magnitude, &Exponent2); // Fraction in [0.5, 1)
  const auto Mantissa = static_cast<uint64_t>(std::ldexp(Fraction, 53));
  const int FractionBits = 53 - Exponent2 - std::countr_zero(Mantissa);
  char Buffer[1100]; // 2^-1074 has 1074 decimals; no double has more than 309 integer digits
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, std::chars_format::fixed,
                           std::max(FractionBits, 0))
                 .ptr;
  ClearDigits(D);
  ReadFixed(Buffer, End, D);
}

// Magnitude correctly rounded to Precision significant digits (up to 19).
void ReadCorrectlyRounded(double Magnitude, int Precision, TDecimalDigits& D) {
  char Buffer[40];
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, std::chars_format::scientific,
                           Precision - 1)
                 .ptr;
  ReadScientific(Buffer, End, D);
}

// Digits near the value (correctly rounded ones that reach two past Keep, or a nearest
// decimal as above) round at Keep as the exact value does, halves away from zero, unless
// they read "5" just past it: they may then sit on the tie the value misses, and only the
// exact value tells.
bool MayHideTie(const TDecimalDigits& D, int Keep) {
  return D.Count == Keep + 1 && D.Digits[Keep] == '5';
}

// Magnitude rounded to Precision significant digits, an exact tie away from zero.
void ReadRounded(double Magnitude, int Precision, TDecimalDigits& D) {
  ReadCorrectlyRounded(Magnitude, Precision + 2, D);
  if (MayHideTie(D, Precision)) ReadExact(Magnitude, D);
  CutAndRound(D, Precision);
}
} // namespace

TDecimalDigits DecimalDigitsOf(double Value, int Precision) {
  TDecimalDigits D;
  D.Negative = std::signbit(Value);
  if (Value == 0.0) return D;
  Precision = std::clamp(Precision, 1, MaxFloatPrecision);
  const double Magnitude = std::fabs(Value);
  if (Precision > FloatPrecision || !ReadNearest(Magnitude, D)) {
    ReadRounded(Magnitude, Precision, D);
    return D;
  }
  if (MayHideTie(D, Precision)) ReadExact(Magnitude, D);
  CutAndRound(D, Precision);
  return D;
}

TDecimalDigits HeldDigitsOf(double Value, int Places, int Significant) {
  TDecimalDigits D;
  D.Negative = std::signbit(Value);
  if (Value == 0.0) return D;
  const double Magnitude = std::fabs(Value);
  if (!ReadNearest(Magnitude, D)) {
    ReadExact(Magnitude, D);
    return D;
  }
  if (D.Count <= FloatPrecision) return D; // the decimal the double was made from
  // The shortest text serves a rounding before its last digit; the exact value the rest.
  const int Keep = Significant > 0 ? Significant : D.Exponent + Places;
  if (Keep >= D.Count || MayHideTie(D, Keep)) ReadExact(Magnitude, D);
  return D;
}

TDecimalDigits DecimalDigitsOf(Currency Value) {
  TDecimalDigits D;
  D.Negative = Value.Scaled < 0;
  // Through unsigned so that the smallest amount has a magnitude too.
  uint64_t Magnitude =
      D.Negative ? 0 - static_cast<uint64_t>(Value.Scaled) : static_cast<uint64_t>(Value.Scaled);
  if (Magnitude == 0) return D;
  char Buffer[24];
  auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude);
  D.Count = static_cast<int>(Result.ptr - Buffer);
  std::memcpy(D.Digits, Buffer, D.Count);
  D.Exponent = D.Count - 4; // four decimals
  TrimTrailingZeros(D);
  return D;
}

void RoundToPlaces(TDecimalDigits& D, int Places) { CutAndRound(D, D.Exponent + Places); }

void RoundToSignificant(TDecimalDigits& D, int Significant) {
  CutAndRound(D, Significant < 1 ? 1 : Significant);
}

void AppendIntegerDigits(std::string& Out, const TDecimalDigits& D, const std::string& Separator) {
  if (D.Exponent <= 0) {
    Out += '0';
    return;
  }
  for (int I = 0; I < D.Exponent; ++I) {
    Out += D.DigitAt(I);
    int Left = D.Exponent - 1 - I;
    if (Left > 0 && Left % 3 == 0) Out += Separator;
  }
}

void AppendFractionDigits(std::string& Out, const TDecimalDigits& D, int Places) {
  for (int I = 0; I < Places; ++I) Out += D.DigitAt(D.Exponent + I);
}

} // namespace orvi
