// The selection's state and its drawing: the tint inside the selected range (AND with a
// light colour, or an alpha blend) and the inverted frame with the fill handle.
#include "grid/control/Selection.h"

#include "grid/control/Qdgridclasses.h"
#include "grid/control/Vkgrid.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TSelection, TPersistent)

TSelection::TSelection(TQdCustomGrid* Grid) : FGrid(Grid) {}

void TSelection::SetCurrent(TPoint Cell) {
  if (!FGrid->CoordInClientRegion(Cell)) return;
  FGrid->ReCaclCoord(Cell);
  FCurrent = Cell;
  FEnd = Cell;
  SetRange({Cell.X, Cell.Y, Cell.X + 1, Cell.Y + 1});
}

void TSelection::SetBounds(const TRect& Range) {
  TRect R = Range;
  R.Left = std::max(R.Left, FGrid->GetFixedColCount());
  R.Top = std::max(R.Top, FGrid->GetFixedRowCount());
  R.Right = std::min(R.Right, FGrid->GetColCount() - 1);
  R.Bottom = std::min(R.Bottom, FGrid->GetRowCount() - 1);
  if (R.Right < R.Left || R.Bottom < R.Top) return;
  FCurrent = R.TopLeft();
  FGrid->ReCaclCoord(FCurrent);
  FEnd = R.BottomRight();
  SetRange({R.Left, R.Top, R.Right + 1, R.Bottom + 1});
}

void TSelection::SetRange(TRect Range) {
  FGrid->GetUnions()->ReCalcBounds(Range);
  if (Range == FRange) return;
  Invalidate();
  FRange = Range;
  Invalidate();
}

void TSelection::AddRange(const TRect& Range) {
  FRanges.push_back({Range.Left, Range.Top, Range.Right + 1, Range.Bottom + 1});
  FGrid->InvalidateBounds(FRanges.back());
}

void TSelection::ClearRanges() {
  for (const TRect& R : FRanges) FGrid->InvalidateBounds(R);
  FRanges.clear();
}

TSelectType TSelection::GetSelectType() const {
  bool Rows = FRange.Left <= FGrid->GetFixedColCount() && FRange.Right >= FGrid->GetColCount();
  bool Cols = FRange.Top <= FGrid->GetFixedRowCount() && FRange.Bottom >= FGrid->GetRowCount();
  return Rows && Cols ? stAll : Rows ? stRow : Cols ? stCol : stNormal;
}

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
    TPersistent::Assign(Source);
    return;
  }
  FAlphaBlend = S->FAlphaBlend;
  FAlphaBlendValue = S->FAlphaBlendValue;
  FTransparentColor = S->FTransparentColor;
  FTransparentColorValue = S->FTransparentColorValue;
  Invalidate();
}

TRect TSelection::ShownRect() const {
  TRect View, Shown;
  FGrid->CalcView(FRange, View);
  UnionRect(Shown, View, CreateFrameRgn(FRange).BoundingRect());
  for (const TRect& R : FRanges) {
    FGrid->CalcView(R, View);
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

TRect TSelection::HighlightRect(const TRect& Range) const {
  TRect View;
  TGridOptions Options = FGrid->GetOptions();
  if (Options.Contains(goRowSelect)) {
    FGrid->CalcView({FGrid->GetFixedColCount(), Range.Top, FGrid->GetColCount(), Range.Bottom},
                    View);
  } else if (Options.Contains(goColSelect)) {
    FGrid->CalcView({Range.Left, FGrid->GetFixedRowCount(), Range.Right, FGrid->GetRowCount()},
                    View);
  } else {
    FGrid->CalcView(Range, View);
    View.Left += 3;
    View.Top += 3;
    View.Right -= 2;
    View.Bottom -= 2;
  }
  return View;
}

TRect TSelection::CurrentCellRect() const {
  TRect Cell{FCurrent.X, FCurrent.Y, FCurrent.X + 1, FCurrent.Y + 1};
  TRect View;
  FGrid->CalcView(Cell, View, true);
  return View;
}

void TSelection::DrawArea(TCanvas* Canvas, const TRect& Range) {
  if (!FVisible) return;
  TGridOptions Options = FGrid->GetOptions();
  bool LineMode = Options.Contains(goRowSelect) || Options.Contains(goColSelect);
  TRect Highlight = HighlightRect(Range);
  TRect Current = CurrentCellRect();
  TColor Tint = MakeSelectedColor(Canvas, FGrid->GetSelectColor(), 75);
  int32_t Level = Canvas->SaveDC();
  if (!LineMode) Canvas->ExcludeClipRect(Current.Left, Current.Top, Current.Right, Current.Bottom);
  if (FAlphaBlend || FTransparentColor) {
    TRect Blend;
    IntersectRect(Blend, Highlight, FGrid->GetPaintRect());
    Canvas->AlphaBlendRect(Blend, FTransparentColor ? FTransparentColorValue : Tint,
                           FAlphaBlendValue);
  } else {
    Canvas->GetBrush()->SetColor(Tint);
    Canvas->PatBlt(Highlight, cmPatAnd);
    for (const TRect& Extra : FRanges) {
      Canvas->RestoreDC(Level);
      Level = Canvas->SaveDC();
      TRect View;
      if (Options.Contains(goRowSelect))
        FGrid->CalcView({FGrid->GetFixedColCount(), Extra.Top, FGrid->GetColCount(), Extra.Bottom},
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
    Pen->SetMode(pmNot);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->Rectangle(Current.Left + 1, Current.Top + 1, Current.Right, Current.Bottom);
    Pen->SetMode(pmCopy);
    Pen->SetStyle(psSolid);
  }
  Canvas->RestoreDC(Level);
}

void TSelection::DrawFrame(TCanvas* Canvas, const TRect& Range) {
  TGridOptions Options = FGrid->GetOptions();
  if (!FVisible || FHideBorder || Options.Contains(goRowSelect) || Options.Contains(goColSelect))
    return;
  TRegion Frame = CreateFrameRgn(Range);
  if (FActive) {
    Canvas->InvertRgn(Frame);
  } else if (Options.Contains(goAlwaysShowSelection)) {
    Canvas->GetBrush()->SetColor(clBtnShadow);
    Canvas->FillRgn(Frame);
  }
}

TRegion TSelection::CreateFrameRgn(const TRect& Range) const {
  TRect V;
  FGrid->CalcView(Range, V);
  ++V.Right;
  ++V.Bottom;
  TRect Outer = V;
  InflateRect(Outer, 1, 1);
  TRect Inner = Outer;
  InflateRect(Inner, -3, -3);
  TRegion Frame = TRegion(Outer).Subtracted(TRegion(Inner));
  TRect Handle{V.Right - 3, V.Bottom - 3, V.Right + 2, V.Bottom + 2};
  TRect Gap = Handle;
  InflateRect(Gap, 1, 1);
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
  return Frame.Intersected(TRegion(Keep));
}

} // namespace orvi
