// The database sheet: a free-form sheet whose single cells are bound to fields of the
// data set's current record, a form laid out as a spreadsheet. A bound cell shows its
// field and writes what is typed into it back to the field.
#pragma once

#include "grid/data/DBSheetFields.h"
#include "grid/data/Qddatagrid.h"

#include <memory>
#include <string>

namespace orvi {

class TDataSource;
class TFiler;

class TQdCustomDBSheet : public TQdCustomDataGrid, public IQdCustomDBSheet {
  ORVI_CLASS(TQdCustomDBSheet)
public:
  explicit TQdCustomDBSheet(TComponent* AOwner = nullptr);
  ~TQdCustomDBSheet() override;

  TDataSet* GetDataSet() const;
  void SetDataSet(TDataSet* Value);
  TQdDBSheetFields* GetSheetFields() const { return FSheetFields.get(); }
  std::string GetFieldNames(int32_t ACol, int32_t ARow) const;
  // Binds the cell (an empty name unbinds it) and repaints it.
  void SetFieldNames(int32_t ACol, int32_t ARow, const std::string& Name);

  // IQdCustomDBSheet
  void DataLinkActiveChanged() override;
  void DataLinkDataSetChanged() override;
  void DataLinkRecordChanged(TField* Field) override;
  TField* DataLinkFieldByName(const std::string& Name) override;
  // Bound Boolean fields get check boxes, writable lookup fields combo boxes.
  void LayoutChanged() override;

  void Loaded() override;
  void GetCellText(int32_t Col, int32_t Row, std::string& Text, bool ForDisplay) override;
  void SetCellText(int32_t Col, int32_t Row, std::string& Text, bool ByCode) override;
  // A lookup cell offers the values of its lookup data set's result field.
  void DoGetCellItems(int32_t ACol, int32_t ARow, TStrings* AItems) override;
  // The map is stored as "SheetFields"; a form without it loads an empty map.
  void DefineProperties(TFiler* Filer) override;

private:
  std::unique_ptr<TQdDBSheetDataLink> FDataLink;
  std::unique_ptr<TDataSource> FDataSource;
  std::unique_ptr<TQdDBSheetFields> FSheetFields;

  void RepaintBoundCells();
  void DesignText(int32_t Col, int32_t Row, std::string& Text);
  void WriteField(TField* Field, const std::string& Text);
};

// The published database sheet.
class TOrviDBSheet : public TQdCustomDBSheet {
  ORVI_CLASS(TOrviDBSheet)
public:
  explicit TOrviDBSheet(TComponent* AOwner = nullptr);
};

} // namespace orvi
