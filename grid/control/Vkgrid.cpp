// Construction, destruction, the update bracket, repainting requests and the published
// properties of the grid.
#include "grid/control/Vkgrid.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdCustomGrid, TCustomControl)
ORVI_IMPLEMENT_CLASS(TOrviGrid, TQdCustomGrid)

const TEnumInfo& GridOptionInfo() {
  static const TEnumInfo Info("TGridOption",
                              {"goRangeSelect", "goRowSelect", "goColSelect", "goRowSizing", "goColSizing",
                               "goRowMoving", "goColMoving", "goAlwaysShowEditor", "goUnequalRowHeight",
                               "goCellNotMaintainData", "goFixedRowShowNo", "goFixedColShowNo",
                               "goAlwaysShowSelection", "goShowTreeLine"});
  return Info;
}

const TEnumInfo& GridOptionExInfo() {
  static const TEnumInfo Info("TGridOptionEx",
                              {"goxHideHorzScrollBar", "goxHideVertScrollBar", "goxHorzFullSize", "goxVertFullSize",
                               "goWrapText", "goIgnoreMouseWheel", "goTransparent", "goxStringGrid"});
  return Info;
}

namespace {
const TPublished<TQdCustomGrid> GridProperties([](TPublished<TQdCustomGrid>& P) {
  P.Integer("ColCount", &TQdCustomGrid::GetColCount, &TQdCustomGrid::SetColCount).Default(5);
  P.Integer("RowCount", &TQdCustomGrid::GetRowCount, &TQdCustomGrid::SetRowCount).Default(5);
  P.Integer("FixedColCount", &TQdCustomGrid::GetFixedColCount, &TQdCustomGrid::SetFixedColCount).Default(1);
  P.Integer("FixedRowCount", &TQdCustomGrid::GetFixedRowCount, &TQdCustomGrid::SetFixedRowCount).Default(1);
  P.Integer("DefaultColWidth", &TQdCustomGrid::GetDefaultColWidth, &TQdCustomGrid::SetDefaultColWidth).Default(80);
  P.Integer("DefaultRowHeight", &TQdCustomGrid::GetDefaultRowHeight, &TQdCustomGrid::SetDefaultRowHeight).NoDefault();
  P.Integer("DefaultFixedColWidth", &TQdCustomGrid::GetDefaultFixedColWidth,
            &TQdCustomGrid::SetDefaultFixedColWidth).Default(40);
  P.Integer("DefaultFixedRowHeight", &TQdCustomGrid::GetDefaultFixedRowHeight,
            &TQdCustomGrid::SetDefaultFixedRowHeight).Default(19);
  P.Integer("ExtendDataRows", &TQdCustomGrid::GetExtendDataRows, &TQdCustomGrid::SetExtendDataRows).Default(0);
  P.Set("Options", &TQdCustomGrid::GetOptions, &TQdCustomGrid::SetOptions, GridOptionInfo())
      .Default(DefaultGridOptions);
  P.Set("OptionsEx", &TQdCustomGrid::GetOptionsEx, &TQdCustomGrid::SetOptionsEx, GridOptionExInfo())
      .Default(TGridOptionsEx());
  P.Boolean("AllowEdit", &TQdCustomGrid::GetAllowEdit, &TQdCustomGrid::SetAllowEdit).Default(true);
  P.Boolean("AutoRowHeight", &TQdCustomGrid::GetAutoRowHeight, &TQdCustomGrid::SetAutoRowHeight).Default(false);
  P.Object("Style", &TQdCustomGrid::GetStyle, &TQdCustomGrid::SetStyle);
  P.Object("FixedCellStyle", &TQdCustomGrid::GetFixedCellStyle, &TQdCustomGrid::SetFixedCellStyle);
});
} // namespace

TQdCustomGrid::TQdCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner), FStyle(std::make_unique<TQdGridStyle>()),
      FFixedCellStyle(std::make_unique<TQdFixedCellStyle>()), FRowObjectClass(InitRowObjectClass()) {
  FStyle->FOnChange = [this](TObject*) { GridStyleChanged(); };
  FFixedCellStyle->SetOptions(TQdCellOptions());
  FFixedCellStyle->FOnChange = [this](TObject*) { GridStyleChanged(); };
  CreateStorage();
  FColWidths = std::make_unique<TSizes>(false);
  FRowHeights = std::make_unique<TSizes>(true);
  FColumns = std::make_unique<TOrviGridColList>();
  FColWidths->SetZero(73);
  FRowHeights->SetZero(19);
  FFixedColCount = 1;
  FFixedRowCount = 1;
  FColCount = 5;
  FRowCount = 5;
  FColWidths->SetCount(FColCount);
  FRowHeights->SetCount(FRowCount);
  SetFixedSizes(TGridAxis::Cols);
  SetFixedSizes(TGridAxis::Rows);
  SetBounds(0, 0, 300, 200);
}

void TQdCustomGrid::CreateStorage() {
  FCells = std::make_unique<TCells>(this);
  FCellClassManager = std::make_unique<TCellClassManager>(this);
  FUnions = std::make_unique<TUnions>(this);
}

TQdCustomGrid::~TQdCustomGrid() {
  SetModel(nullptr);
  FActiveCell = nullptr;
  FUnions.reset();
  FCells.reset(); // frees every cell; cells still reach the grid while they go
  FCellClassManager.reset();
  FColumns.reset();
}

void TQdCustomGrid::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) {
    ModifyScrollBar();
    InvalidateGrid();
  }
}

void TQdCustomGrid::SetOptions(TGridOptions Value) {
  FOptions = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetOptionsEx(TGridOptionsEx Value) {
  FOptionsEx = Value;
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::CheckError(bool Condition, const char* Message) {
  if (!Condition) throw Exception(Message);
}

void TQdCustomGrid::GridStyleChanged() {
  if (!IsUpdating()) InvalidateGrid();
}

void TQdCustomGrid::FontChanged() {
  TCustomControl::FontChanged();
  if (!FCells) return;
  FCells->ForEachRow([](TVkGridRow* Row) {
    Row->ForAll([](int32_t, Pointer Cell) {
      static_cast<TQdCell*>(static_cast<TObject*>(Cell))->ParentFontChanged();
      return 0;
    });
  });
}

// Repainting: the geometry layer maps cells to pixels; until a window exists these
// requests have nothing to do.
void TQdCustomGrid::InvalidateCell(int32_t, int32_t) {
  if (!IsUpdating()) Invalidate();
}
void TQdCustomGrid::InvalidateRow(int32_t) {
  if (!IsUpdating()) Invalidate();
}
void TQdCustomGrid::InvalidateCol(int32_t) {
  if (!IsUpdating()) Invalidate();
}
void TQdCustomGrid::InvalidateGrid() {
  if (!IsUpdating()) Invalidate();
}

} // namespace orvi
