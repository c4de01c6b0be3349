// One axis of the grid's view: columns and rows run the same geometry code through it.
//
// Along an axis the client area holds three bands: the fixed (header) indexes 0 ..
// Fixed-1 and the frozen ones Fixed .. Lock-1 always stand at their absolute positions;
// the scrolling ones start with First at the frozen line (LockPos). Every position comes
// from the size list's position index, so no lookup walks from index 0 or depends on
// how far the view is scrolled.
#pragma once

#include "grid/model/GridStorage.h"

#include <algorithm>
#include <cstdint>

namespace orvi {

// A pixel position held in 32 bits. Positions are summed in 64 bits; those of far-away
// indexes saturate at PixelLimit, far beyond any screen, which leaves room for the
// edge arithmetic that follows (a line's pixel, a cell's size) without overflowing.
inline constexpr int32_t PixelLimit = 1 << 30;
inline int32_t PixelOf(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, -PixelLimit, PixelLimit));
}

struct TGridAxisView {
  const TSizes* Sizes = nullptr;
  TGridAxis Axis = gaCol;
  int32_t Count = 0;  // indexes, fixed ones included
  int32_t Fixed = 0;  // header indexes
  int32_t Lock = 0;   // the first scrolling index
  int32_t First = 0;  // the first scrolling index shown (LeftCol, TopRow)
  int32_t Client = 0; // client width or height (0 in a layout-only view)
  int32_t Footer = 0; // rows: the band at the bottom that rows never occupy

  int64_t Sum(int32_t From, int32_t To) const { return Sizes->SummTo(From, To); }
  int32_t Size(int32_t Index) const { return Sizes->GetItems(Index); }
  int32_t LockPos() const { return PixelOf(Sizes->SummTo(Lock)); }
  int32_t FixedPos() const { return PixelOf(Sizes->SummTo(Fixed)); }
  // The entry at Pos walking from entry From that starts at Start; Pos snaps to its start.
  int32_t Scan(int32_t From, int64_t& Pos, int64_t Start) const {
    return Sizes->ScanIndex(From, Pos, Start);
  }

  // The leading edge of Index as shown (CalcLeft, CalcTop): a fixed or frozen index at
  // its absolute position, a scrolling one relative to First.
  int32_t Leading(int32_t Index) const;
  // An edge of a half-open range (CalcView): a trailing edge at the lock itself ends at
  // the frozen line.
  int32_t RangeEdge(int32_t Index, bool Trailing) const;
  // Laid out from Origin placed at OriginPixel.
  int32_t EdgeFrom(int32_t Index, int32_t Origin, int32_t OriginPixel) const {
    return PixelOf(Sum(Origin, Index) + OriginPixel);
  }
  // The index under pixel P (PtToCoord); beyond the last index when P is.
  int32_t IndexAt(int32_t P) const;
  // The scrolling index at pixel P (at least the lock's pixel); P snaps to its start.
  // Past the list's last addressable index the walk goes on as if the list did.
  int32_t ScrolledIndexAt(int64_t& P) const;
  // The last index on screen (BottomRightCoord).
  int32_t LastShown(bool ExcludePartial) const;
  // The end of the data cells on screen (GetGridClientRect).
  int32_t CellsEnd() const;
};

} // namespace orvi
