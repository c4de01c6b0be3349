// The PDF printer, read back with poppler-utils. This binary sees no print queue (its
// CUPS server does not exist), so the PDF printer is the only printer.
#include "platform/printing/Printers.h"

#include "platform/graphics/Canvas.h"
#include "tests/platform/printing/PrintSample.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

class PdfPrinter : public TTempFolderTest {
protected:
  TPrinter P;
  void SetUp() override { P.SelectPdfPrinter(); }
  size_t EntriesIn(const fs::path& Folder) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
  }
};

int Pixels(double Mm, int Dpi) { return static_cast<int>(std::lround(Mm / 25.4 * Dpi)); }

} // namespace

TEST_F(PdfPrinter, IsListedLastAndCurrentWithoutQueues) {
  TPrinter Fresh;
  ASSERT_EQ(Fresh.GetPrinters(), std::vector<std::string>{TPrinter::PdfPrinterName});
  EXPECT_EQ(Fresh.GetPrinterIndex(), 0);
  EXPECT_TRUE(Fresh.IsPdfPrinter());
  EXPECT_FALSE(Fresh.GetDeviceCopies()); // the print loop repeats the pages
  EXPECT_EQ(Fresh.GetPaperSize(), DMPAPER_A4);
  EXPECT_EQ(Fresh.GetPixelsPerInchX(), TPrinter::DefaultPdfResolution);
  EXPECT_EQ(Fresh.GetPixelsPerInchY(), TPrinter::DefaultPdfResolution);
  EXPECT_THROW(Fresh.SetPrinterIndex(1), EPrinter);
  // The canvas measures at the printer's resolution before any job, and draws nothing.
  EXPECT_EQ(Fresh.GetCanvas()->GetPixelsPerInch(), TPrinter::DefaultPdfResolution);
  EXPECT_FALSE(Fresh.GetCanvas()->HandleAllocated());
  Fresh.SetResolution(300);
  EXPECT_EQ(Fresh.GetPixelsPerInchX(), 300);
  EXPECT_EQ(Fresh.GetCanvas()->GetPixelsPerInch(), 300);
}

// The sheet in device pixels, as the page layout reads it back.
TEST_F(PdfPrinter, PaperCodesGiveTheSameSheetEverywhere) {
  struct Case {
    int32_t Code;
    double WidthMm, HeightMm;
    TPrinterOrientation Orientation;
    int Dpi;
  };
  const Case Cases[] = {
      {DMPAPER_A4, 210, 297, poPortrait, 600},         {DMPAPER_A4, 210, 297, poLandscape, 600},
      {DMPAPER_LETTER, 215.9, 279.4, poPortrait, 300}, {11, 148, 210, poPortrait, 600}, // A5
      {DMPAPER_USER, 100, 150, poPortrait, 600},       {DMPAPER_USER, 100, 150, poLandscape, 1200},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::to_string(K.Code) + (K.Orientation == poLandscape ? " landscape" : ""));
    if (K.Code == DMPAPER_USER)
      P.SetCustomPaperSize(K.WidthMm, K.HeightMm);
    else
      P.SetPaperSize(K.Code);
    P.SetOrientation(K.Orientation);
    P.SetResolution(K.Dpi);
    EXPECT_EQ(P.GetPaperSize(), K.Code);
    EXPECT_NEAR(P.GetPaperWidthMM(), K.WidthMm, 0.5);
    EXPECT_NEAR(P.GetPaperHeightMM(), K.HeightMm, 0.5);
    int W = Pixels(K.WidthMm, K.Dpi), H = Pixels(K.HeightMm, K.Dpi);
    if (K.Orientation == poLandscape) std::swap(W, H);
    EXPECT_NEAR(P.GetPhysicalWidth(), W, 1);
    EXPECT_NEAR(P.GetPhysicalHeight(), H, 1);
  }
  // Codes outside the table, and sizes that are none, change nothing.
  for (int32_t Bad : {0, -1, 69, 255, 257}) EXPECT_THROW(P.SetPaperSize(Bad), EPrinter) << Bad;
  EXPECT_THROW(P.SetCustomPaperSize(0, 100), EPrinter);
  EXPECT_EQ(P.GetPaperSize(), DMPAPER_USER);
  EXPECT_NEAR(P.GetPaperWidthMM(), 100, 0.5);
}

// Pages, their size and orientation, the title, the text (Chinese included) and the
// pixels of a fill and a line, at places computed from the resolution.
TEST_F(PdfPrinter, PrintsPagesThatPopplerReadsBack) {
  struct Case {
    const char* Name;
    int32_t Code;
    TPrinterOrientation Orientation;
    double WidthPt, HeightPt;
  };
  const Case Cases[] = {
      {"a4", DMPAPER_A4, poPortrait, 595.28, 841.89},
      {"letter", DMPAPER_LETTER, poPortrait, 612, 792},
      {"custom", DMPAPER_USER, poPortrait, 283.46, 425.2}, // 100 × 150 mm
      {"landscape", DMPAPER_A4, poLandscape, 841.89, 595.28},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    std::string File = Path(std::string(K.Name) + ".pdf");
    if (K.Code == DMPAPER_USER)
      P.SetCustomPaperSize(100, 150);
    else
      P.SetPaperSize(K.Code);
    P.SetOrientation(K.Orientation);
    P.SetOutputFileName(File);
    P.SetTitle(std::string("报表 ") + K.Name);
    PrintSample(P, 3);
    EXPECT_FALSE(P.GetPrinting());
    TPdfInfo Info = PdfInfo(File);
    EXPECT_EQ(Info.Pages, 3);
    EXPECT_NEAR(Info.Width, K.WidthPt, 0.5);
    EXPECT_NEAR(Info.Height, K.HeightPt, 0.5);
    EXPECT_EQ(Info.Title, std::string("报表 ") + K.Name);
    for (const auto& Entry : fs::directory_iterator(Dir))
      EXPECT_EQ(Entry.path().extension(), ".pdf") << "left behind: " << Entry.path();
  }
  std::string File = Path("a4.pdf");
  for (int Page = 1; Page <= 3; ++Page) {
    std::string Text = PdfText(File, Page);
    EXPECT_NE(Text.find("第 " + std::to_string(Page) + " 页 Page"), std::string::npos) << Text;
    EXPECT_NE(Text.find("打印测试"), std::string::npos) << Text;
  }
  const int Dpi = 100; // the sample is drawn at 600 dpi
  QImage Page = PdfPage(File, 2, Dpi);
  ExpectSamplePixels(Page, Dpi, 2);
}

TEST_F(PdfPrinter, MonochromePrintsGrey) {
  std::string File = Path("grey.pdf");
  P.SetOutputFileName(File);
  P.SetMonochrome(true);
  PrintSample(P, 1);
  QColor Fill = PdfPage(File, 1, 100).pixelColor(150, 150);
  EXPECT_EQ(Fill.red(), Fill.green());
  EXPECT_EQ(Fill.green(), Fill.blue());
  EXPECT_LT(Fill.red(), 200);
  P.SetMonochrome(false);
  PrintSample(P, 1);
  EXPECT_TRUE(Near(PdfPage(File, 1, 100).pixelColor(150, 150), SampleFill, 2));
}

// A job that cannot start or finish raises and leaves no file behind; one that is
// aborted writes nothing; the next job works.
TEST_F(PdfPrinter, FailedAndAbortedJobsLeaveNoFile) {
  fs::path Locked = Dir / "locked";
  fs::create_directory(Locked);
  ASSERT_EQ(::chmod(Locked.c_str(), 0555), 0);
  P.SetOutputFileName((Locked / "out.pdf").string());
  EXPECT_THROW(P.BeginDoc(), EFCreateError);
  EXPECT_FALSE(P.GetPrinting());
  EXPECT_EQ(EntriesIn(Locked), 0u);

  std::string ReadOnly = Path("readonly.pdf");
  { std::ofstream(ReadOnly) << "old"; }
  ASSERT_EQ(::chmod(ReadOnly.c_str(), 0444), 0);
  P.SetOutputFileName(ReadOnly);
  EXPECT_THROW(P.BeginDoc(), EFCreateError);
  EXPECT_EQ(ReadWholeFile(ReadOnly), "old");

  P.SetOutputFileName("");
  EXPECT_THROW(P.BeginDoc(), EPrinter);

  // The target became a folder while the job ran: the job cannot finish.
  std::string Later = Path("later.pdf");
  P.SetOutputFileName(Later);
  P.BeginDoc();
  P.GetCanvas()->TextOut(100, 100, "lost");
  fs::create_directories(Later + "/inside");
  EXPECT_THROW(P.EndDoc(), EFCreateError);
  EXPECT_FALSE(P.GetPrinting());
  EXPECT_TRUE(fs::is_directory(Later));

  std::string Aborted = Path("aborted.pdf");
  P.SetOutputFileName(Aborted);
  P.BeginDoc();
  P.GetCanvas()->TextOut(100, 100, "aborted");
  P.NewPage();
  EXPECT_EQ(P.GetPageNumber(), 2);
  P.Abort();
  EXPECT_TRUE(P.GetAborted());
  EXPECT_FALSE(P.GetPrinting());
  EXPECT_FALSE(P.GetCanvas()->HandleAllocated());
  EXPECT_FALSE(fs::exists(Aborted));
  // Locked, readonly.pdf and the folder later.pdf: no temporary anywhere.
  EXPECT_EQ(EntriesIn(Dir), 3u);

  P.SetOutputFileName(ReadOnly + ".new");
  PrintSample(P, 2);
  EXPECT_FALSE(P.GetAborted());
  EXPECT_EQ(PdfInfo(ReadOnly + ".new").Pages, 2);
}

TEST_F(PdfPrinter, JobStepsOutOfOrderRaise) {
  EXPECT_THROW(P.NewPage(), EPrinter);
  EXPECT_THROW(P.EndDoc(), EPrinter);
  P.Abort(); // nothing to stop
  EXPECT_FALSE(P.GetAborted());
  P.SetOutputFileName(Path("busy.pdf"));
  P.BeginDoc();
  EXPECT_TRUE(P.GetPrinting());
  EXPECT_THROW(P.BeginDoc(), EPrinter);
  EXPECT_THROW(P.SetPaperSize(DMPAPER_LETTER), EPrinter); // not in the middle of a job
  EXPECT_THROW(P.SetOutputFileName(Path("other.pdf")), EPrinter);
  P.EndDoc();
  EXPECT_EQ(PdfInfo(Path("busy.pdf")).Pages, 1);
}

TEST(CurrentPrinter, IsMadeOnFirstUseAndCanBeReplaced) {
  TPrinter* First = Printer();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(Printer(), First);
  auto Mine = std::make_unique<TPrinter>();
  TPrinter* MinePtr = Mine.get();
  std::unique_ptr<TPrinter> Old = SetPrinter(std::move(Mine));
  EXPECT_EQ(Old.get(), First);
  EXPECT_EQ(Printer(), MinePtr);
  SetPrinter(nullptr);
  EXPECT_NE(Printer(), nullptr); // a fresh one
}
