#include "grid/model/CellFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <cmath>

namespace orvi {

namespace {
// Amounts beyond this do not fit the four-decimal fixed point.
constexpr double LargestAmount = 9.0e14;

// Positive amounts end with a blank so that they line up with the closing parenthesis
// of negative ones. The parentheses alone mark a negative amount: no minus sign.
std::string FormatAmount(double Value, bool Decimals) {
  const char* Positive = Decimals ? "\"￥\"#,##0.00 " : "\"￥\"#,##0 ";
  const char* Negative = Decimals ? "(\"￥\"#,##0.00)" : "(\"￥\"#,##0)";
  const char* Pattern = Value < 0 ? Negative : Positive;
  double Amount = std::fabs(Value);
  if (Amount >= LargestAmount) return FormatFloat(Pattern, Amount);
  return FormatCurr(Pattern, Currency::FromDouble(Amount));
}

template <class F> std::string DateTimeOrGeneral(double Value, F&& Format) {
  try {
    return Format(Value);
  } catch (const EConvertError&) {
    return FloatToStr(Value); // no date shows this value
  }
}
} // namespace

std::string FormatNumberValue(double Value, uint16_t FormatIndex) {
  if (!std::isfinite(Value)) return FloatToStr(Value);
  switch (FormatIndex) {
  case 1: return FormatFloat("0", Value);
  case 2: return FormatFloat("0.00", Value);
  case 3: return FormatFloat("#,##0", Value);
  case 4: return FormatFloat("#,##0.00", Value);
  case 5:
  case 6: return FormatAmount(Value, false);
  case 7:
  case 8: return FormatAmount(Value, true);
  case 9: return FormatFloat("0\"%\"", Value * 100);
  case 10: return FormatFloat("0.00\"%\"", Value * 100);
  case 11: return FormatFloat("0.00E+00", Value);
  default: break;
  }
  if (FormatIndex >= DateFormatIndex && FormatIndex < TimeFormatIndex)
    return DateTimeOrGeneral(Value, [](double V) { return DateToStr(V); });
  if (IsDateTimeFormat(FormatIndex)) return DateTimeOrGeneral(Value, [](double V) { return TimeToStr(V); });
  return FloatToStr(Value);
}

std::string DateTimeEditText(double Value) {
  if (!std::isfinite(Value)) return FloatToStr(Value);
  double Days = std::trunc(Value);
  return DateTimeOrGeneral(Value, [Days](double V) {
    if (V == Days) return DateToStr(V);
    if (Days == 0) return TimeToStr(V);
    return DateTimeToStr(V);
  });
}

} // namespace orvi
