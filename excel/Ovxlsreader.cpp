#include "excel/Ovxlsclasses.h"

namespace orvi {

void TWorkbook::LoadFromStream(TStream&) {
  throw EOvXlsError("Reading xls workbooks is not implemented yet.");
}

} // namespace orvi
