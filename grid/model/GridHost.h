// What the grid's model asks of the control that shows it.
//
// The store (GridStore.h) changes counts, sizes, cells and ranges; whatever follows those
// changes on screen (repaints, scroll bars, the selection, the editor) and the events an
// application handles belong to the control. The store calls them here, in the order the
// control relies on, and knows nothing else of it. A store that no control shows answers
// through TDetachedGridHost: no view, no events.
#pragma once

#include "grid/model/CellRange.h"
#include "grid/model/GridStorage.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>

namespace orvi {

class TCanvas;
class TFont;
class TQdCell;
class TWinControl;
struct TMessage;
class TQdGridColumn;

// Told of every value change outside the fixed cells (a recalculation engine).
class IVkRecalcHook {
public:
  virtual void CellValueChanged(TQdCell* Cell) = 0;

protected:
  ~IVkRecalcHook() = default;
};

class TGridHost {
public:
  virtual ~TGridHost() = default;

  // --- the view follows ---
  // The in-place editor closes (saving) before the structure changes under it.
  virtual void EndEdit() = 0;
  // The fixed or total count of an axis changed from Old.
  virtual void FixedCountChanged(TGridAxis Axis, int32_t Old) = 0;
  virtual void CountChanged(TGridAxis Axis, int32_t Old) = 0;
  virtual void DoColCountChange(int32_t NewCount) = 0;
  // Rows or columns went: the selection comes back inside the grid.
  virtual void SelectionCorrect() = 0;
  // Both scroll bars, positions included.
  virtual void ModifyScrollBar() = 0;
  virtual void SizeChanged(TGridAxis Axis, int32_t Index, int32_t OldSize) = 0;
  // Repaint requests, skipped while updating; Count -1 reaches the client edge.
  virtual void InvalidateRow(int32_t Row, int32_t Count = 1) = 0;
  virtual void InvalidateCol(int32_t Col, int32_t Count = 1) = 0;
  virtual void InvalidateGrid() = 0;
  virtual void InvalidateCellUnlessUpdating(int32_t Col, int32_t Row) = 0;

  // --- batching and loading ---
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool IsUpdating() const = 0;
  // A stored form is being read into the grid: size events stay quiet.
  virtual bool IsLoadingGrid() const = 0;

  // --- overridable entry points: descendants of the control may take them over ---
  virtual void InsertCol(int32_t Col, int32_t Count) = 0;
  virtual void DeleteCol(int32_t Col, int32_t Count) = 0;
  virtual void DeleteRow(int32_t Row, int32_t Count) = 0;
  virtual void InnerInsertRow(int32_t Row, int32_t Count) = 0;
  virtual void InnerInsertCol(int32_t Col, int32_t Count) = 0;
  virtual void InnerDeleteRow(int32_t Row, int32_t Count) = 0;
  virtual void InnerDeleteCol(int32_t Col, int32_t Count) = 0;
  virtual void MoveRow(int32_t From, int32_t To) = 0;
  virtual void ExchangeRow(int32_t A, int32_t B) = 0;
  virtual TQdGridColumn* CreateColumn() = 0;
  // Cells, ranges, classes and images go, every size back to its default.
  virtual void ClearAll() = 0;

  // --- events of sizes and cells ---
  virtual void ColWidthChanged(int32_t Col, int32_t Width) = 0;
  virtual void RowHeightChanged(int32_t Row, int32_t Height) = 0;
  // A cell is being freed: the view drops every reference to it.
  virtual void CellDestroying(TQdCell* Cell) = 0;
  virtual void DoCellValueChanged(TQdCell* Cell) = 0;
  virtual void SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) = 0;
  virtual void GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) = 0;
  virtual void NeedAjustRowHeight(int32_t Row) = 0;
  virtual void DoCellGetColor(TPoint Coord, TColor& Color) = 0;
  virtual void CellCanEdit(TPoint Coord, bool& Allow) = 0;
  virtual void CellCanModify(TPoint Coord, bool& Allow) = 0;
  // OnCellTextChanging: may change Text or refuse it.
  virtual void CellTextChanging(TPoint Coord, std::string& Text, bool& Accept) = 0;

  // --- what cells read of the control ---
  // The font cells follow until they have their own.
  virtual TFont* GridFont() const = 0;
  virtual bool WrapsAllText() const = 0;
  // Cells keep their values (off: only the texts of header rows are kept).
  virtual bool CellsKeepData() const = 0;
  // Typed text stays text: no number or date recognition.
  virtual bool KeepsTypedText() const = 0;
  // Whether a cell's value goes into the native file.
  virtual bool IsStoredCell(int32_t Col, int32_t Row) = 0;
  // The key the native file stores with image Index.
  virtual std::string GetImageKey(int32_t Index) const = 0;

  // --- what cells ask while they draw and take input ---
  // A size in screen pixels at the resolution the cells are being drawn at: scaled while
  // a page is printed, else as it is.
  virtual int32_t ScreenToPaper(int32_t Size) const = 0;
  // OnCellGetFont may change the font a cell draws with; true when it is assigned.
  virtual bool GetCellFont(int32_t Col, int32_t Row, TFont* Font) = 0;
  // OnDrawCellText; true when the text should be drawn the usual way.
  virtual bool CustomDrawCellText(TCanvas* Canvas, const TRect& Rect, TPoint Coord, const std::string& Text) = 0;
  // True when the grid keeps a key message that the cell would otherwise get.
  virtual bool WantCellKey(TQdCell* Cell, TMessage& Message) = 0;
  // The pointer entered or left the cell at Coord.
  virtual void CellHovered(TPoint Coord, bool Entered) = 0;
  virtual void CellButtonClicked(TQdCell* Cell) = 0;
  // The control that edits the cell at (Col, Row): the application's choice, else the default editor.
  virtual TWinControl* CellEditorAt(int32_t Col, int32_t Row) = 0;
  // The pixel rectangle of a cell range in the client area.
  virtual TRect CellRangeView(const TCellRange& Range) const = 0;
  // The mouse goes to Cell while captured (nullptr: to nobody).
  virtual void CaptureMouseFor(TQdCell* Cell, bool Capture) = 0;
  virtual TQdCell* GetCaptureCell() const = 0;
};

} // namespace orvi
