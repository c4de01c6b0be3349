// Feeds arbitrary bytes to a grid's LoadFromStream: a malformed native file must end in
// the file's error with the grid exactly as it was, never in a crash; a file that loads
// saves again, and what it saves loads back equal.
#include "grid/control/Vkgrid.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
std::vector<uint8_t> Snapshot(orvi::TQdCustomGrid& Grid) {
  orvi::TMemoryStream Stream;
  Grid.SaveToStream(Stream, true);
  return std::vector<uint8_t>(Stream.Memory(), Stream.Memory() + Stream.GetSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  TOrviGrid Grid;
  Grid.SetTexts(1, 1, "kept");
  Grid.GetCells(2, 2)->SetAsFloat(2.5);
  Grid.Merge(2, 3, 3, 4);
  const std::vector<uint8_t> Before = Snapshot(Grid);

  TMemoryStream Stream;
  Stream.WriteBuffer(Data, static_cast<int64_t>(Size));
  Stream.SetPosition(0);
  try {
    Grid.LoadFromStream(Stream);
  } catch (const Exception&) {
    if (Snapshot(Grid) != Before || Grid.IsUpdating()) std::abort();
    return 0;
  }
  // A file that loaded saves again, and what it saves loads into a new grid that saves
  // the same bytes.
  const std::vector<uint8_t> Saved = Snapshot(Grid);
  TMemoryStream Again;
  Again.WriteBuffer(Saved.data(), static_cast<int64_t>(Saved.size()));
  Again.SetPosition(0);
  TOrviGrid Fresh;
  Fresh.LoadFromStream(Again);
  if (Snapshot(Fresh) != Saved) std::abort();
  return 0;
}
