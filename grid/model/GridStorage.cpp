/*
 * Keeps the grid's sizes and cells in sparse lists, and lets row objects, column objects and a
 * model listener work on them. The table holds rows and each row holds its cells; a row leads back
 * to the table and the table to the store, which is how a cell finds its grid. Cells, rows and
 * columns each remember their own index, so the Renumerate methods must rewrite it once positions
 * shift. Row and column objects keep no size themselves: they pass sizes, visibility and
 * structural edits on to the store or its host.
 */
#include "grid/model/GridStorage.h"

#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/PoolMemory.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TSizes, TZeroSList)
ORVI_IMPLEMENT_CLASS(TVkGridRow, TObjectSList)
ORVI_IMPLEMENT_CLASS(TCells, TListSList)
ORVI_IMPLEMENT_CLASS(TQdGridRow, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdGridColumn, TPersistent)
ORVI_IMPLEMENT_CLASS(TOrviGridColList, TObjectSList)
ORVI_IMPLEMENT_CLASS(TVkGridModelListener, TInterfacedObject)

// --- TSizes ---

void TSizes::SetDefaultSize(int32_t V) {
  int32_t Old = GetZero();
  if (V < 1 || V == Old) return;
  // Collect the hidden entries, then rebuild: they stay 0, the rest take the new default.
  std::vector<int32_t> Hidden;
  // A slot holds the size minus the default: with a default of 20 a hidden entry is stored as -20,
  // and -20 + 20 gives 0. This has to run before SetZero replaces the default that the slots are
  // measured from.
  ForAll([&](int32_t Index, Pointer Slot) {
    if (static_cast<int32_t>(reinterpret_cast<intptr_t>(Slot)) + Old == 0) Hidden.push_back(Index);
    return 0;
  });
  int32_t Count = GetCount();
  TProZeroSList::SetZero(V);
  // Emptying the list drops custom sizes too, so only hidden entries survive a new default. The
  // count is put back before they are written.
  Clear();
  SetCount(Count);
  for (int32_t Index : Hidden) SetInt(Index, 0);
}

// The null slot inserted first is a difference of zero and so reads as the default size; SetItems
// then stores the wanted one.
void TSizes::InsertSize(int32_t Index, int32_t Size) {
  Insert(Index, Pointer(nullptr));
  SetItems(Index, Size);
}

// --- TVkGridRow ---

TVkGridRow::TVkGridRow() : TObjectSList(false) {}

void* TVkGridRow::operator new(size_t Size) { return PooledNew<TVkGridRow>(Size); }
void TVkGridRow::operator delete(void* P, size_t Size) { PooledDelete<TVkGridRow>(P, Size); }

TQdCell* TVkGridRow::GetCell(int32_t Col) const { return static_cast<TQdCell*>(GetObject(Col)); }

TVkGridRow::~TVkGridRow() {
  // Cells go first, while the row and its link to the table still work for them.
  Clear();
  FRowObject.reset();
}

TQdGridRow* TVkGridRow::GetRowObject() {
  // Made on first request, in the class the store names; a row outside a store gets a plain
  // TQdGridRow.
  if (!FRowObject) {
    TClass C = FCells && FCells->GetStore() ? FCells->GetStore()->GetRowObjectClass() : TQdGridRow::StaticClass();
    FRowObject.reset(As<TQdGridRow>(C->Create()));
    FRowObject->Attach(this);
  }
  return FRowObject.get();
}

void TVkGridRow::FreeRowObject() { FRowObject.reset(); }

void TVkGridRow::Renumerate(int32_t From, int32_t To) {
  // To is inclusive and may lie past the last cell; the bounds are clamped and gaps skipped.
  for (int32_t I = std::max(From, 0); I <= To && I <= GetHighBound(); ++I)
    if (TQdCell* Cell = GetCell(I)) Cell->FCol = I;
}

void TVkGridRow::Clear() {
  // Cells unlink themselves from their row while being freed: detach them first.
  std::vector<TQdCell*> Cells;
  Cells.reserve(static_cast<size_t>(GetHighBound() + 1));
  ForAll([&](int32_t, Pointer Item) {
    Cells.push_back(static_cast<TQdCell*>(static_cast<TObject*>(Item)));
    return 0;
  });
  // The list is emptied before the first delete, so a lookup made while a cell is being freed
  // finds no half-destroyed neighbour.
  TQdSparseList::Clear();
  for (TQdCell* Cell : Cells) {
    Cell->FRow = this; // still ours while it is being freed (it finds its grid through us)
    delete Cell;
  }
}

// --- TCells ---

TCells::TCells() : TListSList(TVkGridRow::StaticClass(), true) {}
TCells::TCells(TGridStore* Store) : TListSList(TVkGridRow::StaticClass(), true), FStore(Store) {}
// Rows are freed here because their cells may still ask for the grid, which is read through
// FStore.
TCells::~TCells() { Clear(); }

TQdCustomGrid* TCells::GetGrid() const { return FStore ? FStore->OwnerGrid() : nullptr; }

TQdSparseList* TCells::Ensure(int32_t Row) {
  auto* List = static_cast<TVkGridRow*>(TListSList::Ensure(Row));
  // The link is set on every call, so GetRowObject can reach the store through any row obtained
  // here.
  List->FCells = this;
  return List;
}

void TCells::Prepare(TQdSparseList* List, int32_t Index) {
  auto* Row = static_cast<TVkGridRow*>(List);
  Row->FCells = this;
  Row->FRow = Index;
}

void TCells::Renumerate(int32_t From, int32_t To) {
  for (int32_t I = std::max(From, 0); I <= To && I <= GetHighBound(); ++I)
    if (TVkGridRow* Row = GetRow(I)) Row->FRow = I;
}

bool TCells::SeekCell(int32_t Col, int32_t Row, TQdCell*& Cell) const {
  TVkGridRow* List = GetRow(Row);
  Cell = List ? List->GetCell(Col) : nullptr;
  return Cell != nullptr;
}

std::vector<TQdCell*> TCells::CellsIn(const TCellRange& R) const {
  std::vector<TQdCell*> Cells;
  if (R.IsEmpty()) return Cells;
  // Returning 1 ends the walk, which relies on indices coming in ascending order. The range is
  // half-open: Top 2 and Bottom 5 take rows 2 to 4. The result is a snapshot, and its pointers go
  // stale as soon as a cell is freed.
  ForAll([&](int32_t Row, Pointer RowItem) -> intptr_t {
    if (Row < R.Top) return 0;
    if (Row >= R.Bottom) return 1;
    auto* List = static_cast<TVkGridRow*>(static_cast<TObject*>(RowItem));
    List->ForAll([&](int32_t Col, Pointer Item) -> intptr_t {
      if (Col >= R.Right) return 1;
      if (Col >= R.Left) Cells.push_back(static_cast<TQdCell*>(static_cast<TObject*>(Item)));
      return 0;
    });
    return 0;
  });
  return Cells;
}

void TCells::InsertCol(int32_t Col, int32_t Count) {
  ForEachRow([&](TVkGridRow* Row) { Row->Insert(Col, Count); });
}

void TCells::DeleteCol(int32_t Col, int32_t Count) {
  ForEachRow([&](TVkGridRow* Row) { Row->Delete(Col, Count); });
}

void TCells::MoveCol(int32_t From, int32_t To) {
  ForEachRow([&](TVkGridRow* Row) { Row->Move(From, To); });
}

// --- TQdGridRow ---

TQdGridRow::~TQdGridRow() = default;

TQdCustomGrid* TQdGridRow::Grid() const {
  return FRow && FRow->GetCells() ? FRow->GetCells()->GetGrid() : nullptr;
}

int32_t TQdGridRow::GetHeight() const { return Store()->GetSize(gaRow, RowIndex()); }
void TQdGridRow::SetHeight(int32_t Value) { Store()->SetSize(gaRow, RowIndex(), Value); }
bool TQdGridRow::GetVisible() const { return GetHeight() > 0; }
// The store saves the height when hiding and restores it when showing; setting the height to 0
// directly would not save it.
void TQdGridRow::SetVisible(bool Value) { Store()->SetVisible(gaRow, RowIndex(), Value); }

void TQdGridRow::SetCustomHeight(bool Value) {
  if (Value) FOptions.Include(roCustomHeight);
  else FOptions.Exclude(roCustomHeight);
}

void TQdGridRow::SetPageBreak(bool Value) {
  if (Value) FOptions.Include(roPageBreak);
  else FOptions.Exclude(roPageBreak);
}

// The style is created on first use, and a change to it repaints just this row, provided the row
// still has a store.
TQdGridStyle* TQdGridRow::GetStyle() {
  if (!FStyle) {
    FStyle = std::make_unique<TQdGridStyle>();
    FStyle->FOnChange = [this](TObject*) {
      if (TGridStore* S = Store()) S->Host().InvalidateRow(RowIndex());
    };
  }
  return FStyle.get();
}

TQdCell* TQdGridRow::GetCells(int32_t Col) const { return Store()->GetCells(Col, RowIndex()); }
// Structural edits go through the host, whose descendants may override them, and not straight to
// the store.
void TQdGridRow::Exchange(int32_t Index) { Store()->Host().ExchangeRow(RowIndex(), Index); }
void TQdGridRow::MoveTo(int32_t Index) { Store()->Host().MoveRow(RowIndex(), Index); }
void TQdGridRow::Delete() { Store()->Host().DeleteRow(RowIndex(), 1); }

// --- TQdGridColumn ---

TQdGridColumn::TQdGridColumn(TQdCustomGrid* Grid)
    : FGrid(Grid), FFont(std::make_unique<TFont>()), FStyle(std::make_unique<TQdGridStyle>()) {}

// Must run before the other members are used, as they read FStore unchecked. Visibility is taken
// from the current width, so a column object made for a hidden column starts out hidden.
void TQdGridColumn::Attach(TGridStore* Store, int32_t Col) {
  FStore = Store;
  FIndex = Col;
  FVisible = Store->GetSize(gaCol, Col) > 0;
  FFont->Assign(Store->Host().GridFont());
  FStyle->FOnChange = [this](TObject*) {
    if (!FStore->Host().IsUpdating()) FStore->Host().InvalidateCol(FIndex);
  };
}

TQdGridColumn::~TQdGridColumn() = default;

int32_t TQdGridColumn::GetWidth() const { return FStore->GetSize(gaCol, FIndex); }
void TQdGridColumn::SetWidth(int32_t Value) { FStore->SetSize(gaCol, FIndex, Value); }

void TQdGridColumn::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // The store also writes FVisible on the column object it finds, so both routes to hiding a
  // column leave the same flag.
  FVisible = Value;
  FStore->SetVisible(gaCol, FIndex, Value);
}

void TOrviGridColList::Renumerate(int32_t From, int32_t To) {
  for (int32_t I = std::max(From, 0); I <= To && I <= GetHighBound(); ++I)
    if (TQdGridColumn* C = GetColumn(I)) C->FIndex = I;
}

// --- TVkGridModelListener ---

void TVkGridModelListener::ValueChanged(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                                        IVkGridModel* Model) {
  if (!FStore) return;
  for (int32_t Row = Top; Row <= Bottom; ++Row)
    for (int32_t Col = Left; Col <= Right; ++Col) {
      std::string Text = Model->GetText(Col, Row);
      Variant Value = Model->GetValue(Col, Row);
      TQdCell* Cell;
      // An existing cell takes both text and value, even empty ones, so old content is replaced. A
      // missing cell is created only when there is something to show, from the text if there is
      // one, else from the value.
      if (FStore->SeekCell(Col, Row, Cell)) {
        Cell->UpdateText(Text, false);
        Cell->UpdateValue(Value);
      } else if (!Text.empty()) {
        FStore->GetCells(Col, Row)->UpdateText(Text, false);
      } else if (!VarIsNull(Value)) {
        FStore->GetCells(Col, Row)->UpdateValue(Value);
      }
    }
}

void TVkGridModelListener::RowChanged(int32_t Row, int32_t Count, bool Inserted, IVkGridModel* Model) {
  if (!FStore) return;
  if (!Inserted) {
    FStore->Host().InnerDeleteRow(Row, Count);
    return;
  }
  // The lines are inserted before they are filled, or the new texts would land on the rows still
  // there. Bounds are inclusive: Row 3 with Count 2 fills rows 3 to 4.
  FStore->Host().InnerInsertRow(Row, Count);
  ValueChanged(0, Row, Model->GetColCount() - 1, Row + Count - 1, Model);
}

void TVkGridModelListener::ColChanged(int32_t Col, int32_t Count, bool Inserted, IVkGridModel* Model) {
  if (!FStore) return;
  if (!Inserted) {
    FStore->Host().InnerDeleteCol(Col, Count);
    return;
  }
  FStore->Host().InnerInsertCol(Col, Count);
  // Only the new columns are read from the model, over all its rows.
  ValueChanged(Col, 0, Col + Count - 1, Model->GetRowCount() - 1, Model);
}

} // namespace orvi
