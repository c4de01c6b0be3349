// Helpers of the native file tests: bytes as hex text and back.
#pragma once

#include "grid/file/Qdgridrecords.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {
class TQdCustomGrid;
}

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
// The message of the Exception that Action raises, or "no error".
std::string ErrorOf(const std::function<void()>& Action);
// The grid saved with its fixed cells: what the file carries of it.
std::vector<uint8_t> Snapshot(TQdCustomGrid& Grid);
// A file of one sheet whose records are given as hex text; the sheet's records start at
// offset 44 when GlobalRecords is empty.
std::vector<uint8_t> SheetFile(const std::string& SheetRecords,
                               const std::string& GlobalRecords = "");

} // namespace orvi::test
