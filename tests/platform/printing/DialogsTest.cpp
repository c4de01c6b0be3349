// The print dialogs off screen: a timer plays the user, changes the dialog's controls and
// confirms or cancels it.
#include "platform/printing/PrintDialogs.h"

#include "platform/printing/Printers.h"
#include "tests/platform/printing/PrintSample.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// Each test gets its own temporary folder and a new current printer that writes to job.pdf there.
// The dialogs are given no printer of their own, so the tests read their effect back through
// Printer().
class Dialogs : public TTempFolderTest {
protected:
  void SetUp() override {
    auto Fresh = std::make_unique<TPrinter>();
    Fresh->SelectPdfPrinter();
    Fresh->SetOutputFileName(Path("job.pdf"));
    SetPrinter(std::move(Fresh));
  }
  // Drops the test's printer, so settings such as copies or paper cannot reach the next test; a
  // later Printer() makes a fresh one.
  void TearDown() override { SetPrinter(nullptr); }
};

} // namespace

TEST_F(Dialogs, ThePrintDialogKeepsWhatTheUserConfirms) {
  TPrintDialog D;
  D.SetOptions({poPageNums});
  D.SetCopies(2);
  D.SetCollate(true);
  D.SetMinPage(1);
  D.SetMaxPage(5);
  D.SetFromPage(2);
  D.SetToPage(4);
  D.SetPrintRange(prPageNums);
  int ShownCopies = 0;
  // The callback has to be registered before Execute, which returns only once the dialog has
  // closed. Its result plays the button: true confirms, false cancels.
  WhenShown([&](QDialog& Dialog) {
    QSpinBox& Copies = Child<QSpinBox>(Dialog, "copies");
    ShownCopies = Copies.value();
    Copies.setValue(3);
    return true;
  });
  ASSERT_TRUE(D.Execute());
  // The box opened with the 2 set above, so the 3 read back next can only come from the user's
  // change.
  EXPECT_EQ(ShownCopies, 2);
  EXPECT_EQ(D.GetCopies(), 3);
  EXPECT_TRUE(D.GetCollate());
  EXPECT_EQ(D.GetPrintRange(), prPageNums);
  EXPECT_EQ(D.GetFromPage(), 2);
  EXPECT_EQ(D.GetToPage(), 4);
  // The printer takes the copies and stays the PDF printer with its file.
  EXPECT_EQ(Printer()->GetCopies(), 3);
  EXPECT_TRUE(Printer()->GetCollate());
  EXPECT_TRUE(Printer()->IsPdfPrinter());
  EXPECT_EQ(Printer()->GetOutputFileName(), Path("job.pdf"));

  // Cancelling must discard the 7 in both places: the dialog object and the printer keep the 3
  // confirmed before.
  WhenShown([](QDialog& Dialog) {
    Child<QSpinBox>(Dialog, "copies").setValue(7);
    return false;
  });
  EXPECT_FALSE(D.Execute());
  EXPECT_EQ(D.GetCopies(), 3);
  EXPECT_EQ(Printer()->GetCopies(), 3);
}

// The set-up dialog serves the PDF printer: a paper of the user's own, landscape and
// grey, and the file, all of which the next job shows.
TEST_F(Dialogs, TheSetupDialogSetsPaperOrientationColourAndFile) {
  TPrinterSetupDialog D;
  WhenShown([&](QDialog& Dialog) {
    EXPECT_EQ(Child<QComboBox>(Dialog, "Paper").currentData().toInt(), DMPAPER_A4);
    EXPECT_EQ(Child<QDoubleSpinBox>(Dialog, "PaperWidth").value(), 210);
    QComboBox& Paper = Child<QComboBox>(Dialog, "Paper");
    // Entries are found by paper code, not by position. The paper is chosen before the sizes are
    // entered because choosing one can rewrite the size fields, as the A5 step below shows.
    Paper.setCurrentIndex(Paper.findData(DMPAPER_USER));
    Child<QDoubleSpinBox>(Dialog, "PaperWidth").setValue(120);
    Child<QDoubleSpinBox>(Dialog, "PaperHeight").setValue(180);
    Child<QRadioButton>(Dialog, "Landscape").setChecked(true);
    Child<QCheckBox>(Dialog, "Monochrome").setChecked(true);
    Child<QLineEdit>(Dialog, "OutputFile").setText(QString::fromStdString(Path("setup.pdf")));
    return true;
  });
  ASSERT_TRUE(D.Execute());
  TPrinter& P = *Printer();
  EXPECT_EQ(P.GetPaperSize(), DMPAPER_USER);
  // Width and height describe the upright sheet, so they stay 120 by 180 although the orientation
  // is landscape.
  EXPECT_NEAR(P.GetPaperWidthMM(), 120, 0.1);
  EXPECT_NEAR(P.GetPaperHeightMM(), 180, 0.1);
  EXPECT_EQ(P.GetOrientation(), poLandscape);
  EXPECT_TRUE(P.GetMonochrome());
  EXPECT_EQ(P.GetOutputFileName(), Path("setup.pdf"));
  PrintSample(P, 1);
  TPdfInfo Info = PdfInfo(Path("setup.pdf"));
  // Landscape swaps the sides only on the page itself: 180 mm across is about 510.2 points and 120
  // mm down about 340.2.
  EXPECT_NEAR(Info.Width, 180 / 25.4 * 72, 0.5);
  EXPECT_NEAR(Info.Height, 120 / 25.4 * 72, 0.5);

  // A standard paper chosen and cancelled changes nothing.
  WhenShown([](QDialog& Dialog) {
    QComboBox& Paper = Child<QComboBox>(Dialog, "Paper");
    Paper.setCurrentIndex(Paper.findData(11)); // A5
    EXPECT_NEAR(Child<QDoubleSpinBox>(Dialog, "PaperWidth").value(), 148, 0.1);
    return false;
  });
  EXPECT_FALSE(D.Execute());
  EXPECT_EQ(P.GetPaperSize(), DMPAPER_USER);
  // The same choice, now confirmed, shows that it was the cancel that kept the user's paper.
  WhenShown([](QDialog& Dialog) {
    QComboBox& Paper = Child<QComboBox>(Dialog, "Paper");
    Paper.setCurrentIndex(Paper.findData(11));
    return true;
  });
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(P.GetPaperSize(), 11);
  EXPECT_NEAR(P.GetPaperWidthMM(), 148, 0.1);
}
