// The data grid's construction and published properties, cell kinds and typed cell
// access, the chart registry and the combo items that the list cells ask for.
#include "grid/data/Qddatagrid.h"

#include "grid/model/CellClassManager.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCustomDataGrid, TQdCustomGrid)
ORVI_IMPLEMENT_CLASS(TOrviDataGrid, TQdCustomDataGrid)

namespace {
const TPublished<TOrviDataGrid> DataGridProperties([](TPublished<TOrviDataGrid>& P) {
  using T = TOrviDataGrid;
  P.Redeclare("DefaultFixedRowHeight").Default(17);
  P.Integer("FooterRowCount", &T::GetFooterRowCount, &T::SetFooterRowCount).Default(0);
  P.Boolean("ShowHeaderMenu", &T::GetShowHeaderMenu, &T::SetShowHeaderMenu).Default(true);
});

// The list cells read their column's items and let the grid add to a dropped list.
const bool DataGridLinkInstalled = [] {
  TQdDataCell::DataGridLink.ColumnItems = [](TQdCustomGrid* Grid, int32_t Col) -> const TStrings* {
    auto* Data = dynamic_cast<TQdCustomDataGrid*>(Grid);
    TQdDataGridColumn* Column = Data ? Data->FindColumn(Col) : nullptr;
    return Column && Column->HasCellItems() ? Column->GetCellItems() : nullptr;
  };
  TQdDataCell::DataGridLink.GetCellItems = [](TQdCustomGrid* Grid, int32_t Col, int32_t Row,
                                              TStrings& Items) {
    if (auto* Data = dynamic_cast<TQdCustomDataGrid*>(Grid)) Data->DoGetCellItems(Col, Row, &Items);
  };
  RegisterClasses({TOrviDataGrid::StaticClass(), TQdDataHeaderCell::StaticClass(),
                   TFooterGridFixedCell::StaticClass()});
  return true;
}();
} // namespace

TQdCustomDataGrid::TQdCustomDataGrid(TComponent* AOwner) : TQdCustomGrid(AOwner) {
  TQdFixedCellStyle* Fixed = GetFixedCellStyle();
  Fixed->SetShowGradient(true);
  Fixed->SetBgColor(DefaultFixedColor);
  GetCellClassManager()->SetDefaultFixedCellClass(TQdDataHeaderCell::StaticClass());
}

TQdCustomDataGrid::~TQdCustomDataGrid() {
  // The chart cells are freed with the cells, after this part of the grid: they forget
  // it now instead of leaving its chart list then.
  if (FCharts)
    for (IQdGridChart* Chart : std::vector<IQdGridChart*>(*FCharts))
      Chart->DataGridDestroying(this);
  FCharts.reset();
  // The footer is a child window of this grid: it goes while the grid is whole.
  delete FFooter;
  delete FHeaderMenu;
}

TQdGridColumn* TQdCustomDataGrid::CreateColumn() { return new TQdDataGridColumn(this); }

void TQdCustomDataGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TQdCustomGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FFooter) FFooter = nullptr;
  if (AComponent == FHeaderMenu) FHeaderMenu = nullptr;
}

void TQdCustomDataGrid::Loaded() {
  TQdCustomGrid::Loaded();
  if (FShowHeaderMenu && !FHeaderMenu) InitHeaderMenu();
}

// --- columns and cell kinds ---

TQdDataGridColumn* TQdCustomDataGrid::GetColumns(int32_t ACol) {
  return static_cast<TQdDataGridColumn*>(GetCols(ACol));
}

TQdDataGridColumn* TQdCustomDataGrid::FindColumn(int32_t ACol) const {
  return static_cast<TQdDataGridColumn*>(FindCol(ACol));
}

void TQdCustomDataGrid::SetCellType(int32_t ACol, int32_t ARow, TQdCellType Kind) {
  TQdCellTypeManager::SetCellType(*GetCellClassManager(), ACol, ARow, Kind);
}

IQdGridChart* TQdCustomDataGrid::GetCharts(int32_t ACol, int32_t ARow) {
  auto* Chart = dynamic_cast<IQdGridChart*>(GetCells(ACol, ARow));
  if (!Chart) RaiseInvalidCast();
  return Chart;
}

TQdCheckBoxCell* TQdCustomDataGrid::GetCheckCells(int32_t ACol, int32_t ARow) {
  return As<TQdCheckBoxCell>(GetCells(ACol, ARow));
}

TQdComboBoxCell* TQdCustomDataGrid::GetComboCells(int32_t ACol, int32_t ARow) {
  return As<TQdComboBoxCell>(GetCells(ACol, ARow));
}

TQdRadioBoxCell* TQdCustomDataGrid::GetRadioCells(int32_t ACol, int32_t ARow) {
  return As<TQdRadioBoxCell>(GetCells(ACol, ARow));
}

TQdNumberSpinCell* TQdCustomDataGrid::GetSpinCells(int32_t ACol, int32_t ARow) {
  return As<TQdNumberSpinCell>(GetCells(ACol, ARow));
}

// --- charts ---

// The chart cell kind comes with the chart layer, which registers its class for
// cellChart with the cell type manager; until then SetCellType raises its "not
// available" error here, before the merge.
IQdGridChart* TQdCustomDataGrid::AddChart(int32_t ACol, int32_t ARow, int32_t AColCount,
                                          int32_t ARowCount) {
  SetCellType(ACol, ARow, cellChart);
  Merge(ACol, ARow, ACol + AColCount - 1, ARow + ARowCount - 1);
  return GetCharts(ACol, ARow);
}

void TQdCustomDataGrid::InternalAddChart(IQdGridChart* Chart) {
  if (!Chart) return;
  if (!FCharts) FCharts = std::make_unique<std::vector<IQdGridChart*>>();
  if (std::find(FCharts->begin(), FCharts->end(), Chart) == FCharts->end())
    FCharts->push_back(Chart);
}

void TQdCustomDataGrid::InternalRemoveChart(IQdGridChart* Chart) {
  if (FCharts) std::erase(*FCharts, Chart);
}

void TQdCustomDataGrid::DoCellValueChanged(TQdCell* Cell) {
  TQdCustomGrid::DoCellValueChanged(Cell);
  if (!FCharts || Cell->GetCol() < GetFixedColCount() || Cell->GetRow() < GetFixedRowCount())
    return;
  // A chart may leave the grid while it follows the change.
  std::vector<IQdGridChart*> Charts = *FCharts;
  for (IQdGridChart* Chart : Charts)
    if (std::find(FCharts->begin(), FCharts->end(), Chart) != FCharts->end())
      Chart->CheckDataSourceChange(this, Cell);
}

TInterfaceRef<TQdCellRange> TQdCustomDataGrid::GetRange(int32_t ALeft, int32_t ATop, int32_t ARight,
                                                        int32_t ABottom) {
  return TInterfaceRef<TQdCellRange>(new TQdCellRange(this, ALeft, ATop, ARight, ABottom));
}

void TQdCustomDataGrid::DoGetCellItems(int32_t ACol, int32_t ARow, TStrings* AItems) {
  if (OnCellGetComboItems) OnCellGetComboItems(this, ACol, ARow, AItems);
}

// --- TOrviDataGrid ---

TOrviDataGrid::TOrviDataGrid(TComponent* AOwner) : TQdCustomDataGrid(AOwner) {
  SetDefaultFixedRowHeight(17);
}

} // namespace orvi
