// Feeds arbitrary bytes to a database grid's column layout: as a layout text
// (LoadDataConfig) when the first byte is even, else as the stored "DataConfig" value
// (ReadDataConfig). A text the grid cannot take must end in an error with the columns
// exactly as they were; one that loads saves, and what it saves loads back and saves the
// same bytes.
#include "grid/data/Qddbgrids.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
std::string Saved(const orvi::TOrviDBGrid& Grid) {
  std::string Text;
  Grid.SaveDataConfig(Text);
  return Text + "|" + std::to_string(Grid.GetColCount());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  orvi::TOrviDBGrid Grid;
  Grid.SetColCount(3);
  Grid.GetColumns(1)->SetTitle("A");
  const std::string Before = Saved(Grid);
  const std::string Input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  try {
    if (Data[0] % 2 == 0) {
      Grid.LoadDataConfig(Input);
    } else {
      orvi::TMemoryStream Stream;
      Stream.WriteBuffer(Input.data(), int64_t(Input.size()));
      Stream.SetPosition(0);
      Grid.ReadDataConfig(Stream);
    }
  } catch (const orvi::Exception&) {
    if (Saved(Grid) != Before) std::abort(); // a refused layout changed the columns
    return 0;
  }
  std::string Text;
  Grid.SaveDataConfig(Text);
  orvi::TOrviDBGrid Again;
  Again.LoadDataConfig(Text);
  std::string Twice;
  Again.SaveDataConfig(Twice);
  if (Twice != Text) std::abort();
  return 0;
}
