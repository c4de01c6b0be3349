/*
 * Stores every image as its own bitmap of the list's size, so drawing needs no scaling. Adding
 * stretches the picture into a new bitmap, which the list owns; deleting, clearing or resizing
 * frees bitmaps, and pointers from GetBitmap to them then dangle.
 */
#include "platform/graphics/ImageList.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TImageList, TComponent)

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() = default;

void TImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1) throw EInvalidOperation("Invalid image size");
  // Setting the current size again keeps the images.
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  Clear();
}

int32_t TImageList::Add(TPicture* Picture) {
  // Checked before anything is allocated, so a refused picture leaves the list unchanged.
  if (!Picture || !Picture->GetGraphic() || Picture->GetWidth() < 1 || Picture->GetHeight() < 1)
    throw EInvalidGraphic("Empty picture");
  auto Image = std::make_unique<TBitmap>(FWidth, FHeight);
  Image->GetCanvas()->StretchDraw(TRect(0, 0, FWidth, FHeight), Picture->GetBitmap());
  FImages.push_back(std::move(Image));
  return GetCount() - 1;
}

void TImageList::Delete(int32_t Index) {
  // Later images move down by one index.
  if (Index >= 0 && Index < GetCount()) FImages.erase(FImages.begin() + Index);
}

void TImageList::Clear() { FImages.clear(); }

TBitmap* TImageList::GetBitmap(int32_t Index) const {
  return Index >= 0 && Index < GetCount() ? FImages[static_cast<size_t>(Index)].get() : nullptr;
}

void TImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled) const {
  if (TBitmap* Image = GetBitmap(Index); Image && Canvas) Canvas->Draw(X, Y, Image);
}

} // namespace orvi
