// The database grid on a real SQLite file, shown offscreen and driven by real keys and
// clicks; what it wrote is read back by the sqlite3 program. Also the in-memory data set
// for filters and handlers, and the cell-to-field map.
#include "grid/data/Qddbgrids.h"

#include "grid/control/Selection.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/db/MemDataset.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/db/SqlFixtures.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

// The values are picked for the checks below: 5000000000 does not fit in 32 bits, the prices have
// exact binary fractions, and the CHECK on qty gives the tests a post that SQLite refuses.
const char* OrdersSql =
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT NOT NULL DEFAULT '',"
    " qty INTEGER CHECK (qty >= 0), price DECIMAL(10,2), ordered DATE);"
    "INSERT INTO orders VALUES (1, '张三', 2, 12.5, '2024-03-01'),"
    " (2, '李四', 5000000000, 3.25, '2024-03-02'), (3, '王五', 4, 0.75, '2024-03-03');";

// Shows the grid in a real form over a fresh orders table. Row 0 holds the titles and column 0 has
// no field, so record id 1 starts out in row 1 and its customer in column 1.
struct DBGridForm : ::testing::Test {
  TForm Form;
  TOrviDBGrid* Grid = new TOrviDBGrid(&Form);
  test::TFileSqlSet Orders{OrdersSql, "orders"};
  std::vector<std::string> Errors;

  void SetUp() override {
    // An exception raised while a key or click is handled ends up here instead of in the test, so
    // the tests count refusals by the size of Errors.
    Application()->OnException = [this](const std::exception& E) { Errors.push_back(E.what()); };
    Form.SetBounds(100, 100, 620, 340);
    Grid->SetParent(&Form);
    Grid->SetBounds(10, 10, 600, 320);
    Grid->SetColCount(6);
    Grid->SetCurrentMoveDir(gdNone); // Enter commits and stays
    // A name that starts with '=' makes a computed column: its values come from the other cells of
    // the row, not from a field.
    const char* Names[] = {"customer", "qty", "price", "ordered", "=qty*price"};
    for (int32_t Col = 1; Col < 6; ++Col) {
      Grid->SetColumnFieldName(Col, Names[Col - 1]);
      Grid->GetColumns(Col)->SetTitle(Names[Col - 1]);
    }
    Orders.Open();
    Grid->SetDataSet(&Orders);
    Form.Show();
    Application()->ProcessMessages();
    Focus();
  }
  // The handler captures this fixture, which is gone after the test, so it must not stay on the
  // application object.
  void TearDown() override { Application()->OnException = nullptr; }

  QWidget* Widget() const { return PeerWidget(Grid); }
  void Focus() const {
    Widget()->activateWindow();
    // Keys are sent to the widget with the focus, so the window is made active explicitly before
    // the grid asks for it.
    QApplication::setActiveWindow(Widget()->window());
    Grid->SetFocus();
    Application()->ProcessMessages();
  }
  void Key(int K, const QString& Text = {}) const {
    QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Down(QEvent::KeyPress, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Down);
    // The press may have moved the focus, so the receiver of the release is looked up again.
    Target = QApplication::focusWidget() ? QApplication::focusWidget() : Widget();
    QKeyEvent Up(QEvent::KeyRelease, K, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Up);
    Application()->ProcessMessages();
  }
  void Type(const QString& Text) const {
    for (QChar C : Text) {
      // Qt numbers its letter keys like the capital letters, so 'z' becomes Key_A + 25. Other
      // characters, such as digits, pass their own code. The event's text still carries the
      // character as typed, in its own case.
      int K = C.isLetter() && C.unicode() < 128 ? Qt::Key_A + (C.toUpper().unicode() - 'A')
                                                : C.unicode();
      Key(K, QString(C));
    }
  }
  // Types Text into the cell and commits it with Enter (the editor moves nowhere).
  void Enter(int32_t Col, int32_t Row, const QString& Text) {
    At(Col, Row);
    Type(Text);
    Key(Qt::Key_Return);
  }
  void At(int32_t Col, int32_t Row) { Grid->GetSelection()->SetCurrent({Col, Row}); }
  TPoint Current() const { return Grid->GetSelection()->GetCurrent(); }
  // Reads the file through another program, so it sees what has reached the database and nothing
  // that is still pending in the data set.
  std::string Db(const std::string& Sql) { return test::Sqlite3(Orders.Path, Sql); }
  // Client is a point in the grid's coordinates. It goes through screen coordinates into those of
  // W, so W need not be the grid's own widget. Held is the set of buttons down after the event:
  // the left one for a press, none for a release.
  void MouseAt(QWidget* W, QEvent::Type Type, Qt::MouseButtons Held, TPoint Client) const {
    TPoint Screen = Grid->ClientToScreen(Client);
    QPoint Origin = W->mapToGlobal(QPoint(0, 0));
    QPointF P(Screen.X - Origin.x(), Screen.Y - Origin.y());
    QMouseEvent E(Type, P, W->mapToGlobal(P), Qt::LeftButton, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &E);
  }
};

TEST_F(DBGridForm, RecordsBecomeTypedRowsWithComputedColumns) {
  EXPECT_TRUE(Grid->GetEventsHooked());
  // Three records and the title row.
  ASSERT_EQ(Grid->GetRowCount(), 4);
  EXPECT_EQ(Grid->GetTexts(1, 1), "张三");
  EXPECT_EQ(Grid->GetTexts(1, 3), "王五");
  // Integers are 64-bit all the way; a decimal with decimals stays a float.
  EXPECT_EQ(Grid->GetDBColumns(2)->DataType, cdtInteger);
  EXPECT_EQ(Grid->GetCells(2, 2)->GetAsInteger(), 5000000000);
  EXPECT_EQ(Grid->GetDBColumns(3)->DataType, cdtFloat);
  EXPECT_DOUBLE_EQ(Grid->GetCells(3, 2)->GetAsFloat(), 3.25);
  EXPECT_EQ(Grid->GetDBColumns(4)->DataType, cdtDateTime);
  EXPECT_EQ(Grid->GetCells(4, 1)->GetAsDateTime(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(Grid->GetDBColumns(5)->DataType, cdtFormula);
  EXPECT_EQ(Grid->GetColumns(2)->GetCellType(), cellNumberSpin);
  // The computed column, per row.
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 1)->GetAsFloat(), 25);
  // From the row's own cells: 4 * 0.75 = 3, as row 1 gives 2 * 12.5 = 25.
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 3)->GetAsFloat(), 3);
  // The bookmark is the record's key as text. It matches the row number here only because the ids
  // run from 1 in row order.
  EXPECT_EQ(Grid->GetBookmarks(2), "2");
  int32_t Row = 0;
  EXPECT_TRUE(Grid->FindRowByBookmark("3", Row));
  EXPECT_EQ(Row, 3);
}

TEST_F(DBGridForm, AnEditedCellPostsAtOnceKeepsTheDataSetWhereItWasAndRecomputes) {
  Orders.First(); // the data set on record 1 while row 3 is edited from code
  Grid->SetTexts(2, 3, "10");
  // The edit had to go to record 3, yet the data set stands on record 1 again afterwards.
  EXPECT_EQ(Orders.GetBookmark(), "1");
  EXPECT_EQ(Orders.State(), dsBrowse);
  // 10 * 0.75: the computed cell follows without a reload being asked for.
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 3)->GetAsFloat(), 7.5);
  // By keys.
  Enter(1, 2, "Zed");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Db("SELECT customer, qty FROM orders ORDER BY id;"),
            "张三|2\nZed|5000000000\n王五|10\n");
}

TEST_F(DBGridForm, DownOnTheLastRowOpensAnEmptyRowWhoseRecordPostsWhenTheRowChanges) {
  // Row 3 holds the last record, so Down has no row to go to and opens row 4.
  At(1, 3);
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_TRUE(Grid->GetAppending());
  EXPECT_EQ(Current(), TPoint(1, 4));
  Key(Qt::Key_Up); // back up: the empty row goes
  EXPECT_EQ(Grid->GetRowCount(), 4);
  EXPECT_FALSE(Grid->GetAppending());

  At(1, 3);
  Key(Qt::Key_Down);
  // The injection text is a value like any other.
  const QString Evil = "'); DROP TABLE orders;--";
  // The first change to the new row puts the data set into insert state; opening the row did not
  // yet touch the table.
  Grid->GetCells(1, 4)->SetText(Evil.toStdString());
  EXPECT_EQ(Orders.State(), dsInsert);
  Enter(2, 4, "6");
  EXPECT_EQ(Orders.State(), dsInsert); // not before the row changes
  Key(Qt::Key_Up);
  EXPECT_EQ(Orders.State(), dsBrowse);
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  // SQLite gave the new record its id, the next after 3, and the row has taken it over as its
  // bookmark.
  EXPECT_EQ(Grid->GetBookmarks(4), "4");
  EXPECT_EQ(Db("SELECT id, customer, qty FROM orders WHERE id = 4;"),
            "4|'); DROP TABLE orders;--|6\n");
}

TEST_F(DBGridForm, ACheckViolationReachesOnExceptionKeepsCellAndRecordAndRefusesTheRowChange) {
  Enter(2, 1, "-5");
  // An assertion that stops the test, because the next line reads Errors[0].
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("CHECK constraint failed"), std::string::npos) << Errors[0];
  EXPECT_EQ(Grid->GetCells(2, 1)->GetAsInteger(), -5);
  EXPECT_EQ(Orders.State(), dsEdit);
  EXPECT_EQ(Orders.GetBookmark(), "1");
  EXPECT_EQ(Orders.FieldByName("qty")->GetAsLargeInt(), -5);
  // -5 * 12.5: the refused value still counts in the formula, although the file holds 2.
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 1)->GetAsFloat(), -62.5); // computed from the cell

  // The row cannot be left while the record refuses to post.
  At(2, 1);
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), TPoint(2, 1));
  // Down tried to post the record again, and that second refusal is what kept the current cell in
  // place.
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Orders.State(), dsEdit);
  EXPECT_EQ(Db("SELECT qty FROM orders WHERE id = 1;"), "2\n");

  // Escape cancels the record and reloads the row; the row can be left again.
  Key(Qt::Key_Escape);
  EXPECT_EQ(Orders.State(), dsBrowse);
  EXPECT_EQ(Grid->GetCells(2, 1)->GetAsInteger(), 2);
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 1)->GetAsFloat(), 25);
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), TPoint(2, 2));
  // Nothing was pending after Escape, so leaving the row posts nothing and adds no error.
  EXPECT_EQ(Errors.size(), 2u);

  // After another refusal a fix posts, and then the row may change.
  Enter(2, 3, "-1");
  EXPECT_EQ(Errors.size(), 3u);
  EXPECT_EQ(Orders.State(), dsEdit);
  // The correction comes from code this time. It goes into the record still being edited and posts
  // it, with 8 * 0.75 = 6 in the computed cell.
  Grid->SetTexts(2, 3, "8");
  EXPECT_EQ(Orders.State(), dsBrowse);
  EXPECT_EQ(Db("SELECT qty FROM orders WHERE id = 3;"), "8\n");
  EXPECT_DOUBLE_EQ(Grid->GetCells(5, 3)->GetAsFloat(), 6);
  Key(Qt::Key_Escape); // the cell's own typing is over; the posted record stays
  EXPECT_EQ(Db("SELECT qty FROM orders WHERE id = 3;"), "8\n");
  At(2, 2);
  EXPECT_EQ(Current(), TPoint(2, 2));
  EXPECT_EQ(Errors.size(), 3u);
}

TEST_F(DBGridForm, DeletingRowsDeletesRecordsAndARefusedDeleteLeavesTheGridListening) {
  // Row 2 holds record 2. Once both are gone, record 3 moves up into row 2.
  Grid->DeleteRow(2, 1);
  EXPECT_EQ(Db("SELECT id FROM orders ORDER BY id;"), "1\n3\n");
  EXPECT_EQ(Grid->GetRowCount(), 3);
  EXPECT_EQ(Grid->GetTexts(1, 2), "王五");
  // From code: the row leaves with its record.
  Orders.First();
  Orders.Delete();
  EXPECT_EQ(Grid->GetRowCount(), 2);
  EXPECT_EQ(Grid->GetTexts(1, 1), "王五");

  // The trigger makes SQLite refuse any delete from the table until it is dropped.
  Orders.GetDriver()->Execute("CREATE TRIGGER keep BEFORE DELETE ON orders "
                              "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
  // Called straight from the test and not from an event, so the exception reaches the caller and
  // not OnException.
  EXPECT_THROW(Grid->DeleteRow(1, 1), EDatabaseError);
  // None of these states may outlast the exception, or the append further down would not show up
  // in the grid.
  EXPECT_FALSE(Grid->GetLoading());
  EXPECT_FALSE(Orders.ControlsDisabled());
  EXPECT_FALSE(Grid->GetUpdating());
  EXPECT_EQ(Grid->GetTexts(1, 1), "王五"); // the refused record is shown again
  Orders.GetDriver()->Execute("DROP TRIGGER keep;");
  // Still listening: an append from code shows up.
  Orders.Append();
  Orders.FieldByName("customer")->SetAsString("赵六");
  Orders.Post();
  // One record was left, in row 1, so the appended one lands in row 2.
  EXPECT_EQ(Grid->GetTexts(1, 2), "赵六");
}

// The three rows of the arrow across a title's strip: '#' black.
std::string ArrowRow(TBitmap& B, int32_t Y, int32_t Left) {
  // One character for each of ten pixels, so a failed check prints the shape that was painted.
  std::string S;
  for (int32_t X = Left; X < Left + 10; ++X) S += B.GetPixel(X, Y) == clBlack ? '#' : '.';
  return S;
}

TEST_F(DBGridForm, ARealClickOnATitlesArrowSortsTheRowsWhichKeepTheirRecords) {
  // The title cell of column 2, which is qty, from one pixel inside its left and top edges.
  TRect Title{Grid->CalcLeft(2) + 1, Grid->CalcTop(0) + 1, Grid->CalcLeft(3), Grid->CalcTop(1)};
  TBitmap B(600, 320);
  Grid->PaintTo(B.GetCanvas(), 0, 0);
  int32_t Y = (Title.Top + Title.Bottom - 3) / 2;
  // Five black pixels here and a single one two lines below, centred under them: the arrow points
  // down.
  EXPECT_EQ(ArrowRow(B, Y, Title.Right - 10), "..#####...");
  EXPECT_EQ(ArrowRow(B, Y + 2, Title.Right - 10), "....#.....");

  // Five pixels in from the right edge, in the middle of the ten-pixel strip checked above.
  TPoint Strip{Title.Right - 5, (Title.Top + Title.Bottom) / 2};
  MouseAt(Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Strip);
  MouseAt(Widget(), QEvent::MouseButtonRelease, Qt::NoButton, Strip);
  Application()->ProcessMessages();
  QMenu* Menu = nullptr;
  // The popup is a window of its own and not a child of the grid, so it is looked for among the
  // application's top-level widgets.
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* M = qobject_cast<QMenu*>(W); M && M->isVisible()) Menu = M;
  ASSERT_NE(Menu, nullptr);
  QAction* Descending = nullptr;
  for (QAction* A : Menu->actions())
    if (A->text() == "降序") Descending = A;
  ASSERT_NE(Descending, nullptr);
  // The rectangle is in the menu's own coordinates, the same ones the simulated click takes.
  QPoint P = Menu->actionGeometry(Descending).center();
  QTest::mousePress(Menu, Qt::LeftButton, Qt::NoModifier, P);
  QTest::mouseRelease(Menu, Qt::LeftButton, Qt::NoModifier, P);
  Application()->ProcessMessages();
  // Descending by qty: 5000000000, then 4, then 2.
  EXPECT_EQ(Grid->GetTexts(1, 1), "李四");
  EXPECT_EQ(Grid->GetTexts(1, 2), "王五");
  EXPECT_EQ(Grid->GetTexts(1, 3), "张三");
  // Rows took their bookmarks along: a row still edits its own record, and the data
  // set's moves still find it.
  Grid->SetTexts(2, 3, "9");
  EXPECT_EQ(Db("SELECT qty FROM orders WHERE id = 1;"), "9\n");
  // The last record is still id 3, since sorting moved the grid's rows and not the data set. That
  // record now lies in row 2.
  Orders.Last();
  EXPECT_EQ(Current().Y, 2);
}

TEST_F(DBGridForm, TheFooterReadsTotalBelowTheRecords) {
  Grid->SetFooterRowCount(1);
  Application()->ProcessMessages();
  auto* Cell = dynamic_cast<TFooterGridFixedCell*>(Grid->GetFooterCells(0, 0));
  ASSERT_NE(Cell, nullptr);
  EXPECT_EQ(Cell->GetCaption(), "合计");
  // Footer rows are not part of the row count, which stays at three records and the title.
  EXPECT_EQ(Grid->GetRowCount(), 4);
}

// --- without a window, over the in-memory data set ---

struct MemGrid : ::testing::Test {
  TOrviDBGrid Grid;
  TMemDataset Set;
  std::vector<std::string> Log;
  void SetUp() override {
    Set.FieldDefs().Add("ID", ftInteger);
    Set.FieldDefs().Add("NAME", ftString, 20);
    Set.FieldDefs().Add("AMOUNT", ftBCD, 2);
    Set.Open();
    // Amounts run from 1.25 to 6.25 in steps of 1.25, so the record in row 2 has 2.5.
    for (int I = 1; I <= 5; ++I) Set.AppendRecord({I, "r" + std::to_string(I), I * 1.25});
    Set.First();
    // Set before the grid is attached, so the grid finds handlers in place and has to call them
    // from its own. The moves made while filling the set come earlier and are not logged.
    Set.AfterScroll = [this](TDataSet*) { Log.push_back("scroll"); };
    Set.AfterPost = [this](TDataSet*) { Log.push_back("post"); };
    Grid.SetColCount(4);
    Grid.SetColumnFieldName(1, "ID");
    Grid.SetColumnFieldName(2, "NAME");
    Grid.SetColumnFieldName(3, "AMOUNT");
    Grid.SetDataSet(&Set);
  }
};

TEST_F(MemGrid, TheGridChainsTheDataSetsHandlersAndPutsThemBackWhenInactive) {
  ASSERT_EQ(Grid.GetRowCount(), 6);
  EXPECT_EQ(Grid.GetDBColumns(3)->DataType, cdtFloat);
  EXPECT_DOUBLE_EQ(Grid.GetCells(3, 2)->GetAsFloat(), 2.5);
  // Drops whatever was logged while the grid loaded, so the list below holds only this move and
  // this post.
  Log.clear();
  Set.Next();
  Set.Edit();
  Set.FieldByName("NAME")->SetAsString("x");
  Set.Post();
  // Each handler ran exactly once, with the grid listening as well.
  EXPECT_EQ(Log, (std::vector<std::string>{"scroll", "post"}));
  EXPECT_EQ(Grid.GetTexts(2, 2), "x");
  EXPECT_EQ(Grid.GetSelection()->GetCurrent().Y, 2); // followed the data set

  Grid.SetActive(false);
  EXPECT_FALSE(Grid.GetEventsHooked());
  EXPECT_EQ(Grid.GetRowCount(), 5);
  Log.clear();
  Set.Next();
  Set.Edit();
  Set.FieldByName("NAME")->SetAsString("y");
  Set.Post();
  // The same two entries with the grid out of the chain: the set has its own handlers back,
  // neither lost nor called twice.
  EXPECT_EQ(Log, (std::vector<std::string>{"scroll", "post"}));
  Grid.SetActive(true);
  // The change to record 3 was made while the grid was inactive, so seeing it here proves that
  // activating reloads the rows.
  EXPECT_EQ(Grid.GetTexts(2, 3), "y");
}

TEST_F(MemGrid, AChangedFilterReloadsAllRowsOnTheNextScroll) {
  Set.OnFilterRecord = [](TDataSet* D, bool& Accept) {
    Accept = D->FieldByName("ID")->GetAsInteger() % 2 == 1;
  };
  Set.SetFiltered(true);
  // Switching the filter on is not what the grid reacts to; this move is. Records 1, 3 and 5 pass,
  // which with the title makes 4 rows.
  Set.First();
  EXPECT_EQ(Grid.GetRowCount(), 4);
  EXPECT_EQ(Grid.GetTexts(1, 2), "3");
  EXPECT_EQ(Grid.GetTexts(1, 3), "5");
}

TEST_F(MemGrid, ACloseLeavesFiveEmptyRowsAndAReopenReloads) {
  Set.Close();
  // The title and five empty rows, the same count as with five records, so the texts have to tell
  // the closed state from the loaded one.
  EXPECT_EQ(Grid.GetRowCount(), 6);
  EXPECT_EQ(Grid.GetTexts(1, 1), "");
  Set.Open();
  EXPECT_EQ(Grid.GetRowCount(), 6);
  EXPECT_EQ(Grid.GetTexts(2, 5), "r5");
}

// --- the cell-to-field map ---

struct TSheet : IQdCustomDBSheet {
  TDataSet* Set = nullptr;
  int Layouts = 0;
  void DataLinkActiveChanged() override {}
  void DataLinkDataSetChanged() override {}
  void DataLinkRecordChanged(TField*) override {}
  TField* DataLinkFieldByName(const std::string& Name) override {
    return Set ? Set->FieldByName(Name) : nullptr;
  }
  void LayoutChanged() override { ++Layouts; }
};

TEST(DBSheetFields, CellsAreKeyedByFullCoordinatesAndTheListFormKeepsEveryBinding) {
  TSheet Sheet;
  TQdDBSheetFields Map(&Sheet);
  struct Case {
    int32_t Col, Row;
    // Rows 32768 and 40000 are above the signed 16-bit range and column 70000 is above the
    // unsigned one, so a key cut to 16 bits would mix up or lose bindings.
    const char* Name;
  } Cases[] = {{1, 2, "A"}, {3, 40000, "B"}, {70000, 1, "C"}, {4464, 1, "D"}, {2, 32768, "E"}};
  for (const Case& C : Cases) Map.SetFieldName(C.Col, C.Row, C.Name);
  EXPECT_EQ(Sheet.Layouts, 5);
  // Row 40000 is found, column 70000 is no alias of column 4464 (70000 - 65536).
  for (const Case& C : Cases) EXPECT_EQ(Map.GetFieldName(C.Col, C.Row), C.Name) << C.Name;
  uint32_t ID = 0;
  EXPECT_TRUE(MakeID(2, 32768, ID));
  // The row fills the upper 16 bits and the column the lower: 32768 * 65536 + 2. Column 70000 does
  // not fit in its half, so the next call returns false instead of giving an ID.
  EXPECT_EQ(ID, 0x80000002u);
  EXPECT_FALSE(MakeID(70000, 1, ID));

  // The text is split at the colon into field name and data, and the spaces around both parts are
  // dropped. The full name is then put together without them.
  Map.SetFullFieldName(5, 5, "  Amount :  net ");
  EXPECT_EQ(Map.GetFieldName(5, 5), "Amount");
  EXPECT_EQ(Map.GetData(5, 5), "net");
  EXPECT_EQ(Map.GetFullFieldName(5, 5), "Amount:net");

  TMemoryStream Stream;
  {
    TWriter W(Stream);
    Map.WriteData(W);
  }
  Stream.SetPosition(0);
  TQdDBSheetFields Back(&Sheet);
  // Reading must replace the old bindings and not add to them, so this one has to be gone
  // afterwards.
  Back.SetFieldName(9, 9, "gone");
  {
    TReader R(Stream);
    Back.ReadData(R);
  }
  // The five cases and the binding at (5, 5).
  ASSERT_EQ(Back.Count(), 6);
  for (const Case& C : Cases) EXPECT_EQ(Back.GetFieldName(C.Col, C.Row), C.Name) << C.Name;
  EXPECT_EQ(Back.GetFullFieldName(5, 5), "Amount:net");
  EXPECT_EQ(Back.GetFieldName(9, 9), "");

  // A cut list raises and leaves the map as it was.
  TMemoryStream Cut;
  // Three bytes short, so the reader runs out before the list is complete.
  Cut.Write(Stream.Memory(), Stream.GetSize() - 3);
  Cut.SetPosition(0);
  TReader R(Cut);
  EXPECT_ANY_THROW(Back.ReadData(R));
  // The old bindings may only be given up once the whole list has been read; a map emptied first
  // would be left with fewer than 6.
  EXPECT_EQ(Back.Count(), 6);

  // An empty name removes the item itself, so the count goes from 6 to 5.
  Map.SetFieldName(3, 40000, "");
  EXPECT_EQ(Map.FindItem(3, 40000), nullptr);
  EXPECT_EQ(Map.Count(), 5);
}

TEST_F(MemGrid, MasterFieldCellsBindToTheMasterAndGetKindsByType) {
  TMemDataset Master;
  Master.FieldDefs().Add("COUNT", ftInteger);
  Master.FieldDefs().Add("DONE", ftBoolean);
  Master.Open();
  Master.AppendRecord({3, true});
  // The grid has 6 rows at this point, so row 7 does not exist yet. The binding is kept all the
  // same and shows in the cell's kind further down.
  Grid.SetMasterFieldNames(1, 7, "COUNT");
  Grid.SetRowCount(9);
  Grid.SetMasterFieldNames(2, 8, "DONE");
  EXPECT_EQ(Grid.GetSheetFields()->GetFields(1, 7), nullptr); // no master yet
  // Attaching the master resolves the names stored before it was there, and the cells take their
  // kind from the field type: a number spin for the integer, a check box for the boolean.
  Grid.SetMasterDataSet(&Master);
  EXPECT_EQ(Grid.GetSheetFields()->GetFields(1, 7), Master.FieldByName("COUNT"));
  EXPECT_EQ(Grid.DataLinkFieldByName("DONE"), Master.FieldByName("DONE"));
  EXPECT_EQ(Grid.GetCells(1, 7)->ClassType()->ClassName(), std::string("TQdNumberSpinCell"));
  EXPECT_EQ(Grid.GetCells(2, 8)->ClassType()->ClassName(), std::string("TQdCheckBoxCell"));
  // With a master attached an unknown name is refused at once, and the cell keeps no trace of it.
  EXPECT_THROW(Grid.SetMasterFieldNames(3, 8, "NOPE"), EDatabaseError);
  EXPECT_EQ(Grid.GetMasterFieldNames(3, 8), "");
  // Closing the master takes its fields away from the cells, as before it was attached.
  Master.Close();
  EXPECT_EQ(Grid.GetSheetFields()->GetFields(1, 7), nullptr);
}

} // namespace
} // namespace orvi
