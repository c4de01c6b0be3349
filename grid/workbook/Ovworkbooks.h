// The workbook bridge's objects over the workbook package (excel/).
//
// TOvWorkbook owns the package's workbook and gives it its default content once, before
// the first sheet is added or it is saved. Sheets and cells are thin wrappers made on
// every request; they hold their workbook counted. The grid's side (a sheet from a grid
// range, a grid from a sheet) lives in OvGridExport.cpp and OvGridImport.cpp.
#pragma once

#include "grid/workbook/Ovworkbookintf.h"

#include <memory>

namespace orvi {

namespace xls {
class TWorkbook;
class TWorkSheet;
class TRowRecord;
class TCellRecord;
} // namespace xls

class TOvWorkbook : public TInterfacedObject, public IOvWorkbook {
  ORVI_CLASS(TOvWorkbook)
public:
  TOvWorkbook();
  ~TOvWorkbook() override;

  TInterfaceRef<IOvWorksheets> GetWorksheets() override;
  void SaveToStream(TStream& Stream) override;
  void SaveToExcel(const std::string& FileName) override;
  void LoadFromExcel(const std::string& FileName) override;
  uint16_t AddXFormat(const TOvXFormat& Format) override;

  // The record stream alone; a failed read leaves the workbook as it was.
  void LoadFromStream(TStream& Stream);
  // Fonts, XFs, styles and formats every workbook starts with; once.
  void InitWorkbook();
  xls::TWorkbook& Book() const { return *FBook; }
  // The pixel width of "0" in the first font: the unit of column widths.
  int32_t GetDigitWidth() const { return FDigitWidth; }
  // The index of a font record for Font / of an XF record for Format with that font;
  // equal records are shared.
  uint16_t AddFontRecord(const TFont& Font);
  uint16_t AddXF(const TOvXFormat& Format, uint16_t FontIndex);
  // A new sheet wrapper for the package's sheet.
  TInterfaceRef<IOvWorksheet> WrapSheet(xls::TWorkSheet* Sheet);

private:
  std::unique_ptr<xls::TWorkbook> FBook;
  int32_t FDigitWidth = 8;
  bool FInitialized = false;

  void MeasureDigitWidth();
  void TakeBook(std::unique_ptr<xls::TWorkbook> Book);
};

class TOvWorksheets : public TInterfacedObject, public IOvWorksheets {
  ORVI_CLASS(TOvWorksheets)
public:
  explicit TOvWorksheets(TOvWorkbook* Workbook);
  int32_t GetCount() override;
  TInterfaceRef<IOvWorksheet> Add(int32_t Index) override;
  void Delete(int32_t Index) override;
  TInterfaceRef<IOvWorksheet> GetItem(int32_t Index) override;

private:
  TInterfaceRef<IOvWorkbook> FWorkbookRef;
  TOvWorkbook* FWorkbook;
};

class TOvWorksheet : public TInterfacedObject, public IOvWorksheet {
  ORVI_CLASS(TOvWorksheet)
public:
  TOvWorksheet(TOvWorkbook* Workbook, xls::TWorkSheet* Sheet);

  TInterfaceRef<IOvCell> GetCell(int32_t Col, int32_t Row) override;
  int32_t GetSheetIndex() override;
  TInterfaceRef<IOvWorkbook> GetWorkbook() override { return FWorkbookRef; }
  std::string GetSheetName() override;
  int32_t GetColWidths(int32_t Col) override;
  int32_t GetRowHeights(int32_t Row) override;
  void SetColWidths(int32_t Col, int32_t Pixels) override;
  void SetRowHeights(int32_t Row, int32_t Pixels) override;
  void SetSheetName(const std::string& Name) override;
  TInterfaceRef<IOvCell> AddCell2(int32_t Col, int32_t Row, TOvCellType CellType,
                                  uint16_t StyleIndex) override;
  void AddCell(int32_t Col, int32_t Row, const Variant& Value, uint16_t StyleIndex) override;
  void AddCell(int32_t Col, int32_t Row, const Variant& Value) override {
    AddCell(Col, Row, Value, 0);
  }
  void MergeCell(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) override;
  void SetColHidden(int32_t Col, bool Hidden) override;
  void SetRowHidden(int32_t Row, bool Hidden) override;
  void FreezePanes(int32_t Cols, int32_t Rows, int32_t LeftCol, int32_t TopRow) override;
  void SetShowGridLines(bool Show) override;

  // The default column width in pixels.
  int32_t GetDefaultColWidth();
  xls::TWorkSheet& Sheet() const { return *FSheet; }
  TOvWorkbook& Workbook() const { return *FWorkbook; }
  // Puts Record at its position (replacing what was there) and widens the row record.
  void PutCell(std::unique_ptr<xls::TCellRecord> Record);
  // The row's record, made for a new cell or widened to include Col.
  xls::TRowRecord& RowFor(uint16_t Row, uint16_t Col);

private:
  TInterfaceRef<IOvWorkbook> FWorkbookRef;
  TOvWorkbook* FWorkbook;
  xls::TWorkSheet* FSheet;
};

class TOvCell : public TInterfacedObject, public IOvCell {
  ORVI_CLASS(TOvCell)
public:
  TOvCell(TOvWorksheet* Sheet, uint16_t Col, uint16_t Row);
  Variant GetValue() override;
  int32_t GetCol() override { return FCol; }
  int32_t GetRow() override { return FRow; }
  TInterfaceRef<IOvWorksheet> GetWorksheet() override { return FSheetRef; }
  void SetValue(const Variant& Value) override;

private:
  TInterfaceRef<IOvWorksheet> FSheetRef;
  TOvWorksheet* FSheet;
  uint16_t FCol, FRow;
};

class TOrviGridExcelHelper : public TInterfacedObject, public IOvGridExcelHelper {
  ORVI_CLASS(TOrviGridExcelHelper)
public:
  TOrviGridExcelHelper();
  int32_t GetSheetCount() override;
  void SaveToFile(const std::string& FileName) override;
  void LoadFromFile(const std::string& FileName) override;
  void SaveToStream(TStream& Stream) override;
  void LoadFromStream(TStream& Stream) override;
  void AddSheet(const std::string& Name, TQdCustomGrid* Grid, const TRect& Range, int32_t FirstCol,
                int32_t FirstRow, bool GridLine, TColor FixedColColor,
                TColor FixedRowColor) override;
  void AddSheet(const std::string& Name, TQdCustomGrid* Grid, bool GridLine) override;
  void ReadSheet(TQdCustomGrid* Grid, int32_t SheetIndex) override;
  void ReadSheet(TQdCustomGrid* Grid, const std::string& SheetName) override;
  int32_t FindSheet(const std::string& SheetName) override;

  TOvWorkbook& Workbook() const { return *FWorkbook; }

private:
  TInterfaceRef<IOvWorkbook> FWorkbookRef;
  TOvWorkbook* FWorkbook;
};

// The grid range as a sheet of Workbook (OvGridExport.cpp).
struct TOvExportOptions {
  TRect Range;
  int32_t FirstCol = 0, FirstRow = 0;
  bool GridLine = false;
  TColor FixedColColor = clNone, FixedRowColor = clNone;
};
void ExportGridSheet(TOvWorkbook& Workbook, const std::string& Name, TQdCustomGrid& Grid,
                     const TOvExportOptions& Options);
// The sheet into the grid (OvGridImport.cpp).
void ImportGridSheet(TOvWorkbook& Workbook, xls::TWorkSheet& Sheet, TQdCustomGrid& Grid);

} // namespace orvi
