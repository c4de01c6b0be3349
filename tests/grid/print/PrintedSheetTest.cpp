// A real sheet printed to PDF by the grid printer and read back with poppler-utils: a
// thousand rows of fifteen columns with fills, bold, borders, merged ranges and Chinese
// text, a report title, a dated running head, numbered feet, a title row and two page
// breaks. Which cells each page shows is computed from the sheet's own sizes and the
// page's client area; where the frame, a fill and a merged range's border lie, from the
// report's layout and size lists. The whole sheet is printed once for the suite.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/graphics/Font.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

// Data cells after the header row and column; row 1 is the title row.
constexpr int32_t SheetCols = 15, SheetRows = 1000;
constexpr int32_t ColWidth = 120, RowHeight = 20;
constexpr int32_t BreakRows[] = {100, 512};
const std::string DocumentName = "库存月报 2027";
const std::string ReportTitle = "二〇二七年一月库存报表";
const std::string NotPrinted = "不应打印。";
const std::string AcrossSlices = "跨页合并。";

// Every body cell says where it is; no text is part of another ("行1列1。" is not in
// "行1列10。").
std::string CellText(int32_t Col, int32_t Row) {
  return "行" + std::to_string(Row) + "列" + std::to_string(Col) + "。";
}
std::string TitleText(int32_t Col) { return "栏目" + std::to_string(Col) + "。"; }

bool Has(const std::string& Text, const std::string& Part) {
  return Text.find(Part) != std::string::npos;
}

// Where the sheet's look lies: a yellow cell, a merged range framed in thick blue, a
// cell that is not printed, merged ranges across two column slices and two row bands,
// whose anchor prints on both pages.
constexpr int32_t YellowCol = 1, YellowRow = 3;
constexpr TRect Merged{2, 5, 4, 6}; // inclusive grid columns and rows
constexpr int32_t NotPrintCol = 3, NotPrintRow = 10;
constexpr int32_t AcrossRow = 20;
constexpr int32_t AcrossBandsCol = 2; // rows 46 and 47, the last of one band, the first of the next

void FillSheet(TOrviGrid& G) {
  G.SetColCount(SheetCols + 1);
  G.SetRowCount(SheetRows + 1);
  G.SetDefaultColWidth(ColWidth);
  G.SetDefaultRowHeight(RowHeight);
  for (int32_t C = 1; C <= SheetCols; ++C) {
    TQdCell* Title = G.GetCells(C, 1);
    Title->SetText(TitleText(C));
    Title->GetFont()->SetStyle({fsBold});
    Title->GetStyle()->SetBorder(gbBottom, gbsMedium, clBlack);
  }
  for (int32_t R = 2; R <= SheetRows; ++R)
    for (int32_t C = 1; C <= SheetCols; ++C) G.SetTexts(C, R, CellText(C, R));
  G.GetCells(YellowCol, YellowRow)->SetColor(clYellow);
  G.Merge(Merged);
  G.GetCells(Merged.Left, Merged.Top)->GetStyle()->SetBorder(OuterBorderSides, gbsThick, clBlue);
  G.GetCells(NotPrintCol, NotPrintRow)->SetText(NotPrinted);
  G.GetCells(NotPrintCol, NotPrintRow)->GetStyle()->SetOptions({gcoNotPrint});
  G.SetTexts(5, AcrossRow, AcrossSlices);
  G.Merge(5, AcrossRow, 6, AcrossRow);
  G.Merge(AcrossBandsCol, 46, AcrossBandsCol, 47);
  for (int32_t R : BreakRows) G.GetRows(R)->SetPageBreak(true);
}

// The sheet's page set-up: A4 upright, the title row on every page, a report title, the
// print date at the head's right and the page number in the middle of the foot, and a
// red frame round the grid part.
void SetUpPrinter(TOrviGridPrinter& P, TOrviGrid& G) {
  P.SetGrid(&G);
  P.SetPaperSize(DMPAPER_A4);
  P.SetDocumentName(DocumentName);
  P.GetPrintBounds()->SetTitleRows(1);
  P.GetReportTitle()->SetCaption(ReportTitle);
  TQdPageColontitle* Head = P.GetPageHeader()->Add();
  Head->SetCaption("打印日期 &[ShortDate]");
  Head->SetAlign(caRight);
  TQdPageColontitle* Foot = P.GetPageFooter()->Add();
  Foot->SetCaption("第 &[Page] 页 共 &[Pages] 页");
  Foot->SetAlign(caCenter);
  P.SetPrintGridBorders(true);
  P.GetReport()->SetGridBorderColor(clRed);
}

// A page as the sheet's sizes cut it: grid columns FirstCol .. LastCol of body rows
// TopRow .. BottomRow, under the title row.
struct TPageCut {
  int32_t FirstCol, LastCol, TopRow, BottomRow;
};

// Bands of body rows through LastRow, each as many as fit under the title row or ending
// before a page break, cut into slices of PerSlice columns (all when 0); across, then
// down.
std::vector<TPageCut> ExpectedPages(int32_t LastRow, int32_t ClientHeight, int32_t PerSlice) {
  const int32_t PerBand = (ClientHeight - RowHeight) / RowHeight;
  if (PerSlice == 0) PerSlice = SheetCols;
  std::vector<TPageCut> Pages;
  for (int32_t Top = 2; Top <= LastRow;) {
    int32_t End = std::min(Top + PerBand, LastRow + 1);
    for (int32_t B : BreakRows)
      if (B > Top && B < End) End = B;
    for (int32_t First = 1; First <= SheetCols; First += PerSlice)
      Pages.push_back({First, std::min(First + PerSlice - 1, SheetCols), Top, End - 1});
    Top = End;
  }
  return Pages;
}

std::string ShortDateNow() {
  const TFormatSettings& F = GetFormatSettings();
  return FormatDateTime(F.ShortDateFormat, Now(), F);
}

// A suite's sheet and folder, made once for the suite; each test prints on a fresh PDF
// printer of its own.
class SheetSuite : public ::testing::Test {
protected:
  static inline std::unique_ptr<TOrviGrid> Grid;
  static inline fs::path Folder;
  static inline std::string SuiteError;

  static void MakeSheet(const std::string& Name) {
    SetScreenPixelsPerInch(96);
    Folder = fs::temp_directory_path() / ("orvi_" + Name + "_" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    Grid = std::make_unique<TOrviGrid>();
    FillSheet(*Grid);
  }
  static void DropSheet() {
    SetPrinter(nullptr);
    Grid.reset();
    fs::remove_all(Folder);
    SuiteError.clear();
  }
  static void UsePdfPrinter(const std::string& File) {
    auto Fresh = std::make_unique<TPrinter>();
    Fresh->SelectPdfPrinter();
    Fresh->SetOutputFileName(File);
    SetPrinter(std::move(Fresh));
  }

  void SetUp() override { ASSERT_EQ(SuiteError, ""); }
  void TearDown() override { SetPrinter(nullptr); }
};

// The whole sheet, printed once: its file, the text of each page and the pages its
// sizes give.
class PrintedSheet : public SheetSuite {
protected:
  static inline std::unique_ptr<TOrviGridPrinter> Sheet;
  static inline std::string SheetPdf;
  static inline std::vector<std::string> PageTexts; // squeezed, from page 1
  static inline std::vector<TPageCut> Cuts;
  static inline std::vector<std::string> PrintDates; // just before and just after

  static void SetUpTestSuite() {
    try {
      MakeSheet("sheet");
      SheetPdf = (Folder / "sheet.pdf").string();
      Sheet = std::make_unique<TOrviGridPrinter>();
      SetUpPrinter(*Sheet, *Grid);
      UsePdfPrinter(SheetPdf);
      PrintDates.push_back(ShortDateNow());
      Sheet->PrintAll();
      PrintDates.push_back(ShortDateNow());
      SetPrinter(nullptr);
      const TQdPageLayout* Layout = Sheet->GetReport()->GetPageLayout();
      Cuts =
          ExpectedPages(SheetRows, Layout->GetClientHeight(), Layout->GetClientWidth() / ColWidth);
      const int Pages = PdfInfo(SheetPdf).Pages;
      for (int I = 1; I <= Pages; ++I) PageTexts.push_back(Squeezed(PdfText(SheetPdf, I)));
    } catch (const std::exception& E) {
      SuiteError = E.what();
    }
  }
  static void TearDownTestSuite() {
    Sheet.reset();
    DropSheet();
  }
};

TEST_F(PrintedSheet, TheFileHasThePagesTheGridPrinterCountsUnderTheDocumentsName) {
  TPdfInfo Info = PdfInfo(SheetPdf);
  EXPECT_EQ(Info.Pages, static_cast<int>(Cuts.size()));
  EXPECT_EQ(Info.Pages, Sheet->GetPageCount());
  EXPECT_EQ(Info.Title, DocumentName);
  EXPECT_NEAR(Info.Width, 595.28, 0.5); // A4
  EXPECT_NEAR(Info.Height, 841.89, 0.5);
}

TEST_F(PrintedSheet, EveryPageShowsItsTitleRowItsFirstAndLastCellsAndItsNumber) {
  ASSERT_EQ(PageTexts.size(), Cuts.size());
  const std::string Pages = std::to_string(Cuts.size());
  for (size_t I = 0; I < Cuts.size(); ++I) {
    const TPageCut& C = Cuts[I];
    const std::string& Text = PageTexts[I];
    SCOPED_TRACE(testing::Message() << "page " << I + 1 << ": columns " << C.FirstCol << ".."
                                    << C.LastCol << ", rows " << C.TopRow << ".." << C.BottomRow);
    EXPECT_TRUE(Has(Text, ReportTitle));
    EXPECT_TRUE(Has(Text, "第" + std::to_string(I + 1) + "页共" + Pages + "页")) << Text;
    EXPECT_TRUE(Has(Text, "打印日期" + Squeezed(PrintDates[0])) ||
                Has(Text, "打印日期" + Squeezed(PrintDates[1])));
    EXPECT_TRUE(Has(Text, TitleText(C.FirstCol)));
    EXPECT_TRUE(Has(Text, TitleText(C.LastCol)));
    EXPECT_TRUE(Has(Text, CellText(C.FirstCol, C.TopRow))) << Text;
    EXPECT_TRUE(Has(Text, CellText(C.LastCol, C.BottomRow))) << Text;
    // Nothing of the next band or of the next slice.
    if (C.BottomRow < SheetRows) {
      EXPECT_FALSE(Has(Text, CellText(C.FirstCol, C.BottomRow + 1)));
    }
    if (C.LastCol < SheetCols) {
      EXPECT_FALSE(Has(Text, TitleText(C.LastCol + 1)));
    }
    if (C.FirstCol > 1) {
      EXPECT_FALSE(Has(Text, TitleText(C.FirstCol - 1)));
    }
  }
}

// Pages picked by hand: bands of 45 body rows under the title row (rows 2..46, 47..91),
// then a band cut short by the break before row 100; slices of five columns.
TEST_F(PrintedSheet, CellsOfTheirOwnLookPrintAsTheyShould) {
  struct Case {
    const char* What;
    size_t Page;
    std::vector<std::string> Present, Absent;
  } Cases[] = {
      {"a cell that is not printed", 1, {CellText(2, 10), CellText(4, 10)}, {NotPrinted}},
      {"a merged range within a page", 1, {CellText(2, 5), CellText(5, 5), CellText(1, 6)}, {}},
      {"a merged range across two slices, on the first", 1, {AcrossSlices}, {}},
      {"a merged range across two slices, on the second", 2, {AcrossSlices, CellText(7, 20)}, {}},
      {"a merged range across two bands, on the first", 1, {CellText(AcrossBandsCol, 46)}, {}},
      {"a merged range across two bands, on the second",
       4,
       {CellText(AcrossBandsCol, 46), CellText(1, 47), CellText(3, 47)},
       {}},
      {"the band before a page break", 7, {CellText(1, 92), CellText(5, 99)}, {CellText(1, 100)}},
      {"the band after it", 10, {CellText(1, 100), CellText(5, 144)}, {CellText(1, 99)}},
      {"the last page", 72, {CellText(11, 962), CellText(15, 1000)}, {CellText(10, 1000)}},
  };
  ASSERT_EQ(PageTexts.size(), 72u);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.What << ", page " << C.Page);
    const std::string& Text = PageTexts[C.Page - 1];
    for (const std::string& T : C.Present) EXPECT_TRUE(Has(Text, T)) << "lacks " << T;
    for (const std::string& T : C.Absent) EXPECT_FALSE(Has(Text, T)) << "has " << T;
  }
}

// ---- pixels

// The edges of a page's columns and rows at the report's current resolution, as the page
// lies: centred across the client area, from its top.
void PageEdges(const TQdPrintReport& Report, int32_t PageIndex, std::vector<int32_t>& X,
               std::vector<int32_t>& Y) {
  const TQdPageLayout* Layout = Report.GetPageLayout();
  const TRect CR = Layout->GetClientRect();
  const TQdPrintPage* Page = Report.GetPage(PageIndex);
  X = {CR.Left + (Layout->GetClientWidth() - Page->Cols().SumAll()) / 2};
  for (int32_t I = 0; I < Page->Cols().Count(); ++I)
    X.push_back(X.back() + Page->Cols().GetItem(I));
  Y = {CR.Top};
  for (int32_t I = 0; I < Page->Rows().Count(); ++I)
    Y.push_back(Y.back() + Page->Rows().GetItem(I));
}

bool IsRed(QRgb C) { return qRed(C) > 200 && qGreen(C) < 90 && qBlue(C) < 90; }
bool IsBlue(QRgb C) { return qBlue(C) > 200 && qRed(C) < 90 && qGreen(C) < 90; }
bool IsYellow(QRgb C) { return qRed(C) > 230 && qGreen(C) > 230 && qBlue(C) < 60; }
bool IsWhite(QRgb C) { return qGray(C) > 245; }
bool IsInk(QRgb C) { return qGray(C) < 160; }

// Whether a pixel within Reach of (X, Y) across a line (vertical when Vertical) is of
// the kind Is says.
bool AnyAcross(const QImage& Image, int X, int Y, bool Vertical, int Reach, bool (*Is)(QRgb)) {
  for (int D = -Reach; D <= Reach; ++D)
    if (Is(Vertical ? Image.pixel(X + D, Y) : Image.pixel(X, Y + D))) return true;
  return false;
}

// Page 1 seen at 300 dpi: the red frame on the grid part's edges, the yellow cell, and
// the merged range's thick blue border round it with no grid line inside.
TEST_F(PrintedSheet, TheFrameAFillAndAMergedBorderLieWhereTheReportPutsThem) {
  TQdPrintReport& Report = *Sheet->GetReport();
  const TSize Saved = Report.GetPixelsPerInch();
  const int32_t Ppi = TPrinter().GetPixelsPerInchX();
  Report.SetPixelsPerInch({Ppi, Ppi});
  std::vector<int32_t> X, Y;
  PageEdges(Report, 0, X, Y);
  Report.SetPixelsPerInch(Saved);
  const int Dpi = 300;
  for (int32_t& V : X) V = V * Dpi / Ppi;
  for (int32_t& V : Y) V = V * Dpi / Ppi;
  ASSERT_EQ(X.size(), 6u);  // five columns
  ASSERT_EQ(Y.size(), 47u); // the title row and 45 body rows
  const QImage Page = PdfPage(SheetPdf, 1, Dpi);
  ASSERT_FALSE(Page.isNull());
  const int Reach = 3, Away = 12;
  const int MidX = (X.front() + X.back()) / 2, MidY = (Y.front() + Y.back()) / 2;

  // The frame, with the margins white beyond it.
  EXPECT_TRUE(AnyAcross(Page, X.front(), MidY, true, Reach, IsRed));
  EXPECT_TRUE(AnyAcross(Page, X.back(), MidY, true, Reach, IsRed));
  EXPECT_TRUE(AnyAcross(Page, MidX, Y.front(), false, Reach, IsRed));
  EXPECT_TRUE(AnyAcross(Page, MidX, Y.back(), false, Reach, IsRed));
  EXPECT_TRUE(IsWhite(Page.pixel(X.front() - Away, MidY)));
  EXPECT_TRUE(IsWhite(Page.pixel(X.back() + Away, MidY)));
  EXPECT_TRUE(IsWhite(Page.pixel(MidX, Y.front() - Away)));
  EXPECT_TRUE(IsWhite(Page.pixel(MidX, Y.back() + Away)));

  // The yellow cell (page column 0, page row 2) right of its text; its neighbour is not.
  const int FillX = X[1] - (X[1] - X[0]) / 8, FillY = (Y[2] + Y[3]) / 2;
  EXPECT_TRUE(IsYellow(Page.pixel(FillX, FillY))) << Page.pixel(FillX, FillY);
  EXPECT_TRUE(IsWhite(Page.pixel(X[2] - (X[2] - X[1]) / 8, FillY)));

  // The merged range: page columns 1..3, page rows 4..5.
  const int MergeMidY = Y[5], MergeMidX = (X[2] + X[3]) / 2;
  EXPECT_TRUE(AnyAcross(Page, X[1], MergeMidY, true, 2 * Reach, IsBlue));
  EXPECT_TRUE(AnyAcross(Page, X[4], MergeMidY, true, 2 * Reach, IsBlue));
  EXPECT_TRUE(AnyAcross(Page, MergeMidX, Y[4], false, 2 * Reach, IsBlue));
  EXPECT_TRUE(AnyAcross(Page, MergeMidX, Y[6], false, 2 * Reach, IsBlue));
  // Inside it no grid line, where the rows below have theirs.
  const int Row5 = (Y[4] + Y[5]) / 2, Row6 = (Y[5] + Y[6]) / 2, Row8 = (Y[7] + Y[8]) / 2;
  EXPECT_FALSE(AnyAcross(Page, X[3], Row5, true, Reach, IsInk));
  EXPECT_FALSE(AnyAcross(Page, X[3], Row6, true, Reach, IsInk));
  EXPECT_FALSE(AnyAcross(Page, MergeMidX, Y[5], false, Reach, IsInk));
  EXPECT_TRUE(AnyAcross(Page, X[3], Row8, true, Reach, IsInk));
  EXPECT_TRUE(AnyAcross(Page, MergeMidX, Y[8], false, Reach, IsInk));
}

// ---- other page set-ups, on the first 60 rows

// The first 60 rows of the sheet, printed by a grid printer of the test's own.
class PrintedPart : public SheetSuite {
protected:
  TOrviGridPrinter P;
  std::string File;
  static constexpr int32_t LastRow = 60;

  static void SetUpTestSuite() {
    try {
      MakeSheet("part");
    } catch (const std::exception& E) {
      SuiteError = E.what();
    }
  }
  static void TearDownTestSuite() { DropSheet(); }

  static void SetUpPart(TOrviGridPrinter& Part) {
    SetUpPrinter(Part, *Grid);
    Part.GetPrintBounds()->SetRowCount(LastRow);
  }

  void SetUp() override {
    SheetSuite::SetUp();
    SetUpPart(P);
    File = (Folder /
            (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf"))
               .string();
    UsePdfPrinter(File);
  }
  void TearDown() override {
    SheetSuite::TearDown();
    fs::remove(File);
  }
};

// Client areas at 96 dpi less the half-inch margins: A4 698 x 930, Letter 720 x 864,
// 20 x 25 cm 660 x 753, A4 across 1027 x 602; an automatic height takes the 60 rows.
TEST_F(PrintedPart, ThePaperSizeAndOrientationShapeThePages) {
  struct Case {
    const char* What;
    int32_t Paper;
    double WidthCm, HeightCm;
    TPrinterOrientation Orientation;
    bool AutoHeight;
    double WidthPt, HeightPt;
    int32_t LastCol, LastBodyRow; // of page 1
    int Pages;
  } Cases[] = {
      {"A4", DMPAPER_A4, 0, 0, poPortrait, false, 595.28, 841.89, 5, 46, 6},
      {"Letter", DMPAPER_LETTER, 0, 0, poPortrait, false, 612, 792, 6, 43, 6},
      {"a paper of its own", DMPAPER_USER, 20, 25, poPortrait, false, 566.93, 708.66, 5, 37, 6},
      {"A4 across", DMPAPER_A4, 0, 0, poLandscape, false, 841.89, 595.28, 8, 30, 6},
      {"as high as the rows", DMPAPER_A4, 0, 0, poPortrait, true, 595.28, 1044, 5, 60, 3},
      {"a paper of its own, across", DMPAPER_USER, 25, 20, poLandscape, false, 708.66, 566.93, 7,
       28, 9},
      {"as high as the rows, across", DMPAPER_A4, 0, 0, poLandscape, true, 841.89, 1044, 8, 60, 2},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TOrviGridPrinter P;
    SetUpPart(P);
    P.SetOrientation(C.Orientation);
    P.SetPaperSize(C.Paper);
    if (C.Paper == DMPAPER_USER) {
      P.SetPaperWidth(C.WidthCm);
      P.SetPaperHeight(C.HeightCm);
    }
    P.SetAutoPageHeight(C.AutoHeight);
    P.PrintAll();
    TPdfInfo Info = PdfInfo(File);
    EXPECT_EQ(Info.Pages, C.Pages);
    EXPECT_EQ(Info.Pages, P.GetPageCount());
    EXPECT_EQ(Info.Title, DocumentName);
    EXPECT_NEAR(Info.Width, C.WidthPt, 0.5);
    EXPECT_NEAR(Info.Height, C.HeightPt, 0.5);
    const std::string First = Squeezed(PdfText(File, 1));
    EXPECT_TRUE(Has(First, TitleText(C.LastCol)));
    EXPECT_TRUE(Has(First, CellText(C.LastCol, C.LastBodyRow))) << First;
    EXPECT_FALSE(Has(First, CellText(C.LastCol + 1, 2)));
    EXPECT_FALSE(Has(First, CellText(1, C.LastBodyRow + 1)));
    EXPECT_TRUE(Has(First, "第1页共" + std::to_string(C.Pages) + "页"));
  }
}

// Every column of a band on one page; the bands are those of the sheet's rows.
TEST_F(PrintedPart, FitToWidthPutsEveryColumnOfABandOnOnePage) {
  P.GetPrintBounds()->SetRowCount(100);
  P.SetFitGridToPageWidth(true);
  P.PrintAll();
  const std::vector<TPageCut> Cuts =
      ExpectedPages(100, P.GetReport()->GetPageLayout()->GetClientHeight(), 0);
  ASSERT_EQ(Cuts.size(), 4u); // 2..46, 47..91, 92..99, 100
  ASSERT_EQ(PdfInfo(File).Pages, 4);
  for (size_t I = 0; I < Cuts.size(); ++I) {
    SCOPED_TRACE(I + 1);
    const std::string Text = Squeezed(PdfText(File, static_cast<int>(I) + 1));
    for (int32_t Col : {1, 8, 15}) {
      EXPECT_TRUE(Has(Text, TitleText(Col))) << Text;
      EXPECT_TRUE(Has(Text, CellText(Col, Cuts[I].TopRow))) << Text;
      EXPECT_TRUE(Has(Text, CellText(Col, Cuts[I].BottomRow))) << Text;
    }
  }
  // Fitted no more, the columns take their own widths again.
  P.SetFitGridToPageWidth(false);
  P.PrintAll();
  EXPECT_EQ(PdfInfo(File).Pages, 12);
  const std::string First = Squeezed(PdfText(File, 1));
  EXPECT_TRUE(Has(First, CellText(5, 46)));
  EXPECT_FALSE(Has(First, CellText(6, 2)));
}

// A PDF holds each page once: the grid printer's renderer repeats them, whole runs when
// collated; the feet still count the report's six pages.
TEST_F(PrintedPart, CopiesAndCollationOrderThePages) {
  struct Case {
    int32_t From, To, Copies;
    bool Collate;
    std::vector<int> Pages;
  } Cases[] = {
      {0, 2, 2, true, {1, 2, 3, 1, 2, 3}},
      {0, 2, 2, false, {1, 1, 2, 2, 3, 3}},
      {4, 5, 3, true, {5, 6, 5, 6, 5, 6}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.From << ".." << C.To << " x" << C.Copies << (C.Collate ? " collated" : ""));
    P.GetPrinter()->SetCopies(C.Copies);
    P.GetPrinter()->SetCollate(C.Collate);
    P.Print(C.From, C.To);
    EXPECT_EQ(FootPageNumbers(File), C.Pages);
    EXPECT_TRUE(Has(Squeezed(PdfText(File, 1)), "共6页"));
  }
}

// The print dialog's copies and collation reach the pages printed.
TEST_F(PrintedPart, ThePrintDialogsCopiesAndCollationOrderThePages) {
  struct Case {
    bool Collate;
    std::vector<int> Pages;
  } Cases[] = {{true, {2, 3, 2, 3}}, {false, {2, 2, 3, 3}}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Collate ? "collated" : "not collated");
    bool Shown = false;
    WhenShown([&](QDialog& D) {
      Shown = true;
      Child<QSpinBox>(D, "copies").setValue(2);
      Child<QCheckBox>(D, "collate").setChecked(C.Collate);
      Child<QRadioButton>(D, "printRange").setChecked(true);
      Child<QSpinBox>(D, "from").setValue(2);
      Child<QSpinBox>(D, "to").setValue(3);
      return true;
    });
    P.PrintWithDialog();
    ASSERT_TRUE(Shown);
    EXPECT_EQ(P.GetPrinter()->GetCopies(), 2);
    EXPECT_EQ(P.GetPrinter()->GetCollate(), C.Collate);
    EXPECT_EQ(FootPageNumbers(File), C.Pages);
  }
}

// In monochrome the yellow cell prints grey; in colour, yellow.
TEST_F(PrintedPart, AMonochromeSheetPrintsItsFillsInGrey) {
  const int Dpi = 100;
  for (bool Mono : {true, false, true}) {
    SCOPED_TRACE(Mono ? "monochrome" : "colour");
    P.SetMonochrome(Mono);
    P.PrintAll();
    TQdPrintReport& Report = *P.GetReport();
    const TSize Saved = Report.GetPixelsPerInch();
    const int32_t Ppi = Printer()->GetPixelsPerInchX();
    Report.SetPixelsPerInch({Ppi, Ppi});
    std::vector<int32_t> X, Y;
    PageEdges(Report, 0, X, Y);
    Report.SetPixelsPerInch(Saved);
    const int FillX = (X[1] - (X[1] - X[0]) / 8) * Dpi / Ppi, FillY = (Y[2] + Y[3]) / 2 * Dpi / Ppi;
    const QRgb C = PdfPage(File, 1, Dpi).pixel(FillX, FillY);
    if (Mono) {
      EXPECT_TRUE(qRed(C) == qGreen(C) && qGreen(C) == qBlue(C)) << std::hex << C;
      EXPECT_FALSE(IsWhite(C)) << std::hex << C;
    } else {
      EXPECT_TRUE(IsYellow(C)) << std::hex << C;
    }
  }
}

// ---- bad output

// A job that cannot write its file raises, leaves no file and nothing else in the
// folder, keeps what was there and puts the report's resolution back.
TEST_F(PrintedPart, AnUnwritableFileRaisesAndLeavesNothing) {
  const fs::path Bad = Folder / "bad";
  fs::create_directories(Bad / "a folder");
  const std::string Old = "an earlier report";
  {
    std::FILE* F = std::fopen((Bad / "read-only.pdf").c_str(), "w");
    ASSERT_NE(F, nullptr);
    std::fputs(Old.c_str(), F);
    std::fclose(F);
  }
  fs::permissions(Bad / "read-only.pdf", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    const char* What;
    fs::path Target;
  } Cases[] = {
      {"in a folder that is not there", Bad / "missing" / "sheet.pdf"},
      {"where a folder is", Bad / "a folder"},
      {"over a read-only file", Bad / "read-only.pdf"},
  };
  P.CheckBuildReport();
  const TSize Before = P.GetReport()->GetPixelsPerInch();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Printer()->SetOutputFileName(C.Target.string());
    EXPECT_THROW(P.PrintAll(), Exception);
    EXPECT_FALSE(Printer()->GetPrinting());
    EXPECT_EQ(P.GetReport()->GetPixelsPerInch(), Before);
    std::vector<std::string> Left;
    for (const auto& Entry : fs::recursive_directory_iterator(Bad))
      Left.push_back(Entry.path().lexically_relative(Bad).string());
    std::sort(Left.begin(), Left.end());
    EXPECT_EQ(Left, (std::vector<std::string>{"a folder", "read-only.pdf"}));
  }
  EXPECT_EQ(ReadWholeFile((Bad / "read-only.pdf").string()), Old);
  // The printer is free for the next job.
  Printer()->SetOutputFileName(File);
  P.PrintAll();
  EXPECT_EQ(PdfInfo(File).Pages, 6);
  fs::permissions(Bad / "read-only.pdf", fs::perms::owner_all);
  fs::remove_all(Bad);
}

// The file's folder vanishes while the last page prints, at the printer's resolution:
// the job cannot finish, raises, leaves no file and the report is at its own resolution
// again.
TEST_F(PrintedPart, AJobThatCannotFinishRaisesAndPutsTheResolutionBack) {
  const fs::path Gone = Folder / "gone";
  fs::create_directories(Gone);
  Printer()->SetOutputFileName((Gone / "sheet.pdf").string());
  P.CheckBuildReport();
  const TSize Before = P.GetReport()->GetPixelsPerInch();
  const int32_t PrinterPpi = Printer()->GetPixelsPerInchX();
  ASSERT_NE(Before.cx, PrinterPpi);
  std::vector<int32_t> Printed;
  P.OnEndPage = [&](TObject*, TQdPrintReport* Report, int32_t Page) {
    EXPECT_EQ(Report->GetPixelsPerInchX(), PrinterPpi);
    Printed.push_back(Page);
    if (Page == 5) fs::remove_all(Gone);
  };
  EXPECT_THROW(P.PrintAll(), Exception);
  EXPECT_EQ(Printed, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_EQ(P.GetReport()->GetPixelsPerInch(), Before);
  EXPECT_FALSE(fs::exists(Gone));
}

} // namespace
