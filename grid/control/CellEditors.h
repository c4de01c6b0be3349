// The edit controls of in-place editing: the grid's built-in editor (one line, or
// several when the cell wraps or its text holds line breaks), a combo box and a mask
// edit that load and save a cell's text. They hand the keys that move the current cell
// to the grid and take the rest themselves.
#pragma once

#include "platform/controls/Mask.h"
#include "platform/controls/StdCtrls.h"

#include <cstdint>

namespace orvi {

class TQdCell;
class TQdCustomGrid;

class TQdCellMaskEdit : public TCustomMaskEdit {
  ORVI_CLASS(TQdCellMaskEdit)
public:
  explicit TQdCellMaskEdit(TComponent* AOwner = nullptr);

  TQdCell* GetCell() const { return FCell; }
  bool GetMultiLine() const { return FMultiLine; }
  // Re-creates the window, keeping the text and the caret.
  void SetMultiLine(bool Value);
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void Change() override;

private:
  TQdCell* FCell = nullptr;
  bool FMultiLine = false;

  TQdCustomGrid* Grid() const;
  bool HandsKeyToGrid(uint16_t Key, TShiftState Shift);
  void LoadCell(TQdCell* Cell);
  void TakeCellAlignment();
  // Multi-line: a text taller than the editor makes it grow.
  void FitTextHeight();
};

// A combo box as a cell's editor. While its list is down the keys go to the list;
// otherwise the grid gets the keys that move. Picking an item saves it at once.
class TVkComboBox : public TCustomComboBox {
  ORVI_CLASS(TVkComboBox)
public:
  explicit TVkComboBox(TComponent* AOwner = nullptr);
  // Saving a text that is no item adds it to the items.
  bool GetAutoAddNewText() const { return FAutoAddNewText; }
  void SetAutoAddNewText(bool Value) { FAutoAddNewText = Value; }
  TQdCell* GetCell() const { return FCell; }
  void Dispatch(TMessage& Message) override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Select() override;

private:
  TQdCell* FCell = nullptr;
  bool FAutoAddNewText = false;
};

// A mask edit that loads and saves its cell's text.
class TVkMaskEdit : public TCustomMaskEdit {
  ORVI_CLASS(TVkMaskEdit)
public:
  using TCustomMaskEdit::TCustomMaskEdit;
  void Dispatch(TMessage& Message) override;
};

} // namespace orvi
