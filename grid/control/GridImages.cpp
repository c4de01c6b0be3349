// The grid's image list seen from the control (pictures from files, replacing entries)
// and the objects applications attach to the grid.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace orvi {

namespace {
void CheckImageIndex(const TQdCustomGrid& Grid, int32_t Index) {
  if (!Grid.ImageIndexValid(Index))
    throw Exception(Format(GridConsts::SImageIndexOutOfRange, Index));
}
} // namespace

int32_t TQdCustomGrid::LoadImage(const std::string& FileName) {
  TPicture Picture;
  Picture.LoadFromFile(FileName);
  return AddImage(Picture.GetGraphic());
}

void TQdCustomGrid::ReplaceImage(int32_t Index, TGraphic* Graphic) {
  CheckImageIndex(*this, Index);
  FStore->ReplaceImage(Index, Graphic);
}

// The file is read completely before the entry changes.
void TQdCustomGrid::ReplaceImage(int32_t Index, const std::string& FileName) {
  CheckImageIndex(*this, Index);
  TPicture Picture;
  Picture.LoadFromFile(FileName);
  FStore->ReplaceImage(Index, Picture.GetGraphic());
}

void TQdCustomGrid::AddHelpmate(TObject* Object) {
  if (std::find(FHelpmates.begin(), FHelpmates.end(), Object) == FHelpmates.end())
    FHelpmates.push_back(Object);
}

void TQdCustomGrid::RemoveHelpmate(TObject* Object) {
  auto It = std::find(FHelpmates.begin(), FHelpmates.end(), Object);
  if (It != FHelpmates.end()) FHelpmates.erase(It);
  if (FHelpmates.empty()) FHelpmates.shrink_to_fit();
}

} // namespace orvi
