// LibreOffice and the grid exchange tab-separated text both ways:
// - the office's text export of a sheet written by hand (data/exchange.fods), put on the
//   system clipboard as another program puts text there, pastes into a grid with every
//   cell of that sheet; loaded as a text file it gives the same cells;
// - the grid's copy of a range (read back from the system clipboard) and its text files
//   (as shown and as edited), loaded by the office as tab-separated text and saved as
//   flat ODS, hold every cell of the grid.
// Every office start costs seconds, so the suite's set-up starts it twice for the whole
// binary: once to export the fixture, once to load all of the grid's files. Without the
// office every test fails: scripts/setup installs it.
#include "tests/interop/FlatOds.h"
#include "tests/support/Soffice.h"

#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellFormat.h"
#include "platform/controls/Clipbrd.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

const std::string TextExport = "csv:Text - txt - csv (StarCalc):9,34,76";
const std::string TextImport = "Text - txt - csv (StarCalc):9,34,76,1";
// Per start: both starts end well inside the test's limit in CMake, so an office that
// hangs is reported with its output.
const std::chrono::seconds OfficeLimit(120);

fs::path Fixture() { return fs::path(ORVI_INTEROP_DATA) / "exchange.fods"; }

// The source grid's data: one header row and column around 4 x 7 cells.
const TRect DataRange{1, 1, 4, 7};

// What tab-separated text must carry (a lone quote, a lone space and a closing line break
// among it), a value of each kind the office reads back as a value, an empty cell inside
// a row and at the end of the last one, and an empty row.
// Texts go in as typed, so numbers and dates become values; a format then changes how
// they show. The formatted values are ones their formats show exactly, so the text as
// shown carries the same values as the text as edited.
struct TSourceCell {
  int32_t Col, Row;
  std::string Text;
  uint16_t Format;
};
const TSourceCell SourceCells[] = {
    {1, 1, "tab\tinside", 0},
    {2, 1, "CR LF\r\nbreak", 0},
    {3, 1, "lone\rCR", 0},
    {4, 1, "lone\nLF", 0},
    {1, 2, "say \"hi\"", 0},
    {2, 2, "\"lead\" quote", 0},
    {3, 2, "  two  spaces  ", 0},
    {1, 3, "中文，表格", 0},
    {2, 3, "42", 0},
    {3, 3, "-3.25", 0},
    {4, 3, "1234.5", 4}, // #,##0.00
    {1, 4, "2024-03-05", 0},
    {2, 4, "12\" pipe", 0},
    {3, 4, "0.125", 10}, // percent with two decimals
    {4, 4, "混合 mixed 文本", 0},
    {1, 6, "\"\"", 0},
    {2, 6, "a\"b", 0},
    {3, 6, "0.1", 0},
    {4, 6, "\"", 0},
    {1, 7, "ends with a break\r\n", 0},
    {2, 7, " ", 0},
};

void BuildSourceGrid(TOrviGrid& G) {
  G.SetColCount(DataRange.Right + 1);
  G.SetRowCount(DataRange.Bottom + 1);
  for (const TSourceCell& C : SourceCells) {
    TQdCell* Cell = G.GetCells(C.Col, C.Row);
    Cell->SetText(C.Text);
    if (C.Format) Cell->GetStyle()->SetFormatIndex(C.Format);
  }
}

// A grid cell in the terms of the office's cells: its value (a date under a date
// format), or its text as it stands.
TOdsCell GridCell(TQdCustomGrid& G, int32_t Col, int32_t Row) {
  TOdsCell Out;
  TQdCell* Cell;
  if (!G.SeekCell(Col, Row, Cell) || Cell->IsEmpty()) return Out;
  if (Cell->IsNumberValue()) {
    Out.Kind = IsDateTimeFormat(Cell->GetFormatIndex()) ? TOdsCell::okDate : TOdsCell::okNumber;
    Out.Value = Cell->GetAsFloat();
  } else {
    Out.Kind = TOdsCell::okString;
    Out.Text = Cell->GetEditText();
  }
  return Out;
}

// The office has one kind of line break inside a cell: CR LF and a lone CR become LF.
TOdsCell AsTheOfficeHoldsIt(TOdsCell Cell) {
  std::string Text;
  for (size_t I = 0; I < Cell.Text.size(); ++I) {
    if (Cell.Text[I] != '\r')
      Text += Cell.Text[I];
    else if (I + 1 == Cell.Text.size() || Cell.Text[I + 1] != '\n')
      Text += '\n';
  }
  Cell.Text = Text;
  return Cell;
}

// What a grid holds for a fixture cell once it read the office's text export: a text as
// it is; a number or a date as the text the office shows for it (its paragraph), which
// reads back as the value when plain (digits with a point; year-month-day with or without
// the time) and stays a text when grouped or a percentage, since typed numbers take no
// thousands separators.
TOdsCell AsReadFromTheExport(const TOdsCell& Cell) {
  static const std::regex PlainNumber(R"(-?[0-9]+(\.[0-9]+)?)");
  static const std::regex PlainDate(R"([0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2})?)");
  if (Cell.Kind != TOdsCell::okNumber && Cell.Kind != TOdsCell::okDate) return Cell;
  if (std::regex_match(Cell.Text, Cell.Kind == TOdsCell::okNumber ? PlainNumber : PlainDate))
    return Cell;
  TOdsCell Shown;
  Shown.Kind = TOdsCell::okString;
  Shown.Text = Cell.Text;
  return Shown;
}

void WriteFile(const fs::path& File, const std::string& Bytes) {
  std::ofstream Out(File, std::ios::binary);
  Out << Bytes;
  if (!Out.flush()) throw std::runtime_error("cannot write " + File.string());
}

std::string ReadFile(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + File.string());
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

// The system clipboard's plain text, as other programs exchange it.
std::string SystemText() {
  Clipboard(); // the application the clipboard needs
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  if (!Data) return "";
  QByteArray Bytes = Data->data("text/plain");
  return std::string(Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

void SetSystemText(const std::string& Bytes) {
  Clipboard();
  auto* Data = new QMimeData;
  Data->setData("text/plain", QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  QGuiApplication::clipboard()->setMimeData(Data);
}

} // namespace

class LibreOfficeExchange : public ::testing::Test {
protected:
  // Filled once by the set-up; a failure there is reported by every test.
  struct TShared {
    TSoffice Office;
    TOrviGrid Source;
    fs::path FixtureText;                // the office's text export of the fixture
    fs::path CopyOds, ShownOds, EditOds; // the grid's copy and text files, loaded by it
  };
  static inline std::unique_ptr<TShared> Shared;
  static inline std::string SetUpError;

  static void SetUpTestSuite() {
    try {
      Shared = std::make_unique<TShared>();
      ConvertAll(*Shared);
    } catch (const std::exception& E) {
      SetUpError = E.what();
    }
  }
  static void TearDownTestSuite() { Shared.reset(); }

  void SetUp() override { ASSERT_EQ(SetUpError, ""); }

private:
  static void ConvertAll(TShared& S) {
    BuildSourceGrid(S.Source);
    const fs::path Dir = S.Office.Folder();
    S.Source.CopyToClipboard(DataRange);
    WriteFile(Dir / "copy.txt", SystemText());
    S.Source.SaveToTextFile((Dir / "shown.txt").string(), false, false);
    S.Source.SaveToTextFile((Dir / "edit.txt").string(), false, false, tsEditText);

    S.FixtureText = S.Office.Convert({Fixture()}, TextExport, "", OfficeLimit)[0];
    std::vector<fs::path> Loaded = S.Office.Convert(
        {Dir / "copy.txt", Dir / "shown.txt", Dir / "edit.txt"}, "fods", TextImport, OfficeLimit);
    S.CopyOds = Loaded[0];
    S.ShownOds = Loaded[1];
    S.EditOds = Loaded[2];
  }
};

TEST_F(LibreOfficeExchange, ItsTextExportPastesAndLoadsIntoEveryCell) {
  const TOdsSheet Sheet = ReadFlatOds(Fixture());
  ASSERT_EQ(Sheet.GetColCount(), 4);
  ASSERT_EQ(Sheet.GetRowCount(), 7);
  const std::string Exported = ReadFile(Shared->FixtureText);

  // Pasted at (1, 1) of a grid larger than the sheet: the paste selects what it wrote.
  TOrviGrid Pasted;
  Pasted.SetColCount(7);
  Pasted.SetRowCount(10);
  SetSystemText(Exported);
  Pasted.PasteFromClipboard({1, 1, 1, 1});
  EXPECT_EQ(Pasted.GetSelection()->GetRange(), TRect(1, 1, 4, 7));

  // Loaded, with one header row and column of the grid's own around the sheet.
  TOrviGrid Loaded;
  Loaded.LoadFromTextFile(Shared->FixtureText.string(), 0, 0);
  EXPECT_EQ(Loaded.GetColCount(), 5);
  EXPECT_EQ(Loaded.GetRowCount(), 8);

  const struct {
    const char* What;
    TOrviGrid& Grid;
  } Cases[] = {{"pasted from the clipboard", Pasted}, {"loaded as a text file", Loaded}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    for (int32_t Row = 1; Row < C.Grid.GetRowCount(); ++Row)
      for (int32_t Col = 1; Col < C.Grid.GetColCount(); ++Col)
        EXPECT_EQ(Describe(GridCell(C.Grid, Col, Row)),
                  Describe(AsReadFromTheExport(Sheet.At(Col - 1, Row - 1))))
            << "cell " << Col << "," << Row;
  }
}

TEST_F(LibreOfficeExchange, ItLoadsOurCopyAndOurTextFilesWithEveryCell) {
  const struct {
    const char* What;
    fs::path TShared::*File;
  } Cases[] = {
      {"the copy", &TShared::CopyOds},
      {"the text file as shown", &TShared::ShownOds},
      {"the text file as edited", &TShared::EditOds},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const TOdsSheet Office = ReadFlatOds((*Shared).*C.File);
    const int32_t Cols = DataRange.Right - DataRange.Left + 1;
    const int32_t Rows = DataRange.Bottom - DataRange.Top + 1;
    EXPECT_EQ(Office.GetColCount(), Cols);
    EXPECT_EQ(Office.GetRowCount(), Rows);
    for (int32_t Row = 0; Row < Rows; ++Row)
      for (int32_t Col = 0; Col < Cols; ++Col)
        EXPECT_EQ(Describe(Office.At(Col, Row)),
                  Describe(AsTheOfficeHoldsIt(
                      GridCell(Shared->Source, DataRange.Left + Col, DataRange.Top + Row))))
            << "cell " << DataRange.Left + Col << "," << DataRange.Top + Row;
  }
}
