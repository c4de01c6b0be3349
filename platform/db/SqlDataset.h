// A data set over one table of a SQL database, reached through a driver (SqlDriver.h).
//
// Records are read in key order, by keyed pages, through statements prepared once at open:
// a window costs its own records and a page, never the table. Edits,
// inserts and deletes go to the database at once, values only as bound parameters and
// names only as the schema spells them, quoted. The database's error text reaches the
// caller as EDatabaseError; a refused post leaves the record in edit state.
// Integers are 64-bit; dates and times are ISO-8601 text ("2024-03-01 08:30:00").
#pragma once

#include "platform/db/Dataset.h"

#include <memory>

namespace orvi {

class TSqlDriver;
class TSqlStatement;
struct TSqlTableInfo;
struct TSqlPage;

class TSqlDataset : public TDataSet {
  ORVI_CLASS(TSqlDataset)
public:
  explicit TSqlDataset(TComponent* AOwner = nullptr);
  ~TSqlDataset() override;

  // The database; not owned. Only while closed.
  TSqlDriver* GetDriver() const { return FDriver; }
  void SetDriver(TSqlDriver* Value);
  const std::string& GetTableName() const { return FTableName; }
  void SetTableName(const std::string& Value);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  // The field type a declared column type reads as.
  static TFieldType FieldTypeOf(const std::string& DeclaredType, int32_t& Size);

protected:
  void InternalOpen() override;
  void InternalClose() override;
  TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode Mode, const TRecordBuffer* From) override;
  void InternalPost(TRecordBuffer& Buffer, bool Inserting, const Variant& Before) override;
  void InternalDelete(const TRecordBuffer& Buffer) override;
  int64_t InternalRecordCount() override;
  int64_t InternalRecNo(const TRecordBuffer& Buffer) override;
  bool InternalGotoRecNo(int64_t RecNo, TRecordBuffer& Buffer) override;
  bool GetCanModify() const override { return !FReadOnly; }
  Variant BookmarkToKey(const std::string& Bookmark) const override;
  std::string KeyToBookmark(const Variant& Key) const override;
  void RestrictionChanged() override;
  bool AppliesMasterValues() const override { return true; }

private:
  struct TStatements;
  TSqlDriver* FDriver = nullptr;
  std::string FTableName;
  std::unique_ptr<TSqlTableInfo> FInfo;
  std::unique_ptr<TStatements> FStmts;
  bool FReadOnly = false;
  bool FTextKey = false;

  void Prepare();
  std::string Where(const char* KeyTest) const;
  int BindRestriction(TSqlStatement& S, int First) const;
  void BindValue(TSqlStatement& S, int Index, const Variant& V, TFieldType Type) const;
  void Read(TSqlStatement& S, TRecordBuffer& Buffer) const;
  void ReadPage(TSqlStatement& S, TSqlPage& Page) const;
  void StopCursors();
};

} // namespace orvi
