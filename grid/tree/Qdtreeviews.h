// The tree view: a tree grid dressed as a list-style tree control. One visible column
// shows each node's caption after its indentation, lines and box, with an optional icon
// from an image list; the row under the mouse is underlined and a click opens the
// clicked node while closing its siblings; the current node is highlighted with a focus
// rectangle. No grid lines, selection frame or clipboard commands.
#pragma once

#include "grid/control/CellEditors.h"
#include "grid/tree/Qdexgrid.h"

#include <cstdint>
#include <functional>

namespace orvi {

class TImageList;

using TQdGetNodeIconEvent = std::function<void(TObject* Sender, TQdTreeNode* Node, int32_t& Index)>;

// The in-place editor: the cell editor, always with a plain border.
class TQdTreeViewEdit : public TQdCellMaskEdit {
  ORVI_CLASS(TQdTreeViewEdit)
public:
  using TQdCellMaskEdit::TQdCellMaskEdit;

protected:
  void CreateParams(TCreateParams& Params) override;
};

class TOrviTreeView;

class TQdTreeViewCell : public TQdTreeCell {
  ORVI_CLASS(TQdTreeViewCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  void CalcEditorRect(TRect& Rect) override;
  void DrawIcon(TCanvas* Canvas, TRect& Rect) override;
  void DrawText(TCanvas* Canvas, TRect& Rect, const std::string& Text) override;

protected:
  std::string InnerGetText(bool ForDisplay) const override;
  void InnerSetText(const std::string& S) override;

private:
  TOrviTreeView* View() const;
};

class TOrviTreeView : public TOrviTreeGrid {
  ORVI_CLASS(TOrviTreeView)
public:
  explicit TOrviTreeView(TComponent* AOwner = nullptr);
  ~TOrviTreeView() override;

  bool GetShowNodeIcon() const { return FShowNodeIcon; }
  void SetShowNodeIcon(bool Value);
  TImageList* GetImageList() const { return FImageList; }
  // Cleared when the list is destroyed; at design time also sets ShowNodeIcon.
  void SetImageList(TImageList* Value);
  bool GetHotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value) { FHotTrack = Value; }
  bool GetUseNodeCaption() const { return FUseNodeCaption; }
  void SetUseNodeCaption(bool Value);
  // The grid row under the mouse, -1 for none.
  int32_t GetHotRow() const { return FHotRow; }
  const TQdGetNodeIconEvent& GetOnGetNodeIcon() const { return OnGetNodeIcon; }
  void SetOnGetNodeIcon(TQdGetNodeIconEvent Value) { OnGetNodeIcon = std::move(Value); }
  TQdGetNodeIconEvent OnGetNodeIcon;

  // A tree view has nothing to copy or paste.
  void CopyToClipboard(const TRect& Range) override {}
  void CutToClipboard(const TRect& Range) override {}
  void PasteFromClipboard(const TRect& Range) override {}
  void EraseBkgnd(TCanvas* Canvas) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CellMouseEnter(TQdCell* Cell) override;
  void CellMouseLeave(TQdCell* Cell) override;
  void MouseLeave() override;
  // A left press, once the grid and the cell under it handled it: the editor closes and
  // a press off the box opens the node and closes its siblings.
  void WndProc(TMessage& Message) override;

private:
  friend class TQdTreeViewCell;
  bool FShowNodeIcon = false;
  TImageList* FImageList = nullptr;
  bool FHotTrack = true;
  int32_t FHotRow = -1;
  bool FUseNodeCaption = true;
  void NodeClicked(int32_t X, int32_t Y);
};

class TQdTreeView : public TOrviTreeView {
  ORVI_CLASS(TQdTreeView)
public:
  using TOrviTreeView::TOrviTreeView;
};

} // namespace orvi
