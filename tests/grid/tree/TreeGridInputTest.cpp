// The tree grid in a shown window (offscreen): real clicks on the expand boxes computed
// from the grid's layout, Left/Right, the Ctrl commands with and without their options
// and with AllowEdit off, keypad * and -, and the expanding and collapsing queries.
#include "grid/tree/Qdexgrid.h"

#include "tests/grid/tree/TreeForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

using test::Build;
using test::Find;
using test::Shape;

struct TreeGridInput : ::testing::Test {
  test::TreeForm<TOrviTreeGrid> F;
  TOrviTreeGrid* Grid = F.Grid;
  TQdTree& Tree = *Grid->GetTree();

  void SetUp() override {
    Grid->SetColCount(3);
    Grid->SetColWidths(1, 160);
    Build(Tree, "a(b c(d e) f) g");
    F.Focus();
  }
  void MakeCurrent(const std::string& Name) {
    Grid->GetSelection()->SetCurrent({1, F.RowOf(Find(Tree, Name))});
  }
  std::string Current() {
    TQdTreeNode* N = Grid->GetCurNode();
    return N ? N->GetCaption() : "-";
  }
  // The box of a node's tree cell, as the cell hit-tests it.
  TRect Box(const std::string& Name) {
    TQdTreeNode* N = Find(Tree, Name);
    TRect V = F.View(1, F.RowOf(N));
    int32_t L = N->GetLevel() - (Grid->GetTreeOptions().Contains(gtoHideRootExpandBox) ? 1 : 0);
    int32_t Left = V.Left + L * 20 + 6, Top = (V.Top + V.Bottom) / 2 - 4;
    return {Left, Top, Left + 10, Top + 10};
  }
};

TEST_F(TreeGridInput, AClickInTheBoxTogglesAndElsewhereInTheIndentationDoesNothing) {
  TRect B = Box("c");
  auto* Cell = dynamic_cast<TQdTreeCell*>(Grid->GetCells(1, F.RowOf(Find(Tree, "c"))));
  ASSERT_NE(Cell, nullptr);
  EXPECT_TRUE(Cell->PtInBox(B.Left + 2, B.Top + 2));
  F.Click({B.Left + 2, B.Top + 2});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c-(d e) f) g");
  EXPECT_FALSE(Grid->GetRowVisible(F.RowOf(Find(Tree, "d"))));
  // Left of the box and between the box and the text: in the indentation, outside the box.
  for (TPoint P : {TPoint{B.Left - 3, B.Top + 4}, TPoint{B.Right + 2, B.Top + 4}}) {
    EXPECT_FALSE(Cell->PtInBox(P.X, P.Y));
    F.Click(P);
    EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c-(d e) f) g");
  }
  F.Click({B.Right - 2, B.Bottom - 2});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  EXPECT_TRUE(Grid->GetRowVisible(F.RowOf(Find(Tree, "d"))));
  // On the text: the cell's own handling (it becomes current), no toggle.
  F.Click({F.View(1, F.RowOf(Find(Tree, "c"))).Left + 70, B.Top + 4});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  EXPECT_EQ(Current(), "c");
}

TEST_F(TreeGridInput, WithHiddenRootBoxesTopLevelNodesHaveNoBoxAndChildrenMoveLeft) {
  Grid->SetTreeOptions(Grid->GetTreeOptions() + TQdTreeGridOptions{gtoHideRootExpandBox});
  // The top-level box would sit left of the cell: a click at the cell's left does nothing.
  TRect A = F.View(1, F.RowOf(Find(Tree, "a")));
  F.Click({A.Left + 3, (A.Top + A.Bottom) / 2});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  TRect B = Box("c"); // level 1 now draws at step 0
  EXPECT_EQ(B.Left, F.View(1, F.RowOf(Find(Tree, "c"))).Left + 6);
  F.Click({B.Left + 4, B.Top + 4});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c-(d e) f) g");
}

TEST_F(TreeGridInput, LeftAndRightOpenCloseAndClimb) {
  struct TCase {
    const char* Start;
    int Key;
    const char* Shape;
    const char* Current;
  };
  // One sequence: each step starts where the previous left off.
  const TCase Steps[] = {
      {"c", Qt::Key_Left, "a(b c-(d e) f) g", "c"},     // collapses, stays
      {nullptr, Qt::Key_Left, "a(b c-(d e) f) g", "a"}, // a closed node climbs
      {nullptr, Qt::Key_Left, "a-(b c-(d e) f) g", "a"},
      {nullptr, Qt::Key_Left, "a-(b c-(d e) f) g", "a"}, // top level: the first data row
      {nullptr, Qt::Key_Right, "a(b c-(d e) f) g", "a"},
      {"c", Qt::Key_Right, "a(b c(d e) f) g", "c"},
      {"e", Qt::Key_Left, "a(b c(d e) f) g", "c"}, // a leaf climbs
      {"g", Qt::Key_Left, "a(b c(d e) f) g", "a"}, // a top-level leaf: the first data row
  };
  for (const TCase& S : Steps) {
    SCOPED_TRACE(std::string(S.Start ? S.Start : "") + " " + S.Shape);
    if (S.Start) MakeCurrent(S.Start);
    F.Key(S.Key);
    EXPECT_EQ(Shape(Tree.GetRoot()), S.Shape);
    EXPECT_EQ(Current(), S.Current);
    EXPECT_EQ(Grid->GetCurCol(), 1); // the arrow did not move the column
  }
}

TEST_F(TreeGridInput, CtrlCommandsFollowTheirOptionsAndAllowEdit) {
  struct TCase {
    const char* Name;
    const char* Node;
    int Key;
    TQdTreeGridOption Option;
    const char* Shape;
    const char* Current;
  };
  const TCase Cases[] = {
      {"up move", "c", Qt::Key_Up, gtoAllowUpMove, "a(c(d e) b f) g", "c"},
      {"down move", "c", Qt::Key_Down, gtoAllowDownMove, "a(b f c(d e)) g", "c"},
      {"up level", "c", Qt::Key_Left, gtoAllowUpLevel, "a(b) c(d e f) g", "c"},
      {"down level", "f", Qt::Key_Right, gtoAllowDownLevel, "a(b c(d e f)) g", "f"},
      {"insert", "b", Qt::Key_Insert, gtoAllowInsert, "a(b ? c(d e) f) g", "?"},
      {"delete", "c", Qt::Key_Delete, gtoAllowDelete, "a(b f) g", "f"},
  };
  const char* Sample = "a(b c(d e) f) g";
  for (const TCase& C : Cases) {
    for (int Mode = 0; Mode < 3; ++Mode) { // 0: allowed, 1: option off, 2: AllowEdit off
      SCOPED_TRACE(std::string(C.Name) + " mode " + std::to_string(Mode));
      Tree.Clear();
      Build(Tree, Sample);
      Grid->SetTreeOptions(Mode == 1 ? DefaultTreeGridOptions - TQdTreeGridOptions{C.Option}
                                     : DefaultTreeGridOptions);
      Grid->SetAllowEdit(Mode != 2);
      MakeCurrent(C.Node);
      int32_t Col = Grid->GetCurCol();
      F.Key(C.Key, Qt::ControlModifier);
      for (int32_t I = 0; I < Tree.GetCount(); ++I)
        if (Tree.GetItem(I)->GetCaption().empty()) Tree.GetItem(I)->SetCaption("?");
      EXPECT_EQ(Shape(Tree.GetRoot()), Mode == 0 ? C.Shape : Sample);
      EXPECT_EQ(Current(), Mode == 0 ? C.Current : C.Node);
      EXPECT_EQ(Grid->GetCurCol(), Col);
    }
  }
}

TEST_F(TreeGridInput, CtrlDownOnANodeWithTwoChildrenMovesThreeRowsAndKeepsItCurrent) {
  Grid->SetTexts(2, F.RowOf(Find(Tree, "d")), "under c");
  MakeCurrent("c");
  int32_t Before = Grid->GetCurRow();
  F.Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Current(), "c");
  EXPECT_EQ(Grid->GetCurRow(), Before + 1); // f went up above c's three rows
  EXPECT_EQ(Grid->GetTexts(2, Grid->GetCurRow() + 1), "under c");
  EXPECT_EQ(Grid->GetRowNode(Grid->GetCurRow() + 1), Find(Tree, "d"));
}

TEST_F(TreeGridInput, CtrlInsertOnAnEmptyTreeMakesTheFirstNodeInTheFirstDataRow) {
  Tree.Clear();
  Grid->GetSelection()->SetCurrent({1, Grid->GetFixedRowCount()});
  F.Key(Qt::Key_Insert, Qt::ControlModifier);
  ASSERT_EQ(Tree.GetCount(), 1);
  EXPECT_EQ(Grid->GetRowNode(Grid->GetFixedRowCount()), Tree.GetItem(0));
  EXPECT_EQ(Grid->GetCurRow(), Grid->GetFixedRowCount());
}

TEST_F(TreeGridInput, KeypadStarAndMinusOpenAndCloseAWholeBranch) {
  Tree.CollapseAll();
  MakeCurrent("a");
  F.Key(Qt::Key_Asterisk, Qt::KeypadModifier, "*");
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  EXPECT_FALSE(Grid->GetEditing()); // the character did not open the editor
  MakeCurrent("d");
  F.Key(Qt::Key_Minus, Qt::KeypadModifier, "-");
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g"); // a leaf: nothing to close
  MakeCurrent("a");
  F.Key(Qt::Key_Minus, Qt::KeypadModifier, "-");
  EXPECT_EQ(Shape(Tree.GetRoot()), "a-(b c-(d e) f) g");
  EXPECT_FALSE(Grid->GetEditing());
}

TEST_F(TreeGridInput, ExpandingAndCollapsingQueriesCanRefuse) {
  std::vector<std::string> Asked;
  bool Allow = false;
  Grid->OnNodeCollapsing = [&](TObject*, TQdTreeNode* N, bool& A) {
    Asked.push_back("-" + N->GetCaption());
    A = Allow;
  };
  Grid->OnNodeExpanding = [&](TObject*, TQdTreeNode* N, bool& A) {
    Asked.push_back("+" + N->GetCaption());
  };
  TRect B = Box("c");
  F.Click({B.Left + 4, B.Top + 4});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  Allow = true;
  F.Click({B.Left + 4, B.Top + 4});
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c-(d e) f) g");
  MakeCurrent("c");
  F.Key(Qt::Key_Right);
  EXPECT_EQ(Shape(Tree.GetRoot()), "a(b c(d e) f) g");
  EXPECT_EQ(Asked, (std::vector<std::string>{"-c", "-c", "+c"}));
}

} // namespace
} // namespace orvi
