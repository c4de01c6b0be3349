// Stepping a SQLite table of 1,000,000 rows and 6 columns through the SQL data set,
// against a forward-only QSqlQuery on the same file in the same run. Both read every
// column of every row as a typed value (the date column as a date), so both do the work
// a grid does when it loads records. Memory: the bytes one buffered record costs in a
// data set window, against a row of QVariants as a Qt model would keep it.
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <filesystem>
#include <malloc.h>

using namespace orvi;

namespace {
// The SQL below repeats this number as a literal, so both have to change together.
constexpr int Rows = 1000000;

// Made by the first benchmark that asks for it and shared by the others.
const std::string& DatabaseFile() {
  static const std::string File = [] {
    std::string F = (std::filesystem::temp_directory_path() / "orvi_bench_dataset.sqlite").string();
    // CREATE TABLE would fail on the table of an earlier run.
    std::filesystem::remove(F);
    TSqliteDriver D(F);
    // The recursive query counts i from 1 to 1,000,000. Row 1 gets qty 1, price 0.25, the date
    // 2020-01-02 and 'note 1'.
    D.Execute("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL,"
              " ordered DATE, note TEXT);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
              " INSERT INTO items SELECT i, '客户' || i, i % 97, i * 0.25,"
              " date('2020-01-01', '+' || (i % 1500) || ' days'), 'note ' || (i % 13) FROM n;");
    return F;
  }();
  return File;
}

// QCoreApplication keeps references to argc and argv, so both have to live as long as the
// application and are static too.
QCoreApplication& App() {
  static int Argc = 1;
  static char Name[] = "bench_db";
  static char* Argv[] = {Name, nullptr};
  static QCoreApplication A(Argc, Argv);
  return A;
}

// The table is made and the driver opened before the timed loop; opening the data set and finding
// its fields count in each iteration.
void Step1M_Orvi(benchmark::State& State) {
  TSqliteDriver Driver(DatabaseFile(), false);
  for (auto _ : State) {
    TSqlDataset DS;
    DS.SetDriver(&Driver);
    DS.SetTableName("items");
    DS.Open();
    TField *Id = DS.FieldByName("id"), *Name = DS.FieldByName("name"), *Qty = DS.FieldByName("qty"),
           *Price = DS.FieldByName("price"), *Ordered = DS.FieldByName("ordered"),
           *Note = DS.FieldByName("note");
    int64_t Count = 0, Sum = 0;
    double Total = 0;
    size_t Text = 0;
    for (; !DS.Eof(); DS.Next()) {
      Sum += Id->GetAsLargeInt() + Qty->GetAsLargeInt();
      Total += Price->GetAsFloat() + Ordered->GetAsDateTime();
      Text += Name->GetAsString().size() + Note->GetAsString().size();
      ++Count;
    }
    // A short read would look like a fast one, so a wrong count marks the run as failed.
    if (Count != Rows) State.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(Sum + Total + Text);
  }
  State.SetItemsProcessed(State.iterations() * Rows);
}

void Step1M_QSqlQuery(benchmark::State& State) {
  App();
  // Makes the file before timing starts, whichever benchmark runs first.
  DatabaseFile();
  {
    // The inner block ends the life of Db before removeDatabase, which expects that nobody still
    // uses the connection.
    QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    Db.setDatabaseName(QString::fromStdString(DatabaseFile()));
    if (!Db.open()) State.SkipWithError("QSQLITE does not open the file");
    for (auto _ : State) {
      QSqlQuery Q(Db);
      // Spares Qt from caching rows for moving backwards.
      Q.setForwardOnly(true);
      Q.exec("SELECT id, name, qty, price, ordered, note FROM items ORDER BY id");
      int64_t Count = 0, Sum = 0;
      double Total = 0;
      size_t Text = 0;
      while (Q.next()) {
        Sum += Q.value(0).toLongLong() + Q.value(2).toLongLong();
        // The date arrives as text and is parsed here. The day number need not match the other
        // benchmark's date value, since the totals are not compared.
        Total += Q.value(3).toDouble() +
                 QDate::fromString(Q.value(4).toString(), Qt::ISODate).toJulianDay();
        // Converted to UTF-8 so that both subjects end with byte strings.
        Text += Q.value(1).toString().toUtf8().size() + Q.value(5).toString().toUtf8().size();
        ++Count;
      }
      if (Count != Rows) State.SkipWithError("wrong row count");
      benchmark::DoNotOptimize(Sum + Total + Text);
    }
    State.SetItemsProcessed(State.iterations() * Rows);
  }
  QSqlDatabase::removeDatabase("bench");
}

// A link whose window holds 100,000 records: the heap it adds, per record.
class TWideLink : public TDataLink {};

// Counts the whole process, so only the difference between two calls means something, and nothing
// unrelated should allocate between them.
size_t HeapInUse() { return mallinfo2().uordblks; }

void RowMemory_Orvi(benchmark::State& State) {
  constexpr int Window = 100000;
  TSqliteDriver Driver(DatabaseFile(), false);
  for (auto _ : State) {
    TSqlDataset DS;
    DS.SetDriver(&Driver);
    DS.SetTableName("items");
    TDataSource Source;
    Source.SetDataSet(&DS);
    DS.Open();
    // Taken after Open, so what the data set allocates for opening stays out of the figure and
    // only the link and its window are counted.
    size_t Before = HeapInUse();
    TWideLink Link;
    Link.SetDataSource(&Source);
    Link.SetBufferCount(Window);
    size_t After = HeapInUse();
    // The figure divides by Window, so a partly filled window would make a record look too cheap.
    if (Link.RecordCount() != Window) State.SkipWithError("window not filled");
    State.counters["bytes_per_row"] = static_cast<double>(After - Before) / Window;
  }
}

void RowMemory_QVariantRows(benchmark::State& State) {
  constexpr int Window = 100000;
  App();
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench_mem");
    Db.setDatabaseName(QString::fromStdString(DatabaseFile()));
    Db.open();
    for (auto _ : State) {
      QSqlQuery Q(Db);
      Q.setForwardOnly(true);
      // The LIMIT has to equal Window, by which the bytes are divided.
      Q.exec("SELECT id, name, qty, price, ordered, note FROM items ORDER BY id LIMIT 100000");
      // Taken after exec, so preparing the statement is not counted.
      size_t Before = HeapInUse();
      std::vector<QList<QVariant>> Kept;
      Kept.reserve(Window);
      while (Q.next()) {
        QList<QVariant> Row;
        // Room for exactly the six columns, so growth steps do not add spare capacity to the
        // result.
        Row.reserve(6);
        for (int C = 0; C < 6; ++C) Row.append(Q.value(C));
        Kept.push_back(std::move(Row));
      }
      size_t After = HeapInUse();
      State.counters["bytes_per_row"] = static_cast<double>(After - Before) / Window;
    }
  }
  QSqlDatabase::removeDatabase("bench_mem");
}

} // namespace

BENCHMARK(Step1M_Orvi)->Name("Step1M/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Step1M_QSqlQuery)->Name("Step1M/QSqlQuery")->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration is enough, as the counter keeps only the value set last.
BENCHMARK(RowMemory_Orvi)->Name("RowMemory/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RowMemory_QVariantRows)
    ->Name("RowMemory/QVariantRows")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
