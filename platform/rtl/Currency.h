// A 64-bit fixed-point amount with four decimals (value × 10,000).
#pragma once

#include <cstdint>
#include <compare>

namespace orvi {

struct Currency {
  int64_t Scaled = 0; // the amount times 10,000

  static constexpr int64_t Scale = 10000;
  constexpr Currency() = default;
  static constexpr Currency FromScaled(int64_t V) {
    Currency C;
    C.Scaled = V;
    return C;
  }
  // Rounds to four decimals, halves to even; outside the range raises ERangeError.
  static Currency FromDouble(double V);
  static constexpr Currency FromInt(int64_t V) { return FromScaled(V * Scale); }
  double ToDouble() const { return static_cast<double>(Scaled) / Scale; }

  friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
  friend constexpr Currency operator+(Currency A, Currency B) { return FromScaled(A.Scaled + B.Scaled); }
  friend constexpr Currency operator-(Currency A, Currency B) { return FromScaled(A.Scaled - B.Scaled); }
};

} // namespace orvi
