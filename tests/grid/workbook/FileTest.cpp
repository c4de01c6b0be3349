// The grid's xls files: python3-xlrd (an independent reader) reads what SaveToExcel
// wrote cell by cell, LoadFromExcel gives it back, and a file that cannot be read or has
// no such sheet leaves the grid as it was.
#include "grid/control/Vkgrid.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/rtl/Rounding.h"
#include "platform/system/StructuredStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

using namespace orvi;

namespace {

// Saves grids to temporary xls files and checks them from two sides: XlrdFacts turns an outside
// reader's dump into a set of lines to look up, and other tests load the file into a second grid.
// FillRichGrid feeds both the dump test and the round trip, so a change to it must be matched by
// the expected values in both. Grid calls take column then row from 1, while the dump gives sheet,
// row and column from 0: grid cell (1, 3) is "cell 0 2 0". The failure tests check that a failed
// save keeps the old file and a failed load keeps the grid.
std::set<std::string> XlrdFacts(const std::string& File) {
  const std::string Command =
      std::string(ORVI_SYSTEM_PYTHON) + " " + ORVI_EXCEL_DATA + "/xlrd_dump.py '" + File + "' 2>&1";
  FILE* Pipe = ::popen(Command.c_str(), "r");
  // An ASSERT cannot be used in a function that returns a value, so the test goes on after a null
  // pipe, and the loop and the close below check Pipe themselves.
  EXPECT_NE(Pipe, nullptr);
  std::string Output;
  std::array<char, 65536> Buffer;
  size_t N;
  while (Pipe && (N = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    Output.append(Buffer.data(), N);
  // The close yields the script's exit status, and a pipe that never opened counts as -1. Since
  // stderr was joined to stdout, Output holds the Python error when this fails.
  EXPECT_EQ(Pipe ? ::pclose(Pipe) : -1, 0) << Output;
  std::set<std::string> Facts;
  std::istringstream Lines(Output);
  // The set drops order and repeats, so the tests can only ask whether a line is there.
  for (std::string Line; std::getline(Lines, Line);) Facts.insert(Line);
  return Facts;
}

#define EXPECT_FACT(Facts, Line) EXPECT_TRUE((Facts).count(Line)) << "xlrd does not say: " << (Line)

// A formatted sheet: values of every kind, fonts, fills, borders, a merge, sizes,
// hidden lines and frozen panes.
void FillRichGrid(TQdCustomGrid& G) {
  G.SetColCount(6);
  G.SetRowCount(8);
  G.GetCells(1, 1)->SetAsString("标题");
  G.Merge(1, 1, 3, 1);
  G.GetCells(1, 2)->SetAsFloat(1.5);
  G.GetCells(2, 2)->SetAsDateTime(45000.5); // a time of day: NUMBER, not RK
  G.GetCells(3, 2)->SetAsString("text");
  TQdCell* C = G.GetCells(1, 3);
  C->SetAsFloat(1234.5);
  C->GetStyle()->SetFormatIndex(4);
  C->GetStyle()->SetBgColor(clBlack);
  C->GetStyle()->SetHorzAlign(haRight);
  // Four outer sides without the diagonal: the dump shows them as styles=1,1,1,1,0.
  C->GetStyle()->SetBorder(OuterBorderSides, gbsThin, clRed);
  C->GetFont()->SetStyle({fsBold, fsItalic});
  C->GetFont()->SetColor(clWhite);
  C->GetFont()->SetName("Liberation Serif");
  C->GetFont()->SetSize(14);
  G.SetColWidths(2, 150);
  G.SetRowHeights(3, 40);
  G.SetColVisible(4, false);
  G.SetRowVisible(5, false);
  // The coordinate is the first cell that scrolls, so {2, 3} freezes one column and two rows,
  // dumped as vsplit=1 hsplit=2.
  G.SetViewLockCoord({2, 3});
}

using GridXlsFile = test::TTempFolderTest;

TEST_F(GridXlsFile, XlrdReadsTheSavedGridCellByCell) {
  TOrviGrid G;
  FillRichGrid(G);
  G.SaveToExcel(Path("rich.xls"), "中文表");
  std::set<std::string> F = XlrdFacts(Path("rich.xls"));
  EXPECT_FACT(F, "sheets=1");
  EXPECT_FACT(F, "sheet 0 name=中文表");
  EXPECT_FACT(F, "sheet 0 frozen=1 vsplit=1 hsplit=2");
  EXPECT_FACT(F, "cell 0 0 0 text 标题");
  EXPECT_FACT(F, "merged 0 0 0 0 2");
  EXPECT_FACT(F, "cell 0 1 0 number 1.5");
  EXPECT_FACT(F, "cell 0 1 1 date 45000.5");
  EXPECT_FACT(F, "cell 0 1 2 text text");
  EXPECT_FACT(F, "cell 0 2 0 number 1234.5");
  // Font heights are in twentieths of a point: 14 * 20 = 280.
  EXPECT_FACT(F, "font 0 2 0 name=Liberation Serif height=280 bold=1 italic=1 underline=0 struck=0 "
                 "colour=ffffff");
  EXPECT_FACT(F, "border 0 2 0 styles=1,1,1,1,0 colours=ff0000,ff0000,ff0000,ff0000 diag=0,0");
  // Black has the value 0 in the file's colours, so this line and the "pattern=0 colour=none" one
  // below keep a black fill apart from no fill.
  EXPECT_FACT(F, "fill 0 2 0 pattern=1 colour=000000");
  EXPECT_FACT(F, "align 0 2 0 horz=3 vert=1 wrap=0 format=#,##0.00");
  EXPECT_FACT(F, "fill 0 1 0 pattern=0 colour=none");
  EXPECT_FACT(F,
              "font 0 1 0 name=宋体 height=180 bold=0 italic=0 underline=0 struck=0 colour=none");
  // Row heights are in twentieths of a point too: 40 pixels at 15 per pixel make 600.
  EXPECT_FACT(F, "row 0 2 height=600 hidden=0 custom=1");
  std::string Sizes;
  for (const std::string& Fact : F)
    if (Fact.rfind("col ", 0) == 0 || Fact.rfind("row ", 0) == 0) Sizes += Fact + "\n";
  // A hidden line keeps the size it shows with again (here the default one of line 0).
  auto Width = [&](const std::string& Line) { return Line.substr(Line.find("width=")); };
  auto Height = [&](const std::string& Line) { return Line.substr(Line.find("height=")); };
  size_t Col0 = Sizes.find("col 0 0 "), Row0 = Sizes.find("row 0 0 ");
  // Without these stops a missing line would pass npos to substr, which throws and hides the
  // collected sizes.
  ASSERT_NE(Col0, std::string::npos) << Sizes;
  ASSERT_NE(Row0, std::string::npos) << Sizes;
  std::string W = Width(Sizes.substr(Col0, Sizes.find('\n', Col0) - Col0));
  std::string H = Height(Sizes.substr(Row0, Sizes.find('\n', Row0) - Row0));
  // W runs from "width=" to the end of column 0's line; cutting it at the first space drops its
  // own hidden flag so that hidden=1 can follow.
  EXPECT_FACT(F, "col 0 3 " + W.substr(0, W.find(' ')) + " hidden=1") << Sizes;
  EXPECT_FACT(F, "row 0 4 " + H.substr(0, H.find(' ')) + " hidden=1 custom=1") << Sizes;
  TInterfaceRef<IOvWorkbook> Book = CreateOrviWorkBook();
  static_cast<TOvWorkbook*>(Book.Get())->InitWorkbook();
  int32_t Digit = static_cast<TOvWorkbook*>(Book.Get())->GetDigitWidth();
  // Column widths are in 1/256 of a digit's width, so the expected number comes from the
  // workbook's own digit width, read after InitWorkbook. With a digit of 7 pixels, 150 * 256 / 7
  // rounds to 5486.
  EXPECT_FACT(F, "col 0 1 width=" + std::to_string(MulDiv(150, 256, Digit)) + " hidden=0") << Sizes;
}

TEST_F(GridXlsFile, ASavedGridLoadsBackEqual) {
  TOrviGrid A;
  FillRichGrid(A);
  A.SaveToExcel(Path("rich.xls"), "Rich");
  // The first pass loads by index, the second by name; "RICH" finds the sheet saved as "Rich", so
  // names match in any case.
  for (bool ByName : {false, true}) {
    TOrviGrid G;
    G.SetTexts(4, 4, "gone"); // the load starts from a cleared grid
    if (ByName)
      G.LoadFromExcel(Path("rich.xls"), std::string("RICH"));
    else
      G.LoadFromExcel(Path("rich.xls"), 0);
    EXPECT_EQ(G.GetTexts(4, 4), "");
    EXPECT_EQ(G.GetTexts(1, 1), "标题");
    ASSERT_EQ(G.GetMergedCellCount(), 1);
    EXPECT_EQ(G.GetMergedCellRanges(0), TRect(1, 1, 3, 1));
    EXPECT_EQ(G.GetCells(2, 2)->GetAsFloat(), 45000.5);
    // FillRichGrid sets no format on this cell, so whatever index the date gave the source grid is
    // the expected one.
    EXPECT_EQ(G.GetCells(2, 2)->GetFormatIndex(), A.GetCells(2, 2)->GetFormatIndex());
    TQdCell* C = G.GetCells(1, 3);
    EXPECT_EQ(C->GetAsFloat(), 1234.5);
    EXPECT_EQ(C->GetText(), A.GetCells(1, 3)->GetText());
    EXPECT_EQ(C->GetColor(), clBlack);
    EXPECT_EQ(C->PeekStyle()->GetBorderColor(gbTop), clRed);
    EXPECT_TRUE(C->DisplayFont()->SameAs(*A.GetCells(1, 3)->DisplayFont()));
    EXPECT_EQ(G.GetColWidths(2), 150);
    EXPECT_EQ(G.GetRowHeights(3), 40);
    EXPECT_FALSE(G.GetColVisible(4));
    EXPECT_FALSE(G.GetRowVisible(5));
    EXPECT_EQ(G.GetViewLockCoord(), (TPoint{2, 3}));
  }
}

TEST_F(GridXlsFile, SavingOverAFileReplacesItOnlyWhenTheNewOneIsComplete) {
  std::string File = Path("kept.xls");
  TOrviGrid Small;
  Small.SetTexts(1, 1, "old");
  Small.SaveToExcel(File, "S");
  std::string Before = test::ReadWholeFile(File);
  TOrviGrid Large; // more columns than a sheet has
  // A BIFF8 sheet holds 256 columns, so 300 make the save fail while the earlier file is already
  // in place.
  Large.SetColCount(300);
  EXPECT_THROW(Large.SaveToExcel(File, "S"), EOvWorkbookError);
  EXPECT_EQ(test::ReadWholeFile(File), Before);
}

TEST_F(GridXlsFile, NoSuchSheetOrAnUnreadableFileLeavesTheGridAsItWas) {
  TOrviGrid Source;
  Source.SetTexts(1, 1, "x");
  Source.SaveToExcel(Path("one.xls"), "Only");
  std::string Whole = test::ReadWholeFile(Path("one.xls"));
  std::ofstream(Path("cut.xls"), std::ios::binary) << Whole.substr(0, Whole.size() / 2);
  std::string Records = ReadCompoundStream(Path("one.xls"), "Workbook");
  // The container here is intact and only the record stream lacks its last 30 bytes, so the
  // failure has to come from reading the records; cut.xls above breaks the container itself.
  WriteCompoundFile(Path("short.xls"), {{"Workbook", Records.substr(0, Records.size() - 30)}});
  WriteCompoundFile(Path("other.xls"), {{"Book", Records}});
  struct {
    std::string File;
    int32_t Index;
    std::string Name; // used when Index < 0
  } Cases[] = {{Path("one.xls"), 1, ""},   {Path("one.xls"), -1, "Missing"},
               {Path("cut.xls"), 0, ""},   {Path("short.xls"), 0, ""},
               {Path("other.xls"), 0, ""}, {Path("absent.xls"), 0, ""}};
  for (auto& C : Cases) {
    // Each case gets a fresh grid whose column count, text and merge would show a load that
    // cleared or resized before it failed.
    TOrviGrid G;
    G.SetColCount(9);
    G.SetTexts(2, 2, "kept");
    G.Merge(3, 3, 4, 4);
    if (C.Index >= 0)
      EXPECT_THROW(G.LoadFromExcel(C.File, C.Index), Exception) << C.File << " " << C.Index;
    else
      EXPECT_THROW(G.LoadFromExcel(C.File, C.Name), EOvWorkbookError) << C.Name;
    EXPECT_EQ(G.GetTexts(2, 2), "kept") << C.File;
    EXPECT_EQ(G.GetColCount(), 9);
    EXPECT_EQ(G.GetMergedCellCount(), 1);
  }
}

} // namespace
