/*
 * Checks streams by writing values, going back to an earlier position or reopening the file, and
 * reading the bytes again. Reads, writes and seeks share one current position per stream, so the
 * order of calls inside a test matters. A typed read raises when too few bytes remain, while the
 * raw Read returns the count it got.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace orvi;

TEST(Streams, LittleEndianTypedAccess) {
  TMemoryStream S;
  S.WriteUInt8(0xAB);
  S.WriteInt16(-2);
  S.WriteUInt32(0x01020304);
  S.WriteInt64(-5);
  S.WriteDouble(1.5);
  S.WriteBoolean(true);
  ASSERT_EQ(S.GetSize(), 1 + 2 + 4 + 8 + 8 + 1);
  const uint8_t* B = S.Memory();
  // -2 in 16 bits is 0xFFFE, so FE comes first, at offset 1 just after the single byte 0xAB.
  EXPECT_EQ(B[1], 0xFE);
  EXPECT_EQ(B[2], 0xFF);
  EXPECT_EQ(B[3], 0x04); // low byte first
  EXPECT_EQ(B[6], 0x01);
  S.SetPosition(0);
  EXPECT_EQ(S.ReadUInt8(), 0xAB);
  EXPECT_EQ(S.ReadInt16(), -2);
  EXPECT_EQ(S.ReadUInt32(), 0x01020304u);
  EXPECT_EQ(S.ReadInt64(), -5);
  EXPECT_EQ(S.ReadDouble(), 1.5);
  EXPECT_TRUE(S.ReadBoolean());
  EXPECT_EQ(S.Remaining(), 0);
}

TEST(Streams, ShortReadsReportWhatArrived) {
  TMemoryStream S;
  S.WriteUInt16(7);
  S.SetPosition(0);
  char Buffer[8];
  EXPECT_EQ(S.Read(Buffer, 8), 2);
  EXPECT_EQ(S.Read(Buffer, 8), 0);
  S.SetPosition(1);
  try {
    // One byte is left at position 1 of 2, so the four-byte read must raise and name both numbers.
    S.ReadUInt32();
    FAIL() << "expected a read error";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find("1 of 4"), std::string::npos) << E.Message();
  }
  // Seeking before the start clamps to 0; past the end and writing extends.
  EXPECT_EQ(S.Seek(-10, TSeekOrigin::soCurrent), 0);
  S.Seek(5, TSeekOrigin::soEnd);
  // The position is 2 + 5 = 7, so this byte makes the size 8 and bytes 2 to 6 form the gap.
  S.WriteUInt8(1);
  EXPECT_EQ(S.GetSize(), 8);
  EXPECT_EQ(S.Memory()[4], 0); // the gap is zero-filled
}

TEST(Streams, FileStreamRoundTripAndErrors) {
  std::filesystem::path Dir = std::filesystem::temp_directory_path() / "orvi_streams_test";
  std::filesystem::create_directories(Dir);
  std::string Name = (Dir / "data.bin").string();
  {
    TFileStream F(Name, fmCreate);
    F.WriteInt32(42);
    F.WriteDouble(2.25);
  }
  {
    TFileStream F(Name, fmOpenRead);
    EXPECT_EQ(F.GetSize(), 12);
    EXPECT_EQ(F.ReadInt32(), 42);
    EXPECT_EQ(F.ReadDouble(), 2.25);
    EXPECT_THROW(F.ReadUInt8(), EReadError);
  }
  TMemoryStream M;
  M.LoadFromFile(Name);
  EXPECT_EQ(M.GetSize(), 12);
  EXPECT_THROW(TFileStream((Dir / "missing.bin").string(), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream((Dir / "no/such/dir.bin").string(), fmCreate), EFCreateError);
  std::filesystem::remove_all(Dir);
}

TEST(Streams, StringStreamAndCopy) {
  TStringStream S("hello");
  S.Seek(0, TSeekOrigin::soEnd);
  S.WriteString(" world");
  EXPECT_EQ(S.DataString(), "hello world");
  S.SetPosition(6);
  EXPECT_EQ(S.ReadString(100), "world");
  TMemoryStream M;
  // ReadString left S at its end; getting all 11 bytes shows that a count of 0 copies from the
  // start, whatever the position.
  M.CopyFrom(S, 0); // all of it
  EXPECT_EQ(M.GetSize(), 11);
  S.SetPosition(0);
  EXPECT_THROW(M.CopyFrom(S, 20), EReadError);
}
