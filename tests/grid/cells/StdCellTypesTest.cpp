// Cell types by name and by class, the kinds registered by name, the item arrays of the
// list kinds, and a stored form of a grid with kinds.
#include "grid/cells/Qdstdcells.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi {
namespace {

// Runs F and returns the message of the Exception it throws, or "no error" if it returns normally,
// so a failure that never comes shows up as a plain string mismatch. Anything thrown that is not
// an Exception passes through and fails the test in gtest.
std::string MessageOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) {
    return E.Message();
  }
  return "no error";
}

// Each row ties a type to its name and its class, checked in both directions between name and
// type. The chart row shows that a type has a name even while its class is still null.
TEST(StdCellTypes, NamesAndClassesInTypeOrder) {
  struct Case {
    TQdCellType Type;
    const char* Name;
    TClass Class;
  } Cases[] = {
      {cellDefault, "Normal", TQdTextBoxCell::StaticClass()},
      {cellTextBox, "TextBox", TQdTextBoxCell::StaticClass()},
      {cellCheckBox, "CheckBox", TQdCheckBoxCell::StaticClass()},
      {cellRadioBox, "RadioBox", TQdRadioBoxCell::StaticClass()},
      {cellComboBox, "ComboBox", TQdComboBoxCell::StaticClass()},
      {cellNumberSpin, "NumberSpin", TQdNumberSpinCell::StaticClass()},
      {cellChart, "Chart", nullptr}, // the chart layer registers it
      {cellEllipsisBtn, "Button", TQdEllipsisBtnCell::StaticClass()},
      {cellImageBox, "Image", TQdImageCell::StaticClass()},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(StdCellClasses(C.Type), C.Class);
    EXPECT_EQ(TQdCellTypeManager::CellTypeByName(C.Name), C.Type);
    // The default type is the one asymmetric row: "Normal" is accepted as a name for it, but asked
    // for its name it answers with an empty string. The lookup of "" below closes that round trip.
    EXPECT_EQ(TQdCellTypeManager::CellTypeName(C.Type), C.Type == cellDefault ? "" : C.Name);
  }
  EXPECT_EQ(TQdCellTypeManager::CellTypeByName(""), cellDefault);
  EXPECT_EQ(TQdCellTypeManager::CellTypeByName("checkbox"), cellCheckBox);
  EXPECT_EQ(TQdCellTypeManager::CellTypeByName("RADIOBOX"), cellRadioBox);
}

TEST(StdCellTypes, AnUnknownNameOrAnUnregisteredTypeFailsAndChangesNothing) {
  TOrviGrid Grid;
  TCellClassManager& M = *Grid.GetCellClassManager();
  EXPECT_EQ(MessageOf([] { TQdCellTypeManager::CellTypeByName("Grid"); }),
            "无法识别的单元格类型: Grid");
  EXPECT_EQ(MessageOf([&] { TQdCellTypeManager::SetColType(M, 2, "Grid"); }),
            "无法识别的单元格类型: Grid");
  EXPECT_EQ(MessageOf([&] { TQdCellTypeManager::SetCellType(M, 2, 2, cellChart); }),
            "单元格类型 Chart 不可用: 它的单元格类尚未注册");
  // The name goes in as "chart" and comes back as "Chart": it is first resolved to its type,
  // ignoring case, and the message then uses the type's own name.
  EXPECT_EQ(MessageOf([&] { TQdCellTypeManager::SetRowType(M, 2, "chart"); }),
            "单元格类型 Chart 不可用: 它的单元格类尚未注册");
  // Cell (2, 2) lies in the column, the row and the cell position tried above, so a setting left
  // behind by any of the refused calls would show here, first in the class settings and then in
  // the cell itself.
  EXPECT_EQ(M.GetItem(2, 2), TCellClassManager::StandardCellClass());
  EXPECT_EQ(Grid.GetCells(2, 2)->ClassType(), TCellClassManager::StandardCellClass());
}

TEST(StdCellTypes, KindsForCellsRowsAndColumnsByTypeOrName) {
  TOrviGrid Grid;
  TCellClassManager& M = *Grid.GetCellClassManager();
  // The text is set before the column gets its type, so the check box that takes over must carry
  // the "1" across and read it as true.
  Grid.SetTexts(3, 2, "1");
  TQdCellTypeManager::SetColType(M, 3, "CheckBox");
  TQdCellTypeManager::SetRowType(M, 4, cellComboBox);
  // Cell (3, 4) now has three competing settings: column 3 says check box, row 4 combo box, and
  // the cell itself image.
  TQdCellTypeManager::SetCellType(M, 3, 4, "Image");
  EXPECT_EQ(Grid.GetCells(3, 2)->ClassType(),
            TQdCheckBoxCell::StaticClass()); // replaced, value kept
  EXPECT_TRUE(Grid.GetCells(3, 2)->GetAsBoolean());
  EXPECT_EQ(Grid.GetCells(3, 0)->ClassType(),
            TCellClassManager::StandardFixedCellClass()); // header
  EXPECT_EQ(Grid.GetCells(1, 4)->ClassType(), TQdComboBoxCell::StaticClass());
  EXPECT_EQ(Grid.GetCells(3, 4)->ClassType(), TQdImageCell::StaticClass()); // the cell wins
  TQdCellTypeManager::SetColType(M, 1, cellDefault);
  EXPECT_EQ(Grid.GetCells(1, 1)->ClassType(), TQdTextBoxCell::StaticClass());
}

TEST(StdCellTypes, SetClassNameFindsTheKindsRegisteredByName) {
  TOrviGrid Grid;
  TCellClassManager& M = *Grid.GetCellClassManager();
  for (TClass C : {TQdRadioBoxCell::StaticClass(), TQdImageCell::StaticClass()}) {
    SCOPED_TRACE(C->ClassName());
    M.SetClassName(1, 1, C->ClassName());
    EXPECT_EQ(Grid.GetCells(1, 1)->ClassType(), C);
    EXPECT_EQ(M.GetClassName(1, 1), C->ClassName());
    // Swaps the first three letters for lower case, so "TQdImageCell" is looked up as
    // "tqdImageCell".
    M.SetClassName(2, 2, "tqd" + C->ClassName().substr(3)); // names ignore case
    EXPECT_EQ(Grid.GetCells(2, 2)->ClassType(), C);
  }
  // The other kinds are chosen by type: their names are not registered.
  EXPECT_THROW(M.SetClassName(1, 1, "TQdComboBoxCell"), EClassNotFound);
  // The refused name leaves the class from the loop's last pass in place.
  EXPECT_EQ(Grid.GetCells(1, 1)->ClassType(), TQdImageCell::StaticClass());
}

TEST(StdCellTypes, ItemArraysGrowByTheRuleAndCheckTheirIndexes) {
  TQdCellItems Items;
  std::vector<int32_t> Capacities;
  // Only changes of capacity are recorded. The steps are 4 up to a capacity of 8, then 16 up to
  // 64, then a quarter of the capacity rounded down: 60 + 16 = 76, 76 + 19 = 95, 95 + 23 = 118.
  // The 96th item causes the last step.
  for (int32_t I = 0; I < 100; ++I) {
    int32_t Before = Items.Capacity();
    Items.Add(std::to_string(I));
    if (Items.Capacity() != Before) Capacities.push_back(Items.Capacity());
  }
  EXPECT_EQ(Capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  EXPECT_EQ(Items.Get(99), "99");
  Items.Insert(0, "first");
  EXPECT_EQ(Items.Get(0), "first");
  EXPECT_EQ(Items.Get(1), "0");
  EXPECT_EQ(Items.Count(), 101);

  TOrviGrid Grid;
  Grid.GetCellClassManager()->SetItem(1, 1, TQdRadioBoxCell::StaticClass());
  TQdCell* Radio = Grid.GetCells(1, 1);
  Radio->AddItem("a");
  Radio->AddItem("b");
  EXPECT_EQ(MessageOf([&] { Radio->GetItems(2); }), "List index out of bounds (2)");
  EXPECT_THROW(Radio->SetItems(-1, "x"), EListError);
  // With two items, index 2 is a valid place to insert but not to read, and 3 is beyond both. The
  // count below shows that the refused calls added nothing.
  EXPECT_THROW(Radio->InsertItem(3, "x"), EListError);
  EXPECT_EQ(Radio->GetItemCount(), 2);
  Radio->InsertItem(2, "c"); // at the end
  EXPECT_EQ(Radio->GetItems(2), "c");
  Radio->ClearItems();
  EXPECT_EQ(Radio->GetItemCount(), 0);

  // A check box's one item is its caption; kinds without items refuse.
  Grid.GetCellClassManager()->SetItem(2, 1, TQdCheckBoxCell::StaticClass());
  auto* Check = dynamic_cast<TQdCheckBoxCell*>(Grid.GetCells(2, 1));
  Check->AddItem("one");
  // A second item replaces the caption instead of adding to it, so the count stays at 1.
  Check->AddItem("two");
  EXPECT_EQ(Check->GetItemCount(), 1);
  EXPECT_EQ(Check->GetCaption(), "two");
  Check->ClearItems();
  EXPECT_EQ(Check->GetItemCount(), 0);
  EXPECT_THROW(Check->GetItems(0), EListError);
  Grid.GetCellClassManager()->SetItem(3, 1, TQdImageCell::StaticClass());
  EXPECT_EQ(MessageOf([&] { Grid.GetCells(3, 1)->AddItem("x"); }), "此单元格类型不支持该方法");
}

// Radio values as numbers: empty 0, text its number or -1.
TEST(StdCellTypes, RadioValueAsFloat) {
  TOrviGrid Grid;
  Grid.GetCellClassManager()->SetItem(1, 1, TQdRadioBoxCell::StaticClass());
  TQdCell* Radio = Grid.GetCells(1, 1);
  EXPECT_EQ(Radio->GetAsFloat(), 0);
  Radio->SetAsFloat(2);
  EXPECT_EQ(Radio->GetAsFloat(), 2);
  // A fraction is kept as it is, not cut down to an item index.
  Radio->SetAsString("1.5");
  EXPECT_EQ(Radio->GetAsFloat(), 1.5);
  Radio->SetAsString("none");
  EXPECT_EQ(Radio->GetAsFloat(), -1);
  // The integer reading falls back to -1 as well, so text that is no number cannot be mistaken for
  // item 0.
  EXPECT_EQ(Radio->GetAsInteger(), -1);
}

// The kinds come from the application's class settings; a stored form brings back
// their values into cells of those kinds.
TEST(StdCellTypes, AStoredFormWithKindsRoundTrips) {
  // Run on both grids, and on the loaded one before reading, so that each value arrives in a cell
  // of the kind that wrote it. Six columns leave 1 to 5 for the five kinds beside the header
  // column 0.
  auto Prepare = [](TOrviGrid& G) {
    G.SetColCount(6);
    TCellClassManager& M = *G.GetCellClassManager();
    TQdCellTypeManager::SetColType(M, 1, cellCheckBox);
    TQdCellTypeManager::SetColType(M, 2, cellRadioBox);
    TQdCellTypeManager::SetColType(M, 3, cellComboBox);
    TQdCellTypeManager::SetColType(M, 4, cellNumberSpin);
    TQdCellTypeManager::SetColType(M, 5, cellImageBox);
  };
  TOrviGrid Source;
  Prepare(Source);
  TBitmap Picture(3, 3);
  // The first image gets index 0, which the text "0" in column 5 refers to.
  Source.AddImage(&Picture);
  Source.GetCells(1, 1)->SetAsBoolean(true);
  Source.GetCells(2, 1)->SetAsInteger(2);
  // The combo box has no items here, so its text has to survive without matching one.
  Source.SetTexts(3, 1, "pear");
  Source.GetCells(4, 1)->SetAsFloat(9.9);
  Source.SetTexts(5, 1, "0");
  TMemoryStream Form;
  WriteComponent(Form, &Source);
  // Writing leaves the position at the end of the stream; without going back to 0 the read would
  // find nothing.
  Form.SetPosition(0);
  TOrviGrid Loaded;
  Prepare(Loaded);
  ReadComponent(Form, &Loaded);
  for (int32_t Col = 1; Col <= 5; ++Col) {
    SCOPED_TRACE(Col);
    EXPECT_EQ(Loaded.GetCells(Col, 1)->ClassType(), Source.GetCells(Col, 1)->ClassType());
    EXPECT_EQ(Loaded.GetTexts(Col, 1), Source.GetTexts(Col, 1));
  }
  // The loop above only compares the two grids with each other. These checks pin the values
  // themselves, which would otherwise pass if both sides were wrong in the same way.
  EXPECT_TRUE(Loaded.GetCells(1, 1)->GetAsBoolean());
  EXPECT_EQ(Loaded.GetCells(2, 1)->GetAsInteger(), 2);
  // Compared exactly, so the stored form must not round the double: 9.9 kept in single precision
  // would come back slightly different.
  EXPECT_EQ(Loaded.GetCells(4, 1)->GetAsFloat(), 9.9);
  EXPECT_EQ(dynamic_cast<TQdImageCell*>(Loaded.GetCells(5, 1))->ImageIndex(), 0);
}

} // namespace
} // namespace orvi
