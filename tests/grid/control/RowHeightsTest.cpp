// Rows fitted to their texts: growing and shrinking with a cell's text, hidden rows,
// measuring once per row at the end of an update, and nothing when turned off.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace orvi;

namespace {
const std::string ThreeLines = "first\nsecond\nthird";

// The height a wrapped text needs in a column, as the row's texts are measured.
int32_t WrappedHeight(TQdCustomGrid& G, int32_t Col, int32_t Row, const std::string& Text) {
  TRect Room(0, 0, G.GetColWidths(Col) - 4, G.GetDefaultRowHeight());
  return DrawTextHelper().CalcTextSize(Text, Room, G.GetCells(Col, Row)->DisplayFont(), true).cy;
}

struct Wrapping {
  TOrviGrid G;
  std::map<int32_t, int32_t> Reads; // row -> display texts read while counting
  bool Counting = false;
  Wrapping() {
    G.SetRowCount(6);
    for (int32_t Row = 1; Row < 6; ++Row)
      for (int32_t Col = 1; Col < 5; ++Col) G.GetCells(Col, Row)->GetStyle()->SetWrapText(true);
    G.OnGetCellText = [this](TObject*, TPoint Coord, std::string&, bool ForDisplay) {
      if (Counting && ForDisplay) ++Reads[Coord.Y];
    };
  }
};
} // namespace

TEST(AutoRowHeight, ThreeWrappedLinesRaiseTheRowAndDeletingLowersItAgain) {
  Wrapping W;
  TQdCustomGrid& G = W.G;
  std::map<int32_t, int32_t> Changes;
  G.OnRowHeightChange = [&](TObject*, int32_t Row, int32_t) { ++Changes[Row]; };
  G.SetAutoRowHeight(true);
  G.SetTexts(2, 3, ThreeLines);
  const int32_t OneLine = WrappedHeight(G, 2, 3, "first");
  const int32_t Needed = WrappedHeight(G, 2, 3, ThreeLines);
  EXPECT_GE(Needed, 3 * OneLine); // really three lines
  EXPECT_EQ(G.GetRowHeights(3), Needed + 1);
  EXPECT_EQ(Changes[3], 1);
  // A shorter text in another column of the row does not lower it.
  G.SetTexts(3, 3, "x");
  EXPECT_EQ(G.GetRowHeights(3), Needed + 1);
  G.SetTexts(2, 3, "");
  EXPECT_GE(G.GetDefaultRowHeight(), OneLine + 1);
  EXPECT_EQ(G.GetRowHeights(3), G.GetDefaultRowHeight());
  EXPECT_EQ(G.GetRowHeights(2), G.GetDefaultRowHeight()); // other rows untouched
}

TEST(AutoRowHeight, AHiddenRowKeepsItsHeightForWhenItShowsAgain) {
  Wrapping W;
  TQdCustomGrid& G = W.G;
  G.SetAutoRowHeight(true);
  G.SetRowVisible(4, false);
  G.SetTexts(1, 4, ThreeLines);
  EXPECT_EQ(G.GetRowHeights(4), 0);
  G.SetRowVisible(4, true);
  EXPECT_EQ(G.GetRowHeights(4), WrappedHeight(G, 1, 4, ThreeLines) + 1);
}

TEST(AutoRowHeight, ChangesInsideAnUpdateMeasureEachRowOnceAtTheEnd) {
  struct Case {
    const char* Name;
    bool OffBeforeEnd;
  } Cases[] = {{"left on", false}, {"turned off before the end", true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Wrapping W;
    TQdCustomGrid& G = W.G;
    G.SetAutoRowHeight(true);
    G.BeginUpdate();
    G.BeginUpdate();
    for (int Pass = 0; Pass < 3; ++Pass) {
      G.SetTexts(1, 1, ThreeLines + std::to_string(Pass));
      G.SetTexts(2, 1, "x" + std::to_string(Pass));
      G.SetTexts(3, 5, ThreeLines);
    }
    G.EndUpdate(); // not the outermost
    EXPECT_EQ(G.GetRowHeights(1), G.GetDefaultRowHeight());
    if (C.OffBeforeEnd) G.SetAutoRowHeight(false);
    W.Counting = true;
    G.EndUpdate();
    W.Counting = false;
    if (C.OffBeforeEnd) {
      EXPECT_TRUE(W.Reads.empty());
      EXPECT_EQ(G.GetRowHeights(1), G.GetDefaultRowHeight());
      EXPECT_EQ(G.GetRowHeights(5), G.GetDefaultRowHeight());
    } else {
      // One measurement a row: each of its four cells read once.
      EXPECT_EQ(W.Reads, (std::map<int32_t, int32_t>{{1, 4}, {5, 4}}));
      EXPECT_EQ(G.GetRowHeights(1), WrappedHeight(G, 1, 1, ThreeLines + "2") + 1);
      EXPECT_EQ(G.GetRowHeights(5), WrappedHeight(G, 3, 5, ThreeLines) + 1);
    }
    // The list went: a later update with the setting on measures only its own rows.
    G.SetAutoRowHeight(true);
    G.BeginUpdate();
    G.SetTexts(1, 2, "y");
    W.Reads.clear();
    W.Counting = true;
    G.EndUpdate();
    W.Counting = false;
    EXPECT_EQ(W.Reads, (std::map<int32_t, int32_t>{{2, 4}}));
  }
}

TEST(AutoRowHeight, AdjustingAllRowsMeasuresDataRowsWithCellsAndSkipsMergedAnchors) {
  Wrapping W;
  TQdCustomGrid& G = W.G;
  G.SetRowCount(7);
  G.SetRowHeights(6, 40);       // a row without cells is left alone
  G.SetTexts(1, 0, ThreeLines); // a header row is no data row
  G.SetTexts(1, 1, ThreeLines);
  G.SetTexts(1, 3, "short");
  G.SetRowHeights(3, 50);
  G.SetTexts(1, 4, ThreeLines);
  G.Merge(1, 4, 2, 5); // an anchor spans rows: its text does not size row 4
  const int32_t Header = G.GetRowHeights(0);
  W.Counting = true;
  G.AdjustRowHeightAuto();
  EXPECT_EQ(W.Reads.count(0), 0u);
  EXPECT_EQ(G.GetRowHeights(0), Header);
  EXPECT_EQ(G.GetRowHeights(1), WrappedHeight(G, 1, 1, ThreeLines) + 1);
  EXPECT_EQ(G.GetRowHeights(6), 40);
  EXPECT_EQ(G.GetRowHeights(3), G.GetDefaultRowHeight());
  EXPECT_EQ(G.GetRowHeights(4), G.GetDefaultRowHeight());
}

TEST(AutoColWidth, IsPublishedAndStoredAndChangesNoWidth) {
  TOrviGrid G;
  EXPECT_FALSE(G.GetAutoColWidth());
  const TPropInfo* Info = GetPropInfo(&G, "AutoColWidth");
  ASSERT_NE(Info, nullptr);
  EXPECT_TRUE(Info->IsDefaultValue(G)); // false is not stored
  SetPropValue(&G, "AutoColWidth", Variant(true));
  EXPECT_FALSE(Info->IsDefaultValue(G));
  G.SetTexts(1, 1, std::string(200, 'w'));
  EXPECT_TRUE(G.GetAutoColWidth());
  EXPECT_EQ(G.GetColWidths(1), G.GetDefaultColWidth());
}
