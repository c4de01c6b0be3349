/*
 * Keeps a picture in a 32-bit QImage and lends it a canvas that is created on first request. The
 * canvas binds to the image only when an operation needs a device. Code that replaces the image
 * detaches the canvas first, and direct pixel access goes through BitmapImage, which ends the
 * canvas's painter. Loading ends in SetBitmapImage, so pictures from files and streams arrive in
 * the same pixel format.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/Strings.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TBitmap, TGraphic)

struct TBitmap::TImpl {
  QImage Image;
  // Declared after Image, so it is destroyed before the image it may point to.
  std::unique_ptr<TCanvas> Canvas;
};

namespace {
// The bitmap's canvas draws on the bitmap's image, attached whenever it is needed.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* Owner) : FOwner(Owner) {}

protected:
  void CreateHandle() override {
    // An empty bitmap leaves the canvas without a device, so drawing does nothing and the next
    // operation asks again.
    if (!FOwner->Empty()) AttachCanvasToImage(*this, &FOwner->Impl().Image);
  }

private:
  TBitmap* FOwner;
};

std::string LowerExtension(const std::string& FileName) {
  size_t Dot = FileName.find_last_of('.');
  size_t Slash = FileName.find_last_of('/');
  // A dot before the last slash belongs to a directory: in "a.b/c" the dot is at 1 and the slash
  // at 3, so the result is empty.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
  return LowerCase(FileName.substr(Dot));
}
} // namespace

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The canvas lets go of the image before either goes.
  if (FImpl->Canvas) AttachCanvasToImage(*FImpl->Canvas, nullptr);
}

int32_t TBitmap::GetWidth() const { return FImpl->Image.width(); }
int32_t TBitmap::GetHeight() const { return FImpl->Image.height(); }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == GetWidth() && AHeight == GetHeight()) return;
  // Detaching also resets the canvas's clip, origin and saved states; the next operation attaches
  // it to the new image.
  if (FImpl->Canvas) AttachCanvasToImage(*FImpl->Canvas, nullptr);
  QImage Resized;
  // With either side 0 the image stays null, and both dimensions then read 0.
  if (AWidth > 0 && AHeight > 0) {
    Resized = QImage(AWidth, AHeight, QImage::Format_RGB32);
    Resized.fill(Qt::white);
    if (!FImpl->Image.isNull()) {
      QPainter P(&Resized);
      P.setCompositionMode(QPainter::CompositionMode_Source);
      // Anchored at the top left: going from 10x10 to 6x20 keeps a 6x10 block and leaves the lower
      // ten rows white.
      P.drawImage(0, 0, FImpl->Image);
    }
  }
  FImpl->Image = std::move(Resized);
  if (OnChange) OnChange(this);
}

TCanvas* TBitmap::GetCanvas() {
  if (!FImpl->Canvas) {
    EnsureQtApplication();
    FImpl->Canvas = std::make_unique<TBitmapCanvas>(this);
  }
  return FImpl->Canvas.get();
}

uint32_t* TBitmap::ScanLine(int32_t Y) {
  // An empty bitmap has height 0, so every Y raises here.
  if (Y < 0 || Y >= GetHeight()) throw ERangeError(RtlConsts::SRangeError);
  return reinterpret_cast<uint32_t*>(BitmapImage(*this).scanLine(Y));
}

void TBitmap::SaveToFile(const std::string& FileName) {
  std::string Ext = LowerExtension(FileName);
  const char* Format = Ext == ".png" ? "PNG" : Ext == ".bmp" ? "BMP" : nullptr;
  if (!Format) throw EInvalidGraphic("Unknown picture file extension (" + Ext + ")");
  if (!BitmapImage(*this).save(QString::fromStdString(FileName), Format))
    throw EInvalidGraphic("Cannot write the picture file " + FileName);
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  EnsureQtApplication();
  QImageReader Reader(QString::fromStdString(FileName));
  QImage Loaded = Reader.read();
  if (Loaded.isNull())
    throw EInvalidGraphic("Cannot read the picture file " + FileName + ": " +
                          Reader.errorString().toStdString());
  SetBitmapImage(*this, Loaded);
}

void TBitmap::LoadFromStream(TStream& Stream) {
  EnsureQtApplication();
  QImage Loaded;
  std::vector<uint8_t> Data = ReadToEnd(Stream);
  if (!Loaded.loadFromData(Data.data(), static_cast<int>(Data.size()), "BMP"))
    throw EInvalidGraphic("Invalid bitmap data");
  SetBitmapImage(*this, Loaded);
}

void TBitmap::SaveToStream(TStream& Stream) {
  EnsureQtApplication();
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!BitmapImage(*this).save(&Buffer, "BMP")) throw EInvalidGraphic("Cannot write the bitmap data");
  Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

void SetBitmapImage(TBitmap& Bitmap, const QImage& Image) {
  TBitmap::TImpl& I = Bitmap.Impl();
  if (I.Canvas) AttachCanvasToImage(*I.Canvas, nullptr);
  // ScanLine's cast to 32-bit pixels relies on this format.
  I.Image = Image.convertToFormat(QImage::Format_RGB32);
  if (Bitmap.OnChange) Bitmap.OnChange(&Bitmap);
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Rect) { Canvas.StretchDraw(Rect, this); }

void TBitmap::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBitmap*>(Source);
  if (!B) {
    TPersistent::Assign(Source);
    return;
  }
  if (B == this) return;
  if (FImpl->Canvas) AttachCanvasToImage(*FImpl->Canvas, nullptr);
  // A deep copy, so later drawing on either bitmap leaves the other unchanged.
  FImpl->Image = BitmapImage(*B).copy();
  FTransparent = B->FTransparent;
  FTransparentColor = B->FTransparentColor;
  if (OnChange) OnChange(this);
}

QImage& BitmapImage(TBitmap& Bitmap) {
  // Direct pixel work must not race the canvas's painter.
  TBitmap::TImpl& I = Bitmap.Impl();
  // Unlike a detach, this keeps the device, clip and origin; the next drawing operation opens a
  // new painter from them.
  if (I.Canvas) FlushCanvas(*I.Canvas);
  return I.Image;
}

} // namespace orvi
