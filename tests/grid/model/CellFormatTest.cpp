/*
 * These tests check how a number becomes text under a format index. A table fixes exact results,
 * and a random comparison holds the fixed formats to the pattern routines in two locales. Further
 * tests cover values that a format cannot show, the choice between cell, column and grid formats,
 * and the text offered for editing dates. The locale is process-wide state, so the test that
 * changes it puts it back at the end.
 */
#include "grid/control/Vkgrid.h"
#include "grid/model/CellFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace orvi;

namespace {
struct TFormatCase {
  uint16_t Index;
  double Value;
  const char* Text;
};

TEST(CellFormat, EveryFormatIndex) {
  // Dates count days and the fraction is the time of day, so 0.75 is 18:00.
  const double March1Evening = EncodeDate(2024, 3, 1) + 0.75;
  // Halves round away from zero, as in 2.5 to 3, and 1.005 gives 1.01 although its binary value
  // lies just below. Under index 1 a value of -0.4 loses its sign, while the currency formats keep
  // the brackets, because there the sign is taken before rounding. For -1.25 the whole part is one
  // day before 1899-12-30 and the fraction is only time. Values outside the date range and indexes
  // without a format of their own give the general form.
  const TFormatCase Cases[] = {
      {0, 1234.5, "1234.5"},
      {0, -0.5, "-0.5"},
      {0, 0, "0"},
      {0, 1e-6, "1E-6"},
      {0, 0.1 + 0.2, "0.3"},
      {0, 123456789012345678.0, "1.23456789012346E17"},
      {1, 2.5, "3"},
      {1, -2.5, "-3"},
      {1, -0.4, "0"},
      {1, 0, "0"},
      {2, 1.005, "1.01"},
      {2, -1.005, "-1.01"},
      {2, 0, "0.00"},
      {2, 12.5, "12.50"},
      {3, 1234567.5, "1,234,568"},
      {3, -1234.4, "-1,234"},
      {3, 0, "0"},
      {4, 1234.565, "1,234.57"},
      {4, -0.001, "0.00"},
      {4, -1234.5, "-1,234.50"},
      {4, 0, "0.00"},
      {5, 1234.5, "￥1,235 "},
      {5, -1234.5, "(￥1,235)"},
      {5, 2.5, "￥3 "},
      {5, 0, "￥0 "},
      {5, -0.4, "(￥0)"},
      {6, -1234.5, "(￥1,235)"},
      {7, 1234.5, "￥1,234.50 "},
      {7, -1234.5, "(￥1,234.50)"},
      {7, -0.005, "(￥0.01)"},
      {7, 0.00005, "￥0.00 "}, // four decimals first, halves to even
      {7, 1e15, "￥1,000,000,000,000,000.00 "},
      {8, 0, "￥0.00 "},
      {9, 0.256, "26%"},
      {9, -0.005, "-1%"},
      {9, 0, "0%"},
      {10, 0.12345, "12.35%"},
      {10, 0, "0.00%"},
      {11, 1234.5, "1.23E+03"},
      {11, 0.000123, "1.23E-04"},
      {11, -1234.5, "-1.23E+03"},
      {11, 1.235, "1.24E+00"},
      {11, 0, "0.00E+00"},
      {12, 1234.5, "1234.5"},
      {13, -1234.5, "-1234.5"},
      {14, March1Evening, "2024-03-01"},
      {15, EncodeDate(1899, 12, 30), "1899-12-30"},
      {16, -1.25, "1899-12-29"},
      {17, EncodeDate(9999, 12, 31), "9999-12-31"},
      {14, 3e6, "3000000"},     // after the last date
      {17, -700000, "-700000"}, // before the first date
      {18, March1Evening, "18:00:00"},
      {19, 0.5, "12:00:00"},
      {20, 0, "00:00:00"},
      {21, 1.0 / 86400 * 61, "00:01:01"},
      {21, 5e6, "5000000"},
      {22, 1234.5, "1234.5"},
      {49, 1234.5, "1234.5"},
      {65535, -2.5, "-2.5"},
  };
  for (const TFormatCase& C : Cases) {
    SCOPED_TRACE("index " + std::to_string(C.Index) + ", value " + std::to_string(C.Value));
    EXPECT_EQ(FormatNumberValue(C.Value, C.Index), C.Text);
  }
}

// The fixed formats are written without reading a pattern; they must give exactly what
// the pattern routines give, in any locale.
TEST(CellFormat, FixedFormatsAgreeWithTheirPatterns) {
  const TFormatSettings Saved = GetFormatSettings();
  TFormatSettings Comma = Saved;
  Comma.DecimalSeparator = ",";
  Comma.ThousandSeparator = ".";
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 Random(5);
  for (const TFormatSettings& Settings : {Saved, Comma}) {
    SetFormatSettings(Settings);
    for (int I = 0; I < 20000; ++I) {
      // Whole numbers of up to 15 digits are scaled by 10 to the power of -8 to 3, which stays
      // within the digits a double can hold.
      int Digits = 1 + static_cast<int>(Random() % 15);
      double Value = static_cast<double>(Random() % static_cast<uint64_t>(std::pow(10, Digits))) *
                     std::pow(10.0, static_cast<int>(Random() % 12) - 8) * (Random() % 2 ? -1 : 1);
      // Eighths are exact in binary, so values such as 0.5 or 0.125 are true ties and test the
      // rounding rule itself. They run from -125 to 124.875.
      if (I % 7 == 0) Value = (static_cast<double>(Random() % 2000) - 1000) / 8; // halves and eighths
      SCOPED_TRACE(FloatToStr(Value));
      EXPECT_EQ(FormatNumberValue(Value, 1), FormatFloat("0", Value));
      EXPECT_EQ(FormatNumberValue(Value, 2), FormatFloat("0.00", Value));
      EXPECT_EQ(FormatNumberValue(Value, 3), FormatFloat("#,##0", Value));
      EXPECT_EQ(FormatNumberValue(Value, 4), FormatFloat("#,##0.00", Value));
      // The percent sign is quoted as plain text in the pattern, so the scaling by 100 has to
      // happen here.
      EXPECT_EQ(FormatNumberValue(Value, 9), FormatFloat("0\"%\"", Value * 100));
      EXPECT_EQ(FormatNumberValue(Value, 10), FormatFloat("0.00\"%\"", Value * 100));
      // A Delphi-style Currency, 64 bits with four decimals, ends near 9.22E14, so larger amounts
      // cannot go through FormatCurr.
      if (std::fabs(Value) < 9e14) {
        // The amount is passed without its sign, and the pattern with brackets is picked from the
        // unrounded Value. That is why -0.4 must give a bracketed zero.
        Currency Amount = Currency::FromDouble(std::fabs(Value));
        EXPECT_EQ(FormatNumberValue(Value, 5),
                  FormatCurr(Value < 0 ? "(\"￥\"#,##0)" : "\"￥\"#,##0 ", Amount));
        EXPECT_EQ(FormatNumberValue(Value, 7),
                  FormatCurr(Value < 0 ? "(\"￥\"#,##0.00)" : "\"￥\"#,##0.00 ", Amount));
      }
      // Stops after the first bad value instead of reporting thousands. The failure flag stays
      // set, so the second locale ends after one value too.
      if (HasFailure()) break;
    }
  }
  SetFormatSettings(Saved);
}

TEST(CellFormat, ValuesNoFormatCanShowFallBackToTheGeneralForm) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  // One index from each kind: general, fixed decimals, currency, percent, scientific, date and
  // time.
  for (uint16_t Index : {0, 2, 5, 9, 11, 14, 18}) {
    SCOPED_TRACE(Index);
    EXPECT_EQ(FormatNumberValue(NaN, Index), "NAN");
    EXPECT_EQ(FormatNumberValue(-Inf, Index), "-INF");
  }
}

// The cell's own format comes first, then its column's, then the grid's. Column 2 has format 5
// until the cell takes 10, which shows -1234.5 times 100, and column 3 has none and so follows the
// grid.
TEST(CellFormat, DisplayUsesTheFormatThatAppliesToTheCell) {
  TOrviGrid G;
  G.GetCols(2)->GetStyle()->SetFormatIndex(5);
  TQdCell* Cell = G.GetCells(2, 1);
  Cell->SetText("-1234.5");
  EXPECT_EQ(Cell->GetText(), "(￥1,235)");
  EXPECT_EQ(Cell->GetEditText(), "-1234.5"); // the editor shows the full number
  Cell->GetStyle()->SetFormatIndex(10);       // the cell's own format wins
  EXPECT_EQ(Cell->GetText(), "-123450.00%");
  G.GetStyle()->SetFormatIndex(2); // the grid's, for columns without one
  G.SetTexts(3, 1, "1.5");
  EXPECT_EQ(G.GetTexts(3, 1), "1.50");
}

// The parts shown depend on the value: no fraction gives the date alone, day zero gives the time
// alone, and otherwise both appear. 1e9 lies beyond the last date and stays a plain number.
TEST(CellFormat, DateAndTimeEditTextsReadBack) {
  EXPECT_EQ(DateTimeEditText(EncodeDate(2024, 3, 1)), "2024-03-01");
  EXPECT_EQ(DateTimeEditText(0.25), "06:00:00");
  EXPECT_EQ(DateTimeEditText(EncodeDate(2024, 3, 1) + 0.25), "2024-03-01 06:00:00");
  EXPECT_EQ(DateTimeEditText(1e9), "1000000000");
}

} // namespace
