// The cell-to-field map and the sheet's data link.
//
// Invariants: FByCell holds exactly the entries of FItems, keyed by their full
// coordinates (so rows past 32767 and columns past 65535 stay apart); the list form is
// read completely before the map changes.
#include "grid/data/DBSheetFields.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdDBSheetFields, TPersistent)

bool MakeID(int32_t ACol, int32_t ARow, uint32_t& ID) {
  // ID is left untouched on failure, so use it only after a true result. Column 65535 still has an
  // ID, column 65536 does not.
  if (ACol < 0 || ARow < 0 || ACol > 0xFFFF || ARow > 0xFFFF) return false;
  // Column 3, row 2 gives 2 * 65536 + 3 = 131075. The row is made unsigned before the shift
  // because rows from 32768 up would not fit a signed 32-bit result.
  ID = static_cast<uint32_t>(ACol) | (static_cast<uint32_t>(ARow) << 16);
  return true;
}

// Without an owner the map still works: names are stored with a null Field and no layout notice is
// sent.
TQdDBSheetFields::TQdDBSheetFields(IQdCustomDBSheet* Owner) : FOwner(Owner) {}
TQdDBSheetFields::~TQdDBSheetFields() = default;

// The entry belongs to FItems. The pointer survives later insertions, since each entry is
// allocated on its own, but not Delete of that cell or Clear.
TSheetFieldInfo* TQdDBSheetFields::FindItem(int32_t ACol, int32_t ARow) const {
  auto It = FByCell.find(Key(ACol, ARow));
  return It == FByCell.end() ? nullptr : It->second;
}

std::string TQdDBSheetFields::GetFieldName(int32_t ACol, int32_t ARow) const {
  TSheetFieldInfo* Info = FindItem(ACol, ARow);
  return Info ? Info->FieldName : std::string();
}

std::string TQdDBSheetFields::GetData(int32_t ACol, int32_t ARow) const {
  TSheetFieldInfo* Info = FindItem(ACol, ARow);
  return Info ? Info->Data : std::string();
}

// A null result means either an unbound cell or a bound one whose field has not been resolved;
// FindItem tells them apart.
TField* TQdDBSheetFields::GetFields(int32_t ACol, int32_t ARow) const {
  TSheetFieldInfo* Info = FindItem(ACol, ARow);
  return Info ? Info->Field : nullptr;
}

std::string TQdDBSheetFields::GetFullFieldName(int32_t ACol, int32_t ARow) const {
  TSheetFieldInfo* Info = FindItem(ACol, ARow);
  if (!Info) return {};
  return Info->Data.empty() ? Info->FieldName : Info->FieldName + ":" + Info->Data;
}

// A new entry has only its coordinates; the caller fills in the rest.
TSheetFieldInfo& TQdDBSheetFields::Ensure(int32_t ACol, int32_t ARow) {
  if (TSheetFieldInfo* Info = FindItem(ACol, ARow)) return *Info;
  auto Info = std::make_unique<TSheetFieldInfo>();
  Info->Col = ACol;
  Info->Row = ARow;
  // The index takes the raw pointer while Info still owns the entry; the move into FItems does not
  // change its address.
  FByCell.emplace(Key(ACol, ARow), Info.get());
  FItems.push_back(std::move(Info));
  return *FItems.back();
}

void TQdDBSheetFields::Changed() {
  if (FOwner) FOwner->LayoutChanged();
}

void TQdDBSheetFields::SetFieldName(int32_t ACol, int32_t ARow, const std::string& Name) {
  if (Name.empty()) {
    Delete(ACol, ARow);
  } else {
    // The field first: an unknown name raises before the map changes.
    TField* Field = FOwner ? FOwner->DataLinkFieldByName(Name) : nullptr;
    // An existing entry keeps its Data: a cell holding "Price:net" that is given the name "Cost"
    // then reads "Cost:net".
    TSheetFieldInfo& Info = Ensure(ACol, ARow);
    Info.FieldName = Name;
    Info.Field = Field;
  }
  Changed();
}

void TQdDBSheetFields::SetFullFieldName(int32_t ACol, int32_t ARow, const std::string& Text) {
  std::string Name = Trim(Text), Data;
  // Only the first colon splits: " Price : net : x " gives the name "Price" and the data "net :
  // x".
  if (size_t Colon = Text.find(':'); Colon != std::string::npos) {
    Name = Trim(std::string_view(Text).substr(0, Colon));
    Data = Trim(std::string_view(Text).substr(Colon + 1));
  }
  if (Trim(Text).empty()) {
    Delete(ACol, ARow);
    Changed();
    return;
  }
  // Looked up before Ensure, so a raised error leaves the map as it was.
  TField* Field = FOwner && !Name.empty() ? FOwner->DataLinkFieldByName(Name) : nullptr;
  TSheetFieldInfo& Info = Ensure(ACol, ARow);
  Info.FieldName = Name;
  Info.Data = Data;
  Info.Field = Field;
  Changed();
}

// Sends no layout notice itself; the setters call Changed afterwards. An unbound cell is ignored.
void TQdDBSheetFields::Delete(int32_t ACol, int32_t ARow) {
  TSheetFieldInfo* Info = FindItem(ACol, ARow);
  if (!Info) return;
  FByCell.erase(Key(ACol, ARow));
  std::erase_if(FItems,
                [Info](const std::unique_ptr<TSheetFieldInfo>& P) { return P.get() == Info; });
}

void TQdDBSheetFields::Clear() {
  FByCell.clear();
  FItems.clear();
}

// Names and data stay, so AssignFields can bind the same entries again.
void TQdDBSheetFields::ClearFields() {
  for (auto& Info : FItems) Info->Field = nullptr;
}

void TQdDBSheetFields::AssignFields(TDataSet* DataSet) {
  if (!DataSet || !DataSet->GetActive()) return;
  // FieldByName may raise partway through, so the results are gathered here and stored only once
  // all names are found.
  std::vector<TField*> Fields;
  Fields.reserve(FItems.size());
  for (auto& Info : FItems) Fields.push_back(DataSet->FieldByName(Info->FieldName));
  for (size_t I = 0; I < FItems.size(); ++I) FItems[I]->Field = Fields[I];
}

// When several cells share a field, the earliest entry wins. On false the coordinates are left as
// they were.
bool TQdDBSheetFields::CellCoordByField(int32_t& ACol, int32_t& ARow, TField* Field) const {
  for (auto& Info : FItems)
    if (Info->Field == Field) {
      ACol = Info->Col;
      ARow = Info->Row;
      return true;
    }
  return false;
}

void TQdDBSheetFields::GetCellCoord(int32_t Index, int32_t& ACol, int32_t& ARow) const {
  // An index out of range, negative included, throws from the vector's at().
  const TSheetFieldInfo& Info = Items(Index);
  ACol = Info.Col;
  ARow = Info.Row;
}

void TQdDBSheetFields::ReadData(TReader& Reader) {
  std::vector<TSheetFieldInfo> Read;
  Reader.ReadListBegin();
  while (!Reader.EndOfList()) {
    TSheetFieldInfo Info;
    // Read as 64 bits because an ID can exceed a signed 32-bit integer: row 40000, column 0 is
    // 2621440000.
    int64_t ID = Reader.ReadInt64();
    if (ID < 0) {
      Info.Col = Reader.ReadInteger();
      Info.Row = Reader.ReadInteger();
      if (Info.Col < 0 || Info.Row < 0) throw EReadError("Invalid cell in the field map");
    } else if (ID <= 0xFFFFFFFF) {
      // Reverses MakeID: 131075 splits into column 3 and row 2.
      Info.Col = static_cast<int32_t>(ID & 0xFFFF);
      Info.Row = static_cast<int32_t>(ID >> 16);
    } else {
      throw EReadError("Invalid cell in the field map");
    }
    Info.FieldName = Reader.ReadString();
    Info.Data = Reader.ReadString();
    Read.push_back(std::move(Info));
  }
  Reader.ReadListEnd();
  Clear();
  for (TSheetFieldInfo& Info : Read) {
    // If a cell occurs twice in the list, the later name and data replace the earlier ones, in the
    // first one's position.
    TSheetFieldInfo& Entry = Ensure(Info.Col, Info.Row);
    Entry.FieldName = std::move(Info.FieldName);
    Entry.Data = std::move(Info.Data);
  }
}

void TQdDBSheetFields::WriteData(TWriter& Writer) const {
  Writer.WriteListBegin();
  for (auto& Info : FItems) {
    if (uint32_t ID; MakeID(Info->Col, Info->Row, ID)) {
      Writer.WriteInteger(ID);
    } else {
      // Real IDs are not negative, so ReadData can tell this form apart: column 70000, row 5 is
      // written as -1, 70000, 5.
      Writer.WriteInteger(-1);
      Writer.WriteInteger(Info->Col);
      Writer.WriteInteger(Info->Row);
    }
    Writer.WriteString(Info->FieldName);
    Writer.WriteString(Info->Data);
  }
  Writer.WriteListEnd();
}

// --- the data link ---

void TQdDBSheetDataLink::ActiveChanged() {
  // The base class handles the change before the sheet reacts to it.
  TDataLink::ActiveChanged();
  if (FSheet) FSheet->DataLinkActiveChanged();
}

void TQdDBSheetDataLink::DataSetChanged() {
  if (FSheet) FSheet->DataLinkDataSetChanged();
}

void TQdDBSheetDataLink::RecordChanged(TField* Field) {
  if (FSheet) FSheet->DataLinkRecordChanged(Field);
}

} // namespace orvi
