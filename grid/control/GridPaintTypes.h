// The small types of the grid's painting: custom-draw stages, header frames, the
// parameters of one paint pass and the drawing events.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvi {

// The grid reports cdPrePaint before a cell draws itself and cdPostPaint after.
enum TVkCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

// How header cells frame themselves.
enum TGridFrame : uint8_t {
  frNone,
  frFlatUp,
  frFlatDown,
  frDeepUp,
  frDeepDown,
  frBevelUp,
  frBevelDown
};
const TEnumInfo& GridFrameInfo();

// One paint pass over one rectangle of the window.
struct TQdPaintStruct {
  TRect GridClientRect; // the data cells on screen
  TPoint ViewLockPoint; // where the scrolling area begins
  TRect ClientRect;
  TRect PaintRect; // what this pass repaints
};

// ADefaultDraw starts false when a handler is assigned: the handler draws the cell
// unless it hands the drawing back.
using TDrawCellEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TPoint ACoord,
                       TVkCustomDrawStage AStage, bool& ADefaultDraw)>;
// ADefaultDraw starts true.
using TDrawCellTextEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TPoint ACoord,
                       const std::string& Text, bool& ADefaultDraw)>;
using TCellGetFontEvent = std::function<void(TObject* Sender, TPoint ACoord, TFont* AFont)>;

} // namespace orvi
