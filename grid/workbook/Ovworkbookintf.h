// The workbook bridge's interfaces: a grid saved as, and read from, a binary workbook
// (xls), and the objects an application may drive it through.
//
// Every object is counted: hold it through TInterfaceRef; it goes with its last
// reference. A sheet or a cell keeps its workbook alive.
#pragma once

#include "grid/model/Qdgridstyle.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <string>

namespace orvi {

class TFont;
class TQdCustomGrid;
class TStream;

// The bridge's own refusals: a sheet that is not there, a grid the format cannot hold.
class EOvWorkbookError : public Exception {
public:
  using Exception::Exception;
};

enum TOvCellType : uint8_t { ctNumber, ctString, ctBoolean, ctDateTime };
enum TOvFontStyle : uint8_t { ofsBold, ofsItalic, ofsStrikeOut, ofsSuperscript, ofsSubscript };
using TOvFontStyles = TSet<TOvFontStyle>;
enum TOvUnderline : uint8_t {
  oulNone,
  oulSingle,
  oulDouble,
  oulSingleAccounting,
  oulDoubleAccounting
};
// The ordinals of the grid's TQdGridHorzAlign and TQdGridVertAlign.
enum TOvHorzAlign : uint8_t {
  ohaGeneral,
  ohaLeft,
  ohaCenter,
  ohaRight,
  ohaFill,
  ohaJustify,
  ohaCenterAcrossSelection,
};
enum TOvVertAlign : uint8_t { ovaTop, ovaCenter, ovaBottom, ovaJustify };
// The first six sides of the grid's TQdGridBorderSide, in its order.
enum TOvBorderSide : uint8_t { obLeft, obTop, obRight, obBottom, obDiagonalDown, obDiagonalUp };
using TOvBorderSides = TSet<TOvBorderSide>;
inline constexpr int OvBorderSideCount = 6;
// The ordinals of the grid's TQdGridBorderStyle.
enum TOvBorderStyle : uint8_t {
  obsNone,
  obsThin,
  obsMedium,
  obsDashed,
  obsDotted,
  obsThick,
  obsDouble,
  obsHair,
  obsMediumDashed,
  obsDashDot,
  obsMediumDashDot,
  obsDashDotDot,
  obsMediumDashDotDot,
  obsSlantedDashDot,
};
enum TOvDiagonalBorder : uint8_t { odbNone, odbDown, odbUp, odbBoth };
using TOvFontCharset = uint8_t;

// One cell format, as AddXFormat takes it.
struct TOvXFormat {
  const TFont* Font = nullptr; // nullptr: the workbook's first font
  // clWindow or clNone: no fill.
  TColor BgColor = clNone;
  TOvHorzAlign HorzAlign = ohaGeneral;
  TOvVertAlign VertAlign = ovaBottom;
  TOvBorderStyle BorderStyles[OvBorderSideCount] = {};
  TColor BorderColors[OvBorderSideCount] = {clBlack, clBlack, clBlack, clBlack, clBlack, clBlack};
  TQdCellOptions Options;   // gcoWrapText is written
  uint16_t FormatIndex = 0; // a built-in number format of the grid (the workbook's own)
};

class IOvWorkbook;
class IOvWorksheet;

class IOvCell : public virtual IInterface {
public:
  // Null while the cell holds no record.
  virtual Variant GetValue() = 0;
  virtual int32_t GetCol() = 0;
  virtual int32_t GetRow() = 0;
  virtual TInterfaceRef<IOvWorksheet> GetWorksheet() = 0;
  virtual void SetValue(const Variant& Value) = 0;
};

// Columns and rows are 0-based; a sheet holds columns 0 ... 255 and rows 0 ... 65,535,
// and a position outside raises EOvWorkbookError.
class IOvWorksheet : public virtual IInterface {
public:
  virtual TInterfaceRef<IOvCell> GetCell(int32_t Col, int32_t Row) = 0;
  virtual int32_t GetSheetIndex() = 0;
  virtual TInterfaceRef<IOvWorkbook> GetWorkbook() = 0;
  virtual std::string GetSheetName() = 0;
  // Pixels, through the digit width of the workbook's first font.
  virtual int32_t GetColWidths(int32_t Col) = 0;
  // Pixels at the screen's resolution.
  virtual int32_t GetRowHeights(int32_t Row) = 0;
  virtual void SetColWidths(int32_t Col, int32_t Pixels) = 0;
  virtual void SetRowHeights(int32_t Row, int32_t Pixels) = 0;
  virtual void SetSheetName(const std::string& Name) = 0;
  virtual TInterfaceRef<IOvCell> AddCell2(int32_t Col, int32_t Row, TOvCellType CellType,
                                          uint16_t StyleIndex) = 0;
  // By the value's kind: numbers as NUMBER records, dates as compact numbers (exact, or
  // NUMBER), texts as shared strings; null, empty and "" add a styled blank only when
  // StyleIndex is not 0.
  virtual void AddCell(int32_t Col, int32_t Row, const Variant& Value, uint16_t StyleIndex) = 0;
  virtual void AddCell(int32_t Col, int32_t Row, const Variant& Value) = 0;
  virtual void MergeCell(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) = 0;
  // Beyond the cell interface: what a sheet shows when it opens.
  virtual void SetColHidden(int32_t Col, bool Hidden) = 0;
  virtual void SetRowHidden(int32_t Row, bool Hidden) = 0;
  // Frozen panes: the first Cols columns and Rows rows stay; the scrolled part starts at
  // (LeftCol, TopRow).
  virtual void FreezePanes(int32_t Cols, int32_t Rows, int32_t LeftCol, int32_t TopRow) = 0;
  virtual void SetShowGridLines(bool Show) = 0;
};

class IOvWorksheets : public virtual IInterface {
public:
  virtual int32_t GetCount() = 0;
  // A new sheet at Index (GetCount() appends).
  virtual TInterfaceRef<IOvWorksheet> Add(int32_t Index) = 0;
  virtual void Delete(int32_t Index) = 0;
  // EOvWorkbookError for an index outside the list.
  virtual TInterfaceRef<IOvWorksheet> GetItem(int32_t Index) = 0;
};

class IOvWorkbook : public virtual IInterface {
public:
  virtual TInterfaceRef<IOvWorksheets> GetWorksheets() = 0;
  // The record stream, without the compound document around it.
  virtual void SaveToStream(TStream& Stream) = 0;
  // The file is written beside an existing one and replaces it only when complete.
  virtual void SaveToExcel(const std::string& FileName) = 0;
  // The whole file is read first: a failure leaves the workbook as it was.
  virtual void LoadFromExcel(const std::string& FileName) = 0;
  // The XF index of the format (equal formats share one).
  virtual uint16_t AddXFormat(const TOvXFormat& Format) = 0;
};

class IOvGridExcelHelper : public virtual IInterface {
public:
  virtual int32_t GetSheetCount() = 0;
  virtual void SaveToFile(const std::string& FileName) = 0;
  virtual void LoadFromFile(const std::string& FileName) = 0;
  virtual void SaveToStream(TStream& Stream) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;
  // Range (inclusive) of Grid as a new sheet, placed at (FirstCol, FirstRow). GridLine
  // gives borderless cells thin borders; a fixed-column or fixed-row colour other than
  // clNone fills the fixed cells. Whatever the format cannot hold (rows past 65,535,
  // columns past 255, more than 4,050 formats) raises before the sheet is added.
  virtual void AddSheet(const std::string& Name, TQdCustomGrid* Grid, const TRect& Range,
                        int32_t FirstCol, int32_t FirstRow, bool GridLine, TColor FixedColColor,
                        TColor FixedRowColor) = 0;
  // The grid's client range at (0, 0), without fixed colours.
  virtual void AddSheet(const std::string& Name, TQdCustomGrid* Grid, bool GridLine) = 0;
  // Into the grid as it is (clear it first for a fresh copy); an index outside the list
  // raises EOvWorkbookError before the grid changes.
  virtual void ReadSheet(TQdCustomGrid* Grid, int32_t SheetIndex) = 0;
  // The first sheet of that name, letters compared without case; none: nothing is read.
  virtual void ReadSheet(TQdCustomGrid* Grid, const std::string& SheetName) = 0;
  // The index of that sheet, or -1.
  virtual int32_t FindSheet(const std::string& SheetName) = 0;
};

TInterfaceRef<IOvGridExcelHelper> CreateOrviGridExcelHelper();
TInterfaceRef<IOvWorkbook> CreateOrviWorkBook();

} // namespace orvi
