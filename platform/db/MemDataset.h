// A data set whose records live in memory, in the order they were added. Define the
// columns in FieldDefs, open it, then append records; closing keeps the records.
#pragma once

#include "platform/db/Dataset.h"

#include <unordered_map>

namespace orvi {

class TMemDataset : public TDataSet {
  ORVI_CLASS(TMemDataset)
public:
  explicit TMemDataset(TComponent* AOwner = nullptr);
  ~TMemDataset() override;

  // Appends a record, values in the order of FieldDefs, through Append, the fields and
  // Post (so events and checks apply).
  void AppendRecord(const std::vector<Variant>& Values);
  // Removes every record.
  void EmptyDataSet();
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

protected:
  void InternalOpen() override;
  void InternalClose() override {}
  TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode Mode, const TRecordBuffer* From) override;
  void InternalPost(TRecordBuffer& Buffer, bool Inserting, const Variant& Before) override;
  void InternalDelete(const TRecordBuffer& Buffer) override;
  int64_t InternalRecordCount() override { return static_cast<int64_t>(FRecords.size()); }
  int64_t InternalRecNo(const TRecordBuffer& Buffer) override;
  bool InternalGotoRecNo(int64_t RecNo, TRecordBuffer& Buffer) override;
  bool GetCanModify() const override { return !FReadOnly; }

private:
  struct TRecord {
    int64_t Id;
    std::vector<Variant> Values;
  };
  std::vector<TRecord> FRecords;
  // Record id to position; rebuilt on demand after a change in the middle.
  mutable std::unordered_map<int64_t, int64_t> FPositions;
  mutable bool FPositionsValid = true;
  int64_t FNextId = 1;
  bool FReadOnly = false;

  int64_t PositionOf(const TRecordBuffer& Buffer) const;
  int64_t PositionOfKey(int64_t Id) const;
  void Load(int64_t Position, TRecordBuffer& Buffer) const;
};

} // namespace orvi
