// The workbook of a BIFF8 file: its globals (fonts, XFs, styles, formats, palette,
// date mode) and its sheets (rows, cells, column information, view and merged
// ranges), read from and written to the "Workbook" stream of an xls file.
#pragma once

#include "excel/Ovxlsrecords.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvi {
class TStream;
}

namespace orvi::xls {

// A list owning its records.
template <class T> class TRecordList {
public:
  // Appends and returns the record's position.
  int Add(std::unique_ptr<T> Record) {
    FItems.push_back(std::move(Record));
    return static_cast<int>(FItems.size()) - 1;
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr out of range.
  T* GetItem(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
  }
  void Clear() { FItems.clear(); }

protected:
  std::vector<std::unique_ptr<T>> FItems;
};

// Fonts by the index cells use: BIFF8 has no font 4, so the fifth record is index 5.
// Add, AddIndexed and GetItem all speak that index.
class TFontList : public TRecordList<TFontRecord> {
public:
  static int IndexOfPosition(int Position) { return Position < 4 ? Position : Position + 1; }
  static int PositionOfIndex(int Index) { return Index < 4 ? Index : Index == 4 ? -1 : Index - 1; }
  int Add(std::unique_ptr<TFontRecord> Record);
  // The index of an equal record when the list holds one, else Record appended.
  int AddIndexed(std::unique_ptr<TFontRecord> Record);
  TFontRecord* GetItem(int Index) const;

private:
  std::unordered_map<std::string, int> FIndex; // SaveBody -> position
};

class TXFList : public TRecordList<TXFRecord> {
public:
  // The position of an equal record when the list holds one, else Record appended;
  // EOvXlsError (nothing added) when that would pass XlsMaxXFs.
  int AddIndexed(std::unique_ptr<TXFRecord> Record);

private:
  std::unordered_map<std::string, int> FIndex; // body -> position
};

class TStyleList : public TRecordList<TStyleRecord> {};
class TFormatList : public TRecordList<TFormatRecord> {
public:
  // The record of a format index, nullptr when the workbook defines none.
  TFormatRecord* FindIndex(uint16_t Index) const;
};

// A column's information; Width in 1/256 of a digit width.
class TColInfo {
public:
  uint16_t Column = 0;
  uint16_t Width = 0;
  bool Hidden = false;
  uint16_t XF = 15;
  bool GetIsHide() const { return Hidden; }
};

// Column information by column, in column order.
class TColInfoList {
public:
  TColInfo* GetColumn(uint16_t Col) const; // nullptr when the column has none
  // The column's information, added (width 8 digits) when it has none.
  TColInfo* Add(uint16_t Col);
  int Count() const { return static_cast<int>(FItems.size()); }
  TColInfo* GetItem(int Index) const;

private:
  std::vector<std::unique_ptr<TColInfo>> FItems;
};

// Row records by row number.
class TRowRecordList {
public:
  struct TIndexInfo {
    int32_t FirstRow, LastRow, FirstCol, LastCol; // inclusive; -1s when empty
  };
  // Replaces the record of the same row.
  void Add(std::unique_ptr<TRowRecord> Record);
  TRowRecord* GetItem(uint16_t Row) const; // nullptr when the row has none
  // The last row with a record + 1.
  int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
  // The rows with a record and the columns their records span.
  TIndexInfo CalcIndexInfo() const;

private:
  std::vector<std::unique_ptr<TRowRecord>> FRows;
};

// The cell records of a sheet, stored by row and kept in column order in each row.
class TCells {
public:
  using TRow = std::vector<std::unique_ptr<TCellRecord>>;
  TCellRecord* GetCell(uint16_t Col, uint16_t Row) const;
  // Puts Record at its position, replacing (and freeing) the record there; adding the
  // record that is already there keeps it.
  void Add(std::unique_ptr<TCellRecord> Record);
  // Adding a record the cells hold already (found by address): it stays as it is.
  void Add(TCellRecord* Held);
  void Delete(uint16_t Col, uint16_t Row);
  // The last row with a cell + 1.
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  const TRow* GetRow(uint16_t Row) const; // nullptr past the last row
  int64_t Count() const { return FCount; }
  // Every cell, row by row and left to right.
  void ForEach(const std::function<void(TCellRecord&)>& Visit) const;
  // The same, inlined for the loops over every cell of a sheet.
  template <class TVisit> void Visit(TVisit&& Each) const {
    for (const TRow& Cells : FRows)
      for (const auto& Cell : Cells) Each(*Cell);
  }

private:
  std::vector<TRow> FRows;
  int64_t FCount = 0;
};

class TWorkSheet {
public:
  TWorkSheet();
  ~TWorkSheet();
  const std::string& GetSheetName() const { return FName; }
  void SetSheetName(const std::string& V) { FName = V; }
  TRowRecordList& GetRows() { return FRows; }
  TCells& GetCells() { return FCells; }
  TColInfoList& GetColInfo() { return FColInfo; }
  // The records a sheet may lack: nullptr when absent.
  TDimensionsRecord* GetDimensions() const { return FDimensions.get(); }
  void SetDimensions(std::unique_ptr<TDimensionsRecord> V) { FDimensions = std::move(V); }
  TDefaultColWidthRecord* GetDefaultColWidth() const { return FDefColWidth.get(); }
  void SetDefaultColWidth(std::unique_ptr<TDefaultColWidthRecord> V) {
    FDefColWidth = std::move(V);
  }
  TWindow2Record* GetWindow2() const { return FWindow2.get(); }
  void SetWindow2(std::unique_ptr<TWindow2Record> V) { FWindow2 = std::move(V); }
  // The window record, created (the defaults) when absent.
  TWindow2Record& NeedWindow2();
  TPaneRecord* GetPane() const { return FPane.get(); }
  void SetPane(std::unique_ptr<TPaneRecord> V) { FPane = std::move(V); }
  // Freezes VSplit columns and HSplit rows (both 0: unfreezes); the scrolling pane
  // shows FirstRow and FirstCol first.
  void FreezePanes(uint16_t VSplit, uint16_t HSplit, uint16_t FirstRow, uint16_t FirstCol);
  TCellRangesRecord& GetMergedCells() { return FMerged; }
  // The sheet's protection (its PROTECT record): only then do the XFs' locked and hidden
  // flags take effect, as every XF of a sheet is locked unless told otherwise.
  bool GetProtected() const { return FProtected; }
  void SetProtected(bool V) { FProtected = V; }

private:
  std::string FName;
  TRowRecordList FRows;
  TCells FCells;
  TColInfoList FColInfo;
  std::unique_ptr<TDimensionsRecord> FDimensions;
  std::unique_ptr<TDefaultColWidthRecord> FDefColWidth;
  std::unique_ptr<TWindow2Record> FWindow2;
  std::unique_ptr<TPaneRecord> FPane;
  TCellRangesRecord FMerged;
  bool FProtected = false;
};

class TWorkSheetList {
public:
  // A new sheet at Index (0..Count(); Count() appends); ERangeError past that.
  TWorkSheet* Add(int Index);
  TWorkSheet* GetItem(int Index) const; // nullptr out of range
  int Count() const { return static_cast<int>(FItems.size()); }
  void Delete(int Index); // out of range: nothing
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TWorkSheet>> FItems;
};

class TWorkbookGlobals {
public:
  TFontList& GetFonts() { return FFonts; }
  TXFList& GetXFs() { return FXFs; }
  TStyleList& GetStyles() { return FStyles; }
  TFormatList& GetFormats() { return FFormats; }
  TPaletteRecord& GetPalette() { return FPalette; }
  // Dates count from 1904-01-01 rather than 1899-12-30.
  bool GetDate1904() const { return FDate1904; }
  void SetDate1904(bool V) { FDate1904 = V; }

private:
  TFontList FFonts;
  TXFList FXFs;
  TStyleList FStyles;
  TFormatList FFormats;
  TPaletteRecord FPalette;
  bool FDate1904 = false;
};

// Numbers in date-formatted cells stay doubles (the serial the file holds); the caller
// decides from the XF's format what the number means (IsDateFormat helps).
class TWorkbook {
public:
  TWorkbook();
  ~TWorkbook();
  TWorkbookGlobals& GetGlobals() { return *FGlobals; }
  TWorkSheetList& GetSheets() { return *FSheets; }
  // Reads the bytes of a "Workbook" stream from the stream's position: the globals,
  // then each worksheet at its BOUNDSHEET offset. On EOvXlsError the workbook is as it
  // was before the call.
  void LoadFromStream(TStream& S);
  // The same from the stream's bytes in memory (read without a copy).
  void LoadFromBytes(std::string_view Data);
  // Writes the workbook stream. Everything that BIFF8 cannot hold (a column past 255,
  // too many XFs, a sheet name too long) raises EOvXlsError before a byte is written.
  void SaveToStream(TStream& S);
  // The same, the stream's bytes returned.
  std::string SaveToBytes();
  // Whether format index Index of this workbook shows a date or a time.
  bool IsDateFormat(uint16_t Index) const;

private:
  std::unique_ptr<TWorkbookGlobals> FGlobals;
  std::unique_ptr<TWorkSheetList> FSheets;
};

} // namespace orvi::xls
