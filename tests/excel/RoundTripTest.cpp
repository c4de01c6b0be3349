// Our reader gives back what our writer wrote: every record kind, the string table
// across CONTINUE records, and what the writer does on its own (RK only when exact, a
// formula as its value's plain record, DIMENSIONS from the cells).
#include "tests/excel/XlsFixtures.h"

#include <gtest/gtest.h>

namespace orvi::xls {
namespace {

TEST(XlsRoundTrip, TheRichWorkbookComesBackEqual) {
  TWorkbook Book;
  const std::string Long = test::BuildRichWorkbook(Book);
  const std::string Bytes = test::SaveBytes(Book);
  TWorkbook Back;
  test::LoadBytes(Back, Bytes);

  // Globals: fonts by their cell index, XF bodies, styles, palette, date mode.
  TWorkbookGlobals& G = Book.GetGlobals();
  TWorkbookGlobals& H = Back.GetGlobals();
  EXPECT_TRUE(H.GetDate1904());
  ASSERT_EQ(H.GetFonts().Count(), G.GetFonts().Count());
  EXPECT_EQ(H.GetFonts().GetItem(4), nullptr);
  for (int I : {0, 1, 2, 3, 5})
    EXPECT_TRUE(*H.GetFonts().GetItem(I) == *G.GetFonts().GetItem(I)) << I;
  EXPECT_EQ(H.GetFonts().GetItem(5)->GetName(), "宋体");
  EXPECT_EQ(H.GetFonts().GetItem(5)->GetStyle(), xfsBold | xfsItalic);
  EXPECT_EQ(H.GetFonts().GetItem(5)->GetUnderline(), ulDouble);
  ASSERT_EQ(H.GetXFs().Count(), G.GetXFs().Count());
  for (int I = 0; I < G.GetXFs().Count(); ++I)
    EXPECT_EQ(H.GetXFs().GetItem(I)->GetBody(), G.GetXFs().GetItem(I)->GetBody()) << I;
  EXPECT_EQ(H.GetStyles().Count(), 1);
  EXPECT_TRUE(H.GetPalette().GetIsCustom());
  for (uint16_t I = 0; I < 66; ++I)
    EXPECT_EQ(H.GetPalette().GetColor(I), G.GetPalette().GetColor(I)) << I;

  ASSERT_EQ(Back.GetSheets().Count(), 2);
  TWorkSheet& S = *Back.GetSheets().GetItem(0);
  EXPECT_EQ(S.GetSheetName(), "数据表");
  struct TExpected {
    uint16_t Row, Col;
    Variant Value;
    uint16_t Id;
  };
  const TExpected Cells[] = {
      {0, 0, Variant("Hello"), XlsId::LabelSst},
      {0, 1, Variant(1.5), XlsId::Rk},
      {0, 2, Variant(45000.123456789), XlsId::Number}, // RK would cut the time
      {0, 3, Variant(true), XlsId::BoolErr},
      {1, 0, Variant("中文文本"), XlsId::LabelSst},
      {1, 1, Variant(-123456.0), XlsId::Rk}, // a NUMBER that RK holds exactly comes back either way
      {2, 0, Variant::Null(), XlsId::Blank},
      {2, 1, Variant("cached"), XlsId::LabelSst}, // the formula, as its value
      {4, 255, Variant("last column"), XlsId::LabelSst},
  };
  for (const TExpected& E : Cells) {
    SCOPED_TRACE(std::to_string(E.Row) + "," + std::to_string(E.Col));
    const TCellRecord* Cell = S.GetCells().GetCell(E.Col, E.Row);
    ASSERT_NE(Cell, nullptr);
    EXPECT_EQ(Cell->GetValue(), E.Value);
    EXPECT_EQ(Cell->GetXF(),
              Book.GetSheets().GetItem(0)->GetCells().GetCell(E.Col, E.Row)->GetXF());
    if (E.Id != XlsId::Rk) {
      EXPECT_EQ(Cell->GetId(), E.Id);
    }
  }
  EXPECT_EQ(S.GetCells().Count(), 10);
  ASSERT_NE(S.GetDimensions(), nullptr);
  EXPECT_EQ(S.GetDimensions()->GetFirstRow(), 0u);
  EXPECT_EQ(S.GetDimensions()->GetLastRow(), 4u);
  EXPECT_EQ(S.GetDimensions()->GetFirstCol(), 0);
  EXPECT_EQ(S.GetDimensions()->GetLastCol(), 255);
  ASSERT_EQ(S.GetMergedCells().GetCount(), 1);
  EXPECT_EQ(S.GetMergedCells().GetItem(0), (TCellRangesRecord::TCellRange{3, 4, 0, 2}));
  ASSERT_NE(S.GetColInfo().GetColumn(1), nullptr);
  EXPECT_EQ(S.GetColInfo().GetColumn(1)->Width, 20 * 256);
  EXPECT_FALSE(S.GetColInfo().GetColumn(1)->GetIsHide());
  EXPECT_TRUE(S.GetColInfo().GetColumn(2)->GetIsHide());
  EXPECT_EQ(S.GetColInfo().GetColumn(2)->Width, 3000);
  EXPECT_EQ(S.GetColInfo().GetColumn(0), nullptr);
  ASSERT_NE(S.GetRows().GetItem(1), nullptr);
  EXPECT_EQ(S.GetRows().GetItem(1)->GetHeight(), 600);
  EXPECT_TRUE(S.GetRows().GetItem(1)->GetCustomHeight());
  EXPECT_EQ(S.GetRows().GetItem(1)->GetMaxCol(), 1);
  EXPECT_TRUE(S.GetRows().GetItem(2)->GetHidden());
  EXPECT_EQ(S.GetRows().GetItem(0), nullptr);
  ASSERT_NE(S.GetWindow2(), nullptr);
  EXPECT_TRUE(S.GetWindow2()->GetPanesAreFrozen());
  ASSERT_NE(S.GetPane(), nullptr);
  EXPECT_EQ(S.GetPane()->GetVSplit(), 1);
  EXPECT_EQ(S.GetPane()->GetHSplit(), 2);
  EXPECT_EQ(S.GetPane()->GetFirstRow(), 2);
  EXPECT_EQ(S.GetPane()->GetFirstCol(), 1);

  TWorkSheet& Second = *Back.GetSheets().GetItem(1);
  EXPECT_EQ(Second.GetCells().GetCell(0, 0)->GetValue(), Variant(Long));
  EXPECT_EQ(Second.GetCells().GetCell(0, 3000)->GetValue(), Variant("text 3000"));
  EXPECT_EQ(Second.GetCells().GetCell(1, 3001)->GetValue(), Variant("text 7"));
  EXPECT_EQ(Second.GetCells().Count(), 3002);
  EXPECT_FALSE(Second.GetWindow2()->GetSelected()); // only the first sheet is selected

  // Written again, the read workbook gives the same bytes.
  EXPECT_EQ(test::SaveBytes(Back), Bytes);
}

// Records past 8,224 bytes of body: the merged ranges go into several MERGEDCELLS
// records, all read back; a string table of many strings splits at string bounds.
TEST(XlsRoundTrip, LongRecordsSplitAndComeBackWhole) {
  TWorkbook Book;
  test::AddMinimalGlobals(Book);
  TWorkSheet& Sheet = *Book.GetSheets().Add(0);
  Sheet.SetSheetName("Many");
  for (uint16_t Row = 0; Row < 3000; ++Row) Sheet.GetMergedCells().AddRange(Row, Row, 0, 1);
  for (uint16_t Row = 0; Row < 2000; ++Row)
    Sheet.GetCells().Add(
        std::make_unique<TLabelRecord>(Row, 0, 15, "第" + std::to_string(Row) + "行"));
  const std::string Bytes = test::SaveBytes(Book);
  TWorkbook Back;
  test::LoadBytes(Back, Bytes);
  TWorkSheet& S = *Back.GetSheets().GetItem(0);
  ASSERT_EQ(S.GetMergedCells().GetCount(), 3000);
  EXPECT_EQ(S.GetMergedCells().GetItem(2999), (TCellRangesRecord::TCellRange{2999, 2999, 0, 1}));
  for (uint16_t Row = 0; Row < 2000; ++Row)
    ASSERT_EQ(S.GetCells().GetCell(0, Row)->GetValue(), Variant("第" + std::to_string(Row) + "行"));
  // No record anywhere is longer than BIFF8 allows.
  for (size_t Pos = 0; Pos + 4 <= Bytes.size();) {
    const size_t Size =
        static_cast<uint8_t>(Bytes[Pos + 2]) | (static_cast<uint8_t>(Bytes[Pos + 3]) << 8);
    ASSERT_LE(Size, 8224u) << "at " << Pos;
    Pos += 4 + Size;
  }
}

// The shared string table holds each text once across sheets, counting every use: a
// batch of many texts (past the table's first size) with repeats within and across
// sheets comes back cell for cell.
TEST(XlsRoundTrip, EqualTextsShareOneStringAcrossSheets) {
  TWorkbook Book;
  test::AddMinimalGlobals(Book);
  TWorkSheet& A = *Book.GetSheets().Add(0);
  TWorkSheet& B = *Book.GetSheets().Add(1);
  A.SetSheetName("A");
  B.SetSheetName("B");
  auto Text = [](int I) { return "t" + std::to_string(I % 1500); };
  for (uint16_t Row = 0; Row < 3000; ++Row) {
    A.GetCells().Add(std::make_unique<TLabelRecord>(Row, 0, 15, Text(Row)));
    B.GetCells().Add(std::make_unique<TLabelRecord>(Row, 1, 15, Text(Row + 700)));
  }
  const std::string Bytes = test::SaveBytes(Book);
  auto U16At = [&](size_t At) {
    return uint32_t(static_cast<uint8_t>(Bytes[At]) | static_cast<uint8_t>(Bytes[At + 1]) << 8);
  };
  auto U32At = [&](size_t At) { return U16At(At) | U16At(At + 2) << 16; };
  size_t Sst = 0; // the SST record, found record by record
  while (Sst + 4 <= Bytes.size() && U16At(Sst) != XlsId::Sst) Sst += 4 + U16At(Sst + 2);
  ASSERT_LT(Sst + 12, Bytes.size());
  EXPECT_EQ(U32At(Sst + 4), 6000u); // uses
  EXPECT_EQ(U32At(Sst + 8), 1500u); // distinct texts
  TWorkbook Back;
  test::LoadBytes(Back, Bytes);
  for (uint16_t Row = 0; Row < 3000; ++Row) {
    ASSERT_EQ(Back.GetSheets().GetItem(0)->GetCells().GetCell(0, Row)->GetValue(),
              Variant(Text(Row)));
    ASSERT_EQ(Back.GetSheets().GetItem(1)->GetCells().GetCell(1, Row)->GetValue(),
              Variant(Text(Row + 700)));
  }
}

// A protected sheet writes PROTECT right after its BOF and reads back protected; an
// unprotected one writes none.
TEST(XlsRoundTrip, SheetProtectionComesBack) {
  TWorkbook Book;
  test::AddMinimalGlobals(Book);
  for (const char* Name : {"Open", "Kept"})
    Book.GetSheets().Add(Book.GetSheets().Count())->SetSheetName(Name);
  Book.GetSheets().GetItem(1)->SetProtected(true);
  const std::string Bytes = test::SaveBytes(Book);
  const std::string Protect("\x12\x00\x02\x00\x01\x00", 6);
  const size_t At = Bytes.find(Protect);
  ASSERT_NE(At, std::string::npos);
  EXPECT_EQ(Bytes.find(Protect, At + 1), std::string::npos); // the open sheet has none
  EXPECT_EQ(Bytes.substr(At - 20, 4), std::string("\x09\x08\x10\x00", 4)); // the sheet's BOF
  TWorkbook Back;
  test::LoadBytes(Back, Bytes);
  EXPECT_FALSE(Back.GetSheets().GetItem(0)->GetProtected());
  EXPECT_TRUE(Back.GetSheets().GetItem(1)->GetProtected());
}

} // namespace
} // namespace orvi::xls
