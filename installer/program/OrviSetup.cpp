// OrviSetup: the installer's window, or with --install the install command run at once
// for the hosts the window would check (no dialogs), printing its status texts.
//
//   OrviSetup                        the window
//   OrviSetup --install [--old DIR]  install; DIR: the old installation (default: the
//                                    folder the product key names)
// Exit status: 0 on success, 1 when the command failed, 2 for unknown arguments.
#include "installer/Setup.h"
#include "installer/SetupForm.h"
#include "platform/system/Registry.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

using namespace orvi;

namespace {

std::string ProgramFolder(const char* Argv0) {
  std::error_code Error;
  std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (Error) Self = std::filesystem::absolute(Argv0);
  return Self.parent_path().string();
}

int Usage() {
  std::cerr << "usage: OrviSetup [--install [--old DIR]]\n";
  return 2;
}

int RunInstall(const std::string& Folder, const std::optional<std::string>& Old) {
  try {
    TRegistry Registry;
    TSetup Setup(Folder, Registry);
    Setup.OnStatus = [](const std::string& Text) { std::cout << Text << std::endl; };
    TSetupStart Start = Setup.ReadStart();
    Setup.Install(Old ? *Old : Start.OldPath, Start.Hosts);
    std::cout << " 安装成功, 感谢您的使用    " << std::endl;
    return 0;
  } catch (const ESetupError& E) {
    std::cerr << E.Message() << std::endl;
    return 1;
  } catch (const std::exception& E) {
    std::cerr << "OrviSetup: " << E.what() << std::endl;
    return 1;
  }
}

} // namespace

int main(int Argc, char** Argv) {
  std::string Folder = ProgramFolder(Argv[0]);
  bool Install = false;
  std::optional<std::string> Old;
  for (int I = 1; I < Argc; ++I) {
    std::string Arg = Argv[I];
    if (Arg == "--install")
      Install = true;
    else if (Arg == "--old" && I + 1 < Argc)
      Old = Argv[++I];
    else
      return Usage();
  }
  if (Old && !Install) return Usage();
  if (Install) return RunInstall(Folder, Old);
  try {
    TSetupForm Form(Folder);
    Form.OnClose = [](TObject*, TCloseAction&) { Application()->Terminate(); };
    Form.Show();
    Application()->Run();
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "OrviSetup: " << E.what() << std::endl;
    return 1;
  }
}
