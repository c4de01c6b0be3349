/*
 * Checks how the bytes of a text file become UTF-8 text and how text becomes bytes again. One
 * table of byte strings and their expected text drives both the in-memory decoder and the file
 * loader, so the two are held to the same results. Encoding is compared byte for byte and then
 * decoded again. The rows without a mark that aren't valid UTF-8 need 936 as the ANSI code page.
 */
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace orvi;
using orvi::test::ReadWholeFile;

namespace {
const std::string Replacement = "\xEF\xBF\xBD";

struct TDecodeCase {
  const char* Name;
  std::string Bytes;
  std::string Text;
};

// Bytes and the text they decode to, the same from memory and from a file.
const std::vector<TDecodeCase>& DecodeCases() {
  // Rows with zero bytes give std::string a length, because a plain literal would end at the first
  // zero: 8 is two mark bytes and three two-byte units. Some literals are split because a hex
  // escape would take a following "a" or "b" as another digit.
  static const std::vector<TDecodeCase> Cases = {
      {"empty", "", ""},
      {"ASCII", "a\tb\r\n", "a\tb\r\n"},
      {"UTF-8 without a mark", "宋体\t1", "宋体\t1"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF宋体", "宋体"},
      {"only the UTF-8 mark", "\xEF\xBB\xBF", ""},
      {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
      {"malformed behind the UTF-8 mark",
       "\xEF\xBB\xBF"
       "a\xC3\tb\xFF",
       "a" + Replacement + "\tb" + Replacement},
      {"an encoded surrogate behind the mark", "\xEF\xBB\xBF\xED\xA0\x80", Replacement},
      {"U+FFFD spelt out stays UTF-8", "\xEF\xBF\xBD宋", Replacement + "宋"},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "a\0\x8B\x5B\t\0",
                   8),
       "a宋\t"},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\x5B\x8B\0\t", 8), "a宋\t"},
      {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"UTF-16 LE unpaired surrogate",
       std::string("\xFF\xFE\x00\xDC"
                   "b\0",
                   6),
       Replacement + "b"},
      {"UTF-16 BE odd last byte", std::string("\xFE\xFF\0a\0", 5), "a" + Replacement},
      {"only the UTF-16 mark", "\xFF\xFE", ""},
      {"GBK without a mark", "\xCB\xCE\xCC\xE5\t1", "宋体\t1"},
      {"GBK with a lone lead byte at the end", "\xCB\xCE\xCB", "宋" + Replacement},
  };
  return Cases;
}
} // namespace

TEST(TextFiles, BytesDecodeByTheirMarkOrAsValidUTF8OrInTheCodePage) {
  ASSERT_EQ(GetAnsiCodePage(), 936);
  for (const TDecodeCase& C : DecodeCases()) EXPECT_EQ(DecodeText(C.Bytes), C.Text) << C.Name;
}

TEST(TextFiles, TextEncodesAsMarkedUTF8ThatDecodesBack) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Bytes;
  } Cases[] = {
      {"empty", "", "\xEF\xBB\xBF"},
      {"Chinese and breaks", "宋\t体\r\n", "\xEF\xBB\xBF宋\t体\r\n"},
      {"a text that reads as GBK without the mark", "\xCB\xCE",
       "\xEF\xBB\xBF" + Replacement + Replacement},
      {"malformed", "a\xE5\xAE",
       "\xEF\xBB\xBF"
       "a" +
           Replacement},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(EncodeText(C.Text), C.Bytes) << C.Name;
    // Malformed text comes back repaired, not as it went in: "a\xE5\xAE" returns as "a" and one
    // U+FFFD.
    EXPECT_EQ(DecodeText(EncodeText(C.Text)), ValidUTF8(C.Text)) << C.Name;
  }
}

class TextFilesOnDisk : public orvi::test::TTempFolderTest {};

TEST_F(TextFilesOnDisk, FilesLoadAsTheirBytesDecodeAndMissingOrFolderRaiseOpenError) {
  const std::string File = Path("a.txt");
  SaveTextFile(File, "宋\t\"x\"\r\n");
  EXPECT_EQ(ReadWholeFile(File), "\xEF\xBB\xBF宋\t\"x\"\r\n");
  EXPECT_EQ(LoadTextFile(File), "宋\t\"x\"\r\n");
  for (const TDecodeCase& C : DecodeCases()) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is loaded. Binary mode keeps "\r\n" as it is, and trunc drops the previous row.
    std::ofstream(File, std::ios::binary | std::ios::trunc) << C.Bytes;
    EXPECT_EQ(LoadTextFile(File), C.Text) << C.Name;
  }
  EXPECT_THROW(LoadTextFile(Path("missing.txt")), EFOpenError);
  // The test's own folder exists but can't be read as a file, and it must raise the same error as
  // a missing one.
  EXPECT_THROW(LoadTextFile(Dir.string()), EFOpenError);
}
