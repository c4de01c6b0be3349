// The grid's side of its model: the entry points that an outside data model takes over,
// clearing with its events, and the store's questions answered from the grid's options,
// events and view state.
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

// --- structural edits: an outside model receives them and reports back ---

void TQdCustomGrid::InsertRow(int32_t Row, int32_t Count) {
  if (IVkGridModel* Model = GetModel()) Model->InsertRow(Row, Count);
  else InnerInsertRow(Row, Count);
}

void TQdCustomGrid::InsertCol(int32_t Col, int32_t Count) {
  if (IVkGridModel* Model = GetModel()) Model->InsertCol(Col, Count);
  else InnerInsertCol(Col, Count);
}

void TQdCustomGrid::DeleteRow(int32_t Row, int32_t Count) {
  if (IVkGridModel* Model = GetModel()) Model->DeleteRow(Row, Count);
  else InnerDeleteRow(Row, Count);
  // A deletion can leave the selection beyond the last row, so it is corrected whichever side did
  // the deleting. Insertions do not need this.
  SelectionCorrect();
}

void TQdCustomGrid::DeleteCol(int32_t Col, int32_t Count) {
  if (IVkGridModel* Model = GetModel()) Model->DeleteCol(Col, Count);
  else InnerDeleteCol(Col, Count);
  SelectionCorrect();
}

TQdGridColumn* TQdCustomGrid::CreateColumn() { return new TQdGridColumn(this); }

// --- clearing ---

void TQdCustomGrid::Clear(const TRect& Rect) {
  // Starts true so that clearing goes ahead without a handler. A refusal skips both the store and
  // OnAfterClear.
  bool Allow = true;
  if (OnBeforeClear) OnBeforeClear(this, Rect, Allow);
  if (!Allow) return;
  // Right and Bottom lie outside the cleared area: {1, 1, 4, 3} covers columns 1 to 3 and rows 1
  // to 2.
  FStore->ClearCells(TCellRange::FromHalfOpen(Rect));
  if (OnAfterClear) OnAfterClear(this, Rect);
}

void TQdCustomGrid::Clear() {
  // The headers keep their contents. With one fixed column and row in a grid of 5 columns and 10
  // rows, this clears columns 1 to 4 and rows 1 to 9.
  Clear(TRect(GetFixedColCount(), GetFixedRowCount(), GetColCount(), GetRowCount()));
  FStore->ClearRowObjects();
}

void TQdCustomGrid::Reset() {
  // Forgotten before the store is reset, so that no pointer to a cell the store drops is left
  // behind.
  FHoverCell = nullptr;
  FStore->Reset();
}

void TQdCustomGrid::ClearAll() {
  FHoverCell = nullptr;
  FStore->ClearAll();
}

// --- cell life and text events ---

void TQdCustomGrid::CellDestroying(TQdCell* Cell) {
  // The grid and its editor host keep plain pointers to cells, and each must be dropped here or it
  // would dangle. The cell must still be intact at this point, as its data and position are read
  // below.
  if (FHoverCell == Cell) FHoverCell = nullptr;
  if (FCaptureCell == Cell) FCaptureCell = nullptr;
  if (FEditorHost) FEditorHost->CellDestroying(Cell);
  // The event is raised only for a cell that holds data, and gives the application its chance to
  // release it.
  if (Cell->GetData()) DoCellFreeData(Cell->GetCol(), Cell->GetRow());
}

void TQdCustomGrid::DoCellFreeData(int32_t Col, int32_t Row) {
  if (OnCellFreeData) OnCellFreeData(this, Col, Row);
}

void TQdCustomGrid::DoCellValueChanged(TQdCell* Cell) {
  // During an update neither the events nor the repaint of the cell happen here.
  if (IsUpdating()) return;
  bool Fixed = Cell->GetCol() < GetFixedColCount() || Cell->GetRow() < GetFixedRowCount();
  // Changes made by a handler or by the recalculation hook come back into this method; the flag,
  // one for the whole grid, keeps them from raising events or calling the hook again. They are
  // still repainted, as are header cells, which raise no events at all.
  if (!FNotifyingChange && !Fixed) {
    // Puts the flag back on leaving the block, even when a handler throws.
    TRestore<bool> Notifying(FNotifyingChange, true);
    // The two events are alternatives: OnCellValueChanged is raised only when OnCellTextChanged
    // has no handler.
    if (OnCellTextChanged) OnCellTextChanged(this, Cell->GetCol(), Cell->GetRow());
    else if (OnCellValueChanged) OnCellValueChanged(this);
    if (FRecalcHook) FRecalcHook->CellValueChanged(Cell);
  }
  Cell->Invalidate();
}

void TQdCustomGrid::SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) {
  // The handler works on the caller's string and may replace it; without a handler the text stays
  // as it came in.
  if (OnSetCellText) OnSetCellText(this, TPoint{Col, Row}, Text, ByCode);
}

void TQdCustomGrid::GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) {
  if (OnGetCellText) OnGetCellText(this, TPoint{Col, Row}, Text, ForDisplay);
}

void TQdCustomGrid::CellCanEdit(TPoint Coord, bool& Allow) {
  // Without a handler Allow keeps the value the caller set, so the default is decided there.
  if (OnCellCanEdit) OnCellCanEdit(this, Coord, Allow);
}

void TQdCustomGrid::CellCanModify(TPoint Coord, bool& Allow) {
  if (OnCellCanModify) OnCellCanModify(this, Coord, Allow);
}

void TQdCustomGrid::CellTextChanging(TPoint Coord, std::string& Text, bool& Accept) {
  if (OnCellTextChanging) OnCellTextChanging(this, Coord, Text, Accept);
}

// --- size events ---

void TQdCustomGrid::ColWidthChanged(int32_t Col, int32_t Width) {
  if (OnColWidthChange) OnColWidthChange(this, Col, Width);
}

void TQdCustomGrid::RowHeightChanged(int32_t Row, int32_t Height) {
  if (OnRowHeightChange) OnRowHeightChange(this, Row, Height);
}

// --- what cells read of the grid's options ---

bool TQdCustomGrid::WrapsAllText() const { return GetOptionsEx().Contains(goWrapText); }
// The option is worded as a negative, so cells keep their data when it is absent.
bool TQdCustomGrid::CellsKeepData() const { return !GetOptions().Contains(goCellNotMaintainData); }
bool TQdCustomGrid::KeepsTypedText() const { return GetOptionsEx().Contains(goxStringGrid); }

// --- what cells ask while they take input ---

void TQdCustomGrid::CellHovered(TPoint Coord, bool Entered) {
  const TCellNotify& Event = Entered ? OnCellMouseEnter : OnCellMouseLeave;
  if (Event) Event(this, Coord.X, Coord.Y);
}

void TQdCustomGrid::CellButtonClicked(TQdCell* Cell) {
  if (OnCellButtonClick) OnCellButtonClick(Cell, Cell->GetCol(), Cell->GetRow());
}

TWinControl* TQdCustomGrid::CellEditorAt(int32_t Col, int32_t Row) {
  TWinControl* Control = GetCellEditor(Col, Row);
  // An editor given for this very cell wins; the grid's default serves the others.
  return Control ? Control : GetDefaultEditor();
}

TRect TQdCustomGrid::CellRangeView(const TCellRange& Range) const {
  TRect View;
  CalcView(Range, View);
  return View;
}

// A release counts only for the cell that holds the capture, so a late release by one cell cannot
// take it away from another.
void TQdCustomGrid::CaptureMouseFor(TQdCell* Cell, bool Capture) {
  if (Capture) {
    SetMouseCapture(true);
    SetCaptureCell(Cell);
  } else if (GetCaptureCell() == Cell) {
    SetCaptureCell(nullptr);
  }
}

} // namespace orvi
