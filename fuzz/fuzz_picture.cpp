// Feeds arbitrary bytes to the picture readers that convert outside data: the icon and
// metafile classes. Data a reader cannot take must end in EInvalidGraphic with the
// picture it held exactly as it was, never in a crash; data that loads saves back the
// same bytes and draws.
//
// The first byte picks the reader (even: metafile, odd: icon); the rest is the file.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
std::vector<uint8_t> Saved(orvi::TGraphic& G) {
  orvi::TMemoryStream S;
  G.SaveToStream(S);
  return std::vector<uint8_t>(S.Memory(), S.Memory() + S.GetSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace orvi;
  if (Size == 0) return 0;
  std::unique_ptr<TGraphic> G;
  if (Data[0] & 1)
    G = std::make_unique<TIcon>();
  else
    G = std::make_unique<TMetafile>();
  const std::vector<uint8_t> Before = Saved(*G);
  TMemoryStream In;
  In.WriteBuffer(Data + 1, static_cast<int64_t>(Size - 1));
  In.SetPosition(0);
  try {
    G->LoadFromStream(In);
  } catch (const EInvalidGraphic&) {
    if (Saved(*G) != Before) std::abort();
    return 0;
  }
  if (Saved(*G) != std::vector<uint8_t>(Data + 1, Data + Size)) std::abort();
  TBitmap Target(40, 30);
  G->Draw(*Target.GetCanvas(), Rect(2, 2, 38, 28));
  return 0;
}
