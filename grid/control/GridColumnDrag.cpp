// Moving a column by dragging its header with Alt held: the drag object and its
// picture, and the grid's side of the drag (start, over, drop, end).
#include "grid/control/GridColumnDrag.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace orvi {

// Carries a column drag from start to drop, with FGridState marking that it is under way.
// BeginColumnDrag sets gsColMoving, DoStartDrag answers that state with a drag object holding the
// current column's index, and DragOver and DragDrop recognise the drag by that object's type.
// DoEndDrag returns the state to gsNormal.
ORVI_IMPLEMENT_CLASS(TQdGridColDragObject, TDragControlObjectEx)

namespace {
constexpr TColor ColDragFill = 0x00C2EEFF; // red FF, green EE, blue C2
} // namespace

TDragImageList* TQdGridColDragObject::GetDragImages() {
  if (FDragImages) return FDragImages.get();
  auto* Grid = dynamic_cast<TQdCustomGrid*>(GetControl());
  if (!Grid) return nullptr;
  int32_t HeaderRow = Grid->GetFixedRowCount() - 1;
  int32_t Width = Grid->GetColWidths(FColIndex);
  int32_t Height = Grid->GetRowHeights(HeaderRow);
  TBitmap Picture(Width, Height);
  TCanvas* Canvas = Picture.GetCanvas();
  Canvas->GetPen()->SetColor(clBlack);
  Canvas->GetPen()->SetWidth(1);
  Canvas->GetBrush()->SetColor(ColDragFill);
  Canvas->Rectangle(0, 0, Width, Height);
  if (HeaderRow >= 0)
    Grid->GetCells(FColIndex, HeaderRow)->Print(Canvas, {1, 1, Width - 1, Height - 1});
  FDragImages = std::make_unique<TDragImageList>(Width, Height);
  FDragImages->Add(Picture);
  return FDragImages.get();
}

void TQdCustomGrid::BeginColumnDrag() {
  // Set before BeginDrag, because DoStartDrag makes the column object only in this state; the undo
  // restores gsNormal if BeginDrag throws.
  FGridState = gsColMoving;
  TUndoUnlessDismissed Undo([this]() noexcept { FGridState = gsNormal; });
  BeginDrag(true);
  Undo.Dismiss();
  // A grid without a window cannot drag.
  if (!Dragging()) FGridState = gsNormal;
}

void TQdCustomGrid::DoStartDrag(TDragObject*& DragObject) {
  TCustomControl::DoStartDrag(DragObject);
  // An object supplied by the inherited call is kept.
  if (DragObject || FGridState != gsColMoving) return;
  auto* Object = new TQdGridColDragObject(this);
  Object->SetColIndex(GetCurCol());
  DragObject = Object;
}

void TQdCustomGrid::DoEndDrag(TObject* Target, int32_t X, int32_t Y) {
  if (FGridState == gsRowMoving || FGridState == gsColMoving) FGridState = gsNormal;
  TCustomControl::DoEndDrag(Target, X, Y);
}

void TQdCustomGrid::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State,
                             bool& Accept) {
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  // Only ever widens the inherited answer: a column drag over the header band is accepted,
  // elsewhere Accept stays as it was.
  if (dynamic_cast<TQdGridColDragObject*>(Source) && Y < CalcViewFixedY()) Accept = true;
}

void TQdCustomGrid::DragDrop(TObject* Source, int32_t X, int32_t Y) {
  TCustomControl::DragDrop(Source, X, Y);
  auto* Column = dynamic_cast<TQdGridColDragObject*>(Source);
  if (!Column || Column->GetControl() != this) return;
  int32_t To = PtToCoord({X, Y}).X;
  // With 1 fixed column and 5 in all, targets 1 to 4 pass; 0 and 5 leave the grid unchanged.
  if (To < GetFixedColCount() || To >= GetColCount()) return;
  MoveCol(GetCurCol(), To);
  GetSelection()->SelectCol(To, To);
}

} // namespace orvi
