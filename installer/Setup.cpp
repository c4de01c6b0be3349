// The install command.
//
// Install -> read the configuration -> BeginUpdate -> UninstallOld (each old host
// section with its own values; the old folder's CMake entries noted for removal) ->
// InstallHost for each host (path lists, packages, product key) -> RegisterCMakePackage
// -> EndUpdate -> ApplyFiles (CMake entries removed and written).
//
// Invariants: every key and path the configuration names is checked before it is used
// (keys are names inside the store; paths lie inside their base folder); nothing is in
// the store until EndUpdate, so a failure before it leaves the store as it was; a step
// that fails raises ESetupError with the step's name.
#include "installer/Setup.h"

#include "installer/SetupPaths.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/system/IniFiles.h"
#include "platform/system/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace orvi {

namespace fs = std::filesystem;

namespace {

const std::string InstallSection = "OrviInstall";

// A refusal inside a step; the step adds its name.
class ERefused : public Exception {
public:
  using Exception::Exception;
};

std::string Failure(const std::string& Step, const std::string& Reason) {
  return "安装失败 (" + Step + "): " + Reason;
}

// Runs one step, turning what can fail in it into ESetupError naming the step.
template <typename F> void RunStep(const std::string& Step, F&& Body) {
  try {
    Body();
  } catch (const ESetupError&) {
    throw;
  } catch (const Exception& E) {
    throw ESetupError(Failure(Step, E.Message()));
  } catch (const std::exception& E) {
    throw ESetupError(Failure(Step, E.what()));
  }
}

// A key the configuration names: a path of names inside the store. "." and ".." are
// refused (they would read as a way out), and so are control characters.
std::string CheckedKey(const std::string& Key) {
  bool HasName = false;
  size_t Start = 0;
  while (Start <= Key.size()) {
    size_t End = std::min(Key.find('\\', Start), Key.size());
    std::string Name = Key.substr(Start, End - Start);
    if (Name == "." || Name == "..") throw ERefused("无效的注册表键: " + Key);
    HasName = HasName || !Name.empty();
    Start = End + 1;
  }
  for (unsigned char C : Key)
    if (C < 0x20 || C == 0x7F) throw ERefused("无效的注册表键: " + Key);
  if (!HasName) throw ERefused("无效的注册表键: " + Key);
  return Key;
}

std::string CheckedPath(const std::string& Base, const std::string& Path) {
  std::optional<std::string> Full = ConfinedPath(Base, Path);
  if (!Full) throw ERefused("路径不在安装目录 " + Base + " 之内: " + Path);
  return *Full;
}

TIniFile LoadConfig(const std::string& FileName) {
  TIniFile Ini;
  RunStep("读取配置文件 " + FileName, [&] { Ini.LoadFromFile(FileName); });
  return Ini;
}

bool IsSetupHost(const std::string& Section) {
  return SameText(Section.substr(0, 6), "Delphi") || SameText(Section.substr(0, 3), "BDS");
}

// A stable name for a folder's entry in CMake's registry (FNV-1a of its path).
std::string EntryName(const std::string& Folder) {
  uint64_t Hash = 1469598103934665603ull;
  for (unsigned char C : Folder) Hash = (Hash ^ C) * 1099511628211ull;
  char Text[17];
  std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(Hash));
  return Text;
}

bool LiesIn(const std::string& Path, const std::string& Folder) {
  std::string Dir = WithDelimiter(Folder);
  return WithDelimiter(Path).compare(0, Dir.size(), Dir) == 0;
}

std::string ReadEntry(const fs::path& File) {
  std::ifstream In(File);
  std::string Line;
  std::getline(In, Line);
  return Trim(Line);
}

} // namespace

const std::vector<std::string>& HostNames() {
  static const std::vector<std::string> Names = {"Delphi5",    "Delphi6",    "Delphi7",
                                                 "Delphi2005", "Delphi2006", "Delphi2007"};
  return Names;
}

std::string CMakeRegistryFolder() {
  const char* Home = std::getenv("HOME");
  return std::string(Home && *Home ? Home : ".") + "/.cmake/packages/OrviGrid";
}

// What a command collects for after the store was written.
struct TSetup::TCommand {
  std::vector<std::string> OldFolders; // CMake entries pointing inside these go
  std::string NewEntry;                // the config folder to register, or ""
};

TSetup::TSetup(const std::string& InstallerDir, TRegistry& Registry)
    : FBase(CanonicalFolder(InstallerDir)), FRegistry(Registry) {}

TSetup::~TSetup() = default;

std::string TSetup::ConfigFile() const { return FindConfigFile(FBase); }

void TSetup::Status(const std::string& Text) {
  if (OnStatus) OnStatus(Text);
}

TSetupStart TSetup::ReadStart() {
  TSetupStart Start;
  TIniFile Ini = LoadConfig(ConfigFile());
  Start.Caption = Ini.ReadString(InstallSection, "Caption", "");
  Start.HomePage = Trim(Ini.ReadString(InstallSection, HomePageIdent, ""));
  if (Start.HomePage.empty()) Start.HomePage = DefaultHomePage;
  TStringList Sections;
  Ini.ReadSections(Sections);
  for (int32_t I = 0; I < Sections.Count(); ++I) Start.Sections.push_back(Sections.Get(I));
  for (const std::string& Host : HostNames())
    if (Ini.SectionExists(Host)) Start.Hosts.push_back(Host);
  RunStep("读取注册表", [&] {
    if (!FRegistry.OpenKey(ProductKey, false)) return;
    Start.OldPath = FRegistry.ReadString("AppPath");
    FRegistry.CloseKey();
  });
  return Start;
}

void TSetup::Install(const std::string& OldDir, const std::vector<std::string>& Hosts) {
  TCommand Command;
  TIniFile Ini = LoadConfig(ConfigFile());
  RunStep("写入注册表 " + FRegistry.GetFileName(), [&] { FRegistry.BeginUpdate(); });
  try {
    std::error_code Error;
    if (!Trim(OldDir).empty() && fs::is_directory(Trim(OldDir), Error)) {
      Status("正在卸载旧版本");
      UninstallOld(Command, CanonicalFolder(Trim(OldDir)));
    }
    for (const std::string& Host : Hosts) InstallHost(Ini, Host);
    RegisterCMakePackage(Command, Ini);
    RunStep("写入注册表 " + FRegistry.GetFileName(), [&] { FRegistry.EndUpdate(); });
  } catch (...) {
    FRegistry.CancelUpdate();
    throw;
  }
  RunStep("注册CMake包", [&] { ApplyFiles(Command); });
  Status("安装完毕");
}

void TSetup::UninstallOld(TCommand& Command, const std::string& Dir) {
  RunStep("卸载旧版本 " + Dir, [&] {
    Command.OldFolders.push_back(Dir);
    TIniFile Ini = LoadConfig(FindConfigFile(Dir));
    TStringList Sections;
    Ini.ReadSections(Sections);
    for (int32_t I = 0; I < Sections.Count(); ++I) {
      std::string Section = Trim(Sections.Get(I));
      if (!IsSetupHost(Section)) continue;
      std::string LibraryKey = Trim(Ini.ReadString(Section, "LibraryKey", ""));
      if (LibraryKey.empty()) continue;
      CheckedKey(LibraryKey);
      UpdatePathList(LibraryKey, "Search Path", Dir, false,
                     Ini.ReadString(Section, "LibraryPath", ""));
      UpdatePathList(LibraryKey, "Browsing Path", Dir, false,
                     Ini.ReadString(Section, "BrowsingPath", ""));
      // Each section with its own package key and count; none skips only this step.
      int32_t Count = Ini.ReadInteger(Section, "PackageCount", 0);
      std::string PackageKey = Trim(Ini.ReadString(Section, "PackageKey", ""));
      if (PackageKey.empty() || Count == 0) continue;
      CheckedKey(PackageKey);
      std::vector<std::string> Names;
      for (int32_t J = 1; J <= Count; ++J)
        Names.push_back(
            CheckedPath(Dir, Ini.ReadString(Section, "Package" + std::to_string(J), "")));
      if (!FRegistry.OpenKey(PackageKey, false)) continue;
      for (const std::string& Name : Names) FRegistry.DeleteValue(Name);
      FRegistry.CloseKey();
    }
  });
}

void TSetup::InstallHost(const TIniFile& Ini, const std::string& Host) {
  RunStep("安装到 " + Host, [&] {
    std::string LibraryKey = Trim(Ini.ReadString(Host, "LibraryKey", ""));
    if (LibraryKey.empty()) return;
    CheckedKey(LibraryKey);
    UpdatePathList(LibraryKey, "Search Path", FBase, true, Ini.ReadString(Host, "LibraryPath", ""));
    UpdatePathList(LibraryKey, "Browsing Path", FBase, true,
                   Ini.ReadString(Host, "BrowsingPath", ""));
    int32_t Count = Ini.ReadInteger(Host, "PackageCount", 0);
    std::string PackageKey = Trim(Ini.ReadString(Host, "PackageKey", ""));
    if (PackageKey.empty() || Count == 0) return;
    CheckedKey(PackageKey);
    std::vector<std::pair<std::string, std::string>> Packages;
    for (int32_t I = 1; I <= Count; ++I) {
      std::string Index = std::to_string(I);
      Packages.emplace_back(CheckedPath(FBase, Ini.ReadString(Host, "Package" + Index, "")),
                            Ini.ReadString(Host, "PackageInfo" + Index, ""));
    }
    if (FRegistry.OpenKey(PackageKey, true)) {
      for (const auto& [Name, Info] : Packages) FRegistry.WriteString(Name, Info);
      FRegistry.CloseKey();
    }
    WriteProductKey(Ini);
  });
}

void TSetup::RegisterCMakePackage(TCommand& Command, const TIniFile& Ini) {
  std::string Folder = Trim(Ini.ReadString(InstallSection, CMakePackageIdent, ""));
  if (Folder.empty()) return;
  RunStep("注册CMake包", [&] {
    std::string Full = CheckedPath(FBase, Folder);
    std::error_code Error;
    if (!fs::is_regular_file(Full + "/OrviGridConfig.cmake", Error))
      throw ERefused("找不到 " + Full + "/OrviGridConfig.cmake");
    Command.NewEntry = Full;
    WriteProductKey(Ini);
  });
}

void TSetup::UpdatePathList(const std::string& Key, const std::string& Value,
                            const std::string& Base, bool Add, const std::string& List) {
  std::vector<std::string> Items = SplitPathList(List);
  if (Items.empty()) return;
  std::vector<std::string> Full;
  for (const std::string& Item : Items) Full.push_back(CheckedPath(Base, Item));
  if (!FRegistry.OpenKey(Key, false)) return;
  std::vector<std::string> Current = SplitPathList(FRegistry.ReadString(Value));
  for (const std::string& Path : Full) {
    auto Found = std::find_if(Current.begin(), Current.end(),
                              [&](const std::string& S) { return SameText(S, Path); });
    if (Add && Found == Current.end()) Current.push_back(Path);
    if (!Add && Found != Current.end()) Current.erase(Found);
  }
  FRegistry.WriteString(Value, JoinPathList(Current));
  FRegistry.CloseKey();
}

void TSetup::WriteProductKey(const TIniFile& Ini) {
  if (!FRegistry.OpenKey(ProductKey, true)) return;
  FRegistry.WriteString("AppPath", FBase);
  FRegistry.WriteString("", Ini.ReadString(InstallSection, "Version", ""));
  FRegistry.CloseKey();
}

// The old folders' entries go first, so that reinstalling in the same folder keeps one.
void TSetup::ApplyFiles(const TCommand& Command) {
  fs::path Registry = CMakeRegistryFolder();
  std::error_code Error;
  if (!Command.OldFolders.empty() && fs::is_directory(Registry, Error)) {
    for (const auto& Entry : fs::directory_iterator(Registry)) {
      if (!Entry.is_regular_file()) continue;
      std::string Target = ReadEntry(Entry.path());
      for (const std::string& Old : Command.OldFolders)
        if (!Target.empty() && LiesIn(Target, Old)) {
          fs::remove(Entry.path());
          break;
        }
    }
  }
  if (Command.NewEntry.empty()) return;
  fs::create_directories(Registry);
  // Plain bytes without a byte order mark: CMake reads the folder from the file as it is.
  const std::string Entry = Command.NewEntry + "\n";
  SaveFileSafely((Registry / EntryName(Command.NewEntry)).string(), [&Entry](TStream& Out) {
    Out.WriteBuffer(Entry.data(), static_cast<int64_t>(Entry.size()));
  });
}

} // namespace orvi
