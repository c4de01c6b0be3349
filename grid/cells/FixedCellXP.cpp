// The XP header look: flat button-face headers with an etched separator between the
// column headers and a three-line band under the last header row; under the mouse a
// column header takes the grid's colour and an orange band. Only the row headers mark
// the selection.
//
// Draw: R := Rect reaching the grid's outer edge
//       -> fixed rows: fill (grid colour when hovered) -> separator (not hovered)
//       -> a marked row header: highlight and its edge -> caption -> inversion. Done.
//       -> otherwise: the bottom band (last fixed row) -> caption.
#include "grid/cells/Vkcells.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TVkFixedCellXP, TVkProFixedCell)

namespace {
const bool XPHeaderRegistered = [] {
  RegisterClass(TVkFixedCellXP::StaticClass());
  TQdCell::RegisterBaseOrder(TVkFixedCellXP::StaticClass());
  return true;
}();

constexpr TColor NormalBand[3] = {RGB(226, 222, 205), RGB(214, 210, 194), RGB(203, 199, 184)};
constexpr TColor HoveredBand[3] = {RGB(249, 169, 0), RGB(252, 194, 71), RGB(249, 177, 25)};

void Line(TCanvas* Canvas, TColor Color, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  TPen* Pen = Canvas->GetPen();
  Pen->SetColor(Color);
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  Pen->SetMode(pmCopy);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}
} // namespace

int32_t TVkFixedCellXP::SelectionMark(const TCellRange& Selected) const {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid || Selected.IsEmpty() || !OverSelectedRows(Selected)) return 0;
  TSelectType Type = Grid->GetSelection()->SelectTypeOf(Selected);
  return Type == stRow || Type == stAll ? 2 : 1;
}

void TVkFixedCellXP::WndProc(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    FHovered = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
  TVkProFixedCell::WndProc(Message);
}

void TVkFixedCellXP::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  TQdCustomGrid* Grid = GetGrid();
  if (!Grid) {
    DrawHeaderCaption(Canvas, Rect, Coord);
    return;
  }
  int32_t FixedRows = Grid->GetFixedRowCount();
  TRect R = HeaderRect(Rect, Coord);
  // The last column draws nothing past its own right line.
  bool LastCol = GetSpan().Right >= Grid->GetColCount();
  int32_t Right = LastCol ? R.Right : R.Right + 1;
  if (Coord.Y < FixedRows && Coord.X < Grid->GetColCount()) {
    Canvas->GetBrush()->SetColor(FHovered ? Grid->GetColor() : clBtnFace);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->FillRect({R.Left - 1, R.Top, Right, R.Bottom});
    if (!FHovered && !LastCol) {
      Line(Canvas, Separator, R.Right - 2, R.Top + 3, R.Right - 2, R.Bottom - 3);
      Line(Canvas, clWhite, R.Right - 1, R.Top + 3, R.Right - 1, R.Bottom - 3);
    }
  }
  if (int32_t Mark = SelectionMark(SelectedRange())) {
    DrawHighlight(Canvas, R, false, R.Left);
    DrawHeaderCaption(Canvas, Rect, Coord);
    if (Mark == 2) Canvas->InvertRect({R.Left, R.Top, R.Right - 1, R.Bottom + 1});
    return;
  }
  if (Coord.Y == FixedRows - 1) {
    const TColor* Band = FHovered ? HoveredBand : NormalBand;
    for (int32_t I = 0; I < 3; ++I)
      Line(Canvas, Band[I], R.Left - 1, R.Bottom - 2 + I, Right, R.Bottom - 2 + I);
  }
  DrawHeaderCaption(Canvas, Rect, Coord);
}

} // namespace orvi
