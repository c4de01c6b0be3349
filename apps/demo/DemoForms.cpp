// The forms tab: a database sheet laid out as an order form, bound to the current order
// of the bundled sample; the orders as cards painted from a panel; and a database view
// over a ledger of 1,000,000 records that holds only the rows on screen. Choosing a card
// moves the orders, and the form follows.
#include "DemoSheets.h"

#include "grid/data/DBSheet.h"
#include "grid/data/DBView.h"
#include "grid/data/Qddbcardgrids.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"

#include <filesystem>
#include <memory>

namespace orvi::demo {

namespace {
// The databases outlive the form that holds their data sets.
std::unique_ptr<TSqliteDriver> OrdersDb, LedgerDb;

TSqlDataset* OpenTable(TComponent* Owner, TSqliteDriver* Db, const char* Table) {
  auto* Set = new TSqlDataset(Owner);
  Set->SetDriver(Db);
  Set->SetTableName(Table);
  Set->Open();
  return Set;
}

// The ledger is made once: a million records with keys that are not their numbers.
std::string LedgerFile(const std::string& Folder) {
  std::filesystem::path File = std::filesystem::path(Folder) / "ledger.sqlite";
  if (std::filesystem::exists(File)) return File.string();
  TSqliteDriver Db(File.string());
  Db.Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY, account TEXT, amount REAL, "
             "booked DATE);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
             "INSERT INTO ledger SELECT 1000 + i * 3, '账户 ' || (i % 977), (i % 10000) / 100.0, "
             "date('2024-01-01', '+' || (i % 365) || ' days') FROM n;");
  return File.string();
}

void BuildOrderForm(TOrviDBSheet& Sheet, TDataSet* Orders) {
  Sheet.SetColCount(4);
  Sheet.SetRowCount(9);
  Sheet.SetColWidths(0, 20);
  Sheet.SetColWidths(1, 110);
  Sheet.SetColWidths(2, 220);
  Sheet.SetColWidths(3, 120);
  Sheet.GetCells(1, 1)->SetText("订单 Order form");
  const char* Labels[][2] = {{"客户", "customer"}, {"产品", "product"}, {"数量", "qty"},
                             {"单价", "price"},    {"日期", "ordered"}, {"已付", "paid"}};
  Sheet.SetDataSet(Orders);
  for (int32_t I = 0; I < 6; ++I) {
    Sheet.GetCells(1, I + 2)->SetText(Labels[I][0]);
    Sheet.SetFieldNames(2, I + 2, Labels[I][1]);
  }
  Sheet.SetAllowEdit(true);
}

void BuildCards(TOrviDBCardGrid& Cards, TPanel& Card, TDataSet* Orders) {
  Cards.SetDefaultColWidth(160);
  Cards.SetDefaultRowHeight(56);
  Cards.SetColCount(3);
  Cards.SetColor(clWhite);
  Cards.GetCardFileds()->Add()->SetFieldName("customer");
  Cards.GetCardFileds()->Add()->SetFieldName("qty");
  Cards.GetCardFileds()->Add()->SetFieldName("paid");
  Cards.SetCard(&Card);
  Cards.OnUpdateCard = [&Cards, &Card](TObject*, int32_t Col, int32_t Row) {
    bool Paid = VarToStr(Cards.GetCellValues(Col, Row, "paid")) == "True";
    Card.SetColor(Paid ? RGB(0xD8, 0xF0, 0xD8) : RGB(0xFF, 0xF0, 0xC8));
    Card.SetCaption(VarToStr(Cards.GetCellValues(Col, Row, "customer")) + " × " +
                    VarToStr(Cards.GetCellValues(Col, Row, "qty")));
  };
  Cards.SetDataSet(Orders);
}

void BuildLedgerView(TOrviDBView& View, TDataSet* Ledger) {
  struct {
    const char* Field;
    const char* Title;
    int32_t Width;
  } Columns[] = {{"id", "编号", 80},
                 {"account", "账户", 120},
                 {"amount", "金额", 90},
                 {"booked", "日期", 100}};
  View.SetColCount(5);
  View.SetColWidths(0, 64);
  for (int32_t C = 1; C < 5; ++C) {
    View.GetDBColumns(C)->FieldName = Columns[C - 1].Field;
    View.GetColumns(C)->SetTitle(Columns[C - 1].Title);
    View.SetColWidths(C, Columns[C - 1].Width);
  }
  View.SetDataSet(Ledger);
  // Far into the ledger: a jump, not a walk.
  Ledger->MoveBy(654320);
}
} // namespace

TControl* AddFormsPage(TWinControl& Parent, const std::string& Folder) {
  OrdersDb = OpenSampleOrders(Folder, "forms-orders.sqlite");
  LedgerDb = std::make_unique<TSqliteDriver>(LedgerFile(Folder), false);
  TSqlDataset* Orders = OpenTable(&Parent, OrdersDb.get(), "orders");
  TSqlDataset* Ledger = OpenTable(&Parent, LedgerDb.get(), "ledger");

  auto* Page = new TPanel(&Parent);
  Page->SetParent(&Parent);
  Page->SetBounds(0, 0, 1280, 770);

  auto* Sheet = new TOrviDBSheet(Page);
  Sheet->SetParent(Page);
  Sheet->SetBounds(8, 8, 470, 200);
  BuildOrderForm(*Sheet, Orders);

  // The card's pattern lives on a hidden holder: only its pictures show.
  auto* Holder = new TPanel(Page);
  Holder->SetParent(Page);
  Holder->SetBounds(0, 0, 170, 60);
  Holder->SetVisible(false);
  auto* Card = new TPanel(Holder);
  Card->SetParent(Holder);
  Card->SetBounds(0, 0, 159, 55);
  auto* Cards = new TOrviDBCardGrid(Page);
  Cards->SetParent(Page);
  Cards->SetBounds(8, 216, 500, 540);
  BuildCards(*Cards, *Card, Orders);
  Cards->SetSelectIndex(3); // the form shows the third order

  auto* View = new TOrviDBView(Page);
  View->SetParent(Page);
  View->SetBounds(520, 8, 500, 748);
  BuildLedgerView(*View, Ledger);
  return Page;
}

} // namespace orvi::demo
