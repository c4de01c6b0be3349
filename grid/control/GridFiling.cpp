// The grid's entry points to the native filer, and its content in stored forms.
#include "grid/control/Vkgrid.h"
#include "grid/file/Qdgridfiler.h"
#include "platform/rtl/Filer.h"

namespace orvi {

// Saves and loads the grid through a native filer made for each call over the grid's store. Every
// save calls EndEdit first, so an open edit is dealt with before the store is written. The file
// and stream loads ask the filer to clear the grid, while the GridData pair sets SaveFixed both
// ways.
void TQdCustomGrid::SaveToFile(const std::string& FileName, bool SaveFixed) {
  EndEdit();
  TQdNativeFiler Filer(FStore.get());
  Filer.SetSaveFixed(SaveFixed);
  Filer.SaveToFile(FileName);
}

void TQdCustomGrid::SaveToStream(TStream& Stream, bool SaveFixed) {
  EndEdit();
  TQdNativeFiler Filer(FStore.get());
  Filer.SetSaveFixed(SaveFixed);
  Filer.SaveToStream(Stream);
}

void TQdCustomGrid::LoadFromFile(const std::string& FileName) {
  TQdNativeFiler Filer(FStore.get());
  Filer.SetClearGrid(true);
  Filer.LoadFromFile(FileName);
}

void TQdCustomGrid::LoadFromStream(TStream& Stream) {
  TQdNativeFiler Filer(FStore.get());
  Filer.SetClearGrid(true);
  Filer.LoadFromStream(Stream);
}

void TQdCustomGrid::SaveGridData(TStream& Stream) {
  EndEdit();
  TQdNativeFiler Filer(FStore.get());
  Filer.SetSaveFixed(true);
  Filer.SaveToStream(Stream);
}

void TQdCustomGrid::LoadGridData(TStream& Stream) {
  TQdNativeFiler Filer(FStore.get());
  Filer.SetSaveFixed(true);
  Filer.LoadFromStream(Stream);
}

void TQdCustomGrid::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // The closing true declares that there is data to write, so GridData is stored even for an empty
  // grid.
  Filer->DefineBinaryProperty(
      "GridData", [this](TStream& Stream) { LoadGridData(Stream); },
      [this](TStream& Stream) { SaveGridData(Stream); }, true);
}

} // namespace orvi
