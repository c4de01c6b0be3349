// The SQLite driver of the SQL data set, over SQLite's C API.
#pragma once

#include "platform/db/SqlDriver.h"

struct sqlite3;

namespace orvi {

class TSqliteDriver : public TSqlDriver {
public:
  // Opens (and with Create, creates) the database file; EDatabaseError with SQLite's
  // message when it cannot.
  explicit TSqliteDriver(const std::string& FileName, bool Create = true);
  ~TSqliteDriver() override;
  TSqliteDriver(const TSqliteDriver&) = delete;
  TSqliteDriver& operator=(const TSqliteDriver&) = delete;

  std::unique_ptr<TSqlStatement> Prepare(std::string_view Sql) override;
  void Execute(std::string_view Sql) override;
  std::string LastError() const override;
  int64_t Changes() const override;
  int64_t LastInsertRowId() const override;
  TSqlTableInfo DescribeTable(std::string_view Table) override;

private:
  sqlite3* FDb = nullptr;
};

} // namespace orvi
