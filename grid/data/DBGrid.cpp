// The database grid's construction, activation, column binding, loading and saving of
// cells, bookmarks, master-field cells and the expression graph's callbacks.
//
// Call flow: SetDataSet / SetActive -> Activate -> SetDataSetEvents, ReloadAll ->
// BindColumnFields, LoadAllRecord -> LoadCell per cell, the graph per row.
// Invariants: record k sits in row FixedRowCount + k with its bookmark on the row; the
// Loading flag, the grid's update count and the data set's DisableControls are brackets
// held by scope guards, so a data set that raises midway leaves none of them open.
#include "grid/data/Qddbgrids.h"

#include "grid/control/Selection.h"
#include "grid/expr/Qdexprsgraph.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

// Copies records into grid rows and cells back into fields, with each column's DataType, chosen
// when its field is bound, deciding the conversion both ways. Binding therefore has to come before
// loading, and it also fills the expression graph, which reads a row's cells and writes formula
// results back through two callbacks. Rows remember their record's bookmark, and FRowOfBookmark is
// a lookup over them that may lag behind and is checked on use. Apart from the columns, single
// cells can be tied to fields of a master data set, which reach the grid through FDataLink.
ORVI_IMPLEMENT_CLASS(TQdDBGridColumn, TQdDataGridColumn)
ORVI_IMPLEMENT_CLASS(TQdDBGridRow, TQdGridRow)
ORVI_IMPLEMENT_CLASS(TQdBaseDBGrid, TQdCustomDataGrid)
ORVI_IMPLEMENT_CLASS(TQdCustomDBGrid, TQdBaseDBGrid)
ORVI_IMPLEMENT_CLASS(TOrviDBGrid, TQdCustomDBGrid)

namespace {
const TPublished<TOrviDBGrid> DBGridProperties([](TPublished<TOrviDBGrid>& P) {
  using T = TOrviDBGrid;
  // The same 17 is set in the constructor of TOrviDBGrid. Change both together, so that the
  // declared default stays the height a new grid has.
  P.Redeclare("DefaultFixedRowHeight").Default(17);
  P.Integer("FooterRowCount", &T::GetFooterRowCount, &T::SetFooterRowCount).Default(0);
  P.Boolean("ShowHeaderMenu", &T::GetShowHeaderMenu, &T::SetShowHeaderMenu).Default(true);
  P.Object("DataSet", &T::GetDataSet, &T::SetDataSet);
  P.Boolean("Active", &T::GetActive, &T::SetActive).Default(true);
});

const bool DBGridRegistered = [] {
  RegisterClasses({TOrviDBGrid::StaticClass()});
  return true;
}();

// The data set's controls stay disabled for the length of a scope.
struct TControlsOff {
  TDataSet* DataSet;
  explicit TControlsOff(TDataSet* D) : DataSet(D) { DataSet->DisableControls(); }
  ~TControlsOff() noexcept(false) { DataSet->EnableControls(); }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;
};

// Updates of the grid suspended for a scope; Redraw as EndUpdate takes it.
struct TUpdating {
  TQdCustomGrid* Grid;
  bool Redraw;
  explicit TUpdating(TQdCustomGrid* G, bool R = true) : Grid(G), Redraw(R) { Grid->BeginUpdate(); }
  ~TUpdating() { Grid->EndUpdate(Redraw); }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;
};
} // namespace

// --- TQdBaseDBGrid ---

TQdBaseDBGrid::TQdBaseDBGrid(TComponent* AOwner)
    : TQdCustomDataGrid(AOwner), FExprsGraph(std::make_unique<TExprsGraph>()) {
  // Read, extended and written back, so that the options already set are kept.
  TGridOptionsEx Ex = GetOptionsEx();
  Ex.Include(goxStringGrid);
  SetOptionsEx(Ex);
}

TQdBaseDBGrid::~TQdBaseDBGrid() = default;

TQdGridColumn* TQdBaseDBGrid::CreateColumn() { return new TQdDBGridColumn(this); }

// --- TQdCustomDBGrid: life ---

TQdCustomDBGrid::TQdCustomDBGrid(TComponent* AOwner)
    : TQdBaseDBGrid(AOwner), FDataLink(std::make_unique<TQdDBSheetDataLink>(this)),
      FSheetFields(std::make_unique<TQdDBSheetFields>(this)),
      FMasterDataSource(std::make_unique<TDataSource>()) {
  // The bookmark methods cast rows to TQdDBGridRow without a check, so the store has to be told
  // this class before it makes any row.
  Store().SetRowObjectClass(TQdDBGridRow::StaticClass());
  // The link stays on this one source for the grid's life. SetMasterDataSet only changes the data
  // set behind the source.
  FDataLink->SetDataSource(FMasterDataSource.get());
  // In both callbacks AID is the column index, as given to the graph when the columns were bound,
  // and AFlag is the row passed to Calculate.
  FExprsGraph->OnGetValue = [this](int32_t AID, double& Value, int32_t AFlag, int32_t ARootID) {
    ExprsGraphGetValue(AID, Value, AFlag, ARootID);
  };
  FExprsGraph->OnNodeChange = [this](int32_t AID, int32_t AFlag, double AValue) {
    ExpresValueChange(AID, AFlag, AValue);
  };
}

TQdCustomDBGrid::~TQdCustomDBGrid() {
  if (FDataSet) {
    RestoreEvents();
    FDataSet->RemoveFreeNotification(this);
  }
  // Takes the link off its source while both still exist, since the members are destroyed only
  // after this body.
  FDataLink->SetDataSource(nullptr);
}

// Says nothing about FActive: it holds while the form is being read, and in the designer unless
// FDesignActive is set. Setters then only store their value.
bool TQdCustomDBGrid::Inactive() const { return IsLoading() || (IsDesigning() && !FDesignActive); }

bool TQdCustomDBGrid::DataSetActive() const { return FDataSet && FDataSet->GetActive(); }

void TQdCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TQdBaseDBGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataSet) {
    RestoreEvents();
    FDataSet = nullptr;
  }
  if (AComponent == FDetailMaster) FDetailMaster = nullptr;
}

void TQdCustomDBGrid::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  if (Inactive()) {
    FDataSet = Value;
  } else {
    bool WasActive = FActive;
    // Runs while FDataSet is still the old data set, whose events it restores. As it clears
    // FActive, the earlier state is kept in WasActive.
    Deactivate();
    FDataSet = Value;
    if (WasActive) Activate(true);
  }
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TQdCustomDBGrid::SetActive(bool Value) {
  if (Value == FActive) return;
  if (Value)
    Activate(true);
  else
    Deactivate();
}

void TQdCustomDBGrid::Activate(bool Reload) {
  // Set before the test, so that a grid made active while loading is picked up by Loaded. The
  // events are hooked before the reload, which requires them.
  FActive = true;
  if (Inactive()) return;
  SetDataSetEvents();
  if (Reload) ReloadAll();
}

void TQdCustomDBGrid::Deactivate() {
  FActive = false;
  if (Inactive()) return;
  RestoreEvents();
  {
    // The columns keep their fields and titles: configured before the data set was
    // given, they must survive the reactivation that giving it causes.
    TUpdating Updating(this);
    SetRowCount(5);
    // Only data cells are cleared. The rectangle starts after the fixed columns and rows, so
    // headings stay.
    Clear(TRect(GetFixedColCount(), GetFixedRowCount(), GetColCount(), GetRowCount()));
    FExprsGraph->Clear();
    FRowOfBookmark.clear();
    FAppending = FInserting = false;
    // A grid scrolled to row 200 would otherwise show nothing once 5 rows are left. With one fixed
    // row the top row becomes max(1, 4) = 4.
    if (GetTopRow() >= GetRowCount()) SetTopRow(std::max(GetFixedRowCount(), GetRowCount() - 1));
  }
  // Done after the scope above has ended the update, when the grid has its new size and the
  // selection may lie outside it.
  SelectionCorrect();
}

void TQdCustomDBGrid::Loaded() {
  TQdBaseDBGrid::Loaded();
  // Passes false: the events are hooked, but no records are read here.
  if (FDataSet && FActive) Activate(false);
}

// --- binding and loading ---

void TQdCustomDBGrid::SetColumnFieldName(int32_t ACol, const std::string& Name) {
  TQdDBGridColumn* Column = GetDBColumns(ACol);
  Column->FieldName = Name;
  // The old field no longer belongs to the new name. Until the next binding the column has no
  // field, and loading passes it by.
  Column->Field = nullptr;
}

void TQdCustomDBGrid::BindColumnFields() {
  if (DataSetActive()) BindColumnFieldsOf(FDataSet);
}

void TQdBaseDBGrid::BindColumnFieldsOf(TDataSet* DataSet) {
  // The graph is built anew together with the bindings, because its symbols are numbered by column
  // index and a moved or removed column would leave them wrong.
  FExprsGraph->Clear();
  for (int32_t C = 0; C < GetColCount(); ++C) {
    TQdDBGridColumn* Column = static_cast<TQdDBGridColumn*>(FindColumn(C));
    if (!Column) continue;
    Column->Field = nullptr;
    if (Column->IsFormula()) {
      // The first character marks the formula and is cut off, so a name of one character holds no
      // expression. Field stays null, which keeps record loading away from the column: its cells
      // are filled by the graph.
      if (Column->FieldName.size() > 1) {
        FExprsGraph->SetExpression(C, Column->FieldName.substr(1));
        Column->DataType = cdtFormula;
      }
      continue;
    }
    Column->Field = DataSet->FindField(Column->FieldName);
    if (!Column->Field) continue;
    FExprsGraph->AddSymbol(C, Column->FieldName);
    switch (Column->Field->DataType()) {
    case ftString:
      Column->DataType = cdtString;
      break;
    case ftBCD:
      // A decimal with decimals is no whole number.
      if (Column->Field->GetSize() > 0) {
        Column->DataType = cdtFloat;
        break;
      }
      [[fallthrough]];
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
      Column->DataType = cdtInteger;
      Column->SetCellType(cellNumberSpin);
      break;
    case ftBoolean:
      Column->DataType = cdtBoolean;
      Column->SetCellType(cellCheckBox);
      break;
    case ftFloat:
    case ftCurrency:
      Column->DataType = cdtFloat;
      break;
    case ftDateTime:
    case ftDate:
    case ftTime:
      Column->DataType = cdtDateTime;
      break;
    case ftWideString:
      Column->DataType = cdtWideString;
      break;
    // Other field types keep the DataType the column already had.
    default:
      break;
    }
  }
}

void TQdCustomDBGrid::ReloadAll() {
  if (Inactive() || !FActive || !DataSetActive() || !FEventsHooked) return;
  {
    // Puts back the value from before rather than plain false, and ends with this block, also when
    // the data set raises.
    TRestore<bool> Loading(FLoading, true);
    BindColumnFields();
    bool AnyField = false;
    for (int32_t C = 0; C < GetColCount() && !AnyField; ++C)
      if (auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(C))) AnyField = Column->Field;
    // At least one column must have a real field. A grid of formulas alone reads no records.
    if (AnyField) {
      int32_t OldRows = GetRowCount();
      {
        TControlsOff Off(FDataSet);
        TUpdating Updating(this);
        SetRowCount(GetFixedRowCount());
        // In the designer five rows are set whatever the data set holds. The count is only a
        // starting size, as LoadAllRecord adds rows if the records go on.
        int64_t Count = IsDesigning() ? 5 : FDataSet->RecordCount();
        SetDataRowCount(static_cast<int32_t>(Count));
        FAppending = FInserting = false;
        LoadAllRecord();
      }
      int32_t Removed = OldRows - GetRowCount();
      // Moves the view up by as many rows as went away. With one fixed row, going from 100 rows to
      // 30 with row 80 on top gives 80 - 70 = 10. It waits for the block above, since only then is
      // the final row count known.
      if (GetTopRow() >= GetRowCount() && Removed > 0)
        SetTopRow(std::max(GetFixedRowCount(), GetTopRow() - Removed));
    }
  }
  FLastFilter = FDataSet->GetFilter();
  FLastFiltered = FDataSet->GetFiltered();
}

void TQdCustomDBGrid::LoadAllRecord() {
  TUpdating Updating(this);
  TControlsOff Off(FDataSet);
  FRowOfBookmark.clear();
  // One rehash for the whole read rather than one per doubling.
  FRowOfBookmark.reserve(static_cast<size_t>(std::max(0, GetRowCount() - GetFixedRowCount())));
  int32_t R = GetFixedRowCount();
  int32_t Cols = GetColCount();
  // The columns are looked up once here instead of once per cell. A null entry marks a column
  // without a field and keeps the others at their own index.
  std::vector<TQdDBGridColumn*> Bound;
  for (int32_t C = 0; C < Cols; ++C) {
    auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(C));
    Bound.push_back(Column && Column->Field ? Column : nullptr);
  }
  bool Formulas = FExprsGraph->Count() > 0;
  // Reading every record must not lose the application's place in the data set.
  std::string Place = FDataSet->GetBookmark();
  FDataSet->First();
  while (!FDataSet->Eof()) {
    if (R >= GetRowCount()) SetRowCount(R + 1);
    for (int32_t C = 0; C < Cols; ++C)
      if (Bound[C]) LoadCell(GetCells(C, R), Bound[C]);
    // Comes after the row's cells are loaded, because the formulas read their operands from those
    // cells.
    if (Formulas) Recalculate(R);
    SetBookmarks(R, FDataSet->GetBookmark());
    ++R;
    FDataSet->Next();
  }
  // Each row's bookmark was entered as it was read, so the index matches the rows without a
  // rebuild.
  FRowIndexValid = true;
  if (!Place.empty() && FDataSet->BookmarkValid(Place)) FDataSet->SetBookmark(Place);
}

// Reads the data set's current record into Row, so the caller must have moved the data set there.
// The row's bookmark is not touched.
void TQdCustomDBGrid::LoadRecord(int32_t Row) {
  {
    TUpdating Updating(this, false);
    for (int32_t C = 0; C < GetColCount(); ++C) {
      auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(C));
      if (Column && Column->Field) LoadCell(GetCells(C, Row), Column);
    }
    if (FExprsGraph->Count() > 0) Recalculate(Row);
  }
  // The update above ends without a redraw, so the row is repainted here, once for all its cells.
  InvalidateRow(Row);
}

void TQdCustomDBGrid::Recalculate(int32_t Row) {
  // The results land in cells: no cell change may start another calculation.
  TUpdating Updating(this, false);
  // Drops what the graph worked out for the row before, so that this row's results come from its
  // own cells.
  FExprsGraph->Reset();
  FExprsGraph->Calculate(Row);
}

void TQdCustomDBGrid::LoadCell(TQdCell* Cell, TQdDBGridColumn* Column) {
  TField* Field = Column->Field;
  if (!Field) return;
  if (Field->IsNull()) {
    // Null becomes an empty cell, and SaveCell turns an empty cell back into null. A missing
    // number thus stays different from 0.
    Cell->SetAsString({});
    return;
  }
  switch (Column->DataType) {
  case cdtInteger:
    Cell->SetAsInteger(Field->GetAsLargeInt());
    break;
  case cdtFloat:
    Cell->SetAsFloat(Field->GetAsFloat());
    break;
  case cdtBoolean:
    Cell->SetAsBoolean(Field->GetAsBoolean());
    break;
  case cdtDateTime:
    Cell->SetAsDateTime(Field->GetAsDateTime());
    break;
  default:
    Cell->SetAsString(Field->GetEditText());
    break;
  }
}

// The counterpart of LoadCell, with the same choice by DataType. It neither starts an edit nor
// posts, so both are up to the caller.
void TQdCustomDBGrid::SaveCell(TQdCell* Cell, TQdDBGridColumn* Column) {
  TField* Field = Column->Field;
  if (!Field) return;
  if (Cell->IsEmpty()) {
    Field->Clear();
    return;
  }
  switch (Column->DataType) {
  case cdtInteger:
    Field->SetAsLargeInt(Cell->GetAsInteger());
    break;
  case cdtFloat:
    Field->SetAsFloat(Cell->GetAsFloat());
    break;
  case cdtBoolean:
    Field->SetAsBoolean(Cell->GetAsBoolean());
    break;
  case cdtDateTime:
    Field->SetAsDateTime(Cell->GetAsDateTime());
    break;
  default:
    Field->SetEditText(Cell->GetText());
    break;
  }
}

// --- bookmarks ---

std::string TQdCustomDBGrid::GetBookmarks(int32_t Row) {
  TQdGridRow* R = Store().FindRow(Row);
  // A row without an object in the store has no bookmark and gives an empty string, which
  // FindRowByBookmark does not search for.
  return R ? static_cast<TQdDBGridRow*>(R)->Bookmark : std::string();
}

void TQdCustomDBGrid::SetBookmarks(int32_t Row, const std::string& Value) {
  TQdDBGridRow* R = DBRow(Row);
  if (!R) return;
  R->Bookmark = Value;
  // The entry of the row's former bookmark stays in the index. FindRowByBookmark notices it,
  // because it compares with the bookmark on the row itself.
  if (!Value.empty()) FRowOfBookmark[Value] = Row;
}

void TQdCustomDBGrid::RebuildRowIndex() {
  FRowOfBookmark.clear();
  for (int32_t Row = GetFixedRowCount(); Row < GetRowCount(); ++Row) {
    TQdGridRow* R = Store().FindRow(Row);
    if (R && !static_cast<TQdDBGridRow*>(R)->Bookmark.empty())
      FRowOfBookmark[static_cast<TQdDBGridRow*>(R)->Bookmark] = Row;
  }
  FRowIndexValid = true;
}

// The index says where a bookmark was put; rows that moved since (sorting, inserting,
// deleting) show as a mismatch, and only then is the index rebuilt.
bool TQdCustomDBGrid::FindRowByBookmark(const std::string& Value, int32_t& Row) {
  if (Value.empty()) return false;
  // If a row indexed at 3 was sorted to 7, row 3 shows another bookmark, the index is rebuilt, and
  // the second pass finds 7. A bookmark missing from a valid index fails at once, without a scan
  // of the rows. On failure Row is left as it was.
  for (int Pass = 0; Pass < 2; ++Pass) {
    auto It = FRowOfBookmark.find(Value);
    if (It != FRowOfBookmark.end() && It->second >= GetFixedRowCount() &&
        It->second < GetRowCount() && GetBookmarks(It->second) == Value) {
      Row = It->second;
      return true;
    }
    if (Pass == 0 && (It != FRowOfBookmark.end() || !FRowIndexValid)) {
      RebuildRowIndex();
      continue;
    }
    break;
  }
  return false;
}

void TQdCustomDBGrid::LocateRowByBookmark(const std::string& Value) {
  int32_t Row;
  if (!FindRowByBookmark(Value, Row)) return;
  TPoint Current = GetSelection()->GetCurrent();
  // Only the row changes. The current column is kept.
  GetSelection()->SetCurrent({Current.X, Row});
}

// Compares the field objects, not their names, and the first of several columns on one field wins.
// A null Field would match the first column without a field, so callers pass a real one.
bool TQdCustomDBGrid::FindFieldColumn(TField* Field, int32_t& Col) {
  for (int32_t C = 0; C < GetColCount(); ++C)
    if (auto* Column = static_cast<TQdDBGridColumn*>(FindColumn(C));
        Column && Column->Field == Field) {
      Col = C;
      return true;
    }
  return false;
}

void TQdCustomDBGrid::GetFieldNames(TStrings* List) {
  if (FDataSet && List) FDataSet->GetFieldNames(*List);
}

// --- master-field cells ---

TDataSet* TQdCustomDBGrid::GetMasterDataSet() const { return FMasterDataSource->GetDataSet(); }

void TQdCustomDBGrid::SetMasterDataSet(TDataSet* Value) { FMasterDataSource->SetDataSet(Value); }

std::string TQdCustomDBGrid::GetMasterFieldNames(int32_t ACol, int32_t ARow) const {
  return FSheetFields->GetFieldName(ACol, ARow);
}

void TQdCustomDBGrid::SetMasterFieldNames(int32_t ACol, int32_t ARow, const std::string& Name) {
  FSheetFields->SetFieldName(ACol, ARow, Name);
  InvalidateCellUnlessUpdating(ACol, ARow);
}

TField* TQdCustomDBGrid::DataLinkFieldByName(const std::string& Name) {
  if (!FDataLink->Active()) return nullptr;
  return FDataLink->DataSet()->FieldByName(Name);
}

void TQdCustomDBGrid::RepaintBoundCells() {
  for (int32_t I = 0; I < FSheetFields->Count(); ++I) {
    int32_t Col, Row;
    FSheetFields->GetCellCoord(I, Col, Row);
    InvalidateCellUnlessUpdating(Col, Row);
  }
}

void TQdCustomDBGrid::DataLinkActiveChanged() {
  if (!FDataLink->Active()) {
    // The fields belong to the link's data set, so the cells must not keep pointers to them once
    // the link is inactive.
    FSheetFields->ClearFields();
    InvalidateGrid();
    return;
  }
  FSheetFields->AssignFields(FDataLink->DataSet());
  for (int32_t I = 0; I < FSheetFields->Count(); ++I) {
    TSheetFieldInfo& Info = FSheetFields->Items(I);
    // Starts from the default each time, so a cell that showed a check box for an earlier field
    // loses it when its new field holds text or is missing.
    TQdCellType Kind = cellDefault;
    switch (Info.Field ? Info.Field->DataType() : ftUnknown) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
      Kind = cellNumberSpin;
      break;
    case ftBoolean:
      Kind = cellCheckBox;
      break;
    default:
      break;
    }
    SetCellType(Info.Col, Info.Row, Kind);
  }
  RepaintBoundCells();
}

void TQdCustomDBGrid::DataLinkDataSetChanged() { RepaintBoundCells(); }

void TQdCustomDBGrid::DataLinkRecordChanged(TField* Field) {
  // No field means that any part of the record may have changed, so all bound cells are repainted.
  if (!Field) {
    RepaintBoundCells();
    return;
  }
  int32_t Col, Row;
  // A cell tied to the field is repainted alone. Only if there is none is a column on that field
  // looked for.
  if (FSheetFields->CellCoordByField(Col, Row, Field))
    InvalidateCellUnlessUpdating(Col, Row);
  else if (FindFieldColumn(Field, Col))
    InvalidateCol(Col);
}

// --- the expression graph ---

// A column that holds text rather than a number counts as 0, as an empty cell does.
void TQdCustomDBGrid::ExprsGraphGetValue(int32_t AID, double& Value, int32_t AFlag, int32_t) {
  TQdCell* Cell;
  // For a missing or empty cell Value stays as the graph passed it in.
  if (!SeekCell(AID, AFlag, Cell) || Cell->IsEmpty()) return;
  try {
    Value = Cell->GetAsFloat();
  } catch (const EConvertError&) {
    Value = 0;
  }
}

void TQdCustomDBGrid::ExpresValueChange(int32_t AID, int32_t AFlag, double AValue) {
  GetCells(AID, AFlag)->SetAsFloat(AValue);
  // Does nothing while Recalculate holds its update open, which is why LoadRecord repaints the
  // whole row afterwards.
  InvalidateCellUnlessUpdating(AID, AFlag);
}

// --- TOrviDBGrid ---

TOrviDBGrid::TOrviDBGrid(TComponent* AOwner) : TQdCustomDBGrid(AOwner) {
  SetDefaultFixedRowHeight(17);
}

} // namespace orvi
