// The tool bar, status bar and panel in a shown form: alignment, real clicks on tool
// buttons, and the pixels of the status panels.
#include "platform/controls/ComCtrls.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace orvi {
namespace {

// A shown form with a tool bar on top, a status bar at the bottom and a panel over the rest. The
// form is declared first because the initialisers of the other controls take it as their owner.
// The click handlers hold a pointer to this object, so it must stay where it was built. Each test
// makes its own window and starts with all counters at zero.
struct BarsWindow {
  TForm Form;
  TToolBar* Bar = new TToolBar(&Form);
  TToolButton* Prev = new TToolButton(&Form);
  TToolButton* Next = new TToolButton(&Form);
  TPanel* Page = new TPanel(&Form);
  TToolButton* Close = new TToolButton(&Form);
  TStatusBar* Status = new TStatusBar(&Form);
  TPanel* Client = new TPanel(&Form);
  int PrevClicks = 0, NextClicks = 0, CloseClicks = 0;

  BarsWindow() {
    Form.SetBounds(50, 50, 600, 400);
    Bar->SetParent(&Form);
    Bar->SetShowCaptions(true);
    Bar->SetButtonWidth(85);
    Bar->SetButtonHeight(20);
    // The buttons get their parent in the order they should stand on the bar: these two, then the
    // page panel, then the close button.
    for (auto [B, Caption] : {std::pair{Prev, "<<"}, {Next, ">>"}}) {
      B->SetParent(Bar);
      B->SetCaption(Caption);
    }
    Page->SetParent(Bar);
    // Only the size matters: the bar puts the panel in its row, and the layout test expects it at
    // 170,4.
    Page->SetBounds(0, 0, 120, 16);
    Page->SetBevelOuter(bvNone);
    Close->SetParent(Bar);
    Close->SetCaption("关闭");
    Prev->OnClick = [this](TObject*) { ++PrevClicks; };
    Next->OnClick = [this](TObject*) { ++NextClicks; };
    Close->OnClick = [this](TObject*) { ++CloseClicks; };
    Status->SetParent(&Form);
    Client->SetParent(&Form);
    Client->SetAlign(alClient);
    // Show and the message loop come last, so that the layout has settled and the widgets exist
    // before a test measures or clicks.
    Form.Show();
    Application()->ProcessMessages();
  }
  // Sends a press and release to the Qt widget behind the control, then runs the message loop so
  // that pending work is done before the counters are read.
  static void Click(TWinControl* C, QPoint At = QPoint(10, 10)) {
    QTest::mouseClick(PeerWidget(C), Qt::LeftButton, {}, At);
    Application()->ProcessMessages();
  }
};

TEST(Bars, ToolBarAndStatusBarHoldTheEdgesAndTheRestGoesToTheClient) {
  BarsWindow W;
  // The expectations are built from the client size, since the window frame may take a part of the
  // 600 by 400.
  int32_t CW = W.Form.ClientWidth(), CH = W.Form.ClientHeight();
  // The bar is as high as its buttons plus 2 pixels above and below: 20 + 4 = 24. With a button
  // height of 30 it becomes 34, as checked at the end.
  EXPECT_EQ(W.Bar->BoundsRect(), TRect(0, 0, CW, 24));
  EXPECT_EQ(W.Status->BoundsRect(), TRect(0, CH - 19, CW, CH));
  EXPECT_EQ(W.Client->BoundsRect(), TRect(0, 24, CW, CH - 19));
  // Buttons in their order at the button size, the panel between them in its own.
  EXPECT_EQ(W.Prev->BoundsRect(), TRect(0, 2, 85, 22));
  EXPECT_EQ(W.Next->BoundsRect(), TRect(85, 2, 170, 22));
  // Starts after two buttons of 85 pixels, keeps its own width of 120, and is centred in the
  // button row: 2 + (20 - 16) / 2 = 4.
  EXPECT_EQ(W.Page->BoundsRect(), TRect(170, 4, 290, 20));
  EXPECT_EQ(W.Close->BoundsRect(), TRect(290, 2, 375, 22));
  // The bar has four children, but the panel is not a button and is neither counted nor indexed,
  // so index 2 is the close button.
  EXPECT_EQ(W.Bar->ButtonCount(), 3);
  EXPECT_EQ(W.Bar->GetButtons(2), W.Close);
  EXPECT_THROW(W.Bar->GetButtons(3), EListError);

  // A new size of the window lays them out again; a hidden button leaves its place.
  W.Form.SetBounds(50, 50, 500, 300);
  Application()->ProcessMessages();
  CW = W.Form.ClientWidth();
  CH = W.Form.ClientHeight();
  EXPECT_EQ(W.Status->BoundsRect(), TRect(0, CH - 19, CW, CH));
  EXPECT_EQ(W.Client->BoundsRect(), TRect(0, 24, CW, CH - 19));
  W.Next->Hide();
  // The panel moves left by one button width, from 170 to 85.
  EXPECT_EQ(W.Page->GetLeft(), 85);
  W.Bar->SetButtonHeight(30);
  EXPECT_EQ(W.Bar->GetHeight(), 34);
  EXPECT_EQ(W.Client->GetTop(), 34);
}

TEST(Bars, ToolButtonsClickOnRealMouseEventsUnlessDisabled) {
  BarsWindow W;
  BarsWindow::Click(W.Next);
  BarsWindow::Click(W.Next); // quickly again: a second click, not a double click
  BarsWindow::Click(W.Prev);
  EXPECT_EQ(W.NextClicks, 2);
  EXPECT_EQ(W.PrevClicks, 1);
  EXPECT_FALSE(W.Next->Focused()); // the focus stays where it was

  // Released outside the button: no click; pressed it shows while the pointer is on it.
  QWidget* Close = PeerWidget(W.Close);
  QTest::mousePress(Close, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(W.Close->GetPressed());
  // The move is built by hand so that it reports the left button as still held. X 200 lies beyond
  // the 85 pixels of the button, so the button must stop looking pressed.
  QMouseEvent Away(QEvent::MouseMove, QPointF(200, 10), Close->mapToGlobal(QPointF(200, 10)),
                   Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(Close, &Away);
  EXPECT_FALSE(W.Close->GetPressed());
  QTest::mouseRelease(Close, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(W.CloseClicks, 0);

  W.Prev->SetEnabled(false);
  // A click on the disabled button must neither count nor leave it pressed; after enabling, the
  // count goes on from 1 to 2.
  BarsWindow::Click(W.Prev);
  EXPECT_EQ(W.PrevClicks, 1);
  EXPECT_FALSE(W.Prev->GetPressed());
  W.Prev->SetEnabled(true);
  BarsWindow::Click(W.Prev);
  EXPECT_EQ(W.PrevClicks, 2);
}

// Dark pixels (text; the frames are lighter) inside R of the window's picture.
int TextPixels(const QImage& Shot, const TRect& R) {
  // The right and bottom edges of R are exclusive. Coordinates are used directly as image pixels,
  // so the picture must have one pixel per unit.
  int N = 0;
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) N += qGray(Shot.pixel(X, Y)) < 80;
  return N;
}

TEST(Bars, StatusPanelsShowTheirTextsInTheirWidths) {
  BarsWindow W;
  TStatusPanels& Panels = *W.Status->GetPanels();
  Panels.Add()->SetWidth(100);
  Panels.Add()->SetWidth(50);
  // A panel is drawn 2 pixels narrower than its width, which leaves the gap before the next one at
  // 100. The last panel ignores its width of 50 and runs to the end of the bar.
  EXPECT_EQ(W.Status->PanelRect(0), TRect(0, 2, 98, 19));
  EXPECT_EQ(W.Status->PanelRect(1), TRect(100, 2, W.Status->ClientWidth() - 2, 19));
  EXPECT_THROW(Panels.GetItems(2), EListError);

  auto Shot = [&] {
    W.Status->Repaint();
    return PeerWidget(W.Status)->grab().toImage();
  };
  // Inside the frames, where only text can be dark.
  TRect First(2, 4, 96, 17), Second(102, 4, W.Status->ClientWidth() - 4, 17);
  // The bare bar must count zero dark pixels, or the later counts would not prove that text was
  // drawn.
  QImage Empty = Shot();
  EXPECT_EQ(TextPixels(Empty, First), 0);
  EXPECT_EQ(TextPixels(Empty, Second), 0);
  EXPECT_EQ(Empty.pixel(0, 2), QtColor(clBtnShadow).rgb()); // the sunken frame
  // The frame's bottom right pixel: the rectangle ends before 98,19.
  EXPECT_EQ(Empty.pixel(97, 18), QtColor(clBtnHighlight).rgb());

  Panels[0].SetText("第1页 共3页");
  QImage One = Shot();
  // A low bound that leaves room for different fonts while still ruling out stray pixels.
  EXPECT_GT(TextPixels(One, First), 20);
  EXPECT_EQ(TextPixels(One, Second), 0);
  // A long text stays inside its panel.
  Panels[0].SetText("");
  Panels[1].SetText("mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm");
  QImage Two = Shot();
  // Covers the whole first panel and the gap, so text spilling over to the left would show.
  EXPECT_EQ(TextPixels(Two, TRect(0, 0, 100, 19)), 0);
  EXPECT_GT(TextPixels(Two, Second), 20);
}

TEST(Bars, PanelCaptionFollowsItsAlignment) {
  BarsWindow W;
  W.Client->SetCaption("Delphi7");
  W.Client->SetBevelOuter(bvLowered);
  // Counts the dark pixels in the left, middle and right third of the panel. The division rounds
  // down, so up to two columns at the right edge are not looked at.
  auto Columns = [&](TAlignment A) {
    W.Client->SetAlignment(A);
    W.Client->Repaint();
    QImage Shot = PeerWidget(W.Client)->grab().toImage();
    int Third = W.Client->ClientWidth() / 3, H = W.Client->ClientHeight();
    return std::array<int, 3>{TextPixels(Shot, TRect(0, 0, Third, H)),
                              TextPixels(Shot, TRect(Third, 0, 2 * Third, H)),
                              TextPixels(Shot, TRect(2 * Third, 0, 3 * Third, H))};
  };
  // The number is the third in which the caption must appear; the other two must have no dark
  // pixel.
  const std::pair<TAlignment, int> Cases[] = {
      {taLeftJustify, 0}, {taCenter, 1}, {taRightJustify, 2}};
  for (auto [Alignment, Third] : Cases) {
    SCOPED_TRACE(Third);
    std::array<int, 3> Text = Columns(Alignment);
    for (int I = 0; I < 3; ++I) {
      if (I == Third)
        EXPECT_GT(Text[I], 20);
      else
        EXPECT_EQ(Text[I], 0);
    }
  }
  QImage Shot = PeerWidget(W.Client)->grab().toImage();
  // The lowered bevel starts with the shadow colour in the top left corner.
  EXPECT_EQ(Shot.pixel(0, 0), QtColor(clBtnShadow).rgb());
}

TEST(Bars, AlignedChildrenTakeTheEdgesInOrderWithoutAWindowToo) {
  TForm Form; // never shown: alignment is the model's
  Form.SetBounds(0, 0, 300, 200);
  struct Child {
    TAlign Align;
    TRect Size; // the size asked for (only the free side counts)
    TRect Expected;
  };
  // The top panel comes second in the list but is served before the sides, which therefore begin
  // at 20. The client gets what is left between them, 50 to 270, and the unaligned panel keeps its
  // bounds.
  const Child Children[] = {
      {alLeft, TRect(0, 0, 50, 10), TRect(0, 20, 50, 200)},
      {alTop, TRect(0, 0, 10, 20), TRect(0, 0, 300, 20)},
      {alRight, TRect(0, 0, 30, 10), TRect(270, 20, 300, 200)},
      {alClient, TRect(0, 0, 1, 1), TRect(50, 20, 270, 200)},
      {alNone, TRect(5, 6, 15, 16), TRect(5, 6, 15, 16)},
  };
  std::vector<TPanel*> Panels;
  for (const Child& C : Children) {
    auto* P = new TPanel(&Form);
    P->SetBounds(C.Size.Left, C.Size.Top, C.Size.Width(), C.Size.Height());
    P->SetAlign(C.Align);
    // The alignment is set before the parent, so joining the form is what has to place the panel.
    P->SetParent(&Form);
    Panels.push_back(P);
  }
  for (size_t I = 0; I < Panels.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Panels[I]->BoundsRect(), Children[I].Expected);
  }
  // The top edge gone, the sides and the rest grow into it.
  Panels[1]->SetAlign(alNone);
  EXPECT_EQ(Panels[0]->BoundsRect(), TRect(0, 0, 50, 200));
  EXPECT_EQ(Panels[3]->BoundsRect(), TRect(50, 0, 270, 200));
  // A hidden panel gives up its edge, and the client gains the 30 pixels on the right.
  Panels[2]->Hide();
  EXPECT_EQ(Panels[3]->BoundsRect(), TRect(50, 0, 300, 200));
  // No message loop runs here: the new size must reach the children at once.
  Form.SetBounds(0, 0, 400, 100);
  EXPECT_EQ(Panels[3]->BoundsRect(), TRect(50, 0, 400, 100));
  // Deleting a panel must also free its edge. The first pointer dangles from here on, so only the
  // client panel is read.
  delete Panels[0];
  EXPECT_EQ(Panels[3]->BoundsRect(), TRect(0, 0, 400, 100));
}

} // namespace
} // namespace orvi
