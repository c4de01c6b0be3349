/*
 * These tests follow a hint from the mouse move that starts its wait to the message that closes
 * it. HintWindow stands between the probe and its messages: it copies each CM_HINTSHOW into Asked
 * and then lets Change edit the hint or refuse it. The application object holds the pending and
 * the shown hint and is shared by all the tests, so each one has to cancel its hint and put the
 * pause back.
 */
#include "Probe.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
// A hint that only keys close.
class TMyHintWindow : public THintWindow {
public:
  using THintWindow::THintWindow;
  // The range also takes in WM_KEYUP, WM_CHAR and the system key messages between its ends. Mouse
  // messages lie outside it, so a click leaves this window open.
  bool IsHintMsg(const TMessage& M) const override {
    return M.Msg >= WM_KEYDOWN && M.Msg <= WM_SYSCHAR;
  }
};

// A probe with a hint that records every CM_HINTSHOW and lets the test change it.
struct HintWindow : Window {
  std::vector<THintInfo> Asked;
  std::function<intptr_t(THintInfo&)> Change;
  HintWindow() {
    Probe->SetShowHint(true);
    Probe->SetHint("hello");
    Probe->WindowProc = [this](TMessage& M) {
      if (M.Msg == CM_HINTSHOW) {
        // The copy is taken before Change runs, so Asked keeps the values as they were offered:
        // "hello", even when Change writes "changed".
        Asked.push_back(*HintInfoOf(M));
        // The value Change returns becomes the message result: 0 lets the hint show, 1 refuses it.
        if (Change) M.Result = Change(*HintInfoOf(M));
        return;
      }
      Probe->WndProc(M);
    };
  }
  // This body runs before the base part is destroyed, so the hint is cancelled while the probe and
  // its form still exist.
  ~HintWindow() { Application()->CancelHint(); }
  void MoveTo(TPoint Client) {
    SendMouse(Widget(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier,
              Local(Client));
  }
};
} // namespace

TEST(Hint, TheControlMayChangeTheHintBeforeItShows) {
  HintWindow W;
  W.Change = [](THintInfo& I) {
    I.HintStr = "changed";
    // The offered rectangle is the whole client area, which would still contain (80, 40). This
    // smaller one contains (40, 40) but not (80, 40), so the two moves below end differently.
    I.CursorRect = TRect(0, 0, 50, 50);
    return 0;
  };
  W.MoveTo({10, 12});
  EXPECT_TRUE(Application()->HintPending());
  EXPECT_EQ(Application()->ShownHintWindow(), nullptr);
  // Ends the wait by hand, so the test does not depend on the length of the pause.
  Application()->ShowPendingHint();
  ASSERT_EQ(W.Asked.size(), 1u);
  EXPECT_EQ(W.Asked[0].HintControl, W.Probe);
  EXPECT_EQ(W.Asked[0].HintStr, "hello");
  EXPECT_EQ(W.Asked[0].CursorRect, W.Probe->GetClientRect());
  EXPECT_EQ(W.Asked[0].CursorPos, Point(10, 12));
  THintWindow* Hint = Application()->ShownHintWindow();
  ASSERT_NE(Hint, nullptr);
  EXPECT_EQ(Hint->GetCaption(), "changed");
  EXPECT_TRUE(Hint->IsShowing());
  EXPECT_GE(Hint->GetTop(), W.Probe->ClientToScreen({10, 12}).Y);
  // The text is drawn in the window.
  TBitmap Picture(Hint->GetWidth(), Hint->GetHeight());
  Hint->PaintTo(Picture.GetCanvas(), 0, 0);
  int Dark = 0;
  for (int Y = 0; Y < Hint->GetHeight(); ++Y)
    for (int X = 0; X < Hint->GetWidth(); ++X) Dark += (Picture.GetPixel(X, Y) & 0xFF) < 80;
  // A low bound is enough to prove that text was drawn, whatever the font makes of the letters.
  EXPECT_GT(Dark, 10);

  // Moving inside the cursor rectangle keeps it; leaving it asks again.
  W.MoveTo({40, 40});
  EXPECT_EQ(Application()->ShownHintWindow(), Hint);
  W.MoveTo({80, 40});
  EXPECT_EQ(Application()->ShownHintWindow(), nullptr);
  Application()->ShowPendingHint();
  EXPECT_EQ(W.Asked.size(), 2u);
  EXPECT_NE(Application()->ShownHintWindow(), nullptr);

  // A button hides it.
  SendMouse(W.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            Local({40, 40}));
  EXPECT_EQ(Application()->ShownHintWindow(), nullptr);
  // The release gives back the capture and the button state that the press took, which later tests
  // would otherwise inherit.
  SendMouse(W.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
            Local({40, 40}));
}

TEST(Hint, AControlMayRefuseTheHintOrShowItInItsOwnWindow) {
  HintWindow W;
  W.Change = [](THintInfo&) { return 1; };
  W.MoveTo({5, 5});
  Application()->ShowPendingHint();
  EXPECT_EQ(W.Asked.size(), 1u);
  EXPECT_EQ(Application()->ShownHintWindow(), nullptr);

  W.Change = [](THintInfo& I) {
    I.HintWindowClass = [] { return std::make_unique<TMyHintWindow>(); };
    return 0;
  };
  // A refusal holds only for that one request; the next move asks again.
  W.MoveTo({6, 6});
  Application()->ShowPendingHint();
  EXPECT_NE(dynamic_cast<TMyHintWindow*>(Application()->ShownHintWindow()), nullptr);
  // It stays through a click, which closes the ordinary hint window.
  SendMouse(W.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            Local({6, 6}));
  SendMouse(W.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
            Local({6, 6}));
  EXPECT_NE(Application()->ShownHintWindow(), nullptr);
  SendKey(W.Widget(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(Application()->ShownHintWindow(), nullptr);

  // Without ShowHint nothing waits.
  Application()->CancelHint();
  W.Probe->SetShowHint(false);
  W.MoveTo({7, 7});
  EXPECT_FALSE(Application()->HintPending());
}

TEST(Hint, ActivateHintAsksAgainAtOnceForAHintThatFollowsADrag) {
  HintWindow W;
  int Moves = 0;
  W.Change = [&](THintInfo& I) {
    // The counter goes up with each request, so the caption tells how many were made.
    I.HintStr = "row " + std::to_string(++Moves);
    return 0;
  };
  W.MoveTo({5, 5});
  Application()->ActivateHint(W.Probe->ClientToScreen({5, 5}));
  ASSERT_NE(Application()->ShownHintWindow(), nullptr);
  EXPECT_EQ(Application()->ShownHintWindow()->GetCaption(), "row 1");
  EXPECT_FALSE(Application()->HintPending());
  // This point lies inside the unchanged cursor rectangle, where a plain move would keep the hint.
  // ActivateHint asks again all the same.
  Application()->ActivateHint(W.Probe->ClientToScreen({5, 9}));
  ASSERT_NE(Application()->ShownHintWindow(), nullptr);
  EXPECT_EQ(Application()->ShownHintWindow()->GetCaption(), "row 2");
  EXPECT_EQ(W.Asked.back().CursorPos, Point(5, 9));
}

TEST(Hint, TheControlMayAnswerWithItsOwnPause) {
  HintWindow W;
  std::vector<uintptr_t> Asked;
  // This replaces the handler set by HintWindow, so CM_HINTSHOW now goes on to WndProc and W.Asked
  // stays empty.
  W.Probe->WindowProc = [&](TMessage& M) {
    if (M.Msg == CM_HINTSHOWPAUSE) {
      Asked.push_back(M.WParam);
      *reinterpret_cast<uint32_t*>(M.LParam) = 1;
      return;
    }
    W.Probe->WndProc(M);
  };
  Application()->SetHintPause(60000); // the application's pause would never end here
  W.MoveTo({5, 5});
  EXPECT_TRUE(WaitFor([] { return Application()->ShownHintWindow() != nullptr; }));
  // One entry means that the pause was asked for once, not on each turn of the loop.
  EXPECT_EQ(Asked, std::vector<uintptr_t>{0});
  // The checks above do not end the test when they fail, so the shared pause is put back either
  // way.
  Application()->SetHintPause(500);
}

TEST(Hint, ThePauseRunsOnTheEventLoop) {
  HintWindow W;
  Application()->SetHintPause(1);
  W.MoveTo({5, 5});
  EXPECT_TRUE(WaitFor([] { return Application()->ShownHintWindow() != nullptr; }));
  Application()->SetHintPause(500);
}
