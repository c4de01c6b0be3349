// Copying a region of one grid into another at an offset: the designer's way in and
// its way back.
//
// CopyGrid -> CopyCounts -> CopyLines (sizes and line styles) -> ClearTarget (the cells
// and merged ranges the target holds where the source has none) -> CopyCells (each cell
// that differs).
// Invariants: only the cells that exist in the source are visited and created in the
// destination, so a region of a million rows with a few cells stays cheap and an empty
// position stays empty; a cell takes its value as the source holds it with its style
// (number format included), never the text it displays, so a formatted number comes
// back as the same number to the last bit.
#include "grid/design/Qdgriddsgner.h"

#include "grid/control/Vkgrid.h"
#include "grid/model/GridStorage.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace orvi {

namespace {

struct TCopyPlan {
  TQdCustomGrid& Source;
  TRect Rect; // inclusive, in the source
  TQdCustomGrid& Dest;
  int32_t ColOffset;
  int32_t RowOffset;
  TCellRange Target() const {
    return TCellRange::FromInclusive(ColOffset, RowOffset, ColOffset + Rect.Right - Rect.Left,
                                     RowOffset + Rect.Bottom - Rect.Top);
  }
};

// The destination gets exactly the lines the copy needs: header lines when the copy
// starts inside its headers, else all lines.
void CopyCount(TQdCustomGrid& Dest, TGridAxis Axis, int32_t Needed, int32_t Offset) {
  bool Cols = Axis == gaCol;
  int32_t Fixed = Cols ? Dest.GetFixedColCount() : Dest.GetFixedRowCount();
  if (Fixed > Offset) {
    int32_t Count = Cols ? Dest.GetColCount() : Dest.GetRowCount();
    // Header lines need a line after them.
    if (Count <= Needed) Cols ? Dest.SetColCount(Needed + 1) : Dest.SetRowCount(Needed + 1);
    Cols ? Dest.SetFixedColCount(Needed) : Dest.SetFixedRowCount(Needed);
  } else {
    Cols ? Dest.SetColCount(Needed) : Dest.SetRowCount(Needed);
  }
}

void CopyCounts(const TCopyPlan& P) {
  CopyCount(P.Dest, gaCol, P.Rect.Right - P.Rect.Left + 1 + P.ColOffset, P.ColOffset);
  CopyCount(P.Dest, gaRow, P.Rect.Bottom - P.Rect.Top + 1 + P.RowOffset, P.RowOffset);
}

// A line style goes where the source line has one; a destination line style of its own
// goes back to the default where the source line has none.
void CopyLines(const TCopyPlan& P) {
  for (int32_t C = P.Rect.Left; C <= P.Rect.Right; ++C) {
    int32_t D = P.ColOffset + C - P.Rect.Left;
    if (P.Source.GetColWidths(C) != P.Dest.GetColWidths(D))
      P.Dest.SetColWidths(D, P.Source.GetColWidths(C));
    if (TQdGridColumn* From = P.Source.FindCol(C))
      P.Dest.GetCols(D)->SetStyle(From->GetStyle());
    else if (TQdGridColumn* To = P.Dest.FindCol(D))
      To->SetStyle(DefaultStyle());
  }
  for (int32_t R = P.Rect.Top; R <= P.Rect.Bottom; ++R) {
    int32_t D = P.RowOffset + R - P.Rect.Top;
    if (P.Source.GetRowHeights(R) != P.Dest.GetRowHeights(D))
      P.Dest.SetRowHeights(D, P.Source.GetRowHeights(R));
    TQdGridRow* FromRow = P.Source.Store().FindRow(R);
    TQdGridRow* ToRow = P.Dest.Store().FindRow(D);
    if (TQdGridStyle* Style = FromRow ? FromRow->FindStyle() : nullptr)
      P.Dest.GetRows(D)->SetStyle(Style);
    else if (ToRow && ToRow->FindStyle())
      ToRow->SetStyle(DefaultStyle());
  }
}

// What the target held before goes where the source has nothing: its merged ranges and
// the cells at positions without a source cell.
void ClearTarget(const TCopyPlan& P) {
  TCellRange Target = P.Target();
  P.Dest.Split(Target);
  for (TQdCell* Cell : P.Dest.GetCellTable()->CellsIn(Target)) {
    TPoint At = Cell->Coord();
    TQdCell* Source;
    if (!P.Source.SeekCell(At.X - P.ColOffset + P.Rect.Left, At.Y - P.RowOffset + P.Rect.Top,
                           Source))
      delete Cell;
  }
}

// One shared style block per style record of the source: a destination cell without a
// font or merged extent of its own shows it without a style object of its own.
class TStyleShares {
public:
  const TCellStyleShare& For(const TQdGridStyle* Style) {
    TCellStyleShare& Share = FShares[&Style->Data()];
    if (!Share.Style()) Share = TCellStyleShare(Style->Ref());
    return Share;
  }

private:
  std::unordered_map<const TGridStyleData*, TCellStyleShare> FShares;
};

// The destination cell shows and holds what the source cell does already: the same
// class, value (to the last bit), style record and font, and neither anchors a range.
bool SameCell(const TQdCell& S, const TQdCell& D) {
  if (S.ClassType() != D.ClassType() || S.GetValueType() != D.GetValueType()) return false;
  switch (S.GetValueType()) {
  case zvtNumber: {
    double A = S.GetAsFloat(), B = D.GetAsFloat();
    if (std::memcmp(&A, &B, sizeof A) != 0) return false;
    break;
  }
  case zvtString:
    if (S.GetValueText() != D.GetValueText()) return false;
    break;
  case zvtFormula:
    return false;
  default:
    break;
  }
  if (!(S.PeekStyle()->Ref() == D.PeekStyle()->Ref())) return false;
  if (S.GetParentFont() != D.GetParentFont()) return false;
  if (!S.GetParentFont() && !S.DisplayFont()->SameAs(*D.DisplayFont())) return false;
  return !S.GetUnited() && !D.GetUnited();
}

// Style, font and merged extent, then the value as the source holds it. A destination
// cell that is the same already is left alone: applying an unchanged design writes
// nothing.
void CopyCells(const TCopyPlan& P) {
  TCellRange Region = TCellRange::FromInclusive(P.Rect);
  TStyleShares Shares;
  for (TQdCell* S : P.Source.GetCellTable()->CellsIn(Region)) {
    TPoint At = S->Coord();
    int32_t Col = P.ColOffset + At.X - P.Rect.Left, Row = P.RowOffset + At.Y - P.Rect.Top;
    TQdCell* D;
    if (P.Dest.SeekCell(Col, Row, D) && SameCell(*S, *D)) continue;
    D = P.Dest.GetCells(Col, Row);
    if (S->GetUnited() || (S->GetParentFont() && !D->GetParentFont())) {
      D->CopyStyle(S); // the merged extent, or back to the grid's font
    } else {
      if (!S->GetParentFont()) D->SetFont(const_cast<TFont*>(S->DisplayFont()));
      D->ShareStyle(Shares.For(S->PeekStyle()));
    }
    D->AssignValue(*S);
  }
}

} // namespace

void TOrviGridDesigner::CopyGrid(TQdCustomGrid* Source, const TRect& Rect, TQdCustomGrid* Dest,
                                 int32_t ColOffset, int32_t RowOffset) {
  if (!Source || !Dest || Rect.Right < Rect.Left || Rect.Bottom < Rect.Top) return;
  TCopyPlan Plan{*Source, Rect, *Dest, ColOffset, RowOffset};
  Dest->BeginUpdate();
  bool AutoRowHeight = Dest->GetAutoRowHeight();
  Dest->SetAutoRowHeight(false);
  TOnScopeExit Restore([&] {
    Dest->SetAutoRowHeight(AutoRowHeight);
    Dest->EndUpdate();
  });
  CopyCounts(Plan);
  CopyLines(Plan);
  ClearTarget(Plan);
  CopyCells(Plan);
}

} // namespace orvi
