// Opening an address: the handler is a setting, gets the address as one argument that
// no shell reads, and a handler that cannot start is reported.
#include "platform/system/Shell.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace orvi;
using orvi::test::ReadWholeFile;

namespace {

class OpenAddressTest : public orvi::test::TTempFolderTest {
protected:
  void SetUp() override {
    Old = GetAddressHandler();
    // A handler that writes the number of its arguments and each one on a line.
    std::ofstream(Path("handler")) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\"\n"
                                      "mv \"$0.tmp\" \"$0.out\"\n";
    std::filesystem::permissions(Path("handler"), std::filesystem::perms::owner_all);
  }
  void TearDown() override { SetAddressHandler(Old); }

  // What the handler wrote, once it has (it runs detached).
  std::string Written() {
    for (int I = 0; I < 500 && !std::filesystem::exists(Path("handler.out")); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadWholeFile(Path("handler.out"));
  }

  std::vector<std::string> Old;
};

TEST_F(OpenAddressTest, TheDefaultHandlerIsTheDesktops) {
  EXPECT_EQ(GetAddressHandler(), std::vector<std::string>{"xdg-open"});
}

TEST_F(OpenAddressTest, PassesTheAddressAsOneArgumentNoShellReads) {
  const std::string Address =
      "https://orvigrid.example/page one?a=1&b=$(touch " + Path("pwned") + ");`id` 'x' \"y\"|z";
  SetAddressHandler({Path("handler"), "--new-window"});
  ASSERT_TRUE(OpenAddress(Address));
  EXPECT_EQ(Written(), "2\n--new-window\n" + Address + "\n");
  EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

TEST_F(OpenAddressTest, RefusesWhatCannotStartOrWouldBeAnOption) {
  SetAddressHandler({Path("no such handler")});
  EXPECT_FALSE(OpenAddress("https://orvigrid.example/"));
  SetAddressHandler({});
  EXPECT_FALSE(OpenAddress("https://orvigrid.example/"));
  SetAddressHandler({Path("handler")});
  EXPECT_FALSE(OpenAddress("--help"));
  EXPECT_FALSE(OpenAddress(""));
  ASSERT_TRUE(OpenAddress("file:///tmp/a%20b"));
  EXPECT_EQ(Written(), "1\nfile:///tmp/a%20b\n");
}

} // namespace
