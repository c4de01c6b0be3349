// The workbook package as the bridge's sources see it.
//
// The package's cell list and the grid model's share the name TCells, and a source of
// the bridge needs both. Here the package's is seen as TOvxlsCells, and its members are
// reached only through the functions below, which OvxlsPackage.cpp implements with the
// package's own name. Once the package names its list apart, this header is its plain
// include.
#pragma once

#define TCells TOvxlsCells
#include "excel/Ovxlsclasses.h"
#undef TCells

#include <cstdint>
#include <functional>
#include <memory>

namespace orvi {

// The cell record at (Col, Row) of Sheet, or nullptr.
TCellRecord* XlsGetCell(TWorkSheet& Sheet, uint16_t Col, uint16_t Row);
// Puts Record at its position, replacing the record there.
void XlsAddCell(TWorkSheet& Sheet, std::unique_ptr<TCellRecord> Record);
// Every cell record, row by row and left to right.
void XlsForEachCell(TWorkSheet& Sheet, const std::function<void(TCellRecord&)>& Visit);

} // namespace orvi
