// TBitmap: an off-screen picture with its own canvas and direct pixel access.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvi {

class TBitmap : public TGraphic {
  ORVI_CLASS(TBitmap)
public:
  TBitmap();
  TBitmap(int32_t AWidth, int32_t AHeight);
  ~TBitmap() override;

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void SetWidth(int32_t Value) { SetSize(Value, GetHeight()); }
  void SetHeight(int32_t Value) { SetSize(GetWidth(), Value); }
  // Keeps the pixels that still fit; new pixels are white.
  void SetSize(int32_t AWidth, int32_t AHeight);

  TCanvas* GetCanvas();

  // Drawn by Draw without the pixels of TransparentColor.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TColor GetTransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  // Row Y as 32-bit pixels 0x00RRGGBB (the high byte is ignored); valid until the
  // bitmap's canvas draws or the size changes.
  uint32_t* ScanLine(int32_t Y);
  TColor GetPixel(int32_t X, int32_t Y) { return GetCanvas()->GetPixel(X, Y); }

  // By the file name's extension: ".png" or ".bmp". EInvalidGraphic when the format is
  // unknown or the file cannot be written.
  void SaveToFile(const std::string& FileName);
  // Any picture format the platform reads; on failure EInvalidGraphic and the bitmap
  // keeps its picture.
  void LoadFromFile(const std::string& FileName);
  // A BMP file's data.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // As the canvas's StretchDraw, with the bitmap's transparency.
  void Draw(TCanvas& Canvas, const TRect& Rect) override;

  void Assign(TPersistent* Source) override;

  std::function<void(TObject* Sender)> OnChange;

  struct TImpl;
  TImpl& Impl() { return *FImpl; }

private:
  std::unique_ptr<TImpl> FImpl;
  bool FTransparent = false;
  TColor FTransparentColor = clNone;
};

} // namespace orvi
