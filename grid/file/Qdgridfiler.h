// The native filer: a whole grid to and from the record stream.
//
// Two stages with an in-memory workbook of record lists between the grid and the bytes.
// Saving translates the grid into a workbook (every limit of the format is checked
// here, so a grid the format cannot hold fails before a byte is written), then writes
// the workbook. Loading reads the whole workbook and checks it against the grid's
// limits first; only a workbook that was read completely is applied, so a missing,
// truncated or malformed file leaves the grid as it was. The workbook layer knows
// records and lists only; the grid mapping lives in TQdNativeFiler.
#pragma once

#include "grid/file/Qdgridrecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvi {

class TFont;
class TGraphic;
class TQdCustomGrid;
class TGridStore;
class TQdGridStyle;

// Anything that is read and written as a sequence of records.
class TQdBaseStream : public TObject {
  ORVI_CLASS(TQdBaseStream)
public:
  virtual void Load(TQdReader& Reader) = 0;
  virtual void Save(TQdWriter& Writer) = 0;
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
};

// An owning list of records; entries may be nil.
class TQdRecordList : public TObject {
  ORVI_CLASS(TQdRecordList)
public:
  int32_t Add(std::unique_ptr<TQdDataRecord> Record);
  void Ensure(int32_t Index);
  TQdDataRecord* Get(int32_t Index) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  virtual void Save(TQdWriter& Writer) const;
  // The index of the first entry with the same payload (Record is then dropped), else
  // Record appended.
  virtual int32_t SmartAdd(std::unique_ptr<TQdDataRecord> Record);
  void SaveToStream(TStream& Stream) const;

protected:
  std::vector<std::unique_ptr<TQdDataRecord>> FItems;

private:
  // Payload hash -> indexes, so that SmartAdd does not scan the list; built by the
  // first SmartAdd (lists of cells never need it).
  std::unordered_multimap<size_t, int32_t> FByPayload;
  bool FIndexed = false;
  static size_t PayloadHash(const TQdDataRecord& Record);
};

class TQdXFList : public TQdRecordList {
  ORVI_CLASS(TQdXFList)
public:
  TQdXFRecord* Items(int32_t Index) const { return dynamic_cast<TQdXFRecord*>(Get(Index)); }
};

class TQdFontList : public TQdRecordList {
  ORVI_CLASS(TQdFontList)
public:
  TQdFontRecord* Items(int32_t Index) const { return dynamic_cast<TQdFontRecord*>(Get(Index)); }
  int32_t AddFont(const TFont& Font);
};

class TQdImageRecordList : public TQdRecordList {
  ORVI_CLASS(TQdImageRecordList)
public:
  TQdImageRecord* Items(int32_t Index) const { return dynamic_cast<TQdImageRecord*>(Get(Index)); }
  int32_t AddImage(const std::string& Key, TGraphic* Graphic);
};

class TQdRowRecordList : public TQdRecordList {
  ORVI_CLASS(TQdRowRecordList)
public:
  // Holds row records only.
  TQdRowRecord* Items(int32_t Index) const { return static_cast<TQdRowRecord*>(Get(Index)); }
};

// One cell record (blank, number or label) as a sheet keeps it: its identifier, the row
// base it was read at or is to be written at, where it was read (-1 for a new one or one
// read past 4 GiB), and its payload, already checked for the kind's fields.
struct TQdCellData {
  uint16_t Id = 0;
  uint16_t Size = 0;
  int32_t RowBase = 0;
  int64_t Offset = -1;
  const uint8_t* Payload = nullptr;

  int32_t GetAbsoluteRow() const { return RowBase + Word(0); }
  uint16_t GetCol() const { return Word(2); }
  uint16_t GetXF() const { return Word(4); }
  // A number record's value; a label record's text.
  double GetNumber() const { return TQdNumberRecord::NumberIn(Payload); }
  void GetLabel(std::u16string& Text) const { TQdLabelRecord::LabelIn(Payload, Text); }

private:
  uint16_t Word(int32_t Offset) const {
    return static_cast<uint16_t>(Payload[Offset] | Payload[Offset + 1] << 8);
  }
};

// The cell records of a sheet in the order added, and its merged ranges. A sheet holds
// millions of cells: they are kept as their bytes, one after another in chunks that are
// reused from load to load, not as an object each.
class TQdSheetCells : public TObject {
  ORVI_CLASS(TQdSheetCells)
public:
  TQdSheetCells() : FMergedCells(std::make_unique<TQdMergedCellsRecord>(0)) {}
  ~TQdSheetCells() override;
  TQdSheetCells(const TQdSheetCells&) = delete;
  TQdSheetCells& operator=(const TQdSheetCells&) = delete;

  // A copy of Record's payload; ErrRecordTooLarge for a payload that a file cannot frame.
  void Add(const TQdCellRecord& Record);
  // The reader's pending cell record, its payload read straight into the sheet;
  // ErrWrongFileRecord when it is too short for its kind.
  void Read(TQdReader& Reader, std::string_view ErrorText);
  int32_t Count() const { return FCount; }
  // Every record in the order added.
  template <class F> void ForEach(F&& Visit) const {
    for (const TChunk& Chunk : FChunks)
      for (size_t At = 0; At < Chunk.Used;) {
        TQdCellData Data = DataAt(Chunk.Bytes + At);
        Visit(static_cast<const TQdCellData&>(Data));
        At += EntryHeader + Data.Size;
      }
  }
  // Each record with the row base in force before it.
  void Save(TQdWriter& Writer) const;

  TQdMergedCellsRecord* GetMergedCells() const { return FMergedCells.get(); }
  void SetMergedCells(std::unique_ptr<TQdMergedCellsRecord> Record) {
    FMergedCells = std::move(Record);
  }

private:
  // An entry: identifier and size words, the row base, the offset, then the payload.
  static constexpr size_t EntryHeader = 12;
  static constexpr uint32_t NoOffset = UINT32_MAX;
  struct TChunk {
    uint8_t* Bytes;
    size_t Used;
  };
  std::vector<TChunk> FChunks;
  int32_t FCount = 0;
  std::unique_ptr<TQdMergedCellsRecord> FMergedCells;

  // Room for an entry of Size payload bytes at the end; Commit makes it count.
  uint8_t* Reserve(uint16_t Size);
  void Commit(uint8_t* Entry, uint16_t Id, uint16_t Size, int32_t RowBase, int64_t Offset);
  static TQdCellData DataAt(const uint8_t* Entry);
};

// The cell records of one row at the index of their column.
class TQdRow : public TQdRecordList {
  ORVI_CLASS(TQdRow)
public:
  void Add(std::unique_ptr<TQdCellRecord> Record);
};

// Width, style and option of one column.
class TQdColInfo : public TObject {
  ORVI_CLASS(TQdColInfo)
public:
  TQdColInfo(uint16_t AColumn, uint16_t AWidth, uint16_t AXF, uint16_t AOption)
      : Column(AColumn), Option(AOption), Width(AWidth), XF(AXF) {}
  // Width, style and option equal; the column is not compared.
  bool IsEqual(const TQdColInfo& Other) const {
    return Width == Other.Width && XF == Other.XF && Option == Other.Option;
  }
  uint16_t Column;
  uint16_t Option;
  uint16_t Width; // twips
  uint16_t XF;
  int64_t Offset = -1; // of the record it was read from
};

// One item per column, kept sorted by column; saved as runs of equal columns.
class TQdColInfoList : public TObject {
  ORVI_CLASS(TQdColInfoList)
public:
  // Index of the first item with the column (true), or where it would go (false).
  bool Find(uint16_t Column, int32_t& Index);
  TQdColInfo* Add(uint16_t Column);
  // Every column of the record's run; the record is consumed.
  void Add(std::unique_ptr<TQdColInfoRecord> Record);
  TQdColInfo* GetColumn(uint16_t Column);
  void Sort();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TQdColInfo* Items(int32_t Index) const { return FItems[static_cast<size_t>(Index)].get(); }
  void Save(TQdWriter& Writer);

private:
  std::vector<std::unique_ptr<TQdColInfo>> FItems;
  bool FSorted = true;
};

class TQdWorkbook;

class TQdWorkbookGlobals : public TQdBaseStream {
  ORVI_CLASS(TQdWorkbookGlobals)
public:
  explicit TQdWorkbookGlobals(TQdWorkbook* Workbook) : FWorkbook(Workbook) {}
  void Load(TQdReader& Reader) override;
  void Save(TQdWriter& Writer) override;
  TQdXFList& GetXFList() { return FXFList; }
  TQdFontList& GetFontList() { return FFontList; }
  TQdImageRecordList& GetImageList() { return FImageList; }
  TQdWorkbook* GetWorkbook() const { return FWorkbook; }
  void SetBOF(std::unique_ptr<TQdBOFRecord> Record) { FBOF = std::move(Record); }
  bool HasBOF() const { return FBOF != nullptr; }

private:
  TQdXFList FXFList;
  TQdFontList FFontList;
  TQdImageRecordList FImageList;
  TQdWorkbook* FWorkbook;
  std::unique_ptr<TQdBOFRecord> FBOF;
  std::unique_ptr<TQdEOFRecord> FEOF;
};

class TQdWorkSheet : public TQdBaseStream {
  ORVI_CLASS(TQdWorkSheet)
public:
  explicit TQdWorkSheet(TQdWorkbook* Workbook) : FWorkbook(Workbook) {}
  void Load(TQdReader& Reader) override;
  void Save(TQdWriter& Writer) override;
  TQdSheetCells& GetCells() { return FCells; }
  TQdRowRecordList& GetRows() { return FRows; }
  TQdColInfoList& GetColInfos() { return FColInfos; }
  TQdDimensionsRecord* GetDimensions() const { return FDimensions.get(); }
  void SetDimensions(std::unique_ptr<TQdDimensionsRecord> Record) {
    FDimensions = std::move(Record);
  }
  TQdDefaultRowHeightRecord* GetDefaultRowHeight() const { return FDefaultRowHeight.get(); }
  TQdWorkbook* GetWorkbook() const { return FWorkbook; }
  void SetBOF(std::unique_ptr<TQdBOFRecord> Record) { FBOF = std::move(Record); }
  // Kept for the caller; never written to the file.
  const std::string& GetSheetName() const { return FSheetName; }
  void SetSheetName(const std::string& Name) { FSheetName = Name; }

  // A blank record for an empty text, else a label.
  void AddCell(uint16_t Col, int32_t Row, const std::string& Text, uint16_t XF);
  void MergeCell(uint16_t FirstCol, uint16_t FirstRow, uint16_t LastCol, uint16_t LastRow);

private:
  TQdSheetCells FCells;
  std::unique_ptr<TQdEOFRecord> FEOF;
  std::unique_ptr<TQdBOFRecord> FBOF;
  TQdRowRecordList FRows;
  TQdColInfoList FColInfos;
  TQdWorkbook* FWorkbook;
  std::unique_ptr<TQdDefaultRowHeightRecord> FDefaultRowHeight;
  std::unique_ptr<TQdDimensionsRecord> FDimensions;
  std::string FSheetName;
};

class TQdWorkSheetList : public TObject {
  ORVI_CLASS(TQdWorkSheetList)
public:
  explicit TQdWorkSheetList(TQdWorkbook* Workbook) : FWorkbook(Workbook) {}
  TQdWorkSheet* Add() { return Add(-1); }
  // Inserts at Index (-1 appends).
  TQdWorkSheet* Add(int32_t Index);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TQdWorkSheet* Items(int32_t Index) const { return FItems[static_cast<size_t>(Index)].get(); }

private:
  TQdWorkbook* FWorkbook;
  std::vector<std::unique_ptr<TQdWorkSheet>> FItems;
};

class TQdWorkbook : public TQdBaseStream {
  ORVI_CLASS(TQdWorkbook)
public:
  TQdWorkbook();
  ~TQdWorkbook() override;
  // Records with ErrFileInvalid up to the terminator; substreams by their BOF type.
  void Load(TQdReader& Reader) override;
  // The globals, every sheet, the terminator.
  void Save(TQdWriter& Writer) override;
  TQdWorkbookGlobals& GetGlobals() { return *FGlobals; }
  TQdWorkSheetList& GetSheets() { return *FSheets; }

private:
  std::unique_ptr<TQdWorkSheetList> FSheets;
  std::unique_ptr<TQdWorkbookGlobals> FGlobals;
  static void SkipSubstream(TQdReader& Reader);
};

// A filer serves one grid for one call.
class TQdBaseGridFiler : public TObject {
  ORVI_CLASS(TQdBaseGridFiler)
public:
  explicit TQdBaseGridFiler(TGridStore* Store) : FStore(Store) {}
  // A grid control's store (the control's class is not known at this layer).
  template <class TGrid> explicit TQdBaseGridFiler(TGrid* Grid) : FStore(&Grid->Store()) {}
  virtual void SaveToStream(TStream& Stream) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;
  // Written beside the target and renamed over it once complete, so a failed save
  // leaves an existing file as it was (see SaveFileSafely). An EQdFileError of either
  // carries the file's name.
  virtual void SaveToFile(const std::string& FileName);
  virtual void LoadFromFile(const std::string& FileName);

  // The control showing the store, if any.
  TQdCustomGrid* GetGrid() const;
  TGridStore* GetStore() const { return FStore; }
  bool GetSaveFixed() const { return FSaveFixed; }
  void SetSaveFixed(bool Value) { FSaveFixed = Value; }

protected:
  TGridStore* FStore;
  bool FSaveFixed = false;
};

class TQdNativeFiler : public TQdBaseGridFiler {
  ORVI_CLASS(TQdNativeFiler)
public:
  using TQdBaseGridFiler::TQdBaseGridFiler;
  void SaveToStream(TStream& Stream) override;
  // Reads and checks the whole workbook, then (ClearGrid) empties the grid and applies
  // it. A failure before the apply step leaves the grid untouched.
  void LoadFromStream(TStream& Stream) override;
  bool GetClearGrid() const { return FClearGrid; }
  void SetClearGrid(bool Value) { FClearGrid = Value; }

  // The two halves of saving and loading, for callers that keep the workbook. Applying
  // checks first: a workbook the grid cannot take changes nothing.
  std::unique_ptr<TQdWorkbook> BuildWorkbook();
  void CheckWorkbook(TQdWorkbook& Workbook) const;
  void ApplyWorkbook(TQdWorkbook& Workbook);

private:
  bool FClearGrid = false;
};

} // namespace orvi
