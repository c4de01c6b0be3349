// A real print queue: the cups fixture (scripts/cups-fixture, started by ctest) runs a
// private CUPS server with a cups-pdf queue, which writes each job as a PDF into the
// submitter's ~/PDF. Ghostscript rewrites the pages on the way, so their text is not
// read back; pages, size and pixels are.
#include "platform/printing/Printers.h"

#include "tests/platform/printing/PrintSample.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <thread>
#include <unistd.h>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

const std::string QueueName = "OrviTestPDF";

// cups-pdf names a job's file after its title, with more after it.
bool IsJobOf(const fs::path& File, const std::string& Title) {
  std::string Name = File.filename().string();
  return Name.size() > Title.size() && Name.compare(0, Title.size(), Title) == 0 &&
         !std::isdigit(static_cast<unsigned char>(Name[Title.size()]));
}

class Queue : public ::testing::Test {
protected:
  void SetUp() override {
    const char* State = std::getenv("ORVI_CUPS_STATE");
    if (!State) GTEST_SKIP() << "no private CUPS server: run through ctest (printing_queue_tests)";
    fs::path Skip = fs::path(State) / "skip";
    if (fs::exists(Skip)) GTEST_SKIP() << "no print queue: " << ReadWholeFile(Skip.string());
  }
  void TearDown() override {
    for (const fs::path& F : Landed) fs::remove(F);
  }

  // Selects the test queue, failing when it is not listed.
  void SelectQueue(TPrinter& P) {
    const std::vector<std::string>& Names = P.GetPrinters();
    auto It = std::find(Names.begin(), Names.end(), QueueName);
    ASSERT_NE(It, Names.end());
    P.SetPrinterIndex(static_cast<int32_t>(It - Names.begin()));
  }

  // The PDF cups-pdf wrote for the job of that title, once complete; empty after Limit.
  fs::path WaitForJob(const std::string& Title,
                      std::chrono::seconds Limit = std::chrono::seconds(30)) {
    fs::path Folder = fs::path(::getpwuid(::geteuid())->pw_dir) / "PDF";
    auto Until = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Until) {
      std::error_code Error;
      for (const auto& Entry : fs::directory_iterator(Folder, Error))
        if (IsJobOf(Entry.path(), Title)) {
          try {
            if (PdfInfo(Entry.path()).Pages > 0) {
              Landed.push_back(Entry.path());
              return Entry.path();
            }
          } catch (const std::exception&) {
            // still being written
          }
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  std::string UniqueTitle(const std::string& What) {
    return "orvi-" + What + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
  }

  std::vector<fs::path> Landed;
};

} // namespace

TEST_F(Queue, IsListedAndCurrentBeforeThePdfPrinter) {
  TPrinter P;
  const std::vector<std::string>& Names = P.GetPrinters();
  ASSERT_EQ(Names.size(), 2u);
  EXPECT_EQ(Names[0], QueueName);
  EXPECT_EQ(Names[1], TPrinter::PdfPrinterName);
  EXPECT_EQ(P.GetPrinterIndex(), 0); // no default queue: the first one
  EXPECT_FALSE(P.IsPdfPrinter());
  EXPECT_TRUE(P.GetDeviceCopies());
  // Settings carry over from one printer to the other.
  P.SelectPdfPrinter();
  P.SetPaperSize(DMPAPER_LETTER);
  P.SetOrientation(poLandscape);
  P.SetCopies(3);
  SelectQueue(P);
  EXPECT_EQ(P.GetPrinterName(), QueueName);
  EXPECT_EQ(P.GetPaperSize(), DMPAPER_LETTER);
  EXPECT_EQ(P.GetOrientation(), poLandscape);
  EXPECT_EQ(P.GetCopies(), 3);
  EXPECT_GT(P.GetPhysicalWidth(), P.GetPhysicalHeight());
}

TEST_F(Queue, AJobLandsAsAPdfWithItsPagesSizeAndPixels) {
  TPrinter P;
  SelectQueue(P);
  P.SetResolution(600);
  std::string Title = UniqueTitle("queue");
  P.SetTitle(Title);
  PrintSample(P, 2);
  fs::path Job = WaitForJob(Title);
  ASSERT_FALSE(Job.empty()) << "no job of " << Title << " arrived";
  TPdfInfo Info = PdfInfo(Job);
  EXPECT_EQ(Info.Pages, 2);
  EXPECT_NEAR(Info.Width, 595.28, 1);
  EXPECT_NEAR(Info.Height, 841.89, 1);
  ExpectSamplePixels(PdfPage(Job, 2, 100), 100, 16);
}

// Aborting never submits: the queue takes the next job and nothing of the aborted one.
TEST_F(Queue, AnAbortedJobIsNeverSubmitted) {
  TPrinter P;
  SelectQueue(P);
  std::string Aborted = UniqueTitle("aborted");
  P.SetTitle(Aborted);
  P.BeginDoc();
  P.GetCanvas()->TextOut(100, 100, "never");
  P.Abort();
  EXPECT_TRUE(P.GetAborted());
  std::string Next = UniqueTitle("next");
  P.SetTitle(Next);
  PrintSample(P, 1);
  ASSERT_FALSE(WaitForJob(Next).empty());
  EXPECT_TRUE(WaitForJob(Aborted, std::chrono::seconds(1)).empty());
}

// The queue makes the copies itself: two collated copies of two pages are four pages.
TEST_F(Queue, TheQueueMakesTheCopies) {
  TPrinter P;
  SelectQueue(P);
  P.SetCopies(2);
  P.SetCollate(true);
  std::string Title = UniqueTitle("copies");
  P.SetTitle(Title);
  PrintSample(P, 2);
  fs::path Job = WaitForJob(Title);
  ASSERT_FALSE(Job.empty()) << "no job of " << Title << " arrived";
  EXPECT_EQ(PdfInfo(Job).Pages, 4);
}

// A queue that refuses jobs: the job cannot finish, says why, and leaves no spool file.
TEST_F(Queue, ARefusedJobRaisesAndLeavesNothing) {
  std::string Server = std::getenv("CUPS_SERVER");
  RunTool("cupsreject -h '" + Server + "' " + QueueName);
  struct TAcceptAgain {
    std::string Server;
    ~TAcceptAgain() { RunTool("cupsaccept -h '" + Server + "' " + QueueName); }
  } AcceptAgain{Server};
  auto Spooled = [] {
    size_t N = 0;
    for (const auto& Entry : fs::directory_iterator(fs::temp_directory_path()))
      N += Entry.path().filename().string().rfind("orvi-print-" + std::to_string(::getpid()), 0) ==
           0;
    return N;
  };
  TPrinter P;
  SelectQueue(P);
  P.SetTitle(UniqueTitle("refused"));
  std::string Error;
  try {
    PrintSample(P, 1);
  } catch (const EPrinter& E) {
    Error = E.Message();
  }
  EXPECT_NE(Error.find("Cannot finish printing on \"" + QueueName + "\""), std::string::npos)
      << Error;
  EXPECT_FALSE(P.GetPrinting());
  EXPECT_EQ(Spooled(), 0u);
}
