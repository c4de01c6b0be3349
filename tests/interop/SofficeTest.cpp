// The office runner fails loudly: a conversion that produced nothing, ran too long or
// would overwrite one output with another is an error, never an empty result that a
// later comparison could mistake for a match.
#include "tests/support/Soffice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

using namespace orvi::test;
namespace fs = std::filesystem;

namespace {

std::string ErrorOf(const std::function<void()>& Run) {
  try {
    Run();
  } catch (const std::exception& E) {
    return E.what();
  }
  return "";
}

} // namespace

TEST(Soffice, ConversionsThatGoWrongThrowAndTheFolderGoes) {
  fs::path Folder;
  {
    TSoffice Office;
    Folder = Office.Folder();
    EXPECT_TRUE(fs::is_directory(Folder / "profile"));
    const std::string Csv = "csv:Text - txt - csv (StarCalc):9,34,76";
    const fs::path Fixture = fs::path(ORVI_INTEROP_DATA) / "exchange.fods";

    EXPECT_NE(ErrorOf([&] { Office.Convert({Folder / "missing.fods"}, Csv); }).find("left out"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] {
                Office.Convert({Fixture}, Csv, "", std::chrono::seconds(0));
              }).find("ran past 0 s"),
              std::string::npos);
    EXPECT_THROW(Office.Convert({Fixture, Folder / "exchange.fods"}, Csv), std::invalid_argument);
  }
  EXPECT_FALSE(fs::exists(Folder));
}
