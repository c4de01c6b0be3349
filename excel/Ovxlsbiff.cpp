#include "excel/Ovxlsbiff.h"

#include "platform/rtl/Strings.h"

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
  const std::u16string Units = UTF8ToUTF16(Utf8);
  Text.Units = static_cast<uint32_t>(Units.size());
  for (char16_t U : Units)
    if (U >= 0x100) Text.Wide = true;
  Text.Bytes.reserve(Units.size() * (Text.Wide ? 2 : 1));
  for (char16_t U : Units) {
    if (Text.Wide)
      PutU16(Text.Bytes, U);
    else
      PutU8(Text.Bytes, static_cast<uint8_t>(U));
  }
  return Text;
}

void PutString(std::string& Out, std::string_view Utf8, int LengthBytes, const char* What) {
  const TBiffText Text = EncodeText(Utf8);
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

std::string DecodeUnits(const uint8_t* Bytes, uint32_t Units, bool Wide) {
  std::string Text;
  TUtf8Appender Out(Text);
  Out.Append(Bytes, Units, Wide);
  Out.Finish();
  return Text;
}

void TUtf8Appender::Put(char32_t C) {
  if (C < 0x80) {
    FOut.push_back(static_cast<char>(C));
  } else if (C < 0x800) {
    FOut.push_back(static_cast<char>(0xC0 | (C >> 6)));
    FOut.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  } else if (C < 0x10000) {
    FOut.push_back(static_cast<char>(0xE0 | (C >> 12)));
    FOut.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    FOut.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  } else {
    FOut.push_back(static_cast<char>(0xF0 | (C >> 18)));
    FOut.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
    FOut.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    FOut.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  }
}

void TUtf8Appender::Append(const uint8_t* Bytes, size_t Units, bool Wide) {
  if (Units == 0) return;
  if (!Wide) {
    Finish();
    FOut.reserve(FOut.size() + Units * 2);
    size_t I = 0;
    while (I < Units) { // runs of ASCII go in at once
      size_t Run = I;
      while (Run < Units && Bytes[Run] < 0x80) ++Run;
      FOut.append(reinterpret_cast<const char*>(Bytes + I), Run - I);
      if (Run < Units) Put(Bytes[Run++]);
      I = Run;
    }
    return;
  }
  FOut.reserve(FOut.size() + Units * 3);
  for (size_t I = 0; I < Units; ++I) {
    const char16_t U = static_cast<char16_t>(Bytes[2 * I] | (Bytes[2 * I + 1] << 8));
    if (FHigh) {
      if (U >= 0xDC00 && U <= 0xDFFF) {
        Put(0x10000 + ((char32_t(FHigh) - 0xD800) << 10) + (U - 0xDC00));
        FHigh = 0;
        continue;
      }
      Put(0xFFFD);
      FHigh = 0;
    }
    if (U >= 0xD800 && U <= 0xDBFF)
      FHigh = U;
    else
      Put(U >= 0xDC00 && U <= 0xDFFF ? char32_t(0xFFFD) : char32_t(U));
  }
}

void TUtf8Appender::Finish() {
  if (FHigh) Put(0xFFFD);
  FHigh = 0;
}

std::string RecordName(uint16_t Id) {
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "0x%04X", Id);
  return std::string("record ") + Buffer;
}

void TBiffCursor::Fail(const std::string& Why) const {
  throw EOvXlsError("The workbook stream is damaged: " + RecordName(FId) + " " + Why + ".");
}

const uint8_t* TBiffCursor::Bytes(size_t Count) {
  if (Count > Remaining())
    Fail("ends after " + std::to_string(FBody.size()) + " bytes, before the data it announces");
  const auto* P = reinterpret_cast<const uint8_t*>(FBody.data()) + FPos;
  FPos += Count;
  return P;
}

uint8_t TBiffCursor::U8() { return *Bytes(1); }
uint16_t TBiffCursor::U16() {
  const uint8_t* P = Bytes(2);
  return static_cast<uint16_t>(P[0] | (P[1] << 8));
}
uint32_t TBiffCursor::U32() {
  const uint8_t* P = Bytes(4);
  return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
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
  const uint16_t Runs = (Flags & 0x08) ? U16() : 0;
  const uint32_t Phonetic = (Flags & 0x04) ? U32() : 0;
  const uint8_t* Chars = Bytes(static_cast<size_t>(Units) * (Wide ? 2 : 1));
  Skip(static_cast<size_t>(Runs) * 4);
  Skip(Phonetic);
  return DecodeUnits(Chars, Units, Wide);
}

} // namespace orvi::xls
