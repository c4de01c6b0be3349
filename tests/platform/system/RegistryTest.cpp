// The per-user settings store: where it lives, that any text survives the file, that keys
// stay names inside it, and that a failed or refused write loses nothing.
#include "platform/system/Registry.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Strings.h"

#include "tests/platform/system/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvi;
using orvi::test::ReadWholeFile;
namespace fs = std::filesystem;

namespace {

using orvi::test::TEnvironment;

// The store is the user's own, in the test's configuration folder.
class Store : public orvi::test::TUserFoldersTest {
protected:
  // The base class is built first, so Config is set and XDG_CONFIG_HOME already points at it when
  // this path is formed. Nothing creates the file or its folder here.
  std::string File = Config + "/OrviGrid/registry.ini";
};

// Takes the listing call as a function, so one helper serves both GetValueNames and GetKeyNames.
// The entry added first shows up in the result if the call appends instead of replacing.
std::vector<std::string> Names(const std::function<void(TStrings&)>& List) {
  TStringList Strings;
  Strings.Add("left over");
  List(Strings);
  std::vector<std::string> Out;
  for (int32_t I = 0; I < Strings.Count(); ++I) Out.push_back(Strings.Get(I));
  return Out;
}

// Directory iteration has no fixed order, so the result is only fit for comparing when at most one
// file is expected, as the callers here do.
std::vector<std::string> FilesBelow(const fs::path& Folder) {
  std::vector<std::string> Files;
  for (const auto& Entry : fs::recursive_directory_iterator(Folder))
    if (!Entry.is_directory()) Files.push_back(fs::relative(Entry.path(), Folder).string());
  return Files;
}

TEST_F(Store, LivesInTheUsersConfigurationFolder) {
  struct {
    const char* Config; // nullptr: unset
    std::string Expected;
  } Cases[] = {
      {Config.c_str(), Config + "/OrviGrid/registry.ini"},
      {nullptr, Home + "/.config/OrviGrid/registry.ini"},
      {"", Home + "/.config/OrviGrid/registry.ini"},
      // Only an absolute folder counts.
      {"relative/config", Home + "/.config/OrviGrid/registry.ini"},
  };
  for (const auto& Case : Cases) {
    // Lives for one pass of the loop and then puts the variable back. The registry below is built
    // after it and so sees this case's value.
    TEnvironment Set("XDG_CONFIG_HOME", Case.Config);
    EXPECT_EQ(SettingsStoreFileName(), Case.Expected) << (Case.Config ? Case.Config : "(unset)");
    EXPECT_EQ(TRegistry().GetFileName(), Case.Expected);
  }
}

TEST_F(Store, KeepsAnyTextInPathsNamesAndValues) {
  struct TEntry {
    std::string Key, Name, Value;
  };
  // Each entry holds something a plain INI line would lose or misread: comment signs, '=',
  // brackets, outer blanks, line breaks, control bytes. "Percent%41" must not come back as
  // "PercentA", so the '%' of a name needs escaping itself.
  const std::vector<TEntry> Entries = {
      {"Software\\OrviSoft\\OrviGrid", "", "2.0 (the default value)"},
      {"Software\\OrviSoft\\OrviGrid", "AppPath", "/opt/orvi grid/"},
      {"Semi;colon", "a;b", ";leading semicolon;"},
      {"Equals=Key", "x=y", "==value=="},
      {"[Brackets]", "[section]", "[not a section]"},
      {"#hash", "#not a comment", "# neither"},
      {"Edges", "  blank name  ", "  blank value\t"},
      {" edge key ", "\tname", " "},
      {"Breaks", "line\nbreak", "first\r\nsecond\rthird\n"},
      {"中文\\键", "名称", "您要将OrviGrid安装到："},
      {"Percent%41", "%20", "100%"},
      {"Controls", "\x01\x7F", "\x1B[0m"},
      {"Bytes", "not UTF-8 \xFF", "\xC0\xAF\xFE"},
      {"Slashes/and\\..\\dots", "back\\slash", "C:\\Program Files\\Orvi"},
  };
  {
    TRegistry Writer;
    for (const TEntry& E : Entries) {
      ASSERT_TRUE(Writer.OpenKey(E.Key, true)) << E.Key;
      Writer.WriteString(E.Name, E.Value);
    }
  }
  // A fresh store reads everything back from the file alone.
  TRegistry Reader;
  for (const TEntry& E : Entries) {
    ASSERT_TRUE(Reader.OpenKey(E.Key, false)) << E.Key;
    EXPECT_TRUE(Reader.ValueExists(E.Name)) << E.Key << " / " << E.Name;
    EXPECT_EQ(Reader.ReadString(E.Name), E.Value) << E.Key << " / " << E.Name;
  }
  ASSERT_TRUE(Reader.OpenKey("Edges", false));
  // The listing must give the name with its blanks, unescaped, just as it was written.
  EXPECT_EQ(Names([&](TStrings& S) { Reader.GetValueNames(S); }),
            std::vector<std::string>{"  blank name  "});
  // One line per key and value, and the file is UTF-8 text another editor can show.
  const std::string Text = ReadWholeFile(File);
  // The "Bytes" entry holds bytes such as FF that can never occur in UTF-8, so this passes only if
  // they are escaped in the file.
  EXPECT_TRUE(IsValidUTF8(Text));
  // Values with '\r' were written above; a raw one would break the rule of one line for each
  // value.
  EXPECT_EQ(Text.find('\r'), std::string::npos);
  // Escaping must leave readable text alone: Chinese characters and the backslash between key
  // names stand as they are.
  EXPECT_NE(Text.find("[中文\\键]\n名称=您要将OrviGrid安装到：\n"), std::string::npos);
  EXPECT_NE(Text.find("[Software\\OrviSoft\\OrviGrid]\n=2.0 (the default value)\n"),
            std::string::npos);
}

TEST_F(Store, KeysAreNamesMatchedWithoutRegardToCaseAndNeverFiles) {
  TRegistry R;
  // Leading, trailing and doubled backslashes add no empty names to the path.
  ASSERT_TRUE(R.OpenKey("\\Software\\\\OrviSoft\\OrviGrid\\", true));
  EXPECT_EQ(R.GetCurrentPath(), "Software\\OrviSoft\\OrviGrid");
  R.WriteString("AppPath", "/first/");
  ASSERT_TRUE(R.OpenKey("SOFTWARE\\orvisoft\\ORVIGRID", false));
  EXPECT_EQ(R.ReadString("apppath"), "/first/");
  // Writing under another spelling replaces the value but keeps the name as first written, so the
  // listing below still gives "AppPath" once.
  R.WriteString("APPPATH", "/second/");
  EXPECT_EQ(Names([&](TStrings& S) { R.GetValueNames(S); }), std::vector<std::string>{"AppPath"});
  EXPECT_EQ(R.ReadString("AppPath"), "/second/");

  // The parents of a key exist; listing gives each child once, in its first spelling.
  EXPECT_TRUE(R.KeyExists("software"));
  EXPECT_TRUE(R.KeyExists("Software\\OrviSoft"));
  // Keys match by whole names, so a mere prefix of "Software" is no key.
  EXPECT_FALSE(R.KeyExists("Soft"));
  ASSERT_TRUE(R.OpenKey("software\\ORVISOFT\\Other", true));
  ASSERT_TRUE(R.OpenKey("Software", false));
  EXPECT_EQ(Names([&](TStrings& S) { R.GetKeyNames(S); }), std::vector<std::string>{"OrviSoft"});
  ASSERT_TRUE(R.OpenKey("Software\\OrviSoft", false));
  EXPECT_EQ(Names([&](TStrings& S) { R.GetKeyNames(S); }),
            (std::vector<std::string>{"OrviGrid", "Other"}));

  // Paths that would leave a folder are only odd names inside the one file.
  for (const char* Key : {"..\\..\\..\\etc\\passwd", "/tmp/escape", "../up", "C:\\Windows"}) {
    // Only the backslash separates names. "/tmp/escape" and "../up" are therefore single names,
    // while "C:\\Windows" is the key "Windows" below "C:".
    ASSERT_TRUE(R.OpenKey(Key, true)) << Key;
    R.WriteString("x", "y");
  }
  EXPECT_EQ(FilesBelow(Dir), std::vector<std::string>{"config/OrviGrid/registry.ini"});
  // With no key open, GetKeyNames lists the top level, which shows just the first name of each
  // path: ".." stands for the whole "..\\..\\..\\etc\\passwd".
  R.CloseKey();
  EXPECT_EQ(Names([&](TStrings& S) { R.GetKeyNames(S); }),
            (std::vector<std::string>{"Software", "..", "/tmp/escape", "../up", "C:"}));

  // Deleting a key takes the keys below it, and nothing beside it.
  EXPECT_TRUE(R.DeleteKey("software\\orvisoft"));
  EXPECT_FALSE(R.KeyExists("Software\\OrviSoft\\OrviGrid"));
  // "Software" was there only as the parent of the keys just deleted, so it goes with the last of
  // them.
  EXPECT_FALSE(R.KeyExists("Software"));
  EXPECT_TRUE(R.KeyExists("../up"));
  EXPECT_FALSE(R.DeleteKey("Software\\OrviSoft"));
}

TEST_F(Store, OpeningAMissingKeyWithoutCreatingFailsAndWritesNothing) {
  TRegistry R;
  EXPECT_FALSE(R.OpenKey("Software\\OrviSoft\\OrviGrid", false));
  EXPECT_EQ(R.GetCurrentPath(), "");
  EXPECT_FALSE(R.ValueExists("AppPath"));
  EXPECT_EQ(R.ReadString("AppPath"), "");
  EXPECT_FALSE(R.DeleteValue("AppPath"));
  // Without an open key, reads and deletes answer quietly, but a write raises, since its value
  // would otherwise be lost unnoticed.
  EXPECT_THROW(R.WriteString("AppPath", "/x/"), ERegistryException);
  EXPECT_FALSE(R.OpenKey("\\\\", true)); // a path of no names
  // Not even the configuration folder may appear, because none of the calls above had anything to
  // store.
  EXPECT_FALSE(fs::exists(Config));

  // With a key open, a failed open keeps it.
  ASSERT_TRUE(R.OpenKey("Kept", true));
  EXPECT_FALSE(R.OpenKey("Missing", false));
  EXPECT_EQ(R.GetCurrentPath(), "Kept");
}

TEST_F(Store, AFailedWriteLeavesTheOldFileAndTheOldValues) {
  TRegistry R;
  ASSERT_TRUE(R.OpenKey("Software\\OrviSoft\\OrviGrid", true));
  R.WriteString("AppPath", "/old/");
  const std::string Before = ReadWholeFile(File);
  const fs::path Folder = fs::path(File).parent_path();
  // Takes write access from the folder but not from the file, so the save fails because it needs
  // to change the folder's entries. The superuser is not held back by these permissions, so the
  // test needs an ordinary user.
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);

  EXPECT_THROW(R.WriteString("AppPath", "/new/"), ERegistryException);
  // A key that cannot be stored raises; the result false is for a key that is not there or a path
  // without names.
  EXPECT_THROW(R.OpenKey("Software\\New", true), ERegistryException);
  EXPECT_THROW(R.DeleteValue("AppPath"), ERegistryException);
  EXPECT_EQ(ReadWholeFile(File), Before);
  // A failed save must leave no half-written file beside the old one.
  EXPECT_EQ(FilesBelow(Folder), std::vector<std::string>{"registry.ini"});
  // What failed to reach the file is not kept in memory either.
  EXPECT_EQ(R.ReadString("AppPath"), "/old/");
  EXPECT_FALSE(R.KeyExists("Software\\New"));

  // The same object must recover once the folder can be written again, without being reopened.
  fs::permissions(Folder, fs::perms::owner_all);
  R.WriteString("AppPath", "/new/");
  EXPECT_EQ(TRegistry().OpenKey("Software\\OrviSoft\\OrviGrid", false), true);
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey("Software\\OrviSoft\\OrviGrid", false));
  EXPECT_EQ(Other.ReadString("AppPath"), "/new/");
}

TEST_F(Store, SeesWhatAnotherStoreWrote) {
  // Both exist before there is any file, so what one writes later reaches the other only if it
  // looks at the file again.
  TRegistry First, Second;
  ASSERT_TRUE(First.OpenKey("Shared", true));
  ASSERT_TRUE(Second.OpenKey("shared", false));
  Second.WriteString("FromSecond", "2");
  EXPECT_EQ(First.ReadString("FromSecond"), "2");
  First.WriteString("FromFirst", "1");
  EXPECT_EQ(Names([&](TStrings& S) { Second.GetValueNames(S); }),
            (std::vector<std::string>{"FromSecond", "FromFirst"}));
  // A key deleted by the other store cannot be written.
  ASSERT_TRUE(Second.DeleteKey("Shared"));
  EXPECT_EQ(First.ReadString("FromFirst"), "");
  // First still has the deleted key open. Reading gives the empty string, but writing must raise
  // and not bring the key back.
  EXPECT_THROW(First.WriteString("FromFirst", "again"), ERegistryException);
}

TEST_F(Store, AFileItCannotReadIsRefusedAndNeverWrittenOver) {
  const struct {
    const char* Name;
    std::string Text;
    const char* Line;
  } Cases[] = {
      {"a line that is no value", "[Key]\nplain text\n", "Line 2 "},
      {"a value before any key", "a=b\n[Key]\n", "Line 1 "},
      {"a broken escape", "[Key]\nname=%G0\n", "Line 2 "},
      {"an escape cut short", "[Key]\n\nname=50%\n", "Line 3 "},
      {"a key twice", "[Key]\n[KEY]\n", "Line 2 "},
      {"a value twice", "[Key]\nA=1\na=2\n", "Line 3 "},
      {"a path with an empty name", "[A\\\\B]\n", "Line 1 "},
      {"a header without its end", "[Key\n", "Line 1 "},
  };
  fs::create_directories(fs::path(File).parent_path());
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::ofstream(File, std::ios::binary) << Case.Text;
    TRegistry R;
    try {
      // Asks for creation on purpose: a store that took the bad file for an empty one would write
      // the key and destroy the text.
      R.OpenKey("Key", true);
      ADD_FAILURE() << "no error";
    } catch (const ERegistryException& E) {
      EXPECT_NE(E.Message().find(File), std::string::npos) << E.Message();
      EXPECT_NE(E.Message().find(Case.Line), std::string::npos) << E.Message();
    }
    // A second call on the same object must refuse as well; the first failure must not leave it
    // with an empty store that it then saves.
    EXPECT_THROW(R.DeleteKey("Key"), ERegistryException);
    EXPECT_EQ(ReadWholeFile(File), Case.Text);
  }
  // Comments and blank lines are no fault.
  std::ofstream(File, std::ios::binary) << "; a comment\r\n\r\n# another\r\n[Key]\r\nA=1\r\n";
  TRegistry R;
  ASSERT_TRUE(R.OpenKey("Key", false));
  // The lines end in CR LF, and the '\r' must not become part of the value.
  EXPECT_EQ(R.ReadString("A"), "1");
}

} // namespace

namespace {
TEST_F(Store, ChangesInAnUpdateReachTheFileTogetherOrNotAtAll) {
  TRegistry R;
  ASSERT_TRUE(R.OpenKey("Software\\OrviSoft\\OrviGrid", true));
  R.WriteString("AppPath", "/old/");
  const std::string Before = ReadWholeFile(File);

  // Nothing is written until the outer EndUpdate, then all at once.
  R.BeginUpdate();
  // Creating a key inside an update changes only what the store holds in memory, so the file stays
  // as it was until the last EndUpdate.
  ASSERT_TRUE(R.OpenKey("Host\\Library", true));
  R.WriteString("Search Path", "/old/lib");
  R.BeginUpdate();
  ASSERT_TRUE(R.OpenKey("Software\\OrviSoft\\OrviGrid", false));
  R.WriteString("AppPath", "/new/");
  // Closes only the inner update. The outer one is still open, so the file must not have changed
  // yet.
  R.EndUpdate();
  EXPECT_EQ(ReadWholeFile(File), Before);
  EXPECT_EQ(R.ReadString("AppPath"), "/new/"); // the store itself sees its changes
  R.EndUpdate();
  TRegistry Other;
  ASSERT_TRUE(Other.OpenKey("Host\\Library", false));
  EXPECT_EQ(Other.ReadString("Search Path"), "/old/lib");

  // Cancelled: the store reads the file as it stayed.
  const std::string Saved = ReadWholeFile(File);
  R.BeginUpdate();
  // Goes to OrviGrid, the key opened last in the update above. DeleteKey takes its path from the
  // top level, whatever key is open.
  R.WriteString("AppPath", "/cancelled/");
  ASSERT_TRUE(R.DeleteKey("Host"));
  R.CancelUpdate();
  EXPECT_EQ(ReadWholeFile(File), Saved);
  EXPECT_EQ(R.ReadString("AppPath"), "/new/");
  EXPECT_TRUE(R.KeyExists("Host\\Library"));

  // A failed write at the end drops every change of the update.
  const fs::path Folder = fs::path(File).parent_path();
  R.BeginUpdate();
  R.WriteString("AppPath", "/failed/");
  ASSERT_TRUE(R.OpenKey("Another", true));
  // Locked only now: the changes above stay in memory and succeed, so EndUpdate is the first call
  // to meet the folder it cannot write.
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(R.EndUpdate(), ERegistryException);
  fs::permissions(Folder, fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(File), Saved);
  EXPECT_FALSE(R.KeyExists("Another"));
  // "Another" was the open key and went with the dropped update, so a key that exists has to be
  // opened before reading.
  ASSERT_TRUE(R.OpenKey("Software\\OrviSoft\\OrviGrid", false));
  EXPECT_EQ(R.ReadString("AppPath"), "/new/");
}
} // namespace
