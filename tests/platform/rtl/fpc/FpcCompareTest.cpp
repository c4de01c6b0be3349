// Compares the formatting routines with Free Pascal's run-time library, which implements
// the same routines: the peer program (data/FormatPeer.pas, compiled by the build) prints
// its results for generated values and patterns, and every line is recomputed here. Where
// the two differ on purpose, the difference is listed below with its reason; any other
// difference fails the test.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace orvi;

namespace {
// One line of the peer's output. RunPeer fills it by position, so the order of the fields must
// match the order used there.
struct TPeerCase {
  std::string Kind;   // the routine: FormatFloat, FloatToStr, FormatDateTime, StrToFloat
  std::string Arg;    // the pattern or the text
  double Value = 0;   // the value formatted
  std::string Result; // the peer's result; for StrToFloat the bits of the value or "ERR"
};

// Writes the bits as 16 upper-case hex digits, so 1.0 gives 3FF0000000000000. Comparing this text
// compares doubles exactly and even tells 0 from -0.
std::string BitsText(double V) {
  char Buffer[17];
  // to_chars adds no leading zeros and no terminator, hence the padding below and the explicit end
  // pointer.
  auto End = std::to_chars(Buffer, Buffer + 16, std::bit_cast<uint64_t>(V), 16).ptr;
  std::string Digits(Buffer, End);
  for (char& C : Digits) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return std::string(16 - Digits.size(), '0') + Digits;
}

// Parses the leading hex digits and leaves 0 if there are none. "ERR" starts with the hex digit E,
// so it yields a tiny non-zero number and is not mistaken for zero by the predicates below.
double FromBits(const std::string& Hex) {
  uint64_t Bits = 0;
  std::from_chars(Hex.data(), Hex.data() + Hex.size(), Bits, 16);
  return std::bit_cast<double>(Bits);
}

// Keeps empty fields, so "a", two tabs and "b" give three fields. A formatted result may be empty,
// and dropping it would break the field count.
std::vector<std::string> SplitTabs(const std::string& Line) {
  std::vector<std::string> Fields;
  size_t Start = 0;
  for (size_t Tab; (Tab = Line.find('\t', Start)) != std::string::npos; Start = Tab + 1)
    Fields.push_back(Line.substr(Start, Tab - Start));
  Fields.push_back(Line.substr(Start));
  return Fields;
}

// Runs the peer and turns its output into cases. If it cannot be started the list stays empty,
// which the minimum count in the test turns into a failure.
std::vector<TPeerCase> RunPeer() {
  std::vector<TPeerCase> Cases;
  FILE* Pipe = popen(ORVI_FPC_PEER, "r");
  if (!Pipe) return Cases;
  std::string Line;
  // A case is stored when its newline arrives, so a last line without one is dropped.
  for (int C; (C = std::fgetc(Pipe)) != EOF;) {
    if (C != '\n') {
      Line += static_cast<char>(C);
      continue;
    }
    std::vector<std::string> F = SplitTabs(Line);
    // Lines without exactly four fields are skipped; the third field holds the value as hex bits,
    // which avoids any loss through decimal text.
    if (F.size() == 4) Cases.push_back({F[0], F[1], FromBits(F[2]), F[3]});
    Line.clear();
  }
  pclose(Pipe);
  return Cases;
}

// Recomputes a case with the invariant settings, so that the machine's locale has no influence.
std::string Ours(const TPeerCase& C) {
  const TFormatSettings& FS = InvariantFormatSettings();
  if (C.Kind == "FormatFloat") return FormatFloat(C.Arg, C.Value, FS);
  if (C.Kind == "FloatToStr") return FloatToStr(C.Value, FS);
  if (C.Kind == "FormatDateTime") return FormatDateTime(C.Arg, C.Value, FS);
  if (C.Kind == "StrToFloat") {
    double V;
    return TryStrToFloat(C.Arg, V, FS) ? BitsText(V) : "ERR";
  }
  // No peer result should look like this and no known difference covers it, so a kind added to the
  // peer alone shows up as a failure.
  return "unknown kind " + C.Kind;
}

// Applies is asked only after the two results were found to differ. It is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct TKnownDifference {
  const char* Reason;
  bool (*Applies)(const TPeerCase& Peer, const std::string& Ours);
};

bool IsFormatFloat(const TPeerCase& C) { return C.Kind == "FormatFloat"; }
// The sign is required: "0.0E+0" counts, a bare "E0" does not.
bool HasExponent(const std::string& Pattern) {
  return Pattern.find("E+") != std::string::npos || Pattern.find("E-") != std::string::npos ||
         Pattern.find("e+") != std::string::npos || Pattern.find("e-") != std::string::npos;
}
bool HasNonZeroDigit(const std::string& S) {
  return S.find_first_of("123456789") != std::string::npos;
}
// Recognizes the peer's fallback by comparing with FloatToStr from this library, so it relies on
// both sides agreeing on the general format.
bool PeerUsedGeneralFormat(const TPeerCase& C) {
  return C.Result == FloatToStr(C.Value, InvariantFormatSettings());
}

// The text without its sign and without trailing zero decimals ("-0.000" gives "0").
std::string WithoutZeroDecimals(std::string S) {
  if (S.starts_with('-')) S.erase(0, 1);
  // Without a point the zeros belong to the integer part and must stay, so "100" is returned
  // unchanged.
  if (S.find('.') == std::string::npos) return S;
  while (S.ends_with('0')) S.pop_back();
  if (S.ends_with('.')) S.pop_back();
  return S;
}

// The 15-digit expansion ends in a 5 that the double itself falls short of (1.005 is
// 1.00499999999999989…): rounding the expansion and rounding the binary value part here.
bool IsHiddenDecimalTie(double V) {
  TDecimalDigits Shown = DecimalDigitsOf(V, 15), Held = DecimalDigitsOf(V, 17);
  bool Differs = Shown.Count != Held.Count ||
                 !std::equal(Shown.Digits, Shown.Digits + Shown.Count, Held.Digits);
  return Shown.Count > 0 && Shown.Digits[Shown.Count - 1] == '5' && Differs &&
         HeldDigitsOf(V, 0, 100).Count <= 15; // the 15-digit expansion is what patterns take
}

// The significant digits of a result, from the first non-zero one, without trailing zeros
// (exponent and sign ignored).
std::string SignificantDigits(const std::string& S) {
  std::string Digits;
  for (char C : S.substr(0, S.find_first_of("Ee")))
    if (C >= '0' && C <= '9' && (C != '0' || !Digits.empty())) Digits += C;
  while (Digits.ends_with('0')) Digits.pop_back();
  return Digits;
}

std::string DigitsOf(const TDecimalDigits& D) { return std::string(D.Digits, D.Count); }

// Free Pascal takes a double as its 17-digit expansion: a pattern shows zeros past it, and
// rounding it again at the 15th digit moves a value that it rounds onto a tie (17 digits
// 10000.013838196550 for 10000.01383819654984…) up. Here the exact value decides.
bool PeerUsed17Digits(const TPeerCase& C, const std::string& Mine) {
  const TDecimalDigits Held17 = DecimalDigitsOf(C.Value, 17);
  if (IsFormatFloat(C))
    return SignificantDigits(C.Result) == DigitsOf(Held17) && SignificantDigits(Mine).size() > 17;
  const TDecimalDigits Exact = HeldDigitsOf(C.Value, 0, 100); // past the 17th digit: all
  return C.Kind == "FloatToStr" && Held17.Count == 16 && Held17.Digits[15] == '5' &&
         Exact.Count > 16;
}

const TKnownDifference KnownDifferences[] = {
    {"Free Pascal rounds the 17-digit expansion of a double, here its exact value decides: "
     "patterns show the digits past the 17th, and a value just below a tie at the 15th digit "
     "rounds down",
     PeerUsed17Digits},
    {"a negative value that rounds to zero shows no minus sign here (\"0.00\", not \"-0.00\")",
     [](const TPeerCase& C, const std::string& Mine) {
       return IsFormatFloat(C) && C.Result == "-" + Mine && !HasNonZeroDigit(Mine);
     }},
    {"an empty negative or zero section falls back to the first section here; Free Pascal "
     "switches to the general format",
     [](const TPeerCase& C, const std::string&) {
       return IsFormatFloat(C) && (C.Arg.find(";;") != std::string::npos || C.Arg.back() == ';') &&
              PeerUsedGeneralFormat(C);
     }},
    {"values of 18 or more integer digits keep the pattern here (the digits the double holds); "
     "Free Pascal switches to the general format",
     [](const TPeerCase& C, const std::string&) {
       return IsFormatFloat(C) && !HasExponent(C.Arg) && std::fabs(C.Value) >= 1e17 &&
              PeerUsedGeneralFormat(C);
     }},
    {"every pattern rounds the 15-digit expansion here, halves away from zero, so 1.005 is "
     "1.01 with \"#.##\" as with \"0.00\"; Free Pascal rounds the binary value for \"#\" "
     "decimals and scientific patterns",
     [](const TPeerCase& C, const std::string&) {
       return IsFormatFloat(C) && IsHiddenDecimalTie(C.Value);
     }},
    {"\"#\" decimals show no digit for a value that rounds to zero (0.000001 gives \"\" with "
     "\"#.##\" and \"0\" with \"##0.###\", as 0 does); Free Pascal shows them as zeros",
     [](const TPeerCase& C, const std::string& Mine) {
       return IsFormatFloat(C) && !HasNonZeroDigit(Mine) && !HasNonZeroDigit(C.Result) &&
              WithoutZeroDecimals(C.Result) == Mine;
     }},
    {"zero in a scientific pattern shows only its \"0\" placeholders (\"0.0E+0\" for "
     "\"##0.0E+0\"); Free Pascal fills the \"#\" placeholders with zeros",
     [](const TPeerCase& C, const std::string& Mine) {
       return IsFormatFloat(C) && C.Value == 0 && HasExponent(C.Arg) && C.Result.ends_with(Mine);
     }},
    {"a lone decimal point has no digit and is no number here; Free Pascal reads it as 0",
     [](const TPeerCase& C, const std::string&) { return C.Kind == "StrToFloat" && C.Arg == "."; }},
    {"a number beyond the double range fails here; Free Pascal returns 0",
     [](const TPeerCase& C, const std::string& Mine) {
       return C.Kind == "StrToFloat" && Mine == "ERR" && FromBits(C.Result) == 0 &&
              C.Arg.find("e4") != std::string::npos;
     }},
    {"a number too small for a double reads as 0 here; Free Pascal raises",
     [](const TPeerCase& C, const std::string& Mine) {
       return C.Kind == "StrToFloat" && C.Result == "ERR" && FromBits(Mine) == 0 &&
              C.Arg.find("e-4") != std::string::npos;
     }},
};
} // namespace

// Sorts each case into same, explained or unexplained, and only the last kind fails the test.
TEST(FreePascalPeer, SameResultsOrAReasonedDifference) {
  std::vector<TPeerCase> Cases = RunPeer();
  // Without this lower limit, a peer that printed nothing would leave the loop empty and the test
  // would pass.
  ASSERT_GT(Cases.size(), 2000u) << "the peer program " ORVI_FPC_PEER " printed too little";
  std::map<std::string, int> Explained;
  int Same = 0, Unexplained = 0;
  for (const TPeerCase& C : Cases) {
    std::string Mine = Ours(C);
    if (Mine == C.Result) {
      ++Same;
      continue;
    }
    const TKnownDifference* Known = nullptr;
    for (const TKnownDifference& K : KnownDifferences)
      if (K.Applies(C, Mine)) {
        Known = &K;
        break;
      }
    if (Known) {
      ++Explained[Known->Reason];
      continue;
    }
    ++Unexplained;
    // ADD_FAILURE lets the loop go on, so one run lists every unexplained difference. With 17
    // significant digits the printed value identifies the double exactly.
    ADD_FAILURE() << C.Kind << " [" << C.Arg << "] " << std::setprecision(17) << C.Value
                  << ": Free Pascal [" << C.Result << "], ours [" << Mine << "]";
  }
  std::cout << Cases.size() << " cases: " << Same << " the same, " << Unexplained
            << " unexplained differences\n";
  // The counts per reason show when an entry starts to cover more cases than before, or none.
  for (const auto& [Reason, Count] : Explained)
    std::cout << "  " << Count << " differ on purpose: " << Reason << "\n";
}
