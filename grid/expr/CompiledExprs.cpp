// Compiling a stored formula: a recursive descent that follows the evaluator's grammar
// step for step (Formula, Term, Power, SignedFactor, Factor, Number, Bracket, BuiltIn)
// and writes postfix operations instead of computing.
//
// Invariants:
// - A formula compiles only when its text form, whatever the values written in, reads
//   each reference as one operand: no reference touches a digit, a ".", an "E" or
//   another reference, and the formula has no blanks. A positive value is written as a
//   number and a negative one in brackets; both read the same to the grammar there.
// - Anything the compiler does not follow exactly (blanks, exponents, unknown names,
//   deep nesting, a syntax error) refuses the formula: the graph then keeps computing
//   it through its text, so compiling never changes a result, only its cost.
// - Run uses the evaluator's own arithmetic (EvaluateMath.h) and stops at the first
//   failure, leaving the code and position to the text form.
#include "grid/expr/CompiledExprs.h"

#include "grid/expr/EvaluateMath.h"
#include "grid/expr/Qdevaluate.h"

#include <cmath>

namespace orvi {

namespace {
using namespace evalmath;

constexpr char EndMark = '\r';
constexpr char RefMark = '@';
constexpr int32_t MaxDepth = 64;
constexpr int32_t MaxStack = 64;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return C >= 'A' && C <= 'Z'; }
bool IsOpenBracket(char C) { return C == '(' || C == '[' || C == '{'; }
bool IsCloseBracket(char C) { return C == ')' || C == ']' || C == '}'; }
bool IsOperator(char C) { return C == '*' || C == '+' || C == '-' || C == '/' || C == '^'; }
char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }
bool Allowed(char C) {
  C = Upper(C);
  return IsDigit(C) || IsLetter(C) || IsOpenBracket(C) || IsCloseBracket(C) || IsOperator(C) ||
         C == '%' || C == '.' || C == '!';
}
} // namespace

class TExprsCompiler {
public:
  TExprsCompiler(const std::string& Text, int32_t RefCount, TCompiledExprs& Out)
      : FText(Text), FRefCount(RefCount), FOut(Out) {}

  bool Run() {
    if (!CheckText()) return false;
    NextChar();
    Formula();
    return FOk && FCh == EndMark;
  }

private:
  const std::string& FText;
  int32_t FRefCount;
  TCompiledExprs& FOut;
  size_t FPos = 0;             // the next character to read
  size_t FStart = 0;           // where the current one starts
  char FCh = EndMark;          // upper-cased, RefMark for a reference
  int32_t FRef = 0;            // the reference's index when FCh is RefMark
  bool FRereadCurrent = false; // an assumed "*" stands before the current character
  bool FOk = true;
  bool FInArgument = false;
  int32_t FDepth = 0;
  int32_t FStack = 0;

  // The index of the reference written at Text[At] ("@" and digits), or -1.
  int32_t RefAt(size_t At, size_t& End) const {
    End = At + 1;
    int64_t Index = 0;
    while (End < FText.size() && IsDigit(FText[End])) {
      if (Index <= FRefCount) Index = Index * 10 + (FText[End] - '0');
      ++End;
    }
    return End > At + 1 && Index < FRefCount ? static_cast<int32_t>(Index) : -1;
  }

  // Refuses characters the compiler does not follow and references whose written value
  // could merge with what stands around them.
  bool CheckText() const {
    for (size_t I = 0; I < FText.size();) {
      if (FText[I] != '@') {
        if (!Allowed(FText[I])) return false;
        ++I;
        continue;
      }
      size_t End;
      if (RefAt(I, End) < 0) return false;
      auto Merges = [](char C) { return IsDigit(C) || C == '.' || Upper(C) == 'E' || C == '@'; };
      if (I > 0 && Merges(FText[I - 1])) return false;
      if (End < FText.size() && Merges(FText[End])) return false;
      I = End;
    }
    return true;
  }

  void NextChar() {
    if (FRereadCurrent) {
      FRereadCurrent = false;
      return ReadAt(FStart);
    }
    ReadAt(FPos);
  }
  void ReadAt(size_t At) {
    FStart = At;
    if (At >= FText.size()) {
      FCh = EndMark;
      FPos = At;
      return;
    }
    if (FText[At] == '@') {
      FRef = RefAt(At, FPos);
      FCh = RefMark;
      return;
    }
    FCh = Upper(FText[At]);
    FPos = At + 1;
  }
  void AssumeMultiplication() {
    FRereadCurrent = true;
    FCh = '*';
  }

  void Emit(TCompiledExprs::TOp Op, int32_t Arg = 0, double Value = 0) {
    FOut.FCode.push_back({Op, Arg, Value});
    if (Op == TCompiledExprs::opConst || Op == TCompiledExprs::opRef) {
      if (++FStack > FOut.FStackSize) FOut.FStackSize = FStack;
      if (FStack > MaxStack) FOk = false;
    } else if (Op >= TCompiledExprs::opAdd && Op <= TCompiledExprs::opPow) {
      --FStack;
    }
  }

  void Formula() {
    if (!FOk) return;
    const char Sign = FCh;
    if (Sign == '+' || Sign == '-') NextChar();
    Term();
    if (Sign == '-') Emit(TCompiledExprs::opNeg);
    while (FOk && (FCh == '+' || FCh == '-')) {
      const char Op = FCh;
      NextChar();
      Term();
      Emit(Op == '+' ? TCompiledExprs::opAdd : TCompiledExprs::opSub);
    }
  }

  void Term() {
    if (!FOk) return;
    Power();
    while (FOk) {
      char Op = FCh;
      if (Op == '*' || Op == '/')
        NextChar();
      else if (Op == '.' || IsDigit(Op) || IsOpenBracket(Op) || IsLetter(Op) || Op == RefMark)
        Op = '*'; // a written value starts with a digit or a bracket
      else
        break;
      Power();
      Emit(Op == '/' ? TCompiledExprs::opDiv : TCompiledExprs::opMul);
    }
  }

  void Power() {
    if (!FOk) return;
    SignedFactor();
    while (FOk && FCh == '^') {
      NextChar();
      SignedFactor();
      Emit(TCompiledExprs::opPow);
    }
  }

  void SignedFactor() {
    if (!FOk) return;
    if (FCh == '-') {
      NextChar();
      Factor();
      Emit(TCompiledExprs::opNeg);
      return;
    }
    Factor();
  }

  void Factor() {
    if (!FOk) return;
    if (FDepth >= MaxDepth) {
      FOk = false;
      return;
    }
    ++FDepth;
    if (IsDigit(FCh) || FCh == '.')
      Number();
    else if (FCh == RefMark)
      Reference();
    else if (IsOpenBracket(FCh))
      Bracket();
    else
      BuiltIn();
    --FDepth;
  }

  // "%" and, outside a function's argument, "!" after a number; a negative value written
  // in brackets takes the "%" inside them and the "!" after them, to the same effect.
  void NumberSuffixes() {
    if (FCh == '%') {
      Emit(TCompiledExprs::opPct);
      NextChar();
    }
    if (!FInArgument && FCh == '!') {
      Emit(TCompiledExprs::opFact);
      NextChar();
    }
  }

  void Reference() {
    Emit(TCompiledExprs::opRef, FRef);
    NextChar();
    NumberSuffixes();
  }

  // Digits, "." and digits; the evaluator reads the same characters to the same number.
  void Number() {
    const size_t Start = FStart;
    while (IsDigit(FCh)) NextChar();
    if (FCh == '.') {
      NextChar();
      while (IsDigit(FCh)) NextChar();
    }
    // An exponent is not followed here; "E" before "X" starts EXP.
    if (FCh == 'E' && !(FPos < FText.size() && Upper(FText[FPos]) == 'X')) {
      FOk = false;
      return;
    }
    int32_t Code = 0, Pos = 0;
    const double Value = Evaluate(std::string_view(FText).substr(Start, FStart - Start), Code, Pos);
    if (Code != 0) {
      FOk = false;
      return;
    }
    Emit(TCompiledExprs::opConst, 0, Value);
    NumberSuffixes();
  }

  void Bracket() {
    NextChar();
    const bool OuterArgument = FInArgument;
    FInArgument = false;
    Formula();
    FInArgument = OuterArgument;
    if (!FOk) return;
    if (!IsCloseBracket(FCh)) {
      FOk = false;
      return;
    }
    NextChar();
    if (FCh != EndMark && FCh != '!' && !IsCloseBracket(FCh) && !IsOperator(FCh) &&
        !IsOpenBracket(FCh) && FCh != RefMark)
      AssumeMultiplication();
    if (!FInArgument && FCh == '!') {
      NextChar();
      Emit(TCompiledExprs::opFact);
    }
  }

  bool MatchName(std::string_view Name) {
    size_t I = FStart;
    for (char N : Name) {
      if (I >= FText.size() || Upper(FText[I]) != N) return false;
      ++I;
    }
    ReadAt(I);
    return true;
  }

  void BuiltIn() {
    int Index = 0;
    while (Index < fnCount && (BuiltInNames[Index][0] != FCh || !MatchName(BuiltInNames[Index])))
      ++Index;
    if (Index == fnCount) {
      FOk = false;
      return;
    }
    if (Index == fnPI) {
      Emit(TCompiledExprs::opConst, 0, Pi);
    } else {
      const bool OuterArgument = FInArgument;
      FInArgument = true;
      Factor();
      FInArgument = OuterArgument;
      if (!FOk) return;
      Emit(TCompiledExprs::opFunc, Index);
    }
    if (FOk && FCh == '!') {
      NextChar();
      Emit(TCompiledExprs::opFact);
    }
  }
};

std::unique_ptr<TCompiledExprs> TCompiledExprs::Compile(const std::string& Exprs,
                                                        int32_t RefCount) {
  auto Result = std::make_unique<TCompiledExprs>();
  if (!TExprsCompiler(Exprs, RefCount, *Result).Run()) return nullptr;
  return Result;
}

namespace {
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The rounding error of A * B, exactly (Dekker's product; no overflow or underflow here).
double ProductError(double A, double B, double Product) {
  constexpr double Split = 134217729.0; // 2^27 + 1
  const double CA = Split * A, AH = CA - (CA - A), AL = A - AH;
  const double CB = Split * B, BH = CB - (CB - B), BL = B - BH;
  return ((AH * BH - Product) + AH * BL + AL * BH) + AL * BL;
}

// Below 2^63 a conversion to an integer truncates exactly.
double Truncated(double X) { return static_cast<double>(static_cast<int64_t>(X)); }
} // namespace

// The text form writes a value rounded to 15 significant digits, an exact tie away from
// zero, and the evaluator reads that decimal back to the nearest double. With 10^K exact,
// Value * 10^K is exactly Scaled + Error, which decides the rounding to a whole number
// without a text; dividing by 10^K then reads the decimal back correctly rounded.
bool TCompiledExprs::ReadBack(double Value, double& Read) {
  const double Magnitude = std::fabs(Value);
  if (!(Magnitude < 1e15)) return false;
  if (Magnitude == Truncated(Magnitude)) {
    Read = Value == 0 ? 0.0 : Value; // "0" for -0 as well
    return true;
  }
  if (!(Magnitude >= 1e-7)) return false;
  int Exponent2 = 0;
  std::frexp(Magnitude, &Exponent2);
  // floor(log10(Magnitude)) or one less; the loop below settles it.
  int K = 14 - static_cast<int>(std::floor((Exponent2 - 1) * 0.30102999566398120));
  double Scaled = 0;
  for (int Try = 0; Try < 3; ++Try) {
    if (K < 0 || K > 22) return false;
    Scaled = Magnitude * PowersOfTen[K];
    if (Scaled < 1e14)
      ++K;
    else if (Scaled >= 1e15)
      --K;
    else
      break;
  }
  if (!(Scaled >= 1e14 && Scaled < 1e15)) return false;
  const double Error = ProductError(Magnitude, PowersOfTen[K], Scaled);
  const double Whole = Truncated(Scaled);
  const double AboveHalf = (Scaled - Whole) - 0.5; // exact: both are multiples of Scaled's ulp
  const bool Up = AboveHalf > 0 || (AboveHalf == 0 && Error >= 0);
  const double Result = (Up ? Whole + 1 : Whole) / PowersOfTen[K];
  Read = Value < 0 ? -Result : Result;
  return true;
}

bool TCompiledExprs::Run(const double* Refs, double& Value) const {
  double Stack[MaxStack];
  int32_t Top = -1;
  TArithmetic Math;
  for (const TInstr& I : FCode) {
    switch (I.Op) {
    case opConst:
      Stack[++Top] = I.Value;
      break;
    case opRef:
      Stack[++Top] = Refs[I.Arg];
      break;
    case opNeg:
      Stack[Top] = -Stack[Top];
      break;
    case opAdd:
      --Top;
      Stack[Top] = Math.CheckedMagnitude(Stack[Top] + Stack[Top + 1]);
      break;
    case opSub:
      --Top;
      Stack[Top] = Math.CheckedMagnitude(Stack[Top] - Stack[Top + 1]);
      break;
    case opMul:
      --Top;
      Stack[Top] = Math.CheckedMagnitude(Stack[Top] * Stack[Top + 1]);
      break;
    case opDiv:
      --Top;
      if (Stack[Top + 1] == 0) return false;
      Stack[Top] = Math.CheckedMagnitude(Stack[Top] / Stack[Top + 1]);
      break;
    case opPow:
      --Top;
      Stack[Top] = Math.Raise(Stack[Top], Stack[Top + 1]);
      break;
    case opPct:
      Stack[Top] /= 100;
      break;
    case opFact:
      Stack[Top] = Math.Factorial(Stack[Top]);
      break;
    case opFunc:
      Stack[Top] = Math.ApplyBuiltIn(I.Arg, Stack[Top]);
      break;
    }
    if (Math.Flags() != 0) return false;
  }
  Value = Stack[0];
  return true;
}

} // namespace orvi
