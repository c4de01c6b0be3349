// Cells bound to fields of a data set's current record: the map from cells to field
// names that database sheets and the database grid's master-field cells use, and the
// data link that passes the data set's notifications on to the sheet.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvi {

class TReader;
class TWriter;

// What a sheet with bound cells does for its map and its data link.
class IQdCustomDBSheet {
public:
  virtual void DataLinkActiveChanged() = 0;
  virtual void DataLinkDataSetChanged() = 0;
  virtual void DataLinkRecordChanged(TField* Field) = 0;
  // nullptr while the link is inactive; an unknown name raises the data layer's error.
  virtual TField* DataLinkFieldByName(const std::string& Name) = 0;
  virtual void LayoutChanged() = 0;

protected:
  ~IQdCustomDBSheet() = default;
};

// The stored form of a cell: column in the low 16 bits, row in the high 16 bits, as an
// unsigned 32-bit value. Only cells whose column and row both fit in 16 bits have one.
bool MakeID(int32_t ACol, int32_t ARow, uint32_t& ID);

struct TSheetFieldInfo {
  int32_t Col = 0;
  int32_t Row = 0;
  std::string FieldName;
  std::string Data; // the qualifier after a colon: stored and shown only
  TField* Field = nullptr;
};

// Entries in insertion order, found by their full coordinates.
class TQdDBSheetFields : public TPersistent {
  ORVI_CLASS(TQdDBSheetFields)
public:
  explicit TQdDBSheetFields(IQdCustomDBSheet* Owner = nullptr);
  ~TQdDBSheetFields() override;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSheetFieldInfo& Items(int32_t Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TSheetFieldInfo* FindItem(int32_t ACol, int32_t ARow) const;
  std::string GetFieldName(int32_t ACol, int32_t ARow) const;
  std::string GetData(int32_t ACol, int32_t ARow) const;
  TField* GetFields(int32_t ACol, int32_t ARow) const;
  // FieldName, then ":" and Data when there is Data.
  std::string GetFullFieldName(int32_t ACol, int32_t ARow) const;
  // An empty name deletes the entry; either way the owner's LayoutChanged follows.
  void SetFieldName(int32_t ACol, int32_t ARow, const std::string& Name);
  // "Name : Data" (trimmed around the first colon), or just a name.
  void SetFullFieldName(int32_t ACol, int32_t ARow, const std::string& Text);
  void Delete(int32_t ACol, int32_t ARow);
  void Clear();
  void ClearFields();
  // Binds every entry to the data set's field of its name, when the set is open; an
  // unknown name raises before any entry changes.
  void AssignFields(TDataSet* DataSet);
  bool CellCoordByField(int32_t& ACol, int32_t& ARow, TField* Field) const;
  void GetCellCoord(int32_t Index, int32_t& ACol, int32_t& ARow) const;

  // The map as a list: per entry its ID, field name and data. A cell beyond the 16-bit
  // ID is written as its column and row (two integers after a negative marker), so no
  // binding is lost. Reading clears the map first and leaves every Field nil; a malformed
  // list raises and leaves the map as it was.
  void ReadData(TReader& Reader);
  void WriteData(TWriter& Writer) const;

private:
  IQdCustomDBSheet* FOwner;
  std::vector<std::unique_ptr<TSheetFieldInfo>> FItems;
  std::unordered_map<uint64_t, TSheetFieldInfo*> FByCell;

  static uint64_t Key(int32_t ACol, int32_t ARow) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ARow)) << 32) | static_cast<uint32_t>(ACol);
  }
  TSheetFieldInfo& Ensure(int32_t ACol, int32_t ARow);
  void Changed();
};

// A data link whose notifications go to a sheet.
class TQdDBSheetDataLink : public TDataLink {
public:
  explicit TQdDBSheetDataLink(IQdCustomDBSheet* Sheet) : FSheet(Sheet) {}

protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void RecordChanged(TField* Field) override;

private:
  IQdCustomDBSheet* FSheet;
};

} // namespace orvi
