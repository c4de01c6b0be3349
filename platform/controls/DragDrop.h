// Dragging between controls. A control starts a drag (TControl::BeginDrag); the
// platform then follows the mouse, shows the drag object's picture under it, asks the
// control under the mouse whether it takes the drop (DragOver) and, when the button is
// released there, drops (DragDrop) and tells the source (DoEndDrag). Escape cancels.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Bitmap.h"

#include <memory>
#include <vector>

namespace orvi {

// Pictures of one size for the mouse to carry while dragging; HotSpot is the point of a
// picture that sits under the mouse.
class TDragImageList {
public:
  TDragImageList(int32_t Width, int32_t Height) : FWidth(Width), FHeight(Height) {}
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Adds a copy of Image (opaque), cut or widened to the list's size; returns its index.
  int32_t Add(TBitmap& Image);
  int32_t GetCount() const { return static_cast<int32_t>(FImages.size()); }
  TBitmap* GetImage(int32_t Index) const;
  TPoint GetHotSpot() const { return FHotSpot; }
  void SetHotSpot(TPoint Value) { FHotSpot = Value; }

private:
  int32_t FWidth, FHeight;
  TPoint FHotSpot;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

// What is being dragged. The platform keeps the drag position and target up to date.
class TDragObject : public TObject {
  ORVI_CLASS(TDragObject)
public:
  // The pictures shown under the mouse (the first one); nullptr shows none.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // The mouse cursor over a target that takes the drop (Accepted) or not.
  virtual TCursor GetDragCursor(bool Accepted, int32_t X, int32_t Y) const;
  // The drag ended on Target (nullptr: no drop) at X, Y in Target's client area.
  virtual void Finished(TObject* Target, int32_t X, int32_t Y, bool Accepted) {}
  // Whether the platform frees the object when the drag ends.
  virtual bool AutoFree() const { return false; }

  TPoint GetDragPos() const { return FDragPos; } // on the screen
  TControl* GetDragTarget() const { return FDragTarget; }
  bool GetDropped() const { return FDropped; }
  bool GetCancelling() const { return FCancelling; }

private:
  TPoint FDragPos;
  TControl* FDragTarget = nullptr;
  bool FDropped = false;
  bool FCancelling = false;
  friend class TDragTracker;
};

// A drag of a control (or of something in it).
class TDragControlObject : public TDragObject {
  ORVI_CLASS(TDragControlObject)
public:
  explicit TDragControlObject(TControl* Control = nullptr) : FControl(Control) {}
  TControl* GetControl() const { return FControl; }

private:
  TControl* FControl;
};

// A control drag object that the platform frees when the drag ends.
class TDragControlObjectEx : public TDragControlObject {
  ORVI_CLASS(TDragControlObjectEx)
public:
  using TDragControlObject::TDragControlObject;
  bool AutoFree() const override { return true; }
};

// The drag under way (once the mouse has moved far enough), or nullptr.
TDragObject* CurrentDragObject();

} // namespace orvi
