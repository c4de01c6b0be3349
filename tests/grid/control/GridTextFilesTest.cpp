// Tab-separated text files of a grid: what a saved file holds, that a rich grid comes
// back equal, the encodings other programs write, and loads that must change nothing.
#include "grid/control/Vkgrid.h"
#include "grid/model/CellFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace orvi;
using orvi::test::ReadWholeFile;

namespace {

class GridTextFiles : public orvi::test::TTempFolderTest {
protected:
  std::string File = Path("grid.txt");

  void Write(const std::string& Bytes) const {
    std::ofstream(File, std::ios::binary)
        .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  }
};

// Everything the native file keeps of a grid, fixed cells included.
std::vector<uint8_t> Snapshot(TQdCustomGrid& Grid) {
  TMemoryStream Stream;
  Grid.SaveToStream(Stream, true);
  return std::vector<uint8_t>(Stream.Memory(), Stream.Memory() + Stream.GetSize());
}

// Number formats live on the columns, so that a grid loading the file can have them too.
void SetUpColumns(TQdCustomGrid& Grid) {
  Grid.SetColCount(6);
  Grid.SetRowCount(6);
  Grid.GetCols(2)->GetStyle()->SetFormatIndex(4);  // #,##0.00
  Grid.GetCols(3)->GetStyle()->SetFormatIndex(10); // 0.00%
}

// Headers, separators and quotes inside cells, Chinese, formatted numbers and a date,
// empty cells inside and at the end of rows, an empty row between others.
void FillRichGrid(TQdCustomGrid& Grid) {
  SetUpColumns(Grid);
  const char* Headers[] = {"", "名称", "Amount", "Share", "When", "Note"};
  for (int32_t Col = 0; Col < 6; ++Col) Grid.SetTexts(Col, 0, Headers[Col]);
  for (int32_t Row = 1; Row < 6; ++Row) Grid.SetTexts(0, Row, std::to_string(Row));
  const char* Texts[][5] = {
      {"a\tb", "line1\r\nline2", "say \"hi\"", "", "宋体"},
      {"lone\nLF", "lone\rCR", "\"lead", "12\" pipe", ""},
      {" spaced ", "1234.5", "0.25", "2024-03-01", "end"},
      {"", "", "", "", ""},
      {"x", "-0.5", "", "", ""},
  };
  for (int32_t Row = 1; Row < 6; ++Row)
    for (int32_t Col = 1; Col < 6; ++Col) Grid.SetTexts(Col, Row, Texts[Row - 1][Col - 1]);
}

} // namespace

TEST_F(GridTextFiles, SavedFileIsMarkedUTF8WithQuotedFieldsAndNoBreakAfterTheLastRow) {
  TOrviGrid Grid;
  Grid.SetColCount(4);
  Grid.SetRowCount(3);
  Grid.SetTexts(1, 0, "head");
  Grid.SetTexts(2, 1, "a b");
  Grid.SetTexts(3, 1, "x\ty");
  Grid.SetTexts(1, 2, "1");
  struct Case {
    bool WithFixedRows, WithFixedCols;
    std::string Bytes;
  } Cases[] = {
      // An empty first cell still writes its tab; empty last cells keep theirs.
      {false, false, "\xEF\xBB\xBF\t\"a b\"\t\"x\ty\"\r\n1\t\t"},
      {true, false, "\xEF\xBB\xBFhead\t\t\r\n\t\"a b\"\t\"x\ty\"\r\n1\t\t"},
      {false, true, "\xEF\xBB\xBF\t\t\"a b\"\t\"x\ty\"\r\n\t1\t\t"},
  };
  for (const Case& C : Cases) {
    Grid.SaveToTextFile(File, C.WithFixedRows, C.WithFixedCols);
    EXPECT_EQ(ReadWholeFile(File), C.Bytes) << C.WithFixedRows << C.WithFixedCols;
  }
  // A grid of headers only saves an empty text.
  Grid.SetRowCount(1);
  Grid.SaveToTextFile(File, false, false);
  EXPECT_EQ(ReadWholeFile(File), "\xEF\xBB\xBF");
}

TEST_F(GridTextFiles, RichGridComesBackEqualWithAndWithoutHeaders) {
  TOrviGrid Source;
  FillRichGrid(Source);
  ASSERT_EQ(Source.GetTexts(2, 3), "1,234.50");
  ASSERT_EQ(Source.GetTexts(3, 3), "25.00%");
  struct Case {
    bool WithFixedRows, WithFixedCols;
    TVkTextSource Texts;
  } Cases[] = {
      {false, false, tsDisplayText}, {true, true, tsDisplayText}, {true, false, tsDisplayText},
      {false, true, tsDisplayText},  {false, false, tsEditText},  {true, true, tsEditText},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.WithFixedRows << C.WithFixedCols << " edit " << (C.Texts == tsEditText));
    Source.SaveToTextFile(File, C.WithFixedRows, C.WithFixedCols, C.Texts);
    TOrviGrid Loaded;
    SetUpColumns(Loaded);
    Loaded.LoadFromTextFile(File, C.WithFixedRows ? 1 : 0, C.WithFixedCols ? 1 : 0);
    ASSERT_EQ(Loaded.GetColCount(), Source.GetColCount());
    ASSERT_EQ(Loaded.GetRowCount(), Source.GetRowCount());
    EXPECT_EQ(Loaded.GetFixedColCount(), 1);
    EXPECT_EQ(Loaded.GetFixedRowCount(), 1);
    for (int32_t Row = C.WithFixedRows ? 0 : 1; Row < Source.GetRowCount(); ++Row)
      for (int32_t Col = C.WithFixedCols ? 0 : 1; Col < Source.GetColCount(); ++Col) {
        EXPECT_EQ(Loaded.GetTexts(Col, Row), Source.GetTexts(Col, Row)) << Col << "," << Row;
        // Edit texts bring numbers and dates back as values.
        if (C.Texts == tsEditText) {
          EXPECT_EQ(Loaded.GetCells(Col, Row)->GetValueType(),
                    Source.GetCells(Col, Row)->GetValueType())
              << Col << "," << Row;
        }
      }
  }
}

TEST_F(GridTextFiles, FilesOtherProgramsWriteLoadInTheirEncoding) {
  const std::string Text = "宋体\t\"a\tb\"\r\n1\t\"say \"\"hi\"\"\"\r\n";
  auto UTF16 = [&](bool BigEndian) {
    std::string Bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t Unit : UTF8ToUTF16(Text)) {
      char High = static_cast<char>(Unit >> 8), Low = static_cast<char>(Unit & 0xFF);
      Bytes += BigEndian ? High : Low;
      Bytes += BigEndian ? Low : High;
    }
    return Bytes;
  };
  struct Case {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
      {"UTF-8", Text},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + Text},
      {"UTF-16 LE", UTF16(false)},
      {"UTF-16 BE", UTF16(true)},
      {"GBK", UTF8ToAnsi(Text, 936)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Write(C.Bytes);
    TOrviGrid Grid;
    Grid.LoadFromTextFile(File, 0, 0);
    EXPECT_EQ(Grid.GetColCount(), 3);
    EXPECT_EQ(Grid.GetRowCount(), 3);
    EXPECT_EQ(Grid.GetTexts(1, 1), "宋体");
    EXPECT_EQ(Grid.GetTexts(2, 1), "a\tb");
    EXPECT_EQ(Grid.GetTexts(1, 2), "1");
    EXPECT_EQ(Grid.GetTexts(2, 2), "say \"hi\"");
  }
}

TEST_F(GridTextFiles, HeaderCountsPlaceTheData) {
  const std::string Text = "h1\th2\th3\r\nr\t2\t3\r\n";
  struct Case {
    int32_t FixedRows, FixedCols;
    int32_t ColCount, RowCount;
    TPoint First; // where "h1" lands
  } Cases[] = {
      // Without headers in the file, one header row and one header column around it.
      {0, 0, 4, 3, TPoint(1, 1)},
      {1, 2, 3, 2, TPoint(0, 0)},
      {0, 1, 3, 3, TPoint(0, 1)},
      // More header rows than the file has lines: the grid keeps them all.
      {3, 1, 3, 3, TPoint(0, 0)},
  };
  Write(Text);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.FixedRows << "," << C.FixedCols);
    TOrviGrid Grid;
    Grid.SetTexts(2, 2, "old");
    Grid.LoadFromTextFile(File, C.FixedRows, C.FixedCols);
    EXPECT_EQ(Grid.GetFixedRowCount(), std::max(C.FixedRows, 1));
    EXPECT_EQ(Grid.GetFixedColCount(), std::max(C.FixedCols, 1));
    EXPECT_EQ(Grid.GetColCount(), C.ColCount);
    EXPECT_EQ(Grid.GetRowCount(), C.RowCount);
    EXPECT_EQ(Grid.GetTexts(C.First.X, C.First.Y), "h1");
    EXPECT_EQ(Grid.GetTexts(C.First.X + 2, C.First.Y + 1), "3");
  }
}

TEST_F(GridTextFiles, LoadedAreaHoldsOnlyTheFile) {
  TOrviGrid Grid;
  for (int32_t Row = 0; Row < 5; ++Row)
    for (int32_t Col = 0; Col < 5; ++Col) Grid.SetTexts(Col, Row, "old");
  // A trailing line break adds no row; empty fields empty their cells.
  Write("a\t\r\n\tb\r\n");
  Grid.LoadFromTextFile(File, 0, 0);
  EXPECT_EQ(Grid.GetColCount(), 3);
  EXPECT_EQ(Grid.GetRowCount(), 3);
  const char* Expected[3][3] = {{"old", "old", "old"}, {"old", "a", ""}, {"old", "", "b"}};
  for (int32_t Row = 0; Row < 3; ++Row)
    for (int32_t Col = 0; Col < 3; ++Col)
      EXPECT_EQ(Grid.GetTexts(Col, Row), Expected[Row][Col]) << Col << "," << Row;
  // An empty file leaves the header corner alone.
  Write("");
  Grid.LoadFromTextFile(File, 0, 0);
  EXPECT_EQ(Grid.GetColCount(), 1);
  EXPECT_EQ(Grid.GetRowCount(), 1);
}

TEST_F(GridTextFiles, FailedLoadLeavesTheGridAsItWas) {
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "kept");
  Grid.GetCells(2, 2)->SetAsFloat(2.5);
  Grid.SetFixedRowCount(2);
  const std::vector<uint8_t> Before = Snapshot(Grid);
  const std::string TooWide = Path("wide.txt");
  std::ofstream(TooWide, std::ios::binary) << "a" << std::string(65535, '\t') << "z";
  Write("a\tb\r\n");
  struct Case {
    const char* Name;
    std::string FileName;
    int32_t FixedRows, FixedCols;
    bool Stream; // the stream's error, else ERangeError
  } Cases[] = {
      {"missing", Path("missing.txt"), 0, 0, true},
      {"a folder", Dir.string(), 0, 0, true},
      {"more columns than the grid takes", TooWide, 0, 0, false},
      {"a negative header count", File, -1, 0, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.Stream)
      EXPECT_THROW(Grid.LoadFromTextFile(C.FileName, C.FixedRows, C.FixedCols), EStreamError);
    else
      EXPECT_THROW(Grid.LoadFromTextFile(C.FileName, C.FixedRows, C.FixedCols), ERangeError);
    EXPECT_EQ(Snapshot(Grid), Before);
    EXPECT_FALSE(Grid.IsUpdating());
  }
  // The same width fits when the file's first column becomes the header.
  Grid.LoadFromTextFile(TooWide, 0, 1);
  EXPECT_EQ(Grid.GetColCount(), 65536);
  EXPECT_EQ(Grid.GetTexts(65535, 1), "z");
}
