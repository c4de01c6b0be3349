// The arithmetic of formulas, shared by the text evaluator and by compiled formulas so
// that both give the same values and fail on the same operands. Private to grid/expr.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace orvi::evalmath {

inline constexpr double Pi = 3.141592653589793;
inline constexpr double MaxMagnitude = 1e37;
inline constexpr double MaxExpArgument = 85;

// Built-in names in the order they are tried: a longer name before its prefix.
enum TBuiltIn {
  fnPI,
  fnABS,
  fnSQRT,
  fnSQR,
  fnLNG,
  fnLOG,
  fnEXP,
  fnFACT,
  fnSINH,
  fnCOSH,
  fnTANH,
  fnSECH,
  fnCSCH,
  fnCOTH,
  fnSIN,
  fnCOS,
  fnTAN,
  fnSEC,
  fnCSC,
  fnCOT,
  fnASIN,
  fnACOS,
  fnATAN,
  fnCount
};
inline constexpr std::array<std::string_view, fnCount> BuiltInNames = {
    "PI",   "ABS",  "SQRT", "SQR", "LNG", "LOG", "EXP", "FACT", "SINH", "COSH", "TANH", "SECH",
    "CSCH", "COTH", "SIN",  "COS", "TAN", "SEC", "CSC", "COT",  "ASIN", "ACOS", "ATAN"};

// Operations that record a failure in the flags and give 0 instead of a value.
class TArithmetic {
public:
  // The error flags: the valid flag cleared, overflow, domain error, division by zero.
  enum TFlag : int32_t { flInvalid = 1, flOverflow = 2, flDomainError = 4, flDivisionByZero = 8 };
  int32_t Flags() const { return FFlags; }

  double CheckedMagnitude(double X) {
    if (std::fabs(X) > MaxMagnitude) {
      SetFlag(flOverflow);
      return 0;
    }
    return X;
  }
  double Raise(double Base, double Exponent);
  double Factorial(double X);
  double ApplyBuiltIn(int Index, double X);

protected:
  int32_t FFlags = 0;
  void SetFlag(TFlag Flag) { FFlags |= Flag; }

private:
  double Algebraic(int Index, double X);
  double Hyperbolic(int Index, double X);
  double Circular(int Index, double X);
  double DomainError();
  double Sinh(double X);
  double Cosh(double X);
  double Quotient(double Numerator, double Denominator);
};

} // namespace orvi::evalmath
