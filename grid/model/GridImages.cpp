// The grid's image list: pictures that image cells show by index.
#include "grid/control/Vkgrid.h"
#include "platform/graphics/Picture.h"

namespace orvi {

int32_t TQdCustomGrid::AddImage(TGraphic* Graphic) {
  FImages.push_back(CopyGraphic(Graphic));
  return GetImageCount() - 1;
}

TGraphic* TQdCustomGrid::GetImages(int32_t Index) const {
  return ImageIndexValid(Index) ? FImages[static_cast<size_t>(Index)].get() : nullptr;
}

} // namespace orvi
