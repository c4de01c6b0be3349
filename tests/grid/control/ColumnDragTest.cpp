// Moving a column by dragging its header with Alt held, under real mouse events: the
// drag's state and picture, refused places, the move on a drop on another header.
#include "GridForm.h"

#include "grid/control/GridColumnDrag.h"
#include "platform/graphics/GraphicsQt.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace orvi::test {
namespace {

// Moves grid columns by sending a form real mouse events: a press on a header, a drag to a target
// point and a release. The grid's drag flag and state show whether a drag is under way, and the
// texts of row 1 show the column order afterwards. A drag has to be ended, by a release or by
// Escape, before the next press, because the cases of a test share one grid.
struct ColumnDragFixture : ::testing::Test {
  GridForm F;
  TOrviGrid& G = *F.Grid;

  ColumnDragFixture() {
    G.SetColCount(6);
    G.SetRowCount(8);
    // The options are changed in a local copy and set as a whole, so the others stay as they were.
    TGridOptions Options = G.GetOptions();
    Options.Include(goColMoving);
    G.SetOptions(Options);
    // Each column carries its first index as text, so a move shows up as a changed order; column 0
    // holds the row headers.
    for (int32_t Col = 1; Col < 6; ++Col) G.SetTexts(Col, 1, "c" + std::to_string(Col));
  }
  // The middle keeps the pointer clear of the cell's edges: a left of 100 and a width of 50 give
  // 125.
  TPoint Mid(int32_t Col, int32_t Row) const {
    return {G.CalcLeft(Col) + G.GetColWidths(Col) / 2,
            G.CalcTop(Row) + G.GetRowHeights(Row) / 2};
  }
  void Press(TPoint P, Qt::KeyboardModifiers Mods) {
    F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P, Mods);
  }
  std::string Row1() const {
    std::string Texts;
    for (int32_t Col = 1; Col < 6; ++Col) Texts += G.GetTexts(Col, 1) + " ";
    return Texts;
  }
};

TEST_F(ColumnDragFixture, AltOnTheHeaderDragsTheColumnAndADropOnAnotherHeaderMovesIt) {
  Press(Mid(2, 0), Qt::AltModifier);
  ASSERT_TRUE(G.Dragging());
  EXPECT_EQ(G.GetGridState(), gsColMoving);
  auto* Object = dynamic_cast<TQdGridColDragObject*>(CurrentDragObject());
  ASSERT_NE(Object, nullptr);
  EXPECT_EQ(Object->GetColIndex(), 2);

  // The picture: the header cell, framed in black on light yellow.
  TDragImageList* Images = Object->GetDragImages();
  ASSERT_NE(Images, nullptr);
  ASSERT_EQ(Images->GetCount(), 1);
  EXPECT_EQ(Images->GetWidth(), G.GetColWidths(2));
  EXPECT_EQ(Images->GetHeight(), G.GetRowHeights(0));
  QImage& Picture = BitmapImage(*Images->GetImage(0));
  // Pixels count from 0, so the far corners lie at width - 1 and height - 1.
  const int W = Picture.width() - 1, H = Picture.height() - 1;
  for (QPoint Corner : {QPoint(0, 0), QPoint(W, 0), QPoint(0, H), QPoint(W, H)})
    EXPECT_EQ(Picture.pixelColor(Corner), QColor(0, 0, 0)) << Corner.x() << "," << Corner.y();
  EXPECT_EQ(Picture.pixelColor(2, 2), QColor(0xFF, 0xEE, 0xC2));
  EXPECT_EQ(Picture.pixelColor(W - 2, H - 2), QColor(0xFF, 0xEE, 0xC2));
  EXPECT_EQ(Object->GetDragImages(), Images); // made once

  F.DragTo(Mid(3, 2)); // over the data: no drop there
  // The grid stays the drag's target even over a place where it takes no drop.
  EXPECT_EQ(Object->GetDragTarget(), &G);
  F.DragTo(Mid(4, 0));
  F.Release(Mid(4, 0));
  EXPECT_FALSE(G.Dragging());
  EXPECT_EQ(G.GetGridState(), gsNormal);
  // Column 2 takes index 4, the place of the header it was dropped on, and columns 3 and 4 each
  // shift one to the left.
  EXPECT_EQ(Row1(), "c1 c3 c4 c2 c5 ");
  EXPECT_EQ(G.GetSelection()->GetSelectType(), stCol);
  EXPECT_EQ(G.GetSelection()->GetRange().Left, 4);
  EXPECT_EQ(G.GetSelection()->GetRange().Right, 4);
}

TEST_F(ColumnDragFixture, ADropOffTheColumnHeadersChangesNothing) {
  struct Case {
    const char* Name;
    int32_t Col, Row;
  };
  // The second place lies in the header row but over the row header column, so the right row alone
  // is not enough for a move.
  for (Case C : {Case{"on the data", 4, 3}, Case{"on the row header", 0, 0}}) {
    SCOPED_TRACE(C.Name);
    Press(Mid(2, 0), Qt::AltModifier);
    ASSERT_TRUE(G.Dragging());
    F.DragTo(Mid(C.Col, C.Row));
    F.Release(Mid(C.Col, C.Row));
    EXPECT_FALSE(G.Dragging());
    EXPECT_EQ(G.GetGridState(), gsNormal);
    EXPECT_EQ(Row1(), "c1 c2 c3 c4 c5 ");
  }
}

TEST_F(ColumnDragFixture, ADropOnTheHeaderBandBeyondTheLastColumnChangesNothing) {
  // Narrow columns leave free header band to the right of the last one, inside the window.
  for (int32_t Col = 1; Col < 6; ++Col) G.SetColWidths(Col, 50);
  const TPoint Beyond{G.CalcLeft(5) + 50 + 30, Mid(1, 0).Y};
  // These two checks make sure that the point is visible and maps past the last column; otherwise
  // the drop would test something else.
  ASSERT_LT(Beyond.X, G.ClientWidth());
  ASSERT_GE(G.PtToCoord(Beyond).X, G.GetColCount());
  Press(Mid(2, 0), Qt::AltModifier);
  ASSERT_TRUE(G.Dragging());
  F.DragTo(Beyond);
  F.Release(Beyond);
  EXPECT_FALSE(G.Dragging());
  EXPECT_EQ(G.GetGridState(), gsNormal);
  EXPECT_EQ(Row1(), "c1 c2 c3 c4 c5 ");
}

TEST_F(ColumnDragFixture, OnlyAltOnTheLastHeaderRowWithColumnMovingOnStartsADrag) {
  G.SetFixedRowCount(2);
  G.SetRowCount(8);
  struct Case {
    const char* Name;
    int32_t Row;
    Qt::KeyboardModifiers Mods;
    bool Moving;
    bool Drags;
  };
  // Each case after the first changes one condition of the case that drags.
  for (Case C : {Case{"alt on the last header row", 1, Qt::AltModifier, true, true},
                 Case{"alt on an upper header row", 0, Qt::AltModifier, true, false},
                 Case{"no alt", 1, Qt::NoModifier, true, false},
                 Case{"column moving off", 1, Qt::AltModifier, false, false}}) {
    SCOPED_TRACE(C.Name);
    TGridOptions Options = G.GetOptions();
    if (C.Moving)
      Options.Include(goColMoving);
    else
      Options.Exclude(goColMoving);
    G.SetOptions(Options);
    Press(Mid(3, C.Row), C.Mods);
    EXPECT_EQ(G.Dragging(), C.Drags);
    EXPECT_EQ(G.GetGridState() == gsColMoving, C.Drags);
    if (G.Dragging()) {
      // Escape ends the drag without a drop, which leaves the grid ready for the next case.
      QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(F.Widget(), &Esc);
      EXPECT_FALSE(G.Dragging());
      EXPECT_EQ(G.GetGridState(), gsNormal);
    } else {
      F.Release(Mid(3, C.Row));
      EXPECT_EQ(G.GetSelection()->GetSelectType(), stCol); // an ordinary header click
    }
  }
}

} // namespace
} // namespace orvi::test
