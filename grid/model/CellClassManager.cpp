/*
 * Resolves which cell class belongs at a grid position and asks the store to bring existing cells
 * in line when a setting changes. A sparse table keeps optional classes per cell, per column and
 * per row over one default, and the manager adds a second default for the fixed area. Its setters
 * for a cell, a column or a row write the table first and then send the affected range through
 * CheckCellClass to the store. Row and column insertions, deletions and moves have to be repeated
 * here, so that the classes stay with their lines.
 */
#include "grid/model/CellClassManager.h"

#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TCellInfos, TListSList)
ORVI_IMPLEMENT_CLASS(TCellClassManager, TObject)

namespace {
TClass SlotClass(Pointer P) { return static_cast<TClass>(P); }
Pointer ClassSlot(TClass C) { return const_cast<TMetaClass*>(C); }
} // namespace

// --- TCellInfos ---

TCellInfos::TCellInfos(TGridStore* Store, TClass DefInfo)
    : TListSList(TQdSparseList::StaticClass(), true), FStore(Store), FDefInfo(DefInfo) {}

// Created on the first write only; readers test the pointer instead, so a grid without row classes
// never allocates the list.
TQdSparseList& TCellInfos::RowData() {
  if (!FRowData) FRowData = std::make_unique<TQdSparseList>(true);
  return *FRowData;
}

TQdSparseList& TCellInfos::ColData() {
  if (!FColData) FColData = std::make_unique<TQdSparseList>(false);
  return *FColData;
}

// The most specific setting wins: cell, then column, then row, then the default. Column values are
// skipped in fixed rows and row values in fixed columns. With one fixed row and column, class A on
// column 2 and class B on row 5, cell (2, 5) gives A, (3, 5) gives B, and (0, 5) ignores B.
TClass TCellInfos::GetItems(int32_t Col, int32_t Row) const {
  if (TQdSparseList* Cells = GetList(Row))
    if (Pointer P = Cells->GetAt(Col)) return SlotClass(P);
  if (FColData && Row >= FStore->FixedCount(gaRow))
    if (Pointer P = FColData->GetAt(Col)) return SlotClass(P);
  if (FRowData && Col >= FStore->FixedCount(gaCol))
    if (Pointer P = FRowData->GetAt(Row)) return SlotClass(P);
  return FDefInfo;
}

void TCellInfos::SetItems(int32_t Col, int32_t Row, TClass Value) {
  if (Col < 0 || Row < 0 || !Value) return;
  Ensure(Row)->PutAt(Col, ClassSlot(Value));
  Notify(Col, Row);
}

void TCellInfos::Clear(int32_t Col, int32_t Row) {
  if (TQdSparseList* Cells = GetList(Row)) Cells->PutAt(Col, nullptr);
}

TClass TCellInfos::GetColData(int32_t Col) const {
  Pointer P = FColData ? FColData->GetAt(Col) : nullptr;
  return P ? SlotClass(P) : FDefInfo;
}

void TCellInfos::SetColData(int32_t Col, TClass Value) {
  // The default is stored as an empty slot, so such a column lets row classes through and follows
  // a later change of the default. Null clears the slot too.
  ColData().PutAt(Col, Value == FDefInfo ? nullptr : ClassSlot(Value));
  Notify(Col, -1);
}

TClass TCellInfos::GetRowData(int32_t Row) const {
  Pointer P = FRowData ? FRowData->GetAt(Row) : nullptr;
  return P ? SlotClass(P) : FDefInfo;
}

void TCellInfos::SetRowData(int32_t Row, TClass Value) {
  RowData().PutAt(Row, Value == FDefInfo ? nullptr : ClassSlot(Value));
  Notify(-1, Row);
}

// The base list is indexed by row, as is the per-row list, so both shift together; column values
// don't depend on row positions.
void TCellInfos::InsertRow(int32_t Row, int32_t Count) {
  Insert(Row, Count);
  if (FRowData) FRowData->Insert(Row, Count);
}

void TCellInfos::DeleteRow(int32_t Row, int32_t Count) {
  Delete(Row, Count);
  if (FRowData) FRowData->Delete(Row, Count);
}

void TCellInfos::MoveRow(int32_t From, int32_t To) {
  Move(From, To);
  if (FRowData) FRowData->Move(From, To);
}

void TCellInfos::ExchangeRow(int32_t A, int32_t B) {
  Exchange(A, B);
  if (FRowData) FRowData->Exchange(A, B);
}

void TCellInfos::InsertCol(int32_t Col, int32_t Count) {
  // Each row keeps its own list indexed by column, so a column change has to visit every stored
  // row as well as the per-column list.
  ForAll([&](int32_t, Pointer Row) {
    static_cast<TQdSparseList*>(static_cast<TObject*>(Row))->Insert(Col, Count);
    return 0;
  });
  if (FColData) FColData->Insert(Col, Count);
}

void TCellInfos::DeleteCol(int32_t Col, int32_t Count) {
  ForAll([&](int32_t, Pointer Row) {
    static_cast<TQdSparseList*>(static_cast<TObject*>(Row))->Delete(Col, Count);
    return 0;
  });
  if (FColData) FColData->Delete(Col, Count);
}

void TCellInfos::MoveCol(int32_t From, int32_t To) {
  ForAll([&](int32_t, Pointer Row) {
    static_cast<TQdSparseList*>(static_cast<TObject*>(Row))->Move(From, To);
    return 0;
  });
  if (FColData) FColData->Move(From, To);
}

// The default class survives, so every lookup returns it afterwards.
void TCellInfos::Clear() {
  TListSList::Clear();
  FRowData.reset();
  FColData.reset();
}

// --- TCellClassManager ---

namespace {
// A function-local static is initialized on first use, so a setter may run during another unit's
// static initialization.
TClass& StandardDataClass() {
  static TClass Class = TQdCell::StaticClass();
  return Class;
}
TClass& StandardHeaderClass() {
  static TClass Class = TQdCell::StaticClass();
  return Class;
}
} // namespace

TClass TCellClassManager::StandardCellClass() { return StandardDataClass(); }
void TCellClassManager::SetStandardCellClass(TClass CellClass) {
  StandardDataClass() = CellClass ? CellClass : TQdCell::StaticClass();
}
TClass TCellClassManager::StandardFixedCellClass() { return StandardHeaderClass(); }
void TCellClassManager::SetStandardFixedCellClass(TClass CellClass) {
  StandardHeaderClass() = CellClass ? CellClass : TQdCell::StaticClass();
}

// Both standard classes are copied here, so changing them later leaves the defaults of existing
// managers alone.
TCellClassManager::TCellClassManager(TGridStore* Store)
    : FStore(Store), FDefaultFixedCellClass(StandardFixedCellClass()),
      FCellInfos(Store, StandardCellClass()) {}

TClass TCellClassManager::GetItem(int32_t Col, int32_t Row) const {
  TClass C = FCellInfos.GetItems(Col, Row);
  // Getting the table's default back means no other class was found, and only then does the
  // position decide between data and header defaults.
  if (C != FCellInfos.GetDefInfo()) return C;
  if (Col >= FStore->FixedCount(gaCol) && Row >= FStore->FixedCount(gaRow))
    return GetClassForCol(Col);
  return FDefaultFixedCellClass;
}

void TCellClassManager::SetItem(int32_t Col, int32_t Row, TClass CellClass) {
  FCellInfos.SetItems(Col, Row, CellClass);
  CheckCellClass(TRect(Col, Row, Col, Row));
}

void TCellClassManager::SetClassForCol(int32_t Col, TClass CellClass) {
  FCellInfos.SetColData(Col, CellClass);
  // Fixed rows are left out because column classes don't apply there. For column 3 with one fixed
  // row and ten rows, the inclusive range is column 3, rows 1 to 9.
  CheckCellClass(
      TCellRange::FromHalfOpen(Col, FStore->FixedCount(gaRow), Col + 1, FStore->Count(gaRow))
          .ToInclusive());
}

void TCellClassManager::SetClassForRow(int32_t Row, TClass CellClass) {
  FCellInfos.SetRowData(Row, CellClass);
  CheckCellClass(
      TCellRange::FromHalfOpen(FStore->FixedCount(gaCol), Row, FStore->Count(gaCol), Row + 1)
          .ToInclusive());
}

void TCellClassManager::SetDefaultCellClass(TClass CellClass) {
  if (CellClass) FCellInfos.SetDefInfo(CellClass);
}

void TCellClassManager::SetDefaultFixedCellClass(TClass CellClass) {
  FDefaultFixedCellClass = CellClass ? CellClass : StandardFixedCellClass();
  // Both header areas repaint once.
  FStore->Host().BeginUpdate();
  // Ends the update even if a replacement throws. The two ranges below overlap in the corner where
  // fixed rows and columns meet.
  TOnScopeExit UpdateEnd([this] { FStore->Host().EndUpdate(); });
  CheckCellClass(TCellRange::FromHalfOpen(0, 0, FStore->Count(gaCol), FStore->FixedCount(gaRow))
                     .ToInclusive());
  CheckCellClass(TCellRange::FromHalfOpen(0, 0, FStore->FixedCount(gaCol), FStore->Count(gaRow))
                     .ToInclusive());
}

void TCellClassManager::SetClassName(int32_t Col, int32_t Row, const std::string& Name) {
  TClass CellClass = GetClass(Name);
  // A registered class that is no cell kind is as unknown here as an unregistered one.
  if (!CellClass || !CellClass->InheritsFrom(TQdCell::StaticClass()))
    throw EClassNotFound(FormatMessage(RtlConsts::SClassNotFound, Name));
  SetItem(Col, Row, CellClass);
}

void TCellClassManager::CheckCellClass(const TRect& R) {
  FStore->ReplaceCellClasses(TCellRange::FromInclusive(R));
}

} // namespace orvi
