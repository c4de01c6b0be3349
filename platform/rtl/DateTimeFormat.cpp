// Date patterns (FormatDateTime). Flow: decode the value once, then walk the pattern,
// taking each run of one token letter as a token; nested formats (c, ddddd, t …) are
// the locale's own patterns and are walked the same way.
#include "platform/rtl/PatternText.h"
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Strings.h"

#include <charconv>
#include <cctype>
#include <cstring>
#include <vector>

namespace orvi {

using PatternText::CopyQuoted;
using PatternText::IsQuote;

namespace {
// Turns a TDateTime into text along two paths. The general one fills a TDateParts and lets
// TDateWriter interpret the pattern, with Write and WriteToken calling each other for tokens that
// stand for a whole locale pattern. DateToStr has a quicker one: it replays a short date pattern
// that was split into parts earlier and is kept per thread, and falls back to the general path
// when that pattern needs more than plain numbers. TimeToStr and DateTimeToStr are just fixed
// patterns on the general path, and overloads without settings use GetFormatSettings.
struct TDateParts {
  int Year, Month, Day, DayOfWeek;
  int Hour, Min, Sec, MSec;
};

// The three calls round the same value in the same way, so date, time and weekday agree even when
// rounding carries into the next day. A value out of range raises here, before any text is
// written.
TDateParts Decode(TDateTime Value) {
  TDateParts P{};
  DecodeDate(Value, P.Year, P.Month, P.Day);
  DecodeTime(Value, P.Hour, P.Min, P.Sec, P.MSec);
  P.DayOfWeek = DayOfWeek(Value);
  return P;
}

// Pads with zeros on the left but never cuts: 7 with MinDigits 2 gives "07", while 2024 with 2
// stays "2024".
void AppendNumber(std::string& Out, int Value, int MinDigits) {
  char Digits[12];
  auto End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
  int Count = static_cast<int>(End - Digits);
  if (Count < MinDigits) Out.append(static_cast<size_t>(MinDigits - Count), '0');
  Out.append(Digits, End);
}

bool StartsWithText(std::string_view S, size_t I, std::string_view Word) {
  return S.size() - I >= Word.size() && SameText(S.substr(I, Word.size()), Word);
}

// Which of the three marker forms starts at I: "ampm", "am/pm" or "a/p"; 0 for none.
size_t AmPmLength(std::string_view S, size_t I) {
  if (StartsWithText(S, I, "ampm")) return 4;
  if (StartsWithText(S, I, "am/pm")) return 5;
  if (StartsWithText(S, I, "a/p")) return 3;
  return 0;
}


// A pattern with an AM/PM marker shows hours on the 12-hour clock.
bool HasAmPm(std::string_view S) {
  // Quoted text is skipped, so a marker inside quotes doesn't switch the clock. A quote that is
  // never closed ends the search.
  for (size_t I = 0; I < S.size(); ++I) {
    if (IsQuote(S[I])) {
      size_t Close = S.find(S[I], I + 1);
      if (Close == std::string_view::npos) return false;
      I = Close;
    } else if ((S[I] == 'a' || S[I] == 'A') && AmPmLength(S, I) > 0) {
      return true;
    }
  }
  return false;
}

// Keeps references only: the parts and the settings must outlive the writer.
class TDateWriter {
public:
  TDateWriter(const TDateParts& P, const TFormatSettings& FS) : FParts(P), FSettings(FS) {}

  void Write(std::string_view S, std::string& Out, int Depth = 0) {
    // The locale's patterns may name each other; two levels are all that make sense.
    if (Depth > 2) return;
    // Settled for the whole pattern beforehand, because the marker usually follows the hour: "h:nn
    // am/pm" at 15:00 has to write 3 before it reaches "pm". A nested pattern decides for itself.
    bool TwelveHour = HasAmPm(S);
    // The last letter token written. Separators, quoted text and AM/PM markers leave it alone, so
    // in "hh:mm dd/mm" the first mm still follows h and means minutes, while the second follows d
    // and means the month.
    char LastToken = 0;
    for (size_t I = 0; I < S.size();) {
      char C = S[I];
      char Lower = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
      if (IsQuote(C)) {
        I = CopyQuoted(S, I, Out);
        continue;
      }
      if (Lower == 'a' && AmPmLength(S, I) > 0) {
        I += WriteAmPm(S, I, Out);
        continue;
      }
      size_t Count = 1;
      // strchr also finds the terminating zero, so a zero character in the pattern has to be kept
      // out. Characters that are no token letters are taken one at a time.
      if (Lower != 0 && std::strchr("cdmyhnszt", Lower))
        while (I + Count < S.size() &&
               std::tolower(static_cast<unsigned char>(S[I + Count])) == Lower)
          ++Count;
      WriteToken(Lower, C, static_cast<int>(Count), LastToken == 'h', TwelveHour, Out, Depth);
      if (std::isalpha(static_cast<unsigned char>(C))) LastToken = Lower;
      I += Count;
    }
  }

private:
  const TDateParts& FParts;
  const TFormatSettings& FSettings;

  void WriteToken(char Token, char Original, int Count, bool AfterHour, bool TwelveHour,
                  std::string& Out, int Depth) {
    const TDateParts& P = FParts;
    switch (Token) {
    case 'c':
      // The raised depth is what ends the recursion when a locale pattern contains c or ddddd and
      // so leads back to itself.
      Write(FSettings.ShortDateFormat, Out, Depth + 1);
      // Midnight to the millisecond shows the date alone.
      if (P.Hour || P.Min || P.Sec || P.MSec) {
        Out += ' ';
        Write(FSettings.LongTimeFormat, Out, Depth + 1);
      }
      break;
    // DayOfWeek counts from 1 for Sunday, so the name arrays start with Sunday at index 0.
    case 'd':
      if (Count <= 2)
        AppendNumber(Out, P.Day, Count);
      else if (Count == 3)
        Out += FSettings.ShortDayNames[P.DayOfWeek - 1];
      else if (Count == 4)
        Out += FSettings.LongDayNames[P.DayOfWeek - 1];
      else
        Write(Count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, Out, Depth + 1);
      break;
    case 'm':
      // Three or more letters name the month even right after an hour.
      if (AfterHour && Count <= 2)
        AppendNumber(Out, P.Min, Count);
      else if (Count <= 2)
        AppendNumber(Out, P.Month, Count);
      else if (Count == 3)
        Out += FSettings.ShortMonthNames[P.Month - 1];
      else
        Out += FSettings.LongMonthNames[P.Month - 1];
      break;
    case 'y':
      // One or two letters give the last two digits, 2005 as "05"; three or more give at least
      // four, 987 as "0987".
      if (Count <= 2)
        AppendNumber(Out, P.Year % 100, 2);
      else
        AppendNumber(Out, P.Year, 4);
      break;
    case 'h': {
      int Hour = P.Hour;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      if (TwelveHour) Hour = Hour % 12 == 0 ? 12 : Hour % 12;
      AppendNumber(Out, Hour, Count >= 2 ? 2 : 1);
      break;
    }
    case 'n':
      AppendNumber(Out, P.Min, Count >= 2 ? 2 : 1);
      break;
    case 's':
      AppendNumber(Out, P.Sec, Count >= 2 ? 2 : 1);
      break;
    case 'z':
      // The plain count of milliseconds, not a decimal fraction: 5 ms is "5" for z and zz, "005"
      // for zzz.
      AppendNumber(Out, P.MSec, Count >= 3 ? 3 : 1);
      break;
    case 't':
      Write(Count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Out, Depth + 1);
      break;
    case '/':
      Out += FSettings.DateSeparator;
      break;
    case ':':
      Out += FSettings.TimeSeparator;
      break;
    default:
      // Original is the character before lowering, so literal letters keep their case.
      Out.append(static_cast<size_t>(Count), Original);
    }
  }

  // Writes the marker at I and returns its length in the pattern.
  size_t WriteAmPm(std::string_view S, size_t I, std::string& Out) {
    size_t Length = AmPmLength(S, I);
    // Noon counts as PM, midnight as AM.
    bool Pm = FParts.Hour >= 12;
    if (Length == 4)
      Out += Pm ? FSettings.TimePMString : FSettings.TimeAMString;
    else if (Length == 5)
      Out.append(S.substr(Pm ? I + 3 : I, 2)); // as written: am, AM, Am …
    else
      Out += S[Pm ? I + 2 : I];
    return Length;
  }
};
} // namespace

std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& FS) {
  TDateParts Parts = Decode(Value);
  std::string Out;
  TDateWriter(Parts, FS).Write(Format, Out);
  return Out;
}

std::string FormatDateTime(std::string_view Format, TDateTime Value) {
  return FormatDateTime(Format, Value, GetFormatSettings());
}

namespace {
// A short date pattern made of day, month and year numbers and literal characters only,
// read once: dates are shown by the million. Other patterns go through TDateWriter.
struct TNumericDatePattern {
  struct TPart {
    char Token; // 'd', 'm', 'y', or 0 for Literal
    int Digits; // the least number of digits written
    std::string Literal;
  };
  // The two settings that Parts was built from; ShortDatePattern compares them to see whether the
  // parts still hold.
  std::string Pattern, DateSeparator;
  bool Valid = false; // Read has run
  bool Numeric = false;
  std::vector<TPart> Parts;

  // "dd/mm/yyyy" becomes d with 2 digits, the separator, m with 2, the separator and y with 4.
  void Read(const std::string& APattern, const std::string& ADateSeparator) {
    Pattern = APattern;
    DateSeparator = ADateSeparator;
    Parts.clear();
    // The first token that needs TDateWriter clears Numeric and ends the loop. Parts is then
    // incomplete and must not be used.
    Valid = Numeric = true;
    for (size_t I = 0; I < Pattern.size() && Numeric;) {
      char C = Pattern[I];
      char Lower = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
      size_t Count = 1;
      while (I + Count < Pattern.size() &&
             std::tolower(static_cast<unsigned char>(Pattern[I + Count])) == Lower)
        ++Count;
      if (Lower == 'd' || Lower == 'm') {
        // ddd, mmm and longer runs are names or nested patterns, not numbers.
        Numeric = Count <= 2;
        Parts.push_back({Lower, static_cast<int>(Count), {}});
      } else if (Lower == 'y') {
        Parts.push_back({'y', Count <= 2 ? 2 : 4, {}});
      } else if (std::isalpha(static_cast<unsigned char>(C)) || IsQuote(C) || C == ':') {
        Numeric = false;
      } else {
        // The run above was counted for any character, but a literal stands for itself, so a
        // repeated one becomes one part each time.
        Count = 1;
        Parts.push_back({0, 0, C == '/' ? DateSeparator : std::string(1, C)});
      }
      I += Count;
    }
  }
};

const TNumericDatePattern& ShortDatePattern(const TFormatSettings& FS) {
  // One copy per thread needs no lock. The reference returned is good until the same thread calls
  // again with another pattern or separator, which rebuilds the parts in place.
  thread_local TNumericDatePattern Cached;
  // Compares the text rather than the address of the settings, so a change made within the same
  // settings object is noticed.
  if (!Cached.Valid || Cached.Pattern != FS.ShortDateFormat ||
      Cached.DateSeparator != FS.DateSeparator)
    Cached.Read(FS.ShortDateFormat, FS.DateSeparator);
  return Cached;
}
} // namespace

std::string DateToStr(TDateTime Value, const TFormatSettings& FS) {
  const TNumericDatePattern& Pattern = ShortDatePattern(FS);
  // "ddddd" stands for the same short date format, so both paths show the same pattern.
  if (!Pattern.Numeric) return FormatDateTime("ddddd", Value, FS);
  int Year, Month, Day;
  DecodeDate(Value, Year, Month, Day);
  std::string Out;
  for (const TNumericDatePattern::TPart& Part : Pattern.Parts) {
    switch (Part.Token) {
    case 'd': AppendNumber(Out, Day, Part.Digits); break;
    case 'm': AppendNumber(Out, Month, Part.Digits); break;
    case 'y': AppendNumber(Out, Part.Digits == 2 ? Year % 100 : Year, Part.Digits); break;
    default: Out += Part.Literal;
    }
  }
  return Out;
}
std::string DateToStr(TDateTime Value) { return DateToStr(Value, GetFormatSettings()); }

std::string TimeToStr(TDateTime Value, const TFormatSettings& FS) {
  return FormatDateTime("tt", Value, FS);
}
std::string TimeToStr(TDateTime Value) { return TimeToStr(Value, GetFormatSettings()); }

std::string DateTimeToStr(TDateTime Value, const TFormatSettings& FS) {
  return FormatDateTime("c", Value, FS);
}
std::string DateTimeToStr(TDateTime Value) { return DateTimeToStr(Value, GetFormatSettings()); }

} // namespace orvi
