/*
 * Tests a tree that is at the same time a flat list of rows, a parent directly before its
 * posterity, together with the notifications it sends on changes. Trees are built from short texts
 * such as "A(B,C),D" and turned back into text by Shape (nested) and Order (flat) for comparison.
 * One listener records notifications, one rebuilds the rows from them and one throws, which covers
 * their content, their sufficiency and their behaviour on failure. After many edits
 * CheckConsistency has the tree examine its own bookkeeping.
 */
#include "common/Qdtrees.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvi;

namespace {
struct Note {
  TQdTreeNotify Kind;
  int32_t Index, Count, Step;
  friend bool operator==(const Note&, const Note&) = default;
};
// GoogleTest finds this through the argument's namespace and prints {kind,index,count,step} when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& Os, const Note& N) {
  return Os << "{" << int(N.Kind) << "," << N.Index << "," << N.Count << "," << N.Step << "}";
}

// Records every notification, with the tree's count and the caption at Index as seen
// at that moment.
class Recorder : public TInterfacedObject, public IQdTreeListener {
public:
  std::vector<Note> Notes;
  std::vector<int32_t> CountsSeen;
  std::vector<std::string> CaptionsSeen;
  void OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                     int32_t Step) override {
    Notes.push_back({Notify, Index, Count, Step});
    CountsSeen.push_back(Sender->GetCount());
    // FindItem gives null for an index outside the tree where GetItem throws. An empty caption is
    // then stored, so the three lists stay parallel.
    TQdTreeNode* N = Sender->FindItem(Index);
    CaptionsSeen.push_back(N ? N->GetCaption() : "");
  }
  // Returns what was recorded since the last call and starts afresh, so a test can check one edit
  // at a time. A test that needs CountsSeen or CaptionsSeen must read them before calling this.
  std::vector<Note> Take() {
    std::vector<Note> R;
    R.swap(Notes);
    CountsSeen.clear();
    CaptionsSeen.clear();
    return R;
  }
};

// Keeps one row per node the way a tree grid does, from the notifications alone.
class RowMirror : public TInterfacedObject, public IQdTreeListener {
public:
  // Rows and Visible are parallel, indexed by the node's row in the tree; every change to one is
  // made to the other.
  std::vector<TQdTreeNode*> Rows;
  std::vector<bool> Visible;
  void OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                     int32_t Step) override {
    switch (Notify) {
    case tnAdd:
      // Reads the node from the tree, so an added node must already be in its row when tnAdd is
      // sent.
      Rows.insert(Rows.begin() + Index, Sender->GetItem(Index));
      Visible.insert(Visible.begin() + Index, Sender->GetItem(Index)->GetVisible());
      break;
    case tnDelete:
      // One row goes per notification and Count is not consulted, so a deleted block has to be
      // announced row by row.
      Rows.erase(Rows.begin() + Index);
      Visible.erase(Visible.begin() + Index);
      break;
    case tnMove: {
      TQdTreeNode* Row = Rows[static_cast<size_t>(Index)];
      bool V = Visible[static_cast<size_t>(Index)];
      Rows.erase(Rows.begin() + Index);
      Visible.erase(Visible.begin() + Index);
      // Count is the signed distance from the old row to the new one, applied after the row has
      // been taken out. Moving row 1 by 4 in ABCDEG leaves ACDEG and inserts B at 5, giving
      // ACDEGB.
      Rows.insert(Rows.begin() + Index + Count, Row);
      Visible.insert(Visible.begin() + Index + Count, V);
      break;
    }
    case tnVisible:
      // The flags are read again from the tree instead of being toggled, so a range that includes
      // unchanged rows does no harm.
      for (int32_t R = Index; R < Index + Count; ++R)
        Visible[static_cast<size_t>(R)] = Sender->GetItem(R)->GetVisible();
      break;
    default:
      break;
    }
  }
  void ExpectMatches(const TQdTree& Tree) const {
    // ASSERT, so that a wrong size ends the check before the loop can index past the mirror's end.
    ASSERT_EQ(static_cast<int32_t>(Rows.size()), Tree.GetCount());
    for (int32_t K = 0; K < Tree.GetCount(); ++K) {
      EXPECT_EQ(Rows[static_cast<size_t>(K)], Tree.GetItem(K)) << "row " << K;
      EXPECT_EQ(Visible[static_cast<size_t>(K)], Tree.GetItem(K)->GetVisible()) << "row " << K;
    }
  }
};

class Thrower : public TInterfacedObject, public IQdTreeListener {
public:
  TQdTreeNotify On;
  int Thrown = 0;
  explicit Thrower(TQdTreeNotify K) : On(K) {}
  void OnTreeChanged(TQdTree*, TQdTreeNotify Notify, int32_t, int32_t, int32_t) override {
    if (Notify == On) {
      // Counted before throwing, so a test can tell that the failing listener was reached.
      ++Thrown;
      throw std::runtime_error("listener failed");
    }
  }
};

// Builds "A(B,C(D)),E" under Parent: names become captions.
void Build(TQdTree& Tree, TQdTreeNode* Parent, const std::string& Text, size_t& Pos) {
  // Stops on a ')' without passing it; the caller that met the '(' steps over it. In "A(B),C" the
  // inner call returns with Pos at 3, the outer one moves to 4, skips the comma and reads C at 5.
  while (Pos < Text.size() && Text[Pos] != ')') {
    std::string Name;
    while (Pos < Text.size() && Text[Pos] != ',' && Text[Pos] != '(' && Text[Pos] != ')')
      Name += Text[Pos++];
    // -1 appends after the last child, which keeps siblings in the order of the text.
    TQdTreeNode* Node = Tree.AddNode(Parent, -1);
    Node->SetCaption(Name);
    if (Pos < Text.size() && Text[Pos] == '(') {
      ++Pos;
      Build(Tree, Node, Text, Pos);
      ++Pos; // ')'
    }
    if (Pos < Text.size() && Text[Pos] == ',') ++Pos;
  }
}
void Build(TQdTree& Tree, const std::string& Text) {
  size_t Pos = 0;
  Build(Tree, nullptr, Text, Pos);
}

// The reverse of Build: a tree built from a text and left unedited gives the same text back.
std::string ShapeOf(const std::vector<TQdTreeNode*>& Nodes) {
  std::string S;
  for (TQdTreeNode* N : Nodes) {
    if (!S.empty()) S += ',';
    S += N->GetCaption();
    if (N->GetHasChildren()) S += "(" + ShapeOf(N->ChildList()) + ")";
  }
  return S;
}
// Starts at the children of the root, which is not a row itself and has no place in the text.
std::string Shape(const TQdTree& Tree) { return ShapeOf(Tree.GetRoot()->ChildList()); }

// Reads the flat rows by index while Shape follows the child lists, so the two check different
// views of the same tree. A node without a caption shows as "?".
std::string Order(const TQdTree& Tree) {
  std::string S;
  for (int32_t K = 0; K < Tree.GetCount(); ++K) {
    const std::string& C = Tree.GetItem(K)->GetCaption();
    S += C.empty() ? "?" : C;
  }
  return S;
}

// The first match in row order, or null. The tests use the result unchecked, so a caption they
// name must be in the tree.
TQdTreeNode* ByCaption(const TQdTree& Tree, const std::string& Caption) {
  for (int32_t K = 0; K < Tree.GetCount(); ++K)
    if (Tree.GetItem(K)->GetCaption() == Caption) return Tree.GetItem(K);
  return nullptr;
}

struct Fixture {
  TQdTree Tree;
  TInterfaceRef<Recorder> Rec{new Recorder};
  Fixture(const std::string& ShapeText) {
    Build(Tree, ShapeText);
    // The recorder joins after the tree is built, so a test starts with an empty record.
    Tree.Listeners().Add(Rec.Get());
  }
  TQdTreeNode* operator[](const std::string& Caption) const { return ByCaption(Tree, Caption); }
};
} // namespace

TEST(QdTree, InsertPlacesTheNodeAfterTheBlockBeforeIt) {
  Fixture F("A(B(C),D),E");
  EXPECT_EQ(Order(F.Tree), "ABCDE");
  TQdTreeNode* X = F["A"]->AddChild(0);
  X->SetCaption("X");
  EXPECT_EQ(Order(F.Tree), "AXBCDE");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnAdd, 1, 1, 0}}));
  // A's children are now X, B and D, so position 2 lies before D. The new row is 4, past B at 2
  // and its child C at 3.
  TQdTreeNode* Y = F["A"]->AddChild(2); // after the block of B
  Y->SetCaption("Y");
  EXPECT_EQ(Order(F.Tree), "AXBCYDE");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnAdd, 4, 1, 0}}));
  EXPECT_EQ(Y->GetMajorIndex(), 4);
  EXPECT_EQ(F["E"]->GetMajorIndex(), 6);
  F.Tree.CheckConsistency();
  EXPECT_EQ(F["A"]->GetParent(), nullptr);
  EXPECT_EQ(F["B"]->GetParent(), F["A"]);
  EXPECT_EQ(F["C"]->GetLevel(), 2);
  EXPECT_EQ(F["A"]->GetLastPosterity(), F["D"]);
  // Posterity counts all levels below A: X, B, C, Y and D.
  EXPECT_EQ(F["A"]->GetPosterityCount(), 5);
  EXPECT_EQ(F["D"]->GetPrevSibling(), Y);
  // The minor index counts among siblings (E is the second top-level node), the major index among
  // all rows.
  EXPECT_EQ(F["E"]->GetMinorIndex(), 1);
  EXPECT_EQ(F["C"]->GetNextNode(), Y);
}

TEST(QdTree, DeleteAnnouncesTheLastRowFirstWhileItIsStillThere) {
  Fixture F("A(B(C),D),E");
  // The block takes rows 0 to 3 and is announced from 3 down, so the indexes still to come stay
  // right for a listener that drops rows as it hears of them. The counts 5, 4, 3, 2 show each row
  // still present when it is announced.
  F["A"]->Delete(true);
  EXPECT_EQ(
      F.Rec->Notes,
      (std::vector<Note>{
          {tnDelete, 3, 1, 0}, {tnDelete, 2, 1, 0}, {tnDelete, 1, 1, 0}, {tnDelete, 0, 1, 0}}));
  EXPECT_EQ(F.Rec->CaptionsSeen, (std::vector<std::string>{"D", "C", "B", "A"}));
  EXPECT_EQ(F.Rec->CountsSeen, (std::vector<int32_t>{5, 4, 3, 2}));
  EXPECT_EQ(Order(F.Tree), "E");
  EXPECT_EQ(F["E"]->GetMajorIndex(), 0);
  F.Tree.CheckConsistency();
  F.Tree.Delete(7); // out of range: nothing
  EXPECT_EQ(F.Tree.GetCount(), 1);
}

TEST(QdTree, DeleteWithoutFreeingHandsTheBlockToTheCaller) {
  Fixture F("A(B(C)),D");
  TQdTreeNode* B = F["B"];
  B->Delete(false);
  EXPECT_EQ(Order(F.Tree), "AD");
  EXPECT_EQ(B->GetMajorIndex(), -1);
  EXPECT_EQ(B->GetChild(0)->GetCaption(), "C");
  F.Tree.CheckConsistency();
  delete B; // frees C with it
  // A lost its only child above, so there is nothing to delete and the rows must stay as they are.
  F["A"]->DeleteChildren(true);
  EXPECT_EQ(Order(F.Tree), "AD");
}

TEST(QdTree, CollapseHidesThePosterityAndExpandRestoresIt) {
  Fixture F("A(B(C,D),E(G)),H");
  F["E"]->Collapse(); // inner state to keep
  F.Rec->Take();
  // Rows 1 to 4 (B, C, D, E) change. G in row 5 is already hidden by the collapsed E, so the
  // announced range ends before it.
  EXPECT_TRUE(F["A"]->Collapse());
  // One batch for the rows that changed, then the node itself.
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnVisible, 1, 4, 0}, {tnExpand, 0, 1, 0}}));
  for (const char* N : {"B", "C", "D", "E", "G"}) EXPECT_FALSE(F[N]->GetVisible()) << N;
  // Collapsing changes what is shown, not the child lists.
  EXPECT_TRUE(F["B"]->ChildList().size() == 2);
  EXPECT_FALSE(F["B"]->GetExpanded()); // own flag set, but invisible
  EXPECT_TRUE(F["A"]->Expand());
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnVisible, 1, 4, 0}, {tnExpand, 0, 1, 0}}));
  for (const char* N : {"B", "C", "D", "E"}) EXPECT_TRUE(F[N]->GetVisible()) << N;
  EXPECT_FALSE(F["G"]->GetVisible()); // E stayed collapsed
  EXPECT_FALSE(F["A"]->Expand());     // already expanded: still notifies
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnExpand, 0, 1, 0}}));
}

TEST(QdTree, LeavesAndCollapsedParents) {
  Fixture F("A(B),C");
  F["C"]->Collapse();
  EXPECT_TRUE(F.Rec->Take().empty()); // collapsing a leaf does nothing at all
  // Unlike collapsing, expanding a leaf is announced although no row changes.
  F["C"]->SetExpanded(true);
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnExpand, 2, 1, 0}}));
  F["A"]->Collapse();
  TQdTreeNode* X = F["A"]->AddChild();
  EXPECT_FALSE(X->GetVisible());
  EXPECT_FALSE(X->GetExpanded());
  // Expanding a hidden node first expands its ancestors.
  X->AddChild();
  F.Rec->Take();
  // The rows are now A, B, X, X's child and C. Opening A shows rows 1 to 3 in one batch; then A in
  // row 0 and X in row 2 are announced as expanded.
  X->SetExpanded(true);
  EXPECT_TRUE(F["A"]->GetExpanded());
  EXPECT_TRUE(X->GetVisible());
  // X's own flag was set at creation, so its child shows as well.
  EXPECT_EQ(F.Rec->Take(),
            (std::vector<Note>{{tnVisible, 1, 3, 0}, {tnExpand, 0, 1, 0}, {tnExpand, 2, 1, 0}}));
}

TEST(QdTree, LevelChangesKeepTheMajorOrder) {
  Fixture F("A(B,C,D),E");
  // C moves up beside A, yet D must still follow C in the rows. That works only if D, its later
  // sibling, becomes its child.
  EXPECT_TRUE(F["C"]->UpLevel()); // adopts D
  EXPECT_EQ(Shape(F.Tree), "A(B),C(D),E");
  EXPECT_EQ(Order(F.Tree), "ABCDE");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnLevel, 2, 1, 0}}));
  // A is already at the top level, and as the first node it has no earlier sibling to go under.
  EXPECT_FALSE(F["A"]->UpLevel());
  EXPECT_FALSE(F["A"]->DownLevel());
  // Going down makes E the last child of the sibling before it, C.
  EXPECT_TRUE(F["E"]->DownLevel());
  EXPECT_EQ(Shape(F.Tree), "A(B),C(D,E)");
  F["E"]->SetLevel(0);
  EXPECT_EQ(Shape(F.Tree), "A(B),C(D),E");
  // B is its parent's first child, so the first step down is refused and it stays at level 1.
  F["B"]->SetLevel(5); // stops at the first refused step
  EXPECT_EQ(F["B"]->GetLevel(), 1);
  F.Tree.CheckConsistency();
  EXPECT_TRUE(F.Rec->Take().size() >= 3);
}

TEST(QdTree, MovesCarryTheWholeBlock) {
  Fixture F("A,B(C,D),E(G)");
  // B's three rows pass E's two. Each notification takes row 1 and puts it 4 further on: ABCDEG,
  // ACDEGB, ADEGBC, AEGBCD. Then the range of both blocks is refreshed and B is selected in its
  // new row 3.
  EXPECT_TRUE(F["B"]->DownMove());
  EXPECT_EQ(Order(F.Tree), "AEGBCD");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnMove, 1, 4, 1},
                                              {tnMove, 1, 4, 1},
                                              {tnMove, 1, 4, 1},
                                              {tnVisible, 1, 5, 0},
                                              {tnSelect, 3, 1, 0}}));
  // Upwards the rows are taken from 3, 4 and 5 and each lands 2 rows earlier, hence the negative
  // Count: AEGBCD, ABEGCD, ABCEGD, ABCDEG.
  EXPECT_TRUE(F["B"]->UpMove());
  EXPECT_EQ(Order(F.Tree), "ABCDEG");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnMove, 3, -2, -1},
                                              {tnMove, 4, -2, -1},
                                              {tnMove, 5, -2, -1},
                                              {tnVisible, 1, 5, 0},
                                              {tnSelect, 1, 1, 0}}));
  // No sibling lies on that side, so the move is refused and nothing is announced.
  EXPECT_FALSE(F["A"]->UpMove());
  EXPECT_FALSE(F["E"]->DownMove());
  EXPECT_TRUE(F.Rec->Take().empty());
  F.Tree.CheckConsistency();
}

TEST(QdTree, ARowMirrorFollowsEveryEditFromTheNotificationsAlone) {
  TQdTree Tree;
  TInterfaceRef<RowMirror> Rows(new RowMirror);
  Tree.Listeners().Add(Rows.Get());
  // A fixed seed makes the same 600 edits on every run, so a failure can be repeated.
  std::mt19937 Random(7);
  for (int Step = 0; Step < 600; ++Step) {
    int32_t Count = Tree.GetCount();
    TQdTreeNode* N = Count ? Tree.GetItem(static_cast<int32_t>(Random() % Count)) : nullptr;
    // Below five rows only case 0 runs. The tree grows from nothing that way, and the other cases
    // can count on N not being null.
    switch (Count < 5 ? 0 : Random() % 8) {
    case 0:
      // The + 1 lets the position after the last child come up as well.
      Tree.AddNode(N, N ? static_cast<int32_t>(Random() % (N->GetCount() + 1)) : -1);
      break;
    case 1:
      Tree.AddSibling(N, Random() % 2);
      break;
    case 2:
      N->Delete(true);
      break;
    case 3:
      N->UpMove();
      break;
    case 4:
      N->DownMove();
      break;
    case 5:
      N->SetExpanded(!N->GetExpanded());
      break;
    case 6:
      Random() % 2 ? N->UpLevel() : N->DownLevel();
      break;
    case 7:
      N->SetVisible(!N->GetVisible());
      break;
    }
    Tree.CheckConsistency();
  }
  // One comparison at the end is enough: a wrong row or flag is not repaired by the mirror unless
  // a later notification covers it.
  Rows->ExpectMatches(Tree);
}

TEST(QdTree, ErrorsAndUpdateCounting) {
  Fixture F("A(B)");
  // Gives the text of the error, or "no error" when nothing was thrown, so a missing exception
  // shows up as a difference in text.
  auto Message = [](auto&& Action) {
    try {
      Action();
    } catch (const Exception& E) {
      return E.Message();
    }
    return std::string("no error");
  };
  // The texts are compared exactly: the tree puts a space before the bracket, the node in the next
  // check does not.
  EXPECT_EQ(Message([&] { F.Tree.GetItem(5); }), "Index out of Bounds (5)");
  EXPECT_EQ(Message([&] { F["A"]->GetChild(1); }), "Index out of Bounds(1)");
  EXPECT_EQ(Message([&] { F["A"]->AddChild(0, nullptr); }), "Node is nil");
  EXPECT_EQ(Message([&] { F["A"]->GetID(); }), "未实现");
  EXPECT_EQ(Message([&] { F["A"]->GetValues("Width"); }), "字段Width不存在");
  EXPECT_EQ(Message([&] { F["A"]->AddChild(9); }), "Index out of Bounds(9)");
  EXPECT_THROW(F["A"]->AddChild(0, F["B"]), EQdTree); // already in the tree
  EXPECT_EQ(F.Tree.FindItem(9), nullptr);
  // With this off, reading an unknown field gives Null instead of the error seen above.
  F.Tree.SetShowNotFindValueError(false);
  EXPECT_TRUE(F["A"]->GetValues("Width").IsNull());
  F["A"]->SetValues("Width", Variant(3));
  F.Tree.CheckConsistency();

  F.Tree.SetModified(false);
  F.Tree.BeginUpdate();
  F["A"]->AddChild();
  EXPECT_FALSE(F.Tree.GetModified()); // notified, but updating
  F.Tree.EndUpdate();
  F.Tree.EndUpdate();
  EXPECT_FALSE(F.Tree.GetIsUpdating());
  F.Tree.BeginUpdate();
  EXPECT_TRUE(F.Tree.GetIsUpdating()); // the extra EndUpdate left the count at 0
  F.Tree.EndUpdate();
  // The edit made while updating left Modified false; a notification sent outside an update sets
  // it.
  F.Tree.SyncNotify();
  EXPECT_TRUE(F.Tree.GetModified());
}

TEST(QdTree, AThrowingListenerNeverLeavesTheTreeHalfChanged) {
  // Fails is the notification that throws. OrderAfter holds the rows of the finished edit, because
  // a failing listener must neither stop it nor undo it.
  struct Case {
    const char* What;
    TQdTreeNotify Fails;
    void (*Edit)(TQdTree&);
    const char* OrderAfter;
  } Cases[] = {
      {"delete a block", tnDelete, [](TQdTree& T) { ByCaption(T, "B")->Delete(true); }, "AEG"},
      {"clear", tnDelete, [](TQdTree& T) { T.Clear(); }, ""},
      {"insert", tnAdd, [](TQdTree& T) { ByCaption(T, "A")->AddChild(0); }, "A?BCDEG"},
      {"collapse", tnVisible, [](TQdTree& T) { ByCaption(T, "B")->Collapse(); }, "ABCDEG"},
      {"move", tnMove, [](TQdTree& T) { ByCaption(T, "B")->DownMove(); }, "AEGBCD"},
      {"level", tnLevel, [](TQdTree& T) { ByCaption(T, "E")->DownLevel(); }, "ABCDEG"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    TQdTree Tree;
    Build(Tree, "A(B(C,D),E(G))");
    TInterfaceRef<Thrower> Bad(new Thrower(K.Fails));
    TInterfaceRef<RowMirror> Rows(new RowMirror);
    // The mirror ignores tnSync. The tree was built before the mirror listens, so its rows are
    // replayed by hand as additions, first row first.
    Rows->OnTreeChanged(&Tree, tnSync, 0, 0, 0);
    for (int32_t I = 0; I < Tree.GetCount(); ++I) Rows->OnTreeChanged(&Tree, tnAdd, I, 1, 0);
    Tree.Listeners().Add(Bad.Get());
    Tree.Listeners().Add(Rows.Get()); // registered after the one that throws
    // The listener's exception still has to reach whoever made the edit.
    EXPECT_THROW(K.Edit(Tree), std::runtime_error);
    // More than one throw is allowed: deleting B's block announces three rows, one after the
    // other.
    EXPECT_GE(Bad->Thrown, 1);
    Tree.CheckConsistency();
    EXPECT_EQ(Order(Tree), K.OrderAfter);
    Rows->ExpectMatches(Tree); // the later listener heard everything
  }
}

TEST(QdTree, AssignCopiesTheShapeAndEveryNodesData) {
  TQdTree Source, Copy;
  Build(Source, "A(B(C)),D");
  ByCaption(Source, "A")->SetData(11); // an inner node
  // The old content shows that Assign replaces the tree and does not add to it.
  Build(Copy, "Old");
  Copy.Assign(&Source);
  EXPECT_EQ(Shape(Copy), "A(B(C)),D");
  EXPECT_EQ(ByCaption(Copy, "A")->GetData(), 11);
  Copy.CheckConsistency();
  // A single node is not a tree, so Assign has to refuse it with a conversion error.
  TQdTreeNode Plain;
  EXPECT_THROW(Copy.Assign(&Plain), EConvertError);
}

TEST(QdTree, AMirrorTreeFollowsItsSource) {
  TQdTree Source, Mirror;
  // A tree is itself a listener, so it can follow another one directly.
  Source.Listeners().Add(&Mirror);
  Build(Source, "A(B(C),D),E");
  // The level of every row in order fixes the shape of a tree, so captions are not compared. The
  // mirror's rows are nodes of its own, which rules out comparing pointers.
  auto Same = [&] {
    ASSERT_EQ(Mirror.GetCount(), Source.GetCount());
    for (int32_t K = 0; K < Source.GetCount(); ++K)
      EXPECT_EQ(Mirror.GetItem(K)->GetLevel(), Source.GetItem(K)->GetLevel()) << K;
    Mirror.CheckConsistency();
  };
  Same();
  Source.AddNode(nullptr, 0); // a new first top-level node
  Same();
  ByCaption(Source, "B")->DownMove(); // a block of two rows
  Same();
  ByCaption(Source, "D")->UpMove();
  Same();
  ByCaption(Source, "E")->DownLevel();
  Same();
  ByCaption(Source, "A")->Delete(true);
  Same();
  Build(Source, "F(G)");
  // A sync sent to a mirror that is already in step must leave it equal.
  Source.SyncNotify();
  Same();
  // The mirror listening back does not echo.
  Mirror.Listeners().Add(&Source);
  Source.AddNode(nullptr, -1);
  Same();
  // Both registrations are undone before the trees are destroyed, so that neither notifies one
  // that is already gone.
  Mirror.Listeners().Remove(&Source);
  Source.Listeners().Remove(&Mirror);
}

TEST(QdTree, NodeAdaptersAreAttachedAndDetached) {
  struct Adapter : TInterfacedObject, IQdTreeNodeAdapter {
    std::vector<std::string>* Log;
    explicit Adapter(std::vector<std::string>* L) : Log(L) {}
    void AttachNode(TQdTreeNode* Node) override { Log->push_back("attach " + Node->GetCaption()); }
    void DetachNode() override { Log->push_back("detach"); }
  };
  std::vector<std::string> Log;
  Fixture F("A");
  F["A"]->SetNodeAdapter(new Adapter(&Log));
  // Replacing an adapter detaches the old one before the new one is attached, as the log shows;
  // setting null only detaches.
  F["A"]->SetNodeAdapter(new Adapter(&Log));
  F["A"]->SetNodeAdapter(nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"attach A", "detach", "attach A", "detach"}));
  EXPECT_EQ(F["A"]->GetNodeAdapter(), nullptr);
}

TEST(QdTree, FullExpandAndCollapseWalkTheBlockOnceAndAnnounceItOnce) {
  Fixture F("A(B(C,D),E(G)),H(I)");
  F["E"]->Collapse();
  F["H"]->Collapse();
  F.Rec->Take();
  // The whole block, rows 0 to 5, is announced once, including A, which stays visible, and G,
  // which was hidden already. Collapse announces only the rows it changed.
  F["A"]->FullCollapse();
  EXPECT_EQ(Shape(F.Tree), "A(B(C,D),E(G)),H(I)");
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnVisible, 0, 6, 0}, {tnExpand, 0, 6, 0}}));
  for (const char* N : {"B", "C", "D", "E", "G"}) EXPECT_FALSE(F[N]->GetVisible()) << N;
  EXPECT_TRUE(F["A"]->GetVisible());
  for (const char* N : {"A", "B", "E"}) EXPECT_FALSE(F[N]->GetExpanded()) << N;
  // Expanding A's branch opens every level below it, H's stays closed.
  F["A"]->FullExpand();
  for (const char* N : {"B", "C", "D", "E", "G"}) EXPECT_TRUE(F[N]->GetVisible()) << N;
  EXPECT_FALSE(F["I"]->GetVisible());
  // On the root: the whole tree, top-level nodes staying shown.
  F.Rec->Take();
  // The root has no row of its own, so the announcement covers all 8 rows from 0.
  F.Tree.GetRoot()->FullCollapse();
  EXPECT_EQ(F.Rec->Take(), (std::vector<Note>{{tnVisible, 0, 8, 0}, {tnExpand, 0, 8, 0}}));
  for (int32_t K = 0; K < F.Tree.GetCount(); ++K)
    EXPECT_EQ(F.Tree.GetItem(K)->GetVisible(), F.Tree.GetItem(K)->GetParent() == nullptr) << K;
  F.Tree.GetRoot()->FullExpand();
  for (int32_t K = 0; K < F.Tree.GetCount(); ++K) EXPECT_TRUE(F.Tree.GetItem(K)->GetExpanded());
  // A hidden node's full expansion opens its ancestors first.
  F.Tree.GetRoot()->FullCollapse();
  F["C"]->FullExpand();
  EXPECT_TRUE(F["C"]->GetVisible());
  EXPECT_TRUE(F["B"]->GetExpanded());
  EXPECT_TRUE(F["A"]->GetExpanded());
  F.Tree.CheckConsistency();
}

TEST(QdTree, MinorIndexesHoldThroughEveryKindOfEdit) {
  Fixture F("A(B,C(D,E),F),G,H");
  auto CheckMinors = [&] {
    for (int32_t K = 0; K < F.Tree.GetCount(); ++K) {
      TQdTreeNode* N = F.Tree.GetItem(K);
      // SafeParent, because GetParent gives null for a top-level node, whose siblings are the
      // root's children.
      const auto& Siblings = N->SafeParent()->ChildList();
      ASSERT_EQ(Siblings[static_cast<size_t>(N->GetMinorIndex())], N) << N->GetCaption();
    }
  };
  CheckMinors();
  EXPECT_TRUE(F["C"]->DownMove());
  CheckMinors();
  EXPECT_TRUE(F["H"]->UpMove());
  CheckMinors();
  // A's children are now B, F and C, so F takes C along to the top level: A(B),F(C(D,E)),H,G.
  EXPECT_TRUE(F["F"]->UpLevel());
  CheckMinors();
  EXPECT_TRUE(F["G"]->DownLevel());
  CheckMinors();
  F["D"]->Delete(true);
  CheckMinors();
  // A detached block still knows its places.
  TQdTreeNode* C = F["C"];
  // C keeps E, whose place within C stays 0, while C itself has no siblings any more and reports
  // -1. The caller now owns the block and deletes it below.
  C->Delete(false);
  EXPECT_EQ(C->GetChild(0)->GetMinorIndex(), 0);
  EXPECT_EQ(C->GetMinorIndex(), -1);
  delete C;
  CheckMinors();
}

TEST(QdTree, ListenersHearTheTreeGoBeforeItsNodesLeave) {
  std::vector<std::string> Log;
  struct Watcher : TInterfacedObject, IQdTreeListener {
    std::vector<std::string>* Log;
    TQdTree* Tree = nullptr;
    void OnTreeChanged(TQdTree*, TQdTreeNotify N, int32_t, int32_t, int32_t) override {
      if (N == tnDelete) Log->push_back("delete");
    }
    void OnTreeDestroying(TQdTree* Sender) override {
      Log->push_back("going with " + std::to_string(Sender->GetCount()));
      // Having removed itself here, the watcher hears none of the deletions that may follow.
      Sender->Listeners().Remove(this); // leaving meanwhile is allowed
    }
  };
  TInterfaceRef<Watcher> W(new Watcher);
  W->Log = &Log;
  {
    TQdTree Tree;
    Build(Tree, "A(B),C");
    Tree.Listeners().Add(W.Get());
  }
  // The count of 3 shows that the nodes were still in the tree when its end was announced.
  EXPECT_EQ(Log, (std::vector<std::string>{"going with 3"}));
}

TEST(QdTree, CaptionsAndAdaptersLiveApartFromSmallNodes) {
  Fixture F("A,B");
  EXPECT_EQ(F["A"]->GetCaption(), "A");
  F["A"]->SetCaption("");
  // Found by row, because ByCaption can no longer find a node whose caption has been cleared.
  EXPECT_EQ(F.Tree.GetItem(0)->GetCaption(), "");
  F.Tree.GetItem(0)->SetCaption("Z");
  EXPECT_EQ(F.Tree.GetItem(0)->GetCaption(), "Z");
  TQdTree Copy;
  // The copy must carry the caption set after the clearing.
  Copy.Assign(&F.Tree);
  EXPECT_EQ(Shape(Copy), "Z,B");
}
