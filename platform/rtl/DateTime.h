// Dates and times as TDateTime (days since 30 December 1899, the fraction being the time
// of day): encoding, decoding, the clock, formatting with date patterns and parsing of
// typed dates and times in the locale's short formats. Failures raise EConvertError.
#pragma once

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <string>
#include <string_view>

namespace orvi {

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
// The first and the last day that encode: 1 January 1 and 31 December 9999.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958466.0 - 1.0 / MSecsPerDay;

bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);

// Years 1 … 9999; anything else fails.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
TDateTime EncodeDate(int Year, int Month, int Day);
// Hours 0 … 23, minutes and seconds 0 … 59, milliseconds 0 … 999.
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);

// Before 30 December 1899 the whole days count backwards and the fraction still counts
// forward from midnight (-1.25 is 29 December 1899, 06:00). The value is taken to the
// nearest millisecond. Values outside MinDateTime … MaxDateTime raise EConvertError.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
// 1 is Sunday, 7 Saturday.
int DayOfWeek(TDateTime Value);

TDateTime Date(); // today, midnight, local time
TDateTime Time(); // the time of day
TDateTime Now();

// Patterns: c (short date, then long time unless midnight), d dd, ddd dddd (day names),
// ddddd (short date), dddddd (long date), m mm, mmm mmmm (month names), yy yyyy, h hh,
// n nn (minutes; m and mm right after an hour are minutes too), s ss, z zzz, t tt (short and
// long time), am/pm a/p (kept in the pattern's letter case; they make hours count to 12),
// ampm (the locale's AM and PM strings), / and : (the locale's separators), text in either
// kind of quotes; every other character stands for itself.
std::string FormatDateTime(std::string_view Format, TDateTime Value);
std::string FormatDateTime(std::string_view Format, TDateTime Value,
                           const TFormatSettings& Settings);
std::string DateToStr(TDateTime Value);
std::string DateToStr(TDateTime Value, const TFormatSettings& Settings);
std::string TimeToStr(TDateTime Value);
std::string TimeToStr(TDateTime Value, const TFormatSettings& Settings);
std::string DateTimeToStr(TDateTime Value);
std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Settings);

// Dates: two or three numbers joined by the date separator, in the day, month and year
// order of the short date format (two numbers are day and month of the current year).
// Years of one or two digits fall within TwoDigitYearCenturyWindow years of the current
// year. Times: hours and minutes, optional seconds and milliseconds, joined by the time
// separator (milliseconds after the decimal separator), with an optional AM or PM marker
// (the locale's strings or "AM"/"PM") before or after. Date and time: a date, blanks and a
// time, or either alone. Blanks around the text are allowed.
bool TryStrToDate(std::string_view S, TDateTime& Value);
bool TryStrToDate(std::string_view S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToTime(std::string_view S, TDateTime& Value);
bool TryStrToTime(std::string_view S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToDateTime(std::string_view S, TDateTime& Value);
bool TryStrToDateTime(std::string_view S, TDateTime& Value, const TFormatSettings& Settings);
TDateTime StrToDate(std::string_view S);
TDateTime StrToDate(std::string_view S, const TFormatSettings& Settings);
TDateTime StrToTime(std::string_view S);
TDateTime StrToTime(std::string_view S, const TFormatSettings& Settings);
TDateTime StrToDateTime(std::string_view S);
TDateTime StrToDateTime(std::string_view S, const TFormatSettings& Settings);

} // namespace orvi
