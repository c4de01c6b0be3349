// The design registry: the palette page, creating its classes by name, the grid
// editor's verbs (a descendant takes its ancestor's editor), the paper-size editor, and
// a design stored as ".orvi" and as a stored form loading equal into another grid.
#include "grid/control/Vkgrid.h"
#include "grid/design/Qdgriddsgner.h"
#include "grid/design/Qdprnreg.h"
#include "grid/design/Vkgridreg.h"
#include "grid/print/Qdgridprints.h"
#include "platform/rtl/DesignIntf.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

// An application's own grid class: it has no editor of its own.
class TAppGrid : public TOrviGrid {
  ORVI_CLASS(TAppGrid)
public:
  using TOrviGrid::TOrviGrid;
};
// TOrviGrid is also given here as the parent class, and the tests below expect a TAppGrid to be
// served by that parent's editor.
ORVI_IMPLEMENT_CLASS(TAppGrid, TOrviGrid)

namespace {

// Plays the part of the host that owns the design surface. It only counts the Modified calls, so a
// test can tell how many verbs reported a change.
struct TCountingDesigner : IDesigner {
  int Modifications = 0;
  void Modified() override { ++Modifications; }
};

class Registry : public ::testing::Test {
protected:
  // Runs before each test, so within one process the registration is repeated and has to tolerate
  // that.
  void SetUp() override { RegisterGridComponents(); }
};

TEST_F(Registry, ThePalettePageListsTheClassesAndEachIsCreatedByName) {
  std::vector<std::string> Pages = GetPalettePages();
  EXPECT_NE(std::find(Pages.begin(), Pages.end(), "OrviGrid"), Pages.end());
  std::vector<std::string> Names;
  for (TClass C : GetPaletteClasses("OrviGrid")) Names.push_back(C->ClassName());
  const std::vector<std::string> Page = {"TOrviGrid",     "TVkComboBox",     "TOrviTreeGrid",
                                         "TOrviTreeView", "TOrviDataGrid",   "TOrviDBGrid",
                                         "TOrviDBSheet",  "TOrviDBCardGrid", "TOrviGridPrinter"};
  // Whole vectors are compared, so the order of the classes on the page counts as well as their
  // names.
  EXPECT_EQ(Names, Page);
  RegisterGridComponents(); // again: nothing twice
  EXPECT_EQ(GetPaletteClasses("OrviGrid").size(), Page.size());
  std::vector<std::string> Made = Page;
  // These two can be created by name although the page, checked above, does not list them.
  Made.insert(Made.end(), {"TOrviPreviewPanel", "TQdGridPrinter"});
  for (const std::string& N : Made) {
    const char* Name = N.c_str();
    SCOPED_TRACE(Name);
    // Inside the body this Made hides the vector of the same name; the loop is already bound to
    // the vector, so it goes on over the names. The pointer frees each object at the end of its
    // turn.
    std::unique_ptr<TObject> Made(FindClass(Name)->Create());
    EXPECT_EQ(Made->ClassName(), Name);
  }
  EXPECT_TRUE(GetPaletteClasses("NoSuchPage").empty());
}

TEST_F(Registry, TheGridEditorGivesItsVerbsAndADescendantTakesIt) {
  TCountingDesigner Host;
  TAppGrid Grid;
  // No editor is registered for TAppGrid itself, so a result here can only come from the lookup
  // going up to an ancestor.
  auto Editor = GetComponentEditor(&Grid, &Host);
  ASSERT_NE(Editor, nullptr);
  ASSERT_EQ(Editor->GetVerbCount(), 5);
  const char* Verbs[] = {"OrviGrid设计表头...", "OrviGrid设计行头...", "OrviGrid设计器...",
                         "技术支持...", "技术论坛"};
  for (int32_t I = 0; I < 5; ++I) EXPECT_EQ(Editor->GetVerb(I), Verbs[I]);
  TOrviGridPrinter Printer;
  // A class without an editor gives null, so a caller must test the result before asking for
  // verbs.
  EXPECT_EQ(GetComponentEditor(&Printer, &Host), nullptr);
}

TEST_F(Registry, DesignerVerbsOpenTheirRegionAndTellTheHostTheAddressVerbsOpenTheSettings) {
  TCountingDesigner Host;
  TOrviGrid Grid;
  // The two fixed counts differ, and so do the two totals, so a region with columns and rows
  // swapped cannot match the rectangles expected below.
  Grid.SetColCount(8);
  Grid.SetRowCount(20);
  Grid.SetFixedColCount(2);
  Grid.SetFixedRowCount(3);
  std::vector<TRect> Shown;
  std::vector<std::string> Opened;
  // Both hooks are static and shared by the whole process. The replacements capture locals of this
  // test by reference, so the old ones must be back before it returns, or a later call would reach
  // variables that are gone.
  auto OldShow = TOrviGridEditor::ShowDesigner;
  auto OldOpen = TOrviGridEditor::OpenAddress;
  TOrviGridEditor::ShowDesigner = [&](TQdCustomGrid* G, const TRect& R) {
    EXPECT_EQ(G, &Grid);
    Shown.push_back(R);
  };
  TOrviGridEditor::OpenAddress = [&](const std::string& A) {
    Opened.push_back(A);
    return true;
  };
  auto Editor = GetComponentEditor(&Grid, &Host);
  for (int32_t I = 0; I < 5; ++I) Editor->ExecuteVerb(I);
  TOrviGridEditor::ShowDesigner = OldShow;
  TOrviGridEditor::OpenAddress = OldOpen;
  int32_t LastCol = Grid.GetColCount() - 1, LastRow = Grid.GetRowCount() - 1;
  // Rectangles are left, top, right, bottom in cells, with both ends included. With 2 fixed
  // columns and 3 fixed rows the column header spans rows 0 to 2 from column 2 on, the row header
  // columns 0 to 1 from row 3 on, and the body starts at 2, 3.
  EXPECT_EQ(Shown,
            (std::vector<TRect>{{2, 0, LastCol, 2}, {0, 3, 1, LastRow}, {2, 3, LastCol, LastRow}}));
  // One report for each of the three designer verbs; opening an address leaves the design
  // unchanged and reports nothing.
  EXPECT_EQ(Host.Modifications, 3);
  EXPECT_EQ(Opened, (std::vector<std::string>{TOrviGridEditor::SupportAddress,
                                              TOrviGridEditor::ForumAddress}));
}

TEST_F(Registry, ThePaperSizeEditorListsEveryNameAndSetsByName) {
  TOrviGridPrinter Printer;
  const TPropInfo* Info = GetPropInfo(&Printer, "PaperSize");
  ASSERT_NE(Info, nullptr);
  auto Editor = GetPropertyEditor(&Printer, Info);
  // The editor is chosen by the property, not just by its type, so its concrete class is checked.
  ASSERT_NE(dynamic_cast<TOrviPrinterPageSizeProperty*>(Editor.get()), nullptr);
  std::vector<std::string> Names = Editor->GetValues();
  EXPECT_EQ(Names.size(), 69u);
  // A new printer starts at size 9, and the editor shows the size by name, not by number.
  EXPECT_EQ(Editor->GetValue(), PaperSizeToString(9));
  Editor->SetValue(PaperSizeToString(8));
  EXPECT_EQ(Printer.GetPaperSize(), 8);
  // An unknown name throws before anything is stored, so the size set above stays.
  EXPECT_THROW(Editor->SetValue("不是纸张"), Exception);
  EXPECT_EQ(Printer.GetPaperSize(), 8);
  // Another property gets the plain editor: its names for an enumeration.
  auto Plain = GetPropertyEditor(&Printer, GetPropInfo(&Printer, "Orientation"));
  EXPECT_EQ(Plain->GetValues(), (std::vector<std::string>{"poPortrait", "poLandscape"}));
}

TEST_F(Registry, ADesignLoadsEqualAsAnOrviFileAndAsAStoredForm) {
  test::TTempFolder Folder;
  TOrviGridDesigner D;
  TOrviGrid& G = *D.GetGrid();
  G.SetTexts(1, 1, "标题");
  G.Merge(1, 1, 3, 1);
  G.GetCells(2, 2)->GetStyle()->SetFormatIndex(7);
  G.GetCells(2, 2)->SetText("1234.5");
  G.SetColWidths(3, 111);
  G.SetPageOrientation(gpoLandscape);

  // The designer's file: loaded by an application's grid.
  std::string File = Folder.Path("a.orvi");
  G.SaveToFile(File, false);
  TOrviGrid App;
  App.LoadFromFile(File);
  EXPECT_EQ(App.GetTexts(1, 1), "标题");
  EXPECT_EQ(App.GetCells(1, 1)->GetWidth(), 3);
  // The cell has a format, so its shown text is compared with the source grid's and not with the
  // literal typed in; the number behind it is checked separately.
  EXPECT_EQ(App.GetTexts(2, 2), G.GetTexts(2, 2));
  EXPECT_EQ(App.GetCells(2, 2)->GetAsFloat(), 1234.5);
  EXPECT_EQ(App.GetColWidths(3), 111);

  // The stored form, read back with ReadComponent into a grid of the application.
  TMemoryStream Form;
  WriteComponent(Form, &G);
  // Writing leaves the position at the end of the stream; without going back to 0 the reader would
  // find nothing.
  Form.SetPosition(0);
  TOrviGrid Loaded;
  ReadComponent(Form, &Loaded);
  EXPECT_EQ(Loaded.GetTexts(1, 1), "标题");
  EXPECT_EQ(Loaded.GetTexts(2, 2), G.GetTexts(2, 2));
  EXPECT_EQ(Loaded.GetColWidths(3), 111);
  EXPECT_EQ(Loaded.GetColCount(), G.GetColCount());
  EXPECT_EQ(Loaded.GetPageOrientation(), gpoLandscape);
}

} // namespace
} // namespace orvi
