// Typed text to numbers: floating point, currency, integers and Boolean words.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvi {

namespace {
// Counts the space and every control character, NUL included, as blank. The cast keeps bytes from
// 0x80 up, which a signed char holds as negative values, from passing for blanks, so UTF-8 letters
// are not trimmed.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

// A decimal number split into its parts, all pointing into the text.
struct TNumberText {
  std::string_view Text; // without blanks and without a leading "+"
  bool Negative = false;
  std::string_view IntDigits;
  std::string_view FracDigits;
  bool NegativeExponent = false;
  std::string_view ExpDigits;
};

std::string_view TakeDigits(std::string_view& S) {
  size_t N = 0;
  while (N < S.size() && IsDigit(S[N])) ++N;
  std::string_view Digits = S.substr(0, N);
  S.remove_prefix(N);
  return Digits;
}

bool TakeSign(std::string_view& S, bool& Negative) {
  Negative = false;
  if (S.empty() || (S[0] != '+' && S[0] != '-')) return false;
  Negative = S[0] == '-';
  S.remove_prefix(1);
  return true;
}

// Sign, digits with one decimal separator, optional exponent, blanks around.
bool SplitNumber(std::string_view S, const std::string& Separator, TNumberText& N) {
  S = TrimBlanks(S);
  N.Text = S;
  // from_chars accepts a leading "-" but not a "+", so Text moves past a plus and keeps a minus.
  if (TakeSign(S, N.Negative) && !N.Negative) N.Text = S;
  N.IntDigits = TakeDigits(S);
  // An empty separator would match at any position, so it is taken to mean that the text has no
  // decimals.
  if (!Separator.empty() && S.substr(0, Separator.size()) == Separator) {
    S.remove_prefix(Separator.size());
    N.FracDigits = TakeDigits(S);
  }
  // One digit on either side is enough: "5." and ".5" pass, "." and "-" fail. This also stops
  // words such as "inf" and "nan", which from_chars would read.
  if (N.IntDigits.empty() && N.FracDigits.empty()) return false;
  if (!S.empty() && (S[0] == 'E' || S[0] == 'e')) {
    S.remove_prefix(1);
    TakeSign(S, N.NegativeExponent);
    N.ExpDigits = TakeDigits(S);
    if (N.ExpDigits.empty()) return false;
  }
  return S.empty();
}

// The exponent, saturated far beyond any double so that it cannot overflow.
long long ExponentValue(const TNumberText& N) {
  long long Exp = 0;
  for (char C : N.ExpDigits) Exp = std::min(Exp * 10 + (C - '0'), 1000000000LL);
  return N.NegativeExponent ? -Exp : Exp;
}

// Order of magnitude of a non-zero mantissa with its exponent; used only to tell an
// underflow from an overflow, so it saturates instead of overflowing.
long long Magnitude(const TNumberText& N) {
  // Counts the digits before the point once the exponent is applied: "123e5" gives 5 + 3 = 8,
  // "0.001" gives 0 - 2 = -2. The caller must rule out an all-zero mantissa, as FracLead would
  // then be npos.
  long long Exp = ExponentValue(N);
  size_t Lead = N.IntDigits.find_first_not_of('0');
  if (Lead != std::string_view::npos)
    return Exp + static_cast<long long>(N.IntDigits.size() - Lead);
  size_t FracLead = N.FracDigits.find_first_not_of('0');
  return Exp - static_cast<long long>(FracLead);
}

bool IsAllZero(const TNumberText& N) {
  return N.IntDigits.find_first_not_of('0') == std::string_view::npos &&
         N.FracDigits.find_first_not_of('0') == std::string_view::npos;
}

// The number with "." as its point.
std::string RewriteNumber(const TNumberText& N) {
  std::string Text;
  // The 5 covers the most that is added to the digits: "-", "0", "." and "e-".
  Text.reserve(N.IntDigits.size() + N.FracDigits.size() + N.ExpDigits.size() + 5);
  if (N.Negative) Text += '-';
  Text += N.IntDigits.empty() ? std::string_view("0") : N.IntDigits;
  if (!N.FracDigits.empty()) {
    Text += '.';
    Text += N.FracDigits;
  }
  if (!N.ExpDigits.empty()) {
    Text += N.NegativeExponent ? "e-" : "e";
    Text += N.ExpDigits;
  }
  return Text;
}

double FromChars(std::string_view Text, std::errc& Error) {
  double Result = 0;
  auto [End, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Result);
  // Text not read to its end is an error too. On a range error from_chars still stops at the end
  // of the number, so that code gets through to the caller.
  Error = End == Text.data() + Text.size() ? Ec : std::errc::invalid_argument;
  return Result;
}

// Converts a checked number; from_chars reads it as it stands when the separator is ".",
// otherwise it is rewritten first.
bool ConvertNumber(const TNumberText& N, const std::string& Separator, double& Value) {
  std::errc Error;
  double Result;
  if (Separator == ".")
    Result = FromChars(N.Text, Error);
  else
    Result = FromChars(RewriteNumber(N), Error);
  // from_chars reports one code for both directions and leaves the result unset, so the size of
  // the number decides: "1e400" has magnitude 401 and fails, "1e-400" has -399 and becomes a zero
  // that keeps its sign. IsAllZero goes first because Magnitude needs a non-zero digit.
  if (Error == std::errc::result_out_of_range) {
    if (IsAllZero(N) || Magnitude(N) > 0) return false; // overflow
    Value = N.Negative ? -0.0 : 0.0;
    return true;
  }
  if (Error != std::errc()) return false;
  Value = Result;
  return true;
}

// Exact conversion to an amount with four decimals; further decimals round halves to even.
bool ConvertCurrency(const TNumberText& N, Currency& Value) {
  // Lead below needs a non-zero digit, so zeros leave here, whatever their exponent.
  if (IsAllZero(N)) {
    Value = Currency();
    return true;
  }
  std::string Digits;
  Digits.append(N.IntDigits).append(N.FracDigits);
  long long Size = static_cast<long long>(Digits.size());
  // The scaled amount is made of the digits before index Keep (zeros past the run).
  long long Keep = static_cast<long long>(N.IntDigits.size()) + ExponentValue(N) + 4;
  // For "1.23456" Digits is "123456" and Keep is 1 + 0 + 4 = 5, so Scaled becomes 12345 and the
  // "6" left over rounds it up to 12346, that is 1.2346.
  long long Lead = static_cast<long long>(Digits.find_first_not_of('0'));
  // Nineteen digits fit in 64 unsigned bits. The test also bounds the loop below when the exponent
  // is huge.
  if (Keep - Lead > 19) return false;
  uint64_t Scaled = 0;
  for (long long I = Lead; I < Keep; ++I) Scaled = Scaled * 10 + (I < Size ? Digits[I] - '0' : 0);
  if (Keep >= 0 && Keep < Size) {
    char Next = Digits[Keep];
    bool RestZero = Digits.find_first_not_of('0', Keep + 1) == std::string::npos;
    // An exact half goes to the even neighbour: "0.00015" has Scaled 1 and becomes 2, "0.00005"
    // has Scaled 0 and stays 0. A non-zero digit after the 5 makes it more than half.
    if (Next > '5' || (Next == '5' && (!RestZero || (Scaled & 1)))) ++Scaled;
  }
  // The negative side reaches one step further. The negation below is done unsigned so that this
  // lowest value does not overflow.
  uint64_t Limit =
      static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (N.Negative ? 1 : 0);
  if (Scaled > Limit) return false;
  Value = Currency::FromScaled(static_cast<int64_t>(N.Negative ? 0 - Scaled : Scaled));
  return true;
}
} // namespace

// Value is written only on success, and the same holds for the other Try functions here.
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& FS) {
  TNumberText N;
  return SplitNumber(S, FS.DecimalSeparator, N) && ConvertNumber(N, FS.DecimalSeparator, Value);
}

bool TryStrToFloat(std::string_view S, double& Value) {
  return TryStrToFloat(S, Value, GetFormatSettings());
}

double StrToFloat(std::string_view S, const TFormatSettings& FS) {
  double Value;
  if (!TryStrToFloat(S, Value, FS))
    throw EConvertError(FormatMessage(RtlConsts::SInvalidFloat, std::string(S)));
  return Value;
}

double StrToFloat(std::string_view S) { return StrToFloat(S, GetFormatSettings()); }

// Overflow yields Default as well, while underflow counts as a number and yields 0.
double StrToFloatDef(std::string_view S, double Default) {
  double Value;
  return TryStrToFloat(S, Value) ? Value : Default;
}

bool TryStrToCurr(std::string_view S, Currency& Value, const TFormatSettings& FS) {
  TNumberText N;
  return SplitNumber(S, FS.DecimalSeparator, N) && ConvertCurrency(N, Value);
}

bool TryStrToCurr(std::string_view S, Currency& Value) {
  return TryStrToCurr(S, Value, GetFormatSettings());
}

Currency StrToCurr(std::string_view S, const TFormatSettings& FS) {
  Currency Value;
  if (!TryStrToCurr(S, Value, FS))
    throw EConvertError(FormatMessage(RtlConsts::SInvalidCurrency, std::string(S)));
  return Value;
}

Currency StrToCurr(std::string_view S) { return StrToCurr(S, GetFormatSettings()); }

namespace {
int HexDigit(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Parses an integer of Bits (32 or 64) bits.
bool ParseInteger(std::string_view S, int Bits, int64_t& Value) {
  S = TrimBlanks(S);
  bool Negative;
  TakeSign(S, Negative);
  uint64_t Max = Bits == 64 ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFull;
  int Base = 10;
  if (!S.empty() && S[0] == '$') {
    Base = 16;
    S.remove_prefix(1);
  } else if (S.size() > 1 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) {
    Base = 16;
    S.remove_prefix(2);
  }
  // In 32 bits decimal text may reach 2147483647, or 2147483648 after a minus. Hexadecimal keeps
  // the full unsigned width.
  if (Base == 10) Max = (Max >> 1) + (Negative ? 1 : 0); // the signed range
  if (S.empty()) return false;
  uint64_t Magnitude = 0;
  for (char C : S) {
    int Digit = Base == 16 ? HexDigit(C) : (IsDigit(C) ? C - '0' : -1);
    if (Digit < 0) return false;
    // Tests before multiplying, so Magnitude cannot wrap. For "2147483648" the last step compares
    // 214748364 with (2147483647 - 8) / 10 = 214748363 and fails; after a minus Max is one higher,
    // the quotient is 214748364 and the digit passes.
    if (Magnitude > (Max - Digit) / Base) return false;
    Magnitude = Magnitude * Base + Digit;
  }
  // Hexadecimal fills the whole width: "$FFFFFFFF" is -1 in 32 bits.
  if (Bits == 32)
    Value = static_cast<int32_t>(static_cast<uint32_t>(Negative ? 0 - Magnitude : Magnitude));
  else
    Value = static_cast<int64_t>(Negative ? 0 - Magnitude : Magnitude);
  return true;
}

[[noreturn]] void IntegerError(std::string_view S) {
  throw EConvertError(FormatMessage(RtlConsts::SInvalidInteger, std::string(S)));
}
} // namespace

bool TryStrToInt64(std::string_view S, int64_t& Value) { return ParseInteger(S, 64, Value); }

bool TryStrToInt(std::string_view S, int32_t& Value) {
  int64_t V;
  if (!ParseInteger(S, 32, V)) return false;
  Value = static_cast<int32_t>(V);
  return true;
}

int64_t StrToInt64(std::string_view S) {
  int64_t Value;
  if (!TryStrToInt64(S, Value)) IntegerError(S);
  return Value;
}

int32_t StrToInt(std::string_view S) {
  int32_t Value;
  if (!TryStrToInt(S, Value)) IntegerError(S);
  return Value;
}

int32_t StrToIntDef(std::string_view S, int32_t Default) {
  int32_t Value;
  return TryStrToInt(S, Value) ? Value : Default;
}

int64_t StrToInt64Def(std::string_view S, int64_t Default) {
  int64_t Value;
  return TryStrToInt64(S, Value) ? Value : Default;
}

bool TryStrToBool(std::string_view S, bool& Value) {
  std::string_view T = TrimBlanks(S);
  if (SameText(T, "True"))
    Value = true;
  else if (SameText(T, "False"))
    Value = false;
  else {
    // The number is read with the current format settings, so "-1" and "2" are true, and text that
    // underflows to 0 is false.
    double Number;
    if (!TryStrToFloat(T, Number)) return false;
    Value = Number != 0.0;
  }
  return true;
}

bool StrToBool(std::string_view S) {
  bool Value;
  if (!TryStrToBool(S, Value))
    throw EConvertError(FormatMessage(RtlConsts::SInvalidBoolean, std::string(S)));
  return Value;
}

} // namespace orvi
