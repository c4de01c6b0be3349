#include "platform/rtl/Exceptions.h"

namespace orvi {

namespace {
// Replaces the placeholders of Pattern in order with Args; only %d and %s occur in the
// platform's own message table, so nothing else is interpreted.
std::string FillPattern(const char* Pattern, std::initializer_list<std::string> Args) {
  std::string Result;
  auto Next = Args.begin();
  for (const char* P = Pattern; *P; ++P) {
    if (P[0] == '%' && (P[1] == 'd' || P[1] == 's') && Next != Args.end()) {
      Result += *Next++;
      ++P;
    } else if (P[0] == '%' && P[1] == '%') {
      Result += '%';
      ++P;
    } else {
      Result += *P;
    }
  }
  return Result;
}
} // namespace

std::string FormatMessage(const char* Pattern, long long Number) {
  return FillPattern(Pattern, {std::to_string(Number)});
}

std::string FormatMessage(const char* Pattern, const std::string& Text) {
  return FillPattern(Pattern, {Text});
}

std::string FormatMessage(const char* Pattern, const std::string& Text1, const std::string& Text2) {
  return FillPattern(Pattern, {Text1, Text2});
}

} // namespace orvi
