// The database grid's column designer and the database grid's component editor.
//
// Execute: the grid's data columns into the designer's rows (ShowColumns) -> edited by
// the user -> on OK every row's cell kind is checked, then the grid takes the rows'
// fields, titles and kinds (ApplyColumns).
#include "grid/design/Qddbgriddsgner.h"

#include "grid/cells/Qdstdcells.h"
#include "grid/control/Selection.h"
#include "grid/data/Qddbgrids.h"
#include "grid/design/Qdgriddsgner.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/system/StdDialogs.h"

#include <memory>

namespace orvi {

// Edits a database grid's columns as rows of an inner grid, in a modal form that writes nothing
// back until OK. FSource supplies the field names for the drop-down list. FFields keeps the last
// field text of each row, so that FieldChanged can tell a title that follows the field from one
// the user typed; RowsChanged must rebuild it after every insertion, removal or refill of rows.
// The component editor below maps menu entries to this designer, to the general grid editor and to
// saving the layout.
ORVI_IMPLEMENT_CLASS(TOrviDBGridDsgner, TForm)

namespace {
constexpr const char* NoDataSet = "Property DataSet is null";
constexpr TQdCellType CellKinds[] = {cellDefault,  cellTextBox,     cellCheckBox,
                                     cellRadioBox, cellComboBox,    cellNumberSpin,
                                     cellChart,    cellEllipsisBtn, cellImageBox};

// A kind without a name is shown as "Normal". ApplyColumns turns that word back into cellDefault,
// so the two must keep the same spelling.
std::string KindName(TQdCellType Kind) {
  std::string Name = TQdCellTypeManager::CellTypeName(Kind);
  return Name.empty() ? "Normal" : Name;
}
} // namespace

TOrviDBGridDsgner::TOrviDBGridDsgner(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Orvi DBGrid Designer");
  SetBounds(0, 0, 520, 360);
  GetFont()->SetName("宋体");
  GetFont()->SetSize(9);
  // Owned by the form, as are the buttons below, so nothing here deletes them.
  FGrid = new TOrviDataGrid(this);
  FGrid->SetParent(this);
  FGrid->SetBounds(8, 8, 420, 312);
  // One fixed column and the seven titled ones; Titles[C - 1] relies on ColField being column 1.
  FGrid->SetColCount(8);
  FGrid->SetRowCount(2);
  const char* Titles[] = {"字段", "标题", "单元格类型", "分组", "隐藏", "统计", "统计级别"};
  for (int32_t C = ColField; C <= ColStatLevel; ++C) FGrid->GetColumns(C)->SetTitle(Titles[C - 1]);
  FGrid->SetColWidths(ColField, 120);
  FGrid->SetColWidths(ColTitle, 140);
  FGrid->SetColWidths(ColCellType, 110);
  FGrid->SetColumnCellType(ColField, cellComboBox);
  FGrid->SetColumnCellType(ColCellType, cellComboBox);
  FGrid->SetColumnCellType(ColHidden, cellCheckBox);
  FGrid->SetColumnCellType(ColStat, cellComboBox);
  for (TQdCellType Kind : CellKinds)
    FGrid->GetColumns(ColCellType)->GetCellItems()->Add(KindName(Kind));
  for (const char* S : {"合计", "数量", "平均值"})
    FGrid->GetColumns(ColStat)->GetCellItems()->Add(S);
  // These columns stay out of sight, and ApplyColumns doesn't read them.
  for (int32_t C = ColGroup; C <= ColStatLevel; ++C) FGrid->SetColVisible(C, false);
  // Asked for when the list is needed, so the names come from the data set as it is then. Other
  // columns return early and keep their fixed items; without a data set the field column raises.
  FGrid->OnCellGetComboItems = [this](TObject*, int32_t Col, int32_t, TStrings* Items) {
    if (Col != ColField) return;
    if (!FSource || !FSource->GetDataSet()) throw Exception(NoDataSet);
    FSource->GetFieldNames(Items);
  };
  FGrid->OnCellTextChanged = [this](TObject*, int32_t Col, int32_t Row) {
    if (Col == ColField) FieldChanged(Row);
  };
  // Down from the last row appends one; up from an empty last row takes it away. The
  // grid has handled the key already: it stays on the last row going down and has left
  // it going up.
  FGrid->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    TSelection* S = FGrid->GetSelection();
    const int32_t Last = FGrid->GetRowCount() - 1;
    if (Key == VK_DOWN && S->GetCurrent().Y == Last) {
      // Last is an index, so the new count is Last + 2: with rows 0 to 2, Last is 2, the count
      // becomes 4 and the current cell moves to row 3.
      FGrid->SetRowCount(Last + 2);
      RowsChanged();
      S->SetCurrent({S->GetCurrent().X, Last + 1});
    } else if (Key == VK_UP && S->GetPrevCurrent().Y == Last && S->GetCurrent().Y == Last - 1 &&
               Last > FGrid->GetFixedRowCount()) {
      bool Empty = true;
      for (int32_t C = ColField; C <= ColCellType; ++C)
        Empty = Empty && FGrid->GetTexts(C, Last).empty();
      if (Empty) {
        FGrid->SetRowCount(Last);
        RowsChanged();
      }
    }
  };

  auto AddButton = [this](const char* Caption, int32_t Top) {
    // The form owns and frees the button; the returned pointer only serves to set it up.
    auto* B = new TButton(this);
    B->SetCaption(Caption);
    B->SetParent(this);
    B->SetBounds(436, Top, 75, 25);
    return B;
  };
  FOk = AddButton("确定", 8);
  FOk->SetModalResult(mrOk);
  FOk->SetDefault(true);
  FCancel = AddButton("取消", 40);
  FCancel->SetModalResult(mrCancel);
  FCancel->SetCancel(true);
  FInsert = AddButton("插入", 88);
  FInsert->OnClick = [this](TObject*) { InsertColumn(); };
  FDelete = AddButton("删除", 120);
  FDelete->OnClick = [this](TObject*) { DeleteColumn(); };
  SetActiveControl(FGrid);
}

void TOrviDBGridDsgner::ShowColumns(TQdCustomDBGrid* Grid) {
  FSource = Grid;
  // Column 0 is fixed and gets no row; column C goes to the row C - 1 below the fixed ones. A grid
  // without data columns still gets one blank row to type into.
  const int32_t Rows = Grid->GetColCount() - 1;
  FGrid->SetRowCount(FGrid->GetFixedRowCount() + std::max(Rows, 1));
  for (int32_t C = 1; C <= Rows; ++C) {
    const int32_t Row = FGrid->GetFixedRowCount() + C - 1;
    FGrid->SetTexts(ColField, Row, Grid->GetDBColumns(C)->FieldName);
    FGrid->SetTexts(ColTitle, Row, Grid->GetColumns(C)->GetTitle());
    FGrid->GetCheckCells(ColHidden, Row)->SetAsFloat(Grid->GetColVisible(C) ? 0 : 1);
    FGrid->SetTexts(ColCellType, Row, KindName(Grid->GetColumns(C)->GetCellType()));
  }
  RowsChanged();
}

// Indexed by grid row, fixed rows included; their entries stay empty. Without this after a row
// shift, FieldChanged would compare a title with another row's field.
void TOrviDBGridDsgner::RowsChanged() {
  FFields.assign(size_t(FGrid->GetRowCount()), std::string());
  for (int32_t R = FGrid->GetFixedRowCount(); R < FGrid->GetRowCount(); ++R)
    FFields[size_t(R)] = FGrid->GetTexts(ColField, R);
}

// A title that was empty or said the old field's name follows the new field.
void TOrviDBGridDsgner::FieldChanged(int32_t Row) {
  if (Row < 0 || Row >= static_cast<int32_t>(FFields.size())) return;
  const std::string Field = FGrid->GetTexts(ColField, Row);
  const std::string Title = FGrid->GetTexts(ColTitle, Row);
  // With field and title both "A", changing the field to "B" renames the title to "B", while a
  // title "Name" stays. The old field is overwritten only after this comparison.
  if (Title.empty() || Title == FFields[size_t(Row)]) FGrid->SetTexts(ColTitle, Row, Field);
  FFields[size_t(Row)] = Field;
}

void TOrviDBGridDsgner::InsertColumn() {
  // A current cell in the fixed rows counts as the first data row, so the header is never
  // displaced. DeleteColumn does the same.
  const int32_t Row = std::max(FGrid->GetSelection()->GetCurrent().Y, FGrid->GetFixedRowCount());
  FGrid->InsertRow(Row, 1);
  RowsChanged();
}

void TOrviDBGridDsgner::DeleteColumn() {
  if (FGrid->GetRowCount() <= FGrid->GetFixedRowCount()) return;
  FGrid->DeleteRow(std::max(FGrid->GetSelection()->GetCurrent().Y, FGrid->GetFixedRowCount()), 1);
  RowsChanged();
}

void TOrviDBGridDsgner::ApplyColumns(TQdCustomDBGrid* Grid) {
  const int32_t First = FGrid->GetFixedRowCount(), Rows = FGrid->GetRowCount() - First;
  // Every kind is checked before the grid changes.
  std::vector<TQdCellType> Kinds;
  for (int32_t R = 0; R < Rows; ++R) {
    std::string Name = FGrid->GetTexts(ColCellType, First + R);
    Kinds.push_back(SameText(Name, "Normal") ? cellDefault
                                             : TQdCellTypeManager::CellTypeByName(Name));
  }
  // One more than the rows, for the fixed column 0. Fewer rows than before shorten the grid.
  Grid->SetColCount(Rows + 1);
  for (int32_t R = 0; R < Rows; ++R) {
    const int32_t Col = R + 1;
    Grid->GetColumns(Col)->SetTitle(FGrid->GetTexts(ColTitle, First + R));
    // A text beginning with "=" is taken as a formula over other columns instead of a field name.
    Grid->SetColumnFieldName(Col, FGrid->GetTexts(ColField, First + R));
    Grid->GetColumns(Col)->SetCellType(Kinds[size_t(R)]);
  }
  Grid->Invalidate();
}

bool TOrviDBGridDsgner::Execute(TQdCustomDBGrid* Grid) {
  auto Dialog = std::make_unique<TOrviDBGridDsgner>();
  Dialog->ShowColumns(Grid);
  // Anything but OK leaves the grid untouched; the form is freed on every path, also when
  // ApplyColumns raises.
  if (Dialog->ShowModal() != mrOk) return false;
  Dialog->ApplyColumns(Grid);
  return true;
}

// ---- the component editor

std::function<bool(TQdCustomDBGrid*)> TOrviDBGridEditor::ShowColumnDesigner =
    [](TQdCustomDBGrid* Grid) { return TOrviDBGridDsgner::Execute(Grid); };

// The indices must match the cases in ExecuteVerb. An index beyond the last entry gives an empty
// text.
std::string TOrviDBGridEditor::GetVerb(int32_t Index) const {
  switch (Index) {
  case 0:
    return "OrviGrid设计表头...";
  case 1:
    return "OrviGrid字段设计器...";
  case 2:
    return "OrviGrid设计器...";
  case 3:
    return "保存到配置文件...";
  case 4:
    return "技术支持...";
  default:
    return {};
  }
}

void TOrviDBGridEditor::ExecuteVerb(int32_t Index) {
  auto* Grid = dynamic_cast<TQdCustomDBGrid*>(GetComponent());
  if (!Grid) return;
  switch (Index) {
  case 0:
  case 2:
    TOrviGridEditor::ExecuteVerb(Index);
    return;
  case 1:
    // The changed columns have to be bound and filled again, so an active grid reloads all its
    // records, but only after OK.
    if (ShowColumnDesigner(Grid) && Grid->GetActive()) Grid->Activate(true);
    Grid->Invalidate();
    Modified();
    return;
  case 3: {
    // The column layout, in a file the user picks.
    TSaveDialog Dialog;
    Dialog.Filter = "Column layout (*.xml)|*.xml|All files|*";
    Dialog.DefaultExt = ".xml";
    if (Dialog.Execute()) Grid->SaveDataConfigFile(Dialog.FileName);
    return;
  }
  case 4:
    // Entry 4 of this menu is entry 3 of the general grid editor, whereas 0 and 2 above have the
    // same number in both.
    TOrviGridEditor::ExecuteVerb(3);
    return;
  default:
    return;
  }
}

} // namespace orvi
