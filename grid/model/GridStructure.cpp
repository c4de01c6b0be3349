// Counts, fixed counts and the structural edits of rows and columns: every container
// that holds something per row or per column follows each edit, written once per axis.
#include "grid/model/Cell.h"
#include "grid/model/GridShapes.h"
#include "grid/model/GridStore.h"

#include <algorithm>

namespace orvi {

namespace {
constexpr TGridAxis Cols = TGridAxis::Cols, Rows = TGridAxis::Rows;

// Throws when inserting Count entries at Index would push the highest stored entry past MaxIndex.
// A missing list, or one with nothing stored at or after Index, passes. With MaxIndex 65535 and
// the highest entry at 65530, inserting 5 fits and inserting 6 throws. The sum is 64-bit so that a
// huge Count cannot wrap round.
void CheckRoom(const TQdSparseList* List, int32_t Index, int32_t Count) {
  if (List && List->GetHighBound() >= Index &&
      static_cast<int64_t>(List->GetHighBound()) + Count > List->MaxIndex())
    throw ERangeError(RtlConsts::SRangeError);
}
} // namespace

// A positive Delta inserts and a negative one deletes. The saved sizes must shift with the current
// ones, or a hidden line would show again with another line's size. The counts are left to the
// caller.
void TGridStore::ModifySizes(TGridAxis Axis, int32_t Index, int32_t Delta) {
  Sizes(Axis).Modify(Index, Delta);
  if (TSizes* Saved = FSavedSizes[Slot(Axis)].get()) Saved->Modify(Index, Delta);
}

int32_t TGridStore::MaxCount(TGridAxis Axis) const { return Sizes(Axis).MaxIndex() + 1; }

// Takes 64 bits so that callers can add counts without overflow. Only the upper limit is tested;
// negative values are the callers' business.
void TGridStore::CheckCount(TGridAxis Axis, int64_t Value) const {
  if (Value > MaxCount(Axis)) throw ERangeError(RtlConsts::SRangeError);
}

void TGridStore::CheckWritable(int32_t Col, int32_t Row) const {
  if (Col < 0 || Row < 0 || Col >= Count(Cols) || Row >= Count(Rows))
    throw ERangeError(RtlConsts::SRangeError);
}

// Runs before the first container is touched, so a refused insertion leaves them all in step.
// Columns need a check per existing row, since each row keeps its own sparse list by column.
void TGridStore::CheckAddressable(TGridAxis Axis, int32_t At, int32_t Count) const {
  CheckCount(Axis, int64_t{this->Count(Axis)} + Count);
  CheckRoom(&Sizes(Axis), At, Count);
  CheckRoom(FSavedSizes[Slot(Axis)].get(), At, Count);
  if (Axis == Rows) {
    CheckRoom(FCells.get(), At, Count);
  } else {
    CheckRoom(FColumns.get(), At, Count);
    FCells->ForEachRow([&](TVkGridRow* Row) { CheckRoom(Row, At, Count); });
  }
}

// Only stored slots are visited, which is enough: an entry without a slot has the default size,
// and that is not 0. With a default of 19 a hidden row holds the offset -19, and -19 + 19 == 0
// counts it.
int32_t TGridStore::CountHidden(TGridAxis Axis) const {
  int32_t Hidden = 0, Default = Sizes(Axis).GetDefaultSize();
  Sizes(Axis).ForAll([&](int32_t, Pointer Slot) {
    Hidden += static_cast<int32_t>(reinterpret_cast<intptr_t>(Slot)) + Default == 0;
    return 0;
  });
  return Hidden;
}

// --- counts ---

void TGridStore::SetCount(TGridAxis Axis, int32_t Value) {
  int32_t Old = Count(Axis);
  // Negative values are dropped silently, which DataRowTotal relies on when its total falls below
  // 0.
  if (Value == Old || Value < 0) return;
  CheckCount(Axis, Value);
  // The edit in progress ends while the old cells and counts still stand; the range check comes
  // earlier so that a refused count does not disturb it.
  FHost->EndEdit();
  // Growing needs nothing here, because lines without content are not stored. Shrinking must
  // remove what lies beyond the new end, or it would reappear when the count grows again.
  if (Value < Old) {
    if (Axis == Rows) {
      FCells->DeleteRow(Value, Old - Value);
      FCellClassManager->DeleteRow(Value, Old - Value);
    } else {
      FCells->DeleteCol(Value, Old - Value);
      FCellClassManager->DeleteCol(Value, Old - Value);
      FColumns->SetCount(Value);
    }
  }
  // The count changes before the ranges and shapes are cut and the host is told, since they work
  // from the new value; the host gets the old one as an argument.
  FCount[Slot(Axis)] = Value;
  Sizes(Axis).SetCount(Value);
  // Hidden rows beyond the new end no longer count.
  if (Axis == Rows && Value < Old) FHiddenCount[Slot(Rows)] = CountHidden(Rows);
  FUnions->CutTo(Count(Cols), Count(Rows));
  if (FShapes) FShapes->CutTo(Count(Cols), Count(Rows));
  FHost->CountChanged(Axis, Old);
  FHost->SelectionCorrect();
  if (Axis == Cols) FHost->DoColCountChange(Value);
  FHost->ModifyScrollBar();
  // Columns before the smaller of the two counts are unchanged: both 5 to 8 and 8 to 5 repaint
  // from column 5.
  if (Axis == Cols)
    FHost->InvalidateCol(std::min(Old, Value), -1);
  else if (!FHost->IsUpdating())
    FHost->InvalidateGrid();
}

// Headers are added or removed as whole lines, so the number of data lines stays the same. Going
// from 1 to 3 fixed columns in a grid of 5 inserts 2 at column 1, giving 7; going back deletes
// columns 1 and 2.
void TGridStore::SetFixedCount(TGridAxis Axis, int32_t Value) {
  int32_t Old = FixedCount(Axis);
  if (Value < 0 || Value == Old) return;
  int32_t D = Value - Old;
  // The new headers are inserted: the count must have room for them.
  if (D > 0) CheckCount(Axis, int64_t{Count(Axis)} + D);
  FHost->EndEdit();
  if (Axis == Cols) {
    // The new header columns go in before the first data column.
    if (D > 0) {
      // InsertLines accepts a column position only before an existing column. When the headers
      // already take up all columns there is none, so the new ones are appended through SetCount.
      if (Old < Count(Cols))
        FHost->InsertCol(Old, D);
      else
        SetCount(Cols, Count(Cols) + D);
    } else {
      FHost->DeleteCol(Value, -D);
    }
    FFixedCount[Slot(Cols)] = Value;
    if (D > 0) SetSizes(Cols, Old, D, GetDefaultFixedSize(Cols));
    FHost->FixedCountChanged(Cols, Old);
    FHost->SelectionCorrect();
    FHost->InvalidateGrid();
    return;
  }
  // Every per-row container moves with the cells (InnerInsertRow / InnerDeleteRow), so
  // heights, ranges and cell classes stay on their rows.
  FHost->BeginUpdate();
  if (D > 0) {
    // A row may be inserted at the count but not beyond it, where InsertLines would do nothing;
    // hence the limit.
    FHost->InnerInsertRow(std::min(Old, Count(Rows)), D);
    FFixedCount[Slot(Rows)] = Value;
    MakeHeaderRows(Old, Value);
  } else {
    FHost->InnerDeleteRow(Value, -D);
    FFixedCount[Slot(Rows)] = Value;
  }
  FHost->FixedCountChanged(Rows, Old);
  FHost->EndUpdate();
  FHost->SelectionCorrect();
}

// To is exclusive. Asking for the row object and its style creates both, so each header row takes
// up storage even when it has no cells.
void TGridStore::MakeHeaderRows(int32_t From, int32_t To) {
  for (int32_t Row = From; Row < To; ++Row) {
    SetSize(Rows, Row, GetDefaultFixedSize(Rows));
    GetRows(Row)->GetStyle()->SetBgColor(clBtnFace);
  }
}

int32_t TGridStore::GetDataRowCount() const {
  // -1 means that no data row count was set and the answer follows the counts: 5 rows with 1
  // header give 4.
  return FDataRowCount != -1 ? FDataRowCount : Count(Rows) - FixedCount(Rows);
}

int32_t TGridStore::DataRowTotal(int32_t DataRows, int32_t Extend) const {
  if (DataRows == -1) return Count(Rows);
  // For example, 10 data rows, 1 header and an extension of 2 give 13. When data rows and
  // extension add up to 0, the result is 5 rows and not the bare headers.
  int64_t Total = int64_t{DataRows} + FixedCount(Rows) + Extend;
  CheckCount(Rows, Total);
  if (Total == FixedCount(Rows)) return 5;
  return static_cast<int32_t>(std::max<int64_t>(Total, -1)); // below 0: the count stays
}

void TGridStore::SetDataRowCount(int32_t Value) {
  // Computed first because it may throw, in which case FDataRowCount keeps its old value.
  // SetExtendDataRows follows the same order.
  int32_t Total = DataRowTotal(Value, FExtendDataRows);
  FDataRowCount = Value;
  if (Value != -1) SetCount(Rows, Total);
}

void TGridStore::SetExtendDataRows(int32_t Value) {
  int32_t Total = DataRowTotal(FDataRowCount, Value);
  FExtendDataRows = Value;
  if (FDataRowCount != -1) SetCount(Rows, Total);
}

// --- structural edits ---

void TGridStore::InsertLines(TGridAxis Axis, int32_t At, int32_t Count) {
  // Rows may be appended at the end; columns go in before an existing one.
  int32_t Last = Axis == Rows ? this->Count(Rows) : this->Count(Cols) - 1;
  // A call that is ignored here also leaves InsertRowsVisible as it is, so the flag waits for an
  // insertion that takes place.
  if (At < 0 || At > Last || Count < 1) return;
  CheckAddressable(Axis, At, Count);
  if (Axis == Rows)
    FCells->InsertRow(At, Count);
  else
    FCells->InsertCol(At, Count);
  ModifySizes(Axis, At, Count);
  if (FShapes) FShapes->Modify(Axis == Cols, At, Count);
  if (Axis == Rows) {
    FUnions->ModifyRow(At, Count);
    FCellClassManager->InsertRow(At, Count);
  } else {
    FUnions->ModifyCol(At, Count);
    FCellClassManager->InsertCol(At, Count);
    // Only columns need this step: row objects belong to the rows of the cell table and have
    // already moved with them.
    FColumns->Insert(At, Count);
  }
  FCount[Slot(Axis)] += Count;
  Sizes(Axis).SetCount(this->Count(Axis));
  if (Axis == Rows) {
    if (!InsertRowsVisible) {
      // Written straight to the size list, past SetSize, so the hidden count must be raised by
      // hand: 3 rows inserted at 2 set rows 2, 3 and 4 to 0 and add 3.
      for (int32_t R = At; R < At + Count; ++R) FRowHeights->SetItems(R, 0);
      FHiddenCount[Slot(Rows)] += Count;
    }
    InsertRowsVisible = true;
  } else {
    FHost->DoColCountChange(this->Count(Cols));
  }
  FHost->ModifyScrollBar();
  if (Axis == Rows)
    FHost->InvalidateRow(At, -1);
  else
    FHost->InvalidateGrid();
}

void TGridStore::DeleteLines(TGridAxis Axis, int32_t At, int32_t Count) {
  if (At < 0 || At >= this->Count(Axis) || Count < 1) return;
  // Cut to what exists: deleting 10 rows at row 3 of 5 deletes 2. The subtraction cannot overflow,
  // as At + Count could.
  Count = std::min(Count, this->Count(Axis) - At);
  if (Axis == Rows) {
    // Must come before ModifySizes, which removes the very sizes that tell which of the deleted
    // rows were hidden.
    for (int32_t R = At; R < At + Count; ++R)
      if (GetSize(Rows, R) == 0) --FHiddenCount[Slot(Rows)];
    FCells->DeleteRow(At, Count);
  } else {
    FCells->DeleteCol(At, Count);
  }
  ModifySizes(Axis, At, -Count);
  if (FShapes) FShapes->Modify(Axis == Cols, At, -Count);
  if (Axis == Rows) {
    FUnions->ModifyRow(At, -Count);
    FCellClassManager->DeleteRow(At, Count);
  } else {
    FUnions->ModifyCol(At, -Count);
    FCellClassManager->DeleteCol(At, Count);
    FColumns->Delete(At, Count);
  }
  FCount[Slot(Axis)] -= Count;
  Sizes(Axis).SetCount(this->Count(Axis));
  if (Axis == Cols) FHost->DoColCountChange(this->Count(Cols));
  FHost->ModifyScrollBar();
  FHost->InvalidateGrid();
}

// Takes one line to a new index. Neither the count nor the hidden count changes, because the size,
// 0 included, travels with the line.
void TGridStore::MoveLine(TGridAxis Axis, int32_t From, int32_t To) {
  int32_t N = Count(Axis);
  if (From == To || From < 0 || To < 0 || From >= N || To >= N) return;
  if (Axis == Rows)
    FCells->MoveRow(From, To);
  else
    FCells->MoveCol(From, To);
  Sizes(Axis).Move(From, To);
  if (TSizes* Saved = FSavedSizes[Slot(Axis)].get()) Saved->Move(From, To);
  if (FShapes) FShapes->MoveLine(Axis == Cols, From, To);
  if (Axis == Rows) {
    FUnions->MoveRow(From, To);
    FCellClassManager->MoveRow(From, To);
    FHost->InvalidateRow(From);
    FHost->InvalidateRow(To);
  } else {
    FUnions->MoveCol(From, To);
    FCellClassManager->MoveCol(From, To);
    FColumns->Move(From, To);
    FHost->InvalidateGrid();
  }
}

void TGridStore::ExchangeRows(int32_t A, int32_t B) {
  int32_t N = Count(Rows);
  if (A == B || A < 0 || B < 0 || A >= N || B >= N) return;
  FCells->ExchangeRow(A, B);
  FRowHeights->Exchange(A, B);
  // A hidden row takes along the size it will show with again.
  if (TSizes* Saved = FSavedSizes[Slot(Rows)].get()) Saved->Exchange(A, B);
  FUnions->ExchangeRow(A, B);
  FCellClassManager->ExchangeRow(A, B);
  if (!FHost->IsUpdating()) FHost->InvalidateGrid();
}

// --- the outside model ---

void TGridStore::SetModel(IVkGridModel* Model) {
  if (Model == FModel) return;
  // The model is not owned but is called here, so it must stay alive until another model or
  // nullptr is set, or the store is destroyed.
  if (FModel && FModelListener) FModel->RemoveListener(FModelListener.Get());
  FModel = Model;
  if (FModel) {
    // One listener serves successive models; it is created for the first and dropped only when the
    // model becomes nullptr.
    if (!FModelListener)
      FModelListener = TInterfaceRef<TVkGridModelListener>(new TVkGridModelListener(this));
    FModel->AddListener(FModelListener.Get());
  } else if (FModelListener) {
    // The listener is reference counted and may outlive this reference, so its pointer to the
    // store is cleared before the reference is released.
    FModelListener->Detach();
    FModelListener = nullptr;
  }
}

} // namespace orvi
