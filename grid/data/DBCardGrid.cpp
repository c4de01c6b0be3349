// The card grid: a data set's records as cards.
//
// Call flow: SetDataSet / SetActive -> Activate -> SetDataSetEvents, ReloadAll ->
// LoadCell per card; the data set's events (taken over, chaining to the handlers they
// replaced) reload cards or move the current cell; moving the current cell sets RecNo;
// painting a card cell asks OnUpdateCard to fill the Card control and paints its image.
// Invariants: card k (from 1) sits in column FixedColCount + (k - 1) mod N and row
// FixedRowCount + (k - 1) div N, N the card columns; cells past the last record hold no
// values, and nothing (reloading, a click, SelectIndex) moves the data set past its last
// record. A reload leaves the data set on the record it was on.
#include "grid/data/Qddbcardgrids.h"

#include "grid/control/Selection.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <chrono>

namespace orvi {

// Shows the records of a data set as cells whose picture is painted by a single shared control. A
// reload copies the field values into the cells, so GetCellValues answers from those copies
// without moving the data set. FActive, FEventsHooked and FLoading decide what gets through: a
// reload needs the grid active, the events hooked and no other reload under way, and a move of the
// current cell during a reload does not move the data set. The field collection holds its own
// pointer to the data set, which is changed together with the grid's.
ORVI_IMPLEMENT_CLASS(TDBCardFieldItem, TQdCollectionItem)
ORVI_IMPLEMENT_CLASS(TDBCardFields, TCollection)
ORVI_IMPLEMENT_CLASS(TOrviDBCardCell, TQdCell)
ORVI_IMPLEMENT_CLASS(TOrviDBCardGrid, TOrviGrid)

namespace {
// The values index FSaved, which SetDataSetEvents fills from a list in this same order. Whoever
// adds or moves a name here has to change that list too, or RestoreEvents would put handlers back
// on the wrong events.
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
  seAfterDelete,
};

const TPublished<TDBCardFieldItem> CardFieldProperties([](TPublished<TDBCardFieldItem>& P) {
  using T = TDBCardFieldItem;
  P.String("FieldName", &T::GetFieldName, &T::SetFieldName);
});

const TPublished<TOrviDBCardGrid> CardGridProperties([](TPublished<TOrviDBCardGrid>& P) {
  using T = TOrviDBCardGrid;
  // These defaults repeat the 60 by 60 that the constructor sets. Change both together, so that
  // the declared default stays the size a new grid really has.
  P.Redeclare("DefaultRowHeight").Default(60);
  P.Redeclare("DefaultColWidth").Default(60);
  P.Object("DataSet", &T::GetDataSet, &T::SetDataSet);
  P.Boolean("Active", &T::GetActive, &T::SetActive).Default(true);
  P.Boolean("NumKeySelect", &T::GetNumKeySelect, &T::SetNumKeySelect).Default(true);
  P.Integer("SelectIndex", &T::GetSelectIndex, &T::SetSelectIndex);
});

const bool CardGridRegistered = [] {
  RegisterClasses({TOrviDBCardGrid::StaticClass(), TOrviDBCardCell::StaticClass(),
                   TDBCardFieldItem::StaticClass()});
  return true;
}();

struct TUpdating {
  TQdCustomGrid* Grid;
  bool Redraw;
  explicit TUpdating(TQdCustomGrid* G, bool R = true) : Grid(G), Redraw(R) { Grid->BeginUpdate(); }
  ~TUpdating() { Grid->EndUpdate(Redraw); }
  TUpdating(const TUpdating&) = delete;
  TUpdating& operator=(const TUpdating&) = delete;
};

struct TControlsOff {
  TDataSet* DataSet;
  explicit TControlsOff(TDataSet* D) : DataSet(D) { DataSet->DisableControls(); }
  // A destructor is noexcept unless told otherwise, and an exception from EnableControls would
  // then end the program. With noexcept(false) it can reach the caller.
  ~TControlsOff() noexcept(false) { DataSet->EnableControls(); }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;
};

// An event that had no handler when the grid took it over is saved empty, and the test keeps it
// from being called.
bool Chain(const TDataSetNotifyEvent& Saved, TDataSet* DataSet) {
  if (Saved) Saved(DataSet);
  return true;
}
} // namespace

// --- card fields ---

void TDBCardFieldItem::SetFieldName(const std::string& Value) {
  // The comparison is exact although IndexByName ignores case, so a change of case alone still
  // counts as a change and reloads the cards.
  if (Value == FFieldName) return;
  FFieldName = Value;
  Changed(false);
}

void TDBCardFieldItem::Assign(TPersistent* Source) {
  auto* Item = dynamic_cast<TDBCardFieldItem*>(Source);
  if (!Item) {
    TQdCollectionItem::Assign(Source);
    return;
  }
  TCollection* Owner = Collection();
  if (Owner) Owner->BeginUpdate();
  // Only the name is taken over. Field is not copied, because AssignFields looks it up by name in
  // this collection's own data set.
  SetFieldName(Item->GetFieldName());
  if (Owner) Owner->EndUpdate();
}

TDBCardFields::TDBCardFields(TOrviDBCardGrid* Grid)
    : TCollection(TDBCardFieldItem::StaticClass()), FGrid(Grid) {}

TPersistent* TDBCardFields::GetOwner() { return FGrid; }

// Ignores case. Of two items with the same name the first wins, and -1 means there is none. The
// result also serves as the index into a cell's Values.
int32_t TDBCardFields::IndexByName(const std::string& Name) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (SameText(Items(I)->GetFieldName(), Name)) return I;
  return -1;
}

void TDBCardFields::AssignFields() {
  // Without an open data set nothing is touched, so earlier bindings stay until ClearFields
  // removes them.
  if (!DataSet || !DataSet->GetActive()) return;
  for (int32_t I = 0; I < Count(); ++I)
    Items(I)->Field = DataSet->FindField(Items(I)->GetFieldName());
}

void TDBCardFields::ClearFields() {
  for (int32_t I = 0; I < Count(); ++I) Items(I)->Field = nullptr;
  // This leads to Update and so to ReloadAll. Callers clear FActive or the data set pointer
  // beforehand, so that ReloadAll turns back instead of binding the fields again.
  Changed();
}

void TDBCardFields::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FGrid) FGrid->ReloadAll();
}

// --- life ---

TOrviDBCardGrid::TOrviDBCardGrid(TComponent* AOwner)
    : TOrviGrid(AOwner), FCardFileds(std::make_unique<TDBCardFields>(this)) {
  GetCellClassManager()->SetDefaultCellClass(TOrviDBCardCell::StaticClass());
  SetExtendDataRows(0);
  SetOptions(TGridOptions{goAlwaysShowSelection});
  SetDefaultColWidth(60);
  SetDefaultRowHeight(60);
  SetFixedRowCount(0);
  SetFixedColCount(0);
  SetCurrentMoveDir(gdNone);
}

TOrviDBCardGrid::~TOrviDBCardGrid() {
  if (FDataSet) {
    // The handlers placed on the data set capture this grid, so they have to come off before the
    // grid is gone.
    RestoreEvents();
    FDataSet->RemoveFreeNotification(this);
  }
  if (FCard) FCard->RemoveFreeNotification(this);
}

void TOrviDBCardGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TOrviGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataSet) {
    // RestoreEvents works through FDataSet and therefore runs before the pointer is cleared. It
    // lets go of the master data set as well.
    RestoreEvents();
    FDataSet = FCardFileds->DataSet = nullptr;
    FCardFileds->ClearFields();
  }
  if (AComponent == FDetailMaster) FDetailMaster = nullptr;
  if (AComponent == FCard) {
    FCard = nullptr;
    Invalidate();
  }
}

void TOrviDBCardGrid::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  if (Inactive()) {
    FDataSet = FCardFileds->DataSet = Value;
  } else {
    bool WasActive = FActive;
    // Deactivate has to see the old data set, since the saved handlers go back there. It also
    // clears FActive, hence the copy in WasActive.
    Deactivate();
    FDataSet = FCardFileds->DataSet = Value;
    if (WasActive) Activate(true);
  }
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TOrviDBCardGrid::SetActive(bool Value) {
  if (Value == FActive) return;
  if (Value)
    Activate(true);
  else
    Deactivate();
}

void TOrviDBCardGrid::Activate(bool Reload) {
  // Set even when the next line returns, so that Loaded can tell that activation is still wanted.
  // Hooking then comes before reloading, because ReloadAll refuses to run without hooked events.
  FActive = true;
  if (Inactive()) return;
  SetDataSetEvents();
  if (Reload) ReloadAll();
}

void TOrviDBCardGrid::Deactivate() {
  FActive = false;
  if (Inactive()) return;
  RestoreEvents();
  FCardFileds->ClearFields();
}

void TOrviDBCardGrid::Loaded() {
  TOrviGrid::Loaded();
  if (FDataSet && FActive) Activate(true);
}

void TOrviDBCardGrid::SetCard(TWinControl* Value) {
  if (Value == FCard) return;
  if (FCard) FCard->RemoveFreeNotification(this);
  FCard = Value;
  if (!FCard) return;
  FCard->FreeNotification(this);
  // At run time the control moves to the top left corner and keeps its size. In the designer it
  // stays where it was put.
  if (!IsDesigning()) FCard->SetBounds(0, 0, FCard->GetWidth(), FCard->GetHeight());
}

// --- card arithmetic ---

int64_t TOrviDBCardGrid::RecordOfCell(TPoint Cell) const {
  // Whole rows of cards come first, then the place within the row. With 4 card columns and no
  // fixed cells, cell (2, 1) gives 1 * 4 + 2 + 1 = 7. A fixed cell can give less than 1: under one
  // fixed row, (0, 0) gives -4 + 0 + 1 = -3, which is why CurrentChanged tests the lower end too.
  return int64_t(Cell.Y - GetFixedRowCount()) * CardColumns() + (Cell.X - GetFixedColCount()) + 1;
}

TPoint TOrviDBCardGrid::CellOfRecord(int64_t RecNo) const {
  // The inverse of RecordOfCell for numbers from 1 up. With 4 card columns and no fixed cells,
  // record 7 gives 6 mod 4 = 2 and 6 div 4 = 1, which is cell (2, 1). N must not be 0.
  int32_t N = CardColumns();
  return {GetFixedColCount() + static_cast<int32_t>((RecNo - 1) % N),
          GetFixedRowCount() + static_cast<int32_t>((RecNo - 1) / N)};
}

int32_t TOrviDBCardGrid::GetSelectIndex() const {
  return static_cast<int32_t>(RecordOfCell(GetSelection()->GetCurrent()));
}

void TOrviDBCardGrid::SetSelectIndex(int32_t Value) {
  // A number without a card leaves the selection alone: one below 1, one past the last record of
  // an open data set, or one whose row the grid does not have. KeyPress relies on this and passes
  // on numbers as they are typed.
  if (Value < 1) return;
  if (FDataSet && FDataSet->GetActive() && Value > FDataSet->RecordCount()) return;
  TPoint C = CellOfRecord(Value);
  if (C.Y >= GetRowCount()) return;
  SelectRangle(C.X, C.Y, C.X, C.Y);
}

// --- loading ---

void TOrviDBCardGrid::ReloadAll() {
  if (Inactive() || FLoading || !FActive || !FDataSet || !FDataSet->GetActive() || !FEventsHooked)
    return;
  // Clears the flag on the way out, also when the data set raises. The test above lets no second
  // reload in, so the flag can go back to plain false rather than to an earlier value.
  struct TLoadingFlag {
    bool& Flag;
    ~TLoadingFlag() { Flag = false; }
  } Loading{FLoading = true};
  FCardFileds->AssignFields();
  bool AnyField = false;
  for (int32_t I = 0; I < FCardFileds->Count() && !AnyField; ++I)
    AnyField = FCardFileds->Items(I)->Field;
  if (AnyField) {
    TControlsOff Off(FDataSet);
    TUpdating Updating(this);
    int32_t N = CardColumns();
    int64_t Count = FDataSet->RecordCount();
    SetRowCount(GetFixedRowCount());
    // Rounds up, so that a partly filled last row counts: 10 records in 4 columns give (10 + 3) /
    // 4 = 3 rows, and no records give 3 / 4 = 0.
    SetDataRowCount(static_cast<int32_t>((Count + N - 1) / N));
    // One pass over the records in order; the data set goes back where it was.
    std::string Place = FDataSet->GetBookmark();
    int64_t K = 1;
    // K counts along with the data set, so no record has to be asked for its number. The test
    // against Count ends the pass if more records arrive than were reported, since no rows were
    // set for them.
    for (FDataSet->First(); !FDataSet->Eof() && K <= Count; FDataSet->Next(), ++K) {
      TPoint C = CellOfRecord(K);
      LoadCell(C.X, C.Y);
    }
    // K carries on where the pass stopped. With 10 records in 3 rows of 4, cards 11 and 12 lose
    // their values. A cell that SeekCell does not find has none to lose.
    for (; K <= int64_t(GetRowCount() - GetFixedRowCount()) * N; ++K) {
      TPoint C = CellOfRecord(K);
      TQdCell* Cell;
      if (SeekCell(C.X, C.Y, Cell))
        if (auto* Card = dynamic_cast<TOrviDBCardCell*>(Cell)) Card->Values.clear();
    }
    if (!Place.empty() && FDataSet->BookmarkValid(Place)) FDataSet->SetBookmark(Place);
    // Comes after the bookmark, so that RecNo is the application's record again, and still under
    // FLoading, so that CurrentChanged does not set RecNo in return.
    SelectRecordCell();
  }
  // Remembered even when no field was bound. DataSetAfterScroll compares against these two to
  // notice a changed filter.
  FLastFilter = FDataSet->GetFilter();
  FLastFiltered = FDataSet->GetFiltered();
}

void TOrviDBCardGrid::LoadCell(int32_t ACol, int32_t ARow) {
  if (ACol >= GetColCount() || ARow >= GetRowCount()) return;
  auto* Card = dynamic_cast<TOrviDBCardCell*>(GetCells(ACol, ARow));
  if (!Card) return;
  // Values runs parallel to the field collection: an item without a field gets Null, so that those
  // after it keep their index. The values come from the data set's current record, so the caller
  // must have it on the record that belongs to this cell.
  Card->Values.resize(static_cast<size_t>(FCardFileds->Count()));
  for (int32_t I = 0; I < FCardFileds->Count(); ++I) {
    TField* F = FCardFileds->Items(I)->Field;
    Card->Values[static_cast<size_t>(I)] = F ? F->GetValue() : Variant::Null();
  }
  InvalidateCellUnlessUpdating(ACol, ARow);
}

Variant TOrviDBCardGrid::GetCellValues(int32_t ACol, int32_t ARow,
                                       const std::string& FieldName) const {
  TQdCell* Cell;
  if (!SeekCell(ACol, ARow, Cell)) return Variant::Null();
  auto* Card = dynamic_cast<TOrviDBCardCell*>(Cell);
  int32_t I = FCardFileds->IndexByName(FieldName);
  // Values can be shorter than the collection, as in a card past the last record, whose values
  // were cleared. Such a request gives Null, as does an unknown name.
  if (!Card || I < 0 || I >= static_cast<int32_t>(Card->Values.size())) return Variant::Null();
  return Card->Values[static_cast<size_t>(I)];
}

// --- moving ---

// A cell past the last record holds no card: it cannot become current.
bool TOrviDBCardGrid::CurrentChanging(TPoint Cell) {
  if (!TOrviGrid::CurrentChanging(Cell)) return false;
  return !(FDataSet && FDataSet->GetActive() && RecordOfCell(Cell) > FDataSet->RecordCount());
}

void TOrviDBCardGrid::CurrentChanged(TPoint Cell) {
  if (FDataSet && FDataSet->GetActive() && !FLoading) {
    int64_t K = RecordOfCell(Cell);
    if (K >= 1 && K <= FDataSet->RecordCount()) FDataSet->SetRecNo(K);
  }
  TOrviGrid::CurrentChanged(Cell);
}

// The current cell follows the data set without moving it back.
void TOrviDBCardGrid::SelectRecordCell() {
  // FDataSet is used without a test, so callers must have one. With a record number below 1 there
  // is no card to go to, and the current cell stays.
  int64_t RecNo = FDataSet->GetRecNo();
  if (RecNo < 1) return;
  TPoint C = CellOfRecord(RecNo);
  if (C.Y < GetRowCount()) GetSelection()->SetCurrent(C);
}

// --- the data set's events ---

void TOrviDBCardGrid::SetDataSetEvents() {
  // Hooking twice would save the grid's own handlers as the earlier ones, and each would then
  // chain to itself without end.
  if (FEventsHooked || !FDataSet) return;
  FDetailMaster = nullptr;
  // The master is reached through a property looked up by name, so the grid need not know the data
  // set's class. A data set without that property gets no master.
  if (const TPropInfo* Info = GetPropInfo(FDataSet, "MasterSource"))
    if (auto* Source = dynamic_cast<TDataSource*>(Info->GetObject(*FDataSet)))
      FDetailMaster = Source->GetDataSet();
  TDataSet& D = *FDataSet;
  // The empty ninth place belongs to seMasterAfterScroll and is filled further down only if there
  // is a master.
  FSaved = {D.AfterCancel, D.AfterClose,   D.AfterEdit, D.AfterInsert, D.AfterOpen, D.AfterPost,
            D.AfterScroll, D.BeforeDelete, {},          D.AfterDelete};
  D.AfterCancel = [this](TDataSet* S) { DataSetAfterCancel(S); };
  D.AfterClose = [this](TDataSet* S) { DataSetAfterClose(S); };
  D.AfterEdit = [this](TDataSet* S) { DataSetAfterEdit(S); };
  D.AfterInsert = [this](TDataSet* S) { DataSetAfterInsert(S); };
  D.AfterOpen = [this](TDataSet* S) { DataSetAfterOpen(S); };
  D.AfterPost = [this](TDataSet* S) { DataSetAfterPost(S); };
  D.AfterScroll = [this](TDataSet* S) { DataSetAfterScroll(S); };
  D.BeforeDelete = [this](TDataSet* S) { DataSetBeforeDelete(S); };
  D.AfterDelete = [this](TDataSet* S) { DataSetAfterDelete(S); };
  if (FDetailMaster) {
    FSaved[seMasterAfterScroll] = FDetailMaster->AfterScroll;
    FDetailMaster->AfterScroll = [this](TDataSet* S) { MasterDataSetAfterScroll(S); };
    FDetailMaster->FreeNotification(this);
  }
  FEventsHooked = true;
}

void TOrviDBCardGrid::RestoreEvents() {
  // Puts back the handlers as SetDataSetEvents found them, replacing whatever the events hold by
  // now. With nothing hooked it does nothing, so it can be called again.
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
    D.AfterDelete = std::move(FSaved[seAfterDelete]);
  }
  if (FDetailMaster) {
    FDetailMaster->AfterScroll = std::move(FSaved[seMasterAfterScroll]);
    FDetailMaster->RemoveFreeNotification(this);
    FDetailMaster = nullptr;
  }
  FSaved = {};
  FEventsHooked = false;
}

void TOrviDBCardGrid::DataSetAfterCancel(TDataSet* DataSet) {
  Chain(FSaved[seAfterCancel], DataSet);
  FInserting = false;
}

void TOrviDBCardGrid::DataSetAfterClose(TDataSet* DataSet) {
  Chain(FSaved[seAfterClose], DataSet);
  if (!FActive) return;
  FLoading = false;
  SetDataRowCount(0);
  SetDataRowCount(5);
}

void TOrviDBCardGrid::DataSetAfterEdit(TDataSet* DataSet) {
  Chain(FSaved[seAfterEdit], DataSet);
  FInserting = false;
}

void TOrviDBCardGrid::DataSetAfterInsert(TDataSet* DataSet) {
  Chain(FSaved[seAfterInsert], DataSet);
  FInserting = true;
}

void TOrviDBCardGrid::DataSetAfterOpen(TDataSet* DataSet) {
  // The grid goes first here and the earlier handler second, the other way round from AfterClose
  // or AfterPost, so that handler finds the cards already loaded.
  if (FActive) ReloadAll();
  Chain(FSaved[seAfterOpen], DataSet);
}

void TOrviDBCardGrid::DataSetAfterPost(TDataSet* DataSet) {
  Chain(FSaved[seAfterPost], DataSet);
  // A new record can shift the numbers of those after it, so all cards are read again. A posted
  // edit rereads only the current record's card.
  if (FInserting) {
    FInserting = false;
    ReloadAll();
    return;
  }
  if (int64_t RecNo = DataSet->GetRecNo(); RecNo > 0) {
    TPoint C = CellOfRecord(RecNo);
    LoadCell(C.X, C.Y);
  }
}

void TOrviDBCardGrid::DataSetAfterScroll(TDataSet* DataSet) {
  Chain(FSaved[seAfterScroll], DataSet);
  if (FLoading || !FActive) return;
  // The filter text counts only while filtering is on. Editing the text of a filter that is off
  // reloads nothing, while switching it on or off does.
  bool FilterChanged = DataSet->GetFiltered() != FLastFiltered ||
                       (DataSet->GetFiltered() && DataSet->GetFilter() != FLastFilter);
  TUpdating Updating(this, FilterChanged);
  if (FilterChanged) ReloadAll();
  SelectRecordCell();
}

void TOrviDBCardGrid::DataSetBeforeDelete(TDataSet* DataSet) {
  Chain(FSaved[seBeforeDelete], DataSet);
}

void TOrviDBCardGrid::DataSetAfterDelete(TDataSet* DataSet) {
  Chain(FSaved[seAfterDelete], DataSet);
  if (!FActive) return;
  // The records after the deleted one each move up a place, so reloading a single card would not
  // be enough.
  ReloadAll();
  TUpdating Updating(this, false);
  SelectRecordCell();
}

void TOrviDBCardGrid::MasterDataSetAfterScroll(TDataSet* DataSet) {
  Chain(FSaved[seMasterAfterScroll], DataSet);
  // A move of the master can change which records the detail data set holds.
  if (FActive && !FLoading) ReloadAll();
}

// --- drawing: the Card's image in each card cell ---

bool TOrviDBCardGrid::CustomDrawCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                                     TVkCustomDrawStage Stage) {
  if (!CoordInClientRegion(Coord) || !OnUpdateCard || !FCard)
    return TOrviGrid::CustomDrawCell(Canvas, Rect, Coord, Stage);
  // A cell past the last record is filled with the grid's colour, so the control, which still
  // holds another record's values, is not painted there.
  if (FDataSet && FDataSet->GetActive() && RecordOfCell(Coord) > FDataSet->RecordCount()) {
    if (Stage == cdPrePaint) {
      Canvas->GetBrush()->SetColor(GetColor());
      Canvas->FillRect(Rect);
    }
    return false;
  }
  if (Stage != cdPrePaint) return false;
  // One control serves all card cells, so the order matters: the handler fills it for this cell,
  // it is sized to the cell less 1 each way (60 by 60 gives 59 by 59), and only then is it
  // painted.
  OnUpdateCard(this, Coord.X, Coord.Y);
  FCard->SetBounds(FCard->GetLeft(), FCard->GetTop(), Rect.Width() - 1, Rect.Height() - 1);
  FCard->PaintTo(Canvas, Rect.Left, Rect.Top);
  return false;
}

// --- typing a card's number ---

int64_t TOrviDBCardGrid::NowMs() const {
  using namespace std::chrono;
  // A steady clock only runs forward, so setting the system time cannot upset the pause measured
  // between two keys.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TOrviDBCardGrid::KeyPress(char32_t& Key) {
  if (FNumKeySelect) {
    if (Key >= U'0' && Key <= U'9') {
      int64_t Now = NowMs();
      // Digits less than 500 ms apart build one number: 1 and then 2 select card 1 and then card
      // 12. After a longer pause the 2 starts afresh and selects card 2.
      if (FTyped.empty() || Now - FTypedAt < 500)
        FTyped += static_cast<char>(Key);
      else
        FTyped = std::string(1, static_cast<char>(Key));
      // Nine digits reach at most 999999999, which fits 32 bits. Ten might not, and std::stoi
      // would then raise.
      if (FTyped.size() <= 9) SetSelectIndex(std::stoi(FTyped));
      FTypedAt = Now;
    } else {
      FTyped.clear();
    }
  }
  TOrviGrid::KeyPress(Key);
}

} // namespace orvi
