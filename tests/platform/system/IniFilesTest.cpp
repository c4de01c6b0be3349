// Reading INI files: a table of texts, each with the sections it lists and the values
// it gives, then what only a real file shows.
#include "platform/system/IniFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvi;

namespace {

// Checks how TIniFile turns INI text into sections and values. A table of texts and two further
// tests feed it from memory through LoadFromBytes, while the fixture tests read real files from a
// temporary folder. Each table case gets its own TIniFile, so nothing carries over from one text
// to the next. Lookups pass a default that tells a missing key from one that is present but empty.
std::vector<std::string> Sections(const TIniFile& Ini) {
  TStringList List;
  // ReadSections must replace what the list holds; if it only appended, this entry would turn up
  // in every comparison.
  List.Add("left over");
  Ini.ReadSections(List);
  std::vector<std::string> Names;
  for (int32_t I = 0; I < List.Count(); ++I) Names.push_back(List.Get(I));
  return Names;
}

// Section and Ident are borrowed pointers, so the text behind them must outlive the table. One
// case points into Utf8Zhong, which therefore has to be defined above Cases: objects in one file
// are initialised in the order of their definitions.
struct TLookup {
  const char* Section;
  const char* Ident;
  std::string Expected; // read with the default "<none>"
};

struct TIniCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Sections;
  std::vector<TLookup> Lookups;
};

// Not valid UTF-8: D6 opens a two-byte sequence, but D0 is no continuation byte. That is what
// sends the case using it down the ANSI path.
const std::string GbkZhong = "\xD6\xD0"; // 中 in GBK
const std::string Utf8Zhong = "中";

const std::vector<TIniCase> Cases = {
    {"sections in file order",
     "[Zeta]\na=1\n[Alpha]\nb=2\n[Mid]\n",
     {"Zeta", "Alpha", "Mid"},
     {{"Zeta", "a", "1"}, {"Alpha", "b", "2"}, {"Mid", "a", "<none>"}}},
    {"names match without regard to case",
     "[OrviInstall]\nCaption=Setup\n",
     {"OrviInstall"},
     {{"orviinstall", "CAPTION", "Setup"}, {"ORVIINSTALL", "caption", "Setup"}}},
    {"missing sections and keys give the default",
     "[A]\nKey=\nOther=x\n",
     {"A"},
     {{"A", "Key", ""}, {"A", "Missing", "<none>"}, {"B", "Key", "<none>"}}},
    {"blanks around names and values are trimmed, inner ones kept",
     "  [ Host One ]  \n\t Library Key \t=  Software\\Vendor\\Lib 7.0 \t\n",
     {"Host One"},
     {{"Host One", "Library Key", "Software\\Vendor\\Lib 7.0"}}},
    {"a value keeps its ';', '=', '#' and backslashes",
     "[H]\nLibraryPath=\\lib;\\src ; x=y #not a comment\nEmpty==\n",
     {"H"},
     {{"H", "LibraryPath", "\\lib;\\src ; x=y #not a comment"}, {"H", "Empty", "="}}},
    {"a UTF-8 byte order mark is not part of the first section",
     "\xEF\xBB\xBF[OrviInstall]\nCaption=" + Utf8Zhong + "\n",
     {"OrviInstall"},
     {{"OrviInstall", "Caption", Utf8Zhong}}},
    {"CR LF, LF and a lone CR all end a line",
     "[A]\r\nx=1\r\n[B]\ry=2\r[C]\nz=3\r\n\r\n",
     {"A", "B", "C"},
     {{"A", "x", "1"}, {"B", "y", "2"}, {"C", "z", "3"}}},
    {"a file that is not UTF-8 is read in the ANSI code page",
     "[" + GbkZhong + "]\r\nCaption=" + GbkZhong + "\xCE\xC4\r\n",
     {Utf8Zhong},
     {{Utf8Zhong.c_str(), "Caption", "中文"}}},
    {"UTF-8 Chinese names and values",
     "[安装]\n标题=您要将OrviGrid安装到：\n",
     {"安装"},
     {{"安装", "标题", "您要将OrviGrid安装到："}}},
    {"a section twice is one section; a key twice keeps its first value",
     "[Host]\nA=first\n[Other]\nB=o\n[HOST]\nA=second\nC=added\n",
     {"Host", "Other"},
     {{"host", "A", "first"}, {"Host", "C", "added"}, {"Other", "B", "o"}}},
    {"comments, lines without '=' and lines before any section are skipped",
     "before=1\n; [Commented]\n# also=comment\n[S]\njust text\nk=v\n;k2=v2\n",
     {"S"},
     {{"S", "k", "v"}, {"S", "just text", "<none>"}, {"S", "k2", "<none>"}}},
    {"a header without ']' hides the keys below it, not moves them",
     "[Good]\na=1\n[Broken\nb=2\n[Next] ; comment\nc=3\n",
     {"Good", "Next"},
     {{"Good", "a", "1"}, {"Good", "b", "<none>"}, {"Next", "c", "3"}}},
    {"an empty name and an empty section are names like others",
     "[]\n=default\n",
     {""},
     {{"", "", "default"}}},
    {"an empty file", "", {}, {{"A", "B", "<none>"}}},
    {"a file of blanks and line breaks only", " \r\n\t\n\r", {}, {}},
};

TEST(IniFile, ReadsTheTableOfTexts) {
  for (const TIniCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TIniFile Ini;
    Ini.LoadFromBytes(Case.Bytes);
    EXPECT_EQ(Sections(Ini), Case.Sections);
    for (const std::string& Section : Case.Sections) EXPECT_TRUE(Ini.SectionExists(Section));
    for (const TLookup& L : Case.Lookups)
      EXPECT_EQ(Ini.ReadString(L.Section, L.Ident, "<none>"), L.Expected)
          << "[" << L.Section << "] " << L.Ident;
  }
}

TEST(IniFile, ReadsIntegersWithTheirDefault) {
  TIniFile Ini;
  Ini.LoadFromBytes("[Host]\nPackageCount=3\nHex=$1F\nCHex=0x10\nNegative=-2\nBlank=\n"
                    "Text=three\nTrailing=4 packages\nHuge=99999999999\n");
  // Read with the default 0. "$1F" gives 1*16+15 = 31. A text must convert as a whole, so "4
  // packages" does not give 4, and 99999999999 is beyond the int32_t maximum of 2147483647.
  struct {
    const char* Ident;
    int32_t Expected;
  } Reads[] = {{"PackageCount", 3}, {"packagecount", 3}, {"Hex", 31}, {"CHex", 16},
               {"Negative", -2},    {"Blank", 0},        {"Text", 0}, {"Trailing", 0},
               {"Huge", 0},         {"Missing", 0}};
  for (const auto& R : Reads) EXPECT_EQ(Ini.ReadInteger("Host", R.Ident, 0), R.Expected) << R.Ident;
  // A default other than 0 shows that the fallback really is the caller's value, which the zeros
  // in the table cannot prove.
  EXPECT_EQ(Ini.ReadInteger("Host", "Missing", 7), 7);
  EXPECT_EQ(Ini.ReadInteger("Host", "Text", -1), -1);
  EXPECT_EQ(Ini.ReadInteger("Nowhere", "PackageCount", 5), 5);
}

class IniFileOnDisk : public orvi::test::TTempFolderTest {};

TEST_F(IniFileOnDisk, LoadsAFileAndReadsAMissingOneAsEmpty) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before TIniFile opens the file.
  std::ofstream(Path("Install.ini"), std::ios::binary)
      << "\xEF\xBB\xBF[OrviInstall]\r\nVersion=2.0\r\n";
  TIniFile Ini(Path("Install.ini"));
  EXPECT_EQ(Ini.GetFileName(), Path("Install.ini"));
  EXPECT_EQ(Ini.ReadString("OrviInstall", "Version", ""), "2.0");

  // Differs from the file above only in case, so it is missing only where the file system tells
  // cases apart.
  TIniFile Missing(Path("install.ini"));
  EXPECT_EQ(Sections(Missing), std::vector<std::string>{});
  // Here a parent of the path is a plain file, a different open error from a missing name, yet it
  // too must read as empty.
  TIniFile BelowAFile(Path("Install.ini/inner.ini"));
  EXPECT_EQ(Sections(BelowAFile), std::vector<std::string>{});
}

TEST_F(IniFileOnDisk, AFileThatCannotBeReadRaisesAndKeepsWhatWasLoaded) {
  std::ofstream(Path("good.ini")) << "[Kept]\nk=v\n";
  TIniFile Ini(Path("good.ini"));
  // A folder is there but is no file to read.
  std::filesystem::create_directory(Path("folder.ini"));
  // Unlike a missing file, this one raises, and the sections and the file name from the first load
  // must both survive.
  EXPECT_THROW(Ini.LoadFromFile(Path("folder.ini")), EStreamError);
  EXPECT_EQ(Ini.ReadString("Kept", "k", ""), "v");
  EXPECT_EQ(Ini.GetFileName(), Path("good.ini"));
}

} // namespace

namespace {
// Many sections and keys, some names spelt in other cases and some sections split in two:
// every value is found under every spelling, the first of a repeated key winning.
TEST(IniFile, FindsEveryValueOfALargeFile) {
  std::string Text;
  for (int S = 0; S < 300; ++S) {
    Text += "[Section" + std::to_string(S) + "]\n";
    for (int K = 0; K < 40; ++K)
      Text += "Key" + std::to_string(K) + "=" + std::to_string(S) + "." + std::to_string(K) + "\n";
  }
  // Repeats every seventh section, 0 to 294, in capitals. Its key1 comes too late to replace "S.1"
  // from the first block, while Extra is new and joins the section, so the count stays at 300.
  for (int S = 0; S < 300; S += 7)
    Text += "[SECTION" + std::to_string(S) + "]\nkey1=late\nExtra=" + std::to_string(S) + "\n";
  TIniFile Ini;
  Ini.LoadFromBytes(Text);
  EXPECT_EQ(Sections(Ini).size(), 300u);
  // Mismatches are counted rather than expected one by one, so a broken lookup gives one failure
  // and not thousands.
  int Wrong = 0;
  for (int S = 0; S < 300; ++S) {
    for (int K = 0; K < 40; ++K) {
      const std::string Expected = std::to_string(S) + "." + std::to_string(K);
      Wrong +=
          Ini.ReadString("section" + std::to_string(S), "KEY" + std::to_string(K), "") != Expected;
    }
    // Section7 must give "7" and Section8 "none", so an added key stays with its own section.
    Wrong += Ini.ReadString("Section" + std::to_string(S), "Extra", "none") !=
             (S % 7 == 0 ? std::to_string(S) : "none");
  }
  EXPECT_EQ(Wrong, 0);
}
} // namespace
