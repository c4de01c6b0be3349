// The column layout of a database grid as XML: the texts it writes, what loading a text
// does to the columns, and the texts and files that must change nothing.
#include "grid/data/Qddbgrids.h"

#include "grid/cells/Qdstdcells.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/XmlDoc.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

// Turns the data columns of a grid into XML text and back, and compares grids by a short record of
// each column's title, field, kind and visibility. Most tests start from the same three columns,
// so that a load which replaces them can be told from one that leaves them alone. Failing loads
// are checked twice: for the error raised, and for columns that are still there afterwards.
constexpr const char* Head = R"(<?xml version="1.0"?>)";

std::string Layout(const std::string& Columns) {
  return std::string(Head) + "<OrviDBGrid><Columns>" + Columns + "</Columns></OrviDBGrid>";
}

// A grid of three data columns: a titled text column, a formula and a check box.
void ThreeColumns(TOrviDBGrid& G) {
  // Column 0 is the fixed one and is not part of a layout. Column 2 is left without a title and a
  // kind, which shows what a save omits.
  G.SetColCount(4);
  G.GetColumns(1)->SetTitle("客户 Customer");
  G.SetColumnFieldName(1, "customer");
  G.SetColumnFieldName(2, "=qty*price");
  G.GetColumns(3)->SetTitle("已付");
  G.SetColumnFieldName(3, "paid");
  G.GetColumns(3)->SetCellType(cellCheckBox);
}

struct TColumnLook {
  std::string Title, Field, Kind;
  bool Visible;
  bool operator==(const TColumnLook&) const = default;
};
std::vector<TColumnLook> Looks(TOrviDBGrid& G) {
  std::vector<TColumnLook> L;
  for (int32_t C = 1; C < G.GetColCount(); ++C)
    L.push_back({G.GetColumns(C)->GetTitle(), G.GetDBColumns(C)->FieldName,
                 G.GetColumns(C)->GetCellTypeName(), G.GetColVisible(C)});
  return L;
}

} // namespace

TEST(DataConfig, SavesTitleFieldAndKindOfEveryDataColumn) {
  TOrviDBGrid G;
  ThreeColumns(G);
  std::string Text;
  G.SaveDataConfig(Text);
  EXPECT_EQ(Text,
            Layout("<Column><Title>客户 Customer</Title><Field>customer</Field></Column>"
                   "<Column><Field>=qty*price</Field></Column>"
                   "<Column><Title>已付</Title><Field>paid</Field><CellType>CheckBox</CellType>"
                   "</Column>"));
  // Loaded into another grid, the same columns; saved again, the same bytes.
  TOrviDBGrid Copy;
  Copy.LoadDataConfig(Text);
  EXPECT_EQ(Looks(Copy), Looks(G));
  std::string Again;
  Copy.SaveDataConfig(Again);
  EXPECT_EQ(Again, Text);
}

TEST(DataConfig, LoadsTheTextsTheLayoutCanHold) {
  struct Case {
    const char* Name;
    // A missing Visible element means visible; a present one is true for the trimmed word true and
    // false for another word such as yes. Kind names are matched in any case and read back in
    // their own spelling, combobox as ComboBox.
    std::string Text;
    int32_t ColCount;
    // The looks expected of columns 1 and up, so ColCount is one more than their number.
    std::vector<TColumnLook> Columns;
  } Cases[] = {
      {"no data column", std::string(Head) + "<OrviDBGrid><Columns/></OrviDBGrid>", 1, {}},
      {"an empty column", Layout("<Column/>"), 2, {{"", "", "", true}}},
      {"visibility: true with spaces",
       Layout("<Column><Visible> true </Visible></Column>"),
       2,
       {{"", "", "", true}}},
      {"visibility: any other word",
       Layout("<Column><Visible>yes</Visible></Column>"),
       2,
       {{"", "", "", false}}},
      {"children of any name, root in any case",
       std::string(Head) +
           "<orvidbgrid><Columns><Item><Title>T</Title><CellType>combobox</CellType></Item>"
           "</Columns><DataSet>ignored</DataSet></orvidbgrid>",
       2,
       {{"T", "", "ComboBox", true}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviDBGrid G;
    // The grid starts with titles and fields of its own, so anything the load fails to clear shows
    // up in the looks.
    ThreeColumns(G);
    G.SetColVisible(2, false);
    G.LoadDataConfig(C.Text);
    EXPECT_EQ(G.GetColCount(), C.ColCount);
    EXPECT_EQ(Looks(G), C.Columns);
  }
  // A layout without "Columns" keeps the columns.
  TOrviDBGrid G;
  // Differs from an empty Columns element, which leaves only the fixed column.
  ThreeColumns(G);
  G.LoadDataConfig(std::string(Head) + "<OrviDBGrid/>");
  EXPECT_EQ(G.GetColCount(), 4);
}

TEST(DataConfig, AHiddenColumnIsSavedWithoutItsVisibilityAndComesBackVisible) {
  TOrviDBGrid G;
  ThreeColumns(G);
  G.SetColVisible(1, false);
  std::string Text;
  G.SaveDataConfig(Text);
  EXPECT_EQ(Text.find("Visible"), std::string::npos);
  // The text says nothing of visibility, so the load shows column 1 again although this same grid
  // had it hidden.
  G.LoadDataConfig(Text);
  EXPECT_TRUE(G.GetColVisible(1));
}

// Nothing changes unless the whole text can be applied.
TEST(DataConfig, ABadTextChangesNothing) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Message; // nullptr: the parser's own
  } Cases[] = {
      {"not XML", "<OrviDBGrid><Columns>", nullptr},
      {"another root", std::string(Head) + "<Grid><Columns><Column/></Columns></Grid>",
       "无法识别的配置文件"},
      {"an unknown kind after a good column",
       Layout("<Column><Title>A</Title></Column><Column><CellType>Slider</CellType></Column>"),
       "无法识别的单元格类型: Slider"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviDBGrid G;
    ThreeColumns(G);
    const auto Before = Looks(G);
    // Handlers are tried in order: a parser error ends in the first, right only where no message
    // is given, and other errors in the second, where the text must match exactly.
    try {
      G.LoadDataConfig(C.Text);
      ADD_FAILURE() << "no error";
    } catch (const EXmlError&) {
      EXPECT_EQ(C.Message, nullptr);
    } catch (const Exception& E) {
      ASSERT_NE(C.Message, nullptr) << E.what();
      EXPECT_STREQ(E.what(), C.Message);
    }
    EXPECT_EQ(G.GetColCount(), 4);
    // In the third case the first column is good, so a load that applied columns as it read them
    // would leave the title A behind.
    EXPECT_EQ(Looks(G), Before);
  }
}

TEST(DataConfig, TheStoredValueIsACountThenTheText) {
  TOrviDBGrid G;
  // The title is padded to bring the whole text to 120 bytes: 120 less the length of the same
  // layout with an empty title.
  const std::string Text =
      Layout("<Column><Title>" +
             std::string(120 - Layout("<Column><Title></Title></Column>").size(), 'x') +
             "</Title></Column>");
  ASSERT_EQ(Text.size(), 120u);
  G.LoadDataConfig(Text);
  TMemoryStream S;
  G.WriteDataConfig(S);
  // Four bytes of count and 120 of text.
  ASSERT_EQ(S.GetSize(), 124);
  S.SetPosition(0);
  EXPECT_EQ(S.ReadInt32(), 120);
  // Counts that lie are the stream's read error, and nothing changes.
  for (int32_t Count : {-1, 121, 1 << 30}) {
    SCOPED_TRACE(Count);
    TOrviDBGrid Other;
    ThreeColumns(Other);
    TMemoryStream Bad;
    // 120 bytes follow whatever the count says: 121 asks for one more than there is, 1 << 30 for
    // far more, and -1 is no length at all.
    Bad.WriteInt32(Count);
    Bad.WriteBuffer(Text.data(), int64_t(Text.size()));
    Bad.SetPosition(0);
    EXPECT_THROW(Other.ReadDataConfig(Bad), EReadError);
    EXPECT_EQ(Other.GetColCount(), 4);
  }
}

// Chinese titles survive the stored form and a file; a layout file in the ANSI code page
// (as older programs wrote them) loads; a missing file changes nothing.
class DataConfigFiles : public TTempFolderTest {};

TEST_F(DataConfigFiles, ChineseTitlesRoundTripThroughAStoredFormAndAFile) {
  TOrviDBGrid G;
  ThreeColumns(G);
  TMemoryStream Form;
  WriteComponent(Form, &G);
  Form.SetPosition(0);
  TOrviDBGrid FromForm;
  ReadComponent(Form, &FromForm);
  EXPECT_EQ(Looks(FromForm), Looks(G));

  const std::string File = Path("layout.xml");
  G.SaveDataConfigFile(File);
  TOrviDBGrid FromFile;
  FromFile.LoadDataConfigFile(File);
  EXPECT_EQ(Looks(FromFile), Looks(G));
  std::string Text;
  G.SaveDataConfig(Text);
  EXPECT_EQ(ReadWholeFile(File), Text);
  EXPECT_EQ(std::filesystem::directory_iterator(Dir)->path().filename(), "layout.xml");
}

TEST_F(DataConfigFiles, AnOlderLayoutInTheAnsiCodePageLoads) {
  const std::string File = Path("old.xml");
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the load. The XML declaration names no encoding, so it gives the loader no hint of code page
  // 936.
  std::ofstream(File, std::ios::binary)
      << UTF8ToAnsi(Layout("<Column><Title>金额</Title><Field>amount</Field></Column>"), 936);
  TOrviDBGrid G;
  G.LoadDataConfigFile(File);
  ASSERT_EQ(G.GetColCount(), 2);
  EXPECT_EQ(G.GetColumns(1)->GetTitle(), "金额");
}

TEST_F(DataConfigFiles, AMissingFileChangesNothing) {
  TOrviDBGrid G;
  ThreeColumns(G);
  EXPECT_THROW(G.LoadDataConfigFile(Path("none.xml")), EFOpenError);
  EXPECT_EQ(G.GetColCount(), 4);
  EXPECT_THROW(G.SaveDataConfigFile(Path("no/folder/layout.xml")), Exception);
}
