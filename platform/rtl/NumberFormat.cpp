// Numbers to text: the general, fixed, grouped, scientific and currency forms.
#include "platform/rtl/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvi {

namespace {
// Appends the exponent as "E", a sign ("-" always, "+" when ForceSign) and at least
// MinDigits digits.
void AppendExponent(std::string& Out, int Exponent, bool ForceSign, int MinDigits) {
  Out += 'E';
  if (Exponent < 0)
    Out += '-';
  else if (ForceSign)
    Out += '+';
  char Buffer[12];
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Exponent < 0 ? -Exponent : Exponent).ptr;
  for (int I = static_cast<int>(End - Buffer); I < MinDigits; ++I) Out += '0';
  Out.append(Buffer, End);
}

bool ShowsMinus(const TDecimalDigits& D) { return D.Negative && !D.IsZero(); }

// "d.ddd" followed by the exponent; the mantissa shows exactly MantissaDigits digits,
// or only its significant ones when MantissaDigits is 0.
void AppendScientific(std::string& Out, const TDecimalDigits& D, int MantissaDigits, bool ForceSign,
                      int ExponentDigits, const TFormatSettings& FS) {
  if (ShowsMinus(D)) Out += '-';
  int Shown = MantissaDigits > 0 ? MantissaDigits : (D.Count > 0 ? D.Count : 1);
  Out += D.DigitAt(0);
  if (Shown > 1) {
    Out += FS.DecimalSeparator;
    for (int I = 1; I < Shown; ++I) Out += D.DigitAt(I);
  }
  AppendExponent(Out, D.IsZero() ? 0 : D.Exponent - 1, ForceSign, ExponentDigits);
}

std::string GeneralText(const TDecimalDigits& D, int Precision, const TFormatSettings& FS) {
  std::string Out;
  if (D.IsZero()) return "0";
  if (D.Exponent > Precision || D.Exponent < -4) {
    AppendScientific(Out, D, 0, false, 0, FS);
    return Out;
  }
  if (D.Negative) Out += '-';
  AppendIntegerDigits(Out, D, std::string());
  int Decimals = D.Count - D.Exponent;
  if (Decimals > 0) {
    Out += FS.DecimalSeparator;
    AppendFractionDigits(Out, D, Decimals);
  }
  return Out;
}

// The fixed-point amount, without sign, grouped when Separator is not empty.
std::string FixedText(const TDecimalDigits& D, int Decimals, const std::string& Separator,
                      const TFormatSettings& FS) {
  std::string Out;
  AppendIntegerDigits(Out, D, Separator);
  if (Decimals > 0) {
    Out += FS.DecimalSeparator;
    AppendFractionDigits(Out, D, Decimals);
  }
  return Out;
}

// Places the amount and the currency string as the settings say; '$' stands for the
// currency string and '1' for the amount in the templates.
std::string CurrencyText(const std::string& Amount, bool Negative, const TFormatSettings& FS) {
  static constexpr const char* Positive[] = {"$1", "1$", "$ 1", "1 $"};
  static constexpr const char* NegativeForms[] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                  "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                  "$ -1", "1- $", "($ 1)", "(1 $)"};
  const char* Template =
      Negative ? NegativeForms[FS.NegCurrFormat % 16] : Positive[FS.CurrencyFormat % 4];
  std::string Out;
  for (const char* P = Template; *P; ++P) {
    if (*P == '$')
      Out += FS.CurrencyString;
    else if (*P == '1')
      Out += Amount;
    else
      Out += *P;
  }
  return Out;
}

std::string NonFiniteText(double Value) {
  if (std::isnan(Value)) return "NAN";
  return Value < 0 ? "-INF" : "INF";
}

int Clamp(int V, int Low, int High) { return V < Low ? Low : (V > High ? High : V); }
} // namespace

std::string FormatDecimalDigits(TDecimalDigits D, TFloatFormat Format, int Precision, int Decimals,
                                const TFormatSettings& FS) {
  switch (Format) {
  case ffGeneral:
    return GeneralText(D, Precision, FS);
  case ffExponent: {
    std::string Out;
    AppendScientific(Out, D, Precision, true, Clamp(Decimals, 0, 4), FS);
    return Out;
  }
  case ffFixed:
  case ffNumber:
    if (D.Exponent > Precision) return FormatDecimalDigits(D, ffExponent, Precision, 2, FS);
    [[fallthrough]];
  case ffCurrency: {
    Decimals = Clamp(Decimals, 0, 99);
    RoundToPlaces(D, Decimals);
    std::string Amount =
        FixedText(D, Decimals, Format == ffFixed ? std::string() : FS.ThousandSeparator, FS);
    if (Format == ffCurrency) return CurrencyText(Amount, ShowsMinus(D), FS);
    return ShowsMinus(D) ? "-" + Amount : Amount;
  }
  }
  return std::string();
}

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                        const TFormatSettings& FS) {
  if (!std::isfinite(Value)) return NonFiniteText(Value);
  Precision = Clamp(Precision, 1, MaxFloatPrecision);
  // Shorter precisions round the 15-digit expansion, as the patterns do.
  TDecimalDigits D = DecimalDigitsOf(Value, std::max(Precision, FloatPrecision));
  RoundToSignificant(D, Precision);
  return FormatDecimalDigits(D, Format, Precision, Digits, FS);
}

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
  return FloatToStrF(Value, Format, Precision, Digits, GetFormatSettings());
}

namespace {
// Value as Scaled / 10^Places written in fixed notation: the digits with the decimal
// separator Places from the right, "0" and zeros in front when Places reach further.
void AppendScaledFixed(std::string& Out, bool Negative, uint64_t Scaled, int Places,
                       const TFormatSettings& FS) {
  char Digits[24];
  auto End = std::to_chars(Digits, Digits + sizeof Digits, Scaled).ptr;
  int Count = static_cast<int>(End - Digits);
  if (Negative) Out += '-';
  if (Count > Places)
    Out.append(Digits, static_cast<size_t>(Count - Places));
  else
    Out += '0';
  if (Places == 0) return;
  Out += FS.DecimalSeparator;
  if (Places > Count) Out.append(static_cast<size_t>(Places - Count), '0');
  Out.append(End - std::min(Places, Count), End);
}

// The general format of the common values without the digit expansion: whole numbers
// below 10^15, and values from 10^-4 that some decimal of at most 15 significant digits
// reads back as (that decimal is then the value rounded to 15 digits). False for the
// rest, which take the full path.
bool QuickGeneralText(double Value, const TFormatSettings& FS, std::string& Out) {
  double Magnitude = std::fabs(Value);
  char Buffer[48];
  if (Magnitude < 1e15 && Value == std::trunc(Value)) {
    auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, static_cast<int64_t>(Value));
    Out.assign(Buffer, R.ptr);
    return true;
  }
  if (!(Magnitude >= 1e-4 && Magnitude < 1e15)) return false;
  // A decimal of at most 15 digits that reads back as the value is the shortest text.
  uint64_t Scaled;
  int Places;
  if (!ScaledIntegerOf(Magnitude, Scaled, Places)) return false;
  AppendScaledFixed(Out, Value < 0, Scaled, Places, FS);
  return true;
}
} // namespace

std::string FloatToStr(double Value, const TFormatSettings& FS) {
  std::string Out;
  if (QuickGeneralText(Value, FS, Out)) return Out;
  return FloatToStrF(Value, ffGeneral, FloatPrecision, 0, FS);
}

std::string FloatToStr(double Value) { return FloatToStr(Value, GetFormatSettings()); }

std::string CurrToStrF(Currency Value, TFloatFormat Format, int Digits, const TFormatSettings& FS) {
  return FormatDecimalDigits(DecimalDigitsOf(Value), Format, CurrencyPrecision, Digits, FS);
}

std::string CurrToStrF(Currency Value, TFloatFormat Format, int Digits) {
  return CurrToStrF(Value, Format, Digits, GetFormatSettings());
}

std::string CurrToStr(Currency Value, const TFormatSettings& FS) {
  return CurrToStrF(Value, ffGeneral, 0, FS);
}

std::string CurrToStr(Currency Value) { return CurrToStr(Value, GetFormatSettings()); }

std::string IntToStr(int64_t Value) {
  char Buffer[24];
  return std::string(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, Value).ptr);
}

std::string IntToHex(int64_t Value, int Digits) {
  char Buffer[20];
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, static_cast<uint64_t>(Value), 16).ptr;
  std::string Out;
  for (int I = static_cast<int>(End - Buffer); I < Digits; ++I) Out += '0';
  for (const char* P = Buffer; P < End; ++P)
    Out += (*P >= 'a') ? static_cast<char>(*P - 'a' + 'A') : *P;
  return Out;
}

std::string BoolToStr(bool Value, bool UseBoolStrs) {
  if (UseBoolStrs) return Value ? "True" : "False";
  return Value ? "-1" : "0";
}

} // namespace orvi
