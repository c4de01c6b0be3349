/*
 * Holds JPEG file bytes together with the pixels decoded from them, and changes the two as a pair.
 * Bytes come from a stream, another JPEG image or the compression of a bitmap; saving writes them
 * as they are, while drawing and conversion to a bitmap use the pixels.
 */
#include "platform/graphics/Jpeg.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TJPEGImage, TGraphic)

struct TJPEGImage::TImpl {
  QImage Image;
};

TJPEGImage::TJPEGImage() : FImpl(std::make_unique<TImpl>()) {}
TJPEGImage::~TJPEGImage() = default;

int32_t TJPEGImage::GetWidth() const { return FImpl->Image.width(); }
int32_t TJPEGImage::GetHeight() const { return FImpl->Image.height(); }

// Out-of-range values are clamped: 0 becomes 1 and 150 becomes 100. Data already compressed is not
// touched.
void TJPEGImage::SetCompressionQuality(int32_t Value) { FQuality = std::clamp(Value, 1, 100); }

void TJPEGImage::LoadFromStream(TStream& Stream) {
  EnsureQtApplication();
  std::vector<uint8_t> Data = ReadToEnd(Stream);
  QImage Decoded;
  // Decodes into a local image, so bad data throws with the old picture intact.
  if (!Decoded.loadFromData(Data.data(), static_cast<int>(Data.size()), "JPEG"))
    throw EInvalidGraphic("Invalid JPEG data");
  FData = std::move(Data);
  FImpl->Image = std::move(Decoded);
}

void TJPEGImage::SaveToStream(TStream& Stream) {
  if (!FData.empty()) Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TJPEGImage::Draw(TCanvas& Canvas, const TRect& Rect) {
  DrawImageScaled(Canvas, Rect, FImpl->Image);
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (auto* J = dynamic_cast<TJPEGImage*>(Source)) {
    if (J == this) return;
    FData = J->FData;
    FImpl->Image = J->FImpl->Image;
    FQuality = J->FQuality;
    return;
  }
  if (auto* B = dynamic_cast<TBitmap*>(Source)) {
    EnsureQtApplication();
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    const QImage& Pixels = BitmapImage(*B);
    // A null bitmap image skips compression and leaves Bytes empty, which makes this picture empty
    // too.
    if (!Pixels.isNull() && !Pixels.save(&Buffer, "JPEG", FQuality))
      throw EInvalidGraphic("Cannot compress the bitmap");
    FData.assign(Bytes.begin(), Bytes.end());
    // Decoded back from the compressed bytes, so the pixels shown include the compression loss and
    // match what is saved.
    FImpl->Image = Pixels.isNull() ? QImage() : QImage::fromData(Bytes, "JPEG");
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* B = dynamic_cast<TBitmap*>(Dest)) {
    if (FImpl->Image.isNull())
      B->SetSize(0, 0);
    else
      SetBitmapImage(*B, FImpl->Image);
    return;
  }
  TGraphic::AssignTo(Dest);
}

} // namespace orvi
