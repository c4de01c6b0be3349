/*
 * Tests the windows behind controls and forms: their creation and loss, client area, scroll bars,
 * painting, scrolling, timers, closing and borders. A logging probe control is driven from both
 * sides, through the control's own methods and through its real Qt widgets, and the results are
 * compared. The order of painting calls matters: invalidating only notes a region, Update paints
 * it onto the control's surface at once, and handling the pending messages brings it to the
 * screen. Tests that count paints or resizes therefore settle or note the earlier ones first.
 */
#include "Probe.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"

#include <QBackingStore>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
// Searches the widget's children at any depth and gives null when there is no bar of that
// orientation.
QScrollBar* Bar(QWidget* W, Qt::Orientation O) {
  for (QScrollBar* B : W->findChildren<QScrollBar*>())
    if (B->orientation() == O) return B;
  return nullptr;
}

// Fills in range, page and position together. Max is inclusive, so a caller with N rows passes N -
// 1.
TScrollInfo Info(int32_t Min, int32_t Max, uint32_t Page, int32_t Pos) {
  TScrollInfo I;
  I.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  I.nMin = Min;
  I.nMax = Max;
  I.nPage = Page;
  I.nPos = Pos;
  return I;
}
} // namespace

TEST(Window, WindowsAreMadeWhenNeededAndGoneWithTheirParents) {
  TForm Form;
  auto* Probe = new TProbe(&Form);
  Probe->SetParent(&Form);
  // Having a parent is not enough while the parent has no window itself.
  EXPECT_FALSE(Probe->HandleAllocated());
  Probe->HandleNeeded(); // the parent's window comes first
  EXPECT_TRUE(Form.HandleAllocated());
  EXPECT_TRUE(Probe->HandleAllocated());
  EXPECT_EQ(PeerWidget(Probe)->parentWidget(), PeerWidget(&Form));
  auto* Late = new TProbe(&Form);
  Late->SetParent(&Form); // a parent with a window gives its new children one
  EXPECT_TRUE(Late->HandleAllocated());
  // Destroying the form's window takes the children's windows along, though the control objects
  // live on.
  Form.DestroyHandle();
  EXPECT_FALSE(Probe->HandleAllocated());
  EXPECT_FALSE(Late->HandleAllocated());

  TProbe Orphan;
  // Without a parent there is nothing to put the window in, and the failed attempt must leave no
  // half-made handle.
  EXPECT_THROW(Orphan.HandleNeeded(), EInvalidOperation);
  EXPECT_FALSE(Orphan.HandleAllocated());
}

TEST(Window, WithoutAWindowEveryWindowOperationIsSkipped) {
  TProbe P;
  P.SetBounds(0, 0, 100, 80);
  TScrollInfo I = Info(0, 100, 10, 5);
  EXPECT_EQ(P.SetScrollInfo(SB_VERT, I), 0);
  EXPECT_FALSE(P.GetScrollInfo(SB_VERT, I));
  EXPECT_FALSE(P.SetTimer(1, 10));
  EXPECT_EQ(P.ScrollWindowEx(0, 5, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE), RGN_ERROR);
  TRegion R;
  EXPECT_FALSE(P.GetUpdateRgn(R));
  P.Invalidate();
  P.Update();
  P.GetCanvas()->FillRect(Rect(0, 0, 10, 10)); // no window, nothing to draw on
  EXPECT_TRUE(P.PaintBoxes.empty());
  // The full width: with no window there is no frame or scroll bar to take off, where a window
  // would leave 96.
  EXPECT_EQ(P.ClientWidth(), 100);
  // SetBounds reports the new size even without a window.
  EXPECT_EQ(P.Resizes, 1);
}

TEST(Window, RecreatingGivesANewWindowWithTheSameState) {
  Window W;
  // Kept only to compare addresses; it must not be used once the window has been made again.
  QWidget* Old = W.Widget();
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 50, 10, 7));
  W.Probe->RecreateWnd();
  EXPECT_NE(W.Widget(), nullptr);
  EXPECT_NE(W.Widget(), Old);
  // Relative to the form's window and taken from the control's bounds, which outlive the window.
  EXPECT_EQ(W.Widget()->geometry(), QRect(10, 20, 200, 150));
  TScrollInfo I;
  I.fMask = SIF_POS;
  ASSERT_TRUE(W.Probe->GetScrollInfo(SB_VERT, I));
  EXPECT_EQ(I.nPos, 0); // the new window's bars start afresh, as the control sets them
}

// The thumb box is the square of a real scroll bar's thickness: buttons sized by it
// match the bars beside them.
TEST(Window, TheThumbBoxIsAsLargeAsTheScrollBarIsThick) {
  ASSERT_GT(GetSystemMetrics(SM_CXHTHUMB), 0); // makes the application too
  QScrollBar Horizontal(Qt::Horizontal), Vertical(Qt::Vertical);
  // A horizontal bar is as thick as it is high, a vertical one as it is wide.
  EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), Horizontal.sizeHint().height());
  EXPECT_EQ(GetSystemMetrics(SM_CYVTHUMB), Vertical.sizeHint().width());
}

TEST(Window, TheClientAreaExcludesFrameAndScrollBarsAndReportsItsSize) {
  Window W;
  int Extent = GetSystemMetrics(SM_CXVSCROLL);
  // Two pixels on each side: 200 - 4 = 196 and 150 - 4 = 146.
  EXPECT_EQ(W.Probe->GetClientRect(), Rect(0, 0, 196, 146)); // a two-pixel frame
  int Before = W.Probe->Resizes;
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 100, 10, 0));
  EXPECT_EQ(W.Probe->ClientWidth(), 196 - Extent);
  // The bar's appearance narrows the client area, which counts as one resize.
  EXPECT_EQ(W.Probe->Resizes, Before + 1);
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 0, 0, 0)); // nothing to scroll: the bar goes
  EXPECT_EQ(W.Probe->ClientWidth(), 196);
  W.Probe->SetBounds(10, 20, 300, 150);
  EXPECT_EQ(W.Probe->ClientWidth(), 296);
  // One each for the bar coming, the bar going and the new bounds.
  EXPECT_EQ(W.Probe->Resizes, Before + 3);
  W.Probe->SetClientHeight(100);
  // The height asked for is the client's, so the frame's 2 + 2 pixels are added; no horizontal bar
  // is shown.
  EXPECT_EQ(W.Probe->GetHeight(), 104);
}

TEST(Window, ScrollBarsKeepFullPositionsAndReportTheUsersActions) {
  Window W;
  // Far more than 16 bits hold, so a position cut short anywhere on its way would be noticed.
  const int32_t Rows = 1048576;
  // The result is the position now in force. 1000000 is accepted as it lies below the last one,
  // 1048576 - 40 = 1048536.
  EXPECT_EQ(W.Probe->SetScrollInfo(SB_VERT, Info(0, Rows - 1, 40, 1000000)), 1000000);
  TScrollInfo I;
  I.fMask = SIF_ALL;
  ASSERT_TRUE(W.Probe->GetScrollInfo(SB_VERT, I));
  EXPECT_EQ(I.nMin, 0);
  EXPECT_EQ(I.nMax, Rows - 1);
  EXPECT_EQ(I.nPage, 40u);
  EXPECT_EQ(I.nPos, 1000000);
  // Positions stop where the last page is shown.
  EXPECT_EQ(W.Probe->SetScrollPos(SB_VERT, Rows + 5), 1000000);
  // Rows + 5 was asked for, but the last page starts at nMax - nPage + 1 = 1048575 - 40 + 1 =
  // 1048536.
  EXPECT_EQ(W.Probe->GetScrollPos(SB_VERT), Rows - 40);

  QScrollBar* V = Bar(W.Widget(), Qt::Vertical);
  ASSERT_NE(V, nullptr);
  EXPECT_TRUE(V->isVisible());
  W.Probe->SetScrollPos(SB_VERT, 70000);
  // Acts as the user paging down: the control gets one message, and the bar waits for the control
  // to set the position.
  V->triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_EQ(W.Probe->Scrolls.size(), 1u);
  EXPECT_EQ(W.Probe->Scrolls[0].Msg, WM_VSCROLL);
  EXPECT_EQ(W.Probe->Scrolls[0].WParam, SB_PAGEDOWN);
  EXPECT_EQ(W.Probe->GetScrollPos(SB_VERT), 70000); // only the control moves the bar
  EXPECT_EQ(V->value(), 70000);

  // Dragging the thumb reports full 32-bit positions.
  W.Probe->Scrolls.clear();
  V->setSliderDown(true);
  // While the slider is held down, a new slider position counts as dragging and sends
  // SB_THUMBTRACK.
  V->setSliderPosition(1048000);
  I.fMask = SIF_TRACKPOS;
  W.Probe->GetScrollInfo(SB_VERT, I);
  EXPECT_EQ(I.nTrackPos, 1048000);
  // Letting go sends two more messages, the final thumb position and then the end of scrolling,
  // which makes three with the tracking one.
  V->setSliderDown(false);
  ASSERT_EQ(W.Probe->Scrolls.size(), 3u);
  EXPECT_EQ(W.Probe->Scrolls[0].WParam, SB_THUMBTRACK);
  EXPECT_EQ(W.Probe->Scrolls[0].LParam, 1048000);
  EXPECT_EQ(W.Probe->Scrolls[1].WParam, SB_THUMBPOSITION);
  EXPECT_EQ(W.Probe->Scrolls[1].LParam, 1048000);
  EXPECT_EQ(W.Probe->Scrolls[2].WParam, SB_ENDSCROLL);

  W.Probe->SetScrollInfo(SB_HORZ, Info(1, 10, 3, 4));
  Bar(W.Widget(), Qt::Horizontal)->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(W.Probe->Scrolls.back().Msg, WM_HSCROLL);
  EXPECT_EQ(W.Probe->Scrolls.back().WParam, SB_LINELEFT);
  // LParam is the position before the step, 4 and not 3, since the control has yet to move the
  // bar.
  EXPECT_EQ(W.Probe->Scrolls.back().LParam, 4);
}

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
  int Paints = 0;
  // Returning false lets the event through, so the bar still paints itself.
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

TEST(Window, ABarRepaintsOnlyWhenItsThumbMovesOrAnEndIsReached) {
  Window W;
  const int32_t Rows = 1000000;
  W.Probe->SetScrollInfo(SB_VERT, Info(0, Rows - 1, 40, 5000));
  QScrollBar* V = Bar(W.Widget(), Qt::Vertical);
  ASSERT_NE(V, nullptr);
  PaintCounter Counter;
  V->installEventFilter(&Counter);
  // Gets the bar's outstanding paints out of the way, so that only those caused by a later change
  // are counted.
  Application()->ProcessMessages();
  // Sets the counter back, moves the bar and handles the messages, so the result belongs to this
  // one move.
  auto PaintsAfter = [&](int32_t Pos) {
    Counter.Paints = 0;
    W.Probe->SetScrollPos(SB_VERT, Pos);
    Application()->ProcessMessages();
    return Counter.Paints;
  };
  // A step of one row over a million moves the thumb by less than a pixel.
  EXPECT_EQ(PaintsAfter(5001), 0);
  // The value has moved on although nothing was painted.
  EXPECT_EQ(V->value(), 5001);
  // Lower bounds, because the number of paint events for one change is not what matters here.
  EXPECT_GE(PaintsAfter(500000), 1);
  EXPECT_GE(PaintsAfter(0), 1);  // the top: the up arrow changes its look
  EXPECT_GE(PaintsAfter(1), 1);  // and back
  // 999960 is the last position, where the other end is reached.
  EXPECT_GE(PaintsAfter(Rows - 40), 1);
  // A new page size changes the thumb's length.
  Counter.Paints = 0;
  // The page grows from 40 to 400000 of a million rows, so the thumb must become much longer.
  W.Probe->SetScrollInfo(SB_VERT, Info(0, Rows - 1, 400000, 0));
  Application()->ProcessMessages();
  EXPECT_GE(Counter.Paints, 1);
}

TEST(Window, TheThumbStaysUnderTheMouseWhenTheControlChangesTheRangeDuringADrag) {
  Window W;
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 1000, 10, 0));
  // The control answers each thumb move with another page size, as a control with
  // rows of different heights does.
  int32_t Page = 10;
  auto Answer = [&] {
    // The page grows with each call (11, 12 and so on), so that no answer is a mere repetition.
    TScrollInfo I = Info(0, 1000, static_cast<uint32_t>(++Page), 0);
    // SIF_POS is left out, so the 0 given as position is ignored and the answer does not ask for
    // the thumb to be moved.
    I.fMask = SIF_RANGE | SIF_PAGE;
    W.Probe->SetScrollInfo(SB_VERT, I);
  };
  QScrollBar* V = Bar(W.Widget(), Qt::Vertical);
  // The answer comes from inside the bar's own signal, while the slider is still being moved.
  QObject::connect(V, &QAbstractSlider::actionTriggered, V, [&](int) { Answer(); });
  V->setSliderDown(true);
  V->setSliderPosition(700);
  // Changing the page in mid-drag must not pull the thumb away from where the mouse holds it.
  EXPECT_EQ(V->sliderPosition(), 700);
  W.Probe->Scrolls.clear();
  V->setSliderDown(false);
  ASSERT_FALSE(W.Probe->Scrolls.empty());
  EXPECT_EQ(W.Probe->Scrolls[0].WParam, SB_THUMBPOSITION);
  // The release reports the dragged position, not the 0 at which the control left the bar.
  EXPECT_EQ(W.Probe->Scrolls[0].LParam, 700);
}

TEST(Window, PaintingCoversOnlyWhatWasInvalidated) {
  Window W;
  // Paints whatever is left from showing the form, so the log cleared next starts from a window
  // with nothing waiting.
  W.Probe->Update();
  W.Probe->PaintBoxes.clear();
  W.Probe->InvalidateRect(Rect(10, 10, 20, 30));
  EXPECT_TRUE(W.Probe->PaintBoxes.empty()); // nothing is painted before it is asked for
  TRegion Waiting;
  ASSERT_TRUE(W.Probe->GetUpdateRgn(Waiting));
  EXPECT_EQ(Waiting.BoundingRect(), Rect(10, 10, 20, 30));
  W.Probe->Update();
  ASSERT_EQ(W.Probe->PaintBoxes.size(), 1u);
  EXPECT_EQ(W.Probe->PaintBoxes[0], Rect(10, 10, 20, 30));
  // Painting uses up the waiting region.
  EXPECT_FALSE(W.Probe->GetUpdateRgn(Waiting));

  // What the control paints shows on its canvas, inside the paint region only.
  W.Probe->SetColor(clRed); // invalidates everything
  // Fills far more than the client area, so only the clip of the paint pass limits what turns
  // blue.
  W.Probe->PaintBody = [&] {
    W.Probe->GetCanvas()->GetBrush()->SetColor(clBlue);
    W.Probe->GetCanvas()->FillRect(Rect(0, 0, 1000, 1000));
  };
  W.Probe->Update();
  W.Probe->InvalidateRect(Rect(0, 0, 5, 5));
  // Without a body the probe fills with its own colour, red. Only the 5 x 5 corner is waiting, so
  // (2, 2) turns red while (7, 2) keeps the blue of the pass before.
  W.Probe->PaintBody = nullptr;
  W.Probe->Update();
  EXPECT_EQ(W.Probe->GetCanvas()->GetPixel(2, 2), clRed);
  EXPECT_EQ(W.Probe->GetCanvas()->GetPixel(7, 2), clBlue);
}

TEST(Window, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  Window W;
  // An empty range removes a bar. Both must go so that the client area is the full 196 x 146
  // inside the frame.
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 0, 0, 0));
  W.Probe->SetScrollInfo(SB_HORZ, Info(0, 0, 0, 0));
  const int H = W.Probe->ClientHeight();
  // Each row in its own colour.
  W.Probe->PaintBody = [&] {
    TCanvas* C = W.Probe->GetCanvas();
    for (int Y = 0; Y < H; ++Y) {
      // The row number is the green value. The 146 rows fit into a byte, so each colour names
      // exactly one row.
      C->GetBrush()->SetColor(RGB(0, static_cast<uint8_t>(Y), 0));
      C->FillRect(Rect(0, Y, W.Probe->ClientWidth(), Y + 1));
    }
  };
  W.Probe->Invalidate();
  W.Probe->Update();
  W.Probe->PaintBoxes.clear();

  // Up by 10 rows below a 20-row frozen top: scroll and clip are the area below it.
  TRect Area(0, 20, W.Probe->ClientWidth(), H);
  TRegion Uncovered;
  TRect Box;
  // The same rectangle as scroll area and clip keeps rows 20 to 29 from being pushed up over the
  // frozen ones. SIMPLEREGION means that what was uncovered is one rectangle.
  EXPECT_EQ(W.Probe->ScrollWindowEx(0, -10, &Area, &Area, &Uncovered, &Box, SW_INVALIDATE),
            SIMPLEREGION);
  // With H = 146 these are rows 136 to 145, for which there was no picture to move in from below.
  EXPECT_EQ(Box, Rect(0, H - 10, W.Probe->ClientWidth(), H));
  TCanvas* C = W.Probe->GetCanvas();
  // Row 25 now shows what row 35 showed, as its green value tells.
  EXPECT_EQ(C->GetPixel(5, 25), RGB(0, 35, 0)); // moved up
  EXPECT_EQ(C->GetPixel(5, 15), RGB(0, 15, 0)); // the frozen rows stay
  // The first row below the frozen part shows the former row 30.
  EXPECT_EQ(C->GetPixel(5, 20), RGB(0, 30, 0));
  TRegion Waiting;
  ASSERT_TRUE(W.Probe->GetUpdateRgn(Waiting));
  // The region reported to the caller and the one waiting for paint must be the same.
  EXPECT_EQ(Waiting, Uncovered);
  W.Probe->Update();
  ASSERT_EQ(W.Probe->PaintBoxes.size(), 1u);
  EXPECT_EQ(W.Probe->PaintBoxes[0], Box); // only the strip is painted again
  // The strip was painted in its own row colours, so the picture is whole again.
  EXPECT_EQ(C->GetPixel(5, H - 5), RGB(0, static_cast<uint8_t>(H - 5), 0));

  // Without SW_INVALIDATE the strip is only reported.
  W.Probe->ScrollWindowEx(3, 0, nullptr, nullptr, &Uncovered, nullptr, 0);
  EXPECT_EQ(Uncovered.BoundingRect(), Rect(0, 0, 3, H));
  EXPECT_FALSE(W.Probe->GetUpdateRgn(Waiting));
}

TEST(Window, TheScreenShowsTheScrolledPictureWithItsWaitingRepaintsMoved) {
  Window W;
  W.Probe->SetScrollInfo(SB_VERT, Info(0, 0, 0, 0));
  W.Probe->SetScrollInfo(SB_HORZ, Info(0, 0, 0, 0));
  const int H = W.Probe->ClientHeight(), Wd = W.Probe->ClientWidth();
  // PaintBody reads both by reference. Shift is how far the picture has been scrolled, Band
  // switches the red rows 30 to 33 on for one paint.
  int Shift = 0;
  bool Band = false;
  W.Probe->PaintBody = [&] {
    TCanvas* C = W.Probe->GetCanvas();
    for (int Y = 0; Y < H; ++Y) {
      C->GetBrush()->SetColor(
          Band && Y >= 30 && Y < 34 ? clRed : RGB(0, static_cast<uint8_t>((Y + Shift) * 3), 0));
      C->FillRect(Rect(0, Y, Wd, Y + 1));
    }
  };
  W.Probe->Invalidate();
  Application()->ProcessMessages();
  // The screen's copy of a client pixel, read from the window's backing store.
  auto OnScreen = [&](int X, int Y) {
    // The backing store belongs to the top-level window, so the pixel's place must be found in
    // that window.
    QWidget* Top = W.Widget()->window();
    // When the store is not a plain image no pixel can be read; clNone then stands for the missing
    // colour.
    const auto* Image = dynamic_cast<const QImage*>(Top->backingStore()->paintDevice());
    if (!Image) return clNone;
    // Adds the two-pixel frame, maps to the top-level window and scales by the pixel ratio, as the
    // image is addressed in device pixels.
    QColor C(Image->pixel(W.Widget()->mapTo(Top, QPoint(X + 2, Y + 2)) * Top->devicePixelRatio()));
    return RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()),
               static_cast<uint8_t>(C.blue()));
  };
  // Rows 0 to 9 lie outside the scrolled area and have to stay in place.
  TRect Area(0, 10, Wd, H);
  // Both directions and several distances, each on top of the last one's result.
  for (int Step : {-4, 7, -1, 12}) {
    // A band painted on the surface but not yet on the screen when the scroll comes.
    Band = true;
    W.Probe->InvalidateRect(Rect(0, 30, Wd, 34));
    // Update alone, without handling messages, leaves the band painted but its way to the screen
    // pending, which is the state the scroll has to cope with.
    W.Probe->Update();
    Band = false;
    W.Probe->ScrollWindowEx(0, Step, &Area, &Area, nullptr, nullptr, SW_INVALIDATE);
    // Keeps later paints in line with the moved pixels: after a step of -4, Shift is 4 and row 20
    // is drawn as (20 + 4) * 3 = 72, the colour row 24 had.
    Shift -= Step;
    Application()->ProcessMessages();
    // Compares the screen with the control's surface row by row, so a repaint left at its old
    // place shows up as a differing row.
    for (int Y = 0; Y < H; ++Y)
      ASSERT_EQ(OnScreen(20, Y), W.Probe->GetCanvas()->GetPixel(20, Y))
          << "row " << Y << " after " << Step;
  }
}

TEST(Window, PaintToDrawsTheControlOntoAnotherCanvas) {
  Window W;
  W.Probe->SetColor(clYellow);
  TBitmap B(300, 200);
  W.Probe->PaintTo(B.GetCanvas(), 50, 40);
  EXPECT_EQ(B.GetPixel(50, 40), clYellow);
  // The last client pixel, at (195, 145) of the 196 x 146 area.
  EXPECT_EQ(B.GetPixel(50 + 195, 40 + 145), clYellow);
  EXPECT_EQ(B.GetPixel(50 + 196, 40), clWhite); // clipped to the client area
  EXPECT_EQ(B.GetPixel(49, 40), clWhite);
}

TEST(Window, TimersDeliverTheirIdUntilKilled) {
  Window W;
  ASSERT_TRUE(W.Probe->SetTimer(7, 5));
  ASSERT_TRUE(WaitFor([&] { return W.Probe->Timers.size() >= 2; }));
  EXPECT_EQ(W.Probe->Timers[0], 7u);
  EXPECT_TRUE(W.Probe->KillTimer(7));
  // The second call finds no timer with this id any more and says so.
  EXPECT_FALSE(W.Probe->KillTimer(7));
  size_t Seen = W.Probe->Timers.size();
  // Keeps the loop turning for a while, so that a tick still to come would be counted.
  for (int I = 0; I < 5; ++I) Application()->HandleMessage(10);
  EXPECT_EQ(W.Probe->Timers.size(), Seen);

  TTimer T;
  int Ticks = 0;
  T.SetInterval(5);
  T.OnTimer = [&](TObject*) { ++Ticks; };
  // The timer component needs neither a form nor a call to SetEnabled to start ticking.
  ASSERT_TRUE(WaitFor([&] { return Ticks >= 2; }));
  T.SetEnabled(false);
  int Stopped = Ticks;
  for (int I = 0; I < 5; ++I) Application()->HandleMessage(10);
  EXPECT_EQ(Ticks, Stopped);
}

TEST(Window, FormsCloseAsTheirHandlersDecide) {
  bool Freed = false;
  // Reports its own destruction through a flag outside the object, which can still be read when
  // the form is gone.
  struct Watched : TForm {
    bool* Flag;
    explicit Watched(bool* F) : Flag(F) {}
    ~Watched() override { *Flag = true; }
  };
  // Not deleted by the test: the form is freed through caFree at the end, and F must not be used
  // after that.
  auto* F = new Watched(&Freed);
  F->SetCaption("表格");
  F->Show();
  EXPECT_TRUE(PeerWidget(F)->isVisible());
  EXPECT_EQ(PeerWidget(F)->windowTitle().toStdString(), "表格");
  F->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
  F->Close();
  EXPECT_TRUE(F->GetVisible());
  F->OnCloseQuery = nullptr;
  PeerWidget(F)->close(); // as the window's close button does
  // Without an OnClose handler, closing only hides the form, so it can be shown again.
  EXPECT_FALSE(F->GetVisible());
  F->Show();
  F->OnClose = [](TObject*, TCloseAction& A) { A = caFree; };
  F->Close();
  // Close is called on the object itself, so the form must outlive the call; it is freed when the
  // messages are next handled.
  EXPECT_FALSE(Freed);
  Application()->ProcessMessages();
  EXPECT_TRUE(Freed);
}

TEST(Window, ASingleBorderFormKeepsItsSizeAndOffersOnlyClosing) {
  TForm Form;
  Form.SetBounds(50, 50, 300, 200);
  Form.Show();
  EXPECT_TRUE(PeerWidget(&Form)->windowFlags() & Qt::WindowMaximizeButtonHint);
  Form.SetBorderStyle(fbsSingle); // the window is made again
  Form.SetBounds(50, 50, 320, 210);
  // Fetched only now, because the new border style replaced the earlier widget.
  QWidget* W = PeerWidget(&Form);
  EXPECT_TRUE(W->isVisible());
  EXPECT_FALSE(W->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(W->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(W->windowFlags() & Qt::WindowCloseButtonHint);
  // Equal minimum and maximum sizes keep the user from resizing the window. They follow the bounds
  // set by code, 320 x 210 and no longer 300 x 200.
  EXPECT_EQ(W->minimumSize(), QSize(320, 210));
  EXPECT_EQ(W->maximumSize(), QSize(320, 210));
}
