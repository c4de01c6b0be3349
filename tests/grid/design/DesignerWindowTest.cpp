// The designer under real events: the tool bar, the colour box and border panel by
// clicks with pixel checks before and after applying; every way out of the window; the
// save question, the file dialogs, the input box and the property dialog answered by
// keys and clicks; menus, short cuts and the format brush.
#include "tests/grid/design/DesignerFixture.h"

#include "grid/design/Qdcolorctrls.h"
#include "grid/design/Qdgridpropertyfrm.h"
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdpreviewfrm.h"
#include "grid/print/Qdprnpages.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/Dialogs.h"
#include "tests/support/TempFolder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace orvi {
namespace {

using test::CellMiddle;
using test::Click;
using test::DragCells;

// A grid that counts the outermost updates: one per copy that reaches it.
class TCountingGrid : public TOrviGrid {
public:
  // Counts calls that start an update from idle. Tests zero it after the grid has been filled, so
  // that setup doesn't count.
  int Copies = 0;
  void BeginUpdate() override {
    // IsUpdating() has to be asked before the base call, which itself starts the update. Two
    // nested BeginUpdate calls add 1, two separate begin/end pairs add 2.
    if (!IsUpdating()) ++Copies;
    TOrviGrid::BeginUpdate();
  }
};

// Ten columns and twelve rows, with text in column 1 only: "行1" in row 1 up to "行11" in row 11.
// Row 0, the header, gets no text. Tests recognise rows by these texts, for instance after an
// insert has moved "行3" to row 4.
void FillSource(TOrviGrid& G) {
  G.SetColCount(10);
  G.SetRowCount(12);
  for (int32_t R = 1; R < 12; ++R) G.SetTexts(1, R, "行" + std::to_string(R));
}

// Paints the control into a bitmap of its own size and reads one pixel there, so other windows on
// the screen don't matter. P is in the control's own coordinates, as CellMiddle gives them.
TColor PixelAt(TWinControl& Control, TPoint P) {
  TBitmap B(Control.GetWidth(), Control.GetHeight());
  Control.PaintTo(B.GetCanvas(), 0, 0);
  return B.GetPixel(P.X, P.Y);
}

// Dark pixels on a vertical line through X from Y0 to Y1.
int DarkRun(TWinControl& Control, int32_t X, int32_t Y0, int32_t Y1) {
  TBitmap B(Control.GetWidth(), Control.GetHeight());
  Control.PaintTo(B.GetCanvas(), 0, 0);
  int N = 0;
  // Both ends are included, and only pure clBlack counts, so a grey or blended pixel adds nothing.
  // The result is a total over the line, not the length of one unbroken run.
  for (int32_t Y = Y0; Y <= Y1; ++Y) N += B.GetPixel(X, Y) == clBlack;
  return N;
}

// The middle of a tool button's drop-down arrow. Click without a point aims at the middle of the
// whole button and runs its command; a click here opens the attached panel instead.
TPoint ArrowOf(TToolButton* B) {
  TRect A = B->ArrowRect();
  return TPoint((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
}
TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// Follows one format change the whole way: mouse drag, tool bar and panels, the cells of the
// designer's grid, its painted pixels, and finally the source after Apply. Styles and pixels are
// both checked, since a style could be stored and still not be painted.
TEST(DesignerWindow, ToolBarClicksMakeADraggedRangeBoldFilledAndFramedOnScreenAndInTheSource) {
  TOrviGrid Source;
  FillSource(Source);
  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  D.Show();
  Application()->ProcessMessages();
  TOrviGrid& G = *D.GetGrid();
  G.GetSelection()->SetVisible(false); // its tint would cover the colours looked at

  TPoint Inside = CellMiddle(G, 3, 3);
  Inside.Y -= 3;
  // Taken before any formatting, so that finding red at the same point later proves a change.
  TColor Before = PixelAt(G, Inside);
  EXPECT_NE(Before, clRed);

  DragCells(G, {2, 2}, {3, 3});
  // The right and bottom of a selection range are themselves selected cells: columns 2 to 3 and
  // rows 2 to 3 make four cells.
  EXPECT_EQ(G.GetSelection()->GetRange(), TRect(2, 2, 3, 3));
  Click(D.GetButton(dcBold));
  EXPECT_TRUE(G.GetCells(3, 3)->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_TRUE(D.GetButton(dcBold)->GetDown());

  // The fill colour's arrow drops the colour box; a click on red picks it.
  Click(D.GetButton(dcFillColor), ArrowOf(D.GetButton(dcFillColor)));
  ASSERT_TRUE(D.GetColorPanel()->IsOpen());
  EXPECT_EQ(D.GetColorTarget(), D.GetButton(dcFillColor));
  int32_t Red = 2;
  // Pins the palette index before it is used: if entry 2 were another colour, the click below
  // would pick that one and the later failures would mislead.
  ASSERT_EQ(TQdColorBox::PaletteColor(Red), clRed);
  Click(D.GetColorBox(), Middle(D.GetColorBox()->ItemRect(Red)));
  EXPECT_FALSE(D.GetColorPanel()->IsOpen());
  EXPECT_EQ(D.GetButton(dcFillColor)->GetIndicatorColor(), clRed);
  EXPECT_EQ(G.GetCells(2, 2)->GetColor(), clRed);

  // The border panel: medium width, then the outer frame.
  Click(D.GetButton(dcBorders), ArrowOf(D.GetButton(dcBorders)));
  ASSERT_TRUE(D.GetBorderPanel()->IsOpen());
  // The width must be chosen first, because the click on a frame button draws with the current
  // width and closes the panel. Entry 1 is the one that yields gbsMedium below.
  Click(D.GetLineWidthBox(), Middle(D.GetLineWidthBox()->ItemRect(1)));
  EXPECT_EQ(D.GetLineWidthBox()->GetItemIndex(), 1);
  Click(D.GetBorderButton(0));
  EXPECT_FALSE(D.GetBorderPanel()->IsOpen());
  // The outer frame touches only the rim of the range: the top of (2, 2) and the bottom of (3, 3)
  // lie on it, while the bottom of (2, 2) is an inner edge and stays without a border.
  EXPECT_EQ(G.GetCells(2, 2)->PeekStyle()->GetBorderStyle(gbTop), gbsMedium);
  EXPECT_EQ(G.GetCells(3, 3)->PeekStyle()->GetBorderStyle(gbBottom), gbsMedium);
  EXPECT_EQ(G.GetCells(2, 2)->PeekStyle()->GetBorderStyle(gbBottom), gbsNone);

  Application()->ProcessMessages();
  EXPECT_EQ(PixelAt(G, Inside), clRed);
  // The top of row 4 is where row 3 ends, so the frame's lower line lies around it. The scan takes
  // six pixels, from 3 above to 2 below, so the exact placing of the line doesn't matter.
  int32_t FrameBottom = G.CalcTop(4);
  int32_t X = CellMiddle(G, 3, 3).X;
  EXPECT_GE(DarkRun(G, X, FrameBottom - 3, FrameBottom + 2), 2); // medium: two pixels or more
  // The boundary between rows 2 and 3, inside the range. Four pixels are scanned and none may be
  // black; an ordinary grid line in another colour is allowed.
  int32_t InnerLine = G.CalcTop(3);
  EXPECT_LE(DarkRun(G, X, InnerLine - 2, InnerLine + 1), 0); // no inner line drawn black

  // Applied, the source shows the same.
  TForm Host;
  Host.SetBounds(0, 0, 600, 400);
  // The source has had no parent so far; it needs a visible form before its painted pixels can be
  // compared.
  Source.SetParent(&Host);
  Source.SetBounds(0, 0, 600, 400);
  Source.GetSelection()->SetVisible(false);
  Host.Show();
  Application()->ProcessMessages();
  // The designer's grid is already red here while the source isn't: edits stay in the designer's
  // own copy until Apply.
  EXPECT_NE(PixelAt(Source, CellMiddle(Source, 3, 3)), clRed);
  Click(D.GetButton(dcApply));
  Application()->ProcessMessages();
  TPoint SourceInside = CellMiddle(Source, 3, 3);
  SourceInside.Y -= 3;
  EXPECT_EQ(PixelAt(Source, SourceInside), clRed);
  EXPECT_TRUE(Source.GetCells(3, 3)->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Source.GetCells(3, 3)->PeekStyle()->GetBorderStyle(gbBottom), gbsMedium);
  EXPECT_GE(DarkRun(Source, SourceInside.X, Source.CalcTop(4) - 3, Source.CalcTop(4) + 2), 2);
  // Host is declared after Source and so is destroyed first. Detaching the grid beforehand keeps
  // the form's teardown away from a grid that lives on the stack.
  Source.SetParent(nullptr);
}

TEST(DesignerWindow, AutoFillEmptiesTheColourAndShowsTheDefaultBackgroundOnTheButton) {
  TOrviGrid Source;
  FillSource(Source);
  // Set before SetGrid, so the designer's copy starts out yellow and the automatic entry has a
  // colour to remove.
  Source.GetCells(2, 2)->SetColor(clYellow);
  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  D.Show();
  Application()->ProcessMessages();
  DragCells(*D.GetGrid(), {2, 2}, {2, 2});
  Click(D.GetButton(dcFillColor), ArrowOf(D.GetButton(dcFillColor)));
  // Index -1 addresses the automatic entry, which lies outside the numbered palette colours.
  Click(D.GetColorBox(), Middle(D.GetColorBox()->ItemRect(-1)));
  // No colour of its own: the cell shows the default background again.
  EXPECT_EQ(D.GetGrid()->GetCells(2, 2)->GetColor(), DefaultStyle()->GetBgColor());
  EXPECT_EQ(D.GetButton(dcFillColor)->GetIndicatorColor(), DefaultStyle()->GetBgColor());
}

// Every way out leaves the source as it should, and copies at most once.
TEST(DesignerWindow, EveryWayOutLeavesTheSourceAsItShould) {
  enum TWay { wApplyAndExit, wExitWithoutApplying, wCloseYes, wCloseNo, wCloseCancelThenExit };
  // Applied tells whether the edit must reach the source, with exactly one copy; Asked tells
  // whether the save question must have come up.
  struct Case {
    const char* Name;
    TWay Way;
    bool Applied;
    bool Asked;
  };
  const Case Cases[] = {
      {"apply and exit", wApplyAndExit, true, false},
      {"exit without applying (menu)", wExitWithoutApplying, false, false},
      {"close, Yes", wCloseYes, true, true},
      {"close, No", wCloseNo, false, true},
      {"close, Cancel keeps the window; then exit without applying", wCloseCancelThenExit, false,
       true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TCountingGrid Source;
    FillSource(Source);
    std::string Question, Title;
    bool StillOpenAfterCancel = false;
    // Shared because the function re-arms itself through a timer and needs to reach itself to do
    // so. Its closure holds a copy of this pointer, which makes a reference cycle; the assignment
    // of nullptr at the end of the loop body breaks it and lets the function be freed.
    auto AfterCancel = std::make_shared<std::function<void()>>();
    TOrviGridDesigner D;
    D.SetGrid(&Source, Source.GetClientRange());
    // Zeroed after SetGrid, so that only copies made while the window runs are counted.
    Source.Copies = 0;
    TModalResult Result = test::RunModal(D, [&] {
      // The edit makes the design differ from the source: it gives the closing window something to
      // ask about, and is the text looked for in the source afterwards.
      D.GetGrid()->SetTexts(1, 1, "改过");
      switch (C.Way) {
      case wApplyAndExit:
        Click(D.GetButton(dcApplyAndExit));
        break;
      case wExitWithoutApplying: {
        TRect File = D.GetMainMenu()->ItemRect(0);
        Click(D.GetMainMenu(), Middle(File));
        // The caption is compared in full, including the mnemonic "(&C)"; only what follows a tab,
        // the short cut, is ignored.
        EXPECT_TRUE(test::ClickMenuEntry("不应用直接退出(&C)"));
        break;
      }
      case wCloseYes:
      case wCloseNo:
        // The answer is armed before the close, since the question runs a modal loop of its own
        // and a timer must already be waiting to click in it.
        test::AnswerMessage(C.Way == wCloseYes ? QMessageBox::Yes : QMessageBox::No, &Question,
                            &Title);
        PeerWidget(&D)->close();
        break;
      case wCloseCancelThenExit:
        // The modal loop asks once it sees the close; after Cancel the window runs on.
        test::AnswerMessage(QMessageBox::Cancel, &Question, &Title);
        PeerWidget(&D)->close();
        *AfterCancel = [&, AfterCancel] {
          // Question is filled when the box is answered, but the box may be up a moment longer.
          // Until it is both read and gone, look again in 20 ms.
          if (Question.empty() || qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTimer::singleShot(20, *AfterCancel);
            return;
          }
          // Recorded before the exit below. Without that exit the window would run on until
          // RunModal's deadline ends it with mrAbort.
          StillOpenAfterCancel = D.IsModal() && D.GetVisible();
          D.GetAction(dcExitWithoutApplying)->Execute();
        };
        QTimer::singleShot(20, *AfterCancel);
        break;
      }
    });
    // mrAbort comes from RunModal's deadline, so another result means the window was ended by the
    // way under test.
    EXPECT_NE(Result, mrAbort);
    EXPECT_EQ(Source.GetTexts(1, 1), C.Applied ? "改过" : "行1");
    EXPECT_EQ(Source.Copies, C.Applied ? 1 : 0);
    EXPECT_EQ(!Question.empty(), C.Asked);
    if (C.Asked) {
      EXPECT_EQ(Question, "是否将设计的结果应用到表格控件中");
      EXPECT_EQ(Title, "应用设计到表格");
    }
    EXPECT_EQ(StillOpenAfterCancel, C.Way == wCloseCancelThenExit);
    *AfterCancel = nullptr;
  }
}

TEST(DesignerWindow, ShowCopiesBackOnlyWhenClosedWithOkAndNotApplied) {
  TCountingGrid Source;
  FillSource(Source);
  Source.Copies = 0;
  // Apply and exit inside Show: the design reaches the source once.
  QTimer::singleShot(50, [] {
    // Show blocks in its modal loop and hands out no designer, so the step runs from a timer
    // inside that loop and finds the window as the active form.
    test::WaitFor([] { return dynamic_cast<TOrviGridDesigner*>(Screen()->GetActiveForm()); });
    auto* D = dynamic_cast<TOrviGridDesigner*>(Screen()->GetActiveForm());
    D->GetGrid()->SetTexts(2, 1, "新");
    Click(D->GetButton(dcApplyAndExit));
  });
  TOrviGridDesigner::Show(&Source);
  EXPECT_EQ(Source.GetTexts(2, 1), "新");
  // The button has already copied the design when the window closes; a second copy made by Show on
  // its way out would give 2.
  EXPECT_EQ(Source.Copies, 1);
}

// The save question and the file dialogs, answered by clicks and keys.
TEST(DesignerWindow, YesToTheSaveQuestionWithACancelledSaveStopsNewAndOpen) {
  test::TTempFolder Folder;
  std::string Path = Folder.Path("design.orvi");
  // The file dialogs start in the working folder: names are typed as a user types them.
  std::filesystem::path Was = std::filesystem::current_path();
  std::filesystem::current_path(Folder.Path());
  // A destructor puts the working folder back even when an ASSERT leaves the test early. Back is
  // declared after Folder, so it runs first and the process has left the temporary folder before
  // that goes away.
  struct TBack {
    std::filesystem::path To;
    ~TBack() { std::filesystem::current_path(To); }
  } Back{Was};
  TOrviGridDesigner D;
  D.Show();
  D.GetGrid()->SetTexts(1, 1, "设计");
  EXPECT_EQ(D.GetCaption(), "未命名 - OrviGrid设计器");

  // Yes, then Escape in the save dialog: nothing saved, nothing cleared.
  std::string Question;
  test::AnswerMessage(QMessageBox::Yes, &Question);
  // Both answers can be armed together: each polls for a modal widget of its own class, so this
  // one keeps waiting while the message box is up.
  test::WhenUp<QFileDialog>([](QFileDialog& F) { QTest::keyClick(&F, Qt::Key_Escape); });
  D.New();
  EXPECT_EQ(Question, "是否保存当前设计?");
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "设计");
  test::AnswerMessage(QMessageBox::Yes);
  test::WhenUp<QFileDialog>([](QFileDialog& F) { QTest::keyClick(&F, Qt::Key_Escape); });
  EXPECT_FALSE(D.Open());
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "设计");

  // Yes and a name typed into the dialog (without the extension): saved, then cleared.
  test::AnswerMessage(QMessageBox::Yes);
  test::WhenUp<QFileDialog>([&](QFileDialog& F) { test::EnterFileName(F, "design"); });
  D.New();
  ASSERT_TRUE(std::filesystem::exists(Path));
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "");
  // New forgets the file name along with the contents, so a later save can't silently overwrite
  // the old design.
  EXPECT_EQ(D.GetFileName(), "");

  // No to the question, the file picked in the open dialog.
  test::AnswerMessage(QMessageBox::No);
  test::WhenUp<QFileDialog>([&](QFileDialog& F) { test::EnterFileName(F, "design.orvi"); });
  EXPECT_TRUE(D.Open());
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "设计");
  EXPECT_EQ(D.GetCaption(), "design.orvi - OrviGrid设计器");

  // Cancel stops the command before any dialog.
  test::AnswerMessage(QMessageBox::Cancel);
  D.New();
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "设计");

  // Ctrl+S saves under the name without asking.
  D.GetGrid()->SetTexts(2, 2, "再存");
  D.GetGrid()->SetFocus();
  Application()->ProcessMessages();
  QTest::keyClick(PeerWidget(D.GetGrid()), Qt::Key_S, Qt::ControlModifier);
  TOrviGrid Check;
  // Read back into a fresh grid, because the designer's own grid would show the text even if
  // nothing had been written.
  Check.LoadFromFile(Path);
  EXPECT_EQ(Check.GetTexts(2, 2), "再存");
}

TEST(DesignerWindow, TheInputBoxRefusesTextAndSetsANumber) {
  TOrviGridDesigner D;
  D.Show();
  int32_t Height = D.GetGrid()->GetDefaultRowHeight();
  // Arms an answer for the next input box and returns at once; call it before the command, which
  // blocks until the box closes. Selecting everything first makes the typed text replace the
  // prefilled number instead of being added to it.
  auto Type = [](const char* Text) {
    test::WhenUp<QInputDialog>([Text](QInputDialog& Box) {
      auto* Edit = Box.findChild<QLineEdit*>();
      Edit->selectAll();
      QTest::keyClicks(Edit, Text);
      QTest::keyClick(Edit, Qt::Key_Return);
    });
  };
  std::string Prefill;
  test::WhenUp<QInputDialog>([&](QInputDialog& Box) {
    Prefill = Box.textValue().toStdString();
    EXPECT_EQ(Box.windowTitle().toStdString(), "设置默认行高");
    EXPECT_EQ(Box.labelText().toStdString(), "请输入行高");
    QTest::keyClick(Box.findChild<QLineEdit*>(), Qt::Key_Escape);
  });
  D.SetDefaultRowHeight();
  EXPECT_EQ(Prefill, std::to_string(Height));
  Type("abc");
  // The box accepts any text; the conversion after it closes is what fails, and the exception
  // reaches the caller. The height check that follows covers this and the earlier Escape alike.
  EXPECT_THROW(D.SetDefaultRowHeight(), EConvertError);
  EXPECT_EQ(D.GetGrid()->GetDefaultRowHeight(), Height);
  Type("36");
  D.SetDefaultRowHeight();
  EXPECT_EQ(D.GetGrid()->GetDefaultRowHeight(), 36);
  Type("120");
  D.SetDefaultColWidth();
  EXPECT_EQ(D.GetGrid()->GetDefaultColWidth(), 120);
}

TEST(DesignerWindow, ThePropertyDialogGivesTheConversionErrorForAbcAndSetsCountsAndOrientation) {
  TOrviGrid Grid;
  // The dialog counts without the header row and column: 11 rows show as "10" and 6 columns as
  // "5", and typing 40 gives 41 rows.
  Grid.SetRowCount(11);
  Grid.SetColCount(6);
  // Like the input box helper, this must be armed before Execute blocks. It also checks the
  // prefilled counts each time, so the second call shows that the failed first one left them
  // alone.
  auto Answer = [](const char* Rows, bool Landscape) {
    QTimer::singleShot(30, [Rows, Landscape] {
      test::WaitFor([] { return dynamic_cast<TQdGridPropertyDialog*>(Screen()->GetActiveForm()); });
      auto* Dlg = dynamic_cast<TQdGridPropertyDialog*>(Screen()->GetActiveForm());
      EXPECT_EQ(Dlg->GetCaption(), "表格属性");
      EXPECT_EQ(Dlg->GetRowsEdit()->GetText(), "10");
      EXPECT_EQ(Dlg->GetColsEdit()->GetText(), "5");
      QWidget* Edit = PeerWidget(Dlg->GetRowsEdit());
      Edit->setFocus();
      QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(Edit, Rows);
      if (Landscape) Click(Dlg->GetOrientation(), Middle(Dlg->GetOrientation()->ItemRect(1)));
      Click(Dlg->GetOkButton());
    });
  };
  // Landscape is chosen along with the bad row count, to show that nothing is written when the
  // conversion fails: the orientation must still be portrait.
  Answer("abc", true);
  EXPECT_THROW(TQdGridPropertyDialog::Execute(&Grid), EConvertError);
  EXPECT_EQ(Grid.GetRowCount(), 11);
  EXPECT_EQ(Grid.GetPageOrientation(), gpoPortrait);
  Answer("40", true);
  EXPECT_TRUE(TQdGridPropertyDialog::Execute(&Grid));
  EXPECT_EQ(Grid.GetRowCount(), 41);
  EXPECT_EQ(Grid.GetColCount(), 6);
  EXPECT_EQ(Grid.GetPageOrientation(), gpoLandscape);
}

TEST(DesignerWindow, MenusShortCutsAndThePopupMenuRunTheirCommands) {
  TOrviGrid Source;
  FillSource(Source);
  TOrviGridDesigner D;
  D.SetGrid(&Source, Source.GetClientRange());
  D.Show();
  Application()->ProcessMessages();
  TOrviGrid& G = *D.GetGrid();
  int32_t Rows = G.GetRowCount(), Cols = G.GetColCount();
  // Selects row 3 as the place for the insert. The new empty row takes its position and "行3" moves
  // down to row 4.
  DragCells(G, {1, 3}, {1, 3});
  Click(D.GetMainMenu(), Middle(D.GetMainMenu()->ItemRect(1)));
  ASSERT_TRUE(test::ClickMenuEntry("插入行"));
  EXPECT_EQ(G.GetRowCount(), Rows + 1);
  EXPECT_EQ(G.GetTexts(1, 3), "");
  EXPECT_EQ(G.GetTexts(1, 4), "行3");

  G.SetFocus();
  Application()->ProcessMessages();
  // The keys go to the grid, not the menu, and must still run the designer's commands.
  // Ctrl+Shift+Insert adds a column; Ctrl+Delete removes a row, which undoes the insert from the
  // menu.
  QTest::keyClick(PeerWidget(&G), Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(G.GetColCount(), Cols + 1);
  QTest::keyClick(PeerWidget(&G), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(G.GetRowCount(), Rows);

  // The right button opens the grid's menu.
  TPoint P = CellMiddle(G, 2, 2);
  test::SendMouse(&G, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, P);
  test::SendMouse(&G, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, P);
  ASSERT_TRUE(test::ClickMenuEntry("删除列"));
  EXPECT_EQ(G.GetColCount(), Cols);
}

TEST(DesignerWindow, TheFormatBrushGivesItsStyleToTheNextMouseSelectionThenSwitchesOff) {
  TOrviGridDesigner D;
  D.Show();
  Application()->ProcessMessages();
  TOrviGrid& G = *D.GetGrid();
  // The format has to be in place before the brush is pressed, and the cell selected, since the
  // brush takes its style from the selection.
  G.GetCells(1, 1)->SetColor(clAqua);
  G.GetCells(1, 1)->GetFont()->SetStyle({fsItalic});
  DragCells(G, {1, 1}, {1, 1});
  Click(D.GetButton(dcFormatBrush));
  EXPECT_TRUE(D.GetButton(dcFormatBrush)->GetDown());
  DragCells(G, {3, 3}, {4, 5});
  // Opposite corners of a range of two columns by three rows, to show that the style went to the
  // whole selection and not just to the cell where the drag began.
  for (TPoint P : {TPoint(3, 3), TPoint(4, 5)}) {
    EXPECT_EQ(G.GetCells(P.X, P.Y)->GetColor(), clAqua);
    EXPECT_TRUE(G.GetCells(P.X, P.Y)->DisplayFont()->GetStyle().Contains(fsItalic));
  }
  EXPECT_FALSE(D.GetAction(dcFormatBrush)->GetChecked());
  EXPECT_FALSE(D.GetButton(dcFormatBrush)->GetDown());
  DragCells(G, {6, 6}, {6, 6});
  TQdCell* Cell;
  // Cell has no value until SeekCell finds one, so the order of the two conditions matters. Either
  // outcome passes: no cell stored at (6, 6), or one whose background isn't aqua.
  EXPECT_FALSE(G.SeekCell(6, 6, Cell) && Cell->PeekStyle()->GetBgColor() == clAqua);
}

TEST(DesignerWindow, WithoutASourceTheApplyCommandsAreGreyAndClosingAsksNothing) {
  TOrviGridDesigner D;
  EXPECT_FALSE(D.GetAction(dcApply)->GetEnabled());
  EXPECT_FALSE(D.GetAction(dcApplyAndExit)->GetEnabled());
  EXPECT_FALSE(D.GetButton(dcApplyAndExit)->GetEnabled());
  EXPECT_TRUE(D.GetAction(dcExitWithoutApplying)->GetEnabled());
  int Asked = 0;
  // The hook stands in for dialogs, so an unexpected question would be counted rather than wait
  // for a user. The previous hook is kept and put back after the run.
  TDialogHook Old = SetDialogHook([&](TShownDialog&) {
    ++Asked;
    return IDCANCEL;
  });
  TModalResult Result = test::RunModal(D, [&] { PeerWidget(&D)->close(); });
  SetDialogHook(Old);
  EXPECT_EQ(Result, mrCancel);
  EXPECT_EQ(Asked, 0);
}

} // namespace
} // namespace orvi

namespace orvi {
namespace {

TEST(DesignerWindow, TheFontBoxesSetTheSelectionAndFollowTheCurrentCell) {
  TOrviGridDesigner D;
  D.Show();
  Application()->ProcessMessages();
  TOrviGrid& G = *D.GetGrid();
  // A size set straight into a cell outside the first selection, so that the box has something
  // different to show when that cell becomes current.
  G.GetCells(5, 5)->GetFont()->SetSize(18);
  DragCells(G, {2, 2}, {3, 2});
  auto* Size = qobject_cast<QComboBox*>(PeerContent(D.GetFontSizeBox()));
  ASSERT_NE(Size, nullptr);
  Size->lineEdit()->setFocus();
  QTest::keyClick(Size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  // No Enter follows: the size takes effect from typing alone.
  QTest::keyClicks(Size->lineEdit(), "24");
  EXPECT_EQ(G.GetCells(2, 2)->DisplayFont()->GetSize(), 24);
  EXPECT_EQ(G.GetCells(3, 2)->DisplayFont()->GetSize(), 24);
  DragCells(G, {5, 5}, {5, 5});
  EXPECT_EQ(D.GetFontSizeBox()->GetText(), "18");
  EXPECT_EQ(D.GetFontNameBox()->GetText(), G.GetCells(5, 5)->DisplayFont()->GetName());
  // The size box offers 5 to 2000.
  EXPECT_EQ(D.GetFontSizeBox()->GetItems()->Get(0), "5");
  EXPECT_EQ(D.GetFontSizeBox()->GetItems()->Get(D.GetFontSizeBox()->GetItems()->Count() - 1),
            "2000");
}

TEST(DesignerWindow, AFailedSaveAfterYesStopsNewAndSaysWhy) {
  test::TTempFolder Folder;
  std::filesystem::create_directories(Folder.Path("gone"));
  std::string File = Folder.Path("gone/d.orvi");
  {
    // The seed grid lives only in this block; the designer gets the design from the file, together
    // with its name, so saving later needs no file dialog.
    TOrviGrid Seed;
    Seed.SetTexts(1, 1, "原稿");
    Seed.SaveToFile(File, false);
  }
  TOrviGridDesigner D;
  D.Show();
  D.LoadDesign(File);
  std::filesystem::remove_all(Folder.Path("gone")); // the folder went meanwhile
  std::string Error;
  test::AnswerMessage(QMessageBox::Yes);
  // Two message boxes come one after the other, and both waiters look for the same class. The 200
  // ms delay lets the question be answered with Yes first; armed at once, this one could take the
  // question for the error.
  QTimer::singleShot(200, [&] { test::AnswerMessage(QMessageBox::Ok, &Error); });
  D.New();
  EXPECT_FALSE(Error.empty());
  // The failed save must count as a refusal to go on: text and file name both stay, so the user
  // can try again elsewhere.
  EXPECT_EQ(D.GetGrid()->GetTexts(1, 1), "原稿");
  EXPECT_EQ(D.GetFileName(), File);
}

TEST(DesignerWindow, ThePreviewButtonShowsTheDesignInThePreviewWindow) {
  TOrviGridDesigner D;
  D.GetGrid()->SetTexts(1, 1, "预览内容");
  D.Show();
  Application()->ProcessMessages();
  bool Seen = false;
  // Armed before the click that opens the preview, so that it can look at the window and close it
  // from inside the event loop. If no preview turns up, Seen stays false and the test fails.
  QTimer::singleShot(30, [&] {
    test::WaitFor([] { return dynamic_cast<TQdPreviewForm*>(Screen()->GetActiveForm()); });
    auto* Preview = dynamic_cast<TQdPreviewForm*>(Screen()->GetActiveForm());
    if (!Preview) return;
    Seen = Preview->GetReport() && Preview->GetReport()->Count() > 0;
    Click(Preview->GetCloseButton());
  });
  Click(D.GetButton(dcPreview));
  EXPECT_TRUE(Seen);
}

} // namespace
} // namespace orvi
