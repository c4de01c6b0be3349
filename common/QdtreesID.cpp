// ID trees (unique IDs with a sorted index and automatic numbering), nodes with
// published named values, and the multi-level header tree.
#include "common/Qdtrees.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <stdexcept>

namespace orvi {

// Gives tree nodes unique IDs and keeps, in each TQdIDTree, a list of nodes sorted by ID. An ID
// enters that list through SetID and leaves it through Unindex; FindIDIndex serves both lookups
// and insert positions. The value -1 stands for no ID and is kept out of the list. The header tree
// builds on this: CalcHeader turns the tree's shape into start columns and spans, which
// GetCellNode reads as stored, so CalcHeader must run again after the shape changes.
ORVI_IMPLEMENT_CLASS(TQdIDTreeNode, TQdTreeNode)
ORVI_IMPLEMENT_CLASS(TQdIDTree, TQdTree)
ORVI_IMPLEMENT_CLASS(TQdPersistentTreeNode, TQdTreeNode)
ORVI_IMPLEMENT_CLASS(TQdMultiHeaderTreeNode, TQdIDTreeNode)
ORVI_IMPLEMENT_CLASS(TQdMultiHeaderTree, TQdIDTree)
ORVI_IMPLEMENT_CLASS(TQdMultiHeader, TObject)

namespace {
// Runs while the base class is being initialised, so a class that is not an ID node is refused
// before the tree exists. Add relies on this for its static_cast.
TClass IDNodeClass(TClass ItemClass) {
  if (!ItemClass) return TQdIDTreeNode::StaticClass();
  if (!ItemClass->InheritsFrom(TQdIDTreeNode::StaticClass())) RaiseInvalidCast();
  return ItemClass;
}
} // namespace

// ---- ID nodes

// A node given an ID before it joined the tree is still indexed when it is freed.
TQdIDTreeNode::~TQdIDTreeNode() {
  if (auto* Tree = dynamic_cast<TQdIDTree*>(GetTree())) Tree->Unindex(this);
}

// Without an ID tree the value is only stored. Otherwise the order matters: the duplicate check
// throws before anything changes, and Unindex needs the old FID to find the entry.
void TQdIDTreeNode::SetID(int32_t Value) {
  auto* Tree = dynamic_cast<TQdIDTree*>(GetTree());
  if (!Tree) {
    FID = Value;
    return;
  }
  auto& List = Tree->FIDList;
  int32_t Index;
  if (Tree->FindIDIndex(Value, Index)) {
    // Compares the listed node, not FID, so a node that got this ID before joining the tree still
    // goes on to be listed.
    if (List[static_cast<size_t>(Index)] == this) return;
    throw EQdTree(FormatMessage(QdTreeConsts::SIDExists, Value));
  }
  Tree->Unindex(this);
  FID = Value;
  if (Value == -1) return;
  // Search again, because removing the old entry may have shifted the position. With IDs 2, 5, 9,
  // changing 2 to 7 first gives index 2, but 1 once the 2 is gone.
  Tree->FindIDIndex(Value, Index);
  List.insert(List.begin() + Index, this);
}

int32_t TQdIDTreeNode::GetParentID() const { return GetParent() ? GetParent()->GetID() : -1; }

int32_t TQdIDTreeNode::GetNextSiblingID() const {
  TQdTreeNode* Next = GetNextSibling();
  return Next ? Next->GetID() : -1;
}

// Scans the direct children only and does not use the tree's index. Asking for -1 finds the first
// child without an ID.
int32_t TQdIDTreeNode::MinorIndexByID(int32_t ID) const {
  for (int32_t I = 0; I < GetCount(); ++I)
    if (ChildList()[static_cast<size_t>(I)]->GetID() == ID) return I;
  return -1;
}

// Within one tree this throws when the source has an ID, since the source still holds it; the base
// part has been copied by then.
void TQdIDTreeNode::Assign(TPersistent* Source) {
  TQdTreeNode::Assign(Source);
  if (auto* Other = dynamic_cast<TQdIDTreeNode*>(Source)) SetID(Other->FID);
}

// ---- ID tree

TQdIDTree::TQdIDTree(TClass ItemClass) : TQdTree(IDNodeClass(ItemClass)) {}

// The nodes leave the index as they go, so they must go while it exists.
TQdIDTree::~TQdIDTree() { ClearOnDestroy(); }

// The node itself is compared because another node may be listed under the same ID. A node that is
// not listed is left alone, so removal followed by the destructor can call this twice.
void TQdIDTree::Unindex(TQdIDTreeNode* Node) {
  int32_t Index;
  if (Node->FID != -1 && FindIDIndex(Node->FID, Index) &&
      FIDList[static_cast<size_t>(Index)] == Node)
    FIDList.erase(FIDList.begin() + Index);
}

void TQdIDTree::NodeRemoved(TQdTreeNode* Node) {
  if (auto* IDNode = dynamic_cast<TQdIDTreeNode*>(Node)) Unindex(IDNode);
}

// Returns true with the position of ID, or false with the position where it would have to be
// inserted. The two end checks spare the search when IDs arrive in rising order.
bool TQdIDTree::FindIDIndex(int32_t ID, int32_t& Index) const {
  int32_t Count = static_cast<int32_t>(FIDList.size());
  if (Count == 0 || ID < FIDList.front()->GetID()) {
    Index = 0;
    return false;
  }
  if (ID > FIDList.back()->GetID()) {
    Index = Count;
    return false;
  }
  int32_t Lo = 0, Hi = Count - 1;
  while (Lo <= Hi) {
    int32_t Mid = (Lo + Hi) / 2;
    int32_t MidID = FIDList[static_cast<size_t>(Mid)]->GetID();
    if (MidID == ID) {
      Index = Mid;
      return true;
    }
    if (MidID < ID)
      Lo = Mid + 1;
    else
      Hi = Mid - 1;
  }
  // Lo is now the first entry with a larger ID. For 6 in 2, 5, 9: Mid 1 sets Lo to 2, Mid 2 sets
  // Hi to 1, and Index becomes 2.
  Index = Lo;
  return false;
}

TQdIDTreeNode* TQdIDTree::FindNodeByID(int32_t ID) const {
  int32_t Index;
  return FindIDIndex(ID, Index) ? FIDList[static_cast<size_t>(Index)] : nullptr;
}

// Moves past IDs in use: with 3 and 4 taken, a seed of 3 becomes 5.
void TQdIDTree::SetIDSeed(int32_t Value) {
  while (FindNodeByID(Value)) ++Value;
  FIDSeed = Value;
}

void TQdIDTree::ItemNotify(TQdTreeNotify Notify, int32_t Index, int32_t Count, int32_t Step) {
  if (Notify == tnAdd && FAutoID) {
    // The new ID lies above every listed one, so SetID cannot find it taken. With 9 as the highest
    // ID, a seed of 4 yields 10 and leaves 11; a seed of 20 yields 20.
    int32_t Next = FIDList.empty() ? 0 : FIDList.back()->GetID() + 1;
    FIDSeed = std::max(FIDSeed, Next);
    if (TQdTreeNode* Node = FindItem(Index)) Node->SetID(FIDSeed);
    ++FIDSeed;
  }
  // The base call tells the listeners, so it comes after the numbering and they see the node with
  // its ID.
  TQdTree::ItemNotify(Notify, Index, Count, Step);
}

TQdIDTreeNode* TQdIDTree::Add(int32_t ID, int32_t ParentID, int32_t BeforeID) {
  // Checked before the node is made, so a duplicate leaves the tree as it was.
  if (FindNodeByID(ID)) throw EQdTree(FormatMessage(QdTreeConsts::SAddIDExists, ID));
  TQdTreeNode* Parent = FindNodeByID(ParentID);
  TQdTreeNode* Before = FindNodeByID(BeforeID);
  // An unknown ParentID is no error: the node goes to the top level.
  TQdTreeNode* Holder = Parent ? Parent : GetRoot();
  // A "before" node elsewhere in the tree cannot give a position here: append.
  int32_t Position = Before && Before->SafeParent() == Holder ? Before->GetMinorIndex() : -1;
  // Holds back a listener's exception until Commit, so the node has its ID before the exception
  // reaches the caller.
  TEdit Edit(*this);
  auto* Node = static_cast<TQdIDTreeNode*>(AddNode(Parent, Position));
  Node->SetID(ID);
  Edit.Commit();
  return Node;
}

void TQdIDTree::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdIDTree*>(Source);
  if (!Other) return TQdTree::Assign(Source);
  if (Other == this) return;
  // The copies take the source's IDs, which are unique; numbering them as they are
  // created would collide with IDs still to come.
  TEdit Edit(*this);
  bool AutoID = Other->FAutoID;
  int32_t Seed = Other->FIDSeed;
  {
    FAutoID = false;
    // Sets the source's flag, not the old one, and does so even when the copying throws.
    TOnScopeExit TakeAutoID([this, AutoID]() noexcept { FAutoID = AutoID; });
    TQdTree::Assign(Source);
  }
  // Must follow the copying, because SetIDSeed can only skip IDs that are already listed.
  SetIDSeed(Seed);
  Edit.Commit();
}

void TQdIDTree::CheckConsistency() const {
  TQdTree::CheckConsistency();
  for (size_t I = 0; I < FIDList.size(); ++I) {
    // Strictly increasing covers both the sorting and the uniqueness.
    if (I > 0 && FIDList[I - 1]->GetID() >= FIDList[I]->GetID())
      throw std::logic_error("ID index not strictly increasing at " + std::to_string(I));
    if (FIDList[I]->GetTree() != this)
      throw std::logic_error("ID index holds a node of another tree");
  }
  int32_t WithID = 0;
  for (int32_t K = 0; K < GetCount(); ++K)
    if (FindItem(K)->GetID() != -1) {
      ++WithID;
      if (FindNodeByID(FindItem(K)->GetID()) != FindItem(K))
        throw std::logic_error("node missing from the ID index at " + std::to_string(K));
    }
  // Every node with an ID was found above, so a differing count means surplus entries.
  if (WithID != IDCount()) throw std::logic_error("ID index holds nodes outside the tree");
}

// ---- nodes with published values

Variant TQdPersistentTreeNode::GetValues(const std::string& Name) {
  // A published property hides a base class value of the same name. SetValues decides in the same
  // way, so a value is read from where it was written.
  const TPropInfo* Info = Name.empty() ? nullptr : GetPropInfo(this, Name);
  if (!Info) return TQdTreeNode::GetValues(Name);
  return GetPropValue(this, *Info, true);
}

void TQdPersistentTreeNode::SetValues(const std::string& Name, const Variant& Value) {
  const TPropInfo* Info = Name.empty() ? nullptr : GetPropInfo(this, Name);
  if (!Info) return TQdTreeNode::SetValues(Name, Value);
  SetPropValue(this, *Info, Value);
}

// ---- multi-level headers

TQdMultiHeaderTreeNode* TQdMultiHeaderTree::GetItem(int32_t Index) const {
  return static_cast<TQdMultiHeaderTreeNode*>(TQdTree::GetItem(Index));
}

// Two passes, since the spans need the final row count and the start columns of later nodes. For A
// with children B and C, then a leaf D: the starts are 0, 0, 1, 2 with 3 columns and 2 rows; A
// spans 2 columns, and D spans 2 rows.
void TQdMultiHeaderTree::CalcHeader() {
  FColCount = 0;
  FRowCount = 0;
  int32_t Count = GetCount();
  // Pre-order: a node's start column is the number of leaves before it.
  for (int32_t K = 0; K < Count; ++K) {
    TQdMultiHeaderTreeNode* Node = GetItem(K);
    auto* Parent = static_cast<TQdMultiHeaderTreeNode*>(Node->GetParent());
    Node->FStartCol = FColCount;
    Node->FLevel = Parent ? Parent->FLevel + 1 : 0;
    FRowCount = std::max(FRowCount, Node->FLevel + 1);
    if (!Node->GetHasChildren()) ++FColCount;
  }
  for (int32_t K = 0; K < Count; ++K) {
    TQdMultiHeaderTreeNode* Node = GetItem(K);
    if (Node->GetHasChildren()) {
      int32_t After = Node->GetLastPosterityMajorIndex() + 1;
      // The next node outside the block starts where this one ends; if there is none, the block
      // reaches the last column.
      Node->FColSpan = (After < Count ? GetItem(After)->FStartCol : FColCount) - Node->FStartCol;
      Node->FRowSpan = 1;
    } else {
      Node->FColSpan = 1;
      Node->FRowSpan = FRowCount - Node->FLevel;
    }
  }
}

// Goes down one level at a time, picking the sibling whose columns hold Col until its rows hold
// Row too. A leaf spans all rows below it, so a cell under a short branch gives that leaf.
TQdMultiHeaderTreeNode* TQdMultiHeaderTree::GetCellNode(int32_t Col, int32_t Row) const {
  if (Col < 0 || Row < 0 || Col >= FColCount || Row >= FRowCount) return nullptr;
  const std::vector<TQdTreeNode*>* Level = &GetRoot()->ChildList();
  while (true) {
    auto It = std::find_if(Level->begin(), Level->end(), [&](TQdTreeNode* N) {
      auto* H = static_cast<TQdMultiHeaderTreeNode*>(N);
      return H->FStartCol <= Col && Col < H->FStartCol + H->FColSpan;
    });
    if (It == Level->end()) return nullptr;
    auto* Node = static_cast<TQdMultiHeaderTreeNode*>(*It);
    if (Row >= Node->FLevel && Row < Node->FLevel + Node->FRowSpan) return Node;
    if (!Node->GetHasChildren()) return nullptr;
    Level = &Node->ChildList();
  }
}

void TQdMultiHeader::SetTree(std::unique_ptr<TQdIDTree> Value) {
  if (Value.get() == FTree.get()) {
    (void)Value.release(); // already held: keep one owner
    return;
  }
  // The tree held before is freed here together with its nodes. A null Value replaces it with a
  // new header tree.
  FTree = Value ? std::move(Value) : std::make_unique<TQdMultiHeaderTree>();
}

} // namespace orvi
