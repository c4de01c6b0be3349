// The bridge's mapping between grids and the package's workbook, in memory: the default
// content, what an exported grid range becomes, what an imported sheet becomes, and a
// rich grid round trip.
#include "excel/Ovxlsclasses.h"
#include "grid/control/Vkgrid.h"
#include "grid/workbook/Ovworkbooks.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace orvi;

namespace {

// One helper with shortcuts into the workbook it holds in memory. Sheet coordinates are zero-based
// and given as column, row, so without fixed lines in the range grid cell (1, 1) is sheet cell (0,
// 0).
struct TBridge {
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  // The cast relies on CreateOrviGridExcelHelper making exactly this class; it reaches the
  // workbook, which these tests inspect directly.
  TOrviGridExcelHelper& H() const { return *static_cast<TOrviGridExcelHelper*>(Helper.Get()); }
  xls::TWorkbook& Book() const { return H().Workbook().Book(); }
  xls::TWorkSheet& Sheet(int Index = 0) const { return *Book().GetSheets().GetItem(Index); }
  // Null where the sheet has no cell record, which the tests use to tell a missing cell from an
  // empty one. The parameter hides the method of the same name, hence this->.
  xls::TCellRecord* Cell(int Col, int Row, int Sheet = 0) const {
    return this->Sheet(Sheet).GetCells().GetCell(uint16_t(Col), uint16_t(Row));
  }
  // Looks at the first sheet and dereferences the cell, so the cell must exist. The cell stores an
  // index into the workbook's shared XF list, not the XF itself.
  xls::TXFRecord& XFOf(int Col, int Row) const {
    return *Book().GetGlobals().GetXFs().GetItem(Cell(Col, Row)->GetXF());
  }
  // Appends, since the current sheet count is the new position. InitWorkbook comes first so that
  // the default XFs and fonts are there; on later calls it changes nothing, so several sheets can
  // go into one book.
  TInterfaceRef<IOvWorksheet> NewSheet(const std::string& Name) const {
    H().Workbook().InitWorkbook();
    TInterfaceRef<IOvWorksheet> S = H().Workbook().GetWorksheets()->Add(H().GetSheetCount());
    S->SetSheetName(Name);
    return S;
  }
};

// Turns a record body into the spaced lowercase form of the expected tables, so a mismatch shows
// which byte differs. The body has a fixed 20 bytes, so there is a trailing space to remove.
std::string Hex(const std::array<uint8_t, 20>& Body) {
  std::string S;
  char Buf[4];
  for (uint8_t B : Body) {
    std::snprintf(Buf, sizeof Buf, "%02x ", B);
    S += Buf;
  }
  S.pop_back();
  return S;
}

// A grid of 4 x 4 data cells below one fixed row and one fixed column.
std::unique_ptr<TOrviGrid> SmallGrid() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetColCount(5);
  G->SetRowCount(5);
  return G;
}

TEST(BridgeDefaultContent, AWorkbookWithoutSheetsHoldsThePartsFontsXFsStylesAndFormats) {
  TBridge B;
  B.H().Workbook().InitWorkbook();
  B.H().Workbook().InitWorkbook(); // once only
  xls::TWorkbookGlobals& G = B.Book().GetGlobals();
  ASSERT_EQ(G.GetFonts().Count(), 6);
  // GetItem takes the font index a record is referred to by, not its position: the fifth record
  // answers to 5 and the sixth to 6.
  const int FontIndexes[] = {0, 1, 2, 3, 5, 6}; // the format has no font 4
  for (int I = 0; I < 6; ++I) {
    xls::TFontRecord* F = G.GetFonts().GetItem(FontIndexes[I]);
    ASSERT_NE(F, nullptr) << I;
    EXPECT_EQ(F->GetName(), "宋体");
    // Heights are in twentieths of a point: 240 is 12 points and 180 is 9.
    EXPECT_EQ(F->GetHeight(), I < 5 ? 240 : 180);
    EXPECT_EQ(F->GetColorIndex(), 32767);
    EXPECT_EQ(F->GetCharset(), 134);
  }
  const char* XFs[] = {
      "00 00 00 00 f5 ff 10 00 00 00 00 00 00 00 00 00 00 00 c0 20",
      "01 00 00 00 f5 ff 10 00 00 f4 00 00 00 00 00 00 00 00 c0 20",
      "01 00 00 00 f5 ff 10 00 00 f4 00 00 00 00 00 00 00 00 c0 20",
      "02 00 00 00 f5 ff 10 00 00 f4 00 00 00 00 00 00 00 00 c0 20",
      "02 00 00 00 f5 ff 10 00 00 f4 00 00 00 00 00 00 00 00 c0 20",
  };
  const char* Plain = "00 00 00 00 f5 ff 10 00 00 f4 00 00 00 00 00 00 00 00 c0 20";
  const char* Tail[] = {
      "00 00 00 00 01 00 10 00 00 00 00 00 00 00 00 00 00 00 c0 20",
      "05 00 09 00 f5 ff 10 00 00 f8 00 00 00 00 00 00 00 00 c0 20",
      "05 00 2c 00 f5 ff 10 00 00 f8 00 00 00 00 00 00 00 00 c0 20",
      "05 00 2a 00 f5 ff 10 00 00 f8 00 00 00 00 00 00 00 00 c0 20",
      "05 00 2b 00 f5 ff 10 00 00 f8 00 00 00 00 00 00 00 00 c0 20",
      "05 00 29 00 f5 ff 10 00 00 f8 00 00 00 00 00 00 00 00 c0 20",
  };
  ASSERT_EQ(G.GetXFs().Count(), 21);
  for (int I = 0; I < 21; ++I) {
    // Five entries from the first table, ten equal ones and six from the last make up the 21.
    // Order matters, since cells refer to XFs by position.
    const char* Want = I < 5 ? XFs[I] : I < 15 ? Plain : Tail[I - 15];
    EXPECT_EQ(Hex(G.GetXFs().GetItem(I)->GetBody()), Want) << "XF " << I;
  }
  const uint32_t Styles[] = {0xFF058010, 0xFF008000, 0xFF048011,
                             0xFF078012, 0xFF038013, 0xFF068014};
  ASSERT_EQ(G.GetStyles().Count(), 6);
  for (int I = 0; I < 6; ++I) {
    std::string Want(4, '\0');
    // The body is compared in little-endian order: 0xFF058010 must be stored as the bytes 10 80 05
    // FF.
    for (int K = 0; K < 4; ++K) Want[K] = char((Styles[I] >> (8 * K)) & 0xFF);
    EXPECT_EQ(G.GetStyles().GetItem(I)->SaveBody(), Want) << "style " << I;
  }
  // Compared by position as well as by number, so the records must be added in this order, 42
  // before 41 included.
  const std::pair<uint16_t, std::string> Formats[] = {
      {5, "\"￥\"#,##0;\"￥\"\\-#,##0"},
      {6, "\"￥\"#,##0;[Red]\"￥\"\\-#,##0"},
      {7, "\"￥\"#,##0.00;\"￥\"\\-#,##0.00"},
      {8, "\"￥\"#,##0.00;[Red]\"￥\"\\-#,##0.00"},
      {42, "_ \"￥\"* #,##0_ ;_ \"￥\"* \\-#,##0_ ;_ \"￥\"* \"-\"_ ;_ @_ "},
      {41, "_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
      {44, "_ \"￥\"* #,##0.00_ ;_ \"￥\"* \\-#,##0.00_ ;_ \"￥\"* \"-\"??_ ;_ @_ "},
      {43, "_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
      {23, "\\$#,##0_);\\(\\$#,##0\\)"},
      {24, "\\$#,##0_);[Red]\\(\\$#,##0\\)"},
      {25, "\\$#,##0.00_);\\(\\$#,##0.00\\)"},
      {26, "\\$#,##0.00_);[Red]\\(\\$#,##0.00\\)"},
  };
  ASSERT_EQ(G.GetFormats().Count(), 12);
  for (int I = 0; I < 12; ++I) {
    EXPECT_EQ(G.GetFormats().GetItem(I)->GetIndex(), Formats[I].first);
    EXPECT_EQ(G.GetFormats().GetItem(I)->GetText(), Formats[I].second);
  }
  EXPECT_EQ(B.H().GetSheetCount(), 0);
}

TEST(BridgeDefaultContent, AWorkbookSavedWithoutSheetsReadsBackWithTheSameRecords) {
  TBridge Saved;
  TStringStream Stream;
  // No sheet was added and InitWorkbook was not called here, so saving itself has to bring in the
  // default content.
  Saved.Helper->SaveToStream(Stream);
  TBridge Read;
  // Writing leaves the position at the end of the stream; loading has to start from the beginning.
  Stream.Seek(0, TSeekOrigin::soBeginning);
  Read.Helper->LoadFromStream(Stream);
  xls::TWorkbookGlobals& A = Saved.Book().GetGlobals();
  xls::TWorkbookGlobals& G = Read.Book().GetGlobals();
  ASSERT_EQ(G.GetXFs().Count(), 21);
  for (int I = 0; I < 21; ++I)
    EXPECT_EQ(Hex(G.GetXFs().GetItem(I)->GetBody()), Hex(A.GetXFs().GetItem(I)->GetBody())) << I;
  ASSERT_EQ(G.GetFonts().Count(), 6);
  for (int I : {0, 1, 2, 3, 5, 6})
    EXPECT_EQ(G.GetFonts().GetItem(I)->SaveBody(), A.GetFonts().GetItem(I)->SaveBody()) << I;
  ASSERT_EQ(G.GetStyles().Count(), 6);
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(G.GetStyles().GetItem(I)->SaveBody(), A.GetStyles().GetItem(I)->SaveBody()) << I;
  for (uint16_t Index : {5, 6, 7, 8, 23, 24, 25, 26, 41, 42, 43, 44}) {
    // Looked up by format number rather than position, because the number is what an XF refers to.
    // The null test guards the dereference below it.
    ASSERT_NE(G.GetFormats().FindIndex(Index), nullptr) << Index;
    EXPECT_EQ(G.GetFormats().FindIndex(Index)->GetText(),
              A.GetFormats().FindIndex(Index)->GetText());
  }
  EXPECT_EQ(Read.H().GetSheetCount(), 0);
}

// --- export ---

TEST(BridgeExport, TheGridLineFlagGivesBorderlessCellsThinBordersOnAllSixSides) {
  // Both runs use a new grid and a new workbook, so no XF from one can serve the other.
  for (bool GridLine : {false, true}) {
    auto G = SmallGrid();
    G->SetTexts(1, 1, "x");
    TBridge B;
    B.Helper->AddSheet("S", G.get(), GridLine);
    for (int Side = 0; Side < 6; ++Side)
      EXPECT_EQ(B.XFOf(0, 0).GetBorderStyle(Side), GridLine ? 1 : 0)
          << GridLine << " side " << Side;
  }
}

TEST(BridgeExport, FixedColoursFillFixedCellsAndTheFixedRowsColourWins) {
  auto G = SmallGrid();
  G->GetCells(1, 1)->SetColor(clYellow);
  TBridge B;
  // The range starts at (0, 0), so it takes in the fixed row and column and sheet and grid
  // coordinates agree. Red is the fixed columns' colour and blue the fixed rows'; the corner
  // belongs to both and comes out blue.
  B.Helper->AddSheet("S", G.get(), TRect(0, 0, 2, 2), 0, 0, false, clRed, clBlue);
  xls::TPaletteRecord& P = B.Book().GetGlobals().GetPalette();
  struct {
    int Col, Row;
    TColor Want;
  } Cases[] = {{0, 0, clBlue}, {1, 0, clBlue}, {0, 1, clRed}, {1, 1, clYellow}};
  for (auto& C : Cases) {
    xls::TXFRecord& XF = B.XFOf(C.Col, C.Row);
    EXPECT_EQ(XF.GetCellPattern(), 1) << C.Col << "," << C.Row;
    // An XF holds a palette index, not a colour, so the comparison has to go through the
    // workbook's palette.
    EXPECT_EQ(P.GetColor(XF.GetCellFgColorIndex()), uint32_t(C.Want)) << C.Col << "," << C.Row;
  }
  EXPECT_EQ(B.XFOf(2, 2).GetCellPattern(), 0); // no colour: no fill
}

TEST(BridgeExport, EmptyValuesAddCellsOnlyWithAStyle) {
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  S->AddCell(0, 0, Variant::Null(), 0);
  // The last argument is the XF index. 0 counts as no style, so the null value before this line
  // leaves no cell, while 21 makes one that carries the look alone.
  S->AddCell(0, 1, Variant::Null(), 21);
  S->AddCell(0, 2, Variant(std::string()), 0);
  S->AddCell(0, 3, Variant(std::string()), 21);
  S->AddCell(0, 4, Variant(2.5));
  EXPECT_EQ(B.Cell(0, 0), nullptr);
  ASSERT_NE(B.Cell(0, 1), nullptr);
  EXPECT_EQ(B.Cell(0, 1)->GetXF(), 21);
  EXPECT_EQ(B.Cell(0, 2), nullptr);
  ASSERT_NE(B.Cell(0, 3), nullptr);
  // An empty string with a style is stored as a blank cell, not as a text cell of length zero.
  EXPECT_TRUE(B.Cell(0, 3)->GetValue().IsNull());
  EXPECT_EQ(B.Cell(0, 4)->GetValue().AsDouble(), 2.5);
  // The row record spans the cells' columns.
  S->AddCell(3, 4, Variant(1.0));
  // Row 4 had a cell in column 0 and now has one in column 3, so its record must have grown to
  // span 0 to 3.
  EXPECT_EQ(B.Sheet().GetRows().GetItem(4)->GetMinCol(), 0);
  EXPECT_EQ(B.Sheet().GetRows().GetItem(4)->GetMaxCol(), 3);
}

TEST(BridgeExport, AMergedRangeIsWrittenOnceFromItsAnchorAndCutToTheRange) {
  auto G = SmallGrid();
  G->SetTexts(1, 1, "a");
  G->Merge(1, 1, 2, 2);
  G->SetTexts(3, 3, "b");
  G->Merge(3, 3, 4, 4);
  TBridge B;
  // Grid cells 1 to 3 in both directions become sheet cells 0 to 2. The second merge covers 3 to
  // 4, so one corner of it lies inside.
  B.Helper->AddSheet("S", G.get(), TRect(1, 1, 3, 3), 0, 0, false, clNone, clNone);
  xls::TCellRangesRecord& M = B.Sheet().GetMergedCells();
  ASSERT_EQ(M.GetCount(), 1); // the second range reaches past the range: cut to one cell
  EXPECT_EQ(M.GetItem(0), (xls::TCellRangesRecord::TCellRange{0, 1, 0, 1}));
  EXPECT_EQ(B.Cell(0, 0)->GetValue().AsString(), "a");
  EXPECT_NE(B.Cell(1, 1), nullptr); // a covered cell is a cell of its own
  // What is left of the second merge is its anchor alone, so its text is written as in a plain
  // cell.
  EXPECT_EQ(B.Cell(2, 2)->GetValue().AsString(), "b");
}

TEST(BridgeExport, WhatASheetCannotAddressIsRefusedBeforeASheetIsAdded) {
  // A sheet has 256 columns and 65536 rows; each case is one past one of these limits and well
  // within the other.
  struct {
    int32_t Cols, Rows;
  } Cases[] = {{257, 10}, {10, 65537}};
  for (auto& C : Cases) {
    TOrviGrid G;
    // One more than the case says, for the grid's fixed column and fixed row, which are not
    // exported here.
    G.SetColCount(C.Cols + 1);
    G.SetRowCount(C.Rows + 1);
    G.SetTexts(C.Cols, C.Rows, "last");
    TBridge B;
    EXPECT_THROW(B.Helper->AddSheet("S", &G, false), EOvWorkbookError) << C.Cols << "x" << C.Rows;
    // The check must come before the sheet is added, or a refused export would leave an empty
    // sheet behind; the same workbook is used again below.
    EXPECT_EQ(B.H().GetSheetCount(), 0);
    // The fixed line now counts within the number, so the data shrinks by one each way: 257
    // columns leave 256, and 65537 rows leave 65536.
    G.SetColCount(C.Cols);
    G.SetRowCount(C.Rows);
    EXPECT_NO_THROW(B.Helper->AddSheet("S", &G, false)); // the largest that fits
    EXPECT_EQ(B.H().GetSheetCount(), 1);
  }
}

TEST(BridgeExport, EqualLooksShareOneFontAndOneXF) {
  TOrviGrid G;
  G.SetColCount(21);
  G.SetRowCount(201);
  for (int32_t R = 1; R <= 200; ++R)
    for (int32_t C = 1; C <= 20; ++C) {
      // The values differ from cell to cell and the fill takes two colours, so any sharing must
      // come from the look and not from the content.
      G.GetCells(C, R)->SetAsFloat(R * C);
      G.GetCells(C, R)->SetColor(C % 2 ? clRed : clGreen);
    }
  TBridge B;
  B.Helper->AddSheet("S", &G, false);
  // The 21 default XFs plus one for red and one for green, for 4000 cells. Without sharing, the
  // list would grow with each cell.
  EXPECT_EQ(B.Book().GetGlobals().GetXFs().Count(), 21 + 2);
  // The cells all show the grid's font, which is added once to the six default fonts.
  EXPECT_EQ(B.Book().GetGlobals().GetFonts().Count(), 6 + 1);
  // Sheet columns 0 and 2 are grid columns 1 and 3, both red; sheet column 1 is grid column 2,
  // which is green.
  EXPECT_EQ(B.Cell(0, 0)->GetXF(), B.Cell(2, 199)->GetXF());
  EXPECT_NE(B.Cell(0, 0)->GetXF(), B.Cell(1, 0)->GetXF());
}

TEST(BridgeExport, FontsFillsAndNumberFormatsGoIntoTheXF) {
  auto G = SmallGrid();
  TQdCell* Bold = G->GetCells(1, 1);
  Bold->SetText("b");
  Bold->GetFont()->SetStyle({fsBold, fsItalic, fsUnderline});
  Bold->GetFont()->SetColor(clRed);
  Bold->GetFont()->SetSize(14);
  Bold->SetColor(clBlack);
  TQdCell* Date = G->GetCells(2, 1);
  Date->SetAsDateTime(45000.5);
  TBridge B;
  B.Helper->AddSheet("S", G.get(), false);
  xls::TWorkbookGlobals& WG = B.Book().GetGlobals();
  xls::TXFRecord& XF = B.XFOf(0, 0);
  xls::TFontRecord* Font = WG.GetFonts().GetItem(XF.GetFontIndex());
  ASSERT_NE(Font, nullptr);
  // The workbook's font keeps underlining in a field of its own, so the style flags hold just bold
  // and italic.
  EXPECT_EQ(Font->GetStyle(), xls::xfsBold | xls::xfsItalic);
  EXPECT_EQ(Font->GetUnderline(), xls::ulSingle);
  // 14 points times 20.
  EXPECT_EQ(Font->GetHeight(), 280);
  EXPECT_EQ(WG.GetPalette().GetColor(Font->GetColorIndex()), uint32_t(clRed));
  // A black fill is a fill, not "none".
  EXPECT_EQ(XF.GetCellPattern(), 1);
  EXPECT_EQ(WG.GetPalette().GetColor(XF.GetCellFgColorIndex()), uint32_t(clBlack));
  // The cell got no format of its own, so index 14, a built-in date format, must come from the
  // value being a date. Without it the sheet would show a bare number.
  EXPECT_EQ(B.XFOf(1, 0).GetFormatIndex(), 14);
  EXPECT_EQ(B.Cell(1, 0)->GetValue().AsDouble(), 45000.5);
}

// --- import ---

TEST(BridgeImport, SheetCellsLandBelowTheFixedRowsAndRightOfTheFixedColumns) {
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  S->AddCell(0, 0, Variant(1.5));
  S->AddCell(2, 1, Variant(std::string("a")));
  // The leading zeros would be lost if the text were taken for a number on the way in.
  S->AddCell(1, 3, Variant(std::string("00123")));
  TOrviGrid G; // one fixed row and column, 5 x 5
  B.Helper->ReadSheet(&G, 0);
  EXPECT_EQ(G.GetCells(1, 1)->GetAsFloat(), 1.5);
  // Sheet cell (2, 1) moves by one fixed column and one fixed row to (3, 2).
  EXPECT_EQ(G.GetTexts(3, 2), "a");
  EXPECT_EQ(G.GetCells(2, 4)->GetValueType(), zvtString); // text stays text
  EXPECT_EQ(G.GetTexts(2, 4), "00123");
  // The last sheet row used is 3, which becomes grid row 4, so at least 5 rows are needed. In the
  // same way sheet column 2 asks for at least 4 columns.
  EXPECT_GE(G.GetRowCount(), 5);
  EXPECT_GE(G.GetColCount(), 4);
}

TEST(BridgeImport, AnXFsFontIndexNamesTheFontItself) {
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  xls::TXFList& XFs = B.Book().GetGlobals().GetXFs();
  // Font 6 is the default content's 9-point font (the sixth record: the format has no
  // font 4); index 1 is one of its 12-point ones.
  uint16_t Small = uint16_t(XFs.AddIndexed(std::make_unique<xls::TXFRecord>(6, 0, 0)));
  // The first constructor argument is the font index. AddIndexed takes over the record and returns
  // the index that cells refer to it by.
  uint16_t Large = uint16_t(XFs.AddIndexed(std::make_unique<xls::TXFRecord>(1, 0, 0)));
  S->AddCell(0, 0, Variant(1.0), Small);
  S->AddCell(1, 0, Variant(1.0), Large);
  TOrviGrid G;
  B.Helper->ReadSheet(&G, 0);
  // Index 6 has to reach the font of height 180, that is 9 points. Counting positions from zero
  // would look for a seventh font, and there are six.
  EXPECT_EQ(G.GetCells(1, 1)->DisplayFont()->GetSize(), 9);
  EXPECT_EQ(G.GetCells(2, 1)->DisplayFont()->GetSize(), 12);
}

TEST(BridgeImport, WidthsHiddenLinesAndFillsComeBackAsStored) {
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  S->SetColWidths(0, 100);
  // Width 0 and hidden are different cases: this column comes in with size 0, while the hidden one
  // keeps its stored 80 to be shown with later.
  S->SetColWidths(1, 0);
  S->SetColWidths(2, 80);
  S->SetColHidden(2, true);
  S->SetRowHeights(1, 40);
  S->SetRowHidden(2, true);
  xls::TXFList& XFs = B.Book().GetGlobals().GetXFs();
  // Makes an XF with the given fill and returns its index for AddCell. The list owns the record
  // after the move, so the index is all that remains to the caller.
  auto Fill = [&](uint8_t Pattern, uint16_t Fg) {
    auto XF = std::make_unique<xls::TXFRecord>(0, 0, 0);
    XF->SetCellPattern(Pattern);
    XF->SetCellFgColorIndex(Fg);
    return uint16_t(XFs.AddIndexed(std::move(XF)));
  };
  S->AddCell(0, 0, Variant(1.0), Fill(1, 8));  // black
  S->AddCell(1, 0, Variant(1.0), Fill(0, 8));  // no fill, whatever the colour says
  S->AddCell(2, 0, Variant(1.0), Fill(0, 64)); // LibreOffice's unfilled cells
  S->AddCell(3, 0, Variant(1.0), Fill(1, 10)); // red
  // Read back from the sheet first, so that a wrong height in the grid further down can be put
  // down to the import.
  EXPECT_EQ(S->GetRowHeights(1), 40);
  TOrviGrid G;
  B.Helper->ReadSheet(&G, 0);
  EXPECT_EQ(G.GetColWidths(1), 100);
  EXPECT_EQ(G.GetColWidths(2), 0);
  EXPECT_FALSE(G.GetColVisible(3));
  // Sheet column 2 is grid column 3. Its size is kept aside while hidden, so it is read from the
  // store and not from GetColWidths.
  EXPECT_EQ(G.Store().GetSavedSize(gaCol, 3), 80);
  EXPECT_EQ(G.GetRowHeights(2), 40);
  EXPECT_FALSE(G.GetRowVisible(3));
  EXPECT_EQ(G.GetCells(1, 1)->GetColor(), clBlack);
  // Pattern 0 decides, not the colour index: the cell shows the default background although its
  // index is the same as that of the black cell.
  EXPECT_EQ(G.GetCells(2, 1)->GetColor(), DefaultStyle()->GetBgColor());
  EXPECT_EQ(G.GetCells(3, 1)->GetColor(), DefaultStyle()->GetBgColor());
  EXPECT_EQ(G.GetCells(4, 1)->GetColor(), clRed);
}

TEST(BridgeImport, NumberFormatsBecomeTheGridsOwnIndexes) {
  // Dates, with or without a time, map to 14 and times and durations to 18. Formats without a
  // match give 0, as does the one whose "d" is quoted text and not a day code.
  struct {
    uint16_t Index;
    const char* Text; // nullptr: built in
    uint16_t Want;
  } Cases[] = {{4, nullptr, 4},         {14, nullptr, 14},       {22, nullptr, 14},
               {46, nullptr, 18},       {164, "yyyy-mm-dd", 14}, {165, "hh:mm:ss", 18},
               {166, "[h]:mm", 18},     {167, "0.000", 0},       {168, "\"d\"0.0", 0},
               {169, "mmm d, yyyy", 14}};
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  xls::TWorkbookGlobals& WG = B.Book().GetGlobals();
  int Row = 0;
  for (auto& C : Cases) {
    // Custom formats need a record in the workbook for the import to read their text; built-in
    // ones are known by number alone.
    if (C.Text) WG.GetFormats().Add(std::make_unique<xls::TFormatRecord>(C.Index, C.Text));
    auto XF = std::make_unique<xls::TXFRecord>(0, 0, 0);
    XF->SetFormatIndex(C.Index);
    S->AddCell(0, Row++, Variant(45000.25), uint16_t(WG.GetXFs().AddIndexed(std::move(XF))));
  }
  TOrviGrid G;
  B.Helper->ReadSheet(&G, 0);
  Row = 0;
  for (auto& C : Cases) EXPECT_EQ(G.GetCells(1, 1 + Row++)->GetFormatIndex(), C.Want) << C.Index;
}

TEST(BridgeImport, A1904WorkbooksDatesMoveToTheGridsEpoch) {
  TBridge B;
  TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
  // Day 0 of a 1904 workbook is 1 January 1904, which is 1462 in the count the grid uses. Dates
  // therefore need 1462 added on import.
  B.Book().GetGlobals().SetDate1904(true);
  auto XF = std::make_unique<xls::TXFRecord>(0, 0, 0);
  // The date format is what marks the number as a date; the second cell has none and must not be
  // shifted.
  XF->SetFormatIndex(14);
  S->AddCell(0, 0, Variant(0.0),
             uint16_t(B.Book().GetGlobals().GetXFs().AddIndexed(std::move(XF))));
  S->AddCell(1, 0, Variant(3.0)); // not a date: as stored
  TOrviGrid G;
  B.Helper->ReadSheet(&G, 0);
  EXPECT_EQ(G.GetCells(1, 1)->GetAsFloat(), 1462.0); // 1904-01-01
  EXPECT_EQ(G.GetCells(2, 1)->GetAsFloat(), 3.0);
}

TEST(BridgeImport, SheetsAreFoundByNameWithoutRegardToCase) {
  TBridge B;
  B.NewSheet("Sheet1");
  B.NewSheet("数据")->AddCell(0, 0, Variant(std::string("found")));
  // FindSheet gives the zero-based position, or -1 when no sheet has the name.
  EXPECT_EQ(B.Helper->FindSheet("SHEET1"), 0);
  EXPECT_EQ(B.Helper->FindSheet("数据"), 1);
  EXPECT_EQ(B.Helper->FindSheet("none"), -1);
  TOrviGrid G;
  B.Helper->ReadSheet(&G, std::string("数据"));
  EXPECT_EQ(G.GetTexts(1, 1), "found");
  // Two sheets have the positions 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(B.Helper->ReadSheet(&G, 2), EOvWorkbookError);
}

// The XF's locked and hidden flags mean something only on a protected sheet: an office
// marks every cell locked, and a locked grid cell refuses edits.
TEST(BridgeImport, LockedAndHiddenComeInOnlyFromAProtectedSheet) {
  for (bool Protected : {false, true}) {
    TBridge B;
    TInterfaceRef<IOvWorksheet> S = B.NewSheet("S");
    xls::TXFList& XFs = B.Book().GetGlobals().GetXFs();
    auto Locked = std::make_unique<xls::TXFRecord>(0, 0, 0); // locked, as a new XF is
    auto Hidden = std::make_unique<xls::TXFRecord>(0, 0, 0);
    Hidden->SetIsHidden(true);
    // A new XF starts out locked, so this is cleared to test the hidden flag on its own.
    Hidden->SetIsLocked(false);
    auto Open = std::make_unique<xls::TXFRecord>(0, 0, 0);
    Open->SetIsLocked(false);
    S->AddCell(0, 0, Variant(1.0), uint16_t(XFs.AddIndexed(std::move(Locked))));
    S->AddCell(1, 0, Variant(std::string("h")), uint16_t(XFs.AddIndexed(std::move(Hidden))));
    S->AddCell(2, 0, Variant(3.0), uint16_t(XFs.AddIndexed(std::move(Open))));
    // The cells and their XFs are the same in both runs; this flag alone decides whether the
    // import heeds them.
    B.Sheet().SetProtected(Protected);
    TOrviGrid G;
    B.Helper->ReadSheet(&G, 0);
    auto Options = [&](int Col) {
      return G.GetCells(Col, 1)->GetRealStyle(uaOptions)->GetOptions();
    };
    EXPECT_EQ(Options(1).Contains(gcoLocked), Protected) << Protected;
    EXPECT_FALSE(Options(1).Contains(gcoHidden)) << Protected;
    EXPECT_EQ(Options(2).Contains(gcoHidden), Protected) << Protected;
    EXPECT_FALSE(Options(2).Contains(gcoLocked)) << Protected;
    EXPECT_FALSE(Options(3).Contains(gcoLocked)) << Protected;
    // Only the locked cell refuses editing.
    EXPECT_EQ(G.GetCells(1, 1)->CanEdit(), !Protected) << Protected;
    EXPECT_TRUE(G.GetCells(3, 1)->CanEdit()) << Protected;
  }
}

// --- both ways ---

// A grid's locked or hidden cell makes its sheet protected, every other cell unlocked;
// a grid without one gives an unprotected sheet. Either way the grid comes back so.
TEST(BridgeRoundTrip, LockedCellsProtectTheirSheetAndComeBack) {
  for (bool AnyLocked : {false, true}) {
    TOrviGrid A;
    A.SetColCount(4);
    A.SetRowCount(2);
    for (int Col = 1; Col <= 3; ++Col) A.GetCells(Col, 1)->SetAsFloat(Col);
    if (AnyLocked) {
      A.GetCells(1, 1)->GetStyle()->SetOptions({gcoLocked});
      A.GetCells(2, 1)->GetStyle()->SetOptions({gcoHidden});
    }
    TBridge Saved;
    // The range leaves out the fixed row and column, so the three cells land in sheet columns 0 to
    // 2.
    Saved.Helper->AddSheet("S", &A, TRect(1, 1, 3, 1), 0, 0, false, clNone, clNone);
    EXPECT_EQ(Saved.Sheet().GetProtected(), AnyLocked);
    EXPECT_EQ(Saved.XFOf(0, 0).ReadMisc().Locked, AnyLocked);
    // A new XF starts out locked. The export has to clear that for cells the grid does not lock,
    // or protecting the sheet would lock them all.
    EXPECT_FALSE(Saved.XFOf(2, 0).ReadMisc().Locked);
    TStringStream Stream;
    // Goes through the saved bytes, so both the sheet's protection and the XFs' flags have to
    // survive writing and loading.
    Saved.Helper->SaveToStream(Stream);
    Stream.Seek(0, TSeekOrigin::soBeginning);
    TBridge Read;
    Read.Helper->LoadFromStream(Stream);
    EXPECT_EQ(Read.Sheet().GetProtected(), AnyLocked);
    TOrviGrid G;
    Read.Helper->ReadSheet(&G, 0);
    auto Options = [&](int Col) {
      return G.GetCells(Col, 1)->GetRealStyle(uaOptions)->GetOptions();
    };
    // On the unprotected sheet nothing may come in as locked; on the protected one the locked and
    // hidden options must return to their own cells without spreading.
    EXPECT_EQ(Options(1).Contains(gcoLocked), AnyLocked);
    EXPECT_EQ(Options(2).Contains(gcoHidden), AnyLocked);
    EXPECT_FALSE(Options(2).Contains(gcoLocked));
    EXPECT_FALSE(Options(3).Contains(gcoLocked));
  }
}

// Everything the bridge maps, set on a grid, written as a sheet and read back.
TEST(BridgeRoundTrip, ARichGridComesBackEqual) {
  TOrviGrid A;
  A.SetColCount(8);
  A.SetRowCount(10);
  A.GetCells(1, 1)->SetAsFloat(3.14159265358979);
  A.GetCells(2, 1)->SetAsString("中文 text");
  A.GetCells(3, 1)->SetAsDateTime(45000.75);
  TQdCell* Styled = A.GetCells(4, 1);
  Styled->SetAsFloat(-12.5);
  TQdGridStyle* S = Styled->GetStyle();
  S->SetBgColor(RGB(0x12, 0x34, 0x56)); // outside the palette: a free slot takes it
  S->SetHorzAlign(haCenter);
  S->SetVertAlign(vaTop);
  S->SetWrapText(true);
  S->SetFormatIndex(4);
  S->SetBorder(gbLeft, gbsThick, clRed);
  S->SetBorder(gbBottom, gbsDouble, clBlue);
  S->SetBorder(gbDiagonalDown, gbsThin, clGreen);
  Styled->GetFont()->SetStyle({fsBold, fsStrikeOut});
  Styled->GetFont()->SetName("Liberation Sans");
  Styled->GetFont()->SetSize(11);
  A.GetCells(1, 3)->SetAsString("merged");
  A.Merge(1, 3, 3, 4);
  A.SetColWidths(2, 120);
  A.SetRowHeights(2, 33);
  // A hidden line must keep its size for when it is shown again; the saved column size is compared
  // at the end.
  A.SetColVisible(5, false);
  A.SetRowVisible(6, false);
  // The two parts differ, so a column and row exchanged on the way would be noticed.
  A.SetViewLockCoord({2, 3});

  TBridge B;
  // Grid lines are off; with them on, the sides without a border would come back thin and the test
  // of the top border would fail.
  B.Helper->AddSheet("Rich", &A, false);
  TOrviGrid G;
  // The sheet was added as "Rich"; the lookup by name ignores case.
  B.Helper->ReadSheet(&G, std::string("rich"));

  EXPECT_EQ(G.GetCells(1, 1)->GetAsFloat(), 3.14159265358979);
  EXPECT_EQ(G.GetTexts(2, 1), "中文 text");
  EXPECT_EQ(G.GetCells(3, 1)->GetAsFloat(), 45000.75);
  // The format was not set on the source cell. It comes from the date value, and it is what makes
  // the number a date again in the new grid.
  EXPECT_EQ(G.GetCells(3, 1)->GetFormatIndex(), 14);
  TQdCell* Back = G.GetCells(4, 1);
  EXPECT_EQ(Back->GetAsFloat(), -12.5);
  const TQdGridStyle* BS = Back->PeekStyle();
  EXPECT_EQ(Back->GetColor(), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(BS->GetHorzAlign(), haCenter);
  EXPECT_EQ(BS->GetVertAlign(), vaTop);
  EXPECT_TRUE(BS->GetWrapText());
  EXPECT_EQ(BS->GetFormatIndex(), 4);
  EXPECT_EQ(BS->GetBorderStyle(gbLeft), gbsThick);
  EXPECT_EQ(BS->GetBorderColor(gbLeft), clRed);
  EXPECT_EQ(BS->GetBorderStyle(gbBottom), gbsDouble);
  EXPECT_EQ(BS->GetBorderColor(gbBottom), clBlue);
  EXPECT_EQ(BS->GetBorderStyle(gbDiagonalDown), gbsThin);
  // This side was not set, so it shows that the borders next to it did not spread.
  EXPECT_EQ(BS->GetBorderStyle(gbTop), gbsNone);
  const TFont* F = Back->DisplayFont();
  EXPECT_EQ(F->GetName(), "Liberation Sans");
  EXPECT_EQ(F->GetSize(), 11);
  EXPECT_EQ(F->GetStyle(), (TFontStyles{fsBold, fsStrikeOut}));
  // A cell without a font of its own must come back at the grid font's size, not at that of the
  // workbook's default font.
  EXPECT_EQ(G.GetCells(1, 1)->DisplayFont()->GetSize(), A.GetFont()->GetSize());
  ASSERT_EQ(G.GetMergedCellCount(), 1);
  EXPECT_EQ(G.GetMergedCellRanges(0), TRect(1, 3, 3, 4));
  EXPECT_EQ(G.GetTexts(1, 3), "merged");
  EXPECT_EQ(G.GetColWidths(2), 120);
  // Column 1 was not resized, so its default width must survive the conversion to the sheet's
  // units and back.
  EXPECT_EQ(G.GetColWidths(1), A.GetColWidths(1));
  EXPECT_EQ(G.GetRowHeights(2), 33);
  EXPECT_FALSE(G.GetColVisible(5));
  EXPECT_EQ(G.Store().GetSavedSize(gaCol, 5), A.Store().GetSavedSize(gaCol, 5));
  EXPECT_FALSE(G.GetRowVisible(6));
  EXPECT_EQ(G.GetViewLockCoord(), (TPoint{2, 3}));
}

// --- the grid's commands, on files the package cannot read ---

using BridgeFiles = orvi::test::TTempFolderTest;

TEST_F(BridgeFiles, BadFilesRaiseAndLeaveTheGridAsItWas) {
  std::string NotCompound = Path("text.xls");
  // The temporary stream closes at the end of the statement, so the file is complete before a grid
  // opens it.
  std::ofstream(NotCompound) << "not a compound document";
  std::string Empty = Path("empty.xls");
  // Opening the stream for writing is enough to create the file, which stays at zero length.
  std::ofstream(Empty).flush();
  for (const std::string& File :
       std::vector<std::string>{Path("missing.xls"), NotCompound, Empty}) {
    // A new grid for each file, so what one failed load did cannot hide or cause a failure with
    // the next.
    TOrviGrid G;
    G.SetTexts(1, 1, "kept");
    G.SetColCount(7);
    // The files fail for different reasons, so the common base class is expected. Both ways of
    // choosing the sheet, by index and by name, must fail before the grid's content or size is
    // touched.
    EXPECT_THROW(G.LoadFromExcel(File, 0), Exception) << File;
    EXPECT_THROW(G.LoadFromExcel(File, std::string("Sheet")), Exception) << File;
    EXPECT_EQ(G.GetTexts(1, 1), "kept");
    EXPECT_EQ(G.GetColCount(), 7);
  }
}

} // namespace
