/*
 * Checks what controls do with and without a window: bounds, parent links, repaint requests and
 * inherited fonts. RecordingPeer takes the place of a window, so a test can read back what reached
 * it. A child without a peer repaints through its parent's, as a rectangle in the parent's
 * coordinates.
 */
#include "platform/controls/Controls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;

namespace {
// A stand-in window that records what the control asked of it.
struct RecordingPeer : TControlPeer {
  // Belongs to the test and must outlive the peer, so the test declares it before the control that
  // owns the peer.
  std::vector<TRect>* Invalidated;
  TRect LastBounds;
  explicit RecordingPeer(std::vector<TRect>* Log) : Invalidated(Log) {}
  // A null rectangle asks for the whole window and is logged as four times -1, which no real area
  // gives.
  void Invalidate(const TRect* R) override { Invalidated->push_back(R ? *R : TRect(-1, -1, -1, -1)); }
  void Update() override {}
  void SetBounds(const TRect& B) override { LastBounds = B; }
  void SetVisible(bool) override {}
  void FontChanged() override {}
};
} // namespace

TEST(Controls, HeadlessControlsKeepStateAndSkipWindowWork) {
  TWinControl Parent;
  TControl* Child = new TControl(&Parent);
  Child->SetParent(&Parent);
  Child->SetBounds(5, 6, 70, -3);
  EXPECT_EQ(Child->BoundsRect(), Rect(5, 6, 75, 6)); // negative size clamps to 0
  Child->Invalidate();                               // no window: nothing happens
  EXPECT_FALSE(Parent.HandleAllocated());
  EXPECT_EQ(Parent.ControlCount(), 1);
  delete Child;
  EXPECT_EQ(Parent.ControlCount(), 0);
}

TEST(Controls, WindowOperationsReachThePeer) {
  std::vector<TRect> Log;
  TWinControl Parent;
  Parent.SetBounds(0, 0, 200, 100);
  auto Peer = std::make_unique<RecordingPeer>(&Log);
  // The move hands the peer to Parent; this pointer is valid while Parent keeps it.
  RecordingPeer* P = Peer.get();
  Parent.SetPeer(std::move(Peer));
  EXPECT_EQ(P->LastBounds, Rect(0, 0, 200, 100));
  TControl Child;
  Child.SetParent(&Parent);
  Child.SetBounds(10, 10, 20, 20);
  Log.clear(); // joining the parent repaints the child once
  Child.Invalidate();
  Parent.Invalidate();
  ASSERT_EQ(Log.size(), 2u);
  EXPECT_EQ(Log[0], Rect(10, 10, 30, 30));
  EXPECT_EQ(Log[1], Rect(-1, -1, -1, -1));
  Child.SetParent(nullptr);
}

TEST(Controls, ParentFontFlowsUntilTheChildSetsItsOwn) {
  TWinControl Parent;
  TControl Child;
  Child.SetParent(&Parent);
  Parent.GetFont()->SetSize(14);
  EXPECT_EQ(Child.GetFont()->GetSize(), 14);
  // Changing the colour alone detaches the whole font, so size 14 stays when the parent goes to
  // 20.
  Child.GetFont()->SetColor(clRed); // own font now
  EXPECT_FALSE(Child.GetParentFont());
  Parent.GetFont()->SetSize(20);
  EXPECT_EQ(Child.GetFont()->GetSize(), 14);
  Child.SetParentFont(true);
  EXPECT_EQ(Child.GetFont()->GetSize(), 20);
  Child.SetParent(nullptr);
}
