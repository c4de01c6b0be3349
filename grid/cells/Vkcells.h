// The grid's own cell kinds: the text-editing kinds, the header cells, and the data
// kinds that look like controls (check boxes, combo and button cells) or show pictures.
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

#include "grid/cells/CellButtons.h"
#include "grid/model/Cell.h"

#include <memory>
#include <string>
#include <string_view>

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

// --- the data kinds: check boxes, combo and button cells, pictures ---

namespace orvi {

class TCanvas;
class TGraphic;
class TStream;

// "True" or "False".
std::string VkBooleanStr(bool B);
// True when S, trimmed, is "True" in any letter case.
bool VkStrToBoolean(const std::string& S);

// A cell whose value reads as a Boolean and is kept as the text "True" or "False".
class TVkBooleanCell : public TQdCell {
  ORVI_CLASS(TVkBooleanCell)
public:
  // The text "True" in any letter case, or a number other than 0.
  bool GetBooleanValue() const;
  void SetBooleanValue(bool Value) { SetText(VkBooleanStr(Value)); }
  bool GetAsBoolean() const override { return GetBooleanValue(); }
  // The word, as a value: the text setters come here for a typed "True" or "False".
  void SetAsBoolean(bool Value) override;
};

// A check box centred in the cell. A press of the left button on the current cell or
// Space toggles it when the cell may be edited.
class TVkProCheckBoxCell : public TVkBooleanCell {
  ORVI_CLASS(TVkProCheckBoxCell)
public:
  // The box is marked when the value differs from this.
  bool GetShowMarkWhenFalse() const { return FShowMarkWhenFalse; }
  void SetShowMarkWhenFalse(bool Value);
  // Where the box sits in a cell drawn at Rect; empty when the cell is too small for it.
  TRect BoxRect(const TRect& Rect) const;
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  bool HintsCutText() const override { return false; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  bool FShowMarkWhenFalse = false;
  void Toggle();
};

class TVkCheckBoxCell : public TVkProCheckBoxCell {
  ORVI_CLASS(TVkCheckBoxCell)
};

// An edit cell with a button at its right end, drawn as a combo box's arrow button.
class TVkCustomComboCell : public TVkProEditCell {
  ORVI_CLASS(TVkCustomComboCell)
public:
  // The button of a cell drawn at Rect: the rectangle one pixel in, the system's thumb
  // width and height, at the top right.
  TRect ButtonRect(const TRect& Rect) const;
  // The button on screen, in the grid's client area.
  TRect ViewButtonRect() const;
  bool OverButton(int32_t X, int32_t Y) const { return ViewButtonRect().Contains(TPoint{X, Y}); }
  // The caption left of the button, then the button.
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  // Paper shows the value alone: a button means nothing there.
  void Print(TCanvas* Canvas, const TRect& Rect) override;
  bool DrawsWhenEmpty() const override { return true; }
  virtual void DrawButton(TCanvas* Canvas, const TRect& Rect);

protected:
  // The cell becomes current (as a click would make it) before its button acts; false
  // when the grid refused the move.
  bool MakeCurrent();
};

// A combo cell whose editor holds the list (a TVkComboBox given through the grid's
// OnGetCellEditor): the button and Alt+Up or Alt+Down open the editor with its list down.
class TVkComboCell : public TVkCustomComboCell {
  ORVI_CLASS(TVkComboCell)
public:
  void WndProc(TMessage& Message) override;

private:
  void DropDown();
};

// A cell with a push button: a press on it captures the mouse, and the button shows
// pressed while the pointer stays over it.
class TVkCustomBtnCell : public TVkCustomComboCell {
  ORVI_CLASS(TVkCustomBtnCell)
public:
  void WndProc(TMessage& Message) override;
  void CancelMode(TQdCell* Cause, bool Discard) override;
  // The editor leaves the button uncovered.
  void CalcEditorRect(TRect& Rect) override;
  bool GetPressed() const { return FButton.Pressed; }
  bool GetTracking() const { return FButton.Tracking; }

protected:
  TCellButtonTracker FButton;
  virtual void ButtonPressed() {}
  // The release ended the press over the button.
  virtual void ButtonReleased(bool Pressed) {}
};

// Acts when the button is released over it.
class TVkEllipsisBtnCell : public TVkCustomBtnCell {
  ORVI_CLASS(TVkEllipsisBtnCell)
public:
  void DrawButton(TCanvas* Canvas, const TRect& Rect) override;

protected:
  void ButtonReleased(bool Pressed) override;
};

// Acts at the press.
class TVkDropDownBtnCell : public TVkCustomBtnCell {
  ORVI_CLASS(TVkDropDownBtnCell)
public:
  void DrawButton(TCanvas* Canvas, const TRect& Rect) override;

protected:
  void ButtonPressed() override;
};

// A picture of its own, kept in the cell's value as its file data (one character a
// byte, so that the value stays text for every text path). The display text is "图片"
// while there is a picture; plain-text exchange carries that, the grid's own transfers
// (drags, fills, the native file, stored forms) carry the data.
class TVkImageCell : public TQdCell {
  ORVI_CLASS(TVkImageCell)
public:
  TVkImageCell();
  ~TVkImageCell() override;
  // "bmp", "jpg" or "jpeg", "wmf" or "emf", "ico" or "icon", in any letter case.
  const std::string& GetImageType() const { return FImageType; }
  // A different type lets go of the picture.
  void SetImageType(const std::string& Value);
  // nullptr when there is none.
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // The picture from its file data; EInvalidGraphic when the data is not a picture of
  // the cell's type, and the cell keeps what it had.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  // The picture stretched over the cell.
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool HintsCutText() const override { return false; }
  std::string GetPlainEditText() const override { return GetText(); }
  void ValueChanged() override;

  // The bytes a value text stands for; false when it holds a character above U+00FF.
  static bool TextToBytes(std::string_view Text, std::string& Bytes);
  static std::string BytesToText(std::string_view Bytes);

protected:
  // An empty picture of the cell's type; EInvalidGraphic "不支持图片格式:" + the type for
  // any other.
  virtual std::unique_ptr<TGraphic> CreateGraphic();
  std::string InnerGetText(bool ForDisplay) const override;
  // Data that decodes replaces the picture; other data leaves the cell as it was.
  void InnerSetText(const std::string& S) override;

private:
  std::string FImageType = "bmp";
  std::unique_ptr<TGraphic> FGraphic;
  // LoadFromStream's picture, decoded once to check the data, for InnerSetText to take
  // while it stores those same bytes.
  std::unique_ptr<TGraphic> FChecked;
  std::string FCheckedBytes;
  bool FStoring = false;
  // The picture the bytes make; nullptr when they make none (a type that names no
  // format still raises).
  std::unique_ptr<TGraphic> Decode(std::string_view Bytes);
  void StoreBytes(std::string_view Bytes, std::unique_ptr<TGraphic> Graphic);
};

} // namespace orvi
