// The preview window run modally by a grid printer, played by a user from a timer inside
// its event loop: real clicks on its buttons, keys in its page edit, the real print and
// set-up dialogs, and the PDF printer's file read back with poppler-utils.
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdpreviewfrm.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/printing/Printers.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

using TStep = std::function<void(TQdPreviewForm&)>;

// An A4 report of a grid of 6 columns and 120 rows (three pages), each cell saying
// "c<col>r<row>.", previewed by its grid printer; jobs go to the PDF printer's file.
class PreviewWindow : public TTempFolderTest {
protected:
  // Declared before the grid printer, so it is destroyed after the printer that refers to it.
  TOrviGrid Grid;
  TOrviGridPrinter GridPrinter;
  std::string File;
  std::unique_ptr<TPdfPrinterScope> Pdf;
  // Page indexes from 0, in the order the grid printer announced them.
  std::vector<int32_t> Begun;
  // Messages of exceptions that reached the application's handler instead of the code that caused
  // them.
  std::vector<std::string> Errors;

  void SetUp() override {
    File = Path("preview.pdf");
    Pdf = std::make_unique<TPdfPrinterScope>(File);
    // One column and one row more than the report shows: the texts start at index 1, where the
    // default print bounds start too.
    Grid.SetColCount(7);
    Grid.SetRowCount(121);
    Grid.SetDefaultColWidth(70);
    Grid.SetDefaultRowHeight(20);
    for (int32_t R = 1; R <= 120; ++R)
      for (int32_t C = 1; C <= 6; ++C) Grid.SetTexts(C, R, Cell(C, R));
    GridPrinter.SetGrid(&Grid);
    GridPrinter.OnBeginPage = [this](TObject*, TQdPrintReport*, int32_t I) { Begun.push_back(I); };
    // The handler captures this fixture, so TearDown has to remove it before the fixture goes.
    Application()->OnException = [this](const std::exception& E) { Errors.push_back(E.what()); };
  }
  void TearDown() override {
    Pdf.reset();
    Application()->OnException = nullptr;
  }

  // The closing full stop keeps a search exact: "c1r1." is not found inside "c1r12.".
  static std::string Cell(int32_t C, int32_t R) {
    return "c" + std::to_string(C) + "r" + std::to_string(R) + ".";
  }
  TQdPrintReport& Report() { return *GridPrinter.GetReport(); }

  // Runs the grid printer's preview; each step runs once from inside the window's loop,
  // one after another, and the window is closed with "关闭" after the last unless a step
  // ended it. Returns how the window ended.
  TModalResult Preview(std::vector<TStep> Steps) {
    // These locals are captured by reference in the timer handlers. That holds because
    // GridPrinter.Preview() returns after the window has closed, while they are still in scope.
    TModalResult Result = mrNone;
    size_t Next = 0;
    TTimer Act, Deadline;
    Act.SetInterval(20);
    Act.OnTimer = [&](TObject*) {
      // Ticks that come before the preview is the active modal form do nothing and wait for the
      // next one.
      auto* Form = dynamic_cast<TQdPreviewForm*>(Screen()->GetActiveForm());
      if (!Form || !Form->IsModal()) return;
      // A step may open a dialog whose loop would tick this timer again.
      Act.SetEnabled(false);
      // Hooked on the first useful tick, before a step can end the window. The result is read
      // while the form is closing, because Form is not touched once the preview has returned.
      if (Next == 0)
        Form->OnClose = [&Result, Form](TObject*, TCloseAction&) {
          Result = Form->GetModalResult();
        };
      if (Next < Steps.size()) {
        Steps[Next++](*Form);
        // The timer starts again only while the window is still running. A step that pressed
        // Escape has set a modal result, so no further step runs and the close button is not
        // clicked on top of it. A failed ASSERT inside a step leaves that step alone; the next
        // ones still run.
        if (Form->IsModal() && Form->GetModalResult() == mrNone) Act.SetEnabled(true);
      } else {
        // Reached one tick after the last step; it gives the mrOk that the tests expect from a
        // normal end.
        Click(Form->GetCloseButton());
      }
    };
    // A window that hangs fails the test after 30 seconds instead of blocking the whole run.
    Deadline.SetInterval(30000);
    Deadline.OnTimer = [&](TObject*) {
      ADD_FAILURE() << "the preview did not end";
      if (TCustomForm* Form = Screen()->GetActiveForm()) Form->SetModalResult(mrAbort);
    };
    GridPrinter.Preview();
    return Result;
  }

  // Sends the click to the Qt widget behind the control, 5 pixels in from its top left corner.
  // When the button opens a dialog, the call comes back after that dialog has ended, so its answer
  // must be prepared beforehand.
  static void Click(TWinControl* Button) {
    QTest::mouseClick(PeerWidget(Button), Qt::LeftButton, {}, QPoint(5, 5));
  }
  // Types into the page edit (replacing what it shows), then presses Enter.
  static void EnterPage(TQdPreviewForm& F, const char* Typed) {
    F.GetPageEdit()->SetFocus();
    F.GetPageEdit()->SelectAll();
    // Clears the box even when Typed is empty; selecting alone would leave the old number
    // standing, since no key would replace it.
    QTest::keyClick(PeerWidget(F.GetPageEdit()), Qt::Key_Backspace);
    QTest::keyClicks(PeerWidget(F.GetPageEdit()), Typed);
    QTest::keyClick(PeerWidget(F.GetPageEdit()), Qt::Key_Return);
  }
  static std::string Status(TQdPreviewForm& F) {
    return F.GetStatusBar()->GetPanels()->GetItems(0)->GetText();
  }
  // Page counts from 1, unlike the report's indexes. It reads the file as it is now, so a text
  // needed later must be kept before another job replaces the file.
  std::string PageText(int Page) { return Squeezed(PdfText(File, Page)); }
};

TEST_F(PreviewWindow, OpensMaximizedOnPageOneWithItsBarsAndTheReportCentred) {
  int Builds = 0;
  GridPrinter.OnBeforeBuildReport = [&](TObject*, TQdPrintReport*) { ++Builds; };
  // Gives the preview an existing report to replace. This build and the preview's own make the two
  // counted below.
  GridPrinter.BuildReport();
  TModalResult R = Preview({[&](TQdPreviewForm& F) {
    EXPECT_EQ(F.GetCaption(), "预览");
    EXPECT_EQ(F.GetWindowState(), wsMaximized);
    EXPECT_TRUE(F.GetKeyPreview());
    EXPECT_EQ(F.GetFont()->GetName(), "宋体");
    EXPECT_EQ(F.GetFont()->GetSize(), 9);
    // The tool bar, left to right, with the page box between ">>" and "缩放".
    TToolBar* Bar = F.GetToolBar();
    const char* Captions[] = {"<<", ">>", "缩放", "打印", "打印设置", "关闭"};
    // Stops this step before the loop asks for a button that is not there.
    ASSERT_EQ(Bar->ButtonCount(), 6);
    for (int32_t I = 0; I < 6; ++I) {
      EXPECT_EQ(Bar->GetButtons(I)->GetCaption(), Captions[I]);
      EXPECT_EQ(Bar->GetButtons(I)->GetWidth(), 85);
      EXPECT_EQ(Bar->GetButtons(I)->GetHeight(), 20);
    }
    // Controls and buttons are counted apart: the page box is control 2, yet it is not among the
    // six buttons, so button 2 is "缩放".
    auto* Box = dynamic_cast<TPanel*>(Bar->GetControl(2));
    ASSERT_NE(Box, nullptr);
    EXPECT_GT(Box->GetLeft(), F.GetNextButton()->GetLeft());
    EXPECT_LT(Box->GetLeft(), F.GetZoomButton()->GetLeft());
    EXPECT_EQ(F.GetPageEdit()->GetParent(), Box);
    EXPECT_EQ(F.GetStatusBar()->GetPanels()->GetItems(0)->GetWidth(), 100);
    EXPECT_EQ(F.GetStatusBar()->GetPanels()->GetItems(1)->GetWidth(), 50);

    TOrviPreviewPanel* Panel = F.GetPreviewPanel();
    EXPECT_EQ(Panel->GetName(), "PreviewPanel");
    EXPECT_EQ(Panel->GetAlign(), alClient);
    EXPECT_EQ(Panel->GetColor(), clBtnShadow);
    EXPECT_EQ(Panel->GetPrinter(), GridPrinter.GetPrinter());
    EXPECT_EQ(Panel->GetReport(), &Report());
    EXPECT_EQ(Panel->GetPageIndex(), 0);
    // The page is centred but keeps at least 20 pixels on each side. A client width of 1000 gives
    // (1000 - 794) / 2 = 103; one of 800 would give 3 and so becomes 20.
    EXPECT_EQ(Panel->GetHorzMargin(), std::max(20, (Panel->ClientWidth() - 794) / 2));
    EXPECT_EQ(Panel->GetVertMargin(), std::max(20, (Panel->ClientHeight() - 1123) / 2));
    EXPECT_EQ(F.GetPageEdit()->GetText(), "1");
    EXPECT_EQ(Status(F), "第1页 共3页");
  }});
  EXPECT_EQ(R, mrOk);
  // Preview empties the report and builds it afresh; the first page is announced.
  EXPECT_EQ(Builds, 2);
  ASSERT_FALSE(Begun.empty());
  EXPECT_EQ(Begun.front(), 0);
  EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
}

TEST_F(PreviewWindow, PageButtonsAndThePageEditTurnPagesWithinTheReport) {
  // The cases run in one window and each starts on the page the one before it left, so their order
  // is part of the test: "<<" shows page 2 only because page 3 came before it.
  struct Case {
    const char* Name;
    TStep Act;
    int32_t Page; // from 1
    const char* EditShows;
  };
  const Case Cases[] = {
      {"<< on the first page", [](TQdPreviewForm& F) { Click(F.GetPriorButton()); }, 1, "1"},
      {">>", [](TQdPreviewForm& F) { Click(F.GetNextButton()); }, 2, "2"},
      {">> again", [](TQdPreviewForm& F) { Click(F.GetNextButton()); }, 3, "3"},
      {">> on the last page", [](TQdPreviewForm& F) { Click(F.GetNextButton()); }, 3, "3"},
      {"<<", [](TQdPreviewForm& F) { Click(F.GetPriorButton()); }, 2, "2"},
      {"0 entered", [](TQdPreviewForm& F) { EnterPage(F, "0"); }, 1, "1"},
      {"a number past the count", [](TQdPreviewForm& F) { EnterPage(F, "99"); }, 3, "3"},
      {"letters are not taken", [](TQdPreviewForm& F) { EnterPage(F, "x2y"); }, 2, "2"},
      {"nothing entered counts as 1", [](TQdPreviewForm& F) { EnterPage(F, ""); }, 1, "1"},
      {"Page Down on the panel",
       [](TQdPreviewForm& F) {
         F.GetPreviewPanel()->SetFocus();
         QTest::keyClick(PeerWidget(F.GetPreviewPanel()), Qt::Key_PageDown);
       },
       2, "2"},
  };
  // The steps keep references to the elements of Cases, which therefore has to live until Preview
  // has returned.
  std::vector<TStep> Steps;
  for (const Case& C : Cases)
    Steps.push_back([this, &C](TQdPreviewForm& F) {
      SCOPED_TRACE(C.Name);
      // Forgets earlier announcements, so that what is found below comes from this step.
      Begun.clear();
      int32_t Before = F.GetPreviewPanel()->GetPageIndex();
      C.Act(F);
      EXPECT_EQ(F.GetPreviewPanel()->GetPageIndex(), C.Page - 1);
      EXPECT_EQ(F.GetPageEdit()->GetText(), C.EditShows);
      EXPECT_EQ(Status(F), "第" + std::to_string(C.Page) + "页 共3页");
      // The grid printer hears of every page shown anew.
      if (C.Page - 1 != Before) {
        // A step that stays on its page need not announce it. For a turned page only the last
        // entry counts, so repeated announcements do no harm.
        ASSERT_FALSE(Begun.empty());
        EXPECT_EQ(Begun.back(), C.Page - 1);
      }
    });
  EXPECT_EQ(Preview(Steps), mrOk);
}

TEST_F(PreviewWindow, EscapeAnywhereCancelsAndTheReportLeavesAtItsResolution) {
  struct Case {
    const char* Name;
    TStep Act;
  } Cases[] = {
      {"in the page edit",
       [](TQdPreviewForm& F) {
         F.GetPageEdit()->SetFocus();
         QTest::keyClick(PeerWidget(F.GetPageEdit()), Qt::Key_Escape);
       }},
      {"on the panel, fitted to the window",
       [](TQdPreviewForm& F) {
         Click(F.GetZoomButton());
         // Makes sure the report has really left 96 dpi; otherwise the check after the window
         // closes would prove nothing.
         ASSERT_TRUE(F.GetPreviewPanel()->GetFitToWindow());
         F.GetPreviewPanel()->SetFocus();
         QTest::keyClick(PeerWidget(F.GetPreviewPanel()), Qt::Key_Escape);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(Preview({C.Act}), mrCancel);
    EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
    EXPECT_EQ(Report().GetPixelsPerInch().cy, 96);
  }
}

TEST_F(PreviewWindow, ZoomFitsThePageToTheWindowAndBack) {
  EXPECT_EQ(Preview({[&](TQdPreviewForm& F) {
              TOrviPreviewPanel* P = F.GetPreviewPanel();
              // Taken before the click, because zooming changes the page size that the scale is
              // worked out from.
              const int32_t W = P->ClientWidth(), H = P->ClientHeight();
              const int32_t PageW = P->GetPageWidth(), PageH = P->GetPageHeight();
              Click(F.GetZoomButton());
              // The 40 is 20 pixels on both sides, and the tighter direction decides. For a client
              // area of 1000 x 700 the scales are 960 / 794 = 1.21 and 660 / 1123 = 0.588, so the
              // report goes to 56 dpi.
              double S = std::min(double(W - 40) / PageW, double(H - 40) / PageH);
              EXPECT_EQ(Report().GetPixelsPerInch().cx, std::lround(96 * S));
              EXPECT_EQ(Report().GetPixelsPerInch().cy, std::lround(96 * S));
              EXPECT_EQ(P->GetHorzMargin(), (W - P->GetPageWidth()) / 2);
              EXPECT_EQ(P->GetVertMargin(), (H - P->GetPageHeight()) / 2);
              EXPECT_EQ(P->GetLeftPos(), 0);
              EXPECT_EQ(P->GetTopPos(), 0);
              Click(F.GetZoomButton());
              EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
              EXPECT_EQ(P->GetPageWidth(), PageW);
              EXPECT_EQ(P->GetHorzMargin(), std::max(20, (W - PageW) / 2));
            }}),
            mrOk);
}

// The print dialog offers all pages, a range and the page shown (its selection); the job
// leaves the report at the resolution it had, fitted to the window here.
TEST_F(PreviewWindow, PrintsAllPagesARangeOrThePageShown) {
  // Page texts of the full job, against which the two partial jobs are compared. The first step
  // fills this and Fitted, so it must stay first.
  std::vector<std::string> All;
  TSize Fitted;
  auto PrintWith = [&](TQdPreviewForm& F, const char* Radio, int From, int To) {
    // Removes the last job's file, so a job that writes nothing cannot pass on old output.
    std::filesystem::remove(File);
    // Has to be set up before the click, which does not return until the dialog has been answered.
    WhenShown([&](QDialog& D) {
      EXPECT_EQ(Child<QSpinBox>(D, "copies").value(), 1);
      Child<QRadioButton>(D, Radio).setChecked(true);
      // A From of 0 leaves the range boxes untouched.
      if (From) {
        Child<QSpinBox>(D, "from").setValue(From);
        Child<QSpinBox>(D, "to").setValue(To);
      }
      return true;
    });
    Click(F.GetPrintButton());
    // The job is not rendered at the window's resolution, so this shows that the report was put
    // back after it.
    EXPECT_EQ(Report().GetPixelsPerInch(), Fitted);
  };
  EXPECT_EQ(Preview({
                [&](TQdPreviewForm& F) {
                  Click(F.GetZoomButton());
                  Fitted = Report().GetPixelsPerInch();
                  ASSERT_LT(Fitted.cx, 96);
                  PrintWith(F, "printAll", 0, 0);
                  ASSERT_EQ(PdfInfo(File).Pages, 3);
                  for (int Page = 1; Page <= 3; ++Page) All.push_back(PageText(Page));
                  EXPECT_NE(All[0].find(Cell(1, 1)), std::string::npos);
                  EXPECT_NE(All[2].find(Cell(6, 120)), std::string::npos);
                },
                [&](TQdPreviewForm& F) {
                  // Report pages 2 and 3 become pages 1 and 2 of the file, hence the shift by one
                  // in the comparison.
                  PrintWith(F, "printRange", 2, 3);
                  ASSERT_EQ(PdfInfo(File).Pages, 2);
                  EXPECT_EQ(PageText(1), All[1]);
                  EXPECT_EQ(PageText(2), All[2]);
                },
                [&](TQdPreviewForm& F) {
                  // Leaves page 1, so that printing the page shown cannot be mistaken for printing
                  // the first page.
                  Click(F.GetNextButton());
                  PrintWith(F, "printSelection", 0, 0);
                  ASSERT_EQ(PdfInfo(File).Pages, 1);
                  EXPECT_EQ(PageText(1), All[1]);
                },
            }),
            mrOk);
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
}

TEST_F(PreviewWindow, AJobThatCannotWriteItsFileReportsItAndRestoresTheResolution) {
  // The folder does not exist, so the job fails when it opens its file, after the dialog has been
  // accepted.
  orvi::Printer()->SetOutputFileName(Path("missing/folder/preview.pdf"));
  EXPECT_EQ(Preview({[&](TQdPreviewForm& F) {
              Click(F.GetZoomButton());
              TSize Fitted = Report().GetPixelsPerInch();
              WhenShown([](QDialog&) { return true; });
              Click(F.GetPrintButton());
              EXPECT_EQ(Report().GetPixelsPerInch(), Fitted);
              // The failure is reported once through the application's handler, and the window
              // stays usable: it still has its three pages and closes with mrOk.
              EXPECT_EQ(Errors.size(), 1u);
              EXPECT_EQ(F.GetPreviewPanel()->GetReport()->Count(), 3);
            }}),
            mrOk);
  EXPECT_FALSE(std::filesystem::exists(Path("missing/folder/preview.pdf")));
  EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
}

// A set-up confirmed in the real dialog rebuilds the pages on the paper chosen; one
// cancelled leaves the pages as they stood.
TEST_F(PreviewWindow, PrinterSetupRebuildsThePagesOnlyWhenConfirmed) {
  EXPECT_EQ(Preview({[&](TQdPreviewForm& F) {
              // Used as an identity: the same pointer after a cancelled set-up means the pages
              // were not built again. It is not used after the confirmed set-up, which replaces
              // them.
              TQdPrintPage* First = Report().GetPage(0);
              WhenShown([](QDialog& D) {
                QComboBox& Paper = Child<QComboBox>(D, "Paper");
                Paper.setCurrentIndex(Paper.findData(11)); // A5, then cancelled
                // Returning false cancels the dialog, and returning true confirms it.
                return false;
              });
              Click(F.GetSetupButton());
              EXPECT_EQ(Report().GetPage(0), First);
              EXPECT_EQ(GridPrinter.GetPaperSize(), 9);
              EXPECT_EQ(Report().GetPageLayout()->GetPageWidth(), 794);

              // Moves to the second page first, so that the return to page index 0 after the
              // rebuild can be seen.
              Click(F.GetNextButton());
              WhenShown([](QDialog& D) {
                QComboBox& Paper = Child<QComboBox>(D, "Paper");
                Paper.setCurrentIndex(Paper.findData(11));
                return true;
              });
              Click(F.GetSetupButton());
              EXPECT_EQ(GridPrinter.GetPaperSize(), 11);
              EXPECT_EQ(Report().GetPageLayout()->GetPageWidth(), 559); // 148 mm at 96 dpi
              EXPECT_GT(Report().Count(), 3);
              EXPECT_EQ(F.GetPreviewPanel()->GetPageIndex(), 0);
              EXPECT_EQ(Status(F), "第1页 共" + std::to_string(Report().Count()) + "页");
            }}),
            mrOk);
  EXPECT_TRUE(Errors.empty());
}

// A report of the caller's own, drawn by the panel's renderer: no printer set-up.
TEST_F(PreviewWindow, AReportOfTheCallersOwnIsShownWithThePanelsRenderer) {
  GridPrinter.BuildReport();
  TModalResult Result = mrNone;
  // The Preview helper goes through the grid printer, so this test needs a timer of its own to act
  // inside the window that Show opens.
  TTimer Act;
  Act.SetInterval(20);
  Act.OnTimer = [&](TObject*) {
    auto* F = dynamic_cast<TQdPreviewForm*>(Screen()->GetActiveForm());
    if (!F) return;
    // Switched off at once so that the checks run a single time, even if something below lets the
    // event loop run.
    Act.SetEnabled(false);
    EXPECT_NE(F->GetPreviewPanel()->GetPrinter(), GridPrinter.GetPrinter());
    EXPECT_EQ(F->GetPreviewPanel()->GetPrinter()->GetWindowHandle(), &Grid);
    EXPECT_EQ(F->GetGridPrinter(), nullptr);
    EXPECT_EQ(Status(*F), "第1页 共3页");
    F->PrinterSetup(); // nothing to set up: no dialog
    F->OnClose = [&Result, F](TObject*, TCloseAction&) { Result = F->GetModalResult(); };
    Click(F->GetCloseButton());
  };
  // Returns after the window has closed, so the locals that the handlers refer to are still alive
  // while they run.
  TQdPreviewForm::Show(&Report(), &Grid);
  EXPECT_EQ(Result, mrOk);
  EXPECT_EQ(Report().GetPixelsPerInch().cx, 96);
}

} // namespace
