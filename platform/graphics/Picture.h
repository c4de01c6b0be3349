// TPicture: holds one graphic of any picture class and loads or saves it by file name,
// the extension choosing the class (".bmp" a bitmap, ".jpg"/".jpeg" a JPEG image,
// ".png" a bitmap, ".ico" an icon, ".wmf"/".emf" a metafile).
#pragma once

#include "platform/graphics/Graphic.h"

#include <memory>
#include <string>

namespace orvi {

class TBitmap;

class TPicture : public TPersistent {
  ORVI_CLASS(TPicture)
public:
  TPicture();
  ~TPicture() override;

  // nullptr while the picture is empty.
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // Keeps a copy of Value (of Value's own class); nullptr empties the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap: a bitmap graphic itself, otherwise it is replaced by a
  // bitmap with its pixels.
  TBitmap* GetBitmap();
  int32_t GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int32_t GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

  // EInvalidGraphic for an unknown extension or unreadable data (the picture is kept),
  // EFOpenError for a missing file.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  void Assign(TPersistent* Source) override;

  // A new, empty graphic of the class that handles the extension (".bmp" ...), or
  // nullptr for an unknown one.
  static std::unique_ptr<TGraphic> CreateGraphicFor(const std::string& Extension);

private:
  std::unique_ptr<TGraphic> FGraphic;
};

// A copy of Source of Source's own class; nullptr for nullptr.
std::unique_ptr<TGraphic> CopyGraphic(TGraphic* Source);

} // namespace orvi
