// Feeds arbitrary bytes to the sparse lists' stream loaders: a malformed stream must end
// in the stream error with the list unchanged, never in a crash or a huge allocation.
#include "common/Qdlists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  for (int Kind = 0; Kind < 2; ++Kind) {
    TMemoryStream Stream;
    Stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    TIntegerSList Plain(true);
    TListSList Table(TIntegerSList::StaticClass());
    Plain.SetItems(7, 42);
    Table.Ensure(3);
    static_cast<TIntegerSList*>(Table.GetList(3))->SetItems(1, 5);
    try {
      if (Kind == 0) Plain.StreamLoad(Stream);
      else Table.StreamLoad(Stream);
    } catch (const EReadError&) {
      // A rejected stream leaves the lists as they were.
      if (Plain.GetItems(7) != 42 || static_cast<TIntegerSList*>(Table.GetList(3))->GetItems(1) != 5)
        std::abort();
    }
  }
  return 0;
}
