// The text-editing cell kinds and the header cells.
//
// The grid's default data cell edits its text in place: typing starts an edit that
// replaces the content, F2 and a double click open the editor on the content, leaving
// the cell saves.
//
// A header cell draws over the background and lines the grid painted for it: the plain
// look (the default header) marks the headers over the selected rows and columns and
// frames the others as FixedCellFrame says; three other looks draw edges of their own.
// Empty headers number the data columns and rows. On paper every look prints its caption
// alone: selection and hover belong to the screen.
#pragma once

#include "grid/model/Cell.h"

namespace orvi {

class TVkProEditCell : public TQdCell {
  ORVI_CLASS(TVkProEditCell)
public:
  void WndProc(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;
  // Opens the grid's editor over the cell when the cell may be edited.
  void ShowEditor() override;
  // Accept stores the editor's text when the cell may be modified.
  void HideEditor(bool Accept, bool Refocus) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  // The grid's editor is open on this cell.
  bool IsEditing() const;
  // The editor may outgrow the cell (kinds with buttons override where it sits).
  virtual void CheckEditorBounds() {}
};

class TVkEditCell : public TVkProEditCell {
  ORVI_CLASS(TVkEditCell)
};

// The plain header look.
class TVkProFixedCell : public TQdCell {
  ORVI_CLASS(TVkProFixedCell)
public:
  static constexpr TColor HeaderHighlight = RGB(240, 150, 0);
  static constexpr TColor HighlightEdge = RGB(10, 36, 106);

  // The name is kept here, not in the header of row 0.
  std::string GetColName() const override { return FColName; }
  void SetColName(const std::string& Name) override { FColName = Name; }
  // The cell's text; an empty header of the last fixed row numbers the data columns
  // (with goFixedRowShowNo, from FixedRowFirstNo), one of the last fixed column the data
  // rows (with goFixedColShowNo, from FixedColFirstNo); the corner stays empty.
  std::string GetDisplayText(TPoint Coord) const;
  // The caption alone, on the background drawn for it, in the cell's font.
  void Print(TCanvas* Canvas, const TRect& Rect) override;
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  // 0: not over the selection; 1: highlighted; 2: highlighted and inverted (the whole
  // rows, or columns, it heads are selected).
  int32_t SelectionMark(const TCellRange& Selected) const override;
  // Headers of the last fixed row draw it after their caption (a data grid's filter menu).
  virtual void DrawMenuArrow(TCanvas* Canvas, const TRect& Rect) {}

protected:
  // The header over Selected's rows (a header of the last fixed column) or, failing
  // that, over its columns (of the last fixed row).
  bool OverSelectedRows(const TCellRange& Selected) const;
  bool OverSelectedCols(const TCellRange& Selected) const;
  // The selection's range now, empty without a grid.
  TCellRange SelectedRange() const;
  // Rect reaching the grid's outer edge: one pixel up in row 0, one left in column 0.
  TRect HeaderRect(const TRect& Rect, TPoint Coord) const;
  // The selected header's fill, and its edge down the right and along the bottom to
  // EdgeLeft.
  void DrawHighlight(TCanvas* Canvas, const TRect& R, bool Gradient, int32_t EdgeLeft);
  // The caption in the alignment of the cell's style, wrapped as it says unless
  // NoWrap, through the grid's OnDrawCellText.
  void DrawHeaderCaption(TCanvas* Canvas, const TRect& Rect, TPoint Coord, bool NoWrap = false);
  // The light line down the left of the fixed rows' cells and along the top of the row
  // headers, the shadow down the right and along the bottom; Fill becomes what lies
  // between them.
  void DrawEdges(TCanvas* Canvas, const TRect& Rect, TPoint Coord, TRect& Fill);

private:
  std::string FColName;
};

// Flat, light headers with an etched separator and a band under the column headers that
// turns orange under the mouse; only the row headers mark the selection.
class TVkFixedCellXP : public TVkProFixedCell {
  ORVI_CLASS(TVkFixedCellXP)
public:
  static constexpr TColor Separator = RGB(199, 197, 178);

  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  int32_t SelectionMark(const TCellRange& Selected) const override;
  void WndProc(TMessage& Message) override;
  bool GetHovered() const { return FHovered; }

private:
  bool FHovered = false;
};

// Raised headers filled with a blue gradient in bands.
class TQdCoolFixedCell : public TVkProFixedCell {
  ORVI_CLASS(TQdCoolFixedCell)
public:
  static constexpr TColor FrameShadow = RGB(114, 120, 94);
  static constexpr TColor GradientTop = RGB(208, 223, 244);
  static constexpr TColor GradientBottom = RGB(142, 170, 210);

  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  int32_t SelectionMark(const TCellRange&) const override { return 0; }
  void WndProc(TMessage& Message) override;
  bool GetHovered() const { return FHovered; }

private:
  bool FHovered = false;
};

// The raised edges of the cool look over the grid's own header background.
class TQdClassicalFixedCell : public TVkProFixedCell {
  ORVI_CLASS(TQdClassicalFixedCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  int32_t SelectionMark(const TCellRange&) const override { return 0; }
};

// Rect in Steps bands (0 counts as 1) running from From to To, top to bottom (left to
// right when Horizontal); each band reaches one pixel into the next.
void PaintBands(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect,
                int32_t Steps);

} // namespace orvi
