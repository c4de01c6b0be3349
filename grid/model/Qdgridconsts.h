// The grid library's message table: every text the grid raises or shows, kept in one
// place so that the wording stays exactly as users and callers know it.
#pragma once

namespace orvi::GridConsts {

// A list operation (items of combo and radio cells) asked of a cell kind without items.
inline constexpr const char* SNotSupportMethod = "此单元格类型不支持该方法";
// An operation that cannot work across merged ranges (row sorting).
inline constexpr const char* SNotAllowMergedCells = "该操作不允许有合并单元格";

} // namespace orvi::GridConsts
