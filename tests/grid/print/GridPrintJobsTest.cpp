// The grid printer's jobs on the PDF printer, read back with poppler-utils: which pages
// are built and printed, and what the print dialog makes of them.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/printing/Printers.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

// Ten columns of 70 pixels and a hundred rows of 20, each cell saying "c<col>r<row>.", on a
// page whose client area takes four columns and fifty rows: six pages, across then down.
class GridPrintJobs : public TTempFolderTest {
protected:
  TOrviGrid Grid;
  TOrviGridPrinter P;
  std::string File;
  std::unique_ptr<TPdfPrinterScope> Pdf;

  void SetUp() override {
    File = Path("grid.pdf");
    Pdf = std::make_unique<TPdfPrinterScope>(File);
    Grid.SetColCount(11);
    Grid.SetRowCount(101);
    Grid.SetDefaultColWidth(70);
    Grid.SetDefaultRowHeight(20);
    for (int32_t R = 1; R <= 100; ++R)
      for (int32_t C = 1; C <= 10; ++C) Grid.SetTexts(C, R, Cell(C, R));
    P.SetGrid(&Grid);
    P.SetPaperSize(256);
    P.SetPaperWidth(10.16);
    P.SetPaperHeight(31.75);
    P.SetDocumentName("Stock list");
  }
  void TearDown() override { Pdf.reset(); }

  static std::string Cell(int32_t C, int32_t R) {
    return "c" + std::to_string(C) + "r" + std::to_string(R) + ".";
  }
  std::string PageText(int Page) { return Squeezed(PdfText(File, Page)); }
};

TEST_F(GridPrintJobs, PrintAllPrintsEveryPageBuiltAfresh) {
  P.BuildReport();
  P.GetPrintBounds()->SetRowCount(50); // the job builds again: three pages
  P.PrintAll();
  TPdfInfo Info = PdfInfo(File);
  EXPECT_EQ(Info.Pages, 3);
  EXPECT_EQ(Info.Pages, P.GetPageCount());
  EXPECT_EQ(Info.Title, "Stock list");
  EXPECT_NEAR(Info.Width, 4 * 72, 1);
  EXPECT_NEAR(Info.Height, 12.5 * 72, 1);
  struct Case {
    int Page;
    std::string First, Last;
  } Cases[] = {
      {1, Cell(1, 1), Cell(4, 50)}, {2, Cell(5, 1), Cell(8, 50)}, {3, Cell(9, 1), Cell(10, 50)}};
  for (const Case& C : Cases) {
    std::string Text = PageText(C.Page);
    EXPECT_NE(Text.find(C.First), std::string::npos) << C.Page << ": " << Text;
    EXPECT_NE(Text.find(C.Last), std::string::npos) << C.Page << ": " << Text;
    EXPECT_EQ(Text.find(Cell(1, 51)), std::string::npos) << C.Page;
  }
}

TEST_F(GridPrintJobs, PrintReusesThePagesBuiltAndCountsThemFromZero) {
  P.CheckBuildReport();
  ASSERT_EQ(P.GetReport()->Count(), 6);
  P.GetPrintBounds()->SetRowCount(10); // not looked at: the pages stand
  P.Print(4, 5);
  EXPECT_EQ(PdfInfo(File).Pages, 2);
  EXPECT_NE(PageText(1).find(Cell(5, 51)), std::string::npos);
  EXPECT_NE(PageText(2).find(Cell(10, 100)), std::string::npos);
  P.Print(2);
  EXPECT_EQ(PdfInfo(File).Pages, 1);
  EXPECT_NE(PageText(1).find(Cell(9, 50)), std::string::npos);
  // Without pages, Print builds them first.
  P.Clear();
  P.Print(0);
  EXPECT_EQ(P.GetReport()->Count(), 3);
  EXPECT_NE(PageText(1).find(Cell(4, 10)), std::string::npos);
  EXPECT_EQ(PageText(1).find(Cell(4, 11)), std::string::npos);
}

TEST_F(GridPrintJobs, ThePrintDialogOffersPagesFromOneAndPrintsTheRangeChosen) {
  int Min = 0, Max = 0, Copies = 0;
  WhenShown([&](QDialog& D) {
    auto& Print = dynamic_cast<QPrintDialog&>(D);
    Min = Print.minPage();
    Max = Print.maxPage();
    Copies = D.findChild<QSpinBox*>("copies")->value();
    D.findChild<QRadioButton*>("printRange")->setChecked(true);
    D.findChild<QSpinBox*>("from")->setValue(2);
    D.findChild<QSpinBox*>("to")->setValue(3);
    return true;
  });
  P.GetPrinter()->SetCopies(1);
  P.PrintWithDialog();
  EXPECT_EQ(Min, 1);
  EXPECT_EQ(Max, 6);
  EXPECT_EQ(Copies, 1);
  ASSERT_EQ(PdfInfo(File).Pages, 2);
  EXPECT_NE(PageText(1).find(Cell(5, 1)), std::string::npos);
  EXPECT_NE(PageText(2).find(Cell(9, 1)), std::string::npos);

  // Cancelled: no job.
  std::filesystem::remove(File);
  WhenShown([](QDialog&) { return false; });
  P.PrintWithDialog();
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(GridPrintJobs, NothingIsPrintedWhenThePaginationRaises) {
  P.GetMargins()->SetMargin(msTop, 40.0f);
  EXPECT_THROW(P.PrintAll(), Exception);
  EXPECT_FALSE(std::filesystem::exists(File));
  P.SetGrid(nullptr);
  EXPECT_THROW(P.Print(0, 1), Exception);
  EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(GridPrintJobs, TitleRowsAndColumnsPrintOnEveryPage) {
  P.GetPrintBounds()->SetTitleRows(1);
  P.GetPrintBounds()->SetTitleCols(1);
  P.PrintAll();
  // Slices of three body columns after the title column, bands of 49 body rows.
  ASSERT_EQ(PdfInfo(File).Pages, 9);
  struct Case {
    int Page;
    std::vector<std::string> Present, Absent;
  } Cases[] = {
      {1, {Cell(1, 1), Cell(2, 1), Cell(1, 50), Cell(4, 50)}, {Cell(5, 1), Cell(2, 51)}},
      {5, {Cell(1, 1), Cell(5, 1), Cell(1, 51), Cell(7, 99)}, {Cell(2, 1), Cell(5, 50)}},
      {9, {Cell(1, 1), Cell(8, 1), Cell(1, 100), Cell(10, 100)}, {Cell(7, 100), Cell(8, 99)}},
  };
  for (const Case& C : Cases) {
    std::string Text = PageText(C.Page);
    for (const std::string& T : C.Present)
      EXPECT_NE(Text.find(T), std::string::npos) << C.Page << " lacks " << T;
    for (const std::string& T : C.Absent)
      EXPECT_EQ(Text.find(T), std::string::npos) << C.Page << " has " << T;
  }
}

// The page runs on with empty rows where the grid has rows of its own after the range.
TEST_F(GridPrintJobs, AnExtendedPagePrintsNothingOfTheRowsAfterTheRange) {
  P.GetPrintBounds()->SetRowCount(10);
  P.SetExtendGridToPageHeidht(true);
  P.SetFitGridToPageWidth(true);
  P.PrintAll();
  ASSERT_EQ(PdfInfo(File).Pages, 1);
  std::string Text = PageText(1);
  EXPECT_NE(Text.find(Cell(10, 10)), std::string::npos) << Text;
  for (int32_t R = 11; R <= 100; ++R)
    EXPECT_EQ(Text.find("r" + std::to_string(R) + "."), std::string::npos) << R;
}

} // namespace
