// The database grid against QSqlTableModel + QTableView on the same SQLite file, in the
// same run: 100,000 orders with two computed columns, opened (every record read into
// rows and both columns computed), then 100 edits each posted at once and recomputed.
// The peer computes its two columns as the view asks for them (a proxy of the model's
// data) and posts each edit with its OnFieldChange strategy.
#include "bench/OffscreenApplication.h"
#include "grid/data/Qddbgrids.h"
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <benchmark/benchmark.h>

#include <QIdentityProxyModel>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>

#include <filesystem>

using namespace orvi;

namespace {
constexpr int Rows = 100000;

const std::string& DatabaseFile() {
  static const std::string File = [] {
    std::string F = (std::filesystem::temp_directory_path() / "orvi_bench_dbgrid.sqlite").string();
    std::filesystem::remove(F);
    TSqliteDriver D(F);
    D.Execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, qty INTEGER,"
              " price REAL, ordered DATE);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
              " INSERT INTO orders SELECT i, '客户' || i, i % 97, i * 0.25,"
              " date('2020-01-01', '+' || (i % 1500) || ' days') FROM n;");
    return F;
  }();
  return File;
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
    const char* Names[] = {"customer", "qty", "price", "ordered", "=qty*price", "=qty*price*0.13"};
    for (int32_t C = 1; C < 7; ++C) Grid.SetColumnFieldName(C, Names[C - 1]);
    Grid.SetDataSet(&Orders);
    for (int32_t I = 0; I < 100; ++I) Grid.SetTexts(2, 1 + I * 997 % Rows, std::to_string(I));
    benchmark::DoNotOptimize(Grid.GetCells(5, 1)->GetAsFloat());
  }
}

// The two computed columns, as the view asks for them.
class TComputed : public QIdentityProxyModel {
public:
  int columnCount(const QModelIndex& = {}) const override { return 7; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Index.column() < 5 || Role != Qt::DisplayRole)
      return QIdentityProxyModel::data(Index, Role);
    double Qty = sourceModel()->index(Index.row(), 2).data().toDouble();
    double Price = sourceModel()->index(Index.row(), 3).data().toDouble();
    return Index.column() == 5 ? Qty * Price : Qty * Price * 0.13;
  }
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
        Model.setData(Model.index(I * 997 % Rows, 2), I);
        benchmark::DoNotOptimize(Computed.index(I * 997 % Rows, 5).data());
      }
    }
    QSqlDatabase::removeDatabase("bench");
  }
}
} // namespace

BENCHMARK(OpenAndEdit_Orvi)
    ->Name("DBGridOpenAnd100Edits/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(OpenAndEdit_QSqlTableModel)
    ->Name("DBGridOpenAnd100Edits/QSqlTableModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
