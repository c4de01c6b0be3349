// The database grid against QSqlTableModel + QTableView on the same SQLite files, in the
// same run:
// - FullRead: 1,000,000 rows of 6 columns opened (every record read), a jump to the end,
//   then 200 page-downs from the top, each painted; heap bytes per row held after opening.
// - OpenAnd100Edits: 100,000 orders with two computed columns, opened (every record read
//   into rows and both columns computed), then 100 edits each posted at once and
//   recomputed. The peer computes its two columns as the view asks for them (a proxy of
//   the model's data) and posts each edit with its OnFieldChange strategy.
// - RecalcAllRows: after opening, both computed columns of all 100,000 rows computed
//   again; muparser evaluating the same two formulas, compiled once over bound variables,
//   on the same values held in arrays, is the limit.
#include "bench/OffscreenApplication.h"
#include "grid/data/Qddbgrids.h"
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <benchmark/benchmark.h>

#include "grid/expr/Qdexprsgraph.h"
#include "platform/graphics/Bitmap.h"

#include <QIdentityProxyModel>
#include <QImage>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>
#include <malloc.h>
#include <muParser.h>

#include <filesystem>

using namespace orvi;

namespace {
// DatabaseFile() repeats this count as a literal in its SQL, so the two must change together. The
// edit loops also take their row numbers modulo it.
constexpr int Rows = 100000;

// The static initializer builds the table on the first call in the process. Later calls only
// return the path, so all benchmarks over the orders share one file.
const std::string& DatabaseFile() {
  static const std::string File = [] {
    std::string F = (std::filesystem::temp_directory_path() / "orvi_bench_dbgrid.sqlite").string();
    // A file left by an earlier run already holds the table, and CREATE TABLE would fail on it.
    // When there is no file, remove() just returns false.
    std::filesystem::remove(F);
    TSqliteDriver D(F);
    // The recursive query counts i from 1 to 100000 and a single INSERT stores every row. For i =
    // 98 the row is qty 98 % 97 = 1, price 98 * 0.25 = 24.5 and a date 98 days after 2020-01-01,
    // which is 2020-04-08.
    D.Execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, qty INTEGER,"
              " price REAL, ordered DATE);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
              " INSERT INTO orders SELECT i, '客户' || i, i % 97, i * 0.25,"
              " date('2020-01-01', '+' || (i % 1500) || ' days') FROM n;");
    return F;
  }();
  return File;
}

// Divides the heap growth into "B/row", so it has to equal the 1000000 written in BigFile()'s SQL.
constexpr int32_t BigRows = 1000000;

const std::string& BigFile() {
  static const std::string File = [] {
    std::string F =
        (std::filesystem::temp_directory_path() / "orvi_bench_dbgrid_1m.sqlite").string();
    std::filesystem::remove(F);
    TSqliteDriver D(F);
    // Built like the orders, with a note that repeats every 1000 rows: i = 1000 gives qty 30,
    // price 250 and note 'n0'.
    D.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL,"
              " day DATE, note TEXT);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
              " INSERT INTO t SELECT i, '客户' || i, i % 97, i * 0.25,"
              " date('2020-01-01', '+' || (i % 1500) || ' days'), 'n' || (i % 1000) FROM n;");
    return F;
  }();
  return File;
}

// Counts the bytes in use in the glibc arenas. Blocks that malloc maps separately are reported in
// another field, hblkhd, and are not part of this number.
size_t HeapInUse() { return mallinfo2().uordblks; }

void FullRead_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  // Called ahead of the loop, so creating the file does not count as reading time.
  const std::string& File = BigFile();
  for (auto _ : State) {
    // Taken before the driver exists, so the difference covers driver, dataset and grid together
    // with the records they hold.
    const size_t Before = HeapInUse();
    TSqliteDriver Driver(File, false);
    TSqlDataset Table;
    Table.SetDriver(&Driver);
    Table.SetTableName("t");
    Table.Open();
    TOrviDBGrid Grid;
    Grid.SetColCount(7);
    const char* Names[] = {"id", "name", "qty", "price", "day", "note"};
    // Column 0 gets no field, hence the shift by one: column 1 shows id and column 6 shows note.
    for (int32_t C = 1; C < 7; ++C) Grid.SetColumnFieldName(C, Names[C - 1]);
    Grid.SetBounds(0, 0, 800, 600);
    Grid.SetDataSet(&Table);
    // Read before the bitmap is created, which keeps the picture out of the bytes per row.
    State.counters["B/row"] = static_cast<double>(HeapInUse() - Before) / BigRows;
    TBitmap Screen(800, 600);
    // At least 1, so that each page-down below still asks for a new top row.
    const int32_t Page = std::max(1, Grid.GetVisibleRowCount());
    // Puts the last page in view: with N rows and a page of 25 the top row is N - 25, and rows N -
    // 25 to N - 1 follow.
    Grid.SetTopRow(Grid.GetRowCount() - Page);
    Grid.PaintTo(Screen.GetCanvas(), 0, 0);
    // The first row below the fixed ones is the top of the data.
    Grid.SetTopRow(Grid.GetFixedRowCount());
    for (int I = 0; I < 200; ++I) {
      Grid.SetTopRow(Grid.GetTopRow() + Page);
      Grid.PaintTo(Screen.GetCanvas(), 0, 0);
    }
    benchmark::DoNotOptimize(Screen.ScanLine(300)[400]);
  }
}

void FullRead_QSqlTableModel(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  const std::string& File = BigFile();
  for (auto _ : State) {
    {
      const size_t Before = HeapInUse();
      QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench1m");
      Db.setDatabaseName(QString::fromStdString(File));
      Db.open();
      QSqlTableModel Model(nullptr, Db);
      Model.setTable("t");
      // SQLite does not report the size of a result, so select() loads only a first batch. The
      // loop below fetches the rest before the view is attached.
      Model.select();
      while (Model.canFetchMore()) Model.fetchMore();
      QTableView View;
      View.setModel(&Model);
      View.resize(800, 600);
      State.counters["B/row"] = static_cast<double>(HeapInUse() - Before) / BigRows;
      QImage Screen(800, 600, QImage::Format_RGB32);
      View.scrollToBottom();
      View.render(&Screen);
      View.scrollToTop();
      for (int I = 0; I < 200; ++I) {
        // Moves by the scroll bar's own page step, as a click beside its handle would.
        View.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        View.render(&Screen);
      }
      benchmark::DoNotOptimize(Screen.pixel(400, 300));
    }
    // The connection may be removed only when no handle or query uses it. The inner block ends
    // first and destroys the view, the model and Db.
    QSqlDatabase::removeDatabase("bench1m");
  }
}

void OpenAndEdit_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  for (auto _ : State) {
    TSqliteDriver Driver(DatabaseFile(), false);
    TSqlDataset Orders;
    Orders.SetDriver(&Driver);
    Orders.SetTableName("orders");
    Orders.Open();
    TOrviDBGrid Grid;
    Grid.SetColCount(7);
    // Names starting with "=" are formulas over fields, the others plain fields. The id is left
    // out, which makes column 2 the qty that the edits below write.
    const char* Names[] = {"customer", "qty", "price", "ordered", "=qty*price", "=qty*price*0.13"};
    for (int32_t C = 1; C < 7; ++C) Grid.SetColumnFieldName(C, Names[C - 1]);
    Grid.SetDataSet(&Orders);
    // The product is at most 99 * 997 = 98703, below Rows, so the 100 edits hit 100 different
    // rows. I = 3 writes "3" into row 1 + 2991 = 2992.
    for (int32_t I = 0; I < 100; ++I) Grid.SetTexts(2, 1 + I * 997 % Rows, std::to_string(I));
    benchmark::DoNotOptimize(Grid.GetCells(5, 1)->GetAsFloat());
  }
}

// The two computed columns, as the view asks for them.
class TComputed : public QIdentityProxyModel {
public:
  // The five table columns are 0 to 4; columns 5 and 6 are the computed ones.
  int columnCount(const QModelIndex& = {}) const override { return 7; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Index.column() < 5 || Role != Qt::DisplayRole)
      return QIdentityProxyModel::data(Index, Role);
    // Columns 2 and 3 are qty and price in the table's order. Nothing is cached, so a read after
    // setData() sees the new quantity. The second record has 2 * 0.5 = 1 in column 5 and 0.13 in
    // column 6.
    double Qty = sourceModel()->index(Index.row(), 2).data().toDouble();
    double Price = sourceModel()->index(Index.row(), 3).data().toDouble();
    return Index.column() == 5 ? Qty * Price : Qty * Price * 0.13;
  }
  // The base class asks the source for the index and gets an invalid one for columns it lacks.
  // Columns 5 and 6 therefore need indexes made here, or the view could not ask for their data.
  QModelIndex index(int Row, int Col, const QModelIndex& Parent = {}) const override {
    return Col < 5 ? QIdentityProxyModel::index(Row, Col, Parent) : createIndex(Row, Col);
  }
};

void OpenAndEdit_QSqlTableModel(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  for (auto _ : State) {
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "bench");
      Db.setDatabaseName(QString::fromStdString(DatabaseFile()));
      Db.open();
      QSqlTableModel Model(nullptr, Db);
      Model.setTable("orders");
      Model.setEditStrategy(QSqlTableModel::OnFieldChange);
      Model.select();
      while (Model.canFetchMore()) Model.fetchMore(); // every record, as the grid reads them
      TComputed Computed;
      Computed.setSourceModel(&Model);
      QTableView View;
      View.setModel(&Computed);
      View.resize(800, 600);
      for (int I = 0; I < 100; ++I) {
        // Model rows count from 0 where the grid's loop adds 1 for its heading row. Column 2 is
        // qty here because the id is column 0.
        Model.setData(Model.index(I * 997 % Rows, 2), I);
        // Nothing is painted in this loop, so the computed value is asked for explicitly after
        // each edit.
        benchmark::DoNotOptimize(Computed.index(I * 997 % Rows, 5).data());
      }
    }
    QSqlDatabase::removeDatabase("bench");
  }
}

void RecalcAllRows_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  TSqliteDriver Driver(DatabaseFile(), false);
  TSqlDataset Orders;
  Orders.SetDriver(&Driver);
  Orders.SetTableName("orders");
  Orders.Open();
  TOrviDBGrid Grid;
  Grid.SetColCount(7);
  const char* Names[] = {"customer", "qty", "price", "ordered", "=qty*price", "=qty*price*0.13"};
  for (int32_t C = 1; C < 7; ++C) Grid.SetColumnFieldName(C, Names[C - 1]);
  // Opening, loading and the first computation all happen before the timed loop.
  Grid.SetDataSet(&Orders);
  TExprsGraph* Graph = Grid.GetExprsGraph();
  for (auto _ : State) {
    // As the grid computes a row: from its cells, into its cells.
    Grid.BeginUpdate();
    for (int32_t R = Grid.GetFixedRowCount(); R < Grid.GetRowCount(); ++R) {
      // The same formula nodes serve every row, so their results from the previous row must be
      // dropped before Calculate(R) takes the values of row R.
      Graph->Reset();
      Graph->Calculate(R);
    }
    Grid.EndUpdate(false);
    benchmark::DoNotOptimize(Grid.GetCells(6, Rows)->GetAsFloat());
  }
}

void RecalcAllRows_MuParserCompiled(benchmark::State& State) {
  std::vector<double> Qty(Rows), Price(Rows), Amount(Rows), Tax(Rows);
  // I + 1 is the record's id, so these are the values the SQL stores: I = 97 gives qty 1 and price
  // 24.5.
  for (int32_t I = 0; I < Rows; ++I) {
    Qty[I] = (I + 1) % 97;
    Price[I] = (I + 1) * 0.25;
  }
  // The parsers keep the addresses of Q and P and read them at each Eval(). Both must be set
  // before evaluating and must stay in scope as long as the parsers are used.
  double Q = 0, P = 0;
  mu::Parser A, T;
  for (mu::Parser* M : {&A, &T}) {
    M->DefineVar("qty", &Q);
    M->DefineVar("price", &P);
  }
  // SetExpr() only stores the text. The first Eval() parses it into bytecode, which the following
  // ones reuse.
  A.SetExpr("qty*price");
  T.SetExpr("qty*price*0.13");
  for (auto _ : State) {
    for (int32_t I = 0; I < Rows; ++I) {
      Q = Qty[I];
      P = Price[I];
      Amount[I] = A.Eval();
      Tax[I] = T.Eval();
    }
    benchmark::DoNotOptimize(Tax.back());
  }
}
} // namespace

BENCHMARK(FullRead_Orvi)->Name("DBGridFullRead/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FullRead_QSqlTableModel)
    ->Name("DBGridFullRead/QSqlTableModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// Benchmarks run in the order registered. This one calls DatabaseFile() in its setup, so in a full
// run the orders table exists before the OpenAnd100Edits pair, which calls it inside the timed
// loop.
BENCHMARK(RecalcAllRows_Orvi)->Name("DBGridRecalcAllRows/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(RecalcAllRows_MuParserCompiled)
    ->Name("DBGridRecalcAllRows/MuParserCompiled")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndEdit_Orvi)
    ->Name("DBGridOpenAnd100Edits/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(OpenAndEdit_QSqlTableModel)
    ->Name("DBGridOpenAnd100Edits/QSqlTableModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
