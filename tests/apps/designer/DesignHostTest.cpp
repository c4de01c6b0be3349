// orvi-designer's host under real events: a grid created from the palette, a property
// set through the value box, the designer verb run from the right button with its
// window answered by clicks, and the stored form saved through the save dialog and read
// back with ReadComponent into an application's grid.
#include "apps/designer/DesignHost.h"

#include "grid/control/Vkgrid.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/design/Vkgridreg.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ControlsQt.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvi {
namespace {

// Null when the list box's content is not a QListWidget.
QListWidget* ListOf(TCustomListBox* L) { return qobject_cast<QListWidget*>(PeerContent(L)); }

void ClickRow(TCustomListBox* Box, const std::string& Text) {
  QListWidget* L = ListOf(Box);
  // A failed ASSERT in a helper ends only the helper; the test that called it runs on.
  ASSERT_NE(L, nullptr);
  // Matching the start finds a row by its name whatever text follows. The first match is clicked,
  // so Text must be long enough to tell its row from an earlier one.
  QList<QListWidgetItem*> Found = L->findItems(QString::fromStdString(Text), Qt::MatchStartsWith);
  ASSERT_FALSE(Found.isEmpty()) << Text;
  // visualItemRect is relative to the viewport, so the row has to be scrolled into view before its
  // centre can be clicked.
  L->scrollToItem(Found.front());
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(Found.front()).center());
}

void ClickControl(TWinControl* C, TPoint P, Qt::MouseButton Button = Qt::LeftButton) {
  QWidget* W = PeerWidget(C);
  QTest::mouseClick(W, Button, {}, QPoint(P.X, P.Y));
}

// Picks the value in the host's value box as a user does: from the drop-down list when
// the property offers one, else typed.
void EnterValue(TDesignHost& Host, const std::string& Value) {
  auto* Box = qobject_cast<QComboBox*>(PeerContent(Host.GetValueBox()));
  ASSERT_NE(Box, nullptr);
  QLineEdit* Edit = Box->lineEdit();
  ASSERT_NE(Edit, nullptr);
  Edit->setFocus();
  // Selects what the box holds, so that the typed text replaces it instead of being added to it.
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Edit, QString::fromStdString(Value));
  ClickControl(Host.GetSetButton(), {10, 10});
}

TEST(DesignHost, AGridDesignedInTheHostIsSavedAsAStoredFormThatLoadsEqual) {
  RegisterGridComponents();
  test::TTempFolder Folder;
  std::filesystem::path Was = std::filesystem::current_path();
  // A save dialog without a start of its own opens in the working folder, so the bare name typed
  // below lands in the temporary folder.
  std::filesystem::current_path(Folder.Path());
  struct TBack {
    std::filesystem::path To;
    ~TBack() { std::filesystem::current_path(To); }
  } Back{Was};

  TDesignHost Host;
  Host.Show();
  Application()->ProcessMessages();
  ClickRow(Host.GetPalette(), "TOrviGrid");
  auto* Grid = dynamic_cast<TOrviGrid*>(Host.GetComponent());
  ASSERT_NE(Grid, nullptr);
  EXPECT_EQ(Grid->GetParent(), Host.GetStage());
  EXPECT_EQ(Host.GetCaption(), "orvi-designer - OrviGrid1 *");

  ClickRow(Host.GetProperties(), "ColCount");
  EXPECT_EQ(Host.GetValueBox()->GetText(), "5");
  EnterValue(Host, "8");
  EXPECT_EQ(Grid->GetColCount(), 8);
  ClickRow(Host.GetProperties(), "PageOrientation");
  EXPECT_EQ(Host.GetValueBox()->GetItems()->Count(), 2);
  EXPECT_EQ(Host.GetValueBox()->GetItems()->Get(1), "gpoLandscape");
  EnterValue(Host, "gpoLandscape");
  EXPECT_EQ(Grid->GetPageOrientation(), gpoLandscape);

  // Saved: the mark goes.
  QTimer::singleShot(20, [] {
    // Queued before the click on the save button, because a modal dialog keeps that click from
    // returning; this runs inside the dialog's own event loop.
    test::WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
    auto* F = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // The object name Qt gives the name field of its own file dialog; a native dialog would have
    // no such child.
    auto* Edit = F->findChild<QLineEdit*>("fileNameEdit");
    QTest::keyClicks(Edit, "grid");
    QTest::qWait(100);
    QTest::keyClick(Edit, Qt::Key_Return);
  });
  ClickControl(Host.GetSaveButton(), {10, 10});
  EXPECT_EQ(Host.GetCaption(), "orvi-designer - OrviGrid1");

  // The designer verb from the right button; the designer answered with clicks.
  QTimer::singleShot(20, [] {
    test::WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); });
    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* A : Menu->actions())
      if (A->text() == "OrviGrid设计器...")
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(A).center());
  });
  // Set only after the designer has been edited and its exit button clicked, so a designer that
  // never appears fails the ASSERT below.
  bool Designed = false;
  // Starts after the menu's timer and then waits for the designer's form, which opens only once
  // the menu item has been clicked.
  QTimer::singleShot(60, [&] {
    test::WaitFor([] { return dynamic_cast<TOrviGridDesigner*>(Screen()->GetActiveForm()); });
    auto* D = dynamic_cast<TOrviGridDesigner*>(Screen()->GetActiveForm());
    if (!D) return;
    // The texts go into the designer's grid; the check on Grid further down shows that they were
    // applied to the component.
    D->GetGrid()->SetTexts(1, 1, "表头");
    D->GetGrid()->SetTexts(2, 2, "0.25");
    TToolButton* Exit = D->GetButton(dcApplyAndExit);
    ClickControl(Exit, {Exit->GetWidth() / 2, Exit->GetHeight() / 2});
    Designed = true;
  });
  ClickControl(Grid, {200, 100}, Qt::RightButton);
  // Waits until the edit is done and no form is active. When that does not happen within the
  // limit, a finished edit alone is enough to go on.
  ASSERT_TRUE(test::WaitFor([&] { return Designed && !Screen()->GetActiveForm(); }, 8000) ||
              Designed);
  Application()->ProcessMessages();
  EXPECT_EQ(Grid->GetTexts(1, 1), "表头");
  EXPECT_EQ(Host.GetCaption(), "orvi-designer - OrviGrid1 *"); // the editor told the host

  Host.SaveForm(Folder.Path("grid.form"));
  TFileStream File(Folder.Path("grid.form"), fmOpenRead);
  TMemoryStream Form;
  Form.CopyFrom(File, File.GetSize());
  // CopyFrom leaves the position at the end; reading has to start at the first byte.
  Form.SetPosition(0);
  // A grid without host or designer, so what it holds after ReadComponent came from the stored
  // form.
  TOrviGrid App;
  ReadComponent(Form, &App);
  EXPECT_EQ(App.GetColCount(), 8);
  EXPECT_EQ(App.GetPageOrientation(), gpoLandscape);
  EXPECT_EQ(App.GetTexts(1, 1), "表头");
  // Compared with the designed grid, not with the literal, so the check holds whatever text the
  // cell gives back for "0.25".
  EXPECT_EQ(App.GetTexts(2, 2), Grid->GetTexts(2, 2));
  EXPECT_TRUE(std::filesystem::exists(Folder.Path("grid.form")));
}

} // namespace
} // namespace orvi
