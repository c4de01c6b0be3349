// Number patterns (FormatFloat, FormatCurr). Flow: split the pattern into its sections,
// pick the section by the value's sign, scan the section's layout (placeholders, point,
// grouping, exponent), round the digits to what the layout shows, then walk the section
// again and emit digits at the placeholders and everything else as literal text.
#include "platform/rtl/PatternText.h"
#include "platform/rtl/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvi {

using PatternText::CopyQuoted;
using PatternText::IsQuote;
using PatternText::SkipQuoted;

namespace {


// Up to three sections; quotes protect their ';'. A fourth section is ignored.
std::array<std::string_view, 3> SplitSections(std::string_view Pattern) {
  std::array<std::string_view, 3> Sections{};
  size_t Count = 0, Start = 0;
  for (size_t I = 0; I < Pattern.size();) {
    if (IsQuote(Pattern[I])) {
      I = SkipQuoted(Pattern, I);
      continue;
    }
    if (Pattern[I] == ';') {
      Sections[Count++] = Pattern.substr(Start, I - Start);
      Start = I + 1;
      if (Count == Sections.size()) return Sections;
    }
    ++I;
  }
  Sections[Count] = Pattern.substr(Start);
  return Sections;
}

// An "E+", "E-", "e+" or "e-" at I starts the exponent.
bool IsExponentAt(std::string_view S, size_t I) {
  return (S[I] == 'E' || S[I] == 'e') && I + 1 < S.size() && (S[I + 1] == '+' || S[I + 1] == '-');
}

struct TSectionLayout {
  int IntPlaces = 0;    // placeholders before the point
  int IntMinDigits = 0; // placeholders from the first "0" up to the point
  int DecPlaces = 0;    // placeholders after the point
  int DecMinDigits = 0; // placeholders after the point up to the last "0"
  bool Grouping = false;
  bool Scientific = false;
  int ExponentDigits = 0;

  // The significant digits a scientific section shows.
  int Significant() const { return std::max(IntPlaces + DecPlaces, 1); }
};

TSectionLayout ScanSection(std::string_view S) {
  TSectionLayout L;
  bool AfterPoint = false;
  int FirstZero = -1;
  for (size_t I = 0; I < S.size();) {
    char C = S[I];
    if (IsQuote(C)) {
      I = SkipQuoted(S, I);
      continue;
    }
    if (IsExponentAt(S, I)) {
      L.Scientific = true;
      for (I += 2; I < S.size() && S[I] == '0'; ++I) ++L.ExponentDigits;
      break;
    }
    if (C == '0' || C == '#') {
      if (AfterPoint) {
        ++L.DecPlaces;
        if (C == '0') L.DecMinDigits = L.DecPlaces;
      } else {
        if (C == '0' && FirstZero < 0) FirstZero = L.IntPlaces;
        ++L.IntPlaces;
      }
    } else if (C == '.') {
      AfterPoint = true;
    } else if (C == ',') {
      L.Grouping = true;
    }
    ++I;
  }
  if (FirstZero >= 0) L.IntMinDigits = L.IntPlaces - FirstZero;
  return L;
}

// The digits one section shows, prepared before the walk over the section.
struct TSectionDigits {
  std::string Integer;  // integer digits, zero-padded to the least count shown
  int ShowDecimals = 0; // decimals shown
  const TDecimalDigits* Fraction = nullptr;
  int FractionStart = 0; // index in Fraction of the first decimal
  int Exponent = 0;      // scientific only
};

TSectionDigits PrepareFixed(TDecimalDigits& D, const TSectionLayout& L) {
  TSectionDigits P;
  RoundToPlaces(D, L.DecPlaces);
  for (int I = 0; I < D.Exponent; ++I) P.Integer += D.DigitAt(I);
  int Significant = D.Count - D.Exponent;
  P.ShowDecimals = std::max(L.DecMinDigits, std::min(L.DecPlaces, std::max(Significant, 0)));
  P.Fraction = &D;
  P.FractionStart = D.Exponent;
  return P;
}

TSectionDigits PrepareScientific(TDecimalDigits& D, const TSectionLayout& L) {
  TSectionDigits P;
  RoundToSignificant(D, L.Significant());
  if (!D.IsZero()) {
    for (int I = 0; I < L.IntPlaces; ++I) P.Integer += D.DigitAt(I);
    P.Exponent = D.Exponent - L.IntPlaces;
  }
  P.ShowDecimals =
      std::max(L.DecMinDigits, std::min(L.DecPlaces, std::max(D.Count - L.IntPlaces, 0)));
  P.Fraction = &D;
  P.FractionStart = L.IntPlaces;
  return P;
}

class TSectionWriter {
public:
  TSectionWriter(const TSectionLayout& L, TSectionDigits& P, const TFormatSettings& FS)
      : FLayout(L), FDigits(P), FSettings(FS) {
    while (static_cast<int>(P.Integer.size()) < L.IntMinDigits) P.Integer.insert(0, 1, '0');
    FGroup = L.Grouping && !L.Scientific ? &FS.ThousandSeparator : nullptr;
  }

  void Write(std::string_view S, std::string& Out) {
    for (size_t I = 0; I < S.size();) {
      char C = S[I];
      if (IsQuote(C)) {
        I = CopyQuoted(S, I, Out);
        continue;
      }
      if (FLayout.Scientific && !FExponentDone && IsExponentAt(S, I)) {
        I = WriteExponent(S, I, Out);
        continue;
      }
      if (C == '0' || C == '#')
        WritePlaceholder(Out);
      else if (C == '.')
        WritePoint(Out);
      else if (C != ',')
        Out += C;
      ++I;
    }
  }

private:
  const TSectionLayout& FLayout;
  TSectionDigits& FDigits;
  const TFormatSettings& FSettings;
  const std::string* FGroup = nullptr;
  bool AfterPoint = false;
  bool FExponentDone = false;
  int FIntSeen = 0;
  int FDecSeen = 0;

  void WriteIntegerDigit(int Index, std::string& Out) {
    Out += FDigits.Integer[Index];
    int Left = static_cast<int>(FDigits.Integer.size()) - 1 - Index;
    if (FGroup && Left > 0 && Left % 3 == 0) Out += *FGroup;
  }

  void WritePlaceholder(std::string& Out) {
    if (AfterPoint) {
      ++FDecSeen;
      if (FDecSeen <= FDigits.ShowDecimals)
        Out += FDigits.Fraction->DigitAt(FDigits.FractionStart + FDecSeen - 1);
      return;
    }
    // The first placeholder also takes the digits that have no placeholder of their own.
    int Index = static_cast<int>(FDigits.Integer.size()) - FLayout.IntPlaces + FIntSeen;
    if (FIntSeen == 0)
      for (int I = 0; I < Index; ++I) WriteIntegerDigit(I, Out);
    if (Index >= 0) WriteIntegerDigit(Index, Out);
    ++FIntSeen;
  }

  void WritePoint(std::string& Out) {
    if (AfterPoint) return; // only the first point counts
    AfterPoint = true;
    if (FLayout.IntPlaces == 0)
      for (int I = 0; I < static_cast<int>(FDigits.Integer.size()); ++I) WriteIntegerDigit(I, Out);
    if (FDigits.ShowDecimals > 0) Out += FSettings.DecimalSeparator;
  }

  size_t WriteExponent(std::string_view S, size_t I, std::string& Out) {
    FExponentDone = true;
    Out += S[I];
    int E = FDigits.Exponent;
    if (E < 0)
      Out += '-';
    else if (S[I + 1] == '+')
      Out += '+';
    std::string Number = std::to_string(E < 0 ? -E : E);
    if (static_cast<int>(Number.size()) < FLayout.ExponentDigits)
      Out.append(FLayout.ExponentDigits - Number.size(), '0');
    Out += Number;
    I += 2;
    while (I < S.size() && S[I] == '0') ++I;
    return I;
  }
};

// The section a value shows in, by its sign, and whether a minus sign goes in front.
struct TChosenSection {
  std::string_view Text;
  bool AutoMinus = false;
  TSectionLayout Layout;
};

TChosenSection ChooseSection(std::string_view Pattern, bool Zero, bool Negative) {
  std::array<std::string_view, 3> Sections = SplitSections(Pattern);
  int Index = Zero ? 2 : (Negative ? 1 : 0);
  if (Sections[Index].empty()) Index = 0;
  return {Sections[Index], Negative && Index == 0, ScanSection(Sections[Index])};
}

// Writes the digits (sign included in D) with the chosen section.
std::string WriteSection(const TChosenSection& S, TDecimalDigits& D, const TFormatSettings& FS) {
  TSectionDigits Digits =
      S.Layout.Scientific ? PrepareScientific(D, S.Layout) : PrepareFixed(D, S.Layout);
  std::string Out;
  if (S.AutoMinus && !D.IsZero()) Out += '-';
  TSectionWriter(S.Layout, Digits, FS).Write(S.Text, Out);
  return Out;
}
} // namespace

// The section comes first: where it rounds tells how many of the double's digits it needs.
std::string FormatFloat(std::string_view Pattern, double Value, const TFormatSettings& FS) {
  if (!std::isfinite(Value) || Pattern.empty()) return FloatToStr(Value, FS);
  const TChosenSection S = ChooseSection(Pattern, Value == 0, std::signbit(Value));
  TDecimalDigits D = S.Layout.Scientific ? HeldDigitsOf(Value, 0, S.Layout.Significant())
                                         : HeldDigitsOf(Value, S.Layout.DecPlaces);
  return WriteSection(S, D, FS);
}

std::string FormatFloat(std::string_view Pattern, double Value) {
  return FormatFloat(Pattern, Value, GetFormatSettings());
}

std::string FormatCurr(std::string_view Pattern, Currency Value, const TFormatSettings& FS) {
  if (Pattern.empty()) return CurrToStr(Value, FS);
  TDecimalDigits D = DecimalDigitsOf(Value);
  return WriteSection(ChooseSection(Pattern, D.IsZero(), D.Negative), D, FS);
}

std::string FormatCurr(std::string_view Pattern, Currency Value) {
  return FormatCurr(Pattern, Value, GetFormatSettings());
}

} // namespace orvi
