// The database grid: every record of a data set as one row below the fixed rows, one
// column per field or computed expression ("=" followed by a formula over other
// columns). The grid reads all records when activated, follows the data set through
// its event handlers (chaining to the ones it replaced) and writes each edited cell back
// at once; an empty row below the last record takes a new one. Single cells can be bound
// to fields of a second, master data set.
#pragma once

#include "grid/data/DBSheetFields.h"
#include "grid/data/Qddatagrid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvi {

class TDataSource;
class TExprsGraph;
class TFiler;
class TStream;
class TStrings;

enum TQdDBColumnDataType : uint8_t {
  cdtUnknown,
  cdtInteger,
  cdtFloat,
  cdtString,
  cdtWideString,
  cdtBoolean,
  cdtDateTime,
  cdtFormula,
};

class TQdDBGridColumn : public TQdDataGridColumn {
  ORVI_CLASS(TQdDBGridColumn)
public:
  explicit TQdDBGridColumn(TQdCustomGrid* Grid) : TQdDataGridColumn(Grid) {}
  TField* Field = nullptr;
  std::string FieldName;
  TQdDBColumnDataType DataType = cdtUnknown;
  bool IsFormula() const { return !FieldName.empty() && FieldName[0] == '='; }
};

class TQdDBGridRow : public TQdGridRow {
  ORVI_CLASS(TQdDBGridRow)
public:
  std::string Bookmark; // empty for a row that shows no stored record
};

class TQdBaseDBGrid : public TQdCustomDataGrid {
  ORVI_CLASS(TQdBaseDBGrid)
public:
  explicit TQdBaseDBGrid(TComponent* AOwner = nullptr);
  ~TQdBaseDBGrid() override;
  virtual void SetDataSet(TDataSet* Value) = 0;
  virtual TDataSet* GetDataSet() const = 0;
  TQdDBGridColumn* GetDBColumns(int32_t ACol) {
    return static_cast<TQdDBGridColumn*>(GetColumns(ACol));
  }
  TExprsGraph* GetExprsGraph() const { return FExprsGraph.get(); }

  // --- the column layout (grid/data/DataConfig.cpp) ---
  // Every non-fixed column's title, field name and cell kind as an XML text (UTF-8).
  void SaveDataConfig(std::string& Text) const;
  // Replaces the columns from such a text (UTF-8, or the ANSI code page of older texts).
  // Everything is checked first: a text that is not XML, another root ("无法识别的配置文件")
  // or an unknown cell kind raises and changes nothing.
  void LoadDataConfig(const std::string& Text);
  // The layout text alone, written beside the old file and renamed over it.
  void SaveDataConfigFile(const std::string& FileName) const;
  void LoadDataConfigFile(const std::string& FileName);
  // The stored form's "DataConfig": a 32-bit byte count, then the layout text.
  void ReadDataConfig(TStream& Stream);
  void WriteDataConfig(TStream& Stream) const;
  void DefineProperties(TFiler* Filer) override;

  // Binds every column to the data set's field of its name (an open data set), or sets
  // its formula in the expression graph.
  void BindColumnFieldsOf(TDataSet* DataSet);

protected:
  // After a layout was loaded (the database view lays its rows out again).
  virtual void DataConfigLoaded() {}
  TQdGridColumn* CreateColumn() override;
  std::unique_ptr<TExprsGraph> FExprsGraph;
};

class TQdCustomDBGrid : public TQdBaseDBGrid, public IQdCustomDBSheet {
  ORVI_CLASS(TQdCustomDBGrid)
public:
  explicit TQdCustomDBGrid(TComponent* AOwner = nullptr);
  ~TQdCustomDBGrid() override;

  void SetDataSet(TDataSet* Value) override;
  TDataSet* GetDataSet() const override { return FDataSet; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  bool GetAppending() const { return FAppending; }
  bool GetLoading() const { return FLoading; }
  bool GetInserting() const { return FInserting; }
  bool GetEventsHooked() const { return FEventsHooked; }
  bool GetDesignActive() const { return FDesignActive; }
  void SetDesignActive(bool Value) { FDesignActive = Value; }

  void Activate(bool Reload);
  void Deactivate();
  void ReloadAll();
  void LoadAllRecord();
  void LoadRecord(int32_t Row);
  void BindColumnFields();
  void LoadCell(TQdCell* Cell, TQdDBGridColumn* Column);
  static void SaveCell(TQdCell* Cell, TQdDBGridColumn* Column);

  // The column's field: a field name, or "=" and a formula over other columns' names.
  void SetColumnFieldName(int32_t ACol, const std::string& Name);

  std::string GetBookmarks(int32_t Row);
  void SetBookmarks(int32_t Row, const std::string& Value);
  // Rows FixedRowCount ... RowCount - 1; found through an index, not by scanning.
  bool FindRowByBookmark(const std::string& Value, int32_t& Row);
  void LocateRowByBookmark(const std::string& Value);
  bool FindFieldColumn(TField* Field, int32_t& Col);
  void GetFieldNames(TStrings* List);

  TDataSet* GetMasterDataSet() const;
  void SetMasterDataSet(TDataSet* Value);
  std::string GetMasterFieldNames(int32_t ACol, int32_t ARow) const;
  void SetMasterFieldNames(int32_t ACol, int32_t ARow, const std::string& Name);
  TQdDBSheetFields* GetSheetFields() const { return FSheetFields.get(); }

  // IQdCustomDBSheet
  void DataLinkActiveChanged() override;
  void DataLinkDataSetChanged() override;
  void DataLinkRecordChanged(TField* Field) override;
  TField* DataLinkFieldByName(const std::string& Name) override;
  void LayoutChanged() override {}

  // The expression graph's value source and change notification.
  void ExprsGraphGetValue(int32_t AID, double& Value, int32_t AFlag, int32_t ARootID);
  void ExpresValueChange(int32_t AID, int32_t AFlag, double AValue);

  void DoCellValueChanged(TQdCell* Cell) override;
  void Loaded() override;

protected:
  virtual void DataSetAfterCancel(TDataSet* DataSet);
  virtual void DataSetAfterClose(TDataSet* DataSet);
  virtual void DataSetAfterEdit(TDataSet* DataSet);
  virtual void DataSetAfterInsert(TDataSet* DataSet);
  virtual void DataSetAfterOpen(TDataSet* DataSet);
  virtual void DataSetAfterPost(TDataSet* DataSet);
  virtual void DataSetAfterScroll(TDataSet* DataSet);
  virtual void DataSetBeforeDelete(TDataSet* DataSet);
  virtual void MasterDataSetAfterScroll(TDataSet* DataSet);
  virtual void RestoreEvents();
  virtual void SetDataSetEvents();

  bool CurrentChanging(TPoint Cell) override;
  void CurrentChanged(TPoint Cell) override;
  void DoMoveCurrent(TPoint& Cell, TGridDir Direction) override;
  void InnerDeleteRow(int32_t Row, int32_t Count) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TClass InitRowObjectClass() const override { return TQdDBGridRow::StaticClass(); }

private:
  std::unique_ptr<TQdDBSheetDataLink> FDataLink;
  std::unique_ptr<TQdDBSheetFields> FSheetFields;
  std::unique_ptr<TDataSource> FMasterDataSource;
  TDataSet* FDataSet = nullptr;
  TDataSet* FDetailMaster = nullptr;
  // The data set's handlers the grid replaced: AfterCancel, AfterClose, AfterEdit,
  // AfterInsert, AfterOpen, AfterPost, AfterScroll, BeforeDelete, and the master's
  // AfterScroll.
  std::array<TDataSetNotifyEvent, 9> FSaved;
  // Bookmark to row, rebuilt when rows moved since it was made.
  std::unordered_map<std::string, int32_t> FRowOfBookmark;
  bool FRowIndexValid = false;
  std::string FLastFilter;
  bool FLastFiltered = false;
  bool FActive = true;
  bool FAppending = false;
  bool FLoading = false;
  bool FEventsHooked = false;
  bool FDesignActive = true;
  bool FInserting = false;
  // Cells of one row whose value the data set refused: the record stays in edit state
  // and they are saved again before it posts.
  int32_t FPendingRow = -1;
  std::vector<int32_t> FPendingCols;

  bool Inactive() const; // loading, or designing without DesignActive
  bool DataSetActive() const;
  TQdDBGridRow* DBRow(int32_t Row) { return static_cast<TQdDBGridRow*>(GetRows(Row)); }
  void RebuildRowIndex();
  void Recalculate(int32_t Row);
  void SaveEditedCell(TQdCell* Cell, TQdDBGridColumn* Column);
  void PostPending();
  void CancelRecordEdit();
  void RepaintBoundCells();
};

// The published database grid.
class TOrviDBGrid : public TQdCustomDBGrid {
  ORVI_CLASS(TOrviDBGrid)
public:
  explicit TOrviDBGrid(TComponent* AOwner = nullptr);
};

} // namespace orvi
