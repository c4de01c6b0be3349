// LibreOffice and the grid exchange xls workbooks both ways:
// - the grid's saved file and the BIFF8 image of its copy, converted by the office to
//   UTF-8 csv (44,34,76) and the saved file to PDF: the office reads our values, and
//   exactly the copied range;
// - a flat ODS written here (two sheets; styles, a merge, Chinese, a date, a Boolean, a
//   formula), converted by the office to xls, loads into a grid with its values, merge
//   and looks.
// - the office's HTML export of that sheet, on the clipboard as text/html, pastes into a
//   grid with its looks and merge.
// - protection both ways: a protected sheet the office writes gives the grid its locked
//   and hidden cells (an unprotected one none), and a grid with a locked cell saves a
//   protected sheet the office reads with exactly that cell locked.
// The suite's set-up starts the office five times for the whole binary (csv, PDF, xls,
// HTML, flat ODS).
#include "tests/support/Poppler.h"
#include "tests/support/Soffice.h"

#include "grid/control/Vkgrid.h"
#include "grid/workbook/GridWorkbook.h"
#include "platform/controls/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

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

// The first two numbers are the character codes of the comma and the double quote, and 76 selects
// UTF-8. The tests compare the Chinese texts byte for byte, so the encoding has to be fixed here.
const std::string CsvExport = "csv:Text - txt - csv (StarCalc):44,34,76";
// Each of the five conversions gets this limit for itself, so a hanging office fails the set-up
// after two minutes.
const std::chrono::seconds OfficeLimit(120);

// File cell A1 becomes grid cell 1,1, since column 0 and row 0 of the grid are its headers. The
// bold and size attributes are given twice because the office takes the asian ones for Chinese
// text. The formula cell carries its result, 2.5 * 2 = 5. The merged cell is followed by its
// covered cell, so "after" sits in column 3.
const char* FlatOds = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <style:style style:name="bold" style:family="table-cell"><style:table-cell-properties fo:background-color="#ff0000" fo:border="0.74pt solid #0000ff"/><style:text-properties fo:font-weight="bold" fo:font-size="14pt" style:font-weight-asian="bold" style:font-size-asian="14pt"/></style:style>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="第一">
<table:table-row>
 <table:table-cell table:style-name="bold" office:value-type="string"><text:p>粗体</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="2.5"><text:p>2.5</text:p></table:table-cell>
 <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-03-05"><text:p>2024-03-05</text:p></table:table-cell>
 <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.B1]*2" office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>合并</text:p></table:table-cell>
 <table:covered-table-cell/>
 <table:table-cell office:value-type="string"><text:p>after</text:p></table:table-cell>
</table:table-row>
</table:table>
<table:table table:name="Second"><table:table-row><table:table-cell office:value-type="string"><text:p>two</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";

// A protected sheet (every cell locked unless its style says otherwise) and an
// unprotected one.
const char* ProtectedOds = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:style style:name="open" style:family="table-cell"><style:table-cell-properties style:cell-protect="none"/></style:style>
 <style:style style:name="hid" style:family="table-cell"><style:table-cell-properties style:cell-protect="protected formula-hidden"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Guarded" table:protected="true">
<table:table-row>
 <table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
 <table:table-cell table:style-name="open" office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
 <table:table-cell table:style-name="hid" office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
</table:table-row>
</table:table>
<table:table table:name="Free"><table:table-row><table:table-cell office:value-type="float" office:value="4"><text:p>4</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, so callers notice it only through their checks on the content.
std::string ReadFile(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// Splits at LF and strips one CR before it. Empty lines in the middle are kept, but a final line
// end adds no extra line: "a\r\nb\r\n" gives two lines.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  std::istringstream In(Text);
  for (std::string L; std::getline(In, L);) {
    if (!L.empty() && L.back() == '\r') L.pop_back();
    Out.push_back(L);
  }
  return Out;
}

// The source: a header row and column around 4 x 3 data cells.
void FillGrid(TQdCustomGrid& G) {
  // One header column, four data columns and one empty column; the rows likewise, 1 + 3 + 1. The
  // empty ones at the end must not show up in the csv, where the test expects three lines of four
  // fields.
  G.SetColCount(6);
  G.SetRowCount(5);
  // The empty text lands in column 2 of row 3, the cell that the merge below covers, so the merge
  // hides no value and the csv line reads "a,,b,c".
  const char* Texts[3][4] = {
      {"标题", "1.5", "-3", "x y"}, {"中文", "42", "0.125", "end"}, {"a", "", "b", "c"}};
  for (int R = 0; R < 3; ++R)
    for (int C = 0; C < 4; ++C) G.SetTexts(1 + C, 1 + R, Texts[R][C]);
  G.GetCells(1, 1)->GetFont()->SetStyle({fsBold});
  G.GetCells(1, 1)->GetStyle()->SetBgColor(clYellow);
  // The corners are inclusive: columns 1 to 2 of row 3.
  G.Merge(1, 3, 2, 3);
}

// Starting the office is slow, so the suite's set-up makes all the files once and the tests only
// read the results from static members. No test depends on another, and they can run in any order.
// An exception in the set-up means that none of the results can be relied on.
class WorkbookExchange : public ::testing::Test {
protected:
  static std::unique_ptr<TSoffice> Office;
  static std::vector<fs::path> Csv; // saved file, clipboard image
  static fs::path Pdf;
  static fs::path OfficeXls;
  static fs::path OfficeHtml;
  static fs::path OfficeProtectedXls;
  static fs::path LockedOds; // the office's flat ODS of the grid's file with a locked cell
  // The text and the format check are recorded right after the copy, because the HTML test later
  // puts its own content on the same clipboard.
  static std::string ClipText;
  static bool ClipMime;

  static void SetUpTestSuite() {
    InstallWorkbookClipboard();
    // The runner's folder disappears with the runner, so it is kept in a static member until the
    // last test has read its files.
    Office = std::make_unique<TSoffice>();
    fs::path Dir = Office->Folder();
    TOrviGrid G;
    FillGrid(G);
    // The Chinese sheet name goes through the save as well, beside the Chinese cell texts.
    G.SaveToExcel((Dir / "saved.xls").string(), "数据");
    // The copy of columns 2 to 3, rows 1 to 2: exactly that range in the image.
    G.CopyToClipboard(TRect(2, 1, 3, 2));
    TClipboard* Board = Clipboard();
    std::string Image = Board->GetAsBytes(Board->RegisterClipboardFormat("BIFF8"));
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the office opens it. The two fixtures below are written in the same way.
    std::ofstream(Dir / "clip.xls", std::ios::binary) << Image;
    ClipText = Board->GetAsText();
    // Looks at the clipboard through Qt to see the format name other programs get. There may be no
    // data at all, hence the null check before asking for the format.
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ClipMime =
        Data && Data->hasFormat("application/x-openoffice-biff-8;windows_formatname=\"Biff8\"");
    std::ofstream(Dir / "office.fods") << FlatOds;
    std::ofstream(Dir / "protected.fods") << ProtectedOds;
    // A grid of its own with two data cells, only one of them locked, so that the file must tell
    // the two apart.
    TOrviGrid Locked;
    Locked.SetColCount(3);
    Locked.SetRowCount(2);
    Locked.SetTexts(1, 1, "kept");
    Locked.SetTexts(2, 1, "open");
    Locked.GetCells(1, 1)->GetStyle()->SetOptions({gcoLocked});
    Locked.SaveToExcel((Dir / "locked.xls").string(), "Lock");
    // Both files go through one start of the office. The results are used in the order of the
    // inputs: index 0 is the saved file, index 1 the clipboard image.
    Csv = Office->Convert({Dir / "saved.xls", Dir / "clip.xls"}, CsvExport, "", OfficeLimit);
    // Every call has one target format, which is why the same saved file is converted again here.
    // The at call throws if no output came back, instead of reading past the end.
    Pdf = Office->Convert({Dir / "saved.xls"}, "pdf", "", OfficeLimit).at(0);
    std::vector<fs::path> Xls =
        Office->Convert({Dir / "office.fods", Dir / "protected.fods"}, "xls", "", OfficeLimit);
    // The same order as the inputs above: the looks fixture first, the protection fixture second.
    OfficeXls = Xls.at(0);
    OfficeProtectedXls = Xls.at(1);
    LockedOds = Office->Convert({Dir / "locked.xls"}, "fods", "", OfficeLimit).at(0);
    // Made from the flat ODS and not from the office's xls, so the paste test does not depend on
    // what the xls export keeps.
    OfficeHtml = Office->Convert({Dir / "office.fods"}, "html", "", OfficeLimit).at(0);
  }
  // Destroys the runner as soon as the suite ends, and the folder with all inputs and outputs goes
  // with it.
  static void TearDownTestSuite() { Office.reset(); }
};

std::unique_ptr<TSoffice> WorkbookExchange::Office;
std::vector<fs::path> WorkbookExchange::Csv;
fs::path WorkbookExchange::Pdf;
fs::path WorkbookExchange::OfficeXls;
fs::path WorkbookExchange::OfficeHtml;
fs::path WorkbookExchange::OfficeProtectedXls;
fs::path WorkbookExchange::LockedOds;
std::string WorkbookExchange::ClipText;
bool WorkbookExchange::ClipMime = false;

TEST_F(WorkbookExchange, TheOfficeReadsTheSavedGridsValues) {
  std::vector<std::string> L = Lines(ReadFile(Csv.at(0)));
  // Three lines for a grid of five rows: neither the header row nor the empty last row reaches the
  // csv. On a mismatch the whole file is printed.
  ASSERT_EQ(L.size(), 3u) << ReadFile(Csv.at(0));
  EXPECT_EQ(L[0], "标题,1.5,-3,x y");
  EXPECT_EQ(L[1], "中文,42,0.125,end");
  EXPECT_EQ(L[2], "a,,b,c");
}

TEST_F(WorkbookExchange, TheOfficeReadsExactlyTheCopiedRangeFromTheClipboardImage) {
  EXPECT_TRUE(ClipMime);
  // Cells are separated by tabs and each row, the last one too, ends in CR LF.
  EXPECT_EQ(ClipText, "1.5\t-3\r\n42\t0.125\r\n");
  std::vector<std::string> L = Lines(ReadFile(Csv.at(1)));
  // Comparing the whole list also catches extra rows and extra columns, which would show as more
  // lines or trailing commas.
  EXPECT_EQ(L, (std::vector<std::string>{"1.5,-3", "42,0.125"}));
}

TEST_F(WorkbookExchange, TheOfficePrintsTheSavedGrid) {
  EXPECT_EQ(PdfInfo(Pdf).Pages, 1);
  std::string Text = PdfText(Pdf, 1);
  // Looks only for single words, since text taken out of a PDF need not keep the order or spacing
  // of the cells.
  for (const char* Want : {"标题", "中文", "42", "0.125", "end"})
    EXPECT_NE(Text.find(Want), std::string::npos) << Want << " in " << Text;
}

TEST_F(WorkbookExchange, TheOfficesXlsLoadsWithValuesMergesAndLooks) {
  TOrviGrid G;
  // Sheet index 0 is the first sheet; further down the same file is opened by sheet name.
  G.LoadFromExcel(OfficeXls.string(), 0);
  TQdCell* Bold = G.GetCells(1, 1);
  EXPECT_EQ(Bold->GetText(), "粗体");
  EXPECT_TRUE(Bold->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Bold->DisplayFont()->GetSize(), 14);
  EXPECT_EQ(Bold->GetColor(), clRed);
  // The fixture's 0.74pt border arrives as the thin line style, with its blue colour kept.
  EXPECT_EQ(Bold->PeekStyle()->GetBorderStyle(gbTop), gbsThin);
  EXPECT_EQ(Bold->PeekStyle()->GetBorderColor(gbTop), clBlue);
  EXPECT_EQ(G.GetCells(2, 1)->GetAsFloat(), 2.5);
  // Dates are days since 30 December 1899: 1 January 2024 is 45292, and 64 days later gives 45356.
  EXPECT_EQ(G.GetCells(3, 1)->GetAsFloat(), 45356.0); // 2024-03-05
  // The fixture's year-month-day style comes back as number format 14, one of the built-in date
  // formats of xls, so the cell is still a date and not a bare number.
  EXPECT_EQ(G.GetCells(3, 1)->GetFormatIndex(), 14);
  EXPECT_EQ(G.GetCells(4, 1)->GetAsFloat(), 1.0);                        // TRUE
  EXPECT_EQ(G.GetCells(5, 1)->GetAsFloat(), 5.0);                        // the formula's result
  // The neighbour of the red cell must have the default background, or the fill has spread.
  EXPECT_EQ(G.GetCells(2, 1)->GetColor(), DefaultStyle()->GetBgColor()); // unfilled
  ASSERT_EQ(G.GetMergedCellCount(), 1);
  // The rectangle includes its right and bottom cells: columns 1 to 2 of row 2. The fixture says
  // the same with a span of 2 by 1.
  EXPECT_EQ(G.GetMergedCellRanges(0), TRect(1, 2, 2, 2));
  EXPECT_EQ(G.GetTexts(1, 2), "合并");
  EXPECT_EQ(G.GetTexts(3, 2), "after");
  TOrviGrid Second;
  // The sheet is called "Second" in the file, so finding it by "second" shows that the lookup
  // ignores case.
  Second.LoadFromExcel(OfficeXls.string(), std::string("second"));
  EXPECT_EQ(Second.GetTexts(1, 1), "two");
  TOrviGrid First;
  First.LoadFromExcel(OfficeXls.string(), std::string("第一"));
  EXPECT_EQ(First.GetTexts(1, 1), "粗体");
}

TEST_F(WorkbookExchange, TheOfficesHtmlPastesWithItsLooksAndMerge) {
  TClipboard* Board = Clipboard();
  // Open and Close bracket the two writes so that both formats are on the clipboard together. The
  // plain text is a decoy: if the paste preferred it, cell 1,1 would read "text only".
  Board->Open();
  Board->SetAsText("text only");
  Board->SetAsBytes(Board->RegisterClipboardFormat("text/html"), ReadFile(OfficeHtml));
  Board->Close();
  TOrviGrid G;
  G.SetColCount(8);
  G.SetRowCount(8);
  // The target is a single cell, yet the paste must spread from it to the size of the table, here
  // as far as column 5 and row 2. The 8 by 8 grid leaves room for that.
  G.PasteFromClipboard(TRect(1, 1, 1, 1));
  TQdCell* Bold = G.GetCells(1, 1);
  EXPECT_EQ(Bold->GetText(), "粗体");
  EXPECT_TRUE(Bold->DisplayFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(Bold->GetColor(), clRed);
  EXPECT_EQ(G.GetCells(2, 1)->GetAsFloat(), 2.5);
  // HTML carries the formula's result, so the cell holds the plain number 5.
  EXPECT_EQ(G.GetCells(5, 1)->GetAsFloat(), 5.0);
  ASSERT_EQ(G.GetMergedCellCount(), 1);
  EXPECT_EQ(G.GetMergedCellRanges(0), TRect(1, 2, 2, 2));
  EXPECT_EQ(G.GetTexts(1, 2), "合并");
  EXPECT_EQ(G.GetTexts(3, 2), "after");
}

bool HasOption(TOrviGrid& G, int Col, int Row, TQdCellOption Option) {
  return G.GetCells(Col, Row)->GetRealStyle(uaOptions)->GetOptions().Contains(Option);
}

TEST_F(WorkbookExchange, TheOfficesProtectedSheetGivesItsLockedAndHiddenCells) {
  TOrviGrid Guarded;
  Guarded.LoadFromExcel(OfficeProtectedXls.string(), std::string("Guarded"));
  EXPECT_EQ(Guarded.GetCells(1, 1)->GetAsFloat(), 1.0);
  // This cell has no style in the fixture and is locked only by the default. Cell 2 opts out with
  // "none", and cell 3 is both protected and hidden.
  EXPECT_TRUE(HasOption(Guarded, 1, 1, gcoLocked));
  EXPECT_FALSE(HasOption(Guarded, 1, 1, gcoHidden));
  EXPECT_FALSE(HasOption(Guarded, 2, 1, gcoLocked));
  EXPECT_TRUE(HasOption(Guarded, 3, 1, gcoLocked));
  EXPECT_TRUE(HasOption(Guarded, 3, 1, gcoHidden));
  // The locked option has to take effect in the grid, not just be stored: only the open cell may
  // be edited.
  EXPECT_FALSE(Guarded.GetCells(1, 1)->CanEdit());
  EXPECT_TRUE(Guarded.GetCells(2, 1)->CanEdit());
  // The office marks the unprotected sheet's cells locked too: they stay editable.
  TOrviGrid Free;
  Free.LoadFromExcel(OfficeProtectedXls.string(), std::string("Free"));
  // Checks the value first, so that the missing lock below is not simply that of an empty grid.
  EXPECT_EQ(Free.GetCells(1, 1)->GetAsFloat(), 4.0);
  EXPECT_FALSE(HasOption(Free, 1, 1, gcoLocked));
  EXPECT_TRUE(Free.GetCells(1, 1)->CanEdit());
}

TEST_F(WorkbookExchange, TheOfficeReadsTheGridsLockedCellOnAProtectedSheet) {
  const std::string Ods = ReadFile(LockedOds);
  std::smatch Table;
  // The pattern cannot run past the closing bracket of the tag, so the protection flag checked
  // next belongs to the sheet named Lock and to no other.
  ASSERT_TRUE(
      std::regex_search(Ods, Table, std::regex("<table:table [^>]*table:name=\"Lock\"[^>]*>")))
      << Ods;
  EXPECT_NE(Table.str().find("table:protected=\"true\""), std::string::npos) << Table.str();
  // The cells' styles: the unlocked one says so, the locked one does not.
  auto StyleOf = [&](const std::string& Text) {
    std::smatch Cell;
    // Between the cell's opening tag and the text only tags and white space may stand, so the
    // match cannot start at an earlier cell with a different text. The style name must be the
    // tag's first attribute; a cell without one gives an empty string, which the assertions below
    // report.
    std::regex Pattern("<table:table-cell table:style-name=\"([^\"]+)\"[^>]*>\\s*(<[^>]*>\\s*)*" +
                       Text + "<");
    return std::regex_search(Ods, Cell, Pattern) ? Cell[1].str() : std::string();
  };
  auto Protection = [&](const std::string& Style) {
    // Cuts out the one style element, up to its closing tag, so that a protection attribute of a
    // later style is not taken for this one's.
    const size_t Start = Ods.find("<style:style style:name=\"" + Style + "\"");
    if (Start == std::string::npos) return std::string("no style");
    const std::string Element = Ods.substr(Start, Ods.find("</style:style>", Start) - Start);
    std::smatch Props;
    // A style that says nothing about protection counts as protected, so the locked cell passes
    // with or without the attribute.
    return std::regex_search(Element, Props, std::regex("style:cell-protect=\"([^\"]+)\""))
               ? Props[1].str()
               : std::string("protected"); // the default
  };
  const std::string Open = StyleOf("open"), Kept = StyleOf("kept");
  ASSERT_FALSE(Open.empty()) << Ods;
  ASSERT_FALSE(Kept.empty()) << Ods;
  EXPECT_EQ(Protection(Open), "none");
  EXPECT_EQ(Protection(Kept), "protected");
}

} // namespace
