// Number text of 1,000,000 doubles against the standard library: std::to_chars (the
// practical limit) and snprintf for formatting, std::from_chars for parsing. Every subject
// produces a std::string per value, as the grid needs it.
#include "platform/rtl/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// Values in each set; every benchmark here passes over all of them once per iteration.
constexpr int N = 1000000;

// Values as people type them: one to nine digits at scales from 1e-4 to 1e8, either sign.
const std::vector<double>& TypedValues() {
  // The fixed seed gives every subject the same values, and they are generated only once.
  static const std::vector<double> Values = [] {
    std::vector<double> V(N);
    std::mt19937_64 Gen(42);
    for (double& X : V) {
      // Digits is 1 to 9 and bounds the mantissa: 3 gives 0 to 999, so shorter numbers and zero
      // occur too.
      int Digits = 1 + static_cast<int>(Gen() % 9);
      double Mantissa = static_cast<double>(Gen() % static_cast<uint64_t>(std::pow(10, Digits)));
      // Gen() % 13 - 4 gives exponents from -4 to 8: mantissa 123 with exponent -2 becomes 1.23.
      X = Mantissa * std::pow(10.0, static_cast<int>(Gen() % 13) - 4) * (Gen() % 2 ? -1 : 1);
    }
    return V;
  }();
  return Values;
}

// Results of computations: all 17 digits in use.
const std::vector<double>& ComputedValues() {
  static const std::vector<double> Values = [] {
    std::vector<double> V(N);
    std::mt19937_64 Gen(7);
    std::uniform_real_distribution<double> Dist(-1e6, 1e6);
    for (double& X : V) X = Dist(Gen);
    return V;
  }();
  return Values;
}

// Both parsers read these same texts. They are made before the timed loops, so formatting them
// costs the parsers nothing.
const std::vector<std::string>& TypedTexts() {
  static const std::vector<std::string> Texts = [] {
    std::vector<std::string> T;
    T.reserve(N);
    for (double V : TypedValues()) T.push_back(FloatToStr(V));
    return T;
  }();
  return Texts;
}

// Callers pass the values as an argument, so generating them on first use ends before timing
// starts. Format is a template parameter, which lets the compiler call it directly instead of
// through std::function.
template <class TFormat>
void FormatAll(benchmark::State& State, const std::vector<double>& Values, TFormat Format) {
  for (auto _ : State)
    for (double V : Values) {
      std::string S = Format(V);
      // Keeps the compiler from dropping a string that nobody reads.
      benchmark::DoNotOptimize(S.data());
    }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Values.size()));
}

// Writes the fewest digits that read back as the same double, at most 24 characters, so 32 are
// enough. to_chars adds no terminating zero; the returned ptr marks the end.
std::string ToCharsShortest(double V) {
  char Buffer[32];
  return std::string(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, V).ptr);
}

// The largest double has 309 digits before the point; with sign, point and two decimals that makes
// 313 characters, which fit in 400.
std::string ToCharsFixed2(double V) {
  char Buffer[400];
  return std::string(
      Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, V, std::chars_format::fixed, 2).ptr);
}

// Spec must give fewer than 400 characters: snprintf returns the full length even when it cuts the
// text, and the string is built from that length.
std::string Snprintf(const char* Spec, double V) {
  char Buffer[400];
  int Length = std::snprintf(Buffer, sizeof Buffer, Spec, V);
  return std::string(Buffer, static_cast<size_t>(Length));
}

void FloatToStr_Orvi(benchmark::State& S) {
  FormatAll(S, TypedValues(), [](double V) { return FloatToStr(V); });
}
void FloatToStr_ToChars(benchmark::State& S) { FormatAll(S, TypedValues(), ToCharsShortest); }
// %.15g stops at 15 significant digits, while the shortest form may need up to 17.
void FloatToStr_Snprintf(benchmark::State& S) {
  FormatAll(S, TypedValues(), [](double V) { return Snprintf("%.15g", V); });
}

void FloatToStrComputed_Orvi(benchmark::State& S) {
  FormatAll(S, ComputedValues(), [](double V) { return FloatToStr(V); });
}
void FloatToStrComputed_ToChars(benchmark::State& S) {
  FormatAll(S, ComputedValues(), ToCharsShortest);
}
// Here the digit limit matters: most computed values need more than 15 digits to read back
// exactly, so this text is often shorter than that of to_chars.
void FloatToStrComputed_Snprintf(benchmark::State& S) {
  FormatAll(S, ComputedValues(), [](double V) { return Snprintf("%.15g", V); });
}

// The pattern asks for thousands separators, which the two peers below do not write: 1234.5 is
// "1234.50" there.
void FormatFloat_Orvi(benchmark::State& S) {
  FormatAll(S, TypedValues(), [](double V) { return FormatFloat("#,##0.00", V); });
}
void FormatFloat_ToChars(benchmark::State& S) { FormatAll(S, TypedValues(), ToCharsFixed2); }
void FormatFloat_Snprintf(benchmark::State& S) {
  FormatAll(S, TypedValues(), [](double V) { return Snprintf("%.2f", V); });
}

// Computed values through a pattern: the digits past the 15th count here.
void FormatFloatComputed_Orvi(benchmark::State& S) {
  FormatAll(S, ComputedValues(), [](double V) { return FormatFloat("#,##0.00", V); });
}
// Two decimals without grouping, as for the typed values.
void FormatFloatComputed_ToChars(benchmark::State& S) {
  FormatAll(S, ComputedValues(), ToCharsFixed2);
}
void FormatFloatComputed_Snprintf(benchmark::State& S) {
  FormatAll(S, ComputedValues(), [](double V) { return Snprintf("%.2f", V); });
}

// The texts are fetched before the loop, so only parsing is timed.
void StrToFloat_Orvi(benchmark::State& State) {
  const std::vector<std::string>& Texts = TypedTexts();
  for (auto _ : State)
    for (const std::string& T : Texts) benchmark::DoNotOptimize(StrToFloat(T));
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Texts.size()));
}

void StrToFloat_FromChars(benchmark::State& State) {
  const std::vector<std::string>& Texts = TypedTexts();
  for (auto _ : State)
    for (const std::string& T : Texts) {
      // The result code is not looked at; from_chars leaves V at 0 when it cannot read a text.
      double V = 0;
      std::from_chars(T.data(), T.data() + T.size(), V);
      benchmark::DoNotOptimize(V);
    }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Texts.size()));
}
} // namespace

// The part of the name before the slash is the task and the part after it the subject, so a name
// filter can pick one comparison. No iteration count is set, so the library chooses it.
BENCHMARK(FloatToStr_Orvi)->Name("FloatToStr/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStr_ToChars)->Name("FloatToStr/ToChars")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStr_Snprintf)->Name("FloatToStr/Snprintf")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStrComputed_Orvi)->Name("FloatToStrComputed/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStrComputed_ToChars)
    ->Name("FloatToStrComputed/ToChars")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStrComputed_Snprintf)
    ->Name("FloatToStrComputed/Snprintf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloat_Orvi)->Name("FormatFloat/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloat_ToChars)->Name("FormatFloat/ToChars")->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloat_Snprintf)->Name("FormatFloat/Snprintf")->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloatComputed_Orvi)
    ->Name("FormatFloatComputed/Orvi")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloatComputed_ToChars)
    ->Name("FormatFloatComputed/ToChars")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FormatFloatComputed_Snprintf)
    ->Name("FormatFloatComputed/Snprintf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StrToFloat_Orvi)->Name("StrToFloat/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(StrToFloat_FromChars)->Name("StrToFloat/FromChars")->Unit(benchmark::kMillisecond);
