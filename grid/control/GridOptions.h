// The grid's option sets, its state while the mouse drags, and the small enumerations
// of the view.
#pragma once

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>

namespace orvi {

enum TGridOption : uint8_t {
  goRangeSelect,
  goRowSelect,
  goColSelect,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goAlwaysShowEditor,
  goUnequalRowHeight,
  goCellNotMaintainData,
  goFixedRowShowNo,
  goFixedColShowNo,
  goAlwaysShowSelection,
  goShowTreeLine
};
using TGridOptions = TSet<TGridOption>;

enum TGridOptionEx : uint8_t {
  goxHideHorzScrollBar,
  goxHideVertScrollBar,
  goxHorzFullSize,
  goxVertFullSize,
  goWrapText,
  goIgnoreMouseWheel,
  goTransparent,
  goxStringGrid
};
using TGridOptionsEx = TSet<TGridOptionEx>;

inline constexpr TGridOptions DefaultGridOptions{
    goRangeSelect,    goRowSizing,      goColSizing,          goUnequalRowHeight,
    goFixedRowShowNo, goFixedColShowNo, goAlwaysShowSelection};
inline constexpr TGridOptionsEx DefaultGridOptionsEx{};

const TEnumInfo& GridOptionInfo();
const TEnumInfo& GridOptionExInfo();

enum TGridState : uint8_t {
  gsNormal,
  gsSelecting,
  gsRowSizing,
  gsColSizing,
  gsRowMoving,
  gsColMoving,
  gsEditing,
  gsPasting,
  gsPrinting
};

// Where a cell lies: the corner, the column headers, the row headers, the data cells,
// or outside the grid.
enum TGridRegion : uint8_t { grTitle, grCol, grRow, grClient, grSpace };

// The screen's cursor table entries of the grid: the cell cursor and the fill-handle
// cursor.
inline constexpr TCursor crGridCell = 20;
inline constexpr TCursor crGridFill = 21;
// Enters them (idempotent); the first grid window does it.
void RegisterGridCursors();

// Where the keyboard moves the current cell; gdAuto takes the grid's CurrentMoveDir.
enum TGridDir : uint8_t { gdAuto, gdLeft, gdRight, gdUp, gdDown, gdNone };
const TEnumInfo& GridDirInfo();

// How the grid's pages are meant to be printed; the grid only keeps it for its designer.
enum TGridPageOrientation : uint8_t { gpoPortrait, gpoLandscape };
const TEnumInfo& GridPageOrientationInfo();

} // namespace orvi
