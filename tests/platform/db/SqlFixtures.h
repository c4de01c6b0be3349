// SQLite files for the tests: a private file per data set, removed afterwards, and the
// sqlite3 program to write and read them independently of the data set.
#pragma once

#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <memory>
#include <string>

namespace orvi::test {

// A fresh path in the test's temporary folder.
std::string TempDatabasePath();
// Runs the sqlite3 program on the file with the SQL text on its standard input and gives
// back what it prints (the list mode: columns separated by '|'). Fails the test when the
// program fails.
std::string Sqlite3(const std::string& Path, const std::string& Sql);

// A SQL data set that owns its database file and driver.
class TFileSqlSet : public TSqlDataset {
public:
  explicit TFileSqlSet(const std::string& CreateSql, const std::string& Table);
  ~TFileSqlSet() override;
  std::string Path;
  std::unique_ptr<TSqliteDriver> Driver;
};

} // namespace orvi::test
