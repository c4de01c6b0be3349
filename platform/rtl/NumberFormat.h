// Numbers to text and back: general, fixed, grouped, scientific and currency forms,
// number patterns, and the parsing of typed numbers, integers and Boolean words.
// Every routine has a form with explicit locale settings; the others use GetFormatSettings().
// Failed conversions raise EConvertError naming the offending text.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvi {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// General format with 15 significant digits: the shortest text, scientific ("1E-6",
// "1.23456789012346E17") below 0.00001 or with more than 15 integer digits.
// Not-a-number and infinities give "NAN", "INF" and "-INF".
std::string FloatToStr(double Value);
std::string FloatToStr(double Value, const TFormatSettings& Settings);

// Precision is the number of significant digits (1 … 17); Digits is, for ffFixed, ffNumber
// and ffCurrency, the number of decimals, and for ffExponent the least number of exponent
// digits (0 … 4). ffGeneral ignores Digits; ffFixed and ffNumber fall back to ffExponent
// when the integer part has more digits than Precision.
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                        const TFormatSettings& Settings);

// The lower step of FloatToStrF and CurrToStrF: Digits already rounded to Precision
// significant digits.
std::string FormatDecimalDigits(TDecimalDigits Digits, TFloatFormat Format, int Precision,
                                int Decimals, const TFormatSettings& Settings);

// Number patterns: "0" a digit always shown, "#" a digit shown when significant, "." the
// decimal point, "," thousands grouping, "E+00"/"E-00"/"e+00"/"e-00" scientific notation,
// text in either kind of quotes copied, any other character copied; up to three sections
// "positive;negative;zero" (an empty or missing section falls back to the first, which then
// shows a minus sign in front for negative values). An empty pattern is the general format.
std::string FormatFloat(std::string_view Pattern, double Value);
std::string FormatFloat(std::string_view Pattern, double Value, const TFormatSettings& Settings);
// The same for an amount, with all of its digits exact.
std::string FormatCurr(std::string_view Pattern, Currency Value);
std::string FormatCurr(std::string_view Pattern, Currency Value, const TFormatSettings& Settings);

// The exact amount with up to four decimals and no trailing zeros ("1234.5").
std::string CurrToStr(Currency Value);
std::string CurrToStr(Currency Value, const TFormatSettings& Settings);
std::string CurrToStrF(Currency Value, TFloatFormat Format, int Digits);
std::string CurrToStrF(Currency Value, TFloatFormat Format, int Digits,
                       const TFormatSettings& Settings);

// Optional blanks, an optional sign, digits with at most one locale decimal separator
// (at least one digit in all), an optional exponent ("E" or "e", optional sign, digits),
// optional blanks. No thousands separators. Overflow fails; underflow gives 0.
double StrToFloat(std::string_view S);
double StrToFloat(std::string_view S, const TFormatSettings& Settings);
bool TryStrToFloat(std::string_view S, double& Value);
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& Settings);
double StrToFloatDef(std::string_view S, double Default);
// A number as above with at most four decimals, read exactly.
Currency StrToCurr(std::string_view S);
Currency StrToCurr(std::string_view S, const TFormatSettings& Settings);
bool TryStrToCurr(std::string_view S, Currency& Value);
bool TryStrToCurr(std::string_view S, Currency& Value, const TFormatSettings& Settings);

// Optional blanks and sign, then decimal digits, or "$" or "0x" and hexadecimal digits.
// Decimal values outside the range fail; hexadecimal values may use every bit of the
// width (so "$FFFFFFFF" is -1 as a 32-bit integer).
int32_t StrToInt(std::string_view S);
int64_t StrToInt64(std::string_view S);
bool TryStrToInt(std::string_view S, int32_t& Value);
bool TryStrToInt64(std::string_view S, int64_t& Value);
int32_t StrToIntDef(std::string_view S, int32_t Default);
int64_t StrToInt64Def(std::string_view S, int64_t Default);

std::string IntToStr(int64_t Value);
// Upper-case hexadecimal of the two's complement, at least Digits digits.
std::string IntToHex(int64_t Value, int Digits);

// "True" or "False" in any letter case, or a number (true when not 0).
bool StrToBool(std::string_view S);
bool TryStrToBool(std::string_view S, bool& Value);
// "True"/"False" when UseBoolStrs, else "-1"/"0".
std::string BoolToStr(bool Value, bool UseBoolStrs = false);

} // namespace orvi
