// A folder of its own for a test that works with real files, removed afterwards even
// when the test made parts of it read-only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace orvi::test {

class TTempFolder {
public:
  TTempFolder()
      : FPath(std::filesystem::temp_directory_path() /
              ("orvi_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(FPath);
  }
  ~TTempFolder() {
    namespace fs = std::filesystem;
    for (const auto& Entry : fs::recursive_directory_iterator(FPath))
      if (Entry.is_directory() && !Entry.is_symlink())
        fs::permissions(Entry.path(), fs::perms::owner_all);
    fs::remove_all(FPath);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string Path(const std::string& Name) const { return (FPath / Name).string(); }

private:
  std::filesystem::path FPath;
};

// A fixture with a temporary folder: Dir, and Path(name) inside it.
class TTempFolderTest : public ::testing::Test {
protected:
  std::string Path(const std::string& Name) const { return Temp.Path(Name); }
  TTempFolder Temp;
  const std::filesystem::path& Dir = Temp.Path();
};

// A file's bytes ("" for a missing file).
inline std::string ReadWholeFile(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

} // namespace orvi::test
