/*
 * Exercises the print report's size lists, pages and settings directly, without printing anything.
 * A size list keeps inches and turns them into pixels through its resolution and scale; a page
 * only maps its own columns and rows to grid indices and reads their sizes from the report's
 * lists, so a change in the report shows in its pages without a rebuild. Page tests run on a
 * report fixed at 96 dpi, because their expected pixels would otherwise depend on the screen.
 * Pages come from the report and shapes pass to a page, so no test deletes either.
 */
#include "grid/print/Qdprnpages.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;

namespace {
// A report at 96 dpi both ways, whatever the screen says.
struct Report96 : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so pages, sizes and handlers set on this report
  // never reach the next one.
  TQdPrintReport R;
  void SetUp() override { R.SetPixelsPerInch({96, 96}); }
};

// Position in the result is the page's column or row, the value is the grid index shown there, so
// one comparison checks both length and mapping.
std::vector<int32_t> IndexMap(const TQdPageSizeList& L) {
  std::vector<int32_t> Out;
  for (int32_t I = 0; I < L.Count(); ++I) Out.push_back(L.GetReportSizeIndex(I));
  return Out;
}

// ---- size lists

TEST(SizeList, EntriesAreInchesRelativeToTheDefault) {
  TQdSizeList L;
  L.SetPixelsPerInch(96);
  L.SetDefaultValue(20);
  EXPECT_DOUBLE_EQ(L.GetDefaultLogicValue(), 20.0 / 96);
  // Entry 7 was never set; an index without an entry of its own reads as the default instead of
  // raising.
  EXPECT_EQ(L.GetItem(7), 20);
  L.SetItem(3, 68);
  // Only the difference from the default is kept: (68 - 20) / 96 = 0.5 inch.
  EXPECT_DOUBLE_EQ(L.GetLogicValue(3), 0.5);
  EXPECT_EQ(L.GetItem(3), 68);
  // Back to exactly the default: reads the default again.
  L.SetItem(3, 20);
  EXPECT_EQ(L.GetItem(3), 20);
  EXPECT_DOUBLE_EQ(L.GetLogicValue(3), 0);
  // Zero is a real size, not a mark for "unset": it must read back as 0 and not as the default 20.
  L.SetItem(4, 0);
  EXPECT_EQ(L.GetItem(4), 0);
}

TEST(SizeList, ResolutionAndScaleRescaleEveryEntry) {
  TQdSizeList L;
  L.SetPixelsPerInch(96);
  L.SetDefaultValue(24);
  // This entry is 64 / 96 inch, so 600 dpi gives 400 pixels and scale 2 doubles that to 800; the
  // default of 24 goes to 150 and 300 in the same way.
  L.SetItem(0, 64);
  struct Case {
    int32_t Ppi;
    double Scale;
    int32_t Item0, Default;
  } Cases[] = {
      {96, 1.0, 64, 24}, {600, 1.0, 400, 150}, {300, 1.0, 200, 75},
      {96, 0.5, 32, 12}, {600, 2.0, 800, 300},
  };
  for (const Case& C : Cases) {
    // Both settings are given in every round, since the list carries over from the case before.
    L.SetPixelsPerInch(C.Ppi);
    L.SetScale(C.Scale);
    EXPECT_EQ(L.GetItem(0), C.Item0) << C.Ppi << " " << C.Scale;
    EXPECT_EQ(L.GetDefaultValue(), C.Default) << C.Ppi << " " << C.Scale;
    EXPECT_EQ(L.GetItem(1), C.Default) << C.Ppi << " " << C.Scale;
    // What is set reads back at the same resolution and scale.
    L.SetItem(2, 77);
    // Writing has to divide by resolution and scale alike; leaving out the scale would read 77
    // back as 154 in the last case.
    EXPECT_EQ(L.GetItem(2), 77) << C.Ppi << " " << C.Scale;
  }
}

// Stored values round halves to even when read: 0.5 inch + 0 default at 5 dpi is 2.5.
TEST(SizeList, ReadsRoundHalvesToEven) {
  TQdSizeList L;
  L.SetPixelsPerInch(5);
  L.SetLogicValue(0, 0.5);
  L.SetLogicValue(1, 0.7);
  EXPECT_EQ(L.GetItem(0), 2);
  // 0.7 inch is 3.5 pixels and goes up to 4, while 2.5 above went down to 2; rounding halves
  // always up or always down would fail one of the two.
  EXPECT_EQ(L.GetItem(1), 4);
  L.SetDefaultLogicValue(0.3); // 1.5 pixels
  EXPECT_EQ(L.GetDefaultValue(), 2);
}

TEST(SizeList, SumsAndClearKeepsTheDefault) {
  TQdSizeList L;
  L.SetPixelsPerInch(96);
  L.SetDefaultValue(10);
  L.SetItem(1, 30);
  L.SetItem(3, 50);
  struct Case {
    // Both ends are included and unset entries count as the default: 0..3 is 10 + 30 + 10 + 50 =
    // 100. A range whose end lies before its start sums to 0.
    int32_t From, To, Sum;
  } Cases[] = {{0, 0, 10}, {0, 3, 100}, {1, 3, 90}, {2, 2, 10}, {3, 1, 0}, {0, -1, 0}};
  for (const Case& C : Cases) EXPECT_EQ(L.SummTo(C.From, C.To), C.Sum) << C.From << ".." << C.To;
  EXPECT_EQ(L.SummTo(3), 100);
  L.Clear();
  EXPECT_EQ(L.GetItem(1), 10);
  EXPECT_EQ(L.GetDefaultValue(), 10);
  EXPECT_DOUBLE_EQ(L.GetDefaultLogicValue(), 10.0 / 96);
}

TEST(SizeList, PixelsNeedAResolution) {
  TQdSizeList L;
  // Without a resolution reading still works and gives 0, but writing pixels raises, as they
  // cannot be turned into inches.
  EXPECT_EQ(L.GetItem(0), 0);
  EXPECT_THROW(L.SetItem(0, 10), EInvalidOperation);
  EXPECT_THROW(L.SetDefaultValue(10), EInvalidOperation);
  EXPECT_EQ(L.GetLogicValue(0), 0);
  L.SetPixelsPerInch(96);
  // A zero scale blocks writing just as a missing resolution does, even with 96 dpi set.
  L.SetScale(0);
  EXPECT_THROW(L.SetItem(0, 10), EInvalidOperation);
}

// ---- pages

TEST_F(Report96, AddRangeRefusesEmptyRanges) {
  TQdPrintPage* P = R.NewPage();
  struct Case {
    int32_t ColCount, RowCount;
  } Cases[] = {{0, 5}, {5, 0}, {-1, 3}, {0, 0}};
  // An empty range is reported by -1 and must not lengthen the page's columns or rows, even when
  // only one of its two counts is empty.
  for (const Case& C : Cases) EXPECT_EQ(P->AddRange(0, 0, C.ColCount, C.RowCount, 0, 0), -1);
  EXPECT_EQ(P->RangeCount(), 0);
  EXPECT_EQ(P->Cols().Count(), 0);
  EXPECT_EQ(P->Rows().Count(), 0);
  // A negative page position raises instead of returning -1, and leaves no half-added range
  // behind.
  EXPECT_THROW(P->AddRange(-1, 0, 1, 1, 0, 0), ERangeError);
  EXPECT_EQ(P->RangeCount(), 0);
}

TEST_F(Report96, AddRangeMapsPageColumnsAndRowsToGridIndices) {
  TQdPrintPage* P = R.NewPage();
  EXPECT_EQ(P->AddRange(2, 1, 3, 4, 10, 20), 0);
  // Three columns from page column 2 make the list five long; columns 0 and 1, which no range
  // covers yet, read as grid index 0.
  EXPECT_EQ(IndexMap(P->Cols()), (std::vector<int32_t>{0, 0, 10, 11, 12}));
  EXPECT_EQ(IndexMap(P->Rows()), (std::vector<int32_t>{0, 20, 21, 22, 23}));
  // A title corner at the origin fills the gap the body left.
  EXPECT_EQ(P->AddRange(0, 0, 2, 1, 1, 1), 1);
  EXPECT_EQ(IndexMap(P->Cols()), (std::vector<int32_t>{1, 2, 10, 11, 12}));
  EXPECT_EQ(IndexMap(P->Rows()), (std::vector<int32_t>{1, 20, 21, 22, 23}));
  const TQdPrintRange& Body = P->GetRange(0);
  EXPECT_EQ(Body.GridCol, 10);
  EXPECT_EQ(Body.RowCount, 4);
  EXPECT_THROW(P->GetRange(2), ERangeError);
  P->DeleteRange(1);
  EXPECT_EQ(P->RangeCount(), 1);
  EXPECT_EQ(P->GetRange(0).GridRow, 20);
  P->Clear();
  EXPECT_EQ(P->RangeCount(), 0);
  EXPECT_EQ(P->Cols().Count(), 0);
  EXPECT_EQ(P->Rows().Count(), 0);
}

TEST_F(Report96, IsGridCellInPageExcludesTheEdgesPast) {
  TQdPrintPage* P = R.NewPage();
  P->AddRange(2, 1, 3, 4, 10, 20);
  P->AddRange(0, 0, 1, 1, 1, 1);
  struct Case {
    int32_t Col, Row;
    bool In;
  } Cases[] = {
      {10, 20, true}, {12, 23, true},  {13, 20, false}, {12, 24, false},
      {9, 20, false}, {10, 19, false}, {1, 1, true},    {2, 1, false},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(P->IsGridCellInPage(C.Col, C.Row), C.In) << C.Col << "," << C.Row;
}

// A page's sizes read through the report: a change seen by every page showing the index.
TEST_F(Report96, PageSizesReadAndWriteThroughTheReport) {
  R.ColWidths().SetDefaultValue(64);
  R.RowHeights().SetDefaultValue(20);
  TQdPrintPage* A = R.NewPage();
  TQdPrintPage* B = R.NewPage();
  A->AddRange(0, 0, 1, 3, 0, 0); // title column 0 with rows 0..2
  // Page A now shows grid columns 0, 5 and 6. Its column 0 is the same grid column as B's, which
  // is why the width set through A below also shows in B.
  A->AddRange(1, 0, 2, 3, 5, 0);
  B->AddRange(0, 0, 1, 2, 0, 3);
  A->Cols().SetItem(0, 100);
  EXPECT_EQ(B->Cols().GetItem(0), 100);
  EXPECT_EQ(R.ColWidths().GetItem(0), 100);
  EXPECT_EQ(A->Cols().SummTo(1), 164);
  // Grid column 0 is 100 wide and columns 5 and 6 keep the default: 100 + 64 + 64 = 228.
  EXPECT_EQ(A->Cols().SumAll(), 228);
  EXPECT_EQ(B->Rows().SumAll(), 40);
  // A page's list ends with its mapped columns, so index 3 raises here, whereas the report's own
  // list would answer with the default.
  EXPECT_THROW(A->Cols().GetItem(3), ERangeError);
}

TEST_F(Report96, GridOffsetsCentreAndGoNegativeWhenWider) {
  // Client area 698 x 930 at 96 dpi.
  R.ColWidths().SetDefaultValue(100);
  R.RowHeights().SetDefaultValue(30);
  TQdPrintPage* P = R.NewPage();
  P->AddRange(0, 0, 3, 5, 0, 0); // 300 x 150
  TQdPageLayout* L = R.GetPageLayout();
  struct Case {
    bool Horz, Vert;
    int32_t Cols;
    int32_t X, Y;
  } Cases[] = {
      {true, false, 3, 199, 0},  // (698 - 300) / 2
      {false, true, 3, 0, 390},  // (930 - 150) / 2
      {true, true, 8, -51, 390}, // (698 - 800) / 2 truncates toward zero
      {true, true, 7, -1, 390},  // (698 - 700) / 2
  };
  for (const Case& C : Cases) {
    L->SetHorzAlignCenter(C.Horz);
    L->SetVertAlignCenter(C.Vert);
    P->Clear();
    P->AddRange(0, 0, C.Cols, 5, 0, 0);
    EXPECT_EQ(P->GetGridOffsetX(), C.X) << C.Cols;
    EXPECT_EQ(P->GetGridOffsetY(), C.Y) << C.Cols;
  }
  // Both alignments are still on from the last case. The odd difference of -9 shows the rounding:
  // -4.5 becomes -4, where rounding down would give -5.
  R.ColWidths().SetDefaultValue(101);
  P->Clear();
  P->AddRange(0, 0, 7, 5, 0, 0); // 707: (698 - 707) / 2 = -4
  EXPECT_EQ(P->GetGridOffsetX(), -4);
}

// A shape that records its draws: only ownership is the page's concern.
struct CountingShape : TQdShape {
  // Points at the test's own counter, which therefore has to outlive every shape.
  int* Alive;
  explicit CountingShape(int* A) : Alive(A) { ++*Alive; }
  ~CountingShape() override { --*Alive; }
  void Draw(TCanvas&, const TQdPrintPage&) const override {}
};

TEST_F(Report96, PagesOwnTheirShapes) {
  int Alive = 0;
  TQdPrintPage* P = R.NewPage();
  EXPECT_EQ(P->ShapeCount(), 0);
  auto* S = new CountingShape(&Alive);
  P->AddShape(S);
  P->AddShape(new CountingShape(&Alive));
  EXPECT_EQ(P->ShapeCount(), 2);
  EXPECT_EQ(P->GetShape(0), S);
  EXPECT_THROW(P->GetShape(2), ERangeError);
  // Clearing destroys the page and with it both shapes while the counter still exists; the
  // fixture's report outlives this body, so its destructor would be too late.
  R.Clear();
  EXPECT_EQ(Alive, 0);
}

// ---- the report

TEST(PrintReport, NewReportSharesTheScreenResolution) {
  // Built without the fixture, whose set-up would replace the screen's resolution with 96.
  TQdPrintReport R;
  int32_t X = 0, Y = 0;
  QdGetScreenPixelsPerInch(X, Y);
  EXPECT_EQ(R.GetPixelsPerInch(), (TSize{X, Y}));
  EXPECT_EQ(R.GetPageLayout()->GetPixelsPerInchX(), X);
  EXPECT_EQ(R.GetPageLayout()->GetPixelsPerInchY(), Y);
  EXPECT_EQ(R.ColWidths().GetPixelsPerInch(), X);
  EXPECT_EQ(R.RowHeights().GetPixelsPerInch(), Y);
  EXPECT_EQ(R.GetGridBorderWidth(), 16);
  EXPECT_EQ(R.GetGridBorderColor(), 0);
  EXPECT_FALSE(R.GetPrintGridLines());
  EXPECT_FALSE(R.GetFitGridToPageWidth());
  EXPECT_FALSE(R.GetExtendGridToPageHeidht());
  EXPECT_FALSE(R.GetMonochrome());
  EXPECT_EQ(R.Count(), 0);
  EXPECT_EQ(R.GetTitles()->Count(), 0);
  EXPECT_EQ(R.GetPageHeader()->Count(), 0);
}

TEST_F(Report96, ResolutionChangesKeepEveryPartInStepAndPagesValid) {
  R.ColWidths().SetItem(0, 64);
  R.RowHeights().SetDefaultValue(20);
  TQdPrintPage* P = R.NewPage();
  P->AddRange(0, 0, 2, 3, 0, 0);
  // Only the horizontal resolution changes: column 0 goes from 64 to 64 / 96 * 600 = 400, while
  // row heights follow the vertical one and stay at 20.
  R.SetPixelsPerInchX(600);
  EXPECT_EQ(R.ColWidths().GetItem(0), 400);
  EXPECT_EQ(R.GetPageLayout()->GetPixelsPerInchX(), 600);
  EXPECT_EQ(R.GetPageLayout()->GetPixelsPerInchY(), 96);
  EXPECT_EQ(R.RowHeights().GetItem(0), 20);
  R.SetPixelsPerInch({300, 300});
  EXPECT_EQ(R.GetPageLayout()->GetPageWidth(), 2481);
  EXPECT_EQ(R.RowHeights().GetPixelsPerInch(), 300);
  // The page still maps the same indices and reads the sizes at the new resolution.
  EXPECT_EQ(P->Cols().GetItem(0), 200);
  // 20 pixels at 96 dpi are 62.5 at 300 dpi: the default rounds to the even 62.
  EXPECT_EQ(P->Rows().SumAll(), 3 * 62);
}

TEST_F(Report96, PagesAreInsertedFoundAndCleared) {
  TQdPrintPage* A = R.NewPage();
  TQdPrintPage* C = R.NewPage();
  // Inserting at 1 pushes C to index 2, though it was added before B.
  TQdPrintPage* B = R.NewPage(1);
  EXPECT_EQ(R.Count(), 3);
  EXPECT_EQ(R.GetPage(0), A);
  EXPECT_EQ(R.GetPage(1), B);
  EXPECT_EQ(R.IndexOf(C), 2);
  EXPECT_EQ(R.IndexOf(nullptr), -1);
  EXPECT_EQ(B->GetReport(), &R);
  EXPECT_THROW(R.GetPage(3), ERangeError);
  // A refused position must not leave a new page in the report, hence the count again below.
  EXPECT_THROW(R.NewPage(4), ERangeError);
  EXPECT_EQ(R.Count(), 3);
  R.ColWidths().SetItem(2, 50);
  R.GetTitles()->Add()->SetCaption("Title");
  // Clearing removes the pages only; sizes and titles stay, so pages can be built again from them.
  R.Clear();
  EXPECT_EQ(R.Count(), 0);
  EXPECT_EQ(R.ColWidths().GetItem(2), 50);
  EXPECT_EQ(R.GetTitles()->Count(), 1);
}

TEST_F(Report96, GridBorderFlagFollowsTheWidth) {
  struct Case {
    int32_t Width;
    bool Printed;
  } Cases[] = {{16, true}, {5, true}, {0, false}, {-1, true}};
  for (const Case& C : Cases) {
    R.SetGridBorderWidth(C.Width);
    EXPECT_EQ(R.GetPrintGridBorder(), C.Printed) << C.Width;
  }
  R.SetPrintGridBorder(false);
  EXPECT_EQ(R.GetGridBorderWidth(), 0);
  // Switching the border off wrote 0 over the width, so switching it on gives 16, the width of a
  // new report, and not the last one set.
  R.SetPrintGridBorder(true);
  EXPECT_EQ(R.GetGridBorderWidth(), 16);
}

TEST_F(Report96, ReBuildPagesAsksTheHandlerFromTheFirstPage) {
  R.NewPage()->AddRange(0, 0, 1, 1, 0, 0);
  // With no handler set a rebuild leaves the existing page and its range alone.
  R.ReBuildPages();
  EXPECT_EQ(R.Count(), 1);
  EXPECT_EQ(R.GetPage(0)->RangeCount(), 1);
  int Calls = 0;
  R.SetOnNeedBuild([&](TQdPrintReport* Report, int32_t From, int32_t& Current) {
    ++Calls;
    EXPECT_EQ(Report, &R);
    EXPECT_EQ(From, 0);
    EXPECT_EQ(Current, 0);
    // The handler may write any page number here; the two pages it makes are what the report ends
    // up with.
    Current = 7;
    Report->Clear();
    Report->NewPage();
    Report->NewPage();
  });
  R.ReBuildPages();
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(R.Count(), 2);
}

TEST_F(Report96, SettersCopyContentsIntoTheOwnedParts) {
  TQdPageLayout Layout;
  Layout.SetPixedsPerInch(600, 600);
  Layout.SetOrientation(poLandscape);
  // One inch is 600 pixels in this layout but must arrive as 96 in the report's: margins are
  // carried over in inches, not pixels.
  Layout.SetLogicMargin(msTop, 1);
  TQdPageLayout* Own = R.GetPageLayout();
  R.SetPageLayout(&Layout);
  // The report keeps its own layout object and takes over only the contents, so a pointer fetched
  // earlier stays good.
  EXPECT_EQ(R.GetPageLayout(), Own);
  EXPECT_EQ(Own->GetOrientation(), poLandscape);
  EXPECT_EQ(Own->GetMargin(msTop), 96);
  EXPECT_EQ(Own->GetPixelsPerInchX(), 96); // the report's resolution stays
  TQdPageColontitles Heads;
  Heads.Add()->SetCaption("第 &[Page] 页 共 &[Pages] 页");
  R.SetPageHeader(&Heads);
  R.SetPageFooter(&Heads);
  TQdReprotTitles Titles;
  Titles.Add()->SetCaption("报表");
  Titles.Add()->SetCaption("Second");
  R.SetTitles(&Titles);
  ASSERT_EQ(R.GetPageHeader()->Count(), 1);
  EXPECT_EQ(R.GetPageFooter()->GetTitleItem(0)->GetCaption(), "第 &[Page] 页 共 &[Pages] 页");
  // Stops the test before an item is fetched from a list that may be too short.
  ASSERT_EQ(R.GetTitles()->Count(), 2);
  EXPECT_EQ(R.GetTitles()->GetTitleItem(0)->GetCaption(), "报表");
  // Different objects with equal captions prove a copy; the local titles are destroyed before the
  // report is.
  EXPECT_NE(R.GetTitles()->GetTitleItem(0), Titles.GetTitleItem(0));
}
} // namespace
