// The grid printer on real grids: the pages BuildReport cuts, the sizes it exchanges
// with the grid, its refusals and the component around it.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;

namespace {

// A range as (PageCol, PageRow, ColCount, RowCount, GridCol, GridRow).
using TRange6 = std::array<int32_t, 6>;
using TPage = std::vector<TRange6>;

// Copies every range into plain arrays, so the result stays valid for comparison after the report
// is built again or cleared.
std::vector<TPage> PagesOf(const TQdPrintReport& R) {
  std::vector<TPage> Pages;
  for (int32_t I = 0; I < R.Count(); ++I) {
    TPage Page;
    const TQdPrintPage* P = R.GetPage(I);
    for (int32_t K = 0; K < P->RangeCount(); ++K) {
      const TQdPrintRange& G = P->GetRange(K);
      Page.push_back({G.PageCol, G.PageRow, G.ColCount, G.RowCount, G.GridCol, G.GridRow});
    }
    Pages.push_back(Page);
  }
  return Pages;
}

// Turns the pages into one string so that a failed comparison prints both lists whole. One page
// with one range reads [(0,0,3,3,1,1)], and no pages give an empty string.
std::string Show(const std::vector<TPage>& Pages) {
  std::string S;
  for (const TPage& Page : Pages) {
    S += "[";
    for (const TRange6& G : Page) {
      S += "(";
      for (int32_t V : G) S += std::to_string(V) + ",";
      // Overwrites the comma left after the sixth number.
      S.back() = ')';
    }
    S += "]";
  }
  return S;
}

// A grid of Cols x Rows data cells after its header row and column, and a printer whose
// page has a client area of 288 x 1008 pixels at 96 dpi: 4 x 12.5 inches of paper less
// the default half-inch margins (one on each side, four down the page).
struct TSheet {
  // Declared before the printer, so the printer is destroyed first, while its grid still exists.
  TOrviGrid Grid;
  TOrviGridPrinter Printer;
  TSheet(int32_t Cols, int32_t Rows, int32_t ColWidth = 70, int32_t RowHeight = 20) {
    Grid.SetColCount(Cols + 1);
    Grid.SetRowCount(Rows + 1);
    Grid.SetDefaultColWidth(ColWidth);
    Grid.SetDefaultRowHeight(RowHeight);
    Printer.SetGrid(&Grid);
    Printer.SetPaperSize(256);
    // Centimetres: 10.16 / 2.54 * 96 = 384 pixels, less two margins of 48, leaves 288. The height
    // below gives 1200, less four margins of 48, which leaves 1008.
    Printer.SetPaperWidth(10.16);
    Printer.SetPaperHeight(31.75);
  }
  TQdPrintReport& Report() { return *Printer.GetReport(); }
  std::vector<TPage> Build() {
    Printer.BuildReport();
    return PagesOf(Report());
  }
};

struct GridPrinterTest : ::testing::Test {
  // The expected pixel counts hold only at 96 dpi. A fatal failure here keeps the test body from
  // running on wrong assumptions.
  void SetUp() override { ASSERT_EQ(ScreenPixelsPerInch(), 96); }
};

// The current printer is a fresh PDF printer (600 dpi) for the length of a test.
struct GridPrinterSetupTest : GridPrinterTest {
  // Does not own the printer: SetPrinter takes ownership in SetUp, so this pointer is good only
  // until TearDown.
  TPrinter* Current = nullptr;
  void SetUp() override {
    GridPrinterTest::SetUp();
    auto Fresh = std::make_unique<TPrinter>();
    Fresh->SelectPdfPrinter();
    // Taken before the move below, which leaves Fresh empty.
    Current = Fresh.get();
    SetPrinter(std::move(Fresh));
  }
  void TearDown() override { SetPrinter(nullptr); }
};

// When this test fails, look here first: the page lists below are worked out from these two
// numbers and would fail along with it.
TEST_F(GridPrinterTest, TheTestPageHasTheClientAreaTheTablesAssume) {
  TSheet S(1, 1);
  S.Build();
  EXPECT_EQ(S.Report().GetPageLayout()->GetClientWidth(), 288);
  EXPECT_EQ(S.Report().GetPageLayout()->GetClientHeight(), 1008);
}

// ---- pagination

struct TPaginationCase {
  const char* Name;
  // Data cells only; TSheet adds the header row and column.
  int32_t Cols, Rows;
  // May be empty. It runs on a finished TSheet before the pages are built, so it can override the
  // sheet's settings.
  std::function<void(TSheet&)> Setup;
  std::vector<TPage> Pages;
};

// Columns of 70 pixels: four fit in 288. Rows of 20: fifty fit in 1008.
const std::vector<TPaginationCase>& PaginationCases() {
  // An expected range such as {0, 1, 4, 49, 1, 2} starts at page column 0 and page row 1, spans 4
  // columns by 49 rows and shows the grid from column 1, row 2. The pages of one band come slice
  // by slice before the next band begins.
  static const std::vector<TPaginationCase> Cases = {
      {"default bounds start after the header row and column",
       3,
       3,
       nullptr,
       {{{0, 0, 3, 3, 1, 1}}}},
      {"ten columns in three slices, a hundred rows in two bands, across then down",
       10,
       100,
       nullptr,
       {{{0, 0, 4, 50, 1, 1}},
        {{0, 0, 4, 50, 5, 1}},
        {{0, 0, 2, 50, 9, 1}},
        {{0, 0, 4, 50, 1, 51}},
        {{0, 0, 4, 50, 5, 51}},
        {{0, 0, 2, 50, 9, 51}}}},
      {"a title row repeats at the top of every page and the body starts below it",
       6,
       60,
       [](TSheet& S) { S.Printer.GetPrintBounds()->SetTitleRows(1); },
       {{{0, 0, 4, 1, 1, 1}, {0, 1, 4, 49, 1, 2}},
        {{0, 0, 2, 1, 5, 1}, {0, 1, 2, 49, 5, 2}},
        {{0, 0, 4, 1, 1, 1}, {0, 1, 4, 10, 1, 51}},
        {{0, 0, 2, 1, 5, 1}, {0, 1, 2, 10, 5, 51}}}},
      {"title rows and a title column: corner, title column, title rows, body",
       5,
       60,
       [](TSheet& S) {
         // The title row uses one of the fifty rows, so the bodies are rows 2 to 50 and 51 to 60.
         // The title column uses one of the four columns, so the slices are columns 2 to 4 and
         // column 5 alone.
         S.Printer.GetPrintBounds()->SetTitleRows(1);
         S.Printer.GetPrintBounds()->SetTitleCols(1);
       },
       {{{0, 0, 1, 1, 1, 1}, {0, 1, 1, 49, 1, 2}, {1, 0, 3, 1, 2, 1}, {1, 1, 3, 49, 2, 2}},
        {{0, 0, 1, 1, 1, 1}, {0, 1, 1, 49, 1, 2}, {1, 0, 1, 1, 5, 1}, {1, 1, 1, 49, 5, 2}},
        {{0, 0, 1, 1, 1, 1}, {0, 1, 1, 10, 1, 51}, {1, 0, 3, 1, 2, 1}, {1, 1, 3, 10, 2, 51}},
        {{0, 0, 1, 1, 1, 1}, {0, 1, 1, 10, 1, 51}, {1, 0, 1, 1, 5, 1}, {1, 1, 1, 10, 5, 51}}}},
      {"a page break on a band's first row is ignored, a later one ends the band",
       2,
       60,
       [](TSheet& S) {
         // A break belongs to the row that opens the new page. Row 1 opens the first page anyway,
         // so the bands are rows 1 to 9, 10 to 39 and 40 to 60.
         S.Grid.GetRows(1)->SetPageBreak(true);
         S.Grid.GetRows(10)->SetPageBreak(true);
         S.Grid.GetRows(40)->SetPageBreak(true);
       },
       {{{0, 0, 2, 9, 1, 1}}, {{0, 0, 2, 30, 1, 10}}, {{0, 0, 2, 21, 1, 40}}}},
      {"a fixed number of rows per page ignores page breaks",
       2,
       45,
       [](TSheet& S) {
         // Would end the first band at row 9 if it counted; instead the bands hold 20, 20 and 5
         // rows.
         S.Grid.GetRows(10)->SetPageBreak(true);
         S.Printer.SetPageRowCount(20);
       },
       {{{0, 0, 2, 20, 1, 1}}, {{0, 0, 2, 20, 1, 21}}, {{0, 0, 2, 5, 1, 41}}}},
      {"twenty rows a page with two title rows leave eighteen body rows",
       2,
       40,
       [](TSheet& S) {
         // The count includes the title rows: 20 - 2 = 18, so the bodies are rows 3 to 20, 21 to
         // 38 and 39 to 40.
         S.Printer.SetPageRowCount(20);
         S.Printer.GetPrintBounds()->SetTitleRows(2);
       },
       {{{0, 0, 2, 2, 1, 1}, {0, 2, 2, 18, 1, 3}},
        {{0, 0, 2, 2, 1, 1}, {0, 2, 2, 18, 1, 21}},
        {{0, 0, 2, 2, 1, 1}, {0, 2, 2, 2, 1, 39}}}},
      {"a fixed number of columns per page, title column included",
       7,
       10,
       [](TSheet& S) {
         // One title column leaves two body columns a page: 2 and 3, 4 and 5, 6 and 7.
         S.Printer.SetPageColCount(3);
         S.Printer.GetPrintBounds()->SetTitleCols(1);
       },
       {{{0, 0, 1, 10, 1, 1}, {1, 0, 2, 10, 2, 1}},
        {{0, 0, 1, 10, 1, 1}, {1, 0, 2, 10, 4, 1}},
        {{0, 0, 1, 10, 1, 1}, {1, 0, 2, 10, 6, 1}}}},
      {"fit to page width puts every column of a band on one page",
       10,
       100,
       [](TSheet& S) { S.Printer.SetFitGridToPageWidth(true); },
       {{{0, 0, 10, 50, 1, 1}}, {{0, 0, 10, 50, 1, 51}}}},
      {"an extended last page runs on past the rows left as far as rows fit",
       2,
       60,
       [](TSheet& S) { S.Printer.SetExtendGridToPageHeidht(true); },
       {{{0, 0, 2, 50, 1, 1}}, {{0, 0, 2, 50, 1, 51}}}},
      {"bounds inside the grid: columns 3 to 5, rows 4 to 8",
       10,
       20,
       [](TSheet& S) {
         TQdPrintGridBounds* B = S.Printer.GetPrintBounds();
         B->SetLeftCol(3);
         // A count, not a last column: 3 + 3 - 1 = 5. The rows work the same way, 4 + 5 - 1 = 8.
         B->SetColCount(3);
         B->SetTopRow(4);
         B->SetRowCount(5);
       },
       {{{0, 0, 3, 5, 3, 4}}}},
      {"fewer rows than the top row and the title rows give no page",
       3,
       2,
       [](TSheet& S) { S.Printer.GetPrintBounds()->SetTitleRows(2); },
       {}},
  };
  return Cases;
}

TEST_F(GridPrinterTest, PagesFollowTheBoundsSizesBreaksAndCounts) {
  for (const TPaginationCase& C : PaginationCases()) {
    // A new sheet for each case, so that no setting carries over to the next one.
    TSheet S(C.Cols, C.Rows);
    // Calling an empty std::function would throw.
    if (C.Setup) C.Setup(S);
    std::vector<TPage> Got = S.Build();
    EXPECT_EQ(Show(Got), Show(C.Pages)) << C.Name;
  }
}

// ---- progress: every page holds at least one body row and one body column

const std::vector<TPaginationCase>& ProgressCases() {
  // In the first case rows 1 and 2 close their page because 1500 pixels cannot follow them, row 3
  // stands alone although it exceeds 1008, and rows 4 and 5 share the next page. The wide column
  // does the same across: 500 against 288.
  static const std::vector<TPaginationCase> Cases = {
      {"a row taller than the page gets a page of its own",
       2,
       5,
       [](TSheet& S) { S.Grid.SetRowHeights(3, 1500); },
       {{{0, 0, 2, 2, 1, 1}}, {{0, 0, 2, 1, 1, 3}}, {{0, 0, 2, 2, 1, 4}}}},
      {"a column wider than the page gets a page of its own",
       4,
       3,
       [](TSheet& S) { S.Grid.SetColWidths(2, 500); },
       {{{0, 0, 1, 3, 1, 1}}, {{0, 0, 1, 3, 2, 1}}, {{0, 0, 2, 3, 3, 1}}}},
      {"title rows that fill the page leave one body row a page",
       2,
       3,
       [](TSheet& S) {
         // 1100 pixels of title already exceed 1008, yet each page still takes one body row: row
         // 2, then row 3.
         S.Grid.SetRowHeights(1, 1100);
         S.Printer.GetPrintBounds()->SetTitleRows(1);
       },
       {{{0, 0, 2, 1, 1, 1}, {0, 1, 2, 1, 1, 2}}, {{0, 0, 2, 1, 1, 1}, {0, 1, 2, 1, 1, 3}}}},
      {"title columns that fill the page leave one body column a page",
       3,
       2,
       [](TSheet& S) {
         // 300 pixels of title exceed 288, and the pages still move on through columns 2 and 3.
         S.Grid.SetColWidths(1, 300);
         S.Printer.GetPrintBounds()->SetTitleCols(1);
       },
       {{{0, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 2, 1}}, {{0, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 3, 1}}}},
      {"rows per page no more than the title rows: one body row a page",
       2,
       4,
       [](TSheet& S) {
         // 2 - 2 leaves no body rows by the count, so the minimum of one applies: row 3, then row
         // 4.
         S.Printer.SetPageRowCount(2);
         S.Printer.GetPrintBounds()->SetTitleRows(2);
       },
       {{{0, 0, 2, 2, 1, 1}, {0, 2, 2, 1, 1, 3}}, {{0, 0, 2, 2, 1, 1}, {0, 2, 2, 1, 1, 4}}}},
      {"columns per page no more than the title columns: one body column a page",
       3,
       2,
       [](TSheet& S) {
         // Here 1 - 1 leaves nothing across, and again one body column is taken per page.
         S.Printer.SetPageColCount(1);
         S.Printer.GetPrintBounds()->SetTitleCols(1);
       },
       {{{0, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 2, 1}}, {{0, 0, 1, 2, 1, 1}, {1, 0, 1, 2, 3, 1}}}},
      // At 1 dpi a row of 20 screen pixels measures 0: nothing ever fills the page.
      {"an extended page whose default row height measures 0 adds no rows",
       2,
       3,
       [](TSheet& S) {
         // 20 / 96 * 1 = 0.21, which rounds to 0. Adding such rows until the page is full would
         // never end, so the page must stay at its three rows. The resolution is set before Build
         // because the rows are measured there.
         S.Report().SetPixelsPerInch({1, 1});
         S.Printer.SetExtendGridToPageHeidht(true);
       },
       {{{0, 0, 2, 3, 1, 1}}}},
  };
  return Cases;
}

// A page without a body row would leave the pagination at the same place for the next one, so a
// break of this rule can show as a test that hangs and not only as a wrong list.
TEST_F(GridPrinterTest, PaginationAlwaysMovesOn) {
  for (const TPaginationCase& C : ProgressCases()) {
    TSheet S(C.Cols, C.Rows);
    if (C.Setup) C.Setup(S);
    std::vector<TPage> Got = S.Build();
    EXPECT_EQ(Show(Got), Show(C.Pages)) << C.Name;
  }
}

// ---- sizes between the grid and the report

struct TSizedSheet : TSheet {
  // Entry 0 is the header. The zeros, column 5 and row 3, are hidden and must come back from the
  // report as zeros, not as the default size.
  const std::vector<int32_t> Widths = {40, 57, 61, 33, 100, 0};
  const std::vector<int32_t> Heights = {19, 17, 23, 0, 20, 41};
  // Five data columns and rows plus the headers make the six entries of each list.
  TSizedSheet() : TSheet(5, 5) {
    for (int32_t C = 0; C < 6; ++C) Grid.SetColWidths(C, Widths[C]);
    for (int32_t R = 0; R < 6; ++R) Grid.SetRowHeights(R, Heights[R]);
  }
  void ExpectGridSizes(const char* When) {
    for (int32_t C = 0; C < 6; ++C)
      EXPECT_EQ(Grid.GetColWidths(C), Widths[C]) << When << " col " << C;
    for (int32_t R = 0; R < 6; ++R)
      EXPECT_EQ(Grid.GetRowHeights(R), Heights[R]) << When << " row " << R;
  }
};

// Sizes go from grid to report when the pages are built and back to the grid when the report asks
// for a rebuild. Both ways round to whole pixels, so the test checks that a round trip without
// edits leaves every size as it was.
TEST_F(GridPrinterTest, SizesCrossAtTheScreenResolutionWhateverTheReportsAndTheFitScale) {
  TSizedSheet S;
  S.Report().SetPixelsPerInch({600, 600});
  S.Printer.BuildReport();
  // The report measures the grid's inches at its own resolution.
  EXPECT_EQ(S.Report().ColWidths().GetItem(1), 356);  // 57 / 96 * 600 = 356.25
  EXPECT_EQ(S.Report().RowHeights().GetItem(2), 144); // 23 / 96 * 600 = 143.75
  EXPECT_EQ(S.Report().RowHeights().GetItem(3), 0);
  // A row far beyond the grid's last one: 20 / 96 * 600 = 125.
  EXPECT_EQ(S.Report().RowHeights().GetItem(5000), 125); // the default, 20 px
  // The way back: 356 / 600 * 96 = 56.96 and 144 / 600 * 96 = 23.04 round to the grid's own 57 and
  // 23.
  S.Report().ReBuildPages();
  S.ExpectGridSizes("rebuilt at 600 dpi");
  // The renderer's fit-to-width scale is no size of the grid's.
  S.Printer.SetFitGridToPageWidth(true);
  S.Report().ColWidths().SetScale(0.37);
  S.Report().ReBuildPages();
  S.ExpectGridSizes("rebuilt at a fit scale");
  // The rebuild takes the scale out again; left in place, it would distort the widths read from
  // here on.
  EXPECT_EQ(S.Report().ColWidths().GetScale(), 1.0);
  // A size dragged in the report reaches the grid as the same length on screen: one
  // inch at 600 dpi, and a quarter inch shown at half scale is half an inch.
  S.Report().GetPage(0)->Rows().SetItem(1, 600);
  // Page rows and columns count from 0, so page row 1 above is grid row 2, and page column 0 below
  // is grid column 1. Only the columns are scaled: 150 at 0.5 stands for 300 pixels, and 300 / 600
  // * 96 = 48.
  S.Report().ColWidths().SetScale(0.5);
  S.Report().GetPage(0)->Cols().SetItem(0, 150);
  S.Report().ReBuildPages();
  EXPECT_EQ(S.Grid.GetRowHeights(2), 96);
  EXPECT_EQ(S.Grid.GetColWidths(1), 48);
  // An untouched neighbour keeps its width: 61 becomes 381 in the report, and 381 / 600 * 96 =
  // 60.96 rounds back to 61.
  EXPECT_EQ(S.Grid.GetColWidths(2), 61);
}

TEST_F(GridPrinterTest, ASizeTheGridCannotTakeIsRefusedBeforeAnySizeChanges) {
  TSizedSheet S;
  S.Printer.BuildReport();
  // A height the grid could take. It must not arrive either, so all sizes have to be checked
  // before the first one is written.
  S.Report().GetPage(0)->Rows().SetItem(0, 30);
  S.Report().GetPage(0)->Cols().SetItem(1, 96 * 50); // fifty inches
  EXPECT_THROW(S.Report().ReBuildPages(), ERangeError);
  // Grid row 1 still has its 17 pixels and not the 30 set in the report.
  S.ExpectGridSizes("after the refusal");
}

TEST_F(GridPrinterTest, AnExtendedPagePastTheBoundsPrintsEmptyRowsAndCreatesNone) {
  // With the header the grid's rows are 0 to 1000, so 1001 is the first index past its end.
  TSheet S(2, 1000);
  S.Printer.GetPrintBounds()->SetRowCount(10);
  S.Printer.SetExtendGridToPageHeidht(true);
  // The rows after the printed ones have sizes and texts of their own.
  for (int32_t R = 11; R <= 60; ++R) S.Grid.SetRowHeights(R, 40);
  // The one cell given a text here. It makes row 12 exist in the cell table, which is why the loop
  // at the end passes over that row.
  S.Grid.SetTexts(1, 12, "below the range");
  std::vector<TPage> Pages = S.Build();
  // Ten rows of 20 leave room for 40 more, taken from beyond the grid's last row.
  EXPECT_EQ(Show(Pages), Show({{{0, 0, 2, 10, 1, 1}, {0, 10, 2, 40, 1, 1001}}}));
  const TQdPrintPage& Page = *S.Report().GetPage(0);
  ASSERT_EQ(Page.Rows().Count(), 50);
  // Filler rows have the default height. Had the page run on into rows 11 and up, at 40 pixels
  // each, the 808 pixels left would have held 20 rows and not 40.
  for (int32_t R = 10; R < 50; ++R) EXPECT_EQ(Page.Rows().GetItem(R), 20) << R;
  for (int32_t R = 1; R <= 1000; ++R) {
    if (R == 12) continue;
    // Neither the heights set above nor the pagination may create rows in the table.
    EXPECT_EQ(S.Grid.GetCellTable()->GetRow(R), nullptr) << R;
  }
  EXPECT_EQ(S.Grid.GetRowCount(), 1001);
}

// ---- refusals

TEST_F(GridPrinterTest, RefusalsSayWhyAndLeaveTheReportAsItWas) {
  // The margins are in centimetres and join the other defaults of 1.27. A top margin of 29 leaves
  // 31.75 - 29 - 3 * 1.27 = -1.06 of height, and a left margin of 10 leaves 10.16 - 10 - 1.27 =
  // -1.11 of width.
  struct Case {
    const char* Name;
    std::function<void(TSheet&)> Setup;
    const char* Message;
  } Cases[] = {
      {"no grid", [](TSheet& S) { S.Printer.SetGrid(nullptr); }, "Don't Assign Grid"},
      {"no height", [](TSheet& S) { S.Printer.GetMargins()->SetMargin(msTop, 29.0f); },
       "有效页面高度太小，无法打印"},
      {"no width", [](TSheet& S) { S.Printer.GetMargins()->SetMargin(msLeft, 10.0f); },
       "有效页面宽度太小，无法打印"},
      {"neither: the height first",
       [](TSheet& S) {
         S.Printer.GetMargins()->SetMargin(msLeft, 10.0f);
         // The footer margin comes off the height just as the top margin does.
         S.Printer.GetMargins()->SetMargin(msFooter, 29.0f);
       },
       "有效页面高度太小，无法打印"},
  };
  for (const Case& C : Cases) {
    TSheet S(10, 100);
    // A good build first, so there are pages and sizes that a refused build could damage.
    const std::vector<TPage> Before = S.Build();
    const int32_t Width = S.Report().ColWidths().GetItem(1);
    C.Setup(S);
    // Differs from the 70 the report has measured. If the refused build copied the grid's sizes
    // before it checked the page, the width compared below would change.
    S.Grid.SetColWidths(1, 90);
    try {
      S.Printer.BuildReport();
      // Reached only when BuildReport returns. The failure is not fatal, so the report is still
      // compared and the other cases still run.
      ADD_FAILURE() << C.Name << ": no exception";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Name;
    }
    EXPECT_EQ(Show(PagesOf(S.Report())), Show(Before)) << C.Name;
    EXPECT_EQ(S.Report().ColWidths().GetItem(1), Width) << C.Name;
  }
}

// ---- the component

TEST_F(GridPrinterTest, PublishedPropertiesInOrderWithTheirDefaults) {
  TOrviGridPrinter P;
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(TOrviGridPrinter::StaticClass()))
    if (!GetPropInfo(TComponent::StaticClass(), Info->Name())) Names.push_back(Info->Name());
  // Order and spelling are both compared, so adding, renaming or moving a published property means
  // changing this list too. Properties inherited from TComponent were left out above.
  EXPECT_EQ(Names, (std::vector<std::string>{"CenterHorzAlign",
                                             "CenterVertAlign",
                                             "Grid",
                                             "DocumentName",
                                             "Margins",
                                             "PrintBounds",
                                             "PrintGridLines",
                                             "PrintGridBorders",
                                             "Zoom",
                                             "ReportTitles",
                                             "PageFooter",
                                             "PageHeader",
                                             "FitGridToPageWidth",
                                             "ExtendGridToPageHeidht",
                                             "PageRowCount",
                                             "PageColCount",
                                             "PaperSize",
                                             "PaperWidth",
                                             "PaperHeight",
                                             "AutoPageHeight",
                                             "Monochrome",
                                             "Orientation"}));
  for (const std::string& Name : Names) {
    const TPropInfo* Info = GetPropInfo(&P, Name);
    // Properties of class type are passed over. For the others the declared default must equal
    // what the constructor sets.
    if (Info->Kind() == TTypeKind::tkClass) continue;
    EXPECT_TRUE(Info->IsDefaultValue(P)) << Name;
  }
  EXPECT_TRUE(P.GetReport()->GetPrintGridLines());
  EXPECT_EQ(P.GetPaperWidth(), 21.0);
  EXPECT_EQ(P.GetPaperHeight(), 29.7);
  // Paper codes go by name.
  SetPropValue(&P, "PaperSize", "psLetter");
  EXPECT_EQ(P.GetPaperSize(), 1);
  EXPECT_EQ(GetPropValue(&P, "PaperSize").AsString(), "psLetter");
  // A number is accepted as well as a name, and reads back as the name.
  SetPropValue(&P, "PaperSize", 256);
  EXPECT_EQ(GetPropValue(&P, "PaperSize").AsString(), "psUser");
  // PaperHeight is not stored while it follows the rows.
  const TPropInfo* Height = GetPropInfo(&P, "PaperHeight");
  // The answer depends on the instance, so the same property info is asked before and after the
  // switch.
  EXPECT_TRUE(Height->IsStored(P));
  P.SetAutoPageHeight(true);
  EXPECT_FALSE(Height->IsStored(P));
}

// The setters take over contents and not the pointer: the arguments are locals of this test, and
// the printer goes on using its own objects.
TEST_F(GridPrinterTest, SettingOwnedObjectsCopiesTheirContents) {
  TOrviGridPrinter P;
  TQdPageMargins M;
  M.SetMargin(msHeader, 3.5f);
  P.SetMargins(&M);
  EXPECT_EQ(P.GetMargins()->GetMargin(msHeader), 3.5f);
  EXPECT_NE(P.GetMargins(), &M);
  TQdPrintGridBounds B;
  B.SetTopRow(7);
  P.SetPrintBounds(&B);
  EXPECT_EQ(P.GetPrintBounds()->GetTopRow(), 7);
  TQdReprotTitles Titles;
  Titles.Add()->SetCaption("Sales");
  P.SetReportTitles(&Titles);
  EXPECT_EQ(P.GetReportTitles()->GetTitleItem(0)->GetCaption(), "Sales");
  TQdPageColontitles Heads;
  Heads.Add()->SetCaption("&[Page]");
  P.SetPageHeader(&Heads);
  // The same list is given to header and footer, and each must end up with its own copy of the
  // title.
  P.SetPageFooter(&Heads);
  EXPECT_EQ(P.GetPageHeader()->Count(), 1);
  EXPECT_EQ(P.GetPageFooter()->GetTitleItem(0)->GetCaption(), "&[Page]");
}

TEST_F(GridPrinterTest, TheGridIsForgottenWhenItIsDestroyed) {
  TOrviGridPrinter P;
  auto G = std::make_unique<TOrviGrid>();
  // Set through the property table and not with SetGrid, so the published property must set up the
  // same link to the grid's destruction.
  SetObjectProp(&P, "Grid", G.get());
  EXPECT_EQ(P.GetGrid(), G.get());
  G.reset();
  EXPECT_EQ(P.GetGrid(), nullptr);
  // A forgotten grid leads to the same refusal as one never assigned.
  EXPECT_THROW(P.BuildReport(), Exception);
  // And a printer destroyed first leaves the grid nothing to call.
  TOrviGrid Grid;
  auto Q = std::make_unique<TOrviGridPrinter>();
  Q->SetGrid(&Grid);
  // There is nothing to compare here. The proof is that Grid's destructor, run at the end of the
  // test, does not reach the printer destroyed on this line.
  Q.reset();
}

// The printer stands between the report and the user's handlers and passes itself as the sender,
// with the report as the second argument.
TEST_F(GridPrinterTest, TheReportsEventsReachThePrintersHandlers) {
  TSheet S(10, 100);
  std::vector<std::string> Calls;
  S.Printer.OnBeforeBuildReport = [&](TObject* Sender, TQdPrintReport* R) {
    EXPECT_EQ(Sender, &S.Printer);
    EXPECT_EQ(R, &S.Report());
    Calls.push_back("before");
  };
  S.Printer.OnBeginPage = [&](TObject* Sender, TQdPrintReport* R, int32_t I) {
    EXPECT_EQ(Sender, &S.Printer);
    EXPECT_EQ(R, &S.Report());
    Calls.push_back("begin " + std::to_string(I));
  };
  S.Printer.OnEndPage = [&](TObject*, TQdPrintReport*, int32_t I) {
    Calls.push_back("end " + std::to_string(I));
  };
  // The report asks for its pages: the printer builds them.
  S.Report().ReBuildPages();
  // Three slices times two bands.
  EXPECT_EQ(S.Report().Count(), 6);
  // Calls the report's events directly, so the forwarding is checked without printing anything.
  S.Report().OnPrintBeginPage(&S.Report(), 2);
  S.Report().OnPrintEndPage(&S.Report(), 2);
  // One "before" for one request: a rebuild must not paginate twice.
  EXPECT_EQ(Calls, (std::vector<std::string>{"before", "begin 2", "end 2"}));
}

// The layout holds inches and the printer centimetres. A rebuild first copies the layout's values
// into the printer; otherwise the pagination, which writes the printer's settings to the layout,
// would undo them.
TEST_F(GridPrinterTest, ARebuildRequestTakesTheLayoutsMarginsAndCentring) {
  TSheet S(3, 3);
  S.Printer.BuildReport();
  TQdPageLayout& L = *S.Report().GetPageLayout();
  L.SetLogicMargin(msLeft, 1.0);
  L.SetLogicMargin(msFooter, 0.3125);
  L.SetHorzAlignCenter(false);
  L.SetVertAlignCenter(true);
  S.Report().ReBuildPages();
  EXPECT_EQ(S.Printer.GetMargins()->GetMargin(msLeft), 2.54f);
  // EXPECT_EQ compares exactly, so 0.79375 is narrowed to float here as well.
  EXPECT_EQ(S.Printer.GetMargins()->GetMargin(msFooter), static_cast<float>(0.3125 * 2.54));
  EXPECT_FALSE(S.Printer.GetCenterHorzAlign());
  EXPECT_TRUE(S.Printer.GetCenterVertAlign());
  // The pagination that follows keeps them.
  EXPECT_NEAR(L.GetLogicMargin(msLeft), 1.0, 1e-7);
  EXPECT_FALSE(L.GetHorzAlignCenter());
}

TEST_F(GridPrinterTest, PagesOfACellBuildOnDemandAndCountAfresh) {
  TSheet S(10, 100);
  S.Printer.GetPrintBounds()->SetTitleRows(1);
  S.Printer.GetPrintBounds()->SetTitleCols(1);
  EXPECT_EQ(S.Printer.GridCellInPageIndex(1, 1), -1); // nothing built yet
  S.Printer.CheckBuildReport();
  // Bands of 49 body rows; slices of 3 body columns (2..4, 5..7, 8..10).
  struct Case {
    // Pages count from 1, and a repeated title cell gives the first page that shows it. Column 1,
    // row 60 lies in the second band (rows 51 to 99), whose first page is 4. Column 10, row 100 is
    // in the third band and third slice: 2 * 3 + 3 = 9. Header cells and cells outside the grid
    // give -1.
    int32_t Col, Row, Page;
  } Cases[] = {{1, 1, 1},  {1, 60, 4}, {5, 1, 2},   {10, 100, 9},
               {6, 51, 5}, {0, 0, -1}, {11, 5, -1}, {3, 101, -1}};
  for (const Case& C : Cases)
    EXPECT_EQ(S.Printer.GridCellInPageIndex(C.Col, C.Row), C.Page) << C.Col << "," << C.Row;
  // CheckBuildReport reuses what is built; GetPageCount builds again.
  S.Grid.SetRowCount(11);
  S.Printer.CheckBuildReport();
  // Still the nine pages of the hundred rows, although the grid now has ten.
  EXPECT_EQ(S.Report().Count(), 9);
  // Ten data rows fit in one band, so only the three slices remain.
  EXPECT_EQ(S.Printer.GetPageCount(), 3);
  S.Printer.Clear();
  EXPECT_EQ(S.Report().Count(), 0);
  EXPECT_EQ(S.Printer.GridCellInPageIndex(1, 1), -1);
}

TEST_F(GridPrinterTest, TheReportTitleIsAddedOnFirstRequest) {
  TOrviGridPrinter P;
  TQdReportTitle* Title = P.GetReportTitle();
  ASSERT_NE(Title, nullptr);
  Title->SetCaption("Quarter");
  EXPECT_EQ(P.GetReportTitles()->Count(), 1);
  // The second request finds the title added by the first and adds no other.
  EXPECT_EQ(P.GetReportTitle(), Title);
}

// ---- the page set-up before every pagination

TEST_F(GridPrinterTest, TheSettingsReachTheLayoutBeforeThePagesAreCut) {
  TSheet S(3, 3);
  // 2.54 centimetres are the 1 inch expected below, and 0.635 are 0.25. The left margin is not
  // touched and keeps its default half inch.
  S.Printer.GetMargins()->SetMargin(msTop, 2.54f);
  S.Printer.GetMargins()->SetMargin(msRight, 0.635f);
  S.Printer.SetCenterHorzAlign(false);
  S.Printer.SetCenterVertAlign(true);
  S.Printer.SetPrintGridBorders(true);
  S.Printer.SetDocumentName("Stock");
  S.Printer.SetMonochrome(true);
  S.Printer.SetOrientation(poLandscape);
  S.Printer.BuildReport();
  const TQdPageLayout& L = *S.Report().GetPageLayout();
  EXPECT_NEAR(L.GetLogicMargin(msTop), 1.0, 1e-7);
  EXPECT_NEAR(L.GetLogicMargin(msRight), 0.25, 1e-7);
  EXPECT_NEAR(L.GetLogicMargin(msLeft), 0.5, 1e-7);
  EXPECT_FALSE(L.GetHorzAlignCenter());
  EXPECT_TRUE(L.GetVertAlignCenter());
  EXPECT_EQ(S.Report().GetGridBorderWidth(), 16);
  EXPECT_EQ(S.Report().GetDocumentName(), "Stock");
  EXPECT_TRUE(S.Report().GetMonochrome());
  // Landscape turns the page: the paper's sizes are the page's as it lies.
  EXPECT_EQ(L.GetOrientation(), poLandscape);
  EXPECT_EQ(S.Printer.GetPaperWidth(), 31.75);
  EXPECT_EQ(S.Printer.GetPaperHeight(), 10.16);
  // A second build must not turn the page back: the sizes are exchanged when the orientation
  // changes, not on each build.
  S.Printer.BuildReport();
  EXPECT_EQ(S.Printer.GetPaperWidth(), 31.75);
  S.Printer.SetOrientation(poPortrait);
  S.Printer.SetPrintGridBorders(false);
  S.Printer.BuildReport();
  EXPECT_EQ(S.Printer.GetPaperWidth(), 10.16);
  EXPECT_EQ(S.Report().GetGridBorderWidth(), 0);
}

// 50 rows of 20 pixels at 96 dpi and four half-inch margins down the page.
// The page is the printer's sheet: the paper's two decimals of a centimetre and the
// sheet's pixels at 600 dpi round it, by up to 0.003 inch.
TEST_F(GridPrinterSetupTest, AutoPageHeightMakesThePaperAsHighAsThePrintedRows) {
  TSheet S(3, 50);
  // Only the starting code. Once the height follows the rows, the paper reads back as 256, while
  // the width stays at the sheet's 10.16.
  S.Printer.SetPaperSize(9);
  S.Printer.SetAutoPageHeight(true);
  S.Printer.BuildReport();
  // Two inches of margins plus 50 * 20 = 1000 pixels, 12.4167 inches in all.
  const double Inches = 2 + 1000.0 / 96;
  EXPECT_NEAR(S.Report().GetPageLayout()->GetLogicPageHeight(), Inches, 0.003);
  EXPECT_EQ(S.Printer.GetPaperHeight(), 31.54); // 2.54 x 12.41666 cm
  EXPECT_EQ(S.Printer.GetPaperSize(), 256);
  EXPECT_EQ(S.Printer.GetPaperWidth(), 10.16);
  // The printer has that paper.
  EXPECT_EQ(Current->GetPaperSize(), 256);
  EXPECT_NEAR(Current->GetPaperWidthMM(), 101.6, 0.05);
  EXPECT_NEAR(Current->GetPaperHeightMM(), 315.4, 0.05);
  // Every row fits on the one page.
  EXPECT_EQ(Show(PagesOf(S.Report())), Show({{{0, 0, 3, 50, 1, 1}}}));
  // Only the printed rows count.
  S.Printer.GetPrintBounds()->SetTopRow(11);
  // Rows 11 to 50 are left: 40 * 20 = 800 pixels, so the paper gets shorter with the range.
  S.Printer.BuildReport();
  EXPECT_NEAR(S.Report().GetPageLayout()->GetLogicPageHeight(), 2 + 800.0 / 96, 0.003);
  EXPECT_EQ(Show(PagesOf(S.Report())), Show({{{0, 0, 3, 40, 1, 11}}}));
}

// Paper codes are sizes: the printer's sheet comes back as the paper's size, as it lies.
TEST_F(GridPrinterSetupTest, AStandardPaperIsSelectedOnThePrinterAndReadBack) {
  struct Case {
    int32_t Code;
    TPrinterOrientation Orientation;
    // The sizes expected of the page as it lies, so the landscape cases list the longer side
    // first.
    double Width, Height;
  } Cases[] = {
      {9, poPortrait, 21.0, 29.7},  {9, poLandscape, 29.7, 21.0}, {1, poPortrait, 21.59, 27.94},
      {11, poPortrait, 14.8, 21.0}, {8, poLandscape, 42.0, 29.7},
  };
  for (const Case& C : Cases) {
    TSheet S(20, 200);
    S.Printer.SetPaperSize(C.Code);
    S.Printer.SetOrientation(C.Orientation);
    S.Printer.BuildReport();
    EXPECT_EQ(Current->GetPaperSize(), C.Code) << C.Code;
    EXPECT_EQ(Current->GetOrientation(), C.Orientation) << C.Code;
    // The standard size replaces the 10.16 that TSheet had set.
    EXPECT_EQ(S.Printer.GetPaperWidth(), C.Width) << C.Code << " " << int(C.Orientation);
    EXPECT_EQ(S.Printer.GetPaperHeight(), C.Height) << C.Code << " " << int(C.Orientation);
    EXPECT_NEAR(S.Report().GetPageLayout()->GetLogicPageWidth(), C.Width / 2.54, 1e-9);
    // Building again changes nothing.
    S.Printer.BuildReport();
    // Most telling for the landscape cases, where a second turn would exchange width and height.
    EXPECT_EQ(S.Printer.GetPaperWidth(), C.Width) << C.Code;
  }
}

TEST_F(GridPrinterSetupTest, APaperOfTheUsersOwnKeepsItsSizeAndGoesToThePrinterUpright) {
  TOrviGridPrinter P;
  P.SetPaperSize(256);
  P.SetPaperWidth(15.0);
  P.SetPaperHeight(20.0);
  P.SetMonochrome(true);
  // Works without a grid: nothing is paginated, the settings just go to the printer.
  P.ApplyPrinterSetting();
  EXPECT_EQ(Current->GetPaperSize(), 256);
  EXPECT_NEAR(Current->GetPaperWidthMM(), 150, 0.05);
  EXPECT_NEAR(Current->GetPaperHeightMM(), 200, 0.05);
  EXPECT_TRUE(Current->GetMonochrome());
  // Lying on its side: the page is 20 x 15, the printer's sheet still 150 x 200 upright.
  TOrviGrid Grid;
  P.SetGrid(&Grid);
  P.SetOrientation(poLandscape);
  // The build turns the page from 15 x 20 to 20 x 15.
  P.BuildReport();
  EXPECT_EQ(P.GetPaperWidth(), 20.0);
  EXPECT_EQ(P.GetPaperHeight(), 15.0);
  // Must undo that turn for the sheet. Sending 20 x 15 together with landscape would turn the
  // paper twice.
  P.ApplyPrinterSetting();
  EXPECT_EQ(Current->GetOrientation(), poLandscape);
  EXPECT_NEAR(Current->GetPaperWidthMM(), 150, 0.05);
  EXPECT_NEAR(Current->GetPaperHeightMM(), 200, 0.05);
  // Unlike the paper size, the physical width follows the orientation: 200 / 25.4 * 600 = 4724.4.
  EXPECT_EQ(Current->GetPhysicalWidth(), 4724); // 200 mm at 600 dpi
}

TEST_F(GridPrinterSetupTest, ThePrintersSettingsLoadIntoTheComponent) {
  Current->SetPaperSize(1);
  Current->SetOrientation(poLandscape);
  Current->SetMonochrome(true);
  TOrviGridPrinter P;
  // The opposite direction to ApplyPrinterSetting: code, orientation, colour mode and the size as
  // the page lies all come from the printer.
  P.LoadPrinterSetting();
  EXPECT_EQ(P.GetPaperSize(), 1);
  EXPECT_EQ(P.GetOrientation(), poLandscape);
  EXPECT_TRUE(P.GetMonochrome());
  EXPECT_EQ(P.GetPaperWidth(), 27.94);
  EXPECT_EQ(P.GetPaperHeight(), 21.59);
  // The next pagination does not turn the page again.
  TOrviGrid Grid;
  P.SetGrid(&Grid);
  P.BuildReport();
  // The loaded size already lies on its side. Treating the loaded orientation as a new change
  // would make the width 21.59 again.
  EXPECT_EQ(P.GetPaperWidth(), 27.94);
  EXPECT_EQ(P.GetPaperHeight(), 21.59);
}

TEST_F(GridPrinterSetupTest, APaperCodeTakesEffectAtOnceOnlyAtDesignTime) {
  TOrviGridPrinter P;
  P.SetPaperSize(1);
  // At run time the setter just keeps the code: the component's size and the printer's paper stay
  // as they were until the settings are applied.
  EXPECT_EQ(P.GetPaperWidth(), 21.0);
  EXPECT_EQ(Current->GetPaperSize(), 9);
  P.SetDesigning(true);
  P.SetPaperSize(11);
  // At design time the setter selects the paper on the printer at once and reads its size back
  // into the component.
  EXPECT_EQ(Current->GetPaperSize(), 11);
  EXPECT_EQ(P.GetPaperWidth(), 14.8);
  EXPECT_EQ(P.GetPaperHeight(), 21.0);
}

TEST_F(GridPrinterSetupTest, APaperThePrinterDoesNotKnowIsRefusedBeforeAnythingChanges) {
  TSheet S(10, 100);
  S.Printer.SetPaperSize(9);
  // The state every refusal in the loop must leave intact, so one build serves all the codes.
  const std::vector<TPage> Before = S.Build();
  for (int32_t Code : {0, 69, 255, 1000}) {
    S.Printer.SetPaperSize(Code);
    EXPECT_THROW(S.Printer.BuildReport(), EPrinter) << Code;
    EXPECT_EQ(Current->GetPaperSize(), 9) << Code;
    // The component keeps the refused code, while the printer's paper, the sizes and the pages
    // stay those of the last good build.
    EXPECT_EQ(S.Printer.GetPaperSize(), Code);
    EXPECT_EQ(S.Printer.GetPaperWidth(), 21.0) << Code;
    EXPECT_EQ(Show(PagesOf(S.Report())), Show(Before)) << Code;
  }
}

} // namespace
