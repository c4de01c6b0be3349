// Saving over what is already at a path: links are written through, what must not be
// replaced is refused with the old file intact, permissions are kept, nothing is left
// behind.
#include "platform/rtl/SafeSave.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvi;
using orvi::test::ReadWholeFile;
namespace fs = std::filesystem;

namespace {

// Dir and Path() come from the base fixture. The entry counts in the tests rely on Dir starting
// out empty for each test.
class SafeSave : public orvi::test::TTempFolderTest {};

// Writes in place with a plain stream, independent of the code under test. The temporary stream
// closes at the end of the statement, so the text is on disk before the next line runs.
void Put(const std::string& File, const std::string& Text) { std::ofstream(File) << Text; }

void Save(const std::string& File, const std::string& Text) {
  SaveFileSafely(File, [&](TStream& S) { S.WriteBuffer(Text.data(), int64_t(Text.size())); });
}

// Counts direct entries only, so a folder or a link is one entry whatever lies behind it. Names
// starting with a dot count too, so a leftover temporary shows up under any name.
size_t EntriesIn(const fs::path& Folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
}

// The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits. stat
// follows links, so a link reports the mode of its target.
mode_t ModeOf(const std::string& File) {
  struct stat Info;
  EXPECT_EQ(::stat(File.c_str(), &Info), 0);
  return Info.st_mode & 07777;
}

} // namespace

TEST_F(SafeSave, LinksAreWrittenThroughToTheirTarget) {
  fs::create_directories(Dir / "a");
  fs::create_directories(Dir / "b");
  Put(Path("a/target"), "old");
  struct Case {
    const char* Name;
    std::string Link;
    std::string Points; // as stored in the link
  };
  // The order matters: the third link points to "link", which resolves beside it to b/link, made
  // by the first case. Relative targets resolve from the folder that holds the link, so
  // ../a/target seen from b is a/target.
  const Case Cases[] = {
      {"relative, in another folder", Path("b/link"), "../a/target"},
      {"absolute", Path("absolute"), Path("a/target")},
      {"a link to a link", Path("b/second"), "link"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    fs::create_symlink(C.Points, C.Link);
    // Each case saves its own name as the text, so what an earlier case left in the target cannot
    // pass for a successful save.
    Save(C.Link, C.Name);
    // A save that renamed its temporary over the link itself would leave a regular file here and
    // the target unchanged.
    EXPECT_TRUE(fs::is_symlink(C.Link));
    EXPECT_EQ(ReadWholeFile(Path("a/target")), C.Name);
  }
  EXPECT_EQ(EntriesIn(Dir / "a"), 1u); // the temporary went to the target's folder, and away
  // A dangling link creates the file it names.
  fs::create_symlink("made", Dir / "dangling");
  Save(Path("dangling"), "new");
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling"));
  EXPECT_EQ(ReadWholeFile(Path("made")), "new");
}

TEST_F(SafeSave, WhatMustNotBeReplacedIsRefused) {
  Put(Path("readonly"), "old");
  fs::permissions(Path("readonly"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); // 0444
  // An ordinary open of a fifo for writing waits for a reader, and there is none here, so a save
  // that simply opened the path would hang.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  fs::create_directories(Dir / "folder");
  fs::create_directories(Dir / "locked");
  Put(Path("locked/file"), "old");
  // Without write permission on the folder no entry can be created or replaced in it, while the
  // execute bit still lets the file be reached and read back below. The file inside stays writable
  // itself, so the refusal comes from the folder. This has to follow the Put that fills it.
  fs::permissions(Dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_symlink("readonly", Dir / "to-readonly");
  struct Case {
    const char* Name;
    std::string File;
    std::string Reason;
  };
  // The EACCES cases need a process bound by permission bits, which root is not. Reasons that
  // match a system error are built with strerror, so they follow the platform's wording.
  const Case Cases[] = {
      {"a read-only file", Path("readonly"), std::strerror(EACCES)},
      {"a link to a read-only file", Path("to-readonly"), std::strerror(EACCES)},
      {"a fifo", Path("fifo"), "Not a regular file"},
      {"a folder", Path("folder"), std::strerror(EISDIR)},
      {"a file in a read-only folder", Path("locked/file"), std::strerror(EACCES)},
      {"a file in a missing folder", Path("missing/file"), std::strerror(ENOENT)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    try {
      Save(C.File, "new");
      ADD_FAILURE() << "saved";
    } catch (const EFCreateError& E) {
      // The message gives the path as the caller passed it: for the link that is to-readonly, not
      // the file it leads to.
      EXPECT_EQ(E.Message(), "Cannot create file \"" + C.File + "\". " + C.Reason);
    }
  }
  EXPECT_EQ(ReadWholeFile(Path("readonly")), "old");
  EXPECT_EQ(ModeOf(Path("readonly")), 0444u);
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_empty(Dir / "folder"));
  EXPECT_EQ(ReadWholeFile(Path("locked/file")), "old");
  // The five are readonly, fifo, folder, locked and to-readonly. The missing folder must not have
  // been created either.
  EXPECT_EQ(EntriesIn(Dir), 5u); // nothing new beside them
}

TEST_F(SafeSave, TheNewFileKeepsTheOldOnesPermissions) {
  // With the common umask of 022 a new file gets 0644, which is none of these modes, so a save
  // that forgot to copy the mode would be noticed. All three let the owner write, which the Put of
  // the next round needs.
  for (mode_t Mode : {0640u, 0600u, 0755u}) {
    SCOPED_TRACE(Mode);
    std::string File = Path("kept");
    Put(File, "old");
    ASSERT_EQ(::chmod(File.c_str(), Mode), 0);
    Save(File, "new");
    EXPECT_EQ(ReadWholeFile(File), "new");
    EXPECT_EQ(ModeOf(File), Mode);
  }
}

TEST_F(SafeSave, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  std::string File = Path("file");
  Put(File, "old");
  // Four bytes are written before the throw, so the failure comes with a partly written temporary.
  // EAbort must reach the caller as it is, not turned into a file error.
  EXPECT_THROW(SaveFileSafely(File,
                              [](TStream& S) {
                                S.WriteUInt32(7);
                                throw EAbort("stopped");
                              }),
               EAbort);
  EXPECT_EQ(ReadWholeFile(File), "old");
  EXPECT_EQ(EntriesIn(Dir), 1u);
  // A second save to the same path shows that the failed one left nothing in the way.
  Save(File, "new");
  EXPECT_EQ(ReadWholeFile(File), "new");
  EXPECT_EQ(EntriesIn(Dir), 1u);
}

// A writer that fills a file by name (a print job's PDF) saves in two steps: nothing is
// at the target until the commit, and a replacement left uncommitted leaves nothing.
TEST_F(SafeSave, TwoStepReplacementsCommitOrLeaveNothing) {
  std::string File = Path("report.pdf");
  Put(File, "old");
  ASSERT_EQ(::chmod(File.c_str(), 0640), 0);
  {
    TSafeReplace Replace(File);
    // Sharing the folder keeps both names on one file system, which a rename needs.
    EXPECT_EQ(fs::path(Replace.TemporaryName()).parent_path(), fs::path(File).parent_path());
    Put(Replace.TemporaryName(), "new");
    EXPECT_EQ(ReadWholeFile(File), "old");
    Replace.Commit();
  }
  EXPECT_EQ(ReadWholeFile(File), "new");
  EXPECT_EQ(ModeOf(File), 0640u);
  EXPECT_EQ(EntriesIn(Dir), 1u);
  {
    // Never committed: the end of the block has to remove the half-written temporary and leave the
    // target as the first replacement made it.
    TSafeReplace Abandoned(File);
    Put(Abandoned.TemporaryName(), "half");
  }
  EXPECT_EQ(ReadWholeFile(File), "new");
  EXPECT_EQ(EntriesIn(Dir), 1u);
  // The target turned into a folder while the job ran: the commit fails and cleans up.
  std::string Later = Path("later.pdf");
  // This one lives until the end of the test, so the check after the failed commit shows that
  // Commit itself removed the temporary, not the destructor.
  TSafeReplace Replace(Later);
  Put(Replace.TemporaryName(), "data");
  fs::create_directory(Later);
  // With an entry inside, the folder cannot be cleared by a plain remove either.
  fs::create_directory(Later + "/inside");
  EXPECT_THROW(Replace.Commit(), EFCreateError);
  EXPECT_FALSE(fs::exists(Replace.TemporaryName()));
  EXPECT_TRUE(fs::is_directory(Later));
  ASSERT_EQ(::chmod(File.c_str(), 0444), 0);
  // The refusal comes on construction, before a job has written anything. The braces matter:
  // TSafeReplace(File) as a statement would declare a new variable called File.
  EXPECT_THROW(TSafeReplace{File}, EFCreateError);
  EXPECT_EQ(ReadWholeFile(File), "new");
}

// A stream error names the file being saved, not the temporary that stands for it.
TEST_F(SafeSave, StreamErrorsNameTheTarget) {
  std::string File = Path("file");
  std::string Error;
  try {
    // The stream is still empty, so reading one byte from it fails with EReadError.
    SaveFileSafely(File, [](TStream& S) { S.ReadUInt8(); });
  } catch (const EReadError& E) {
    Error = E.Message();
  }
  // If nothing was thrown, Error is still empty and this check fails.
  EXPECT_NE(Error.find("\"" + File + "\""), std::string::npos) << Error;
  EXPECT_EQ(Error.find(".saving"), std::string::npos) << Error;
  EXPECT_FALSE(fs::exists(File));
}

// The library's own writers save the same way.
TEST_F(SafeSave, TextAndMemoryFilesAreSavedSafely) {
  TStringList Lines;
  Lines.Add("line");
  TMemoryStream Memory;
  Memory.WriteBuffer("bytes", 5);
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Save;
    std::string Written;
  };
  // The expected text comes from GetText, so the test does not assume which line ending the list
  // writes.
  const Case Cases[] = {
      {"text", [&](const std::string& F) { Lines.SaveToFile(F); }, Lines.GetText()},
      {"memory", [&](const std::string& F) { Memory.SaveToFile(F); }, "bytes"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Put(Path("target"), "old");
    // Removes the link of the previous round, not its target; create_symlink fails on an existing
    // name. In the first round there is nothing to remove, which is no error.
    fs::remove(Dir / "link");
    fs::create_symlink("target", Dir / "link");
    C.Save(Path("link"));
    EXPECT_TRUE(fs::is_symlink(Dir / "link"));
    EXPECT_EQ(ReadWholeFile(Path("target")), C.Written);
    ASSERT_EQ(::chmod(Path("target").c_str(), 0444), 0);
    EXPECT_THROW(C.Save(Path("target")), EFCreateError);
    EXPECT_EQ(ReadWholeFile(Path("target")), C.Written);
    // Writable again, or the Put of the next round could not refill the target.
    ASSERT_EQ(::chmod(Path("target").c_str(), 0644), 0);
  }
}
