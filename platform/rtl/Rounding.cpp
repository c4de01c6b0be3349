/*
 * Turns fractional results into integers under two tie rules: Round takes halves to the even
 * neighbour and throws ERangeError when nothing fits, MulDiv takes them away from zero and returns
 * -1.
 */
#include "platform/rtl/Rounding.h"

#include "platform/rtl/Exceptions.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace orvi {

int64_t Round(double Value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double Limit = 9223372036854775808.0;
  // NaN needs its own test because it fails both comparisons; -2^63 itself passes, as int64_t can
  // hold it.
  if (std::isnan(Value) || Value >= Limit || Value < -Limit) throw ERangeError(RtlConsts::SRangeError);
  double Whole = std::trunc(Value);
  double Fraction = Value - Whole;
  // 2.5 stays 2, which is even, while 3.5 becomes 4.
  if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(Whole, 2.0) != 0.0)) Whole += 1.0;
  else if (Fraction < -0.5 || (Fraction == -0.5 && std::fmod(Whole, 2.0) != 0.0)) Whole -= 1.0;
  if (Whole >= Limit) throw ERangeError(RtlConsts::SRangeError);
  return static_cast<int64_t>(Whole);
}

int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
  if (Denominator == 0) return -1;
  int64_t Product = static_cast<int64_t>(Number) * Numerator;
  int64_t Quotient = Product / Denominator;
  int64_t Remainder = Product % Denominator;
  // |Remainder| * 2 >= |Denominator| means the fraction is at least one half.
  if (Remainder != 0) {
    uint64_t TwiceRest = 2 * static_cast<uint64_t>(Remainder < 0 ? -Remainder : Remainder);
    // Widened before negating, since the lowest int32_t has no 32-bit positive counterpart.
    uint64_t Divisor = static_cast<uint64_t>(Denominator < 0 ? -static_cast<int64_t>(Denominator)
                                                             : Denominator);
    // The operands give the sign because the quotient may be 0: -1 * 1 / 2 leaves 0, remainder -1,
    // and becomes -1.
    if (TwiceRest >= Divisor) Quotient += ((Product < 0) != (Denominator < 0)) ? -1 : 1;
  }
  if (Quotient > std::numeric_limits<int32_t>::max() || Quotient < std::numeric_limits<int32_t>::min())
    return -1;
  return static_cast<int32_t>(Quotient);
}

} // namespace orvi
