// The database sheet: binding cells at design time, what bound cells show, typing that
// posts to a SQLite file (read back by the sqlite3 program), refused writes, and the map
// kept with a stored form.
#include "grid/data/DBSheet.h"

#include "platform/db/MemDataset.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/db/SqlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace orvi {
namespace {

struct DBSheetOrders : ::testing::Test {
  test::TFileSqlSet Orders{
      "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, "
      "qty INTEGER, paid BOOLEAN, Amount REAL);"
      "INSERT INTO orders VALUES (10, '李雷', 3, 0, 12.5), (20, 'Han', 5, 1, 7);",
      "orders"};
  TOrviDBSheet Sheet;

  void SetUp() override {
    Sheet.SetColCount(6);
    Sheet.SetRowCount(40002);
    Orders.Open();
    Sheet.SetDataSet(&Orders);
    Sheet.SetFieldNames(2, 1, "customer");
    Sheet.SetFieldNames(2, 2, "qty");
    Sheet.SetFieldNames(2, 3, "paid");
  }
  std::string Text(int32_t Col, int32_t Row) { return Sheet.GetCells(Col, Row)->GetText(); }
  std::string Cli(const std::string& Sql) { return test::Sqlite3(Orders.Path, Sql); }
};

TEST_F(DBSheetOrders, BoundCellsShowTheCurrentRecordAndFollowItsMoves) {
  EXPECT_EQ(Text(2, 1), "李雷");
  EXPECT_EQ(Text(2, 2), "3");
  EXPECT_NE(dynamic_cast<TQdCheckBoxCell*>(Sheet.GetCells(2, 3)), nullptr);
  Orders.Next();
  EXPECT_EQ(Text(2, 1), "Han");
  EXPECT_EQ(Text(3, 1), ""); // an unbound neighbour keeps its own (empty) text
}

TEST_F(DBSheetOrders, ACellAtRow40000BindsAndShowsItsField) {
  Sheet.SetFieldNames(1, 40000, "customer");
  EXPECT_EQ(Sheet.GetFieldNames(1, 40000), "customer");
  EXPECT_EQ(Text(1, 40000), "李雷");
  EXPECT_EQ(Sheet.GetFieldNames(1, 40000 - 65536), ""); // no alias through 16 bits
}

TEST_F(DBSheetOrders, TypingPostsToTheFile) {
  Sheet.SetAllowEdit(true);
  Sheet.GetCells(2, 1)->SetText("韩梅梅");
  Sheet.GetCells(2, 2)->SetText("42");
  EXPECT_EQ(Orders.State(), dsBrowse);
  EXPECT_EQ(Cli("SELECT customer, qty FROM orders WHERE id = 10;"), "韩梅梅|42\n");
}

// A write the field refuses: nothing is posted and the data set stays as the
// application had it, in both states.
TEST_F(DBSheetOrders, ARefusedWriteRaisesPostsNothingAndCancelsOnlyTheSheetsOwnEdit) {
  Sheet.SetAllowEdit(true);
  struct TCase {
    bool AppEditing;
    TDataSetState After;
  } Cases[] = {{true, dsEdit}, {false, dsBrowse}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.AppEditing);
    if (C.AppEditing) {
      Orders.Edit();
      Orders.FieldByName("customer")->SetAsString("pending");
    }
    EXPECT_THROW(Sheet.GetCells(2, 2)->SetText("many"), EDatabaseError);
    EXPECT_EQ(Orders.State(), C.After);
    EXPECT_EQ(Cli("SELECT customer, qty FROM orders WHERE id = 10;"), "李雷|3\n");
    EXPECT_EQ(Orders.FieldByName("customer")->GetAsString(), C.AppEditing ? "pending" : "李雷");
    Orders.Cancel();
  }
}

TEST_F(DBSheetOrders, AtDesignTimeMarkersBindWithAQualifier) {
  Sheet.SetDesigning(true);
  Sheet.GetCells(4, 5)->SetText("[% Amount : net %]");
  EXPECT_EQ(Sheet.GetSheetFields()->GetFieldName(4, 5), "Amount");
  EXPECT_EQ(Sheet.GetSheetFields()->GetData(4, 5), "net");
  EXPECT_EQ(Sheet.GetCells(4, 5)->GetEditText(), "[%Amount:net%]");
  Sheet.SetDesigning(false);
  EXPECT_EQ(Text(4, 5), "12.5");
  Sheet.SetDataSet(nullptr);
  EXPECT_EQ(Text(4, 5), ""); // the cell keeps no text of its own
  Sheet.SetDesigning(true);
  Sheet.GetCells(4, 5)->SetText("");
  EXPECT_EQ(Sheet.GetSheetFields()->FindItem(4, 5), nullptr);
}

TEST_F(DBSheetOrders, AnUnknownFieldRaisesAndBindsNothing) {
  EXPECT_THROW(Sheet.SetFieldNames(5, 5, "nothing"), EDatabaseError);
  EXPECT_EQ(Sheet.GetSheetFields()->FindItem(5, 5), nullptr);
}

TEST(DBSheet, AStoredFormKeepsItsBindingsAndOneWithoutThemLoadsAnEmptyMap) {
  TOrviDBSheet Sheet;
  Sheet.SetRowCount(40002);
  Sheet.GetSheetFields()->SetFullFieldName(2, 1, "Amount:net");
  Sheet.GetSheetFields()->SetFieldName(1, 40000, "customer");
  TMemoryStream Form;
  WriteComponent(Form, &Sheet);
  Form.SetPosition(0);
  TOrviDBSheet Loaded;
  ReadComponent(Form, &Loaded);
  ASSERT_EQ(Loaded.GetSheetFields()->Count(), 2);
  EXPECT_EQ(Loaded.GetSheetFields()->GetFullFieldName(2, 1), "Amount:net");
  EXPECT_EQ(Loaded.GetSheetFields()->GetFieldName(1, 40000), "customer");

  TOrviDBSheet Plain;
  TMemoryStream PlainForm;
  WriteComponent(PlainForm, &Plain);
  PlainForm.SetPosition(0);
  TOrviDBSheet FromPlain;
  ReadComponent(PlainForm, &FromPlain);
  EXPECT_EQ(FromPlain.GetSheetFields()->Count(), 0);
}

} // namespace
} // namespace orvi

namespace orvi {
namespace {

// A lookup cell is a combo box offering every customer's name; choosing one writes the
// customer's key.
TEST(DBSheet, ALookupCellOffersTheLookupSetsNamesAndWritesTheKey) {
  TMemDataset Customers;
  Customers.FieldDefs().Add("CID", ftInteger);
  Customers.FieldDefs().Add("CNAME", ftString);
  Customers.Open();
  Customers.AppendRecord({Variant(1), Variant("王芳")});
  Customers.AppendRecord({Variant(2), Variant("李雷")});
  Customers.First();
  TMemDataset Orders;
  Orders.FieldDefs().Add("CUST", ftInteger);
  TField* Name = Orders.AddField(CreateField(ftString, "CUSTNAME", fkLookup));
  Name->LookupDataSet = &Customers;
  Name->KeyFields = "CUST";
  Name->LookupKeyFields = "CID";
  Name->LookupResultField = "CNAME";
  Orders.Open();
  Orders.AppendRecord({Variant(2)});

  TOrviDBSheet Sheet;
  Sheet.SetDataSet(&Orders);
  Sheet.SetFieldNames(1, 1, "CUSTNAME");
  ASSERT_NE(dynamic_cast<TQdComboBoxCell*>(Sheet.GetCells(1, 1)), nullptr);
  TStringList Items;
  Sheet.DoGetCellItems(1, 1, &Items);
  EXPECT_EQ(Items.GetText(), "王芳\r\n李雷\r\n");
  EXPECT_EQ(Customers.GetRecNo(), 1); // the lookup set stays where it was
  Sheet.SetAllowEdit(true);
  Sheet.GetCells(1, 1)->SetText("王芳");
  EXPECT_EQ(Orders.FieldByName("CUST")->GetAsInteger(), 1);
  EXPECT_EQ(Orders.State(), dsBrowse);
}

} // namespace
} // namespace orvi
