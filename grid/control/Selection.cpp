// The selection's state and its drawing: setting the current cell and the end point,
// whole rows and columns, further ranges, the repaints a change needs, and the tint
// inside the selected range (AND with a light colour, or an alpha blend) and the
// inverted frame with the fill handle.
//
// Invariants: the range always covers the current cell and the end point and is grown
// to whole merged ranges; current cell and end point lie in the data cells.
#include "grid/control/Selection.h"

#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/controls/ExtCtrls.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TSelection, TGridRange)

namespace {
const TPublished<TSelection> SelectionProperties([](TPublished<TSelection>& P) {
  P.Boolean("AlphaBlend", &TSelection::GetAlphaBlend, &TSelection::SetAlphaBlend).Default(false);
  P.Boolean("TransparentColor", &TSelection::GetTransparentColor, &TSelection::SetTransparentColor)
      .Default(false);
  // The byte is published as a 32-bit integer; on the way back only its low eight bits are kept,
  // so 300 arrives as 44.
  P.Integer(
       "AlphaBlendValue", [](const TSelection& S) { return int32_t(S.GetAlphaBlendValue()); },
       [](TSelection& S, int32_t V) { S.SetAlphaBlendValue(static_cast<uint8_t>(V)); })
      .Default(180);
  P.Integer("TransparentColorValue", &TSelection::GetTransparentColorValue,
            &TSelection::SetTransparentColorValue)
      .Ident(ColorIdents())
      .Default(clNone);
  P.Boolean("DisableDrag", &TSelection::GetDisableDrag, &TSelection::SetDisableDrag).Default(false);
  P.Boolean("HideBorder", &TSelection::GetHideBorder, &TSelection::SetHideBorder).Default(false);
});
} // namespace

TSelection::TSelection(TQdCustomGrid* Grid) : TGridRange(Grid) {}

TSelection::~TSelection() = default;

// --- current cell and end point ---

bool TSelection::BeginSetCurrent(TPoint Cell, bool Queue) {
  // Only the outermost call gets true; a nested one gets false and, if Queue is set, leaves its
  // cell for later. The level rises either way, so a refused call needs its EndSetCurrent too.
  ++FSetCurrentLevel;
  if (FSetCurrentLevel == 1) return true;
  if (Queue) FCurrentQueue.push_back(Cell);
  return false;
}

void TSelection::EndSetCurrent() {
  if (--FSetCurrentLevel > 0) return;
  // Waiting cells are taken in the order they were asked for, once the outermost change has ended.
  // Each is removed before SetCurrent runs, because that call passes through here again and would
  // otherwise replay the same entry without end.
  while (!FCurrentQueue.empty()) {
    TPoint Next = FCurrentQueue.front();
    FCurrentQueue.erase(FCurrentQueue.begin());
    SetCurrent(Next);
  }
}

bool TSelection::InnerSetCurrent(TPoint Cell, bool UpdateEnd) {
  // Header positions and the current cell itself are turned away before any state is touched or
  // any event is raised.
  if (Cell == FCurrent || FGrid->CoordHitTest(Cell) != grClient) return false;
  // ReCaclCoord may change Cell, for instance to the anchor of a merged range, so a position that
  // differed above can now be the current cell; hence the second comparison.
  FGrid->ReCaclCoord(Cell);
  if (Cell == FCurrent) return false;
  // A handler of the events below may set the current cell itself: that waits.
  if (!BeginSetCurrent(Cell, true)) {
    // Balances the level the refused call has raised. The outer change still holds its own level,
    // so the queue is not drained here; the false result means "not moved yet", not that the
    // request is lost.
    EndSetCurrent();
    return false;
  }
  // Ends the level on each way out, veto and exception included. Its destructor runs after the
  // rest of the function, so queued cells are handled only when this move, CurrentChanged
  // included, is complete.
  struct TLevel {
    TSelection* S;
    ~TLevel() { S->EndSetCurrent(); }
  } Level{this};
  // The active cell is given up before CurrentChanging is asked, and remembered so that a veto or
  // an exception can put it back.
  TQdCell* WasActive = FGrid->GetActiveCell();
  FGrid->ChangeActiveCell(nullptr);
  bool Allowed;
  try {
    // During an update the move is neither offered for veto here nor reported through
    // CurrentChanged below.
    Allowed = FGrid->IsUpdating() || FGrid->CurrentChanging(Cell);
  } catch (...) {
    FGrid->ChangeActiveCell(WasActive); // a failure vetoes the move as well
    throw;
  }
  if (!Allowed) {
    FGrid->ChangeActiveCell(WasActive); // vetoed: everything stays as it was
    return false;
  }
  // Must be read before FCurrent changes, since CurrentCellRect works from FCurrent.
  TRect OldCell = CurrentCellRect();
  FPrevCurrent = FCurrent;
  FCurrent = Cell;
  // Brings back a column scrolled out on the left, whatever FScrollInView says. With the lock
  // column at 2 and the left column at 6, a move to column 4 makes 4 the left column, while column
  // 1 changes nothing.
  if (Cell.X >= FGrid->GetViewLockCol() && Cell.X < FGrid->GetLeftCol()) FGrid->SetLeftCol(Cell.X);
  FGrid->ChangeActiveCell(FGrid->GetCells(Cell.X, Cell.Y));
  if (FGrid->HandleAllocated() && FScrollInView) FGrid->ScrollInView(Cell, true, true);
  FGrid->InvalidateView(OldCell);
  FGrid->InvalidateView(CurrentCellRect());
  // Collapses the range onto the new cell. Select passes false because it sets an end point of its
  // own right afterwards.
  if (UpdateEnd) SetEndPoint(Cell);
  if (!FGrid->IsUpdating()) FGrid->CurrentChanged(Cell);
  return true;
}

void TSelection::SetCurrent(TPoint Cell) {
  if (InnerSetCurrent(Cell, true)) return;
  // Clicking the current cell again still collapses a larger range onto it.
  if (FGrid->CoordHitTest(Cell) != grClient) return;
  FGrid->ReCaclCoord(Cell);
  // InnerSetCurrent also answers false after a veto or for a queued cell. Requiring the cell to be
  // current and no change to be running keeps the range untouched in those cases.
  if (Cell == FCurrent && FSetCurrentLevel == 0) SetEndPoint(Cell);
}

void TSelection::SetEndSel(TPoint Cell) {
  if (!FGrid->CoordInClientRegion(Cell)) return;
  // Compares the plain span, not the grown one: if merged ranges have widened FRange, the test
  // fails and SetRange does the work, growing the span again and stopping when nothing differs.
  if (Cell == FEnd && TCellRange::Spanning(FCurrent, FEnd) == FRange) return;
  FEnd = Cell;
  if (FScrollInView && Cell != FCurrent) FGrid->ScrollInView(Cell, true, true);
  SetRange(TCellRange::Spanning(FCurrent, FEnd));
}

// Unlike SetEndSel this takes the cell unchecked, so callers must have confined it to the data
// cells first.
void TSelection::SetEndPoint(TPoint Cell) {
  FEnd = Cell;
  if (FScrollInView && Cell != FCurrent) FGrid->ScrollInView(Cell, true, true);
  SetRange(TCellRange::Spanning(FCurrent, FEnd));
}

void TSelection::Select(TPoint Current, TPoint End) {
  if (!FGrid->CoordInClientRegion(Current) || !FGrid->CoordInClientRegion(End)) return;
  // The end point is held back here, so the range does not collapse to one cell and grow again,
  // which would raise two selection changes.
  InnerSetCurrent(Current, false);
  // The outcome is judged by where FCurrent stands, because InnerSetCurrent answers false also
  // when Current was already the current cell. Current gets the same adjustment as in there, or a
  // cell inside a merged range would look refused.
  TPoint Anchor = Current;
  FGrid->ReCaclCoord(Anchor);
  if (FCurrent != Anchor) return; // vetoed
  SetEndPoint(End);
}

void TSelection::SetBounds(const TRect& Range) {
  TCellRange Data = TCellRange::FromHalfOpen(FGrid->GetFixedColCount(), FGrid->GetFixedRowCount(),
                                             FGrid->GetColCount(), FGrid->GetRowCount());
  // Range counts its last column and row as inside, whereas TCellRange ends one past them. Headers
  // are cut off, and a range lying wholly outside the data cells leaves the selection alone.
  TCellRange R = TCellRange::FromInclusive(Range).Intersected(Data);
  if (R.IsEmpty()) return;
  // A current cell already in the bottom right corner stays there and the range is spanned
  // backwards. For columns 2 to 4 and rows 3 to 6 with (4, 6) current, only the end point moves,
  // to (2, 3); otherwise (2, 3) becomes current.
  if (FCurrent == R.LastCell())
    SetEndPoint(R.TopLeft());
  else
    Select(R.TopLeft(), R.LastCell());
}

namespace {
// The scroll-into-view flag off for a while.
struct TNoScroll {
  bool& Flag;
  bool Old;
  explicit TNoScroll(bool& F) : Flag(F), Old(F) { Flag = false; }
  // Puts back the former value rather than true, so that an outer switch-off survives an inner
  // one.
  ~TNoScroll() { Flag = Old; }
};
} // namespace

void TSelection::SelectRow(int32_t First, int32_t Last) {
  int32_t Fixed = FGrid->GetFixedRowCount(), Count = FGrid->GetRowCount();
  // Without a data row and a data column there is nothing to select, and std::clamp below needs
  // its lower bound not to exceed its upper one.
  if (Count <= Fixed || FGrid->GetColCount() <= FGrid->GetFixedColCount()) return;
  // -1 stands for the line the selection already has: with the current cell in row 5,
  // SelectRow(-1, 8) covers rows 5 to 8. First may be greater than Last, which keeps the anchor
  // below the end point.
  if (First == -1) First = FCurrent.Y;
  if (Last == -1) Last = FEnd.Y;
  First = std::clamp(First, Fixed, Count - 1);
  Last = std::clamp(Last, Fixed, Count - 1);
  // The end point goes to the last column, and following it would scroll the view sideways.
  TNoScroll NoScroll(FScrollInView);
  Select({FGrid->GetFixedColCount(), First}, {FGrid->GetColCount() - 1, Last});
}

void TSelection::SelectCol(int32_t First, int32_t Last) {
  int32_t Fixed = FGrid->GetFixedColCount(), Count = FGrid->GetColCount();
  if (Count <= Fixed || FGrid->GetRowCount() <= FGrid->GetFixedRowCount()) return;
  // As in SelectRow, -1 keeps the current column as anchor or the present end column.
  if (First == -1) First = FCurrent.X;
  if (Last == -1) Last = FEnd.X;
  First = std::clamp(First, Fixed, Count - 1);
  Last = std::clamp(Last, Fixed, Count - 1);
  TNoScroll NoScroll(FScrollInView);
  Select({First, FGrid->GetFixedRowCount()}, {Last, FGrid->GetRowCount() - 1});
}

void TSelection::SelectAll() {
  // The end point is the last data cell; with scrolling on, the view would jump there.
  TNoScroll NoScroll(FScrollInView);
  Select({FGrid->GetFixedColCount(), FGrid->GetFixedRowCount()},
         {FGrid->GetColCount() - 1, FGrid->GetRowCount() - 1});
}

void TSelection::EndSelect(TPoint Cell, TSelectType Kind) {
  // For whole rows and columns the anchor line stays, through the -1, and only the far line
  // follows Cell.
  if (Kind == stRow)
    SelectRow(-1, Cell.Y);
  else if (Kind == stCol)
    SelectCol(-1, Cell.X);
  else
    SetEndSel(Cell);
}

TSelectType TSelection::SelectTypeOf(const TCellRange& Range) const {
  // Right and Bottom lie one past the range, so reaching the count means covering the last line.
  // In a grid of 5 columns with 1 fixed, Left 1 and Right 5 make whole rows.
  bool Rows = Range.Left <= FGrid->GetFixedColCount() && Range.Right >= FGrid->GetColCount();
  bool Cols = Range.Top <= FGrid->GetFixedRowCount() && Range.Bottom >= FGrid->GetRowCount();
  return Rows && Cols ? stAll : Rows ? stRow : Cols ? stCol : stNormal;
}

// --- keyboard moves ---

// Resolve the direction, find the target cell (the end point past merged ranges, or the
// first cell beyond the range), pass hidden lines, then move.
void TSelection::Move(TGridDir Direction, bool Extend) {
  TGridDir Dir = Direction == gdAuto ? FGrid->GetCurrentMoveDir() : Direction;
  // The grid's own setting may be gdAuto as well, so the fallback has to come after it has been
  // read.
  if (Dir == gdAuto) Dir = gdDown;
  if (Extend) {
    // Extending leaves the current cell where it is and does not skip hidden lines. A target
    // outside the data cells is refused by SetEndSel.
    if (Dir != gdNone) SetEndSel(EndPastMerged(Dir));
    return;
  }
  TPoint P = CellBeyondRange(Dir);
  PassHiddenLines(P, Dir);
  // DoMoveCurrent is given the direction as requested, gdAuto included, rather than the resolved
  // one that produced P.
  FGrid->DoMoveCurrent(P, Direction);
  SetCurrent(P);
}

// The end point one step towards Dir, past every merged range the selection touches.
TPoint TSelection::EndPastMerged(TGridDir Dir) const {
  // Left and Top are inside the reach, Right and Bottom already one past it, so only the first two
  // need the minus one. With the end in column 3 and a merged range over columns 3 to 5, right
  // gives 6 and left gives 2.
  TCellRange Reach = TCellRange::OfCell(FEnd);
  for (TUnion* U : FGrid->GetUnions()->Collect(FRange)) Reach = Reach.United(U->Cells());
  switch (Dir) {
  case gdLeft:
    return {Reach.Left - 1, FEnd.Y};
  case gdUp:
    return {FEnd.X, Reach.Top - 1};
  case gdRight:
    return {Reach.Right, FEnd.Y};
  case gdDown:
    return {FEnd.X, Reach.Bottom};
  default:
    return FEnd;
  }
}

// From the current cell out of the range (which covers its merged range); right of the
// last column wraps to the next row. Up and left stop at the headers.
TPoint TSelection::CellBeyondRange(TGridDir Dir) const {
  switch (Dir) {
  case gdDown:
    // Bottom is one past the range: from rows 2 to 4 the move goes to row 5. Below the last row
    // this yields the row count, which SetCurrent's hit test has to judge.
    return {FCurrent.X, FRange.Bottom};
  case gdUp:
    return {FCurrent.X, std::max(FRange.Top - 1, FGrid->GetFixedRowCount())};
  case gdLeft:
    return {std::max(FRange.Left - 1, FGrid->GetFixedColCount()), FCurrent.Y};
  case gdRight:
    // With 5 columns, 1 of them fixed, and a range ending at the last column in row 3, the target
    // is (1, 4). The row is counted from the current cell, not from the bottom of the range.
    if (FRange.Right >= FGrid->GetColCount()) return {FGrid->GetFixedColCount(), FCurrent.Y + 1};
    return {FRange.Right, FCurrent.Y};
  default:
    return FCurrent;
  }
}

// Hidden rows or columns are stepped over in the direction of the move.
void TSelection::PassHiddenLines(TPoint& P, TGridDir Dir) const {
  int32_t Step = Dir == gdDown || Dir == gdRight ? 1 : Dir == gdUp || Dir == gdLeft ? -1 : 0;
  if (Step == 0) return;
  bool Rows = Dir == gdDown || Dir == gdUp;
  int32_t& I = Rows ? P.Y : P.X;
  int32_t Count = Rows ? FGrid->GetRowCount() : FGrid->GetColCount();
  while (I >= 0 && I < Count && !(Rows ? FGrid->GetRowVisible(I) : FGrid->GetColVisible(I)))
    I += Step;
}

// --- the range and its repaints ---

void TSelection::SetRange(TCellRange Range) {
  // Growing comes before the comparison because FRange is kept in its grown form; comparing the
  // raw span would report changes that are none.
  FGrid->GetUnions()->ReCalcBounds(Range);
  if (Range == FRange) return;
  TCellRange Old = FRange;
  FRange = Range;
  FSelectedRows.reset();
  // FRange is already the new range when the repaint and the event run, so a handler reads the new
  // state. The event is raised during an update too, when InvalidateChange does nothing.
  InvalidateChange(Old, FRange);
  FGrid->DoSelectionChange();
}

// Where a range's highlight and frame may show, grown by the pixel InvalidateChange adds
// around its parts: the frame reaches one pixel out, its handle three past the right
// and bottom lines.
TRect TSelection::ShownBounds(const TCellRange& Range) const {
  TRect V;
  FGrid->CalcView(Range, V);
  return {V.Left - 2, V.Top - 2, V.Right + 4, V.Bottom + 4};
}

void TSelection::InvalidateChange(const TCellRange& Old, const TCellRange& New) {
  if (!FGrid->HandleAllocated() || FGrid->IsUpdating()) return;
  TGridOptions Options = FGrid->GetOptions();
  // In these modes the highlight runs across whole rows or columns, so the repaint does as well,
  // for the old range and the new one.
  if (Options.Contains(goRowSelect)) {
    FGrid->InvalidateRow(Old.Top, Old.Rows());
    FGrid->InvalidateRow(New.Top, New.Rows());
  } else if (Options.Contains(goColSelect)) {
    FGrid->InvalidateCol(Old.Left, Old.Cols());
    FGrid->InvalidateCol(New.Left, New.Cols());
  } else if (TRect A = ShownBounds(Old), B = ShownBounds(New), Both; !IntersectRect(Both, A, B)) {
    // Apart (the current cell moving on): both go whole, without region arithmetic.
    FGrid->InvalidateView(A);
    FGrid->InvalidateView(B);
  } else {
    // A pixel's look follows from being highlighted and being under the frame: it
    // changes where either of the two changes (the frame inverts the highlight, so
    // the union of both would miss a frame giving way to highlight).
    auto Changed = [](const TRegion& A, const TRegion& B) {
      // The symmetric difference: what lies in exactly one of the two regions.
      return A.Subtracted(B).United(B.Subtracted(A));
    };
    TRegion Stale = Changed(TRegion(HighlightRect(Old)), TRegion(HighlightRect(New)))
                        .United(Changed(CreateFrameRgn(Old), CreateFrameRgn(New)));
    for (TRect R : Stale.Rects()) {
      InflateRect(R, 1, 1);
      FGrid->InvalidateView(R);
    }
  }
  InvalidateHeaders(Old, New);
}

void TSelection::InvalidateHeaders(const TCellRange& Old, const TCellRange& New) {
  InvalidateHeaderMarks(true, Old, New);
  InvalidateHeaderMarks(false, Old, New);
}

// Only the headers of the last fixed row (column) mark the selection, each as its kind
// says (SelectionMark): of those over the old or the new columns (rows) on screen, the
// ones whose mark differs repaint, a merged header once. No header is made here.
void TSelection::InvalidateHeaderMarks(bool Cols, const TCellRange& Old, const TCellRange& New) {
  int32_t Line = (Cols ? FGrid->GetFixedRowCount() : FGrid->GetFixedColCount()) - 1;
  if (Line < 0) return;
  int32_t From = Cols ? std::min(Old.Left, New.Left) : std::min(Old.Top, New.Top);
  int32_t To = Cols ? std::max(Old.Right, New.Right) : std::max(Old.Bottom, New.Bottom);
  TGridAxisView View = FGrid->AxisView(Cols ? gaCol : gaRow);
  // No cell has this position, so the first header is visited in any case. Neighbouring lines
  // under one merged header resolve to the same anchor and are then passed over.
  TPoint LastAnchor{-1, -1};
  auto Visit = [&](int32_t First, int32_t End) {
    for (int32_t I = std::max(First, From); I < std::min(End, To); ++I) {
      TPoint P = Cols ? TPoint{I, Line} : TPoint{Line, I};
      FGrid->ReCaclCoord(P);
      if (P == LastAnchor) continue;
      LastAnchor = P;
      // A header not made yet has not been painted either: it repaints whole.
      TQdCell* Header;
      if (!FGrid->SeekCell(P.X, P.Y, Header))
        FGrid->InvlidateCell(P.X, P.Y);
      else if (Header->SelectionMark(Old) != Header->SelectionMark(New))
        FGrid->InvalidateBounds(Header->GetSpan());
    }
  };
  // The locked lines are on screen whatever the scroll position, so they are visited apart from
  // the scrolling ones.
  Visit(View.Fixed, View.Lock);
  // Starting no earlier than Lock avoids visiting a locked line twice, and LastShown names a line
  // that is itself shown, hence the plus one.
  Visit(std::max(View.First, View.Lock), View.LastShown(false) + 1);
}

// --- further ranges ---

void TSelection::AddRange(const TCellRange& R) {
  // All four sides must lie strictly inside. A stored range that shares an edge with the new one
  // stays beside it, so stored ranges may overlap.
  auto StrictlyContains = [](const TCellRange& Outer, const TCellRange& Inner) {
    return Outer.Left < Inner.Left && Outer.Top < Inner.Top && Outer.Right > Inner.Right &&
           Outer.Bottom > Inner.Bottom;
  };
  for (const auto& Stored : FRanges)
    if (Stored->Cells().Contains(R)) return;
  // A swallowed range asks for its repaint before it is destroyed, while its cells are still
  // known.
  std::erase_if(FRanges, [&](const std::unique_ptr<TGridRange>& Stored) {
    if (!StrictlyContains(R, Stored->Cells())) return false;
    Stored->Invalidate();
    return true;
  });
  FRanges.push_back(std::make_unique<TGridRange>(FGrid, R));
  FRanges.back()->Invalidate();
  FSelectedRows.reset();
}

void TSelection::ClearRanges() {
  // Has to come before the clearing, since the repaint takes its areas from the stored ranges.
  InvalidateRanges();
  FRanges.clear();
  FSelectedRows.reset();
}

void TSelection::InvalidateRanges() {
  for (const auto& R : FRanges) R->Invalidate();
}

void TSelection::CorrectRange() {
  auto Axis = [](int32_t& First, int32_t& End, int32_t& Current, int32_t& EndPoint, int32_t Fixed,
                 int32_t Count) {
    // Last never falls below Fixed, which keeps the clamps valid and leaves a range one line wide
    // even when no data line remains.
    int32_t Last = std::max(Count - 1, Fixed);
    // Shrinks an axis whose lines have gone. With 1 fixed line and the count down from 10 to 6, a
    // range from 2 up to 10 with the current line at 9 becomes 2 up to 6 with the current line at
    // 5; had it begun at 7, it would begin at 5.
    if (End > Count) {
      if (Current == End - 1) Current = Last;
      if (EndPoint == End - 1) EndPoint = Last;
      End = std::max(Count, Fixed + 1);
      if (First >= Count) First = Last;
    }
    Current = std::clamp(Current, Fixed, Last);
    EndPoint = std::clamp(EndPoint, Fixed, Last);
  };
  TCellRange Old = FRange;
  Axis(FRange.Left, FRange.Right, FCurrent.X, FEnd.X, FGrid->GetFixedColCount(),
       FGrid->GetColCount());
  Axis(FRange.Top, FRange.Bottom, FCurrent.Y, FEnd.Y, FGrid->GetFixedRowCount(),
       FGrid->GetRowCount());
  FGrid->ReCaclCoord(FCurrent);
  // The current cell may just have moved to its anchor, so the range is widened to cover it and
  // the end point again, and only then grown to whole merged ranges.
  FRange = FRange.United(TCellRange::Spanning(FCurrent, FEnd));
  FGrid->GetUnions()->ReCalcBounds(FRange);
  FSelectedRows.reset();
  // The event needs a real difference, while the repaint comes regardless.
  if (FRange != Old) FGrid->DoSelectionChange();
  FGrid->InvalidateGrid();
}

int32_t TSelection::GetSelectedRowCount() {
  if (!FSelectedRows) {
    bool RowMode = FGrid->GetOptions().Contains(goRowSelect);
    std::vector<int32_t> Rows;
    auto Take = [&](const TCellRange& R) {
      // Outside row selection a range counts only if it spans all data columns; with goRowSelect
      // any range stands for its whole rows.
      if (!RowMode && !(R.Left <= FGrid->GetFixedColCount() && R.Right >= FGrid->GetColCount()))
        return;
      for (int32_t Row = R.Top; Row < R.Bottom; ++Row) Rows.push_back(Row);
    };
    Take(FRange);
    for (const auto& R : FRanges) Take(R->Cells());
    // Ranges may overlap, so rows are sorted and made unique: rows 2 to 4 and 4 to 6 give five
    // rows, not six. The sorting also makes GetSelectedRows answer in ascending order.
    std::sort(Rows.begin(), Rows.end());
    Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
    FSelectedRows = std::move(Rows);
  }
  return static_cast<int32_t>(FSelectedRows->size());
}

int32_t TSelection::GetSelectedRows(int32_t I) {
  // Called for its effect: it fills the list if a change of ranges has dropped it. An index
  // outside the list, negative ones included, makes at() throw std::out_of_range.
  GetSelectedRowCount();
  return FSelectedRows->at(static_cast<size_t>(I));
}

// --- showing ---

void TSelection::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

void TSelection::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  Invalidate();
}

void TSelection::SetAlphaBlend(bool Value) {
  if (Value == FAlphaBlend) return;
  FAlphaBlend = Value;
  Invalidate();
}

void TSelection::SetAlphaBlendValue(uint8_t Value) {
  if (Value == FAlphaBlendValue) return;
  FAlphaBlendValue = Value;
  Invalidate();
}

void TSelection::SetTransparentColor(bool Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  Invalidate();
}

void TSelection::SetTransparentColorValue(TColor Value) {
  if (Value == FTransparentColorValue) return;
  FTransparentColorValue = Value;
  Invalidate();
}

void TSelection::SetHideBorder(bool Value) {
  if (Value == FHideBorder) return;
  FHideBorder = Value;
  Invalidate();
}

void TSelection::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TSelection*>(Source);
  if (!S) {
    TGridRange::Assign(Source);
    return;
  }
  // The source does the copying, so AssignTo alone decides what is taken over.
  S->AssignTo(this);
}

void TSelection::AssignTo(TPersistent* Dest) {
  auto* D = dynamic_cast<TSelection*>(Dest);
  if (!D) {
    TGridRange::AssignTo(Dest);
    return;
  }
  // Only the look of the tint is copied; range, current cell, DisableDrag and HideBorder stay as
  // the target has them. Writing the fields directly needs one repaint instead of one per setter.
  D->FAlphaBlend = FAlphaBlend;
  D->FAlphaBlendValue = FAlphaBlendValue;
  D->FTransparentColor = FTransparentColor;
  D->FTransparentColorValue = FTransparentColorValue;
  D->Invalidate();
}

TRect TSelection::ShownRect() const {
  TRect View, Shown;
  FGrid->CalcView(FRange, View);
  // The frame and its handle reach beyond the cells, so the view of the range alone would leave
  // their outer pixels behind.
  UnionRect(Shown, View, CreateFrameRgn(FRange).BoundingRect());
  for (const auto& R : FRanges) {
    FGrid->CalcView(R->Cells(), View);
    UnionRect(Shown, Shown, View);
  }
  return Shown;
}

void TSelection::Invalidate() {
  TRect R = ShownRect();
  InflateRect(R, 1, 1);
  FGrid->InvalidateView(R);
}

// --- drawing ---

TRect TSelection::HighlightRect(const TCellRange& Range) const {
  TRect View;
  TGridOptions Options = FGrid->GetOptions();
  if (Options.Contains(goRowSelect)) {
    FGrid->CalcView(TCellRange::FromHalfOpen(FGrid->GetFixedColCount(), Range.Top,
                                             FGrid->GetColCount(), Range.Bottom),
                    View);
  } else if (Options.Contains(goColSelect)) {
    FGrid->CalcView(TCellRange::FromHalfOpen(Range.Left, FGrid->GetFixedRowCount(), Range.Right,
                                             FGrid->GetRowCount()),
                    View);
  } else {
    FGrid->CalcView(Range, View);
    // Keeps the tint clear of the frame. For a view from 10 to 50 the highlight runs from 13 to
    // 48, while the frame's inner edge is at 12 and 49, leaving one pixel between them.
    View.Left += 3;
    View.Top += 3;
    View.Right -= 2;
    View.Bottom -= 2;
  }
  return View;
}

TRect TSelection::CurrentCellRect() const {
  TRect View;
  FGrid->CalcView(TCellRange::OfCell(FCurrent), View, true);
  return View;
}

void TSelection::DrawArea(TCanvas* Canvas, const TCellRange& Range) {
  if (!FVisible) return;
  TGridOptions Options = FGrid->GetOptions();
  bool LineMode = Options.Contains(goRowSelect) || Options.Contains(goColSelect);
  TRect Highlight = HighlightRect(Range);
  TRect Current = CurrentCellRect();
  TColor Tint = MakeSelectedColor(Canvas, FGrid->GetSelectColor(), 75);
  int32_t Level = Canvas->SaveDC();
  // The current cell stays untinted in a plain selection. With whole rows or columns it is tinted
  // like the rest and gets the dotted outline below instead.
  if (!LineMode) Canvas->ExcludeClipRect(Current.Left, Current.Top, Current.Right, Current.Bottom);
  if (FAlphaBlend || FTransparentColor) {
    TRect Blend;
    IntersectRect(Blend, Highlight, FGrid->GetPaintRect());
    Canvas->AlphaBlendRect(Blend, FTransparentColor ? FTransparentColorValue : Tint,
                           FAlphaBlendValue);
  } else {
    Canvas->GetBrush()->SetColor(Tint);
    // The AND leaves black text black and turns a white background into the tint, so contents stay
    // readable without being painted again.
    Canvas->PatBlt(Highlight, cmPatAnd);
    for (const auto& ExtraRange : FRanges) {
      const TCellRange& Extra = ExtraRange->Cells();
      // Drops the clipping around the current cell, which applies to the main range only, and
      // saves anew so that the final RestoreDC has a level to return to.
      Canvas->RestoreDC(Level);
      Level = Canvas->SaveDC();
      TRect View;
      if (Options.Contains(goRowSelect))
        FGrid->CalcView(TCellRange::FromHalfOpen(FGrid->GetFixedColCount(), Extra.Top,
                                                 FGrid->GetColCount(), Extra.Bottom),
                        View);
      else
        FGrid->CalcView(Extra, View);
      View.Left += 2;
      View.Top += 2;
      View.Right -= 1;
      View.Bottom -= 1;
      Canvas->PatBlt(View, cmPatAnd);
    }
  }
  if (LineMode) {
    TPen* Pen = Canvas->GetPen();
    Pen->SetStyle(psDot);
    // Inverts the pixels beneath instead of laying down a colour; mode and style are set back
    // afterwards for later drawing.
    Pen->SetMode(pmNot);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->Rectangle(Current.Left + 1, Current.Top + 1, Current.Right, Current.Bottom);
    Pen->SetMode(pmCopy);
    Pen->SetStyle(psSolid);
  }
  Canvas->RestoreDC(Level);
}

void TSelection::DrawFrame(TCanvas* Canvas, const TCellRange& Range) {
  TGridOptions Options = FGrid->GetOptions();
  if (!FVisible || FHideBorder || Options.Contains(goRowSelect) || Options.Contains(goColSelect))
    return;
  TRegion Frame = CreateFrameRgn(Range);
  // The active selection inverts its frame, so painting it twice over the same pixels would erase
  // it. An inactive one is filled in a plain colour, and only if the option asks for it.
  if (FActive) {
    Canvas->InvertRgn(Frame);
  } else if (Options.Contains(goAlwaysShowSelection)) {
    Canvas->GetBrush()->SetColor(clBtnShadow);
    Canvas->FillRgn(Frame);
  }
}

TRegion TSelection::CreateFrameRgn(const TCellRange& Range) const {
  TRect V;
  FGrid->CalcView(Range, V);
  // A view of (10, 10, 50, 30) becomes (10, 10, 51, 31), giving an outer edge of (9, 9, 52, 32)
  // and an inner one of (12, 12, 49, 29): a band three pixels wide.
  ++V.Right;
  ++V.Bottom;
  TRect Outer = V;
  InflateRect(Outer, 1, 1);
  TRect Inner = Outer;
  InflateRect(Inner, -3, -3);
  TRegion Frame = TRegion(Outer).Subtracted(TRegion(Inner));
  // In the same example the handle is the 5 by 5 square (48, 28, 53, 33). ShownBounds relies on
  // its reach of three pixels past the view, so the two must change together.
  TRect Handle{V.Right - 3, V.Bottom - 3, V.Right + 2, V.Bottom + 2};
  TRect Gap = Handle;
  InflateRect(Gap, 1, 1);
  // The larger gap is cut out first and the handle put in afterwards, which leaves a one-pixel
  // ring between handle and frame.
  Frame = Frame.Subtracted(TRegion(Gap)).United(TRegion(Handle));
  // Where the range begins at the headers or at the frozen line, the frame stops there.
  TRect Keep{Outer.Left, Outer.Top, std::max(Outer.Right, FGrid->ClientWidth()),
             std::max(Outer.Bottom, FGrid->ClientHeight())};
  if (Range.Left == FGrid->GetFixedColCount())
    Keep.Left = FGrid->CalcViewFixedX() + 1;
  else if (Range.Left == FGrid->GetLeftCol() && FGrid->HasViewColLock() &&
           FGrid->GetViewLockCol() < Range.Left)
    Keep.Left = FGrid->CalcViewLockX() + 1;
  if (Range.Top == FGrid->GetFixedRowCount())
    Keep.Top = FGrid->CalcViewFixedY() + 1;
  else if (Range.Top == FGrid->GetTopRow() && FGrid->HasViewRowLock() &&
           FGrid->GetViewLockRow() < Range.Top)
    Keep.Top = FGrid->CalcViewLockY() + 1;
  // Painting and InvalidateChange both take the frame from here, so the repainted pixels match the
  // drawn ones.
  return Frame.Intersected(TRegion(Keep));
}

} // namespace orvi
