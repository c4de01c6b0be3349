// The expression engine against muparser, measured in the same run:
// - Evaluate: the typical formula (a^2/sin(2*pi/b))-a/2 with its values already written in,
//   a new text each time; muparser parses and evaluates the same text (SetExpr + Eval), or
//   evaluates the formula it compiled once (Eval with bound variables).
// - NodeRecalc: the same formula as a node of the graph, whose two inputs change each time,
//   so substitution of the values as text is included.
// - RowCalc: one row of the database grid: two inputs, five computed columns, all
//   recalculated (Reset + Calculate), as the grid does for each row it loads.
// - GraphRecalc: a graph of 100,000 rows x 5 computed columns after one input changes;
//   only the changed row's five values are recalculated. muparser evaluates the five
//   compiled formulas of that row (the least a compiled engine must do) or of every row.
#include "grid/expr/Qdevaluate.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberFormat.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
constexpr size_t Variants = 1024;

struct TInputs {
  std::vector<double> A, B;
  std::vector<std::string> Ours, Theirs;
  TInputs() {
    std::mt19937 Gen(7);
    std::uniform_real_distribution<double> DistA(-50, 50), DistB(1, 20);
    for (size_t I = 0; I < Variants; ++I) {
      A.push_back(DistA(Gen));
      B.push_back(DistB(Gen));
      Ours.push_back(Text(A[I], B[I], "SIN", "PI"));
      Theirs.push_back(Text(A[I], B[I], "sin", "_pi"));
    }
  }
  // The formula with the values written in as the graph writes them.
  static std::string Text(double A, double B, const std::string& Sin, const std::string& Pi) {
    std::string TA;
    if (A < 0) TA += '(';
    TA += FloatToStr(A, InvariantFormatSettings());
    if (A < 0) TA += ')';
    std::string S;
    for (const std::string& Part :
         {std::string("("), TA, std::string("^2/"), Sin, std::string("(2*"), Pi, std::string("/"),
          FloatToStr(B, InvariantFormatSettings()), std::string("))-"), TA, std::string("/2")})
      S += Part;
    return S;
  }
};

const TInputs& Inputs() {
  static const TInputs I;
  return I;
}

void Evaluate_Orvi(benchmark::State& State) {
  const TInputs& In = Inputs();
  size_t I = 0;
  for (auto _ : State) benchmark::DoNotOptimize(Evaluate(In.Ours[I++ % Variants]));
}

void Evaluate_MuParserParse(benchmark::State& State) {
  const TInputs& In = Inputs();
  mu::Parser P;
  size_t I = 0;
  for (auto _ : State) {
    P.SetExpr(In.Theirs[I++ % Variants]);
    benchmark::DoNotOptimize(P.Eval());
  }
}

void Evaluate_MuParserCompiled(benchmark::State& State) {
  const TInputs& In = Inputs();
  double A = 0, B = 1;
  mu::Parser P;
  P.DefineVar("a", &A);
  P.DefineVar("b", &B);
  P.SetExpr("(a^2/sin(2*_pi/b))-a/2");
  P.Eval();
  size_t I = 0;
  for (auto _ : State) {
    A = In.A[I % Variants];
    B = In.B[I++ % Variants];
    benchmark::DoNotOptimize(P.Eval());
  }
}

void NodeRecalc_Orvi(benchmark::State& State) {
  const TInputs& In = Inputs();
  size_t I = 0;
  TExprsGraph Graph;
  Graph.AddSymbol(1, "a");
  Graph.AddSymbol(2, "b");
  Graph.SetExpression(3, "(a^2/sin(2*pi/b))-a/2");
  Graph.OnGetValue = [&](int32_t ID, double& Value, int32_t, int32_t) {
    Value = ID == 1 ? In.A[I % Variants] : In.B[I % Variants];
  };
  double Result = 0;
  Graph.OnNodeChange = [&](int32_t, int32_t, double Value) { Result = Value; };
  for (auto _ : State) {
    Graph.Reset();
    Graph.Calculate();
    benchmark::DoNotOptimize(Result);
    ++I;
  }
}

void NodeRecalc_MuParserParse(benchmark::State& State) {
  const TInputs& In = Inputs();
  mu::Parser P;
  size_t I = 0;
  for (auto _ : State) {
    P.SetExpr(TInputs::Text(In.A[I % Variants], In.B[I % Variants], "sin", "_pi"));
    benchmark::DoNotOptimize(P.Eval());
    ++I;
  }
}

// The five computed columns of a row over the inputs a and b, in the graph's "@" form (with
// {a}, {b}, {2} ... standing for identifiers) and in muparser's variable form.
const std::array<const char*, 5> OurColumns = {"@{a}*@{b}", "@{2}+@{a}/2", "SQRT(ABS(@{3}))",
                                               "(@{4}-@{b})^2", "@{2}+@{5}"};
const std::array<const char*, 5> TheirColumns = {"a*b", "c2+a/2", "sqrt(abs(c3))", "(c4-b)^2",
                                                 "c2+c5"};
constexpr int32_t ColumnsPerRow = 8;

std::string RowFormula(const char* Pattern, int32_t Row) {
  std::string S = Pattern;
  for (size_t P = S.find('{'); P != std::string::npos; P = S.find('{')) {
    const size_t End = S.find('}', P);
    const std::string Key = S.substr(P + 1, End - P - 1);
    const int32_t Col = Key == "a" ? 0 : Key == "b" ? 1 : std::stoi(Key);
    S.replace(P, End - P + 1, std::to_string(Row * ColumnsPerRow + Col));
  }
  return S;
}

// muparser with the five formulas compiled over bound variables.
struct TTheirRow {
  double A = 1, B = 2;
  std::array<double, 6> C{};
  std::array<mu::Parser, 5> Parsers;
  TTheirRow() {
    for (size_t K = 0; K < Parsers.size(); ++K) {
      mu::Parser& P = Parsers[K];
      P.DefineVar("a", &A);
      P.DefineVar("b", &B);
      const char* Names[] = {"c2", "c3", "c4", "c5"};
      for (int Col = 2; Col <= 5; ++Col) P.DefineVar(Names[Col - 2], &C[Col]);
      P.SetExpr(TheirColumns[K]);
    }
  }
  double Calculate(double NewA, double NewB) {
    A = NewA;
    B = NewB;
    for (size_t K = 0; K + 1 < Parsers.size(); ++K) C[K + 2] = Parsers[K].Eval();
    return Parsers.back().Eval();
  }
};

void RowCalc_Orvi(benchmark::State& State) {
  const TInputs& In = Inputs();
  TExprsGraph Graph;
  for (size_t K = 0; K < OurColumns.size(); ++K)
    Graph.SetExpression(static_cast<int32_t>(K) + 2, RowFormula(OurColumns[K], 0));
  int32_t Row = 0;
  Graph.OnGetValue = [&](int32_t ID, double& Value, int32_t Flag, int32_t) {
    Value = ID == 0 ? In.A[Flag % Variants] : In.B[Flag % Variants];
  };
  double Last = 0;
  Graph.OnNodeChange = [&](int32_t, int32_t, double Value) { Last = Value; };
  for (auto _ : State) {
    Graph.Reset();
    Graph.Calculate(Row++);
    benchmark::DoNotOptimize(Last);
  }
}

void RowCalc_MuParserCompiled(benchmark::State& State) {
  const TInputs& In = Inputs();
  TTheirRow Row;
  size_t I = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Row.Calculate(In.A[I % Variants], In.B[I % Variants]));
    ++I;
  }
}

constexpr int32_t Rows = 100000;

// The 100,000-row graph, built once for all GraphRecalc runs.
struct TBigGraph {
  TExprsGraph Graph;
  std::vector<double> A, B;
  int32_t Changes = 0;
  TBigGraph() : A(Rows), B(Rows) {
    for (int32_t R = 0; R < Rows; ++R) {
      A[R] = R % 97 + 0.5;
      B[R] = R % 13 + 1.0;
      for (size_t K = 0; K < OurColumns.size(); ++K)
        Graph.SetExpression(R * ColumnsPerRow + static_cast<int32_t>(K) + 2,
                            RowFormula(OurColumns[K], R));
    }
    Graph.OnGetValue = [this](int32_t ID, double& Value, int32_t, int32_t) {
      Value = ID % ColumnsPerRow == 0 ? A[ID / ColumnsPerRow] : B[ID / ColumnsPerRow];
    };
    Graph.OnNodeChange = [this](int32_t, int32_t, double) { ++Changes; };
    Graph.Calculate();
  }
};

void GraphRecalc_Orvi(benchmark::State& State) {
  static TBigGraph Big;
  int32_t Row = 0;
  for (auto _ : State) {
    Big.Changes = 0;
    Big.A[Row] += 1;
    Big.Graph.Reset(Row * ColumnsPerRow);
    Big.Graph.Calculate();
    if (Big.Changes != 5) State.SkipWithError("recalculated more than the changed row");
    Row = (Row + 7919) % Rows;
  }
}

void GraphRecalc_MuParserCompiledRow(benchmark::State& State) {
  TTheirRow Row;
  double A = 0.5;
  for (auto _ : State) {
    A += 1;
    benchmark::DoNotOptimize(Row.Calculate(A, 3));
  }
}

void GraphRecalc_MuParserCompiledAll(benchmark::State& State) {
  TTheirRow Row;
  for (auto _ : State)
    for (int32_t R = 0; R < Rows; ++R)
      benchmark::DoNotOptimize(Row.Calculate(R % 97 + 0.5, R % 13 + 1.0));
}
} // namespace

BENCHMARK(Evaluate_Orvi)->Name("Evaluate/Orvi");
BENCHMARK(Evaluate_MuParserParse)->Name("Evaluate/MuParserParse");
BENCHMARK(Evaluate_MuParserCompiled)->Name("Evaluate/MuParserCompiled");
BENCHMARK(NodeRecalc_Orvi)->Name("NodeRecalc/Orvi");
BENCHMARK(NodeRecalc_MuParserParse)->Name("NodeRecalc/MuParserParse");
BENCHMARK(Evaluate_MuParserCompiled)->Name("NodeRecalc/MuParserCompiled");
BENCHMARK(RowCalc_Orvi)->Name("RowCalc/Orvi");
BENCHMARK(RowCalc_MuParserCompiled)->Name("RowCalc/MuParserCompiled");
BENCHMARK(GraphRecalc_Orvi)->Name("GraphRecalc/Orvi");
BENCHMARK(GraphRecalc_MuParserCompiledRow)->Name("GraphRecalc/MuParserCompiledRow");
BENCHMARK(GraphRecalc_MuParserCompiledAll)->Name("GraphRecalc/MuParserCompiledAll");
