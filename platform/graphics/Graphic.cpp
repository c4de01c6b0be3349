/*
 * Reads the rest of a stream into memory for picture loaders; a stream with nothing remaining
 * gives an empty vector.
 */
#include "platform/graphics/Graphic.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TGraphic, TPersistent)

std::vector<uint8_t> TGraphic::ReadToEnd(TStream& Stream) {
  int64_t Count = Stream.Remaining();
  std::vector<uint8_t> Data(static_cast<size_t>(Count > 0 ? Count : 0));
  if (!Data.empty()) Stream.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  return Data;
}

} // namespace orvi
