// Day counts, calendar dates and the clock.
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace orvi {

namespace {
// 1 January 1970 as a TDateTime day.
constexpr int64_t UnixDateDelta = 25569;

// Days since 1 January 1970 of a proleptic Gregorian date (Hinnant's algorithm).
int64_t DaysFromCivil(int64_t Y, int M, int D) {
  // The year is shifted to start in March, so January and February count as months 10 and 11 of
  // the year before and the leap day falls at its very end.
  Y -= M <= 2;
  // Integer division truncates toward zero, so negative years are moved down by 399 first to get
  // the floor: year -1 gives era -1 and year 399 of that era, never a negative remainder.
  int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  int64_t YearOfEra = Y - Era * 400;
  // (153 * month + 2) / 5 is the number of days before a month counted from March: 0 for March, 31
  // for April, 61 for May.
  int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  // A 400-year era has 146097 days, and 719468 moves day 0 from 1 March of year 0 to 1 January
  // 1970. That date gives 4 * 146097 + 135080 - 719468 = 0.
  return Era * 146097 + DayOfEra - 719468;
}

// The inverse of DaysFromCivil, working with the same eras and the same March-based year.
void CivilFromDays(int64_t Z, int& Year, int& Month, int& Day) {
  Z += 719468;
  int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  int64_t DayOfEra = Z - Era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes 145999
  // and so stays in year 399 instead of spilling into 400.
  int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  int64_t MP = (5 * DayOfYear + 2) / 153;
  Day = static_cast<int>(DayOfYear - (153 * MP + 2) / 5 + 1);
  Month = static_cast<int>(MP < 10 ? MP + 3 : MP - 9);
  // January and February belong to the next calendar year, which undoes the shift made in
  // DaysFromCivil.
  Year = static_cast<int>(YearOfEra + Era * 400 + (Month <= 2));
}

// The value as whole days and milliseconds of the day, rounded to the millisecond.
struct TTimeStamp {
  int64_t Days;
  int64_t MSecs;
};

// Example: -1.25 is -108000000 milliseconds, which gives Days -1 and MSecs 21600000, that is
// 06:00.
TTimeStamp ToTimeStamp(TDateTime Value) {
  TTimeStamp T{-1, 0};
  // The bound also keeps the product below within the range of int64_t.
  if (std::fabs(Value) < 1e7) { // also false for not-a-number
    // Rounding comes before the split, so a time just short of midnight carries into the next day:
    // 0.999999999 becomes day 1, 0 ms.
    int64_t Total = std::llround(Value * MSecsPerDay);
    // Days count toward zero; the time of day is the distance from midnight either way.
    T = {Total / MSecsPerDay, (Total < 0 ? -Total : Total) % MSecsPerDay};
  }
  // The range is tested on the rounded day, so a value that rounds up past the last millisecond of
  // 9999 fails too.
  if (!(std::fabs(Value) < 1e7) || T.Days < MinDateTime || T.Days > MaxDateTime)
    throw EConvertError(FormatMessage(RtlConsts::SInvalidDate, FloatToStr(Value)));
  return T;
}

// The inverse of ToTimeStamp: before day 0 the fraction is subtracted, so day -1 at 06:00 is
// -1.25.
TDateTime FromTimeStamp(int64_t Days, int64_t MSecs) {
  double Fraction = static_cast<double>(MSecs) / MSecsPerDay;
  return Days >= 0 ? Days + Fraction : Days - Fraction;
}

// Local time now, to the millisecond.
TTimeStamp LocalNow() {
  using namespace std::chrono;
  // One reading of the clock supplies both the seconds and the milliseconds, so the two belong to
  // the same moment.
  auto Point = system_clock::now();
  std::time_t Seconds = system_clock::to_time_t(Point);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  int64_t MSecs = duration_cast<milliseconds>(Point.time_since_epoch()).count() % 1000;
  if (MSecs < 0) MSecs += 1000;
  int64_t Day =
      DaysFromCivil(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) + UnixDateDelta;
  return {Day, ((Local.tm_hour * 60 + Local.tm_min) * 60 + Local.tm_sec) * 1000 + MSecs};
}
} // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// A month outside 1 … 12 has 0 days, which is how TryEncodeDate rejects it without a test of its
// own.
int DaysInAMonth(int Year, int Month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return Days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

// Date is written only on success.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
  Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + UnixDateDelta);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime Result;
  if (!TryEncodeDate(Year, Month, Day, Result)) throw EConvertError(RtlConsts::SDateEncodeError);
  return Result;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
  if (Hour < 0 || Hour >= HoursPerDay || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 ||
      MSec > 999)
    return false;
  // 18:00 is 64800000 of 86400000 ms, or 0.75. With the ranges tested above the result stays below
  // 1.
  Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime Result;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, Result))
    throw EConvertError(RtlConsts::STimeEncodeError);
  return Result;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  CivilFromDays(ToTimeStamp(Value).Days - UnixDateDelta, Year, Month, Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
  int64_t MSecs = ToTimeStamp(Value).MSecs;
  MSec = static_cast<int>(MSecs % 1000);
  Sec = static_cast<int>(MSecs / 1000 % 60);
  Min = static_cast<int>(MSecs / 60000 % 60);
  Hour = static_cast<int>(MSecs / 3600000);
}

int DayOfWeek(TDateTime Value) {
  // Day 0 (30 December 1899) was a Saturday.
  int64_t Days = ToTimeStamp(Value).Days;
  // The remainder of a negative number is negative or zero in C++, hence the second + 7. Day 0
  // gives 6 + 1 = 7, Saturday; day -8 gives -2 + 7 + 1 = 6, Friday.
  return static_cast<int>(((Days + 6) % 7 + 7) % 7) + 1;
}

TDateTime Date() { return static_cast<double>(LocalNow().Days); }

TDateTime Time() { return FromTimeStamp(0, LocalNow().MSecs); }

// Reads the clock once; Date() + Time() would read it twice and could straddle midnight.
TDateTime Now() {
  TTimeStamp T = LocalNow();
  return FromTimeStamp(T.Days, T.MSecs);
}

} // namespace orvi
