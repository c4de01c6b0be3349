// The selection's mouse gestures and auto-scrolling.
//
// Call flow: the grid (in gsNormal) hands MouseDown / MouseMove / MouseUp here.
//   down on the frame band  -> frame pressed -> moved beyond the drag threshold into
//     another cell -> frame dragging (the drag frame follows the pointer) -> up: the
//     grid moves the cells (copies them with Ctrl) and the target becomes the selection;
//   down on the fill handle -> filling (the drag frame grows right or down) -> up: the
//     grid's DoDragFill, then the downward fill or the block repeated to the right;
//   down elsewhere -> selecting cells, whole rows or whole columns -> up.
// While a button is held and the pointer is beyond the data area, the auto-scroll timer
// scrolls one line per tick, faster the further out the pointer is.
#include "grid/control/Selection.h"

#include "grid/control/Vkgrid.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

#include <algorithm>
#include <cstdlib>

namespace orvi {

namespace {
TSelectType KindType(TMouseSelectKind Kind) {
  return Kind == TMouseSelectKind::Rows ? stRow : Kind == TMouseSelectKind::Cols ? stCol : stNormal;
}
} // namespace

TSelectionHitTest TSelection::HitTest(int32_t X, int32_t Y) const {
  TPoint P{X, Y};
  // The frame stops at the headers: a press there belongs to the headers.
  if (X < FGrid->ClientViewLeft() || Y < FGrid->ClientViewTop()) return shtCell;
  TRect V;
  FGrid->CalcView(FRange, V);
  ++V.Right;
  ++V.Bottom;
  if (TRect(V.Right - 4, V.Bottom - 4, V.Right + 3, V.Bottom + 3).Contains(P)) return shtAnchorBox;
  TRect Outer = V;
  InflateRect(Outer, 2, 2);
  TRect Inner = Outer;
  InflateRect(Inner, -5, -5);
  return Outer.Contains(P) && !Inner.Contains(P) ? shtFrame : shtCell;
}

bool TSelection::CanDragFrame() const {
  TGridOptions Options = FGrid->GetOptions();
  return FVisible && !FDisableDrag && !FHideBorder && !Options.Contains(goRowSelect) &&
         !Options.Contains(goColSelect);
}

// --- button down ---

void TSelection::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FSelecting || FGrid->EditorOpen()) {
    SetSelecting(false);
    return;
  }
  TPoint Cell = FGrid->PtToCoord({X, Y});
  if (Button == mbLeft && MouseDownOnFrame(Button, X, Y)) return;
  if (Button != mbLeft && KeepsSelection(Cell)) return;
  if (Shift.Contains(ssCtrl))
    AddRange(FRange);
  else
    ClearRanges();
  switch (FGrid->CoordHitTest(Cell)) {
  case grClient:
    if (Button == mbLeft) {
      SetSelecting(true);
      FMouseSelectKind = TMouseSelectKind::Cells;
    }
    if (Shift.Contains(ssShift))
      SetEndSel(Cell);
    else
      SetCurrent(Cell);
    break;
  case grTitle:
    SelectAll();
    break;
  case grRow:
  case grCol:
    MouseDownOnHeader(Button, Shift, Cell);
    break;
  default:
    break;
  }
}

bool TSelection::MouseDownOnFrame(TMouseButton Button, int32_t X, int32_t Y) {
  if (Button != mbLeft || !CanDragFrame()) return false;
  switch (HitTest(X, Y)) {
  case shtFrame: {
    TPoint Cell = FGrid->PtToCoord({X, Y});
    FDragCell = {std::clamp(Cell.X, FRange.Left, FRange.LastCell().X),
                 std::clamp(Cell.Y, FRange.Top, FRange.LastCell().Y)};
    FFramePressed = true;
    FDragRect = FRange;
    FPressPoint = {X, Y};
    return true;
  }
  case shtAnchorBox:
    FFilling = true;
    FDragCell = FRange.LastCell();
    FDragRect = FRange;
    FGrid->Update();
    ShowDragFrame();
    return true;
  default:
    return false;
  }
}

// A right or middle click on the selection or on its headers keeps it (for a menu).
bool TSelection::KeepsSelection(TPoint Cell) const {
  if (FRange.Contains(Cell)) return true;
  bool InRows = Cell.Y >= FRange.Top && Cell.Y < FRange.Bottom;
  bool InCols = Cell.X >= FRange.Left && Cell.X < FRange.Right;
  return (Cell.X < FGrid->GetFixedColCount() && InRows) ||
         (Cell.Y < FGrid->GetFixedRowCount() && InCols);
}

void TSelection::MouseDownOnHeader(TMouseButton Button, TShiftState Shift, TPoint Cell) {
  bool RowHeader = FGrid->CoordHitTest(Cell) == grRow;
  TGridOptions Options = FGrid->GetOptions();
  // The other axis's line mode keeps whole lines across: the click only moves the
  // current cell.
  if (Options.Contains(RowHeader ? goColSelect : goRowSelect)) {
    SetCurrent(RowHeader ? TPoint{FCurrent.X, Cell.Y} : TPoint{Cell.X, FCurrent.Y});
  } else {
    SelectLinesFromHeader(Button, Shift, Cell, RowHeader);
  }
  // Alt on the last header row picks the column up to move it.
  if (!RowHeader && Options.Contains(goColMoving) && Shift.Contains(ssAlt) &&
      Cell.Y == FGrid->GetFixedRowCount() - 1) {
    SetSelecting(false);
    FGrid->BeginColumnDrag();
  }
}

void TSelection::SelectLinesFromHeader(TMouseButton Button, TShiftState Shift, TPoint Cell,
                                       bool RowHeader) {
  if (Button == mbLeft) {
    SetSelecting(true);
    FMouseSelectKind = RowHeader ? TMouseSelectKind::Rows : TMouseSelectKind::Cols;
  }
  if (RowHeader) {
    if (Shift.Contains(ssShift))
      SelectRow(FCurrent.Y, Cell.Y);
    else
      SelectRow(Cell.Y, Cell.Y);
  } else {
    if (Shift.Contains(ssShift))
      SelectCol(FCurrent.X, Cell.X);
    else
      SelectCol(Cell.X, Cell.X);
  }
}

// --- moving ---

TScrollDirects TSelection::ScrollDirectsAt(int32_t X, int32_t Y) const {
  TScrollDirects Directs;
  bool Rows = FSelecting && FMouseSelectKind == TMouseSelectKind::Rows;
  bool Cols = FSelecting && FMouseSelectKind == TMouseSelectKind::Cols;
  if (!Cols) {
    if (Y > FGrid->ClientHeight()) Directs.Include(sdDown);
    if (Y < FGrid->ClientViewTop()) Directs.Include(sdUp);
  }
  if (!Rows) {
    if (X > FGrid->ClientWidth()) Directs.Include(sdRight);
    if (X < FGrid->ClientViewLeft()) Directs.Include(sdLeft);
  }
  return Directs;
}

void TSelection::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (!FSelecting && !FFrameDragging && !FFilling && !FFramePressed) return;
  TScrollDirects Directs = ScrollDirectsAt(X, Y);
  StartAutoScroll(Directs);
  if (!Directs.Empty()) return;
  TPoint Cell = FGrid->PtToCoord({X, Y});
  if (FSelecting) EndSelect(Cell, KindType(FMouseSelectKind));
  if (FFramePressed)
    PressedMove(Cell, X, Y);
  else if (FFrameDragging)
    DragMove(Cell);
  if (FFilling) FillMove(X, Y);
}

void TSelection::PressedMove(TPoint Cell, int32_t X, int32_t Y) {
  if (std::abs(X - FPressPoint.X) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(Y - FPressPoint.Y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  if (Cell == FDragCell) return;
  FFramePressed = false;
  FFrameDragging = true;
  FGrid->Update();
  ShowDragFrame();
  DragMove(Cell);
  orvi::SetCursor(Screen()->GetCursors(crDrag));
}

void TSelection::DragMove(TPoint Cell) {
  if (Cell == FDragCell) return;
  TCellRange R = FDragRect;
  TCellRange Across = R.Offset(Cell.X - FDragCell.X, 0);
  if (Across.Left >= FGrid->GetFixedColCount() && Across.Right <= FGrid->GetColCount()) {
    R = Across;
    FDragCell.X = Cell.X;
  }
  TCellRange Down = R.Offset(0, Cell.Y - FDragCell.Y);
  if (Down.Top >= FGrid->GetFixedRowCount() && Down.Bottom <= FGrid->GetRowCount()) {
    R = Down;
    FDragCell.Y = Cell.Y;
  }
  if (R == FDragRect) return;
  FDragRect = R;
  ShowDragFrame();
}

// The fill grows right or down only, to the last cell the pointer covers more than half
// of; which way is chosen by where the pointer sits in that cell.
void TSelection::FillMove(int32_t X, int32_t Y) {
  TPoint Cell = FGrid->PtToCoord({X, Y});
  if (Cell.X < FRange.Left || Cell.Y < FRange.Top) return;
  TRect V;
  FGrid->CalcView(TCellRange::OfCell(Cell), V);
  if (X < (V.Left + V.Right) / 2) --Cell.X;
  if (Y < (V.Top + V.Bottom) / 2) --Cell.Y;
  if (Cell == FDragCell) return;
  FDragCell = Cell;
  int32_t Left = FGrid->CalcLeft(Cell.X), Top = FGrid->CalcTop(Cell.Y);
  if (Y == Top) return;
  TCellRange R = FRange;
  if (Cell.X >= FRange.Right && Y - Top <= X - Left)
    R.Right = std::max(FRange.Right, std::min(Cell.X + 1, FGrid->GetColCount()));
  else
    R.Bottom = std::max(FRange.Bottom, std::min(Cell.Y + 1, FGrid->GetRowCount()));
  if (R == FDragRect) return;
  FDragRect = R;
  ShowDragFrame();
}

// --- button up ---

void TSelection::MouseUp(TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
  if (Button != mbLeft) return;
  if (FSelecting) SetSelecting(false);
  FFramePressed = false;
  if (FFrameDragging) EndFrameDrag(Shift);
  if (FFilling) EndFill();
}

void TSelection::EndFrameDrag(TShiftState Shift) {
  FFrameDragging = false;
  StartAutoScroll({});
  HideDragFrame();
  if (FDragRect == FRange) return;
  TRect Source = FRange.ToInclusive(), Target = FDragRect.ToInclusive();
  if (Shift.Contains(ssCtrl))
    FGrid->CopyCells(Source, Target);
  else
    FGrid->MoveCells(Source, Target);
  Select(FDragRect.TopLeft(), FDragRect.LastCell());
}

void TSelection::EndFill() {
  FFilling = false;
  StartAutoScroll({});
  HideDragFrame();
  TRect Source = FRange.ToInclusive(), Target = FDragRect.ToInclusive();
  if (FDragRect != FRange && FGrid->DoDragFill(Source, Target)) {
    if (FDragRect.Bottom > FRange.Bottom) {
      FGrid->IncrementDragFill(Source, Target, true);
      Select(FDragRect.TopLeft(), FDragRect.LastCell());
    } else if (FDragRect.Right > FRange.Right) {
      FGrid->FillRight(Source, Target);
    }
  }
  FGrid->InvalidateGrid();
}

void TSelection::SetSelecting(bool Value) {
  FSelecting = Value;
  if (!Value) StartAutoScroll({});
}

void TSelection::CancelMode() {
  FSelecting = false;
  FFramePressed = false;
  FFrameDragging = false;
  FFilling = false;
  StartAutoScroll({});
  HideDragFrame();
  FGrid->SetMouseCapture(false);
  FGrid->InvalidateGrid();
}

void TSelection::ShowDragFrame() { FGrid->SetDragFrame(FDragRect, true); }

void TSelection::HideDragFrame() { FGrid->SetDragFrame(FDragRect, false); }

// --- auto-scroll ---

void TSelection::StartAutoScroll(TScrollDirects Directs) {
  FScrollDirects = Directs;
  if (Directs.Empty()) {
    // Stopped rather than freed: this may run inside the timer's own tick.
    if (FScrollTimer) FScrollTimer->SetEnabled(false);
    return;
  }
  if (!FScrollTimer) {
    FScrollTimer = std::make_unique<TTimer>();
    FScrollTimer->SetEnabled(false);
    FScrollTimer->OnTimer = [this](TObject*) { AutoScrollTick(); };
  }
  if (FScrollTimer->GetEnabled()) return;
  FScrollTimer->SetInterval(30);
  FScrollTimer->SetEnabled(true);
}

bool TSelection::GetAutoScrolling() const { return FScrollTimer && FScrollTimer->GetEnabled(); }

uint32_t TSelection::GetAutoScrollInterval() const {
  return GetAutoScrolling() ? FScrollTimer->GetInterval() : 0;
}

uint32_t TSelection::AutoScrollInterval(int32_t Distance) {
  return static_cast<uint32_t>(500 - std::min(std::abs(Distance), 49) * 500 / 50);
}

void TSelection::AutoScrollTick() {
  TPoint P = FGrid->ScreenToClient(GetCursorPos());
  for (TScrollDirect Direct : {sdDown, sdUp, sdRight, sdLeft}) {
    if (!FScrollDirects.Contains(Direct)) continue;
    ScrollStep(Direct, P);
    if (!GetAutoScrolling()) return;
  }
}

// One line towards Direct: the selection, the dragged frame or the fill follows the
// newly shown line, and the next tick comes sooner the further out the pointer is.
void TSelection::ScrollStep(TScrollDirect Direct, TPoint P) {
  bool Vertical = Direct == sdDown || Direct == sdUp;
  bool Forward = Direct == sdDown || Direct == sdRight;
  TRect Cells = FGrid->GetGridClientRect();
  bool AtEnd = Forward ? (Vertical ? Cells.Bottom < FGrid->ClientHeight() : Cells.Right < FGrid->ClientWidth())
                       : (Vertical ? FGrid->GetTopRow() <= FGrid->GetViewLockRow()
                                   : FGrid->GetLeftCol() <= FGrid->GetViewLockCol());
  if (AtEnd) {
    StartAutoScroll({});
    return;
  }
  bool Frame = FFrameDragging || FFilling;
  if (Frame) HideDragFrame();
  if (Vertical)
    FGrid->SetTopRow(FGrid->GetTopRow() + (Forward ? 1 : -1));
  else
    FGrid->SetLeftCol(FGrid->GetLeftCol() + (Forward ? 1 : -1));
  FGrid->Update();
  TPoint Shown = FGrid->BottomRightCoord(true, true);
  if (!Forward) Shown = FGrid->GetTopLeftCoord();
  TPoint Pointed = FGrid->PtToCoord(P);
  if (FSelecting)
    EndSelect(Vertical ? TPoint{FEnd.X, Shown.Y} : TPoint{Shown.X, FEnd.Y}, KindType(FMouseSelectKind));
  if (FFrameDragging) DragMove(Pointed);
  if (FFilling) {
    FDragRect = FRange;
    if (Vertical)
      FDragRect.Bottom = std::clamp(Pointed.Y + 1, FRange.Bottom, FGrid->GetRowCount());
    else
      FDragRect.Right = std::clamp(Pointed.X + 1, FRange.Right, FGrid->GetColCount());
  }
  if (Frame) ShowDragFrame();
  int32_t Edge = Vertical ? (Forward ? FGrid->ClientHeight() : FGrid->ClientViewTop())
                          : (Forward ? FGrid->ClientWidth() : FGrid->ClientViewLeft());
  if (FScrollTimer) FScrollTimer->SetInterval(AutoScrollInterval((Vertical ? P.Y : P.X) - Edge));
}

} // namespace orvi
