// Format: printf-like text from a pattern and a typed argument list, checked at run time.
// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision may be "*" (taken from the next integer argument) and type is one of
//   d  decimal integer (precision: least digits)     u  unsigned decimal integer
//   x  upper-case hexadecimal (precision: least digits)
//   e  scientific, precision significant digits (default 15), three exponent digits
//   f  fixed, precision decimals (default 2)         g  general, precision digits (default 15)
//   n  fixed with thousands separators (default 2)   m  money, as the locale places it
//   s  text (precision: most characters)
// and "%%" is a percent sign. Width pads with blanks on the left, or on the right after "-".
// A malformed specifier, an argument of the wrong kind or a missing argument raises
// EConvertError; nothing past the given arguments is ever read.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvi {

class TFormatArg {
public:
  enum TKind { akInteger, akFloat, akCurrency, akString };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFormatArg(T V)
      : FKind(akInteger), FInteger(static_cast<int64_t>(V)), FBits(sizeof(T) > 4 ? 64 : 32) {}
  TFormatArg(double V) : FKind(akFloat), FFloat(V) {}
  TFormatArg(Currency V) : FKind(akCurrency), FCurrency(V) {}
  TFormatArg(std::string_view V) : FKind(akString), FString(V) {}
  TFormatArg(const std::string& V) : FKind(akString), FString(V) {}
  TFormatArg(const char* V) : FKind(akString), FString(V ? V : "") {}
  TFormatArg(const char& V) : FKind(akString), FString(&V, 1) {}
  TFormatArg(bool) = delete; // no silent conversion to a number

  TKind Kind() const { return FKind; }
  int64_t AsInteger() const { return FInteger; }
  int Bits() const { return FBits; } // width of the integer's type: 32 or 64
  double AsFloat() const { return FFloat; }
  Currency AsCurrency() const { return FCurrency; }
  std::string_view AsString() const { return FString; }

private:
  TKind FKind;
  int64_t FInteger = 0;
  int FBits = 64;
  double FFloat = 0;
  Currency FCurrency;
  std::string_view FString; // the caller's text, alive for the call
};

std::string FormatList(std::string_view Pattern, std::span<const TFormatArg> Args,
                       const TFormatSettings& Settings);

template <class... TArgs>
requires(std::constructible_from<TFormatArg, const TArgs&>&&...) std::string
    Format(const TFormatSettings& Settings, std::string_view Pattern, const TArgs&... Args) {
  const std::array<TFormatArg, sizeof...(TArgs)> List{TFormatArg(Args)...};
  return FormatList(Pattern, List, Settings);
}

template <class... TArgs>
requires(std::constructible_from<TFormatArg, const TArgs&>&&...) std::string
    Format(std::string_view Pattern, const TArgs&... Args) {
  return Format(GetFormatSettings(), Pattern, Args...);
}

} // namespace orvi
