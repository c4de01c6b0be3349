// The native file's errors as a program meets them: the file error's class, file name
// and record offset, and files on disk that cannot be read or written.
#include "FileTestSupport.h"

#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridrecords.h"
#include "grid/model/Qdgridconsts.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace orvi;
using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

// Adds nothing to its base class, which supplies the Dir and Path that the tests below use.
class FileErrors : public orvi::test::TTempFolderTest {};

// Replaces the whole file, so one name can serve case after case. The stream is a temporary that
// closes at the end of the statement, which puts the bytes on disk before the caller loads them.
void WriteFile(const std::string& File, const std::vector<uint8_t>& Bytes) {
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()),
             static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

// Offsets: the globals' BOF is at 0 and its EOF at 20; the sheet's records start at 44.
TEST_F(FileErrors, LoadErrorsNameTheRecordAndTheFile) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    std::string Error;
    // Start of the record being reported, counted from the first byte of the file, not the place
    // inside it where the bad value sits.
    int64_t Offset;
  };
  std::string Invalid = GridConsts::ErrFileInvalid;
  // A style record of identifier 0xE0 and length 0x4C = 76. Its payload is zeros apart from byte
  // 54, which holds 9; the loop count must stay equal to the stated length, or the case would test
  // framing instead.
  std::string BadXF = "E0 00 4C 00";
  for (int I = 0; I < 76; ++I) BadXF += I == 54 ? " 09" : " 00";
  // Fixed rows 1, last row 4, first column 1, last column 4. With its 4-byte header the record
  // takes 18 bytes, so a record placed after it starts at 44 + 18 = 62.
  const std::string Dims = "00 02 0E 00 01 00 00 00 04 00 00 00 01 00 04 00 00 00";
  std::vector<uint8_t> CutHeader = SheetFile("");
  // Without global or sheet records the file has 52 bytes and its terminator starts at 48.
  // Dropping two bytes leaves half a header there, hence the offset 48 below.
  CutHeader.resize(CutHeader.size() - 2);
  // Framing faults give the general message, while a complete record with bad contents is named by
  // its identifier. Offsets add up the records before the bad one: a blank of 4 + 6 bytes at 44
  // puts the label at 54, and a 0x2001 record of 4 + 4 bytes puts the blank at 52.
  const Case Cases[] = {
      {"empty", {}, Invalid, 0},
      {"only a terminator", Bytes("00 00 00 00"), Invalid, 0},
      {"not a BOF at workbook level", Bytes("01 02 06 00 01 00 01 00 00 00"), Invalid, 0},
      {"a header cut short", CutHeader, Invalid, 48},
      {"a payload past the end", SheetFile("04 02 40 00 01 00 01 00 00 00 02 00 41 00 42 00"),
       Invalid, 44},
      {"a label claiming more than it holds",
       SheetFile("01 02 06 00 01 00 01 00 00 00 04 02 0C 00 01 00 01 00 00 00 09 00 41 00 42 00"),
       "0x204 记录无效", 54},
      {"a row past the grid, checked after reading",
       SheetFile("01 20 04 00 00 00 10 00 01 02 06 00 00 00 01 00 00 00"), "0x201 记录无效", 52},
      {"an inverted merged range", SheetFile("E5 00 0A 00 01 00 05 00 02 00 01 00 01 00"),
       "0xE5 记录无效", 44},
      {"a style out of range", SheetFile("", BadXF), "0xE0 记录无效", 20},
      // Records outside the counts the sheet gives (dimensions 1..4 at 44), or, without
      // dimensions, the grid's 5 x 5.
      {"a cell past the last column", SheetFile(Dims + " 01 02 06 00 01 00 05 00 00 00"),
       "0x201 记录无效", 62},
      {"a cell past the grid's rows", SheetFile("04 02 08 00 05 00 01 00 00 00 00 00"),
       "0x204 记录无效", 44},
      {"a row record past the last row",
       SheetFile(Dims + " 08 02 10 00 05 00 00 00 05 00 2C 01 00 00 00 00 00 00 00 00"),
       "0x208 记录无效", 62},
      {"a column record past the last column",
       SheetFile(Dims + " 7D 00 0C 00 05 00 05 00 58 02 00 00 00 00 00 00"), "0x7D 记录无效", 62},
      {"a merged range past the last column",
       SheetFile(Dims + " E5 00 0A 00 01 00 01 00 01 00 02 00 05 00"), "0xE5 记录无效", 62},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid Grid;
    Grid.SetTexts(1, 1, "kept");
    // Taken after the text is set, so a load that cleared or partly filled the grid before failing
    // would show as a difference.
    std::vector<uint8_t> Before = Snapshot(Grid);
    std::string File = Path("bad.orvi");
    WriteFile(File, C.File);
    try {
      Grid.LoadFromFile(File);
      ADD_FAILURE() << "loaded";
    } catch (const EQdFileError& E) {
      EXPECT_EQ(E.Message(), C.Error);
      EXPECT_EQ(E.Offset(), C.Offset);
      EXPECT_EQ(E.FileName(), File);
    }
    // The failed load must leave the grid's saved bytes unchanged, even when the fault was found
    // after earlier records had been read.
    EXPECT_EQ(Snapshot(Grid), Before);
    // From a plain stream: the same error, no file name, and a handler of the general
    // class still catches it.
    TMemoryStream Stream;
    Fill(Stream, C.File);
    try {
      Grid.LoadFromStream(Stream);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& E) {
      // Caught by the general class on purpose; the cast then proves that the object thrown is
      // still the file error and gives access to its offset.
      auto* FileError = dynamic_cast<const EQdFileError*>(&E);
      ASSERT_NE(FileError, nullptr);
      EXPECT_EQ(FileError->FileName(), "");
      EXPECT_EQ(FileError->Offset(), C.Offset);
    }
  }
}

TEST_F(FileErrors, SaveErrorsNameTheTargetNotTheTemporary) {
  TOrviGrid Grid;
  // A grid without columns is refused by the save, which gives an error with no record behind it;
  // the offset is then -1.
  Grid.SetColCount(0);
  std::string File = Path("none.orvi");
  try {
    Grid.SaveToFile(File);
    ADD_FAILURE() << "saved";
  } catch (const EQdFileError& E) {
    EXPECT_EQ(E.FileName(), File);
    EXPECT_EQ(E.Offset(), -1);
  }
  EXPECT_FALSE(fs::exists(File));
  EXPECT_TRUE(fs::is_empty(Dir)); // no temporary left behind
}

// Each case leaves the old file as it was (or none), and the message names the file the
// caller gave, with the system's reason.
TEST_F(FileErrors, FilesThatCannotBeReadOrWritten) {
  TOrviGrid Old;
  Old.SetTexts(1, 1, "old");
  std::string Existing = Path("old.orvi");
  Old.SaveToFile(Existing);
  const std::string OldBytes = ReadWholeFile(Existing);
  fs::create_directories(Dir / "locked");
  std::string Locked = Path("locked/in.orvi");
  Old.SaveToFile(Locked);
  // Without write permission no entry can be created or replaced in the folder, while read and
  // execute still allow the listing and reading done at the end. Both files must be saved before
  // this.
  fs::permissions(Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);

  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "new");
  const std::vector<uint8_t> GridBefore = Snapshot(Grid);
  struct Case {
    const char* Name;
    std::function<void()> Action;
    std::string Target;
    // An errno value; the message must contain the text strerror gives for it.
    int Reason;
  };
  // The actions hold references to Grid and Locked and run only in the loop below, within the
  // lifetime of both.
  const Case Cases[] = {
      {"loading a folder", [&] { Grid.LoadFromFile(Dir.string()); }, Dir.string(), EISDIR},
      {"saving over a folder", [&] { Grid.SaveToFile(Dir.string()); }, Dir.string(), EISDIR},
      {"saving into a missing folder", [&] { Grid.SaveToFile(Path("missing/new.orvi")); },
       Path("missing/new.orvi"), ENOENT},
      {"saving into a read-only folder", [&] { Grid.SaveToFile(Locked); }, Locked, EACCES},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Error = ErrorOf(C.Action);
    EXPECT_NE(Error.find('"' + C.Target + '"'), std::string::npos) << Error;
    EXPECT_NE(Error.find(std::strerror(C.Reason)), std::string::npos) << Error;
    // A ".saving" here would mean that a name other than the caller's had reached the message.
    EXPECT_EQ(Error.find(".saving"), std::string::npos) << Error;
    EXPECT_EQ(Snapshot(Grid), GridBefore);
  }
  EXPECT_EQ(ReadWholeFile(Existing), OldBytes);
  EXPECT_EQ(ReadWholeFile(Locked), OldBytes);
  // Only in.orvi may be in the folder, so the refused save left no second file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "locked"), fs::directory_iterator()), 1);
}

TEST_F(FileErrors, SavingThroughALinkWritesItsTarget) {
  TOrviGrid Old;
  Old.SetTexts(1, 1, "old");
  fs::create_directories(Dir / "real");
  std::string Target = Path("real/grid.orvi");
  Old.SaveToFile(Target);
  // A relative link target is resolved from the folder holding the link, so this leads to
  // Dir/real/grid.orvi whatever the current directory is.
  fs::create_symlink("real/grid.orvi", Dir / "link.orvi");
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "through the link");
  Grid.SaveToFile(Path("link.orvi"));
  // Renaming a new file onto the link would replace the link itself and leave the target old. The
  // link must survive, and the load below goes to the target by its own path.
  EXPECT_TRUE(fs::is_symlink(Dir / "link.orvi"));
  TOrviGrid Loaded;
  Loaded.LoadFromFile(Target);
  EXPECT_EQ(Loaded.GetTexts(1, 1), "through the link");
}

TEST_F(FileErrors, AFullDiskGivesTheFileAndTheReason) {
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "no room");
  // On Linux this device opens normally and fails each write with ENOSPC, so the error comes from
  // writing and not from opening.
  TFileStream Full("/dev/full", fmOpenWrite);
  std::string Error = ErrorOf([&] { Grid.SaveToStream(Full, true); });
  EXPECT_EQ(Error,
            std::string(RtlConsts::SWriteError) + ": \"/dev/full\": " + std::strerror(ENOSPC));
}
