/*
 * Gives a SQL data set a temporary SQLite file, fills it through the driver and deletes it with
 * the set. Sqlite3 reaches the same file through the command-line program, so tests can check
 * stored data without the data set.
 */
#include "tests/platform/db/SqlFixtures.h"

#include "tests/platform/db/DbFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvi::test {

std::string TempDatabasePath() {
  // The process id separates test programs running side by side, the counter separates calls
  // within one.
  static std::atomic<int> Counter = 0;
  return testing::TempDir() + "orvi_db_" + std::to_string(getpid()) + "_" +
         std::to_string(++Counter) + ".sqlite";
}

std::string Sqlite3(const std::string& Path, const std::string& Sql) {
  std::string Script = Path + ".sql";
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // shell reads it.
  std::ofstream(Script) << Sql;
  std::string Command = "timeout 20 sqlite3 -batch '" + Path + "' < '" + Script + "' 2>&1";
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  EXPECT_NE(P, nullptr);
  if (!P) return Out;
  char Buf[4096];
  for (size_t N; (N = fread(Buf, 1, sizeof Buf, P)) > 0;) Out.append(Buf, N);
  int Status = pclose(P);
  std::filesystem::remove(Script);
  EXPECT_EQ(Status, 0) << Out;
  return Out;
}

TFileSqlSet::TFileSqlSet(const std::string& CreateSql, const std::string& Table)
    : Path(TempDatabasePath()) {
  Driver = std::make_unique<TSqliteDriver>(Path);
  if (!CreateSql.empty()) Driver->Execute(CreateSql);
  SetDriver(Driver.get());
  SetTableName(Table);
}

TFileSqlSet::~TFileSqlSet() {
  // The set must close while its driver exists, and the file goes last, after the connection.
  Close();
  Driver.reset();
  std::filesystem::remove(Path);
}

std::unique_ptr<TDataSet> MakeSqlSet(int Records) {
  std::ostringstream Sql;
  // The recursive query yields at least the row 1, so the final WHERE is what leaves the table
  // empty for Records = 0.
  Sql << "CREATE TABLE items (ID INTEGER, NAME TEXT, AMOUNT REAL);"
      << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " << Records
      << ") "
      << "INSERT INTO items SELECT i, 'r' || i, i * 1.5 FROM n WHERE " << Records << " > 0;";
  auto DS = std::make_unique<TFileSqlSet>(Sql.str(), "items");
  DS->Open();
  return DS;
}

} // namespace orvi::test
