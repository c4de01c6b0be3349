// Locale settings of the text and number formatting routines. Every routine takes the
// settings explicitly or uses the process-wide default, which the application may replace.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvi {

struct TFormatSettings {
  // Separators are strings so that a locale may use a character outside ASCII.
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ","; // empty: no grouping
  std::string DateSeparator = "-";     // what "/" stands for in a date pattern
  std::string TimeSeparator = ":";     // what ":" stands for in a time pattern
  std::string ListSeparator = ",";

  std::string ShortDateFormat = "yyyy-mm-dd";
  std::string LongDateFormat = "yyyy'年'm'月'd'日'";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "上午";
  std::string TimePMString = "下午";

  std::string CurrencyString = "￥";
  // Where the currency string goes: 0 "￥1", 1 "1￥", 2 "￥ 1", 3 "1 ￥".
  uint8_t CurrencyFormat = 0;
  // Negative amounts, 0 … 15: 0 "(￥1)", 1 "-￥1", 2 "￥-1", 3 "￥1-", 4 "(1￥)", 5 "-1￥",
  // 6 "1-￥", 7 "1￥-", 8 "-1 ￥", 9 "-￥ 1", 10 "1 ￥-", 11 "￥ 1-", 12 "￥ -1", 13 "1- ￥",
  // 14 "(￥ 1)", 15 "(1 ￥)".
  uint8_t NegCurrFormat = 2;
  uint8_t CurrencyDecimals = 2;

  // Index 0 is January, or Sunday.
  std::array<std::string, 12> ShortMonthNames = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                 "7月", "8月", "9月", "10月", "11月", "12月"};
  std::array<std::string, 12> LongMonthNames = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                                "七月", "八月", "九月", "十月", "十一月", "十二月"};
  std::array<std::string, 7> ShortDayNames = {"周日", "周一", "周二", "周三",
                                              "周四", "周五", "周六"};
  std::array<std::string, 7> LongDayNames = {"星期日", "星期一", "星期二", "星期三",
                                             "星期四", "星期五", "星期六"};

  // Two-digit years are read as the year within this many years of the current one.
  int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings that routines without an explicit settings argument use.
const TFormatSettings& GetFormatSettings();
void SetFormatSettings(const TFormatSettings& Settings);

// The built-in settings above, never changed by SetFormatSettings: for text that the
// program itself reads back, such as numbers substituted into formulas.
const TFormatSettings& InvariantFormatSettings();

} // namespace orvi
