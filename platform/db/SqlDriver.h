// The seam between the SQL data set and a database: prepared statements with bound
// parameters, typed column reads, the schema of a table. Every failure raises
// EDatabaseError carrying the database's own message text.
#pragma once

#include "platform/db/Dataset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

enum class TSqlValueKind : uint8_t { Null, Integer, Float, Text, Blob };

class TSqlStatement {
public:
  virtual ~TSqlStatement() = default;
  // Ready to run again from the start; the bindings stay.
  virtual void Reset() = 0;
  // Parameters count from 1.
  virtual void BindNull(int Index) = 0;
  virtual void BindInt64(int Index, int64_t Value) = 0;
  virtual void BindDouble(int Index, double Value) = 0;
  virtual void BindText(int Index, std::string_view Value) = 0;
  virtual void BindBlob(int Index, std::string_view Value) = 0;
  // The next row: true when there is one, false when the statement is done.
  virtual bool Step() = 0;
  // Columns of the current row count from 0.
  virtual int ColumnCount() const = 0;
  virtual TSqlValueKind ColumnKind(int Column) const = 0;
  virtual int64_t ColumnInt64(int Column) const = 0;
  virtual double ColumnDouble(int Column) const = 0;
  // Valid until the next step or reset.
  virtual std::string_view ColumnText(int Column) const = 0;
};

struct TSqlColumn {
  std::string Name;
  std::string DeclaredType; // as written in the schema ("DECIMAL(10,2)")
  bool NotNull = false;
  bool PrimaryKey = false;
};

struct TSqlTableInfo {
  std::string Name; // as the schema spells it
  std::vector<TSqlColumn> Columns;
  // The column that names a record: a single-column primary key, or the store's own row
  // number ("rowid") when the table has one; empty when the table has neither.
  std::string KeyColumn;
  bool KeyIsHidden = false; // the key is no column of its own (the row number)
};

class TSqlDriver {
public:
  virtual ~TSqlDriver() = default;
  virtual std::unique_ptr<TSqlStatement> Prepare(std::string_view Sql) = 0;
  // Runs a statement (or several, for scripts) that returns no rows.
  virtual void Execute(std::string_view Sql) = 0;
  virtual std::string LastError() const = 0;
  // Rows changed by the last insert, update or delete.
  virtual int64_t Changes() const = 0;
  virtual int64_t LastInsertRowId() const = 0;
  // The table's columns and key, its name matched without regard to case;
  // EDatabaseError when there is no such table.
  virtual TSqlTableInfo DescribeTable(std::string_view Table) = 0;
  // The name quoted as an identifier.
  virtual std::string QuoteIdentifier(std::string_view Name) const;
};

} // namespace orvi
