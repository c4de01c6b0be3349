// The SQL data set on real SQLite files, with the sqlite3 program as the independent
// reader and writer: changes reach the file at once, values travel only as parameters,
// SQLite's refusals reach the caller and lose nothing.
#include "tests/platform/db/DbFixtures.h"
#include "tests/platform/db/SqlFixtures.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

namespace orvi::test {
namespace {

// The inserts leave out id, so SQLite numbers the rows 1, 2 and 3; the tests address them by these
// numbers. The declared column types matter too, since the field types are derived from them.
const char* OrdersSchema = R"(
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer TEXT NOT NULL,
  amount DECIMAL(10,2) CHECK (amount >= 0),
  qty INTEGER,
  ordered DATE,
  shipped DATETIME
);
INSERT INTO orders (customer, amount, qty, ordered, shipped) VALUES
  ('王芳', 12.34, 3, '2024-03-01', '2024-03-02 08:30:00'),
  ('李雷', 100.5, 1, '2024-03-02', NULL),
  ('韩梅梅', 0, 7, '2024-03-03', NULL);
)";

class Sqlite : public testing::Test {
protected:
  // The file is written by the sqlite3 program, not by the data set.
  std::unique_ptr<TFileSqlSet> Open() {
    // The set comes first because its constructor chooses the path. The program then creates the
    // table, which must exist before Open.
    auto DS = std::make_unique<TFileSqlSet>("", "orders");
    Sqlite3(DS->Path, OrdersSchema);
    DS->Open();
    return DS;
  }
};

TEST_F(Sqlite, EditsAppendsAndDeletesReachTheFileAtOnce) {
  auto DS = Open();
  DS->Next();
  DS->Edit();
  DS->FieldByName("customer")->SetAsString("李雷雷");
  DS->FieldByName("qty")->SetAsInteger(2);
  DS->Post();
  // Read while the data set is still open: nothing waits for a close.
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT customer, qty FROM orders WHERE id = 2;"), "李雷雷|2\n");
  DS->Append();
  DS->FieldByName("customer")->SetAsString("新客户");
  DS->FieldByName("amount")->SetAsFloat(8.5);
  DS->Post();
  // The test never set id; after the post the data set has read back the number SQLite gave the
  // row.
  EXPECT_EQ(DS->FieldByName("id")->GetAsInteger(), 4); // numbered by SQLite
  DS->First();
  // Removes id 1, after which the next row, the one edited above, is current.
  DS->Delete();
  EXPECT_EQ(DS->FieldByName("customer")->GetAsString(), "李雷雷");
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT id, customer, amount FROM orders ORDER BY id;"),
            "2|李雷雷|100.5\n3|韩梅梅|0\n4|新客户|8.5\n");
  EXPECT_EQ(DS->RecordCount(), 3);
}

TEST_F(Sqlite, InjectionTextIsStoredAsText) {
  auto DS = Open();
  // Pasted into a statement, the quote would end the text literal and the rest would run as SQL.
  // Bound as a parameter it is just characters.
  const std::string Evil = "'); DROP TABLE orders;--";
  DS->Edit();
  DS->FieldByName("customer")->SetAsString(Evil);
  DS->Post();
  DS->Append();
  DS->FieldByName("customer")->SetAsString(Evil + "\"");
  DS->Post();
  // Row 1 was edited and row 4 appended, so this covers both the UPDATE and the INSERT path.
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT customer FROM orders WHERE id IN (1, 4) ORDER BY id;"),
            Evil + "\n" + Evil + "\"\n");
  // Three rows plus the appended one: the table is still there and complete.
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT count(*) FROM orders;"), "4\n");
  // A search value is a value too.
  EXPECT_TRUE(DS->Locate("customer", {Variant(Evil)}));
  EXPECT_EQ(DS->FieldByName("id")->GetAsInteger(), 1);
}

// SQLite's own message reaches the caller; the record stays edited with its values and
// the file keeps the old ones until a valid value posts.
TEST_F(Sqlite, CheckViolationKeepsTheEditAndItsMessage) {
  auto DS = Open();
  DS->Edit();
  DS->FieldByName("amount")->SetAsFloat(-1);
  try {
    DS->Post();
    FAIL() << "the CHECK constraint did not refuse";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "CHECK constraint failed: amount >= 0");
  }
  EXPECT_EQ(DS->State(), dsEdit);
  EXPECT_EQ(DS->FieldByName("amount")->GetAsFloat(), -1);
  EXPECT_EQ(DS->FieldByName("customer")->GetAsString(), "王芳");
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT amount FROM orders WHERE id = 1;"), "12.34\n");
  // Next has to post the pending -1 first, meets the same refusal and so cannot leave the record.
  EXPECT_THROW(DS->Next(), EDatabaseError); // the move is refused as well
  EXPECT_EQ(DS->FieldByName("id")->GetAsInteger(), 1);
  DS->FieldByName("amount")->SetAsFloat(5);
  DS->Next();
  // The file holds 5 and not 5.0 because a DECIMAL column has numeric affinity in SQLite, which
  // stores a whole real number as an integer.
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT amount FROM orders WHERE id = 1;"), "5\n");
  // A refused insert keeps the new record and its values too.
  DS->Append();
  DS->FieldByName("customer")->SetAsString("负数");
  DS->FieldByName("amount")->SetAsFloat(-2);
  EXPECT_THROW(DS->Post(), EDatabaseError);
  // The state is still dsInsert, so a later Post would again try an insert, not an update.
  EXPECT_EQ(DS->State(), dsInsert);
  EXPECT_EQ(DS->FieldByName("customer")->GetAsString(), "负数");
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT count(*) FROM orders;"), "3\n");
}

TEST_F(Sqlite, IntegersAre64Bit) {
  auto DS = Open();
  // The first value is 2^53 + 1, which a double cannot hold: a detour through floating point would
  // give a number ending in 992. The second is the smallest 64-bit integer.
  Sqlite3(DS->Path, "UPDATE orders SET qty = 9007199254740993 WHERE id = 1;"
                    "UPDATE orders SET qty = -9223372036854775808 WHERE id = 2;");
  // The rows were changed behind the data set's back, so it is reopened to read them afresh.
  DS->Close();
  DS->Open();
  TField* Qty = DS->FieldByName("qty");
  EXPECT_EQ(Qty->DataType(), ftLargeint);
  EXPECT_EQ(Qty->GetAsLargeInt(), 9007199254740993);
  EXPECT_EQ(Qty->GetDisplayText(), "9007199254740993");
  DS->Next();
  EXPECT_EQ(Qty->GetAsLargeInt(), INT64_MIN);
  EXPECT_THROW(Qty->GetAsInteger(), EDatabaseError); // no silent cut to 32 bits
  DS->Edit();
  // 2^62 + 1, again beyond what a double holds exactly, this time to check the way from edit text
  // to file.
  Qty->SetEditText("4611686018427387905");
  DS->Post();
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT qty FROM orders WHERE id = 2;"), "4611686018427387905\n");
}

TEST_F(Sqlite, DecimalsReadAsBcdWithDecimalsAndDatesAsIsoText) {
  auto DS = Open();
  TField* Amount = DS->FieldByName("amount");
  EXPECT_EQ(Amount->DataType(), ftBCD);
  // For a BCD field the size is the number of decimals, here taken from DECIMAL(10,2).
  EXPECT_EQ(Amount->GetSize(), 2);
  EXPECT_DOUBLE_EQ(Amount->GetAsFloat(), 12.34);
  EXPECT_EQ(Amount->GetDisplayText(), "12.34");
  TField* Ordered = DS->FieldByName("ordered");
  EXPECT_EQ(Ordered->DataType(), ftDate);
  EXPECT_EQ(Ordered->GetAsDateTime(), EncodeDate(2024, 3, 1));
  TField* Shipped = DS->FieldByName("shipped");
  EXPECT_EQ(Shipped->DataType(), ftDateTime);
  // A date-time is the day number plus the fraction of the day, so date and time are added; 8:30
  // is 8.5 / 24 of a day.
  EXPECT_DOUBLE_EQ(Shipped->GetAsDateTime(), EncodeDate(2024, 3, 2) + EncodeTime(8, 30, 0, 0));
  DS->Edit();
  Ordered->SetAsDateTime(EncodeDate(2024, 12, 31));
  Shipped->SetAsDateTime(EncodeDate(2025, 1, 2) + EncodeTime(17, 5, 9, 0));
  Amount->SetAsFloat(7.25);
  DS->Post();
  EXPECT_EQ(Sqlite3(DS->Path, "SELECT ordered, shipped, amount FROM orders WHERE id = 1;"),
            "2024-12-31|2025-01-02 17:05:09|7.25\n");
}

// A declared column type with the field type and size expected for it. Size is the number of
// decimals for ftBCD and 0 for the other types listed.
struct TTypeCase {
  const char* Declared;
  TFieldType Type;
  int32_t Size;
};

TEST(SqlTypes, DeclaredTypesReadAsFieldTypes) {
  // The scale decides how a decimal type reads: 2 or 4 decimals give ftBCD, 6 give ftFloat, and
  // none gives ftLargeint. Letter case does not matter, and the length in VARCHAR(20) does not
  // become the size.
  const TTypeCase Cases[] = {
      {"INTEGER", ftLargeint, 0},
      {"int", ftLargeint, 0},
      {"BIGINT", ftLargeint, 0},
      {"SMALLINT", ftSmallint, 0},
      {"DECIMAL(10,2)", ftBCD, 2},
      {"NUMERIC(12, 4)", ftBCD, 4},
      {"NUMERIC(18,6)", ftFloat, 0},
      {"DECIMAL(10)", ftLargeint, 0},
      {"REAL", ftFloat, 0},
      {"DOUBLE PRECISION", ftFloat, 0},
      {"MONEY", ftCurrency, 0},
      {"BOOLEAN", ftBoolean, 0},
      {"DATE", ftDate, 0},
      {"DATETIME", ftDateTime, 0},
      {"TIMESTAMP", ftDateTime, 0},
      {"TIME", ftTime, 0},
      {"VARCHAR(20)", ftString, 0},
      {"TEXT", ftString, 0},
      {"NVARCHAR(10)", ftWideString, 0},
      {"CLOB", ftMemo, 0},
      {"BLOB", ftBlob, 0},
      {"", ftBlob, 0},
  };
  for (const TTypeCase& C : Cases) {
    // No case expects -1, so a call that leaves Size unset fails the check below.
    int32_t Size = -1;
    EXPECT_EQ(TSqlDataset::FieldTypeOf(C.Declared, Size), C.Type) << C.Declared;
    EXPECT_EQ(Size, C.Size) << C.Declared;
  }
}

TEST_F(Sqlite, OpenFailuresSayWhyAndLeaveTheSetClosed) {
  // The file has a table t, but the set asks for another one, so the driver opens and only
  // DS->Open fails.
  auto DS = std::make_unique<TFileSqlSet>("CREATE TABLE t (a TEXT);", "missing");
  try {
    DS->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "no such table: missing");
  }
  // After the failure the set is inactive, not half open, so the same object can be given another
  // table name and opened.
  EXPECT_FALSE(DS->GetActive());
  DS->SetTableName("T"); // the schema's spelling is found without regard to case
  DS->Open();
  EXPECT_EQ(DS->RecordCount(), 0);
  EXPECT_THROW(TSqliteDriver("/nonexistent-folder/x.sqlite"), EDatabaseError);
}

// Counts the rows the data set steps through, to show that a window reads what it shows.
class TCountingDriver : public TSqlDriver {
public:
  // Keeps a reference and does not own the inner driver, which must outlive this one.
  explicit TCountingDriver(TSqlDriver& Inner) : FInner(Inner) {}
  int64_t Steps = 0;
  // Wraps the inner driver's statement in one that forwards its calls and counts steps. The
  // statements share this driver's counter through a pointer, so they must not be stepped after
  // the driver is gone.
  std::unique_ptr<TSqlStatement> Prepare(std::string_view Sql) override {
    struct TCounting : TSqlStatement {
      std::unique_ptr<TSqlStatement> S;
      int64_t* Steps;
      void Reset() override { S->Reset(); }
      void BindNull(int I) override { S->BindNull(I); }
      void BindInt64(int I, int64_t V) override { S->BindInt64(I, V); }
      void BindDouble(int I, double V) override { S->BindDouble(I, V); }
      void BindText(int I, std::string_view V) override { S->BindText(I, V); }
      void BindBlob(int I, std::string_view V) override { S->BindBlob(I, V); }
      // Counts calls, including a last one that finds no row, so the total is never lower than the
      // number of rows read.
      bool Step() override { return ++*Steps, S->Step(); }
      int ColumnCount() const override { return S->ColumnCount(); }
      TSqlValueKind ColumnKind(int C) const override { return S->ColumnKind(C); }
      int64_t ColumnInt64(int C) const override { return S->ColumnInt64(C); }
      double ColumnDouble(int C) const override { return S->ColumnDouble(C); }
      std::string_view ColumnText(int C) const override { return S->ColumnText(C); }
    };
    auto C = std::make_unique<TCounting>();
    C->S = FInner.Prepare(Sql);
    C->Steps = &Steps;
    return C;
  }
  // Goes straight to the inner driver and is not counted.
  void Execute(std::string_view Sql) override { FInner.Execute(Sql); }
  std::string LastError() const override { return FInner.LastError(); }
  int64_t Changes() const override { return FInner.Changes(); }
  int64_t LastInsertRowId() const override { return FInner.LastInsertRowId(); }
  TSqlTableInfo DescribeTable(std::string_view T) override { return FInner.DescribeTable(T); }

private:
  TSqlDriver& FInner;
};

TEST(SqlWindow, AWindowReadsWhatItShowsNotTheTable) {
  auto Source = MakeSqlSet(20000);
  // MakeSqlSet returns a TFileSqlSet behind the base pointer, so the static cast holds. This set
  // uses its own driver directly; only the reads of DS below go through the counter.
  auto& File = static_cast<TFileSqlSet&>(*Source);
  TCountingDriver Counting(*File.Driver);
  TSqlDataset DS;
  DS.SetDriver(&Counting);
  DS.SetTableName("items");
  TDataSource DSource;
  DSource.SetDataSet(&DS);
  TRecordingLink Link;
  Link.SetBufferCount(25);
  Link.SetDataSource(&DSource);
  DS.Open();
  // Thirty moves run past the 25-row window, so it has to scroll.
  for (int I = 0; I < 30; ++I) DS.Next();
  DS.Last();
  // From row 20000 back to 19960. Forty rows are more than the window holds, so the target is not
  // among the rows already buffered.
  DS.MoveBy(-40);
  EXPECT_EQ(DS.FieldByName("ID")->GetAsInteger(), 19960);
  // The count and the record number are exact without stepping through the rows, or the limit on
  // steps at the end would be broken.
  EXPECT_EQ(DS.RecordCount(), 20000);
  EXPECT_EQ(DS.GetRecNo(), 19960);
  std::string Mark = DS.GetBookmark();
  DS.First();
  // Jumps from the first record to a far one by its key, which also must not walk the rows
  // between.
  DS.SetBookmark(Mark);
  EXPECT_EQ(DS.FieldByName("ID")->GetAsInteger(), 19960);
  // A few pages of rows, not the table.
  EXPECT_LT(Counting.Steps, 20000 / 10);
}

// A detail set shows the records of the master's current record and follows its moves;
// the master's value reaches SQL as a parameter.
TEST(SqlMasterDetail, DetailFollowsTheMaster) {
  // Both tables live in the one file. The third customer's name is a quote, a semicolon and two
  // dashes, which would break the detail query if it were pasted into the SQL text.
  TFileSqlSet Customers(
      "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
      "INSERT INTO customers (name) VALUES ('甲'), ('乙'), ('''; --');"
      "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, amount REAL);"
      "INSERT INTO orders (customer, amount) VALUES ('甲', 1), ('乙', 2), ('甲', 3),"
      " ('''; --', 4);",
      "customers");
  TSqlDataset Orders;
  // Borrows the driver Customers owns; Customers is declared first and therefore outlives Orders.
  Orders.SetDriver(Customers.Driver.get());
  Orders.SetTableName("orders");
  Customers.Open();
  TDataSource Master;
  Master.SetDataSet(&Customers);
  // The detail's column stands on the left, the master's field on the right.
  Orders.SetMasterFields("customer=name");
  Orders.SetMasterSource(&Master);
  Orders.Open();
  // The master is on its first customer, whose orders are the ones with amounts 1 and 3.
  EXPECT_EQ(Orders.RecordCount(), 2);
  std::vector<double> Amounts;
  for (Orders.First(); !Orders.Eof(); Orders.Next())
    Amounts.push_back(Orders.FieldByName("amount")->GetAsFloat());
  EXPECT_EQ(Amounts, (std::vector<double>{1, 3}));
  // Nothing is called on Orders here: the master's move alone makes it read the second customer's
  // single order.
  Customers.Next();
  EXPECT_EQ(Orders.RecordCount(), 1);
  EXPECT_EQ(Orders.FieldByName("amount")->GetAsFloat(), 2);
  Customers.Next();
  EXPECT_EQ(Orders.RecordCount(), 1);
  EXPECT_EQ(Orders.FieldByName("amount")->GetAsFloat(), 4);
  // The published property is what a grid finds by name.
  EXPECT_EQ(GetObjectProp(&Orders, "MasterSource"), &Master);
  // Master is declared after Orders and so destroyed before it; the detail is closed while its
  // master source still exists.
  Orders.Close();
}

} // namespace
} // namespace orvi::test
