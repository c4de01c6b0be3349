// Helpers of the native file tests: bytes as hex text and back.
#pragma once

#include "platform/rtl/Streams.h"

#include <cstdint>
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

} // namespace orvi::test
