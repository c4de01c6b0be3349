// The grid's selection: the current cell, the selected range (grown to whole merged
// ranges), further ranges picked with Ctrl, the mouse gestures that change them (select,
// drag the frame to move or copy cells, drag the fill handle), auto-scrolling while the
// pointer is beyond the data area, the commands that act on the selected cells, and how
// the selection shows (tint, frame, fill handle).
#pragma once

#include "grid/control/GridOptions.h"
#include "grid/control/GridRange.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/controls/Messages.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvi {

class TQdCustomGrid;
class TTimer;
class TFont;

enum TSelectType : uint8_t { stNormal, stRow, stCol, stAll };
enum TSelectionHitTest : uint8_t { shtCell, shtFrame, shtAnchorBox };
enum TScrollDirect : uint8_t { sdNone, sdLeft, sdUp, sdRight, sdDown };
using TScrollDirects = TSet<TScrollDirect>;

// What the left button is selecting: cells, whole rows (row headers) or whole columns.
enum class TMouseSelectKind : uint8_t { Cells, Rows, Cols };

class TSelection : public TGridRange {
  ORVI_CLASS(TSelection)
public:
  explicit TSelection(TQdCustomGrid* Grid);
  ~TSelection() override;

  // --- state ---
  // The selected range, inclusive.
  TRect GetRange() const { return FRange.ToInclusive(); }
  TPoint GetCurrent() const { return FCurrent; }
  TPoint GetPrevCurrent() const { return FPrevCurrent; }
  TPoint GetEndSel() const { return FEnd; }
  // Moves the current cell (to the anchor of its merged range) and collapses the range
  // onto it. Cells outside the data cells are ignored.
  void SetCurrent(TPoint Cell);
  // Moves the end point; the range spans the current cell and the end point.
  virtual void SetEndSel(TPoint Cell);
  // Inclusive range. When the current cell is the range's bottom-right corner it stays
  // and the end point goes to the top-left corner; otherwise the other way round.
  void SetBounds(const TRect& Range);
  // Current cell and end point at once (the range between them).
  void Select(TPoint Current, TPoint End);
  // -1 stands for the current row (First) or the end row (Last).
  void SelectRow(int32_t First, int32_t Last);
  void SelectCol(int32_t First, int32_t Last);
  void SelectAll();
  TSelectType GetSelectType() const { return SelectTypeOf(FRange); }
  // Whether Range spans all data columns (stRow), all data rows (stCol) or both.
  TSelectType SelectTypeOf(const TCellRange& Range) const;
  // The keyboard's move: without Extend the current cell leaves the selected range
  // towards Direction (right at the last column wraps to the next row); with Extend the
  // end point moves, past every merged range the selection touches.
  void Move(TGridDir Direction, bool Extend);
  // Extends the selection to Cell in the way Kind selects.
  void EndSelect(TPoint Cell, TSelectType Kind);
  // When the current cell is being set already, a queued request waits for
  // EndSetCurrent; False means the caller must not set it now.
  bool BeginSetCurrent(TPoint Cell, bool Queue);
  void EndSetCurrent();

  // Further ranges (inclusive), tinted but not framed. A range inside a stored one is
  // not stored again; stored ranges strictly inside the new one give way to it.
  void AddRange(const TCellRange& Range);
  void AddRange(const TRect& Range) { AddRange(TCellRange::FromInclusive(Range)); }
  void ClearRanges();
  void InvalidateRanges();
  int32_t RangeCount() const { return static_cast<int32_t>(FRanges.size()); }
  // Half-open.
  TRect GetRanges(int32_t I) const { return FRanges.at(static_cast<size_t>(I))->GetBounds(); }
  // After rows or columns were removed: the range, current cell and end point come back
  // inside the grid.
  void CorrectRange();
  // The rows covered by ranges that span all data columns (any range in row-select
  // mode), sorted, each once.
  int32_t GetSelectedRowCount();
  int32_t GetSelectedRows(int32_t I);

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  // The grid has the focus: the frame is drawn inverted.
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  // Whether moving the current cell or the end point scrolls it into view.
  bool GetScrollInView() const { return FScrollInView; }
  void SetScrollInView(bool Value) { FScrollInView = Value; }
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  uint8_t GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t Value);
  bool GetTransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor GetTransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);
  bool GetHideBorder() const { return FHideBorder; }
  void SetHideBorder(bool Value);
  bool GetDisableDrag() const { return FDisableDrag; }
  void SetDisableDrag(bool Value) { FDisableDrag = Value; }

  // --- mouse (grid/control/SelectionMouse.cpp) ---
  TSelectionHitTest HitTest(int32_t X, int32_t Y) const;
  bool BeginDragFrame(int32_t X, int32_t Y) const { return HitTest(X, Y) == shtFrame; }
  // The frame and fill handle can be grabbed: shown, and dragging allowed.
  bool CanDragFrame() const;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  bool GetSelecting() const { return FSelecting; }
  void SetSelecting(bool Value);
  bool GetFramePressed() const { return FFramePressed; }
  bool GetFrameDragging() const { return FFrameDragging; }
  bool GetFilling() const { return FFilling; }
  // A gesture is in progress: selecting, frame pressed or dragged, or filling.
  bool GetMouseBusy() const { return FSelecting || FFramePressed || FFrameDragging || FFilling; }
  TMouseSelectKind GetMouseSelectKind() const { return FMouseSelectKind; }
  // The cells the dragged frame shows, half-open.
  TRect GetDragRect() const { return FDragRect.ToHalfOpen(); }
  // Ends every gesture: flags, auto-scroll, the drag frame and the mouse capture.
  void CancelMode();
  // An empty set stops auto-scrolling; otherwise it starts (first tick after 30 ms).
  void StartAutoScroll(TScrollDirects Directs);
  TScrollDirects GetScrollDirects() const { return FScrollDirects; }
  bool GetAutoScrolling() const;
  // The timer's interval now, 0 when not auto-scrolling.
  uint32_t GetAutoScrollInterval() const;
  // One auto-scroll step (the timer calls it).
  void AutoScrollTick();
  // The delay of the next step when the pointer is Distance pixels beyond the edge:
  // 500 ms at the edge, down to 10 ms at 49 pixels and beyond.
  static uint32_t AutoScrollInterval(int32_t Distance);

  // --- range commands (grid/control/SelectionCommands.cpp) ---
  void Merge();
  void Split();
  void HorzMerge();
  void VertMerge();
  // A merged range intersects the selection; setting merges or splits.
  bool GetMerged() const;
  void SetMerged(bool Value);
  // The grid's clipboard commands on the selected range.
  void Copy();
  void Cut();
  void Paste();
  void Clear();
  void DeleteRow();
  void SetFont(TFont* Font);
  void SetFontColor(TColor Value);
  void SetFontName(const std::string& Value);
  void SetFontSize(int32_t Value);
  void SetFontStyle(TFontStyles Value);
  void SetHorzAlign(TQdGridHorzAlign Value);
  void SetVertAlign(TQdGridVertAlign Value);
  void SetTextAlign(TGridTextAlign Value);
  void SetColor(TColor Value);
  // The current cell's.
  const TFont* GetFont() const;
  TColor GetFontColor() const;
  std::string GetFontName() const;
  int32_t GetFontSize() const;
  TFontStyles GetFontStyle() const;
  TQdGridHorzAlign GetHorzAlign() const;
  TQdGridVertAlign GetVertAlign() const;
  TColor GetColor() const;

  // --- drawing (a TRect Range is half-open) ---
  // The tint inside the range, and the frame with its fill handle around it.
  void DrawArea(TCanvas* Canvas, const TCellRange& Range);
  void DrawArea(TCanvas* Canvas, const TRect& Range) {
    DrawArea(Canvas, TCellRange::FromHalfOpen(Range));
  }
  void DrawFrame(TCanvas* Canvas, const TCellRange& Range);
  void DrawFrame(TCanvas* Canvas, const TRect& Range) {
    DrawFrame(Canvas, TCellRange::FromHalfOpen(Range));
  }
  // The frame: a band 3 pixels wide over the range's edge lines and the 5 x 5 fill
  // handle at the bottom-right corner, cut off where the range meets the headers or the
  // frozen line.
  TRegion CreateFrameRgn(const TCellRange& Range) const;
  TRegion CreateFrameRgn(const TRect& Range) const {
    return CreateFrameRgn(TCellRange::FromHalfOpen(Range));
  }
  // The pixels that show the selection: tint and frame.
  TRect ShownRect() const;
  void Invalidate() override;

  void Assign(TPersistent* Source) override;

protected:
  void AssignTo(TPersistent* Dest) override;

private:
  std::vector<std::unique_ptr<TGridRange>> FRanges;
  std::vector<TPoint> FCurrentQueue;
  int32_t FSetCurrentLevel = 0;
  TPoint FPrevCurrent{1, 1};
  TPoint FCurrent{1, 1};
  TPoint FEnd{1, 1};
  bool FSelecting = false;
  TMouseSelectKind FMouseSelectKind = TMouseSelectKind::Cells;
  bool FFrameDragging = false;
  bool FFramePressed = false;
  bool FFilling = false;
  TPoint FPressPoint;
  TPoint FDragCell;
  TCellRange FDragRect;
  TScrollDirects FScrollDirects;
  std::unique_ptr<TTimer> FScrollTimer;
  bool FVisible = true;
  bool FScrollInView = true;
  bool FActive = true;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 180;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clNone;
  bool FHideBorder = false;
  bool FDisableDrag = false;
  std::optional<std::vector<int32_t>> FSelectedRows;

  // The current cell without (UpdateEnd false) or with collapsing the range onto it;
  // false when nothing changed (ignored or vetoed).
  bool InnerSetCurrent(TPoint Cell, bool UpdateEnd);
  void SetEndPoint(TPoint Cell);
  // The steps of Move.
  TPoint EndPastMerged(TGridDir Dir) const;
  TPoint CellBeyondRange(TGridDir Dir) const;
  void PassHiddenLines(TPoint& P, TGridDir Dir) const;
  void SetRange(TCellRange Range);
  void InvalidateChange(const TCellRange& Old, const TCellRange& New);
  void InvalidateHeaders(const TCellRange& Old, const TCellRange& New);
  void InvalidateHeaderMarks(bool ColumnHeaders, const TCellRange& Old, const TCellRange& New);
  TRect ShownBounds(const TCellRange& Range) const;
  TRect HighlightRect(const TCellRange& Range) const;
  TRect CurrentCellRect() const;
  TQdCell* CurrentCell() const;
  // Mouse steps (SelectionMouse.cpp).
  bool MouseDownOnFrame(TMouseButton Button, int32_t X, int32_t Y);
  bool KeepsSelection(TPoint Cell) const;
  void MouseDownOnHeader(TMouseButton Button, TShiftState Shift, TPoint Cell);
  void SelectLinesFromHeader(TMouseButton Button, TShiftState Shift, TPoint Cell, bool RowHeader);
  TScrollDirects ScrollDirectsAt(int32_t X, int32_t Y) const;
  void PressedMove(TPoint Cell, int32_t X, int32_t Y);
  void DragMove(TPoint Cell);
  void FillMove(int32_t X, int32_t Y);
  void EndFrameDrag(TShiftState Shift);
  void EndFill();
  void ShowDragFrame();
  void HideDragFrame();
  void ScrollStep(TScrollDirect Direct, TPoint P);
};

} // namespace orvi
