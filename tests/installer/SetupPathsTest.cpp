// Paths of the configuration file made absolute and kept inside their folder; path lists
// split and joined; the configuration file found whatever the case of its name.
#include "installer/SetupPaths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvi {
namespace {

TEST(SetupPaths, PathsOfTheFileAreMadeAbsoluteInsideTheirFolder) {
  EXPECT_EQ(IniPath("lib\\d7\\x.bpl"), "lib/d7/x.bpl");
  EXPECT_EQ(MakeAbsolute("/opt/orvi/", ""), "/opt/orvi/");
  EXPECT_EQ(MakeAbsolute("/opt/orvi", "\\lib"), "/opt/orvi/lib");
  EXPECT_EQ(MakeAbsolute("/opt/orvi/", "/lib"), "/opt/orvi/lib");
  EXPECT_EQ(MakeAbsolute("/opt/orvi/", "C:\\lib"), "C:\\lib");

  const std::optional<std::string> Refused;
  struct {
    const char* Path;
    std::optional<std::string> Full;
  } Cases[] = {
      {"lib", "/opt/orvi/lib"},
      {" \\lib\\d7\\ ", "/opt/orvi/lib/d7"}, // one leading separator dropped, blanks trimmed
      {"lib\\.\\..\\src", "/opt/orvi/src"},  // ".." that stays inside
      {"", "/opt/orvi"},
      {".", "/opt/orvi"},
      {"\\\\etc", Refused}, // absolute after the one separator
      {"//etc/passwd", Refused},
      {"C:\\Windows", Refused},
      {"c:/x", Refused},
      {"..", Refused},
      {"..\\orvi\\lib", Refused}, // out and back in is still out
      {"lib\\..\\..\\etc", Refused},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ConfinedPath("/opt/orvi/", Case.Path), Case.Full) << Case.Path;
}

TEST(SetupPaths, PathListsSplitTrimmedAndJoinWithoutATrailingSeparator) {
  using List = std::vector<std::string>;
  EXPECT_EQ(SplitPathList(" a ; ;b;;  c  "), (List{"a", "b", "c"}));
  EXPECT_EQ(SplitPathList("a;"), (List{"a"}));
  EXPECT_EQ(SplitPathList(" ; "), List{});
  EXPECT_EQ(SplitPathList(""), List{});
  EXPECT_EQ(JoinPathList({"a", "b"}), "a;b");
  EXPECT_EQ(JoinPathList({}), "");
}

TEST(SetupPaths, TheConfigurationFileIsFoundWhateverTheCaseOfItsName) {
  test::TTempFolder Temp;
  std::string Dir = Temp.Path().string();
  EXPECT_EQ(FindConfigFile(Dir), Dir + "/Install.ini"); // none: the exact name
  std::ofstream(Temp.Path("INSTALL.INI")) << "";
  std::ofstream(Temp.Path("install.ini")) << "";
  EXPECT_EQ(FindConfigFile(Dir), Dir + "/INSTALL.INI"); // the first by name
  std::ofstream(Temp.Path("Install.ini")) << "";
  EXPECT_EQ(FindConfigFile(Dir + "/"), Dir + "/Install.ini"); // the exact name first
}

} // namespace
} // namespace orvi
