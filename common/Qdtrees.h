// Ordered trees with a flat pre-order list (the major list) and change listeners.
//
// Beside the parent/child links a tree keeps every node but its hidden root in one list
// in pre-order: a node is followed by its whole posterity, so a node's place in that
// list (its MajorIndex) is the row that shows it in a tree grid. Every structural or
// visual change is announced to the listeners as (kind, index, count, step), from
// which a listener can update its rows without rescanning the tree.
//
// Invariants (checked by CheckConsistency in tests):
//  1. The major list holds exactly the nodes reachable from the root, in pre-order, and
//     each node's FMajorIndex is its position (after every public operation).
//  2. A top-level node has FParent nil; SafeParent (the parent, or the root) holds it.
//  3. An ID tree's index is sorted by strictly increasing ID.
//
// A listener that throws does not stop an edit half-way: the tree completes the edit,
// tells the remaining listeners, and then lets the first listener exception leave.
//
// On top of the plain tree: the ID tree (unique integer IDs with a sorted index and
// automatic numbering), nodes whose named values are their published properties, and
// the multi-level header tree that computes the spans of nested column headers.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TQdTree;
class TQdTreeNode;

class EQdTree : public Exception {
public:
  using Exception::Exception;
};

namespace QdTreeConsts {
inline constexpr const char* SNodeIsNil = "Node is nil";
inline constexpr const char* SItemIndexError = "Index out of Bounds (%d)";
inline constexpr const char* SChildIndexError = "Index out of Bounds(%d)";
inline constexpr const char* SNotImplemented = "未实现";
inline constexpr const char* SIDExists = "已经存在ID为%d的节点";
inline constexpr const char* SAddIDExists = "ID为%d的节点已经存在";
inline constexpr const char* SFieldPrefix = "字段";
inline constexpr const char* SFieldSuffix = "不存在";
inline constexpr const char* SForeignNode = "Node belongs to another tree or is already in one";
} // namespace QdTreeConsts

enum TQdTreeNotify : uint8_t {
  tnAdd,     // a node was inserted: its MajorIndex, 1, 0
  tnDelete,  // a node is about to leave the major list: its MajorIndex, 1, 0
  tnVisible, // rows Index .. Index + Count - 1 must re-read their visibility
  tnLevel,   // a node changed its level: MajorIndex, 1, 0
  tnExpand,  // a node was expanded or collapsed: MajorIndex, 1, 0
  tnData,    // rows' data changed (sent by applications only)
  tnSync,    // listeners rebuild from scratch: 0, 0, 0
  tnMove,    // one row moved: old position, signed distance, -1 up / +1 down
  tnSelect,  // after a move: the moved node's new MajorIndex, 1, 0
};

class IQdTreeListener : public virtual IInterface {
public:
  virtual void OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                             int32_t Step) = 0;
  // The tree is being freed: a listener that keeps a pointer to it lets go here. Its
  // nodes are still in place; no change notification follows for this listener once it
  // has left the listeners.
  virtual void OnTreeDestroying(TQdTree* Sender) {}
};

// An application object attached to a node.
class IQdTreeNodeAdapter : public virtual IInterface {
public:
  virtual void AttachNode(TQdTreeNode* Node) = 0;
  virtual void DetachNode() = 0;
};

// The registered listeners, in order of registration, without duplicates.
class TQdTreeListenerManager : public TObject {
  ORVI_CLASS(TQdTreeListenerManager)
public:
  void Add(IQdTreeListener* Listener);
  void Remove(IQdTreeListener* Listener);
  int32_t Count() const;
  bool Empty() const { return FListeners.empty(); }
  // Calls every listener but the excluded one. A listener that throws does not keep
  // the others from hearing; the first exception leaves after the last call.
  void TreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                   int32_t Step);
  // Tells every listener that Sender is going; a listener may leave meanwhile.
  void TreeDestroying(TQdTree* Sender);
  IQdTreeListener* GetExcluded() const { return FExcluded; }
  void SetExcluded(IQdTreeListener* Value) { FExcluded = Value; }

private:
  IQdTreeListener* FExcluded = nullptr;
  std::vector<TInterfaceRef<IQdTreeListener>> FListeners;
  int32_t FNotifying = 0; // removals while notifying leave a hole, closed afterwards
  void Compact();
};

class TQdTreeNode : public TInterfacedPersistent {
  ORVI_CLASS(TQdTreeNode)
public:
  // A node is created unattached and joins its tree through AddChild; a node class
  // for ItemClass needs a constructor callable without arguments.
  explicit TQdTreeNode(TQdTree* Tree = nullptr);
  ~TQdTreeNode() override;
  TQdTreeNode(const TQdTreeNode&) = delete;
  TQdTreeNode& operator=(const TQdTreeNode&) = delete;
  // Plain nodes come from a pool of equal blocks: a large tree is built without a heap
  // call per node and its nodes lie close together for walks over the major list.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

  // ---- navigation (no side effects)
  TQdTree* GetTree() const { return FTree; }
  TQdTreeNode* GetParent() const { return FParent; }
  TQdTreeNode* SafeParent() const;
  int32_t GetMajorIndex() const { return FMajorIndex; }
  int32_t GetRowIndex() const;
  int32_t GetCount() const { return static_cast<int32_t>(FChildren.size()); }
  bool GetHasChildren() const { return !FChildren.empty(); }
  TQdTreeNode* GetChild(int32_t Index) const; // EQdTree out of range
  TQdTreeNode* GetChildNodes(int32_t Index) const { return GetChild(Index); }
  TQdTreeNode* FindItem(int32_t Index) const; // nullptr out of range
  const std::vector<TQdTreeNode*>& ChildList() const { return FChildren; }
  TQdTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TQdTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TQdTreeNode* GetFirstSibling() const;
  TQdTreeNode* GetLastSibling() const;
  TQdTreeNode* GetPrevSibling() const;
  TQdTreeNode* GetNextSibling() const;
  int32_t GetMinorIndex() const;
  int32_t GetLevel() const;
  TQdTreeNode* GetLastPosterity() const; // nullptr without children
  int32_t GetLastPosterityMajorIndex() const;
  // Every descendant, children's children included.
  int32_t GetPosterityCount() const;
  TQdTreeNode* GetNextNode() const;
  TQdTreeNode* GetPrevNode() const;

  // ---- state
  virtual bool GetExpanded() const { return FExpanded && FVisible; }
  virtual void SetExpanded(bool Value);
  bool Expand();   // true when the node did not read as expanded before
  bool Collapse(); // true when it read as expanded before
  // The node and every descendant with children expanded (collapsed), in one pass over
  // the block: one tnVisible and one tnExpand over the whole block. On the root they act
  // on the whole tree.
  void FullExpand();
  void FullCollapse();
  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  int32_t GetData() const { return FData; }
  void SetData(int32_t Value) { FData = Value; }
  const std::string& GetCaption() const;
  void SetCaption(const std::string& Value);
  IQdTreeNodeAdapter* GetNodeAdapter() const;
  void SetNodeAdapter(IQdTreeNodeAdapter* Adapter);

  // Named values; the plain node has none (see ShowNotFindValueError).
  virtual Variant GetValues(const std::string& Name);
  virtual void SetValues(const std::string& Name, const Variant& Value);
  // IDs exist only in ID trees: the plain node raises "未实现".
  virtual int32_t GetID() const;
  virtual void SetID(int32_t Value);

  // ---- structure
  TQdTreeNode* AddChild() { return AddChild(-1); }
  TQdTreeNode* AddChild(int32_t Index); // -1 appends
  // Inserts a fresh node of this tree (without children) at child position Index.
  TQdTreeNode* AddChild(int32_t Index, TQdTreeNode* Node);
  // Removes the node and its posterity from the tree; FreeIt frees them, otherwise
  // they stay linked to each other and belong to the caller.
  virtual void Delete(bool FreeIt);
  virtual void DeleteChildren(bool FreeIt);
  virtual bool UpLevel();
  virtual bool DownLevel();
  void SetLevel(int32_t Level);
  virtual bool UpMove();
  virtual bool DownMove();

  // Copies FData and the caption from another node.
  void Assign(TPersistent* Source) override;

protected:
  virtual bool CanUpLevel() const { return FParent != nullptr; }
  virtual bool CanDownLevel() const { return GetPrevSibling() != nullptr; }
  virtual bool CanUpMove() const { return GetMinorIndex() > 0; }
  virtual bool CanDownMove() const { return GetMinorIndex() < SafeParent()->GetCount() - 1; }

private:
  friend class TQdTree;
  std::vector<TQdTreeNode*> FChildren;
  int32_t FMajorIndex = -1;
  TQdTree* FTree = nullptr;
  TQdTreeNode* FParent = nullptr;
  bool FExpanded = true;
  bool FVisible = true;
  int32_t FData = 0;
  // The caption and the adapter, apart from the node: most nodes of large trees have
  // neither, and a small node keeps walks over the major list fast.
  struct TExtras;
  std::unique_ptr<TExtras> FExtras;
  TExtras& Extras();

  void BindTree(TQdTree* Tree);
  void DetachChild(TQdTreeNode* Child);
  void InsertChildAt(int32_t Index, TQdTreeNode* Child);
  void ShowPosterity();
  void HidePosterity();
  // The first and last major index of the node's block (the whole list for the root).
  void BlockRange(int32_t& First, int32_t& Last) const;
};

class TQdTree : public TInterfacedPersistent, public IQdTreeListener {
  ORVI_CLASS(TQdTree)
public:
  TQdTree() : TQdTree(nullptr) {}
  // ItemClass must descend from TQdTreeNode; nullptr means TQdTreeNode.
  explicit TQdTree(TClass ItemClass);
  ~TQdTree() override;
  TQdTree(const TQdTree&) = delete;
  TQdTree& operator=(const TQdTree&) = delete;

  // ---- nodes by major index
  int32_t GetCount() const { return FMajorList.Count(); }
  TQdTreeNode* Get(int32_t Index) const { return GetItem(Index); }
  TQdTreeNode* GetItem(int32_t Index) const; // EQdTree out of range
  TQdTreeNode* FindItem(int32_t Index) const {
    return Index >= 0 && Index < GetCount() ? FMajorList.At(Index) : nullptr;
  }
  bool FindItem(int32_t Index, TQdTreeNode*& Node) const;
  TQdTreeNode* GetFirstNode() const { return FindItem(0); }
  TQdTreeNode* GetLastNode() const { return FindItem(GetCount() - 1); }
  TQdTreeNode* GetRootItem(int32_t Index) const { return FRoot->GetChild(Index); }
  int32_t GetRootItemCount() const { return FRoot->GetCount(); }
  TQdTreeNode* GetRoot() const { return FRoot.get(); }

  // ---- changes
  virtual TQdTreeNode* CreateItem(); // a new, unattached node of ItemClass
  // Node nullptr means the root.
  virtual TQdTreeNode* AddNode(TQdTreeNode* Node, int32_t Index);
  virtual TQdTreeNode* AddSibling(TQdTreeNode* Node, bool Before);
  void Delete(int32_t Index); // with its posterity; nothing out of range
  virtual void Clear();
  void CollapseAll();
  // From another tree: its shape, with every node's data copied.
  void Assign(TPersistent* Source) override;

  // ---- settings and state
  TClass GetItemClass() const { return FItemClass; }
  bool GetAutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool Value) { FAutoExpand = Value; }
  bool GetShowNotFindValueError() const { return FShowNotFindValueError; }
  void SetShowNotFindValueError(bool Value) { FShowNotFindValueError = Value; }
  bool GetModified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  int32_t RowOffset = 0;
  // Only keeps Modified unchanged; notifications are not held back.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { FUpdateCount = FUpdateCount > 0 ? FUpdateCount - 1 : 0; }
  bool GetIsUpdating() const { return FUpdateCount > 0; }
  [[noreturn]] void Error(const std::string& Msg) const { throw EQdTree(Msg); }

  // ---- notification
  TQdTreeListenerManager& Listeners() { return FListeners; }
  void Renumber(int32_t From, int32_t To);
  virtual void ItemNotify(TQdTreeNotify Notify, int32_t Index, int32_t Count, int32_t Step);
  void SyncNotify() { ItemNotify(tnSync, 0, 0, 0); }
  // Registered with another tree, this tree follows its structure (a mirror).
  void OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                     int32_t Step) override;

  // Throws std::logic_error naming the first broken invariant (for tests).
  virtual void CheckConsistency() const;

protected:
  void ClearOnDestroy() { ClearQuietly(); }
  // Brackets one public edit: listener exceptions raised inside wait until the
  // outermost bracket closes, so the edit always completes.
  class TEdit {
  public:
    explicit TEdit(TQdTree& Tree) : FTree(Tree) { ++FTree.FEditDepth; }
    ~TEdit();
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;
    // Closes the bracket; the outermost one rethrows a held listener exception.
    void Commit();

  private:
    TQdTree& FTree;
    bool FClosed = false;
  };
  friend class TQdTreeNode;

  // Copies Source's shape and node data under the (cleared) root.
  void CopyShape(TQdTree& Source);
  // A node has left the major list (it is freed next, or handed to the caller).
  virtual void NodeRemoved(TQdTreeNode* Node) {}

private:
  // The pre-order node list. Deleting a block row by row from its end leaves a gap that
  // grows in constant time and is closed once, so a block costs its size plus one move.
  class TMajorList {
  public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()) - FGapLength; }
    TQdTreeNode* At(int32_t Index) const {
      return FItems[static_cast<size_t>(Index < FGapAt ? Index : Index + FGapLength)];
    }
    void Insert(int32_t Index, TQdTreeNode* Node);
    void Remove(int32_t Index);
    void CloseGap();
    // Moves positions [Middle, Last) in front of [First, Middle).
    void Rotate(int32_t First, int32_t Middle, int32_t Last);
    // The nodes in order, the gap closed first.
    TQdTreeNode* const* Data() {
      CloseGap();
      return FItems.data();
    }

  private:
    std::vector<TQdTreeNode*> FItems;
    int32_t FGapAt = 0;
    int32_t FGapLength = 0;
  };

  int32_t FUpdateCount = 0;
  TMajorList FMajorList;
  std::unique_ptr<TQdTreeNode> FRoot;
  TQdTreeListenerManager FListeners;
  bool FAutoExpand = true;
  TClass FItemClass;
  bool FShowNotFindValueError = true;
  bool FModified = false;
  int32_t FEditDepth = 0;
  std::exception_ptr FListenerError;
  // Mirroring: rows of a moved block still to be skipped after its first tnMove.
  int32_t FMirrorMoveRowsLeft = 0;

  // Takes rows First .. Last out of the major list, last row first, each announced
  // before it leaves; frees the nodes with FreeIt.
  void RemoveRows(int32_t First, int32_t Last, bool FreeIt);
  void ClearQuietly(); // for destructors: listener exceptions are dropped
  void MirrorAdd(TQdTree* Source, int32_t Index);
  void MirrorMove(int32_t Index, int32_t Step);
};

// ---- ID trees

class TQdIDTreeNode : public TQdTreeNode {
  ORVI_CLASS(TQdIDTreeNode)
public:
  using TQdTreeNode::TQdTreeNode;
  ~TQdIDTreeNode() override;

  int32_t GetID() const override { return FID; }
  // EQdTree when another node has Value; -1 takes the node's ID away.
  void SetID(int32_t Value) override;
  int32_t GetParentID() const;
  int32_t GetNextSiblingID() const;
  int32_t MinorIndexByID(int32_t ID) const;
  // Also takes the source's ID when the source is an ID node.
  void Assign(TPersistent* Source) override;

private:
  friend class TQdIDTree;
  int32_t FID = -1;
};

class TQdIDTree : public TQdTree {
  ORVI_CLASS(TQdIDTree)
public:
  TQdIDTree() : TQdIDTree(nullptr) {}
  explicit TQdIDTree(TClass ItemClass);
  ~TQdIDTree() override;

  TQdIDTreeNode* Add(int32_t ID, int32_t ParentID) { return Add(ID, ParentID, -1); }
  TQdIDTreeNode* Add(int32_t ID, int32_t ParentID, int32_t BeforeID);
  // Index: the node's position in the ID index, or where ID would be inserted.
  bool FindIDIndex(int32_t ID, int32_t& Index) const;
  TQdIDTreeNode* FindNodeByID(int32_t ID) const;
  bool GetAutoID() const { return FAutoID; }
  void SetAutoID(bool Value) { FAutoID = Value; }
  int32_t GetIDSeed() const { return FIDSeed; }
  void SetIDSeed(int32_t Value);
  int32_t IDCount() const { return static_cast<int32_t>(FIDList.size()); }

  void ItemNotify(TQdTreeNotify Notify, int32_t Index, int32_t Count, int32_t Step) override;
  // From another ID tree: AutoID, IDSeed and every node with its ID.
  void Assign(TPersistent* Source) override;
  void CheckConsistency() const override;

protected:
  // A detached node keeps its ID but leaves the index, so the ID is free again.
  void NodeRemoved(TQdTreeNode* Node) override;

private:
  friend class TQdIDTreeNode;
  void Unindex(TQdIDTreeNode* Node);
  std::vector<TQdIDTreeNode*> FIDList;
  bool FAutoID = true;
  int32_t FIDSeed = 0;
};

// A node whose named values are the published properties of its class.
class TQdPersistentTreeNode : public TQdTreeNode {
  ORVI_CLASS(TQdPersistentTreeNode)
public:
  using TQdTreeNode::TQdTreeNode;
  Variant GetValues(const std::string& Name) override;
  void SetValues(const std::string& Name, const Variant& Value) override;
};

// ---- multi-level headers

class TQdMultiHeaderTreeNode : public TQdIDTreeNode {
  ORVI_CLASS(TQdMultiHeaderTreeNode)
public:
  using TQdIDTreeNode::TQdIDTreeNode;
  int32_t FStartCol = 0;
  int32_t FLevel = 0;
  int32_t FColSpan = 0;
  int32_t FRowSpan = 0;
};

class TQdMultiHeaderTree : public TQdIDTree {
  ORVI_CLASS(TQdMultiHeaderTree)
public:
  TQdMultiHeaderTree() : TQdIDTree(TQdMultiHeaderTreeNode::StaticClass()) {}
  // Start column, level and spans of every node; the header's column and row counts.
  void CalcHeader();
  TQdMultiHeaderTreeNode* GetItem(int32_t Index) const;
  // The header node whose cell range covers (Col, Row), or nullptr.
  TQdMultiHeaderTreeNode* GetCellNode(int32_t Col, int32_t Row) const;
  int32_t FColCount = 0;
  int32_t FRowCount = 0;
};

// Holds one ID tree and frees it: SetTree hands a new tree over and frees the old one.
class TQdMultiHeader : public TObject {
  ORVI_CLASS(TQdMultiHeader)
public:
  TQdMultiHeader() : FTree(std::make_unique<TQdMultiHeaderTree>()) {}
  TQdIDTree* GetTree() const { return FTree.get(); }
  // nullptr gives the header a new empty tree.
  void SetTree(std::unique_ptr<TQdIDTree> Value);

private:
  std::unique_ptr<TQdIDTree> FTree;
};

} // namespace orvi
