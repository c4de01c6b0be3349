// The built-in number formats of cells, chosen by a style's format index.
#pragma once

#include <cstdint>
#include <string>

namespace orvi {

inline constexpr uint16_t DateFormatIndex = 14; // the first date format
inline constexpr uint16_t TimeFormatIndex = 18; // the first time format
inline constexpr uint16_t TextFormatIndex = 49; // texts stay texts

// Indices 14 … 21: the value is a date (14 … 17) or a time of day (18 … 21).
inline bool IsDateTimeFormat(uint16_t FormatIndex) { return FormatIndex >= 14 && FormatIndex <= 21; }

// The display text of a number under a format index:
//   0, 12, 13, above 21: general;  1 "0";  2 "0.00";  3 "#,##0";  4 "#,##0.00";
//   5, 6 / 7, 8: "￥" amounts without / with two decimals, negative ones in parentheses;
//   9 / 10: percent without / with two decimals;  11 "0.00E+00";
//   14 … 17: short date;  18 … 21: long time.
// Values that no date can show (out of range, not finite) fall back to the general form.
std::string FormatNumberValue(double Value, uint16_t FormatIndex);

// The text that reads back as the same date-time: the date, the time of day, or both.
std::string DateTimeEditText(double Value);

} // namespace orvi
