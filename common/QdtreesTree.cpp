// The tree: its major list, notification with held listener errors, copying and
// mirroring another tree.
#include "common/Qdtrees.h"

#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <stdexcept>

namespace orvi {

// Holds the nodes in two forms that must agree: child lists below a hidden root, and a flat major
// list in pre-order in which each node's FMajorIndex is its position. Changes are reported through
// ItemNotify. Inside a TEdit bracket a listener's exception is held, and the outermost Commit
// rethrows the first one, so an edit is not cut short halfway. A tree can itself listen to
// another: OnTreeChanged repeats the changes by major index, which works only while both trees
// have the same shape.
ORVI_IMPLEMENT_CLASS(TQdTree, TInterfacedPersistent)

// ---- major list

void TQdTree::TMajorList::Insert(int32_t Index, TQdTreeNode* Node) {
  // Index counts rows without the gap, so it matches positions in FItems only once the gap is
  // closed.
  CloseGap();
  FItems.insert(FItems.begin() + Index, Node);
}

// Removed rows stay in FItems as a gap that grows while neighbours are removed, so a block costs
// one erase. Removing 5, 4, 3 moves the gap from 5 to 3 with length 3; CloseGap then erases all
// three at once.
void TQdTree::TMajorList::Remove(int32_t Index) {
  if (FGapLength > 0 && Index == FGapAt - 1) {
    --FGapAt;
    ++FGapLength;
  } else if (FGapLength > 0 && Index == FGapAt) {
    // Index counts without the gap, so the row at FGapAt is the one just behind it.
    ++FGapLength;
  } else {
    CloseGap();
    FGapAt = Index;
    FGapLength = 1;
  }
}

void TQdTree::TMajorList::CloseGap() {
  if (FGapLength == 0) return;
  FItems.erase(FItems.begin() + FGapAt, FItems.begin() + FGapAt + FGapLength);
  FGapAt = 0;
  FGapLength = 0;
}

// Swaps two neighbouring blocks: A B C D E with 1, 2, 4 becomes A C D B E. The FMajorIndex values
// are not touched here and need a Renumber.
void TQdTree::TMajorList::Rotate(int32_t First, int32_t Middle, int32_t Last) {
  CloseGap();
  std::rotate(FItems.begin() + First, FItems.begin() + Middle, FItems.begin() + Last);
}

// ---- edit brackets

TQdTree::TEdit::~TEdit() {
  // Reached unclosed when the edit was left without Commit, for instance by another exception. The
  // outermost bracket then drops the held error so that it cannot surface in a later edit.
  if (!FClosed && --FTree.FEditDepth == 0) FTree.FListenerError = nullptr;
}

void TQdTree::TEdit::Commit() {
  // Set first, because the rethrow below runs the destructor, which must not lower the depth a
  // second time.
  FClosed = true;
  if (--FTree.FEditDepth > 0 || !FTree.FListenerError) return;
  std::exception_ptr Error = FTree.FListenerError;
  FTree.FListenerError = nullptr;
  std::rethrow_exception(Error);
}

// ---- tree

TQdTree::TQdTree(TClass ItemClass)
    : FItemClass(ItemClass ? ItemClass : TQdTreeNode::StaticClass()) {
  if (!FItemClass->InheritsFrom(TQdTreeNode::StaticClass()) || !FItemClass->CanCreate())
    RaiseInvalidCast();
  // The root is a plain node whatever the item class, and it is not in the major list.
  FRoot = std::make_unique<TQdTreeNode>(this);
  FRoot->FExpanded = FRoot->FVisible = true;
}

TQdTree::~TQdTree() {
  // Listeners are told while the nodes still exist.
  FListeners.TreeDestroying(this);
  ClearQuietly();
}

void TQdTree::ClearQuietly() {
  // The raised depth makes ItemNotify hold a listener's exception, so one that throws does not
  // stop the clearing. The held error is then discarded.
  ++FEditDepth;
  try {
    FRoot->DeleteChildren(true);
  } catch (...) {
    // A destructor cannot pass a listener's exception on.
  }
  --FEditDepth;
  FListenerError = nullptr;
}

TQdTreeNode* TQdTree::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= GetCount())
    throw EQdTree(FormatMessage(QdTreeConsts::SItemIndexError, Index));
  return FMajorList.At(Index);
}

bool TQdTree::FindItem(int32_t Index, TQdTreeNode*& Node) const {
  Node = FindItem(Index);
  return Node != nullptr;
}

TQdTreeNode* TQdTree::CreateItem() {
  // The plain node class needs no factory or cast: building large trees is mostly this.
  if (FItemClass == TQdTreeNode::StaticClass()) return new TQdTreeNode(this);
  // Owns the object until the cast has succeeded, so a wrong class is freed when RaiseInvalidCast
  // throws.
  std::unique_ptr<TObject> Obj(FItemClass->Create());
  auto* Node = dynamic_cast<TQdTreeNode*>(Obj.get());
  if (!Node) RaiseInvalidCast();
  Obj.release();
  Node->BindTree(this);
  return Node;
}

TQdTreeNode* TQdTree::AddNode(TQdTreeNode* Node, int32_t Index) {
  return (Node ? Node : FRoot.get())->AddChild(Index);
}

TQdTreeNode* TQdTree::AddSibling(TQdTreeNode* Node, bool Before) {
  if (!Node) throw EQdTree(QdTreeConsts::SNodeIsNil);
  // With minor index 2, Before inserts at 2 and pushes Node back; otherwise the new node goes to
  // 3.
  return Node->SafeParent()->AddChild(Node->GetMinorIndex() + (Before ? 0 : 1));
}

void TQdTree::Delete(int32_t Index) {
  if (TQdTreeNode* Node = FindItem(Index)) Node->Delete(true);
}

void TQdTree::Clear() { FRoot->DeleteChildren(true); }

// Takes whole blocks, First to Last inclusive, from the back so that children go before their
// parents and the gap just grows. It does not unlink the rows from a parent that stays; that is
// the caller's part. With FreeIt false the nodes live on with their child lists.
void TQdTree::RemoveRows(int32_t First, int32_t Last, bool FreeIt) {
  for (int32_t I = Last; I >= First; --I) {
    // Sent while the row is still in place, so a listener can look it up by index.
    ItemNotify(tnDelete, I, 1, 0);
    TQdTreeNode* Node = FMajorList.At(I);
    FMajorList.Remove(I);
    Node->FMajorIndex = -1;
    NodeRemoved(Node);
    if (FreeIt) {
      Node->FChildren.clear(); // its children went before it
      delete Node;
    }
  }
  FMajorList.CloseGap();
  Renumber(First, -1);
}

void TQdTree::CollapseAll() {
  TEdit Edit(*this);
  for (int32_t T = 0; T < GetRootItemCount(); ++T) {
    TQdTreeNode* Top = GetRootItem(T);
    // Children before their parent: the block backwards.
    for (int32_t K = Top->GetLastPosterityMajorIndex(); K >= Top->FMajorIndex; --K)
      FMajorList.At(K)->Collapse();
  }
  Edit.Commit();
}

void TQdTree::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TQdTree*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  // Clearing would otherwise empty the source before it is copied.
  if (Other == this) return;
  TEdit Edit(*this);
  {
    BeginUpdate();
    // The inner scope ends the update before Commit, which may throw.
    TOnScopeExit UpdateEnd([this] { EndUpdate(); });
    Clear();
    CopyShape(*Other);
  }
  Edit.Commit();
}

// Adds to whatever is there, so callers clear the tree first. Copies[K] is the copy of source row
// K: for a child of row 0, the parent is Copies[0].
void TQdTree::CopyShape(TQdTree& Source) {
  // The source list is in pre-order, so every copy is appended after its parent's copy.
  std::vector<TQdTreeNode*> Copies(static_cast<size_t>(Source.GetCount()));
  for (int32_t K = 0; K < Source.GetCount(); ++K) {
    TQdTreeNode* From = Source.FMajorList.At(K);
    TQdTreeNode* Parent =
        From->FParent ? Copies[static_cast<size_t>(From->FParent->FMajorIndex)] : FRoot.get();
    TQdTreeNode* Copy = Parent->AddChild(-1);
    Copy->Assign(From);
    Copies[static_cast<size_t>(K)] = Copy;
  }
}

// To is inclusive; -1 or a value too large means the last row. On an empty list the loop does not
// run.
void TQdTree::Renumber(int32_t From, int32_t To) {
  if (To == -1 || To > GetCount() - 1) To = GetCount() - 1;
  for (int32_t K = std::max(From, 0); K <= To; ++K) FMajorList.At(K)->FMajorIndex = K;
}

void TQdTree::ItemNotify(TQdTreeNotify Notify, int32_t Index, int32_t Count, int32_t Step) {
  if (FListeners.Empty()) {
    if (!GetIsUpdating()) FModified = true;
    return;
  }
  // The exception is caught first so that FModified is set even when a listener throws. Outside a
  // bracket it then goes straight on; inside one, only the first is kept.
  std::exception_ptr Error;
  try {
    FListeners.TreeChanged(this, Notify, Index, Count, Step);
  } catch (...) {
    Error = std::current_exception();
  }
  if (!GetIsUpdating()) FModified = true;
  if (!Error) return;
  if (FEditDepth == 0) std::rethrow_exception(Error);
  if (!FListenerError) FListenerError = Error;
}

void TQdTree::CheckConsistency() const {
  auto Fail = [](const std::string& What) { throw std::logic_error(What); };
  // A stack filled in reverse gives the first child first, so the walk meets the nodes in
  // pre-order, and the K-th must be row K.
  std::vector<const TQdTreeNode*> Pending(FRoot->FChildren.rbegin(), FRoot->FChildren.rend());
  int32_t K = 0;
  while (!Pending.empty()) {
    const TQdTreeNode* N = Pending.back();
    Pending.pop_back();
    std::string At = " at " + std::to_string(K);
    if (K >= GetCount() || FMajorList.At(K) != N) Fail("major list is not in pre-order" + At);
    if (N->FMajorIndex != K) Fail("stale MajorIndex" + At);
    if (N->FTree != this) Fail("node of another tree" + At);
    for (const TQdTreeNode* C : N->FChildren)
      if (C->FParent != N) Fail("child with a wrong parent under" + At);
    Pending.insert(Pending.end(), N->FChildren.rbegin(), N->FChildren.rend());
    ++K;
  }
  if (K != GetCount()) Fail("major list holds unreachable nodes");
  for (const TQdTreeNode* Top : FRoot->FChildren)
    if (Top->FParent) Fail("top-level node with a parent");
}

// ---- mirroring another tree

void TQdTree::OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                            int32_t Step) {
  if (!Sender || Sender == this) return;
  // The source may listen to this tree too: it must not hear its own changes back.
  IQdTreeListener* Before = FListeners.GetExcluded();
  FListeners.SetExcluded(Sender);
  struct Restore {
    TQdTreeListenerManager& Listeners;
    IQdTreeListener* Value;
    ~Restore() { Listeners.SetExcluded(Value); }
  } Guard{FListeners, Before};
  switch (Notify) {
  case tnAdd:
    return MirrorAdd(Sender, Index);
  case tnDelete:
    // RemoveRows reports each row, children first and before it leaves, so Index means the same
    // row here.
    if (TQdTreeNode* Node = FindItem(Index)) Node->Delete(true);
    return;
  case tnLevel: {
    TQdTreeNode* Node = FindItem(Index);
    TQdTreeNode* Model = Sender->FindItem(Index);
    if (Node && Model) Node->SetLevel(Model->GetLevel());
    return;
  }
  case tnSync: {
    TEdit Edit(*this);
    // Nothing is matched up: the tree is rebuilt from the source.
    Clear();
    CopyShape(*Sender);
    return Edit.Commit();
  }
  case tnMove:
    return MirrorMove(Index, Step);
  default:
    return;
  }
}

// The new source node's parent precedes it, so it has the same major index here.
void TQdTree::MirrorAdd(TQdTree* Source, int32_t Index) {
  TQdTreeNode* Model = Source->FindItem(Index);
  if (!Model) return;
  TQdTreeNode* Parent = Model->FParent ? FindItem(Model->FParent->FMajorIndex) : FRoot.get();
  if (!Parent) return;
  int32_t Minor = Model->GetMinorIndex();
  Parent->AddChild(Minor <= Parent->GetCount() ? Minor : -1);
}

// A moved block arrives as one tnMove per row; the first moves the whole node here, the
// others are skipped.
void TQdTree::MirrorMove(int32_t Index, int32_t Step) {
  if (FMirrorMoveRowsLeft > 0) {
    --FMirrorMoveRowsLeft;
    return;
  }
  TQdTreeNode* Node = FindItem(Index);
  if (!Node) return;
  int32_t Rows = Node->GetLastPosterityMajorIndex() - Node->FMajorIndex + 1;
  // For a block of 3 rows this leaves 2 notifications to skip. If the move fails the counter stays
  // 0, and the next notification is tried as a new move.
  if (Step < 0 ? Node->UpMove() : Node->DownMove()) FMirrorMoveRowsLeft = Rows - 1;
}

} // namespace orvi
