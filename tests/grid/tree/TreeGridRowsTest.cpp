// The tree grid's rows follow its tree: after every step of a sequence of edits (through
// the tree's API and the grid's commands) row r holds node r - FixedRowCount, shows
// exactly when the node does, and a value written on a node's row stays with the node.
#include "grid/tree/Qdexgrid.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace orvi {
namespace {

// A grid over its own tree, with each node's caption mirrored in column 2 of its row.
struct TreeRows : ::testing::Test {
  TOrviTreeGrid Grid;
  // Asks the grid on each call, so after SetTree the helpers and Check work on whichever tree the
  // grid shows at that moment.
  TQdTree* Tree() { return Grid.GetTree(); }
  int32_t Fixed() { return Grid.GetFixedRowCount(); }
  // The last number given out by Stamp. Names stay unique as long as it only grows; a test that
  // looks nodes up by fixed names has to start again from 0 on an empty tree.
  int32_t Serial = 0;

  // Column 1 is the tree column and column 2 carries the names, so three columns with the fixed
  // one are the least these tests can work with.
  void SetUp() override { Grid.SetColCount(3); }

  // With At left at -1 the node goes after its parent's last child. The grid must have made the
  // node's row by the time AddNode returns, because Stamp writes into that row at once.
  TQdTreeNode* Add(TQdTreeNode* Parent, int32_t At = -1) {
    TQdTreeNode* Node = Tree()->AddNode(Parent, At);
    Stamp(Node);
    return Node;
  }
  // Names the node and writes the name on its row.
  void Stamp(TQdTreeNode* Node) {
    Node->SetCaption("n" + std::to_string(++Serial));
    // The major index is the node's position in the whole tree read from top to bottom, whatever
    // its level. In the sample n4 has index 3, so its name goes into row Fixed() + 3.
    Grid.SetTexts(2, Fixed() + Node->GetMajorIndex(), Node->GetCaption());
  }
  // The three invariants; a stamped node's row still holds its name.
  void Check(const std::string& Step) {
    // The assertions sit in a helper, so without the trace a failure would not tell which step
    // broke the rows. An ASSERT here leaves Check alone; the calling test goes on.
    SCOPED_TRACE(Step);
    Tree()->CheckConsistency();
    // Below the nodes come the grid's extra rows, which hold no node; the sum must match exactly,
    // so a leftover or a lost row is caught even if the nodes line up.
    ASSERT_EQ(Grid.GetRowCount(), Fixed() + Tree()->GetCount() + Grid.GetExpandRowCount());
    for (int32_t I = 0; I < Tree()->GetCount(); ++I) {
      TQdTreeNode* Node = Tree()->GetItem(I);
      int32_t Row = Fixed() + I;
      ASSERT_EQ(Grid.GetRowNode(Row), Node) << "row " << Row;
      ASSERT_EQ(Grid.GetRowVisible(Row), Node->GetVisible()) << "row " << Row;
      // A node made by the grid's own insertion has an empty caption until it is stamped, and then
      // there is no name to compare.
      if (!Node->GetCaption().empty()) {
        ASSERT_EQ(Grid.GetTexts(2, Row), Node->GetCaption());
      }
    }
    // Rows without a node must give null on both sides of the block: the fixed rows above it and
    // the first row after the last node.
    for (int32_t Row = 0; Row < Fixed(); ++Row) ASSERT_EQ(Grid.GetRowNode(Row), nullptr);
    ASSERT_EQ(Grid.GetRowNode(Fixed() + Tree()->GetCount()), nullptr);
  }
  // a (b c (d e) f) g, every node stamped.
  void BuildSample() {
    // The calls run from top to bottom of the finished tree, so the serial numbers match the row
    // order: A becomes n1, C becomes n3, its children n4 and n5, and the last top-level node n7.
    TQdTreeNode* A = Add(nullptr);
    Add(A);
    TQdTreeNode* C = Add(A);
    Add(C);
    Add(C);
    Add(A);
    Add(nullptr);
  }
  // Gives null when no node has the name, which the deletion step uses as proof that a node is
  // gone. The other steps use the result directly, so their names must exist at that point.
  TQdTreeNode* Named(const std::string& Name) {
    for (int32_t I = 0; I < Tree()->GetCount(); ++I)
      if (Tree()->GetItem(I)->GetCaption() == Name) return Tree()->GetItem(I);
    return nullptr;
  }
};

// Run gets the fixture as a parameter, so the steps capture nothing and can stand in a constant
// table. Name doubles as the trace text for Check.
struct TStep {
  const char* Name;
  std::function<void(TreeRows&)> Run;
};

TEST_F(TreeRows, EverySequenceKeepsRowsOnTheirNodes) {
  // Names in the sample: n1 (n2 n3 (n4 n5) n6) n7.
  const std::vector<std::vector<TStep>> Sequences = {
      {{"collapse n3", [](TreeRows& T) { T.Named("n3")->Collapse(); }},
       {"child under collapsed n3", [](TreeRows& T) { T.Add(T.Named("n3")); }},
       {"expand n3", [](TreeRows& T) { T.Named("n3")->Expand(); }}},
      {{"n3 down past n6", [](TreeRows& T) { EXPECT_TRUE(T.Named("n3")->DownMove()); }},
       {"n3 up past n6", [](TreeRows& T) { EXPECT_TRUE(T.Named("n3")->UpMove()); }},
       {"n7 up past n1", [](TreeRows& T) { EXPECT_TRUE(T.Named("n7")->UpMove()); }},
       {"n1 up past n7 again", [](TreeRows& T) { EXPECT_TRUE(T.Named("n1")->UpMove()); }}},
      {{"n6 down a level", [](TreeRows& T) { EXPECT_TRUE(T.Named("n6")->DownLevel()); }},
       {"n3 up a level", [](TreeRows& T) { EXPECT_TRUE(T.Named("n3")->UpLevel()); }},
       {"n4 up a level", [](TreeRows& T) { EXPECT_TRUE(T.Named("n4")->UpLevel()); }}},
      {{"collapse n1", [](TreeRows& T) { T.Named("n1")->Collapse(); }},
       {"n7 up past collapsed n1", [](TreeRows& T) { EXPECT_TRUE(T.Named("n7")->UpMove()); }},
       {"expand n1", [](TreeRows& T) { T.Named("n1")->Expand(); }}},
      {{"grid inserts after n3's block",
        [](TreeRows& T) {
          // After n3's row: the new siblings follow its whole block (n4, n5).
          int32_t At = T.Named("n3")->GetLastPosterityMajorIndex() + 1;
          // The row asked for is n3's index 2 plus 1, which is n4's row. New siblings cannot split
          // n3's block, so the two nodes land at indexes 5 and 6 and n6 moves from 5 to 7.
          T.Grid.InsertRow(T.Fixed() + T.Named("n3")->GetMajorIndex() + 1, 2);
          // Stamping in row order makes these n8 and n9; the next step looks them up by those
          // names.
          T.Stamp(T.Tree()->GetItem(At));
          T.Stamp(T.Tree()->GetItem(At + 1));
          EXPECT_EQ(T.Tree()->GetItem(At)->GetParent(), T.Named("n1"));
        }},
       {"grid deletes n2 .. n4 (n3 with all its children)",
        [](TreeRows& T) {
          // The three rows are those of n2, n3 and n4. Deleting n3 takes n5 along, so four nodes
          // leave although three rows were named.
          T.Grid.DeleteRow(T.Fixed() + 1, 3);
          EXPECT_EQ(T.Named("n3"), nullptr);
          EXPECT_EQ(T.Named("n5"), nullptr); // below the rows, but n3's child
          for (const char* Kept : {"n8", "n9", "n6"}) EXPECT_NE(T.Named(Kept), nullptr) << Kept;
        }},
       {"delete n1 through the tree", [](TreeRows& T) { T.Named("n1")->Delete(true); }}},
      {{"full collapse", [](TreeRows& T) { T.Grid.FullCollapse(); }},
       {"full expand n1", [](TreeRows& T) { T.Grid.FullExpand(T.Named("n1")); }},
       {"full collapse n3", [](TreeRows& T) { T.Grid.FullCollapse(T.Named("n3")); }},
       {"full expand", [](TreeRows& T) { T.Grid.FullExpand(); }}},
      {{"sort descending", [](TreeRows& T) { T.Grid.SortRow(2, false); }},
       {"sort ascending", [](TreeRows& T) { T.Grid.SortRow(2, true); }}},
  };
  // Steps within a sequence build on one another, while each sequence starts from a new sample.
  // The order inside a sequence therefore matters; the order of the sequences does not.
  for (size_t S = 0; S < Sequences.size(); ++S) {
    SCOPED_TRACE("sequence " + std::to_string(S));
    Tree()->Clear();
    // Without this the second sample would start at n8 or later, and the steps' lookups of n1 to
    // n7 would find nothing.
    Serial = 0;
    BuildSample();
    Check("sample");
    for (const TStep& Step : Sequences[S]) {
      Step.Run(*this);
      Check(Step.Name);
    }
  }
}

TEST_F(TreeRows, AChildUnderACollapsedNodeGetsAHiddenRowThatShowsOnExpanding) {
  BuildSample();
  TQdTreeNode* C = Named("n3");
  C->Collapse();
  TQdTreeNode* New = Add(C);
  int32_t Row = Fixed() + New->GetMajorIndex();
  // The new node is n3's last child. n1 to n5 take indexes 0 to 4, so it gets 5 and pushes n6 and
  // n7 down, although its own row does not show yet.
  EXPECT_EQ(Row, Fixed() + 5);
  EXPECT_EQ(Grid.GetRowHeights(Row), 0);
  C->Expand();
  EXPECT_EQ(Grid.GetRowHeights(Row), Grid.GetDefaultRowHeight());
}

TEST_F(TreeRows, SortingOrdersSiblingsUnderEachParentStably) {
  // a (x2 x1 x2') b, sorted by column 1.
  TQdTreeNode* A = Add(nullptr);
  TQdTreeNode* X2 = Add(A);
  TQdTreeNode* X1 = Add(A);
  TQdTreeNode* X2b = Add(A);
  TQdTreeNode* B = Add(nullptr);
  // Gives B a child with no sort key, to show that a child travels with its parent when the parent
  // moves.
  Add(B);
  // The keys go into column 1, apart from the names in column 2 that Check compares after the
  // sort.
  auto Put = [&](TQdTreeNode* N, const char* Key) {
    Grid.SetTexts(1, Fixed() + N->GetMajorIndex(), Key);
  };
  Put(A, "b");
  Put(B, "a");
  Put(X2, "2");
  Put(X1, "1");
  Put(X2b, "2");
  Grid.SortRow(1, true);
  Check("sorted");
  std::vector<TQdTreeNode*> Order;
  for (int32_t I = 0; I < Tree()->GetCount(); ++I) Order.push_back(Tree()->GetItem(I));
  // B's key "a" puts it before A's "b", and its child follows it. Under A the key "1" comes first,
  // and the two nodes with key "2" keep their former order, X2 before X2b.
  EXPECT_EQ(Order, (std::vector<TQdTreeNode*>{B, B->GetChild(0), A, X1, X2, X2b}));
}

TEST_F(TreeRows, ASeededRandomRunKeepsEveryRowOnItsNode) {
  // A fixed seed makes the run repeat the same sequence of operations, so a failing step can be
  // reproduced.
  std::mt19937 Random(24);
  auto Pick = [&]() -> TQdTreeNode* {
    // An empty tree is possible after deletions and would make the modulo below divide by zero;
    // the cases that need a node test for null instead.
    if (Tree()->GetCount() == 0) return nullptr;
    return Tree()->GetItem(static_cast<int32_t>(Random() % Tree()->GetCount()));
  };
  for (int Step = 0; Step < 3000; ++Step) {
    TQdTreeNode* N = Pick();
    switch (Random() % 10) {
    case 0:
    case 1:
      // Half of the additions go under the picked node and the rest to the top level, where they
      // also go when the tree is empty.
      Add(N && Random() % 2 ? N : nullptr);
      break;
    case 2:
      // The results of the moves are ignored: one that cannot be made must leave rows and nodes
      // matching just as well.
      if (N) N->UpMove();
      break;
    case 3:
      if (N) N->DownMove();
      break;
    case 4:
      if (N) N->UpLevel();
      break;
    case 5:
      if (N) N->DownLevel();
      break;
    case 6:
      if (N) N->SetExpanded(!N->GetExpanded());
      break;
    case 7:
      if (N && Random() % 4 == 0) N->Delete(true);
      break;
    case 8:
      if (N) Grid.InsertRow(Fixed() + N->GetMajorIndex() + 1, 1);
      // The new node follows N's whole block, so N's own index and descendant count are still
      // right after the insertion. With N at 2 and two descendants the new node is at 2 + 2 + 1 =
      // 5.
      if (N) Stamp(Tree()->GetItem(N->GetMajorIndex() + N->GetPosterityCount() + 1));
      break;
    case 9:
      // Two rows from N on; if N is the last node, the range reaches past the nodes into the extra
      // rows.
      if (N && Random() % 3 == 0) Grid.DeleteRow(Fixed() + N->GetMajorIndex(), 2);
      break;
    }
    // Check walks the whole tree, so it runs at steps 0, 500 and so on up to 2500, and once more
    // after the loop.
    if (Step % 500 == 0) Check("step " + std::to_string(Step));
  }
  Check("end");
}

TEST_F(TreeRows, ATreeBeyondTheRowLimitIsRefusedBeforeAnythingChanges) {
  BuildSample();
  TQdTree Big;
  int32_t Limit = Grid.Store().MaxCount(gaRow);
  // Exactly too many with the grid's fixed and extra rows.
  for (int32_t I = 0; I < Limit - Fixed() - Grid.GetExpandRowCount() + 1; ++I)
    Big.AddNode(nullptr, -1);
  // The tree is one node too large, and the refusal must come before the grid lets go of its own
  // tree, as the next lines test.
  EXPECT_THROW(Grid.SetTree(&Big), ERangeError);
  EXPECT_EQ(Grid.GetTree(), Tree());
  EXPECT_TRUE(Grid.OwnsTree());
  Check("after the refused tree");
  // One node fewer makes fixed rows, nodes and extra rows add up to exactly the limit, which is
  // still accepted.
  Big.Delete(0);
  Grid.SetTree(&Big);
  EXPECT_EQ(Grid.GetRowCount(), Limit);
  // The grid's own insertion would pass the limit: refused, the tree unchanged.
  EXPECT_THROW(Grid.InsertRow(Fixed() + 1, 1), ERangeError);
  EXPECT_EQ(Big.GetCount(), Limit - Fixed() - Grid.GetExpandRowCount());
  // Big is a local and is destroyed before the fixture's grid, so the grid goes back to a tree of
  // its own first.
  Grid.SetTree(nullptr);
}

TEST_F(TreeRows, SettingTreesFreesOnlyTheOwnTree) {
  BuildSample();
  TQdTree Foreign;
  // The inner call makes a top-level node and the outer one gives it a child, hence the count of 2
  // further down.
  Foreign.AddNode(Foreign.AddNode(nullptr, -1), -1);
  Grid.SetTree(&Foreign);
  EXPECT_FALSE(Grid.OwnsTree());
  EXPECT_EQ(Foreign.Listeners().Count(), 1);
  Check("foreign");
  EXPECT_EQ(Grid.GetTexts(2, Fixed()), ""); // the old nodes' rows went with them
  Grid.SetTree(nullptr);
  EXPECT_TRUE(Grid.OwnsTree());
  EXPECT_EQ(Tree()->GetCount(), 0);
  // Leaving a foreign tree takes the grid's listener off it but neither frees nor empties it.
  EXPECT_EQ(Foreign.Listeners().Count(), 0);
  EXPECT_EQ(Foreign.GetCount(), 2);
  Check("own again");
  Grid.SetTree(nullptr); // nil while the own tree shows: nothing
  EXPECT_TRUE(Grid.OwnsTree());
}

TEST_F(TreeRows, AForeignTreeShownByTwoGridsIsFollowedByBothAndItsFreeingLeavesBothEmpty) {
  TOrviTreeGrid Other;
  Other.SetColCount(3);
  auto Foreign = std::make_unique<TQdTree>();
  Grid.SetTree(Foreign.get());
  Other.SetTree(Foreign.get());
  TQdTreeNode* A = Foreign->AddNode(nullptr, -1);
  TQdTreeNode* B = Foreign->AddNode(A, -1);
  Foreign->AddNode(nullptr, -1);
  A->Collapse();
  // B stands at index 1 before and after; what changes is that it is no longer under the collapsed
  // A, so both grids must bring back its hidden row without moving it.
  B->UpLevel();
  for (TOrviTreeGrid* G : {&Grid, &Other}) {
    // Three nodes plus the ten extra rows a new grid has below them.
    EXPECT_EQ(G->GetRowCount(), G->GetFixedRowCount() + 3 + 10);
    for (int32_t I = 0; I < 3; ++I) {
      EXPECT_EQ(G->GetRowNode(G->GetFixedRowCount() + I), Foreign->GetItem(I));
      EXPECT_EQ(G->GetRowVisible(G->GetFixedRowCount() + I), Foreign->GetItem(I)->GetVisible());
    }
  }
  // The tree goes while both grids show it. Each has to drop it and fall back on an empty tree of
  // its own, leaving just fixed and extra rows.
  Foreign.reset();
  for (TOrviTreeGrid* G : {&Grid, &Other}) {
    EXPECT_TRUE(G->OwnsTree());
    EXPECT_EQ(G->GetTree()->GetCount(), 0);
    EXPECT_EQ(G->GetRowCount(), G->GetFixedRowCount() + 10);
    G->InsertRow(G->GetFixedRowCount(), 1); // usable: a first node
    EXPECT_EQ(G->GetTree()->GetCount(), 1);
    EXPECT_NE(G->GetRowNode(G->GetFixedRowCount()), nullptr);
  }
}

TEST_F(TreeRows, AGridFreesItsOwnTreeAfterLeavingIt) {
  auto G = std::make_unique<TOrviTreeGrid>();
  TQdTree* Own = G->GetTree();
  for (int I = 0; I < 5; ++I) Own->AddNode(nullptr, -1);
  int Deletions = 0;
  // A listener on the tree itself, independent of the grid, so it still hears the nodes leave once
  // the grid has gone.
  struct Counter : TInterfacedObject, IQdTreeListener {
    int* Deletions;
    void OnTreeChanged(TQdTree*, TQdTreeNotify N, int32_t, int32_t, int32_t) override {
      *Deletions += N == tnDelete;
    }
  };
  TInterfaceRef<Counter> Spy(new Counter);
  // Set before the listener is added, because its handler writes through this pointer on each
  // notification.
  Spy->Deletions = &Deletions;
  Own->Listeners().Add(Spy.Get());
  // The nodes leave as the tree goes, after the grid has left it.
  EXPECT_NO_THROW(G.reset());
  EXPECT_EQ(Deletions, 5);
}

TEST_F(TreeRows, TheTreeColumnMovesWithItsCellKindAndNodeCellsStay) {
  BuildSample();
  // The classes must be registered under these names to be found by a lookup at run time.
  for (const char* Name : {"TQdTreeCell", "TQdTreeGrid", "TOrviTreeGrid"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
  EXPECT_EQ(Grid.GetTreeColumn(), Grid.GetFixedColCount());
  EXPECT_EQ(Grid.GetCellClassManager()->GetItem(1, Fixed()), TQdTreeCell::StaticClass());
  // The column that becomes the tree column takes over the tree cell class, and the one it leaves
  // falls back to the default class.
  Grid.SetTreeColumn(2);
  EXPECT_EQ(Grid.GetCellClassManager()->GetItem(2, Fixed()), TQdTreeCell::StaticClass());
  EXPECT_EQ(Grid.GetCellClassManager()->GetItem(1, Fixed()),
            Grid.GetCellClassManager()->GetDefaultCellClass());
  // A tree cell on a node's row is kept even when empty; on an extra row it may go.
  auto* OnNode = dynamic_cast<TQdTreeCell*>(Grid.GetCells(2, Fixed()));
  // Index GetCount() is one past the last node, so this is the first extra row.
  auto* Extra = dynamic_cast<TQdTreeCell*>(Grid.GetCells(2, Fixed() + Tree()->GetCount()));
  ASSERT_TRUE(OnNode && Extra);
  OnNode->SetText("");
  EXPECT_FALSE(OnNode->CanFree());
  EXPECT_TRUE(Extra->CanFree());
}

} // namespace
} // namespace orvi
