// The built OrviSetup in command-line mode, copied into a temporary installer folder: for
// each fault of a configuration file, the exit status, what it printed and the store.
#include "installer/Setup.h"

#include "tests/installer/SetupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

namespace orvi {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

// Runs the built installer as a separate process and judges it by its exit status, its printed
// output and the settings store it leaves behind. A case writes its configuration files, expands
// the folder placeholders, calls Run and compares Dump() with the exact store it expects. The
// first test rebuilds the folders for every case, so its cases stand alone. The second keeps its
// folders, its store and the CMake registry from case to case, so the order of its cases matters.
class SetupProgramTest : public test::TSetupTest {
protected:
  // {inst}, {old} and {config} in Text become the folders.
  std::string Expand(std::string Text) const {
    // The search starts again after each replacement, so a placeholder may occur several times in
    // one text. A folder's path must not contain its own placeholder, or the search would never
    // end.
    for (auto [Name, Value] :
         {std::pair{"{inst}", Inst}, std::pair{"{old}", Old}, std::pair{"{config}", Config}})
      for (size_t At; (At = Text.find(Name)) != std::string::npos;)
        Text.replace(At, std::string(Name).size(), Value);
    return Text;
  }
  // Runs the program from the installer folder; its output (both streams) in Output.
  int Run(const std::string& Args, std::string& Output) {
    // Inst must exist before the call. The first test deletes it before each case, so the program
    // is copied on every run; the second keeps it, and without overwrite_existing its second copy
    // would throw.
    fs::copy_file(ORVI_SETUP_PROGRAM, Inst + "/OrviSetup", fs::copy_options::overwrite_existing);
    std::string Log = Path("output.txt");
    // The quotes keep a folder name with blanks in one piece. Args goes to the shell unquoted so
    // that it splits into several arguments, which is why the cases put their own quotes around
    // {old}. The file redirection must come before 2>&1, or the error stream would miss the log.
    std::string Command = "'" + Inst + "/OrviSetup' " + Args + " > '" + Log + "' 2>&1";
    int Status = std::system(Command.c_str());
    Output = ReadWholeFile(Log);
    // std::system returns a wait status, not the exit code itself. Anything but a normal exit
    // gives -1, which no case expects.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }
};

const char* const Key = "Software\\Host\\Library";
const char* const Packages = "Software\\Host\\Packages";

// A host section: its library key and paths, and one package.
std::string Host(const std::string& Name, const std::string& LibraryKey,
                 const std::string& LibraryPath, const std::string& Package = "lib\\a.bpl") {
  // PackageCount is fixed at 1 to match the single Package1 entry. The section carries no version,
  // so cases that expect one in the store put an [OrviInstall] section in front.
  return "[" + Name + "]\nLibraryKey=" + LibraryKey + "\nLibraryPath=" + LibraryPath +
         "\nPackageCount=1\nPackageKey=" + Packages + "\nPackage1=" + Package +
         "\nPackageInfo1=A\n";
}

// Most failing cases expect the seeded store unchanged; the two whose Prepare replaces the store
// itself expect it empty. Wrong arguments end with status 2, the other failures with 1.
TEST_F(SetupProgramTest, EachFaultEndsInAFailureThatNamesItsStepAndWritesNothing) {
  const std::string Seeded = std::string(Key) + "|Search Path=/x\n";
  // The new library path is appended after the seeded /x, and the package is stored under its full
  // path with its PackageInfo text as the value. The last line has an empty value name and holds
  // the version. The whole text is compared, so the order of the lines counts too.
  const std::string Written = std::string(Key) + "|Search Path=/x;{inst}/lib\n" + Packages +
                              "|{inst}/lib/a.bpl=A\n"
                              "Software\\OrviSoft\\OrviGrid|AppPath={inst}/\n"
                              "Software\\OrviSoft\\OrviGrid|=3.0\n";
  // The members with defaults stand last so that most cases can leave them out.
  struct {
    const char* Name;
    std::string Config;    // Install.ini of the installer folder
    std::string OldConfig; // install.ini of the old folder
    std::string Args;
    int Exit;
    std::string Store;  // the store afterwards ({inst}, {old} expanded)
    std::string Output; // printed, in part
    std::string ConfigName = "Install.ini";
    std::function<void()> Prepare = nullptr;
  } Cases[] = {
      {"a path that is absolute after its one separator",
       "[OrviInstall]\nVersion=3.0\n" + Host("Delphi7", Key, "lib;\\\\etc"), "", "--install", 1,
       Seeded, "安装失败 (安装到 Delphi7): 路径不在安装目录 {inst}/ 之内: \\\\etc"},
      {"a package on a drive", Host("Delphi7", Key, "lib", "C:\\Windows\\a.bpl"), "", "--install",
       1, Seeded, "C:\\Windows\\a.bpl"},
      {"a package that climbs out", Host("Delphi7", Key, "lib", "lib\\..\\..\\a.bpl"), "",
       "--install", 1, Seeded, "lib\\..\\..\\a.bpl"},
      {"a key with \"..\"", Host("Delphi7", "Software\\..\\..\\Host", "lib"), "", "--install", 1,
       Seeded, "无效的注册表键: Software\\..\\..\\Host"},
      {"a later host refused: the earlier one is not written either",
       Host("Delphi5", Key, "lib") + Host("Delphi7", Key, "..\\x"), "", "--install", 1, Seeded,
       "安装失败 (安装到 Delphi7)"},
      {"the old folder's paths stay inside the old folder", Host("Delphi7", Key, "lib"),
       Host("Delphi7", Key, "..\\inst\\lib"), "--install --old '{old}'", 1, Seeded,
       "安装失败 (卸载旧版本 {old}/)"},
      {"a configuration that cannot be read", "", "", "--install", 1, Seeded,
       "安装失败 (读取配置文件 {inst}/Install.ini)", "Install.ini",
       [this] { fs::create_directories(Inst + "/Install.ini"); }},
      {"a store that cannot be written",
       "[OrviInstall]\nVersion=3.0\n" + Host("Delphi7", Key, "lib"), "", "--install", 1, "",
       "安装失败 (写入注册表 {config}/OrviGrid/registry.ini)", "Install.ini",
       [this] {
         // The seeded file has to go first, because create_symlink fails when the name is already
         // taken.
         fs::remove(SettingsStoreFileName());
         fs::create_symlink("/dev/null", SettingsStoreFileName()); // reads empty, takes no file
       }},
      {"a store that cannot be read", "[OrviInstall]\nVersion=3.0\n" + Host("Delphi7", Key, "lib"),
       "", "--install", 1, "", "安装失败 (读取注册表)", "Install.ini",
       [this] {
         // With a plain file in place of the folder, no path below it can be opened. The folder
         // must be removed first to free the name.
         fs::remove_all(Config + "/OrviGrid");
         WriteFile(Config + "/OrviGrid", "a file where the store's folder should be");
       }},
      {"unknown arguments", Host("Delphi7", Key, "lib"), "", "--install --bogus", 2, Seeded,
       "usage: OrviSetup"},
      // What installs.
      {"a host whose keys do not exist is skipped silently",
       "[Delphi7]\nLibraryKey=Software\\Missing\nLibraryPath=lib\n", "", "--install", 0, Seeded,
       "安装完毕\n 安装成功, 感谢您的使用    \n"},
      {"\"..\" that stays inside, in a file named in lower case",
       "[OrviInstall]\nVersion=3.0\n" + Host("Delphi7", Key, "src\\..\\lib"), "", "--install", 0,
       Written, "安装完毕", "install.ini"},
      {"each old section with its own key and count",
       "[OrviInstall]\nVersion=3.0\n" + Host("Delphi7", Key, "lib"),
       "[Delphi5]\nLibraryKey=" + std::string(Key) + "\nLibraryPath=old5\n" +
           Host("Delphi6", Key, "old6", "b.bpl"),
       "--install --old '{old}'", 0, Written, "正在卸载旧版本\n安装完毕", "INSTALL.INI",
       [this] {
         // The loop has already written install.ini, so the file is renamed rather than written.
         // Both folders then use the upper-case name in this case.
         fs::rename(Old + "/install.ini", Old + "/INSTALL.INI");
         // OLD6 differs in case from the old6 of the configuration, yet it must go as well: the
         // path shrinks to /x before {inst}/lib is added, which gives Written. The entry for b.bpl
         // comes from the second old section and must disappear too.
         Seed({{Key, "Search Path", "/x;" + Old + "/old5;" + Old + "/OLD6"},
               {Packages, Old + "/b.bpl", "B"}});
       }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    fs::remove_all(Inst);
    fs::remove_all(Old);
    // This also clears what an earlier Prepare left in place of the store. remove_all deletes a
    // symbolic link itself and does not follow it, so /dev/null is not touched.
    fs::remove_all(Config);
    fs::create_directories(Inst);
    fs::create_directories(Old);
    Seed({{Key, "Search Path", "/x"}});
    // An empty text means that no file is written, which leaves the name free for a Prepare that
    // creates a folder there.
    if (!Case.Config.empty()) WriteFile(Inst + "/" + Case.ConfigName, Case.Config);
    if (!Case.OldConfig.empty()) WriteFile(Old + "/install.ini", Case.OldConfig);
    // Prepare runs after the seeding and the files, since it renames or replaces them, and before
    // the program starts.
    if (Case.Prepare) Case.Prepare();
    std::string Output;
    EXPECT_EQ(Run(Expand(Case.Args), Output), Case.Exit) << Output;
    EXPECT_NE(Output.find(Expand(Case.Output)), std::string::npos) << Output;
    if (Case.Exit != 0) {
      // A failed run must not print the success message as well.
      EXPECT_EQ(Output.find("安装成功"), std::string::npos) << Output;
    }
    EXPECT_EQ(Dump(), Expand(Case.Store)) << Output;
  }
}

} // namespace
} // namespace orvi

namespace orvi {
namespace {

// The entries of CMake's user package registry: the folder each one names.
std::vector<std::string> Entries() {
  std::vector<std::string> Targets;
  std::error_code Error;
  // With an error code passed in, a registry folder that does not exist gives an empty list
  // instead of an exception.
  for (const auto& Entry : fs::directory_iterator(CMakeRegistryFolder(), Error)) {
    std::string Text = ReadWholeFile(Entry.path().string());
    // Only the first line counts. Without a line break find returns npos, and substr then takes
    // the whole text.
    Targets.push_back(Text.substr(0, Text.find('\n')));
  }
  // Directory iteration has no fixed order, so the result is sorted; the expected lists below must
  // be written in sorted order too.
  std::sort(Targets.begin(), Targets.end());
  return Targets;
}

// The first three cases must leave both entries and an empty store. The fourth swaps the old
// folder's entry for the new one, and the fifth starts from that result, naming the installer
// folder as the old one. Moving a successful registration forward would break the cases after it.
TEST_F(SetupProgramTest, TheCMakePackageIsRegisteredAndOnlyTheOldFoldersEntryGoes) {
  using List = std::vector<std::string>;
  std::string Cmake = "lib\\cmake\\OrviGrid";
  // An empty file is enough for the folder to be accepted. The case that names lib fails because
  // the file is not directly in that folder.
  WriteFile(Inst + "/lib/cmake/OrviGrid/OrviGridConfig.cmake", "");
  // Before: an entry of the old folder and one of another installation.
  WriteFile(CMakeRegistryFolder() + "/old", Old + "/lib/cmake/OrviGrid\n");
  WriteFile(CMakeRegistryFolder() + "/other", Path("other") + "/lib/cmake/OrviGrid\n");
  struct {
    const char* Name;
    std::string Ident; // CMakePackageDir
    std::string Args;
    int Exit;
    List After;
    std::string Output;
  } Cases[] = {
      {"a folder outside", "..\\old\\lib\\cmake\\OrviGrid", "--install --old '{old}'", 1,
       List{Old + "/lib/cmake/OrviGrid", Path("other") + "/lib/cmake/OrviGrid"},
       "安装失败 (注册CMake包): 路径不在安装目录"},
      {"a folder without the package's file", "lib", "--install", 1,
       List{Old + "/lib/cmake/OrviGrid", Path("other") + "/lib/cmake/OrviGrid"},
       "安装失败 (注册CMake包): 找不到 {inst}/lib/OrviGridConfig.cmake"},
      {"without the key nothing is registered", "", "--install", 0,
       List{Old + "/lib/cmake/OrviGrid", Path("other") + "/lib/cmake/OrviGrid"}, "安装完毕"},
      {"the old folder's entry goes", Cmake, "--install --old '{old}'", 0,
       List{Inst + "/lib/cmake/OrviGrid", Path("other") + "/lib/cmake/OrviGrid"}, "安装完毕"},
      {"installing again keeps one entry", Cmake, "--install --old '{inst}'", 0,
       List{Inst + "/lib/cmake/OrviGrid", Path("other") + "/lib/cmake/OrviGrid"}, "安装完毕"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::string Ini = "[OrviInstall]\nVersion=2.0\n";
    // For an empty Ident the whole line is left out, so the case tests a missing key and not an
    // empty value.
    if (!Case.Ident.empty()) Ini += std::string(CMakePackageIdent) + "=" + Case.Ident + "\n";
    WriteFile(Inst + "/Install.ini", Ini);
    std::string Output;
    EXPECT_EQ(Run(Expand(Case.Args), Output), Case.Exit) << Output;
    EXPECT_NE(Output.find(Expand(Case.Output)), std::string::npos) << Output;
    EXPECT_EQ(Entries(), Case.After);
    // The product key is written with the registration, and only then.
    std::string Product = Case.Exit == 0 && !Case.Ident.empty()
                              ? "Software\\OrviSoft\\OrviGrid|AppPath=" + Inst +
                                    "/\nSoftware\\OrviSoft\\OrviGrid|=2.0\n"
                              : "";
    // The configuration has no host section, so the product key is all that the store can hold
    // here.
    EXPECT_EQ(Dump(), Product);
  }
}

} // namespace
} // namespace orvi
