// The store's image list: pictures that image cells show by index.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"
#include "platform/graphics/Picture.h"

namespace orvi {

int32_t TGridStore::AddImage(TGraphic* Graphic) {
  FImages.push_back(CopyGraphic(Graphic));
  return GetImageCount() - 1;
}

TGraphic* TGridStore::GetImages(int32_t Index) const {
  return Index >= 0 && Index < GetImageCount() ? FImages[static_cast<size_t>(Index)].get() : nullptr;
}

void TGridStore::ReplaceImage(int32_t Index, TGraphic* Graphic) {
  FImages.at(static_cast<size_t>(Index)) = CopyGraphic(Graphic);
}

void TGridStore::ClearImages() { FImages.clear(); }

} // namespace orvi
