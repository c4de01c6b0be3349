/*
 * Owns one graphic through FGraphic and replaces it as a whole when the picture changes. Assign
 * passes pictures and graphics on to SetGraphic, which stores a new object made by CopyGraphic.
 * Loading picks the class from the extension, fills a separate object and stores it only once that
 * has worked. A pointer from GetGraphic or GetBitmap therefore stops being valid when the graphic
 * is replaced.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Strings.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TPicture, TPersistent)

namespace {
std::string ExtensionOf(const std::string& FileName) {
  size_t Dot = FileName.find_last_of('.');
  size_t Slash = FileName.find_last_of('/');
  // A dot before the last slash belongs to a directory: in "a.b/file" the dot is at 1 and the
  // slash at 3, so the extension is empty.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
  return LowerCase(FileName.substr(Dot));
}
} // namespace

std::unique_ptr<TGraphic> CopyGraphic(TGraphic* Source) {
  if (!Source) return nullptr;
  std::unique_ptr<TGraphic> Copy(As<TGraphic>(Source->ClassType()->Create()));
  Copy->Assign(Source);
  return Copy;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(TGraphic* Value) {
  // Setting the picture's own graphic again must stop here, as storing a copy would destroy the
  // object Value points to.
  if (Value == FGraphic.get()) return;
  FGraphic = CopyGraphic(Value);
}

TBitmap* TPicture::GetBitmap() {
  if (auto* B = dynamic_cast<TBitmap*>(FGraphic.get())) return B;
  auto B = std::make_unique<TBitmap>();
  // Assign reads the old graphic, so it must run before the move below destroys it.
  if (FGraphic) B->Assign(FGraphic.get());
  FGraphic = std::move(B);
  return static_cast<TBitmap*>(FGraphic.get());
}

std::unique_ptr<TGraphic> TPicture::CreateGraphicFor(const std::string& Extension) {
  std::string Ext = LowerCase(Extension);
  if (Ext == ".bmp" || Ext == ".png") return std::make_unique<TBitmap>();
  if (Ext == ".jpg" || Ext == ".jpeg") return std::make_unique<TJPEGImage>();
  if (Ext == ".ico") return std::make_unique<TIcon>();
  if (Ext == ".wmf" || Ext == ".emf") return std::make_unique<TMetafile>();
  return nullptr;
}

void TPicture::LoadFromFile(const std::string& FileName) {
  std::string Ext = ExtensionOf(FileName);
  std::unique_ptr<TGraphic> Loaded = CreateGraphicFor(Ext);
  if (!Loaded) throw EInvalidGraphic("Unknown picture file extension (" + Ext + ")");
  if (Ext == ".png") {
    static_cast<TBitmap*>(Loaded.get())->LoadFromFile(FileName);
  } else {
    TFileStream Stream(FileName, fmOpenRead);
    Loaded->LoadFromStream(Stream);
  }
  FGraphic = std::move(Loaded);
}

void TPicture::SaveToFile(const std::string& FileName) {
  if (!FGraphic) return;
  auto* B = dynamic_cast<TBitmap*>(FGraphic.get());
  if (B && ExtensionOf(FileName) == ".png") {
    B->SaveToFile(FileName);
    return;
  }
  SaveFileSafely(FileName, [this](TStream& Stream) { FGraphic->SaveToStream(Stream); });
}

void TPicture::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(P->GetGraphic());
    return;
  }
  if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(G);
    return;
  }
  if (!Source) {
    // Null fails both casts above and lands here.
    FGraphic.reset();
    return;
  }
  TPersistent::Assign(Source);
}

} // namespace orvi
