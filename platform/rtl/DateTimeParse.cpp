// Typed dates and times (StrToDate, StrToTime, StrToDateTime and their Try forms).
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace orvi {

namespace {
// Reads text from left to right through a TScanner. ScanDate and ScanTime each take one part and
// leave the scanner just behind it; the Try functions then demand through Finished that only
// blanks remain, and set the caller's value only when everything fits. TryStrToDateTime looks for
// a date first and reads the whole text as a time when there is none. The StrTo functions wrap the
// Try forms with ParseOrRaise, which turns a failure into EConvertError.
enum class TDateOrder { DMY, MDY, YMD };

// The order of day, month and year in the short date format.
TDateOrder DateOrderOf(const std::string& ShortDateFormat) {
  // The first d, m or y in the format decides: "dd.mm.yyyy" is DMY. A format with none of them
  // counts as YMD.
  for (char C : ShortDateFormat) {
    switch (C | 0x20) { // lower case
    case 'd':
      return TDateOrder::DMY;
    case 'm':
      return TDateOrder::MDY;
    case 'y':
      return TDateOrder::YMD;
    }
  }
  return TDateOrder::YMD;
}

// A read position in the text.
class TScanner {
public:
  // Only a view is kept, so the text must outlive the scanner.
  explicit TScanner(std::string_view S) : FText(S) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  size_t Pos() const { return FPos; }
  // Everything up to the space character counts as blank, tabs and line breaks included.
  void SkipBlanks() {
    while (!AtEnd() && static_cast<unsigned char>(FText[FPos]) <= ' ') ++FPos;
  }
  bool IsBlankNext() const { return !AtEnd() && static_cast<unsigned char>(FText[FPos]) <= ' '; }
  // 1 … MaxDigits decimal digits; Digits tells how many there were.
  bool Number(int& Value, int& Digits, int MaxDigits) {
    Value = 0;
    Digits = 0;
    while (!AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      // A longer run of digits fails instead of being split, so "20245" isn't read as 2024 with a
      // 5 left over. The limit also keeps Value from overflowing. After a failure the position has
      // already moved, and the callers give up.
      if (++Digits > MaxDigits) return false;
      Value = Value * 10 + (FText[FPos++] - '0');
    }
    return Digits > 0;
  }
  bool Text(std::string_view Word, bool IgnoreCase = false) {
    // An empty word never matches; otherwise an empty AM string in the locale would be found in
    // front of any text. On a mismatch the position stays, so the caller can try another word.
    if (Word.empty() || FText.size() - FPos < Word.size()) return false;
    std::string_view Here = FText.substr(FPos, Word.size());
    if (IgnoreCase ? !SameText(Here, Word) : Here != Word) return false;
    FPos += Word.size();
    return true;
  }

private:
  std::string_view FText;
  size_t FPos = 0;
};

int CurrentYear() {
  int Year, Month, Day;
  DecodeDate(Date(), Year, Month, Day);
  return Year;
}

// A year typed with one or two digits: the year with those last digits that lies within
// the window around the current year.
int ExpandYear(int Year, int Digits, int Window) {
  // The digits typed decide, not the value: "0005" stays year 5, while "5" is expanded.
  if (Digits > 2) return Year;
  int Now = CurrentYear();
  // With 2024 as the current year and a window of 50 the result lies in 1974 … 2073: 30 becomes
  // 2030, but 80 gives 2080, which is past 2073 and drops to 1980. A window of 0 keeps the current
  // century.
  int Result = Now - Now % 100 + Year;
  if (Window > 0) {
    if (Result < Now - Window)
      Result += 100;
    else if (Result > Now + (100 - Window) - 1)
      Result -= 100;
  }
  return Result;
}

bool ScanDate(TScanner& Scan, const TFormatSettings& FS, TDateTime& Value) {
  int N[3], Digits[3], Count = 0;
  Scan.SkipBlanks();
  do {
    // Reached again only after a separator, so a date that ends in one, such as "12/5/", fails.
    if (!Scan.Number(N[Count], Digits[Count], 4)) return false;
    ++Count;
  } while (Count < 3 && Scan.Text(FS.DateSeparator));
  if (Count < 2) return false;
  int Year = 0, YearDigits = 4, Month, Day;
  TDateOrder Order = DateOrderOf(FS.ShortDateFormat);
  // Without a year, YMD order reads month before day, just as MDY does.
  if (Count == 2) {
    Year = CurrentYear();
    Month = Order == TDateOrder::DMY ? N[1] : N[0];
    Day = Order == TDateOrder::DMY ? N[0] : N[1];
  } else {
    switch (Order) {
    case TDateOrder::DMY:
      Day = N[0], Month = N[1], Year = N[2], YearDigits = Digits[2];
      break;
    case TDateOrder::MDY:
      Month = N[0], Day = N[1], Year = N[2], YearDigits = Digits[2];
      break;
    case TDateOrder::YMD:
      Year = N[0], YearDigits = Digits[0], Month = N[1], Day = N[2];
      break;
    }
    Year = ExpandYear(Year, YearDigits, FS.TwoDigitYearCenturyWindow);
  }
  // The ranges of day, month and year are tested only here, so 31 February fails at this point.
  return TryEncodeDate(Year, Month, Day, Value);
}

// +1 for a PM marker, -1 for AM, 0 for none.
int ScanAmPm(TScanner& Scan, const TFormatSettings& FS) {
  // The fixed "AM" and "PM" are accepted whatever the locale's own strings are, even when those
  // are empty.
  if (Scan.Text(FS.TimeAMString, true) || Scan.Text("AM", true)) return -1;
  if (Scan.Text(FS.TimePMString, true) || Scan.Text("PM", true)) return 1;
  return 0;
}

bool ScanTime(TScanner& Scan, const TFormatSettings& FS, TDateTime& Value) {
  Scan.SkipBlanks();
  int AmPm = ScanAmPm(Scan, FS);
  Scan.SkipBlanks();
  int Hour, Min = 0, Sec = 0, MSec = 0, Digits;
  if (!Scan.Number(Hour, Digits, 2)) return false;
  bool HasMinutes = Scan.Text(FS.TimeSeparator);
  if (HasMinutes) {
    if (!Scan.Number(Min, Digits, 2)) return false;
    if (Scan.Text(FS.TimeSeparator)) {
      if (!Scan.Number(Sec, Digits, 2)) return false;
      // Milliseconds are looked for only after seconds, so "1:30.5" leaves ".5" unread and the Try
      // functions reject it, unless the decimal and time separators are the same.
      if (Scan.Text(FS.DecimalSeparator)) {
        if (!Scan.Number(MSec, Digits, 3)) return false;
        for (; Digits < 3; ++Digits) MSec *= 10; // ".5" is 500 milliseconds
      }
    }
  }
  // A marker is sought behind the time only if none stood in front. With one on both sides the
  // second stays unread and fails the parse.
  if (AmPm == 0) {
    Scan.SkipBlanks();
    AmPm = ScanAmPm(Scan, FS);
  }
  if (!HasMinutes && AmPm == 0) return false; // a lone number is no time
  if (AmPm != 0) {
    // With a marker the hour must be one of a 12-hour clock. Then 12 AM becomes 0, 12 PM stays 12
    // and 5 PM becomes 17.
    if (Hour < 1 || Hour > 12) return false;
    Hour = Hour % 12 + (AmPm > 0 ? 12 : 0);
  }
  return TryEncodeTime(Hour, Min, Sec, MSec, Value);
}

bool Finished(TScanner& Scan) {
  Scan.SkipBlanks();
  return Scan.AtEnd();
}
} // namespace

// Parses into a local, so Value keeps its old content when trailing text makes the parse fail.
bool TryStrToDate(std::string_view S, TDateTime& Value, const TFormatSettings& FS) {
  TScanner Scan(S);
  TDateTime D;
  if (!ScanDate(Scan, FS, D) || !Finished(Scan)) return false;
  Value = D;
  return true;
}

bool TryStrToTime(std::string_view S, TDateTime& Value, const TFormatSettings& FS) {
  TScanner Scan(S);
  TDateTime T;
  if (!ScanTime(Scan, FS, T) || !Finished(Scan)) return false;
  Value = T;
  return true;
}

bool TryStrToDateTime(std::string_view S, TDateTime& Value, const TFormatSettings& FS) {
  TScanner Scan(S);
  TDateTime D, T = 0;
  if (ScanDate(Scan, FS, D)) {
    // Tested on a copy, because Finished skips blanks and the original scanner must still stand in
    // front of the blank that separates date and time.
    if (TScanner Rest = Scan; Finished(Rest)) {
      Value = D;
      return true;
    }
    // A time after the date must be set off by a blank.
    if (!Scan.IsBlankNext() || !ScanTime(Scan, FS, T) || !Finished(Scan)) return false;
    // Day -1 with 06:00 gives -1 - 0.25 = -1.25.
    Value = D >= 0 ? D + T : D - T; // before day 0 the time still counts forward
    return true;
  }
  // Starts again from the beginning of the text: "12:30" yields only one number for ScanDate where
  // dates use another separator, and is then read as a time.
  return TryStrToTime(S, Value, FS);
}

bool TryStrToDate(std::string_view S, TDateTime& Value) {
  return TryStrToDate(S, Value, GetFormatSettings());
}
bool TryStrToTime(std::string_view S, TDateTime& Value) {
  return TryStrToTime(S, Value, GetFormatSettings());
}
bool TryStrToDateTime(std::string_view S, TDateTime& Value) {
  return TryStrToDateTime(S, Value, GetFormatSettings());
}

namespace {
using TTryParse = bool (*)(std::string_view, TDateTime&, const TFormatSettings&);

// The type of Parse picks the overload that takes settings when a caller passes just a function
// name.
TDateTime ParseOrRaise(TTryParse Parse, std::string_view S, const TFormatSettings& FS,
                       const char* Message) {
  TDateTime Value;
  // The message shows the text as it was typed, blanks included.
  if (!Parse(S, Value, FS)) throw EConvertError(FormatMessage(Message, std::string(S)));
  return Value;
}
} // namespace

TDateTime StrToDate(std::string_view S, const TFormatSettings& FS) {
  return ParseOrRaise(TryStrToDate, S, FS, RtlConsts::SInvalidDate);
}
TDateTime StrToDate(std::string_view S) { return StrToDate(S, GetFormatSettings()); }

TDateTime StrToTime(std::string_view S, const TFormatSettings& FS) {
  return ParseOrRaise(TryStrToTime, S, FS, RtlConsts::SInvalidTime);
}
TDateTime StrToTime(std::string_view S) { return StrToTime(S, GetFormatSettings()); }

TDateTime StrToDateTime(std::string_view S, const TFormatSettings& FS) {
  return ParseOrRaise(TryStrToDateTime, S, FS, RtlConsts::SInvalidDateTime);
}
TDateTime StrToDateTime(std::string_view S) { return StrToDateTime(S, GetFormatSettings()); }

} // namespace orvi
