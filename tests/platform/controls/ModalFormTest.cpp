// Modal forms ended by a button, by Escape through key preview, by a timer and by Close,
// with real events sent from a timer while the modal loop runs.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/EventLoop.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvi {
namespace {

struct ModalDialog {
  TForm Form;
  TButton* Ok = new TButton(&Form);
  TCheckBox* Check = new TCheckBox(&Form);
  TTimer Act;      // does the test's step from inside the modal loop
  TTimer Deadline; // a loop that does not end fails instead of hanging
  int CheckKeys = 0, FormKeys = 0;
  bool WasModal = false;
  bool WasActive = false;

  ModalDialog() {
    Form.SetBounds(100, 100, 300, 200);
    Ok->SetParent(&Form);
    Ok->SetBounds(200, 160, 75, 25);
    Ok->SetModalResult(mrOk);
    Check->SetParent(&Form);
    Check->SetBounds(10, 10, 120, 17);
    Form.SetActiveControl(Check);
    Check->OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { ++CheckKeys; };
    Act.SetEnabled(false);
    Act.SetInterval(30);
    Deadline.SetInterval(5000);
    Deadline.OnTimer = [this](TObject*) { Form.SetModalResult(mrAbort); };
  }
  // Runs Step once from the loop and returns how the form ended.
  TModalResult Run(std::function<void()> Step) {
    Act.OnTimer = [this, Step](TObject*) {
      Act.SetEnabled(false);
      WasModal = Form.IsModal() && PeerWidget(&Form)->isModal();
      WasActive = Screen()->GetActiveForm() == &Form;
      Step();
    };
    Act.SetEnabled(true);
    return Form.ShowModal();
  }
};

TEST(ModalForm, EndsByButtonEscapeTimerOrCloseAndHidesAgain) {
  struct Case {
    const char* Name;
    bool KeyPreview;
    std::function<void(ModalDialog&)> Step;
    TModalResult Expected;
  };
  const Case Cases[] = {
      {"button click", false,
       [](ModalDialog& D) {
         QTest::mouseClick(PeerWidget(D.Ok), Qt::LeftButton, {}, QPoint(10, 10));
       },
       mrOk},
      {"escape previewed by the form", true,
       [](ModalDialog& D) { QTest::keyClick(PeerWidget(D.Check), Qt::Key_Escape); }, mrCancel},
      {"timer sets the result", false, [](ModalDialog& D) { D.Form.SetModalResult(mrYes); }, mrYes},
      {"close", false, [](ModalDialog& D) { D.Form.Close(); }, mrCancel},
      {"hidden", false, [](ModalDialog& D) { D.Form.Hide(); }, mrCancel},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ModalDialog D;
    D.Form.SetKeyPreview(C.KeyPreview);
    D.Form.OnKeyDown = [&D](TObject*, uint16_t& Key, TShiftState) {
      ++D.FormKeys;
      if (Key != VK_ESCAPE) return;
      Key = 0; // the focused control never sees it
      D.Form.Close();
    };
    EXPECT_EQ(D.Run([&] { C.Step(D); }), C.Expected);
    EXPECT_TRUE(D.WasModal);
    EXPECT_TRUE(D.WasActive);
    EXPECT_NE(Screen()->GetActiveForm(), &D.Form); // no longer modal, never focused
    EXPECT_FALSE(D.Form.GetVisible());
    EXPECT_FALSE(D.Form.IsModal());
    EXPECT_FALSE(PeerWidget(&D.Form)->isVisible());
    EXPECT_EQ(D.CheckKeys, 0);
    EXPECT_EQ(D.FormKeys, C.KeyPreview ? 1 : 0);
  }
}

TEST(ModalForm, KeysReachTheFormFirstOnlyWithKeyPreview) {
  ModalDialog D;
  D.Form.OnKeyDown = [&D](TObject*, uint16_t&, TShiftState) { ++D.FormKeys; };
  D.Form.Show();
  Application()->ProcessMessages();
  QTest::keyClick(PeerWidget(D.Check), Qt::Key_A);
  EXPECT_EQ(D.FormKeys, 0);
  EXPECT_EQ(D.CheckKeys, 1);
  D.Form.SetKeyPreview(true);
  QTest::keyClick(PeerWidget(D.Check), Qt::Key_A);
  EXPECT_EQ(D.FormKeys, 1);
  EXPECT_EQ(D.CheckKeys, 2); // a key the form leaves goes on to the control
}

TEST(ModalForm, CloseQueryAndCaNoneKeepTheFormRunning) {
  ModalDialog D;
  int Queries = 0;
  D.Form.OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++Queries > 1; };
  int Closes = 0;
  D.Form.OnClose = [&](TObject*, TCloseAction& Action) {
    if (++Closes == 1) Action = caNone;
  };
  // The first end is refused, the second kept off by OnClose, the third ends it.
  int Tries = 0;
  D.Act.OnTimer = [&](TObject*) {
    ++Tries;
    EXPECT_TRUE(D.Form.GetVisible());
    D.Form.SetModalResult(mrRetry);
    if (Tries == 3) D.Act.SetEnabled(false);
  };
  D.Act.SetEnabled(true);
  EXPECT_EQ(D.Form.ShowModal(), mrRetry);
  EXPECT_EQ(Tries, 3);
  EXPECT_EQ(Queries, 3);
  EXPECT_EQ(Closes, 2);
  D.Form.Show();
  EXPECT_THROW(D.Form.ShowModal(), EInvalidOperation);
}

TEST(ModalForm, AMaximizedFormFillsTheScreenAndLaysOutItsChildren) {
  TForm Form;
  Form.SetBounds(10, 10, 300, 200);
  auto* Client = new TButton(&Form);
  Client->SetParent(&Form);
  Client->SetAlign(alClient);
  Form.SetWindowState(wsMaximized);
  Form.Show();
  ASSERT_TRUE(test::WaitFor([&] { return Form.GetWidth() > 300; }));
  // The window with its frame covers the work area; the form's bounds are inside the frame.
  QWidget* W = PeerWidget(&Form);
  EXPECT_EQ(W->frameGeometry().size(), W->screen()->availableGeometry().size());
  EXPECT_EQ(Form.GetWidth(), W->width());
  EXPECT_EQ(Form.GetHeight(), W->height());
  EXPECT_EQ(Client->BoundsRect(), Form.GetClientRect());
  Form.SetWindowState(wsNormal);
  ASSERT_TRUE(test::WaitFor([&] { return Form.GetWidth() == 300; }));
  EXPECT_EQ(Client->GetWidth(), Form.ClientWidth());
}

} // namespace
} // namespace orvi
