// The tree grid: a data grid whose data rows are the nodes of a TQdTree. Node i of the
// tree's major list is shown in row FixedRowCount + i; collapsed nodes keep their rows
// as hidden rows, so that row numbers always equal major indexes plus the fixed rows.
// The tree column draws indents, dotted lines and expand boxes; the grid follows the
// tree through its listener mechanism.
#pragma once

#include "common/Qdtrees.h"
#include "grid/cells/Vkcells.h"
#include "grid/data/Qddatagrid.h"
#include "platform/rtl/Sets.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orvi {

class TQdCustomTreeGrid;

enum TQdTreeGridOption : uint8_t {
  gtoAllowInsert,
  gtoAllowDelete,
  gtoAllowUpMove,
  gtoAllowDownMove,
  gtoAllowUpLevel,
  gtoAllowDownLevel,
  gtoHideRootExpandBox,
};
using TQdTreeGridOptions = TSet<TQdTreeGridOption>;
inline constexpr TQdTreeGridOptions DefaultTreeGridOptions{gtoAllowInsert,  gtoAllowDelete,
                                                           gtoAllowUpMove,  gtoAllowDownMove,
                                                           gtoAllowUpLevel, gtoAllowDownLevel};
const TEnumInfo& TreeGridOptionInfo();

// The tree column's layout: one indentation step, the box, where it sits in its step.
namespace QdTreeLayout {
inline constexpr int32_t Indent = 20;
inline constexpr int32_t BoxCentre = 10;
} // namespace QdTreeLayout

// Sets every second pixel of a vertical (X1 = X2) or left-to-right horizontal line in
// clBtnShadow; any other line draws nothing.
void DrawDotLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

// The cell kind of the tree column.
class TQdTreeCell : public TVkProEditCell {
  ORVI_CLASS(TQdTreeCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  // A cell whose row holds a node stays: it draws the node.
  bool CanFree() const override;
  bool WantSpecialKey(uint16_t Key) const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

  // The overridable steps of drawing, in this order.
  virtual void DrawBox(TCanvas* Canvas, TPoint P, bool Expanded);
  virtual void DrawIcon(TCanvas* Canvas, TRect& Rect) {}
  virtual void DrawText(TCanvas* Canvas, TRect& Rect, const std::string& Text) {}
  virtual int32_t CalcTextIndent();

  TQdTreeNode* GetTreeNode() const;
  bool HasChildren() const;
  bool HideRootExpandBox() const;
  bool ShowTreeLine() const;
  // Whether the point (in the grid's client area) lies in the node's expand box.
  bool PtInBox(int32_t X, int32_t Y) const;

protected:
  TQdCustomTreeGrid* TreeGrid() const;
  // The node's level less one with gtoHideRootExpandBox (-1 for such a top-level node).
  int32_t DrawLevel(const TQdTreeNode* Node) const;
  // A node's own lines, its box and its ancestors' lines; returns the draw level.
  int32_t DrawTreeLines(TCanvas* Canvas, const TRect& Rect, TQdTreeNode* Node);
  // The box rectangle of the cell at View (left, top, right, bottom exclusive).
  TRect BoxRect(const TRect& View, int32_t Level) const;
};

using TQdTreeNodeQueryEvent = std::function<void(TObject* Sender, TQdTreeNode* Node, bool& Allow)>;

class TQdCustomTreeGrid : public TOrviDataGrid, public IQdTreeListener {
  ORVI_CLASS(TQdCustomTreeGrid)
public:
  explicit TQdCustomTreeGrid(TComponent* AOwner = nullptr);
  ~TQdCustomTreeGrid() override;

  // --- the tree ---
  TQdTree* GetTree() const { return FTree; }
  // Shows Value (not owned), or a new own tree for nullptr. The old tree's rows go; a
  // tree longer than the grid can hold raises ERangeError before anything changes.
  void SetTree(TQdTree* Value);
  bool OwnsTree() const { return FOwnTree != nullptr; }
  TQdTreeNode* GetRowNode(int32_t Row) const;
  TQdTreeNode* GetCurNode() const { return GetRowNode(GetCurRow()); }
  TQdTreeNode* GetRootNode() const { return FTree->GetRoot(); }

  // --- settings ---
  bool GetShowTreeLine() const { return GetOptions().Contains(goShowTreeLine); }
  void SetShowTreeLine(bool Value);
  int32_t GetTreeColumn() const { return FTreeColumn; }
  void SetTreeColumn(int32_t Value);
  TQdTreeGridOptions GetTreeOptions() const { return FTreeOptions; }
  void SetTreeOptions(TQdTreeGridOptions Value) { FTreeOptions = Value; }
  int32_t GetExpandRowCount() const { return FExpandRowCount; }
  void SetExpandRowCount(int32_t Value);

  // --- opening and closing nodes (asking OnNodeExpanding / OnNodeCollapsing first) ---
  // False when the handler refused or nothing changed.
  bool ExpandNode(TQdTreeNode* Node);
  bool CollapseNode(TQdTreeNode* Node);
  bool ToggleNode(TQdTreeNode* Node);
  // The node's whole branch (nullptr: the whole tree) in one pass and one repaint.
  void FullExpand(TQdTreeNode* Node = nullptr);
  void FullCollapse(TQdTreeNode* Node = nullptr);
  TQdTreeNodeQueryEvent OnNodeExpanding;
  TQdTreeNodeQueryEvent OnNodeCollapsing;

  // --- the grid's commands on node rows ---
  void InsertRow(int32_t Row, int32_t Count) override;
  void DeleteRow(int32_t Row, int32_t Count) override;
  int32_t GetDataRowCount() const override { return FTree->GetCount(); }
  // Sorts the siblings under every parent (stable), each node with its block.
  void SortRow(int32_t Col1, int32_t Col2, int32_t Row1, int32_t Row2, bool Ascending) override;
  using TQdCustomGrid::SortRow;

  // --- the tree's notifications ---
  void OnTreeChanged(TQdTree* Sender, TQdTreeNotify Notify, int32_t Index, int32_t Count,
                     int32_t Step) override;
  void OnTreeDestroying(TQdTree* Sender) override;
  // Waits for the outermost EndUpdate: a branch hides its rows one by one inside one.
  void ModifyScrollBar() override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Ctrl+Insert arrives as the copy command; the character of a key that opened or
  // closed a branch is dropped.
  void WndProc(TMessage& Message) override;
  // The class the tree column's cells get; the tree view sets its own.
  TClass FTreeCellClass = nullptr;
  TClass TreeCellClass() const;

private:
  TQdTree* FTree = nullptr;
  std::unique_ptr<TQdTree> FOwnTree;
  int32_t FTreeColumn = 0;
  TQdTreeGridOptions FTreeOptions = DefaultTreeGridOptions;
  int32_t FExpandRowCount = 10;
  // A tnMove run waiting to reach the rows as one block move.
  struct TMoveRun {
    int32_t Index = 0;
    int32_t Count = 0;
    int32_t Step = 0;
    int32_t Rows = 0;
  } FMoveRun;
  // While the grid deletes nodes itself: the run of deleted rows (Index, Count) not yet
  // taken out of the rows, which then go in one deletion.
  bool FBatchDelete = false;
  int32_t FDeleteAt = 0;
  int32_t FDeleteCount = 0;

  void Attach(TQdTree* Tree);
  void Detach();
  void MirrorRowCount();
  // ERangeError when Nodes rows and Extra rows below them would not fit.
  void CheckRowRoom(int64_t Nodes, int32_t Extra) const;
  void SelectRows(int32_t Row, int32_t Count);
  void TreeAdded(int32_t Index, int32_t Count);
  void TreeVisible(int32_t Index, int32_t Count);
  void QueueMove(int32_t Index, int32_t Count, int32_t Step);
  void FlushMoves();
  void TreeDeleted(int32_t Index);
  void FlushDeletes();
  // After rows were hidden: a current row that went hidden moves to its nearest shown
  // ancestor.
  void KeepCurrentShown();
  // Rows [First, Last) turn so that the row at Middle comes first: two blocks' rows of
  // exchanges.
  void RotateRows(int32_t First, int32_t Middle, int32_t Last);
  bool TreeCommandKey(uint16_t Key);
  // True when the tree took the key (done or refused).
  bool TreeKey(uint16_t Key, TShiftState Shift);
  bool FSwallowChar = false;
  void SortSiblings(TQdTreeNode* Parent, int32_t Col1, int32_t Col2, bool Ascending);
};

class TQdTreeGrid : public TQdCustomTreeGrid {
  ORVI_CLASS(TQdTreeGrid)
public:
  using TQdCustomTreeGrid::TQdCustomTreeGrid;
};

class TOrviTreeGrid : public TQdCustomTreeGrid {
  ORVI_CLASS(TOrviTreeGrid)
public:
  explicit TOrviTreeGrid(TComponent* AOwner = nullptr);
};

} // namespace orvi
