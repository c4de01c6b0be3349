// Our workbook as python3-xlrd, an independent reader, sees it: values, fonts, fills,
// borders, formats, merges, sizes, hidden rows and columns, panes, Chinese sheet
// names, the 1904 date mode, and strings split across CONTINUE records.
#include "tests/excel/XlsFixtures.h"

#include "platform/system/StructuredStorage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace orvi::xls {
namespace {

// xlrd's facts about File, one a line.
std::set<std::string> XlrdFacts(const std::string& File) {
  const std::string Command =
      std::string(ORVI_SYSTEM_PYTHON) + " " + ORVI_EXCEL_DATA + "/xlrd_dump.py '" + File + "' 2>&1";
  // Standard error is merged into the pipe, so a Python traceback ends up in Output and is shown
  // when the status check fails.
  FILE* Pipe = ::popen(Command.c_str(), "r");
  // The ASSERT macros need a function returning void, so this check lets execution go on and the
  // later lines test Pipe themselves.
  EXPECT_NE(Pipe, nullptr);
  std::string Output;
  std::array<char, 65536> Buffer;
  size_t N;
  // Output is drained to the end before pclose, so the script can't block on a full pipe.
  while (Pipe && (N = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
    Output.append(Buffer.data(), N);
  const int Status = Pipe ? ::pclose(Pipe) : -1;
  EXPECT_EQ(Status, 0) << Output;
  if (std::getenv("ORVI_SHOW_XLRD")) std::fputs(Output.c_str(), stderr);
  // A set drops order and duplicates, so a fact is looked up by its whole line, with its sheet and
  // cell numbers in it.
  std::set<std::string> Facts;
  std::istringstream Lines(Output);
  for (std::string Line; std::getline(Lines, Line);) Facts.insert(Line);
  return Facts;
}

#define EXPECT_FACT(Facts, Line) EXPECT_TRUE((Facts).count(Line)) << "xlrd does not say: " << (Line)

class XlsXlrd : public test::TTempFolderTest {};

TEST_F(XlsXlrd, ReadsOurFormattedSheetCellByCell) {
  TWorkbook Book;
  const std::string Long = test::BuildRichWorkbook(Book);
  TStringStream Stream;
  Book.SaveToStream(Stream);
  WriteCompoundFile(Path("ours.xls"), {{"Workbook", Stream.DataString()}});
  const std::set<std::string> F = XlrdFacts(Path("ours.xls"));

  EXPECT_FACT(F, "sheets=2");
  EXPECT_FACT(F, "datemode=1");
  EXPECT_FACT(F, "sheet 0 name=数据表");
  EXPECT_FACT(F, "sheet 1 name=Second");
  EXPECT_FACT(F, "cell 0 0 0 text Hello");
  EXPECT_FACT(F, "cell 0 0 1 number 1.5");
  EXPECT_FACT(F, "cell 0 0 2 date 45000.123456789");
  EXPECT_FACT(F, "cell 0 0 3 bool 1");
  EXPECT_FACT(F, "cell 0 1 0 text 中文文本");
  EXPECT_FACT(F, "cell 0 1 1 number -123456.0");
  // The trailing space stays: a blank cell has no value after its kind, and the match is exact.
  EXPECT_FACT(F, "cell 0 2 0 blank ");
  EXPECT_FACT(F, "cell 0 2 1 text cached");
  EXPECT_FACT(F, "cell 0 4 255 text last column");
  EXPECT_FACT(F,
              "font 0 0 0 name=宋体 height=240 bold=1 italic=1 underline=2 struck=0 colour=ff0000");
  // The fifth style is side 4, the one diagonal the fixture sets, hence diag=1,0. Blue was given
  // as 0xFF0000, blue byte first, and reads here as 0000ff.
  EXPECT_FACT(F, "border 0 0 0 styles=1,2,6,5,3 colours=0000ff,0000ff,0000ff,0000ff diag=1,0");
  EXPECT_FACT(F, "fill 0 0 0 pattern=1 colour=123456");
  EXPECT_FACT(F, "align 0 0 0 horz=2 vert=1 wrap=1 format=General");
  EXPECT_FACT(F, "fill 0 2 0 pattern=1 colour=000000");
  EXPECT_FACT(F, "align 0 0 2 horz=0 vert=2 wrap=0 format=m/d/yy");
  EXPECT_FACT(F, "merged 0 3 4 0 2");
  // 20 characters times 256 units gives 5120.
  EXPECT_FACT(F, "col 0 1 width=5120 hidden=0");
  EXPECT_FACT(F, "col 0 2 width=3000 hidden=1");
  EXPECT_FACT(F, "row 0 1 height=600 hidden=0 custom=1");
  EXPECT_FACT(F, "row 0 2 height=300 hidden=1 custom=0");
  EXPECT_FACT(F, "sheet 0 frozen=1 vsplit=1 hsplit=2");
  EXPECT_FACT(F, "sheet 1 frozen=0 vsplit=0 hsplit=0");
  // One wide character makes the whole text UTF-16: 9000 units take 18000 bytes, which at 8224 a
  // record need at least three records.
  EXPECT_FACT(F, "cell 1 0 0 text " + Long);
  EXPECT_FACT(F, "cell 1 1 0 text text 1");
  EXPECT_FACT(F, "cell 1 3000 0 text text 3000");
  EXPECT_FACT(F, "cell 1 3001 1 text text 7");
}

} // namespace
} // namespace orvi::xls
