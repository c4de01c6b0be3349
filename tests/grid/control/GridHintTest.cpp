// The grid's answers to hint requests: sizes while dragging, cut-off cell texts, the
// grid's own hint and the application's say through OnShowHint.
#include "GridForm.h"

#include "platform/controls/Forms.h"

#include <gtest/gtest.h>

namespace orvi::test {

// A kind that shows its value as a box, not as text.
class TBoxCell : public TQdCell {
  ORVI_CLASS(TBoxCell)
public:
  bool HintsCutText() const override { return false; }
};
ORVI_IMPLEMENT_CLASS(TBoxCell, TQdCell)

namespace {

TEST(GridHint, SizingTextGivesMillimetresAndPixels) {
  EXPECT_EQ(SizingHintText(true, 19, 96), " 高度: 5.03毫米  (19 像数) ");
  EXPECT_EQ(SizingHintText(false, 96, 96), " 宽度: 25.40毫米  (96 像数) ");
}

struct HintFixture : ::testing::Test {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  HintFixture() {
    G.SetColCount(6);
    G.SetRowCount(10);
    G.SetHint("grid hint");
  }
  TRect CellRect(int32_t Col, int32_t Row) const {
    TRect View;
    G.CalcView({Col, Row, Col + 1, Row + 1}, View);
    return View;
  }
  // Asks the grid for its hint at the middle of a cell; Result 0 shows it.
  intptr_t Ask(THintInfo& Info, int32_t Col, int32_t Row) {
    TRect R = CellRect(Col, Row);
    Info.HintControl = &G;
    Info.CursorPos = {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    return G.Perform(CM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&Info));
  }
};

TEST_F(HintFixture, ACutOffTextShowsWholeOverItsCell) {
  G.SetTexts(2, 2, "a text far too long for one narrow grid cell");
  THintInfo Info;
  ASSERT_EQ(Ask(Info, 2, 2), 0);
  EXPECT_EQ(Info.HintStr, "a text far too long for one narrow grid cell");
  TRect R = CellRect(2, 2);
  EXPECT_EQ(Info.CursorRect, TRect(R.Left + 1, R.Top + 1, R.Right, R.Bottom));
  EXPECT_EQ(Info.HintPos, G.ClientToScreen(R.TopLeft()));
}

TEST_F(HintFixture, AKindShowingItsValueAsABoxKeepsTheGridsOwnHint) {
  G.GetCellClassManager()->SetClassForCol(3, TBoxCell::StaticClass());
  G.SetTexts(3, 2, "a text far too long for one narrow grid cell");
  ASSERT_NE(dynamic_cast<TBoxCell*>(G.GetCells(3, 2)), nullptr);
  THintInfo Info;
  ASSERT_EQ(Ask(Info, 3, 2), 0);
  EXPECT_EQ(Info.HintStr, "grid hint");
}

TEST_F(HintFixture, TheGridWaitsItsOwnPauseBeforeAHint) {
  G.SetShowHint(true);
  G.SetHintPause(1);
  Application()->SetHintPause(60000); // the application's pause would never end here
  TRect R = CellRect(2, 2);
  F.Hover({R.Left + 3, R.Top + 3});
  EXPECT_TRUE(WaitFor([] { return Application()->ShownHintWindow() != nullptr; }));
  Application()->CancelHint();
  Application()->SetHintPause(500);
  EXPECT_EQ(Application()->GetHintPause(), 500u); // the grid leaves it alone
}

TEST_F(HintFixture, AShortTextLeavesTheGridsOwnHint) {
  G.SetTexts(2, 2, "ok");
  THintInfo Info;
  ASSERT_EQ(Ask(Info, 2, 2), 0);
  EXPECT_EQ(Info.HintStr, "grid hint");
  G.SetHint("");
  THintInfo None;
  EXPECT_NE(Ask(None, 2, 2), 0); // nothing to show
}

TEST_F(HintFixture, OnShowHintDecidesWhenItSaysSo) {
  G.SetTexts(2, 2, "a text far too long for one narrow grid cell");
  TPoint Asked{-1, -1};
  bool Take = true;
  G.OnShowHint = [&](std::string& Hint, bool& CanShow, THintInfo&, TPoint Coord) {
    Asked = Coord;
    EXPECT_EQ(Hint, "grid hint");
    EXPECT_FALSE(CanShow);
    Hint = "from the application";
    CanShow = Take;
  };
  THintInfo Info;
  ASSERT_EQ(Ask(Info, 2, 2), 0);
  EXPECT_EQ(Asked, TPoint(2, 2));
  EXPECT_EQ(Info.HintStr, "from the application");
  Take = false;
  THintInfo Fallback;
  ASSERT_EQ(Ask(Fallback, 2, 2), 0);
  EXPECT_EQ(Fallback.HintStr, "a text far too long for one narrow grid cell");
}

} // namespace
} // namespace orvi::test
