// The database grid's column designer ("Orvi DBGrid Designer"): one row per data column
// of a database grid with its field, title and cell kind, edited in a data grid of its
// own and applied on OK; and the database grid's component editor.
#pragma once

#include "grid/design/Vkgridreg.h"
#include "platform/controls/Forms.h"

#include <string>
#include <vector>

namespace orvi {

class TButton;
class TOrviDataGrid;
class TQdCustomDBGrid;

class TOrviDBGridDsgner : public TForm {
  ORVI_CLASS(TOrviDBGridDsgner)
public:
  // The designer's columns.
  enum : int32_t {
    ColField = 1,
    ColTitle,
    ColCellType,
    ColGroup,
    ColHidden,
    ColStat,
    ColStatLevel
  };

  explicit TOrviDBGridDsgner(TComponent* AOwner = nullptr);
  // Shows Grid's columns modally; OK applies them to Grid.
  static bool Execute(TQdCustomDBGrid* Grid);
  // Row c for the grid's column c, and the rows back into the grid's columns.
  void ShowColumns(TQdCustomDBGrid* Grid);
  void ApplyColumns(TQdCustomDBGrid* Grid);
  // At the current row, as the buttons do.
  void InsertColumn();
  void DeleteColumn();

  TOrviDataGrid* GetGrid() const { return FGrid; }
  TButton* GetOkButton() const { return FOk; }
  TButton* GetCancelButton() const { return FCancel; }
  TButton* GetInsertButton() const { return FInsert; }
  TButton* GetDeleteButton() const { return FDelete; }

private:
  TOrviDataGrid* FGrid;
  TButton* FOk;
  TButton* FCancel;
  TButton* FInsert;
  TButton* FDelete;
  TQdCustomDBGrid* FSource = nullptr;
  // Each row's field before its last change: a title that followed it follows again.
  std::vector<std::string> FFields;

  void FieldChanged(int32_t Row);
  void RowsChanged();
};

// The component editor of database grids: the header and data-area designers, the
// column designer, saving the column layout to a file, and the support contact.
class TOrviDBGridEditor : public TOrviGridEditor {
public:
  using TOrviGridEditor::TOrviGridEditor;
  std::string GetVerb(int32_t Index) const override;
  void ExecuteVerb(int32_t Index) override;
  // How the column designer is shown (a test may replace it).
  static std::function<bool(TQdCustomDBGrid* Grid)> ShowColumnDesigner;
};

} // namespace orvi
