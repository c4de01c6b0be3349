// The grid the file benchmarks save and load: 100,000 rows of 20 columns, numbers and
// texts in turn, under 300 styles (fills, thin frames on every third, a number format on
// every fifth), built once per run.
#pragma once

#include "grid/control/Vkgrid.h"

#include <cstdint>
#include <string>

namespace orvi::bench {

inline constexpr int32_t Rows = 100000;
inline constexpr int32_t Cols = 20;
inline constexpr int32_t StyleCount = 300;

// A file name in the temporary folder.
std::string TempFile(const char* Name);
double CellNumber(int32_t Row, int32_t Col);
std::string CellText(int32_t Row, int32_t Col);
int32_t StyleOf(int32_t Row, int32_t Col);
TColor StyleColor(int32_t Style);
// The grid, made on first use.
TQdCustomGrid& SourceGrid();

} // namespace orvi::bench
