// Rounding helpers whose exact rules the stored files and layouts depend on.
#pragma once

#include <cstdint>

namespace orvi {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// NaN or a value outside the 64-bit range raises ERangeError.
int64_t Round(double Value);

// Number * Numerator / Denominator through a 64-bit intermediate, rounded to the
// nearest integer with halves away from zero. A zero denominator or a result
// outside 32 bits gives -1.
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator);

} // namespace orvi
