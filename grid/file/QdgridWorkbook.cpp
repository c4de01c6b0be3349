// The workbook layer of the native filer: record lists, substreams, the workbook.
#include "grid/file/Qdgridfiler.h"

#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace orvi {

namespace {
// A record read by its identifier, handed over as the class that identifier makes.
template <class T> std::unique_ptr<T> TakeAs(std::unique_ptr<TQdDataRecord>& Record) {
  // The cast is unchecked, so a caller must have tested GetId first. Record is empty afterwards
  // and must not be used again.
  return std::unique_ptr<T>(static_cast<T*>(Record.release()));
}
} // namespace

ORVI_IMPLEMENT_CLASS(TQdBaseStream, TObject)
ORVI_IMPLEMENT_CLASS(TQdRecordList, TObject)
ORVI_IMPLEMENT_CLASS(TQdXFList, TQdRecordList)
ORVI_IMPLEMENT_CLASS(TQdFontList, TQdRecordList)
ORVI_IMPLEMENT_CLASS(TQdImageRecordList, TQdRecordList)
ORVI_IMPLEMENT_CLASS(TQdRowRecordList, TQdRecordList)
ORVI_IMPLEMENT_CLASS(TQdSheetCells, TObject)
ORVI_IMPLEMENT_CLASS(TQdRow, TQdRecordList)
ORVI_IMPLEMENT_CLASS(TQdColInfo, TObject)
ORVI_IMPLEMENT_CLASS(TQdColInfoList, TObject)
ORVI_IMPLEMENT_CLASS(TQdWorkbookGlobals, TQdBaseStream)
ORVI_IMPLEMENT_CLASS(TQdWorkSheet, TQdBaseStream)
ORVI_IMPLEMENT_CLASS(TQdWorkSheetList, TObject)
ORVI_IMPLEMENT_CLASS(TQdWorkbook, TQdBaseStream)

// --- TQdBaseStream ---

// The reader is sequential, so a failure while reading concerns the record it is at.
void TQdBaseStream::LoadFromStream(TStream& Stream) {
  // Load is the virtual step that each kind of stream fills in. This wrapper supplies the reader
  // and completes the error report.
  TQdReader Reader(Stream);
  try {
    Load(Reader);
  } catch (EQdFileError& E) {
    // A negative offset means that the error was raised without a position. One that is already
    // set is more exact and stays as it is.
    if (E.Offset() < 0) E.SetOffset(Reader.GetRecordOffset());
    throw;
  }
  Reader.Sync();
}

void TQdBaseStream::SaveToStream(TStream& Stream) {
  TQdWriter Writer(Stream);
  Save(Writer);
  Writer.Flush();
}

// --- record lists ---

size_t TQdRecordList::PayloadHash(const TQdDataRecord& Record) {
  // Hashes the payload bytes alone, without the record's identifier. Equal hashes therefore only
  // suggest a match, and SmartAdd still confirms it with IsEqual.
  return std::hash<std::string_view>()(std::string_view(
      reinterpret_cast<const char*>(Record.GetData()), static_cast<size_t>(Record.GetDataSize())));
}

// Appends without looking for duplicates and returns the new index. A null record takes a slot too
// but stays out of the hash index, which is only maintained once SmartAdd has built it.
int32_t TQdRecordList::Add(std::unique_ptr<TQdDataRecord> Record) {
  int32_t Index = Count();
  if (Record && FIndexed) FByPayload.emplace(PayloadHash(*Record), Index);
  FItems.push_back(std::move(Record));
  return Index;
}

// Only ever grows the list. The new slots are null, which Get returns as such and Save passes
// over.
void TQdRecordList::Ensure(int32_t Index) {
  if (Index >= Count()) FItems.resize(static_cast<size_t>(Index) + 1);
}

TQdDataRecord* TQdRecordList::Get(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TQdRecordList::Save(TQdWriter& Writer) const {
  for (const auto& Record : FItems)
    if (Record) Record->Save(Writer);
}

// Returns the index of an equal record if there is one, and otherwise appends. Record must not be
// null; when a match is found, it is freed on return.
int32_t TQdRecordList::SmartAdd(std::unique_ptr<TQdDataRecord> Record) {
  // The hash index is built on the first call, so lists that are only loaded and saved never pay
  // for it. From then on Add keeps it current.
  if (!FIndexed) {
    for (int32_t I = 0; I < Count(); ++I)
      if (FItems[static_cast<size_t>(I)])
        FByPayload.emplace(PayloadHash(*FItems[static_cast<size_t>(I)]), I);
    FIndexed = true;
  }
  int32_t First = -1;
  auto [Begin, End] = FByPayload.equal_range(PayloadHash(*Record));
  for (auto It = Begin; It != End; ++It) {
    TQdDataRecord* Entry = Get(It->second);
    // Several entries may match, since Add accepts duplicates. The lowest index wins whatever
    // order the range yields: with equal records at 2 and 7, the result is 2.
    if (Entry && Entry->IsEqual(*Record) && (First < 0 || It->second < First)) First = It->second;
  }
  return First >= 0 ? First : Add(std::move(Record));
}

void TQdRecordList::SaveToStream(TStream& Stream) const {
  TQdWriter Writer(Stream);
  Save(Writer);
  Writer.Flush();
}

// Builds a complete font record first and lets SmartAdd compare it, so asking twice for the same
// font gives the same index.
int32_t TQdFontList::AddFont(const TFont& Font) {
  auto Record = std::make_unique<TQdFontRecord>();
  Record->SetHeight(Font.GetHeight());
  Record->SetPitch(static_cast<uint8_t>(Font.GetPitch()));
  Record->SetStyle(static_cast<uint8_t>(Font.GetStyle().Bits()));
  Record->SetCharset(Font.GetCharset());
  Record->SetName(Font.GetName());
  return SmartAdd(std::move(Record));
}

int32_t TQdImageRecordList::AddImage(const std::string& Key, TGraphic* Graphic) {
  return SmartAdd(std::make_unique<TQdImageRecord>(Key, Graphic));
}

// --- the cells of a sheet ---

TQdSheetCells::~TQdSheetCells() {
  // Chunks go back to the cache they were taken from, which ends the life of every Payload pointer
  // handed out by DataAt.
  for (const TChunk& Chunk : FChunks) TChunkCache::Give(Chunk.Bytes);
}

// Returns room for one entry at the end of the last chunk, or of a new one when the rest is too
// small. Nothing counts as used until Commit, so an abandoned reservation is simply overwritten by
// the next.
uint8_t* TQdSheetCells::Reserve(uint16_t Size) {
  size_t Need = EntryHeader + Size;
  if (FChunks.empty() || TChunkCache::ChunkBytes - FChunks.back().Used < Need) {
    // Growing the vector first means push_back cannot fail for lack of memory after a chunk has
    // been taken, which would lose the chunk.
    FChunks.reserve(FChunks.size() + 1);
    FChunks.push_back({static_cast<uint8_t*>(TChunkCache::Take()), 0});
  }
  return FChunks.back().Bytes + FChunks.back().Used;
}

// Completes the entry that Reserve returned; the payload must already be in place and no other
// Reserve may come between. The header holds Id at byte 0, Size at 2, RowBase at 4 and the offset
// at 8.
void TQdSheetCells::Commit(uint8_t* Entry, uint16_t Id, uint16_t Size, int32_t RowBase,
                           int64_t Offset) {
  // Payload sizes vary, so an entry can start at an odd address. Copying with memcpy avoids
  // unaligned access.
  std::memcpy(Entry, &Id, sizeof Id);
  std::memcpy(Entry + 2, &Size, sizeof Size);
  std::memcpy(Entry + 4, &RowBase, sizeof RowBase);
  // Four bytes keep the entries small; a cell past 4 GiB into its stream has no offset.
  uint32_t Kept = Offset >= 0 && Offset < NoOffset ? static_cast<uint32_t>(Offset) : NoOffset;
  std::memcpy(Entry + 8, &Kept, sizeof Kept);
  FChunks.back().Used += EntryHeader + Size;
  ++FCount;
}

// Decodes the layout written by Commit. Payload points into the chunk rather than to a copy; it
// stays valid while more cells are added, because chunks themselves do not move.
TQdCellData TQdSheetCells::DataAt(const uint8_t* Entry) {
  TQdCellData Data;
  std::memcpy(&Data.Id, Entry, sizeof Data.Id);
  std::memcpy(&Data.Size, Entry + 2, sizeof Data.Size);
  std::memcpy(&Data.RowBase, Entry + 4, sizeof Data.RowBase);
  uint32_t Kept;
  std::memcpy(&Kept, Entry + 8, sizeof Kept);
  Data.Offset = Kept == NoOffset ? int64_t(-1) : int64_t(Kept);
  Data.Payload = Entry + EntryHeader;
  return Data;
}

void TQdSheetCells::Add(const TQdCellRecord& Record) {
  // Tested before the cast to 16 bits, which would otherwise turn a size of 65536 into 0.
  if (Record.GetDataSize() > MaxRecordDataSize)
    QdFilerError(GridConsts::ErrRecordTooLarge, Record.GetId());
  auto Size = static_cast<uint16_t>(Record.GetDataSize());
  uint8_t* Entry = Reserve(Size);
  std::memcpy(Entry + EntryHeader, Record.GetData(), Size);
  // A cell built in memory has no place in a stream, so its offset is -1, kept as NoOffset.
  Commit(Entry, Record.GetId(), Size, Record.GetRowBase(), -1);
}

// Copies the payload of the record whose header was just read straight into a chunk, without
// creating a record object.
void TQdSheetCells::Read(TQdReader& Reader, std::string_view ErrorText) {
  uint16_t Id = Reader.GetId(), Size = Reader.GetSize();
  uint8_t* Entry = Reserve(Size);
  uint8_t* Payload = Entry + EntryHeader;
  Reader.ReadPayload(Payload, ErrorText);
  // Checked after reading because a label's validity depends on its content as well as its size. A
  // failure comes before Commit, so the bad cell never joins the list.
  bool Valid = Id == rtLabel    ? TQdLabelRecord::Fits(Payload, Size)
               : Id == rtNumber ? Size >= TQdNumberRecord::MinSize
                                : Size >= TQdCellRecord::MinSize;
  if (!Valid) QdRecordError(Id, Reader.GetRecordOffset());
  Commit(Entry, Id, Size, Reader.GetRowBase(), Reader.GetRecordOffset());
}

void TQdSheetCells::Save(TQdWriter& Writer) const {
  ForEach([&](const TQdCellData& Cell) {
    Writer.WriteRowBase(Cell.RowBase);
    Writer.WriteHeader(Cell.Id, Cell.Size);
    Writer.WriteBuffer(Cell.Payload, Cell.Size);
  });
}

// The list index is the column. A first cell in column 5 makes six slots, 0 to 4 null, and a
// second cell in the same column replaces the first.
void TQdRow::Add(std::unique_ptr<TQdCellRecord> Record) {
  int32_t Col = Record->GetCol();
  Ensure(Col);
  FItems[static_cast<size_t>(Col)] = std::move(Record);
}

// --- column information ---

void TQdColInfoList::Sort() {
  // Equal columns keep their relative order, so the lower bound in Find lands on the earliest of
  // them.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& A, const auto& B) { return A->Column < B->Column; });
  FSorted = true;
}

// When the column is absent, Index is the position where it has to be inserted to keep the list
// sorted. Add relies on this.
bool TQdColInfoList::Find(uint16_t Column, int32_t& Index) {
  if (!FSorted) Sort();
  auto It = std::lower_bound(FItems.begin(), FItems.end(), Column,
                             [](const auto& Item, uint16_t C) { return Item->Column < C; });
  Index = static_cast<int32_t>(It - FItems.begin());
  return It != FItems.end() && (*It)->Column == Column;
}

TQdColInfo* TQdColInfoList::Add(uint16_t Column) {
  int32_t Index;
  if (Find(Column, Index)) return Items(Index);
  auto Item = std::make_unique<TQdColInfo>(Column, 0, 0, 0);
  TQdColInfo* Result = Item.get();
  FItems.insert(FItems.begin() + Index, std::move(Item));
  return Result;
}

// Spreads a record over one item per column, so later changes can touch a single column. A column
// already present is overwritten, and Save joins equal neighbours again.
void TQdColInfoList::Add(std::unique_ptr<TQdColInfoRecord> Record) {
  // The counter is wider than a column number: a 16-bit one would wrap from 65535 to 0 and never
  // pass a last column of 65535.
  for (uint32_t Col = Record->GetFirstCol(); Col <= Record->GetLastCol(); ++Col) {
    TQdColInfo* Item = Add(static_cast<uint16_t>(Col));
    Item->Width = Record->GetWidth();
    Item->XF = Record->GetXF();
    Item->Option = Record->GetOption();
    Item->Offset = Record->GetOffset();
  }
}

TQdColInfo* TQdColInfoList::GetColumn(uint16_t Column) {
  int32_t Index;
  return Find(Column, Index) ? Items(Index) : nullptr;
}

void TQdColInfoList::Save(TQdWriter& Writer) {
  if (!FSorted) Sort();
  // Writes one record per run of adjacent columns with equal settings. Columns 3, 4, 5 and 7, all
  // alike, give the records 3–5 and 7, because the gap at 6 ends the run.
  for (size_t First = 0; First < FItems.size();) {
    size_t Last = First;
    while (Last + 1 < FItems.size() && FItems[Last + 1]->Column == FItems[Last]->Column + 1 &&
           FItems[Last + 1]->IsEqual(*FItems[First]))
      ++Last;
    const TQdColInfo& Run = *FItems[First];
    Writer.WriteRecord(
        TQdColInfoRecord(Run.Column, FItems[Last]->Column, Run.XF, Run.Width, Run.Option));
    First = Last + 1;
  }
}

// --- substreams ---

void TQdWorkbookGlobals::Load(TQdReader& Reader) {
  // The opening BOF has already been consumed by TQdWorkbook::Load. Records are appended with Add,
  // not SmartAdd, so each keeps its position from the file even if it repeats another.
  for (;;) {
    std::unique_ptr<TQdDataRecord> Record = Reader.ReadRecord(GridConsts::ErrFileInvalid);
    switch (Record->GetId()) {
    case rtEOF:
      FEOF = TakeAs<TQdEOFRecord>(Record);
      return;
    case rtXF:
      FXFList.Add(std::move(Record));
      break;
    case rtFont:
      FFontList.Add(std::move(Record));
      break;
    case rtImage:
      FImageList.Add(std::move(Record));
      break;
    // Other kinds are read and dropped, so they do not reappear when the workbook is saved.
    default:
      break;
    }
  }
}

void TQdWorkbookGlobals::Save(TQdWriter& Writer) {
  // A loaded BOF or EOF is written back; new ones are made only for globals that have none.
  if (!FBOF) FBOF = std::make_unique<TQdBOFRecord>(BOF_WORKBOOK_GLOBALS, BOF_VERSION);
  if (!FEOF) FEOF = std::make_unique<TQdEOFRecord>();
  FBOF->Save(Writer);
  FFontList.Save(Writer);
  FXFList.Save(Writer);
  FImageList.Save(Writer);
  FEOF->Save(Writer);
}

void TQdWorkSheet::Load(TQdReader& Reader) {
  for (;;) {
    // Reading the header first lets the three cell kinds go directly to FCells; everything else
    // becomes a record object.
    Reader.ReadHeader(GridConsts::ErrFileInvalid);
    uint16_t Id = Reader.GetId();
    if (Id == rtBlank || Id == rtNumber || Id == rtLabel) {
      FCells.Read(Reader, GridConsts::ErrFileInvalid);
      continue;
    }
    std::unique_ptr<TQdDataRecord> Record = Reader.ReadRecord(GridConsts::ErrFileInvalid);
    switch (Record->GetId()) {
    case rtEOF:
      FEOF = TakeAs<TQdEOFRecord>(Record);
      return;
    case rtRow:
      FRows.Add(std::move(Record));
      break;
    case rtMergedCells:
      FCells.SetMergedCells(TakeAs<TQdMergedCellsRecord>(Record));
      break;
    case rtColInfo:
      FColInfos.Add(TakeAs<TQdColInfoRecord>(Record));
      break;
    case rtDefaultRowHeight:
      FDefaultRowHeight = TakeAs<TQdDefaultRowHeightRecord>(Record);
      break;
    case rtDimensions:
      FDimensions = TakeAs<TQdDimensionsRecord>(Record);
      break;
    default:
      break;
    }
  }
}

void TQdWorkSheet::Save(TQdWriter& Writer) {
  if (!FBOF) FBOF = std::make_unique<TQdBOFRecord>(BOF_SHEET, BOF_VERSION);
  if (!FEOF) FEOF = std::make_unique<TQdEOFRecord>();
  FBOF->Save(Writer);
  // Dimensions and default row height are optional and are left out when the sheet has none.
  if (FDimensions) FDimensions->Save(Writer);
  if (FDefaultRowHeight) FDefaultRowHeight->Save(Writer);
  FColInfos.Save(Writer);
  FRows.Save(Writer);
  FCells.Save(Writer);
  FCells.GetMergedCells()->Save(Writer);
  FEOF->Save(Writer);
}

void TQdWorkSheet::AddCell(uint16_t Col, int32_t Row, const std::string& Text, uint16_t XF) {
  // Empty text still stores a cell, as a blank one, so that its XF is kept.
  if (Text.empty())
    FCells.Add(TQdBlankRecord(Row, Col, XF));
  else
    FCells.Add(TQdLabelRecord(Row, Col, XF, UTF8ToUTF16(Text)));
}

void TQdWorkSheet::MergeCell(uint16_t FirstCol, uint16_t FirstRow, uint16_t LastCol,
                             uint16_t LastRow) {
  // The parameters come column first, but AddRange takes both rows and then both columns.
  FCells.GetMergedCells()->AddRange(FirstRow, LastRow, FirstCol, LastCol);
}

TQdWorkSheet* TQdWorkSheetList::Add(int32_t Index) {
  auto Sheet = std::make_unique<TQdWorkSheet>(FWorkbook);
  TQdWorkSheet* Result = Sheet.get();
  // An index outside the list appends. With three sheets, 1 inserts before the second, while -1 or
  // 3 adds at the end. The list owns the sheet, and the returned pointer survives later
  // insertions.
  if (Index < 0 || Index >= Count())
    FItems.push_back(std::move(Sheet));
  else
    FItems.insert(FItems.begin() + Index, std::move(Sheet));
  return Result;
}

// --- the workbook ---

TQdWorkbook::TQdWorkbook()
    : FSheets(std::make_unique<TQdWorkSheetList>(this)),
      FGlobals(std::make_unique<TQdWorkbookGlobals>(this)) {}

TQdWorkbook::~TQdWorkbook() = default;

void TQdWorkbook::SkipSubstream(TQdReader& Reader) {
  // Starts after the substream's BOF. The condition does all the work and also consumes the
  // closing EOF, leaving the reader at the next substream.
  while (Reader.ReadRecord(GridConsts::ErrFileInvalid)->GetId() != rtEOF) {
  }
}

// A workbook needs its globals and a sheet: what zeros or a bare terminator read as is
// no workbook, and must not load as an empty grid.
void TQdWorkbook::Load(TQdReader& Reader) {
  // At this level only a BOF or the terminator may appear. Each substream loader consumes its own
  // EOF, so the loop always resumes between substreams.
  for (;;) {
    std::unique_ptr<TQdDataRecord> Record = Reader.ReadRecord(GridConsts::ErrFileInvalid);
    if (Record->GetId() == rtTerminator) {
      if (!FGlobals->HasBOF() || FSheets->Count() == 0) QdFilerError(GridConsts::ErrFileInvalid);
      return;
    }
    if (Record->GetId() != rtBOF) QdFilerError(GridConsts::ErrFileInvalid);
    std::unique_ptr<TQdBOFRecord> Bof = TakeAs<TQdBOFRecord>(Record);
    switch (Bof->GetBOFType()) {
    case BOF_WORKBOOK_GLOBALS:
      FGlobals->SetBOF(std::move(Bof));
      FGlobals->Load(Reader);
      break;
    case BOF_SHEET: {
      TQdWorkSheet* Sheet = FSheets->Add();
      Sheet->SetBOF(std::move(Bof));
      Sheet->Load(Reader);
      break;
    }
    // A chart's substream is passed over whole.
    case BOF_CHART:
      SkipSubstream(Reader);
      break;
    default:
      QdFilerError(GridConsts::ErrFileInvalid);
    }
  }
}

void TQdWorkbook::Save(TQdWriter& Writer) {
  FGlobals->Save(Writer);
  for (int32_t I = 0; I < FSheets->Count(); ++I) FSheets->Items(I)->Save(Writer);
  // The empty terminator record is what ends the loop in Load; it must follow the last sheet.
  Writer.WriteHeader(rtTerminator, 0);
}

} // namespace orvi
