// The database view over a table of 1,000,000 orders in a SQLite file, in a shown window
// (offscreen): what its rows show after scroll-bar messages, wheel turns, keys and moves
// from code, that no move reads the records it passes, how its pixels move, and edits
// written to the file (read back by the sqlite3 program).
#include "grid/data/DBView.h"

#include "grid/control/Selection.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/db/MemDataset.h"
#include "platform/graphics/Bitmap.h"
#include "tests/platform/db/SqlFixtures.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvi {
namespace {

// Drives a shown view by window messages, Qt events and data set calls, and checks the rows
// against keys computed from record numbers. The fixture binds three columns to a set over one
// SQLite file that its tests share, so a test that changes the file puts it back before it ends.
// The set counts the records it fetches, which lets the scroll test hold each move to a small
// limit, whatever the distance.
constexpr int64_t Records = 1000000;
// Keys with gaps, so that a key is never its record's number.
int64_t KeyOf(int64_t RecNo) { return RecNo * 7 + 3; }

// The million-record file, made once for the suite.
const std::string& OrdersFile() {
  static const std::string Path = [] {
    std::string P = test::TempDatabasePath();
    TSqliteDriver D(P);
    // Record i gets the key i * 7 + 3, the formula of KeyOf, so the two must change together. The
    // customer is 'c' followed by i and the amount is half of i: record 4 is 31, c4, 2. Tests
    // write such values out as literals.
    D.Execute("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, amount REAL);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(Records) +
              ") INSERT INTO orders SELECT i * 7 + 3, 'c' || i, i * 0.5 FROM n;");
    return P;
  }();
  // Built after Path and so destroyed before it at program end: the string is still alive when the
  // destructor removes the file.
  static const struct TRemove {
    ~TRemove() { std::filesystem::remove(Path); }
  } Remove;
  return Path;
}

// The orders table, counting the records the data set reads from its store.
class TCountingSet : public TSqlDataset {
public:
  TCountingSet() : Driver(OrdersFile(), false) {
    SetDriver(&Driver);
    SetTableName("orders");
  }
  // Closes while Driver is still alive. Members of this class go before the base destructor runs,
  // so closing any later would work with a destroyed driver.
  ~TCountingSet() override { Close(); }
  TSqliteDriver Driver;
  int64_t Reads = 0;

protected:
  // The base does the fetch and its result is passed on unchanged; a result other than grOK adds
  // nothing to the count.
  TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode Mode, const TRecordBuffer* From) override {
    TGetResult R = TSqlDataset::GetRecord(Buffer, Mode, From);
    Reads += R == grOK;
    return R;
  }
};

struct DBViewForm : ::testing::Test {
  TForm Form;
  TOrviDBView* View = new TOrviDBView(&Form);
  TCountingSet Orders;

  // Column 0 is the fixed column with the record numbers, so the fields go to columns 1 to 3. The
  // set is attached after the form is shown, and messages are handled again before a test begins.
  void SetUp() override {
    Form.SetBounds(100, 100, 420, 330);
    View->SetParent(&Form);
    View->SetBounds(0, 0, 400, 320);
    View->SetColCount(4);
    View->GetSelection()->SetVisible(false);
    const char* Fields[] = {"id", "customer", "amount"};
    for (int32_t C = 1; C < 4; ++C) View->GetDBColumns(C)->FieldName = Fields[C - 1];
    Form.Show();
    Application()->ProcessMessages();
    Orders.Open();
    View->SetDataSet(&Orders);
    Application()->ProcessMessages();
  }

  QWidget* Widget() const { return PeerWidget(View); }
  std::string Text(int32_t Col, int32_t Row) { return View->GetCells(Col, Row)->GetText(); }
  void VScroll(uintptr_t Code, int32_t Pos = 0) {
    // The position travels whole in the second parameter, not in the upper 16 bits of the first as
    // Windows packs it, so 987654 arrives uncut.
    View->Perform(WM_VSCROLL, Code, Pos);
    Application()->ProcessMessages();
  }
  // Every row shows the record as many places from the current one as it is rows from
  // the current row: its number in the fixed column and its key, and the bar is there.
  void ExpectRowsAroundCurrent(const std::string& Step) {
    SCOPED_TRACE(Step);
    int64_t RecNo = Orders.GetRecNo();
    int32_t Cur = View->GetCurRow();
    ASSERT_GT(View->GetRowCount(), 10);
    EXPECT_EQ(Text(1, Cur), std::to_string(KeyOf(RecNo)));
    // The set's own field must agree too: had the view visited neighbours for their text and not
    // come back, this would show another key.
    EXPECT_EQ(Orders.FieldByName("id")->GetAsLargeInt(), KeyOf(RecNo));
    for (int32_t Row = 1; Row < View->GetRowCount(); ++Row) {
      // With record 500000 in row 5, row 1 must show 499996 and row 7 must show 500002.
      int64_t Shown = RecNo + (Row - Cur);
      ASSERT_EQ(Text(0, Row), std::to_string(Shown)) << "row " << Row;
      ASSERT_EQ(Text(1, Row), std::to_string(KeyOf(Shown))) << "row " << Row;
    }
    TScrollInfo Info;
    Info.fMask = SIF_ALL;
    ASSERT_TRUE(View->GetScrollInfo(SB_VERT, Info));
    EXPECT_EQ(Info.nPos, RecNo);
    // A bar with a page can move its thumb to nMax - nPage + 1 at most, so this maximum makes the
    // last record the last reachable position.
    EXPECT_EQ(Info.nMax, Records + static_cast<int32_t>(Info.nPage) - 1);
  }
  // Qt counts 120 for a notch of a common wheel; a negative Delta turns toward the user and moves
  // down.
  void Wheel(int Delta) {
    QPointF P(50, 50);
    QWheelEvent E(P, Widget()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget(), &E);
    Application()->ProcessMessages();
  }
};

TEST_F(DBViewForm, HoldsOnlyTheRowsOnScreenAndNumbersThemInTheLastFixedColumn) {
  int32_t Visible = View->GetVisibleRowCount();
  EXPECT_EQ(View->GetRowCount(), Visible + 1);
  EXPECT_EQ(Orders.BufferCount(), Visible);
  EXPECT_EQ(Text(0, 1), "1");
  EXPECT_EQ(Text(2, 1), "c1");
  EXPECT_EQ(Text(3, 2), "1");
  ExpectRowsAroundCurrent("opened");
}

// Each step starts where the one before it left off.
TEST_F(DBViewForm, ScrollBarWheelKeysAndCodeMoveTheRecordsWithoutReadingThoseBetween) {
  struct TStep {
    const char* Name;
    std::function<void()> Do;
    int64_t RecNo; // 0: only the rows are checked
    int64_t MaxReads;
  };
  int32_t Page = View->GetVisibleRowCount();
  int32_t Lines = GetWheelScrollLines();
  // Line down goes beyond the window, not to the next row: from record 1 with Page rows on screen
  // it lands on Page + 1. A thumb position past the end stops on the last record.
  const TStep Steps[] = {
      {"line down past the window", [&] { VScroll(SB_LINEDOWN); }, Page + 1, 200},
      {"three page-downs",
       [&] {
         for (int I = 0; I < 3; ++I) VScroll(SB_PAGEDOWN);
       },
       4 * Page + 1, 3 * Page + 200},
      {"thumb to the middle", [&] { VScroll(SB_THUMBTRACK, 500000); }, 500000, 400},
      {"thumb beyond 16 bits, near the end", [&] { VScroll(SB_THUMBPOSITION, 987654); }, 987654,
       400},
      {"page up", [&] { VScroll(SB_PAGEUP); }, 987654 - Page, 400},
      {"bottom", [&] { VScroll(SB_BOTTOM); }, Records, 400},
      {"line down at the end", [&] { VScroll(SB_LINEDOWN); }, Records, 400},
      {"thumb past the end", [&] { VScroll(SB_THUMBTRACK, Records + 5); }, Records, 400},
      {"top", [&] { VScroll(SB_TOP); }, 1, 400},
      {"MoveBy from code", [&] { Orders.MoveBy(750000); }, 750001, 400},
      {"MoveBy back from code", [&] { Orders.MoveBy(-250000); }, 500001, 400},
      {"wheel down a notch", [&] { Wheel(-120); }, 500001 + Lines, 400},
      {"wheel up two notches",
       [&] {
         Wheel(240);
         Wheel(120);
       },
       500001 + Lines - 2 * Lines, 400},
      {"Last from code", [&] { Orders.Last(); }, Records, 400},
      {"up key past the top row",
       [&] {
         // After Last the window ends with the final record, so row 1 holds Records - Page + 1. Up
         // from there has to bring in the record before it, Records - Page.
         View->SetCurRow(1);
         QTest::keyClick(Widget(), Qt::Key_Up);
       },
       Records - Page, 400},
      {"First from code", [&] { Orders.First(); }, 1, 400},
  };
  for (const TStep& S : Steps) {
    // Taken before the move and compared after the messages are handled, so fetches made while
    // repainting count as well. The row checks come later and stay out of the figure.
    int64_t Before = Orders.Reads;
    S.Do();
    Application()->ProcessMessages();
    EXPECT_LE(Orders.Reads - Before, S.MaxReads) << S.Name;
    EXPECT_EQ(Orders.GetRecNo(), S.RecNo) << S.Name;
    ExpectRowsAroundCurrent(S.Name);
  }
}

// The window's own scroll bar, as the user works it: its thumb carries record numbers
// far beyond 16 bits.
TEST_F(DBViewForm, TheWindowsScrollBarMovesTheRecords) {
  QScrollBar* Bar = nullptr;
  for (QScrollBar* B : Widget()->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (B->orientation() == Qt::Vertical) Bar = B;
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->minimum(), 1); // the thumb stands on record numbers
  // Qt's maximum is the highest value itself, so the page is not added as it is in the nMax of the
  // scroll information.
  EXPECT_EQ(Bar->maximum(), Records);
  Bar->setSliderDown(true);
  Bar->setSliderPosition(876543);
  Bar->setSliderDown(false);
  Application()->ProcessMessages();
  EXPECT_EQ(Orders.GetRecNo(), 876543);
  ExpectRowsAroundCurrent("thumb dragged");
  Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  Application()->ProcessMessages();
  EXPECT_EQ(Orders.GetRecNo(), 876543 + View->GetVisibleRowCount());
  ExpectRowsAroundCurrent("page added");
  EXPECT_EQ(Bar->value(), Orders.GetRecNo());
}

TEST_F(DBViewForm, AOneRecordScrollMovesEachRowsPixelsOneRowHeight) {
  View->SetCurRow(View->GetRowCount() - 1);
  Application()->ProcessMessages();
  int32_t W = View->GetClientRect().Width(), H = View->GetClientRect().Height();
  TBitmap Before(W, H), After(W, H);
  View->PaintTo(Before.GetCanvas(), 0, 0);
  VScroll(SB_LINEDOWN); // the record after the window: every row moves up one
  View->PaintTo(After.GetCanvas(), 0, 0);
  int32_t Rh = View->GetDefaultRowHeight();
  // Up to the row above the current one: the current row's title cell is marked.
  int32_t Top = View->CalcTop(1), Bottom = View->CalcTop(View->GetRowCount() - 2);
  int Differ = 0, Inked = 0;
  // From below the line that closes the title row.
  for (int32_t Y = Top + 1; Y < Bottom; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      // After at Y is set against Before one row height lower. Y stops at the top of row RowCount
      // - 2, so Y + Rh stops at the top of the last row, and the marked row is read in neither
      // picture.
      Differ += After.GetPixel(X, Y) != Before.GetPixel(X, Y + Rh);
      Inked += After.GetPixel(X, Y) != After.GetPixel(X, Top);
    }
  EXPECT_EQ(Differ, 0);
  EXPECT_GT(Inked, 100); // the rows hold text: the comparison saw something
  // The window showed records 1 to RowCount - 1; after one line down its last row holds number
  // RowCount.
  EXPECT_EQ(Text(0, View->GetRowCount() - 1), std::to_string(View->GetRowCount()));
}

TEST_F(DBViewForm, AFrozenRowDoesNotSendAnEditToAnotherRecord) {
  // The request for row 3 does not last: the new layout brings the value back to the number of
  // fixed rows, so row 5 still stands for record 5.
  View->SetViewLockRow(3);
  View->LayoutChanged();
  EXPECT_EQ(View->GetViewLockRow(), View->GetFixedRowCount());
  View->SetCurRow(5);
  EXPECT_EQ(Orders.GetRecNo(), 5);
  EXPECT_EQ(Text(0, 5), "5");
}

TEST_F(DBViewForm, AnEditIsWrittenOnPostAndAMoveToAnotherRowPostsIt) {
  // Row 4 holds record 4, whose key is 4 * 7 + 3 = 31.
  View->SetCurRow(4);
  View->SetCurCol(2);
  View->GetCells(2, 4)->SetText("寄给 Zhang");
  EXPECT_EQ(Orders.State(), dsEdit);
  EXPECT_EQ(test::Sqlite3(OrdersFile(), "SELECT customer FROM orders WHERE id = 31;"), "c4\n");
  Orders.Post();
  EXPECT_EQ(test::Sqlite3(OrdersFile(), "SELECT customer FROM orders WHERE id = 31;"),
            "寄给 Zhang\n");
  View->GetCells(2, 4)->SetText("second");
  QTest::keyClick(Widget(), Qt::Key_Down);
  EXPECT_EQ(Orders.State(), dsBrowse);
  EXPECT_EQ(Orders.GetRecNo(), 5);
  EXPECT_EQ(test::Sqlite3(OrdersFile(), "SELECT customer FROM orders WHERE id = 31;"), "second\n");
  // The file is shared, so the name goes back to c4 for whichever test runs next.
  Orders.Driver.Execute("UPDATE orders SET customer = 'c4' WHERE id = 31;");
}

TEST_F(DBViewForm, AFailedPostKeepsTheRowAndTheEdit) {
  Orders.Driver.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON orders WHEN NEW.customer = 'bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the shop'); END;");
  View->SetCurRow(3);
  View->SetCurCol(2);
  View->GetCells(2, 3)->SetText("bad");
  // The move needs the post to succeed first, so the error reaches the caller with row, record and
  // typed text still in place.
  EXPECT_THROW(View->SetCurRow(6), EDatabaseError);
  EXPECT_EQ(View->GetCurRow(), 3);
  EXPECT_EQ(Orders.GetRecNo(), 3);
  EXPECT_EQ(Orders.State(), dsEdit);
  EXPECT_EQ(Text(2, 3), "bad");
  Orders.Cancel();
  EXPECT_EQ(Text(2, 3), "c3");
  // Dropped here because the trigger is stored in the shared file.
  Orders.Driver.Execute("DROP TRIGGER refuse;");
  EXPECT_EQ(test::Sqlite3(OrdersFile(), "SELECT customer FROM orders WHERE id = 24;"), "c3\n");
}

TEST_F(DBViewForm, DownOnTheLastRecordAppendsOnceThenDoesNothing) {
  View->SetAllowEdit(true);
  Orders.Last();
  Application()->ProcessMessages();
  QTest::keyClick(Widget(), Qt::Key_Down);
  EXPECT_EQ(Orders.State(), dsInsert);
  int32_t Row = View->GetCurRow();
  // The new record is still blank; a second Down neither posts it nor adds another.
  QTest::keyClick(Widget(), Qt::Key_Down);
  EXPECT_EQ(Orders.State(), dsInsert);
  EXPECT_EQ(View->GetCurRow(), Row);
  Orders.Cancel();
  EXPECT_EQ(Orders.RecordCount(), Records);
  EXPECT_EQ(Orders.GetRecNo(), Records);
}

TEST_F(DBViewForm, ALoadedLayoutRebindsTheColumnsAndReloadsTheRows) {
  // From record 1 this lands on 42, whose amount is 42 * 0.5 = 21.
  Orders.MoveBy(41);
  View->LoadDataConfig(R"(<?xml version="1.0"?><OrviDBGrid><Columns>)"
                       R"(<Column><Title>金额</Title><Field>amount</Field></Column>)"
                       R"(<Column><Title>客户</Title><Field>customer</Field></Column>)"
                       R"(</Columns></OrviDBGrid>)");
  ASSERT_EQ(View->GetColCount(), 3);
  EXPECT_EQ(View->GetColumns(1)->GetTitle(), "金额");
  EXPECT_EQ(Text(1, View->GetCurRow()), "21");
  EXPECT_EQ(Text(2, View->GetCurRow()), "c42");
  EXPECT_EQ(Text(0, View->GetCurRow()), "42");
  std::string Saved;
  View->SaveDataConfig(Saved);
  EXPECT_NE(Saved.find("金额"), std::string::npos);
}

// A data set that reads forward only.
class TForwardOnly : public TMemDataset {
public:
  bool IsUniDirectional() const override { return true; }
};

TEST(DBView, AnEmptySetShowsOneRowAndAUnidirectionalSetIsRefused) {
  TForm Form;
  auto* View = new TOrviDBView(&Form);
  View->SetParent(&Form);
  View->SetBounds(0, 0, 300, 200);
  Form.Show();
  Application()->ProcessMessages();
  TMemDataset Empty;
  Empty.FieldDefs().Add("name", ftString, 20);
  Empty.Open();
  View->SetDataSet(&Empty);
  EXPECT_EQ(View->GetRowCount(), View->GetFixedRowCount() + 1);

  TForwardOnly Forward;
  Forward.FieldDefs().Add("name", ftString, 20);
  Forward.Open();
  Forward.AppendRecord({Variant(std::string("a"))});
  // The refusal leaves the earlier set attached, so the view is never left pointing at Forward.
  EXPECT_THROW(View->SetDataSet(&Forward), EDatabaseError);
  EXPECT_EQ(View->GetDataSet(), &Empty);
  // Both sets are declared after the form and die before it, so the view is detached while they
  // still exist.
  View->SetDataSet(nullptr);
}

} // namespace
} // namespace orvi
