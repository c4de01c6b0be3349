// The data cell kinds chosen by type or type name (column types of data-bound grids):
// text boxes, check boxes, radio items, combo boxes with their drop-down list, button
// cells, number spinners and pictures from the grid's image list.
//
// Items of the list kinds are the cell's own; a cell without items shows its data-grid
// column's (TQdDataCell::DataGridLink, which answers none until a data grid installs it).
#pragma once

#include "grid/cells/CellButtons.h"
#include "grid/model/Cell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvi {

class TCellClassManager;
class TPopupListBox;
class TStrings;

enum TQdCellType : uint8_t {
  cellDefault,
  cellTextBox,
  cellCheckBox,
  cellRadioBox,
  cellComboBox,
  cellNumberSpin,
  cellChart,
  cellEllipsisBtn,
  cellImageBox
};
inline constexpr int32_t CellTypeCount = 9;

// The class of each type; nullptr for cellChart until the chart layer registers its cell.
TClass StdCellClasses(TQdCellType Type);

class TQdCellTypeManager {
public:
  // "" gives cellDefault; names compare ignoring case; an unknown name raises
  // "无法识别的单元格类型: %s".
  static TQdCellType CellTypeByName(const std::string& Name);
  // cellDefault gives "".
  static std::string CellTypeName(TQdCellType Type);
  // The class cells of Type are made of; a type without a registered class raises.
  static TClass CellClass(TQdCellType Type);
  // A later layer supplies the class of a type the cell kinds cannot (the chart cell).
  static void RegisterCellClass(TQdCellType Type, TClass Class);

  // The kind of one cell, a column's data cells or a row's data cells; an unknown name
  // or a type without a class raises before anything changes.
  static void SetCellType(TCellClassManager& Manager, int32_t Col, int32_t Row, TQdCellType Type);
  static void SetCellType(TCellClassManager& Manager, int32_t Col, int32_t Row,
                          const std::string& Name);
  static void SetColType(TCellClassManager& Manager, int32_t Col, TQdCellType Type);
  static void SetColType(TCellClassManager& Manager, int32_t Col, const std::string& Name);
  static void SetRowType(TCellClassManager& Manager, int32_t Row, TQdCellType Type);
  static void SetRowType(TCellClassManager& Manager, int32_t Row, const std::string& Name);
};

// A growable array of item texts: capacity + capacity / 4 above 64, + 16 above 8, else + 4.
// An index outside 0 .. Count - 1 raises the list-index error.
class TQdCellItems {
public:
  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  const std::string& Get(int32_t Index) const;
  void Put(int32_t Index, const std::string& S);
  void Add(const std::string& S) { Insert(FCount, S); }
  // Index may equal Count.
  void Insert(int32_t Index, const std::string& S);
  void Clear();
  void AssignTo(TStrings& Items) const;

private:
  std::unique_ptr<std::string[]> FItems;
  int32_t FCount = 0;
  int32_t FCapacity = 0;
  void CheckIndex(int32_t Index, int32_t Limit) const;
  void Grow();
};

class TQdDataCell : public TQdCell {
  ORVI_CLASS(TQdDataCell)
public:
  // What a data grid tells its cells: the items of a column, and its chance to change
  // the items a list drops down. Unset until the data grid layer installs it.
  struct TDataGridLink {
    std::function<const TStrings*(TQdCustomGrid* Grid, int32_t Col)> ColumnItems;
    std::function<void(TQdCustomGrid* Grid, int32_t Col, int32_t Row, TStrings& Items)>
        GetCellItems;
  };
  static TDataGridLink DataGridLink;

  bool HasColumnItems() const;
  // nullptr when the grid is no data grid or the column has no items.
  const TStrings* GetColumnItems() const;
};

// List kinds: the cell's own items, else the column's.
class TQdBaseItemsCell : public TQdDataCell {
  ORVI_CLASS(TQdBaseItemsCell)
public:
  int32_t GetItemCount() const override { return FItems.Count(); }
  std::string GetItems(int32_t Index) const override { return FItems.Get(Index); }
  void SetItems(int32_t Index, const std::string& S) override;
  void AddItem(const std::string& S) override;
  void InsertItem(int32_t Index, const std::string& S) override;
  void ClearItems() override;
  // What the cell shows: its own items, or the column's when it has none.
  int32_t ShownItemCount() const;
  std::string ShownItem(int32_t Index) const;

private:
  TQdCellItems FItems;
};

// Items stacked top to bottom, each with a round button; the value is the selected
// item's index.
class TQdRadioBoxCell : public TQdBaseItemsCell {
  ORVI_CLASS(TQdRadioBoxCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  bool HintsCutText() const override { return false; }
  // Empty 0, a number itself, a string its number or -1 when it is none.
  double GetAsFloat() const override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyPress(char32_t& Key) override;
  // The item a click at Y picks in a cell Top .. Top + Height: -1 when there are no
  // items or the rows are less than a pixel high; the last item below the last row.
  static int32_t ItemAt(int32_t Y, int32_t Top, int32_t Height, int32_t Count);
};

// A box whose state is the value 1 or 0, with an optional caption after it.
class TQdCheckBoxCell : public TQdDataCell {
  ORVI_CLASS(TQdCheckBoxCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  bool HintsCutText() const override { return false; }
  // The caption is the one item: adding or inserting replaces it.
  int32_t GetItemCount() const override { return FCaption.empty() ? 0 : 1; }
  std::string GetItems(int32_t Index) const override;
  void SetItems(int32_t Index, const std::string& S) override;
  void AddItem(const std::string& S) override { SetCaption(S); }
  void InsertItem(int32_t Index, const std::string& S) override { SetCaption(S); }
  void ClearItems() override { SetCaption(std::string()); }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyPress(char32_t& Key) override;
  // The box in a cell drawn in Rect; empty when the cell is too small for it.
  TRect BoxRect(const TRect& Rect) const;

private:
  std::string FCaption;
  void Toggle();
};

// The picture of the grid's image list at the index the cell's text gives.
class TQdImageCell : public TQdDataCell {
  ORVI_CLASS(TQdImageCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  // -1 when the text is no whole number within the image list.
  int32_t ImageIndex() const;
};

// Text edited in place.
class TQdBaseEditCell : public TQdDataCell {
  ORVI_CLASS(TQdBaseEditCell)
public:
  void WndProc(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;
  void ShowEditor() override;
  void HideEditor(bool Accept, bool Refocus) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool IsEditing() const;
  virtual void CheckEditorBounds() {}
};

class TQdTextBoxCell : public TQdBaseEditCell {
  ORVI_CLASS(TQdTextBoxCell)
};

// An edit cell with a button at its right end, drawn as a combo box's arrow.
class TQdBaseComboCell : public TQdBaseEditCell {
  ORVI_CLASS(TQdBaseComboCell)
public:
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  // The editor leaves the button free.
  void CalcEditorRect(TRect& Rect) override;
  // The button in a cell drawn in Rect.
  TRect ButtonRect(const TRect& Rect) const;
  virtual void DrawButton(TCanvas* Canvas, const TRect& Rect);
  virtual bool ButtonPressed() const { return false; }
};

// The button is tracked while the left button holds it down.
class TQdBaseBtnCell : public TQdBaseComboCell {
  ORVI_CLASS(TQdBaseBtnCell)
public:
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void CancelMode(TQdCell* Cause, bool Discard) override;
  bool ButtonPressed() const override { return FButton.Pressed; }
  bool GetTracking() const { return FButton.Tracking; }

protected:
  TCellButtonTracker FButton;
  // A left press at (X, Y) took the button; the release ended it, OverButton when the
  // button was still held down under the pointer.
  virtual void ButtonDown(int32_t X, int32_t Y) {}
  virtual void ButtonReleased(bool OverButton) {}
  // The button on screen.
  TRect ViewButtonRect() const;
};

// The button is halved: the upper half spins up, the lower half down; so do Page Up and
// Page Down, also while the editor is open.
class TQdBaseSpinCell : public TQdBaseBtnCell {
  ORVI_CLASS(TQdBaseSpinCell)
public:
  void DrawButton(TCanvas* Canvas, const TRect& Rect) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool GetDownPressed() const { return FDownPressed; }
  // The base spins the integer value by one, stopping at the 32-bit limits.
  virtual void SpinNumber(bool Up);

protected:
  bool FDownPressed = false;
  void ButtonDown(int32_t X, int32_t Y) override;
  void ButtonReleased(bool OverButton) override;

private:
  // The open editor's text goes into the cell first and shows the spun value after.
  void Spin(bool Up);
};

class TQdNumberSpinCell : public TQdBaseSpinCell {
  ORVI_CLASS(TQdNumberSpinCell)
public:
  bool CanEdit() override { return FEditable && TQdBaseSpinCell::CanEdit(); }
  // The value ± Increment, kept within the limits and rounded to 8 decimals.
  void SpinNumber(bool Up) override;
  bool GetEditable() const { return FEditable; }
  void SetEditable(bool Value) { FEditable = Value; }
  float GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(float Value) { FMaxValue = Value; }
  float GetMinValue() const { return FMinValue; }
  void SetMinValue(float Value) { FMinValue = Value; }
  float GetIncrement() const { return FIncrement; }
  void SetIncrement(float Value) { FIncrement = Value; }
  // V to 8 decimals, halves to even; as it is where that would lose whole digits.
  static double RoundSpun(double V);

private:
  bool FEditable = true;
  float FMaxValue = 3.4e38f;
  float FMinValue = -3.4e38f;
  float FIncrement = 1.0f;
};

// A combo box: the button and the first Enter after entering drop a list of the items.
class TQdComboBoxCell : public TQdBaseBtnCell {
  ORVI_CLASS(TQdComboBoxCell)
public:
  TQdComboBoxCell();
  ~TQdComboBoxCell() override;
  int32_t GetItemCount() const override { return FItems.Count(); }
  std::string GetItems(int32_t Index) const override { return FItems.Get(Index); }
  void SetItems(int32_t Index, const std::string& S) override { FItems.Put(Index, S); }
  void AddItem(const std::string& S) override { FItems.Add(S); }
  void InsertItem(int32_t Index, const std::string& S) override { FItems.Insert(Index, S); }
  void ClearItems() override { FItems.Clear(); }
  // Closes the list, then empties the value (the items stay).
  void Clear() override;
  bool CanEdit() override { return FEditable && TQdBaseBtnCell::CanEdit(); }
  bool GetEditable() const { return FEditable; }
  void SetEditable(bool Value) { FEditable = Value; }
  void DoEnter() override;
  void DoExit() override;
  // The first Enter after entering is the cell's.
  bool WantSpecialKey(uint16_t Key) const override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoButtonClick() override;
  // The list dropped down, or nullptr while it is closed.
  TPopupListBox* GetPopup() const { return FPopup; }
  void DropDown();
  void CloseUp();
  static constexpr int32_t DropDownRows = 8;

protected:
  void ButtonDown(int32_t X, int32_t Y) override;

private:
  bool FEntered = false;
  bool FEditable = true;
  TPopupListBox* FPopup = nullptr;
  TQdCellItems FItems;
  void Accept(int32_t Index);
  void FillList(TStrings& Items) const;
};

// A button with an ellipsis: releasing it pressed raises the grid's OnCellButtonClick.
class TQdEllipsisBtnCell : public TQdBaseBtnCell {
  ORVI_CLASS(TQdEllipsisBtnCell)
public:
  void DrawButton(TCanvas* Canvas, const TRect& Rect) override;

protected:
  void ButtonReleased(bool OverButton) override;
};

} // namespace orvi
