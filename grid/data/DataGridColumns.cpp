// A data grid's column: its cell kind, its combo items and its title.
#include "grid/data/Qddatagrid.h"

#include "grid/model/CellClassManager.h"
#include "platform/rtl/Lists.h"

namespace orvi {

// The column itself stores just its cell kind and an optional item list; the title is the text of
// a grid cell, and the class behind the kind is set in the grid's class manager, both addressed by
// Index().
ORVI_IMPLEMENT_CLASS(TQdDataGridColumn, TQdGridColumn)

TQdDataGridColumn::TQdDataGridColumn(TQdCustomGrid* Grid) : TQdGridColumn(Grid) {}

TQdDataGridColumn::~TQdDataGridColumn() = default;

void TQdDataGridColumn::SetCellType(TQdCellType Value) {
  // The class manager raises for a kind without a class before the column changes.
  TQdCellTypeManager::SetColType(*Grid()->GetCellClassManager(), Index(), Value);
  FCellType = Value;
}

std::string TQdDataGridColumn::GetCellTypeName() const {
  return TQdCellTypeManager::CellTypeName(FCellType);
}

void TQdDataGridColumn::SetCellTypeName(const std::string& Value) {
  // Goes through SetCellType so that the class manager changes along with FCellType.
  SetCellType(TQdCellTypeManager::CellTypeByName(Value));
}

TStrings* TQdDataGridColumn::GetCellItems() {
  if (!FCellItems) FCellItems = std::make_unique<TStringList>();
  return FCellItems.get();
}

void TQdDataGridColumn::SetCellItems(TStrings* Value) {
  if (!Value) {
    FCellItems.reset();
    return;
  }
  GetCellItems()->Assign(Value);
}

// Asking does not create the list, as GetCellItems would; an empty list counts as none.
bool TQdDataGridColumn::HasCellItems() const { return FCellItems && FCellItems->Count() > 0; }

std::string TQdDataGridColumn::GetTitle() const {
  // With 2 fixed rows the title is in row 1; with none, Row is -1 and the title reads as empty.
  int32_t Row = Grid()->GetFixedRowCount() - 1;
  TQdCell* Cell = nullptr;
  return Row >= 0 && Grid()->SeekCell(Index(), Row, Cell) ? Cell->GetText() : std::string();
}

void TQdDataGridColumn::SetTitle(const std::string& Value) {
  int32_t Row = Grid()->GetFixedRowCount() - 1;
  // Without fixed rows the title has no cell to go to and Value is dropped.
  if (Row >= 0) Grid()->SetTexts(Index(), Row, Value);
}

} // namespace orvi
