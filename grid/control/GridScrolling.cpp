// Scrolling: the view lock, the top-left coordinate and its limits, the two scroll
// bars, the scroll messages and the wheel; the view's share of count and size changes;
// batching and resizing.
//
// Call flow of a scroll: Scroll / ScrollInView / a scroll message / the wheel ->
// SetTopLeftCoord (clamp, step over hidden rows) -> ScrollViewContents (a blit of the
// scrolling band; the uncovered strip is invalidated) -> ModifyScrollBar -> Scrolled
// (OnScroll) -> Update (the strip is painted now).
// Invariant: ViewLockCol <= LeftCol and ViewLockRow <= TopRow. The vertical bar counts
// visible rows only, so hidden rows take no room on it; the horizontal bar counts
// columns.
#include "grid/control/Vkgrid.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>

namespace orvi {

namespace {
int32_t ClampTo32(int64_t V) { return PixelOf(V); }
} // namespace

// --- view lock ---

void TQdCustomGrid::SetViewLockCoord(TPoint P) {
  if (P.X != GetViewLockCol()) {
    FViewLock.X = std::max(P.X, GetFixedColCount());
    FTopLeft.X = FViewLock.X;
    ModifyScrollBar(gaCol, true, static_cast<uint32_t>(FTopLeft.X));
    Invalidate();
  }
  if (P.Y != GetViewLockRow()) {
    FViewLock.Y = std::max(P.Y, GetFixedRowCount());
    FTopLeft.Y = FViewLock.Y;
    ModifyScrollBar(gaRow, true, VertScrollPosition());
    Invalidate();
  }
}

// --- the top-left coordinate ---

int32_t TQdCustomGrid::LargestTopRow() const {
  // The top row from which the rows down to the last one just fill the room below the
  // frozen line; a last row taller than the room may still be scrolled to.
  TGridAxisView Y = AxisView(gaRow);
  int64_t Room = int64_t(Y.Client) - Y.Footer - Y.LockPos();
  int32_t Largest = std::max(Y.Lock, GetRowCount() - 1);
  if (Room <= 0) return Largest;
  int64_t Total = SizeList(gaRow).SummTo(GetRowCount());
  int64_t Start = Total - Room; // the rows from the answer on span at least Room
  if (Start < SizeList(gaRow).SummTo(Y.Lock)) return Y.Lock;
  int32_t Row = SizeList(gaRow).ScanIndex(0, Start, 0); // the last row starting at or before
  if (Total - Start != Room) ++Row;                  // it sticks out above the frozen line
  return std::clamp(Row, Y.Lock, Largest);
}

int32_t TQdCustomGrid::SkipHiddenRows(int32_t Row, int32_t OldRow) const {
  // The top row never rests on a hidden row: it moves on in the direction it came.
  if (GetRowVisible(Row)) return Row;
  int32_t Lock = GetViewLockRow();
  if (Row > OldRow) {
    int32_t Next = SizeList(gaRow).NextVisible(Row);
    if (Next < GetRowCount()) return Next;
    int32_t Prior = SizeList(gaRow).PriorVisible(Row); // nothing visible below: stay above
    return Prior >= Lock ? Prior : Lock;
  }
  int32_t Prior = std::max(SizeList(gaRow).PriorVisible(Row), GetFixedRowCount());
  if (Prior >= Lock) return Prior;
  // Nothing visible between the lock and Row: the first visible row below the lock.
  int32_t Next = SizeList(gaRow).NextVisible(Lock);
  return Next < GetRowCount() ? Next : Lock;
}

void TQdCustomGrid::SetTopLeftCoord(TPoint P) {
  TPoint Old = FTopLeft;
  int32_t LockCol = GetViewLockCol(), LockRow = GetViewLockRow();
  if (P.X < LockCol)
    P.X = LockCol;
  else if (P.X >= GetColCount())
    P.X = std::max(LockCol, GetColCount() - 1);
  P.Y = P.Y < LockRow ? LockRow : std::min(P.Y, LargestTopRow());
  if (P.Y != Old.Y) P.Y = SkipHiddenRows(P.Y, Old.Y);
  FTopLeft = P;
  if (!HandleAllocated()) return;
  if (P.X != Old.X) {
    ScrollViewContents(gaCol, Old.X);
    ModifyScrollBar(gaCol, true, static_cast<uint32_t>(P.X));
    Scrolled(P.X, true);
  }
  if (P.Y != Old.Y) {
    ScrollViewContents(gaRow, Old.Y);
    ModifyScrollBar(gaRow, true, VertScrollPosition());
    Scrolled(P.Y, false);
  }
  Update();
}

void TQdCustomGrid::ScrollViewContents(TGridAxis Axis, int32_t OldFirst) {
  TGridAxisView A = AxisView(Axis);
  TRect Client = GetClientRect();
  int32_t LockP = A.LockPos();
  bool Cols = Axis == gaCol;
  if (FOptionsEx.Contains(goTransparent)) { // the background shows through: no blit
    InvalidateRect(Cols ? TRect(LockP, 0, Client.Right, Client.Bottom)
                        : TRect(0, LockP, Client.Right, Client.Bottom));
    return;
  }
  // The pixel on the frozen line belongs to the frozen band's grid line.
  TRect Area = Cols ? TRect(LockP + 1, 0, Client.Right, Client.Bottom)
                    : TRect(0, LockP + 1, Client.Right, Client.Bottom);
  int32_t Extent = Cols ? Client.Width() : Client.Height();
  int32_t Shift = ClampTo32(std::clamp<int64_t>(A.Sum(A.First, OldFirst), -Extent, Extent));
  // The selection's frame on the frozen line is redrawn by the selection, once it exists.
  ScrollWindowEx(Cols ? Shift : 0, Cols ? 0 : Shift, &Area, &Area, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE);
}

void TQdCustomGrid::ScrollInView(TPoint Cell, bool ExcludePartialCol, bool ExcludePartialRow) {
  if (!HandleAllocated()) return;
  TPoint BR = BottomRightCoord(ExcludePartialCol, ExcludePartialRow);
  TPoint P = FTopLeft;
  if (Cell.X < P.X && Cell.X >= GetViewLockCol())
    P.X = Cell.X;
  else if (Cell.X > BR.X)
    P.X = ClampTo32(int64_t(P.X) + Cell.X - BR.X);
  if (Cell.Y < P.Y && Cell.Y >= GetViewLockRow())
    P.Y = Cell.Y;
  else if (Cell.Y > BR.Y)
    P.Y = ClampTo32(int64_t(P.Y) + Cell.Y - BR.Y);
  if (P != FTopLeft) SetTopLeftCoord(P);
}

void TQdCustomGrid::Scroll(TGridAxis Axis, int32_t Delta) {
  if (Axis == gaCol)
    SetTopLeftCoord({ClampTo32(int64_t(FTopLeft.X) + Delta), FTopLeft.Y});
  else
    SetTopLeftCoord({FTopLeft.X, ClampTo32(int64_t(FTopLeft.Y) + Delta)});
}

void TQdCustomGrid::Scrolled(int32_t Position, bool Horizontal) {
  if (OnScroll) OnScroll(this, Position, Horizontal);
}

// --- scroll bars ---

uint32_t TQdCustomGrid::VertScrollPosition() const {
  int32_t Lock = GetViewLockRow();
  return static_cast<uint32_t>(
      std::max(0, SizeList(gaRow).VisibleTo(FTopLeft.Y) - SizeList(gaRow).VisibleTo(Lock)));
}

void TQdCustomGrid::ModifyScrollBar(TGridAxis Axis, bool SetPos, uint32_t Pos) {
  if (IsUpdating() || !HandleAllocated()) return;
  // A bar that comes or goes resizes the client area, which recomputes the bars: the
  // innermost computation sees the final size, deeper nesting adds nothing.
  if (FScrollBarDepth > 2) return;
  TScrollInfo Info;
  Info.fMask = SIF_RANGE | SIF_PAGE | (SetPos ? SIF_POS : 0);
  TPoint BR = BottomRightCoord(true, true);
  if (Axis == gaCol) {
    if (!FOptionsEx.Contains(goxHideHorzScrollBar)) {
      Info.nMin = GetViewLockCol();
      Info.nMax = GetColCount() - 1;
      Info.nPage = static_cast<uint32_t>(std::max(0, BR.X - FTopLeft.X + 1));
      Info.nPos = static_cast<int32_t>(Pos);
    }
  } else if (!FOptionsEx.Contains(goxHideVertScrollBar)) {
    const TSizes& H = RowHeightList();
    int32_t Lock = GetViewLockRow();
    Info.nMin = 0;
    Info.nMax = H.VisibleTo(GetRowCount()) - H.VisibleTo(Lock) - 1;
    Info.nPage =
        static_cast<uint32_t>(std::max(0, H.VisibleTo(BR.Y + 1) - H.VisibleTo(FTopLeft.Y)));
    Info.nPos = static_cast<int32_t>(Pos);
  }
  {
    TRestore<int32_t> Depth(FScrollBarDepth, FScrollBarDepth + 1);
    SetScrollInfo(Axis == gaCol ? SB_HORZ : SB_VERT, Info, true);
  }
  if (FScrollBarDepth == 0) RelocateEditor();
}

bool TQdCustomGrid::GetHScrollInfo(TScrollInfo& Info) const {
  if (!HandleAllocated()) return false;
  Info.fMask = SIF_ALL;
  return GetScrollInfo(SB_HORZ, Info);
}

void TQdCustomGrid::ScrollMessage(TGridAxis Axis, TMessage& Message) {
  Message.Result = 0;
  auto Page = [&] {
    TScrollInfo Info;
    Info.fMask = SIF_PAGE;
    GetScrollInfo(Axis == gaCol ? SB_HORZ : SB_VERT, Info);
    return static_cast<int32_t>(std::min<uint32_t>(Info.nPage, INT32_MAX));
  };
  auto Position = static_cast<int32_t>(Message.LParam);
  switch (Message.WParam) {
  case SB_LINEUP:
    Scroll(Axis, -1);
    break;
  case SB_LINEDOWN:
    Scroll(Axis, 1);
    break;
  case SB_PAGEUP:
    Scroll(Axis, -Page());
    break;
  case SB_PAGEDOWN:
    Scroll(Axis, Page());
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    if (Axis == gaCol) {
      SetLeftCol(Position);
    } else {
      // The bar counts visible rows from the lock: the row with that many visible rows
      // before it is the one at the bar's position, so the position maps back exactly.
      int64_t Ordinal = int64_t(SizeList(gaRow).VisibleTo(GetViewLockRow())) + std::max(Position, 0);
      int32_t Row = SizeList(gaRow).VisibleAt(ClampTo32(std::min<int64_t>(Ordinal, INT32_MAX - 1)));
      SetTopRow(std::min(Row, GetRowCount()));
    }
    break;
  default:
    break;
  }
}

bool TQdCustomGrid::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  if (FOptionsEx.Contains(goIgnoreMouseWheel))
    return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
  // One notch of any size moves the system's wheel-scroll-lines count.
  int32_t Lines = GetWheelScrollLines();
  Scroll(Shift.Contains(ssCtrl) ? gaCol : gaRow, WheelDelta > 0 ? -Lines : Lines);
  return true;
}

// --- batching ---

void TQdCustomGrid::EndUpdate(bool Redraw) {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount > 0) return;
  AdjustPendingRowHeights();
  ModifyScrollBar();
  if (Redraw) InvalidateGrid();
}

// --- the view's share of count and size changes ---

void TQdCustomGrid::FixedCountChanged(TGridAxis Axis, int32_t Old) {
  if (Axis == gaCol) {
    int32_t D = GetFixedColCount() - Old;
    int32_t Lock = std::max(FViewLock.X, Old);
    FViewLock.X = Lock <= Old ? GetFixedColCount() : Lock + D;
    SetTopLeftCoord({FTopLeft.X + D, FTopLeft.Y});
  } else {
    int32_t D = GetFixedRowCount() - Old;
    FViewLock.Y = FViewLock.Y <= Old ? GetFixedRowCount() : FViewLock.Y + D;
    FTopLeft.Y = std::max(FTopLeft.Y + D, FViewLock.Y);
  }
}

void TQdCustomGrid::CountChanged(TGridAxis Axis, int32_t Old) {
  if (Axis == gaCol) {
    // The left column stays on a column that exists.
    if (FTopLeft.X >= GetColCount()) FTopLeft.X = std::max(GetViewLockCol(), GetColCount() - 1);
  } else if (FTopLeft.Y >= GetRowCount()) {
    FTopLeft.Y = std::max(FTopLeft.Y - (Old - GetRowCount()), GetViewLockRow());
  }
}

void TQdCustomGrid::SizeChanged(TGridAxis Axis, int32_t Index, int32_t OldSize) {
  if (IsUpdating() || !HandleAllocated()) return;
  TGridAxisView A = AxisView(Axis);
  // A scrolling index left of (above) the view moves nothing that is shown.
  if (Index >= A.Lock && Index < A.First) return;
  bool Cols = Axis == gaCol;
  TRect Client = GetClientRect();
  int32_t Extent = Cols ? Client.Right : Client.Bottom;
  int64_t Lead = A.Leading(Index);
  int32_t OldEnd = PixelOf(Lead + OldSize), NewEnd = PixelOf(Lead + A.Size(Index));
  if (OldEnd < Extent) {
    // What lies beyond the old trailing edge moves by the change, within the area from
    // the index on.
    TRect Beyond = Cols ? TRect(OldEnd, 0, Client.Right, Client.Bottom)
                        : TRect(0, OldEnd, Client.Right, Client.Bottom);
    int32_t From = PixelOf(std::max<int64_t>(Lead, 0));
    TRect Clip = Cols ? TRect(From, 0, Client.Right, Client.Bottom)
                      : TRect(0, From, Client.Right, Client.Bottom);
    int32_t D = std::clamp(NewEnd - OldEnd, -Extent, Extent);
    ScrollWindowEx(Cols ? D : 0, Cols ? 0 : D, &Beyond, &Clip, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  }
  // The index itself and a strip at its new trailing edge.
  int32_t Lo = PixelOf(std::min<int64_t>(Lead, int64_t(NewEnd) - 2)), Hi = NewEnd + 3;
  InvalidateRect(Cols ? TRect(Lo, 0, Hi, Client.Bottom) : TRect(0, Lo, Client.Right, Hi));
  RelocateEditor();
}

void TQdCustomGrid::ApplyFullSize(TGridAxis Axis) {
  bool Cols = Axis == gaCol;
  if (!FOptionsEx.Contains(Cols ? goxHorzFullSize : goxVertFullSize)) return;
  int32_t Count = Cols ? GetColCount() : GetRowCount();
  if (Count < 1) return;
  TSizes& Sizes = SizeList(Axis);
  int64_t Before = Sizes.SummTo(Count - 1);
  TRect Client = GetClientRect();
  int32_t Room = Cols ? Client.Width() : Client.Height();
  if (Before >= Room) return;
  int32_t Last = static_cast<int32_t>(Room - Before);
  int32_t Was = Sizes.GetItems(Count - 1);
  if (Was == Last || Was == 0) return; // a hidden last index stays hidden
  // The last index takes the rest of the client area, quietly: no change events.
  Sizes.SetItems(Count - 1, Last);
  if (Cols)
    InvalidateCol(Count - 1, -1);
  else
    InvalidateRow(Count - 1, -1);
}

void TQdCustomGrid::Resize() {
  TCustomControl::Resize();
  if (IsDestroying()) return;
  ApplyFullSize(gaCol);
  ApplyFullSize(gaRow);
  ModifyScrollBar();
}

} // namespace orvi
