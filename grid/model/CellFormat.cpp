#include "grid/model/CellFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <cmath>

namespace orvi {

namespace {
// Amounts beyond this do not fit the four-decimal fixed point.
constexpr double LargestAmount = 9.0e14;

// The digits of the fixed formats ("0", "0.00", "#,##0", "#,##0.00" and the amounts)
// written directly rather than by reading their pattern on every call: the same digits
// and rounding as the pattern routines, so the same text.
void AppendFixed(std::string& Out, TDecimalDigits& D, int Places, bool Grouped) {
  static const std::string NoSeparator;
  const TFormatSettings& FS = GetFormatSettings();
  RoundToPlaces(D, Places);
  AppendIntegerDigits(Out, D, Grouped ? FS.ThousandSeparator : NoSeparator);
  if (Places == 0) return;
  Out += FS.DecimalSeparator;
  AppendFractionDigits(Out, D, Places);
}

// A negative value that rounds to zero shows no minus sign.
std::string FormatFixed(double Value, int Places, bool Grouped, const char* Suffix = "") {
  TDecimalDigits D = HeldDigitsOf(Value, Places);
  RoundToPlaces(D, Places);
  std::string Out;
  if (D.Negative && !D.IsZero()) Out += '-';
  AppendFixed(Out, D, Places, Grouped);
  return Out += Suffix;
}

// Positive amounts end with a blank so that they line up with the closing parenthesis
// of negative ones. The parentheses alone mark a negative amount: no minus sign. The
// amount is first taken to four decimals, halves to even.
std::string FormatAmount(double Value, int Places) {
  double Amount = std::fabs(Value);
  TDecimalDigits D = Amount < LargestAmount ? DecimalDigitsOf(Currency::FromDouble(Amount))
                                            : HeldDigitsOf(Amount, Places);
  std::string Out = Value < 0 ? "(￥" : "￥";
  AppendFixed(Out, D, Places, true);
  Out += Value < 0 ? ')' : ' ';
  return Out;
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
  case 1:
    return FormatFixed(Value, 0, false);
  case 2:
    return FormatFixed(Value, 2, false);
  case 3:
    return FormatFixed(Value, 0, true);
  case 4:
    return FormatFixed(Value, 2, true);
  case 5:
  case 6:
    return FormatAmount(Value, 0);
  case 7:
  case 8:
    return FormatAmount(Value, 2);
  case 9:
    return FormatFixed(Value * 100, 0, false, "%");
  case 10:
    return FormatFixed(Value * 100, 2, false, "%");
  case 11:
    return FormatFloat("0.00E+00", Value);
  default:
    break;
  }
  if (FormatIndex >= DateFormatIndex && FormatIndex < TimeFormatIndex)
    return DateTimeOrGeneral(Value, [](double V) { return DateToStr(V); });
  if (IsDateTimeFormat(FormatIndex))
    return DateTimeOrGeneral(Value, [](double V) { return TimeToStr(V); });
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
