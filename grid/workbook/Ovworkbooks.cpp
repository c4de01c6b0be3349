// The bridge's workbook, sheets, cells and helper over the package's records.
//
// Invariants: the default content goes in once, before the first sheet or the first
// save; a loaded workbook brings its own and gets none. A load reads into a workbook of
// its own and takes it only when the whole file was read. Positions are checked against
// the format's reach (256 columns, 65,536 rows) before a record is made.
#include "grid/workbook/Ovworkbooks.h"
#include "excel/Ovxlsclasses.h"

#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Strings.h"
#include "platform/system/StructuredStorage.h"

#include <algorithm>
#include <array>

namespace orvi {

// Wraps one xls::TWorkbook, owned by TOvWorkbook, in counted objects for the sheet list, a sheet
// and a cell. These wrappers hold no cell data: each reads and writes the package's records
// directly, so two wrappers of one sheet see the same state. New cells go through PutCell, which
// stores the record and then has RowFor keep the row's column span in step. Row sizes convert
// between pixels and twips by the screen's resolution, column sizes by the digit width, which is
// measured again whenever the book changes. The helper owns one workbook and passes whole grids on
// to ExportGridSheet and ImportGridSheet.
ORVI_IMPLEMENT_CLASS(TOvWorkbook, TInterfacedObject)
ORVI_IMPLEMENT_CLASS(TOvWorksheets, TInterfacedObject)
ORVI_IMPLEMENT_CLASS(TOvWorksheet, TInterfacedObject)
ORVI_IMPLEMENT_CLASS(TOvCell, TInterfacedObject)
ORVI_IMPLEMENT_CLASS(TOrviGridExcelHelper, TInterfacedObject)

namespace {

// Saving and loading must use the same stream name inside the compound file.
constexpr const char* WorkbookStream = "Workbook";
// At 96 pixels an inch, one pixel is 15 twips.
constexpr int32_t TwipsPerInch = 1440;
// Both limits are inclusive. They also keep the casts to uint16_t that follow CheckPosition from
// losing bits.
constexpr int32_t MaxSheetCol = 255;
constexpr int32_t MaxSheetRow = 65535;
// The height a row record made for a new cell starts with.
constexpr uint16_t NewRowHeight = 460;
// The height of a row without a record (the format's default of 12.75 points).
constexpr uint16_t DefaultRowTwips = 255;
// Keeps a height within 15 bits. At 96 pixels an inch it is reached between 2184 and 2185 pixels.
constexpr uint16_t MaxRowTwips = 0x7FFF;

// --- the default content ---

struct TDefaultFont {
  // In twips, a twentieth of a point: 240 is 12 points, 180 is 9.
  uint16_t Height;
};
// The records are added in this order. The first one matters beyond its looks, since
// MeasureDigitWidth takes the unit of all column widths from it.
constexpr TDefaultFont DefaultFonts[] = {{240}, {240}, {240}, {240}, {240}, {180}};
constexpr const char* DefaultFontName = "宋体";
// Lies outside the palette: the import reads a font colour index of 64 or more as clWindowText.
constexpr uint16_t SystemTextColor = 32767;
constexpr uint8_t GB2312Charset = 134;

using TXFPayload = std::array<uint8_t, 20>;
constexpr TXFPayload XFNormal = {0x00, 0x00, 0x00, 0x00, 0xf5, 0xff, 0x10, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x20};
// Font and Format fill only the low byte of their two-byte fields, so neither can exceed 255 here.
constexpr TXFPayload XFStyle(uint8_t Font, uint8_t Format, uint8_t Used) {
  return {Font, 0x00, Format, 0x00, 0xf5, 0xff, 0x10, 0x00, 0x00, Used,
          0x00, 0x00, 0x00,   0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x20};
}
constexpr TXFPayload XFCell = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x20};
// A record's position here is the XF index that cells and styles refer to, so entries must not be
// moved or inserted. XFCell, for instance, follows XFNormal and fourteen style entries and so has
// index 15.
const std::array<TXFPayload, 21>& DefaultXFs() {
  static const std::array<TXFPayload, 21> XFs = {
      XFNormal,
      XFStyle(1, 0, 0xf4),
      XFStyle(1, 0, 0xf4),
      XFStyle(2, 0, 0xf4),
      XFStyle(2, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFStyle(0, 0, 0xf4),
      XFCell,
      XFStyle(5, 0x09, 0xf8),
      XFStyle(5, 0x2c, 0xf8),
      XFStyle(5, 0x2a, 0xf8),
      XFStyle(5, 0x2b, 0xf8),
      XFStyle(5, 0x29, 0xf8),
  };
  return XFs;
}

constexpr uint32_t DefaultStyles[] = {0xFF058010, 0xFF008000, 0xFF048011,
                                      0xFF078012, 0xFF038013, 0xFF068014};

struct TDefaultFormat {
  // The number an XF names in its format field, not a position in the table: the entry XFStyle(5,
  // 0x2c, 0xf8) means format 44, wherever that stands below.
  uint16_t Index;
  const char* Text;
};
// "￥" is the full-width yen sign; the texts of 41 to 44 end with a space.
constexpr TDefaultFormat DefaultFormats[] = {
    {5, "\"￥\"#,##0;\"￥\"\\-#,##0"},
    {6, "\"￥\"#,##0;[Red]\"￥\"\\-#,##0"},
    {7, "\"￥\"#,##0.00;\"￥\"\\-#,##0.00"},
    {8, "\"￥\"#,##0.00;[Red]\"￥\"\\-#,##0.00"},
    {42, "_ \"￥\"* #,##0_ ;_ \"￥\"* \\-#,##0_ ;_ \"￥\"* \"-\"_ ;_ @_ "},
    {41, "_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
    {44, "_ \"￥\"* #,##0.00_ ;_ \"￥\"* \\-#,##0.00_ ;_ \"￥\"* \"-\"??_ ;_ @_ "},
    {43, "_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
    {23, "\\$#,##0_);\\(\\$#,##0\\)"},
    {24, "\\$#,##0_);[Red]\\(\\$#,##0\\)"},
    {25, "\\$#,##0.00_);\\(\\$#,##0.00\\)"},
    {26, "\\$#,##0.00_);[Red]\\(\\$#,##0.00\\)"},
};

// Callers that have only a column or only a row pass 0 for the other. (255, 65535) is accepted,
// (256, 0) raises. The message takes the row before the column.
void CheckPosition(int32_t Col, int32_t Row) {
  if (Col < 0 || Col > MaxSheetCol || Row < 0 || Row > MaxSheetRow)
    throw EOvWorkbookError(Format(GridConsts::ErrXlsCellRange, Row, Col));
}

} // namespace

// --- TOvWorkbook ---

TOvWorkbook::TOvWorkbook() : FBook(std::make_unique<xls::TWorkbook>()) {}
TOvWorkbook::~TOvWorkbook() = default;

TInterfaceRef<IOvWorksheets> TOvWorkbook::GetWorksheets() {
  return TInterfaceRef<IOvWorksheets>(new TOvWorksheets(this));
}

// Makes a new object on every call, so compare sheets by GetSheetIndex and not by the identity of
// their wrappers.
TInterfaceRef<IOvWorksheet> TOvWorkbook::WrapSheet(xls::TWorkSheet* Sheet) {
  return TInterfaceRef<IOvWorksheet>(new TOvWorksheet(this, Sheet));
}

// Called ahead of every new sheet and every save; once the flag is set it returns at once. The
// fonts must be in place before MeasureDigitWidth, which reads the first of them.
void TOvWorkbook::InitWorkbook() {
  if (FInitialized) return;
  xls::TWorkbookGlobals& Globals = FBook->GetGlobals();
  for (const TDefaultFont& F : DefaultFonts) {
    auto Font = std::make_unique<xls::TFontRecord>(DefaultFontName);
    Font->SetHeight(F.Height);
    Font->SetColorIndex(SystemTextColor);
    Font->SetCharset(GB2312Charset);
    Globals.GetFonts().Add(std::move(Font));
  }
  for (const TXFPayload& Payload : DefaultXFs()) {
    auto XF = std::make_unique<xls::TXFRecord>(0, 0, 0);
    // The zeros given to the constructor are replaced by the whole body here. SetBody receives a
    // bare pointer without a length, so TXFPayload must stay as long as the record's body.
    XF->SetBody(Payload.data());
    Globals.GetXFs().Add(std::move(XF));
  }
  for (uint32_t Body : DefaultStyles)
    Globals.GetStyles().Add(std::make_unique<xls::TStyleRecord>(Body));
  for (const TDefaultFormat& F : DefaultFormats)
    Globals.GetFormats().Add(std::make_unique<xls::TFormatRecord>(F.Index, F.Text));
  MeasureDigitWidth();
  FInitialized = true;
}

// Sets the unit of column widths: the pixels a "0" takes in the workbook's first font at the
// screen's resolution. A book without fonts keeps the previous width.
void TOvWorkbook::MeasureDigitWidth() {
  xls::TFontRecord* Record = FBook->GetGlobals().GetFonts().GetItem(0);
  if (!Record) return;
  TFont Font;
  Font.SetName(Record->GetName());
  // A negative height asks for the character height, without the internal leading. 240 twips at 96
  // pixels an inch give -16.
  Font.SetHeight(-MulDiv(Record->GetHeight(), ScreenPixelsPerInch(), TwipsPerInch));
  Font.SetCharset(Record->GetCharset());
  TCanvas Measuring; // no device: it only measures
  Measuring.SetFont(&Font);
  // At least 1, because SetColWidths divides by it.
  FDigitWidth = std::max(1, Measuring.TextWidth("0"));
}

void TOvWorkbook::SaveToStream(TStream& Stream) {
  // Lets a workbook without any sheet still be written with its fonts and formats.
  InitWorkbook();
  FBook->SaveToStream(Stream);
}

void TOvWorkbook::SaveToExcel(const std::string& FileName) {
  InitWorkbook();
  std::vector<std::pair<std::string, std::string>> Streams;
  // The records are complete in memory before the file system is touched, so a failure while
  // building them leaves an existing file alone.
  Streams.emplace_back(WorkbookStream, FBook->SaveToBytes());
  WriteCompoundFile(FileName, Streams);
}

// The common end of both loads, reached only after the reading has succeeded. The assignment
// destroys the previous book with its sheets, so sheets and cells must be fetched again after a
// load.
void TOvWorkbook::TakeBook(std::unique_ptr<xls::TWorkbook> Book) {
  FBook = std::move(Book);
  FInitialized = true; // a file brings its own fonts and formats
  // The old digit width belonged to the old book's first font.
  MeasureDigitWidth();
}

// The counterpart of SaveToStream: it expects the bare record stream, not a compound document.
void TOvWorkbook::LoadFromStream(TStream& Stream) {
  auto Book = std::make_unique<xls::TWorkbook>();
  Book->LoadFromStream(Stream);
  TakeBook(std::move(Book));
}

void TOvWorkbook::LoadFromExcel(const std::string& FileName) {
  const std::string Records = ReadCompoundStream(FileName, WorkbookStream);
  auto Book = std::make_unique<xls::TWorkbook>();
  Book->LoadFromBytes(Records);
  TakeBook(std::move(Book));
}

// --- TOvWorksheets ---

TOvWorksheets::TOvWorksheets(TOvWorkbook* Workbook) : FWorkbookRef(Workbook), FWorkbook(Workbook) {}

int32_t TOvWorksheets::GetCount() { return FWorkbook->Book().GetSheets().Count(); }

TInterfaceRef<IOvWorksheet> TOvWorksheets::Add(int32_t Index) {
  FWorkbook->InitWorkbook();
  int32_t Count = GetCount();
  // Index equal to Count is valid and appends: with three sheets, 0 to 3 are accepted.
  if (Index < 0 || Index > Count)
    throw EOvWorkbookError(Format(GridConsts::ErrXlsSheetIndex, Index, Count));
  return FWorkbook->WrapSheet(FWorkbook->Book().GetSheets().Add(Index));
}

// An index outside the list is ignored, where Add and GetItem raise.
void TOvWorksheets::Delete(int32_t Index) {
  if (Index >= 0 && Index < GetCount()) FWorkbook->Book().GetSheets().Delete(Index);
}

TInterfaceRef<IOvWorksheet> TOvWorksheets::GetItem(int32_t Index) {
  xls::TWorkSheet* Sheet = FWorkbook->Book().GetSheets().GetItem(Index);
  if (!Sheet || Index < 0)
    throw EOvWorkbookError(Format(GridConsts::ErrXlsSheetIndex, Index, GetCount()));
  return FWorkbook->WrapSheet(Sheet);
}

// --- TOvWorksheet ---

TOvWorksheet::TOvWorksheet(TOvWorkbook* Workbook, xls::TWorkSheet* Sheet)
    : FWorkbookRef(Workbook), FWorkbook(Workbook), FSheet(Sheet) {}

// Makes no record. The cell object is just a position that looks its record up on each use, so an
// empty position is valid and a record added later is found.
TInterfaceRef<IOvCell> TOvWorksheet::GetCell(int32_t Col, int32_t Row) {
  CheckPosition(Col, Row);
  return TInterfaceRef<IOvCell>(new TOvCell(this, uint16_t(Col), uint16_t(Row)));
}

// Searches by the record sheet's address, so the result follows insertions and deletions before
// it. It is -1 when the list does not hold the sheet.
int32_t TOvWorksheet::GetSheetIndex() {
  xls::TWorkSheetList& Sheets = FWorkbook->Book().GetSheets();
  for (int32_t I = 0; I < Sheets.Count(); ++I)
    if (Sheets.GetItem(I) == FSheet) return I;
  return -1;
}

std::string TOvWorksheet::GetSheetName() { return FSheet->GetSheetName(); }
void TOvWorksheet::SetSheetName(const std::string& Name) { FSheet->SetSheetName(Name); }

int32_t TOvWorksheet::GetColWidths(int32_t Col) {
  CheckPosition(Col, 0);
  xls::TColInfo* Info = FSheet->GetColInfo().GetColumn(uint16_t(Col));
  // A column without a record of its own reports a fixed width, whatever the digit width.
  if (!Info) return 85;
  // With a digit width of 8, a stored 2048 gives 64 pixels.
  return MulDiv(Info->Width, FWorkbook->GetDigitWidth(), 256);
}

// A width in 1/256 of the digit width, rounded both ways, so that a width written and
// read back comes back the same.
void TOvWorksheet::SetColWidths(int32_t Col, int32_t Pixels) {
  CheckPosition(Col, 0);
  xls::TColInfoList& Infos = FSheet->GetColInfo();
  xls::TColInfo* Info = Infos.GetColumn(uint16_t(Col));
  if (!Info) Info = Infos.Add(uint16_t(Col));
  // With a digit width of 7, 100 pixels become 3657, and 3657 * 7 / 256 rounds back to 100. The
  // clamp keeps negative or huge widths from wrapping in the 16-bit field.
  Info->Width = uint16_t(std::clamp(MulDiv(Pixels, 256, FWorkbook->GetDigitWidth()), 0, 0xFFFF));
}

int32_t TOvWorksheet::GetDefaultColWidth() {
  xls::TDefaultColWidthRecord* Record = FSheet->GetDefaultColWidth();
  // This record counts whole characters, not 1/256 of one: without it, a digit width of 7 gives 8
  // * 7 = 56 pixels.
  return (Record ? Record->GetWidth() : 8) * FWorkbook->GetDigitWidth();
}

int32_t TOvWorksheet::GetRowHeights(int32_t Row) {
  CheckPosition(0, Row);
  xls::TRowRecord* Record = FSheet->GetRows().GetItem(uint16_t(Row));
  // A row without a record gives 255 twips, 17 pixels at 96 pixels an inch.
  return MulDiv(Record ? Record->GetHeight() : DefaultRowTwips, ScreenPixelsPerInch(),
                TwipsPerInch);
}

void TOvWorksheet::SetRowHeights(int32_t Row, int32_t Pixels) {
  CheckPosition(0, Row);
  // At 96 pixels an inch, 20 pixels become 300 twips, while 2185 would be 32,775 and is held at
  // 32,767.
  uint16_t Twips = uint16_t(
      std::clamp<int32_t>(MulDiv(Pixels, TwipsPerInch, ScreenPixelsPerInch()), 0, MaxRowTwips));
  xls::TRowRecordList& Rows = FSheet->GetRows();
  xls::TRowRecord* Record = Rows.GetItem(uint16_t(Row));
  if (Record) {
    Record->SetHeight(Twips);
  } else {
    // The column span starts at 0 to 0 and RowFor widens it as cells arrive. The list takes
    // ownership, so the record is fetched back from it before the flag below is set.
    Rows.Add(std::make_unique<xls::TRowRecord>(uint16_t(Row), 0, 0, Twips, 0));
    Record = Rows.GetItem(uint16_t(Row));
  }
  // Marks the height as set by hand, so that a spreadsheet program keeps it instead of fitting the
  // row to its text.
  Record->SetCustomHeight(true);
}

// Touches only the flag of an existing record, so a column shown again has its former width.
void TOvWorksheet::SetColHidden(int32_t Col, bool Hidden) {
  CheckPosition(Col, 0);
  xls::TColInfoList& Infos = FSheet->GetColInfo();
  xls::TColInfo* Info = Infos.GetColumn(uint16_t(Col));
  if (!Info) Info = Infos.Add(uint16_t(Col));
  Info->Hidden = Hidden;
}

void TOvWorksheet::SetRowHidden(int32_t Row, bool Hidden) {
  CheckPosition(0, Row);
  xls::TRowRecordList& Rows = FSheet->GetRows();
  // A row made just to carry the flag gets the height of a row without a record, not NewRowHeight,
  // so hiding and showing it again leaves its height unchanged.
  if (!Rows.GetItem(uint16_t(Row)))
    Rows.Add(std::make_unique<xls::TRowRecord>(uint16_t(Row), 0, 0, DefaultRowTwips, 0));
  Rows.GetItem(uint16_t(Row))->SetHidden(Hidden);
}

// Returns the row's record, made if needed, with Col inside its span. The span only grows: a row
// spanning 3 to 7 becomes 1 to 7 when column 1 is filled. An existing row keeps its height; only a
// new one starts at NewRowHeight.
xls::TRowRecord& TOvWorksheet::RowFor(uint16_t Row, uint16_t Col) {
  xls::TRowRecordList& Rows = FSheet->GetRows();
  xls::TRowRecord* Record = Rows.GetItem(Row);
  if (!Record) {
    Rows.Add(std::make_unique<xls::TRowRecord>(Row, Col, Col, NewRowHeight, 0));
    return *Rows.GetItem(Row);
  }
  if (Col < Record->GetMinCol()) Record->SetMinCol(Col);
  if (Col > Record->GetMaxCol()) Record->SetMaxCol(Col);
  return *Record;
}

void TOvWorksheet::PutCell(std::unique_ptr<xls::TCellRecord> Record) {
  // Read before the move, which leaves Record null.
  uint16_t Row = Record->GetRow(), Col = Record->GetCol();
  FSheet->GetCells().Add(std::move(Record));
  RowFor(Row, Col);
}

// Adds a cell that has its style but a placeholder value, to be filled through the returned
// object. Setting a value of another kind later is possible, since TOvCell::SetValue swaps the
// record and keeps StyleIndex.
TInterfaceRef<IOvCell> TOvWorksheet::AddCell2(int32_t Col, int32_t Row, TOvCellType CellType,
                                              uint16_t StyleIndex) {
  CheckPosition(Col, Row);
  uint16_t C = uint16_t(Col), R = uint16_t(Row);
  switch (CellType) {
  case ctNumber:
    PutCell(std::make_unique<xls::TRKRecord>(R, C, StyleIndex, 0.0));
    break;
  case ctString:
    PutCell(std::make_unique<xls::TLabelRecord>(R, C, StyleIndex, std::string()));
    break;
  // Booleans and dates start as blanks; the first value set decides the record's kind.
  default:
    PutCell(std::make_unique<xls::TBlankRecord>(R, C, StyleIndex));
  }
  return GetCell(Col, Row);
}

void TOvWorksheet::AddCell(int32_t Col, int32_t Row, const Variant& Value, uint16_t StyleIndex) {
  CheckPosition(Col, Row);
  uint16_t C = uint16_t(Col), R = uint16_t(Row);
  switch (Value.VarType()) {
  case varEmpty:
  case varNull:
    if (StyleIndex) PutCell(std::make_unique<xls::TBlankRecord>(R, C, StyleIndex));
    break;
  case varInteger:
  case varInt64:
  case varDouble:
  case varCurrency:
    PutCell(std::make_unique<xls::TNumberRecord>(R, C, StyleIndex, Value.AsDouble()));
    break;
  case varDate:
    PutCell(std::make_unique<xls::TRKRecord>(R, C, StyleIndex, Value.AsDouble()));
    break;
  case varString: {
    std::string Text = Value.AsString();
    if (!Text.empty())
      PutCell(std::make_unique<xls::TLabelRecord>(R, C, StyleIndex, std::move(Text)));
    else if (StyleIndex)
      PutCell(std::make_unique<xls::TBlankRecord>(R, C, StyleIndex));
    break;
  }
  // Other kinds, Boolean among them, add no record.
  default:
    break;
  }
}

void TOvWorksheet::MergeCell(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) {
  CheckPosition(FirstCol, FirstRow);
  CheckPosition(LastCol, LastRow);
  // The record takes rows first and columns second, the reverse of this method's parameters. All
  // are uint16_t, so a mix-up would compile.
  FSheet->GetMergedCells().AddRange(uint16_t(FirstRow), uint16_t(LastRow), uint16_t(FirstCol),
                                    uint16_t(LastCol));
}

void TOvWorksheet::FreezePanes(int32_t Cols, int32_t Rows, int32_t LeftCol, int32_t TopRow) {
  CheckPosition(Cols, Rows);
  CheckPosition(LeftCol, TopRow);
  // Here too the order changes: the counts go columns first, but the scrolled corner goes top row
  // first.
  FSheet->FreezePanes(uint16_t(Cols), uint16_t(Rows), uint16_t(TopRow), uint16_t(LeftCol));
}

void TOvWorksheet::SetShowGridLines(bool Show) { FSheet->NeedWindow2().SetShowGridLines(Show); }

// --- TOvCell ---

TOvCell::TOvCell(TOvWorksheet* Sheet, uint16_t Col, uint16_t Row)
    : FSheetRef(Sheet), FSheet(Sheet), FCol(Col), FRow(Row) {}

Variant TOvCell::GetValue() {
  xls::TCellRecord* Record = FSheet->Sheet().GetCells().GetCell(FCol, FRow);
  return Record ? Record->GetValue() : Variant::Null();
}

// An existing record keeps its XF whatever the new value is. An empty position gets a record with
// XF 0, and only for a number, a date or a text. Unlike AddCell, an empty text here makes a text
// record, not a blank or nothing.
void TOvCell::SetValue(const Variant& Value) {
  if (xls::TCellRecord* Record = FSheet->Sheet().GetCells().GetCell(FCol, FRow)) {
    // A number record refuses text (and a blank any value): the value's own kind
    // takes its place, with the cell's XF.
    try {
      Record->SetValue(Value);
    } catch (xls::EOvXlsError&) {
      // MakeCellRecord reads the XF from the old record before Add receives the new one.
      FSheet->Sheet().GetCells().Add(xls::MakeCellRecord(FRow, FCol, Record->GetXF(), Value));
    }
    // This path bypasses PutCell, so the row's record and span are brought up to date here.
    FSheet->RowFor(FRow, FCol);
    return;
  }
  switch (Value.VarType()) {
  case varInteger:
  case varInt64:
  case varDouble:
  case varCurrency:
  case varDate:
    FSheet->PutCell(std::make_unique<xls::TRKRecord>(FRow, FCol, 0, Value.AsDouble()));
    break;
  case varString:
    FSheet->PutCell(std::make_unique<xls::TLabelRecord>(FRow, FCol, 0, Value.AsString()));
    break;
  default:
    break;
  }
}

// --- TOrviGridExcelHelper ---

TOrviGridExcelHelper::TOrviGridExcelHelper()
    : FWorkbookRef(new TOvWorkbook), FWorkbook(static_cast<TOvWorkbook*>(FWorkbookRef.Get())) {}

int32_t TOrviGridExcelHelper::GetSheetCount() { return FWorkbook->Book().GetSheets().Count(); }
void TOrviGridExcelHelper::SaveToFile(const std::string& FileName) {
  FWorkbook->SaveToExcel(FileName);
}
void TOrviGridExcelHelper::LoadFromFile(const std::string& FileName) {
  FWorkbook->LoadFromExcel(FileName);
}
void TOrviGridExcelHelper::SaveToStream(TStream& Stream) { FWorkbook->SaveToStream(Stream); }
void TOrviGridExcelHelper::LoadFromStream(TStream& Stream) { FWorkbook->LoadFromStream(Stream); }

void TOrviGridExcelHelper::AddSheet(const std::string& Name, TQdCustomGrid* Grid,
                                    const TRect& Range, int32_t FirstCol, int32_t FirstRow,
                                    bool GridLine, TColor FixedColColor, TColor FixedRowColor) {
  ExportGridSheet(*FWorkbook, Name, *Grid,
                  {Range, FirstCol, FirstRow, GridLine, FixedColColor, FixedRowColor});
}

void TOrviGridExcelHelper::AddSheet(const std::string& Name, TQdCustomGrid* Grid, bool GridLine) {
  AddSheet(Name, Grid, Grid->GetClientRange(), 0, 0, GridLine, clNone, clNone);
}

int32_t TOrviGridExcelHelper::FindSheet(const std::string& SheetName) {
  xls::TWorkSheetList& Sheets = FWorkbook->Book().GetSheets();
  for (int32_t I = 0; I < Sheets.Count(); ++I)
    if (SameText(Sheets.GetItem(I)->GetSheetName(), SheetName)) return I;
  return -1;
}

void TOrviGridExcelHelper::ReadSheet(TQdCustomGrid* Grid, int32_t SheetIndex) {
  xls::TWorkSheetList& Sheets = FWorkbook->Book().GetSheets();
  // A negative index becomes null without asking the list, so both ends of the range fail through
  // the one check below.
  xls::TWorkSheet* Sheet = SheetIndex >= 0 ? Sheets.GetItem(SheetIndex) : nullptr;
  if (!Sheet)
    throw EOvWorkbookError(Format(GridConsts::ErrXlsSheetIndex, SheetIndex, Sheets.Count()));
  ImportGridSheet(*FWorkbook, *Sheet, *Grid);
}

// An unknown name passes silently; a caller that must tell it from an empty sheet asks FindSheet
// first.
void TOrviGridExcelHelper::ReadSheet(TQdCustomGrid* Grid, const std::string& SheetName) {
  int32_t Index = FindSheet(SheetName);
  if (Index >= 0) ReadSheet(Grid, Index);
}

// Each helper starts with a new workbook of its own, so sheets added through one never appear in
// another.
TInterfaceRef<IOvGridExcelHelper> CreateOrviGridExcelHelper() {
  return TInterfaceRef<IOvGridExcelHelper>(new TOrviGridExcelHelper);
}

TInterfaceRef<IOvWorkbook> CreateOrviWorkBook() {
  return TInterfaceRef<IOvWorkbook>(new TOvWorkbook);
}

} // namespace orvi
