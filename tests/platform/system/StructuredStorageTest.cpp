// Compound documents: streams written in memory and to files come back byte for byte;
// what is not a compound document, a missing stream or file raise EStructuredStorage;
// a failed save leaves the old file.
#include "platform/system/StructuredStorage.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orvi {
namespace {

class StructuredStorage : public test::TTempFolderTest {};

std::vector<std::pair<std::string, std::string>> SampleStreams() {
  std::string Big(70000, '\0');
  for (size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>(I * 7 + I / 251);
  // A small stream lives in the document's mini stream, a big one in its own sectors.
  return {{"Workbook", Big}, {"Small", std::string("\0\1\2 small", 10)}, {"Empty", ""}};
}

TEST_F(StructuredStorage, StreamsComeBackFromMemoryAndFiles) {
  const auto Streams = SampleStreams();
  const std::string Document = WriteCompoundDocument(Streams);
  EXPECT_EQ(Document.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  WriteCompoundFile(Path("doc.xls"), Streams);
  EXPECT_EQ(test::ReadWholeFile(Path("doc.xls")), Document);
  for (const auto& [Name, Bytes] : Streams) {
    EXPECT_EQ(ReadCompoundStreamFromMemory(Document, Name), Bytes) << Name;
    EXPECT_EQ(ReadCompoundStream(Path("doc.xls"), Name), Bytes) << Name;
  }
  // Names are found without regard to case, as compound documents compare them.
  EXPECT_EQ(ReadCompoundStream(Path("doc.xls"), "WORKBOOK"), Streams[0].second);
}

TEST_F(StructuredStorage, WhatCannotBeReadRaises) {
  {
    std::ofstream Out(Path("plain.xls"), std::ios::binary);
    Out << "a text file, not a compound document";
  }
  const std::string Document = WriteCompoundDocument({{"Other", "x"}});
  std::string Cut = Document.substr(0, Document.size() / 2);
  const struct {
    const char* Name;
    std::function<void()> Read;
    const char* Message;
  } Cases[] = {
      {"missing file", [&] { ReadCompoundStream(Path("missing.xls"), "Workbook"); }, "missing.xls"},
      {"not a compound document", [&] { ReadCompoundStream(Path("plain.xls"), "Workbook"); },
       "is not a compound document"},
      {"no such stream", [&] { ReadCompoundStreamFromMemory(Document, "Workbook"); },
       "has no stream \"Workbook\""},
      {"empty memory", [&] { ReadCompoundStreamFromMemory("", "Workbook"); },
       "not a compound document"},
      {"a document cut in half", [&] { ReadCompoundStreamFromMemory(Cut, "Other"); }, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    try {
      Case.Read();
      ADD_FAILURE() << "no error";
    } catch (const EStructuredStorage& E) {
      EXPECT_NE(std::string(E.what()).find(Case.Message), std::string::npos) << E.what();
    }
  }
}

// The save goes through the safe save: a file it refuses (read-only) keeps its bytes,
// and nothing is left beside it.
TEST_F(StructuredStorage, AFailedSaveLeavesTheOldFile) {
  namespace fs = std::filesystem;
  WriteCompoundFile(Path("old.xls"), {{"Workbook", "old"}});
  const std::string Old = test::ReadWholeFile(Path("old.xls"));
  fs::permissions(Path("old.xls"), fs::perms::owner_read);
  try {
    WriteCompoundFile(Path("old.xls"), {{"Workbook", "new"}});
    ADD_FAILURE() << "saved";
  } catch (const EStructuredStorage& E) {
    EXPECT_NE(std::string(E.what()).find("old.xls"), std::string::npos) << E.what();
  }
  EXPECT_EQ(test::ReadWholeFile(Path("old.xls")), Old);
  EXPECT_EQ(ReadCompoundStream(Path("old.xls"), "Workbook"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace orvi
