// Counts, fixed counts and the structural edits of rows and columns: every container
// that holds something per row or per column follows each edit.
#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

// A positive Delta opens entries at Index and a negative one removes them. The saved sizes, when
// present, shift along so that they still belong to the same rows or columns.
void TQdCustomGrid::ModifySizes(TGridAxis Axis, int32_t Index, int32_t Delta) {
  SizeList(Axis).Modify(Index, Delta);
  std::unique_ptr<TSizes>& Saved = Axis == TGridAxis::Cols ? FSavedColWidths : FSavedRowHeights;
  if (Saved) Saved->Modify(Index, Delta);
}

namespace {
// Only entries at or after Index move, so a list ending before Index needs no room. With a highest
// entry of 90, a limit of 100 and a Count of 11, 101 exceeds the limit and it throws. The sum is
// 64-bit so that it cannot wrap.
void CheckRoom(const TQdSparseList* List, int32_t Index, int32_t Count) {
  if (List && List->GetHighBound() >= Index &&
      static_cast<int64_t>(List->GetHighBound()) + Count > List->MaxIndex())
    throw ERangeError(RtlConsts::SRangeError);
}
} // namespace

// Run before an insertion touches any container: a throw halfway through would leave cells and
// heights out of step.
void TQdCustomGrid::CheckAddressableRows(int32_t Row, int32_t Count) const {
  CheckRoom(FCells.get(), Row, Count);
  CheckRoom(FRowHeights.get(), Row, Count);
  CheckRoom(FSavedRowHeights.get(), Row, Count);
}

void TQdCustomGrid::CheckAddressableCols(int32_t Col, int32_t Count) const {
  CheckRoom(FColWidths.get(), Col, Count);
  CheckRoom(FSavedColWidths.get(), Col, Count);
  CheckRoom(FColumns.get(), Col, Count);
  // Each row has its own highest column, so each one is checked.
  FCells->ForEachRow([&](TVkGridRow* Row) { CheckRoom(Row, Col, Count); });
}

// --- counts ---

void TQdCustomGrid::SetColCount(int32_t Value) {
  if (Value == FColCount || Value < 0) return;
  EndEdit();
  int32_t Old = FColCount;
  // Shrinking deletes the contents beyond the new end; growing needs no entries, since the
  // containers are sparse.
  if (Value < Old) {
    FCells->DeleteCol(Value, Old - Value);
    FCellClassManager->DeleteCol(Value, Old - Value);
    FColumns->SetCount(Value);
  }
  // The new count is stored before the unions are cut and CountChanged and SelectionCorrect run,
  // because they work against it.
  FColCount = Value;
  FColWidths->SetCount(Value);
  FUnions->CutTo(FColCount, FRowCount);
  CountChanged(gaCol, Old);
  SelectionCorrect();
  DoColCountChange(Value);
  ModifyScrollBar();
  // Repaints from the first column that differs: both 5 to 8 and 8 to 5 start at column 5.
  InvalidateCol(std::min(Old, Value), -1);
}

void TQdCustomGrid::SetRowCount(int32_t Value) {
  if (Value == FRowCount || Value < 0) return;
  EndEdit();
  int32_t Old = FRowCount;
  if (Value < Old) {
    FCells->DeleteRow(Value, Old - Value);
    FCellClassManager->DeleteRow(Value, Old - Value);
  }
  FRowCount = Value;
  FRowHeights->SetCount(Value);
  if (Value < Old) {
    // Hidden rows beyond the new end no longer count.
    int32_t Hidden = 0;
    // Runs after SetCount has dropped the rows past the end. A slot equal to minus the default
    // height marks a hidden row, so with a default of 20 a slot of -20 counts. Growing adds no
    // hidden rows and skips this.
    FRowHeights->ForAll([&](int32_t, Pointer Slot) {
      Hidden += static_cast<int32_t>(reinterpret_cast<intptr_t>(Slot)) + GetDefaultRowHeight() == 0;
      return 0;
    });
    FHiddenRowCount = Hidden;
  }
  FUnions->CutTo(FColCount, FRowCount);
  CountChanged(gaRow, Old);
  SelectionCorrect();
  ModifyScrollBar();
  if (!IsUpdating()) InvalidateGrid();
}

void TQdCustomGrid::SetFixedColCount(int32_t Value) {
  if (Value < 0 || Value == FFixedColCount) return;
  EndEdit();
  // D is the number of header columns to add or remove. Going from 1 to 3 inserts two columns at
  // index 1; going from 3 to 1 deletes columns 1 and 2, so the total count changes too.
  int32_t Old = FFixedColCount, D = Value - Old;
  if (D > 0) {
    // The new header columns go in before the first data column.
    if (Old < FColCount) InsertCol(Old, D);
    else SetColCount(FColCount + D);
    FFixedColCount = Value;
    for (int32_t Col = Old; Col < Value; ++Col) SetColWidths(Col, FDefaultFixedColWidth);
  } else {
    DeleteCol(Value, -D);
    FFixedColCount = Value;
  }
  FixedCountChanged(gaCol, Old);
  SelectionCorrect();
  InvalidateGrid();
}

void TQdCustomGrid::SetFixedRowCount(int32_t Value) {
  if (Value < 0 || Value == FFixedRowCount) return;
  EndEdit();
  int32_t Old = FFixedRowCount, D = Value - Old;
  // Every per-row container moves with the cells (InnerInsertRow / InnerDeleteRow), so
  // heights, ranges and cell classes stay on their rows.
  BeginUpdate();
  if (D > 0) {
    // Works on the grid directly, so an attached model is not asked to insert header rows. Unlike
    // columns, a row may be inserted exactly at the end, hence the limit to FRowCount.
    InnerInsertRow(std::min(Old, FRowCount), D);
    FFixedRowCount = Value;
    for (int32_t Row = Old; Row < Value; ++Row) {
      SetRowHeights(Row, FDefaultFixedRowHeight);
      // GetRows supplies the row accessor, whose style is created on first use and then carries
      // the header colour.
      GetRows(Row)->GetStyle()->SetBgColor(clBtnFace);
    }
  } else {
    InnerDeleteRow(Value, -D);
    FFixedRowCount = Value;
  }
  FixedCountChanged(gaRow, Old);
  EndUpdate();
  SelectionCorrect();
}

// -1 means that no data row count was set, and the number is then taken from the total less the
// fixed rows.
int32_t TQdCustomGrid::GetDataRowCount() const {
  return FDataRowCount != -1 ? FDataRowCount : FRowCount - FFixedRowCount;
}

void TQdCustomGrid::SetDataRowCount(int32_t Value) {
  FDataRowCount = Value;
  if (Value == -1) return;
  // For 10 data rows, 1 fixed row and 2 extra rows the grid gets 13 rows. When data and extra rows
  // add up to 0, the grid gets 5 rows instead, while GetDataRowCount still returns the value set
  // here.
  int32_t Rows = Value + FFixedRowCount + FExtendDataRows;
  SetRowCount(Rows == FFixedRowCount ? 5 : Rows);
}

void TQdCustomGrid::SetExtendDataRows(int32_t Value) {
  FExtendDataRows = Value;
  // Recomputes the total from the stored data row count; without one, the new value waits for the
  // next SetDataRowCount.
  if (FDataRowCount != -1) SetDataRowCount(FDataRowCount);
}

// --- structural edits ---

void TQdCustomGrid::InsertRow(int32_t Row, int32_t Count) {
  // With a model attached the grid does not change itself here. The model gets the edit, and its
  // report to the listener leads to InnerInsertRow; doing both would insert the rows twice.
  if (FModel) FModel->InsertRow(Row, Count);
  else InnerInsertRow(Row, Count);
}

void TQdCustomGrid::InsertCol(int32_t Col, int32_t Count) {
  if (FModel) FModel->InsertCol(Col, Count);
  else InnerInsertCol(Col, Count);
}

void TQdCustomGrid::DeleteRow(int32_t Row, int32_t Count) {
  if (FModel) FModel->DeleteRow(Row, Count);
  else InnerDeleteRow(Row, Count);
  // A deletion can leave the selection on rows that no longer exist.
  SelectionCorrect();
}

void TQdCustomGrid::DeleteCol(int32_t Col, int32_t Count) {
  if (FModel) FModel->DeleteCol(Col, Count);
  else InnerDeleteCol(Col, Count);
  SelectionCorrect();
}

void TQdCustomGrid::InnerInsertRow(int32_t Row, int32_t Count) {
  // Row may equal FRowCount, which appends. A rejected call returns before InsertRowsVisible is
  // reset.
  if (Row < 0 || Row > FRowCount || Count < 1) return;
  CheckAddressableRows(Row, Count);
  FCells->InsertRow(Row, Count);
  ModifySizes(TGridAxis::Rows, Row, Count);
  FUnions->ModifyRow(Row, Count);
  FCellClassManager->InsertRow(Row, Count);
  FRowCount += Count;
  FRowHeights->SetCount(FRowCount);
  // InsertRowsVisible serves a single insertion: when false, the new rows get height 0 and are
  // counted as hidden, and the flag then returns to true for the next call.
  if (!InsertRowsVisible) {
    for (int32_t R = Row; R < Row + Count; ++R) FRowHeights->SetItems(R, 0);
    FHiddenRowCount += Count;
  }
  InsertRowsVisible = true;
  ModifyScrollBar();
  InvalidateRow(Row, -1);
}

void TQdCustomGrid::InnerInsertCol(int32_t Col, int32_t Count) {
  // Here the index must be an existing column; appending goes through SetColCount.
  if (Col < 0 || Col >= FColCount || Count < 1) return;
  CheckAddressableCols(Col, Count);
  FCells->InsertCol(Col, Count);
  ModifySizes(TGridAxis::Cols, Col, Count);
  FUnions->ModifyCol(Col, Count);
  FCellClassManager->InsertCol(Col, Count);
  FColumns->Insert(Col, Count);
  FColCount += Count;
  FColWidths->SetCount(FColCount);
  // Reported only after all the column containers and FColCount agree, so a handler sees a
  // consistent grid.
  DoColCountChange(FColCount);
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::InnerDeleteRow(int32_t Row, int32_t Count) {
  if (Row < 0 || Row >= FRowCount || Count < 1) return;
  // Cuts the range at the last row: deleting 5 rows at 8 in a grid of 10 removes 2.
  Count = std::min(Count, FRowCount - Row);
  // Hidden rows are counted off first, because after the deletion these indices would refer to the
  // rows that moved up.
  for (int32_t R = Row; R < Row + Count; ++R)
    if (GetRowHeights(R) == 0) --FHiddenRowCount;
  FCells->DeleteRow(Row, Count);
  ModifySizes(TGridAxis::Rows, Row, -Count);
  FUnions->ModifyRow(Row, -Count);
  FCellClassManager->DeleteRow(Row, Count);
  FRowCount -= Count;
  FRowHeights->SetCount(FRowCount);
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::InnerDeleteCol(int32_t Col, int32_t Count) {
  if (Col < 0 || Col >= FColCount || Count < 1) return;
  Count = std::min(Count, FColCount - Col);
  FCells->DeleteCol(Col, Count);
  ModifySizes(TGridAxis::Cols, Col, -Count);
  FUnions->ModifyCol(Col, -Count);
  FCellClassManager->DeleteCol(Col, Count);
  FColumns->Delete(Col, Count);
  FColCount -= Count;
  FColWidths->SetCount(FColCount);
  DoColCountChange(FColCount);
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::MoveRow(int32_t From, int32_t To) {
  if (From == To || From < 0 || To < 0 || From >= FRowCount || To >= FRowCount) return;
  FCells->MoveRow(From, To);
  // Heights, saved heights and cell classes move with the cells, or they would stay behind on
  // another row.
  FRowHeights->Move(From, To);
  if (FSavedRowHeights) FSavedRowHeights->Move(From, To);
  FCellClassManager->MoveRow(From, To);
  InvalidateRow(From);
  InvalidateRow(To);
}

void TQdCustomGrid::MoveCol(int32_t From, int32_t To) {
  if (From == To || From < 0 || To < 0 || From >= FColCount || To >= FColCount) return;
  FCells->MoveCol(From, To);
  FColWidths->Move(From, To);
  if (FSavedColWidths) FSavedColWidths->Move(From, To);
  FCellClassManager->MoveCol(From, To);
  FColumns->Move(From, To);
  InvalidateGrid();
}

void TQdCustomGrid::ExchangeRow(int32_t A, int32_t B) {
  if (A == B || A < 0 || B < 0 || A >= FRowCount || B >= FRowCount) return;
  FCells->ExchangeRow(A, B);
  FRowHeights->Exchange(A, B);
  if (FSavedRowHeights) FSavedRowHeights->Exchange(A, B);
  FCellClassManager->ExchangeRow(A, B);
  if (!IsUpdating()) InvalidateGrid();
}

// --- the outside model ---

void TQdCustomGrid::SetModel(IVkGridModel* Model) {
  if (Model == FModel) return;
  // The old model is left before the new one is stored, so the listener is never registered with
  // both. It is kept and reused when one model replaces another.
  if (FModel && FModelListener) FModel->RemoveListener(FModelListener.Get());
  FModel = Model;
  if (FModel) {
    if (!FModelListener) FModelListener = TInterfaceRef<TVkGridModelListener>(new TVkGridModelListener(this));
    FModel->AddListener(FModelListener.Get());
  } else if (FModelListener) {
    // Someone else may still hold a reference to the listener. Detach clears its grid pointer, so
    // a late notification returns at once instead of reaching this grid.
    FModelListener->Detach();
    FModelListener = nullptr;
  }
}

} // namespace orvi
