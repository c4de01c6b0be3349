// The selection under real mouse events: clicks on cells, merged ranges and headers,
// Shift and Ctrl, the right button, dragging the frame, dragging the fill handle, and
// auto-scrolling while the pointer is beyond the data area.
#include "GridForm.h"

#include "platform/controls/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {
// The middle of a cell's view.
TPoint Mid(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  // Computed from the current scroll position and sizes, so a point taken before a scroll or a
  // resize is out of date afterwards. For a cell covered by a merged block it gives the middle of
  // that cell's own place, which lets a test click on a chosen part of the block.
  return {G.CalcLeft(Col) + G.GetColWidths(Col) / 2, G.CalcTop(Row) + G.GetRowHeights(Row) / 2};
}

// Qt reports the buttons held after the event, so the press lists its button as held and the
// release lists none. Tests that look at the state in the middle of a gesture use Press, DragTo
// and Release instead.
void Click(const GridForm& F, TPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier,
           Qt::MouseButton Button = Qt::LeftButton) {
  F.Mouse(QEvent::MouseButtonPress, Button, Button, P, Mods);
  F.Mouse(QEvent::MouseButtonRelease, Button, Qt::NoButton, P, Mods);
}

void DragTo(const GridForm& F, TPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  // A move has no button of its own in Qt; only the held buttons tell a drag from a hover. The
  // left button is listed as held, so this belongs between a press and a release.
  F.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, P, Mods);
}

void Release(const GridForm& F, TPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  F.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P, Mods);
}

// The selection's frame band and fill handle are there to grab only while it shows.
struct ShownSelectionForm : GridForm {
  TSelection* S;
  // The base form is built before S is initialised, so Grid already exists when its selection is
  // fetched. The selection belongs to the grid, and S is only a shortcut to it.
  ShownSelectionForm(int32_t W = 400, int32_t H = 300) : GridForm(W, H), S(Grid->GetSelection()) {
    S->SetVisible(true);
  }
  // The selection's pixel rectangle with its right and bottom lines included.
  TRect V() const {
    TRect R;
    // CalcView gets the exclusive bounds. After the two increments the right frame line is at
    // Right - 1, and the fill handle is grabbed at (Right, Bottom). The rectangle is worked out on
    // each call, so it follows later changes of the selection.
    Grid->CalcView(S->GetBounds(), R);
    ++R.Right;
    ++R.Bottom;
    return R;
  }
};
} // namespace

TEST(SelectionMouse, ClickInAMergedRangeSelectsItsAnchorAndTheWholeRange) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.Merge(2, 2, 3, 3);
  // The click goes to the covered corner (3, 3), so the anchor (2, 2) can only come from resolving
  // the merged block.
  Click(F, Mid(G, 3, 3));
  TSelection* S = G.GetSelection();
  EXPECT_EQ(S->GetCurrent(), TPoint(2, 2));
  EXPECT_EQ(S->GetRange(), TRect(2, 2, 3, 3));
  EXPECT_EQ(G.GetActiveCell(), G.GetCells(2, 2));
}

TEST(SelectionMouse, ShiftClickExtendsFromTheCurrentCellAndTakesInMergedRanges) {
  struct Case {
    TPoint Click, ShiftClick;
    TRect Range;
  } Cases[] = {
      {{1, 1}, {2, 1}, {1, 1, 2, 1}},
      {{1, 1}, {3, 3}, {1, 1, 4, 4}}, // touches the merged 3..4 x 3..4
      {{4, 1}, {2, 3}, {2, 1, 4, 4}}, // backwards; (2, 3) touches nothing, (3..4, 3) does
      {{1, 4}, {1, 1}, {1, 1, 1, 4}},
  };
  for (const Case& C : Cases) {
    GridForm F;
    TOrviGrid& G = *F.Grid;
    // Merged before the clicks, so the range has to grow around the block. The third case spans
    // 2..4 x 1..3 at first, which cuts the block 3..4 x 3..4, and the bottom therefore moves to 4.
    G.Merge(3, 3, 4, 4);
    Click(F, Mid(G, C.Click.X, C.Click.Y));
    Click(F, Mid(G, C.ShiftClick.X, C.ShiftClick.Y), Qt::ShiftModifier);
    TSelection* S = G.GetSelection();
    EXPECT_EQ(S->GetCurrent(), C.Click) << C.ShiftClick.X << "," << C.ShiftClick.Y;
    // The end keeps the cell that was clicked, even where the range became larger. Only GetRange
    // includes the growth.
    EXPECT_EQ(S->GetEndSel(), C.ShiftClick);
    EXPECT_EQ(S->GetRange(), C.Range) << C.ShiftClick.X << "," << C.ShiftClick.Y;
  }
}

TEST(SelectionMouse, CtrlClickKeepsThePreviousRangeAsAFurtherRange) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();
  Click(F, Mid(G, 1, 1));
  Click(F, Mid(G, 3, 1), Qt::ShiftModifier); // 1..3 x 1
  Click(F, Mid(G, 2, 3), Qt::ControlModifier);
  ASSERT_EQ(S->RangeCount(), 1);
  // Stored ranges come back with exclusive edges, while GetRange is inclusive: columns 1 to 3 of
  // row 1 are (1, 1, 4, 2) here.
  EXPECT_EQ(S->GetRanges(0), TRect(1, 1, 4, 2));
  EXPECT_EQ(S->GetRange(), TRect(2, 3, 2, 3));
  Click(F, Mid(G, 1, 1), Qt::ControlModifier); // stores (2, 3)
  // (1, 1) lies inside the first stored range: it is not stored again.
  Click(F, Mid(G, 4, 4), Qt::ControlModifier);
  EXPECT_EQ(S->RangeCount(), 2);
  // A click without Ctrl drops them.
  Click(F, Mid(G, 4, 4));
  EXPECT_EQ(S->RangeCount(), 0);
}

TEST(SelectionMouse, AddRangeContainmentRules) {
  struct Case {
    const char* What;
    TRect Added; // inclusive
    std::vector<TRect> Stored; // exclusive right and bottom, in order
  } Cases[] = {
      {"inside a stored range: nothing", {2, 2, 2, 2}, {{2, 2, 4, 4}}},
      {"strictly around it: replaces it", {1, 1, 4, 4}, {{1, 1, 5, 5}}},
      {"around it but sharing an edge: both", {2, 1, 4, 4}, {{2, 2, 4, 4}, {2, 1, 5, 5}}},
      {"apart: both", {4, 4, 4, 4}, {{2, 2, 4, 4}, {4, 4, 5, 5}}},
  };
  for (const Case& C : Cases) {
    GridForm F;
    TSelection* S = F.Grid->GetSelection();
    S->AddRange({2, 2, 3, 3});
    // AddRange takes inclusive corners and stores exclusive ones, so the first range {2, 2, 3, 3}
    // is listed as {2, 2, 4, 4}. A new range replaces a stored one only if it reaches further on
    // all four sides. {2, 1, 4, 4} starts in the same column 2, so both stay.
    S->AddRange(C.Added);
    std::vector<TRect> Stored;
    for (int32_t I = 0; I < S->RangeCount(); ++I) Stored.push_back(S->GetRanges(I));
    EXPECT_EQ(Stored, C.Stored) << C.What;
  }
}

TEST(SelectionMouse, HeaderClicksSelectWholeRowsAndColumns) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetColCount(6);
  G.SetRowCount(8);
  TSelection* S = G.GetSelection();
  // These two pixel positions lie within the row header column and the column header row. Each is
  // combined with a cell's coordinate on the other axis, and together they point at the corner.
  int32_t HeaderX = 20, HeaderY = 9;
  // A row header, then a drag down the headers to row 4.
  F.Press({HeaderX, Mid(G, 1, 2).Y});
  EXPECT_TRUE(S->GetSelecting());
  DragTo(F, {HeaderX, Mid(G, 1, 4).Y});
  Release(F, {HeaderX, Mid(G, 1, 4).Y});
  EXPECT_EQ(S->GetRange(), TRect(1, 2, 5, 4));
  EXPECT_EQ(S->GetSelectType(), stRow);
  EXPECT_EQ(S->GetSelectedRowCount(), 3);
  EXPECT_EQ(S->GetSelectedRows(0), 2);
  // Shift on a row header: from the current row.
  Click(F, {HeaderX, Mid(G, 1, 6).Y}, Qt::ShiftModifier);
  // The current row is still 2 from the earlier press, so the rows run from 2 to 6 and not from
  // the end of the last drag. All data columns 1 to 5 are included.
  EXPECT_EQ(S->GetRange(), TRect(1, 2, 5, 6));
  // A column header.
  Click(F, {Mid(G, 3, 1).X, HeaderY});
  EXPECT_EQ(S->GetRange(), TRect(3, 1, 3, 7));
  EXPECT_EQ(S->GetSelectType(), stCol);
  // The corner.
  Click(F, {HeaderX, HeaderY});
  EXPECT_EQ(S->GetSelectType(), stAll);
  EXPECT_EQ(S->GetRange(), TRect(1, 1, 5, 7));
}

TEST(SelectionMouse, WithRowSelectAColumnHeaderOnlyMovesTheCurrentCell) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TGridOptions O = G.GetOptions();
  O.Include(goRowSelect);
  G.SetOptions(O);
  TSelection* S = G.GetSelection();
  Click(F, Mid(G, 1, 3));
  // The click on column 4's header changes only the column: the current row stays 3, as set by the
  // click before. No selecting gesture may start either, or the next mouse move would extend the
  // selection.
  Click(F, {Mid(G, 4, 1).X, 9});
  EXPECT_EQ(S->GetCurrent(), TPoint(4, 3));
  EXPECT_EQ(S->GetRange(), TRect(4, 3, 4, 3));
  EXPECT_FALSE(S->GetSelecting());
}

TEST(SelectionMouse, RightClickOnTheSelectionOrItsHeadersKeepsIt) {
  struct Case {
    const char* What;
    TPoint At; // a cell, or -1 for its header band
    bool Kept;
  } Cases[] = {
      {"inside", {2, 2}, true},
      {"row header of a selected row", {-1, 3}, true},
      {"column header of a selected column", {3, -1}, true},
      {"outside", {4, 4}, false},
      {"row header of another row", {-1, 4}, false},
  };
  for (const Case& C : Cases) {
    GridForm F;
    TOrviGrid& G = *F.Grid;
    TSelection* S = G.GetSelection();
    S->SetBounds({1, 1, 3, 3});
    // A negative coordinate is replaced by a pixel within the header band. The other axis uses row
    // 1 or column 1 merely as a valid cell, since only one coordinate of Mid is taken.
    TPoint P{C.At.X < 0 ? 20 : Mid(G, C.At.X, 1).X, C.At.Y < 0 ? 9 : Mid(G, 1, C.At.Y).Y};
    Click(F, P, Qt::NoModifier, Qt::RightButton);
    // Compares two truth values: whether the range is unchanged, and whether it should be. For a
    // click elsewhere the test states only that the old range is gone.
    EXPECT_EQ(S->GetRange() == TRect(1, 1, 3, 3), C.Kept) << C.What;
    EXPECT_FALSE(S->GetSelecting()) << C.What;
  }
}

TEST(SelectionMouse, DraggingTheFrameMovesTheCellsBeyondTheThresholdAndCopiesWithCtrl) {
  struct Case {
    Qt::KeyboardModifiers Mods;
    bool SourceKept;
  } Cases[] = {{Qt::NoModifier, false}, {Qt::ControlModifier, true}};
  for (const Case& C : Cases) {
    ShownSelectionForm F;
    TOrviGrid& G = *F.Grid;
    G.SetTexts(1, 1, "a");
    G.SetTexts(1, 2, "b");
    F.S->SetBounds({1, 1, 1, 2});
    Clipboard()->SetAsText("the user's");         // a drag leaves the clipboard alone
    TPoint Grab{F.V().Right - 1, Mid(G, 1, 1).Y}; // on the right edge line
    ASSERT_EQ(F.S->HitTest(Grab.X, Grab.Y), shtFrame);
    // A move of exactly this many pixels does not start a drag yet; it has to be more. The grabbed
    // line is at the edge of column 1, so even this short move reaches the next cell, which shows
    // that entering another cell is not enough.
    int32_t Threshold = GetSystemMetrics(SM_CXDRAG);

    // Into the next cell, but not beyond the threshold: nothing happens.
    F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Grab, C.Mods);
    EXPECT_TRUE(F.S->GetFramePressed());
    DragTo(F, {Grab.X + Threshold, Grab.Y}, C.Mods);
    EXPECT_FALSE(F.S->GetFrameDragging());
    Release(F, {Grab.X + Threshold, Grab.Y}, C.Mods);
    EXPECT_EQ(G.GetTexts(2, 1), "");
    EXPECT_EQ(F.S->GetRange(), TRect(1, 1, 1, 2));

    // Two columns to the right and one row down.
    F.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Grab, C.Mods);
    TPoint Target = Mid(G, 3, 2);
    DragTo(F, Target, C.Mods);
    EXPECT_TRUE(F.S->GetFrameDragging());
    // The block moves by whole cells, by the distance between the grabbed cell and the one pointed
    // at. From (1, 1) to (3, 2) is two columns and one row, so 1..1 x 1..2 lands on 3..3 x 2..3,
    // written with exclusive edges as (3, 2, 4, 4).
    EXPECT_EQ(F.S->GetDragRect(), TRect(3, 2, 4, 4));
    EXPECT_TRUE(G.GetDragFrameShown());
    Release(F, Target, C.Mods);
    EXPECT_FALSE(G.GetDragFrameShown());
    EXPECT_EQ(G.GetTexts(3, 2), "a");
    EXPECT_EQ(G.GetTexts(3, 3), "b");
    EXPECT_EQ(G.GetTexts(1, 1), C.SourceKept ? "a" : "");
    EXPECT_EQ(G.GetTexts(1, 2), C.SourceKept ? "b" : "");
    // The selection goes along with the cells in both cases, for a copy as well as for a move.
    EXPECT_EQ(F.S->GetRange(), TRect(3, 2, 3, 3));
    EXPECT_EQ(F.S->GetCurrent(), TPoint(3, 2));
    // Read through Qt and not through the Clipboard object, so this sees what other programs would
    // get.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's");
  }
}

TEST(SelectionMouse, TheDragFrameFollowsThePointerOnScreenAndVanishesAtTheEnd) {
  ShownSelectionForm F;
  TOrviGrid& G = *F.Grid;
  F.S->SetBounds({1, 1, 1, 1});
  // Paints what is pending, so that the pixel read as Before is the finished cell and not an
  // unpainted surface.
  G.Update();
  TCanvas* C = G.GetCanvas();
  // A pixel inside cell (3, 3) just below its top line: covered by the frame's top bar
  // once the frame stands on that cell.
  TPoint P{Mid(G, 3, 3).X, G.CalcTop(3) + 1};
  TColor Before = C->GetPixel(P.X, P.Y);
  TPoint Grab{F.V().Right - 1, Mid(G, 1, 1).Y};
  F.Press(Grab);
  DragTo(F, Mid(G, 3, 3));
  // The frame is drawn by inverting the pixels beneath it, so the colour is Before with all 24
  // bits flipped. Inverting again restores them, which is how the frame leaves a cell without a
  // repaint. That works only if each drawing is matched by one removal at the same place.
  EXPECT_EQ(C->GetPixel(P.X, P.Y), Before ^ 0xFFFFFF);
  DragTo(F, Mid(G, 2, 2)); // moved on: that pixel is back
  EXPECT_EQ(C->GetPixel(P.X, P.Y), Before);
  // Cancelling has to take the frame off the screen, end the drag and give up the mouse capture.
  // The release that follows then finds no gesture to finish, and the cells and the selection stay
  // as they were.
  F.S->CancelMode();
  G.Update();
  TPoint Q{Mid(G, 2, 2).X, G.CalcTop(2) + 1};
  EXPECT_EQ(C->GetPixel(Q.X, Q.Y), Before);
  EXPECT_FALSE(F.S->GetFrameDragging());
  EXPECT_EQ(GetCaptureControl(), nullptr);
  Release(F, Mid(G, 2, 2));
  EXPECT_EQ(F.S->GetRange(), TRect(1, 1, 1, 1)); // cancelled: nothing moved
}

TEST(SelectionMouse, FillHandleDragDownFillsASeries) {
  ShownSelectionForm F;
  TOrviGrid& G = *F.Grid;
  G.SetRowCount(8);
  G.SetTexts(1, 1, "Item1");
  G.SetTexts(1, 2, "Item2");
  F.S->SetBounds({1, 1, 1, 2});
  std::vector<std::pair<TRect, TRect>> Fills;
  G.OnDragFill = [&](TObject*, const TRect& Sour, const TRect& Dest, bool&) { Fills.push_back({Sour, Dest}); };
  // The handle is centred on the corner, which lies on the frame as well. The hit test has to
  // prefer the handle there, or the press would start a move instead of a fill.
  TPoint Handle{F.V().Right, F.V().Bottom};
  ASSERT_EQ(F.S->HitTest(Handle.X, Handle.Y), shtAnchorBox);
  F.Press(Handle);
  EXPECT_TRUE(F.S->GetFilling());
  // The position within the cell counts: the fill takes in the row pointed at only from its lower
  // half. Rows are 19 pixels high here, so 15 is far enough down, and the drag rectangle ends at
  // the exclusive row 6.
  TPoint To{Mid(G, 1, 5).X, G.CalcTop(5) + 15}; // the lower half of row 5
  DragTo(F, To);
  EXPECT_EQ(F.S->GetDragRect(), TRect(1, 1, 2, 6));
  Release(F, To);
  ASSERT_EQ(Fills.size(), 1u);
  // The event gets both rectangles with inclusive corners, unlike GetDragRect above. The
  // destination contains the source rows, so the rows to be written are 3 to 5. The handler leaves
  // its last argument alone, and the grid does the fill itself.
  EXPECT_EQ(Fills[0].first, TRect(1, 1, 1, 2));
  EXPECT_EQ(Fills[0].second, TRect(1, 1, 1, 5));
  EXPECT_EQ(G.GetTexts(1, 3), "Item3");
  EXPECT_EQ(G.GetTexts(1, 4), "Item4");
  EXPECT_EQ(G.GetTexts(1, 5), "Item5");
  EXPECT_EQ(G.GetTexts(1, 6), "");
  // After a fill downwards the selection grows to the whole filled range.
  EXPECT_EQ(F.S->GetRange(), TRect(1, 1, 1, 5));
}

TEST(SelectionMouse, FillChoosesItsAxisByThePointerInTheCellAndNeverGrowsLeftOrUp) {
  struct Case {
    const char* What;
    TPoint Cell, Offset; // pointer = the cell's top-left corner + Offset
    TRect Drag;          // the drag rectangle, exclusive right and bottom
  } Cases[] = {
      {"right of the range, offset along x larger", {3, 3}, {60, 40}, {2, 2, 4, 3}},
      {"right of the range, offset along y larger", {3, 3}, {40, 50}, {2, 2, 3, 4}},
      {"left half of a cell: the column before", {3, 3}, {10, 5}, {2, 2, 3, 3}},
      {"below the range", {2, 4}, {50, 40}, {2, 2, 3, 5}},
      {"above and left of the range", {1, 1}, {50, 40}, {2, 2, 3, 3}},
      {"inside the range", {2, 2}, {50, 40}, {2, 2, 3, 3}},
  };
  for (const Case& C : Cases) {
    ShownSelectionForm F(500, 400);
    TOrviGrid& G = *F.Grid;
    // The offsets go up to 50 pixels down, so the rows have to be higher than that for the pointer
    // to stay in the intended cell.
    G.SetDefaultRowHeight(60);
    F.S->SetBounds({2, 2, 2, 2});
    int32_t Fills = 0;
    G.OnDragFill = [&](TObject*, const TRect&, const TRect&, bool& Auto) {
      ++Fills;
      // Setting this to false refuses the fill: no cell is written and the selection does not
      // grow. The counter still shows whether the grid asked at all, which it must not do when the
      // drag rectangle is just the source.
      Auto = false;
    };
    F.Press({F.V().Right, F.V().Bottom});
    TPoint To{G.CalcLeft(C.Cell.X) + C.Offset.X, G.CalcTop(C.Cell.Y) + C.Offset.Y};
    DragTo(F, To);
    EXPECT_EQ(F.S->GetDragRect(), C.Drag) << C.What;
    Release(F, To);
    EXPECT_EQ(Fills, C.Drag == TRect(2, 2, 3, 3) ? 0 : 1) << C.What;
    EXPECT_EQ(F.S->GetRange(), TRect(2, 2, 2, 2)) << C.What; // refused: nothing changed
  }
}

TEST(SelectionMouse, AutoScrollIntervalShortensWithTheDistanceBeyondTheEdge) {
  struct Case {
    int32_t Distance;
    uint32_t Interval;
  } Cases[] = {{0, 500}, {1, 490}, {10, 400}, {25, 250}, {48, 20}, {49, 10}, {50, 10}, {300, 10}};
  for (const Case& C : Cases) EXPECT_EQ(TSelection::AutoScrollInterval(C.Distance), C.Interval) << C.Distance;
}

TEST(SelectionMouse, SelectingBeyondTheBottomScrollsAndExtendsTheSelection) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetRowCount(100);
  TSelection* S = G.GetSelection();
  F.Press(Mid(G, 2, 2));
  int32_t H = G.ClientHeight();
  DragTo(F, {Mid(G, 2, 2).X, H + 20});
  ASSERT_TRUE(S->GetAutoScrolling());
  EXPECT_EQ(S->GetScrollDirects(), TScrollDirects{sdDown});
  // The first wait is a short one of 30, so the grid reacts at once when the pointer leaves the
  // area. Only from the first tick on does the distance rule, here 500 - 20 x 10 = 300.
  EXPECT_EQ(S->GetAutoScrollInterval(), 30u);
  int32_t Top = G.GetTopRow();
  // The tick is called by hand, so the test does not depend on real time passing or on events
  // being handled.
  S->AutoScrollTick();
  EXPECT_EQ(G.GetTopRow(), Top + 1);
  EXPECT_EQ(S->GetAutoScrollInterval(), 300u); // 20 pixels out
  // The pointer is below the last row, so the selection ends at the last row shown whole. It is
  // asked for after the tick, because the scroll has changed which row that is. The column stays
  // the one under the pointer.
  EXPECT_EQ(S->GetEndSel(), TPoint(2, G.BottomRightCoord(true, true).Y));
  EXPECT_EQ(S->GetCurrent(), TPoint(2, 2));
  // Back inside: the timer stops and the selection follows the pointer again.
  DragTo(F, Mid(G, 3, 4));
  EXPECT_FALSE(S->GetAutoScrolling());
  Release(F, Mid(G, 3, 4));
  EXPECT_EQ(S->GetEndSel(), TPoint(3, 4));
  EXPECT_FALSE(S->GetSelecting());
}

TEST(SelectionMouse, SelectingRowsScrollsOnlyVertically) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetRowCount(100);
  TSelection* S = G.GetSelection();
  // While rows are being selected, a pointer left of the data area is normal and must not scroll
  // to the left. Only leaving at the top or bottom counts, so the later move to y = -5 gives sdUp
  // alone, although x is still 20.
  F.Press({20, Mid(G, 1, 2).Y}); // row header: the pointer is left of the data area
  DragTo(F, {20, Mid(G, 1, 3).Y});
  EXPECT_FALSE(S->GetAutoScrolling());
  DragTo(F, {20, -5});
  EXPECT_TRUE(S->GetAutoScrolling());
  EXPECT_EQ(S->GetScrollDirects(), TScrollDirects{sdUp});
  Release(F, {20, -5});
  EXPECT_FALSE(S->GetAutoScrolling());
}

TEST(SelectionMouse, HitTestBandsAroundTheRange) {
  GridForm F;
  TSelection* S = F.Grid->GetSelection();
  S->SetBounds({2, 2, 3, 3});
  TRect R;
  F.Grid->CalcView(S->GetBounds(), R);
  // Built like ShownSelectionForm's V: the left line is at Left, the right one at Right - 1. The
  // frame can be grabbed up to two pixels to either side of its line, so the left band runs from
  // Left - 2 to Left + 2, and Bottom - 3 is the inner edge at the bottom. The handle covers seven
  // pixels each way, from 4 before the corner (Right, Bottom) to 2 after it.
  TRect V{R.Left, R.Top, R.Right + 1, R.Bottom + 1};
  int32_t MidY = (V.Top + V.Bottom) / 2, MidX = (V.Left + V.Right) / 2;
  struct Case {
    const char* What;
    TPoint P;
    TSelectionHitTest Hit;
  } Cases[] = {
      {"handle centre", {V.Right, V.Bottom}, shtAnchorBox},
      {"handle top-left", {V.Right - 4, V.Bottom - 4}, shtAnchorBox},
      {"handle bottom-right", {V.Right + 2, V.Bottom + 2}, shtAnchorBox},
      {"just past the handle", {V.Right + 3, V.Bottom}, shtCell},
      {"left band outer edge", {V.Left - 2, MidY}, shtFrame},
      {"left of the band", {V.Left - 3, MidY}, shtCell},
      {"left band inner edge", {V.Left + 2, MidY}, shtFrame},
      {"inside the band", {V.Left + 3, MidY}, shtCell},
      {"top band", {MidX, V.Top}, shtFrame},
      {"right band", {V.Right + 1, MidY}, shtFrame},
      {"bottom band", {MidX, V.Bottom - 3}, shtFrame},
      {"middle", {MidX, MidY}, shtCell},
  };
  for (const Case& C : Cases) EXPECT_EQ(S->HitTest(C.P.X, C.P.Y), C.Hit) << C.What;
}

TEST(SelectionMouse, CurrentChangingVetoKeepsTheSelection) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();
  std::vector<TPoint> Changed;
  // Refuses column 3 only. The first click passes and is reported as changed; the second must
  // leave the current cell, the range and the active cell alone and report nothing.
  G.OnCurrentChanging = [](TObject*, TPoint P, bool& Allow) { Allow = P.X != 3; };
  G.OnCurrentChanged = [&](TObject*, int32_t Col, int32_t Row) { Changed.push_back({Col, Row}); };
  Click(F, Mid(G, 2, 2));
  Click(F, Mid(G, 3, 4));
  EXPECT_EQ(S->GetCurrent(), TPoint(2, 2));
  EXPECT_EQ(S->GetRange(), TRect(2, 2, 2, 2));
  EXPECT_EQ(Changed, (std::vector<TPoint>{{2, 2}}));
  EXPECT_EQ(G.GetActiveCell(), G.GetCells(2, 2));
}

TEST(SelectionMouse, LosingTheMouseWhileSelectingEndsTheGesture) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();
  F.Press(Mid(G, 1, 1));
  ASSERT_TRUE(S->GetSelecting());
  // Takes the mouse away without a release event, as another window could. The selection has to
  // notice this, or it would go on following the pointer after the button is up.
  ReleaseCapture(); // the button is still held
  EXPECT_FALSE(S->GetSelecting());
  // A normal release does not cancel anything on the way.
  F.Press(Mid(G, 1, 1));
  DragTo(F, Mid(G, 2, 2));
  Release(F, Mid(G, 2, 2));
  // A release gives up the capture too. If that were taken for a loss of the mouse, the gesture
  // could be cancelled before it finished, so the dragged range has to survive.
  EXPECT_EQ(S->GetRange(), TRect(1, 1, 2, 2));
}

TEST(SelectionMouse, FillHandleDragRightRepeatsTheBlockAndKeepsTheSelection) {
  ShownSelectionForm F(600, 300);
  TOrviGrid& G = *F.Grid;
  G.SetColCount(8);
  G.SetDefaultColWidth(60);
  G.SetTexts(1, 1, "a");
  G.SetTexts(2, 1, "b");
  F.S->SetBounds({1, 1, 2, 1});
  Clipboard()->SetAsText("the user's"); // the fill leaves the clipboard alone
  F.Press({F.V().Right, F.V().Bottom});
  // 50 of the column's 60 pixels is in its right half, so column 5 itself is included. The pointer
  // is level with the source row, so the fill can only go sideways.
  TPoint To{G.CalcLeft(5) + 50, G.CalcTop(1) + 12}; // far right, near the row's top
  DragTo(F, To);
  EXPECT_EQ(F.S->GetDragRect(), TRect(1, 1, 6, 2));
  Release(F, To);
  std::vector<std::string> Row;
  for (int32_t Col = 1; Col <= 6; ++Col) Row.push_back(G.GetTexts(Col, 1));
  // The two source cells are repeated as a block over columns 3 to 5, and the last repetition is
  // cut off after "a". Column 6 lies beyond the drag rectangle and stays empty.
  EXPECT_EQ(Row, (std::vector<std::string>{"a", "b", "a", "b", "a", ""}));
  // Unlike a fill downwards, this one leaves the selection on the source cells.
  EXPECT_EQ(F.S->GetRange(), TRect(1, 1, 2, 1));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's");
}

TEST(SelectionMouse, FillFollowsTheAutoScrollDownwards) {
  ShownSelectionForm F;
  TOrviGrid& G = *F.Grid;
  G.SetRowCount(100);
  F.S->SetBounds({1, 1, 1, 2});
  F.Press({F.V().Right, F.V().Bottom});
  DragTo(F, {Mid(G, 1, 1).X, G.ClientHeight() + 5});
  ASSERT_TRUE(F.S->GetAutoScrolling());
  F.S->AutoScrollTick();
  F.S->AutoScrollTick();
  EXPECT_EQ(G.GetTopRow(), 3);
  // Asked for after the two ticks, because the same point means a later row once the grid has
  // scrolled. The drag rectangle has to reach that row although the mouse itself never moved.
  TPoint Pointed = G.PtToCoord({Mid(G, 1, 1).X, G.ClientHeight() + 5});
  EXPECT_EQ(F.S->GetDragRect(), TRect(1, 1, 2, Pointed.Y + 1));
  EXPECT_TRUE(G.GetDragFrameShown());
  // The pointer is 5 pixels out, so the wait is 500 - 50 = 450.
  EXPECT_EQ(F.S->GetAutoScrollInterval(), 450u);
  F.S->CancelMode();
  EXPECT_FALSE(G.GetDragFrameShown());
  EXPECT_FALSE(F.S->GetAutoScrolling());
}

TEST(SelectionMouse, CursorShowsOverTheFrameAndTheFillHandle) {
  ShownSelectionForm F;
  TOrviGrid& G = *F.Grid;
  // Has to come before the cases, since their points are computed from the selection's place at
  // that moment.
  F.S->SetBounds({2, 2, 2, 2});
  struct Case {
    const char* What;
    TPoint P;
    HCURSOR Cursor; // nullptr: neither of the two
  } Cases[] = {
      {"fill handle", {F.V().Right, F.V().Bottom}, Screen()->GetCursors(crGridFill)},
      {"frame", {F.V().Left, Mid(G, 2, 2).Y}, Screen()->GetCursors(crDrag)},
      {"inside", Mid(G, 2, 2), nullptr},
  };
  for (const Case& C : Cases) {
    F.Hover(C.P);
    if (C.Cursor) {
      EXPECT_EQ(GetCursor(), C.Cursor) << C.What;
    } else {
      EXPECT_NE(GetCursor(), Screen()->GetCursors(crGridFill)) << C.What;
      EXPECT_NE(GetCursor(), Screen()->GetCursors(crDrag)) << C.What;
    }
  }
  // A selection that cannot be dragged offers neither.
  F.S->SetDisableDrag(true);
  F.Hover({F.V().Right, F.V().Bottom});
  EXPECT_NE(GetCursor(), Screen()->GetCursors(crGridFill));
}

TEST(SelectionMouse, ShrinkingTheSelectionRepaintsTheCellsItLeft) {
  ShownSelectionForm F;
  TOrviGrid& G = *F.Grid;
  Click(F, Mid(G, 1, 1));
  Click(F, Mid(G, 3, 3), Qt::ShiftModifier);
  // Paints at once what the clicks have invalidated, so the pixels read next are up to date. The
  // second Update further down matters more: it repaints only what shrinking the selection has
  // marked, so a cell forgotten there would keep its tint.
  G.Update();
  TCanvas* C = G.GetCanvas();
  TPoint In = Mid(G, 2, 2);
  TColor White = ColorToRGB(G.GetColor());
  EXPECT_NE(C->GetPixel(In.X, In.Y), White); // tinted
  Click(F, Mid(G, 1, 1));
  G.Update();
  EXPECT_EQ(C->GetPixel(In.X, In.Y), White);
  EXPECT_EQ(C->GetPixel(Mid(G, 3, 3).X, Mid(G, 3, 3).Y), White);
  // The frame's old right edge line is back to a grid line.
  EXPECT_EQ(C->GetPixel(G.CalcLeft(4), Mid(G, 2, 2).Y), TColor(0xC0C0C0));
}

TEST(SelectionMouse, ACurrentCellSetFromTheChangeEventWaitsForTheFirstToFinish) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  TSelection* S = G.GetSelection();
  std::vector<TPoint> Changed;
  G.OnCurrentChanged = [&](TObject*, int32_t Col, int32_t Row) {
    Changed.push_back({Col, Row});
    // Called while the first change is still being reported. The new cell has to wait until that
    // is done, so the events come in the order (2, 2), (3, 3) and the previous cell is (2, 2). The
    // test on column 2 also ends the chain, as the second event reports column 3.
    if (Col == 2) S->SetCurrent({3, 3});
  };
  Click(F, Mid(G, 2, 2));
  EXPECT_EQ(Changed, (std::vector<TPoint>{{2, 2}, {3, 3}}));
  EXPECT_EQ(S->GetCurrent(), TPoint(3, 3));
  EXPECT_EQ(S->GetPrevCurrent(), TPoint(2, 2));
}

TEST(SelectionMouse, SizingARowOfWholeSelectedRowsSizesThemAll) {
  GridForm F;
  TOrviGrid& G = *F.Grid;
  G.SetRowCount(8);
  F.Press({20, Mid(G, 1, 2).Y});
  DragTo(F, {20, Mid(G, 1, 4).Y});
  Release(F, {20, Mid(G, 1, 4).Y});
  ASSERT_EQ(G.GetSelection()->GetSelectType(), stRow);
  int32_t Edge = G.CalcTop(4); // the line between rows 3 and 4
  // A press on the line between two row headers starts sizing instead of selecting, so the
  // selected rows 2 to 4 survive it.
  F.Press({20, Edge});
  ASSERT_EQ(G.GetGridState(), gsRowSizing);
  DragTo(F, {20, Edge + 11});
  Release(F, {20, Edge + 11});
  // The line under row 3 moves by 11 pixels, from a height of 19 to 30. Since row 3 is one of the
  // wholly selected rows, rows 2 and 4 get the same height, while row 5 outside the selection
  // keeps its 19.
  for (int32_t Row = 2; Row <= 4; ++Row) EXPECT_EQ(G.GetRowHeights(Row), 30) << Row;
  EXPECT_EQ(G.GetRowHeights(5), 19);
}
