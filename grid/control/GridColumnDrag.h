// The drag object of a column dragged by its header: its picture is the header cell.
#pragma once

#include "platform/controls/DragDrop.h"

#include <memory>

namespace orvi {

class TQdCustomGrid;

class TQdGridColDragObject : public TDragControlObjectEx {
  ORVI_CLASS(TQdGridColDragObject)
public:
  explicit TQdGridColDragObject(TControl* Grid = nullptr) : TDragControlObjectEx(Grid) {}
  // One picture the size of the header cell of the column: a black frame filled light
  // yellow with the header cell drawn inside. Made on the first request.
  TDragImageList* GetDragImages() override;
  int32_t GetColIndex() const { return FColIndex; }
  void SetColIndex(int32_t Value) { FColIndex = Value; }

private:
  std::unique_ptr<TDragImageList> FDragImages;
  int32_t FColIndex = 0;
};

} // namespace orvi
