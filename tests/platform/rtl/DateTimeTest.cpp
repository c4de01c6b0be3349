/*
 * Checks date and time values stored as a double, with whole days counted from 30 December 1899
 * and the time of day as the fraction. The tests go from encoding and decoding numbers to
 * formatting by pattern, then to parsing text, and end with round trips through both. Values
 * before day 0 come up throughout, because their fraction still counts forward from midnight
 * although the number is negative. Default format settings are the base, and tests change single
 * fields to try other orders and separators.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace orvi;

namespace {
TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Z = 0) {
  // Before day 0 the time of day still counts forward from midnight.
  TDateTime Day = EncodeDate(Y, M, D), Time = EncodeTime(H, N, S, Z);
  // For 29 December 1899 at 06:00, Day is -1 and Time is 0.25. Subtracting gives -1.25, while
  // adding would give -0.75, which lies on day 0.
  return Day >= 0 ? Day + Time : Day - Time;
}

// The year with the given last two digits nearest to the current one, as typed years expand.
int CurrentYear() {
  int Y, M, D;
  DecodeDate(Date(), Y, M, D);
  return Y;
}
} // namespace

TEST(DateTime, EncodeAndDecodeAroundDayZero) {
  struct Case {
    int Y, M, D;
    double Days;
  };
  // The last case shows that 1900 is no leap year: 1 January is day 2, and 31 + 28 days later 1
  // March is day 61.
  const Case Cases[] = {{1899, 12, 30, 0},  {1899, 12, 31, 1},       {1900, 1, 1, 2},
                        {1899, 12, 29, -1}, {2000, 1, 1, 36526},     {2024, 2, 29, 45351},
                        {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1900, 3, 1, 61}};
  for (const Case& C : Cases) {
    // Whole days are exact in a double, so plain equality is enough.
    EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), C.Days) << C.Y << "-" << C.M << "-" << C.D;
    int Y, M, D;
    DecodeDate(C.Days, Y, M, D);
    // Packs the three parts into one number, such as 20240229, so that a single comparison covers
    // them.
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D) << C.Days;
  }
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 1)), 6); // a Friday
  EXPECT_EQ(DayOfWeek(-1), 6);                     // 29 December 1899, a Friday
}

TEST(DateTime, TimesRoundToTheMillisecondAndCountForwardBeforeDayZero) {
  int H, N, S, Z;
  DecodeTime(EncodeTime(13, 45, 30, 250), H, N, S, Z);
  // The parts are packed as digits: 13, 45, 30 and 250 become 134530250.
  EXPECT_EQ(H * 10000000 + N * 100000 + S * 1000 + Z, 134530250);
  // The whole part -1 gives the day, and the size of the fraction, 0.25, gives the time.
  DecodeTime(-1.25, H, N, S, Z); // 29 December 1899, 06:00
  EXPECT_EQ(H, 6);
  int Y, M, D;
  DecodeDate(-1.25, Y, M, D);
  EXPECT_EQ(D, 29);
  // 23:59:59.9996 is midnight of the next day to the millisecond.
  DecodeDate(1 - 0.0004 / SecsPerDay, Y, M, D);
  // The value lies on 30 December, just short of day 1. The date must round together with the
  // time, or the day would stay 30 while the time showed midnight.
  EXPECT_EQ(D, 31);
}

TEST(DateTime, InvalidArgumentsRaise) {
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
  EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
  // Huge values and NaN must be refused before they are converted to a day number.
  EXPECT_THROW(FormatDateTime("c", 1e300), EConvertError);
  EXPECT_THROW(FormatDateTime("c", std::nan("")), EConvertError);
  // Day 3000000 lies past 31 December 9999, which is day 2958465.
  EXPECT_THROW(DateToStr(3e6), EConvertError);
}

TEST(DateTime, ClockIsConsistent) {
  TDateTime Today = Date(), Moment = Now();
  EXPECT_EQ(Today, std::floor(Today));
  EXPECT_GE(Moment, Today);
  EXPECT_LT(Moment, Today + 2); // may run over midnight between the calls
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
}

TEST(FormatDateTime, Tokens) {
  // Day, month, hour, minute, second and millisecond all differ, so a token that shows the wrong
  // part is noticed.
  TDateTime V = At(2024, 3, 1, 14, 5, 7, 8);
  TFormatSettings FS;
  struct Case {
    const char* Pattern;
    const char* Expected;
  };
  const Case Cases[] = {
      {"c", "2024-03-01 14:05:07"},
      {"d dd ddd dddd", "1 01 周五 星期五"},
      {"ddddd", "2024-03-01"},
      {"dddddd", "2024年3月1日"},
      {"m mm mmm mmmm", "3 03 3月 三月"},
      {"y yy yyy yyyy", "24 24 2024 2024"},
      {"h hh n nn s ss z zzz", "14 14 5 05 7 07 8 008"},
      {"hh:mm", "14:05"},            // m after an hour is the minute
      {"h\"时\"m\"分\"", "14时5分"}, // also across quoted text
      {"hh:nn am/pm", "02:05 pm"},
      {"h:nn AM/PM", "2:05 PM"},
      {"h a/p", "2 p"},
      {"h:nn ampm", "2:05 下午"},
      {"t | tt", "14:05 | 14:05:07"},
      {"yyyy/mm/dd", "2024-03-01"}, // "/" is the date separator
      {"'Day' d, \"yyyy\"", "Day 1, yyyy"},
      {"[x]", "[x]"},
  };
  for (const Case& C : Cases) EXPECT_EQ(FormatDateTime(C.Pattern, V, FS), C.Expected) << C.Pattern;
  // The twelve-hour clock has no hour 0: hour 0 shows as 12 am, and hour 12 as 12 pm.
  EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 1, 0), FS), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 1, 12), FS), "12 pm");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", -1.25, FS), "1899-12-29 06:00:00.000");
}

TEST(FormatDateTime, ShortFormsFollowTheLocale) {
  TFormatSettings FS;
  TDateTime V = At(2024, 3, 1, 9, 30);
  EXPECT_EQ(DateToStr(V, FS), "2024-03-01");
  EXPECT_EQ(TimeToStr(V, FS), "09:30:00");
  EXPECT_EQ(DateTimeToStr(V, FS), "2024-03-01 09:30:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 1), FS), "2024-03-01"); // midnight shows no time
  // The slash in the pattern stands for DateSeparator, so the date below appears with dots.
  FS.ShortDateFormat = "dd/mm/yyyy";
  FS.DateSeparator = ".";
  FS.LongTimeFormat = "h:nn:ss AM/PM";
  EXPECT_EQ(DateTimeToStr(V, FS), "01.03.2024 9:30:00 AM");
  FS.ShortDateFormat = "c"; // a format naming itself ends instead of looping
  EXPECT_NO_THROW(DateToStr(V, FS));
}

// DateToStr reads plain numeric short date patterns once and writes the numbers
// directly; every pattern must show exactly what the pattern writer shows for "ddddd".
TEST(FormatDateTime, ShortDateShortcutAgreesWithThePatternWriter) {
  const char* Patterns[] = {"yyyy-mm-dd", "d/m/yy", "dd.mm.yyyy", "mm/dd/yyyy", "yyyy年m月d日",
                            "y/m/d",      "yyy m",  "DD-MM-YYYY", "ddd d mmm", "'on' d/m",
                            "dd:mm",      "",       "d h:nn",     "c"};
  // The fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937 Gen(5);
  TFormatSettings FS;
  for (const char* Pattern : Patterns) {
    FS.ShortDateFormat = Pattern;
    for (const char* Separator : {"-", ".", ""}) {
      FS.DateSeparator = Separator;
      for (int I = 0; I < 300; ++I) {
        // The days run from -693593, which is 1 January of year 1, to 2306406, within the valid
        // range. The cast to int comes before the subtraction, because unsigned arithmetic would
        // wrap for early days. The added fraction tests that the time of day does not disturb the
        // date.
        TDateTime V = static_cast<double>(static_cast<int>(Gen() % 3000000) - 693593) +
                      (Gen() % 1000) / 1000.0;
        ASSERT_EQ(DateToStr(V, FS), FormatDateTime("ddddd", V, FS)) << Pattern << " " << V;
      }
    }
  }
  FS.ShortDateFormat = "yyyy-mm-dd";
  // The direct way of writing numbers must check the range as well.
  EXPECT_THROW(DateToStr(3e6, FS), EConvertError);
}

TEST(StrToDate, FollowsTheShortDateOrder) {
  TFormatSettings FS;
  EXPECT_EQ(StrToDate("2024-03-01", FS), EncodeDate(2024, 3, 1));
  EXPECT_EQ(StrToDate(" 2024-3-1 ", FS), EncodeDate(2024, 3, 1));
  // Two numbers are read as month and day in the order of the pattern, and the year comes from the
  // clock.
  EXPECT_EQ(StrToDate("3-1", FS), EncodeDate(CurrentYear(), 3, 1));
  FS.ShortDateFormat = "dd/mm/yyyy";
  FS.DateSeparator = "/";
  EXPECT_EQ(StrToDate("01/03/2024", FS), EncodeDate(2024, 3, 1));
  // Here the day comes first, so "1/3" is 1 March again.
  EXPECT_EQ(StrToDate("1/3", FS), EncodeDate(CurrentYear(), 3, 1));
  FS.ShortDateFormat = "m/d/yy";
  EXPECT_EQ(StrToDate("3/1/2024", FS), EncodeDate(2024, 3, 1));
}

TEST(StrToDate, TwoDigitYearsLieWithinTheWindow) {
  TFormatSettings FS;
  int Now = CurrentYear();
  // The window runs from 50 years back to 49 years ahead. These are 100 years, so each two-digit
  // ending fits exactly one of them. The offsets test both edges and the middle.
  for (int Offset : {-50, -49, -1, 0, 1, 48, 49}) {
    int Year = Now + Offset;
    // The remainder is written without a leading zero, so 2005 gives "5-6-15".
    std::string Text = std::to_string(Year % 100) + "-6-15";
    EXPECT_EQ(StrToDate(Text, FS), EncodeDate(Year, 6, 15)) << Text;
  }
  EXPECT_EQ(StrToDate("0099-6-15", FS), EncodeDate(99, 6, 15)); // more digits are taken as typed
}

TEST(StrToDate, RejectsWhatIsNoDate) {
  // The list holds impossible dates, missing or extra parts, a wrong separator, stray letters and
  // a year of five digits.
  const char* Bad[] = {"",           "2024",      "2024-02-30", "2024-13-01", "2024-03-01-",
                       "2024/03/01", "x2024-3-1", "2024-3-1x",  "12345-1-1",  "2024--1"};
  for (const char* Text : Bad) {
    // The 7 is a marker: a failed attempt must leave the caller's variable alone.
    TDateTime V = 7;
    EXPECT_FALSE(TryStrToDate(Text, V)) << Text;
    EXPECT_EQ(V, 7);
  }
  try {
    StrToDate("2024-02-30");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'2024-02-30' is not a valid date");
  }
}

TEST(StrToTime, HoursMinutesSecondsAndMarkers) {
  TFormatSettings FS;
  struct Case {
    const char* Text;
    int H, N, S, Z;
  };
  // A marker may stand before or after the time, and 12 am means hour 0. With a marker the hour
  // alone is enough, as in the last case, while a bare "10" is refused below.
  const Case Cases[] = {{"10:30", 10, 30, 0, 0},         {"  9:05:07 ", 9, 5, 7, 0},
                        {"23:59:59.5", 23, 59, 59, 500}, {"2:05 PM", 14, 5, 0, 0},
                        {"12:00 am", 0, 0, 0, 0},        {"12:00 PM", 12, 0, 0, 0},
                        {"下午 3:15", 15, 15, 0, 0},     {"7 上午", 7, 0, 0, 0}};
  for (const Case& C : Cases)
    EXPECT_EQ(StrToTime(C.Text, FS), EncodeTime(C.H, C.N, C.S, C.Z)) << C.Text;
  // Hour 13 is valid by itself but not with PM.
  const char* Bad[] = {"10", "24:00", "10:60", "13:00 PM", "10:", "10:30:", "1:2:3:4", "10:30 x"};
  for (const char* Text : Bad) {
    TDateTime V = 7;
    EXPECT_FALSE(TryStrToTime(Text, V, FS)) << Text;
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
}

TEST(StrToDateTime, DateTimeOrEither) {
  TFormatSettings FS;
  EXPECT_EQ(StrToDateTime("2024-03-01 10:30", FS), At(2024, 3, 1, 10, 30));
  EXPECT_EQ(StrToDateTime("2024-03-01", FS), EncodeDate(2024, 3, 1));
  EXPECT_EQ(StrToDateTime("10:30:15", FS), EncodeTime(10, 30, 15, 0));
  // The parser must join date and time by the rule for negative days: -1 and 0.25 give -1.25.
  EXPECT_EQ(StrToDateTime("1899-12-29 06:00", FS), -1.25);
  TDateTime V;
  // Date and time need a space between them, since "0110" could not be split reliably.
  EXPECT_FALSE(TryStrToDateTime("2024-03-0110:30", V, FS));
  EXPECT_FALSE(TryStrToDateTime("2024-03-01 x", V, FS));
  EXPECT_THROW(StrToDateTime("soon"), EConvertError);
}

TEST(DateTime, TextRoundTrips) {
  TFormatSettings FS;
  // The values have no milliseconds, because the text shows whole seconds and would lose them.
  const TDateTime Values[] = {At(2024, 3, 1, 10, 30, 15), At(1900, 1, 1),
                              At(9999, 12, 31, 23, 59, 59), At(1, 1, 1, 0, 0, 1),
                              At(1899, 12, 29, 6)};
  for (TDateTime V : Values) {
    EXPECT_EQ(StrToDateTime(DateTimeToStr(V, FS), FS), V) << DateTimeToStr(V, FS);
    // Truncation removes the time on both sides of day 0. For -1.25 it gives -1, where rounding
    // down would give -2, the day before.
    EXPECT_EQ(StrToDate(DateToStr(V, FS), FS), std::trunc(V));
  }
}
