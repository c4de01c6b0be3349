// The grid library's message table: every text the grid raises or shows, kept in one
// place so that the wording stays exactly as users and callers know it. Patterns take
// their arguments through Format ("%d", "%x", "%s").
#pragma once

namespace orvi::GridConsts {

// A list operation (items of combo and radio cells) asked of a cell kind without items.
inline constexpr const char* SNotSupportMethod = "此单元格类型不支持该方法";
// A cell type name that no type has (%s: the name).
inline constexpr const char* SUnknownCellType = "无法识别的单元格类型: %s";
// A cell type whose class no loaded layer provides (%s: the type's name).
inline constexpr const char* SCellTypeNotAvailable = "单元格类型 %s 不可用: 它的单元格类尚未注册";
// An operation that cannot work across merged ranges (row sorting).
inline constexpr const char* SNotAllowMergedCells = "该操作不允许有合并单元格";
// An image list entry asked for beyond the list (%d: the index).
inline constexpr const char* SImageIndexOutOfRange = "指定的图片序号超出了列表范围%d";
// A column layout text whose root is not the database grid's.
inline constexpr const char* SUnknownDataConfig = "无法识别的配置文件";
// A chart cell's data range whose last column or row lies before its first.
inline constexpr const char* SChartRangeInvalid = "范围不正确";
// A picture cell's type that names no picture format (the type follows the text).
inline constexpr const char* SUnsupportedImageType = "不支持图片格式:";

// --- the native grid file ---
inline constexpr const char* ErrFileInvalid = "读取记录失败. 文件无效";
inline constexpr const char* ErrWrongFileRecord = "0x%x 记录无效";
// Grids the native file cannot represent; raised before anything is written.
inline constexpr const char* ErrRecordTooLarge = "0x%x 记录超过 65535 字节, 无法写入文件";
inline constexpr const char* ErrFileTooManyCols = "列数 %d 超出文件格式的范围 (最多 65535 列)";
inline constexpr const char* ErrFileTextTooLong =
    "单元格 (%d, %d) 的文本超过 32763 个字符, 无法写入文件";
inline constexpr const char* ErrFileImageTooLarge = "图片 %d 超过 65535 字节, 无法写入文件";
inline constexpr const char* ErrFileTooManyStyles = "样式数超出文件格式的范围 (最多 65536 个)";
inline constexpr const char* ErrFileRowStyle =
    "第 %d 行的样式序号 %d 超出文件格式的范围 (最多 4096 个)";
inline constexpr const char* ErrFileMergeRange = "合并区域 (%d, %d)-(%d, %d) 超出文件格式的范围";
inline constexpr const char* ErrFileTooManyMerges = "合并区域超过 8191 个, 无法写入文件";
inline constexpr const char* ErrFileRowHeight = "第 %d 行的高度超出文件格式的范围";
inline constexpr const char* ErrFileColWidth = "第 %d 列的宽度超出文件格式的范围";
inline constexpr const char* ErrFileCounts =
    "%d 行 %d 列 (固定 %d 行 %d 列) 超出文件格式的范围, 无法写入文件";

// --- workbooks (xls) ---
// A sheet asked for by an index the workbook does not have (%d: the index, %d: the count).
inline constexpr const char* ErrXlsSheetIndex = "工作簿中没有序号为 %d 的工作表 (共 %d 个工作表)";
// A sheet asked for by a name no sheet has (%s: the name).
inline constexpr const char* ErrXlsSheetName = "工作簿中没有名为 \"%s\" 的工作表";
// A position past what a sheet can address (%d: the row, %d: the column, from 0).
inline constexpr const char* ErrXlsCellRange =
    "单元格 (第 %d 行, 第 %d 列) 超出工作表的范围 (最多 65536 行 256 列)";
// A range a sheet cannot hold; raised before anything is written (%d rows, %d columns).
inline constexpr const char* ErrXlsTooLarge =
    "%d 行 %d 列超出工作表的范围 (最多 65536 行 256 列), 无法写入工作簿";

} // namespace orvi::GridConsts
