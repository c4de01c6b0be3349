// The grid control: TQdCustomGrid and the published TOrviGrid.
//
// One class whose model side (cells, sizes, counts, structural edits, clearing, the
// outside model) is implemented in grid/model, one source file per concern, and whose
// control side (geometry, painting, selection, editing) in grid/control.
#pragma once

#include "grid/model/Cell.h"
#include "grid/model/CellClassManager.h"
#include "grid/model/GridStorage.h"
#include "grid/model/Qdgridstyle.h"
#include "grid/model/Unions.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

using TCellRectEvent = std::function<void(TObject* Sender, const TRect& Rect, bool& Allow)>;
using TCellRectNotify = std::function<void(TObject* Sender, const TRect& Rect)>;
using TIndexSizeEvent = std::function<void(TObject* Sender, int32_t Index, int32_t Size)>;
using TCellNotify = std::function<void(TObject* Sender, int32_t Col, int32_t Row)>;
using TCellTextChangingEvent =
    std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool& Accept)>;
using TSetCellTextEvent = std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool ByCode)>;
using TGetCellTextEvent = std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool ForDisplay)>;
using TCellAllowEvent = std::function<void(TObject* Sender, TPoint Coord, bool& Allow)>;

enum TGridOption : uint8_t {
  goRangeSelect, goRowSelect, goColSelect, goRowSizing, goColSizing, goRowMoving, goColMoving,
  goAlwaysShowEditor, goUnequalRowHeight, goCellNotMaintainData, goFixedRowShowNo,
  goFixedColShowNo, goAlwaysShowSelection, goShowTreeLine,
};
using TGridOptions = TSet<TGridOption>;
enum TGridOptionEx : uint8_t {
  goxHideHorzScrollBar, goxHideVertScrollBar, goxHorzFullSize, goxVertFullSize, goWrapText,
  goIgnoreMouseWheel, goTransparent, goxStringGrid,
};
using TGridOptionsEx = TSet<TGridOptionEx>;
const TEnumInfo& GridOptionInfo();
const TEnumInfo& GridOptionExInfo();
inline constexpr TGridOptions DefaultGridOptions = {goRangeSelect,      goRowSizing,      goColSizing,
                                                    goUnequalRowHeight, goFixedRowShowNo, goFixedColShowNo,
                                                    goAlwaysShowSelection};

// Told of every value change outside the fixed cells (a recalculation engine).
class IVkRecalcHook {
public:
  virtual void CellValueChanged(TQdCell* Cell) = 0;

protected:
  ~IVkRecalcHook() = default;
};

class TQdCustomGrid : public TCustomControl {
  ORVI_CLASS(TQdCustomGrid)
public:
  explicit TQdCustomGrid(TComponent* AOwner = nullptr);
  ~TQdCustomGrid() override;

  // --- cells (reading a cell creates it) ---
  TQdCell* GetCells(int32_t Col, int32_t Row);
  TQdCell* GetItems(TPoint P) { return GetCells(P.X, P.Y); }
  // nullptr removes the cell from its row without freeing it; a cell does nothing.
  void SetCells(int32_t Col, int32_t Row, TQdCell* Cell);
  bool SeekCell(int32_t Col, int32_t Row, TQdCell*& Cell) const { return FCells->SeekCell(Col, Row, Cell); }
  std::string GetTexts(int32_t Col, int32_t Row) { return GetCells(Col, Row)->GetText(); }
  void SetTexts(int32_t Col, int32_t Row, const std::string& Text) { GetCells(Col, Row)->SetText(Text); }
  TQdGridRow* GetRows(int32_t Row);
  TQdGridColumn* GetCols(int32_t Col);
  TQdGridColumn* FindCol(int32_t Col) const { return FColumns->GetColumn(Col); }
  bool IsEmptyRow(int32_t Row) const;
  TCells* GetCellTable() const { return FCells.get(); }
  TUnions* GetUnions() const { return FUnions.get(); }
  TCellClassManager* GetCellClassManager() const { return FCellClassManager.get(); }
  // The cell currently handling input (the editor's cell), if any.
  TQdCell* GetActiveCell() const { return FActiveCell; }
  void SetActiveCell(TQdCell* Cell) { FActiveCell = Cell; }

  // --- options ---
  TGridOptions GetOptions() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TGridOptionsEx GetOptionsEx() const { return FOptionsEx; }
  void SetOptionsEx(TGridOptionsEx Value);
  bool GetAllowEdit() const { return FAllowEdit; }
  void SetAllowEdit(bool Value) { FAllowEdit = Value; }
  // Rows are measured when a cell's text changes afterwards.
  bool GetAutoRowHeight() const { return FAutoRowHeight; }
  void SetAutoRowHeight(bool Value) { FAutoRowHeight = Value; }

  // --- merged ranges (public rectangles here are inclusive) ---
  void Merge(const TRect& R);
  void Merge(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) { Merge(TRect(Left, Top, Right, Bottom)); }
  void Split(const TRect& R);
  int32_t GetMergedCellCount() const { return FUnions->Count(); }
  TRect GetMergedCellRanges(int32_t I) const { return FUnions->GetItems(I)->GetRangeRect(); }
  // Moves P to the anchor of the range covering it; false for an anchor or a free cell.
  bool ReCaclCoord(TPoint& P) const { return FUnions->ReCalcCoord(P); }
  // Raises a plain error with Message when Condition is false.
  static void CheckError(bool Condition, const char* Message);

  // --- sizes ---
  int32_t GetColWidths(int32_t Col) const { return FColWidths->GetItems(Col); }
  int32_t GetRowHeights(int32_t Row) const { return FRowHeights->GetItems(Row); }
  void SetColWidths(int32_t Col, int32_t Width);
  void SetRowHeights(int32_t Row, int32_t Height);
  void SetMutiColWidth(int32_t Col, int32_t Count, int32_t Width);
  void SetMutiRowHeight(int32_t Row, int32_t Count, int32_t Height);
  int32_t GetDefaultColWidth() const { return FColWidths->GetDefaultSize(); }
  void SetDefaultColWidth(int32_t Value);
  int32_t GetDefaultRowHeight() const { return FRowHeights->GetDefaultSize(); }
  void SetDefaultRowHeight(int32_t Value);
  int32_t GetDefaultFixedColWidth() const { return FDefaultFixedColWidth; }
  void SetDefaultFixedColWidth(int32_t Value);
  int32_t GetDefaultFixedRowHeight() const { return FDefaultFixedRowHeight; }
  void SetDefaultFixedRowHeight(int32_t Value);
  bool GetColVisible(int32_t Col) const { return GetColWidths(Col) > 0; }
  void SetColVisible(int32_t Col, bool Visible);
  bool GetRowVisible(int32_t Row) const { return GetRowHeights(Row) > 0; }
  void SetRowVisible(int32_t Row, bool Visible);
  int32_t GetHiddenRowCount() const { return FHiddenRowCount; }
  int32_t GetHiddenColCount() const { return FHiddenColCount; }
  const TSizes& ColWidthList() const { return *FColWidths; }
  const TSizes& RowHeightList() const { return *FRowHeights; }
  TSizes& SizeList(TGridAxis Axis) const { return Axis == TGridAxis::Cols ? *FColWidths : *FRowHeights; }
  // False makes the next InnerInsertRow insert hidden rows (a collapsed tree node).
  bool InsertRowsVisible = true;

  // --- counts ---
  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t Value);
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value);
  int32_t GetFixedColCount() const { return FFixedColCount; }
  void SetFixedColCount(int32_t Value);
  int32_t GetFixedRowCount() const { return FFixedRowCount; }
  void SetFixedRowCount(int32_t Value);
  virtual int32_t GetDataRowCount() const;
  virtual void SetDataRowCount(int32_t Value);
  int32_t GetExtendDataRows() const { return FExtendDataRows; }
  virtual void SetExtendDataRows(int32_t Value);

  // --- structural edits (out-of-range edits do nothing) ---
  virtual void InsertRow(int32_t Row, int32_t Count);
  virtual void InsertCol(int32_t Col, int32_t Count);
  virtual void DeleteRow(int32_t Row, int32_t Count);
  virtual void DeleteCol(int32_t Col, int32_t Count);
  void MoveRow(int32_t From, int32_t To);
  void MoveCol(int32_t From, int32_t To);
  void ExchangeRow(int32_t A, int32_t B);
  virtual void InnerInsertRow(int32_t Row, int32_t Count);
  virtual void InnerInsertCol(int32_t Col, int32_t Count);
  virtual void InnerDeleteRow(int32_t Row, int32_t Count);
  virtual void InnerDeleteCol(int32_t Col, int32_t Count);

  // --- clearing ---
  void Clear(const TRect& Rect); // right and bottom exclusive
  void Clear();
  virtual void ClearAll();
  void Reset();

  // --- outside model ---
  IVkGridModel* GetModel() const { return FModel; }
  void SetModel(IVkGridModel* Model);

  // --- images (the pictures image cells show by index) ---
  // Appends a copy of Graphic (of its own class), or an empty entry for nullptr.
  int32_t AddImage(TGraphic* Graphic);
  int32_t GetImageCount() const { return static_cast<int32_t>(FImages.size()); }
  // nullptr for an empty entry or an index outside the list.
  TGraphic* GetImages(int32_t Index) const;
  bool ImageIndexValid(int32_t Index) const { return Index >= 0 && Index < GetImageCount(); }
  void ClearImages() { FImages.clear(); }
  // The key the native file stores with image Index; a hook for descendants.
  virtual std::string GetImageKey(int32_t Index) const { return std::string(); }

  // --- the native file ---
  // Whether the native file keeps the cell's value; a descendant may keep it out.
  virtual bool IsStoredCell(int32_t Col, int32_t Row) { return true; }
  // Saving replaces the file only once the new one is complete. Loading reads the
  // whole file first: a missing, unreadable or malformed file leaves the grid as it was.
  virtual void SaveToFile(const std::string& FileName, bool SaveFixed = true);
  virtual void SaveToStream(TStream& Stream, bool SaveFixed = true);
  virtual void LoadFromFile(const std::string& FileName);
  virtual void LoadFromStream(TStream& Stream);
  // The grid's content in a stored form (the "GridData" property): fixed cells
  // included; loading does not clear the grid first.
  virtual void SaveGridData(TStream& Stream);
  virtual void LoadGridData(TStream& Stream);
  void DefineProperties(TFiler* Filer) override;

  // --- styles ---
  TQdGridStyle* GetStyle() const { return FStyle.get(); }
  void SetStyle(TQdGridStyle* Value) { FStyle->Assign(Value); }
  TQdFixedCellStyle* GetFixedCellStyle() const { return FFixedCellStyle.get(); }
  void SetFixedCellStyle(TQdFixedCellStyle* Value) { FFixedCellStyle->Assign(Value); }

  // --- updating ---
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }

  // --- repainting (nothing without a window) ---
  void InvalidateCell(int32_t Col, int32_t Row);
  void InvalidateRow(int32_t Row);
  void InvalidateCol(int32_t Col);
  void InvalidateGrid();

  // --- hooks of later layers (geometry, selection, editing) ---
  virtual void SizeChanged(TGridAxis Axis, int32_t Index, int32_t OldSize) {}
  virtual void ModifyScrollBar() {}
  virtual void EndEdit() {}
  virtual void SelectionCorrect() {}
  virtual void DoColCountChange(int32_t NewCount) {}
  virtual void ColWidthChanged(int32_t Col, int32_t Width);
  virtual void RowHeightChanged(int32_t Row, int32_t Height);
  // A cell is being freed: drop every reference to it; raises OnCellFreeData when the
  // cell carried application data.
  virtual void CellDestroying(TQdCell* Cell);
  virtual void DoCellFreeData(int32_t Col, int32_t Row);
  virtual void DoCellValueChanged(TQdCell* Cell);
  // The last steps of text in and out: raise OnSetCellText and OnGetCellText.
  virtual void SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode);
  virtual void GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay);
  // A cell's text changed while AutoRowHeight is on: the row commands measure the row.
  virtual void NeedAjustRowHeight(int32_t Row) {}
  IVkRecalcHook* GetRecalcHook() const { return FRecalcHook; }
  void SetRecalcHook(IVkRecalcHook* Hook) { FRecalcHook = Hook; }
  // Replaces the existing cells of R (inclusive) whose class differs from the class
  // manager's choice, keeping value, style, font, data, anchorship and active state.
  void ReplaceCellClasses(const TRect& R);

  TIndexSizeEvent OnColWidthChange;
  TIndexSizeEvent OnRowHeightChange;
  TCellRectEvent OnBeforeClear;
  TCellRectNotify OnAfterClear;
  TCellNotify OnCellFreeData;
  std::function<void(TObject* Sender, TPoint Coord, TColor& Color)> OnCellGetColor;
  TCellNotify OnCellTextChanged;
  std::function<void(TObject* Sender)> OnCellValueChanged;
  TCellTextChangingEvent OnCellTextChanging;
  TSetCellTextEvent OnSetCellText;
  TGetCellTextEvent OnGetCellText;
  TCellAllowEvent OnCellCanEdit;
  TCellAllowEvent OnCellCanModify;

protected:
  void FontChanged() override;
  virtual TQdGridColumn* CreateColumn();
  virtual TClass InitRowObjectClass() const { return TQdGridRow::StaticClass(); }

private:
  friend class TVkGridRow;
  friend class TVkGridModelListener;

  std::unique_ptr<TCells> FCells;
  std::unique_ptr<TCellClassManager> FCellClassManager;
  std::unique_ptr<TUnions> FUnions;
  std::unique_ptr<TSizes> FColWidths;
  std::unique_ptr<TSizes> FRowHeights;
  std::unique_ptr<TSizes> FSavedRowHeights;
  std::unique_ptr<TSizes> FSavedColWidths;
  std::unique_ptr<TOrviGridColList> FColumns;
  std::unique_ptr<TQdGridStyle> FStyle;
  std::unique_ptr<TQdFixedCellStyle> FFixedCellStyle;
  std::vector<std::unique_ptr<TGraphic>> FImages;
  int32_t FColCount = 0;
  int32_t FRowCount = 0;
  int32_t FFixedRowCount = 0;
  int32_t FFixedColCount = 0;
  int32_t FDefaultFixedRowHeight = 19;
  int32_t FDefaultFixedColWidth = 40;
  int32_t FHiddenRowCount = 0;
  int32_t FHiddenColCount = 0;
  int32_t FDataRowCount = -1;
  int32_t FExtendDataRows = 0;
  int32_t FUpdateCount = 0;
  bool FNotifyingChange = false;
  bool FAllowEdit = true;
  bool FAutoRowHeight = false;
  TGridOptions FOptions = DefaultGridOptions;
  TGridOptionsEx FOptionsEx;
  TQdCell* FActiveCell = nullptr;
  IVkRecalcHook* FRecalcHook = nullptr;
  TClass FRowObjectClass;
  IVkGridModel* FModel = nullptr;
  TInterfaceRef<TVkGridModelListener> FModelListener;

  void CreateStorage();
  TSizes& SavedSizes(TGridAxis Axis);
  void SetFixedSizes(TGridAxis Axis);
  void GridStyleChanged();
  // Structural edits of one axis reach every per-index list of that axis.
  void ModifySizes(TGridAxis Axis, int32_t Index, int32_t Delta);
  // ERangeError, before anything changes, when inserting Count entries at Index would
  // push a stored entry past the end of its list.
  void CheckAddressableRows(int32_t Row, int32_t Count) const;
  void CheckAddressableCols(int32_t Col, int32_t Count) const;
  void ReplaceCellClass(int32_t Col, int32_t Row);
};

// The published grid component.
class TOrviGrid : public TQdCustomGrid {
  ORVI_CLASS(TOrviGrid)
public:
  using TQdCustomGrid::TQdCustomGrid;
};

} // namespace orvi
