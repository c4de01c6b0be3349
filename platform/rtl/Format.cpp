// Format. Flow: copy the pattern up to each "%", parse the specifier, fetch its argument
// (checking the kind), convert it, pad it to the width, and go on after the type letter.
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvi {

namespace {
// One parsed specifier. -1 in Width or Precision means it was not given, which differs from 0:
// "%.0f" shows no decimals, "%f" takes the default.
struct TSpec {
  bool LeftAlign = false;
  int Width = -1;
  int Precision = -1;
  char Type = 0; // lower case
};

// Characters, not bytes, of UTF-8 text.
size_t CharCount(std::string_view S) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so only the bytes that start a character are
  // counted: "￥1" is four bytes but two characters.
  size_t Count = 0;
  for (char C : S) Count += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  return Count;
}

// The first Count characters of UTF-8 text.
std::string_view FirstChars(std::string_view S, size_t Count) {
  size_t I = 0;
  // Stops at the first byte of character Count + 1, so a character is never split. With "年月日" and
  // Count 2 the loop ends at byte 6; a shorter text comes back whole.
  for (; I < S.size(); ++I)
    if ((static_cast<unsigned char>(S[I]) & 0xC0) != 0x80 && Count-- == 0) break;
  return S.substr(0, I);
}

class TFormatter {
public:
  TFormatter(std::string_view Pattern, std::span<const TFormatArg> Args, const TFormatSettings& FS)
      : FPattern(Pattern), FArgs(Args), FSettings(FS) {}

  std::string Run() {
    std::string Out;
    size_t I = 0;
    while (I < FPattern.size()) {
      size_t Percent = FPattern.find('%', I);
      if (Percent == std::string_view::npos) Percent = FPattern.size();
      Out.append(FPattern.substr(I, Percent - I));
      if (Percent == FPattern.size()) break;
      I = Percent + 1;
      if (I < FPattern.size() && FPattern[I] == '%') {
        Out += '%';
        ++I;
        continue;
      }
      TSpec Spec = ParseSpec(I);
      AppendPadded(Out, Convert(Spec), Spec);
    }
    return Out;
  }

private:
  std::string_view FPattern;
  std::span<const TFormatArg> FArgs;
  const TFormatSettings& FSettings;
  // Zero-based position of the next argument, shared by values and "*" counts; an explicit index
  // moves it, and later specifiers go on from there.
  size_t FNextArg = 0;

  [[noreturn]] void InvalidFormat() const {
    throw EConvertError(FormatMessage(RtlConsts::SInvalidFormat, std::string(FPattern)));
  }

  const TFormatArg& NextArg() {
    if (FNextArg >= FArgs.size())
      throw EConvertError(FormatMessage(RtlConsts::SArgumentMissing, std::string(FPattern)));
    return FArgs[FNextArg++];
  }

  // Digits, or "*" for the next integer argument; -1 when there is neither.
  int ParseCount(size_t& I) {
    if (I < FPattern.size() && FPattern[I] == '*') {
      ++I;
      const TFormatArg& Arg = NextArg();
      if (Arg.Kind() != TFormatArg::akInteger) InvalidFormat();
      int64_t V = Arg.AsInteger();
      // A negative "*" argument counts as 0, not as absent, so it neither left-aligns nor selects
      // the default precision.
      return V < 0 ? 0 : static_cast<int>(std::min<int64_t>(V, 1 << 20));
    }
    int Value = -1;
    while (I < FPattern.size() && FPattern[I] >= '0' && FPattern[I] <= '9') {
      // Capping at every step keeps the next multiplication by ten within int, however many digits
      // the pattern holds.
      Value = std::min((Value < 0 ? 0 : Value) * 10 + (FPattern[I] - '0'), 1 << 20);
      ++I;
    }
    return Value;
  }

  TSpec ParseSpec(size_t& I) {
    TSpec Spec;
    // This number may be an index or a width; only a following ":" tells. In "%1:8s" it is index 1
    // and 8 is read below as the width, while in "%8s" it is the width itself.
    int First = ParseCount(I);
    if (I < FPattern.size() && FPattern[I] == ':') { // an argument index
      if (First < 0) InvalidFormat();
      FNextArg = static_cast<size_t>(First);
      ++I;
      // Without this reset the index would be taken as the width, and a "-" after the colon would
      // not be looked for.
      First = -1;
    }
    if (First < 0) {
      if (I < FPattern.size() && FPattern[I] == '-') {
        Spec.LeftAlign = true;
        ++I;
      }
      First = ParseCount(I);
    }
    Spec.Width = First;
    if (I < FPattern.size() && FPattern[I] == '.') {
      ++I;
      Spec.Precision = ParseCount(I);
      // A point needs a count after it: "%.f" raises, while "%.0f" is valid.
      if (Spec.Precision < 0) InvalidFormat();
    }
    if (I >= FPattern.size()) InvalidFormat();
    // Setting bit 0x20 turns an upper-case letter into lower case, so "%D" works like "%d".
    Spec.Type = static_cast<char>(FPattern[I] | 0x20);
    ++I;
    return Spec;
  }

  std::string Convert(const TSpec& Spec) {
    switch (Spec.Type) {
    case 'd':
    case 'u':
    case 'x':
      return IntegerText(NextArg(), Spec);
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm':
      return FloatText(NextArg(), Spec);
    case 's': {
      const TFormatArg& Arg = NextArg();
      if (Arg.Kind() != TFormatArg::akString) InvalidFormat();
      std::string_view S = Arg.AsString();
      return std::string(Spec.Precision >= 0 ? FirstChars(S, Spec.Precision) : S);
    }
    default:
      InvalidFormat();
    }
  }

  std::string IntegerText(const TFormatArg& Arg, const TSpec& Spec) {
    if (Arg.Kind() != TFormatArg::akInteger) InvalidFormat();
    int64_t V = Arg.AsInteger();
    bool Negative = Spec.Type == 'd' && V < 0;
    uint64_t Magnitude = static_cast<uint64_t>(V);
    // Negating in unsigned arithmetic also holds for the lowest int64_t, whose magnitude 2^63 has
    // no signed form.
    if (Negative) Magnitude = 0 - Magnitude;
    // Unsigned forms read the two's complement at the width of the argument's type.
    else if (Arg.Bits() == 32)
      Magnitude &= 0xFFFFFFFFu;
    char Buffer[24];
    char* End =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, Spec.Type == 'x' ? 16 : 10).ptr;
    std::string Digits(Buffer, End);
    if (Spec.Type == 'x')
      for (char& C : Digits)
        if (C >= 'a') C = static_cast<char>(C - 'a' + 'A');
    // The zeros go in before the sign is added, so "%.5d" of -42 gives "-00042".
    if (Spec.Precision > static_cast<int>(Digits.size()))
      Digits.insert(0, Spec.Precision - Digits.size(), '0');
    return Negative ? "-" + Digits : Digits;
  }

  std::string FloatText(const TFormatArg& Arg, const TSpec& Spec) {
    // e and g count significant digits; f, n and m show every digit the value holds.
    bool Significant = Spec.Type == 'e' || Spec.Type == 'g';
    int Requested = Spec.Precision < 0 ? FloatPrecision : Spec.Precision;
    TDecimalDigits D;
    int Precision;
    if (Arg.Kind() == TFormatArg::akFloat) {
      double V = Arg.AsFloat();
      // Infinities and NaN have no digits to round, so precision is ignored; the width still
      // applies in AppendPadded.
      if (!std::isfinite(V)) return FloatToStr(V, FSettings);
      Precision = Significant ? std::clamp(Requested, 1, MaxFloatPrecision) : FloatPrecision;
      D = DecimalDigitsOf(V, std::max(Precision, FloatPrecision));
    } else if (Arg.Kind() == TFormatArg::akCurrency) {
      Precision = Significant ? std::clamp(Requested, 1, CurrencyPrecision) : CurrencyPrecision;
      D = DecimalDigitsOf(Arg.AsCurrency());
    } else {
      InvalidFormat();
    }
    RoundToSignificant(D, Precision);
    switch (Spec.Type) {
    case 'e':
      return FormatDecimalDigits(D, ffExponent, Precision, 3, FSettings);
    case 'g':
      return FormatDecimalDigits(D, ffGeneral, Precision, 3, FSettings);
    case 'f':
      return FormatDecimalDigits(D, ffFixed, Precision, Decimals(Spec, 2), FSettings);
    case 'n':
      return FormatDecimalDigits(D, ffNumber, Precision, Decimals(Spec, 2), FSettings);
    default:
      return FormatDecimalDigits(D, ffCurrency, Precision,
                                 Decimals(Spec, FSettings.CurrencyDecimals), FSettings);
    }
  }

  static int Decimals(const TSpec& Spec, int Default) {
    return Spec.Precision < 0 ? Default : Spec.Precision;
  }

  static void AppendPadded(std::string& Out, const std::string& Text, const TSpec& Spec) {
    size_t Length = CharCount(Text);
    // The cast keeps the comparison signed; as an unsigned number the -1 of a missing width would
    // exceed any length. Text longer than the width is not cut.
    size_t Pad = Spec.Width > static_cast<int>(Length) ? Spec.Width - Length : 0;
    if (!Spec.LeftAlign) Out.append(Pad, ' ');
    Out += Text;
    if (Spec.LeftAlign) Out.append(Pad, ' ');
  }
};
} // namespace

std::string FormatList(std::string_view Pattern, std::span<const TFormatArg> Args,
                       const TFormatSettings& Settings) {
  return TFormatter(Pattern, Args, Settings).Run();
}

} // namespace orvi
