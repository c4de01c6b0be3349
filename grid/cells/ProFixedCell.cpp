// The plain header look, and what every look shares: the numbers of empty headers, the
// selected-header test, the caption, the raised edges and the paper path.
//
// Print:  the cell's font -> the caption alone (paper, a dragged header's picture).
// DoDraw:  the cell's font -> the look's Draw (the screen).
// Draw:   R := Rect reaching the grid's outer edge
//         -> not marked: FixedCellFrame inside R -> caption -> menu arrow (last fixed row)
//         -> marked: highlight and its edge -> caption -> the inversion of whole lines
//            (last fixed column: whole rows; last fixed row: menu arrow, whole columns).
//
// Every look runs after the grid painted the header's background and lines, and may draw
// on the lines around its cell; the cell drawn next draws over a shared line last.
#include "grid/cells/Vkcells.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "grid/model/Qdgridclasses.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkProFixedCell, TQdCell)

namespace {
const bool PlainHeaderRegistered = [] {
  RegisterClass(TVkProFixedCell::StaticClass());
  TQdCell::RegisterBaseOrder(TVkProFixedCell::StaticClass());
  TCellClassManager::SetStandardFixedCellClass(TVkProFixedCell::StaticClass());
  return true;
}();

void SetLinePen(TCanvas* Canvas, TColor Color) {
  TPen* Pen = Canvas->GetPen();
  Pen->SetColor(Color);
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  Pen->SetMode(pmCopy);
}

bool Overlap(int32_t ALo, int32_t AHi, int32_t BLo, int32_t BHi) { return ALo < BHi && BLo < AHi; }

// One ring of a frame, Inset pixels inside R: TopLeft down the left and along the top,
// BottomRight down the right and along the bottom (the two far corners included).
void FrameRing(TCanvas* Canvas, const TRect& R, int32_t Inset, TColor TopLeft, TColor BottomRight) {
  int32_t L = R.Left + Inset, T = R.Top + Inset, Rt = R.Right - 1 - Inset, B = R.Bottom - 1 - Inset;
  if (Rt <= L || B <= T) return;
  SetLinePen(Canvas, TopLeft);
  Canvas->MoveTo(L, B);
  Canvas->LineTo(L, T);
  Canvas->LineTo(Rt, T);
  SetLinePen(Canvas, BottomRight);
  Canvas->MoveTo(Rt, T);
  Canvas->LineTo(Rt, B);
  Canvas->LineTo(L - 1, B);
}

// Up is light at the left and top and dark at the right and bottom, Down the reverse.
// Flat is one ring of button highlight and shadow; Deep two rings, the outer one with the
// dark shadow; Bevel an outer and an inner ring of opposite sense.
void DrawFrame(TCanvas* Canvas, const TRect& R, TGridFrame Frame) {
  const TColor Light = clBtnHighlight, Dark = clBtnShadow, Darker = cl3DDkShadow;
  switch (Frame) {
  case frNone:
    break;
  case frFlatUp:
    FrameRing(Canvas, R, 0, Light, Dark);
    break;
  case frFlatDown:
    FrameRing(Canvas, R, 0, Dark, Light);
    break;
  case frDeepUp:
    FrameRing(Canvas, R, 0, Light, Darker);
    FrameRing(Canvas, R, 1, Light, Dark);
    break;
  case frDeepDown:
    FrameRing(Canvas, R, 0, Darker, Light);
    FrameRing(Canvas, R, 1, Dark, Light);
    break;
  case frBevelUp:
    FrameRing(Canvas, R, 0, Light, Dark);
    FrameRing(Canvas, R, 1, Dark, Light);
    break;
  case frBevelDown:
    FrameRing(Canvas, R, 0, Dark, Light);
    FrameRing(Canvas, R, 1, Light, Dark);
    break;
  }
}
} // namespace

// --- text ---

std::string TVkProFixedCell::GetDisplayText(TPoint Coord) const {
  std::string Text = GetText();
  TQdCustomGrid* Grid = GetGrid();
  if (!Text.empty() || !Grid) return Text;
  int32_t FixedCols = Grid->GetFixedColCount(), FixedRows = Grid->GetFixedRowCount();
  TGridOptions Options = Grid->GetOptions();
  if (Coord.Y == FixedRows - 1 && Coord.X >= FixedCols) {
    if (Options.Contains(goFixedRowShowNo))
      return std::to_string(int64_t(Coord.X) - FixedCols + Grid->GetFixedRowFirstNo());
  } else if (Coord.X == FixedCols - 1 && Coord.Y >= FixedRows) {
    if (Options.Contains(goFixedColShowNo))
      return std::to_string(int64_t(Coord.Y) - FixedRows + Grid->GetFixedColFirstNo());
  }
  return Text;
}

void TVkProFixedCell::DrawHeaderCaption(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                                        bool NoWrap) {
  std::string Text = GetDisplayText(Coord);
  if (Text.empty()) return;
  Canvas->SetBkMode(TRANSPARENT);
  if (TQdCustomGrid* Grid = GetGrid(); Grid && Grid->OnDrawCellText) {
    // The handler may leave another font behind: the cell's comes back.
    TFont Font;
    Font.Assign(Canvas->GetFont());
    if (!Grid->CustomDrawCellText(Canvas, Rect, Coord, Text)) return;
    if (!Canvas->GetFont()->SameAs(Font)) Canvas->SetFont(&Font);
  }
  const TQdGridStyle* Style = GetRealStyle(uaAlignment);
  DrawCaption(Canvas, Rect, Text, Style->GetHorzAlign(), Style->GetVertAlign(),
              !NoWrap && IsWrapText(Style));
}

// --- the selection ---

TCellRange TVkProFixedCell::SelectedRange() const {
  TQdCustomGrid* Grid = GetGrid();
  return Grid ? Grid->GetSelection()->Cells() : TCellRange();
}

bool TVkProFixedCell::OverSelectedRows(const TCellRange& Selected) const {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || GetCol() != Grid->GetFixedColCount() - 1) return false;
  TCellRange Span = GetSpan();
  return Overlap(Span.Top, Span.Bottom, Selected.Top, Selected.Bottom);
}

bool TVkProFixedCell::OverSelectedCols(const TCellRange& Selected) const {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || GetRow() != Grid->GetFixedRowCount() - 1) return false;
  TCellRange Span = GetSpan();
  return Overlap(Span.Left, Span.Right, Selected.Left, Selected.Right);
}

int32_t TVkProFixedCell::SelectionMark(const TCellRange& Selected) const {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || Selected.IsEmpty()) return 0;
  if (!OverSelectedRows(Selected) && !OverSelectedCols(Selected)) return 0;
  TSelectType Type = Grid->GetSelection()->SelectTypeOf(Selected);
  // A header of the last fixed column (the corner too) inverts for whole rows, one of
  // the last fixed row for whole columns.
  bool Whole = GetCol() == Grid->GetFixedColCount() - 1 ? Type == stRow || Type == stAll
                                                        : Type == stCol || Type == stAll;
  return Whole ? 2 : 1;
}

// --- drawing ---

TRect TVkProFixedCell::HeaderRect(const TRect& Rect, TPoint Coord) const {
  TRect R = Rect;
  if (Coord.Y == 0) --R.Top;
  if (Coord.X == 0) --R.Left;
  return R;
}

void TVkProFixedCell::DrawHighlight(TCanvas* Canvas, const TRect& R, bool Gradient,
                                    int32_t EdgeLeft) {
  if (Gradient) {
    const TQdFixedCellStyle* Fixed = GetGrid()->GetFixedCellStyle();
    PaintGradient(Canvas, R, MakeSelectedColor(Canvas, HeaderHighlight, Fixed->GetGradientStart()),
                  MakeSelectedColor(Canvas, HeaderHighlight, Fixed->GetGradientStop()));
  } else {
    Canvas->GetBrush()->SetColor(MakeSelectedColor(Canvas, HeaderHighlight, 55));
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->FillRect(R);
  }
  SetLinePen(Canvas, HighlightEdge);
  Canvas->MoveTo(R.Right, R.Top);
  Canvas->LineTo(R.Right, R.Bottom);
  Canvas->LineTo(EdgeLeft, R.Bottom);
}

void TVkProFixedCell::DrawEdges(TCanvas* Canvas, const TRect& Rect, TPoint Coord, TRect& Fill) {
  Fill = Rect;
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) return;
  int32_t FixedCols = Grid->GetFixedColCount(), FixedRows = Grid->GetFixedRowCount();
  SetLinePen(Canvas, clBtnHighlight);
  if (Coord.Y >= FixedRows && Coord.X < FixedCols) {
    Canvas->MoveTo(Rect.Left - 1, Rect.Bottom - 1);
    Canvas->LineTo(Rect.Left - 1, Rect.Top);
    Canvas->LineTo(Rect.Right + 1, Rect.Top);
    ++Fill.Top;
  }
  if (Coord.Y < FixedRows) {
    Canvas->MoveTo(Rect.Left, Rect.Top);
    Canvas->LineTo(Rect.Left, Rect.Bottom);
    if (Coord.X >= FixedCols) ++Fill.Left;
  }
  SetLinePen(Canvas, TQdCoolFixedCell::FrameShadow);
  Canvas->MoveTo(Rect.Right, Rect.Top);
  Canvas->LineTo(Rect.Right, Rect.Bottom);
  Canvas->LineTo(Rect.Left - 2, Rect.Bottom);
}

// Selection and hover belong to the screen. The caller filled the background (a printed
// piece its cell's colour, a dragged header its own); margins and font follow the
// canvas's resolution.
void TVkProFixedCell::Print(TCanvas* Canvas, const TRect& Rect) {
  if (Rect.IsEmpty()) return;
  PrepareCanvas(Canvas, Coord());
  DrawHeaderCaption(Canvas, Rect, Coord());
}

void TVkProFixedCell::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) {
    DrawHeaderCaption(Canvas, Rect, Coord);
    return;
  }
  const TQdFixedCellStyle* Fixed = Grid->GetFixedCellStyle();
  bool Gradient = Fixed->GetShowGradient();
  bool LastFixedRow = Coord.Y == Grid->GetFixedRowCount() - 1;
  TRect R = HeaderRect(Rect, Coord);
  int32_t Mark = SelectionMark(SelectedRange());
  if (Mark == 0) {
    Canvas->GetBrush()->SetColor(Fixed->GetBgColor());
    DrawFrame(Canvas, R, Grid->GetFixedCellFrame());
    DrawHeaderCaption(Canvas, Rect, Coord, Gradient);
    if (LastFixedRow) DrawMenuArrow(Canvas, Rect);
    return;
  }
  DrawHighlight(Canvas, R, Gradient, R.Left - 1);
  DrawHeaderCaption(Canvas, Rect, Coord, Gradient);
  if (Coord.X == Grid->GetFixedColCount() - 1) {
    if (Mark == 2) Canvas->InvertRect({R.Left, R.Top, R.Right - 1, R.Bottom + 1});
    return;
  }
  DrawMenuArrow(Canvas, Rect);
  if (Mark == 2) Canvas->InvertRect({R.Left, R.Top, R.Right + 1, R.Bottom - 1});
}

} // namespace orvi
