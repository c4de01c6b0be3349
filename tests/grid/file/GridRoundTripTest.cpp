// Whole grids through the native file: round trips, bad input, the format's limits,
// files on disk and stored forms.
#include "FileTestSupport.h"

#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridfiler.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

// Compares images by position, empty positions included. A failed ASSERT leaves only this helper,
// so the calling test goes on.
void ExpectSameImages(TQdCustomGrid& A, TQdCustomGrid& B) {
  ASSERT_EQ(A.GetImageCount(), B.GetImageCount());
  for (int32_t I = 0; I < A.GetImageCount(); ++I) {
    TGraphic* GA = A.GetImages(I);
    TGraphic* GB = B.GetImages(I);
    ASSERT_EQ(GA == nullptr, GB == nullptr) << "image " << I;
    if (!GA) continue;
    // Equal classes are what make the casts of GB below valid. Anything that is not a JPEG is
    // taken to be a bitmap.
    ASSERT_EQ(GA->ClassType(), GB->ClassType()) << "image " << I;
    if (auto* JA = dynamic_cast<TJPEGImage*>(GA)) {
      // JPEGs are compared by their encoded bytes: the format is lossy, so encoding again on the
      // way would show here. Bitmaps are compared by their pixels instead.
      EXPECT_EQ(JA->Data(), static_cast<TJPEGImage*>(GB)->Data());
      continue;
    }
    auto* BA = static_cast<TBitmap*>(GA);
    auto* BB = static_cast<TBitmap*>(GB);
    ASSERT_EQ(BA->GetWidth(), BB->GetWidth());
    ASSERT_EQ(BA->GetHeight(), BB->GetHeight());
    for (int32_t Y = 0; Y < BA->GetHeight(); ++Y)
      for (int32_t X = 0; X < BA->GetWidth(); ++X)
        EXPECT_EQ(BA->GetPixel(X, Y), BB->GetPixel(X, Y));
  }
}

// Compares one cell of each grid by value. The type comes first because it decides which value is
// read, and a number must match exactly, not just in its displayed text.
void ExpectSameCell(TQdCell& A, TQdCell& B) {
  ASSERT_EQ(A.GetValueType(), B.GetValueType());
  if (A.GetValueType() == zvtNumber)
    EXPECT_EQ(A.GetAsFloat(), B.GetAsFloat());
  else
    EXPECT_EQ(A.GetAsString(), B.GetAsString());
  EXPECT_EQ(A.GetText(), B.GetText());
  EXPECT_TRUE(A.PeekStyle()->Data() == B.PeekStyle()->Data());
  EXPECT_TRUE(A.DisplayFont()->SameAs(*B.DisplayFont()));
}

// Counts, sizes, every cell of the grid, row and column styles, merges, images.
void ExpectSameGrid(TQdCustomGrid& A, TQdCustomGrid& B) {
  // The counts must agree before the loops run, since the loops take their limits from A and use
  // the same indexes in B.
  ASSERT_EQ(A.GetRowCount(), B.GetRowCount());
  ASSERT_EQ(A.GetColCount(), B.GetColCount());
  EXPECT_EQ(A.GetFixedRowCount(), B.GetFixedRowCount());
  EXPECT_EQ(A.GetFixedColCount(), B.GetFixedColCount());
  EXPECT_EQ(A.GetHiddenRowCount(), B.GetHiddenRowCount());
  // Starts at 0, so the fixed columns are compared too, as the fixed rows are below.
  for (int32_t Col = 0; Col < A.GetColCount(); ++Col) {
    SCOPED_TRACE("column " + std::to_string(Col));
    EXPECT_EQ(A.GetColWidths(Col), B.GetColWidths(Col));
    EXPECT_TRUE(A.GetCols(Col)->GetStyle()->Data() == B.GetCols(Col)->GetStyle()->Data());
    EXPECT_TRUE(A.GetCols(Col)->GetFont()->SameAs(*B.GetCols(Col)->GetFont()));
  }
  for (int32_t Row = 0; Row < A.GetRowCount(); ++Row) {
    SCOPED_TRACE("row " + std::to_string(Row));
    EXPECT_EQ(A.GetRowHeights(Row), B.GetRowHeights(Row));
    EXPECT_TRUE(A.GetRows(Row)->GetStyle()->Data() == B.GetRows(Row)->GetStyle()->Data());
    for (int32_t Col = 0; Col < A.GetColCount(); ++Col) {
      SCOPED_TRACE("cell " + std::to_string(Col));
      ExpectSameCell(*A.GetCells(Col, Row), *B.GetCells(Col, Row));
    }
  }
  // Ranges are compared index by index, so a file that returned the same merges in another order
  // would fail.
  ASSERT_EQ(A.GetMergedCellCount(), B.GetMergedCellCount());
  for (int32_t I = 0; I < A.GetMergedCellCount(); ++I)
    EXPECT_EQ(A.GetMergedCellRanges(I), B.GetMergedCellRanges(I));
  ExpectSameImages(A, B);
}

// Styles, fonts, every border, merges, hidden rows and columns, custom sizes, images,
// numbers in many formats, dates and times, Chinese texts.
void BuildRichGrid(TQdCustomGrid& Grid) {
  // The counts come first because the cells, merges and sizes below use indexes up to column 7 and
  // row 12.
  Grid.SetColCount(9);
  Grid.SetRowCount(14);
  Grid.SetFixedRowCount(2);
  Grid.SetTexts(1, 0, "标题");
  Grid.SetTexts(2, 1, "副标题");
  Grid.SetRowHeights(3, 33);
  Grid.SetRowVisible(5, false);
  Grid.SetColWidths(2, 150);
  Grid.SetColVisible(7, false);
  Grid.GetRows(4)->GetStyle()->SetBgColor(clAqua);
  Grid.GetCols(3)->GetStyle()->SetHorzAlign(haRight);
  Grid.GetCols(3)->GetFont()->SetStyle({fsItalic});

  struct Number {
    double Value;
    uint16_t Format;
  };
  const Number Numbers[] = {{1234567.891, 0}, {3.14159, 2},    {1234567.891, 3}, {-1234.5, 4},
                            {-1234.5, 5},     {98765.4321, 7}, {0.256, 9},       {0.12345, 10},
                            {6.02e23, 11},    {0.75, 18}};
  // Ten numbers fill columns 1 to 5 of rows 6 and 7. For example, I = 4 puts -1234.5 with format 5
  // at column 5, row 6, and I = 7 puts 0.12345 at column 3, row 7.
  for (int I = 0; I < 10; ++I) {
    TQdCell* Cell = Grid.GetCells(1 + I % 5, 6 + I / 5);
    Cell->GetStyle()->SetFormatIndex(Numbers[I].Format);
    Cell->SetAsFloat(Numbers[I].Value);
  }
  Grid.GetCells(6, 6)->SetAsDateTime(45352.0); // a date: format 14
  Grid.SetTexts(1, 8, "中文文本");
  Grid.SetTexts(2, 8, "混合 text 123");
  // Text that looks like a number: stored as a number it would come back as 7 without its zeros.
  Grid.GetCells(3, 8)->SetAsString("007");

  TQdCell* Framed = Grid.GetCells(4, 9);
  // Each side gets its own colour, so swapped sides are noticed. Styles start at 1: side 2 gets
  // style 3 and the colour 40, 0, 100.
  for (int Side = 0; Side < BorderSideCount; ++Side)
    Framed->GetStyle()->SetBorder(static_cast<TQdGridBorderSide>(Side),
                                  static_cast<TQdGridBorderStyle>(1 + Side % 13),
                                  RGB(20 * Side, 0, 100));
  Framed->GetStyle()->SetBgColor(clYellow);
  Framed->GetStyle()->SetVertAlign(vaBottom);
  Framed->GetStyle()->SetOptions({gcoLocked, gcoWrapText, gcoNotPrint});
  Framed->GetStyle()->SetPattern(3);
  Framed->SetText("边框");

  TQdCell* Fancy = Grid.GetCells(5, 9);
  Fancy->GetFont()->SetName("Arial");
  Fancy->GetFont()->SetSize(14);
  Fancy->GetFont()->SetStyle({fsBold, fsUnderline});
  Fancy->GetFont()->SetColor(clBlue);
  Fancy->SetText("fancy");
  Grid.GetCells(6, 9)->GetFont()->SetColor(clRed); // a blank with only a colour

  Grid.SetTexts(1, 10, "合并");
  // The arguments are column, row, column, row. The text was set in the top left cell of the
  // range.
  Grid.Merge(1, 10, 2, 11);
  Grid.Merge(4, 12, 6, 12);

  TBitmap Picture(4, 3);
  // The one coloured pixel is in the far corner of a 4 by 3 picture, so flipped rows or exchanged
  // width and height would move it.
  Picture.GetCanvas()->SetPixel(3, 2, clGreen);
  Grid.AddImage(&Picture);
  // A null image takes a position of its own; the positions after it must not move up when the
  // grid is loaded.
  Grid.AddImage(nullptr);
  TJPEGImage Jpeg;
  Jpeg.Assign(&Picture);
  Grid.AddImage(&Jpeg);
  Grid.AddImage(&Picture); // a duplicate keeps its own position
}

// Gives each test a fixed screen resolution and a folder named after the test, so tests of
// different names don't share files.
class GridRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    // Files hold sizes in twips and the grid in pixels, so the pixel numbers expected below depend
    // on this value.
    SetScreenPixelsPerInch(96);
    Dir = fs::temp_directory_path() /
          ("orvi_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  // Removes the folder with all its contents, also after a failed test.
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

} // namespace

TEST_F(GridRoundTrip, RichGridComesBackEqual) {
  TOrviGrid Source;
  BuildRichGrid(Source);
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);

  TOrviGrid Loaded;
  // The target starts with a text and a merge that the source lacks at those places, so a load
  // that added to the old content instead of replacing it would fail.
  Loaded.SetTexts(3, 3, "old content");
  Loaded.Merge(2, 2, 3, 3);
  // Saving leaves the position after the last byte; without the rewind the load would find nothing
  // to read.
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
  ExpectSameGrid(Source, Loaded);
  // Saving the loaded grid gives the same bytes.
  EXPECT_EQ(Snapshot(Loaded), Contents(Stream));
}

TEST_F(GridRoundTrip, NumbersKeepTheirValueAndFormat) {
  TOrviGrid Source;
  BuildRichGrid(Source);
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);
  TOrviGrid Loaded;
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
  // The fifth entry of the numbers table, at column 5 of row 6. Value, format and displayed text
  // are checked apart, as a wrong format would leave the value intact.
  TQdCell* Currency = Loaded.GetCells(5, 6);
  EXPECT_EQ(Currency->GetValueType(), zvtNumber);
  EXPECT_EQ(Currency->GetAsFloat(), -1234.5);
  EXPECT_EQ(Currency->GetFormatIndex(), 5);
  EXPECT_EQ(Currency->GetText(), Source.GetCells(5, 6)->GetText());
  TQdCell* Date = Loaded.GetCells(6, 6);
  EXPECT_EQ(Date->GetAsFloat(), 45352.0);
  EXPECT_EQ(Date->GetFormatIndex(), 14);
  // Still the text with its zeros, not the number 7.
  EXPECT_EQ(Loaded.GetCells(3, 8)->GetAsString(), "007");
}

TEST_F(GridRoundTrip, ThroughAFileAndThroughAStoredForm) {
  TOrviGrid Source;
  BuildRichGrid(Source);
  std::string File = (Dir / "rich.orvi").string();
  // Here the save is called without the second argument that the stream tests pass, and the whole
  // grid, fixed cells included, must still come back.
  Source.SaveToFile(File);
  TOrviGrid FromFile;
  FromFile.LoadFromFile(File);
  ExpectSameGrid(Source, FromFile);

  TMemoryStream Form;
  // The second way goes through the component stream: the grid is written as a stored form and
  // read into a fresh grid, which must equal the source as well.
  WriteComponent(Form, &Source);
  Form.SetPosition(0);
  TOrviGrid FromForm;
  ReadComponent(Form, &FromForm);
  ExpectSameGrid(Source, FromForm);
}

TEST_F(GridRoundTrip, RowsBeyondSixteenBits) {
  TOrviGrid Source;
  // Rows run from 0 to 69999, beyond the 65535 that a 16-bit row field can hold.
  Source.SetRowCount(70000);
  Source.SetTexts(1, 69999, "far");
  // The cells at 65535 and 65536 lie on both sides of the 16-bit limit: in 16 bits the second
  // would become row 0. Each holds its own row number, so a mix-up shows in the value.
  Source.GetCells(2, 65535)->SetAsFloat(65535);
  Source.GetCells(2, 65536)->SetAsFloat(65536);
  Source.SetRowHeights(66000, 30);
  Source.SetTexts(1, 3, "near");
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);
  // Among the rows: to 65536; among the cells: back to 0 for row 3, then to 65536.
  EXPECT_EQ(OfKind(ReadAll(Stream), rtRowBase).size(), 3u);

  TOrviGrid Loaded;
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
  EXPECT_EQ(Loaded.GetRowCount(), 70000);
  EXPECT_EQ(Loaded.GetTexts(1, 69999), "far");
  EXPECT_EQ(Loaded.GetCells(2, 65535)->GetAsFloat(), 65535);
  EXPECT_EQ(Loaded.GetCells(2, 65536)->GetAsFloat(), 65536);
  EXPECT_EQ(Loaded.GetRowHeights(66000), 30);
  EXPECT_EQ(Loaded.GetTexts(1, 3), "near");
  TQdCell* Wrapped;
  // Row 69999 cut to 16 bits is 4463. A cell found there would mean that the row base had not been
  // added.
  EXPECT_FALSE(Loaded.SeekCell(1, 69999 - 65536, Wrapped));
}

// A sheet keeps its cells as their bytes in chunks of a megabyte: cells filling several
// chunks are read, applied and saved once each, in order.
TEST_F(GridRoundTrip, CellsFillingSeveralChunksComeBackInOrder) {
  constexpr int32_t Rows = 8000;
  auto Text = [](int32_t Row) {
    // Length, letter and number all depend on the row: row 27 gives 127 times 'b', then the
    // Chinese character and "27". A text that landed in another row can't pass for the right one.
    return std::string(static_cast<size_t>(100 + Row % 50), static_cast<char>('a' + Row % 26)) + "文" +
           std::to_string(Row);
  };
  TOrviGrid Source;
  Source.SetColCount(3);
  // One row more than the texts, because row 0 is left to the header and the loop fills 1 to 8000.
  Source.SetRowCount(Rows + 1);
  for (int32_t Row = 1; Row <= Rows; ++Row) {
    Source.SetTexts(1, Row, Text(Row));
    Source.GetCells(2, Row)->SetAsFloat(Row * 0.5);
  }
  TMemoryStream Stream;
  Source.SaveToStream(Stream, true);
  // 2 << 20 is 2097152 bytes, so the stream spans more than two chunks of a megabyte. A smaller
  // Rows could stop the test from reaching the chunk borders.
  ASSERT_GT(Stream.GetSize(), 2 << 20);
  // One label for each row: a cell written twice or lost at a chunk border would change the count.
  // The numbers in column 2 are records of another kind.
  EXPECT_EQ(OfKind(ReadAll(Stream), rtLabel).size(), static_cast<size_t>(Rows));

  TOrviGrid Loaded;
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
  // Counted rather than expected cell by cell, so a general failure gives one message and not
  // thousands.
  int32_t Wrong = 0;
  for (int32_t Row = 1; Row <= Rows; ++Row)
    if (Loaded.GetTexts(1, Row) != Text(Row) || Loaded.GetCells(2, Row)->GetAsFloat() != Row * 0.5)
      ++Wrong;
  EXPECT_EQ(Wrong, 0);
  EXPECT_EQ(Snapshot(Loaded), Snapshot(Source));
}

namespace {
// Leaves a blank after the last byte too, which Bytes skips. Inside this unnamed namespace it
// hides the support helper with the same parameter; a call from outside would be ambiguous between
// the two.
std::string Hex(const std::vector<uint8_t>& Data) {
  std::string Text;
  char Byte[4];
  for (uint8_t B : Data) {
    std::snprintf(Byte, sizeof Byte, "%02X ", B);
    Text += Byte;
  }
  return Text;
}

// Appends the lowest Bytes bytes of Value, low byte first: 0x1234 in two bytes becomes 34 12.
// Higher bytes are dropped silently, and Bytes may be at most 4.
void PutLE(std::vector<uint8_t>& Data, uint32_t Value, int Bytes) {
  for (int I = 0; I < Bytes; ++I) Data.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

// An image record with a run-length coded 8-bit BMP of Size x Size pixels of one
// colour: a few bytes that decode to far more than one record holds.
std::string LargeRleBitmapRecord(uint32_t Size) {
  std::vector<uint8_t> Runs;
  for (uint32_t Row = 0; Row < Size; ++Row) {
    for (uint32_t Left = Size; Left > 0;) {
      // A run's length is one byte, so a row of 300 pixels becomes runs of 255 and 45, each
      // followed by palette index 0.
      uint8_t Run = static_cast<uint8_t>(std::min<uint32_t>(Left, 255));
      Runs.insert(Runs.end(), {Run, 0});
      Left -= Run;
    }
    Runs.insert(Runs.end(), {0, 0}); // end of line
  }
  Runs.insert(Runs.end(), {0, 1}); // end of picture
  std::vector<uint8_t> Bmp{'B', 'M'};
  // File size: 14 bytes of file header, 40 of info header, 4 of palette, then the runs. For Size
  // 300 a row takes 6 bytes, the runs 300 * 6 + 2 = 1802 and the file 1860.
  PutLE(Bmp, 14 + 40 + 4 + static_cast<uint32_t>(Runs.size()), 4);
  PutLE(Bmp, 0, 4);
  // Where the pixel data starts: 58, straight after the single palette entry.
  PutLE(Bmp, 14 + 40 + 4, 4);
  // The info header begins with its own size, the width and the height.
  for (uint32_t Field : {40u, Size, Size}) PutLE(Bmp, Field, 4);
  PutLE(Bmp, 1, 2);  // planes
  PutLE(Bmp, 8, 2);  // bits per pixel
  PutLE(Bmp, 1, 4);  // run-length coded
  PutLE(Bmp, static_cast<uint32_t>(Runs.size()), 4);
  // Two resolution fields left at zero, the number of palette colours used, and the number of
  // important ones.
  for (uint32_t Field : {0u, 0u, 1u, 0u}) PutLE(Bmp, Field, 4); // one palette colour
  PutLE(Bmp, 0x00FF0000, 4);
  Bmp.insert(Bmp.end(), Runs.begin(), Runs.end());
  std::vector<uint8_t> Record;
  PutLE(Record, rtImage, 2);
  // The length counts the two 2-byte fields before the picture as well: 4 + 1860 = 1864 for Size
  // 300. It has only 16 bits, while the same picture at one byte a pixel takes 90000.
  PutLE(Record, 4 + static_cast<uint32_t>(Bmp.size()), 2);
  PutLE(Record, IMAGE_KIND_BITMAP, 2);
  PutLE(Record, 0, 2); // no key
  Record.insert(Record.end(), Bmp.begin(), Bmp.end());
  return Hex(Record);
}

} // namespace

TEST_F(GridRoundTrip, MalformedInputLeavesTheGridAsItWas) {
  TOrviGrid Grid;
  BuildRichGrid(Grid);
  // Taken from the rich grid, so a loss of any styles, merges or images it saves would show after
  // a failed load.
  std::vector<uint8_t> Before = Snapshot(Grid);
  std::string Invalid = GridConsts::ErrFileInvalid;
  // An XF whose horizontal alignment is 9.
  std::string BadXF = "E0 00 4C 00";
  for (int I = 0; I < 76; ++I) BadXF += I == 54 ? " 09" : " 00";
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    std::string Error;
  };
  // Files whose structure can't be followed give the general message; a complete record with bad
  // contents is named by its identifier. In the last case the last column is FF FF = 65535, which
  // with column 0 makes 65536 columns, one more than the format allows.
  const Case Cases[] = {
      {"empty", {}, Invalid},
      {"only a terminator", Bytes("00 00 00 00"), Invalid},
      {"a saved file overwritten with zeros", std::vector<uint8_t>(Before.size(), 0), Invalid},
      {"globals without a sheet",
       Bytes("09 08 10 00 00 06 05 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 00 00 00 00"),
       Invalid},
      {"a sheet without globals",
       Bytes("09 08 10 00 00 06 10 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 00 00 00 00"),
       Invalid},
      {"no terminator",
       Bytes("09 08 10 00 00 06 05 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00"), Invalid},
      {"unknown BOF type", Bytes("09 08 10 00 00 06 99 00 00 00 00 00 00 00 00 00 00 00 00 00"),
       Invalid},
      {"not a BOF at workbook level", Bytes("01 02 06 00 01 00 01 00 00 00 00 00 00 00"), Invalid},
      {"length past the end", SheetFile("04 02 40 00 01 00 01 00 00 00 02 00 41 00 42 00"),
       Invalid},
      {"label claiming more than it holds",
       SheetFile("04 02 0C 00 01 00 01 00 00 00 09 00 41 00 42 00"), "0x204 记录无效"},
      {"blank too short", SheetFile("01 02 02 00 01 00"), "0x201 记录无效"},
      {"number too short", SheetFile("03 02 0A 00 01 00 01 00 00 00 00 00 00 00"),
       "0x203 记录无效"},
      {"label without its length", SheetFile("04 02 06 00 01 00 01 00 00 00"), "0x204 记录无效"},
      {"negative fixed rows", SheetFile("00 02 0E 00 FF FF FF FF 04 00 00 00 01 00 04 00 00 00"),
       "0x200 记录无效"},
      {"rows beyond the grid", SheetFile("01 20 04 00 00 00 10 00 01 02 06 00 00 00 01 00 00 00"),
       "0x201 记录无效"},
      {"inverted merged range", SheetFile("E5 00 0A 00 01 00 05 00 02 00 01 00 01 00"),
       "0xE5 记录无效"},
      {"alignment out of range", SheetFile("", BadXF), "0xE0 记录无效"},
      {"a picture that could not be saved again", SheetFile("", LargeRleBitmapRecord(300)),
       "0x2000 记录无效"},
      {"more columns than a file holds",
       SheetFile("00 02 0E 00 01 00 00 00 04 00 00 00 01 00 FF FF 00 00"), "0x200 记录无效"},
  };

  // The same grid goes through every case, and its snapshot must equal the first one after each.
  for (const Case& C : Cases) {
    TMemoryStream Stream;
    Fill(Stream, C.File);
    EXPECT_EQ(ErrorOf([&] { Grid.LoadFromStream(Stream); }), C.Error) << C.Name;
    EXPECT_EQ(Snapshot(Grid), Before) << C.Name;
  }
}

TEST_F(GridRoundTrip, EveryTruncationFailsWithTheFileError) {
  TOrviGrid Source;
  BuildRichGrid(Source);
  std::vector<uint8_t> Full = Snapshot(Source);
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "before");
  std::vector<uint8_t> Before = Snapshot(Grid);
  // Stops before the full length, which is a valid file. The last round lacks a single byte, so
  // even a cut inside the terminator has to be noticed.
  for (size_t Size = 0; Size < Full.size(); ++Size) {
    TMemoryStream Stream;
    Fill(Stream,
         std::vector<uint8_t>(Full.begin(), Full.begin() + static_cast<std::ptrdiff_t>(Size)));
    std::string Error = ErrorOf([&] { Grid.LoadFromStream(Stream); });
    // Every length must give the general message, also where the cut falls between two records.
    // ASSERT ends the test at the first length that differs.
    ASSERT_EQ(Error, GridConsts::ErrFileInvalid) << Size;
  }
  // Compared once after all the failed loads, since they all used this grid.
  EXPECT_EQ(Snapshot(Grid), Before);
}

TEST_F(GridRoundTrip, AMissingFileLeavesTheGridAsItWas) {
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "keep me");
  // A file that doesn't exist raises the open error class, before there is any record to report.
  EXPECT_THROW(Grid.LoadFromFile((Dir / "missing.orvi").string()), EFOpenError);
  EXPECT_EQ(Grid.GetTexts(1, 1), "keep me");
}

TEST_F(GridRoundTrip, WhatTheFormatCannotHoldFailsBeforeAnythingIsWritten) {
  struct Case {
    const char* Name;
    std::function<void(TQdCustomGrid&)> Build;
    std::string Error;
  };
  const Case Cases[] = {
      {"too many columns", [](TQdCustomGrid& G) { G.SetColCount(65536); },
       Format(GridConsts::ErrFileTooManyCols, 65536)},
      {"text too long",
       [](TQdCustomGrid& G) {
         // One character over the limit; the same cell with exactly MaxLabelLength characters is
         // saved at the end of this test.
         G.GetCells(1, 1)->SetAsString(std::string(MaxLabelLength + 1, 'x'));
       },
       Format(GridConsts::ErrFileTextTooLong, 1, 1)},
      {"image too large",
       [](TQdCustomGrid& G) {
         // 22500 pixels: at three bytes each that is 67500, more than a 16-bit record length can
         // count.
         TBitmap Big(150, 150);
         G.AddImage(&Big);
       },
       Format(GridConsts::ErrFileImageTooLarge, 0)},
      {"merged range beyond row 65535",
       [](TQdCustomGrid& G) {
         // The grid itself must be large enough for the merge, so that the error comes from the
         // save and not from Merge.
         G.SetRowCount(70000);
         G.Merge(1, 66000, 2, 66001);
       },
       Format(GridConsts::ErrFileMergeRange, 1, 66000, 2, 66001)},
      {"row style beyond index 4095",
       [](TQdCustomGrid& G) {
         G.SetColCount(4200);
         // Each of the 4199 cells gets a colour of its own, so no two can share a style. With
         // indexes 0 and 1 taken by the default and the header row, the cells use 2 to 4200 and
         // the style of row 2 becomes 4201.
         for (int Col = 1; Col < 4200; ++Col)
           G.GetCells(Col, 1)->GetStyle()->SetBgColor(static_cast<TColor>(0x10000 + Col));
         G.GetRows(2)->GetStyle()->SetBgColor(clRed);
       },
       // 4199 cell styles after the header row's style and the default one.
       Format(GridConsts::ErrFileRowStyle, 2, 4201)},
  };
  for (const Case& C : Cases) {
    TOrviGrid Grid;
    C.Build(Grid);
    TMemoryStream Stream;
    EXPECT_EQ(ErrorOf([&] { Grid.SaveToStream(Stream, true); }), C.Error) << C.Name;
    // Nothing may have reached the stream, so the limits have to be checked before the first
    // record is written.
    EXPECT_EQ(Stream.GetSize(), 0) << C.Name;
  }
  // The largest text a label holds is saved.
  TOrviGrid Grid;
  Grid.GetCells(1, 1)->SetAsString(std::string(MaxLabelLength, 'x'));
  TMemoryStream Stream;
  Grid.SaveToStream(Stream, true);
  // A label stores two bytes for each character, so the text alone accounts for MaxLabelLength *
  // 2.
  EXPECT_GT(Stream.GetSize(), MaxLabelLength * 2);
}

namespace {
// Fails while the filer walks its cells, as a descendant's hook might.
class TFailingGrid : public TOrviGrid {
public:
  // Answers normally for other rows, so the exception comes out of the save itself once row 2 is
  // asked for.
  bool IsStoredCell(int32_t Col, int32_t Row) override {
    if (Row == 2) throw Exception("hook failed");
    return true;
  }
};
} // namespace

TEST_F(GridRoundTrip, AFailedSaveLeavesTheExistingFile) {
  std::string File = (Dir / "kept.orvi").string();
  TOrviGrid Good;
  Good.SetTexts(1, 1, "good");
  Good.SaveToFile(File);
  std::ifstream In(File, std::ios::binary);
  // Reads the raw bytes, so the comparison after the failed save doesn't depend on the grid's own
  // loader.
  std::vector<char> Original((std::istreambuf_iterator<char>(In)),
                             std::istreambuf_iterator<char>());

  TFailingGrid Failing;
  Failing.SetTexts(1, 2, "never saved");
  // The hook's message must arrive unchanged, without a file name or other words added.
  EXPECT_EQ(ErrorOf([&] { Failing.SaveToFile(File); }), "hook failed");
  std::ifstream Again(File, std::ios::binary);
  std::vector<char> After((std::istreambuf_iterator<char>(Again)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(After, Original);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()),
            1); // no leftovers

  // After the failed attempt an ordinary save must still be able to replace the same file.
  Good.SetTexts(1, 1, "better");
  Good.SaveToFile(File);
  TOrviGrid Loaded;
  Loaded.LoadFromFile(File);
  EXPECT_EQ(Loaded.GetTexts(1, 1), "better");
}

namespace {
// COLINFO of column 2 at 65535 twips; ROW 3 at 32767 twips.
std::vector<uint8_t> LargestSizesFile() {
  // FF FF is 65535 and FF 7F is 32767, low byte first. The column record names column 2 as both
  // first and last; the row record begins with row 3.
  return SheetFile("7D 00 0C 00 02 00 02 00 FF FF 00 00 00 00 00 00"
                   " 08 02 10 00 03 00 00 00 05 00 FF 7F 00 00 00 00 00 00 00 00");
}
} // namespace

TEST_F(GridRoundTrip, TheWidestColumnAndTallestRowAFileHoldsSaveAgain) {
  std::vector<uint8_t> File = LargestSizesFile();
  TMemoryStream Stream;
  Fill(Stream, File);
  TOrviGrid Grid;
  Grid.LoadFromStream(Stream);
  // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips: 65535 / 15 = 4369 exactly, and 32767 /
  // 15 = 2184.47 becomes 2184.
  EXPECT_EQ(Grid.GetColWidths(2), 4369);
  EXPECT_EQ(Grid.GetRowHeights(3), 2184);
  TOrviGrid Again;
  TMemoryStream Saved;
  Grid.SaveToStream(Saved, true);
  Saved.SetPosition(0);
  Again.LoadFromStream(Saved);
  EXPECT_EQ(Again.GetColWidths(2), 4369);
  EXPECT_EQ(Again.GetRowHeights(3), 2184);
}

// The same largest sizes at other screen resolutions: converted to pixels they may
// round one past the largest size the grid takes, and load as that size instead.
TEST_F(GridRoundTrip, TheLargestSizesLoadAndSaveAgainAtEveryResolution) {
  // The resolution is shared by the whole program. The guard puts it back even if the test ends
  // early, so later tests still find 96.
  TOnScopeExit Restore([] { SetScreenPixelsPerInch(96); });
  for (int32_t Ppi : {49, 72, 96, 120, 144, 192}) {
    SCOPED_TRACE(Ppi);
    // Has to come before the load, which converts twips to pixels at the current resolution. At
    // 49, 32767 twips are 1114.99 pixels; rounded to 1115 they would be 32767.3 twips, over the
    // 32767 in the file.
    SetScreenPixelsPerInch(Ppi);
    TMemoryStream Stream;
    Fill(Stream, LargestSizesFile());
    TOrviGrid Grid;
    Grid.LoadFromStream(Stream);
    EXPECT_EQ(Grid.GetColWidths(2), TGridStore::MaxSize(gaCol));
    EXPECT_EQ(Grid.GetRowHeights(3), TGridStore::MaxSize(gaRow));
    TMemoryStream Saved;
    Grid.SaveToStream(Saved, true);
    Saved.SetPosition(0);
    TOrviGrid Again;
    Again.LoadFromStream(Saved);
    // The size must also survive the way back through twips, without losing a pixel to a second
    // rounding.
    EXPECT_EQ(Again.GetColWidths(2), TGridStore::MaxSize(gaCol));
    EXPECT_EQ(Again.GetRowHeights(3), TGridStore::MaxSize(gaRow));
  }
}
