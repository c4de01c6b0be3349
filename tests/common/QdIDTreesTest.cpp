/*
 * Checks trees whose nodes carry unique IDs, nodes whose published properties are read and written
 * by name, and header trees that compute column and row spans. The ID tests add, renumber, delete
 * and copy nodes, then look them up by ID and let CheckConsistency go over the tree. The property
 * test defines its own node class and registers its properties at namespace scope before a tree
 * creates such nodes. The header tests call CalcHeader after adding nodes and before reading
 * spans, and follow which object owns the tree.
 */
#include "common/Qdtrees.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvi;

TEST(QdIDTree, AutomaticNumberingAndTheSeed) {
  TQdIDTree Tree;
  TQdTreeNode* First = Tree.AddNode(nullptr, -1);
  TQdTreeNode* Second = Tree.AddNode(nullptr, -1);
  EXPECT_EQ(First->GetID(), 0);
  EXPECT_EQ(Second->GetID(), 1);
  // The seed is the next automatic number, so the node added below gets 10 and not 2.
  Tree.SetIDSeed(10);
  EXPECT_EQ(Tree.AddNode(First, -1)->GetID(), 10);
  Tree.SetIDSeed(0); // taken: moves on to the first free value
  // First and Second hold 0 and 1, which leaves 2 as the first free value.
  EXPECT_EQ(Tree.GetIDSeed(), 2);
  // A parent ID of -1 means the top level, so Five has no parent node.
  TQdIDTreeNode* Five = Tree.Add(5, -1);
  EXPECT_EQ(Five->GetParent(), nullptr);
  EXPECT_EQ(Five->GetID(), 5);
  EXPECT_EQ(Tree.GetIDSeed(), 12); // the automatic number was still drawn
  TQdIDTreeNode* Child = Tree.Add(20, 5);
  // The third argument names the sibling to insert before, so 21 comes to stand at index 0, ahead
  // of 20.
  TQdIDTreeNode* Before = Tree.Add(21, 5, 20);
  EXPECT_EQ(Child->GetParentID(), 5);
  EXPECT_EQ(Five->MinorIndexByID(21), 0);
  EXPECT_EQ(Before->GetNextSiblingID(), 20);
  EXPECT_EQ(Five->MinorIndexByID(99), -1);
  EXPECT_EQ(Tree.FindNodeByID(20), Child);
  Tree.CheckConsistency();
}

TEST(QdIDTree, FindIDIndexGivesTheInsertPosition) {
  TQdIDTree Tree;
  // Without automatic numbers the tree holds just the three IDs set below. They are added out of
  // order, so the index found must come from sorted order 2, 4, 6.
  Tree.SetAutoID(false);
  for (int32_t ID : {4, 2, 6}) Tree.AddNode(nullptr, -1)->SetID(ID);
  struct Case {
    int32_t ID;
    bool Found;
    int32_t Index;
  } Cases[] = {{4, true, 1}, {5, false, 2}, {1, false, 0}, {7, false, 3},
               {2, true, 0}, {6, true, 2},  {3, false, 1}};
  for (const Case& K : Cases) {
    // Starting from -9 shows that Index is written on a miss too: 5 would go between 4 and 6, at
    // 2, and 7 at the end, at 3.
    int32_t Index = -9;
    EXPECT_EQ(Tree.FindIDIndex(K.ID, Index), K.Found) << K.ID;
    EXPECT_EQ(Index, K.Index) << K.ID;
  }
  TQdIDTree Empty;
  int32_t Index = -9;
  EXPECT_FALSE(Empty.FindIDIndex(3, Index));
  EXPECT_EQ(Index, 0);
}

TEST(QdIDTree, DuplicateIDsAreRefused) {
  TQdIDTree Tree;
  TQdTreeNode* A = Tree.AddNode(nullptr, -1);
  TQdTreeNode* B = Tree.AddNode(nullptr, -1);
  try {
    // A holds 0, so the change must throw; ADD_FAILURE is reached only if it does not. SetID and
    // Add word their messages differently, so each text is compared in full.
    B->SetID(0);
    ADD_FAILURE();
  } catch (const EQdTree& E) {
    EXPECT_EQ(E.Message(), "已经存在ID为0的节点");
  }
  try {
    Tree.Add(1, -1);
    ADD_FAILURE();
  } catch (const EQdTree& E) {
    EXPECT_EQ(E.Message(), "ID为1的节点已经存在");
  }
  A->SetID(0); // its own ID: nothing changes
  // Moving B to 7 must also release its old ID, so a lookup of 1 finds nothing.
  B->SetID(7);
  EXPECT_EQ(Tree.FindNodeByID(1), nullptr);
  B->SetID(-1); // no ID any more
  // Only A is left with an ID, which also shows that the refused Add above left none behind.
  EXPECT_EQ(Tree.IDCount(), 1);
  Tree.CheckConsistency();
  B->Delete(true);
  // A node handed to the caller gives its ID free.
  A->Delete(false);
  EXPECT_EQ(Tree.IDCount(), 0);
  EXPECT_EQ(Tree.FindNodeByID(0), nullptr);
  // ID 0 can be taken again although A still exists outside the tree.
  Tree.Add(0, -1);
  Tree.CheckConsistency();
  // A belongs to the caller since Delete(false). Destroying it must not remove the entry for 0,
  // which now belongs to the new node.
  delete A;
  EXPECT_NE(Tree.FindNodeByID(0), nullptr);
}

TEST(QdIDTree, ACopyKeepsTheSourceIDsUniqueEvenWhenInnerNodesCome) {
  // Numbering the copies as they are created would give the parent 0, which the child
  // takes from its source right after.
  TQdIDTree Source;
  TQdIDTreeNode* Parent = Source.Add(7, -1);
  Parent->SetCaption("P");
  Source.AddNode(Parent, -1)->SetID(0);
  Source.Add(3, -1);
  Source.SetIDSeed(40);
  TQdIDTree Copy;
  // This node holds an ID that the source uses too, so Assign has to drop it before the copies
  // take theirs.
  Copy.Add(0, -1);
  Copy.SetAutoID(false);
  Copy.Assign(&Source);
  Copy.CheckConsistency();
  ASSERT_EQ(Copy.GetCount(), 3);
  // Items are numbered parent first, then its children, then the next sibling: 7, 0, 3.
  EXPECT_EQ(Copy.GetItem(0)->GetID(), 7);
  EXPECT_EQ(Copy.GetItem(0)->GetCaption(), "P");
  EXPECT_EQ(Copy.GetItem(1)->GetID(), 0);
  EXPECT_EQ(Copy.GetItem(2)->GetID(), 3);
  // Assign takes over the numbering mode and the seed as well, replacing the false set above.
  EXPECT_TRUE(Copy.GetAutoID());
  EXPECT_EQ(Copy.GetIDSeed(), 40);
  EXPECT_EQ(Copy.AddNode(nullptr, -1)->GetID(), 40);
  // From a plain tree the copies are numbered.
  TQdTree Plain;
  // The inner call runs first and its node becomes the parent of the outer one.
  Plain.AddNode(Plain.AddNode(nullptr, -1), -1);
  Copy.Assign(&Plain);
  EXPECT_EQ(Copy.GetItem(1)->GetID(), Copy.GetItem(0)->GetID() + 1);
  Copy.CheckConsistency();
}

namespace {
enum TShade : uint8_t { shLight, shDark };
enum TMark : uint8_t { mkStar, mkFlag, mkDot };
using TMarks = TSet<TMark>;

class TTaskNode : public TQdPersistentTreeNode {
  ORVI_CLASS(TTaskNode)
public:
  using TQdPersistentTreeNode::TQdPersistentTreeNode;
  int32_t Hours = 0;
  TShade Shade = shLight;
  TMarks Marks;
  int32_t GetHours() const { return Hours; }
  void SetHours(int32_t V) { Hours = V; }
  TShade GetShade() const { return Shade; }
  void SetShade(TShade V) { Shade = V; }
  TMarks GetMarks() const { return Marks; }
  void SetMarks(TMarks V) { Marks = V; }
};
ORVI_IMPLEMENT_CLASS(TTaskNode, TQdPersistentTreeNode)

const TEnumInfo ShadeInfo("TShade", {"shLight", "shDark"});
const TEnumInfo MarkInfo("TMark", {"mkStar", "mkFlag", "mkDot"});
// Objects at namespace scope in one file are initialized in order of declaration, so ShadeInfo and
// MarkInfo must stay above this table, which uses them.
const TPublished<TTaskNode> TaskProperties([](TPublished<TTaskNode>& P) {
  P.Integer("Hours", &TTaskNode::GetHours, &TTaskNode::SetHours);
  P.Enum("Shade", &TTaskNode::GetShade, &TTaskNode::SetShade, ShadeInfo);
  P.Set("Marks", &TTaskNode::GetMarks, &TTaskNode::SetMarks, MarkInfo);
});
} // namespace

TEST(QdPersistentTreeNode, NamedValuesAreThePublishedProperties) {
  // The tree creates its nodes from the class passed here, which makes the cast below valid.
  TQdTree Tree(TTaskNode::StaticClass());
  auto* Node = static_cast<TTaskNode*>(Tree.AddNode(nullptr, -1));
  // Names match without regard to case. Enum values travel as their names and sets as a comma
  // list, which reads back in enumerator order whatever order was written.
  Node->SetValues("hours", Variant(8));
  Node->SetValues("Shade", Variant("shDark"));
  Node->SetValues("Marks", Variant("mkDot,mkStar"));
  EXPECT_EQ(Node->Hours, 8);
  EXPECT_EQ(Node->GetValues("Hours"), Variant(8));
  EXPECT_EQ(Node->GetValues("Shade"), Variant("shDark"));
  EXPECT_EQ(Node->GetValues("Marks"), Variant("mkStar,mkDot"));
  EXPECT_THROW(Node->GetValues("Owner"), EQdTree);
  EXPECT_THROW(Node->GetValues(""), EQdTree);
  // With the error switched off, an unknown name yields null instead of an exception.
  Tree.SetShowNotFindValueError(false);
  EXPECT_TRUE(Node->GetValues("Owner").IsNull());
}

TEST(QdMultiHeaderTree, SpansOfNestedHeaders) {
  TQdMultiHeaderTree Tree;
  Tree.CalcHeader();
  EXPECT_EQ(Tree.FColCount, 0);
  EXPECT_EQ(Tree.FRowCount, 0);
  TQdTreeNode* Top = Tree.AddNode(nullptr, -1);
  Tree.AddNode(Top, -1);
  Tree.AddNode(Top, -1);
  Tree.AddNode(nullptr, -1);
  // Top spans its two children, columns 0 and 1. The last node is a leaf in column 2 and spans
  // both rows, since nothing stands below it.
  Tree.CalcHeader();
  struct Case {
    int32_t Index, StartCol, Level, ColSpan, RowSpan;
  } Cases[] = {{0, 0, 0, 2, 1}, {1, 0, 1, 1, 1}, {2, 1, 1, 1, 1}, {3, 2, 0, 1, 2}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Index);
    TQdMultiHeaderTreeNode* N = Tree.GetItem(K.Index);
    EXPECT_EQ(N->FStartCol, K.StartCol);
    EXPECT_EQ(N->FLevel, K.Level);
    EXPECT_EQ(N->FColSpan, K.ColSpan);
    EXPECT_EQ(N->FRowSpan, K.RowSpan);
  }
  EXPECT_EQ(Tree.FColCount, 3);
  EXPECT_EQ(Tree.FRowCount, 2);
  // The arguments are column, then row. Column 1 of row 0 still belongs to Top because of its
  // span; positions past the last column or row give null.
  EXPECT_EQ(Tree.GetCellNode(1, 0), Tree.GetItem(0));
  EXPECT_EQ(Tree.GetCellNode(1, 1), Tree.GetItem(2));
  EXPECT_EQ(Tree.GetCellNode(2, 1), Tree.GetItem(3)); // the leaf reaches the last row
  EXPECT_EQ(Tree.GetCellNode(3, 0), nullptr);
  EXPECT_EQ(Tree.GetCellNode(0, 2), nullptr);
}

TEST(QdMultiHeader, OwnsExactlyTheTreeItHolds) {
  // Run under the address sanitizer: a leak or a double free fails the test binary.
  TQdMultiHeader Header;
  ASSERT_NE(Header.GetTree(), nullptr);
  Header.GetTree()->AddNode(nullptr, -1);
  auto Given = std::make_unique<TQdIDTree>();
  TQdIDTree* Raw = Given.get();
  Header.SetTree(std::move(Given)); // the first tree is freed here
  EXPECT_EQ(Header.GetTree(), Raw);
  // Two owners exist for a moment here, so SetTree must recognize the pointer it already holds and
  // not free it.
  Header.SetTree(std::unique_ptr<TQdIDTree>(Raw)); // handing over the held tree again
  EXPECT_EQ(Header.GetTree(), Raw);
  // Null does not leave the header without a tree: a new TQdMultiHeaderTree takes the place of the
  // old one.
  Header.SetTree(nullptr);
  ASSERT_NE(Header.GetTree(), nullptr);
  EXPECT_NE(dynamic_cast<TQdMultiHeaderTree*>(Header.GetTree()), nullptr);
}
