// What the page renderer hands the grid for each rectangular piece of a printed page
// (GM_PRINTRANGE): the piece's place in the page and in the grid, and the target pixel
// edges of every page column and row. The grid draws the piece; the renderer never
// walks cells itself.
#pragma once

#include <cstdint>

namespace orvi {

class TCanvas;

inline constexpr uint32_t GM_PRINTRANGE = 2923;

// Page column PageCol + k shows grid column GridCol + k; likewise for rows.
struct TQdPrintRange {
  int32_t PageCol = 0;
  int32_t PageRow = 0;
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  int32_t GridCol = 0;
  int32_t GridRow = 0;
};

// The message's first parameter points at this record; the second is 0.
struct TGridPrintRangeInfo {
  TCanvas* Canvas = nullptr;
  const TQdPrintRange* Range = nullptr;
  const int32_t* ColPos = nullptr; // one entry per page column, plus the last right edge
  const int32_t* RowPos = nullptr; // one entry per page row, plus the last bottom edge
  int32_t LineWidth = 0;           // target pixels; 0: no grid lines
  int32_t ScreenPixelsPerInch = 0;
  int32_t TargetPixelsPerInch = 0; // the report's horizontal resolution
};

} // namespace orvi
