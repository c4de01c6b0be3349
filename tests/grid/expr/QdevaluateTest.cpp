/*
 * Checks the expression evaluator against tables of texts, each paired with the value and error
 * code it must give. Most tests hand their table to one shared checker, which allows a small
 * rounding error. Whole powers and error positions have loops of their own, because the first need
 * exact equality and the second an exact position. A code of 0 in a table means evNoError, and a
 * failed evaluation is expected to return the value 0.
 */
#include "grid/expr/Qdevaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace orvi;

namespace {
constexpr double Pi = 3.141592653589793;

// Text is a std::string so that a row can hold a NUL character or a text built at run time. For a
// row with an error code, Value is not read.
struct Case {
  std::string Text;
  double Value;
  int32_t Code;
};

// Success must leave the position at 0; failure must return exactly 0 and a position above 0,
// since positions count from 1.
void ExpectCases(const std::vector<Case>& Cases) {
  for (const Case& C : Cases) {
    // Starting at -1, which no row expects, shows up an evaluation that leaves either output
    // unwritten.
    int32_t Code = -1, Pos = -1;
    const double V = Evaluate(C.Text, Code, Pos);
    EXPECT_EQ(Code, C.Code) << C.Text;
    if (C.Code == evNoError) {
      EXPECT_EQ(Pos, 0) << C.Text;
      // The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-12 for 0.5, but
      // 1.2e-10 for 120.
      EXPECT_NEAR(V, C.Value, 1e-12 * std::max(1.0, std::fabs(C.Value))) << C.Text;
    } else {
      EXPECT_EQ(V, 0) << C.Text;
      EXPECT_GT(Pos, 0) << C.Text;
    }
  }
}
} // namespace

// A leading minus applies after the power, so -2^2 is -4, but a minus after an operator belongs to
// the number: 3*-2^2 is 3*(-2)^2 = 12. A plus is taken at the start but not after an operator, so
// 2*+3 is a syntax error.
TEST(Evaluate, PrecedenceSignsAndPowers) {
  ExpectCases({
      {"1+2*3", 7, 0},
      {"-2^2", -4, 0},
      {"3*-2^2", 12, 0},
      {"2^-1", 0.5, 0},
      {"--5", 5, 0},
      {"+5", 5, 0},
      {"-1+2", 1, 0},
      {"-(2+3)", -5, 0},
      {"2^3^2", 64, 0},
      {"10-4-3", 3, 0},
      {"8/4/2", 1, 0},
      {"2+3*4^2", 50, 0},
      {"(1+2)*3", 9, 0},
      {"2^0.5", std::sqrt(2.0), 0},
      {"(-2)^2", 4, 0},
      {"(-2)^3", -8, 0},
      {"2^100", std::pow(2.0, 100), 0},
      {"0^2", 0, 0},
      {"(-8)^(1/3)", 0, evDomainError},
      {"10^86", 0, evOverflow},
      {"1E20*1E20", 0, evOverflow},
      {"1E37+1E37", 0, evOverflow},
      {"1E37*10", 0, evOverflow},
      {"1/0", 0, evDivisionByZero},
      {"1/(2-2)", 0, evDivisionByZero},
      {"2*+3", 0, evSyntax},
      {"2**3", 0, evSyntax},
  });
}

// Whole exponents give the power itself, bit for bit, wherever a double holds it; the
// overflow limit and the undefined cases are the same as for any exponent.
TEST(Evaluate, WholePowersAreExact) {
  // The rows sit on both sides of the overflow limit, where exponent * ln|base| passes 85: 2^122
  // gives about 84.6 and is computed, 2^123 about 85.3 and overflows. A base of 1 or -1 has
  // logarithm 0, so even an exponent of 1E300 passes.
  struct PowerCase {
    const char* Text;
    double Value;
    int32_t Code;
  } Cases[] = {
      {"2^3", 8, 0},
      {"2^3^2", 64, 0},
      {"(-2)^3", -8, 0},
      {"(-2)^4", 16, 0},
      {"(-0.5)^3", -0.125, 0},
      {"2^-3", 0.125, 0},
      {"3^-2", 1.0 / 9, 0},
      {"1.5^2", 2.25, 0},
      {"10^15", 1e15, 0},
      {"10^22", 1e22, 0},
      {"10^-5", 1e-5, 0},
      {"7^18", 1628413597910449.0, 0},
      {"2^122", 5316911983139663491615228241121378304.0, 0},
      {"(-1)^1E300", 1, 0},
      {"1^1E300", 1, 0},
      {"2^-2000", 0, 0},
      {"0^2", 0, 0},
      {"0^0.5", 0, 0},
      {"(-0)^3", 0, 0},
      {"2^123", 0, evOverflow},
      {"0.5^-200", 0, evOverflow},
      {"(-3)^1000", 0, evOverflow},
      {"0^0", 0, evDomainError},
      {"0^-1", 0, evDomainError},
      {"(-2)^0.5", 0, evDomainError},
  };
  for (const PowerCase& C : Cases) {
    int32_t Code = -1, Pos = -1;
    const double V = Evaluate(C.Text, Code, Pos);
    EXPECT_EQ(Code, C.Code) << C.Text;
    EXPECT_EQ(V, C.Value) << C.Text;
    // Comparison treats -0 and 0 as equal, so the sign needs its own check: (-0)^3 must come back
    // as plain 0.
    EXPECT_EQ(std::signbit(V), std::signbit(C.Value)) << C.Text;
  }
}

// Spaces inside a number are skipped, so "2 3" is 23 and not a product. An E after digits starts
// an exponent unless it begins EXP: "2EXP(1)" is a product, while "2EA" is an invalid number. Any
// closing bracket matches any opening one, as in "[1+2)".
TEST(Evaluate, NumbersAndImplicitMultiplication) {
  ExpectCases({
      {"2 3", 23, 0},
      {"50%", 0.5, 0},
      {"1e3%", 10, 0},
      {"1.5E3", 1500, 0},
      {"1.5e-3", 0.0015, 0},
      {"2E+2", 200, 0},
      {".5", 0.5, 0},
      {"1.", 1, 0},
      {"2EXP(1)", 2 * std::exp(1.0), 0},
      {"2PI", 6.283185307179586, 0},
      {"PI2", 2 * Pi, 0},
      {"2(3)", 6, 0},
      {"(2)(3)", 6, 0},
      {"(2)3", 6, 0},
      {"3(4+1)", 15, 0},
      {"2SIN(1)", 2 * std::sin(1.0), 0},
      {"[1+2)", 3, 0},
      {"{2}*[3]", 6, 0},
      {"2E", 0, evInvalidNumber},
      {"2EA", 0, evInvalidNumber},
      {"2E+", 0, evInvalidNumber},
      {".", 0, evInvalidNumber},
      {"1E400", 0, evInvalidNumber},
  });
}

// The largest argument is 32: FACT(33) overflows even though 33!, about 8.7E36, is below 1E37.
TEST(Evaluate, Factorials) {
  ExpectCases({
      {"3!", 6, 0},
      {"0!", 1, 0},
      {"FACT(5)", 120, 0},
      {"FACT 3!", 720, 0},
      {"FACT(32)", 263130836933693530167218012160000000.0, 0},
      {"(1+2)!", 6, 0},
      {"SIN((2)!)", std::sin(2.0), 0},
      {"2.5!", 0, evInvalidArgument},
      {"(-3)!", 0, evInvalidArgument},
      {"FACT(2.5)", 0, evInvalidArgument},
      {"FACT(33)", 0, evOverflow},
      // The "!" after a function's argument applies to the function's result.
      {"SIN 3!", 0, evInvalidArgument},
      {"PI!", 0, evInvalidArgument},
  });
}

TEST(Evaluate, EveryBuiltInFunction) {
  // Expected values are built from the exponential alone, so they do not depend on the library's
  // own hyperbolic functions.
  const double E1 = std::exp(1.0), Sinh1 = (E1 - 1 / E1) / 2, Cosh1 = (E1 + 1 / E1) / 2;
  // Without brackets a function takes just the next operand, so "SIN 1+1" is sin(1)+1. Angles are
  // in radians and names ignore case. A logarithm of 0 is an overflow, but of a negative number a
  // domain error. CSCH(1E-40) counts as division by zero although its divisor is not exactly 0.
  ExpectCases({
      {"PI", Pi, 0},
      {"ABS(-3)", 3, 0},
      {"ABS 0", 0, 0},
      {"SQRT(16)", 4, 0},
      {"sqrt(16)", 4, 0},
      {"SQRT 0", 0, 0},
      {"SQRT(-1)", 0, evDomainError},
      {"SQR(3)", 9, 0},
      {"SQR(1E19)", 0, evOverflow},
      {"SQR(-1E19)", 0, evOverflow},
      {"LNG(1)", 0, 0},
      {"LNG(EXP(2))", 2, 0},
      {"LNG(0)", 0, evOverflow},
      {"LNG(-1)", 0, evDomainError},
      {"LOG(1000)", 3, 0},
      {"LOG(0)", 0, evOverflow},
      {"LOG(-5)", 0, evDomainError},
      {"EXP(1)", E1, 0},
      {"EXP(84)", std::exp(84.0), 0},
      {"EXP(-100)", 0, 0},
      {"EXP(85)", 0, evOverflow},
      {"SINH(1)", Sinh1, 0},
      {"SINH(-85)", 0, evOverflow},
      {"COSH(0)", 1, 0},
      {"COSH(1)", Cosh1, 0},
      {"COSH(85)", 0, evOverflow},
      {"TANH(1)", Sinh1 / Cosh1, 0},
      {"TANH(0)", 0, 0},
      // Past the point where the hyperbolic functions overflow: the limits.
      {"TANH(100)", 1, 0},
      {"TANH(-1000)", -1, 0},
      {"TANH(85)", 1, 0},
      {"TANH(84)", 1, 0},
      {"SECH(0)", 1, 0},
      {"SECH(1)", 1 / Cosh1, 0},
      {"CSCH(1)", 1 / Sinh1, 0},
      {"CSCH(0)", 0, evDivisionByZero},
      {"CSCH(1E-40)", 0, evDivisionByZero},
      {"COTH(1)", Cosh1 / Sinh1, 0},
      {"COTH(0)", 0, evDivisionByZero},
      {"SIN(0)", 0, 0},
      {"SIN30", std::sin(30.0), 0},
      {"SIN 30", std::sin(30.0), 0},
      {"SIN 1+1", std::sin(1.0) + 1, 0},
      {"COS(0)", 1, 0},
      {"COS(PI)", -1, 0},
      {"TAN(0)", 0, 0},
      {"TAN(1)", std::tan(1.0), 0},
      {"SEC(0)", 1, 0},
      {"SEC(1)", 1 / std::cos(1.0), 0},
      {"CSC(1)", 1 / std::sin(1.0), 0},
      {"CSC(0)", 0, evDivisionByZero},
      {"COT(1)", 1 / std::tan(1.0), 0},
      {"COT(0)", 0, evDivisionByZero},
      {"ASIN(0.5)", std::asin(0.5), 0},
      {"ASIN(1)", Pi / 2, 0},
      {"ASIN(-1)", -Pi / 2, 0},
      {"ASIN(2)", 0, evDomainError},
      {"ACOS(0)", Pi / 2, 0},
      {"ACOS(0.5)", std::acos(0.5), 0},
      {"ACOS(-0.5)", std::acos(-0.5), 0},
      {"ACOS(1)", 0, 0},
      {"ACOS(-1)", Pi, 0},
      {"ACOS(1.5)", 0, evDomainError},
      {"ATAN(1)", Pi / 4, 0},
      {"ATAN(-1E30)", -Pi / 2, 0},
  });
}

// A percent sign belongs to a number literal, so "(2)%" fails where "50%" is accepted. A bare
// function argument cannot carry a sign: "ABS-3" fails, "ABS(-3)" does not. A name is read whole,
// so "PIE" is unknown and not PI followed by E. The explicit length 2 keeps the NUL in the text.
TEST(Evaluate, MalformedTextsAndNames) {
  ExpectCases({
      {"", 0, evSyntax},
      {"   ", 0, evSyntax},
      {"(1+2", 0, evBracketExpected},
      {"1+2)", 0, evSyntax},
      {"()", 0, evSyntax},
      {"3-2-", 0, evSyntax},
      {"2*", 0, evSyntax},
      {"2^", 0, evSyntax},
      {"(2)%", 0, evSyntax},
      {"1,5", 0, evInvalidChar},
      {"1 @ 2", 0, evInvalidChar},
      {"1\t+2", 0, evInvalidChar},
      {"1\r+2", 0, evSyntax},
      {"A+1", 0, evUnknownName},
      {"SQRTX", 0, evUnknownName},
      {"X", 0, evUnknownName},
      {"PIE", 0, evUnknownName},
      {"ABS-3", 0, evSyntax},
      {std::string("1\0", 2), 0, evInvalidChar},
      {"单价", 0, evInvalidChar},
  });
}

TEST(Evaluate, ReportsWhereEvaluationStopped) {
  // Positions count from 1. A missing bracket is reported just past the end, 5 for the four
  // characters of "(1+2"; a broken exponent is reported at its E, so "2E+*3" gives 2 and not the
  // place of the star.
  struct PosCase {
    const char* Text;
    int32_t Code, Pos;
  } Cases[] = {
      {"1,5", evInvalidChar, 2},     {"A+1", evUnknownName, 1},  {"(1+2", evBracketExpected, 5},
      {"1/0", evDivisionByZero, 3},  {"2E", evInvalidNumber, 2}, {"1+2)", evSyntax, 4},
      {"2E+*3", evInvalidNumber, 2},
  };
  for (const PosCase& C : Cases) {
    int32_t Code = 0, Pos = 0;
    Evaluate(C.Text, Code, Pos);
    EXPECT_EQ(Code, C.Code) << C.Text;
    EXPECT_EQ(Pos, C.Pos) << C.Text;
  }
  EXPECT_EQ(EvaluateErrorText(evDivisionByZero), "除数为零");
  EXPECT_EQ(EvaluateErrorText(evNoError), "");
}

TEST(Evaluate, LongAndDeepTextsStayOnTheStack) {
  // Writes Open Depth times, then Core, then Close Depth times; an empty Close leaves the brackets
  // open or suits functions called without brackets.
  auto Nested = [](const std::string& Open, int Depth, const std::string& Core,
                   const std::string& Close) {
    std::string S;
    for (int I = 0; I < Depth; ++I) S += Open;
    S += Core;
    for (int I = 0; I < Depth; ++I) S += Close;
    return S;
  };
  // 100000 times "1+" and a last 1 add up to 100001. A flat sum must not use up depth, however
  // long it is.
  std::string Sum;
  for (int I = 0; I < 100000; ++I) Sum += "1+";
  Sum += "1";
  // 400 digits exceed the range of a double, which ends near 1.8E308, so this is an invalid number
  // and not an overflow.
  std::string Digits(400, '1');
  // The core takes a level too, so EvaluateMaxDepth - 1 brackets are the most that pass. Functions
  // without brackets count in the same way. The limit is met on the way in, so 100000 unclosed
  // brackets give evTooDeep and not a bracket error.
  ExpectCases({
      {Nested("(", EvaluateMaxDepth - 1, "7", ")"), 7, 0},
      {Nested("(", EvaluateMaxDepth, "7", ")"), 0, evTooDeep},
      {Nested("(", 1000000, "7", ")"), 0, evTooDeep},
      {Nested("-(", 1000, "1", ")"), 0, evTooDeep},
      {Nested("SIN", EvaluateMaxDepth - 1, "0", ""), 0, 0},
      {Nested("SIN", 100000, "0", ""), 0, evTooDeep},
      {Nested("(", 100000, "", ""), 0, evTooDeep},
      {Sum, 100001, 0},
      {Digits, 0, evInvalidNumber},
      {"0." + std::string(300, '0') + "1", 1e-301, 0},
  });
}
