// The data grid without a window: its defaults and published properties, columns with
// kinds, items and titles, typed cell access, the chart registry and AddChart.
#include "grid/data/Qddatagrid.h"

#include "grid/model/CellClassManager.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvi {
namespace {

// Builds grids in memory and reads results back through cells, columns and published properties.
// The fixture's grid has columns 0 to 5 and rows 0 to 7, with row 0 and column 0 fixed, so data
// starts at (1, 1). Charts reach the grid through a registry: one is told of changed data cells
// from the time it is added until it is removed, and the chart cell used here adds itself when
// initialised and removes itself when destroyed. The chart kind is registered for the whole
// process, so the checks that need it absent stand before the registration in the same test.
struct DataGridFixture : ::testing::Test {
  TOrviDataGrid Grid;
  void SetUp() override {
    Grid.SetColCount(6);
    Grid.SetRowCount(8);
  }
};

TEST_F(DataGridFixture, ANewGridHasItsDefaultsAndPublishesThem) {
  EXPECT_TRUE(Grid.GetShowHeaderMenu());
  EXPECT_EQ(Grid.GetDefaultFixedRowHeight(), 17);
  EXPECT_EQ(Grid.GetFooterRowCount(), 0);
  EXPECT_EQ(Grid.GetFooter(), nullptr);
  EXPECT_EQ(Grid.GetFooterHeight(), 0);
  EXPECT_TRUE(Grid.GetFixedCellStyle()->GetShowGradient());
  EXPECT_EQ(Grid.GetFixedCellStyle()->GetBgColor(), TColor(0x00E9DCD3));
  EXPECT_EQ(Grid.GetCells(3, 0)->ClassType(), TQdDataHeaderCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(0, 3)->ClassType(), TQdDataHeaderCell::StaticClass());
  EXPECT_EQ(Grid.GetCols(2)->ClassType(), TQdDataGridColumn::StaticClass());
  EXPECT_EQ(FindClass("TOrviDataGrid"), TOrviDataGrid::StaticClass());

  struct Case {
    const char* Name;
    Variant Default;
    Variant Other;
  };
  for (const Case& C : {Case{"DefaultFixedRowHeight", 17, 21}, Case{"FooterRowCount", 0, 2},
                        Case{"ShowHeaderMenu", true, false}, Case{"ColCount", 5, 4}}) {
    SCOPED_TRACE(C.Name);
    // A fresh grid, because the fixture has already set its column count to 6, away from the
    // default of 5.
    TOrviDataGrid Fresh;
    const TPropInfo* Info = GetPropInfo(&Fresh, C.Name);
    ASSERT_NE(Info, nullptr);
    ASSERT_TRUE(Info->DeclaredDefault().has_value());
    // Three things have to agree: the declared default, the value a new grid starts with, and the
    // expected one. Changing a default means changing both its declaration and the initial value.
    EXPECT_EQ(*Info->DeclaredDefault(), C.Default);
    EXPECT_TRUE(Info->IsDefaultValue(Fresh));
    SetPropValue(&Fresh, C.Name, C.Other);
    EXPECT_EQ(GetPropValue(&Fresh, C.Name, false), C.Other);
    EXPECT_FALSE(Info->IsDefaultValue(Fresh));
  }
  // The plain grid keeps its own default.
  EXPECT_EQ(*GetPropInfo(TOrviGrid::StaticClass(), "DefaultFixedRowHeight")->DeclaredDefault(),
            Variant(19));
}

TEST_F(DataGridFixture, TheHeaderMenuIsMadeWhenShownOnOrOnceLoaded) {
  EXPECT_EQ(Grid.GetHeaderMenu(), nullptr);
  Grid.Loaded();
  ASSERT_NE(Grid.GetHeaderMenu(), nullptr);
  EXPECT_EQ(Grid.GetHeaderMenu()->Owner(), &Grid);
  EXPECT_EQ(Grid.GetHeaderMenu()->GetItems()->Count(), 2);

  TOrviDataGrid Other;
  // Switched off before Loaded, so no menu is made; switching it on afterwards makes one at once,
  // with no second Loaded.
  Other.SetShowHeaderMenu(false);
  Other.Loaded();
  EXPECT_EQ(Other.GetHeaderMenu(), nullptr);
  Other.SetShowHeaderMenu(true);
  ASSERT_NE(Other.GetHeaderMenu(), nullptr);
  TPopupMenu* Menu = Other.GetHeaderMenu();
  Other.SetShowHeaderMenu(false);
  Other.SetShowHeaderMenu(true);
  EXPECT_EQ(Other.GetHeaderMenu(), Menu); // kept while switched off
}

TEST_F(DataGridFixture, AColumnTitleIsTheCellOfTheLastFixedRow) {
  Grid.GetColumns(2)->SetTitle("金额");
  EXPECT_EQ(Grid.GetTexts(2, 0), "金额");
  // The last fixed row is now row 2, so the title is written there; what was written in row 0
  // stays as plain cell text.
  Grid.SetFixedRowCount(3);
  Grid.GetColumns(2)->SetTitle("数量");
  EXPECT_EQ(Grid.GetTexts(2, 2), "数量");
  EXPECT_EQ(Grid.GetTexts(2, 0), "金额");
  EXPECT_EQ(Grid.GetColumns(2)->GetTitle(), "数量");
  Grid.SetTexts(4, 2, "日期");
  EXPECT_EQ(Grid.GetColumns(4)->GetTitle(), "日期");
  // Without fixed rows there is no title: nothing is written.
  Grid.SetFixedRowCount(0);
  EXPECT_EQ(Grid.GetColumns(2)->GetTitle(), "");
  // Row 0 is a data row by now. The last fixed row would be index -1, so SetTitle has to return
  // without writing, or it could overwrite data.
  Grid.SetTexts(2, 0, "data");
  Grid.GetColumns(2)->SetTitle("x");
  EXPECT_EQ(Grid.GetTexts(2, 0), "data");
}

TEST_F(DataGridFixture, AColumnKindMakesItsDataCellsOfThatKind) {
  struct Case {
    TQdCellType Kind;
    const char* Name;
    TClass Class;
  };
  for (const Case& C : {Case{cellCheckBox, "CheckBox", TQdCheckBoxCell::StaticClass()},
                        Case{cellComboBox, "ComboBox", TQdComboBoxCell::StaticClass()},
                        Case{cellRadioBox, "RadioBox", TQdRadioBoxCell::StaticClass()},
                        Case{cellNumberSpin, "NumberSpin", TQdNumberSpinCell::StaticClass()},
                        Case{cellDefault, "", TQdTextBoxCell::StaticClass()}}) {
    SCOPED_TRACE(C.Name);
    // Makes sure the cell exists before the kind changes, so that the check below sees a
    // replacement and not a first creation.
    Grid.GetCells(2, 4)->SetText("kept");
    Grid.SetColumnCellType(2, C.Kind);
    EXPECT_EQ(Grid.GetColumns(2)->GetCellType(), C.Kind);
    EXPECT_EQ(Grid.GetColumns(2)->GetCellTypeName(), C.Name);
    EXPECT_EQ(Grid.GetCells(2, 4)->ClassType(), C.Class); // an existing cell is replaced
    EXPECT_EQ(Grid.GetCells(2, 6)->ClassType(), C.Class);
    // The title cell is in a fixed row and keeps its class whatever the column's kind.
    EXPECT_EQ(Grid.GetCells(2, 0)->ClassType(), TQdDataHeaderCell::StaticClass());
  }
  Grid.GetColumns(3)->SetCellTypeName("combobox");
  EXPECT_EQ(Grid.GetColumns(3)->GetCellType(), cellComboBox);
  Grid.SetCellType(1, 5, cellCheckBox);
  EXPECT_EQ(Grid.GetCells(1, 5)->ClassType(), TQdCheckBoxCell::StaticClass());
  EXPECT_NE(Grid.GetCells(1, 4)->ClassType(), TQdCheckBoxCell::StaticClass());

  // An unknown name raises and the column keeps its kind and its cells.
  EXPECT_THROW(Grid.GetColumns(3)->SetCellTypeName("Slider"), Exception);
  EXPECT_EQ(Grid.GetColumns(3)->GetCellType(), cellComboBox);
  EXPECT_EQ(Grid.GetCells(3, 4)->ClassType(), TQdComboBoxCell::StaticClass());
}

TEST_F(DataGridFixture, ColumnItemsAreMadeOnFirstReadCopiedAndFreedByNil) {
  TQdDataGridColumn* Column = Grid.GetColumns(2);
  EXPECT_FALSE(Column->HasCellItems());
  TStrings* Items = Column->GetCellItems();
  ASSERT_NE(Items, nullptr);
  EXPECT_FALSE(Column->HasCellItems()); // made, but empty
  TStringList Given;
  Given.Add("甲");
  Given.Add("乙");
  Column->SetCellItems(&Given);
  Given.Add("丙"); // a copy: the column does not follow
  EXPECT_TRUE(Column->HasCellItems());
  EXPECT_EQ(Column->GetCellItems()->Count(), 2);
  EXPECT_EQ(Column->GetCellItems()->Get(1), "乙");
  // Nil drops the list, so a pointer taken earlier, such as Items, is not to be used after this
  // line; the next read gives an empty list.
  Column->SetCellItems(nullptr);
  EXPECT_FALSE(Column->HasCellItems());
  EXPECT_EQ(Column->GetCellItems()->Count(), 0);
}

TEST_F(DataGridFixture, TypedAccessAnswersTheKindAndRaisesTheInvalidCastForAnother) {
  // Row 2 gets one kind in each of columns 1 to 4; column 5 keeps the default, so every accessor
  // is refused there.
  Grid.SetCellType(1, 2, cellCheckBox);
  Grid.SetCellType(2, 2, cellComboBox);
  Grid.SetCellType(3, 2, cellRadioBox);
  Grid.SetCellType(4, 2, cellNumberSpin);
  using TGet = std::function<TQdCell*(int32_t Col)>;
  struct Case {
    const char* Accessor;
    // -1 matches no column in the loop, so GetCharts has to raise in all five.
    int32_t Col; // the column holding that kind
    TGet Get;
  };
  const std::vector<Case> Cases = {
      {"GetCheckCells", 1, [&](int32_t C) { return Grid.GetCheckCells(C, 2); }},
      {"GetComboCells", 2, [&](int32_t C) { return Grid.GetComboCells(C, 2); }},
      {"GetRadioCells", 3, [&](int32_t C) { return Grid.GetRadioCells(C, 2); }},
      {"GetSpinCells", 4, [&](int32_t C) { return Grid.GetSpinCells(C, 2); }},
      {"GetCharts", -1, [&](int32_t C) { return dynamic_cast<TQdCell*>(Grid.GetCharts(C, 2)); }}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Accessor);
    for (int32_t Col = 1; Col <= 5; ++Col) {
      // The accessor must hand out the very cell GetCells gives, not a copy or a new one.
      if (Col == C.Col) {
        EXPECT_EQ(C.Get(Col), Grid.GetCells(Col, 2));
        continue;
      }
      try {
        C.Get(Col);
        ADD_FAILURE() << "column " << Col << " did not raise";
      } catch (const EInvalidCast& E) {
        EXPECT_STREQ(E.what(), RtlConsts::SInvalidCast);
      }
    }
  }
}

// A chart as the registry sees it, recording what it was told.
struct RecordingChart : IQdGridChart {
  std::vector<TPoint> Told;
  // Runs inside the grid's notification, which lets a test change the registry while the grid is
  // going through it.
  std::function<void()> OnTold;
  void CheckDataSourceChange(TQdCustomGrid*, TQdCell* Cell) override {
    Told.push_back(Cell->Coord());
    if (OnTold) OnTold();
  }
};

TEST_F(DataGridFixture, RegisteredChartsAreToldOfChangedDataCellsOnly) {
  RecordingChart A, B;
  Grid.InternalAddChart(&A);
  Grid.InternalAddChart(&A); // once only
  Grid.InternalAddChart(&B);
  EXPECT_EQ(Grid.GetChartCount(), 2);
  Grid.SetTexts(2, 3, "5");
  Grid.SetTexts(2, 0, "title"); // a fixed row
  Grid.SetTexts(0, 3, "head");  // a fixed column
  EXPECT_EQ(A.Told, (std::vector<TPoint>{{2, 3}}));
  EXPECT_EQ(B.Told, (std::vector<TPoint>{{2, 3}}));
  // A chart that leaves while being told: the others are still told, it is not told again.
  A.OnTold = [&] { Grid.InternalRemoveChart(&B); };
  // A was added first and is told first; its hook then takes B out, so B misses (3, 4) and stays
  // at one entry while A reaches two.
  Grid.SetTexts(3, 4, "6");
  EXPECT_EQ(A.Told.size(), 2u);
  EXPECT_EQ(B.Told.size(), 1u);
  Grid.InternalRemoveChart(&A);
  Grid.SetTexts(3, 5, "7");
  EXPECT_EQ(A.Told.size(), 2u);
  EXPECT_EQ(Grid.GetChartCount(), 0);
}

// A stand-in for the chart cell of the chart layer: it registers with its data grid.
class TTestChartCell : public TQdDataCell, public IQdGridChart {
  ORVI_CLASS(TTestChartCell)
public:
  ~TTestChartCell() override {
    // The registry is given plain pointers, so the cell has to leave before it is gone. In a grid
    // of another kind, or in none, the cast gives null and there is nothing to undo.
    if (auto* Grid = dynamic_cast<TQdCustomDataGrid*>(GetGrid())) Grid->InternalRemoveChart(this);
  }
  void CheckDataSourceChange(TQdCustomGrid*, TQdCell* Cell) override {
    Changed.push_back(Cell->Coord());
  }
  std::vector<TPoint> Changed;

protected:
  void Initialize() override {
    // Same test as in the destructor, so that adding and removing stay paired.
    if (auto* Grid = dynamic_cast<TQdCustomDataGrid*>(GetGrid())) Grid->InternalAddChart(this);
  }
};
ORVI_IMPLEMENT_CLASS(TTestChartCell, TQdDataCell)

// One test: the chart kind's registration lasts as long as the process.
TEST_F(DataGridFixture, AddChartRaisesUntilTheChartKindIsRegisteredThenMergesAChartCell) {
  TClass Before = Grid.GetCells(1, 1)->ClassType();
  try {
    Grid.AddChart(1, 1, 4, 3);
    ADD_FAILURE() << "AddChart did not raise";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "单元格类型 Chart 不可用: 它的单元格类尚未注册");
  }
  // The missing class is noticed before anything is changed: no range merged, no cell replaced, no
  // chart added.
  EXPECT_EQ(Grid.GetMergedCellCount(), 0);
  EXPECT_EQ(Grid.GetCells(1, 1)->ClassType(), Before);
  EXPECT_EQ(Grid.GetChartCount(), 0);
  EXPECT_THROW(Grid.SetColumnCellType(2, cellChart), Exception);
  EXPECT_EQ(Grid.GetColumns(2)->GetCellType(), cellDefault);

  TQdCellTypeManager::RegisterCellClass(cellChart, TTestChartCell::StaticClass());
  IQdGridChart* Chart = Grid.AddChart(1, 1, 4, 3);
  ASSERT_NE(Chart, nullptr);
  // The chart interface and the cell are two bases of one object, so the pointer is cast across
  // from one to the other before it is compared.
  EXPECT_EQ(dynamic_cast<TQdCell*>(Chart), Grid.GetCells(1, 1));
  ASSERT_EQ(Grid.GetMergedCellCount(), 1);
  // Four columns by three rows: the right and bottom values belong to the range.
  EXPECT_EQ(Grid.GetMergedCellRanges(0), TRect(1, 1, 4, 3));
  EXPECT_EQ(Grid.GetChartCount(), 1);
  // (5, 6) lies outside the merged range, and the chart still hears of it.
  Grid.SetTexts(5, 6, "9");
  EXPECT_EQ(static_cast<TTestChartCell*>(Chart)->Changed, (std::vector<TPoint>{{5, 6}}));
  // The cell leaves the registry when it goes.
  Grid.Split(TRect(1, 1, 4, 3));
  // Setting the default kind replaces the chart cell, and its destructor takes it out of the
  // registry.
  Grid.SetCellType(1, 1, cellDefault);
  EXPECT_EQ(Grid.GetChartCount(), 0);
}

TEST_F(DataGridFixture, GetRangeHandsOutACountedRangeOverTheInclusiveRectangle) {
  TInterfaceRef<TQdCellRange> Range = Grid.GetRange(1, 2, 3, 5);
  ASSERT_TRUE(Range);
  EXPECT_EQ(Range->GetGrid(), &Grid);
  EXPECT_EQ(Range->GetLeft(), 1);
  EXPECT_EQ(Range->GetTop(), 2);
  EXPECT_EQ(Range->GetRight(), 3);
  EXPECT_EQ(Range->GetBottom(), 5);
  EXPECT_EQ(Range->RefCount(), 1);
  int Cells = 0;
  Range->ForAll([&](TQdCell*) { ++Cells; });
  // Columns 1 to 3 by rows 2 to 5, both ends included: 3 * 4 = 12.
  EXPECT_EQ(Cells, 12);
}

} // namespace
} // namespace orvi
