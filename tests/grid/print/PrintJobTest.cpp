// Print jobs of the page renderer on the PDF printer, read back with poppler-utils: the
// pages in order with their copies, the job's name, the report's resolution during and
// after the job, aborted and failed jobs, and the paper of the report's size.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/printing/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {
// A grid of 12 rows and 3 columns whose cells say where they are ("c1r4"), and a report
// of four pages of three rows each, with a running foot that numbers them.
class PrintJob : public TTempFolderTest {
protected:
  TOrviGrid Grid;
  TQdPrintReport Report;
  TQdPrnPrinter Renderer;
  std::string File;
  std::unique_ptr<TPrinter> Previous;

  void SetUp() override {
    SetScreenPixelsPerInch(96);
    Previous = SetPrinter(std::make_unique<TPrinter>());
    Printer()->SelectPdfPrinter();
    File = Path("job.pdf");
    Printer()->SetOutputFileName(File);

    Grid.SetColCount(4);
    Grid.SetRowCount(13);
    for (int32_t R = 1; R <= 12; ++R)
      for (int32_t C = 1; C <= 3; ++C)
        Grid.GetCells(C, R)->SetText("c" + std::to_string(C) + "r" + std::to_string(R));
    Report.SetPixelsPerInch({96, 96});
    for (int32_t C = 0; C < 4; ++C) Report.ColWidths().SetItem(C, Grid.GetColWidths(C));
    for (int32_t R = 0; R < 13; ++R) Report.RowHeights().SetItem(R, Grid.GetRowHeights(R));
    for (int32_t P = 0; P < 4; ++P) Report.NewPage()->AddRange(0, 0, 3, 3, 1, 1 + 3 * P);
    Report.SetDocumentName("月报 2027");
    TQdPageColontitle* Foot = Report.GetPageFooter()->Add();
    Foot->SetCaption("第 &[Page] 页 共 &[Pages] 页");
    Renderer.SetReport(&Report);
    Renderer.SetWindowHandle(&Grid);
  }
  void TearDown() override { SetPrinter(std::move(Previous)); }
};

TEST_F(PrintJob, PrintAllPrintsEveryPageUnderTheDocumentsName) {
  std::vector<std::string> Log;
  Renderer.OnBeginPage = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &Renderer);
    // The page is drawn at the printer's resolution.
    EXPECT_EQ(Report.GetPixelsPerInchX(), Printer()->GetPixelsPerInchX());
    EXPECT_EQ(Report.GetPixelsPerInchY(), Printer()->GetPixelsPerInchY());
    Log.push_back("begin " + std::to_string(Renderer.GetPageIndex()));
  };
  Report.OnPrintBeginPage = [&](TQdPrintReport* R, int32_t Page) {
    EXPECT_EQ(R, &Report);
    Log.push_back("report begin " + std::to_string(Page));
  };
  Renderer.OnEndPage = [&](TObject*) {
    Log.push_back("end " + std::to_string(Renderer.GetPageIndex()));
  };
  Report.OnPrintEndPage = [&](TQdPrintReport*, int32_t Page) {
    Log.push_back("report end " + std::to_string(Page));
  };
  Renderer.PrintAll();

  EXPECT_EQ(Report.GetPixelsPerInch(), TSize(96, 96));
  EXPECT_EQ(Log.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(Log.begin(), Log.begin() + 4),
            (std::vector<std::string>{"begin 0", "report begin 0", "end 0", "report end 0"}));
  EXPECT_EQ(Log.back(), "report end 3");
  TPdfInfo Info = PdfInfo(File);
  EXPECT_EQ(Info.Pages, 4);
  EXPECT_EQ(Info.Title, "月报 2027");
  EXPECT_NEAR(Info.Width, 595.28, 0.5); // A4
  EXPECT_NEAR(Info.Height, 841.89, 0.5);
  for (int Page = 1; Page <= 4; ++Page) {
    SCOPED_TRACE(Page);
    std::string Text = Squeezed(PdfText(File, Page));
    EXPECT_NE(Text.find("第" + std::to_string(Page) + "页共4页"), std::string::npos) << Text;
    // The page's first and last cells, and nothing of the next page.
    int32_t First = 1 + 3 * (Page - 1);
    EXPECT_NE(Text.find("c1r" + std::to_string(First)), std::string::npos) << Text;
    EXPECT_NE(Text.find("c3r" + std::to_string(First + 2)), std::string::npos) << Text;
    EXPECT_EQ(Text.find("c1r" + std::to_string(First + 3)), std::string::npos) << Text;
  }

  // The frame's left edge on paper, where the report puts the grid at the printer's
  // resolution, seen at 100 dpi.
  const int32_t PrinterPpi = Printer()->GetPixelsPerInchX();
  Report.SetPixelsPerInch({PrinterPpi, PrinterPpi});
  const TQdPrintPage* Page = Report.GetPage(0);
  const TRect CR = Report.GetPageLayout()->GetClientRect();
  const int32_t Left = CR.Left + Page->GetGridOffsetX();
  const int32_t MidY = CR.Top + Page->Rows().SumAll() / 2;
  const int Dpi = 100;
  QImage Paper = PdfPage(File, 1, Dpi);
  const int X = Left * Dpi / PrinterPpi, Y = MidY * Dpi / PrinterPpi;
  EXPECT_LT(qGray(Paper.pixel(X, Y)), 128) << X << ", " << Y;
  EXPECT_GT(qGray(Paper.pixel(X - 3, Y)), 250);
}

// A PDF file cannot make copies: the loop repeats the pages, whole runs when collated.
TEST_F(PrintJob, CopiesAreRepeatedByTheLoopCollatedOrNot) {
  ASSERT_FALSE(Printer()->GetDeviceCopies());
  struct Case {
    int32_t From, To, Copies;
    bool Collate;
    std::vector<int> Pages;
  } Cases[] =
      {
          {0, 1, 2, true, {1, 2, 1, 2}},   {0, 1, 2, false, {1, 1, 2, 2}},
          {1, 3, 1, true, {2, 3, 4}},      {2, 2, 3, false, {3, 3, 3}},
          {-5, 9, 1, false, {1, 2, 3, 4}}, // clamped to the report's pages
          {3, 3, 0, false, {4}},           // at least one copy
      };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.From << ".." << C.To << " x" << C.Copies << " collate " << C.Collate);
    Renderer.SetCopies(C.Copies);
    Renderer.SetCollate(C.Collate);
    Renderer.InitMacroValues();
    Renderer.Print(C.From, C.To);
    EXPECT_EQ(FootPageNumbers(File), C.Pages);
    // The printer's own settings are left as they were.
    EXPECT_EQ(Printer()->GetCopies(), 1);
    EXPECT_FALSE(Printer()->GetCollate());
  }
  fs::remove(File);
  Renderer.Print(3, 2);
  Renderer.SetReport(nullptr);
  Renderer.Print(0, 3);
  EXPECT_FALSE(fs::exists(File)) << "nothing to print starts no job";
}

TEST_F(PrintJob, AnAbortedJobStopsAndLeavesNoFile) {
  std::vector<int32_t> Begun;
  Renderer.OnBeginPage = [&](TObject*) { Begun.push_back(Renderer.GetPageIndex()); };
  Renderer.OnEndPage = [&](TObject*) {
    if (Renderer.GetPageIndex() == 1) Renderer.Abort();
  };
  Renderer.PrintAll();
  EXPECT_TRUE(Renderer.GetAborted());
  EXPECT_EQ(Begun, (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_FALSE(fs::exists(File));
  EXPECT_TRUE(fs::is_empty(Dir));
  EXPECT_EQ(Report.GetPixelsPerInch(), TSize(96, 96));

  // The next job runs whole.
  Renderer.OnEndPage = nullptr;
  Renderer.PrintAll();
  EXPECT_FALSE(Renderer.GetAborted());
  EXPECT_EQ(PdfInfo(File).Pages, 4);
}

// A job that fails, in the printer or in a handler, leaves no file, puts the report's
// resolution back and passes the error on.
TEST_F(PrintJob, AFailedJobLeavesNoFileAndRestoresTheResolution) {
  Report.SetPixelsPerInch({120, 144});
  Printer()->SetOutputFileName((Dir / "missing" / "job.pdf").string());
  EXPECT_THROW(Renderer.PrintAll(), Exception);
  EXPECT_EQ(Report.GetPixelsPerInch(), TSize(120, 144));
  EXPECT_FALSE(Printer()->GetPrinting());

  Printer()->SetOutputFileName(File);
  Renderer.OnEndPage = [&](TObject*) {
    if (Renderer.GetPageIndex() == 2) throw std::runtime_error("out of paper");
  };
  EXPECT_THROW(Renderer.PrintAll(), std::runtime_error);
  EXPECT_EQ(Report.GetPixelsPerInch(), TSize(120, 144));
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_TRUE(fs::is_empty(Dir));

  // A printer busy with another job is refused before anything changes.
  Renderer.OnEndPage = nullptr;
  Printer()->SetTitle("other job");
  Printer()->BeginDoc();
  EXPECT_THROW(Renderer.PrintAll(), EPrinter);
  EXPECT_TRUE(Printer()->GetPrinting());
  EXPECT_EQ(Printer()->GetTitle(), "other job");
  EXPECT_EQ(Report.GetPixelsPerInch(), TSize(120, 144));
  Printer()->Abort();
}

// The printer's paper becomes the report's page, by size: no form is registered, the
// name only says the size.
TEST_F(PrintJob, ThePrinterTakesTheReportsPageSize) {
  TQdPageLayout* Layout = Report.GetPageLayout();
  Layout->SetLogicPageWidth(100 / 25.4);
  Layout->SetLogicPageHeight(150 / 25.4);
  Report.SetMonochrome(true);
  EXPECT_EQ(Renderer.SetPrinterPageSize(), "OrviPaper 100 x 150 mm");
  TPrinter* P = Printer();
  EXPECT_EQ(P->GetPaperSize(), DMPAPER_USER);
  EXPECT_NEAR(P->GetPaperWidthMM(), 100, 0.01);
  EXPECT_NEAR(P->GetPaperHeightMM(), 150, 0.01);
  EXPECT_EQ(P->GetOrientation(), poPortrait);
  EXPECT_TRUE(P->GetMonochrome());
  Renderer.DeleteCustomPaperForm("OrviPaper 100 x 150 mm"); // nothing was registered
  EXPECT_EQ(P->GetPaperSize(), DMPAPER_USER);

  // A landscape page is the portrait sheet turned.
  Layout->SetOrientation(poLandscape);
  Report.SetMonochrome(false);
  EXPECT_EQ(Renderer.SetPrinterPageSize(), "OrviPaper 150 x 100 mm");
  EXPECT_NEAR(P->GetPaperWidthMM(), 100, 0.01);
  EXPECT_NEAR(P->GetPaperHeightMM(), 150, 0.01);
  EXPECT_EQ(P->GetOrientation(), poLandscape);
  EXPECT_GT(P->GetPhysicalWidth(), P->GetPhysicalHeight());
  EXPECT_FALSE(P->GetMonochrome());
  Renderer.PrintAll();
  TPdfInfo Info = PdfInfo(File);
  EXPECT_NEAR(Info.Width, 150 / 25.4 * 72, 0.5);
  EXPECT_NEAR(Info.Height, 100 / 25.4 * 72, 0.5);
}

} // namespace
