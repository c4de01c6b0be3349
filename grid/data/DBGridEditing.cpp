// The database grid at work: edited cells written to the data set, moves of the current
// cell moving the data set, appended rows, deleted rows, and the data set's own events
// that the grid takes over (chaining to the handlers it replaced).
//
// Call flow of an edit: DoCellValueChanged -> SaveEditedCell (Edit, SaveCell, Post) ->
// the row's computed columns. A refused post leaves the record in edit state on its
// record with the cell as typed (FPendingRow/FPendingCols); the row cannot be left until
// the record posts (CurrentChanging) or Escape cancels it and reloads the row.
// Invariant: whenever the grid moves the data set itself, Loading is set, so the data
// set's notifications do not act on the grid meanwhile.
#include "grid/data/Qddbgrids.h"

#include "grid/control/Selection.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/controls/Messages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

namespace {
enum TSavedEvent : uint8_t {
  seAfterCancel,
  seAfterClose,
  seAfterEdit,
  seAfterInsert,
  seAfterOpen,
  seAfterPost,
  seAfterScroll,
  seBeforeDelete,
  seMasterAfterScroll,
};

struct TUpdating {
  TQdCustomGrid* Grid;
  explicit TUpdating(TQdCustomGrid* G) : Grid(G) { Grid->BeginUpdate(); }
  ~TUpdating() { Grid->EndUpdate(); }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;
};
} // namespace

// --- cells edited ---

void TQdCustomDBGrid::DoCellValueChanged(TQdCell* Cell) {
  TQdBaseDBGrid::DoCellValueChanged(Cell);
  if (IsUpdating()) return;
  int32_t Row = Cell->GetRow(), Col = Cell->GetCol();
  // The computed columns follow the cell as shown, also when the data set refuses it.
  TOnScopeExit Recalc([&] {
    if (Row >= GetFixedRowCount() && Col >= GetFixedColCount() && FExprsGraph->Count() > 0)
      Recalculate(Row);
  });
  auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(Col));
  if (FActive && !FLoading && Row >= GetFixedRowCount() && DataSetActive() && Column &&
      Column->Field)
    SaveEditedCell(Cell, Column);
}

void TQdCustomDBGrid::SaveEditedCell(TQdCell* Cell, TQdDBGridColumn* Column) {
  int32_t Row = Cell->GetRow();
  if (FDataSet->State() == dsInsert) {
    SaveCell(Cell, Column);
    return;
  }
  std::string RowBookmark = GetBookmarks(Row);
  if (RowBookmark.empty()) {
    FDataSet->Insert();
    FInserting = false;
    SaveCell(Cell, Column);
    FAppending = false;
    return;
  }
  std::string Back = FDataSet->GetBookmark();
  if (Back != RowBookmark) {
    TRestore<bool> Loading(FLoading, true);
    FDataSet->SetBookmark(RowBookmark);
  } else {
    Back.clear();
  }
  if (FPendingRow != Row) FPendingCols.clear();
  FPendingRow = Row;
  if (std::find(FPendingCols.begin(), FPendingCols.end(), Cell->GetCol()) == FPendingCols.end())
    FPendingCols.push_back(Cell->GetCol());
  // A failure leaves the record in edit state with the cell as typed: it is no use to
  // move back (that would post again, or drop the edit).
  PostPending();
  SetBookmarks(Row, FDataSet->GetBookmark());
  if (!Back.empty() && FDataSet->BookmarkValid(Back)) {
    TRestore<bool> Loading(FLoading, true);
    FDataSet->SetBookmark(Back);
  }
}

// Writes the refused cells of the pending row again, then posts; on success nothing is
// pending any more.
void TQdCustomDBGrid::PostPending() {
  if (FPendingRow < 0) return;
  FDataSet->Edit();
  for (int32_t Col : FPendingCols)
    if (auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(Col)); Column && Column->Field)
      SaveCell(GetCells(Col, FPendingRow), Column);
  FDataSet->Post();
  FPendingRow = -1;
  FPendingCols.clear();
}

void TQdCustomDBGrid::CancelRecordEdit() {
  int32_t Row = GetSelection()->GetCurrent().Y;
  bool WasInserting = FDataSet->State() == dsInsert;
  FPendingRow = -1;
  FPendingCols.clear();
  {
    TRestore<bool> Loading(FLoading, true);
    FDataSet->Cancel();
  }
  if (WasInserting) {
    TUpdating Updating(this);
    for (int32_t C = GetFixedColCount(); C < GetColCount(); ++C)
      if (auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(C)); Column && Column->Field)
        GetCells(C, Row)->SetAsString({});
    if (FExprsGraph->Count() > 0) Recalculate(Row);
    return;
  }
  std::string Bookmark = GetBookmarks(Row);
  if (Bookmark.empty() || !FDataSet->BookmarkValid(Bookmark)) return;
  if (Bookmark != FDataSet->GetBookmark()) {
    TRestore<bool> Loading(FLoading, true);
    FDataSet->SetBookmark(Bookmark);
  }
  LoadRecord(Row);
}

void TQdCustomDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  bool CancelRecord = Key == VK_ESCAPE && !GetEditing() && FActive && DataSetActive() &&
                      (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert);
  // The grid's own Escape first: a cell that edits in place drops its text.
  TQdBaseDBGrid::KeyDown(Key, Shift);
  if (CancelRecord) CancelRecordEdit();
}

// --- moving the current cell ---

void TQdCustomDBGrid::DoMoveCurrent(TPoint& Cell, TGridDir Direction) {
  TQdBaseDBGrid::DoMoveCurrent(Cell, Direction);
  int32_t Current = GetSelection()->GetCurrent().Y;
  if (Current >= Cell.Y || !GetAllowEdit() || Current != GetRowCount() - 1 || !FActive ||
      !DataSetActive())
    return;
  int64_t Records = FDataSet->RecordCount();
  bool Editing = FDataSet->State() == dsEdit || FDataSet->State() == dsInsert;
  if (Records != Cell.Y - GetFixedRowCount() && !Editing) return;
  SetDataRowCount(static_cast<int32_t>(Records + (FDataSet->State() == dsInsert ? 2 : 1)));
  FAppending = true;
}

bool TQdCustomDBGrid::CurrentChanging(TPoint Cell) {
  if (!TQdBaseDBGrid::CurrentChanging(Cell)) return false;
  int32_t Current = GetSelection()->GetCurrent().Y;
  if (Cell.Y == Current || !FActive || !DataSetActive()) return true;
  // A failure below propagates: the move does not happen and the record stays as it is.
  if (FDataSet->State() == dsInsert) {
    FDataSet->Post();
    SetBookmarks(Current, FDataSet->GetBookmark());
    LoadRecord(Current);
  } else if (FDataSet->State() == dsEdit && FPendingRow >= 0) {
    PostPending();
  } else if (FAppending && Cell.Y < Current) {
    FAppending = false;
    SetDataRowCount(static_cast<int32_t>(FDataSet->RecordCount()));
  }
  return true;
}

void TQdCustomDBGrid::CurrentChanged(TPoint Cell) {
  TQdBaseDBGrid::CurrentChanged(Cell);
  if (!DataSetActive()) return;
  std::string Bookmark = GetBookmarks(Cell.Y);
  if (!Bookmark.empty() && Bookmark != FDataSet->GetBookmark() && FDataSet->BookmarkValid(Bookmark))
    FDataSet->SetBookmark(Bookmark);
}

// --- deleting rows ---

void TQdCustomDBGrid::InnerDeleteRow(int32_t Row, int32_t Count) {
  if (!FActive || FLoading || !DataSetActive()) {
    TQdBaseDBGrid::InnerDeleteRow(Row, Count);
    FRowIndexValid = false;
    return;
  }
  try {
    TRestore<bool> Loading(FLoading, true);
    for (int32_t R = Row + Count - 1; R >= Row; --R) {
      std::string Bookmark = GetBookmarks(R);
      if (Bookmark.empty() || !FDataSet->BookmarkValid(Bookmark)) continue;
      FDataSet->SetBookmark(Bookmark);
      FDataSet->Delete(); // the row leaves through BeforeDelete
    }
  } catch (...) {
    // The refused record's row already went in BeforeDelete: show the records as they are.
    ReloadAll();
    throw;
  }
}

// --- the data set's events ---

void TQdCustomDBGrid::SetDataSetEvents() {
  if (FEventsHooked || !FDataSet) return;
  FDetailMaster = nullptr;
  if (const TPropInfo* Info = GetPropInfo(FDataSet, "MasterSource"))
    if (auto* Source = dynamic_cast<TDataSource*>(Info->GetObject(*FDataSet)))
      FDetailMaster = Source->GetDataSet();
  TDataSet& D = *FDataSet;
  FSaved = {D.AfterCancel, D.AfterClose,   D.AfterEdit, D.AfterInsert, D.AfterOpen, D.AfterPost,
            D.AfterScroll, D.BeforeDelete, {}};
  D.AfterCancel = [this](TDataSet* S) { DataSetAfterCancel(S); };
  D.AfterClose = [this](TDataSet* S) { DataSetAfterClose(S); };
  D.AfterEdit = [this](TDataSet* S) { DataSetAfterEdit(S); };
  D.AfterInsert = [this](TDataSet* S) { DataSetAfterInsert(S); };
  D.AfterOpen = [this](TDataSet* S) { DataSetAfterOpen(S); };
  D.AfterPost = [this](TDataSet* S) { DataSetAfterPost(S); };
  D.AfterScroll = [this](TDataSet* S) { DataSetAfterScroll(S); };
  D.BeforeDelete = [this](TDataSet* S) { DataSetBeforeDelete(S); };
  if (FDetailMaster) {
    FSaved[seMasterAfterScroll] = FDetailMaster->AfterScroll;
    FDetailMaster->AfterScroll = [this](TDataSet* S) { MasterDataSetAfterScroll(S); };
    FDetailMaster->FreeNotification(this);
  }
  FEventsHooked = true;
}

void TQdCustomDBGrid::RestoreEvents() {
  if (!FEventsHooked) return;
  if (FDataSet) {
    TDataSet& D = *FDataSet;
    D.AfterCancel = std::move(FSaved[seAfterCancel]);
    D.AfterClose = std::move(FSaved[seAfterClose]);
    D.AfterEdit = std::move(FSaved[seAfterEdit]);
    D.AfterInsert = std::move(FSaved[seAfterInsert]);
    D.AfterOpen = std::move(FSaved[seAfterOpen]);
    D.AfterPost = std::move(FSaved[seAfterPost]);
    D.AfterScroll = std::move(FSaved[seAfterScroll]);
    D.BeforeDelete = std::move(FSaved[seBeforeDelete]);
  }
  if (FDetailMaster) {
    FDetailMaster->AfterScroll = std::move(FSaved[seMasterAfterScroll]);
    FDetailMaster->RemoveFreeNotification(this);
    FDetailMaster = nullptr;
  }
  FSaved = {};
  FEventsHooked = false;
}

void TQdCustomDBGrid::DataSetAfterCancel(TDataSet* DataSet) {
  if (FSaved[seAfterCancel]) FSaved[seAfterCancel](DataSet);
  FInserting = false;
}

void TQdCustomDBGrid::DataSetAfterClose(TDataSet* DataSet) {
  if (FSaved[seAfterClose]) FSaved[seAfterClose](DataSet);
  if (!FActive) return;
  FLoading = false;
  FAppending = FInserting = false;
  FPendingRow = -1;
  FPendingCols.clear();
  // The record rows go whole, then five empty ones stand in for them.
  SetRowCount(GetFixedRowCount());
  SetDataRowCount(5);
  FRowOfBookmark.clear();
}

void TQdCustomDBGrid::DataSetAfterEdit(TDataSet* DataSet) {
  if (FSaved[seAfterEdit]) FSaved[seAfterEdit](DataSet);
  FInserting = false;
}

void TQdCustomDBGrid::DataSetAfterInsert(TDataSet* DataSet) {
  if (FSaved[seAfterInsert]) FSaved[seAfterInsert](DataSet);
  FInserting = true;
}

void TQdCustomDBGrid::DataSetAfterOpen(TDataSet* DataSet) {
  if (FActive) ReloadAll();
  if (FSaved[seAfterOpen]) FSaved[seAfterOpen](DataSet);
}

void TQdCustomDBGrid::DataSetAfterPost(TDataSet* DataSet) {
  if (FSaved[seAfterPost]) FSaved[seAfterPost](DataSet);
  if (FInserting) {
    FInserting = false;
    int32_t Row = GetRowCount();
    SetRowCount(Row + 1);
    SetBookmarks(Row, DataSet->GetBookmark());
    LoadRecord(Row);
    return;
  }
  int32_t Row;
  if (FindRowByBookmark(DataSet->GetBookmark(), Row)) LoadRecord(Row);
}

void TQdCustomDBGrid::DataSetAfterScroll(TDataSet* DataSet) {
  if (FLoading) return;
  if (FSaved[seAfterScroll]) FSaved[seAfterScroll](DataSet);
  if (!FActive) return;
  bool FilterChanged = DataSet->GetFiltered() != FLastFiltered ||
                       (DataSet->GetFiltered() && DataSet->GetFilter() != FLastFilter);
  if (FilterChanged) {
    TUpdating Updating(this);
    ReloadAll();
  }
  std::string Bookmark = DataSet->GetBookmark();
  if (GetBookmarks(GetSelection()->GetCurrent().Y) != Bookmark) LocateRowByBookmark(Bookmark);
}

void TQdCustomDBGrid::DataSetBeforeDelete(TDataSet* DataSet) {
  if (FSaved[seBeforeDelete]) FSaved[seBeforeDelete](DataSet);
  if (!FActive) return;
  TUpdating Updating(this);
  int32_t Row;
  if (!FindRowByBookmark(DataSet->GetBookmark(), Row)) return;
  TRestore<bool> Loading(FLoading, true);
  if (FPendingRow == Row) {
    FPendingRow = -1;
    FPendingCols.clear();
  }
  DeleteRow(Row, 1);
  FRowIndexValid = false;
}

void TQdCustomDBGrid::MasterDataSetAfterScroll(TDataSet* DataSet) {
  if (FSaved[seMasterAfterScroll]) FSaved[seMasterAfterScroll](DataSet);
  if (FActive && !FLoading) ReloadAll();
}

} // namespace orvi
