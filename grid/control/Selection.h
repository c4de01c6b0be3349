// The grid's selection as painting needs it: the current cell, the selected range (grown
// to whole merged ranges), further ranges, and how it shows (tint, frame, fill handle).
// Mouse gestures and the range commands build on this.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

namespace orvi {

class TQdCustomGrid;

enum TSelectType : uint8_t { stNormal, stRow, stCol, stAll };

class TSelection : public TPersistent {
  ORVI_CLASS(TSelection)
public:
  explicit TSelection(TQdCustomGrid* Grid);

  TQdCustomGrid* GetGrid() const { return FGrid; }
  // The selected range with exclusive right and bottom.
  const TRect& GetBounds() const { return FRange; }
  // The selected range with inclusive right and bottom.
  TRect GetRange() const { return {FRange.Left, FRange.Top, FRange.Right - 1, FRange.Bottom - 1}; }
  TPoint GetCurrent() const { return FCurrent; }
  TPoint GetEndSel() const { return FEnd; }
  // Moves the current cell (to the anchor of its merged range) and collapses the range
  // onto it.
  void SetCurrent(TPoint Cell);
  // Inclusive range: the current cell goes to its top-left corner.
  void SetBounds(const TRect& Range);
  // Further ranges (inclusive), tinted but not framed.
  void AddRange(const TRect& Range);
  void ClearRanges();
  int32_t RangeCount() const { return static_cast<int32_t>(FRanges.size()); }
  const TRect& GetRanges(int32_t I) const { return FRanges.at(static_cast<size_t>(I)); }
  TSelectType GetSelectType() const;

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  // The grid has the focus: the frame is drawn inverted.
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  uint8_t GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t Value);
  bool GetTransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor GetTransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);
  bool GetHideBorder() const { return FHideBorder; }
  void SetHideBorder(bool Value);
  bool GetDisableDrag() const { return FDisableDrag; }
  void SetDisableDrag(bool Value) { FDisableDrag = Value; }

  // Painting (Range has exclusive right and bottom): the tint inside the range, and the
  // frame with its fill handle around it.
  void DrawArea(TCanvas* Canvas, const TRect& Range);
  void DrawFrame(TCanvas* Canvas, const TRect& Range);
  // The frame: a band 3 pixels wide over the range's edge lines and the 5 x 5 fill
  // handle at the bottom-right corner, cut off where the range meets the headers or the
  // frozen line.
  TRegion CreateFrameRgn(const TRect& Range) const;
  // The pixels that show the selection: tint and frame.
  TRect ShownRect() const;
  void Invalidate();

  void Assign(TPersistent* Source) override;

private:
  TQdCustomGrid* FGrid;
  TRect FRange{1, 1, 2, 2};
  std::vector<TRect> FRanges; // exclusive right and bottom
  TPoint FCurrent{1, 1};
  TPoint FEnd{1, 1};
  bool FVisible = true;
  bool FActive = true;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 180;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clNone;
  bool FHideBorder = false;
  bool FDisableDrag = false;

  void SetRange(TRect Range);
  TRect HighlightRect(const TRect& Range) const;
  TRect CurrentCellRect() const;
};

} // namespace orvi
