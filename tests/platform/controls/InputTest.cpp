/*
 * These tests send Qt mouse, wheel, key, focus and hover events straight to the probe's widget and
 * check which messages and handler calls come out. The probe logs each message on entry to
 * WndProc, before a handler can swallow it, while Mouse keeps the order of the mouse calls.
 * Capture, key state, the current cursor and the exception handler live outside the window. A test
 * that changes them has to put them back before it ends.
 */
#include "Probe.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvi;
using namespace orvi::test;

TEST(Input, MouseButtonsArriveWithShiftStateClientPositionAndCapture) {
  Window W;
  QWidget* Wd = W.Widget();
  ASSERT_NE(Wd, nullptr);
  TControl* CaptureWhileDown = nullptr;
  // The capture has to be read inside the handler, because the release further down has dropped it
  // by the time the checks run.
  W.Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    CaptureWhileDown = GetCaptureControl();
  };
  // The first button is the one that changed, the second argument the buttons held after the
  // change. A press therefore names the left button twice, and the release below names it once
  // with nothing held.
  SendMouse(Wd, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier,
            Local({10, 12}));
  EXPECT_EQ(CaptureWhileDown, W.Probe);
  // A key that is down has the high bit of its state set, which makes the value negative.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  SendMouse(Wd, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier,
            Local({30, 40}));
  SendMouse(Wd, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
            Local({30, 40}));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);

  const std::vector<MouseCall>& M = W.Probe->Mouse;
  // Two events give one entry each and the release gives two, since the click is logged before the
  // "up".
  ASSERT_EQ(M.size(), 4u);
  EXPECT_EQ(M[0].What, "down");
  EXPECT_EQ(M[0].Shift, (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(M[0].Pos, Point(10, 12));
  EXPECT_EQ(M[1].What, "move");
  EXPECT_EQ(M[1].Shift, (TShiftState{ssCtrl, ssLeft}));
  EXPECT_EQ(M[1].Pos, Point(30, 40));
  EXPECT_EQ(M[2].What, "click"); // released inside
  EXPECT_EQ(M[3].What, "up");
  EXPECT_EQ(M[3].Shift, TShiftState());
  // The button comes from the one that changed; nothing is held any more, so the shift state above
  // is empty.
  EXPECT_EQ(M[3].Button, mbLeft);

  // A right button neither captures nor clicks.
  W.Probe->Mouse.clear();
  SendMouse(Wd, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::AltModifier,
            Local({5, 5}));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  SendMouse(Wd, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier,
            Local({5, 5}));
  // A click would have added a third entry between "down" and "up".
  ASSERT_EQ(W.Probe->Mouse.size(), 2u);
  EXPECT_EQ(W.Probe->Mouse[0].Button, mbRight);
  EXPECT_EQ(W.Probe->Mouse[0].Shift, (TShiftState{ssAlt, ssRight}));
}

TEST(Input, DoubleClicksCarryDoubleOnlyWhenTheClassAsksForThem) {
  Window W;
  QWidget* Wd = W.Widget();
  // Qt replaces the second press of a double click with MouseButtonDblClick, so the sequence is
  // press, release, double click, release. Wd is captured by reference, so the lambda can be
  // pointed at another widget later.
  auto DoubleClick = [&] {
    SendMouse(Wd, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
              Local({8, 8}));
    SendMouse(Wd, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
              Local({8, 8}));
    SendMouse(Wd, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
              Local({8, 8}));
    SendMouse(Wd, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
              Local({8, 8}));
  };
  DoubleClick();
  EXPECT_EQ(W.Probe->Count(WM_LBUTTONDBLCLK), 1u);
  std::vector<std::string> Seen;
  for (const MouseCall& C : W.Probe->Mouse) Seen.push_back(C.What);
  // The double click logs "dblclick" and then a "down" of its own, so entry 4 is the second press
  // and entry 0 the first.
  EXPECT_EQ(Seen,
            (std::vector<std::string>{"down", "click", "up", "dblclick", "down", "click", "up"}));
  EXPECT_TRUE(W.Probe->Mouse[4].Shift.Contains(ssDouble));
  EXPECT_FALSE(W.Probe->Mouse[0].Shift.Contains(ssDouble));

  // A window class without double clicks sees two plain presses.
  struct Plain : TProbe {
    using TProbe::TProbe;
    void CreateParams(TCreateParams& P) override {
      TProbe::CreateParams(P);
      // The style is cleared after the base class has filled it in; the other way round the base
      // class could set it again.
      P.WindowClassStyle &= ~CS_DBLCLKS;
    }
  };
  auto* P = new Plain(&W.Form);
  P->SetParent(&W.Form);
  P->SetBounds(220, 20, 100, 100);
  // The form already has a window, so SetParent has given the new control one too and its widget
  // can be fetched here.
  Wd = PeerWidget(P);
  // The form owns both probes, so the first one is not lost when W.Probe is pointed at the second.
  W.Probe = P;
  DoubleClick();
  EXPECT_EQ(P->Count(WM_LBUTTONDBLCLK), 0u);
  EXPECT_EQ(P->Count(WM_LBUTTONDOWN), 2u);
}

TEST(Input, CaptureSendsTheMouseToTheCapturingControlInItsCoordinates) {
  Window W;
  auto* Other = new TProbe(&W.Form);
  Other->SetParent(&W.Form);
  Other->SetBounds(250, 20, 100, 100);
  // The capture is taken without a button down, so the move below is redirected by the capture
  // alone.
  W.Probe->SetMouseCapture(true);
  // Over the other control, 5 pixels into its client area.
  SendMouse(PeerWidget(Other), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier,
            Local({5, 5}));
  EXPECT_TRUE(Other->Mouse.empty());
  ASSERT_EQ(W.Probe->Mouse.size(), 1u);
  // Screen coordinates are the common ground between two controls that each count from their own
  // client corner.
  TPoint Expected = W.Probe->ScreenToClient(Other->ClientToScreen({5, 5}));
  EXPECT_EQ(W.Probe->Mouse[0].Pos, Expected);
  // Both frames add two pixels and cancel out: (250 + 2 + 5) - (10 + 2) = 245. That lies beyond
  // the probe's own client width, so captured positions are not cut to the client area.
  EXPECT_EQ(Expected.X, 250 - 10 + 5); // the probe's client area starts 10 + 2 further left
  // Taking the capture away tells the old owner.
  Other->SetMouseCapture(true);
  EXPECT_EQ(W.Probe->Count(WM_CAPTURECHANGED), 1u);
  // Releasing tells the owner just as losing the capture to another control does, and it leaves
  // nothing captured for the next test.
  ReleaseCapture();
  EXPECT_EQ(Other->Count(WM_CAPTURECHANGED), 1u);
}

TEST(Input, WheelTurnsGoToTheControlOrOnToItsParent) {
  Window W;
  QWidget* Wd = W.Widget();
  int32_t Delta = 0;
  TShiftState Shift;
  TPoint At;
  W.Probe->OnMouseWheel = [&](TObject*, TShiftState S, int32_t D, TPoint P, bool& Handled) {
    Delta = D;
    Shift = S;
    At = P;
    // With Handled set the turn ends here; left false it would go on to the parent.
    Handled = true;
  };
  QPointF Pos = Local({20, 30});
  // The angle is counted in units of 120 for one notch, so -240 is two notches towards the user.
  // The pixel delta stays empty, as with an ordinary mouse wheel.
  QWheelEvent E(Pos, Wd->mapToGlobal(Pos), QPoint(), QPoint(0, -240), Qt::NoButton,
                Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Wd, &E);
  EXPECT_EQ(Delta, -240);
  EXPECT_EQ(Shift, TShiftState{ssCtrl});
  EXPECT_EQ(At, W.Probe->ClientToScreen({20, 30})); // wheel positions are on the screen

  bool FormGotIt = false;
  // Without a handler the probe leaves the turn unhandled, and that sends it on to the form.
  W.Probe->OnMouseWheel = nullptr;
  W.Form.OnMouseWheel = [&](TObject*, TShiftState, int32_t D, TPoint, bool& Handled) {
    FormGotIt = D == 120;
    Handled = true;
  };
  QWheelEvent Up(Pos, Wd->mapToGlobal(Pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Wd, &Up);
  EXPECT_TRUE(FormGotIt);
}

TEST(Input, KeysBecomeVirtualKeysAndCharacters) {
  Window W;
  QWidget* Wd = W.Widget();
  struct Key {
    uint16_t Code;
    TShiftState Shift;
    // Taken from GetKeyState inside the handler, to prove that the key state agrees with the shift
    // state passed in.
    bool ShiftHeld;
  };
  std::vector<Key> Downs, Ups;
  std::u32string Typed;
  W.Probe->OnKeyDown = [&](TObject*, uint16_t& K, TShiftState S) {
    Downs.push_back({K, S, GetKeyState(VK_SHIFT) < 0});
  };
  W.Probe->OnKeyUp = [&](TObject*, uint16_t& K, TShiftState S) { Ups.push_back({K, S, false}); };
  W.Probe->OnKeyPress = [&](TObject*, char32_t& C) { Typed.push_back(C); };

  SendKey(Wd, QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
  SendKey(Wd, QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier);
  SendKey(Wd, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  SendKey(Wd, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
  SendKey(Wd, QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  // Qt gives Delete the text 0x7F. It has to be dropped, or a control would insert it as a
  // character.
  SendKey(Wd, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
  SendKey(Wd, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  // Text without a known key, as an input method may deliver it: it types a character but has no
  // virtual key to report.
  SendKey(Wd, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("中"));
  SendKey(Wd, QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");

  std::vector<uint16_t> Codes;
  for (const Key& K : Downs) Codes.push_back(K.Code);
  // Eight presses give seven codes, because the unknown key has none. The keypad flag turns the 5
  // into the numpad key instead of the digit key.
  EXPECT_EQ(Codes, (std::vector<uint16_t>{VK_DOWN, 'A', 'C', VK_F(2), VK_DELETE, VK_RETURN,
                                          static_cast<uint16_t>(VK_NUMPAD0 + 5)}));
  EXPECT_EQ(Downs[0].Shift, TShiftState{ssShift});
  EXPECT_TRUE(Downs[0].ShiftHeld);
  EXPECT_EQ(Downs[2].Shift, TShiftState{ssCtrl});
  ASSERT_EQ(Ups.size(), 1u);
  EXPECT_EQ(Ups[0].Code, VK_DOWN);
  // Ctrl+C types its control code; Delete types nothing.
  EXPECT_EQ(Typed, (std::u32string{U'a', 3, U'\r', U'中', U'5'}));
}

TEST(Input, AHandlerCanSwallowAKeyAndTabGoesWhereItIsWanted) {
  Window W;
  QWidget* Wd = W.Widget();
  W.Probe->OnKeyDown = [](TObject*, uint16_t& K, TShiftState) {
    // Setting the key to 0 tells the control that the key has been dealt with.
    if (K == VK_ESCAPE) K = 0;
  };
  SendKey(Wd, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The message is counted although the handler swallowed the key, because the probe logs it
  // before handling it.
  EXPECT_EQ(W.Probe->Count(WM_KEYDOWN), 1u);

  SendKey(Wd, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(W.Probe->Count(WM_KEYDOWN), 1u); // not wanted: the focus moves on
  // The probe returns this value for WM_GETDLGCODE, the question by which a control claims keys
  // that would otherwise move the focus.
  W.Probe->DlgCode = DLGC_WANTTAB;
  SendKey(Wd, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(W.Probe->Count(WM_KEYDOWN), 2u);
  // The count covers the whole test, so neither Escape nor the first Tab may have typed anything.
  EXPECT_EQ(W.Probe->Count(WM_CHAR), 1u);
}

TEST(Input, FocusAndHoverReachTheHandlers) {
  Window W;
  QWidget* Wd = W.Widget();
  std::vector<std::string> Log;
  W.Probe->OnEnter = [&](TObject*) { Log.push_back("enter"); };
  W.Probe->OnExit = [&](TObject*) { Log.push_back("exit"); };
  W.Probe->OnMouseEnter = [&](TObject*) { Log.push_back("mouse-enter"); };
  W.Probe->OnMouseLeave = [&](TObject*) { Log.push_back("mouse-leave"); };
  // The focus events are sent by hand, so the test does not depend on the desktop making the
  // window active.
  QFocusEvent In(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(Wd, &In);
  EXPECT_TRUE(W.Probe->Focused());
  EXPECT_EQ(FindFocusedControl(), W.Probe);
  QFocusEvent Out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(Wd, &Out);
  EXPECT_FALSE(W.Probe->Focused());
  QEnterEvent Enter(Local({1, 1}), Local({1, 1}), Wd->mapToGlobal(Local({1, 1})));
  QCoreApplication::sendEvent(Wd, &Enter);
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(Wd, &Leave);
  EXPECT_EQ(Log, (std::vector<std::string>{"enter", "exit", "mouse-enter", "mouse-leave"}));
}

TEST(Input, TheCursorRequestPicksTheControlsCursorOrWhatTheHandlerSets) {
  Window W;
  QWidget* Wd = W.Widget();
  W.Probe->SetCursor(crHSplit);
  // A mouse move makes the control ask for its cursor; SetCursor is checked only after one.
  SendMouse(Wd, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, Local({3, 3}));
  EXPECT_EQ(Wd->cursor().shape(), Qt::SplitHCursor);
  EXPECT_EQ(CursorShape(GetCursor()), crHSplit);

  HCURSOR Cross = LoadCursorResource("CUR_WHITECROSS");
  Screen()->SetCursors(20, Cross);
  TPoint Asked;
  W.Probe->OnSetCursor = [&](TMessage& M) {
    // The request carries the client position, (7, 9), not the widget point (9, 11) that the event
    // was sent to.
    Asked = M.Pos;
    SetCursor(Screen()->GetCursors(20));
    // A result of 1 marks the request as answered, so the control's own cursor does not replace
    // this one.
    M.Result = 1;
  };
  SendMouse(Wd, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, Local({7, 9}));
  EXPECT_EQ(Asked, Point(7, 9));
  EXPECT_EQ(GetCursor(), Cross);
  EXPECT_EQ(Wd->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(Wd->cursor().hotSpot(), QPoint(15, 15));
  Screen()->SetCursors(20, nullptr);
  W.Probe->OnSetCursor = nullptr;
  // The order matters: the slot and the handler let go of the cursor first, then one more move
  // brings back the control's own cursor. Only then is Cross out of use and can be destroyed.
  SendMouse(Wd, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, Local({7, 9}));
  DestroyCursor(Cross);
}

TEST(Input, FailuresInHandlersAreReportedAndTheWindowLivesOn) {
  Window W;
  std::string Reported;
  // The handler refers to a local string, while the application outlives the test, so it has to be
  // removed again below.
  Application()->OnException = [&](const std::exception& E) { Reported = E.what(); };
  W.Probe->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    // Exceptions must not travel through Qt's event dispatch, so this one has to be caught and
    // reported before it gets back to sendEvent.
    throw std::runtime_error("handler failed");
  };
  SendMouse(W.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            Local({1, 1}));
  Application()->OnException = nullptr;
  EXPECT_EQ(Reported, "handler failed");
  SendMouse(W.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
            Local({1, 1}));
  // The release still arrives, so the failed press has not cut the control off from its messages.
  EXPECT_EQ(W.Probe->Count(WM_LBUTTONUP), 1u);
}

TEST(Input, AControlMayReplaceItsWindowWhileHandlingItsOwnEvent) {
  Window W;
  QWidget* Before = W.Widget();
  W.Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    // The widget whose event is being delivered is replaced in the middle of that delivery.
    W.Probe->RecreateWnd();
  };
  SendMouse(Before, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            Local({1, 1}));
  Application()->ProcessMessages();
  ASSERT_TRUE(W.Probe->HandleAllocated());
  EXPECT_NE(W.Widget(), nullptr);
  W.Probe->OnMouseDown = nullptr;
  // The widget is fetched anew, because Before may no longer exist.
  SendMouse(W.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            Local({1, 1}));
  // The log belongs to the control and not to its window, so the press before the replacement
  // still counts.
  EXPECT_EQ(W.Probe->Count(WM_LBUTTONDOWN), 2u);
  // The last press has no release, so the capture it took is dropped here.
  ReleaseCapture();
}
