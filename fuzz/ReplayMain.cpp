// Runs a fuzz target over every file of a corpus folder (or the files given), so the
// normal sanitizer build checks the corpus without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {
void RunFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
}
} // namespace

int main(int argc, char** argv) {
  int Files = 0;
  for (int I = 1; I < argc; ++I) {
    std::filesystem::path Arg(argv[I]);
    if (std::filesystem::is_directory(Arg)) {
      for (const auto& Entry : std::filesystem::recursive_directory_iterator(Arg))
        if (Entry.is_regular_file()) {
          RunFile(Entry.path());
          ++Files;
        }
    } else {
      RunFile(Arg);
      ++Files;
    }
  }
  std::printf("replayed %d inputs\n", Files);
  return Files > 0 ? 0 : 1;
}
