// An index of the merged ranges for point and area queries that do not scan every
// range. The rows are cut into bands at every range's top and bottom edge; each band
// lists, by left edge, the ranges that cross all of its rows. A point query is two
// ordered lookups; an area query visits only the bands and ranges it overlaps.
#pragma once

#include "grid/model/CellRange.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvi {

class TUnion;

class TUnionIndex {
public:
  // The range under the bounds it has now; they must not overlap an indexed range.
  void Insert(TUnion* U);
  // The range under the bounds it had when it was inserted; nothing when absent.
  void Remove(TUnion* U);
  TUnion* Find(TPoint P) const;
  // Every range intersecting R, each once.
  std::vector<TUnion*> Collect(const TCellRange& R) const;
  void Clear() { FBands.clear(); }
  // The empty text when the index holds exactly Ranges and none of them overlap; else
  // the first problem found.
  std::string Check(const std::vector<TUnion*>& Ranges) const;

private:
  using TBand = std::map<int32_t, TUnion*>; // left edge -> range
  std::map<int32_t, TBand> FBands;          // first row of the band -> its ranges

  void Cut(int32_t Row);
  void Coalesce(int32_t Row);
};

} // namespace orvi
