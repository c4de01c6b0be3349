// The footer: summary rows in a grid of their own, docked at the bottom of the data
// grid's client area.
//
// Call flow: SetFooterRowCount -> CreateFooter on the first rows asked for (the data
// grid's fixed columns, columns, widths, fixed cell style and row options) -> the row
// count and the client height that shows all rows -> the data grid's vertical bar, whose
// rows now end above the footer (GetFooterHeight).
//
// Invariants: the footer has as many columns and fixed columns as the data grid, each as
// wide, and shows the same left column; ColWidthChanged, DoColCountChange,
// FixedCountChanged and Scrolled keep it so. Once
// made, the footer stays (with no rows) until the grid goes. Its merged cells are painted
// by the grid's own region painter, as in any grid: a range across the fixed columns
// draws one "合计" over them.
#include "grid/data/Qddatagrid.h"

#include "grid/control/Selection.h"
#include "grid/model/CellClassManager.h"
#include "grid/model/Qdgridclasses.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdFooterGrid, TQdCustomGrid)
ORVI_IMPLEMENT_CLASS(TFooterGridFixedCell, TQdCell)

// --- the footer's fixed cells ---

std::string TFooterGridFixedCell::GetCaption() const {
  std::string Text = GetText();
  return Text.empty() ? "合计" : Text;
}

void TFooterGridFixedCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) return;
  const TQdFixedCellStyle* Fixed = Grid->GetFixedCellStyle();
  TColor Back = Fixed->GetBgColor();
  if (Fixed->GetShowGradient()) {
    PaintGradient(Canvas, Rect, MakeSelectedColor(Canvas, Back, Fixed->GetGradientStart()),
                  MakeSelectedColor(Canvas, Back, Fixed->GetGradientStop()));
  } else {
    Canvas->GetBrush()->SetColor(MakeSelectedColor(Canvas, Back, 55));
    Canvas->FillRect(Rect);
  }
  if (Coord.Y == 0) {
    Canvas->GetPen()->SetColor(LineColor);
    Canvas->MoveTo(Rect.Left, Rect.Top);
    Canvas->LineTo(Rect.Right, Rect.Top);
    Canvas->MoveTo(Rect.Right - 1, Rect.Top);
    Canvas->LineTo(Rect.Right - 1, Rect.Bottom);
  }
  std::string Text = GetCaption();
  Canvas->SetBkMode(TRANSPARENT);
  if (!Grid->CustomDrawCellText(Canvas, Rect, Coord, Text)) return;
  // A handler may leave another font behind: the cell's comes back.
  PrepareCanvas(Canvas, Coord);
  const TQdGridStyle* Style = GetRealStyle(uaAlignment);
  DrawCaption(Canvas, Rect, Text, Style->GetHorzAlign(), Style->GetVertAlign(), false);
}

// --- the footer grid ---

TQdFooterGrid::TQdFooterGrid(TComponent* AOwner) : TQdCustomGrid(AOwner) {
  SetFixedRowCount(0);
  SetBorderStyle(bsNone);
  GetSelection()->SetVisible(false);
  TGridOptionsEx Ex = GetOptionsEx();
  Ex.Include(goxHideHorzScrollBar);
  Ex.Include(goxHideVertScrollBar);
  Ex.Include(goIgnoreMouseWheel);
  SetOptionsEx(Ex);
  GetCellClassManager()->SetDefaultFixedCellClass(TFooterGridFixedCell::StaticClass());
}

void TQdFooterGrid::EraseBkgnd(TCanvas* Canvas) {
  TQdCustomGrid::EraseBkgnd(Canvas);
  Canvas->GetPen()->SetColor(TFooterGridFixedCell::LineColor);
  Canvas->MoveTo(0, 0);
  Canvas->LineTo(ClientWidth(), 0);
}

// --- the data grid's side ---

int32_t TQdCustomDataGrid::GetFooterRowCount() const {
  return FFooter ? FFooter->GetRowCount() : 0;
}

int32_t TQdCustomDataGrid::GetFooterHeight() const { return FFooter ? FFooter->ClientHeight() : 0; }

TQdCell* TQdCustomDataGrid::GetFooterCells(int32_t ACol, int32_t ARow) {
  return FFooter ? FFooter->GetCells(ACol, ARow) : nullptr;
}

void TQdCustomDataGrid::CreateFooter() {
  auto* Footer = new TQdFooterGrid(this);
  FFooter = Footer;
  Footer->SetDefaultColWidth(GetDefaultColWidth());
  Footer->SetDefaultFixedColWidth(GetDefaultFixedColWidth());
  SyncFooterColumns();
  Footer->SetFixedColCount(GetFixedColCount());
  Footer->SetFixedCellStyle(GetFixedCellStyle());
  TGridOptions Options;
  if (GetOptions().Contains(goUnequalRowHeight)) Options.Include(goUnequalRowHeight);
  Footer->SetOptions(Options);
  Footer->SetAlign(alBottom);
  Footer->SetParent(this);
  Footer->SetLeftCol(GetLeftCol());
}

// Columns inserted or deleted in the middle shift the widths after them: all are copied.
void TQdCustomDataGrid::SyncFooterColumns() {
  FFooter->SetColCount(GetColCount());
  for (int32_t Col = 0; Col < GetColCount(); ++Col)
    if (GetColWidths(Col) != FFooter->GetColWidths(Col))
      FFooter->SetColWidths(Col, GetColWidths(Col));
}

void TQdCustomDataGrid::SetFooterRowCount(int32_t Value) {
  if (!FFooter && Value >= 1) CreateFooter();
  if (FFooter) {
    FFooter->SetRowCount(std::max(0, Value));
    FFooter->SetClientHeight(
        static_cast<int32_t>(FFooter->SummRowHeight(0, FFooter->GetRowCount())));
  }
  ModifyScrollBar(gaRow, true, VertScrollPosition());
}

void TQdCustomDataGrid::ColWidthChanged(int32_t Col, int32_t Width) {
  TQdCustomGrid::ColWidthChanged(Col, Width);
  if (FFooter && Col < FFooter->GetColCount()) FFooter->SetColWidths(Col, Width);
}

void TQdCustomDataGrid::DoColCountChange(int32_t NewCount) {
  TQdCustomGrid::DoColCountChange(NewCount);
  if (FFooter) SyncFooterColumns();
}

void TQdCustomDataGrid::FixedCountChanged(TGridAxis Axis, int32_t Old) {
  TQdCustomGrid::FixedCountChanged(Axis, Old);
  if (FFooter && Axis == gaCol) FFooter->SetFixedColCount(GetFixedColCount());
}

void TQdCustomDataGrid::Scrolled(int32_t Position, bool Horizontal) {
  TQdCustomGrid::Scrolled(Position, Horizontal);
  if (FFooter && Horizontal) FFooter->SetLeftCol(GetLeftCol());
}

} // namespace orvi
