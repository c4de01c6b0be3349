// A test's own home and configuration folder: HOME and XDG_CONFIG_HOME point into a
// temporary folder while the test runs, so nothing reaches the real user's settings
// (neither the store nor what Qt's dialogs remember).
#pragma once

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace orvi::test {

// Sets an environment variable for the life of the object (nullptr: unset).
class TEnvironment {
public:
  TEnvironment(const char* Name, const char* Value) : FName(Name) {
    if (const char* Old = std::getenv(Name)) FOld = Old;
    Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
  }
  ~TEnvironment() { FOld ? ::setenv(FName, FOld->c_str(), 1) : ::unsetenv(FName); }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

private:
  const char* FName;
  std::optional<std::string> FOld;
};

class TUserFoldersTest : public TTempFolderTest {
protected:
  std::string Home = Path("home");
  std::string Config = Path("config");
  TEnvironment HomeVar{"HOME", Home.c_str()};
  TEnvironment ConfigVar{"XDG_CONFIG_HOME", Config.c_str()};
};

} // namespace orvi::test
