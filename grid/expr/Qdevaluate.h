// Evaluate: the numeric value of a formula text such as 2*PI*R^2 once every name in it
// has been replaced by a number. Errors never raise: they are reported as a code and a
// position, and any error makes the value 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvi {

// The error codes of Evaluate.
enum TEvaluateError : int32_t {
  evNoError = 0,
  evInvalidChar = 1,     // a character outside the formula alphabet
  evSyntax = 2,          // an operand expected but not found, or text after the formula
  evBracketExpected = 3, // a closing bracket expected
  evInvalidNumber = 4,   // a malformed exponent, or a number text that does not convert
  evUnknownName = 5,     // letters that start no built-in name
  evInvalidArgument = 6, // factorial of a negative or non-integral value
  evOverflow = 7,
  evDomainError = 8,
  evDivisionByZero = 9, // also a singular function value
  evTooDeep = 10,       // brackets or function arguments nested deeper than EvaluateMaxDepth
};

// Nesting of brackets and function arguments allowed before evTooDeep; it keeps the
// recursive descent far from the end of the stack.
inline constexpr int32_t EvaluateMaxDepth = 256;

// ErrorPos is the 1-based position where evaluation stopped (0 without error).
double Evaluate(std::string_view Text, int32_t& ErrorCode, int32_t& ErrorPos);
double Evaluate(std::string_view Text);

// A short message for an error code of Evaluate.
std::string EvaluateErrorText(int32_t ErrorCode);

} // namespace orvi
