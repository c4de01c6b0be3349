// Regions: sets of pixels made of rectangles, for clipping, invalidation and the
// frames that are drawn by inverting pixels. A region is a value: copies are independent.
#pragma once

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

namespace orvi {

// The kind of region a clipping or combining operation produced.
inline constexpr int32_t RGN_ERROR = 0;
inline constexpr int32_t NULLREGION = 1;
inline constexpr int32_t SIMPLEREGION = 2;
inline constexpr int32_t COMPLEXREGION = 3;

// How CombineRgn joins two regions.
enum TRegionCombine : uint8_t { RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };

class TRegion {
public:
  TRegion();
  explicit TRegion(const TRect& Rect);
  TRegion(const TRegion& Other);
  TRegion(TRegion&& Other) noexcept;
  TRegion& operator=(const TRegion& Other);
  TRegion& operator=(TRegion&& Other) noexcept;
  ~TRegion();

  bool IsEmpty() const;
  // The smallest rectangle holding the region; (0,0,0,0) when empty.
  TRect BoundingRect() const;
  // Disjoint rectangles that together make the region, top to bottom, left to right.
  std::vector<TRect> Rects() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int32_t Kind() const;
  bool Contains(TPoint P) const;
  bool Intersects(const TRect& Rect) const;
  void Offset(int32_t DX, int32_t DY);

  TRegion United(const TRegion& Other) const;
  TRegion Intersected(const TRegion& Other) const;
  TRegion Subtracted(const TRegion& Other) const;
  TRegion Xored(const TRegion& Other) const;

  friend bool operator==(const TRegion& A, const TRegion& B);

  struct TImpl;
  const TImpl& Impl() const { return *FImpl; }
  TImpl& Impl() { return *FImpl; }

private:
  std::unique_ptr<TImpl> FImpl;
};

// The classic free-function form: a new region, combining into an existing one.
TRegion CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
inline TRegion CreateRectRgnIndirect(const TRect& R) { return TRegion(R); }
// Dst := A op B; returns the kind of the result.
int32_t CombineRgn(TRegion& Dst, const TRegion& A, const TRegion& B, TRegionCombine Op);
inline bool PtInRegion(const TRegion& Rgn, int32_t X, int32_t Y) { return Rgn.Contains({X, Y}); }
inline void OffsetRgn(TRegion& Rgn, int32_t DX, int32_t DY) { Rgn.Offset(DX, DY); }
inline TRect GetRgnBox(const TRegion& Rgn) { return Rgn.BoundingRect(); }

} // namespace orvi
