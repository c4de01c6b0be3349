// UTF-8 text helpers: UTF-16 and ANSI code page conversion, case and trimming.
// Strings are UTF-8 std::string everywhere; UTF-16 only where a file format asks.
#pragma once

#include <string>
#include <string_view>

namespace orvi {

// The code page of "ANSI" text in the file formats; 936 (GBK) unless the application
// changes it.
int GetAnsiCodePage();
void SetAnsiCodePage(int CodePage);

// Invalid UTF-8 input becomes U+FFFD; unpaired surrogates likewise.
std::u16string UTF8ToUTF16(std::string_view Text);
// The same into Out (replacing its content), reusing Out's storage.
void UTF8ToUTF16(std::string_view Text, std::u16string& Out);
// Whether Text is well-formed UTF-8, that is, whether the conversion to UTF-16 and back
// gives it unchanged. Short ASCII texts (most cell texts) are checked without a call.
bool IsValidUTF8From(std::string_view Text, size_t Pos);
inline bool IsValidUTF8(std::string_view Text) {
  if (Text.size() > 16) return IsValidUTF8From(Text, 0);
  for (size_t I = 0; I < Text.size(); ++I)
    if (static_cast<unsigned char>(Text[I]) >= 0x80) return IsValidUTF8From(Text, I);
  return true;
}
// Text with every malformed sequence replaced by U+FFFD, by the rule of UTF8ToUTF16, so
// the result is what a round trip through UTF-16 gives.
std::string ValidUTF8(std::string_view Text);
std::string UTF16ToUTF8(std::u16string_view Text);
// The same into Out (replacing its content), reusing Out's storage.
void UTF16ToUTF8(std::u16string_view Text, std::string& Out);
// Conversion to and from the ANSI code page (the setting above unless one is given).
// Characters the code page cannot hold become '?'; undecodable bytes become U+FFFD.
std::string UTF8ToAnsi(std::string_view Text, int CodePage = 0);
std::string AnsiToUTF8(std::string_view Text, int CodePage = 0);

// Case mapping and comparison of ASCII letters; other characters compare by code point.
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
int CompareStr(std::string_view A, std::string_view B);
int CompareText(std::string_view A, std::string_view B);
bool SameText(std::string_view A, std::string_view B);

// Removes blanks and control characters (code <= 32) from the ends.
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

// The line break of text exchanged with the user and written to text files.
inline constexpr const char* sLineBreak = "\r\n";

} // namespace orvi
