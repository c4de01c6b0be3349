// The package's cell list under its own name (see OvxlsPackage.h): no grid header here.
#include "excel/Ovxlsclasses.h"

namespace orvi {

TCellRecord* XlsGetCell(TWorkSheet& Sheet, uint16_t Col, uint16_t Row) {
  return Sheet.GetCells().GetCell(Col, Row);
}

void XlsAddCell(TWorkSheet& Sheet, std::unique_ptr<TCellRecord> Record) {
  Sheet.GetCells().Add(std::move(Record));
}

void XlsForEachCell(TWorkSheet& Sheet, const std::function<void(TCellRecord&)>& Visit) {
  Sheet.GetCells().ForEach(Visit);
}

} // namespace orvi
