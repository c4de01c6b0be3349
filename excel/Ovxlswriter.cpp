#include "excel/Ovxlsclasses.h"

namespace orvi {

void TWorkbook::SaveToStream(TStream&) {
  throw EOvXlsError("Writing xls workbooks is not implemented yet.");
}

} // namespace orvi
