// Hand-made workbook streams: a damaged one ends in EOvXlsError with a message that says
// what is wrong, and the workbook it was read into stays as it was; strings split over
// CONTINUE records read whole.
#include "tests/excel/XlsFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvi::xls {
namespace {

// Builds BIFF8 workbook streams byte by byte and feeds them to the reader, to pin down what it
// accepts and how it refuses the rest. The helpers nest: numbers become little-endian bytes, those
// become records of id, body size and body, and the records are joined into globals plus one
// sheet. The damage tests check the exception and then the workbook, since a failed load must not
// change it. The last test cuts up a stream from the library's own writer instead. A record's size
// field has 16 bits, so a hand-made body must stay under 65,536 bytes.
std::string Record(uint16_t Id, const std::string& Body) {
  std::string R;
  R.push_back(static_cast<char>(Id & 0xFF));
  R.push_back(static_cast<char>(Id >> 8));
  R.push_back(static_cast<char>(Body.size() & 0xFF));
  R.push_back(static_cast<char>(Body.size() >> 8));
  return R + Body;
}

// The braces pick the initializer-list constructor, so the string has two bytes even when one or
// both are zero.
std::string U16(uint16_t V) { return {static_cast<char>(V & 0xFF), static_cast<char>(V >> 8)}; }
std::string U32(uint32_t V) {
  return U16(static_cast<uint16_t>(V)) + U16(static_cast<uint16_t>(V >> 16));
}

std::string Bof(uint16_t Kind, uint16_t Version = 0x0600) {
  return Record(XlsId::Bof, U16(Version) + U16(Kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6));
}

// Globals with the given SST records and one sheet, whose substream follows them.
std::string StreamWithSheet(const std::string& SstRecords, const std::string& Sheet) {
  // The sheet's offset must be known before the BoundSheet record that holds it is written, so it
  // is summed from sizes: the BOF (20 bytes), BoundSheet (4 header + 6 fixed + 3 name = 13), the
  // SST records and the 4-byte EOF. Without SST records the sheet starts at 37. A record added to
  // the globals has to be added to this sum too.
  std::string Globals = Bof(0x0005);
  // One character, a zero flag byte for compressed text, then the S. The explicit length keeps the
  // zero from ending the string.
  const std::string SheetName = std::string("\x01\x00S", 3);
  const size_t BoundSheetSize = 4 + 6 + SheetName.size();
  const uint32_t SheetOffset =
      static_cast<uint32_t>(Globals.size() + BoundSheetSize + SstRecords.size() + 4);
  Globals += Record(XlsId::BoundSheet, U32(SheetOffset) + U16(0) + SheetName) + SstRecords +
             Record(XlsId::Eof, "");
  return Globals + Sheet;
}
// Wraps the records in a sound worksheet BOF and EOF; cases that damage the sheet's own BOF call
// StreamWithSheet directly.
std::string Stream(const std::string& SstRecords, const std::string& SheetRecords) {
  return StreamWithSheet(SstRecords, Bof(0x0010) + SheetRecords + Record(XlsId::Eof, ""));
}

// The six bytes that open a cell record: row, column, XF index. Row comes first here, while
// GetCell takes the column first.
std::string Cell(uint16_t Row, uint16_t Col) { return U16(Row) + U16(Col) + U16(15); }
// An SST record of the given strings (compressed, each whole in the record).
std::string Sst(const std::vector<std::string>& Strings) {
  std::string Body =
      U32(static_cast<uint32_t>(Strings.size())) + U32(static_cast<uint32_t>(Strings.size()));
  // The count is taken from the byte length, so the strings must hold one byte per character.
  for (const std::string& S : Strings)
    Body += U16(static_cast<uint16_t>(S.size())) + std::string(1, '\0') + S;
  return Record(XlsId::Sst, Body);
}

// What a good stream of this shape holds, so that each bad one differs from it by its fault.
TEST(XlsBadInput, TheHandMadeStreamReads) {
  TWorkbook Book;
  // Index 1 rather than 0, so a reader that ignored the index and took the first string would
  // fail.
  test::LoadBytes(Book, Stream(Sst({"one", "two"}), Record(XlsId::LabelSst, Cell(0, 0) + U32(1))));
  ASSERT_EQ(Book.GetSheets().Count(), 1);
  EXPECT_EQ(Book.GetSheets().GetItem(0)->GetSheetName(), "S");
  EXPECT_EQ(Book.GetSheets().GetItem(0)->GetCells().GetCell(0, 0)->GetValue(), Variant("two"));
}

// A string that goes on in a CONTINUE record may change its form there (compressed or
// UTF-16) and may split a surrogate pair; it reads whole either way.
TEST(XlsStrings, SplitStringsDecodeAcrossTheirParts) {
  auto Wide = [](std::initializer_list<uint16_t> Units) {
    std::string Bytes;
    for (uint16_t U : Units) Bytes += U16(U);
    return Bytes;
  };
  const std::string Compressed(1, '\0'), Utf16(1, '\1');
  const struct {
    const char* Name;
    // Characters of the whole string, in UTF-16 units over both parts: the first case has 2 in the
    // SST record and 2 in the CONTINUE. A surrogate pair counts as 2.
    uint16_t Units;
    std::string First, Rest; // each part's flag byte and characters
    std::string Expected;
  } Cases[] = {
      {"UTF-16 going on compressed", 4, Utf16 + Wide({0x4E2D, 0x6587}), Compressed + "ab",
       "\u4E2D\u6587ab"},
      {"compressed going on as UTF-16", 3, Compressed + "\xE9", Utf16 + Wide({0x4E2D, 0x0041}),
       "\u00E9\u4E2DA"},
      {"a surrogate pair split between the parts", 2, Utf16 + Wide({0xD83D}),
       Utf16 + Wide({0xDE00}), "\U0001F600"},
      {"a high surrogate whose pair never comes", 2, Utf16 + Wide({0xD83D}), Compressed + "a",
       "\uFFFDa"},
      {"a low surrogate alone", 2, Utf16 + Wide({0xDE00}), Compressed + "z", "\uFFFDz"},
  };
  for (const auto& Case : Cases) {
    // The unit count is written once, before the first part; the CONTINUE body opens with a flag
    // byte of its own, which sets the form of the characters after it.
    const std::string Sst = Record(XlsId::Sst, U32(1) + U32(1) + U16(Case.Units) + Case.First) +
                            Record(XlsId::Continue, Case.Rest);
    TWorkbook Book;
    test::LoadBytes(Book, Stream(Sst, Record(XlsId::LabelSst, Cell(0, 0) + U32(0))));
    const TCellRecord* Label = Book.GetSheets().GetItem(0)->GetCells().GetCell(0, 0);
    ASSERT_NE(Label, nullptr) << Case.Name;
    EXPECT_EQ(Label->GetValue().AsString(), Case.Expected) << Case.Name;
  }
}

TEST(XlsBadInput, DamagedStreamsRaiseAndLeaveTheWorkbookAsItWas) {
  // A string of 10 characters with 5 in the SST record.
  const std::string SplitString =
      Record(XlsId::Sst, U32(1) + U32(1) + U16(10) + std::string(1, '\0') + "abcde");
  // Each case breaks one thing. The split string promises 10 characters and holds 5; its short
  // CONTINUE brings that to 7. MULRK names columns 0 to 5 but has data for one cell. MERGEDCELLS
  // counts 2 ranges and holds the 8 bytes of one. Column 256, counted from 0, would be the 257th.
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Message; // a part of the error's text
  } Cases[] = {
      {"empty", "", "empty"},
      {"no BOF", Record(XlsId::CodePage, U16(1200)) + Bof(0x0005), "does not start with a BOF"},
      {"an older format", Bof(0x0005, 0x0500), "BIFF8"},
      {"no EOF", Bof(0x0005) + Record(XlsId::CodePage, U16(1200)), "ends without its EOF"},
      {"a record longer than the stream", Bof(0x0005) + U16(XlsId::CodePage) + U16(40) + U16(1200),
       "truncated"},
      {"a header cut", Bof(0x0005) + std::string("\x42\x00", 2), "inside a record header"},
      {"SST index past the table",
       Stream(Sst({"one"}), Record(XlsId::LabelSst, Cell(0, 0) + U32(1))), "past the table"},
      {"a split string cut", Stream(SplitString, ""), "cut off"},
      {"a split string whose CONTINUE is too short",
       Stream(SplitString + Record(XlsId::Continue, std::string(1, '\0') + "fg"), ""), "cut off"},
      {"fewer strings than the SST counts",
       Stream(Record(XlsId::Sst, U32(3) + U32(3) + U16(1) + std::string(1, '\0') + "a"), ""),
       "ends before"},
      {"a LABEL longer than its record",
       Stream("", Record(XlsId::Label, Cell(0, 0) + U16(50) + std::string(1, '\0') + "short")),
       "cut off"},
      {"a NUMBER too short", Stream("", Record(XlsId::Number, Cell(0, 0) + "1234")),
       "before the data"},
      {"MULRK naming more columns than it holds",
       Stream("", Record(XlsId::MulRk, U16(0) + U16(0) + U16(15) + U32(2) + U16(5))),
       "holds 1 cells"},
      {"a column past 256", Stream("", Record(XlsId::Blank, Cell(0, 256))), "past the 256"},
      {"DIMENSIONS past 65,536 rows",
       Stream("", Record(XlsId::Dimensions, U32(0) + U32(70000) + U16(0) + U16(1) + U16(0))),
       "65,536"},
      {"DIMENSIONS past 256 columns",
       Stream("", Record(XlsId::Dimensions, U32(0) + U32(1) + U16(0) + U16(257) + U16(0))), "256"},
      {"MERGEDCELLS counting ranges it lacks",
       Stream("", Record(XlsId::MergedCells, U16(2) + U16(0) + U16(1) + U16(0) + U16(1))),
       "does not hold"},
      {"a sheet offset past the end",
       Bof(0x0005) + Record(XlsId::BoundSheet, U32(99999) + U16(0) + std::string("\x01\x00S", 3)) +
           Record(XlsId::Eof, ""),
       "past the end"},
      {"a sheet without its BOF",
       StreamWithSheet("", Record(XlsId::CodePage, U16(1200)) + Record(XlsId::Eof, "")), "BOF"},
      {"a sheet BOF of a chart where the worksheet should be",
       StreamWithSheet("", Bof(0x0020) + Record(XlsId::Eof, "")), "wrong kind"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TWorkbook Book;
    // The good load comes first and into the same Book. Many bad streams have readable globals and
    // fail only in the sheet, so a reader that filled the workbook as it went would have lost
    // "kept" by then.
    test::LoadBytes(Book, Stream(Sst({"kept"}), Record(XlsId::LabelSst, Cell(2, 3) + U32(0))));
    try {
      test::LoadBytes(Book, Case.Bytes);
      // Records a failure without leaving the test, so the state of the workbook is still checked
      // below.
      ADD_FAILURE() << "no error";
    } catch (const EOvXlsError& E) {
      EXPECT_NE(std::string(E.what()).find(Case.Message), std::string::npos) << E.what();
    }
    ASSERT_EQ(Book.GetSheets().Count(), 1);
    // Column 3, row 2: the cell written above as Cell(2, 3).
    const TCellRecord* Kept = Book.GetSheets().GetItem(0)->GetCells().GetCell(3, 2);
    ASSERT_NE(Kept, nullptr);
    EXPECT_EQ(Kept->GetValue(), Variant("kept"));
  }
}

// Every cut of a real stream short of its end raises EOvXlsError, never more.
TEST(XlsBadInput, EveryTruncationOfOurFileRaises) {
  TWorkbook Book;
  test::AddMinimalGlobals(Book);
  TWorkSheet& Sheet = *Book.GetSheets().Add(0);
  Sheet.SetSheetName("Cut");
  // Even at one byte per character, 9,000 characters exceed the 8,224 data bytes a BIFF8 record
  // may hold, so the cuts also fall inside a string split over records. The last character does
  // not fit the compressed form.
  std::string Long(9000, 'x');
  Long += "汉";
  Sheet.GetCells().Add(std::make_unique<TLabelRecord>(0, 0, 15, Long));
  Sheet.GetCells().Add(std::make_unique<TRKRecord>(1, 1, 15, 2.5));
  Sheet.GetMergedCells().AddRange(0, 1, 0, 1);
  const std::string Bytes = test::SaveBytes(Book);
  // Steps by one byte near both ends and by 97 between them, which keeps the number of loads
  // small. The subtraction cannot wrap, as Size stays below the length. A step of 97 is taken only
  // with 200 or more bytes left, so it lands at least 103 short of the end and cannot jump over
  // it. The full length is left out because it would load.
  for (size_t Size = 0; Size < Bytes.size();
       Size += (Size < 200 || Bytes.size() - Size < 200) ? 1 : 97) {
    TWorkbook Target;
    EXPECT_THROW(test::LoadBytes(Target, Bytes.substr(0, Size)), EOvXlsError) << Size;
    EXPECT_EQ(Target.GetSheets().Count(), 0) << Size;
  }
}

} // namespace
} // namespace orvi::xls
