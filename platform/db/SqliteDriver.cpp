// SQLite through its C API: statements prepared once and stepped, values read straight
// from the row, and SQLite's own error text in every EDatabaseError.
#include "platform/db/SqliteDriver.h"

#include "platform/rtl/Strings.h"

#include <sqlite3.h>

namespace orvi {

std::string TSqlDriver::QuoteIdentifier(std::string_view Name) const {
  std::string Q = "\"";
  for (char C : Name) {
    if (C == '"') Q += '"';
    Q += C;
  }
  return Q + '"';
}

namespace {

class TSqliteStatement : public TSqlStatement {
public:
  TSqliteStatement(sqlite3* Db, sqlite3_stmt* Stmt) : FDb(Db), FStmt(Stmt) {}
  ~TSqliteStatement() override { sqlite3_finalize(FStmt); }

  void Reset() override { sqlite3_reset(FStmt); }
  void BindNull(int I) override { Check(sqlite3_bind_null(FStmt, I)); }
  void BindInt64(int I, int64_t V) override { Check(sqlite3_bind_int64(FStmt, I, V)); }
  void BindDouble(int I, double V) override { Check(sqlite3_bind_double(FStmt, I, V)); }
  void BindText(int I, std::string_view V) override {
    Check(sqlite3_bind_text64(FStmt, I, V.data(), V.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  void BindBlob(int I, std::string_view V) override {
    Check(sqlite3_bind_blob64(FStmt, I, V.data(), V.size(), SQLITE_TRANSIENT));
  }
  bool Step() override {
    int R = sqlite3_step(FStmt);
    if (R == SQLITE_ROW) return true;
    if (R == SQLITE_DONE) return false;
    // The message belongs to this failure; reset clears the statement for the next run.
    std::string Message = sqlite3_errmsg(FDb);
    sqlite3_reset(FStmt);
    throw EDatabaseError(Message);
  }
  int ColumnCount() const override { return sqlite3_column_count(FStmt); }
  TSqlValueKind ColumnKind(int C) const override {
    switch (sqlite3_column_type(FStmt, C)) {
    case SQLITE_INTEGER:
      return TSqlValueKind::Integer;
    case SQLITE_FLOAT:
      return TSqlValueKind::Float;
    case SQLITE_TEXT:
      return TSqlValueKind::Text;
    case SQLITE_BLOB:
      return TSqlValueKind::Blob;
    default:
      return TSqlValueKind::Null;
    }
  }
  int64_t ColumnInt64(int C) const override { return sqlite3_column_int64(FStmt, C); }
  double ColumnDouble(int C) const override { return sqlite3_column_double(FStmt, C); }
  std::string_view ColumnText(int C) const override {
    const void* P = sqlite3_column_type(FStmt, C) == SQLITE_BLOB ? sqlite3_column_blob(FStmt, C)
                                                                 : sqlite3_column_text(FStmt, C);
    return {static_cast<const char*>(P), static_cast<size_t>(sqlite3_column_bytes(FStmt, C))};
  }

private:
  sqlite3* FDb;
  sqlite3_stmt* FStmt;
  void Check(int R) {
    if (R != SQLITE_OK) throw EDatabaseError(sqlite3_errmsg(FDb));
  }
};

} // namespace

TSqliteDriver::TSqliteDriver(const std::string& FileName, bool Create) {
  // One connection per thread (everything runs on the interface thread): no locking per call.
  int Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (Create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(FileName.c_str(), &FDb, Flags, nullptr) != SQLITE_OK) {
    std::string Message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close(FDb);
    throw EDatabaseError(Message);
  }
  sqlite3_extended_result_codes(FDb, 1);
  // Another program (the sqlite3 tool) may hold the file for a moment.
  sqlite3_busy_timeout(FDb, 2000);
}

TSqliteDriver::~TSqliteDriver() { sqlite3_close_v2(FDb); }

std::unique_ptr<TSqlStatement> TSqliteDriver::Prepare(std::string_view Sql) {
  sqlite3_stmt* Stmt = nullptr;
  if (sqlite3_prepare_v3(FDb, Sql.data(), static_cast<int>(Sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &Stmt, nullptr) != SQLITE_OK)
    throw EDatabaseError(sqlite3_errmsg(FDb));
  return std::make_unique<TSqliteStatement>(FDb, Stmt);
}

void TSqliteDriver::Execute(std::string_view Sql) {
  char* Error = nullptr;
  std::string Text(Sql);
  if (sqlite3_exec(FDb, Text.c_str(), nullptr, nullptr, &Error) != SQLITE_OK) {
    std::string Message = Error ? Error : sqlite3_errmsg(FDb);
    sqlite3_free(Error);
    throw EDatabaseError(Message);
  }
}

std::string TSqliteDriver::LastError() const { return sqlite3_errmsg(FDb); }
int64_t TSqliteDriver::Changes() const { return sqlite3_changes64(FDb); }
int64_t TSqliteDriver::LastInsertRowId() const { return sqlite3_last_insert_rowid(FDb); }

TSqlTableInfo TSqliteDriver::DescribeTable(std::string_view Table) {
  TSqlTableInfo Info;
  // The name comes from the schema, never from the caller's text.
  auto Find = Prepare(
      "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  Find->BindText(1, Table);
  if (!Find->Step()) throw EDatabaseError("no such table: " + std::string(Table));
  Info.Name = std::string(Find->ColumnText(0));
  std::string Sql = UpperCase(Find->ColumnText(1));
  bool WithoutRowId = Sql.find("WITHOUT ROWID") != std::string::npos;
  auto Columns = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)");
  Columns->BindText(1, Info.Name);
  int KeyParts = 0;
  while (Columns->Step()) {
    TSqlColumn C{std::string(Columns->ColumnText(0)), std::string(Columns->ColumnText(1)),
                 Columns->ColumnInt64(2) != 0, Columns->ColumnInt64(3) != 0};
    if (C.PrimaryKey) ++KeyParts, Info.KeyColumn = C.Name;
    Info.Columns.push_back(std::move(C));
  }
  // A single INTEGER PRIMARY KEY is the row number itself; any other key of a table with
  // row numbers is a plain unique column, and the row number names the record.
  bool RowIdAlias = false;
  if (KeyParts == 1)
    for (const TSqlColumn& C : Info.Columns)
      if (C.PrimaryKey && SameText(C.DeclaredType, "INTEGER")) RowIdAlias = true;
  if (KeyParts == 1 && (RowIdAlias || WithoutRowId)) return Info;
  if (!WithoutRowId) {
    Info.KeyColumn = "rowid";
    Info.KeyIsHidden = true;
  } else {
    Info.KeyColumn.clear();
  }
  return Info;
}

} // namespace orvi
