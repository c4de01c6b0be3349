/*
 * Converts text between UTF-8, UTF-16 and code pages, and compares, trims and changes the case of
 * byte strings. The Unicode routines share one decoder and one encoder, so malformed input is
 * judged alike and becomes U+FFFD. Code page conversions first resolve page 0 to a process-wide
 * default, then run through iconv with a substitute for what it cannot convert. Case and
 * comparison work on ASCII letters only and need no locale.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace orvi {

namespace {
// Atomic because it may be set while other threads convert; each conversion loads it at most once.
std::atomic<int> AnsiCodePage{936};
constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at Pos and advances Pos; malformed input yields U+FFFD.
char32_t DecodeUTF8(std::string_view S, size_t& Pos) {
  auto Byte = [&](size_t I) { return static_cast<unsigned char>(S[I]); };
  // Pos must be inside S. At least this byte is consumed, so callers' loops always advance. E4 B8
  // AD, for example, starts with 4, becomes 0x138 and ends as U+4E2D.
  unsigned char Lead = Byte(Pos++);
  if (Lead < 0x80) return Lead;
  int Extra;
  char32_t Code;
  if ((Lead & 0xE0) == 0xC0) { Extra = 1; Code = Lead & 0x1F; }
  else if ((Lead & 0xF0) == 0xE0) { Extra = 2; Code = Lead & 0x0F; }
  else if ((Lead & 0xF8) == 0xF0) { Extra = 3; Code = Lead & 0x07; }
  else return Replacement;
  for (int I = 0; I < Extra; ++I) {
    // The byte that breaks the sequence is not consumed, so it is decoded next: E4 41 gives U+FFFD
    // and then 'A'.
    if (Pos >= S.size() || (Byte(Pos) & 0xC0) != 0x80) return Replacement;
    Code = (Code << 6) | (Byte(Pos++) & 0x3F);
  }
  // Smallest code that needs each count of extra bytes. It rejects overlong forms: C0 80 decodes
  // to 0, below 0x80. Surrogates and codes above U+10FFFF are refused too.
  static constexpr char32_t Minimum[] = {0, 0x80, 0x800, 0x10000};
  if (Code < Minimum[Extra] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    return Replacement;
  return Code;
}

// Writes C's one to four bytes at P and returns the end.
char* PutUTF8(char32_t C, char* P) {
  // P is not checked for room; callers size their buffer for the worst case beforehand.
  if (C < 0x80) {
    *P++ = static_cast<char>(C);
  } else if (C < 0x800) {
    *P++ = static_cast<char>(0xC0 | (C >> 6));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    *P++ = static_cast<char>(0xE0 | (C >> 12));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  } else {
    *P++ = static_cast<char>(0xF0 | (C >> 18));
    *P++ = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  }
  return P;
}


std::string CodePageName(int CodePage) {
  if (CodePage == 65001) return "UTF-8";
  if (CodePage == 936) return "GBK";
  return "CP" + std::to_string(CodePage);
}

// Runs iconv over Input; a character that cannot be converted is replaced by Substitute
// (already in the target encoding) and the input byte or character skipped.
std::string Convert(std::string_view Input, const std::string& From, const std::string& To,
                    std::string_view Substitute, int CodePage, bool FromUTF8) {
  iconv_t Handle = iconv_open(To.c_str(), From.c_str());
  if (Handle == reinterpret_cast<iconv_t>(-1))
    throw EConvertError(FormatMessage(RtlConsts::SInvalidCharsetConversion, CodePage));
  std::string Out;
  Out.reserve(Input.size() * 2);
  char* InPtr = const_cast<char*>(Input.data());
  size_t InLeft = Input.size();
  char Buffer[256];
  while (InLeft > 0) {
    char* OutPtr = Buffer;
    size_t OutLeft = sizeof Buffer;
    size_t Rc = iconv(Handle, &InPtr, &InLeft, &OutPtr, &OutLeft);
    // Output made before a stop is kept whatever the reason for it.
    Out.append(Buffer, OutPtr - Buffer);
    if (Rc != static_cast<size_t>(-1)) break;
    // A full Buffer is no error: iconv has advanced InPtr and InLeft, so the next round resumes
    // there.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one character (UTF-8 input) or one byte (ANSI input).
    Out += Substitute;
    size_t Skip = 1;
    // Skipping a whole UTF-8 character yields one substitute, not one per byte: an emoji with no
    // place in the page skips four bytes and leaves a single "?". The decoder stays within InLeft,
    // so the subtraction cannot wrap.
    if (FromUTF8) {
      size_t Pos = 0;
      DecodeUTF8(std::string_view(InPtr, InLeft), Pos);
      Skip = Pos;
    }
    InPtr += Skip;
    InLeft -= Skip;
  }
  iconv(Handle, nullptr, nullptr, nullptr, nullptr);
  iconv_close(Handle);
  return Out;
}

int Resolve(int CodePage) { return CodePage == 0 ? AnsiCodePage.load() : CodePage; }
} // namespace

int GetAnsiCodePage() { return AnsiCodePage.load(); }
// The number is not checked here; a page iconv does not know raises EConvertError only at
// conversion.
void SetAnsiCodePage(int CodePage) { AnsiCodePage.store(CodePage); }

std::u16string UTF8ToUTF16(std::string_view Text) {
  std::u16string Out;
  UTF8ToUTF16(Text, Out);
  return Out;
}

void UTF8ToUTF16(std::string_view Text, std::u16string& Out) {
  Out.clear();
  // Enough for any input: a four-byte character makes two units, and everything else makes one
  // unit from at least one byte.
  Out.reserve(Text.size());
  size_t Pos = 0;
  while (Pos < Text.size()) {
    char32_t C = DecodeUTF8(Text, Pos);
    if (C >= 0x10000) {
      // U+1F600 leaves 0xF600; its upper ten bits 0x3D give D83D and its lower ten bits 0x200 give
      // DE00.
      C -= 0x10000;
      Out += static_cast<char16_t>(0xD800 + (C >> 10));
      Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
    } else {
      Out += static_cast<char16_t>(C);
    }
  }
}

// Pos must stand at the start of a character, or the rest of a valid one counts as malformed. A
// Pos at or past the end gives true.
bool IsValidUTF8From(std::string_view Text, size_t Pos) {
  while (Pos < Text.size()) {
    // Eight ASCII bytes at a time: most text never leaves this loop.
    uint64_t Eight;
    if (Text.size() - Pos >= sizeof Eight) {
      // memcpy reads the eight bytes at any alignment. The mask tests their top bits, all clear
      // only in pure ASCII.
      std::memcpy(&Eight, Text.data() + Pos, sizeof Eight);
      if ((Eight & 0x8080808080808080u) == 0) {
        Pos += sizeof Eight;
        continue;
      }
    }
    if (static_cast<unsigned char>(Text[Pos]) < 0x80) {
      ++Pos;
      continue;
    }
    const size_t Start = Pos;
    // A replacement that was not spelled out as U+FFFD marks a malformed sequence.
    if (DecodeUTF8(Text, Pos) == Replacement && Text.substr(Start, Pos - Start) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

std::string ValidUTF8(std::string_view Text) {
  if (IsValidUTF8(Text)) return std::string(Text);
  std::string Out(Text.size() * 3, '\0'); // a malformed byte makes at most three
  char* P = Out.data();
  // Valid sequences are written back byte for byte; only malformed ones change length.
  for (size_t Pos = 0; Pos < Text.size();) P = PutUTF8(DecodeUTF8(Text, Pos), P);
  Out.resize(static_cast<size_t>(P - Out.data()));
  return Out;
}

std::string UTF16ToUTF8(std::u16string_view Text) {
  std::string Out;
  UTF16ToUTF8(Text, Out);
  return Out;
}

void UTF16ToUTF8(std::u16string_view Text, std::string& Out) {
  // A code unit makes at most three bytes (a surrogate pair four for its two units).
  Out.resize(Text.size() * 3);
  char* P = Out.data();
  for (size_t I = 0; I < Text.size(); ++I) {
    char32_t C = Text[I];
    // Both halves must be present. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and the
    // extra step skips the second half.
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 &&
        Text[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      // A lone half is replaced by itself; the unit after it is still read on its own.
      C = Replacement;
    }
    P = PutUTF8(C, P);
  }
  Out.resize(static_cast<size_t>(P - Out.data()));
}

std::string UTF8ToAnsi(std::string_view Text, int CodePage) {
  int Page = Resolve(CodePage);
  // A UTF-8 target copies the bytes unchanged, malformed ones included.
  if (Page == 65001) return std::string(Text);
  return Convert(Text, "UTF-8", CodePageName(Page), "?", Page, true);
}

std::string AnsiToUTF8(std::string_view Text, int CodePage) {
  int Page = Resolve(CodePage);
  if (Page == 65001) return std::string(Text);
  // The substitute is U+FFFD spelled in UTF-8, put in for each input byte skipped.
  return Convert(Text, CodePageName(Page), "UTF-8", "\xEF\xBF\xBD", Page, false);
}

// Bytes from 0x80 up stay as they are, so UTF-8 sequences survive.
std::string UpperCase(std::string_view S) {
  std::string R(S);
  for (char& C : R)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
  return R;
}

std::string LowerCase(std::string_view S) {
  std::string R(S);
  for (char& C : R)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  return R;
}

int CompareStr(std::string_view A, std::string_view B) {
  // Bytes compare as unsigned, so valid UTF-8 sorts by code point.
  int C = A.compare(B);
  return C < 0 ? -1 : (C > 0 ? 1 : 0);
}

int CompareText(std::string_view A, std::string_view B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    unsigned char X = static_cast<unsigned char>(A[I]);
    unsigned char Y = static_cast<unsigned char>(B[I]);
    // Folding goes to upper case, which decides where signs between the cases sort: '_' (95) comes
    // after 'B' (66), so "a_" follows "ab".
    if (X >= 'a' && X <= 'z') X -= 32;
    if (Y >= 'a' && Y <= 'z') Y -= 32;
    if (X != Y) return X < Y ? -1 : 1;
  }
  // With an equal common part the shorter text comes first: "ab" before "ABC".
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

bool SameText(std::string_view A, std::string_view B) {
  // Folding never changes a length, so unequal sizes settle it without a scan.
  return A.size() == B.size() && CompareText(A, B) == 0;
}

std::string TrimLeft(std::string_view S) {
  // Everything up to the space counts as blank, including tabs, line breaks and zero bytes. The
  // unsigned cast keeps bytes from 0x80 up from looking negative and being cut off.
  size_t I = 0;
  while (I < S.size() && static_cast<unsigned char>(S[I]) <= 32) ++I;
  return std::string(S.substr(I));
}

std::string TrimRight(std::string_view S) {
  size_t N = S.size();
  while (N > 0 && static_cast<unsigned char>(S[N - 1]) <= 32) --N;
  return std::string(S.substr(0, N));
}

std::string Trim(std::string_view S) { return TrimRight(TrimLeft(S)); }

} // namespace orvi
