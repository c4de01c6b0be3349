// The grid property dialog ("表格属性"): the numbers of data rows and columns and the
// page orientation of a grid.
#pragma once

#include "platform/controls/Forms.h"

namespace orvi {

class TButton;
class TEdit;
class TLabel;
class TQdCustomGrid;
class TRadioGroup;

class TQdGridPropertyDialog : public TForm {
  ORVI_CLASS(TQdGridPropertyDialog)
public:
  explicit TQdGridPropertyDialog(TComponent* AOwner = nullptr);
  // Shows Grid's values modally; OK sets them. A number that is not one raises the
  // conversion error before anything changes.
  static bool Execute(TQdCustomGrid* Grid);
  // The values into the fields, and the fields' values into the grid (check first).
  void ShowValues(TQdCustomGrid* Grid);
  void ApplyValues(TQdCustomGrid* Grid);

  TEdit* GetRowsEdit() const { return FRows; }
  TEdit* GetColsEdit() const { return FCols; }
  TRadioGroup* GetOrientation() const { return FOrientation; }
  TButton* GetOkButton() const { return FOk; }
  TButton* GetCancelButton() const { return FCancel; }

private:
  TLabel* FRowsLabel;
  TEdit* FRows;
  TLabel* FColsLabel;
  TEdit* FCols;
  TRadioGroup* FOrientation;
  TButton* FOk;
  TButton* FCancel;
};

} // namespace orvi
