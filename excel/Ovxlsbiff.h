// Little-endian building and checked reading of record bodies, and BIFF8's string
// forms (a length, a flag byte, then Latin-1 bytes or UTF-16 units), shared by the
// records and the stream code.
#pragma once

#include "excel/Ovxlsrecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvi::xls {

inline void PutU8(std::string& Out, uint8_t V) { Out.push_back(static_cast<char>(V)); }
inline void PutU16(std::string& Out, uint16_t V) {
  Out.push_back(static_cast<char>(V & 0xFF));
  Out.push_back(static_cast<char>(V >> 8));
}
inline void PutU32(std::string& Out, uint32_t V) {
  PutU16(Out, static_cast<uint16_t>(V & 0xFFFF));
  PutU16(Out, static_cast<uint16_t>(V >> 16));
}
void PutDouble(std::string& Out, double V);

// Text as BIFF8 stores it: compressed (one byte a unit) when every UTF-16 unit is below
// 0x100, else UTF-16LE. Units is the number of UTF-16 units.
struct TBiffText {
  std::string Bytes;
  uint32_t Units = 0;
  bool Wide = false;
};
TBiffText EncodeText(std::string_view Utf8);
// The same into Text, its room reused; Units is room for the UTF-16 form, reused too.
void EncodeText(std::string_view Utf8, TBiffText& Text, std::u16string& Units);
// A length of LengthBytes (1 or 2) bytes, the flag byte and the characters; EOvXlsError
// (naming What) when the text has more units than the length can count.
void PutString(std::string& Out, std::string_view Utf8, int LengthBytes, const char* What);
// Units of compressed or UTF-16LE bytes back to UTF-8.
std::string DecodeUnits(const uint8_t* Bytes, uint32_t Units, bool Wide);

// Reads a body; every read past its end raises EOvXlsError naming the record. The reads
// are inline: a sheet's cells take several each.
class TBiffCursor {
public:
  TBiffCursor(std::string_view Body, uint16_t Id) : FBody(Body), FId(Id) {}
  uint8_t U8() { return *Bytes(1); }
  uint16_t U16() {
    const uint8_t* P = Bytes(2);
    return static_cast<uint16_t>(P[0] | (P[1] << 8));
  }
  uint32_t U32() {
    const uint8_t* P = Bytes(4);
    return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
  }
  double Double();
  const uint8_t* Bytes(size_t Count) {
    if (Count > Remaining()) FailPastEnd();
    const auto* P = reinterpret_cast<const uint8_t*>(FBody.data()) + FPos;
    FPos += Count;
    return P;
  }
  void Skip(size_t Count) { Bytes(Count); }
  // A string with a LengthBytes length and a flag byte, whole inside this body (rich
  // text runs and phonetic data are skipped).
  std::string String(int LengthBytes);
  size_t Remaining() const { return FBody.size() - FPos; }
  size_t Position() const { return FPos; }
  [[noreturn]] void Fail(const std::string& Why) const;

private:
  [[noreturn]] void FailPastEnd() const;
  std::string_view FBody;
  size_t FPos = 0;
  uint16_t FId;
};

// "record 0x00FC" for messages.
std::string RecordName(uint16_t Id);

} // namespace orvi::xls
