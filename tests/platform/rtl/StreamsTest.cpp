/*
 * Checks the stream classes over memory, strings and files: the byte layout of typed values,
 * positions and sizes at their limits, and the errors raised. Values go in through the typed
 * writes and come back in the same order after the position is reset, since write and read share
 * one position. A table of small actions runs against a memory and a string stream alike and
 * compares result, position and contents. The file tests write to a folder under the system's
 * temporary path and also use a device that is always full.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
  // The offsets follow from the writes: the byte is at 0, the 16-bit value at 1 and 2, the 32-bit
  // value at 3 to 6. -2 is 0xFFFE, so FE comes before FF.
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
  // One of the two bytes is left, which gives the "1 of 4" in the message.
  S.SetPosition(1);
  try {
    S.ReadUInt32();
    FAIL() << "expected a read error";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find("1 of 4"), std::string::npos) << E.Message();
  }
  // Seeking before the start clamps to 0; past the end and writing extends.
  EXPECT_EQ(S.Seek(-10, TSeekOrigin::soCurrent), 0);
  // Five past the end of 2 bytes is position 7; one byte written there makes the size 8 and leaves
  // bytes 2 to 6 as the gap.
  S.Seek(5, TSeekOrigin::soEnd);
  S.WriteUInt8(1);
  EXPECT_EQ(S.GetSize(), 8);
  EXPECT_EQ(S.Memory()[4], 0); // the gap is zero-filled
}

TEST(Streams, FileStreamRoundTripAndErrors) {
  std::filesystem::path Dir = std::filesystem::temp_directory_path() / "orvi_streams_test";
  std::filesystem::create_directories(Dir);
  std::string Name = (Dir / "data.bin").string();
  {
    // The block closes the file before it is opened again for reading.
    TFileStream F(Name, fmCreate);
    F.WriteInt32(42);
    F.WriteDouble(2.25);
  }
  {
    TFileStream F(Name, fmOpenRead);
    // Four bytes for the integer and eight for the double.
    EXPECT_EQ(F.GetSize(), 12);
    EXPECT_EQ(F.ReadInt32(), 42);
    EXPECT_EQ(F.ReadDouble(), 2.25);
    EXPECT_THROW(F.ReadUInt8(), EReadError);
  }
  TMemoryStream M;
  M.LoadFromFile(Name);
  EXPECT_EQ(M.GetSize(), 12);
  EXPECT_THROW(TFileStream((Dir / "missing.bin").string(), fmOpenRead), EFOpenError);
  // Creating a file does not create the folders above it, and the failure has its own exception
  // type, apart from that of a failed open.
  EXPECT_THROW(TFileStream((Dir / "no/such/dir.bin").string(), fmCreate), EFCreateError);
  std::filesystem::remove_all(Dir);
}

TEST(Streams, StringStreamAndCopy) {
  TStringStream S("hello");
  // Makes the write append; at position 0 it would overwrite the text.
  S.Seek(0, TSeekOrigin::soEnd);
  S.WriteString(" world");
  EXPECT_EQ(S.DataString(), "hello world");
  S.SetPosition(6);
  // Only five bytes remain after position 6. ReadString returns what there is instead of raising
  // an error.
  EXPECT_EQ(S.ReadString(100), "world");
  TMemoryStream M;
  // S stands at its end after the read above, so getting all 11 bytes shows that a count of 0
  // copies from the start and not from the current position.
  M.CopyFrom(S, 0); // all of it
  EXPECT_EQ(M.GetSize(), 11);
  S.SetPosition(0);
  // An explicit count has to be met in full: 20 is more than the 11 bytes there are.
  EXPECT_THROW(M.CopyFrom(S, 20), EReadError);
}

namespace {
// Everything a stream holds, read through the stream itself; the position is kept.
std::string Contents(TStream& S) {
  int64_t Pos = S.GetPosition();
  S.SetPosition(0);
  std::string All(static_cast<size_t>(S.GetSize()), '\0');
  S.ReadBuffer(All.data(), static_cast<int64_t>(All.size()));
  S.SetPosition(Pos);
  return All;
}

// Uses Write and not WriteBuffer so that a case can check the returned count.
int64_t Put(TStream& S, const std::string& Text) {
  return S.Write(Text.data(), static_cast<int64_t>(Text.size()));
}

// Count may be at most 8, the size of the buffer. A negative result from Read becomes an empty
// string instead of a huge size.
std::string Take(TStream& S, int64_t Count) {
  std::string Got(8, '\0');
  Got.resize(static_cast<size_t>(std::max<int64_t>(0, S.Read(Got.data(), Count))));
  return Got;
}
} // namespace

// The memory and the string stream keep their bytes in different buffers and must
// behave the same in every case.
TEST(Streams, MemoryAndStringStreamsAgree) {
  using namespace std::string_literals;
  struct TCase {
    const char* Name;
    // Acts on a stream holding "hello" at position 0; returns the last call's result
    // and what it read.
    int64_t (*Act)(TStream& S, std::string& Read);
    int64_t Result;
    std::string Read, Contents;
    int64_t Position;
  };
  // Contents with zeros in them need the s suffix: made from a plain literal, the string would end
  // at the first zero.
  const TCase Cases[] = {
      {"writing in the middle keeps the tail",
       [](TStream& S, std::string&) {
         S.Seek(1, TSeekOrigin::soBeginning);
         return Put(S, "EY");
       },
       2, "", "hEYlo", 3},
      {"writing past the end grows",
       [](TStream& S, std::string&) {
         S.Seek(0, TSeekOrigin::soEnd);
         return Put(S, "!!");
       },
       2, "", "hello!!", 7},
      {"a gap left by seeking past the end is zeros",
       [](TStream& S, std::string&) {
         // 5 + 2 = 7; the byte written there leaves positions 5 and 6 as zeros and the position at
         // 8.
         EXPECT_EQ(S.Seek(2, TSeekOrigin::soEnd), 7);
         return Put(S, "x");
       },
       1, "", "hello\0\0x"s, 8},
      {"reading stops at the end",
       [](TStream& S, std::string& R) {
         S.Seek(-2, TSeekOrigin::soEnd);
         R = Take(S, 8);
         return int64_t(R.size());
       },
       2, "lo", "hello", 5},
      {"reading past the end gets nothing and keeps the position",
       [](TStream& S, std::string& R) {
         // Returns the position itself, which must stay at 9 and not be pulled back to the end at
         // 5.
         S.Seek(9, TSeekOrigin::soBeginning);
         R = Take(S, 4);
         return S.GetPosition();
       },
       9, "", "hello", 9},
      {"seeking from the position, clamped at the start",
       [](TStream& S, std::string&) {
         // 0 + 4 = 4, then 4 - 1 = 3, then 3 - 7 = -4, which is clamped to 0.
         S.Seek(4, TSeekOrigin::soCurrent);
         EXPECT_EQ(S.Seek(-1, TSeekOrigin::soCurrent), 3);
         return S.Seek(-7, TSeekOrigin::soCurrent);
       },
       0, "", "hello", 0},
      {"shrinking pulls the position back",
       [](TStream& S, std::string&) {
         S.Seek(0, TSeekOrigin::soEnd);
         // The position was 5 and may not stay beyond the new end, so it becomes 2.
         S.SetSize(2);
         return S.GetSize();
       },
       2, "", "he", 2},
      {"growing zero-fills and keeps the position",
       [](TStream& S, std::string&) {
         S.SetPosition(1);
         S.SetSize(7);
         return S.GetSize();
       },
       7, "", "hello\0\0"s, 1},
      {"a negative size empties",
       [](TStream& S, std::string&) {
         S.SetPosition(3);
         // Treated as size 0, which also pulls the position back from 3 to 0.
         S.SetSize(-4);
         return S.GetSize();
       },
       0, "", "", 0},
      {"zero and negative counts move nothing",
       [](TStream& S, std::string& R) {
         S.SetPosition(2);
         char Byte = 'z';
         R = Take(S, 0) + Take(S, -1);
         return S.Write(&Byte, 0) + S.Write(&Byte, -3) + S.Read(&Byte, -1);
       },
       0, "", "hello", 2},
  };
  for (const TCase& C : Cases) {
    // Both streams are made anew for each case, so no case sees what another one changed.
    TMemoryStream Memory;
    Put(Memory, "hello");
    TStringStream Text("hello");
    for (TStream* S : {static_cast<TStream*>(&Memory), static_cast<TStream*>(&Text)}) {
      SCOPED_TRACE(std::string(C.Name) + " / " + S->ClassName());
      // Filling the memory stream left it at its end, while the cases start from 0.
      S->SetPosition(0);
      std::string Read;
      EXPECT_EQ(C.Act(*S, Read), C.Result);
      EXPECT_EQ(Read, C.Read);
      EXPECT_EQ(S->GetPosition(), C.Position);
      EXPECT_EQ(Contents(*S), C.Contents);
    }
    // Each class's own view of its bytes agrees with the stream's.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Memory.Memory()),
                          static_cast<size_t>(Memory.GetSize())),
              Text.DataString());
  }
}

// File errors say which file and why: a full disk, a folder opened as a file.
TEST(Streams, FileErrorsGiveTheFileAndTheReason) {
  // On Linux this device opens normally and fails every write with ENOSPC, so the error comes from
  // the write and not from the open.
  TFileStream Full("/dev/full", fmOpenWrite);
  std::string Error;
  try {
    Full.WriteUInt32(1);
  } catch (const EWriteError& E) {
    Error = E.Message();
  }
  EXPECT_EQ(Error, std::string(RtlConsts::SWriteError) + ": \"/dev/full\": " + std::strerror(ENOSPC));
  std::string Folder = std::filesystem::temp_directory_path().string();
  try {
    // Linux lets a folder be opened read-only and fails only when it is read, so the stream has to
    // detect the folder itself while opening.
    TFileStream F(Folder, fmOpenRead);
    ADD_FAILURE() << "opened";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(), "Cannot open file \"" + Folder + "\". " + std::strerror(EISDIR));
  }
}
