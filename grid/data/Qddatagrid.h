// The data grid: a grid laid out as a table of records. The last fixed row holds the
// column titles, each column has a cell kind and optional combo items, a title can pop
// up a sort menu from the arrow at its right end, and an optional footer grid docked
// below the data shows summary rows that follow the columns and the horizontal scroll.
// Chart cells placed in the grid are told when a data cell changes.
#pragma once

#include "grid/cells/Qdstdcells.h"
#include "grid/cells/Vkcells.h"
#include "grid/control/GridRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/GridStorage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TPopupMenu;
class TStrings;
class TQdCustomDataGrid;

class TQdDataGridColumn : public TQdGridColumn {
  ORVI_CLASS(TQdDataGridColumn)
public:
  explicit TQdDataGridColumn(TQdCustomGrid* Grid);
  ~TQdDataGridColumn() override;

  TQdCellType GetCellType() const { return FCellType; }
  // The column's data cells become cells of that kind (the class registered for it);
  // a kind without a class raises before anything changes.
  void SetCellType(TQdCellType Value);
  std::string GetCellTypeName() const;
  void SetCellTypeName(const std::string& Value);
  // Created on first read.
  TStrings* GetCellItems();
  // nullptr frees the list; anything else is copied into it.
  void SetCellItems(TStrings* Value);
  bool HasCellItems() const;
  // The text of the column's cell in the last fixed row (empty without fixed rows).
  std::string GetTitle() const;
  void SetTitle(const std::string& Value);

private:
  TQdCellType FCellType = cellDefault;
  std::unique_ptr<TStrings> FCellItems;
};

// The title cell of a data grid: the plain header look, with the sort menu's arrow in the
// rightmost 10 pixels of a data column's title when the caption leaves room for it.
class TQdDataHeaderCell : public TVkProFixedCell {
  ORVI_CLASS(TQdDataHeaderCell)
public:
  static constexpr int32_t MenuStripWidth = 10;
  void DrawMenuArrow(TCanvas* Canvas, const TRect& Rect) override;
  // A left press in the strip selects the column and pops up the grid's header menu.
  void WndProc(TMessage& Message) override;
  // Whether a cell drawn at Rect, whose caption is CaptionWidth pixels wide, shows the
  // arrow: a data column's title in a grid that shows its header menu, with room.
  bool ShowsMenuArrow(const TRect& Rect, int32_t CaptionWidth) const;
  // The strip of a cell drawn at Rect.
  static TRect MenuStrip(const TRect& Rect);

private:
  TQdCustomDataGrid* DataGrid() const;
  bool InMenuStrip(TPoint P);
};

// The footer grid's fixed cells: filled with the fixed style's gradient (or its lightened
// colour), silver lines along the top and right in row 0, and the text "合计" while the
// cell holds none.
class TFooterGridFixedCell : public TQdCell {
  ORVI_CLASS(TFooterGridFixedCell)
public:
  static constexpr TColor LineColor = RGB(0xC0, 0xC0, 0xC0);
  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  bool DrawsWhenEmpty() const override { return true; }
  std::string GetCaption() const;
};

// Rows below the data with no header rows, border, selection or scroll bars of their
// own; the data grid keeps its columns in step.
class TQdFooterGrid : public TQdCustomGrid {
  ORVI_CLASS(TQdFooterGrid)
public:
  explicit TQdFooterGrid(TComponent* AOwner = nullptr);
  // The grid's background and a silver line along the top.
  void EraseBkgnd(TCanvas* Canvas) override;
};

// What a chart cell placed in a data grid does for it: follow a changed data cell of its
// source. The chart cell implements it and registers through InternalAddChart.
class IQdGridChart {
public:
  virtual void CheckDataSourceChange(TQdCustomGrid* Grid, TQdCell* Cell) = 0;
  // The grid it registered with is being freed: the chart must not call it again (its
  // cells, the chart among them, go after the grid's own parts).
  virtual void DataGridDestroying(TQdCustomGrid* Grid) {}

protected:
  ~IQdGridChart() = default;
};

using TQdCellGetItemsEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, TStrings* AItems)>;

class TQdCustomDataGrid : public TQdCustomGrid {
  ORVI_CLASS(TQdCustomDataGrid)
public:
  static constexpr int32_t HeaderMenuTag = 12345670; // "升序"; "降序" is the next tag
  static constexpr TColor DefaultFixedColor = 15326419;

  explicit TQdCustomDataGrid(TComponent* AOwner = nullptr);
  ~TQdCustomDataGrid() override;

  // --- columns and cell kinds ---
  TQdDataGridColumn* GetColumns(int32_t ACol);
  // nullptr when the column object was never made.
  TQdDataGridColumn* FindColumn(int32_t ACol) const;
  void SetColumnCellType(int32_t ACol, TQdCellType Kind) { GetColumns(ACol)->SetCellType(Kind); }
  void SetCellType(int32_t ACol, int32_t ARow, TQdCellType Kind);

  // --- typed cell access: another kind raises EInvalidCast ---
  IQdGridChart* GetCharts(int32_t ACol, int32_t ARow);
  TQdCheckBoxCell* GetCheckCells(int32_t ACol, int32_t ARow);
  TQdComboBoxCell* GetComboCells(int32_t ACol, int32_t ARow);
  TQdRadioBoxCell* GetRadioCells(int32_t ACol, int32_t ARow);
  TQdNumberSpinCell* GetSpinCells(int32_t ACol, int32_t ARow);

  // --- charts ---
  // The position becomes a chart cell merged over AColCount x ARowCount cells. Until the
  // chart layer registers the chart cell's class, raises before anything changes.
  IQdGridChart* AddChart(int32_t ACol, int32_t ARow, int32_t AColCount, int32_t ARowCount);
  void InternalAddChart(IQdGridChart* Chart);
  void InternalRemoveChart(IQdGridChart* Chart);
  int32_t GetChartCount() const { return FCharts ? static_cast<int32_t>(FCharts->size()) : 0; }

  // A new range over the inclusive rectangle, freed with its last reference.
  TInterfaceRef<TQdCellRange> GetRange(int32_t ALeft, int32_t ATop, int32_t ARight,
                                       int32_t ABottom);

  // --- combo items ---
  virtual void DoGetCellItems(int32_t ACol, int32_t ARow, TStrings* AItems);
  TQdCellGetItemsEvent OnCellGetComboItems;

  // --- footer ---
  int32_t GetFooterRowCount() const;
  void SetFooterRowCount(int32_t Value);
  // nullptr until footer rows were asked for.
  TQdFooterGrid* GetFooter() const { return FFooter; }
  TQdCell* GetFooterCells(int32_t ACol, int32_t ARow);
  int32_t GetFooterHeight() const override;

  // --- header menu ---
  bool GetShowHeaderMenu() const { return FShowHeaderMenu; }
  void SetShowHeaderMenu(bool Value);
  // nullptr until made (InitHeaderMenu).
  TPopupMenu* GetHeaderMenu() const { return FHeaderMenu; }
  // Selects column ACol and pops the header menu up at a screen point.
  void PopupHeaderMenu(int32_t ACol, TPoint ScreenPos);

  // --- the grid's events, kept in step ---
  void ColWidthChanged(int32_t Col, int32_t Width) override;
  void DoCellValueChanged(TQdCell* Cell) override;
  void Scrolled(int32_t Position, bool Horizontal) override;
  void DoColCountChange(int32_t NewCount) override;
  void Loaded() override;

protected:
  // Makes the header menu, owned by the grid: "升序" and "降序", sorting the rows by the
  // current column.
  virtual void InitHeaderMenu();
  TQdGridColumn* CreateColumn() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The footer keeps as many fixed columns, so that both scroll from the same column.
  void FixedCountChanged(TGridAxis Axis, int32_t Old) override;

private:
  std::unique_ptr<std::vector<IQdGridChart*>> FCharts;
  TQdFooterGrid* FFooter = nullptr;  // owned as a component
  TPopupMenu* FHeaderMenu = nullptr; // owned as a component
  bool FShowHeaderMenu = true;
  void HeaderMenuClick(bool Ascending);
  void CreateFooter();
  void SyncFooterColumns();
};

// The published data grid.
class TOrviDataGrid : public TQdCustomDataGrid {
  ORVI_CLASS(TOrviDataGrid)
public:
  explicit TOrviDataGrid(TComponent* AOwner = nullptr);
};

} // namespace orvi
