// Helpers of the native file tests: bytes as hex text and back.
#pragma once

#include "grid/file/Qdgridrecords.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi::test {

// "09 08 10 00" style; blanks are optional in input.
std::string Hex(const uint8_t* Data, size_t Count);
std::string Hex(const std::vector<uint8_t>& Data);
std::string Hex(TMemoryStream& Stream);
std::vector<uint8_t> Bytes(const std::string& HexText);
// A memory stream holding the given bytes, positioned at 0.
void Fill(TMemoryStream& Stream, const std::vector<uint8_t>& Data);
std::vector<uint8_t> Contents(TMemoryStream& Stream);
// Every record of a saved file, terminator included.
std::vector<std::unique_ptr<TQdDataRecord>> ReadAll(TMemoryStream& Stream);
// The records with the given identifier.
std::vector<TQdDataRecord*> OfKind(const std::vector<std::unique_ptr<TQdDataRecord>>& Records,
                                   uint16_t Id);

} // namespace orvi::test
