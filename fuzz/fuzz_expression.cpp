// Feeds arbitrary text to the expression engine: the tokenizer, the integer calculator,
// the evaluator and the graph. Every input must end in a result or the engine's own
// error, never in a crash, a hang or a stack overflow.
#include "grid/expr/Qdevaluate.h"
#include "grid/expr/Qdexprsgraph.h"
#include "grid/expr/Qdparser.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
using namespace orvi;

void Tokenize(const std::string& Text) {
  try {
    TExpParser Parser(Text);
    while (Parser.Token() != toEOF) {
      Parser.TokenString();
      Parser.TokenWideString();
      Parser.NextToken();
    }
  } catch (const EParserError&) {
  }
}

void RunCalculator(const std::string& Text) {
  try {
    TExpMan().Run(Text);
  } catch (const EExpMan&) {
  } catch (const EIntError&) {
  } catch (const EConvertError&) {
  } catch (const EParserError&) {
  }
}

void CheckEvaluate(const std::string& Text) {
  int32_t Code = -1, Pos = -1;
  const double Value = Evaluate(Text, Code, Pos);
  const bool Sound = Code >= evNoError && Code <= evTooDeep && (Code == evNoError || Value == 0) &&
                     (Code != evNoError || Pos == 0) && Pos >= 0 &&
                     Pos <= static_cast<int64_t>(Text.size()) + 1;
  if (!Sound) std::abort();
}

void RunGraph(const std::string& Text) {
  TExprsGraph Graph;
  Graph.OnGetValue = [](int32_t ID, double& Value, int32_t, int32_t) { Value = -1.5 * (ID % 7); };
  Graph.SetExpression(2, "@1*2+@3");
  try {
    Graph.SetExpression(1, Text);
  } catch (const Exception&) {
    // Refused: node 1 stays a plain value.
    if (Graph.Nodes(1)->HasExpression()) std::abort();
  }
  Graph.Calculate(4);
  if (Graph.CheckCycle(Graph.Nodes(2))) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  Tokenize(Text);
  RunCalculator(Text);
  CheckEvaluate(Text);
  RunGraph(Text);
  return 0;
}
