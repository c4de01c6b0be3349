// TImageList: a component holding images of one size, drawn by index (a tree view's
// node icons). Pictures of another size are scaled to the list's size when added.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvi {

class TBitmap;
class TCanvas;
class TPicture;

class TImageList : public TComponent {
  ORVI_CLASS(TImageList)
public:
  explicit TImageList(TComponent* AOwner = nullptr);
  ~TImageList() override;

  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Changing the size empties the list; sizes below 1 raise EInvalidOperation.
  void SetSize(int32_t AWidth, int32_t AHeight);
  int32_t GetCount() const { return static_cast<int32_t>(FImages.size()); }
  // Appends a copy of the picture at the list's size; returns its index. An empty
  // picture raises EInvalidGraphic and adds nothing.
  int32_t Add(TPicture* Picture);
  void Delete(int32_t Index); // nothing outside the list
  void Clear();
  // The image, or nullptr outside the list.
  TBitmap* GetBitmap(int32_t Index) const;
  // Image Index with its top-left corner at (X, Y); nothing outside the list. Images are
  // drawn as they are (enabled).
  void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled = true) const;

private:
  int32_t FWidth = 16;
  int32_t FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

} // namespace orvi
