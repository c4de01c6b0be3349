// The painting properties of the grid and the events through which an application takes
// part in drawing cells.
#include "grid/control/Vkgrid.h"

namespace orvi {

const TEnumInfo& GridFrameInfo() {
  // The names stand in the order of TGridFrame, from frNone at 0 to frBevelDown at 6; a new frame
  // must be added at the same place in both.
  static const TEnumInfo Info("TGridFrame", {"frNone", "frFlatUp", "frFlatDown", "frDeepUp",
                                             "frDeepDown", "frBevelUp", "frBevelDown"});
  return Info;
}

void TQdCustomGrid::SetBgColor(TColor Value) {
  // Setting the value it already has costs no repaint; the setters below keep the same rule.
  if (Value == FBgColor) return;
  FBgColor = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetShowGridLine(bool Value) {
  if (Value == FShowGridLine) return;
  FShowGridLine = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetSelectColor(TColor Value) {
  if (Value == FSelectColor) return;
  FSelectColor = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetFixedCellFrame(TGridFrame Value) {
  if (Value == FFixedCellFrame) return;
  FFixedCellFrame = Value;
  InvalidateGrid();
}

void TQdCustomGrid::SetFixedRowFirstNo(int32_t Value) {
  if (Value == FFixedRowFirstNo) return;
  FFixedRowFirstNo = Value;
  // Only the fixed rows are repainted, from row 0 on. Without any, the number is just kept until
  // there are some.
  if (GetFixedRowCount() > 0) InvalidateRow(0, GetFixedRowCount());
}

void TQdCustomGrid::SetFixedColFirstNo(int32_t Value) {
  if (Value == FFixedColFirstNo) return;
  FFixedColFirstNo = Value;
  if (GetFixedColCount() > 0) InvalidateCol(0, GetFixedColCount());
}

void TQdCustomGrid::SetTransparentBackground(bool Value) {
  // Transparency is stored only as an option, so the change is made on a copy and goes through
  // SetOptionsEx, and only when the set really differs.
  TGridOptionsEx Options = GetOptionsEx();
  if (Value)
    Options.Include(goTransparent);
  else
    Options.Exclude(goTransparent);
  if (Options != GetOptionsEx()) SetOptionsEx(Options);
}

bool TQdCustomGrid::CustomDrawCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                                   TVkCustomDrawStage Stage) {
  // Without a handler the cell draws itself. With one this starts false, so a handler that leaves
  // it alone has taken over the drawing for that stage.
  bool DefaultDraw = !OnDrawCell;
  if (OnDrawCell) OnDrawCell(this, Canvas, Rect, Coord, Stage, DefaultDraw);
  return DefaultDraw;
}

bool TQdCustomGrid::CustomDrawCellText(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                                       const std::string& Text) {
  // The opposite default to CustomDrawCell: a handler that only looks on leaves the normal text
  // drawing in place.
  bool DefaultDraw = true;
  if (OnDrawCellText) OnDrawCellText(this, Canvas, Rect, Coord, Text, DefaultDraw);
  return DefaultDraw;
}

void TQdCustomGrid::DoCellGetColor(TPoint Coord, TColor& Color) {
  // The colour comes in as the caller chose it and stays so unless the handler changes it.
  if (OnCellGetColor) OnCellGetColor(this, Coord, Color);
}

bool TQdCustomGrid::GetCellFont(int32_t Col, int32_t Row, TFont* Font) {
  // False means the font was not touched. True means only that a handler was asked, even if it
  // changed nothing.
  if (!OnCellGetFont) return false;
  OnCellGetFont(this, {Col, Row}, Font);
  return true;
}

} // namespace orvi
