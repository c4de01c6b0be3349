/*
 * Holds the parts of a workbook in memory: fonts, cell formats, columns, rows, cells and sheets.
 * Fonts and XFs are shared, as AddIndexed returns the index of an equal record if there is one.
 * Columns, and the cells within a row, stay sorted by column number so that a binary search finds
 * them, while rows are reached directly by number. Lookups return null for what is not there.
 */
#include "excel/Ovxlsclasses.h"

#include <algorithm>

namespace orvi::xls {

// ---- Fonts and XFs ----

int TFontList::Add(std::unique_ptr<TFontRecord> Record) {
  // A font's index can differ from its list position. Callers get the index, while FIndex stores
  // positions.
  return IndexOfPosition(TRecordList::Add(std::move(Record)));
}

// The saved body is the key, but a hit counts only if the record held there still equals the new
// one. When an equal record is found, the one passed in is freed.
int TFontList::AddIndexed(std::unique_ptr<TFontRecord> Record) {
  std::string Key = Record->SaveBody();
  if (auto It = FIndex.find(Key); It != FIndex.end()) {
    const TFontRecord* Held = TRecordList::GetItem(It->second);
    if (Held && *Held == *Record) return IndexOfPosition(It->second);
  }
  // A record changed after it was added leaves a stale key: look through the list.
  for (int I = 0; I < Count(); ++I)
    if (*FItems[static_cast<size_t>(I)] == *Record) {
      // Points the key at the right position, so the next equal record is found without the scan.
      // This also picks up records that came in through Add, which does not fill FIndex.
      FIndex[std::move(Key)] = I;
      return IndexOfPosition(I);
    }
  const int Position = TRecordList::Add(std::move(Record));
  FIndex[std::move(Key)] = Position;
  return IndexOfPosition(Position);
}

TFontRecord* TFontList::GetItem(int Index) const {
  return Index < 0 ? nullptr : TRecordList::GetItem(PositionOfIndex(Index));
}

// Works like the font list, except that index and position are the same here.
int TXFList::AddIndexed(std::unique_ptr<TXFRecord> Record) {
  std::string Key = Record->SaveBody();
  if (auto It = FIndex.find(Key); It != FIndex.end()) {
    const TXFRecord* Held = GetItem(It->second);
    if (Held && *Held == *Record) return It->second;
  }
  for (int I = 0; I < Count(); ++I)
    if (*FItems[static_cast<size_t>(I)] == *Record) {
      FIndex[std::move(Key)] = I;
      return I;
    }
  // Checked only when a new record is needed, so a full list still hands out the formats it has.
  if (Count() >= XlsMaxXFs)
    throw EOvXlsError("The workbook needs more than 4,050 different cell formats, more than an "
                      "xls file can hold.");
  const int Position = Add(std::move(Record));
  FIndex[std::move(Key)] = Position;
  return Position;
}

// Index is the number stored in the record, not its place in the list; the first match wins.
TFormatRecord* TFormatList::FindIndex(uint16_t Index) const {
  for (const auto& Record : FItems)
    if (Record->GetIndex() == Index) return Record.get();
  return nullptr;
}

// ---- Columns and rows ----

TColInfo* TColInfoList::GetColumn(uint16_t Col) const {
  auto It = std::lower_bound(FItems.begin(), FItems.end(), Col,
                             [](const auto& Item, uint16_t C) { return Item->Column < C; });
  return It != FItems.end() && (*It)->Column == Col ? It->get() : nullptr;
}

// The position found by the search is also the insert position, which keeps the list sorted. A
// column already there is returned with its width unchanged; a new one starts at 2048. The pointer
// outlives later insertions, because the list holds the items by pointer.
TColInfo* TColInfoList::Add(uint16_t Col) {
  auto It = std::lower_bound(FItems.begin(), FItems.end(), Col,
                             [](const auto& Item, uint16_t C) { return Item->Column < C; });
  if (It != FItems.end() && (*It)->Column == Col) return It->get();
  auto Info = std::make_unique<TColInfo>();
  Info->Column = Col;
  Info->Width = 8 * 256;
  return FItems.insert(It, std::move(Info))->get();
}

TColInfo* TColInfoList::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TRowRecordList::Add(std::unique_ptr<TRowRecord> Record) {
  const size_t Row = Record->GetRow();
  // Rows without a record are null entries: adding row 5 to an empty list makes six entries, five
  // of them null. A second record for a row replaces and frees the first.
  if (Row >= FRows.size()) FRows.resize(Row + 1);
  FRows[Row] = std::move(Record);
}

TRowRecord* TRowRecordList::GetItem(uint16_t Row) const {
  return Row < FRows.size() ? FRows[Row].get() : nullptr;
}

// All four values stay -1 when there are no records. Rows 2 (columns 1 to 4) and 5 (columns 0 to
// 3) give rows 2 to 5 and columns 0 to 4.
TRowRecordList::TIndexInfo TRowRecordList::CalcIndexInfo() const {
  TIndexInfo Info{-1, -1, -1, -1};
  for (const auto& Record : FRows) {
    if (!Record) continue;
    if (Info.FirstRow < 0) Info.FirstRow = Record->GetRow();
    // FRows is in row order, so the last record seen has the highest row; the columns need
    // comparing.
    Info.LastRow = Record->GetRow();
    if (Info.FirstCol < 0 || Record->GetMinCol() < Info.FirstCol)
      Info.FirstCol = Record->GetMinCol();
    if (Record->GetMaxCol() > Info.LastCol) Info.LastCol = Record->GetMaxCol();
  }
  return Info;
}

// ---- Cells ----

namespace {
// Gives the first cell at or after Col, or the end, so callers must still compare the column. The
// template serves const and non-const rows alike.
template <class TRowRef> auto ColumnOf(TRowRef& Row, uint16_t Col) {
  return std::lower_bound(Row.begin(), Row.end(), Col,
                          [](const auto& Cell, uint16_t C) { return Cell->GetCol() < C; });
}
} // namespace

TCellRecord* TCells::GetCell(uint16_t Col, uint16_t Row) const {
  if (Row >= FRows.size()) return nullptr;
  const TRow& Cells = FRows[Row];
  auto It = ColumnOf(Cells, Col);
  return It != Cells.end() && (*It)->GetCol() == Col ? It->get() : nullptr;
}

void TCells::Add(std::unique_ptr<TCellRecord> Record) {
  // Read before Record is moved from.
  const uint16_t Row = Record->GetRow(), Col = Record->GetCol();
  if (Row >= FRows.size()) FRows.resize(size_t{Row} + 1);
  TRow& Cells = FRows[Row];
  // Rows tend to hold as many cells as the one above: a new row takes that room at once
  // rather than growing into it.
  if (Cells.empty() && Row > 0) Cells.reserve(FRows[Row - 1].size());
  // Files and exports come in column order: appending is the common case.
  if (Cells.empty() || Cells.back()->GetCol() < Col) {
    Cells.push_back(std::move(Record));
    ++FCount;
    return;
  }
  auto It = ColumnOf(Cells, Col);
  if (It != Cells.end() && (*It)->GetCol() == Col) {
    // Moving in a pointer the row already owns would free the very cell being stored. For a
    // different record, the old cell is freed and FCount stays the same.
    if (It->get() != Record.get())
      *It = std::move(Record);
    else
      Record.release(); // already held: ownership stays with the row
    return;
  }
  Cells.insert(It, std::move(Record));
  ++FCount;
}

// Stores nothing: it only accepts a record that the sheet already holds at that record's own
// column and row.
void TCells::Add(TCellRecord* Held) {
  if (GetCell(Held->GetCol(), Held->GetRow()) != Held)
    throw EOvXlsError(
        "A cell record that the sheet does not hold was added without its ownership.");
}

// Frees the cell; the row remains, even if empty. A missing cell is ignored.
void TCells::Delete(uint16_t Col, uint16_t Row) {
  if (Row >= FRows.size()) return;
  TRow& Cells = FRows[Row];
  auto It = ColumnOf(Cells, Col);
  if (It != Cells.end() && (*It)->GetCol() == Col) {
    Cells.erase(It);
    --FCount;
  }
}

// An empty row between others gives an empty list, while a row past the end gives null. Adding a
// cell further down can move the rows and make the pointer invalid.
const TCells::TRow* TCells::GetRow(uint16_t Row) const {
  return Row < FRows.size() ? &FRows[Row] : nullptr;
}

// Visits row by row and by rising column. Visit may change a cell's content but must not add or
// delete cells, which would upset the loops.
void TCells::ForEach(const std::function<void(TCellRecord&)>& Visit) const {
  for (const TRow& Cells : FRows)
    for (const auto& Cell : Cells) Visit(*Cell);
}

// ---- Sheets ----

TWorkSheet::TWorkSheet() = default;
TWorkSheet::~TWorkSheet() = default;

TWindow2Record& TWorkSheet::NeedWindow2() {
  if (!FWindow2) FWindow2 = std::make_unique<TWindow2Record>();
  return *FWindow2;
}

// The flag in the window record and the pane record change together. With both splits 0 the pane
// is dropped, and FirstRow and FirstCol have no effect.
void TWorkSheet::FreezePanes(uint16_t VSplit, uint16_t HSplit, uint16_t FirstRow,
                             uint16_t FirstCol) {
  const bool Frozen = VSplit != 0 || HSplit != 0;
  NeedWindow2().SetPanesAreFrozen(Frozen);
  if (Frozen)
    FPane = std::make_unique<TPaneRecord>(VSplit, HSplit, FirstRow, FirstCol);
  else
    FPane.reset();
}

TWorkSheet* TWorkSheetList::Add(int Index) {
  // Index may equal Count, which appends. Unlike GetItem and Delete, a bad index throws.
  if (Index < 0 || Index > Count())
    throw ERangeError(FormatMessage(RtlConsts::SListIndexError, Index));
  return FItems.insert(FItems.begin() + Index, std::make_unique<TWorkSheet>())->get();
}

TWorkSheet* TWorkSheetList::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TWorkSheetList::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// ---- Workbook ----

TWorkbook::TWorkbook()
    : FGlobals(std::make_unique<TWorkbookGlobals>()), FSheets(std::make_unique<TWorkSheetList>()) {}
TWorkbook::~TWorkbook() = default;

bool TWorkbook::IsDateFormat(uint16_t Index) const {
  // The built-in date and time formats.
  if ((Index >= 14 && Index <= 22) || (Index >= 27 && Index <= 36) ||
      (Index >= 45 && Index <= 47) || (Index >= 50 && Index <= 58))
    return true;
  // Reached only for numbers outside the built-in ranges; without a format record the answer is
  // no.
  const TFormatRecord* Format = FGlobals->GetFormats().FindIndex(Index);
  if (!Format) return false;
  // A custom format is a date or time when it has a date or time letter outside quotes,
  // brackets ([Red], [$-804]) and escapes.
  const std::string& Text = Format->GetText();
  bool Quoted = false;
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (Quoted) {
      // Letters in quotes are plain text, so 0.00"h" is not a time.
      Quoted = C != '"';
    } else if (C == '"') {
      Quoted = true;
    } else if (C == '\\' || C == '_' || C == '*') {
      // These signs take the next character as it stands, so it is stepped over: the d in 0_d does
      // not count.
      ++I;
    } else if (C == '[') {
      const size_t End = Text.find(']', I);
      // [Red] has letters other than h, m and s and is skipped, while [h]:mm counts as a time.
      // Without a closing bracket Inside is empty and the scan stops.
      const std::string Inside = Text.substr(I + 1, End == std::string::npos ? 0 : End - I - 1);
      // Elapsed time ([h], [mm], [ss]) is a time.
      if (!Inside.empty() && Inside.find_first_not_of("hHmMsS") == std::string::npos) return true;
      if (End == std::string::npos) break;
      I = End;
    } else if (std::string_view("yYmMdDhHsS").find(C) != std::string_view::npos) {
      return true;
    } else if (C == ';') {
      // So 0;yyyy is not a date, although its second section has date letters.
      break; // the first section decides
    }
  }
  return false;
}

} // namespace orvi::xls
