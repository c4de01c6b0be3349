// What the installer does, without its window: read the configuration file beside it,
// take an earlier installation's entries out of the user's settings store and put this
// one's in, and register the package with CMake.
//
// A command either succeeds as a whole or changes nothing in the store: its changes are
// checked as they are made and reach the store in one write at the end. A failure ends
// the command with ESetupError, whose text names the step that failed.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

class TIniFile;
class TRegistry;

class ESetupError : public Exception {
public:
  using Exception::Exception;
};

// The key that holds the installation folder ("AppPath") and the version (default value).
inline constexpr std::string_view ProductKey = "Software\\OrviSoft\\OrviGrid";
// The key of "OrviInstall" naming the folder (relative to the installer's) that holds
// OrviGridConfig.cmake; when set, an install registers that folder with CMake.
inline constexpr std::string_view CMakePackageIdent = "CMakePackageDir";
// The key of "OrviInstall" with the product's web page, and the page without it.
inline constexpr std::string_view HomePageIdent = "HomePage";
inline constexpr std::string_view DefaultHomePage = "https://orvigrid.example/";

// The hosts the installer knows, in the order it installs them.
const std::vector<std::string>& HostNames();

// CMake's user package registry of OrviGrid: ~/.cmake/packages/OrviGrid.
std::string CMakeRegistryFolder();

// What the window shows at start-up.
struct TSetupStart {
  std::string Caption;
  std::vector<std::string> Sections; // of the configuration file, in file order
  std::string OldPath;               // "AppPath" of the product key, "" without one
  std::string HomePage;
  // The names of HostNames() that have a section (compared without regard to case).
  std::vector<std::string> Hosts;
};

class TSetup {
public:
  // InstallerDir: the folder the configuration and the package lie in.
  TSetup(const std::string& InstallerDir, TRegistry& Registry);
  ~TSetup();

  const std::string& GetInstallerDir() const { return FBase; }
  std::string ConfigFile() const;

  // ESetupError when the configuration file or the store cannot be read.
  TSetupStart ReadStart();
  // Uninstalls OldDir when it names an existing folder, installs into Hosts in their
  // order and registers the CMake package. OnStatus receives "正在卸载旧版本" before the
  // uninstall and "安装完毕" at the end; a failure raises ESetupError instead.
  void Install(const std::string& OldDir, const std::vector<std::string>& Hosts);

  std::function<void(const std::string& Text)> OnStatus;

private:
  struct TCommand;
  std::string FBase;
  TRegistry& FRegistry;

  void Status(const std::string& Text);
  void UninstallOld(TCommand& Command, const std::string& Dir);
  void InstallHost(const TIniFile& Ini, const std::string& Host);
  void RegisterCMakePackage(TCommand& Command, const TIniFile& Ini);
  void UpdatePathList(const std::string& Key, const std::string& Value, const std::string& Base,
                      bool Add, const std::string& List);
  void WriteProductKey(const TIniFile& Ini);
  void ApplyFiles(const TCommand& Command);
};

} // namespace orvi
