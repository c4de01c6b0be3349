// Single-pass recursive descent over the characters of a formula; nothing is tokenized
// or stored. Grammar, lowest precedence first:
//   Formula      = ["+" | "-"] Term {("+" | "-") Term}
//   Term         = Power {("*" | "/" | implied "*") Power}
//   Power        = SignedFactor {"^" SignedFactor}          (left to right)
//   SignedFactor = ["-"] Factor
//   Factor       = Number ["%"] ["!"] | Bracket ["!"] | Name [Factor] ["!"]
// Invariant: every level returns 0 at once when an error is recorded (Going() false), so
// the first failure stops the evaluation where it happened.
#include "grid/expr/Qdevaluate.h"

#include "grid/expr/EvaluateMath.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvi {

namespace {

using namespace evalmath;

constexpr char EndMark = '\r';

// Every byte as the evaluator sees it: upper-cased when allowed in a formula, else
// NotAllowed.
constexpr char NotAllowed = '\0';
// Entries not set here stay zero, which is NotAllowed. A new operator or bracket must be listed
// here as well as in its Is... test, or NextChar refuses it.
constexpr std::array<char, 256> MakeCharTable() {
  std::array<char, 256> T{};
  for (char C : std::string_view("\r !%.([{)]}*+-/^")) T[static_cast<unsigned char>(C)] = C;
  for (int C = '0'; C <= '9'; ++C) T[C] = static_cast<char>(C);
  for (int C = 'A'; C <= 'Z'; ++C) T[C] = T[C - 'A' + 'a'] = static_cast<char>(C);
  return T;
}
constexpr std::array<char, 256> CharTable = MakeCharTable();

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return C >= 'A' && C <= 'Z'; }
bool IsOpenBracket(char C) { return C == '(' || C == '[' || C == '{'; }
bool IsCloseBracket(char C) { return C == ')' || C == ']' || C == '}'; }
bool IsOperator(char C) { return C == '*' || C == '+' || C == '-' || C == '/' || C == '^'; }
char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// The text of a number with its blanks left out; short numbers stay off the heap.
class TNumberText {
public:
  // The 41st character copies the forty in FSmall to FBig; from then on FBig holds the whole text
  // and Begin returns it.
  void Add(char C) {
    if (FLength < static_cast<int>(sizeof(FSmall)))
      FSmall[FLength] = C;
    else {
      if (FLength == static_cast<int>(sizeof(FSmall))) FBig.assign(FSmall, sizeof(FSmall));
      FBig += C;
    }
    ++FLength;
  }
  const char* Begin() const {
    return FLength > static_cast<int>(sizeof(FSmall)) ? FBig.data() : FSmall;
  }
  // Points into this object, so the view is good until the next Add or the end of the object.
  std::string_view View() const { return std::string_view(Begin(), static_cast<size_t>(FLength)); }

private:
  char FSmall[40];
  std::string FBig;
  int FLength = 0;
};

// Powers of ten up to 1E22 are exact as doubles, which the single division in ScanPlainNumber
// relies on.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class TEvaluator : public evalmath::TArithmetic {
public:
  explicit TEvaluator(std::string_view Text) : FText(Text) {}
  double Run(int32_t& ErrorCode, int32_t& ErrorPos);

private:
  std::string_view FText;
  int32_t FPos = 0; // 1-based position of FCh
  char FCh = EndMark;
  int32_t FCode = evNoError;
  int32_t FFailPos = 0; // where a number text failed to convert
  // True while a function's argument is read outside brackets of its own. A "!" is then left to
  // BuiltIn and applies to the function's result: ABS 3! is (ABS 3)!, which is 6.
  bool FInArgument = false;
  int32_t FDepth = 0;

  bool Going() const { return (FFlags | FCode) == 0; }
  bool AtEnd() const { return FPos > static_cast<int32_t>(FText.size()); }
  void Fail(int32_t Code) {
    if (FCode == evNoError) FCode = Code;
  }
  void NextChar();
  // The first non-blank character after the current one, without moving.
  char PeekNext() const;
  void AssumeMultiplication();

  double Formula();
  double Term();
  double Power();
  double SignedFactor();
  double Factor();
  double Number();
  bool ScanPlainNumber(double& Value);
  bool ReadNumberText(TNumberText& Text);
  double Bracket();
  double BuiltIn();
  bool MatchName(std::string_view Name);
};

// FPos moves on even at the end of the text, where FCh becomes EndMark. After "1/0" it is 4, and
// the step back in Run then reports position 3, the zero.
void TEvaluator::NextChar() {
  do {
    ++FPos;
    if (AtEnd()) {
      FCh = EndMark;
      return;
    }
    // Plain char may be signed; without the cast a byte above 127 would index before the table.
    FCh = CharTable[static_cast<unsigned char>(FText[FPos - 1])];
    if (FCh == NotAllowed) Fail(evInvalidChar);
  } while (FCh == ' ');
}

char TEvaluator::PeekNext() const {
  // FPos is 1-based, so used as an index it already names the character after FCh.
  for (size_t I = static_cast<size_t>(FPos); I < FText.size(); ++I)
    if (FText[I] != ' ') return Upper(FText[I]);
  return EndMark;
}

// Makes the current character a "*" that the next NextChar reads past.
void TEvaluator::AssumeMultiplication() {
  // In "(2)3" the cursor stands on the 3 at position 4. It goes back to 3 with FCh "*", Term takes
  // that as its operator, and its NextChar reads the 3 at position 4 again: the result is 6.
  --FPos;
  FCh = '*';
}

double TEvaluator::Run(int32_t& ErrorCode, int32_t& ErrorPos) {
  NextChar();
  double Value = Formula();
  // The position decides here, not FCh: a "\r" inside the text equals EndMark and ends the loops
  // below, yet what follows it was not read, so it is a syntax error.
  if (Going() && !AtEnd()) Fail(evSyntax);
  int32_t Code = FCode;
  // The last flag that matches wins, and any flag outranks FCode. Several can be set together:
  // SECH(90) overflows in Cosh, whose 0 then becomes the denominator in Quotient, and
  // evDivisionByZero is reported.
  if (FFlags & flInvalid) Code = evInvalidArgument;
  if (FFlags & flOverflow) Code = evOverflow;
  if (FFlags & flDomainError) Code = evDomainError;
  if (FFlags & flDivisionByZero) Code = evDivisionByZero;
  ErrorCode = Code;
  if (Code == evNoError) {
    ErrorPos = 0;
    return Value;
  }
  // These errors are noticed when the cursor has already passed the operand or the "!", so the
  // position is one back. In "2.5!" FPos is 5 by then and 4, the "!", is reported. FFailPos, set
  // by Number, is exact already and goes first.
  const bool OneBack =
      Code == evInvalidNumber || (Code >= evInvalidArgument && Code <= evDivisionByZero);
  ErrorPos = FFailPos > 0 ? FFailPos : (OneBack ? FPos - 1 : FPos);
  return 0;
}

double TEvaluator::Formula() {
  if (!Going()) return 0;
  // The leading sign covers the whole first term, so -2^2 is -(2^2) = -4. Inside a term
  // SignedFactor binds tighter: 3*-2^2 is 3*(-2)^2 = 12.
  const char Sign = FCh;
  if (Sign == '+' || Sign == '-') NextChar();
  double Result = Term();
  if (Sign == '-') Result = -Result;
  while (Going() && (FCh == '+' || FCh == '-')) {
    const char Op = FCh;
    NextChar();
    const double Right = Term();
    if (!Going()) return 0;
    Result = CheckedMagnitude(Op == '+' ? Result + Right : Result - Right);
  }
  return Result;
}

double TEvaluator::Term() {
  if (!Going()) return 0;
  double Result = Power();
  while (Going()) {
    // For an implied multiplication FCh is already the first character of the right operand, so
    // nothing is skipped. It ranks with "/" and runs left to right: 6/2(3) is 3*3 = 9.
    char Op = FCh;
    if (Op == '*' || Op == '/')
      NextChar();
    else if (Op == '.' || IsDigit(Op) || IsOpenBracket(Op) || IsLetter(Op))
      Op = '*';
    else
      break;
    const double Right = Power();
    if (!Going()) return 0;
    // Tested before dividing, so that the error is a division by zero and not the overflow that an
    // infinite quotient would give in CheckedMagnitude.
    if (Op == '/' && Right == 0) {
      SetFlag(flDivisionByZero);
      return 0;
    }
    Result = CheckedMagnitude(Op == '/' ? Result / Right : Result * Right);
  }
  return Result;
}

double TEvaluator::Power() {
  if (!Going()) return 0;
  // The loop folds from the left: 2^3^2 is 8^2 = 64. The exponent is a SignedFactor, so 2^-1 needs
  // no brackets.
  double Result = SignedFactor();
  while (Going() && FCh == '^') {
    NextChar();
    const double Exponent = SignedFactor();
    if (!Going()) return 0;
    Result = Raise(Result, Exponent);
  }
  return Result;
}

double TEvaluator::SignedFactor() {
  if (!Going()) return 0;
  if (FCh == '-') {
    NextChar();
    return -Factor();
  }
  return Factor();
}

double TEvaluator::Factor() {
  if (!Going()) return 0;
  // The innermost operand takes a level too: a number inside 255 brackets passes, inside 256 it
  // fails.
  if (FDepth >= EvaluateMaxDepth) {
    Fail(evTooDeep);
    return 0;
  }
  ++FDepth;
  double Result;
  if (IsDigit(FCh) || FCh == '.')
    Result = Number();
  else if (IsOpenBracket(FCh))
    Result = Bracket();
  else
    Result = BuiltIn();
  --FDepth;
  return Result;
}

// A number without blanks and without exponent, the usual case, is read straight from the
// text; false leaves everything as it was for ReadNumberText. Digits that make an integer
// below 2^53 are exact, and one division by an exact power of ten rounds them correctly.
bool TEvaluator::ScanPlainNumber(double& Value) {
  const char* Text = FText.data();
  const size_t Start = static_cast<size_t>(FPos - 1), Size = FText.size();
  size_t I = Start;
  uint64_t Mantissa = 0;
  auto TakeDigits = [&] {
    const size_t From = I;
    // Many digits can wrap Mantissa around, which is defined for unsigned values; the limit of 19
    // digits below rejects such a result before it is used.
    for (; I < Size && IsDigit(Text[I]); ++I)
      Mantissa = Mantissa * 10 + static_cast<uint64_t>(Text[I] - '0');
    return I - From;
  };
  const size_t IntegerDigits = TakeDigits();
  size_t Decimals = 0;
  if (I < Size && Text[I] == '.') {
    ++I;
    Decimals = TakeDigits();
  }
  // A blank sends the number to ReadNumberText because digits may go on after it: "1 000" is 1000.
  // An "E" may start an exponent or EXP, which is decided there as well.
  if (IntegerDigits + Decimals == 0 || IntegerDigits + Decimals > 19 || Decimals > 22 ||
      Mantissa > (uint64_t(1) << 53) || (I < Size && (Text[I] == ' ' || Upper(Text[I]) == 'E')))
    return false;
  Value = static_cast<double>(Mantissa) / PowersOfTen[Decimals];
  FPos = static_cast<int32_t>(I);
  NextChar();
  return true;
}

// Digits, then "." and digits, then an exponent; blanks between them are skipped.
bool TEvaluator::ReadNumberText(TNumberText& Text) {
  auto TakeDigits = [&] {
    while (IsDigit(FCh)) {
      Text.Add(FCh);
      NextChar();
    }
  };
  TakeDigits();
  if (FCh == '.') {
    Text.Add('.');
    NextChar();
    TakeDigits();
  }
  // 2EXP(1) is 2 times EXP(1); any other "E" starts an exponent.
  if (FCh == 'E' && PeekNext() != 'X') {
    Text.Add('E');
    NextChar();
    // "2E" or "2E*3" ends here. A sign without digits, as in "2E+", passes and is caught in
    // Number, where the conversion stops before the "E".
    if (FCh != '+' && FCh != '-' && !IsDigit(FCh)) {
      Fail(evInvalidNumber);
      return false;
    }
    Text.Add(FCh);
    NextChar();
    TakeDigits();
  }
  return Going();
}

double TEvaluator::Number() {
  const int32_t Start = FPos;
  double Value = 0;
  if (!ScanPlainNumber(Value)) {
    TNumberText Text;
    if (!ReadNumberText(Text)) return 0;
    // A number beyond the range of a double does not convert either.
    const std::string_view S = Text.View();
    // from_chars ignores the locale, so "." is the decimal separator everywhere. Success also
    // requires that the whole text was used.
    auto [Stop, Err] = std::from_chars(S.data(), S.data() + S.size(), Value);
    if (Err != std::errc() || Stop != S.data() + S.size()) {
      Fail(evInvalidNumber);
      FFailPos = Start + (Err == std::errc() ? static_cast<int32_t>(Stop - S.data()) : 0);
      return 0;
    }
  }
  if (!Going()) return 0;
  if (FCh == '%') {
    Value /= 100;
    NextChar();
  }
  // Follows the "%" step, so 300%! is 3! = 6.
  if (!FInArgument && FCh == '!') {
    Value = Factorial(Value);
    NextChar();
  }
  return Value;
}

double TEvaluator::Bracket() {
  NextChar();
  // A bracket inside a function's argument is a formula of its own: "!" works there again.
  const bool OuterArgument = FInArgument;
  FInArgument = false;
  const double Value = Formula();
  FInArgument = OuterArgument;
  if (!Going()) return 0;
  // Any closing bracket ends any opening one: "(2]" is accepted.
  if (!IsCloseBracket(FCh)) {
    Fail(evBracketExpected);
    return 0;
  }
  NextChar();
  if (!Going()) return 0;
  if (FCh != EndMark && FCh != '!' && !IsCloseBracket(FCh) && !IsOperator(FCh) &&
      !IsOpenBracket(FCh))
    AssumeMultiplication();
  if (!FInArgument && FCh == '!') {
    NextChar();
    return Factorial(Value);
  }
  return Value;
}

// Compares from the current character, skipping blanks between letters, so "S I N" matches. The
// cursor moves only on a full match, which lets BuiltIn try one name after another from the same
// place.
bool TEvaluator::MatchName(std::string_view Name) {
  size_t I = static_cast<size_t>(FPos - 1);
  for (char N : Name) {
    while (I < FText.size() && FText[I] == ' ') ++I;
    if (I >= FText.size() || Upper(FText[I]) != N) return false;
    ++I;
  }
  FPos = static_cast<int32_t>(I);
  NextChar();
  return true;
}

double TEvaluator::BuiltIn() {
  int Index = 0;
  // A name needs no delimiter behind it: SINPI matches SIN, and the Factor that follows matches
  // PI. The first letter is compared beforehand to save most calls of MatchName.
  while (Index < fnCount && (BuiltInNames[Index][0] != FCh || !MatchName(BuiltInNames[Index])))
    ++Index;
  if (Index == fnCount) {
    Fail(IsLetter(FCh) ? evUnknownName : evSyntax);
    return 0;
  }
  double Value = Pi;
  if (Index != fnPI) {
    const bool OuterArgument = FInArgument;
    FInArgument = true;
    // The argument is one Factor, without sign or power: SIN2^2 is (SIN2)^2, SIN2PI is SIN(2)*PI,
    // and SIN-1 is a syntax error where SIN(-1) is not.
    const double Argument = Factor();
    FInArgument = OuterArgument;
    if (!Going()) return 0;
    Value = ApplyBuiltIn(Index, Argument);
  }
  if (Going() && FCh == '!') {
    NextChar();
    Value = Factorial(Value);
  }
  return Value;
}

} // namespace

namespace evalmath {

// A whole exponent gives the power itself wherever it is representable (2^3 is 8, where
// e^(3 ln 2) is 7.999999999999998); only other exponents go through the logarithm. Zero to
// a positive power is 0; 0^0 and zero to a negative power have no value.
double TArithmetic::Raise(double Base, double Exponent) {
  const bool Integral = Exponent == std::trunc(Exponent);
  if (Base == 0 && Exponent > 0) return 0;
  if (Base == 0 || (Base < 0 && !Integral)) {
    SetFlag(flDomainError);
    return 0;
  }
  const double Log = Exponent * std::log(std::fabs(Base));
  if (Log > MaxExpArgument) {
    SetFlag(flOverflow);
    return 0;
  }
  // pow is exact when the result is representable, and keeps the sign of a negative base.
  return Integral ? std::pow(Base, Exponent) : std::exp(Log);
}

double TArithmetic::Factorial(double X) {
  const double N = std::nearbyint(X); // the default rounding mode halves to even
  if (X < 0 || X != N) {
    SetFlag(flInvalid);
    return 0;
  }
  if (N > 32) {
    SetFlag(flOverflow);
    return 0;
  }
  double Result = 1;
  for (int I = 2; I <= static_cast<int>(N); ++I) Result *= I;
  return Result;
}

double TArithmetic::Sinh(double X) {
  if (std::fabs(X) >= MaxExpArgument) {
    SetFlag(flOverflow);
    return 0;
  }
  return (std::exp(X) - std::exp(-X)) / 2;
}

double TArithmetic::Cosh(double X) {
  if (std::fabs(X) >= MaxExpArgument) {
    SetFlag(flOverflow);
    return 0;
  }
  return (std::exp(X) + std::exp(-X)) / 2;
}

// A quotient of the function family: a zero denominator is singular.
double TArithmetic::Quotient(double Numerator, double Denominator) {
  if (Denominator == 0) {
    SetFlag(flDivisionByZero);
    return 0;
  }
  return CheckedMagnitude(Numerator / Denominator);
}

double TArithmetic::ApplyBuiltIn(int Index, double X) {
  if (Index >= fnSIN) return Circular(Index, X);
  if (Index >= fnSINH) return Hyperbolic(Index, X);
  return Algebraic(Index, X);
}

double TArithmetic::DomainError() {
  SetFlag(flDomainError);
  return 0;
}

double TArithmetic::Algebraic(int Index, double X) {
  switch (Index) {
  case fnABS:
    return std::fabs(X);
  case fnSQRT:
    return X < 0 ? DomainError() : std::sqrt(X);
  case fnSQR:
    if (std::fabs(X) >= 1e19) {
      SetFlag(flOverflow);
      return 0;
    }
    return X * X;
  case fnLNG:
  case fnLOG:
    if (X == 0) {
      SetFlag(flOverflow);
      return 0;
    }
    if (X < 0) return DomainError();
    return Index == fnLNG ? std::log(X) : std::log10(X);
  case fnEXP:
    if (std::fabs(X) >= MaxExpArgument) {
      if (X >= 0) SetFlag(flOverflow);
      return 0;
    }
    return std::exp(X);
  default:
    return Factorial(X);
  }
}

double TArithmetic::Hyperbolic(int Index, double X) {
  switch (Index) {
  case fnSINH:
    return Sinh(X);
  case fnCOSH:
    return Cosh(X);
  case fnTANH: {
    // Where the hyperbolic functions overflow, the quotient has long reached its limit.
    if (std::fabs(X) >= MaxExpArgument) return X > 0 ? 1 : -1;
    const double C = Cosh(X);
    return Quotient(Sinh(X), C);
  }
  case fnSECH:
    return Quotient(1, Cosh(X));
  case fnCSCH:
    return Quotient(1, Sinh(X));
  default: {
    const double S = Sinh(X);
    return Quotient(Cosh(X), S);
  }
  }
}

double TArithmetic::Circular(int Index, double X) {
  switch (Index) {
  case fnSIN:
    return std::sin(X);
  case fnCOS:
    return std::cos(X);
  case fnTAN:
  case fnSEC: {
    const double C = std::cos(X);
    if (C == 0) return Quotient(1, 0);
    return (Index == fnTAN ? std::sin(X) : 1) / C;
  }
  case fnCSC:
  case fnCOT: {
    const double S = std::sin(X);
    if (S == 0) return Quotient(1, 0);
    return (Index == fnCOT ? std::cos(X) : 1) / S;
  }
  case fnASIN:
    if (std::fabs(X) > 1) return DomainError();
    if (std::fabs(X) == 1) return std::copysign(Pi / 2, X);
    return std::atan(X / std::sqrt(1 - X * X));
  case fnACOS:
    if (std::fabs(X) > 1) return DomainError();
    if (X == 0) return Pi / 2;
    if (X == 1) return 0;
    if (X == -1) return Pi;
    return std::atan(std::sqrt(1 - X * X) / X) + (X < 0 ? Pi : 0);
  default:
    return std::atan(X);
  }
}

} // namespace evalmath

double Evaluate(std::string_view Text, int32_t& ErrorCode, int32_t& ErrorPos) {
  return TEvaluator(Text).Run(ErrorCode, ErrorPos);
}

// Drops the code and position, so a failed formula and one whose value is 0 look the same to the
// caller.
double Evaluate(std::string_view Text) {
  int32_t Code = 0, Pos = 0;
  return Evaluate(Text, Code, Pos);
}

std::string EvaluateErrorText(int32_t ErrorCode) {
  switch (ErrorCode) {
  case evNoError:
    return "";
  case evInvalidChar:
    return "表达式中有非法字符";
  case evSyntax:
    return "表达式语法错误";
  case evBracketExpected:
    return "缺少右括号";
  case evInvalidNumber:
    return "非法数值";
  case evUnknownName:
    return "未知的名称";
  case evInvalidArgument:
    return "非法参数";
  case evOverflow:
    return "计算溢出";
  case evDomainError:
    return "参数超出定义域";
  case evDivisionByZero:
    return "除数为零";
  case evTooDeep:
    return "表达式嵌套过深";
  default:
    return "未知错误";
  }
}

} // namespace orvi
