// The tree grid: showing a tree, following its notifications, and the grid's commands on
// node rows.
//
// Call flow: the tree changes (through its API, a key, a click or the grid's InsertRow /
// DeleteRow) -> TQdTree::ItemNotify -> OnTreeChanged -> one reaction per kind, on the
// rows only. Nothing here edits rows and nodes apart: the rows follow the tree.
//
// Invariants (after every notification but inside a tnMove run or a batch deletion):
//  1. GetRowNode(r) is the tree's node r - FixedRowCount for every node.
//  2. Row r is visible exactly when its node is.
//  3. RowCount = FixedRowCount + node count + ExpandRowCount after SetTree and after
//     every insertion and deletion of nodes.
// A tnMove run (one moved block) is held until the next notification and then reaches
// the rows as one rotation: its cost is the two blocks' rows. The tree always ends a
// run with tnVisible.
#include "grid/tree/Qdexgrid.h"

#include "grid/control/Selection.h"
#include "platform/controls/Messages.h"
#include "platform/rtl/PropertyTable.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCustomTreeGrid, TOrviDataGrid)
ORVI_IMPLEMENT_CLASS(TQdTreeGrid, TQdCustomTreeGrid)
ORVI_IMPLEMENT_CLASS(TOrviTreeGrid, TQdCustomTreeGrid)

const TEnumInfo& TreeGridOptionInfo() {
  static const TEnumInfo Info("TQdTreeGridOption",
                              {"gtoAllowInsert", "gtoAllowDelete", "gtoAllowUpMove",
                               "gtoAllowDownMove", "gtoAllowUpLevel", "gtoAllowDownLevel",
                               "gtoHideRootExpandBox"});
  return Info;
}

namespace {
inline constexpr TGridOptions TreeGridDefaultOptions{
    goRangeSelect,    goRowSizing,           goColSizing,   goFixedRowShowNo,
    goFixedColShowNo, goAlwaysShowSelection, goShowTreeLine};

const TPublished<TOrviTreeGrid> TreeGridProperties([](TPublished<TOrviTreeGrid>& P) {
  using T = TOrviTreeGrid;
  P.Integer("TreeColumn", &T::GetTreeColumn, &T::SetTreeColumn).Default(1);
  P.Integer("ExpandRowCount", &T::GetExpandRowCount, &T::SetExpandRowCount).Default(10);
  P.Set("TreeOptions", &T::GetTreeOptions, &T::SetTreeOptions, TreeGridOptionInfo())
      .Default(DefaultTreeGridOptions);
  P.Redeclare("Options").Default(TreeGridDefaultOptions);
});

const bool TreeGridRegistered = [] {
  RegisterClasses(
      {TQdTreeCell::StaticClass(), TQdTreeGrid::StaticClass(), TOrviTreeGrid::StaticClass()});
  return true;
}();
} // namespace

// --- construction and the tree shown ---

TQdCustomTreeGrid::TQdCustomTreeGrid(TComponent* AOwner) : TOrviDataGrid(AOwner) {
  FExpandRowCount = 10;
  FOwnTree = std::make_unique<TQdTree>();
  FTree = FOwnTree.get();
  FTree->Listeners().Add(this);
  FTreeColumn = GetFixedColCount();
  GetCellClassManager()->SetClassForCol(FTreeColumn, TreeCellClass());
  SetOptions(GetOptions() + TGridOptions{goShowTreeLine});
  FTreeOptions = DefaultTreeGridOptions;
  MirrorRowCount();
}

TQdCustomTreeGrid::~TQdCustomTreeGrid() {
  // The grid leaves the tree before an own tree is freed: its nodes go without rows.
  Detach();
}

TClass TQdCustomTreeGrid::TreeCellClass() const {
  return FTreeCellClass ? FTreeCellClass : TQdTreeCell::StaticClass();
}

void TQdCustomTreeGrid::Attach(TQdTree* Tree) {
  FTree = Tree;
  FTree->Listeners().Add(this);
}

void TQdCustomTreeGrid::Detach() {
  if (!FTree) return;
  FTree->Listeners().Remove(this);
  FOwnTree.reset();
  FTree = nullptr;
}

void TQdCustomTreeGrid::CheckRowRoom(int64_t Nodes, int32_t Extra) const {
  if (Nodes + GetFixedRowCount() + Extra > Store().MaxCount(gaRow))
    throw ERangeError(RtlConsts::SRangeError);
}

void TQdCustomTreeGrid::SetTree(TQdTree* Value) {
  if (!Value && FOwnTree) return;
  if (Value == FTree) return;
  CheckRowRoom(Value ? Value->GetCount() : 0, FExpandRowCount);
  FlushMoves();
  SetEditing(false);
  int32_t OldRows = std::min(FTree->GetCount(), GetRowCount() - GetFixedRowCount());
  Detach();
  // The old nodes' rows go with them: what was written there belonged to those nodes.
  BeginUpdate();
  try {
    if (OldRows > 0) InnerDeleteRow(GetFixedRowCount(), OldRows);
    if (!Value) {
      FOwnTree = std::make_unique<TQdTree>();
      Value = FOwnTree.get();
    }
    Attach(Value);
    MirrorRowCount();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TQdCustomTreeGrid::MirrorRowCount() {
  BeginUpdate();
  SetExtendDataRows(FExpandRowCount);
  SetDataRowCount(FTree->GetCount());
  int32_t Fixed = GetFixedRowCount();
  for (int32_t I = 0; I < FTree->GetCount(); ++I)
    SetRowVisible(Fixed + I, FTree->FindItem(I)->GetVisible());
  EndUpdate();
}

void TQdCustomTreeGrid::OnTreeDestroying(TQdTree* Sender) {
  if (Sender != FTree || FOwnTree) return;
  // A foreign tree is going: fall back to a new, empty own tree.
  SetTree(nullptr);
}

void TQdCustomTreeGrid::ModifyScrollBar() {
  if (!IsUpdating()) TOrviDataGrid::ModifyScrollBar();
}

TQdTreeNode* TQdCustomTreeGrid::GetRowNode(int32_t Row) const {
  return FTree ? FTree->FindItem(Row - GetFixedRowCount()) : nullptr;
}

// --- settings ---

void TQdCustomTreeGrid::SetShowTreeLine(bool Value) {
  SetOptions(Value ? GetOptions() + TGridOptions{goShowTreeLine}
                   : GetOptions() - TGridOptions{goShowTreeLine});
}

void TQdCustomTreeGrid::SetTreeColumn(int32_t Value) {
  if (Value == FTreeColumn) return;
  TCellClassManager* Classes = GetCellClassManager();
  Classes->SetClassForCol(FTreeColumn, Classes->GetDefaultCellClass());
  FTreeColumn = Value;
  Classes->SetClassForCol(FTreeColumn, TreeCellClass());
  InvalidateGrid();
}

void TQdCustomTreeGrid::SetExpandRowCount(int32_t Value) {
  CheckRowRoom(FTree->GetCount(), Value);
  FExpandRowCount = Value;
  SetExtendDataRows(Value);
  SetDataRowCount(FTree->GetCount());
}

// --- following the tree ---

void TQdCustomTreeGrid::OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index,
                                      int32_t Count, int32_t Step) {
  if (Sender != FTree) return;
  if (Notify != tnMove) FlushMoves();
  int32_t R = GetFixedRowCount() + Index;
  switch (Notify) {
  case tnAdd:
    return TreeAdded(Index, Count);
  case tnDelete:
    return TreeDeleted(Index);
  case tnVisible:
    return TreeVisible(Index, Count);
  case tnLevel:
    return InvalidateCol(FTreeColumn, 1);
  case tnExpand:
  case tnData:
    return InvalidateRow(R, Count);
  case tnMove:
    return QueueMove(Index, Count, Step);
  case tnSelect:
    return SelectRows(R, Count);
  case tnSync:
    return;
  }
}

void TQdCustomTreeGrid::SelectRows(int32_t Row, int32_t Count) {
  TSelection* Sel = GetSelection();
  Sel->Select({Sel->GetCurrent().X, Row}, {Sel->GetEndSel().X, Row + Count - 1});
}

void TQdCustomTreeGrid::TreeAdded(int32_t Index, int32_t Count) {
  int32_t R = GetFixedRowCount() + Index;
  TQdTreeNode* Node = FTree->FindItem(Index);
  SetInsertRowsVisible(!Node || Node->GetVisible());
  InnerInsertRow(R, Count);
  if (!IsUpdating()) SelectRows(R, Count);
  SetDataRowCount(FTree->GetCount());
  // The dotted line from a previous sibling with children down to the new node.
  if (TQdTreeNode* Prev = Node ? Node->GetPrevSibling() : nullptr; Prev && Prev->GetHasChildren())
    InvalidateBounds(TCellRange::FromInclusive(
        FTreeColumn, GetFixedRowCount() + Prev->GetMajorIndex(), FTreeColumn, R));
}

void TQdCustomTreeGrid::TreeDeleted(int32_t Index) {
  if (FBatchDelete) {
    if (FDeleteCount > 0 && Index != FDeleteAt - 1) FlushDeletes();
    FDeleteAt = Index;
    ++FDeleteCount;
    return;
  }
  InnerDeleteRow(GetFixedRowCount() + Index, 1);
  // The leaving node is still counted: the rows keep ExpandRowCount below the others.
  SetDataRowCount(FTree->GetCount() - 1);
  InvalidateCol(FTreeColumn, 1);
}

void TQdCustomTreeGrid::FlushDeletes() {
  if (FDeleteCount == 0) return;
  InnerDeleteRow(GetFixedRowCount() + FDeleteAt, FDeleteCount);
  FDeleteCount = 0;
}

void TQdCustomTreeGrid::TreeVisible(int32_t Index, int32_t Count) {
  int32_t Fixed = GetFixedRowCount();
  // A run repaints and resizes the scroll bar once, not row by row.
  bool Run = Count > 1;
  if (Run) BeginUpdate();
  for (int32_t I = Index; I < Index + Count; ++I)
    if (TQdTreeNode* Node = FTree->FindItem(I)) SetRowVisible(Fixed + I, Node->GetVisible());
  if (Run) EndUpdate();
  KeepCurrentShown();
}

void TQdCustomTreeGrid::KeepCurrentShown() {
  TQdTreeNode* Node = GetCurNode();
  if (!Node || Node->GetVisible()) return;
  while (Node && !Node->GetVisible()) Node = Node->GetParent();
  if (Node) SetCurRow(GetFixedRowCount() + Node->GetMajorIndex());
}

void TQdCustomTreeGrid::QueueMove(int32_t Index, int32_t Count, int32_t Step) {
  TMoveRun& Run = FMoveRun;
  // Up: rows Index, Index + 1, ... each by Count; down: Index again and again by Count.
  bool Continues = Run.Rows > 0 && Step == Run.Step && Count == Run.Count &&
                   Index == (Step < 0 ? Run.Index + Run.Rows : Run.Index);
  if (!Continues) {
    FlushMoves();
    Run = {Index, Count, Step, 0};
  }
  ++Run.Rows;
}

void TQdCustomTreeGrid::FlushMoves() {
  TMoveRun Run = FMoveRun;
  if (Run.Rows == 0) return;
  FMoveRun = {};
  int32_t R = GetFixedRowCount() + Run.Index;
  if (Run.Step < 0)
    RotateRows(R + Run.Count, R, R + Run.Rows);
  else
    RotateRows(R, R + Run.Rows, R + Run.Count + 1);
}

void TQdCustomTreeGrid::RotateRows(int32_t First, int32_t Middle, int32_t Last) {
  if (First >= Middle || Middle >= Last || First < 0 || Last > GetRowCount()) return;
  auto Reverse = [this](int32_t A, int32_t B) {
    for (--B; A < B; ++A, --B) ExchangeRow(A, B);
  };
  BeginUpdate();
  Reverse(First, Middle);
  Reverse(Middle, Last);
  Reverse(First, Last);
  EndUpdate(false);
  InvalidateRow(First, Last - First);
}

// --- opening and closing ---

bool TQdCustomTreeGrid::ExpandNode(TQdTreeNode* Node) {
  if (!Node || Node->GetExpanded()) return false;
  bool Allow = true;
  if (OnNodeExpanding) OnNodeExpanding(this, Node, Allow);
  return Allow && Node->Expand();
}

bool TQdCustomTreeGrid::CollapseNode(TQdTreeNode* Node) {
  if (!Node || !Node->GetExpanded()) return false;
  bool Allow = true;
  if (OnNodeCollapsing) OnNodeCollapsing(this, Node, Allow);
  return Allow && Node->Collapse();
}

bool TQdCustomTreeGrid::ToggleNode(TQdTreeNode* Node) {
  return Node && (Node->GetExpanded() ? CollapseNode(Node) : ExpandNode(Node));
}

void TQdCustomTreeGrid::FullExpand(TQdTreeNode* Node) {
  TQdTreeNode* Target = Node ? Node : FTree->GetRoot();
  bool Allow = true;
  if (OnNodeExpanding && Node) OnNodeExpanding(this, Node, Allow);
  if (!Allow) return;
  BeginUpdate();
  try {
    Target->FullExpand();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TQdCustomTreeGrid::FullCollapse(TQdTreeNode* Node) {
  TQdTreeNode* Target = Node ? Node : FTree->GetRoot();
  bool Allow = true;
  if (OnNodeCollapsing && Node) OnNodeCollapsing(this, Node, Allow);
  if (!Allow) return;
  BeginUpdate();
  try {
    Target->FullCollapse();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  KeepCurrentShown();
}

// --- the grid's commands on node rows ---

void TQdCustomTreeGrid::InsertRow(int32_t Row, int32_t Count) {
  int32_t I = Row - GetFixedRowCount();
  if (I < 0 || Count < 1) return; // header rows hold no nodes
  if (I > FTree->GetCount()) return InnerInsertRow(Row, Count);
  CheckRowRoom(int64_t{FTree->GetCount()} + Count, FExpandRowCount);
  TQdTreeNode* P = FTree->FindItem(I - 1);
  TQdTreeNode* Parent = P ? P->GetParent() : nullptr;
  int32_t At = P ? P->GetMinorIndex() + 1 : 0;
  for (int32_t K = 0; K < Count; ++K) FTree->AddNode(Parent, At + K);
}

void TQdCustomTreeGrid::DeleteRow(int32_t Row, int32_t Count) {
  int32_t I = Row - GetFixedRowCount();
  if (I < 0 || Count < 1) return;
  if (FTree->GetCount() <= I) return InnerDeleteRow(Row, Count);
  int32_t Last = std::min(I + Count - 1, FTree->GetCount() - 1);
  FBatchDelete = true;
  auto Finish = [this] {
    FlushDeletes();
    FBatchDelete = false;
    SetDataRowCount(FTree->GetCount());
    InvalidateCol(FTreeColumn, 1);
  };
  try {
    // From the last row up: a node's posterity goes before it, and lower rows keep their
    // indexes.
    for (int32_t M = Last; M >= I; --M)
      if (TQdTreeNode* Node = FTree->FindItem(M)) Node->Delete(true);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

void TQdCustomTreeGrid::SortRow(int32_t Col1, int32_t Col2, int32_t Row1, int32_t Row2,
                                bool Ascending) {
  TQdTreeNode* Current = GetCurNode();
  TPoint Cur = GetSelection()->GetCurrent();
  BeginUpdate();
  try {
    // Parents first in pre-order; a parent's block moves only while its own siblings are
    // sorted, which is before its children are.
    std::vector<TQdTreeNode*> Parents{FTree->GetRoot()};
    for (int32_t K = 0; K < FTree->GetCount(); ++K)
      if (FTree->FindItem(K)->GetCount() > 1) Parents.push_back(FTree->FindItem(K));
    for (TQdTreeNode* Parent : Parents) SortSiblings(Parent, Col1, Col2, Ascending);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (Current) GetSelection()->SetCurrent({Cur.X, GetFixedRowCount() + Current->GetMajorIndex()});
}

// Insertion sort by block moves: a node passes only siblings that sort strictly after
// it, so equal nodes keep their order.
void TQdCustomTreeGrid::SortSiblings(TQdTreeNode* Parent, int32_t Col1, int32_t Col2,
                                     bool Ascending) {
  int32_t Fixed = GetFixedRowCount();
  for (int32_t I = 1; I < Parent->GetCount(); ++I) {
    TQdTreeNode* Node = Parent->GetChild(I);
    for (TQdTreeNode* Prev = Node->GetPrevSibling(); Prev; Prev = Node->GetPrevSibling()) {
      int C =
          SortRowCompare(Fixed + Prev->GetMajorIndex(), Fixed + Node->GetMajorIndex(), Col1, Col2);
      if (Ascending ? C <= 0 : C >= 0) break;
      Node->UpMove();
    }
  }
}

// --- keys ---

void TQdCustomTreeGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (TreeKey(Key, Shift))
    Key = 0;
  else
    TOrviDataGrid::KeyDown(Key, Shift);
}

bool TQdCustomTreeGrid::TreeKey(uint16_t Key, TShiftState Shift) {
  if (!Shift.Contains(ssCtrl)) {
    TQdTreeNode* Node = GetCurNode();
    if (!Node || (Key != VK_MULTIPLY && Key != VK_SUBTRACT)) return false;
    if (Key == VK_MULTIPLY)
      FullExpand(Node);
    else
      FullCollapse(Node);
    FSwallowChar = true;
    return true;
  }
  // Without AllowEdit no Ctrl key does anything, the grid's own included.
  return !GetAllowEdit() || TreeCommandKey(Key);
}

void TQdCustomTreeGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN) FSwallowChar = false;
  if (Message.Msg == WM_CHAR && FSwallowChar) {
    FSwallowChar = false;
    return;
  }
  if (Message.Msg == WM_COPY && Message.Shift.Contains(ssCtrl) &&
      !Message.Shift.Contains(ssShift) && TreeKey(VK_INSERT, Message.Shift))
    return;
  TOrviDataGrid::WndProc(Message);
}

// True when the key is one of the tree's commands (done or not).
bool TQdCustomTreeGrid::TreeCommandKey(uint16_t Key) {
  auto Allowed = [this](TQdTreeGridOption O) { return FTreeOptions.Contains(O); };
  TQdTreeNode* Node = GetCurNode();
  switch (Key) {
  case VK_LEFT:
    if (Node && Allowed(gtoAllowUpLevel)) Node->UpLevel();
    return true;
  case VK_UP:
    if (Node && Allowed(gtoAllowUpMove)) Node->UpMove();
    return true;
  case VK_RIGHT:
    if (Node && Allowed(gtoAllowDownLevel)) Node->DownLevel();
    return true;
  case VK_DOWN:
    if (Node && Allowed(gtoAllowDownMove)) Node->DownMove();
    return true;
  case VK_INSERT:
    if (!Allowed(gtoAllowInsert)) return false;
    if (GetCurRow() == GetFixedRowCount() && FTree->GetCount() == 0)
      InsertRow(GetCurRow(), 1);
    else
      InsertRow(GetCurRow() + 1, 1);
    return true;
  case VK_DELETE:
    if (!Allowed(gtoAllowDelete)) return false;
    DeleteRow(GetCurRow(), 1);
    return true;
  default:
    return false;
  }
}

TOrviTreeGrid::TOrviTreeGrid(TComponent* AOwner) : TQdCustomTreeGrid(AOwner) {
  SetOptions(TreeGridDefaultOptions);
}

} // namespace orvi
