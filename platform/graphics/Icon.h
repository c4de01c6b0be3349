// TIcon: a picture kept as its icon (.ico) file data, so that saving writes back exactly
// the bytes that were loaded. An icon file holds one or more images of different sizes;
// the icon's size is its first image's, and drawing takes the image that suits the
// rectangle best, scaled and blended by its transparency.
#pragma once

#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TIcon : public TGraphic {
  ORVI_CLASS(TIcon)
public:
  TIcon();
  ~TIcon() override;

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // EInvalidGraphic unless the data is an icon file with at least one readable image.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Draw(TCanvas& Canvas, const TRect& Rect) override;
  const std::vector<uint8_t>& Data() const { return FData; }
  // The sizes of the file's images, in the file's order.
  std::vector<TSize> ImageSizes() const;

  // From another icon (its data).
  void Assign(TPersistent* Source) override;

  struct TImpl;

protected:
  // Into a bitmap: the first image on white.
  void AssignTo(TPersistent* Dest) override;

private:
  std::vector<uint8_t> FData;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace orvi
