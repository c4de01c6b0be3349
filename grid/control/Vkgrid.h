// The grid control: TQdCustomGrid and the published TOrviGrid.
//
// One class whose model side (cells, sizes, counts, structural edits, clearing, the
// outside model) is implemented in grid/model, one source file per concern, and whose
// control side (geometry, painting, selection, editing) in grid/control.
#pragma once

#include "grid/control/GridAxis.h"
#include "grid/control/GridEvents.h"
#include "grid/control/GridOptions.h"
#include "grid/control/GridPaintTypes.h"
#include "grid/control/Vkclipbrd.h"
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Region.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TGridShapeGeometry;
class TRowSortCache;
class TSelection;
class TVkGridShape;
class TVkEditor;
struct TGridPrintRangeInfo;

// The hint shown while a row (Rows) or a column is dragged to Pixels: the size in
// millimetres and in pixels.
std::string SizingHintText(bool Rows, int32_t Pixels, int32_t PixelsPerInch);

// The model (counts, sizes, cells, ranges, styles) lives in a TGridStore; the grid's
// names for it are one-line forwarders, and the grid answers the store as its host.
class TQdCustomGrid : public TCustomControl, public TGridHost {
  ORVI_CLASS(TQdCustomGrid)
public:
  explicit TQdCustomGrid(TComponent* AOwner = nullptr);
  ~TQdCustomGrid() override;

  // The grid's model.
  TGridStore& Store() const { return *FStore; }

  // --- cells (reading a cell creates it) ---
  TQdCell* GetCells(int32_t Col, int32_t Row) { return FStore->GetCells(Col, Row); }
  TQdCell* GetItems(TPoint P) { return GetCells(P.X, P.Y); }
  // nullptr removes the cell from its row without freeing it; a cell does nothing.
  void SetCells(int32_t Col, int32_t Row, TQdCell* Cell);
  bool SeekCell(int32_t Col, int32_t Row, TQdCell*& Cell) const {
    return FStore->SeekCell(Col, Row, Cell);
  }
  std::string GetTexts(int32_t Col, int32_t Row) { return GetCells(Col, Row)->GetText(); }
  void SetTexts(int32_t Col, int32_t Row, const std::string& Text) {
    GetCells(Col, Row)->SetText(Text);
  }
  TQdGridRow* GetRows(int32_t Row) { return FStore->GetRows(Row); }
  TQdGridColumn* GetCols(int32_t Col) { return FStore->GetCols(Col); }
  TQdGridColumn* FindCol(int32_t Col) const { return FStore->FindCol(Col); }
  bool IsEmptyRow(int32_t Row) const { return FStore->IsEmptyRow(Row); }
  TCells* GetCellTable() const { return FStore->GetCellTable(); }
  TUnions* GetUnions() const { return FStore->GetUnions(); }
  TCellClassManager* GetCellClassManager() const { return FStore->GetCellClassManager(); }
  // The cell currently handling input (the editor's cell), if any.
  TQdCell* GetActiveCell() const { return FStore->GetActiveCell(); }
  void SetActiveCell(TQdCell* Cell) { FStore->SetActiveCell(Cell); }

  // --- editing permissions ---
  bool GetAllowEdit() const { return FStore->GetAllowEdit(); }
  void SetAllowEdit(bool Value) { FStore->SetAllowEdit(Value); }
  // Rows are measured when a cell's text changes afterwards.
  bool GetAutoRowHeight() const { return FStore->GetAutoRowHeight(); }
  void SetAutoRowHeight(bool Value) { FStore->SetAutoRowHeight(Value); }

  // --- merged ranges (public rectangles here are inclusive) ---
  void Merge(const TCellRange& R) { FStore->Merge(R); }
  void Merge(const TRect& R) { FStore->Merge(R); }
  void Merge(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    Merge(TRect(Left, Top, Right, Bottom));
  }
  void Split(const TCellRange& R) { FStore->Split(R); }
  void Split(const TRect& R) { FStore->Split(R); }
  int32_t GetMergedCellCount() const { return GetUnions()->Count(); }
  TRect GetMergedCellRanges(int32_t I) const { return GetUnions()->GetItems(I)->GetRangeRect(); }
  // Moves P to the anchor of the range covering it; false for an anchor or a free cell.
  bool ReCaclCoord(TPoint& P) const { return GetUnions()->ReCalcCoord(P); }
  // Raises a plain error with Message when Condition is false.
  static void CheckError(bool Condition, const char* Message);

  // --- sizes ---
  int32_t GetColWidths(int32_t Col) const { return FStore->GetSize(gaCol, Col); }
  int32_t GetRowHeights(int32_t Row) const { return FStore->GetSize(gaRow, Row); }
  void SetColWidths(int32_t Col, int32_t Width) { FStore->SetSize(gaCol, Col, Width); }
  void SetRowHeights(int32_t Row, int32_t Height) { FStore->SetSize(gaRow, Row, Height); }
  void SetMutiColWidth(int32_t Col, int32_t Count, int32_t Width) {
    FStore->SetSizes(gaCol, Col, Count, Width);
  }
  void SetMutiRowHeight(int32_t Row, int32_t Count, int32_t Height) {
    FStore->SetSizes(gaRow, Row, Count, Height);
  }
  int32_t GetDefaultColWidth() const { return ColWidthList().GetDefaultSize(); }
  void SetDefaultColWidth(int32_t Value) { FStore->SetDefaultSize(gaCol, Value); }
  int32_t GetDefaultRowHeight() const { return RowHeightList().GetDefaultSize(); }
  void SetDefaultRowHeight(int32_t Value) { FStore->SetDefaultSize(gaRow, Value); }
  int32_t GetDefaultFixedColWidth() const { return FStore->GetDefaultFixedSize(gaCol); }
  void SetDefaultFixedColWidth(int32_t Value) { FStore->SetDefaultFixedSize(gaCol, Value); }
  int32_t GetDefaultFixedRowHeight() const { return FStore->GetDefaultFixedSize(gaRow); }
  void SetDefaultFixedRowHeight(int32_t Value) { FStore->SetDefaultFixedSize(gaRow, Value); }
  bool GetColVisible(int32_t Col) const { return GetColWidths(Col) > 0; }
  void SetColVisible(int32_t Col, bool Visible) { FStore->SetVisible(gaCol, Col, Visible); }
  bool GetRowVisible(int32_t Row) const { return GetRowHeights(Row) > 0; }
  void SetRowVisible(int32_t Row, bool Visible) { FStore->SetVisible(gaRow, Row, Visible); }
  int32_t GetHiddenRowCount() const { return FStore->GetHiddenCount(gaRow); }
  int32_t GetHiddenColCount() const { return FStore->GetHiddenCount(gaCol); }
  const TSizes& ColWidthList() const { return FStore->Sizes(gaCol); }
  const TSizes& RowHeightList() const { return FStore->Sizes(gaRow); }
  TSizes& SizeList(TGridAxis Axis) const { return FStore->Sizes(Axis); }
  // False makes the next InnerInsertRow insert hidden rows (a collapsed tree node).
  bool GetInsertRowsVisible() const { return FStore->InsertRowsVisible; }
  void SetInsertRowsVisible(bool Value) { FStore->InsertRowsVisible = Value; }

  // --- counts ---
  int32_t GetColCount() const { return FStore->Count(gaCol); }
  void SetColCount(int32_t Value) { FStore->SetCount(gaCol, Value); }
  int32_t GetRowCount() const { return FStore->Count(gaRow); }
  void SetRowCount(int32_t Value) { FStore->SetCount(gaRow, Value); }
  int32_t GetFixedColCount() const { return FStore->FixedCount(gaCol); }
  void SetFixedColCount(int32_t Value) { FStore->SetFixedCount(gaCol, Value); }
  int32_t GetFixedRowCount() const { return FStore->FixedCount(gaRow); }
  void SetFixedRowCount(int32_t Value) { FStore->SetFixedCount(gaRow, Value); }
  virtual int32_t GetDataRowCount() const { return FStore->GetDataRowCount(); }
  virtual void SetDataRowCount(int32_t Value) { FStore->SetDataRowCount(Value); }
  int32_t GetExtendDataRows() const { return FStore->GetExtendDataRows(); }
  virtual void SetExtendDataRows(int32_t Value) { FStore->SetExtendDataRows(Value); }

  // --- structural edits (out-of-range edits do nothing) ---
  virtual void InsertRow(int32_t Row, int32_t Count);
  void InsertCol(int32_t Col, int32_t Count) override;
  void DeleteRow(int32_t Row, int32_t Count) override;
  void DeleteCol(int32_t Col, int32_t Count) override;
  void MoveRow(int32_t From, int32_t To) override { FStore->MoveLine(gaRow, From, To); }
  virtual void MoveCol(int32_t From, int32_t To) { FStore->MoveLine(gaCol, From, To); }
  void ExchangeRow(int32_t A, int32_t B) override { FStore->ExchangeRows(A, B); }
  void InnerInsertRow(int32_t Row, int32_t Count) override {
    FStore->InsertLines(gaRow, Row, Count);
  }
  void InnerInsertCol(int32_t Col, int32_t Count) override {
    FStore->InsertLines(gaCol, Col, Count);
  }
  void InnerDeleteRow(int32_t Row, int32_t Count) override {
    FStore->DeleteLines(gaRow, Row, Count);
  }
  void InnerDeleteCol(int32_t Col, int32_t Count) override {
    FStore->DeleteLines(gaCol, Col, Count);
  }

  // --- clearing ---
  // Rect is half-open, as the clear events pass it on.
  void Clear(const TRect& Rect);
  void Clear();
  void ClearAll() override;
  void Reset();

  // --- outside model ---
  IVkGridModel* GetModel() const { return FStore->GetModel(); }
  void SetModel(IVkGridModel* Model) { FStore->SetModel(Model); }

  // --- images (the pictures image cells show by index; grid/control/GridImages.cpp) ---
  // Appends a copy of Graphic (of its own class), or an empty entry for nullptr.
  int32_t AddImage(TGraphic* Graphic) { return FStore->AddImage(Graphic); }
  // The picture in a file (its extension chooses the kind); a file that cannot be read
  // raises the picture loader's error and adds nothing.
  int32_t LoadImage(const std::string& FileName);
  // Entry Index becomes a copy of Graphic (empty for nullptr) or the picture in a file;
  // an index outside the list raises before anything changes.
  void ReplaceImage(int32_t Index, TGraphic* Graphic);
  void ReplaceImage(int32_t Index, const std::string& FileName);
  int32_t GetImageCount() const { return FStore->GetImageCount(); }
  // nullptr for an empty entry or an index outside the list.
  TGraphic* GetImages(int32_t Index) const { return FStore->GetImages(Index); }
  bool ImageIndexValid(int32_t Index) const { return Index >= 0 && Index < GetImageCount(); }
  void ClearImages() { FStore->ClearImages(); }

  // --- objects applications attach to the grid (not owned; the grid never reads them) ---
  void AddHelpmate(TObject* Object);
  void RemoveHelpmate(TObject* Object);
  int32_t GetHelpmateCount() const { return static_cast<int32_t>(FHelpmates.size()); }
  TObject* GetHelpMates(int32_t Index) const { return FHelpmates.at(static_cast<size_t>(Index)); }

  // --- sorting rows (grid/control/GridSorting.cpp) ---
  // Rows Row1 ... Row2 (either order, clamped to the data rows) by columns Col1 ... Col2:
  // stable, empty rows last in either direction, each row moved whole. Refused before
  // anything changes when a merged range touches the data columns of those rows.
  virtual void SortRow(int32_t Col1, int32_t Col2, int32_t Row1, int32_t Row2, bool Ascending);
  void SortRow(int32_t Col1, int32_t Col2, bool Ascending);
  void SortRow(int32_t Col, bool Ascending) { SortRow(Col, Col, Ascending); }
  // Negative when Row1 sorts before Row2 ascending: the first column that differs
  // decides, through OnSortRowCompare when assigned, else the cells' comparison (a
  // missing cell before an existing one).
  virtual int SortRowCompare(int32_t Row1, int32_t Row2, int32_t Col1, int32_t Col2);
  TSortRowCompareEvent OnSortRowCompare;

  // --- fitted row heights (grid/control/GridRowHeights.cpp) ---
  // Stored with the component; nothing in the grid acts on it.
  bool GetAutoColWidth() const { return FAutoColWidth; }
  void SetAutoColWidth(bool Value) { FAutoColWidth = Value; }
  // The height the row's texts need in their columns, never below DefaultRowHeight.
  int32_t CalcRowHeight(int32_t Row);
  // A hidden row keeps the height for when it shows again.
  void AdjustRowHeightAuto(int32_t Row);
  // Every data row that holds cells.
  void AdjustRowHeightAuto();
  // The key the native file stores with image Index; a hook for descendants.
  std::string GetImageKey(int32_t Index) const override { return std::string(); }

  // --- the native file ---
  // Whether the native file keeps the cell's value; a descendant may keep it out.
  bool IsStoredCell(int32_t Col, int32_t Row) override { return true; }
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

  // --- workbooks (xls; defined in grid/workbook: link OrviGridWorkbook to call them) ---
  // The file is read and the sheet found before the grid changes: a missing or malformed
  // file, or no such sheet (names compared without case), raises and leaves the grid as
  // it was. Then the grid is cleared and takes the sheet below its fixed rows and columns.
  void LoadFromExcel(const std::string& FileName, int32_t SheetIndex);
  void LoadFromExcel(const std::string& FileName, const std::string& SheetName);
  // The client range as one sheet ("Sheet" when SheetName is empty); the file is
  // replaced only once the new one is complete.
  void SaveToExcel(const std::string& FileName, const std::string& SheetName);

  // --- tab-separated text files (grid/control/GridTextFiles.cpp) ---
  // The file is read and parsed whole before the grid changes: a missing or unreadable
  // file (the stream's error) or one larger than the grid can hold (ERangeError) leaves
  // it as it was. FixedRows (FixedCols) 0: the data follows one header row (column) of
  // the grid's own, whose texts stay; otherwise the file's first rows (columns) become
  // that many header rows (columns).
  void LoadFromTextFile(const std::string& FileName, int32_t FixedRows, int32_t FixedCols);
  // The cells' texts as shown, or as edited with tsEditText (numbers and dates then load
  // back as values rather than as their formatted text); a field holding a space, a tab,
  // a line break or a quote is quoted as a copy quotes it.
  void SaveToTextFile(const std::string& FileName, bool WithFixedRows, bool WithFixedCols,
                      TVkTextSource Source = tsDisplayText);

  // --- styles ---
  TQdGridStyle* GetStyle() const { return FStore->GetStyle(); }
  void SetStyle(TQdGridStyle* Value) { GetStyle()->Assign(Value); }
  TQdFixedCellStyle* GetFixedCellStyle() const { return FStore->GetFixedCellStyle(); }
  void SetFixedCellStyle(TQdFixedCellStyle* Value) { GetFixedCellStyle()->Assign(Value); }

  // === painting (grid/control/GridPainting.cpp, CellPainting.cpp) ===
  // Color (the control's) fills the cell area; BgColor the area beyond the last cells.
  TColor GetBgColor() const { return FBgColor; }
  void SetBgColor(TColor Value);
  bool GetShowGridLine() const { return FShowGridLine; }
  void SetShowGridLine(bool Value);
  TColor GetSelectColor() const { return FSelectColor; }
  void SetSelectColor(TColor Value);
  TGridFrame GetFixedCellFrame() const { return FFixedCellFrame; }
  void SetFixedCellFrame(TGridFrame Value);
  // The numbers empty headers show for the first data column (in the last fixed row) and
  // the first data row (in the last fixed column), counting up from there.
  int32_t GetFixedRowFirstNo() const { return FFixedRowFirstNo; }
  void SetFixedRowFirstNo(int32_t Value);
  int32_t GetFixedColFirstNo() const { return FFixedColFirstNo; }
  void SetFixedColFirstNo(int32_t Value);
  // The parent shows through the empty area and the cells without a colour of their own.
  bool GetTransparentBackground() const { return GetOptionsEx().Contains(goTransparent); }
  void SetTransparentBackground(bool Value);
  // Fires OnDrawCell; true when the cell should draw itself.
  virtual bool CustomDrawCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                              TVkCustomDrawStage Stage);
  // Fires OnDrawCellText; true when the text should be drawn the usual way.
  bool CustomDrawCellText(TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                          const std::string& Text) override;
  void DoCellGetColor(TPoint Coord, TColor& Color) override;
  // Lets OnCellGetFont change the font a cell draws with; true when the event is assigned.
  bool GetCellFont(int32_t Col, int32_t Row, TFont* Font) override;
  // === shapes (grid/control/GridShapesView.cpp) ===
  // The floating shapes over the cells, drawn last, in the order added; the grid owns
  // them (ClearAll frees them).
  void AddShape(TVkGridShape* Shape);
  int32_t ShapeCount() const;
  TVkGridShape* GetShapes(int32_t Index) const;
  // The view's column and row edges, as shapes read them on screen.
  const TGridShapeGeometry& ScreenShapeGeometry() const;
  virtual void PaintShapes(TCanvas* Canvas);
  // The background beyond the cells (the parent's picture when transparent).
  virtual void EraseBkgnd(TCanvas* Canvas);
  // One paint pass: the update region (or what Canvas shows, when it is not the window's)
  // in few rectangles, each painted by DoPaint.
  void WMPaint(TCanvas* Canvas);
  void DoPaint(TCanvas* Canvas, const TQdPaintStruct& Paint);
  // One cell onto a printing canvas, as a page piece draws it: Rect runs from the cell's
  // leading edges to its trailing ones at the canvas's resolution; its colour unless it
  // is the grid's, an outline LineWidth pixels wide (none for 0), its borders scaled to
  // the canvas, and its contents unless its style says gcoNotPrint.
  void PrintCell(TCanvas* Canvas, const TRect& Rect, TPoint Coord, int32_t LineWidth);
  // One piece of a printed page, the answer to GM_PRINTRANGE (grid/control/GridPrinting.cpp):
  // every cell of the piece between the page's column and row edges, a merged range once
  // and cut to the piece. Needs no window; a missing record or an empty piece draws nothing.
  void GMPrintRange(const TGridPrintRangeInfo* Info);
  // A size in screen pixels as pixels of the piece being printed (Size x the print
  // resolution / the screen's, rounded); Size itself when not printing. Cells that fix
  // sizes in screen pixels pass them through it (TQdCell::ScreenToPaper).
  int32_t ScreenToPaper(int32_t Size) const override;
  // The rectangle the pass in progress repaints.
  const TRect& GetPaintRect() const { return FPaintRect; }
  // The selection as it shows: current cell, ranges, tint and frame.
  TSelection* GetSelection() const { return FSelection.get(); }

  TDrawCellEvent OnDrawCell;
  TDrawCellTextEvent OnDrawCellText;
  TCellGetFontEvent OnCellGetFont;
  // === end of painting ===

  // === selection and range commands (grid/control/GridSelection*.cpp) ===
  // Ranges here are inclusive unless said otherwise.
  // Assigning takes over how another selection shows (alpha blend and transparent colour).
  void SetSelection(TSelection* Value);
  // Current cell := the range's top-left cell, end point := its bottom-right cell.
  void SelectRangle(const TRect& Range);
  void SelectRangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    SelectRangle(TRect(Left, Top, Right, Bottom));
  }
  // The cell that takes the keyboard moved (nullptr: none).
  // The grid is told (GM_ACTIVECELLCHANGED) and passes the exit and enter
  // notifications to the old and the new cell.
  virtual void ChangeActiveCell(TQdCell* Cell);
  // The selected range changed: OnSelectionChange with the inclusive range.
  virtual void DoSelectionChange();
  // OnCurrentChanging; false when the application refuses the move.
  virtual bool CurrentChanging(TPoint Cell);
  virtual void CurrentChanged(TPoint Cell);
  // The keyboard's target for the current cell; OnMoveCurrent may change it.
  virtual void DoMoveCurrent(TPoint& Cell, TGridDir Direction);
  TGridDir GetCurrentMoveDir() const { return FCurrentMoveDir; }
  void SetCurrentMoveDir(TGridDir Value) { FCurrentMoveDir = Value; }
  // Whether the in-place editor is open: mouse gestures do not start meanwhile.
  virtual bool EditorOpen() const { return FEditing; }
  // The fill handle was dragged from Sour to Dest: OnDragFill (AutoFill starts true);
  // the cells are filled only when it stays true.
  virtual bool DoDragFill(const TRect& Sour, const TRect& Dest);
  // The downward fill: each column continues a number series of its two source cells,
  // else repeats its source cells. Flag is passed on and has no further effect.
  void IncrementDragFill(const TRect& Sour, const TRect& Dest, bool Flag);
  // One column: false when the two source cells are no series ("Item1", "Item2").
  bool IncrementDragFillCol(int32_t Col, int32_t SourTop, int32_t SourBottom, int32_t DestBottom,
                            bool CopyStyle);
  // One column: the source cells repeated down (whole cells when Assign, else texts).
  void NormalDragFillCol(int32_t Col, int32_t SourTop, int32_t SourBottom, int32_t DestBottom,
                         bool Assign);
  // The values of Sour pasted at Dest's top-left corner, through a sheet of the grid's
  // own (the clipboard stays as it was), with the copy (or cut) and paste events. The
  // source is read completely first, so overlapping ranges work. A move empties the
  // source cells that may be edited. Nothing is pasted while AllowEdit is off.
  void CopyCells(const TRect& Sour, const TRect& Dest);
  void MoveCells(const TRect& Sour, const TRect& Dest);
  // The fill to the right: Sour pasted block by block from its right edge to Dest's,
  // the last block cut at Dest's right; the selection stays.
  void FillRight(const TRect& Sour, const TRect& Dest);
  // The frame that follows a dragged selection or fill: bars 3 pixels thick around the
  // cell range, inverted over the data area and drawn last in every paint pass.
  void SetDragFrame(const TCellRange& Range, bool Shown);
  bool GetDragFrameShown() const { return FDragFrameShown; }
  TRegion DragFrameRegion() const;
  // A press here belongs to the selection alone: its frame or fill handle.
  bool IsOnSelectionFrame(int32_t X, int32_t Y) const;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  // Starts dragging the current column by its header (gsColMoving until the drag ends);
  // a drop on another column's header moves it there (grid/control/GridColumnDrag.cpp).
  void BeginColumnDrag();

  TCellAllowEvent OnCurrentChanging;
  TCellNotify OnCurrentChanged;
  TCellRectNotify OnSelectionChange;
  TDragFillEvent OnDragFill;
  TMoveCurrentEvent OnMoveCurrent;

private:
  TGridDir FCurrentMoveDir = gdDown;
  bool FDragFrameShown = false;
  TRect FDragFrameView;
  bool SetSelectionCursor();
  void PaintDragFrame(TCanvas* Canvas);
  void InvalidateDragFrame();

public:
  // === end of selection and range commands ===

  // === clipboard (grid/control/GridClipboard.cpp) ===
  // Ranges are inclusive. While a cell is being edited the three commands go to the
  // edit control. Pasting writes edit texts (numbers and dates are parsed) and stops at
  // the grid's counts: what lies beyond them is dropped.
  virtual void CopyToClipboard(const TRect& Range);
  virtual void CutToClipboard(const TRect& Range);
  virtual void PasteFromClipboard(const TRect& Range);
  virtual void DoPasteFromClipboard(const TRect& Range);
  // The workbook form of Range on the clipboard under "BIFF8", made by the hook a
  // workbook bridge installs; without one the copy is text only.
  void CopyExcelToClipboard(const TRect& Range);
  static std::function<std::string(TQdCustomGrid& Grid, const TRect& Range)> ExcelClipboardImage;
  // The bridge's formatted paste at Range: true when the clipboard held a workbook image
  // (or a table) it pasted; false leaves the paste to the clipboard's text.
  static std::function<bool(TQdCustomGrid& Grid, const TRect& Range)> ExcelClipboardPaste;
  // Sheet from Range's top-left, as far as the sheet reaches (while drag-filling: cut or
  // padded to Range first); then the written range is selected (not while drag-filling).
  void Paste(TVkSheet& Sheet, const TRect& Range);
  // The same paste; once the texts are written (not by OnCustomPaste), Decorate gives the
  // written range the looks the texts do not carry.
  void Paste(TVkSheet& Sheet, const TRect& Range,
             const std::function<void(const TRect& Dest)>& Decorate);
  bool BeforePaste(const TRect& Range);
  void AfterPaste(const TRect& Range);
  bool GetDragFilling() const { return FDragFilling; }

  TVkGridQueryEvent OnCopy;
  TVkGridQueryEvent OnCut;
  TVkGridQueryEvent OnPaste;
  TVkGridQueryEvent OnBeforePaste;
  TCellRectNotify OnAfterPaste;
  TVkCustomPasteEvent OnCustomPaste;

private:
  bool FDragFilling = false;
  // The query events: Allow starts true.
  bool QueryRange(const TVkGridQueryEvent& Event, const TRect& Range);
  // The copy (or cut) into Sheet; false when OnCopy (OnCut) refused.
  bool CopyToSheet(const TRect& Range, TVkSheet& Sheet, bool Cut);
  // OnPaste, then Paste unless refused or AllowEdit is off.
  void PasteSheet(TVkSheet& Sheet, const TRect& Range);

public:
  // === end of clipboard ===

  // --- updating: scroll bars and repainting wait for the outermost EndUpdate ---
  void BeginUpdate() override { ++FUpdateCount; }
  void EndUpdate() override { EndUpdate(true); }
  void EndUpdate(bool Redraw);
  bool IsUpdating() const override { return FUpdateCount > 0; }
  bool GetUpdating() const { return IsUpdating(); }

  // --- repainting (nothing without a window) ---
  // A cell's own repaint request: skipped while updating.
  void InvalidateCellUnlessUpdating(int32_t Col, int32_t Row) override;
  // From one pixel before the first index to the trailing edge of the last, across the
  // client area; Count -1 reaches the client edge. Skipped while updating.
  void InvalidateRow(int32_t Row, int32_t Count = 1) override;
  void InvalidateCol(int32_t Col, int32_t Count = 1) override;
  void InvalidateGrid() override;

  // --- hooks of later layers (selection, editing) ---
  // Repaints a size change: the area beyond the index moves with a blit.
  void SizeChanged(TGridAxis Axis, int32_t Index, int32_t OldSize) override;
  // Both scroll bars, positions included (a hidden row above the top row moves the
  // vertical position).
  void ModifyScrollBar() override {
    ModifyScrollBar(gaCol, true, static_cast<uint32_t>(GetLeftCol()));
    ModifyScrollBar(gaRow, true, VertScrollPosition());
  }
  void EndEdit() override {}
  // Rows or columns went: the selection comes back inside the grid.
  void SelectionCorrect() override;
  void DoColCountChange(int32_t NewCount) override {}
  void ColWidthChanged(int32_t Col, int32_t Width) override;
  void RowHeightChanged(int32_t Row, int32_t Height) override;
  // A cell is being freed: drop every reference to it; raises OnCellFreeData when the
  // cell carried application data.
  void CellDestroying(TQdCell* Cell) override;
  virtual void DoCellFreeData(int32_t Col, int32_t Row);
  void DoCellValueChanged(TQdCell* Cell) override;
  // The last steps of text in and out: raise OnSetCellText and OnGetCellText.
  void SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) override;
  void GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) override;
  // A cell's text changed while AutoRowHeight is on: the row is measured now, or once
  // at the outermost EndUpdate.
  void NeedAjustRowHeight(int32_t Row) override;
  IVkRecalcHook* GetRecalcHook() const { return FRecalcHook; }
  void SetRecalcHook(IVkRecalcHook* Hook) { FRecalcHook = Hook; }
  // Replaces the existing cells of R whose class differs from the class manager's
  // choice, keeping value, style, font, data, anchorship and active state.
  void ReplaceCellClasses(const TCellRange& R) { FStore->ReplaceCellClasses(R); }

  // === view geometry, scrolling, mouse sizing (grid/control/Grid*.cpp) ===
  // Pixels are relative to the client area. The TRect cell ranges taken here are the
  // callers' forms: half-open for CalcView, CalcBounds, CropBounds and InvalidateBounds,
  // inclusive for RangeView, GetClientRange and InvalidateRange.

  // --- options ---
  TGridOptions GetOptions() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TGridOptionsEx GetOptionsEx() const { return FOptionsEx; }
  void SetOptionsEx(TGridOptionsEx Value);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  // Kept for the designer's property dialog and stored with the grid.
  TGridPageOrientation GetPageOrientation() const { return FPageOrientation; }
  void SetPageOrientation(TGridPageOrientation Value) { FPageOrientation = Value; }

  // --- bands: fixed (headers), frozen (up to the view lock), scrolling ---
  TGridAxisView AxisView(TGridAxis Axis) const;
  // The same without the client area's extent: enough for positions.
  TGridAxisView AxisLayout(TGridAxis Axis) const;
  int32_t GetViewLockCol() const { return std::max(FViewLock.X, GetFixedColCount()); }
  int32_t GetViewLockRow() const { return FViewLock.Y; }
  void SetViewLockCol(int32_t Value) { SetViewLockCoord({Value, GetViewLockRow()}); }
  void SetViewLockRow(int32_t Value) { SetViewLockCoord({GetViewLockCol(), Value}); }
  TPoint GetViewLockCoord() const { return {GetViewLockCol(), GetViewLockRow()}; }
  // Setting a lock scrolls that axis back to its start.
  void SetViewLockCoord(TPoint P);
  bool HasViewColLock() const { return GetViewLockCol() > GetFixedColCount(); }
  bool HasViewRowLock() const { return GetViewLockRow() > GetFixedRowCount(); }
  // Where the scrolling area begins, and where the fixed bands end.
  TPoint ViewLockPoint() const { return {CalcViewLockX(), CalcViewLockY()}; }
  int32_t CalcViewLockX() const { return AxisLayout(gaCol).LockPos(); }
  int32_t CalcViewLockY() const { return AxisLayout(gaRow).LockPos(); }
  int32_t CalcViewFixedX() const { return AxisLayout(gaCol).FixedPos(); }
  int32_t CalcViewFixedY() const { return AxisLayout(gaRow).FixedPos(); }
  int32_t ClientViewLeft() const { return CalcViewFixedX(); }
  int32_t ClientViewTop() const { return CalcViewFixedY(); }
  // Height of a band at the bottom of the client area that rows never occupy.
  virtual int32_t GetFooterHeight() const { return 0; }

  // --- pixel geometry ---
  int32_t CalcLeft(int32_t Col) const { return AxisLayout(gaCol).Leading(Col); }
  int32_t CalcTop(int32_t Row) const { return AxisLayout(gaRow).Leading(Row); }
  void CalcView(const TCellRange& Range, TRect& View) const;
  void CalcView(const TRect& Range, TRect& View) const {
    CalcView(TCellRange::FromHalfOpen(Range), View);
  }
  // Merged: the range first grows to whole merged ranges.
  void CalcView(TCellRange Range, TRect& View, bool Merged) const;
  void CalcView(const TRect& Range, TRect& View, bool Merged) const {
    CalcView(TCellRange::FromHalfOpen(Range), View, Merged);
  }
  // Laid out from OriginCell placed at OriginPixel.
  void CalcView(const TCellRange& Range, TRect& View, TPoint OriginCell, TPoint OriginPixel) const;
  void CalcView(const TRect& Range, TRect& View, TPoint OriginCell, TPoint OriginPixel) const {
    CalcView(TCellRange::FromHalfOpen(Range), View, OriginCell, OriginPixel);
  }
  void RangeView(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, TRect& View) const {
    CalcView(TCellRange::FromInclusive(Left, Top, Right, Bottom), View);
  }
  // The cell range covering Pixels, laid out from OriginCell at OriginPixel; Pixels
  // grows to whole cells.
  void CalcBounds(TRect& Pixels, TPoint OriginCell, TCellRange& Range, TPoint OriginPixel) const;
  void CalcBounds(TRect& Pixels, TPoint OriginCell, TRect& Range, TPoint OriginPixel) const;
  // The area of the data cells on screen.
  TRect GetGridClientRect() const;
  TPoint BottomRightCoord(bool ExcludePartialCol, bool ExcludePartialRow) const;
  int32_t GetVisibleRowCount() const;
  TRect GetClientRange() const {
    return {GetFixedColCount(), GetFixedRowCount(), GetColCount() - 1, GetRowCount() - 1};
  }
  bool CoordInClientRegion(TPoint C) const {
    return C.X >= GetFixedColCount() && C.X < GetColCount() && C.Y >= GetFixedRowCount() &&
           C.Y < GetRowCount();
  }
  // Range cut to the grid's cells, edge by edge.
  void CropBounds(TCellRange& Range) const;
  void CropBounds(TRect& Range) const;
  int64_t SummRowHeight(int32_t FromRow, int32_t ToRow) const {
    return SizeList(gaRow).SummTo(FromRow, ToRow);
  }
  int64_t CalcGridWidth() const { return SizeList(gaCol).SummTo(0, GetColCount()); }

  // --- hit testing ---
  TGridRegion CoordHitTest(TPoint C) const;
  // Points beyond the last column or row give indexes beyond the counts.
  TPoint PtToCoord(TPoint P) const;
  // PtToCoord moved to the anchor of a merged range; Origin becomes that cell's corner.
  TPoint MouseCoord(TPoint P, TPoint& Origin) const;
  // The cell under a point (created when needed); nullptr outside the grid's cells.
  TQdCell* CellAtPt(int32_t X, int32_t Y);
  void CalcSizingState(int32_t X, int32_t Y, TGridState& State, int32_t& Index, int32_t& SizingPos,
                       int32_t& SizingOfs) const;

  // --- scrolling ---
  TPoint GetTopLeftCoord() const { return FTopLeft; }
  void SetTopLeftCoord(TPoint P);
  int32_t GetLeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int32_t Value) { SetTopLeftCoord({Value, FTopLeft.Y}); }
  int32_t GetTopRow() const { return FTopLeft.Y; }
  void SetTopRow(int32_t Value) { SetTopLeftCoord({FTopLeft.X, Value}); }
  void ScrollInView(TPoint Cell, bool ExcludePartialCol, bool ExcludePartialRow);
  void Scroll(TGridAxis Axis, int32_t Delta);
  // Recomputes one scroll bar; the vertical one counts visible rows only.
  virtual void ModifyScrollBar(TGridAxis Axis, bool SetPos, uint32_t Pos);
  // The horizontal bar as set; false without a window.
  bool GetHScrollInfo(TScrollInfo& Info) const;
  // The vertical bar's position for the current top row.
  uint32_t VertScrollPosition() const;
  virtual void Scrolled(int32_t Position, bool Horizontal);

  // --- repaint requests in cell or pixel terms ---
  void InvalidateView(const TRect& Pixels);
  // Grown to whole merged ranges.
  void InvalidateBounds(const TCellRange& Range);
  void InvalidateBounds(const TRect& Range) { InvalidateBounds(TCellRange::FromHalfOpen(Range)); }
  void InvalidateRange(const TRect& Range) { InvalidateBounds(TCellRange::FromInclusive(Range)); }
  void InvlidateCell(int32_t Col, int32_t Row) { InvalidateBounds(TCellRange::OfCell({Col, Row})); }

  // --- mouse ---
  TGridState GetGridState() const { return FGridState; }
  int32_t GetSizingIndex() const { return FSizingIndex; }
  // The cell under the mouse, as last tracked.
  TQdCell* GetHoverCell() const { return FHoverCell; }

  std::function<void(TObject* Sender, int32_t Position, bool IsHScroll)> OnScroll;
  // === end of view geometry ===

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

  // === input and in-place editing (grid/control/GridInput.cpp, GridEditing.cpp) ===
  // --- keyboard ---
  // Closes the editor (saving) first; a refused save keeps the current cell.
  void MoveSelection(TGridDir Direction, bool Extend);
  int32_t GetCurCol() const;
  void SetCurCol(int32_t Value);
  int32_t GetCurRow() const;
  void SetCurRow(int32_t Value);
  // True when the grid keeps a key message that the active cell would otherwise get.
  bool WantCellKey(TQdCell* Cell, TMessage& Message) override;
  static bool IsCellKeyMsg(const TMessage& Message);
  static bool IsGridKeyMsg(const TMessage& Message);

  // --- the active cell: the cell that has the keyboard among the cells ---
  // Sends the old active cell its exit notification and the new one its enter
  // notification.
  void ActivateCell(TQdCell* Cell);
  // The cell that receives the mouse while the grid holds the capture for it.
  TQdCell* GetCaptureCell() const override { return FCaptureCell; }
  void SetCaptureCell(TQdCell* Cell) { FCaptureCell = Cell; }
  // Sends the active cell the cancel notification (see TQdCell::CancelMode).
  void SendCancelMode(TQdCell* Cause, bool Discard = false);

  // --- editing ---
  bool GetEditing() const { return FEditing; }
  void SetEditing(bool Value);
  TVkEditor* GetEditorHost() const { return FEditorHost.get(); }
  // OnGetCellEditor's choice for a position; nullptr for the default editor.
  virtual TWinControl* GetCellEditor(int32_t Col, int32_t Row);
  TWinControl* GetDefaultEditor() const { return FDefaultEditor; }
  // nullptr restores the built-in editor.
  void SetDefaultEditor(TWinControl* Control);
  // The open editor's text; empty (and ignored) when not editing.
  std::string GetEditorText() const;
  void SetEditorText(const std::string& Text);
  virtual bool CanEditAcceptKey(char32_t& Key);
  // Fires OnCompleteEdit, which may change the text or refuse it.
  virtual bool DoCompleteEdit(TQdCell* Cell, std::string& Text);
  virtual void DoShowEditor();
  virtual void DoHideEditor();
  virtual void DoEditorLoadCell(TQdCell* Cell, TWinControl* Control);
  virtual void DoEditorSaveCell(TQdCell* Cell, TWinControl* Control);
  virtual void EditKeyDown(uint16_t& Key, TShiftState Shift);
  virtual void EditKeyPress(char32_t& Key);
  virtual void EditKeyUp(uint16_t& Key, TShiftState Shift);
  // Takes the focus when the grid can have it (its form shown and enabled, not loading).
  void SmartFocus();
  const std::string& GetImeName() const { return FImeName; }
  void SetImeName(const std::string& Value);
  // Milliseconds the pointer rests before a hint shows.
  int32_t GetHintPause() const { return FHintPause; }
  void SetHintPause(int32_t Value) { FHintPause = Value; }
  // Escape: selection gestures end and the active cell drops its edit.
  void CancelMode();

  TCanEditAcceptKeyEvent OnCanEditAcceptKey;
  TGetCellEditorEvent OnGetCellEditor;
  TEditorCellEvent OnEditorLoadCell;
  TEditorCellEvent OnEditorSaveCell;
  TCompleteEditEvent OnCompleteEdit;
  TNotifyEvent OnShowEditor;
  TNotifyEvent OnHideEditor;
  TKeyEvent OnEditKeyDown;
  TKeyPressEvent OnEditKeyPress;
  TKeyEvent OnEditKeyUp;
  TCellNotify OnCellMouseEnter;
  TCellNotify OnCellMouseLeave;
  TCellNotify OnCellButtonClick;
  // Asked before a cell's hint shows; setting CanShow takes the hint as the handler left it.
  TCellShowHintEvent OnShowHint;
  // Stored with the component; nothing in the grid fires it.
  TFormatTextEvent OnFormatText;
  // === end of input and editing ===

protected:
  void FontChanged() override;

  // === window and input of the view (grid/control/Grid*.cpp) ===
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  void Resize() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void DoEnter() override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, int32_t X, int32_t Y) override;
  void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int32_t X, int32_t Y) override;
  // The pointer entered or left a cell: the cell is told (OnCellMouseEnter, -Leave).
  virtual void CellMouseEnter(TQdCell* Cell);
  virtual void CellMouseLeave(TQdCell* Cell);
  // The fixed or total count of an axis changed from Old: the view follows.
  void FixedCountChanged(TGridAxis Axis, int32_t Old) override;
  void CountChanged(TGridAxis Axis, int32_t Old) override;
  // === end of window and input ===
  TQdGridColumn* CreateColumn() override;
  // The store's questions that the grid answers from its options, font and events.
  bool IsLoadingGrid() const override { return IsLoading(); }
  TFont* GridFont() const override { return GetFont(); }
  bool WrapsAllText() const override;
  bool CellsKeepData() const override;
  bool KeepsTypedText() const override;
  void CellHovered(TPoint Coord, bool Entered) override;
  void CellButtonClicked(TQdCell* Cell) override;
  TWinControl* CellEditorAt(int32_t Col, int32_t Row) override;
  TRect CellRangeView(const TCellRange& Range) const override;
  void CaptureMouseFor(TQdCell* Cell, bool Capture) override;
  void CellCanEdit(TPoint Coord, bool& Allow) override;
  void CellCanModify(TPoint Coord, bool& Allow) override;
  void CellTextChanging(TPoint Coord, std::string& Text, bool& Accept) override;
  virtual TClass InitRowObjectClass() const { return TQdGridRow::StaticClass(); }

private:
  std::unique_ptr<TGridStore> FStore;
  int32_t FUpdateCount = 0;
  // Rows waiting for their height until the outermost EndUpdate (slot 1: pending).
  std::unique_ptr<TIntegerSList> FAutoHeightRows;
  bool FAutoColWidth = false;
  std::vector<TObject*> FHelpmates;
  // While a sort orders its rows: the sort columns' cells, read once.
  const TRowSortCache* FSortCache = nullptr;
  void AdjustPendingRowHeights();
  bool FNotifyingChange = false;
  IVkRecalcHook* FRecalcHook = nullptr;
  // painting (grid/control/GridPainting.cpp)
  TColor FBgColor = clWindow;
  TColor FSelectColor = clHighlight;
  TGridFrame FFixedCellFrame = frFlatUp;
  int32_t FFixedRowFirstNo = 1;
  int32_t FFixedColFirstNo = 1;
  bool FShowGridLine = true;
  TRect FPaintRect;
  // The resolutions of the piece being printed; 0 when not printing.
  int32_t FPrintPixelsPerInch = 0;
  int32_t FScreenPixelsPerInch = 0;
  std::unique_ptr<TSelection> FSelection;
  mutable std::unique_ptr<TGridShapeGeometry> FScreenShapeGeometry;
  // The shapes over one printed piece, at the piece's column and row edges.
  void PrintShapes(const TGridPrintRangeInfo& Info);
  std::vector<TRect> PaintRects(TCanvas* Canvas);
  void PaintDataRegions(TCanvas* Canvas, const TQdPaintStruct& Paint);
  bool PaintDataRegion(TCanvas* Canvas, const TRect& Region, TPoint OriginCell, TPoint OriginPixel);
  void PaintHeaderBand(TCanvas* Canvas, const TRect& Band, TGridAxis Axis, TPoint Lock);
  void PaintHeaderRegion(TCanvas* Canvas, const TRect& Region, TPoint OriginCell,
                         TPoint OriginPixel);
  void PaintParentBackground(TCanvas* Canvas);

  // === view state (grid/control/Grid*.cpp) ===
  TGridOptions FOptions = DefaultGridOptions;
  TGridOptionsEx FOptionsEx = DefaultGridOptionsEx;
  TBorderStyle FBorderStyle = bsSingle;
  bool FCtl3D = true;
  TGridPageOrientation FPageOrientation = gpoPortrait;
  TPoint FTopLeft{1, 1};
  TPoint FViewLock{1, 1};
  TGridState FGridState = gsNormal;
  int32_t FSizingIndex = -1;
  int32_t FSizingPos = 0;
  int32_t FSizingOfs = 0;
  int32_t FSizingOriginalSize = 0;
  TPoint FLastMousePos;
  TQdCell* FHoverCell = nullptr;
  int32_t FScrollBarDepth = 0;

  void ScrollViewContents(TGridAxis Axis, int32_t OldFirst);
  int32_t LargestTopRow() const;
  int32_t SkipHiddenRows(int32_t Row, int32_t OldRow) const;
  void ScrollMessage(TGridAxis Axis, TMessage& Message);
  void ApplyFullSize(TGridAxis Axis);
  void TrackHover(TPoint ScreenPos);
  bool SetSizingCursor();
  void BeginSizing(TPoint P);
  void MoveSizing(TPoint P);
  void EndSizing();
  // Whole rows or columns selected: their first index and count (the selection's).
  bool WholeLinesSelected(TGridAxis Axis, int32_t& First, int32_t& Count) const;
  // === end of view state ===

  // === input and editing state (grid/control/GridInput.cpp, GridEditing.cpp) ===
  friend class TVkEditor;
  bool FEditing = false;
  TQdCell* FCaptureCell = nullptr;
  std::string FImeName;
  int32_t FHintPause = 100;
  // The focus is on the grid or on its editor.
  bool FFocusWithin = false;
  std::unique_ptr<TWinControl> FBuiltInEditor;
  TWinControl* FDefaultEditor = nullptr;
  std::unique_ptr<TVkEditor> FEditorHost;
  // Shared by every grid: the button-up that follows a click a cell did not accept.
  static bool FSwallowButtonUp;
  void CreateEditors();
  void DestroyEditors();
  // The open editor follows its cell after scrolling and sizing.
  void RelocateEditor();
  // Returns true when the cells (or the grid for them) took the message entirely.
  bool RouteKeyToCell(TMessage& Message);
  bool RouteMouseToCells(TMessage& Message);
  bool InputMessage(TMessage& Message);
  // Fills in the hint for the point in Info; false when there is none (grid/control/GridHints.cpp).
  bool CellHint(THintInfo& Info);
  // Page Up / Page Down: the view and the current row (or the end row) by a page.
  void MovePage(int32_t Direction, bool Extend);
  TQdCell* ExistingCellAt(TPoint P) const;
  // The focus moved from the grid or its editor to NewFocus (nullptr: unknown).
  void FocusLeaving(TObject* NewFocus);
  bool OwnsControl(const TObject* Control) const;
  // === end of input and editing state ===

  void GridStyleChanged();
};

// The published grid component.
class TOrviGrid : public TQdCustomGrid {
  ORVI_CLASS(TOrviGrid)
public:
  using TQdCustomGrid::TQdCustomGrid;
};

} // namespace orvi
