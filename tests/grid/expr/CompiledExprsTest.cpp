// The compiled form of a node's formula against the text form it stands in for: over a
// table of formulas and of input values (negative, fractional, values that do not read
// back as written, huge, tiny, zero), every value, error code and position must be what
// the substituted text evaluates to, and the formulas that must compile do.
#include "grid/expr/CompiledExprs.h"
#include "grid/expr/Qdevaluate.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
struct TFormulaCase {
  const char* Formula; // over nodes 1 and 2
  bool Compiles;
};

const TFormulaCase Formulas[] = {
    {"@1*@2", true},
    {"@1*@2*0.13", true},
    {"@1+@2-@1/@2", true},
    {"-@1", true},
    {"-@1^2", true},
    {"+@1--@2", true},
    {"@1*-@2", true},
    {"@1^@2", true},
    {"2^@1", true},
    {"@1^-@2", true},
    {"@1%", true},
    {"@1%*@2", true},
    {"@1*1.5%", true},
    {"@1!", true},
    {"FACT(@1)", true},
    {"SQRT(@1)", true},
    {"SQRT@1", true},
    {"ABS@1*@2", true},
    {"SIN(@1)+COS(@2)", true},
    {"(@1^2/SIN(2*PI/@2))-@1/2", true},
    {"@1/(@2-@2)", true},
    {"@1(@2)", true},
    {"(@1)(@2)", true},
    {"(@1)@2", true},
    {"@1SIN(1)", true},
    {"PI@1", true},
    {"[@1+{@2}]*2", true},
    {"-(@1+@2)*3", true},
    {"LOG(@1)+LNG(@2)", true},
    {"EXP(@1)", true},
    {"TANH(@1)-COTH(@2)", true},
    {"SQR(@1)+ASIN(@2)", true},
    {"2EXP(@1)", true},
    {"1.2.3*@1", true},
    {"@1%!", true},
    {"SQRT(@1)!", true},
    // The text could read these otherwise than operand by operand: never compiled.
    {"2@1", false},
    {"@1@2", false},
    {"@1*1E3", false},
    {"@1 .5", false},
    {"@1 EXP(1)", false},
    {"@1+FOO", false},
    {"(@1", false},
    {"@1%%", false},
};

struct TInputCase {
  double A, B;
};

const TInputCase Inputs[] = {
    {3, 4},          {-5, 2},    {0.25, -0.5},    {0.1 + 0.2, 3},
    {1.5e20, 1e-20}, {-0.0, 7},  {0, 0},          {12.5, 0.13},
    {1e36, 10},      {5, 170},   {-2.5, 0.5},     {1e15 + 0.5, 3},
    {2.0 / 3, 0.7},  {-1e-5, 1}, {123456.789, 1}, {4, 0.30000000000000004},
};

TEST(CompiledExprsTest, GivesTheTextFormsResults) {
  TExprsGraph Graph;
  std::map<int32_t, double> Values;
  Graph.OnGetValue = [&](int32_t ID, double& Value, int32_t, int32_t) { Value = Values[ID]; };
  for (const TFormulaCase& F : Formulas) {
    Graph.SetExpression(3, F.Formula);
    const TExprsGraphNode* Node = Graph.Nodes(3);
    EXPECT_EQ(TCompiledExprs::Compile(Node->Exprs(), Node->NextNodeCount()) != nullptr, F.Compiles)
        << F.Formula;
    for (const TInputCase& In : Inputs) {
      Values[1] = In.A;
      Values[2] = In.B;
      Graph.Reset();
      Graph.Calculate();
      int32_t Code = 0, Pos = 0;
      const double Expected = Evaluate(Node->Text(), Code, Pos);
      const std::string Where = std::string(F.Formula) + " as " + Node->Text();
      // Bit for bit: the same operations in the same order.
      EXPECT_TRUE(Node->Value() == Expected || (std::isnan(Expected) && std::isnan(Node->Value())))
          << Where << ": " << Node->Value() << " against " << Expected;
      EXPECT_EQ(std::signbit(Node->Value()), std::signbit(Expected)) << Where;
      EXPECT_EQ(Node->ErrorCode(), Code) << Where;
      EXPECT_EQ(Node->ErrorPos(), Pos) << Where;
    }
  }
}

// The text of a compiled calculation is made when asked for, from the values it used,
// also after the inputs have changed again.
TEST(CompiledExprsTest, TextShowsTheValuesOfTheLastCalculation) {
  TExprsGraph Graph;
  double A = -5, B = 0.1 + 0.2;
  Graph.OnGetValue = [&](int32_t ID, double& Value, int32_t, int32_t) { Value = ID == 1 ? A : B; };
  Graph.SetExpression(3, "@1*@2");
  Graph.Calculate();
  A = 7;
  Graph.Reset();
  EXPECT_EQ(Graph.Nodes(3)->Text(), "(-5)*0.3");
  EXPECT_EQ(Graph.Nodes(3)->Value(), 0);
  Graph.Calculate();
  EXPECT_EQ(Graph.Nodes(3)->Text(), "7*0.3");
  EXPECT_DOUBLE_EQ(Graph.Nodes(3)->Value(), 2.1);
}

// The operands bound without a text are the numbers the text form reads back: values
// of every magnitude, the 15-digit ties, and values next to powers of ten.
TEST(CompiledExprsTest, BoundOperandsAreTheNumbersTheTextReadsBack) {
  std::vector<double> Values = {0.0,
                                -0.0,
                                42,
                                -2.5,
                                0.1 + 0.2,
                                1e-7,
                                2.0 / 3,
                                1e14,
                                1e15,
                                0.1e-6,
                                9.99999999999999949e14,
                                99999999999999.95,
                                0.123456789012345,
                                1.234567890123455,
                                5e-324,
                                1e300};
  std::mt19937_64 Gen(11);
  std::uniform_real_distribution<double> Mantissa(1, 10);
  std::uniform_int_distribution<int> Exponent(-9, 16);
  for (int I = 0; I < 20000; ++I) {
    double V = Mantissa(Gen) * std::pow(10.0, Exponent(Gen));
    if (I % 3 == 0) V = std::nextafter(std::round(V * 1e3) / 1e3, 0.0); // near short decimals
    Values.push_back(I % 2 ? -V : V);
  }
  int32_t Bound = 0;
  for (double V : Values) {
    double Read = 0;
    if (!TCompiledExprs::ReadBack(V, Read)) continue;
    ++Bound;
    const std::string Text = FloatToStr(V, InvariantFormatSettings());
    const double Expected = Evaluate(Text);
    ASSERT_TRUE(Read == Expected && std::signbit(Read) == std::signbit(Expected))
        << V << " written " << Text << " reads " << Expected << ", bound " << Read;
  }
  EXPECT_GT(Bound, 15000); // the common magnitudes take no text
}
} // namespace
