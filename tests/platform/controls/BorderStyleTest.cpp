// A custom control's border style: the sunken edge and scroll bars of bsSingle, and a
// new window on every change that keeps what the control holds.
#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/GraphicsQt.h"

#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvi {
namespace {

// Checks a custom control's border through the Qt widgets behind it. The probe control counts
// window creations and records vertical scroll messages, and both then go on to the base class.
// One test walks the styles on a shown form, comparing window count, scroll bars, client size and
// grabbed pixels after each step. The other drags the real Qt scroll bar and reads the position
// back through the control.
class TFramedControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Windows = 0;           // windows made for it
  intptr_t LastVScroll = -1; // the position of the last WM_VSCROLL
  void WndProc(TMessage& M) override {
    // Recorded before the base class handles the message. The whole LParam is kept, so a position
    // cut to 16 bits would show up.
    if (M.Msg == WM_VSCROLL) LastVScroll = M.LParam;
    TCustomControl::WndProc(M);
  }
  void CreateWnd() override {
    ++Windows;
    TCustomControl::CreateWnd();
  }

protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
  }
};

bool BarShown(const TWinControl* C, Qt::Orientation O) {
  // Direct children only, so a scroll bar inside a nested control is not mistaken for this one's.
  // A bar that was never made counts as not shown.
  for (QScrollBar* B : PeerWidget(C)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (B->orientation() == O) return B->isVisible();
  return false;
}

TEST(BorderStyle, SingleGivesASunkenEdgeAndScrollBarsInANewWindow) {
  TForm Form;
  Form.SetBounds(0, 0, 400, 300);
  auto* C = new TFramedControl(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 10, 200, 150);
  C->SetColor(clYellow);
  auto* Child = new TButton(&Form);
  Child->SetParent(C);
  Child->SetBounds(5, 5, 60, 20);
  Child->SetCaption("OK");

  C->SetBorderStyle(bsSingle); // without a window: nothing to recreate
  EXPECT_EQ(C->Windows, 0);
  // Back to no border before the form shows, so the first case below matches the style already
  // set.
  C->SetBorderStyle(bsNone);
  Form.Show();
  Application()->ProcessMessages();
  ASSERT_EQ(C->Windows, 1);

  TScrollInfo Range;
  Range.fMask = SIF_RANGE | SIF_PAGE;
  Range.nMax = 1000;
  Range.nPage = 100;
  struct Case {
    TBorderStyle Style;
    int32_t Edge;
    bool Bars;
  };
  // The first case changes nothing and checks the starting state; the next two each add a window,
  // so the expected count runs 1, 2, 3.
  const Case Cases[] = {{bsNone, 0, false}, {bsSingle, 2, true}, {bsNone, 0, false}};
  int Expected = 1;
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Style);
    if (K.Style != C->GetBorderStyle()) {
      QWidget* Before = PeerWidget(C);
      C->SetBorderStyle(K.Style);
      ++Expected;
      EXPECT_NE(PeerWidget(C), Before);
    }
    EXPECT_EQ(C->Windows, Expected);
    C->SetScrollInfo(SB_HORZ, Range);
    C->SetScrollInfo(SB_VERT, Range);
    Application()->ProcessMessages();
    EXPECT_EQ(BarShown(C, Qt::Horizontal), K.Bars);
    EXPECT_EQ(BarShown(C, Qt::Vertical), K.Bars);
    int32_t Bar = K.Bars ? PeerWidget(C)->findChild<QScrollBar*>()->height() : 0;
    // With bsSingle the edge takes 2 pixels on each side, leaving 196 by 146 less the bar; with
    // bsNone all 200 by 150 remain.
    EXPECT_EQ(C->GetClientRect(), TRect(0, 0, 200 - 2 * K.Edge - Bar, 150 - 2 * K.Edge - Bar));

    // The control keeps its place, colour and children; the child's window is new too.
    EXPECT_EQ(C->BoundsRect(), TRect(10, 10, 210, 160));
    ASSERT_TRUE(Child->HandleAllocated());
    EXPECT_EQ(PeerWidget(Child)->parentWidget(), PeerWidget(C));
    EXPECT_EQ(Child->GetCaption(), "OK");
    C->Repaint();
    QImage Shot = PeerWidget(C)->grab().toImage();
    EXPECT_EQ(Shot.pixel(0, 0), QtColor(K.Edge ? clBtnShadow : clYellow).rgb());
    // Clear of the button, which ends at x 65 and y 25, so only the control's own fill can be
    // here.
    EXPECT_EQ(Shot.pixel(100, 120), QtColor(clYellow).rgb());
  }
}

TEST(BorderStyle, ScrollPositionsOfASingleBorderKeepAll32Bits) {
  TForm Form;
  Form.SetBounds(0, 0, 400, 300);
  auto* C = new TFramedControl(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 10, 200, 150);
  C->SetBorderStyle(bsSingle);
  Form.Show();
  Application()->ProcessMessages();
  TScrollInfo Info;
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  Info.nMax = 3000000;
  Info.nPage = 50;
  Info.nPos = 1000000;
  EXPECT_EQ(C->SetScrollInfo(SB_VERT, Info), 1000000);
  EXPECT_EQ(C->GetScrollPos(SB_VERT), 1000000);
  // The thumb dragged far past 65,535 reports where it is.
  QScrollBar* V = nullptr;
  for (QScrollBar* B : PeerWidget(C)->findChildren<QScrollBar*>())
    if (B->orientation() == Qt::Vertical) V = B;
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->value(), 1000000);
  // With the slider down, Qt treats the next position change as a user's drag.
  V->setSliderDown(true);
  V->setSliderPosition(2500000);
  // Cut to 16 bits, 2500000 would arrive as 9632.
  EXPECT_EQ(C->LastVScroll, 2500000);
  C->SetScrollPos(SB_VERT, static_cast<int32_t>(C->LastVScroll)); // as a control takes it
  V->setSliderDown(false);
  EXPECT_EQ(C->GetScrollPos(SB_VERT), 2500000);
}

} // namespace
} // namespace orvi
