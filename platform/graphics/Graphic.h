// TGraphic: the common face of the pictures (bitmaps, JPEG images, icons, metafiles) that
// can be kept in a list, copied, drawn and written to or read from a stream in their own
// file format.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

namespace orvi {

class TCanvas;

class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

class TGraphic : public TPersistent {
  ORVI_CLASS(TGraphic)
public:
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  bool Empty() const { return GetWidth() == 0 || GetHeight() == 0; }
  // The picture's file data from the stream's position to its end; bad data raises
  // EInvalidGraphic and the picture stays as it was.
  virtual void LoadFromStream(TStream& Stream) = 0;
  // The picture's complete file data at the stream's position.
  virtual void SaveToStream(TStream& Stream) = 0;
  // Draws the picture stretched to fill Rect; an empty picture draws nothing.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;

protected:
  static std::vector<uint8_t> ReadToEnd(TStream& Stream);
};

} // namespace orvi
