// Tree nodes and the listener manager. Every structural edit runs inside a TQdTree::TEdit
// bracket, changes the major list, renumbers it, then notifies; deletions notify each
// row before it leaves, from the block's last row to its first.
#include "common/Qdtrees.h"

#include "platform/rtl/PoolMemory.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace orvi {

// Keeps a tree in two forms that must agree: each node's ordered child list, and the tree's major
// list, where attached nodes stand depth first, parent before children. A node and its posterity
// therefore fill one unbroken run of rows, from FMajorIndex to the index of the last posterity,
// and counting, showing, moving and deleting work on that run. FMajorIndex is below zero for a
// node without a row, that is a detached one or the root. Top-level nodes have a null FParent and
// reach the root through SafeParent. The listener manager passes tree events on and lets listeners
// come and go during a call.
ORVI_IMPLEMENT_CLASS(TQdTreeListenerManager, TObject)
ORVI_IMPLEMENT_CLASS(TQdTreeNode, TInterfacedPersistent)

// ---- listener manager

void TQdTreeListenerManager::Add(IQdTreeListener* Listener) {
  // A null or already registered listener is ignored, so no listener is called twice for one
  // event.
  if (!Listener) return;
  for (const auto& L : FListeners)
    if (L.Get() == Listener) return;
  FListeners.emplace_back(Listener);
}

void TQdTreeListenerManager::Remove(IQdTreeListener* Listener) {
  auto It = std::find_if(FListeners.begin(), FListeners.end(),
                         [&](const auto& L) { return L.Get() == Listener; });
  if (It == FListeners.end()) return;
  // During a notification the slot is only emptied: erasing it would shift later listeners down
  // and make the running index loop skip one. Compact removes the empty slots once the outermost
  // notification ends.
  if (FNotifying > 0)
    *It = nullptr;
  else
    FListeners.erase(It);
}

// Slots emptied during a notification are not counted, so the result can be less than the size of
// FListeners.
int32_t TQdTreeListenerManager::Count() const {
  return static_cast<int32_t>(
      std::count_if(FListeners.begin(), FListeners.end(), [](const auto& L) { return bool(L); }));
}

void TQdTreeListenerManager::Compact() {
  std::erase_if(FListeners, [](const auto& L) { return !L; });
}

void TQdTreeListenerManager::TreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index,
                                         int32_t Count, int32_t Step) {
  // One failing listener does not keep the others from hearing the event: the first exception is
  // held until the loop is done and FNotifying is restored, then rethrown. Later exceptions are
  // dropped.
  std::exception_ptr First;
  ++FNotifying;
  // The loop goes by index and re-reads the size, because a listener may call Add and make the
  // vector reallocate. A listener added this way is reached in the same pass.
  for (size_t I = 0; I < FListeners.size(); ++I) {
    IQdTreeListener* L = FListeners[I].Get();
    if (!L || L == FExcluded) continue;
    try {
      L->OnTreeChanged(Sender, Notify, Index, Count, Step);
    } catch (...) {
      if (!First) First = std::current_exception();
    }
  }
  if (--FNotifying == 0) Compact();
  if (First) std::rethrow_exception(First);
}

void TQdTreeListenerManager::TreeDestroying(TQdTree* Sender) {
  // Unlike TreeChanged, this also calls the FExcluded listener, as each one has to learn that the
  // tree is going.
  ++FNotifying;
  for (size_t I = 0; I < FListeners.size(); ++I) {
    IQdTreeListener* L = FListeners[I].Get();
    if (!L) continue;
    try {
      L->OnTreeDestroying(Sender);
    } catch (...) {
      // The tree is going either way.
    }
  }
  if (--FNotifying == 0) Compact();
}

// ---- node: navigation

void* TQdTreeNode::operator new(size_t Size) { return PooledNew<TQdTreeNode>(Size); }
void TQdTreeNode::operator delete(void* P, size_t Size) { PooledDelete<TQdTreeNode>(P, Size); }

TQdTreeNode::TQdTreeNode(TQdTree* Tree) {
  if (Tree) BindTree(Tree);
}

TQdTreeNode::~TQdTreeNode() {
  // Nodes still listed here are a detached posterity that now belongs to nobody else;
  // inside a tree the lists are emptied before each node is freed.
  for (TQdTreeNode* Child : FChildren) delete Child;
}

void TQdTreeNode::BindTree(TQdTree* Tree) {
  FTree = Tree;
  // Starting values only: AddChild sets FVisible again from the parent when the node joins the
  // tree.
  FExpanded = FVisible = Tree->GetAutoExpand();
}

// Top-level nodes keep FParent null, so the root stands in for it here. Called on the root, this
// returns the root itself; GetMinorIndex then does not find it among its own children and gives
// -1.
TQdTreeNode* TQdTreeNode::SafeParent() const {
  if (FParent) return FParent;
  return FTree ? FTree->GetRoot() : nullptr;
}

int32_t TQdTreeNode::GetRowIndex() const { return (FTree ? FTree->RowOffset : 0) + FMajorIndex; }

TQdTreeNode* TQdTreeNode::GetChild(int32_t Index) const {
  if (Index < 0 || Index >= GetCount())
    throw EQdTree(FormatMessage(QdTreeConsts::SChildIndexError, Index));
  return FChildren[static_cast<size_t>(Index)];
}

// The lenient form of GetChild: an index out of range gives nullptr instead of an exception.
TQdTreeNode* TQdTreeNode::FindItem(int32_t Index) const {
  return Index >= 0 && Index < GetCount() ? FChildren[static_cast<size_t>(Index)] : nullptr;
}

TQdTreeNode* TQdTreeNode::GetFirstSibling() const {
  TQdTreeNode* P = SafeParent();
  return P ? P->GetFirstChild() : nullptr;
}

TQdTreeNode* TQdTreeNode::GetLastSibling() const {
  TQdTreeNode* P = SafeParent();
  return P ? P->GetLastChild() : nullptr;
}

// Siblings stand in major order, so an attached node is found by its major index; a
// detached one, or one met half-way through an edit, by a walk.
int32_t TQdTreeNode::GetMinorIndex() const {
  TQdTreeNode* P = SafeParent();
  if (!P) return -1;
  const auto& C = P->FChildren;
  if (FMajorIndex >= 0) {
    auto It = std::lower_bound(C.begin(), C.end(), FMajorIndex,
                               [](const TQdTreeNode* N, int32_t M) { return N->FMajorIndex < M; });
    if (It != C.end() && *It == this) return static_cast<int32_t>(It - C.begin());
  }
  auto It = std::find(C.begin(), C.end(), this);
  return It == C.end() ? -1 : static_cast<int32_t>(It - C.begin());
}

TQdTreeNode* TQdTreeNode::GetPrevSibling() const {
  int32_t I = GetMinorIndex();
  return I > 0 ? SafeParent()->FChildren[static_cast<size_t>(I - 1)] : nullptr;
}

TQdTreeNode* TQdTreeNode::GetNextSibling() const {
  int32_t I = GetMinorIndex();
  return I >= 0 ? SafeParent()->FindItem(I + 1) : nullptr;
}

// The root is never stored as an FParent, so top-level nodes are at level 0.
int32_t TQdTreeNode::GetLevel() const {
  int32_t Level = 0;
  for (TQdTreeNode* P = FParent; P; P = P->FParent) ++Level;
  return Level;
}

TQdTreeNode* TQdTreeNode::GetLastPosterity() const {
  if (FChildren.empty()) return nullptr;
  TQdTreeNode* N = FChildren.back();
  while (!N->FChildren.empty()) N = N->FChildren.back();
  return N;
}

// The last row of this node's block, inclusive; a leaf gives its own row. It follows last children
// downward, so the child lists must already be right when an edit calls it.
int32_t TQdTreeNode::GetLastPosterityMajorIndex() const {
  TQdTreeNode* Last = GetLastPosterity();
  return Last ? Last->FMajorIndex : FMajorIndex;
}

int32_t TQdTreeNode::GetPosterityCount() const {
  // Rows of a block are consecutive, so a subtraction is enough: a node at row 4 whose last
  // posterity is at row 9 has 5 below it. For the root this relies on its index being -1.
  if (FTree && (FMajorIndex >= 0 || this == FTree->GetRoot()))
    return GetLastPosterityMajorIndex() - FMajorIndex;
  int32_t Count = 0; // a detached node: count by walking
  std::vector<const TQdTreeNode*> Pending{this};
  while (!Pending.empty()) {
    const TQdTreeNode* N = Pending.back();
    Pending.pop_back();
    Count += N->GetCount();
    Pending.insert(Pending.end(), N->FChildren.begin(), N->FChildren.end());
  }
  return Count;
}

// The neighbour in depth-first order, whatever its level and whether or not it is visible.
TQdTreeNode* TQdTreeNode::GetNextNode() const {
  return FTree && FMajorIndex >= 0 ? FTree->FindItem(FMajorIndex + 1) : nullptr;
}

TQdTreeNode* TQdTreeNode::GetPrevNode() const {
  return FTree && FMajorIndex > 0 ? FTree->FindItem(FMajorIndex - 1) : nullptr;
}

// ---- node: expansion and visibility

void TQdTreeNode::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (FTree && FMajorIndex >= 0) FTree->ItemNotify(tnVisible, FMajorIndex, 1, 0);
}

void TQdTreeNode::SetExpanded(bool Value) {
  bool Attached = FTree && FMajorIndex >= 0;
  if (!Attached) {
    // Without a row there is nothing to show or announce, so only the flag is set.
    if (Value || !FChildren.empty()) FExpanded = Value;
    return;
  }
  // Collapsing a leaf does nothing. There is no such shortcut for a node that is already expanded:
  // the walk runs again, and DownLevel needs that to show a child just added to an open node.
  if (!Value && FChildren.empty()) return;
  TQdTree::TEdit Edit(*FTree);
  if (Value) {
    for (TQdTreeNode* A = FParent; A && !A->GetExpanded(); A = A->FParent) A->SetExpanded(true);
    ShowPosterity();
  } else {
    HidePosterity();
  }
  // The tnVisible runs of the walk are announced before the flag changes, tnExpand after it.
  FExpanded = Value;
  FTree->ItemNotify(tnExpand, FMajorIndex, 1, 0);
  Edit.Commit();
}

namespace {
// Announces the changed rows of a walk, one tnVisible per run of consecutive rows.
class TVisibleRuns {
public:
  explicit TVisibleRuns(TQdTree& Tree) : FTree(Tree) {}
  // Indices must come in ascending order, and the caller must end with Flush, as nothing else
  // announces the last run. Rows 3, 4 and 7 give two notices: start 3 with count 2, then start 7
  // with count 1.
  void Add(int32_t Index) {
    if (Index != FEnd) {
      Flush();
      FStart = Index;
    }
    FEnd = Index + 1;
  }
  void Flush() {
    if (FEnd > FStart) FTree.ItemNotify(tnVisible, FStart, FEnd - FStart, 0);
    FStart = FEnd = -1;
  }

private:
  TQdTree& FTree;
  int32_t FStart = -1;
  int32_t FEnd = -1;
};
} // namespace

// Children become visible, and so on below every child whose own flag is set; the walk
// skips the blocks of collapsed children. Both walks read the major list directly.
void TQdTreeNode::ShowPosterity() {
  TVisibleRuns Runs(*FTree);
  // The data pointer and the last row are read once, so the major list must not change during the
  // walk, even though Runs can notify in the middle of it.
  TQdTreeNode* const* Items = FTree->FMajorList.Data();
  int32_t Last = GetLastPosterityMajorIndex();
  for (int32_t K = FMajorIndex + 1; K <= Last;) {
    TQdTreeNode* N = Items[K];
    if (!N->FVisible) {
      N->FVisible = true;
      Runs.Add(K);
    }
    // For a collapsed child at row 5 whose block ends at row 8, the walk goes on at row 9. For a
    // leaf both branches give the next row.
    K = N->FExpanded ? K + 1 : N->GetLastPosterityMajorIndex() + 1;
  }
  Runs.Flush();
}

void TQdTreeNode::HidePosterity() {
  TVisibleRuns Runs(*FTree);
  TQdTreeNode* const* Items = FTree->FMajorList.Data();
  int32_t Last = GetLastPosterityMajorIndex();
  // Every row of the block is hidden, but the FExpanded flags below stay as they are, so a later
  // ShowPosterity brings back the same rows.
  for (int32_t K = FMajorIndex + 1; K <= Last; ++K) {
    TQdTreeNode* N = Items[K];
    if (N->FVisible) {
      N->FVisible = false;
      Runs.Add(K);
    }
  }
  Runs.Flush();
}

// Both ends are inclusive. The root has no row of its own, so its block is the whole list; in an
// empty tree Last is -1, below First, which is why callers test the range before notifying.
void TQdTreeNode::BlockRange(int32_t& First, int32_t& Last) const {
  bool IsRoot = this == FTree->GetRoot();
  First = IsRoot ? 0 : FMajorIndex;
  Last = IsRoot ? FTree->GetCount() - 1 : GetLastPosterityMajorIndex();
}

// Both announce the whole block as one run: its rows re-read their visibility.
void TQdTreeNode::FullExpand() {
  if (!FTree || (FMajorIndex < 0 && this != FTree->GetRoot())) return;
  TQdTree::TEdit Edit(*FTree);
  if (this != FTree->GetRoot()) {
    for (TQdTreeNode* A = FParent; A && !A->GetExpanded(); A = A->FParent) A->SetExpanded(true);
    if (!FVisible) SetVisible(true);
  }
  int32_t First, Last;
  BlockRange(First, Last);
  TQdTreeNode* const* Items = FTree->FMajorList.Data();
  for (int32_t K = First; K <= Last; ++K) {
    TQdTreeNode* N = Items[K];
    // Leaves keep their flag, in line with SetExpanded, which will not collapse them either.
    if (!N->FChildren.empty()) N->FExpanded = true;
    N->FVisible = true;
  }
  // The root is not in the major list, so the loop misses it and its flag is set here.
  if (!FChildren.empty()) FExpanded = true;
  if (Last >= First) {
    FTree->ItemNotify(tnVisible, First, Last - First + 1, 0);
    FTree->ItemNotify(tnExpand, First, Last - First + 1, 0);
  }
  Edit.Commit();
}

void TQdTreeNode::FullCollapse() {
  if (!FTree || (FMajorIndex < 0 && this != FTree->GetRoot())) return;
  bool IsRoot = this == FTree->GetRoot();
  TQdTree::TEdit Edit(*FTree);
  int32_t First, Last;
  BlockRange(First, Last);
  TQdTreeNode* const* Items = FTree->FMajorList.Data();
  for (int32_t K = First; K <= Last; ++K) {
    TQdTreeNode* N = Items[K];
    // When called on the root, the root's own FExpanded is left alone, since the loop covers only
    // rows.
    if (!N->FChildren.empty()) N->FExpanded = false;
    // The block's own heads stay as they were: the root's children, or this node.
    if (IsRoot ? N->FParent != nullptr : K != First) N->FVisible = false;
  }
  if (Last >= First) {
    FTree->ItemNotify(tnVisible, First, Last - First + 1, 0);
    FTree->ItemNotify(tnExpand, First, Last - First + 1, 0);
  }
  Edit.Commit();
}

bool TQdTreeNode::Expand() {
  bool Was = GetExpanded();
  SetExpanded(true);
  return !Was;
}

bool TQdTreeNode::Collapse() {
  bool Was = GetExpanded();
  SetExpanded(false);
  return Was;
}

struct TQdTreeNode::TExtras {
  std::string Caption;
  TInterfaceRef<IQdTreeNodeAdapter> Adapter;
};

// Caption and adapter are allocated on first use, so nodes with neither carry just an empty
// pointer. The getters test FExtras instead of calling this, so that reading never allocates.
TQdTreeNode::TExtras& TQdTreeNode::Extras() {
  if (!FExtras) FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

const std::string& TQdTreeNode::GetCaption() const {
  static const std::string None;
  return FExtras ? FExtras->Caption : None;
}

void TQdTreeNode::SetCaption(const std::string& Value) {
  // Clearing the caption of a node that has no extras would allocate them for nothing.
  if (!Value.empty() || FExtras) Extras().Caption = Value;
}

IQdTreeNodeAdapter* TQdTreeNode::GetNodeAdapter() const {
  return FExtras ? FExtras->Adapter.Get() : nullptr;
}

void TQdTreeNode::SetNodeAdapter(IQdTreeNodeAdapter* Adapter) {
  // The old adapter is told to detach while it is still the stored one; the new one is stored
  // before AttachNode, so GetNodeAdapter already returns it during that call.
  if (IQdTreeNodeAdapter* Old = GetNodeAdapter()) Old->DetachNode();
  if (!Adapter && !FExtras) return;
  Extras().Adapter = Adapter;
  if (Adapter) Adapter->AttachNode(this);
}

// ---- node: values

Variant TQdTreeNode::GetValues(const std::string& Name) {
  // No name is known at this level, so a lookup either raises or yields Null, as the tree's
  // setting decides. SetValues follows the same rule and otherwise ignores the value.
  if (FTree && FTree->GetShowNotFindValueError())
    throw EQdTree(QdTreeConsts::SFieldPrefix + Name + QdTreeConsts::SFieldSuffix);
  return Variant::Null();
}

void TQdTreeNode::SetValues(const std::string& Name, const Variant& Value) {
  if (FTree && FTree->GetShowNotFindValueError())
    throw EQdTree(QdTreeConsts::SFieldPrefix + Name + QdTreeConsts::SFieldSuffix);
}

int32_t TQdTreeNode::GetID() const { throw Exception(QdTreeConsts::SNotImplemented); }
void TQdTreeNode::SetID(int32_t Value) { throw Exception(QdTreeConsts::SNotImplemented); }

void TQdTreeNode::Assign(TPersistent* Source) {
  if (auto* Node = dynamic_cast<TQdTreeNode*>(Source)) {
    // Only the data and the caption are copied; position, children, flags and adapter stay those
    // of the target.
    FData = Node->FData;
    SetCaption(Node->GetCaption());
    return;
  }
  TPersistent::Assign(Source);
}

// ---- node: structure

void TQdTreeNode::DetachChild(TQdTreeNode* Child) {
  // The child is found through its own parent link, so callers must detach it before they change
  // FParent. Neither FParent nor the major list is touched here.
  int32_t I = Child->SafeParent() == this ? Child->GetMinorIndex() : -1;
  if (I >= 0) FChildren.erase(FChildren.begin() + I);
}

// Index must lie in 0 to GetCount(); it is not checked. The caller sets FParent and puts the node
// into the major list.
void TQdTreeNode::InsertChildAt(int32_t Index, TQdTreeNode* Child) {
  FChildren.insert(FChildren.begin() + Index, Child);
}

TQdTreeNode* TQdTreeNode::AddChild(int32_t Index) {
  if (!FTree) throw EQdTree(QdTreeConsts::SForeignNode);
  TQdTreeNode* Node = FTree->CreateItem();
  // A node refused before it joined the tree belongs to no one.
  TUndoUnlessDismissed Free([Node] {
    if (Node->FMajorIndex < 0) delete Node;
  });
  TQdTreeNode* Added = AddChild(Index, Node);
  // If a later step raises after the node has received its row, the guard leaves it alone, because
  // the tree then holds it.
  Free.Dismiss();
  return Added;
}

TQdTreeNode* TQdTreeNode::AddChild(int32_t Index, TQdTreeNode* Node) {
  if (!Node) throw EQdTree(QdTreeConsts::SNodeIsNil);
  bool IsRoot = FTree && this == FTree->GetRoot();
  // The node must be bound to this tree but stand nowhere in it, with no row, parent or children,
  // since only a single row is inserted below. All checks come before the edit begins, so a
  // refused call changes nothing.
  if (!FTree || (!IsRoot && FMajorIndex < 0) || Node->FTree != FTree || Node->FMajorIndex >= 0 ||
      Node == FTree->GetRoot() || Node->FParent || !Node->FChildren.empty())
    throw EQdTree(QdTreeConsts::SForeignNode);
  if (Index == -1) Index = GetCount();
  if (Index < 0 || Index > GetCount())
    throw EQdTree(FormatMessage(QdTreeConsts::SChildIndexError, Index));
  TQdTree& Tree = *FTree;
  TQdTree::TEdit Edit(Tree);
  InsertChildAt(Index, Node);
  Node->FVisible = FVisible && FExpanded;
  Node->FParent = IsRoot ? nullptr : this;
  // The new row follows the whole block of the previous sibling, or the parent itself for a first
  // child. With the parent at row 3 and a previous sibling filling rows 4 to 6, the node gets row
  // 7; at Index 0 it gets row 4.
  int32_t P = Index > 0 ? FChildren[static_cast<size_t>(Index - 1)]->GetLastPosterityMajorIndex()
                        : FMajorIndex;
  Tree.FMajorList.Insert(P + 1, Node);
  Tree.Renumber(P + 1, -1);
  Tree.ItemNotify(tnAdd, P + 1, 1, 0);
  Edit.Commit();
  return Node;
}

void TQdTreeNode::Delete(bool FreeIt) {
  if (!FTree || FMajorIndex < 0) return;
  // Held in a local because RemoveRows may free this node, after which FTree could not be read.
  TQdTree& Tree = *FTree;
  TQdTree::TEdit Edit(Tree);
  int32_t First = FMajorIndex;
  int32_t Last = GetLastPosterityMajorIndex();
  // This must come before FParent is cleared, because SafeParent and DetachChild both depend on
  // it.
  SafeParent()->DetachChild(this);
  FParent = nullptr;
  Tree.RemoveRows(First, Last, FreeIt); // may free this node
  Edit.Commit();
}

void TQdTreeNode::DeleteChildren(bool FreeIt) {
  if (FChildren.empty() || !FTree) return;
  TQdTree::TEdit Edit(*FTree);
  int32_t First = FChildren.front()->FMajorIndex;
  // Read before the child list is cleared; afterwards it would return this node's own row.
  int32_t Last = GetLastPosterityMajorIndex();
  // Detached children leave this node too, so that it never lists nodes outside the tree.
  for (TQdTreeNode* Child : FChildren) Child->FParent = nullptr;
  FChildren.clear();
  FTree->RemoveRows(First, Last, FreeIt);
  Edit.Commit();
}

bool TQdTreeNode::UpLevel() {
  if (!FParent || !FTree || !CanUpLevel()) return false;
  TQdTree::TEdit Edit(*FTree);
  TQdTreeNode* Parent = FParent;
  int32_t Minor = GetMinorIndex();
  auto Later = Parent->FChildren.begin() + Minor + 1;
  // Later siblings become children of this node. Where P has children a, b and c, raising b leaves
  // a under P, puts c under b and places b right after P. The depth-first order P, a, b, c is
  // unchanged, so the major list needs neither a move nor a renumbering.
  for (auto It = Later; It != Parent->FChildren.end(); ++It) {
    (*It)->FParent = this;
    FChildren.push_back(*It);
  }
  Parent->FChildren.erase(Parent->FChildren.begin() + Minor, Parent->FChildren.end());
  TQdTreeNode* GrandParent = Parent->SafeParent();
  GrandParent->InsertChildAt(Parent->GetMinorIndex() + 1, this);
  // Copied from the parent rather than set to GrandParent, so that it stays null when the node
  // reaches the top level.
  FParent = Parent->FParent;
  FTree->ItemNotify(tnLevel, FMajorIndex, 1, 0);
  Edit.Commit();
  return true;
}

bool TQdTreeNode::DownLevel() {
  TQdTreeNode* Prev = GetPrevSibling();
  if (!Prev || !FTree || !CanDownLevel()) return false;
  TQdTree::TEdit Edit(*FTree);
  // The previous sibling's block ends just before this node, so becoming its last child changes no
  // row. Detaching goes first, while FParent still names the old parent.
  SafeParent()->DetachChild(this);
  FParent = Prev;
  Prev->FChildren.push_back(this);
  // Called after the node has joined the child list, so that the walk includes its block.
  Prev->SetExpanded(true);
  FTree->ItemNotify(tnLevel, FMajorIndex, 1, 0);
  Edit.Commit();
  return true;
}

void TQdTreeNode::SetLevel(int32_t Level) {
  // Each step changes the level by one in its own edit. The first refusal ends the loop, so the
  // node may stop part of the way, with the steps already taken kept.
  while (GetLevel() < Level)
    if (!DownLevel()) return;
  while (GetLevel() > Level)
    if (!UpLevel()) return;
}

bool TQdTreeNode::UpMove() {
  TQdTreeNode* Prev = GetPrevSibling();
  if (!Prev || !FTree || !CanUpMove()) return false;
  TQdTree& Tree = *FTree;
  TQdTree::TEdit Edit(Tree);
  int32_t A = FMajorIndex;
  int32_t B = GetLastPosterityMajorIndex();
  int32_t I = Prev->FMajorIndex;
  // Swaps two adjacent blocks in place. With the previous sibling in rows 2 to 4 and this node in
  // rows 5 to 6, Rotate(2, 5, 7) puts this block in rows 2 to 3 and the other in rows 4 to 6.
  Tree.FMajorList.Rotate(I, A, B + 1);
  // Taken before Renumber, while the child list and the old major indices still agree and the
  // binary search finds the node. The result is at least 1, because a previous sibling exists.
  int32_t Minor = GetMinorIndex();
  std::swap(SafeParent()->FChildren[static_cast<size_t>(Minor - 1)],
            SafeParent()->FChildren[static_cast<size_t>(Minor)]);
  Tree.Renumber(I, B);
  // One notice per row, with the shift in the count argument: for the blocks above, row 5 moves by
  // -3 to row 2, then row 6 by -3 to row 3.
  for (int32_t C = A; C <= B; ++C) Tree.ItemNotify(tnMove, C, I - A, -1);
  Tree.ItemNotify(tnVisible, I, B - I + 1, 0);
  Tree.ItemNotify(tnSelect, FMajorIndex, 1, 0);
  Edit.Commit();
  return true;
}

bool TQdTreeNode::DownMove() {
  TQdTreeNode* Next = GetNextSibling();
  if (!Next || !FTree || !CanDownMove()) return false;
  TQdTree& Tree = *FTree;
  TQdTree::TEdit Edit(Tree);
  int32_t C = FMajorIndex;
  int32_t E = GetLastPosterityMajorIndex();
  int32_t T = Next->GetLastPosterityMajorIndex();
  Tree.FMajorList.Rotate(C, E + 1, T + 1);
  int32_t Minor = GetMinorIndex();
  std::swap(SafeParent()->FChildren[static_cast<size_t>(Minor)],
            SafeParent()->FChildren[static_cast<size_t>(Minor + 1)]);
  Tree.Renumber(C, T);
  // Every notice names row C: once the first row has gone to T, the block's next row stands at C.
  // With the block in rows 2 to 3 and T at 6, row 2 moves by 4 twice, and the block ends in rows 5
  // to 6 in its old order.
  for (int32_t Row = C; Row <= E; ++Row) Tree.ItemNotify(tnMove, C, T - C, +1);
  Tree.ItemNotify(tnVisible, C, T - C + 1, 0);
  // FMajorIndex has been renumbered by now, so this names the node's new row.
  Tree.ItemNotify(tnSelect, FMajorIndex, 1, 0);
  Edit.Commit();
  return true;
}

} // namespace orvi
