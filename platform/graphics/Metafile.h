// TMetafile: a vector picture kept as its metafile bytes, a Windows metafile (WMF, with
// or without the placeable header) or an enhanced metafile (EMF), so that saving writes
// back exactly the bytes that were loaded. On loading the records are converted to SVG
// once (WMF by libwmf, EMF by libemf2svg), and drawing renders that SVG scaled to the
// rectangle, so printers get the picture at their own resolution.
#pragma once

#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TMetafile : public TGraphic {
  ORVI_CLASS(TMetafile)
public:
  TMetafile();
  ~TMetafile() override;

  // The picture's size in screen pixels: an EMF's frame, a WMF's placeable bounds, or
  // what the converter measures of a WMF without them.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // True for an EMF.
  bool GetEnhanced() const { return FEnhanced; }
  // EInvalidGraphic unless the data is a well-formed WMF or EMF that converts; the
  // picture stays as it was.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Draw(TCanvas& Canvas, const TRect& Rect) override;
  const std::vector<uint8_t>& Data() const { return FData; }

  // From another metafile (its data).
  void Assign(TPersistent* Source) override;

  struct TImpl;

protected:
  // Into a bitmap of the picture's size: the picture on white.
  void AssignTo(TPersistent* Dest) override;

private:
  std::vector<uint8_t> FData;
  bool FEnhanced = false;
  std::shared_ptr<TImpl> FImpl; // the converted picture, shared by copies: never changed
};

} // namespace orvi
