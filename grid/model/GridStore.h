// TGridStore: the grid's model in one place.
//
// Counts, sizes (with the sizes of hidden rows and columns), cells and their rows, the
// row and column objects, the cell class manager, the merged ranges, the images, the
// grid styles and the outside data model. Every structural edit is written once for an
// axis (TGridAxis) and reaches every per-index container of that axis; what the view
// must do after it goes to the host (GridHost.h), in the order the control relies on.
//
// Call flow of a structural edit:
//   the control's entry point (InsertRow, a virtual descendants may take over)
//   -> the store's InsertLines: check room, shift cells, sizes, ranges, classes, columns
//   -> the host: scroll bars, repaint.
// Invariants: Count(Axis) >= FixedCount(Axis) is not enforced (the counts are set
// independently, as the control's properties are); every size list holds Count entries;
// HiddenCount counts the size-0 entries; merged ranges lie inside the counts after any
// shrinking edit.
#pragma once

#include "grid/model/CellClassManager.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridStorage.h"
#include "grid/model/Qdgridstyle.h"
#include "grid/model/Unions.h"
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TGridShapes;
class TQdCustomGrid;

class TGridStore {
public:
  // Host answers for the view; OwnerGrid is what cells, rows and ranges report as their
  // grid (nullptr for a store that no control shows).
  TGridStore(TGridHost& Host, TQdCustomGrid* OwnerGrid);
  // A store of its own, without a view: 5 x 5 with one header row and column.
  TGridStore();
  ~TGridStore();
  TGridStore(const TGridStore&) = delete;
  TGridStore& operator=(const TGridStore&) = delete;

  TGridHost& Host() const { return *FHost; }
  TQdCustomGrid* OwnerGrid() const { return FOwnerGrid; }

  // --- cells (reading a cell creates it) ---
  TQdCell* GetCells(int32_t Col, int32_t Row);
  bool SeekCell(int32_t Col, int32_t Row, TQdCell*& Cell) const {
    return FCells->SeekCell(Col, Row, Cell);
  }
  // ERangeError unless (Col, Row) lies inside the counts: a value stored outside them
  // would be neither shown nor saved.
  void CheckWritable(int32_t Col, int32_t Row) const;
  TQdGridRow* GetRows(int32_t Row);
  // The row object of Row when it exists; nothing is created (readers of a whole sheet,
  // such as the paginator, ask for page breaks this way).
  TQdGridRow* FindRow(int32_t Row) const {
    TVkGridRow* List = FCells->GetRow(Row);
    return List ? List->FindRowObject() : nullptr;
  }
  TQdGridColumn* GetCols(int32_t Col);
  TQdGridColumn* FindCol(int32_t Col) const { return FColumns->GetColumn(Col); }
  bool IsEmptyRow(int32_t Row) const;
  TCells* GetCellTable() const { return FCells.get(); }
  TUnions* GetUnions() const { return FUnions.get(); }
  // The floating shapes; the list exists from the first shape added on.
  TGridShapes* GetShapes() const { return FShapes.get(); }
  TGridShapes& Shapes();
  TCellClassManager* GetCellClassManager() const { return FCellClassManager.get(); }
  TQdCell* GetActiveCell() const { return FActiveCell; }
  void SetActiveCell(TQdCell* Cell) { FActiveCell = Cell; }
  // The class of new row objects.
  TClass GetRowObjectClass() const { return FRowObjectClass; }
  void SetRowObjectClass(TClass Class) { FRowObjectClass = Class; }

  bool GetAllowEdit() const { return FAllowEdit; }
  void SetAllowEdit(bool Value) { FAllowEdit = Value; }
  bool GetAutoRowHeight() const { return FAutoRowHeight; }
  void SetAutoRowHeight(bool Value) { FAutoRowHeight = Value; }

  // --- merged ranges (rectangles inclusive) ---
  void Merge(const TCellRange& R);
  void Merge(const TRect& R) { Merge(TCellRange::FromInclusive(R)); }
  void Split(const TCellRange& R);
  void Split(const TRect& R) { Split(TCellRange::FromInclusive(R)); }

  // --- sizes ---
  // Sizes are 0 (hidden) up to what the native file holds: 15 bits of twips for a row
  // height, 16 for a column width, in pixels at the screen's resolution. Others raise
  // ERangeError before anything changes (a default below 1 is ignored).
  static constexpr int32_t MaxSizeTwips(TGridAxis Axis) {
    return Axis == TGridAxis::Cols ? 0xFFFF : 0x7FFF;
  }
  static int32_t MaxSize(TGridAxis Axis);
  TSizes& Sizes(TGridAxis Axis) const {
    return Axis == TGridAxis::Cols ? *FColWidths : *FRowHeights;
  }
  int32_t GetSize(TGridAxis Axis, int32_t Index) const { return Sizes(Axis).GetItems(Index); }
  void SetSize(TGridAxis Axis, int32_t Index, int32_t Size);
  void SetSizes(TGridAxis Axis, int32_t From, int32_t Count, int32_t Size);
  void SetDefaultSize(TGridAxis Axis, int32_t Value);
  int32_t GetDefaultFixedSize(TGridAxis Axis) const { return FDefaultFixedSize[Slot(Axis)]; }
  void SetDefaultFixedSize(TGridAxis Axis, int32_t Value);
  void SetVisible(TGridAxis Axis, int32_t Index, bool Visible);
  // The size a hidden row or column shows with again (checked as SetSize checks).
  int32_t GetSavedSize(TGridAxis Axis, int32_t Index) const;
  void SetSavedSize(TGridAxis Axis, int32_t Index, int32_t Size);
  int32_t GetHiddenCount(TGridAxis Axis) const { return FHiddenCount[Slot(Axis)]; }

  // --- counts ---
  // Counts beyond the size lists' reach (1,048,576 rows, 65,536 columns) raise
  // ERangeError before anything changes, whether set or reached by inserting.
  int32_t Count(TGridAxis Axis) const { return FCount[Slot(Axis)]; }
  int32_t MaxCount(TGridAxis Axis) const;
  void SetCount(TGridAxis Axis, int32_t Value);
  int32_t FixedCount(TGridAxis Axis) const { return FFixedCount[Slot(Axis)]; }
  void SetFixedCount(TGridAxis Axis, int32_t Value);
  // What a header row gets on becoming one: the fixed height and the button-face row style.
  void MakeHeaderRows(int32_t From, int32_t To);
  int32_t GetDataRowCount() const;
  void SetDataRowCount(int32_t Value);
  int32_t GetExtendDataRows() const { return FExtendDataRows; }
  void SetExtendDataRows(int32_t Value);
  // False makes the next row insertion insert hidden rows (a collapsed tree node).
  bool InsertRowsVisible = true;

  // --- structural edits (out-of-range edits do nothing) ---
  // Rows insert up to the count, columns before an existing column.
  void InsertLines(TGridAxis Axis, int32_t At, int32_t Count);
  void DeleteLines(TGridAxis Axis, int32_t At, int32_t Count);
  void MoveLine(TGridAxis Axis, int32_t From, int32_t To);
  void ExchangeRows(int32_t A, int32_t B);

  // --- clearing ---
  // The existing cells of R are cleared as the editor would.
  void ClearCells(const TCellRange& R);
  void ClearCells(const TRect& HalfOpen) { ClearCells(TCellRange::FromHalfOpen(HalfOpen)); }
  // Row objects (and their styles and options) go; the data row count resets.
  void ClearRowObjects();
  // Cells, ranges, cell classes and images go; counts and sizes stay.
  void Reset();
  // Reset, and every size back to its default.
  void ClearAll();

  // --- cell life ---
  // Drops the store's references to a cell being freed.
  void CellDestroying(TQdCell* Cell);
  // Replaces the existing cells of R whose class differs from the class manager's
  // choice, keeping value, style, font, data, anchorship and active state.
  void ReplaceCellClasses(const TCellRange& R);
  // The grid's font changed: cells that follow it take it.
  void ParentFontChanged();

  // --- outside model ---
  IVkGridModel* GetModel() const { return FModel; }
  void SetModel(IVkGridModel* Model);

  // --- images ---
  int32_t AddImage(TGraphic* Graphic);
  int32_t GetImageCount() const { return static_cast<int32_t>(FImages.size()); }
  TGraphic* GetImages(int32_t Index) const;
  // Entry Index (inside the list) becomes a copy of Graphic, or empty for nullptr.
  void ReplaceImage(int32_t Index, TGraphic* Graphic);
  void ClearImages();

  // --- styles ---
  TQdGridStyle* GetStyle() const { return FStyle.get(); }
  TQdFixedCellStyle* GetFixedCellStyle() const { return FFixedCellStyle.get(); }

private:
  static constexpr int Slot(TGridAxis Axis) { return Axis == TGridAxis::Cols ? 0 : 1; }
  std::unique_ptr<TGridHost> FOwnHost;
  TGridHost* FHost;
  TQdCustomGrid* FOwnerGrid;
  std::unique_ptr<TCells> FCells;
  std::unique_ptr<TCellClassManager> FCellClassManager;
  std::unique_ptr<TUnions> FUnions;
  std::unique_ptr<TGridShapes> FShapes;
  std::unique_ptr<TSizes> FColWidths;
  std::unique_ptr<TSizes> FRowHeights;
  std::unique_ptr<TSizes> FSavedSizes[2];
  std::unique_ptr<TOrviGridColList> FColumns;
  std::unique_ptr<TQdGridStyle> FStyle;
  std::unique_ptr<TQdFixedCellStyle> FFixedCellStyle;
  std::vector<std::unique_ptr<TGraphic>> FImages;
  int32_t FCount[2] = {5, 5};
  int32_t FFixedCount[2] = {1, 1};
  int32_t FDefaultFixedSize[2] = {40, 19};
  int32_t FHiddenCount[2] = {0, 0};
  int32_t FDataRowCount = -1;
  int32_t FExtendDataRows = 0;
  bool FAllowEdit = true;
  bool FAutoRowHeight = false;
  TQdCell* FActiveCell = nullptr;
  TClass FRowObjectClass;
  IVkGridModel* FModel = nullptr;
  TInterfaceRef<TVkGridModelListener> FModelListener;

  void CreateTables();
  void InitSizes();
  TSizes& SavedSizes(TGridAxis Axis);
  void SetFixedSizes(TGridAxis Axis);
  static void CheckSize(TGridAxis Axis, int32_t Size);
  // Insertions and deletions reach every per-index list of the axis.
  void ModifySizes(TGridAxis Axis, int32_t Index, int32_t Delta);
  // ERangeError, before anything changes, when inserting Count entries at Index would
  // push a stored entry past the end of its list.
  void CheckAddressable(TGridAxis Axis, int32_t At, int32_t Count) const;
  void CheckCount(TGridAxis Axis, int64_t Value) const;
  // The row count a data row count and extension give (checked), or the current one.
  int32_t DataRowTotal(int32_t DataRows, int32_t Extend) const;
  int32_t CountHidden(TGridAxis Axis) const;
  void ReplaceCellClass(int32_t Col, int32_t Row);
};

} // namespace orvi
