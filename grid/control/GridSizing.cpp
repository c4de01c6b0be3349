// Resizing columns and rows with the mouse, the sizing cursors and hover tracking.
//
// Call flow of a drag: WM_LBUTTONDOWN -> BeginSizing (CalcSizingState at the pointer
// puts the grid in gsColSizing or gsRowSizing; the button captures the mouse) ->
// WM_MOUSEMOVE -> MoveSizing (live resize, repainted at once) -> WM_LBUTTONUP ->
// EndSizing (the equal-row-height rule, whole selected lines) -> gsNormal.
// The grab zone is 4 pixels on either side of a boundary in the header band.
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"

#include "platform/controls/Forms.h"

#include <algorithm>

namespace orvi {

namespace {
// One axis of CalcSizingState: whether P lies in the grab zone of a boundary, and the
// index left of (above) it.
bool FindGrabZone(const TGridAxisView& A, int32_t P, int32_t& Index, int32_t& SizingPos,
                  int32_t& SizingOfs) {
  int32_t LockP = A.LockPos();
  int64_t Lead = P;
  int32_t Found = P > LockP + 4 ? A.Scan(A.First, Lead, LockP) : A.Scan(0, Lead, 0);
  if (Found >= A.Count) return false;
  int64_t Trail = Lead + A.Size(Found);
  if (Trail - P < 5) {
    Index = Found;
    SizingOfs = PixelOf(Trail - P);
  } else if (P - Lead < 5 && Found > 0) {
    Index = Found - 1;
    SizingOfs = PixelOf(Lead - P);
  } else {
    return false;
  }
  SizingPos = P;
  return true;
}
} // namespace

void TQdCustomGrid::CalcSizingState(int32_t X, int32_t Y, TGridState& State, int32_t& Index,
                                    int32_t& SizingPos, int32_t& SizingOfs) const {
  State = gsNormal;
  if (X <= 0 || Y <= 0) return;
  Index = -1;
  if (FOptions.Contains(goColSizing) && Y < ClientViewTop() &&
      FindGrabZone(AxisLayout(gaCol), X, Index, SizingPos, SizingOfs)) {
    State = gsColSizing;
    return;
  }
  if (FOptions.Contains(goRowSizing) && X < ClientViewLeft() &&
      FindGrabZone(AxisLayout(gaRow), Y, Index, SizingPos, SizingOfs))
    State = gsRowSizing;
}

void TQdCustomGrid::BeginSizing(TPoint P) {
  TGridState State;
  int32_t Index = -1, Pos = 0, Ofs = 0;
  CalcSizingState(P.X, P.Y, State, Index, Pos, Ofs);
  if (State == gsNormal) return;
  FGridState = State;
  FSizingIndex = Index;
  FSizingPos = Pos;
  FSizingOfs = Ofs;
  if (State == gsRowSizing) FSizingOriginalSize = GetRowHeights(Index);
}

void TQdCustomGrid::MoveSizing(TPoint P) {
  TGridAxis Axis = FGridState == gsColSizing ? gaCol : gaRow;
  TGridAxisView A = AxisView(Axis);
  FSizingPos = (Axis == gaCol ? P.X : P.Y) + FSizingOfs;
  int32_t Size = A.Size(FSizingIndex), Lead = A.Leading(FSizingIndex);
  if (Size == 0 && FSizingPos < Lead) return;
  // Already reaching the client's edge: dragging further out changes nothing.
  if (int64_t(Lead) + Size >= A.Client && FSizingPos > A.Client) return;
  if (Lead >= A.Client) return;
  int32_t NewSize = std::min(std::max(FSizingPos - Lead, 0), A.Client - Lead);
  if (Axis == gaCol)
    SetColWidths(FSizingIndex, NewSize);
  else
    SetRowHeights(FSizingIndex, NewSize);
  Update();
  // The size hint follows the drag.
  if (GetShowHint()) Application()->ActivateHint(ClientToScreen(P));
}

bool TQdCustomGrid::WholeLinesSelected(TGridAxis Axis, int32_t& First, int32_t& Count) const {
  TSelectType Type = FSelection->GetSelectType();
  const TCellRange& R = FSelection->Cells();
  if (Axis == gaRow && (Type == stRow || Type == stAll)) {
    First = R.Top;
    Count = R.Rows();
    return true;
  }
  if (Axis == gaCol && (Type == stCol || Type == stAll)) {
    First = R.Left;
    Count = R.Cols();
    return true;
  }
  return false;
}

void TQdCustomGrid::EndSizing() {
  if (FGridState != gsRowSizing && FGridState != gsColSizing) return;
  int32_t Index = FSizingIndex, First = 0, Count = 0;
  if (FGridState == gsRowSizing) {
    if (Index >= GetFixedRowCount() && !FOptions.Contains(goUnequalRowHeight)) {
      // Data rows share one height: the new height becomes the default of them all.
      if (GetRowHeights(Index) == 0) SetRowHeights(Index, FSizingOriginalSize);
      if (GetRowHeights(Index) != FSizingOriginalSize) SetDefaultRowHeight(GetRowHeights(Index));
    } else if (FOptions.Contains(goUnequalRowHeight) && WholeLinesSelected(gaRow, First, Count)) {
      SetMutiRowHeight(First, Count, GetRowHeights(Index));
    }
  } else if (WholeLinesSelected(gaCol, First, Count)) {
    SetMutiColWidth(First, Count, GetColWidths(Index));
  }
  FGridState = gsNormal;
  SetMouseCapture(false);
}

void TQdCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FGridState == gsColSizing || FGridState == gsRowSizing) {
    MoveSizing({X, Y});
    return;
  }
  if (FGridState == gsNormal) FSelection->MouseMove(Shift, X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

bool TQdCustomGrid::SetSizingCursor() {
  TGridState State = FGridState;
  if (State == gsNormal) {
    int32_t Index, Pos, Ofs;
    CalcSizingState(FLastMousePos.X, FLastMousePos.Y, State, Index, Pos, Ofs);
  }
  if (State != gsRowSizing && State != gsColSizing) return false;
  orvi::SetCursor(Screen()->GetCursors(State == gsRowSizing ? crVSplit : crHSplit));
  return true;
}

// --- hover tracking ---

void TQdCustomGrid::TrackHover(TPoint ScreenPos) {
  FLastMousePos = ScreenToClient(ScreenPos);
  TQdCell* Cell = CellAtPt(FLastMousePos.X, FLastMousePos.Y);
  if (Cell == FHoverCell) return;
  TQdCell* Old = FHoverCell;
  FHoverCell = Cell;
  if (Old) CellMouseLeave(Old);
  if (Cell) CellMouseEnter(Cell);
}

} // namespace orvi
