/*
 * Keeps an icon as two matching halves: the raw file bytes, which saving writes back, and the
 * images decoded from them, which give the size and are drawn. Loading decodes first and replaces
 * both halves only on success, and assigning from another icon copies both. Drawing picks one
 * image by the target's size, while conversion to a bitmap uses the first.
 */
#include "platform/graphics/Icon.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TIcon, TGraphic)

struct TIcon::TImpl {
  std::vector<QImage> Images; // decoded once, on loading
};

namespace {
// Every image of an icon file through Qt's icon reader; none for anything else.
std::vector<QImage> ReadIconImages(const std::vector<uint8_t>& Data) {
  // fromRawData does not copy, so Data must outlive the reader; the decoded images are converted
  // to their own pixels.
  QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data.data()),
                                             static_cast<qsizetype>(Data.size()));
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, "ico");
  std::vector<QImage> Images;
  int Count = Reader.imageCount();
  for (int I = 0; I < Count; ++I) {
    // One unreadable image rejects the whole file: the empty result makes LoadFromStream throw.
    if (!Reader.jumpToImage(I)) return {};
    QImage Image = Reader.read();
    if (Image.isNull()) return {};
    Images.push_back(Image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  return Images;
}

int64_t Area(const QImage& Image) { return int64_t(Image.width()) * Image.height(); }

// The smallest image that covers Width x Height is scaled down least; without one the
// largest is scaled up least.
const QImage* BestImageFor(const std::vector<QImage>& Images, int32_t Width, int32_t Height) {
  // With images of 16, 32 and 48 pixels square, a 24 x 24 target gets the 32 one and a 64 x 64
  // target the 48 one. Equal areas keep the earlier image; an empty list gives nullptr.
  const QImage* Covering = nullptr;
  const QImage* Largest = nullptr;
  for (const QImage& Image : Images) {
    if (Image.width() >= Width && Image.height() >= Height &&
        (!Covering || Area(Image) < Area(*Covering)))
      Covering = &Image;
    if (!Largest || Area(Image) > Area(*Largest)) Largest = &Image;
  }
  return Covering ? Covering : Largest;
}
} // namespace

TIcon::TIcon() : FImpl(std::make_unique<TImpl>()) {}
// Defined here because unique_ptr needs the complete TImpl to delete it.
TIcon::~TIcon() = default;

int32_t TIcon::GetWidth() const {
  return FImpl->Images.empty() ? 0 : FImpl->Images.front().width();
}
int32_t TIcon::GetHeight() const {
  return FImpl->Images.empty() ? 0 : FImpl->Images.front().height();
}

std::vector<TSize> TIcon::ImageSizes() const {
  std::vector<TSize> Sizes;
  for (const QImage& Image : FImpl->Images) Sizes.push_back({Image.width(), Image.height()});
  return Sizes;
}

void TIcon::LoadFromStream(TStream& Stream) {
  EnsureQtApplication();
  std::vector<uint8_t> Data = ReadToEnd(Stream);
  std::vector<QImage> Images = ReadIconImages(Data);
  // Thrown before either member changes, so a failed load keeps the old icon.
  if (Images.empty()) throw EInvalidGraphic("Invalid icon data");
  FData = std::move(Data);
  FImpl->Images = std::move(Images);
}

void TIcon::SaveToStream(TStream& Stream) {
  if (!FData.empty()) Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TIcon::Draw(TCanvas& Canvas, const TRect& Rect) {
  if (const QImage* Image = BestImageFor(FImpl->Images, Rect.Width(), Rect.Height()))
    DrawImageScaled(Canvas, Rect, *Image);
}

void TIcon::Assign(TPersistent* Source) {
  if (auto* I = dynamic_cast<TIcon*>(Source)) {
    if (I == this) return;
    FData = I->FData;
    FImpl->Images = I->FImpl->Images;
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::AssignTo(TPersistent* Dest) {
  if (auto* B = dynamic_cast<TBitmap*>(Dest)) {
    if (FImpl->Images.empty()) {
      B->SetSize(0, 0);
      return;
    }
    const QImage& First = FImpl->Images.front();
    // A format without alpha: transparent parts of the icon come out white.
    QImage OnWhite(First.size(), QImage::Format_RGB32);
    OnWhite.fill(Qt::white);
    QPainter P(&OnWhite);
    P.drawImage(0, 0, First);
    // The painter must let go of the image before it is copied into the bitmap.
    P.end();
    SetBitmapImage(*B, OnWhite);
    return;
  }
  TGraphic::AssignTo(Dest);
}

} // namespace orvi
