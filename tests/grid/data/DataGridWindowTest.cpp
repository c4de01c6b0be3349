// The data grid in a shown window (offscreen): the titles' sort arrow as painted, real
// clicks on its strip popping the sort menu up and real clicks on the menu sorting, the
// footer's rows and how they follow the grid, and the combo cells' items.
#include "tests/grid/control/PixelProbe.h"

#include "grid/control/Selection.h"
#include "grid/data/Qddatagrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Lists.h"
#include "tests/support/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

using test::RowPattern;

// The menu Qt shows now, or nullptr.
QMenu* ShownMenu() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* M = qobject_cast<QMenu*>(W); M && M->isVisible()) return M;
  return nullptr;
}

struct DataGridForm : ::testing::Test {
  TForm Form;
  TOrviDataGrid* Grid = new TOrviDataGrid(&Form);

  void SetUp() override {
    Form.SetBounds(100, 100, 520, 340);
    Grid->SetParent(&Form);
    Grid->SetBounds(10, 10, 500, 320);
    Grid->SetColCount(6);
    Grid->SetRowCount(7);
    Grid->GetSelection()->SetVisible(false);
    const char* Titles[] = {"名称", "数量", "金额", "日期", "备注"};
    for (int32_t Col = 1; Col < 6; ++Col) Grid->GetColumns(Col)->SetTitle(Titles[Col - 1]);
    Form.Show();
    Application()->ProcessMessages();
  }
  void TearDown() override {
    if (QMenu* M = ShownMenu()) M->hide();
    Application()->ProcessMessages();
  }

  QWidget* Widget() const { return PeerWidget(Grid); }
  void Mouse(QEvent::Type Type, Qt::MouseButtons Held, TPoint Client) const {
    TPoint Screen = Grid->ClientToScreen(Client);
    QPoint Origin = Widget()->mapToGlobal(QPoint(0, 0));
    QPointF P(Screen.X - Origin.x(), Screen.Y - Origin.y());
    QMouseEvent E(Type, P, Widget()->mapToGlobal(P), Qt::LeftButton, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &E);
  }
  void Click(TPoint Client) const {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Client);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Client);
    Application()->ProcessMessages();
  }
  // The rectangle a cell draws in: inside its leading lines up to the next cell's.
  TRect Inside(int32_t Col, int32_t Row) const {
    return {Grid->CalcLeft(Col) + 1, Grid->CalcTop(Row) + 1, Grid->CalcLeft(Col + 1),
            Grid->CalcTop(Row + 1)};
  }
  // A point in the middle of a title's arrow strip.
  TPoint InStrip(int32_t Col) const {
    TRect R = Inside(Col, 0);
    return {R.Right - 5, (R.Top + R.Bottom) / 2};
  }
  void FillColumn(int32_t Col, const std::vector<int>& Values) {
    for (size_t I = 0; I < Values.size(); ++I)
      Grid->GetCells(Col, static_cast<int32_t>(I) + 1)->SetAsInteger(Values[I]);
  }
  std::vector<int64_t> ColumnValues(int32_t Col) {
    std::vector<int64_t> V;
    for (int32_t Row = 1; Row < Grid->GetRowCount(); ++Row)
      V.push_back(Grid->GetCells(Col, Row)->GetAsInteger());
    return V;
  }
  std::vector<std::string> ColumnTexts(int32_t Col) {
    std::vector<std::string> V;
    for (int32_t Row = 1; Row < Grid->GetRowCount(); ++Row) V.push_back(Grid->GetTexts(Col, Row));
    return V;
  }
};

// The three rows of the arrow across a title's strip: '#' black.
std::vector<std::string> ArrowRows(TBitmap& B, const TRect& Cell) {
  int32_t Y = (Cell.Top + Cell.Bottom - 3) / 2;
  std::vector<std::string> Rows;
  for (int32_t Dy = 0; Dy < 3; ++Dy)
    Rows.push_back(RowPattern(B, Y + Dy, Cell.Right - 10, Cell.Right - 1, clBlack));
  return Rows;
}
const std::vector<std::string> Arrow = {"..#####...", "...###....", "....#....."};
const std::vector<std::string> NoArrow = {"..........", "..........", ".........."};

TEST_F(DataGridForm, TitlesShowTheArrowOnlyWhereTheCaptionLeavesRoom) {
  TBitmap B(500, 320);
  auto Paint = [&] {
    test::Clear(B, clFuchsia);
    Grid->PaintTo(B.GetCanvas(), 0, 0);
  };
  // Column 4's caption fills its cell but for 9 pixels, column 5's but for exactly 10.
  TCanvas Measuring;
  Measuring.SetFont(Grid->GetCells(4, 0)->GetFont());
  Grid->GetColumns(4)->SetTitle("一个很长的标题");
  Grid->GetColumns(5)->SetTitle("一个很长的标题");
  int32_t Caption = Measuring.TextWidth("一个很长的标题");
  // A cell draws inside its leading grid line: one pixel narrower than its column.
  Grid->SetDefaultColWidth(70);
  Grid->SetColWidths(4, Caption + 9 + 1);
  Grid->SetColWidths(5, Caption + 10 + 1);
  ASSERT_EQ(Inside(4, 0).Width(), Caption + 9);
  ASSERT_EQ(Inside(5, 0).Width(), Caption + 10);
  Paint();
  for (int32_t Col : {1, 2, 3, 5}) {
    SCOPED_TRACE(Col);
    EXPECT_EQ(ArrowRows(B, Inside(Col, 0)), Arrow);
  }
  EXPECT_EQ(ArrowRows(B, Inside(4, 0)), NoArrow);
  EXPECT_EQ(ArrowRows(B, Inside(0, 0)), NoArrow); // the fixed column's title
  EXPECT_EQ(ArrowRows(B, Inside(1, 1)), NoArrow); // a data cell

  // Only the last fixed row holds titles.
  Grid->SetFixedRowCount(2);
  Grid->GetColumns(1)->SetTitle("名称");
  Paint();
  EXPECT_EQ(ArrowRows(B, Inside(1, 1)), Arrow);
  EXPECT_EQ(ArrowRows(B, Inside(1, 0)), NoArrow);
  Grid->SetFixedRowCount(1);

  Grid->SetShowHeaderMenu(false);
  Paint();
  EXPECT_EQ(ArrowRows(B, Inside(1, 0)), NoArrow);
  Grid->SetShowHeaderMenu(true);
  Paint();
  EXPECT_EQ(ArrowRows(B, Inside(1, 0)), Arrow);
}

TEST_F(DataGridForm, ARealClickOnTheArrowStripPopsTheMenuAndDescendingSortsThatColumn) {
  FillColumn(3, {20, 50, 10, 40, 30, 60});
  for (int32_t Row = 1; Row < 7; ++Row) Grid->SetTexts(1, Row, "r" + std::to_string(Row));
  EXPECT_EQ(Grid->GetHeaderMenu(), nullptr); // made on demand
  Click(InStrip(3));
  QMenu* Menu = ShownMenu();
  ASSERT_NE(Menu, nullptr);
  ASSERT_NE(Grid->GetHeaderMenu(), nullptr);
  EXPECT_TRUE(Grid->GetHeaderMenu()->IsShown());
  // At the pressed point, on the screen.
  EXPECT_EQ(Grid->GetHeaderMenu()->GetPopupPoint(), Grid->ClientToScreen(InStrip(3)));
  // The column is selected whole and the menu holds the two sorts with their tags.
  EXPECT_EQ(Grid->GetSelection()->Cells(), TCellRange::FromInclusive(3, 1, 3, 6));
  TMenuItem* Items = Grid->GetHeaderMenu()->GetItems();
  ASSERT_EQ(Items->Count(), 2);
  EXPECT_EQ(Items->GetItems(0)->GetCaption(), "升序");
  EXPECT_EQ(Items->GetItems(0)->GetTag(), 12345670);
  EXPECT_EQ(Items->GetItems(1)->GetCaption(), "降序");
  EXPECT_EQ(Items->GetItems(1)->GetTag(), 12345671);

  QAction* Descending = nullptr;
  for (QAction* A : Menu->actions())
    if (A->text() == "降序") Descending = A;
  ASSERT_NE(Descending, nullptr);
  QPoint At = Menu->actionGeometry(Descending).center();
  QTest::mousePress(Menu, Qt::LeftButton, Qt::NoModifier, At);
  QTest::mouseRelease(Menu, Qt::LeftButton, Qt::NoModifier, At);
  Application()->ProcessMessages();
  EXPECT_EQ(ColumnValues(3), (std::vector<int64_t>{60, 50, 40, 30, 20, 10}));
  // Whole rows moved.
  EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"r6", "r2", "r4", "r5", "r1", "r3"}));
  EXPECT_FALSE(Grid->GetHeaderMenu()->IsShown());

  // Ascending, from another column's strip.
  Click(InStrip(1));
  Menu = ShownMenu();
  ASSERT_NE(Menu, nullptr);
  Grid->GetHeaderMenu()->GetItems()->FindByTag(12345670)->Click();
  EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6"}));
}

TEST_F(DataGridForm, APressOutsideTheStripOrWithoutTheMenuIsTheGridsOwn) {
  FillColumn(3, {2, 1, 3, 0, 0, 0});
  struct Case {
    const char* What;
    TPoint At;
    bool ShowMenu;
  };
  // Column 4's caption leaves less than the strip: it shows no arrow, and has no strip.
  Grid->GetColumns(4)->SetTitle("一个很长的标题");
  TCanvas Measuring;
  Measuring.SetFont(Grid->GetCells(4, 0)->GetFont());
  Grid->SetColWidths(4, Measuring.TextWidth("一个很长的标题") + 9 + 1);
  TRect Title = Inside(3, 0);
  for (const Case& C :
       {Case{"left of the strip", {Title.Right - 12, Title.Top + 5}, true},
        Case{"the fixed column's title", {Inside(0, 0).Left + 10, Title.Top + 5}, true},
        Case{"no room", InStrip(4), true}, Case{"menu off", InStrip(3), false}}) {
    SCOPED_TRACE(C.What);
    Grid->SetShowHeaderMenu(C.ShowMenu);
    Click(C.At);
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_FALSE(Grid->GetHeaderMenu() && Grid->GetHeaderMenu()->IsShown());
  }
  // The grid's own header click still selects the column it was on.
  EXPECT_EQ(Grid->GetSelection()->Cells().Left, 3);
  EXPECT_EQ(ColumnValues(3), (std::vector<int64_t>{2, 1, 3, 0, 0, 0}));
}

TEST_F(DataGridForm, FooterRowsReadTotalAndSitBelowTheData) {
  Grid->SetRowCount(60);
  int32_t RowsShown = Grid->GetVisibleRowCount();
  Grid->SetFooterRowCount(2);
  TQdFooterGrid* Footer = Grid->GetFooter();
  ASSERT_NE(Footer, nullptr);
  Application()->ProcessMessages();
  EXPECT_EQ(Grid->GetFooterRowCount(), 2);
  EXPECT_EQ(Footer->GetFixedRowCount(), 0);
  EXPECT_EQ(Footer->GetFixedColCount(), 1);
  EXPECT_EQ(Footer->GetParent(), Grid);
  EXPECT_EQ(Footer->GetBorderStyle(), bsNone);
  EXPECT_TRUE(Footer->GetOptionsEx().Contains(goxHideHorzScrollBar));
  EXPECT_TRUE(Footer->GetOptionsEx().Contains(goIgnoreMouseWheel));
  EXPECT_TRUE(Footer->GetOptions().Contains(goUnequalRowHeight));
  EXPECT_EQ(Footer->GetFixedCellStyle()->GetBgColor(), Grid->GetFixedCellStyle()->GetBgColor());
  for (int32_t Row : {0, 1}) {
    auto* Cell = dynamic_cast<TFooterGridFixedCell*>(Grid->GetFooterCells(0, Row));
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->GetCaption(), "合计");
  }
  Grid->GetFooterCells(0, 1)->SetText("平均");
  EXPECT_EQ(static_cast<TFooterGridFixedCell*>(Grid->GetFooterCells(0, 1))->GetCaption(), "平均");
  // Docked at the bottom of the client area, as tall as its rows; the grid's rows end
  // above it.
  int32_t Height = static_cast<int32_t>(Footer->SummRowHeight(0, 2));
  EXPECT_EQ(Grid->GetFooterHeight(), Height);
  EXPECT_EQ(Footer->GetTop() + Footer->GetHeight(), Grid->ClientHeight());
  EXPECT_EQ(Footer->GetWidth(), Grid->ClientWidth());
  EXPECT_EQ(Grid->AxisView(gaRow).Footer, Height);
  EXPECT_LT(Grid->GetVisibleRowCount(), RowsShown);

  // Painted: the fixed cells filled with the header gradient and "合计" written on them.
  TBitmap B(Footer->GetWidth(), Footer->GetHeight());
  test::Clear(B, clFuchsia);
  Footer->PaintTo(B.GetCanvas(), 0, 0);
  TRect Cell{Footer->CalcLeft(0) + 1, Footer->CalcTop(0) + 1, Footer->CalcLeft(1),
             Footer->CalcTop(1)};
  const TQdFixedCellStyle* Fixed = Grid->GetFixedCellStyle();
  TBitmap Expected(B.GetWidth(), B.GetHeight());
  PaintGradient(Expected.GetCanvas(), Cell,
                MakeSelectedColor(nullptr, Fixed->GetBgColor(), Fixed->GetGradientStart()),
                MakeSelectedColor(nullptr, Fixed->GetBgColor(), Fixed->GetGradientStop()));
  for (int32_t Y = Cell.Top + 1; Y < Cell.Bottom; ++Y)
    EXPECT_EQ(B.GetPixel(Cell.Left + 1, Y), Expected.GetPixel(Cell.Left + 1, Y)) << Y;
  EXPECT_NE(B.GetPixel(Cell.Left + 1, Cell.Top + 1), B.GetPixel(Cell.Left + 1, Cell.Bottom - 1));
  EXPECT_EQ(B.GetPixel(Cell.Left + 1, Cell.Top), TFooterGridFixedCell::LineColor);
  TRect Ink = test::InkBounds(B, {Cell.Left + 2, Cell.Top + 2, Cell.Right - 2, Cell.Bottom - 1},
                              B.GetPixel(Cell.Left + 2, Cell.Top + 2));
  EXPECT_FALSE(Ink.IsEmpty()) << "no text in the footer's first cell";
  // Beyond the last column, the background under a silver line along the top.
  int32_t Beyond = Footer->CalcLeft(Footer->GetColCount()) + 5;
  ASSERT_LT(Beyond, B.GetWidth());
  EXPECT_EQ(B.GetPixel(Beyond, 0), TFooterGridFixedCell::LineColor);
  EXPECT_NE(B.GetPixel(Beyond, 1), TFooterGridFixedCell::LineColor);

  // Without gradients: the lightened colour.
  TQdFixedCellStyle Flat;
  Flat.Assign(Grid->GetFixedCellStyle());
  Flat.SetShowGradient(false);
  Footer->SetFixedCellStyle(&Flat);
  test::Clear(B, clFuchsia);
  Footer->PaintTo(B.GetCanvas(), 0, 0);
  EXPECT_EQ(B.GetPixel(Cell.Left + 1, Cell.Bottom - 2),
            ColorToRGB(MakeSelectedColor(nullptr, Fixed->GetBgColor(), 55)));

  // No rows: the footer stays, empty and flat.
  Grid->SetFooterRowCount(0);
  EXPECT_EQ(Grid->GetFooter(), Footer);
  EXPECT_EQ(Grid->GetFooterRowCount(), 0);
  EXPECT_EQ(Grid->GetFooterHeight(), 0);
  EXPECT_EQ(Grid->AxisView(gaRow).Footer, 0);
  Grid->SetFooterRowCount(3);
  EXPECT_EQ(Grid->GetFooter(), Footer);
  EXPECT_EQ(Grid->GetFooterHeight(), static_cast<int32_t>(Footer->SummRowHeight(0, 3)));
}

TEST_F(DataGridForm, TheFooterFollowsColumnWidthsCountAndHorizontalScrolling) {
  Grid->SetColWidths(2, 130);
  Grid->SetFooterRowCount(1);
  TQdFooterGrid* Footer = Grid->GetFooter();
  ASSERT_NE(Footer, nullptr);
  auto Widths = [](TQdCustomGrid* G) {
    std::vector<int32_t> W;
    for (int32_t Col = 0; Col < G->GetColCount(); ++Col) W.push_back(G->GetColWidths(Col));
    return W;
  };
  EXPECT_EQ(Widths(Footer), Widths(Grid));
  Grid->SetColWidths(3, 55);
  EXPECT_EQ(Footer->GetColWidths(3), 55);
  Grid->SetColCount(12);
  EXPECT_EQ(Footer->GetColCount(), 12);
  Grid->InsertCol(1, 1); // the widths after it move along
  EXPECT_EQ(Widths(Footer), Widths(Grid));
  Grid->DeleteCol(1, 2);
  EXPECT_EQ(Widths(Footer), Widths(Grid));

  // A horizontal scroll of the grid scrolls the footer to the same left column.
  Grid->SetLeftCol(4);
  Application()->ProcessMessages();
  EXPECT_EQ(Grid->GetLeftCol(), 4);
  EXPECT_EQ(Footer->GetLeftCol(), 4);
  Grid->Scroll(gaCol, -2);
  EXPECT_EQ(Footer->GetLeftCol(), Grid->GetLeftCol());
  EXPECT_EQ(Footer->GetLeftCol(), 2);
  // The same cell on both, one above the other.
  EXPECT_EQ(Footer->CalcLeft(5), Grid->CalcLeft(5));
}

TEST_F(DataGridForm, AFooterRangeMergedOverTheFixedColumnsReadsTotalOnceAcrossThem) {
  Grid->SetFixedColCount(2);
  Grid->SetFooterRowCount(1);
  TQdFooterGrid* Footer = Grid->GetFooter();
  ASSERT_NE(Footer, nullptr);
  EXPECT_EQ(Footer->GetFixedColCount(), 2);
  Footer->Merge(0, 0, 1, 0);
  TBitmap B(Footer->GetWidth(), Footer->GetHeight());
  auto TextInk = [&](int32_t Left, int32_t Right) {
    TRect Area{Left + 2, 2, Right - 2, Footer->CalcTop(1) - 1};
    return test::InkBounds(B, Area, B.GetPixel(Area.Left, Area.Top));
  };
  test::Clear(B, clFuchsia);
  Footer->PaintTo(B.GetCanvas(), 0, 0);
  // One caption centred over both columns: it crosses their common edge, no line does.
  int32_t Edge = Footer->CalcLeft(1);
  TRect Ink = TextInk(Footer->CalcLeft(0) + 1, Footer->CalcLeft(2));
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_LT(Ink.Left, Edge);
  EXPECT_GT(Ink.Right, Edge);
  EXPECT_EQ(B.GetPixel(Edge, Footer->CalcTop(1) - 2), B.GetPixel(Edge - 3, Footer->CalcTop(1) - 2));
  // Split, each column reads its own.
  Footer->Split(TRect(0, 0, 1, 0));
  test::Clear(B, clFuchsia);
  Footer->PaintTo(B.GetCanvas(), 0, 0);
  for (int32_t Col : {0, 1}) {
    TRect Own = TextInk(Footer->CalcLeft(Col) + 1, Footer->CalcLeft(Col + 1));
    EXPECT_FALSE(Own.IsEmpty()) << Col;
  }
  EXPECT_NE(B.GetPixel(Edge, Footer->CalcTop(1) - 2), B.GetPixel(Edge - 3, Footer->CalcTop(1) - 2));
  Grid->SetFixedColCount(1);
  EXPECT_EQ(Footer->GetFixedColCount(), 1);
}

TEST_F(DataGridForm, ComboCellsListTheColumnItemsAndWhatTheEventAdds) {
  Grid->SetColumnCellType(2, cellComboBox);
  TStringList Items;
  Items.Add("现金");
  Items.Add("转账");
  Grid->GetColumns(2)->SetCellItems(&Items);
  std::vector<TPoint> Asked;
  Grid->OnCellGetComboItems = [&](TObject* Sender, int32_t Col, int32_t Row, TStrings* List) {
    EXPECT_EQ(Sender, Grid);
    Asked.push_back({Col, Row});
    List->Add("支票");
  };
  TQdComboBoxCell* Cell = Grid->GetComboCells(2, 3);
  Cell->DropDown();
  ASSERT_NE(Cell->GetPopup(), nullptr);
  TStrings* Shown = Cell->GetPopup()->GetItems();
  ASSERT_EQ(Shown->Count(), 3);
  EXPECT_EQ(Shown->Get(0), "现金");
  EXPECT_EQ(Shown->Get(1), "转账");
  EXPECT_EQ(Shown->Get(2), "支票");
  EXPECT_EQ(Asked, (std::vector<TPoint>{{2, 3}}));
  Cell->CloseUp();
  // A cell with items of its own shows those, and the event still adds.
  Cell = Grid->GetComboCells(2, 4);
  Cell->AddItem("自有");
  Cell->DropDown();
  ASSERT_NE(Cell->GetPopup(), nullptr);
  EXPECT_EQ(Cell->GetPopup()->GetItems()->Count(), 2);
  EXPECT_EQ(Cell->GetPopup()->GetItems()->Get(0), "自有");
  Cell->CloseUp();
}

} // namespace
} // namespace orvi
