// The grid's workbook commands and its workbook image on the clipboard.
//
// Load: read the whole file -> find the sheet (else raise, grid untouched) -> ClearAll
//       -> ReadSheet. Save: AddSheet (client range) -> the compound file beside the old
//       one, renamed over it.
// Copy: the grid's copy asks ExcelClipboardImage for the range as a one-sheet workbook
//       ("OrviGrid", the range at column 0, row 0), built in memory; a range past the
//       format's limits gives no image and the copy stays text.
// The hooks are installed when this library is loaded (a static registrar) and again by
// InstallWorkbookClipboard, for a program that wants to say so.
#include "grid/workbook/GridWorkbook.h"

#include "excel/Ovxlsrecords.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/system/StructuredStorage.h"

namespace orvi {

void TQdCustomGrid::LoadFromExcel(const std::string& FileName, int32_t SheetIndex) {
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  Helper->LoadFromFile(FileName);
  if (SheetIndex < 0 || SheetIndex >= Helper->GetSheetCount())
    throw EOvWorkbookError(
        Format(GridConsts::ErrXlsSheetIndex, SheetIndex, Helper->GetSheetCount()));
  ClearAll();
  Helper->ReadSheet(this, SheetIndex);
}

void TQdCustomGrid::LoadFromExcel(const std::string& FileName, const std::string& SheetName) {
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  Helper->LoadFromFile(FileName);
  int32_t Index = Helper->FindSheet(SheetName);
  if (Index < 0) throw EOvWorkbookError(Format(GridConsts::ErrXlsSheetName, SheetName));
  ClearAll();
  Helper->ReadSheet(this, Index);
}

void TQdCustomGrid::SaveToExcel(const std::string& FileName, const std::string& SheetName) {
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  Helper->AddSheet(SheetName, this, false);
  Helper->SaveToFile(FileName);
}

std::string WorkbookClipboardImage(TQdCustomGrid& Grid, const TRect& Range) {
  if (Range.Right - Range.Left >= xls::XlsMaxCols || Range.Bottom - Range.Top >= xls::XlsMaxRows)
    return {};
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  TStringStream Records;
  try {
    Helper->AddSheet("OrviGrid", &Grid, Range, 0, 0, false, clNone, clNone);
    Helper->SaveToStream(Records);
  } catch (xls::EOvXlsError&) {
    return {}; // more formats than a workbook holds: the text alone
  }
  return WriteCompoundDocument({{"Workbook", Records.DataString()}});
}

void InstallWorkbookClipboard() {
  TQdCustomGrid::ExcelClipboardImage = WorkbookClipboardImage;
  TQdCustomGrid::ExcelClipboardPaste = PasteWorkbookClipboard;
}

namespace {
[[maybe_unused]] const bool Installed = (InstallWorkbookClipboard(), true);
} // namespace

} // namespace orvi
