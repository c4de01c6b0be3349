// The database tab: the bundled SQLite sample of orders in a database grid, with the
// amount and the tax computed per row, and a footer that totals them.
#include "DemoSheets.h"
#include "OrdersScript.h"

#include "grid/data/Qddbgrids.h"
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <filesystem>
#include <memory>

namespace orvi::demo {

namespace {
// The database outlives the form that holds its data set.
std::unique_ptr<TSqliteDriver> Database;

struct TColumn {
  const char* FieldName;
  const char* Title;
  int32_t Width;
};
const TColumn Columns[] = {
    {"customer", "客户", 130},   {"product", "产品", 110},
    {"qty", "数量", 60},         {"price", "单价", 80},
    {"ordered", "日期", 90},     {"paid", "已付", 50},
    {"=qty*price", "金额", 100}, {"=qty*price*0.13", "税额 13%", 90},
};
} // namespace

std::unique_ptr<TSqliteDriver> OpenSampleOrders(const std::string& Folder,
                                                const std::string& Name) {
  // A copy, so that what the showcase edits never changes the sample.
  std::filesystem::create_directories(Folder);
  std::filesystem::path Copy = std::filesystem::path(Folder) / Name;
  const bool Built = std::filesystem::exists(ORVI_DEMO_DATABASE);
  if (Built)
    std::filesystem::copy_file(ORVI_DEMO_DATABASE, Copy,
                               std::filesystem::copy_options::overwrite_existing);
  else
    std::filesystem::remove(Copy);
  auto Driver = std::make_unique<TSqliteDriver>(Copy.string(), !Built);
  // Away from its build (an installed showcase) the program makes the sample itself.
  if (!Built) Driver->Execute(OrdersScript);
  return Driver;
}

TControl* AddDatabaseGrid(TWinControl& Parent, const std::string& Folder) {
  Database = OpenSampleOrders(Folder, "orders.sqlite");
  auto* Orders = new TSqlDataset(&Parent);
  Orders->SetDriver(Database.get());
  Orders->SetTableName("orders");
  Orders->Open();

  auto* Grid = new TOrviDBGrid(&Parent);
  Grid->SetParent(&Parent);
  Grid->SetColCount(static_cast<int32_t>(std::size(Columns)) + 1);
  Grid->SetColWidths(0, 24);
  for (int32_t C = 1; C < Grid->GetColCount(); ++C) {
    const TColumn& Column = Columns[C - 1];
    Grid->SetColumnFieldName(C, Column.FieldName);
    Grid->GetColumns(C)->SetTitle(Column.Title);
    Grid->SetColWidths(C, Column.Width);
  }
  Grid->SetDataSet(Orders);
  Grid->SetFooterRowCount(1);
  // The footer totals the quantities and the computed columns.
  for (int32_t C : {3, 7, 8}) {
    double Sum = 0;
    for (int32_t R = Grid->GetFixedRowCount(); R < Grid->GetRowCount(); ++R)
      Sum += Grid->GetCells(C, R)->GetAsFloat();
    Grid->GetFooterCells(C, 0)->SetAsFloat(Sum);
  }
  return Grid;
}

} // namespace orvi::demo
