// Scrolling a grid in a window: the wheel and the scroll bars as Qt delivers them, the
// bars' state in visible rows, and what the window shows after a scroll.
#include "GridForm.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

TEST(Scrolling, TheWheelMovesRowsOrWithCtrlColumns) {
  GridForm F;
  F.Grid->SetColCount(30);
  F.Grid->SetRowCount(100);
  int32_t Lines = GetWheelScrollLines();
  std::vector<std::pair<int32_t, bool>> Scrolls;
  F.Grid->OnScroll = [&](TObject*, int32_t Pos, bool Horz) { Scrolls.push_back({Pos, Horz}); };
  F.Wheel(-120); // towards the user: down
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + Lines);
  F.Wheel(-30); // a small turn moves as far as a notch
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + 2 * Lines);
  F.Wheel(120);
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + Lines);
  F.Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(F.Grid->GetLeftCol(), 1 + Lines);
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + Lines);
  ASSERT_EQ(Scrolls.size(), 4u);
  EXPECT_EQ(Scrolls.back(), std::make_pair(1 + Lines, true));
  EXPECT_EQ(F.BarInfo(SB_VERT).nPos, Lines);
  EXPECT_EQ(F.BarInfo(SB_HORZ).nPos, 1 + Lines);

  // The wheel may be left to the application.
  F.Grid->SetOptionsEx({goIgnoreMouseWheel});
  bool Seen = false;
  F.Grid->OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& Handled) {
    Seen = Handled = true;
  };
  F.Wheel(-120);
  EXPECT_TRUE(Seen);
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + Lines);
}

TEST(Scrolling, ScrollBarsCountVisibleRowsAndFollowTheBarsActions) {
  GridForm F;
  F.Grid->SetColCount(30);
  F.Grid->SetRowCount(100);
  for (int32_t Row = 20; Row < 30; ++Row) F.Grid->SetRowVisible(Row, false);
  TScrollInfo V = F.BarInfo(SB_VERT);
  EXPECT_EQ(V.nMin, 0);
  EXPECT_EQ(V.nMax, 100 - 1 - 10 - 1); // hidden rows take no room
  TPoint BR = F.Grid->BottomRightCoord(true, true);
  EXPECT_EQ(V.nPage, static_cast<uint32_t>(BR.Y - F.Grid->GetTopRow() + 1));
  TScrollInfo H;
  ASSERT_TRUE(F.Grid->GetHScrollInfo(H));
  EXPECT_EQ(H.nMin, 1);
  EXPECT_EQ(H.nMax, 29);
  EXPECT_EQ(H.nPage, static_cast<uint32_t>(BR.X));

  // Line and page actions of the bars.
  QScrollBar* Vert = F.Bar(Qt::Vertical);
  Vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(F.Grid->GetTopRow(), 2);
  Vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(F.Grid->GetTopRow(), 2 + static_cast<int32_t>(V.nPage));
  F.Bar(Qt::Horizontal)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(F.Grid->GetLeftCol(), 2);

  // Past the hidden rows the position is still the number of visible rows above.
  F.Grid->SetTopRow(35);
  EXPECT_EQ(F.BarInfo(SB_VERT).nPos, 35 - 1 - 10);
  F.DragThumb(Qt::Vertical, 19); // the 20th visible row below the lock is row 30
  EXPECT_EQ(F.Grid->GetTopRow(), 30);
  EXPECT_EQ(F.BarInfo(SB_VERT).nPos, 19);
  F.DragThumb(Qt::Vertical, 18);
  EXPECT_EQ(F.Grid->GetTopRow(), 19);
  // Hiding a row above the top row moves the position with it.
  F.Grid->SetRowVisible(3, false);
  EXPECT_EQ(F.BarInfo(SB_VERT).nPos, 17);

  // Options that remove the bars.
  F.Grid->SetOptionsEx({goxHideHorzScrollBar, goxHideVertScrollBar});
  EXPECT_FALSE(F.Bar(Qt::Vertical)->isVisible());
  EXPECT_FALSE(F.Bar(Qt::Horizontal)->isVisible());
}

TEST(Scrolling, AMillionRowGridScrollsToItsLastRowWithTheThumbAndMapsBack) {
  GridForm F;
  const int32_t Rows = 1048576;
  F.Grid->SetRowCount(Rows);
  ASSERT_EQ(F.Grid->GetRowCount(), Rows);
  TScrollInfo V = F.BarInfo(SB_VERT);
  EXPECT_EQ(V.nMax, Rows - 2);
  int32_t Last = V.nMax - static_cast<int32_t>(V.nPage) + 1;
  F.DragThumb(Qt::Vertical, Last);
  EXPECT_EQ(F.Grid->GetTopRow(), 1 + Last);
  EXPECT_EQ(F.BarInfo(SB_VERT).nPos, Last);
  EXPECT_EQ(F.Grid->BottomRightCoord(true, true).Y, Rows - 1); // the last row is shown whole
  for (int32_t Pos : {524288, 1000000, 7}) {
    F.DragThumb(Qt::Vertical, Pos);
    EXPECT_EQ(F.Grid->GetTopRow(), 1 + Pos);
    EXPECT_EQ(F.BarInfo(SB_VERT).nPos, Pos);
  }
  // With hidden rows and custom heights on the way the mapping stays exact.
  for (int32_t Row = 1000; Row < 1048576; Row += 997) F.Grid->SetRowVisible(Row, false);
  for (int32_t Row = 500; Row < 1048576; Row += 1049) F.Grid->SetRowHeights(Row, 40);
  for (int32_t Pos : {1000000, 3, 524288}) {
    F.DragThumb(Qt::Vertical, Pos);
    EXPECT_EQ(F.BarInfo(SB_VERT).nPos, Pos);
    int32_t Top = F.Grid->GetTopRow();
    EXPECT_TRUE(F.Grid->GetRowVisible(Top));
    EXPECT_EQ(F.Grid->RowHeightList().VisibleTo(Top) - 1, Pos);
  }
  V = F.BarInfo(SB_VERT);
  F.DragThumb(Qt::Vertical, V.nMax - static_cast<int32_t>(V.nPage) + 1);
  EXPECT_EQ(F.Grid->BottomRightCoord(true, true).Y, Rows - 1);
}

TEST(Scrolling, AScrollMovesThePixelsAndPaintsTheUncoveredStrip) {
  GridForm F;
  F.Grid->SetRowCount(60);
  F.Grid->SetViewLockRow(3); // rows 1-2 frozen
  // Uneven heights: a blit by the wrong amount puts the lines in the wrong places.
  for (int32_t Row = 3; Row < 60; ++Row) F.Grid->SetRowHeights(Row, 16 + Row % 5 * 3);
  F.Grid->Update();
  TCanvas* C = F.Grid->GetCanvas();
  const TColor Line = TColor(0xC0C0C0);
  const int32_t X = 60; // inside column 1
  auto ExpectRowLines = [&] {
    int32_t Bottom = F.Grid->ClientHeight();
    for (int32_t Row = 1; Row < 60; ++Row) {
      if (Row == 3) Row = F.Grid->GetTopRow();
      int32_t Top = F.Grid->CalcTop(Row), End = Top + F.Grid->GetRowHeights(Row);
      if (End >= Bottom) break;
      EXPECT_EQ(C->GetPixel(X, End), Line) << "line under row " << Row;
      EXPECT_EQ(C->GetPixel(X, End - 2), ColorToRGB(F.Grid->GetColor())) << "inside row " << Row;
    }
  };
  ExpectRowLines();
  F.Grid->Scroll(gaRow, 1);
  EXPECT_EQ(F.Grid->GetTopRow(), 4);
  ExpectRowLines();
  F.Grid->Scroll(gaRow, 3);
  ExpectRowLines();
  F.Grid->Scroll(gaRow, -2);
  ExpectRowLines();
  // Nothing waits to be painted: the scroll painted its strip at once.
  TRegion Waiting;
  EXPECT_FALSE(F.Grid->GetUpdateRgn(Waiting));
}
