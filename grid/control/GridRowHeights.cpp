// Rows fitted to their texts.
//
// Call flow: a cell's text changes while AutoRowHeight is on -> NeedAjustRowHeight ->
// AdjustRowHeightAuto now, or the row is marked and measured once at the outermost
// EndUpdate (AdjustPendingRowHeights) -> CalcRowHeight -> the row's height (or, for a
// hidden row, the height it shows with again).
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"

#include <algorithm>
#include <memory>

namespace orvi {

int32_t TQdCustomGrid::CalcRowHeight(int32_t Row) {
  int32_t Result = GetDefaultRowHeight();
  const int32_t Current =
      GetRowVisible(Row) ? GetRowHeights(Row) : FStore->GetSavedSize(gaRow, Row);
  // Only the row's existing cells: a cell never created has no text. A hidden column
  // shows none; a merged range's anchor spans rows, so its text says nothing about this one.
  const TCellRange Cells =
      TCellRange::FromHalfOpen(GetFixedColCount(), Row, GetColCount(), Row + 1);
  for (TQdCell* Cell : GetCellTable()->CellsIn(Cells)) {
    const int32_t Col = Cell->GetCol();
    if (!GetColVisible(Col) || Cell->GetUnited()) continue;
    const std::string Text = Cell->GetText();
    if (Text.empty()) continue;
    TRect Room(0, 0, GetColWidths(Col) - 4, Current);
    TSize Size = DrawTextHelper().CalcTextSize(Text, Room, Cell->DisplayFont(), Cell->IsWrapText());
    Result = std::max(Result, Size.cy + 1);
  }
  // The tallest height a row may have.
  return std::min(Result, TGridStore::MaxSize(gaRow));
}

void TQdCustomGrid::AdjustRowHeightAuto(int32_t Row) {
  if (Row < 0 || Row >= GetRowCount()) return;
  const int32_t Height = CalcRowHeight(Row);
  if (GetRowVisible(Row))
    SetRowHeights(Row, Height);
  else
    FStore->SetSavedSize(gaRow, Row, Height);
}

void TQdCustomGrid::AdjustRowHeightAuto() {
  const int32_t First = GetFixedRowCount();
  GetCellTable()->ForAll([&](int32_t Row, Pointer) {
    if (Row >= First) AdjustRowHeightAuto(Row);
    return intptr_t{0};
  });
}

void TQdCustomGrid::NeedAjustRowHeight(int32_t Row) {
  if (!IsUpdating()) {
    AdjustRowHeightAuto(Row);
    return;
  }
  if (Row < 0) return;
  if (!FAutoHeightRows) FAutoHeightRows = std::make_unique<TIntegerSList>(true);
  FAutoHeightRows->SetItems(Row, 1);
}

// The list goes in either case; turning AutoRowHeight off meanwhile measures nothing.
void TQdCustomGrid::AdjustPendingRowHeights() {
  std::unique_ptr<TIntegerSList> Rows = std::move(FAutoHeightRows);
  if (!Rows || !GetAutoRowHeight()) return;
  Rows->ForAll([this](int32_t Row, Pointer) {
    AdjustRowHeightAuto(Row);
    return intptr_t{0};
  });
}

} // namespace orvi
