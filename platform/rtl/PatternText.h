// Quoted literals in format patterns: text between a pair of ' or " is copied as it
// stands. Shared by the number and the date patterns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvi::PatternText {

inline bool IsQuote(char C) { return C == '"' || C == '\''; }

// Index just past the quoted text that starts at I (the closing quote, or the end).
inline size_t SkipQuoted(std::string_view S, size_t I) {
  size_t Close = S.find(S[I], I + 1);
  return Close == std::string_view::npos ? S.size() : Close + 1;
}

// Appends the quoted text starting at I without its quotes; returns the index past it.
inline size_t CopyQuoted(std::string_view S, size_t I, std::string& Out) {
  size_t Close = S.find(S[I], I + 1);
  if (Close == std::string_view::npos) Close = S.size();
  Out.append(S.substr(I + 1, Close - I - 1));
  return Close < S.size() ? Close + 1 : S.size();
}

} // namespace orvi::PatternText
