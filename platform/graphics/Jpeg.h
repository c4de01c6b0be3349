// TJPEGImage: a picture kept as its JPEG (JFIF) file data, so that saving writes back
// exactly the bytes that were loaded; the pixels are decoded once, on loading.
#pragma once

#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TBitmap;

class TJPEGImage : public TGraphic {
  ORVI_CLASS(TJPEGImage)
public:
  TJPEGImage();
  ~TJPEGImage() override;

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // The decoded pixels, smoothly scaled.
  void Draw(TCanvas& Canvas, const TRect& Rect) override;
  const std::vector<uint8_t>& Data() const { return FData; }
  // Quality (1 .. 100) used when a bitmap is compressed into this image.
  int32_t GetCompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int32_t Value);

  // From another JPEG image (its data) or a bitmap (compressed).
  void Assign(TPersistent* Source) override;

  struct TImpl;

protected:
  // Into a bitmap: the decoded pixels.
  void AssignTo(TPersistent* Dest) override;

private:
  std::vector<uint8_t> FData;
  std::unique_ptr<TImpl> FImpl;
  int32_t FQuality = 90;
};

} // namespace orvi
