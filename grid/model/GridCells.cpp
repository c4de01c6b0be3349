// Cell access, clearing, merging and cell life of the store.
#include "grid/model/Cell.h"
#include "grid/model/GridShapes.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace orvi {

TQdCell* TGridStore::GetCells(int32_t Col, int32_t Row) {
  TVkGridRow* List = FCells->EnsureRow(Row);
  if (TQdCell* Cell = List->GetCell(Col)) return Cell;
  if (Col < 0) throw ERangeError(RtlConsts::SRangeError);
  TClass Class = FCellClassManager->GetItem(Col, Row);
  std::unique_ptr<TObject> Made(Class->Create());
  // A cell class makes cells: the class chain says so without asking the object (a
  // cast across libraries compares type names).
  TQdCell* Checked = Class->InheritsFrom(TQdCell::StaticClass()) ? static_cast<TQdCell*>(Made.get())
                                                                 : As<TQdCell>(Made.get());
  // Until it is placed nothing refers to the cell: it is freed without telling the grid.
  auto FreeUnplaced = [](TQdCell* Unplaced) {
    Unplaced->FRow = nullptr;
    delete Unplaced;
  };
  std::unique_ptr<TQdCell, decltype(FreeUnplaced)> Cell(Checked, FreeUnplaced);
  Made.release();
  Cell->Create(List, Col);
  List->PutObject(Col, Cell.get());
  TQdCell* Placed = Cell.release();
  Placed->ParentFontChanged();
  return Placed;
}

TQdGridRow* TGridStore::GetRows(int32_t Row) { return FCells->EnsureRow(Row)->GetRowObject(); }

TQdGridColumn* TGridStore::GetCols(int32_t Col) {
  if (TQdGridColumn* C = FColumns->GetColumn(Col)) return C;
  if (Col < 0) throw ERangeError(RtlConsts::SRangeError);
  std::unique_ptr<TQdGridColumn> C(FHost->CreateColumn());
  C->Attach(this, Col);
  FColumns->PutObject(Col, C.get());
  return C.release();
}

bool TGridStore::IsEmptyRow(int32_t Row) const {
  TVkGridRow* List = FCells->GetRow(Row);
  if (!List) return true;
  for (int32_t Col = FixedCount(TGridAxis::Cols); Col <= List->GetHighBound(); ++Col)
    if (TQdCell* Cell = List->GetCell(Col); Cell && !Cell->IsEmpty()) return false;
  return true;
}

// --- merged ranges ---

void TGridStore::Merge(const TCellRange& R) {
  TCellRange Grid = TCellRange::FromHalfOpen(0, 0, Count(TGridAxis::Cols), Count(TGridAxis::Rows));
  TCellRange Area = R.Intersected(Grid);
  if (Area.IsEmpty()) return;
  GetCells(Area.Left, Area.Top)->SetSpan(Area.Cols(), Area.Rows());
  FHost->InvalidateGrid();
  FHost->SelectionCorrect();
}

void TGridStore::Split(const TCellRange& R) {
  FUnions->KillUnion(R);
  FHost->InvalidateGrid();
}

// --- clearing ---

void TGridStore::ClearCells(const TCellRange& R) {
  FHost->BeginUpdate();
  TOnScopeExit UpdateEnd([this] { FHost->EndUpdate(); });
  // Only cells that exist: a missing cell is empty already, and a huge range (a
  // select-all) must not create a cell for every position. Positions are taken first,
  // as clearing may free cells.
  std::vector<TPoint> Positions;
  for (TQdCell* Cell : FCells->CellsIn(R)) Positions.push_back(Cell->Coord());
  for (TPoint P : Positions) {
    TQdCell* Cell;
    if (SeekCell(P.X, P.Y, Cell)) Cell->Clear();
  }
}

void TGridStore::ClearRowObjects() {
  FCells->ForEachRow([](TVkGridRow* Row) { Row->FreeRowObject(); });
  FDataRowCount = -1;
}

void TGridStore::Reset() {
  FActiveCell = nullptr;
  // Ranges first: they refer to cells of the table.
  FUnions = std::make_unique<TUnions>(this);
  FCells = std::make_unique<TCells>(this);
  FCellClassManager = std::make_unique<TCellClassManager>(this);
  ClearImages();
  FHost->InvalidateGrid();
}

void TGridStore::ClearAll() {
  FHost->BeginUpdate();
  Reset();
  FShapes.reset();
  for (TGridAxis Axis : {TGridAxis::Cols, TGridAxis::Rows}) {
    Sizes(Axis).Clear();
    Sizes(Axis).SetCount(Count(Axis));
    FHiddenCount[Slot(Axis)] = 0;
  }
  SetFixedSizes(TGridAxis::Cols);
  SetFixedSizes(TGridAxis::Rows);
  FHost->EndUpdate();
}

// --- cell life ---

void TGridStore::CellDestroying(TQdCell* Cell) {
  if (FActiveCell == Cell) FActiveCell = nullptr;
  if (FUnions) FUnions->CellDestroying(Cell);
  FHost->CellDestroying(Cell);
}

void TGridStore::ParentFontChanged() {
  FCells->ForEachRow([](TVkGridRow* Row) {
    Row->ForAll([](int32_t, Pointer Cell) {
      static_cast<TQdCell*>(static_cast<TObject*>(Cell))->ParentFontChanged();
      return 0;
    });
  });
}

namespace {
// What a cell carries over when its class is replaced.
struct TCarriedCell {
  TQdCellValueType Type = zvtNull;
  Variant Value;
  void* Data = nullptr;
  std::unique_ptr<TQdGridStyle> Style; // none: the default style
  std::unique_ptr<TFont> Font;         // none: the grid's font

  explicit TCarriedCell(TQdCell* Cell)
      : Type(Cell->GetValueType()), Value(Cell->GetValue()), Data(Cell->GetData()) {
    if (!Cell->PeekStyle()->GetIsDefault())
      Style = std::make_unique<TQdGridStyle>(Cell->GetStyle());
    if (!Cell->GetParentFont()) {
      Font = std::make_unique<TFont>();
      Font->Assign(Cell->GetFont());
    }
    Cell->SetData(nullptr); // carried over, not freed with the old cell
  }

  // The value and type exactly as they were: no parsing of display text.
  void GiveTo(TQdCell* Cell) const {
    if (Type == zvtNumber)
      Cell->SetAsFloat(Value.AsDouble());
    else if (Type == zvtString)
      Cell->SetAsString(Value.AsString());
    Cell->SetData(Data);
    if (Style) Cell->SetStyle(Style.get());
    if (Font) Cell->GetFont()->Assign(Font.get());
  }
};
} // namespace

void TGridStore::ReplaceCellClasses(const TCellRange& R) {
  FHost->BeginUpdate();
  TOnScopeExit UpdateEnd([this] { FHost->EndUpdate(); });
  for (int32_t Row = R.Top; Row < R.Bottom; ++Row)
    for (int32_t Col = R.Left; Col < R.Right; ++Col) ReplaceCellClass(Col, Row);
}

void TGridStore::ReplaceCellClass(int32_t Col, int32_t Row) {
  TQdCell* Old;
  if (!SeekCell(Col, Row, Old) || Old->ClassType() == FCellClassManager->GetItem(Col, Row)) return;
  bool WasActive = Old == FActiveCell;
  TUnion* Anchored = FUnions->SeekUnion(Old);
  TCarriedCell Carried(Old);
  delete Old;
  TQdCell* New = GetCells(Col, Row);
  if (Anchored) Anchored->SetCell(New);
  Carried.GiveTo(New);
  if (WasActive) FActiveCell = New;
}

} // namespace orvi
