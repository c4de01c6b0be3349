// Feeds arbitrary bytes to the settings store as its file: a file it cannot read is
// refused and stays as it was; a file it reads is written back with nothing lost, so a
// second store that reads the result and writes it again writes the same bytes.
#include "platform/system/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {
std::string ReadAll(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// Writes a value in a fresh store over File; false when the store refused the file.
bool Touch(const std::string& File) {
  orvi::TRegistry Store(File);
  try {
    Store.OpenKey("Fuzz\\Probe", true);
    Store.WriteString("Value", "x");
  } catch (const orvi::ERegistryException&) {
    return false;
  }
  if (Store.ReadString("value") != "x") std::abort();
  return true;
}

// The store's file for this process, removed when it ends.
struct TScratch {
  std::string File = "/tmp/orvi_fuzz_store_" + std::to_string(::getpid()) + ".ini";
  ~TScratch() { ::unlink(File.c_str()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TScratch Scratch;
  const std::string& File = Scratch.File;
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
  std::ofstream(File, std::ios::binary | std::ios::trunc) << Bytes;
  if (!Touch(File)) {
    if (ReadAll(File) != Bytes) std::abort();
    return 0;
  }
  const std::string Written = ReadAll(File);
  if (!Touch(File) || ReadAll(File) != Written) std::abort();
  return 0;
}
