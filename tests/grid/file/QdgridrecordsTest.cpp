/*
 * Checks the record layer of the grid file against exact bytes, field values and error texts. On
 * the way out a record's payload goes through TQdWriter, which puts a four-byte header before it,
 * identifier then size, low byte first; a Flush must come before the stream is looked at. On the
 * way in TQdReader takes the header, picks the class by the identifier and refuses a payload that
 * does not fit it. The error text given to the reader decides what the end of the input means:
 * null or false when it is empty, an exception with that text otherwise.
 */
#include "FileTestSupport.h"

#include "grid/file/Qdgridrecords.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvi;
using namespace orvi::test;

namespace {

std::string Written(const TQdDataRecord& Record) {
  TMemoryStream Stream;
  TQdWriter Writer(Stream);
  Record.Save(Writer);
  // Without this the bytes could still be waiting in the writer when Hex looks at the stream.
  Writer.Flush();
  return Hex(Stream);
}

// Reads one record from the given bytes with the file's error text.
std::unique_ptr<TQdDataRecord> ReadOne(const std::string& HexText) {
  TMemoryStream Stream;
  Fill(Stream, Bytes(HexText));
  TQdReader Reader(Stream);
  return Reader.ReadRecord(GridConsts::ErrFileInvalid);
}

// Puts a space before each byte, so the result can be appended straight to hex text that ends in a
// digit.
std::string Zeros(int Count) {
  std::string S;
  for (int I = 0; I < Count; ++I) S += " 00";
  return S;
}

} // namespace

TEST(RecordStream, EveryKindIsWrittenByteForByte) {
  TQdFontRecord Font;
  Font.SetHeight(-12);
  Font.SetPitch(1);
  Font.SetStyle(5);
  Font.SetCharset(134);
  Font.SetName("Arial");
  TQdMergedCellsRecord Merged(0);
  TQdMergedCellsRecord OneRange(0);
  // The payload is the count word followed by 8 bytes per range, so one range takes 2 + 8 = 10
  // bytes. The four numbers are written in the order given here.
  OneRange.AddRange(1, 2, 1, 3);

  struct Case {
    const char* Name;
    // A reference, so that Save runs on the real class of the record and not on a sliced copy. The
    // records therefore have to outlive the table.
    const TQdDataRecord& Record;
    std::string Expected;
  };
  TQdBOFRecord Bof(BOF_WORKBOOK_GLOBALS, BOF_VERSION);
  TQdEOFRecord Eof;
  TQdDimensionsRecord Dims(1, 4, 1, 4);
  // A style number goes out together with bit 7 of the option word before it (80 01), which marks
  // it as valid. The height 285 is 1D 01.
  TQdRowRecord Row(3, 1, 5, 285, 2);
  TQdBlankRecord Blank(2, 3, 7);
  // Eight fixed bytes and three UTF-16 units of two bytes make 14, the 0E in the header. The last
  // unit, 0x4E2D, is written as 2D 4E.
  TQdLabelRecord Label(1, 1, 0, u"ab中");
  TQdLabelRecord EmptyLabel(4, 2, 1, u"");
  TQdNumberRecord Number(1, 2, 9, 1.5);
  // The width comes before the style in the file, although the constructor takes the style first:
  // 1095 is written as 47 04, then 03 00.
  TQdColInfoRecord ColInfo(2, 4, 3, 1095, 0);
  TQdDefaultRowHeightRecord DefaultHeight(0, 285);
  const Case Cases[] = {
      {"BOF", Bof, "09 08 10 00 00 06 05 00" + Zeros(12)},
      {"EOF", Eof, "0A 00 00 00"},
      {"DIMENSIONS", Dims, "00 02 0E 00 01 00 00 00 04 00 00 00 01 00 04 00 00 00"},
      {"ROW", Row, "08 02 10 00 03 00 01 00 05 00 1D 01 00 00 00 00 80 01 02 00"},
      {"BLANK", Blank, "01 02 06 00 02 00 03 00 07 00"},
      {"LABEL", Label, "04 02 0E 00 01 00 01 00 00 00 03 00 61 00 62 00 2D 4E"},
      {"LABEL empty", EmptyLabel, "04 02 08 00 04 00 02 00 01 00 00 00"},
      {"NUMBER", Number, "03 02 0E 00 01 00 02 00 09 00 00 00 00 00 00 00 F8 3F"},
      {"COLINFO", ColInfo, "7D 00 0C 00 02 00 04 00 47 04 03 00 00 00 00 00"},
      {"DEFAULTROWHEIGHT", DefaultHeight, "25 02 04 00 00 00 1D 01"},
      {"FONT", Font, "31 00 28 00 F4 FF FF FF 01 05 86 05 41 72 69 61 6C" + Zeros(26) + " 00"},
      {"MERGEDCELLS empty", Merged, "E5 00 02 00 00 00"},
      {"MERGEDCELLS one", OneRange, "E5 00 0A 00 01 00 01 00 02 00 01 00 03 00"},
  };
  for (const Case& C : Cases) EXPECT_EQ(Written(C.Record), C.Expected) << C.Name;
}

TEST(RecordStream, XFRecordLaysOutTheStyleFields) {
  TQdXFData D;
  D.FontIndex = 2;
  D.FormatIndex = 4;
  // Every slot gets its own colour and style, so a swapped or shifted slot shows. Colours take
  // four bytes from offset 4, which puts slot 9 at 4 + 9 * 4 = 40; styles take one byte from
  // offset 44, which puts it at 53.
  for (int I = 0; I < 10; ++I) {
    D.BorderColors[I] = 0x100 + I;
    D.BorderStyles[I] = static_cast<uint8_t>(I + 1);
  }
  D.HorzAlign = 3;
  D.VertAlign = 1;
  D.Options = 0x05;
  D.Pattern = 7;
  D.BgColor = static_cast<TColor>(0x80000005);
  D.FontColor = 0x0000FF;
  D.UsedAttribs = 0x18;
  TQdXFRecord Record(D);
  ASSERT_EQ(Record.GetDataSize(), 76);
  std::string Bytes = Written(Record);
  // Eight bytes as hex text are 8 * 3 - 1 = 23 characters: the header, the font index and the
  // format index.
  EXPECT_EQ(Bytes.substr(0, 23), "E0 00 4C 00 02 00 04 00");
  EXPECT_EQ(Record.ReadCardinal(4), 0x100u);
  EXPECT_EQ(Record.ReadCardinal(40), 0x109u);
  EXPECT_EQ(Record.ReadByte(44), 1);
  EXPECT_EQ(Record.ReadByte(53), 10);
  EXPECT_EQ(Record.ReadByte(54), 3);
  EXPECT_EQ(Record.ReadByte(55), 1);
  EXPECT_EQ(Record.ReadByte(56), 5);
  EXPECT_EQ(Record.ReadInteger(60), 7);
  EXPECT_EQ(Record.ReadCardinal(64), 0x80000005u);
  EXPECT_EQ(Record.ReadCardinal(68), 0xFFu);
  EXPECT_EQ(Record.ReadByte(75), 0x18);
  // These offsets belong to no field and have to be zero, since a stray value would make equal
  // styles differ byte for byte.
  for (int Offset : {57, 58, 59, 72, 73, 74}) EXPECT_EQ(Record.ReadByte(Offset), 0) << Offset;

  TQdXFData Back = Record.GetXFData();
  // Taking the fields out and building a record from them again must give the same payload, so no
  // field is lost on the way.
  TQdXFRecord Again(Back);
  EXPECT_TRUE(Again.IsEqual(Record));
}

TEST(RecordStream, ReaderCreatesTheClassOfEachIdentifier) {
  TMemoryStream Stream;
  TQdWriter Writer(Stream);
  TQdBOFRecord(BOF_SHEET, BOF_VERSION).Save(Writer);
  TQdDimensionsRecord(2, 9, 1, 6).Save(Writer);
  TQdRowRecord(3, 0, 7, 300, 5).Save(Writer);
  TQdLabelRecord(3, 2, 4, u"文本").Save(Writer);
  TQdNumberRecord(3, 3, 0, -2.25).Save(Writer);
  TQdColInfoRecord(1, 2, 3, 600, 0x0300).Save(Writer);
  TQdEOFRecord().Save(Writer);
  // A header of identifier 0 and size 0 is the terminator of a file.
  Writer.WriteHeader(0, 0);
  Writer.Flush();
  Stream.SetPosition(0);

  TQdReader Reader(Stream);
  auto Bof = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  ASSERT_TRUE(dynamic_cast<TQdBOFRecord*>(Bof.get()));
  EXPECT_EQ(static_cast<TQdBOFRecord&>(*Bof).GetBOFType(), BOF_SHEET);
  auto Dims = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  // The cast to a reference throws when the reader has made another class, so a wrong class fails
  // the test here and not in the field checks.
  auto& D = dynamic_cast<TQdDimensionsRecord&>(*Dims);
  EXPECT_EQ(D.GetFirstRow(), 2);
  EXPECT_EQ(D.GetLastRow(), 9);
  EXPECT_EQ(D.GetFirstCol(), 1);
  EXPECT_EQ(D.GetLastCol(), 6);
  auto Row = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  auto& R = dynamic_cast<TQdRowRecord&>(*Row);
  EXPECT_EQ(R.GetRow(), 3);
  EXPECT_EQ(R.GetMaxCol(), 7);
  EXPECT_EQ(R.GetHeight(), 300);
  EXPECT_EQ(R.GetXF(), 5);
  auto Label = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  auto& L = dynamic_cast<TQdLabelRecord&>(*Label);
  EXPECT_EQ(L.GetCol(), 2);
  EXPECT_EQ(L.GetXF(), 4);
  EXPECT_EQ(L.GetValue().AsString(), "文本");
  auto Number = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  EXPECT_EQ(dynamic_cast<TQdNumberRecord&>(*Number).GetValue().AsDouble(), -2.25);
  auto ColInfo = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  auto& C = dynamic_cast<TQdColInfoRecord&>(*ColInfo);
  EXPECT_EQ(C.GetWidth(), 600);
  // The level sits in the high byte of the option word: 0x0300 gives 3.
  EXPECT_EQ(C.GetOutlineLevel(), 3);
  EXPECT_TRUE(dynamic_cast<TQdEOFRecord*>(Reader.ReadRecord(GridConsts::ErrFileInvalid).get()));
  // The terminator is handed out as a plain record and not as the end of the input; the caller has
  // to recognise it by its identifier 0.
  auto End = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  EXPECT_EQ(End->ClassType(), TQdDataRecord::StaticClass());
  EXPECT_EQ(End->GetId(), 0);
  EXPECT_EQ(End->GetDataSize(), 0);
  // Nothing is left in the stream now. An empty error text makes that an ordinary end with a null
  // result, while any other text is thrown.
  EXPECT_EQ(Reader.ReadRecord(""), nullptr);
  EXPECT_EQ(ErrorOf([&] { Reader.ReadRecord(GridConsts::ErrFileInvalid); }),
            GridConsts::ErrFileInvalid);
}

TEST(RecordStream, FieldMaskingAndEdgeValues) {
  // Option flags without bit 7: no style, whatever offset 14 holds.
  auto Plain = ReadOne("08 02 10 00 01 00 00 00 05 00 23 81 00 00 00 00 00 00 05 10");
  auto& P = dynamic_cast<TQdRowRecord&>(*Plain);
  EXPECT_EQ(P.GetXF(), 0);
  // The top bit of the height word is a flag and is masked off: 0x8123 gives 0x0123.
  EXPECT_EQ(P.GetHeight(), 0x0123);
  auto Styled = ReadOne("08 02 10 00 01 00 00 00 05 00 23 01 00 00 00 00 80 01 05 10");
  // The option word 0x0180 has bit 7 set, so the style counts, and its low 12 bits are used:
  // 0x1005 gives 5.
  EXPECT_EQ(dynamic_cast<TQdRowRecord&>(*Styled).GetXF(), 5);

  TQdFontRecord Font;
  Font.SetName(std::string(40, 'x'));
  EXPECT_EQ(Font.GetName(), std::string(31, 'x'));
  // Offset 7 holds the length of the name in bytes, and the name itself starts at offset 8.
  EXPECT_EQ(Font.ReadByte(7), 31);
  Font.SetName("ab");
  EXPECT_EQ(Font.ReadByte(10), 0); // the longer name's bytes are cleared
  // 16 double-byte characters do not fit in 31 bytes: 15 are kept whole.
  Font.SetName("一二三四五六七八九十一二三四五六");
  EXPECT_EQ(Font.GetName(), "一二三四五六七八九十一二三四五");
  // 15 characters of two bytes each. The 31st byte stays unused, because half a character would be
  // unreadable.
  EXPECT_EQ(Font.ReadByte(7), 30);
}

TEST(RecordStream, UnknownRecordsKeepTheirBytesAndTheNextIsFound) {
  TMemoryStream Stream;
  Fill(Stream, Bytes("07 02 03 00 AA BB CC 0A 00 00 00"));
  TQdReader Reader(Stream);
  auto Unknown = Reader.ReadRecord(GridConsts::ErrFileInvalid);
  EXPECT_EQ(Unknown->ClassType(), TQdDataRecord::StaticClass());
  EXPECT_EQ(Unknown->GetId(), 0x0207);
  EXPECT_EQ(Hex(Unknown->GetData(), 3), "AA BB CC");
  // The size in the header leads to the next record at 4 + 3 = 7, even though the payload before
  // it was not understood.
  EXPECT_EQ(Reader.ReadRecord(GridConsts::ErrFileInvalid)->GetId(), rtEOF);

  // Skipping, with and without a pending header.
  Stream.SetPosition(0);
  TQdReader Skipper(Stream);
  // Reads the four header bytes and leaves the payload of three bytes pending.
  ASSERT_TRUE(Skipper.ReadHeader(GridConsts::ErrFileInvalid));
  EXPECT_EQ(Skipper.GetSize(), 3);
  ASSERT_TRUE(Skipper.ReadHeader(GridConsts::ErrFileInvalid)); // skips the pending payload
  EXPECT_EQ(Skipper.GetId(), rtEOF);
  // The closing record has no payload, so skipping it reaches the end of the stream.
  Skipper.SkipRecord(GridConsts::ErrFileInvalid);
  EXPECT_FALSE(Skipper.ReadHeader(""));
}

TEST(RecordStream, MalformedRecordsAreRefused) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Error;
  };
  // Two kinds of failure are told apart. A record that is complete but too small for its class, or
  // whose counts ask for more than it holds, is reported under its identifier: 5 units need 10
  // bytes where 4 are left, and two ranges need 2 + 16 bytes where there are 10. Input that stops
  // inside a header or payload gives the text passed to the reader.
  const Case Cases[] = {
      {"blank of 3 bytes", "01 02 03 00 01 00 02", "0x201 记录无效"},
      {"label of 3 bytes", "04 02 03 00 01 00 02", "0x204 记录无效"},
      {"label claiming 5 units in 2", "04 02 0C 00 00 00 00 00 00 00 05 00 41 00 42 00",
       "0x204 记录无效"},
      {"number of 8 bytes", "03 02 08 00 00 00 00 00 00 00 00 00", "0x203 记录无效"},
      {"row of 4 bytes", "08 02 04 00 00 00 00 00", "0x208 记录无效"},
      {"XF of 4 bytes", "E0 00 04 00 00 00 00 00", "0xE0 记录无效"},
      {"font of 8 bytes", "31 00 08 00 00 00 00 00 00 00 00 00", "0x31 记录无效"},
      {"merged ranges past the payload", "E5 00 0A 00 02 00 01 00 02 00 01 00 03 00",
       "0xE5 记录无效"},
      {"BOF of 2 bytes", "09 08 02 00 00 06", "0x809 记录无效"},
      {"row base not a multiple of 65536", "01 20 04 00 05 00 00 00", "0x2001 记录无效"},
      {"truncated header", "01 02 06", GridConsts::ErrFileInvalid},
      {"payload cut short", "01 02 06 00 01 00", GridConsts::ErrFileInvalid},
  };
  for (const Case& C : Cases) EXPECT_EQ(ErrorOf([&] { ReadOne(C.Bytes); }), C.Error) << C.Name;

  TQdBlankRecord Blank(0, 0, 0);
  // The payload has 6 bytes, so a word at offset 5 would reach one byte past it. Negative offsets
  // are refused in the same way.
  EXPECT_EQ(ErrorOf([&] { Blank.ReadWord(5); }), "0x201 记录无效");
  EXPECT_EQ(ErrorOf([&] { Blank.ReadCardinal(-1); }), "0x201 记录无效");
}

TEST(RecordStream, AnEmptyLabelIsValid) {
  auto Label = ReadOne("04 02 08 00 01 00 01 00 00 00 00 00");
  auto& L = dynamic_cast<TQdLabelRecord&>(*Label);
  EXPECT_EQ(L.GetLength(), 0);
  EXPECT_EQ(L.GetValue().AsString(), "");
}

TEST(RecordStream, WriterRefusesWhatAHeaderCannotFrame) {
  TMemoryStream Stream;
  TQdWriter Writer(Stream);
  // The header in memory can hold 65536, but the size field in the file is a 16-bit word. The
  // check therefore falls to the writer, which must refuse before it has put out a single byte.
  TQdDataRecord Big(TQdRecordHeader{0x0207, MaxRecordDataSize + 1});
  EXPECT_EQ(ErrorOf([&] { Writer.WriteRecord(Big); }), "0x207 记录超过 65535 字节, 无法写入文件");
  Writer.Flush();
  EXPECT_EQ(Stream.GetSize(), 0);
  TQdDataRecord Largest(0x0207, MaxRecordDataSize);
  Writer.WriteRecord(Largest);
  Writer.Flush();
  EXPECT_EQ(Stream.GetSize(), 4 + MaxRecordDataSize);

  std::u16string Longest(MaxLabelLength, u'x');
  TQdLabelRecord Label(0, 0, 0, Longest);
  // The fixed part takes 8 bytes and each unit 2, so the size is even and ends one short of the
  // odd limit: 65534. One more unit would need 65536.
  EXPECT_EQ(Label.GetDataSize(), MaxRecordDataSize - 1);
  EXPECT_THROW(Label.SetLabel(Longest + u"x"), Exception);
}

TEST(RecordStream, WriterPatchesAnEarlierValue) {
  TMemoryStream Stream;
  TQdWriter Writer(Stream);
  Writer.WriteHeader(0x0207, 4);
  // The position right behind the header, 4, kept so that the placeholder written next can be
  // filled in later.
  int64_t At = Writer.GetPosition();
  Writer.WriteCardinal(0);
  Writer.WriteByte(0x11);
  // Overwrites the four bytes at At and leaves the writing position alone, so the next word lands
  // behind 0x11 and not behind the patched value.
  Writer.WriteCardinal(At, 0xDDCCBBAA);
  Writer.WriteWord(0x3322);
  Writer.Flush();
  EXPECT_EQ(Hex(Stream), "07 02 04 00 AA BB CC DD 11 22 33");
}

TEST(RecordStream, ReaderLeavesTheStreamAfterWhatItRead) {
  TMemoryStream Stream;
  Fill(Stream, Bytes("0A 00 00 00 FF FF FF"));
  {
    TQdReader Reader(Stream);
    Reader.ReadRecord(GridConsts::ErrFileInvalid);
    EXPECT_EQ(Reader.GetPosition(), 4);
    // Sets the stream itself to the reader's position, so whoever reads on from the stream starts
    // at the first byte the reader has not consumed.
    Reader.Sync();
  }
  EXPECT_EQ(Stream.GetPosition(), 4);
}

TEST(RecordStream, ImageRecordsCarryBitmapsAndJpegs) {
  TBitmap Bitmap(3, 2);
  // The marked pixel is in the last column and the last row, so a picture that came back mirrored
  // or upside down would fail.
  Bitmap.GetCanvas()->SetPixel(2, 1, clRed);
  TQdImageRecord Record("图1", &Bitmap);
  EXPECT_EQ(Record.GetKind(), IMAGE_KIND_BITMAP);
  // The length counts bytes, not characters: 2 + 1 = 3. The key takes offsets 4 to 6, and the
  // picture data starts at 7 with the bitmap's own signature.
  EXPECT_EQ(Record.ReadWord(2), 3); // a GBK character and a digit
  EXPECT_EQ(Record.GetKey(), "图1");
  EXPECT_EQ(Record.ReadByte(7), 'B');
  EXPECT_EQ(Record.ReadByte(8), 'M');
  auto Back = Record.CreateGraph();
  auto* B = dynamic_cast<TBitmap*>(Back.get());
  ASSERT_TRUE(B);
  EXPECT_EQ(B->GetWidth(), 3);
  EXPECT_EQ(B->GetPixel(2, 1), clRed);

  TJPEGImage Jpeg;
  Jpeg.Assign(&Bitmap);
  TQdImageRecord JpegRecord("", &Jpeg);
  EXPECT_EQ(JpegRecord.GetKind(), IMAGE_KIND_JPEG);
  auto JpegBack = JpegRecord.CreateGraph();
  auto* J = dynamic_cast<TJPEGImage*>(JpegBack.get());
  ASSERT_TRUE(J);
  // JPEG loses detail when it is encoded again, so the compressed bytes are compared and not the
  // pixels.
  EXPECT_EQ(J->Data(), Jpeg.Data());

  // Without a picture not even the kind and the key are stored.
  EXPECT_EQ(TQdImageRecord("k", nullptr).GetDataSize(), 0);
  EXPECT_EQ(TQdImageRecord("k", nullptr).CreateGraph(), nullptr);
}

TEST(RecordStream, ImageRecordsThatHoldNoPicture) {
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  // The payload is a kind word, a key length word, the key and the picture data. Kinds 0 and 3
  // give no picture even though the data starts like a bitmap, and a key length of 9 with one byte
  // left is not followed past the payload.
  const Case Cases[] = {
      {"kind 3", "00 20 07 00 03 00 01 00 6B 42 4D"},
      {"kind 0", "00 20 07 00 00 00 01 00 6B 42 4D"},
      {"ends after the key", "00 20 05 00 01 00 01 00 6B"},
      {"key longer than the payload", "00 20 05 00 01 00 09 00 6B"},
      {"data that is no bitmap", "00 20 08 00 01 00 01 00 6B 01 02 03"},
      {"no payload", "00 20 00 00"},
  };
  for (const Case& C : Cases) {
    // Reading succeeds for each of these, unlike the malformed records above: an image that cannot
    // be used shows as a null picture and does not stop the reading of the file.
    auto Record = ReadOne(C.Bytes);
    auto& Image = dynamic_cast<TQdImageRecord&>(*Record);
    EXPECT_EQ(Image.CreateGraph(), nullptr) << C.Name;
  }
}
