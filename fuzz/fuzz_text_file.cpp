// Feeds arbitrary bytes to a grid's LoadFromTextFile: a file the grid cannot take must
// end in an error with the grid exactly as it was, never in a crash; a file that loads
// saves again, and what it saves loads back and saves the same bytes.
//
// The first byte picks the header rows and columns (0 to 3 each); the rest is the file.
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::vector<uint8_t> Snapshot(orvi::TQdCustomGrid& Grid) {
  orvi::TMemoryStream Stream;
  Grid.SaveToStream(Stream, true);
  return std::vector<uint8_t>(Stream.Memory(), Stream.Memory() + Stream.GetSize());
}

std::string ReadAll(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

const std::string& Scratch(const char* Name) {
  static const std::string Folder = "/tmp/orvi_fuzz_text_" + std::to_string(::getpid()) + "_";
  static std::string Files[2] = {Folder + "in.txt", Folder + "out.txt"};
  return Files[Name[0] == 'o'];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  if (Size == 0) return 0;
  const int32_t FixedRows = Data[0] & 3, FixedCols = (Data[0] >> 2) & 3;
  const std::string& In = Scratch("in");
  const std::string& Out = Scratch("out");
  std::ofstream(In, std::ios::binary).write(reinterpret_cast<const char*>(Data + 1),
                                            static_cast<std::streamsize>(Size - 1));

  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "kept");
  Grid.GetCells(2, 2)->SetAsFloat(2.5);
  Grid.Merge(2, 3, 3, 4);
  const std::vector<uint8_t> Before = Snapshot(Grid);
  try {
    Grid.LoadFromTextFile(In, FixedRows, FixedCols);
  } catch (const Exception&) {
    if (Snapshot(Grid) != Before || Grid.IsUpdating()) std::abort();
    return 0;
  }
  const bool WithRows = FixedRows > 0, WithCols = FixedCols > 0;
  Grid.SaveToTextFile(Out, WithRows, WithCols);
  const std::string Saved = ReadAll(Out);
  TOrviGrid Fresh;
  Fresh.LoadFromTextFile(Out, FixedRows, FixedCols);
  Fresh.SaveToTextFile(Out, WithRows, WithCols);
  if (ReadAll(Out) != Saved) std::abort();
  return 0;
}
