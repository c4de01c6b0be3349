// The grid property dialog: fields filled from the grid, checked whole, then applied.
#include "grid/design/Qdgridpropertyfrm.h"

#include "grid/control/Vkgrid.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/NumberFormat.h"

#include <memory>
#include <string>

namespace orvi {

// Asks for a grid's row count, column count and print orientation in a modal dialog. Execute runs
// the whole exchange: it copies the grid's values into the fields, waits for the user, and writes
// them back only after OK.
ORVI_IMPLEMENT_CLASS(TQdGridPropertyDialog, TForm)

TQdGridPropertyDialog::TQdGridPropertyDialog(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("表格属性");
  SetBorderStyle(fbsSingle);
  SetBounds(0, 0, 260, 200);
  GetFont()->SetName("宋体");
  GetFont()->SetSize(9);
  auto Place = [this](TControl* C, int32_t X, int32_t Y, int32_t W, int32_t H) {
    C->SetParent(this);
    C->SetBounds(X, Y, W, H);
  };
  FRowsLabel = new TLabel(this);
  FRowsLabel->SetCaption("行数：");
  Place(FRowsLabel, 16, 19, 50, 16);
  FRows = new TEdit(this);
  FRows->SetName("Rows");
  Place(FRows, 70, 16, 160, 21);
  FColsLabel = new TLabel(this);
  FColsLabel->SetCaption("列数：");
  Place(FColsLabel, 16, 49, 50, 16);
  FCols = new TEdit(this);
  FCols->SetName("Cols");
  Place(FCols, 70, 46, 160, 21);
  // The order of the items is relied on below: 0 is portrait and 1 is landscape.
  FOrientation = new TRadioGroup(this);
  FOrientation->SetCaption("打印方向");
  FOrientation->GetItems()->Add("纵向");
  FOrientation->GetItems()->Add("横向");
  FOrientation->SetColumns(2);
  Place(FOrientation, 16, 76, 214, 48);
  FOk = new TButton(this);
  FOk->SetCaption("确定");
  FOk->SetDefault(true);
  // The modal result closes the dialog and is what Execute compares with mrOk.
  FOk->SetModalResult(mrOk);
  Place(FOk, 70, 136, 75, 25);
  FCancel = new TButton(this);
  FCancel->SetCaption("取消");
  FCancel->SetCancel(true);
  FCancel->SetModalResult(mrCancel);
  Place(FCancel, 155, 136, 75, 25);
  SetActiveControl(FRows);
}

// Shows the counts without the one header line, so a grid of 30 rows reads 29.
void TQdGridPropertyDialog::ShowValues(TQdCustomGrid* Grid) {
  FRows->SetText(std::to_string(Grid->GetRowCount() - 1));
  FCols->SetText(std::to_string(Grid->GetColCount() - 1));
  FOrientation->SetItemIndex(Grid->GetPageOrientation() == gpoLandscape ? 1 : 0);
}

// Adds the header line back: 29 in the field gives 30 rows. An orientation index other than 1,
// including no selection, means portrait.
void TQdGridPropertyDialog::ApplyValues(TQdCustomGrid* Grid) {
  // Both numbers are read before the grid changes.
  int32_t Rows = StrToInt(FRows->GetText());
  int32_t Cols = StrToInt(FCols->GetText());
  Grid->SetRowCount(Rows + 1);
  Grid->SetColCount(Cols + 1);
  Grid->SetPageOrientation(FOrientation->GetItemIndex() == 1 ? gpoLandscape : gpoPortrait);
}

// Returns true only if the values were applied; the unique_ptr frees the dialog on both ways out.
bool TQdGridPropertyDialog::Execute(TQdCustomGrid* Grid) {
  auto Dialog = std::make_unique<TQdGridPropertyDialog>();
  Dialog->ShowValues(Grid);
  if (Dialog->ShowModal() != mrOk) return false;
  Dialog->ApplyValues(Grid);
  return true;
}

} // namespace orvi
