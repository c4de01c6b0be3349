// A node's formula compiled once into postfix operations over its references, so that a
// row's values are bound and computed without writing them into the text and reading it
// again. Private to grid/expr: the graph keeps the text form as the meaning of a formula
// and uses this one only where it gives the same value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TCompiledExprs {
public:
  // The compiled form of a stored formula ("@" and the reference's index, as the graph
  // writes them) with RefCount references; nullptr when the formula is one whose
  // substituted text could read otherwise than its operands bound one by one (a
  // reference next to digits, exponents, blanks), or that fails whatever the values.
  static std::unique_ptr<TCompiledExprs> Compile(const std::string& Exprs, int32_t RefCount);

  // The value with Refs[i] as reference i, each as the text form reads it back (see
  // SubstitutedValue). False on any failure of the arithmetic: the text form then gives
  // the error's code and position.
  bool Run(const double* Refs, double& Value) const;

  // Read becomes the number the evaluator reads where the text form writes Value; false
  // when that takes the text itself (then the caller reads back the written text).
  static bool ReadBack(double Value, double& Read);

  enum TOp : uint8_t {
    opConst,
    opRef,
    opNeg,
    opAdd,
    opSub,
    opMul,
    opDiv,
    opPow,
    opPct,
    opFact,
    opFunc
  };
  struct TInstr {
    TOp Op;
    int32_t Arg;  // the reference's index, or the built-in's
    double Value; // for opConst
  };

private:
  friend class TExprsCompiler;
  std::vector<TInstr> FCode;
  int32_t FStackSize = 0;
};

} // namespace orvi
