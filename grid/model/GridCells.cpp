// Cell access, clearing and cell life of the grid.
#include "grid/control/Vkgrid.h"
#include "grid/control/VkEditor.h"

namespace orvi {

// Makes cells on first access, clears ranges of them, passes their changes to the application's
// events and swaps cells whose class setting has changed. GetCells builds a missing cell from the
// class that FCellClassManager gives for its position, while Clear and ReplaceCellClass work on
// existing cells only. CellDestroying drops the grid's own pointers to a dying cell. Range
// clearing and class replacement run between BeginUpdate and EndUpdate, and DoCellValueChanged
// does nothing while the grid is updating.
TQdCell* TQdCustomGrid::GetCells(int32_t Col, int32_t Row) {
  TVkGridRow* List = FCells->EnsureRow(Row);
  if (TQdCell* Cell = List->GetCell(Col)) return Cell;
  if (Col < 0) throw ERangeError(RtlConsts::SRangeError);
  TClass Class = FCellClassManager->GetItem(Col, Row);
  TObject* Made = Class->Create();
  // A cell class makes cells: the class chain says so without asking the object (a
  // cast across libraries compares type names).
  TQdCell* Cell = Class->InheritsFrom(TQdCell::StaticClass()) ? static_cast<TQdCell*>(Made)
                                                              : As<TQdCell>(Made);
  Cell->Create(List, Col);
  try {
    List->PutObject(Col, Cell);
  } catch (...) {
    // The row did not take the cell, so the cell is detached first and its destructor finds no row
    // to work on.
    Cell->FRow = nullptr;
    delete Cell;
    throw;
  }
  Cell->ParentFontChanged();
  return Cell;
}

// Only null has an effect: it empties the position, and a row that does not exist is not created
// for it.
void TQdCustomGrid::SetCells(int32_t Col, int32_t Row, TQdCell* Cell) {
  if (Cell) return;
  if (TVkGridRow* List = FCells->GetRow(Row)) List->PutAt(Col, nullptr);
}

TQdGridRow* TQdCustomGrid::GetRows(int32_t Row) { return FCells->EnsureRow(Row)->GetRowObject(); }

TQdGridColumn* TQdCustomGrid::GetCols(int32_t Col) {
  if (TQdGridColumn* C = FColumns->GetColumn(Col)) return C;
  if (Col < 0) throw ERangeError(RtlConsts::SRangeError);
  TQdGridColumn* C = CreateColumn();
  C->FIndex = Col;
  // SetColVisible updates only column objects that exist, so a new one picks up the current state
  // here.
  C->FVisible = GetColVisible(Col);
  FColumns->PutObject(Col, C);
  return C;
}

TQdGridColumn* TQdCustomGrid::CreateColumn() { return new TQdGridColumn(this); }

// Fixed columns do not count. The check creates nothing: a missing row or cell simply counts as
// empty.
bool TQdCustomGrid::IsEmptyRow(int32_t Row) const {
  TVkGridRow* List = FCells->GetRow(Row);
  if (!List) return true;
  for (int32_t Col = FFixedColCount; Col <= List->GetHighBound(); ++Col)
    if (TQdCell* Cell = List->GetCell(Col); Cell && !Cell->IsEmpty()) return false;
  return true;
}

// --- clearing ---

void TQdCustomGrid::Clear(const TRect& Rect) {
  bool Allow = true;
  if (OnBeforeClear) OnBeforeClear(this, Rect, Allow);
  // A refusal ends the call before anything changes, and OnAfterClear is not raised either.
  if (!Allow) return;
  BeginUpdate();
  try {
    // Only cells that exist: a missing cell is empty already, and a huge range (a
    // select-all) must not create a cell for every position. Positions are taken first,
    // as clearing may free cells.
    std::vector<TPoint> Positions;
    for (TQdCell* Cell : FCells->CellsIn(Rect)) Positions.push_back(Cell->Coord());
    for (TPoint P : Positions) {
      TQdCell* Cell;
      // TQdCell::Clear goes through SetEditText, so a cell that CanEdit or CanModify refuses keeps
      // its value.
      if (SeekCell(P.X, P.Y, Cell)) Cell->Clear();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (OnAfterClear) OnAfterClear(this, Rect);
}

void TQdCustomGrid::Clear() {
  Clear(TRect(FFixedColCount, FFixedRowCount, FColCount, FRowCount));
  FCells->ForEachRow([](TVkGridRow* Row) { Row->FreeRowObject(); });
  FDataRowCount = -1;
}

void TQdCustomGrid::Reset() {
  FActiveCell = nullptr;
  FHoverCell = nullptr;
  // Ranges first: they refer to cells of the table.
  FUnions = std::make_unique<TUnions>(this);
  FCells = std::make_unique<TCells>(this);
  FCellClassManager = std::make_unique<TCellClassManager>(this);
  ClearImages();
  InvalidateGrid();
}

void TQdCustomGrid::ClearAll() {
  BeginUpdate();
  Reset();
  int32_t ColCount = FColCount, RowCount = FRowCount;
  FColWidths->Clear();
  FRowHeights->Clear();
  FColWidths->SetCount(ColCount);
  FRowHeights->SetCount(RowCount);
  // Zeroed before the fixed sizes are set, because SetRowHeights adjusts FHiddenRowCount from its
  // current value.
  FHiddenRowCount = 0;
  FHiddenColCount = 0;
  SetFixedSizes(TGridAxis::Cols);
  SetFixedSizes(TGridAxis::Rows);
  EndUpdate();
}

// --- cell life ---

void TQdCustomGrid::CellDestroying(TQdCell* Cell) {
  if (FActiveCell == Cell) FActiveCell = nullptr;
  if (FUnions) FUnions->CellDestroying(Cell);
  if (FHoverCell == Cell) FHoverCell = nullptr;
  if (FCaptureCell == Cell) FCaptureCell = nullptr;
  if (FEditorHost) FEditorHost->CellDestroying(Cell);
  // Only a cell with data raises the event, so TCarriedCell can move the data elsewhere by setting
  // it to null first.
  if (Cell->GetData()) DoCellFreeData(Cell->GetCol(), Cell->GetRow());
}

void TQdCustomGrid::DoCellFreeData(int32_t Col, int32_t Row) {
  if (OnCellFreeData) OnCellFreeData(this, Col, Row);
}

void TQdCustomGrid::DoCellValueChanged(TQdCell* Cell) {
  if (IsUpdating()) return;
  bool Fixed = Cell->GetCol() < FFixedColCount || Cell->GetRow() < FFixedRowCount;
  // A handler that changes another cell comes back here with the flag set: that cell is redrawn
  // but raises no further events. Fixed cells are redrawn only, too.
  if (!FNotifyingChange && !Fixed) {
    FNotifyingChange = true;
    try {
      if (OnCellTextChanged) OnCellTextChanged(this, Cell->GetCol(), Cell->GetRow());
      else if (OnCellValueChanged) OnCellValueChanged(this);
      if (FRecalcHook) FRecalcHook->CellValueChanged(Cell);
    } catch (...) {
      // Left set, the flag would silence the notifications of later changes.
      FNotifyingChange = false;
      throw;
    }
    FNotifyingChange = false;
  }
  Cell->Invalidate();
}

// Text is passed by reference: UpdateText stores whatever the handler leaves in it.
void TQdCustomGrid::SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) {
  if (OnSetCellText) OnSetCellText(this, TPoint{Col, Row}, Text, ByCode);
}

// Text arrives already formatted from the cell's value, and the handler may replace it.
void TQdCustomGrid::GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) {
  if (OnGetCellText) OnGetCellText(this, TPoint{Col, Row}, Text, ForDisplay);
}

namespace {
// What a cell carries over when its class is replaced.
struct TCarriedCell {
  TQdCellValueType Type = zvtNull;
  Variant Value;
  void* Data = nullptr;
  std::unique_ptr<TQdGridStyle> Style; // none: the default style
  std::unique_ptr<TFont> Font;         // none: the grid's font

  explicit TCarriedCell(TQdCell* Cell) : Type(Cell->GetValueType()), Value(Cell->GetValue()), Data(Cell->GetData()) {
    if (!Cell->PeekStyle()->GetIsDefault()) Style = std::make_unique<TQdGridStyle>(Cell->GetStyle());
    if (!Cell->GetParentFont()) {
      Font = std::make_unique<TFont>();
      Font->Assign(Cell->GetFont());
    }
    Cell->SetData(nullptr); // carried over, not freed with the old cell
  }

  // The value and type exactly as they were: no parsing of display text.
  void GiveTo(TQdCell* Cell) const {
    // A number such as 1234.567 under "#,##0.00" shows two decimals; moving the number itself
    // keeps the third. Its format comes back with Style below.
    if (Type == zvtNumber) Cell->SetAsFloat(Value.AsDouble());
    else if (Type == zvtString) Cell->SetAsString(Value.AsString());
    Cell->SetData(Data);
    if (Style) Cell->SetStyle(Style.get());
    if (Font) Cell->GetFont()->Assign(Font.get());
  }
};
} // namespace

void TQdCustomGrid::ReplaceCellClasses(const TRect& R) {
  BeginUpdate();
  try {
    // Both edges are inclusive: Left 1, Top 1, Right 2, Bottom 3 visits six positions.
    for (int32_t Row = R.Top; Row <= R.Bottom; ++Row)
      for (int32_t Col = R.Left; Col <= R.Right; ++Col) ReplaceCellClass(Col, Row);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TQdCustomGrid::ReplaceCellClass(int32_t Col, int32_t Row) {
  TQdCell* Old;
  // A missing cell needs no work, as GetCells will make it with the current class when it is first
  // asked for.
  if (!SeekCell(Col, Row, Old) || Old->ClassType() == FCellClassManager->GetItem(Col, Row)) return;
  // Noted before the deletion, because CellDestroying clears FActiveCell.
  bool WasActive = Old == FActiveCell;
  TUnion* Anchored = FUnions->SeekUnion(Old);
  TCarriedCell Carried(Old);
  delete Old;
  // GetCells returns any cell it finds in place, so the old one has to be gone before this call
  // makes one of the new class.
  TQdCell* New = GetCells(Col, Row);
  if (Anchored) Anchored->SetCell(New);
  Carried.GiveTo(New);
  if (WasActive) FActiveCell = New;
}

} // namespace orvi
