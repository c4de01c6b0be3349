// Row heights, column widths, hidden rows and columns and their defaults.
#include "grid/control/Vkgrid.h"

namespace orvi {

// Keeps column widths and row heights by index, with size 0 standing for hidden. SetColWidths and
// SetRowHeights are the common path: they store a changed size, report it to SizeChanged, update
// the scroll bar and raise the event unless the grid is loading. Hiding saves the size in a
// separate list before setting 0, and showing puts it back.
void TQdCustomGrid::SetColWidths(int32_t Col, int32_t Width) {
  int32_t Old = GetColWidths(Col);
  if (Width == Old) return;
  FColWidths->SetItems(Col, Width);
  SizeChanged(TGridAxis::Cols, Col, Old);
  ModifyScrollBar();
  if (!IsLoading()) ColWidthChanged(Col, Width);
}

void TQdCustomGrid::SetRowHeights(int32_t Row, int32_t Height) {
  int32_t Old = GetRowHeights(Row);
  if (Height == Old) return;
  FRowHeights->SetItems(Row, Height);
  // The sizes differ here, so at most one counter line applies: 20 to 0 adds a hidden row, 0 to 20
  // removes one.
  if (Height == 0) ++FHiddenRowCount;
  if (Old == 0) --FHiddenRowCount;
  SizeChanged(TGridAxis::Rows, Row, Old);
  ModifyScrollBar();
  if (!IsLoading()) RowHeightChanged(Row, Height);
}

void TQdCustomGrid::ColWidthChanged(int32_t Col, int32_t Width) {
  if (OnColWidthChange) OnColWidthChange(this, Col, Width);
}

void TQdCustomGrid::RowHeightChanged(int32_t Row, int32_t Height) {
  if (OnRowHeightChange) OnRowHeightChange(this, Row, Height);
}

// Each column whose width changes raises its own event; a Count of zero or less does nothing.
void TQdCustomGrid::SetMutiColWidth(int32_t Col, int32_t Count, int32_t Width) {
  for (int32_t I = Col; I < Col + Count; ++I) SetColWidths(I, Width);
}

void TQdCustomGrid::SetMutiRowHeight(int32_t Row, int32_t Count, int32_t Height) {
  for (int32_t I = Row; I < Row + Count; ++I) SetRowHeights(I, Height);
}

void TQdCustomGrid::SetFixedSizes(TGridAxis Axis) {
  if (Axis == TGridAxis::Cols)
    for (int32_t Col = 0; Col < FFixedColCount; ++Col) SetColWidths(Col, FDefaultFixedColWidth);
  else
    for (int32_t Row = 0; Row < FFixedRowCount; ++Row) SetRowHeights(Row, FDefaultFixedRowHeight);
}

void TQdCustomGrid::SetDefaultColWidth(int32_t Value) {
  FColWidths->SetDefaultSize(Value);
  // Fixed columns follow FDefaultFixedColWidth, so their own width is applied again after the
  // general default changes.
  SetFixedSizes(TGridAxis::Cols);
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::SetDefaultRowHeight(int32_t Value) {
  FRowHeights->SetDefaultSize(Value);
  SetFixedSizes(TGridAxis::Rows);
  ModifyScrollBar();
  InvalidateGrid();
}

void TQdCustomGrid::SetDefaultFixedColWidth(int32_t Value) {
  for (int32_t Col = 0; Col < FFixedColCount; ++Col) SetColWidths(Col, Value);
  FDefaultFixedColWidth = Value;
}

void TQdCustomGrid::SetDefaultFixedRowHeight(int32_t Value) {
  for (int32_t Row = 0; Row < FFixedRowCount; ++Row) SetRowHeights(Row, Value);
  FDefaultFixedRowHeight = Value;
}

// The list is made on first use and takes the axis's default size of that moment. The grid keeps
// ownership.
TSizes& TQdCustomGrid::SavedSizes(TGridAxis Axis) {
  std::unique_ptr<TSizes>& Saved = Axis == TGridAxis::Cols ? FSavedColWidths : FSavedRowHeights;
  if (!Saved) {
    Saved = std::make_unique<TSizes>(Axis == TGridAxis::Rows);
    Saved->SetZero(SizeList(Axis).GetDefaultSize());
  }
  return *Saved;
}

void TQdCustomGrid::SetColVisible(int32_t Col, bool Visible) {
  // Without this return, hiding a hidden column would save 0 as its width and count it twice.
  if (Visible == GetColVisible(Col)) return;
  TSizes& Saved = SavedSizes(TGridAxis::Cols);
  if (Visible) {
    SetColWidths(Col, Saved.GetItems(Col));
    --FHiddenColCount;
  } else {
    // Saved before the width is overwritten: a column of 80 stores 80, goes to 0 and gets 80 back
    // when shown.
    Saved.SetItems(Col, GetColWidths(Col));
    SetColWidths(Col, 0);
    ++FHiddenColCount;
  }
  if (TQdGridColumn* C = FindCol(Col)) C->FVisible = Visible;
}

// No counter is touched here, unlike in SetColVisible, because SetRowHeights already counts rows
// going to and from 0.
void TQdCustomGrid::SetRowVisible(int32_t Row, bool Visible) {
  if (Visible == GetRowVisible(Row)) return;
  TSizes& Saved = SavedSizes(TGridAxis::Rows);
  if (Visible) {
    SetRowHeights(Row, Saved.GetItems(Row));
  } else {
    Saved.SetItems(Row, GetRowHeights(Row));
    SetRowHeights(Row, 0);
  }
}

} // namespace orvi
