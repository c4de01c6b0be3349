// Evaluate against muparser over generated expressions.
//
// Each expression is a random tree written twice: for Evaluate with as few brackets as its
// precedence needs, and for muparser with every operation bracketed, so that the tree, not
// either grammar, says what is meant. Differences by design, each shown in
// DocumentedDifferences below:
//   1. "^" groups from the left (2^3^2 is 64); muparser groups from the right.
//   2. A power with a non-integral exponent is e^(e * ln|b|), so results may differ in the
//      last digits; 0^0, 0 to a negative power, and a negative base with a non-integral
//      exponent, are domain errors (muparser: 1, inf, NaN).
//   3. A sum, product or quotient above 1e37 in magnitude, a power with e * ln|b| above 85,
//      and EXP, SINH and COSH of 85 or more in magnitude are overflow errors; SECH of 85 or
//      more is a division-by-zero error (muparser: 0); EXP of -85 or less is exactly 0.
//   4. Division by zero, square roots and logarithms of negative numbers, logarithms of 0
//      and ASIN/ACOS beyond 1 are errors with the value 0 (muparser: inf or NaN).
//   5. Names: LNG is the natural logarithm (muparser "ln", whose "log" is also natural), LOG
//      the decimal one (muparser "log10"), PI the constant (muparser "_pi"); SQR and FACT,
//      "%", "!" and implicit multiplication (2PI) exist only here; muparser's log2, rint,
//      sign, min, max, sum and avg do not.
// Expressions whose reference evaluation comes near one of these (a tiny divisor, a huge
// intermediate value, an argument near a pole or a domain edge) are counted but not compared.
#include "grid/expr/Qdevaluate.h"

#include <gtest/gtest.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace orvi;

namespace {

struct TFunction {
  const char* Ours;
  const char* Theirs;
  double (*Apply)(double);
};
const TFunction Functions[] = {
    {"SIN", "sin", [](double X) { return std::sin(X); }},
    {"COS", "cos", [](double X) { return std::cos(X); }},
    {"TAN", "tan", [](double X) { return std::tan(X); }},
    {"ATAN", "atan", [](double X) { return std::atan(X); }},
    {"ASIN", "asin", [](double X) { return std::asin(X); }},
    {"ACOS", "acos", [](double X) { return std::acos(X); }},
    {"SQRT", "sqrt", [](double X) { return std::sqrt(X); }},
    {"ABS", "abs", [](double X) { return std::fabs(X); }},
    {"EXP", "exp", [](double X) { return std::exp(X); }},
    {"LNG", "ln", [](double X) { return std::log(X); }},
    {"LOG", "log10", [](double X) { return std::log10(X); }},
    {"SINH", "sinh", [](double X) { return std::sinh(X); }},
    {"COSH", "cosh", [](double X) { return std::cosh(X); }},
    {"TANH", "tanh", [](double X) { return std::tanh(X); }},
};
constexpr int FunctionCount = sizeof(Functions) / sizeof(Functions[0]);

struct TNode {
  enum TKind { Number, Negate, Binary, Function } Kind;
  double Value = 0;
  std::string Literal;
  char Op = 0;
  int Fn = 0;
  std::unique_ptr<TNode> Left, Right;
};

class TGenerator {
public:
  explicit TGenerator(unsigned Seed) : FRandom(Seed) {}

  std::unique_ptr<TNode> Make(int Depth) {
    auto N = std::make_unique<TNode>();
    const int Pick = Depth <= 0 ? 0 : Uniform(0, 9);
    if (Pick <= 2) {
      N->Kind = TNode::Number;
      N->Literal = MakeLiteral();
      N->Value = std::stod(N->Literal);
    } else if (Pick == 3) {
      N->Kind = TNode::Negate;
      N->Left = Make(Depth - 1);
    } else if (Pick <= 5) {
      N->Kind = TNode::Function;
      N->Fn = Uniform(0, FunctionCount - 1);
      N->Left = Make(Depth - 1);
    } else {
      N->Kind = TNode::Binary;
      N->Op = "+-*/^"[Uniform(0, 4)];
      N->Left = Make(Depth - 1);
      N->Right = Make(Depth - 1);
    }
    return N;
  }

private:
  std::mt19937 FRandom;
  int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  std::string MakeLiteral() {
    switch (Uniform(0, 5)) {
    case 0:
      return std::to_string(Uniform(0, 3));
    case 1:
      return std::to_string(Uniform(0, 99)) + "." + std::to_string(Uniform(0, 99));
    case 2:
      return "0." + std::to_string(Uniform(1, 999));
    case 3:
      return std::to_string(Uniform(1, 9)) + "E" + std::to_string(Uniform(-3, 3));
    default:
      return std::to_string(Uniform(1, 12));
    }
  }
};

// Our text: brackets only where precedence needs them. Precedence 1 is a sum, 2 a product,
// 3 a power, 4 an atom; a negation counts between a product and a power.
std::string OursText(const TNode& N, int& Prec) {
  auto Operand = [](const TNode& C, int Needed) {
    int P = 0;
    std::string S = OursText(C, P);
    return P >= Needed ? S : "(" + S + ")";
  };
  switch (N.Kind) {
  case TNode::Number:
    Prec = 4;
    return N.Literal;
  case TNode::Function:
    Prec = 4;
    return std::string(Functions[N.Fn].Ours) + "(" + Operand(*N.Left, 0) + ")";
  case TNode::Negate:
    Prec = 2;
    return "-" + Operand(*N.Left, 4);
  case TNode::Binary:
    if (N.Op == '+' || N.Op == '-') {
      Prec = 1;
      return Operand(*N.Left, 1) + N.Op + Operand(*N.Right, 2);
    }
    if (N.Op == '*' || N.Op == '/') {
      Prec = 2;
      return Operand(*N.Left, 2) + N.Op + Operand(*N.Right, 3);
    }
    Prec = 3;
    return Operand(*N.Left, 3) + "^" + Operand(*N.Right, 4);
  }
  return "";
}

std::string TheirText(const TNode& N) {
  switch (N.Kind) {
  case TNode::Number:
    return N.Literal;
  case TNode::Function:
    return std::string(Functions[N.Fn].Theirs) + "(" + TheirText(*N.Left) + ")";
  case TNode::Negate:
    return "(-" + TheirText(*N.Left) + ")";
  case TNode::Binary:
    return "(" + TheirText(*N.Left) + N.Op + TheirText(*N.Right) + ")";
  }
  return "";
}

// Plain evaluation of the tree that notes whether it came near a documented difference,
// and the largest magnitude met (which bounds the rounding differences).
struct TReference {
  bool NearDifference = false;
  double Largest = 0;

  double Eval(const TNode& N) {
    const double V = Step(N);
    if (!std::isfinite(V) || std::fabs(V) > 1e36)
      NearDifference = true;
    else
      Largest = std::max(Largest, std::fabs(V));
    return V;
  }

private:
  double Step(const TNode& N) {
    switch (N.Kind) {
    case TNode::Number:
      return N.Value;
    case TNode::Negate:
      return -Eval(*N.Left);
    case TNode::Function:
      return Function(N.Fn, Eval(*N.Left));
    case TNode::Binary:
      return Binary(N.Op, Eval(*N.Left), Eval(*N.Right));
    }
    return 0;
  }
  double Function(int Fn, double X) {
    const std::string Name = Functions[Fn].Ours;
    const bool Trig = Name == "SIN" || Name == "COS" || Name == "TAN";
    if ((Trig && (std::fabs(X) > 1e6 || std::fabs(std::cos(X)) < 1e-6)) ||
        ((Name == "ASIN" || Name == "ACOS") && std::fabs(X) > 0.999) ||
        (Name == "SQRT" && X < 1e-12) || ((Name == "LNG" || Name == "LOG") && X < 1e-6) ||
        ((Name == "EXP" || Name == "SINH" || Name == "COSH" || Name == "TANH") &&
         std::fabs(X) > 80))
      NearDifference = true;
    return Functions[Fn].Apply(X);
  }
  double Binary(char Op, double A, double B) {
    switch (Op) {
    case '+':
      return A + B;
    case '-':
      return A - B;
    case '*':
      return A * B;
    case '/':
      if (std::fabs(B) < 1e-9) NearDifference = true;
      return A / B;
    default:
      if (A <= 1e-9 || std::fabs(B * std::log(std::fabs(A))) > 80) NearDifference = true;
      return std::pow(A, B);
    }
  }
};

bool MuEvaluate(const std::string& Text, double& Value) {
  try {
    mu::Parser P;
    P.SetExpr(Text);
    Value = P.Eval();
    return true;
  } catch (mu::Parser::exception_type&) {
    return false;
  }
}

} // namespace

TEST(MuparserComparison, GeneratedExpressionsAgree) {
  TGenerator Gen(20240611);
  int Compared = 0, Skipped = 0;
  for (int I = 0; I < 4000; ++I) {
    const std::unique_ptr<TNode> Tree = Gen.Make(1 + I % 6);
    int Prec = 0;
    const std::string Ours = OursText(*Tree, Prec);
    const std::string Theirs = TheirText(*Tree);
    TReference Ref;
    Ref.Eval(*Tree);
    double Expected = 0;
    ASSERT_TRUE(MuEvaluate(Theirs, Expected)) << Theirs;
    if (Ref.NearDifference) {
      ++Skipped;
      continue;
    }
    ++Compared;
    int32_t Code = 0, Pos = 0;
    const double Value = Evaluate(Ours, Code, Pos);
    if (!std::isfinite(Expected)) {
      EXPECT_NE(Code, evNoError) << Ours << " vs " << Theirs;
      continue;
    }
    ASSERT_EQ(Code, evNoError) << Ours << " vs " << Theirs << " = " << Expected;
    const double Tolerance = 1e-12 * Ref.Largest + 1e-9 * std::max(1.0, std::fabs(Expected));
    EXPECT_NEAR(Value, Expected, Tolerance) << Ours << " vs " << Theirs;
  }
  RecordProperty("compared", Compared);
  RecordProperty("skipped", Skipped);
  // The comparison must cover most of what was generated, not only the easy cases.
  EXPECT_GT(Compared, 3 * Skipped) << Compared << " compared, " << Skipped << " skipped";
}

TEST(MuparserComparison, DocumentedDifferences) {
  constexpr double Pi = 3.141592653589793;
  struct Case {
    const char* Ours;
    double OurValue;
    int32_t OurCode;
    const char* Theirs;
    bool Agrees; // the two results agree to 12 digits
  } Cases[] = {
      {"2^3^2", 64, evNoError, "2^3^2", false}, // 1: muparser 512
      {"0^0", 0, evDomainError, "0^0", false},  // 2: muparser 1
      {"(-8)^(1/3)", 0, evDomainError, "(-8)^(1/3)", false},
      {"1E20*1E20", 0, evOverflow, "1e20*1e20", false}, // 3
      {"2^300", 0, evOverflow, "2^300", false},
      {"EXP(85)", 0, evOverflow, "exp(85)", false},
      {"SECH(100)", 0, evDivisionByZero, "1/cosh(100)", true}, // the error is the difference
      {"EXP(-90)", 0, evNoError, "exp(-90)", true},            // exactly 0 here
      {"1/0", 0, evDivisionByZero, "1/0", false},              // 4: muparser inf
      {"SQRT(-1)", 0, evDomainError, "sqrt(-1)", false},
      {"LNG(0)", 0, evOverflow, "ln(0)", false},
      {"LOG(100)", 2, evNoError, "log10(100)", true}, // 5
      {"LNG(100)", std::log(100.0), evNoError, "log(100)", true},
      {"2PI", 2 * Pi, evNoError, "2*_pi", true},
  };
  for (const Case& C : Cases) {
    int32_t Code = 0, Pos = 0;
    const double Value = Evaluate(C.Ours, Code, Pos);
    EXPECT_EQ(Code, C.OurCode) << C.Ours;
    if (C.OurValue == 0)
      EXPECT_EQ(Value, 0) << C.Ours;
    else
      EXPECT_NEAR(Value, C.OurValue, 1e-12 * std::fabs(C.OurValue)) << C.Ours;
    double Theirs = 0;
    ASSERT_TRUE(MuEvaluate(C.Theirs, Theirs)) << C.Theirs;
    const bool Agree = std::isfinite(Theirs) &&
                       std::fabs(Value - Theirs) <= 1e-12 * std::max(1.0, std::fabs(Theirs));
    EXPECT_EQ(Agree, C.Agrees) << C.Ours << " = " << Value << ", muparser " << Theirs;
  }
}
