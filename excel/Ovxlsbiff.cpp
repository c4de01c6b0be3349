/*
 * Converts text and numbers to the little-endian bytes of BIFF8 records and back. EncodeText picks
 * the narrowest form for a text, and PutString writes it behind its length and flag byte.
 * TBiffCursor::String reads that layout, and DecodeUnits returns it to UTF-8. Failures raise
 * EOvXlsError.
 */
#include "excel/Ovxlsbiff.h"

#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvi::xls {

void PutDouble(std::string& Out, double V) {
  uint64_t Bits;
  std::memcpy(&Bits, &V, 8);
  PutU32(Out, static_cast<uint32_t>(Bits));
  PutU32(Out, static_cast<uint32_t>(Bits >> 32));
}

TBiffText EncodeText(std::string_view Utf8) {
  TBiffText Text;
  std::u16string Units;
  EncodeText(Utf8, Text, Units);
  return Text;
}

void EncodeText(std::string_view Utf8, TBiffText& Text, std::u16string& Units) {
  UTF8ToUTF16(Utf8, Units);
  Text.Units = static_cast<uint32_t>(Units.size());
  // One unit from 0x100 up widens the whole text: "é" is the single byte E9, while "é你" takes
  // four, E9 00 60 4F.
  Text.Wide = std::any_of(Units.begin(), Units.end(), [](char16_t U) { return U >= 0x100; });
  Text.Bytes.resize(Units.size() * (Text.Wide ? 2 : 1));
  char* P = Text.Bytes.data();
  for (char16_t U : Units) {
    *P++ = static_cast<char>(U & 0xFF);
    if (Text.Wide) *P++ = static_cast<char>(U >> 8);
  }
}

void PutString(std::string& Out, std::string_view Utf8, int LengthBytes, const char* What) {
  const TBiffText Text = EncodeText(Utf8);
  // Counts UTF-16 units, so a character outside the basic plane takes two. The check precedes the
  // first write and leaves Out unchanged on failure. "Hi" with a one-byte length gives 02 00 48
  // 69.
  const uint32_t Limit = LengthBytes == 1 ? 255 : 32767;
  if (Text.Units > Limit)
    throw EOvXlsError(std::string(What) + " is longer than " + std::to_string(Limit) +
                      " characters, more than an xls file can hold: \"" +
                      std::string(Utf8.substr(0, 40)) + "...\"");
  if (LengthBytes == 1)
    PutU8(Out, static_cast<uint8_t>(Text.Units));
  else
    PutU16(Out, static_cast<uint16_t>(Text.Units));
  PutU8(Out, Text.Wide ? 1 : 0);
  Out += Text.Bytes;
}

// Does no bounds check: the caller must provide Units bytes, or twice that when Wide.
std::string DecodeUnits(const uint8_t* Bytes, uint32_t Units, bool Wide) {
  std::u16string Text(Units, u'\0');
  for (uint32_t I = 0; I < Units; ++I)
    Text[I] = Wide ? static_cast<char16_t>(Bytes[2 * I] | (Bytes[2 * I + 1] << 8))
                   : static_cast<char16_t>(Bytes[I]);
  return UTF16ToUTF8(Text);
}

std::string RecordName(uint16_t Id) {
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "0x%04X", Id);
  return std::string("record ") + Buffer;
}

void TBiffCursor::Fail(const std::string& Why) const {
  throw EOvXlsError("The workbook stream is damaged: " + RecordName(FId) + " " + Why + ".");
}

void TBiffCursor::FailPastEnd() const {
  Fail("ends after " + std::to_string(FBody.size()) + " bytes, before the data it announces");
}

double TBiffCursor::Double() {
  const uint8_t* P = Bytes(8);
  double V;
  std::memcpy(&V, P, 8);
  return V;
}

std::string TBiffCursor::String(int LengthBytes) {
  const uint32_t Units = LengthBytes == 1 ? U8() : U16();
  const uint8_t Flags = U8();
  const bool Wide = Flags & 0x01;
  // Both sizes stand before the characters but their data comes after, so they are read now and
  // skipped at the end. Skipping also checks that the data is really there and leaves the cursor
  // behind the string.
  const uint16_t Runs = (Flags & 0x08) ? U16() : 0;
  const uint32_t Phonetic = (Flags & 0x04) ? U32() : 0;
  const uint8_t* Chars = Bytes(static_cast<size_t>(Units) * (Wide ? 2 : 1));
  Skip(static_cast<size_t>(Runs) * 4);
  Skip(Phonetic);
  return DecodeUnits(Chars, Units, Wide);
}

} // namespace orvi::xls
