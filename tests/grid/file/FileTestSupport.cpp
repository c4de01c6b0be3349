/*
 * Turns hex text into file bytes and grids back into bytes, so that tests can compare whole files.
 * SheetFile wraps records in a minimal workbook through Bytes, and Fill puts the result into a
 * stream ready to load. In the other direction Snapshot saves a grid and returns the stream's
 * Contents, while ReadAll parses a stream into records that OfKind filters. The pointers from
 * OfKind belong to the vector given to it and die with it.
 */
#include "FileTestSupport.h"

#include "grid/control/Vkgrid.h"
#include "platform/rtl/Exceptions.h"

#include <cctype>
#include <cstdio>

namespace orvi::test {

std::string Hex(const uint8_t* Data, size_t Count) {
  std::string S;
  char Buf[4];
  for (size_t I = 0; I < Count; ++I) {
    std::snprintf(Buf, sizeof Buf, "%02X", Data[I]);
    if (I) S += ' ';
    S += Buf;
  }
  return S;
}

std::string Hex(const std::vector<uint8_t>& Data) { return Hex(Data.data(), Data.size()); }

std::string Hex(TMemoryStream& Stream) {
  return Hex(Stream.Memory(), static_cast<size_t>(Stream.GetSize()));
}

std::vector<uint8_t> Bytes(const std::string& HexText) {
  std::vector<uint8_t> Out;
  std::string Digits;
  for (char C : HexText)
    if (std::isxdigit(static_cast<unsigned char>(C))) Digits += C;
  // Digits pair up across blanks and a last odd digit is dropped: "0A 0" gives the single byte 0A.
  for (size_t I = 0; I + 1 < Digits.size(); I += 2)
    Out.push_back(static_cast<uint8_t>(std::stoi(Digits.substr(I, 2), nullptr, 16)));
  return Out;
}

void Fill(TMemoryStream& Stream, const std::vector<uint8_t>& Data) {
  Stream.Clear();
  // An empty vector may have a null data pointer, so nothing is written for it.
  if (!Data.empty()) Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  Stream.SetPosition(0);
}

std::vector<uint8_t> Contents(TMemoryStream& Stream) {
  return std::vector<uint8_t>(Stream.Memory(), Stream.Memory() + Stream.GetSize());
}

std::vector<std::unique_ptr<TQdDataRecord>> ReadAll(TMemoryStream& Stream) {
  Stream.SetPosition(0);
  TQdReader Reader(Stream);
  std::vector<std::unique_ptr<TQdDataRecord>> Records;
  while (auto Record = Reader.ReadRecord("")) Records.push_back(std::move(Record));
  return Records;
}

std::vector<TQdDataRecord*> OfKind(const std::vector<std::unique_ptr<TQdDataRecord>>& Records,
                                   uint16_t Id) {
  std::vector<TQdDataRecord*> Found;
  for (const auto& R : Records)
    if (R->GetId() == Id) Found.push_back(R.get());
  return Found;
}

// Whatever is not derived from Exception passes through to the test.
std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& E) {
    return E.Message();
  }
  return "no error";
}

std::vector<uint8_t> Snapshot(TQdCustomGrid& Grid) {
  TMemoryStream Stream;
  Grid.SaveToStream(Stream, true);
  return Contents(Stream);
}

std::vector<uint8_t> SheetFile(const std::string& SheetRecords, const std::string& GlobalRecords) {
  // Completes each BOF payload to 16 bytes. The first BOF fills 0 to 19, the globals' EOF 20 to 23
  // and the sheet's BOF 24 to 43; global records push the later ones back by their length.
  std::string Zeros12 = "00 00 00 00 00 00 00 00 00 00 00 00";
  return Bytes("09 08 10 00 00 06 05 00 " + Zeros12 + " " + GlobalRecords +
               " 0A 00 00 00 09 08 10 00 00 06 10 00 " + Zeros12 + " " + SheetRecords +
               " 0A 00 00 00 00 00 00 00");
}

} // namespace orvi::test
