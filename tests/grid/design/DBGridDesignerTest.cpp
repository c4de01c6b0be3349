// The database grid's column designer and component editor, with real clicks and keys on
// the designer's modal window, over an in-memory data set.
#include "DesignerFixture.h"

#include "grid/cells/Qdstdcells.h"
#include "grid/data/Qddbgrids.h"
#include "grid/design/Qddbgriddsgner.h"
#include "grid/design/Vkgridreg.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/db/MemDataset.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace orvi;

namespace {

using TD = TOrviDBGridDsgner;

// Orders in memory: ID, CUSTOMER, AMOUNT; a database grid of two columns over them, the
// second hidden and a check box.
struct Orders : ::testing::Test {
  TMemDataset Data;
  TOrviDBGrid Grid;
  void SetUp() override {
    Data.FieldDefs().Add("ID", ftInteger);
    Data.FieldDefs().Add("CUSTOMER", ftString);
    Data.FieldDefs().Add("AMOUNT", ftFloat);
    Data.Open();
    Data.AppendRecord({Variant(1), Variant("北京"), Variant(12.5)});
    Grid.SetColCount(3);
    Grid.SetColumnFieldName(1, "CUSTOMER");
    Grid.GetColumns(1)->SetTitle("客户");
    Grid.SetColumnFieldName(2, "AMOUNT");
    Grid.GetColumns(2)->SetCellType(cellCheckBox);
    Grid.SetColVisible(2, false);
    Grid.SetDataSet(&Data);
  }
  std::string Cell(TD& D, int32_t Col, int32_t Row) { return D.GetGrid()->GetTexts(Col, Row); }
};

} // namespace

TEST_F(Orders, TheDesignerShowsARowPerColumnAndAppliesItsRows) {
  TD D;
  D.ShowColumns(&Grid);
  TOrviDataGrid& G = *D.GetGrid();
  ASSERT_EQ(G.GetRowCount(), 3); // the header row and one row per column
  EXPECT_EQ(G.GetColumns(TD::ColField)->GetTitle(), "字段");
  EXPECT_EQ(G.GetColumns(TD::ColCellType)->GetTitle(), "单元格类型");
  for (int32_t C = TD::ColGroup; C <= TD::ColStatLevel; ++C) EXPECT_FALSE(G.GetColVisible(C)) << C;
  EXPECT_EQ(Cell(D, TD::ColField, 1), "CUSTOMER");
  EXPECT_EQ(Cell(D, TD::ColTitle, 1), "客户");
  EXPECT_EQ(Cell(D, TD::ColCellType, 1), "Normal");
  EXPECT_EQ(G.GetCells(TD::ColHidden, 1)->GetAsFloat(), 0);
  EXPECT_EQ(Cell(D, TD::ColField, 2), "AMOUNT");
  EXPECT_EQ(Cell(D, TD::ColCellType, 2), "CheckBox");
  EXPECT_EQ(G.GetCells(TD::ColHidden, 2)->GetAsFloat(), 1);
  TStrings* Kinds = G.GetColumns(TD::ColCellType)->GetCellItems();
  ASSERT_EQ(Kinds->Count(), 9);
  EXPECT_EQ(Kinds->Get(0), "Normal");
  EXPECT_EQ(Kinds->Get(8), "Image");
  TStringList Fields;
  G.DoGetCellItems(TD::ColField, 1, &Fields);
  ASSERT_EQ(Fields.Count(), 3);
  EXPECT_EQ(Fields.Get(2), "AMOUNT");

  // A field chosen: a title that said the old field (or nothing) follows it.
  G.SetTexts(TD::ColTitle, 2, "AMOUNT");
  G.SetTexts(TD::ColField, 2, "ID");
  EXPECT_EQ(Cell(D, TD::ColTitle, 2), "ID");
  G.SetTexts(TD::ColField, 1, "ID");
  EXPECT_EQ(Cell(D, TD::ColTitle, 1), "客户"); // a title of its own stays

  // Insert and Delete at the current row, by clicks on the buttons.
  D.Show();
  Application()->ProcessMessages();
  G.GetSelection()->SetCurrent({TD::ColField, 2});
  test::Click(D.GetInsertButton());
  EXPECT_EQ(G.GetRowCount(), 4);
  EXPECT_EQ(Cell(D, TD::ColField, 3), "ID");
  G.SetTexts(TD::ColField, 2, "AMOUNT");
  G.SetTexts(TD::ColCellType, 2, "NumberSpin");
  G.GetSelection()->SetCurrent({TD::ColField, 1});
  test::Click(D.GetDeleteButton());
  EXPECT_EQ(G.GetRowCount(), 3);
  D.Hide();
  D.ApplyColumns(&Grid);
  ASSERT_EQ(Grid.GetColCount(), 3);
  EXPECT_EQ(Grid.GetDBColumns(1)->FieldName, "AMOUNT");
  EXPECT_EQ(Grid.GetColumns(1)->GetTitle(), "AMOUNT");
  EXPECT_EQ(Grid.GetColumns(1)->GetCellType(), cellNumberSpin);
  EXPECT_EQ(Grid.GetDBColumns(2)->FieldName, "ID");
  EXPECT_EQ(Grid.GetColumns(2)->GetTitle(), "ID");
}

TEST_F(Orders, DownOnTheLastRowAppendsAndUpLeavesAnEmptyOneBehind) {
  TD D;
  D.ShowColumns(&Grid);
  D.Show();
  TOrviDataGrid& G = *D.GetGrid();
  G.SetFocus();
  G.GetSelection()->SetCurrent({TD::ColTitle, 2});
  Application()->ProcessMessages();
  QWidget* W = PeerWidget(&G);
  QTest::keyClick(W, Qt::Key_Down);
  EXPECT_EQ(G.GetRowCount(), 4);
  EXPECT_EQ(G.GetSelection()->GetCurrent().Y, 3);
  QTest::keyClick(W, Qt::Key_Up);
  EXPECT_EQ(G.GetRowCount(), 3);
  // A last row that holds something stays.
  QTest::keyClick(W, Qt::Key_Down);
  G.SetTexts(TD::ColTitle, 3, "x");
  QTest::keyClick(W, Qt::Key_Up);
  EXPECT_EQ(G.GetRowCount(), 4);
  D.Hide();
}

TEST_F(Orders, WithoutADataSetTheFieldListRaises) {
  TOrviDBGrid Bare;
  Bare.SetColCount(2);
  TD D;
  D.ShowColumns(&Bare);
  TStringList Items;
  try {
    D.GetGrid()->DoGetCellItems(TD::ColField, 1, &Items);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Property DataSet is null");
  }
  // An unknown kind is refused before the grid changes.
  D.GetGrid()->SetTexts(TD::ColCellType, 1, "Slider");
  EXPECT_THROW(D.ApplyColumns(&Grid), Exception);
  EXPECT_EQ(Grid.GetDBColumns(1)->FieldName, "CUSTOMER");
}

TEST_F(Orders, TheEditorsVerbsAndItsLayoutFile) {
  RegisterGridComponents();
  auto Editor = GetComponentEditor(&Grid, nullptr);
  ASSERT_NE(Editor, nullptr);
  ASSERT_EQ(Editor->GetVerbCount(), 5);
  const char* Verbs[] = {"OrviGrid设计表头...", "OrviGrid字段设计器...", "OrviGrid设计器...",
                         "保存到配置文件...", "技术支持..."};
  for (int32_t I = 0; I < 5; ++I) EXPECT_EQ(Editor->GetVerb(I), Verbs[I]);
  TOrviDataGrid DataGrid;
  EXPECT_EQ(GetComponentEditor(&DataGrid, nullptr)->GetVerb(1), "OrviGrid设计行头...");

  // The column designer verb, its dialog answered by the test.
  int Shown = 0;
  auto Saved = TOrviDBGridEditor::ShowColumnDesigner;
  TOrviDBGridEditor::ShowColumnDesigner = [&](TQdCustomDBGrid* G) {
    EXPECT_EQ(G, &Grid);
    ++Shown;
    return true;
  };
  Editor->ExecuteVerb(1);
  TOrviDBGridEditor::ShowColumnDesigner = Saved;
  EXPECT_EQ(Shown, 1);

  // Saving the layout: the file typed into the save dialog holds it.
  test::TTempFolder Folder;
  std::filesystem::path Was = std::filesystem::current_path();
  std::filesystem::current_path(Folder.Path());
  test::WhenUp<QFileDialog>([](QFileDialog& F) { test::EnterFileName(F, "columns.xml"); });
  Editor->ExecuteVerb(3);
  std::filesystem::current_path(Was);
  std::string Text;
  Grid.SaveDataConfig(Text);
  EXPECT_EQ(test::ReadWholeFile(Folder.Path("columns.xml")), Text);
}
