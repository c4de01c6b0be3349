// The types of the grid's events.
#pragma once

#include "grid/control/GridOptions.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvi {

class TObject;
class TQdCell;
class TVkSheet;
class TWinControl;
struct THintInfo;

using TCellRectEvent = std::function<void(TObject* Sender, const TRect& Rect, bool& Allow)>;
using TCellRectNotify = std::function<void(TObject* Sender, const TRect& Rect)>;
// A clipboard command about to act on an inclusive range; clearing Allow stops it.
using TVkGridQueryEvent = TCellRectEvent;
// Takes over writing SourSheet into the inclusive destination range.
using TVkCustomPasteEvent =
    std::function<void(TObject* Sender, const TRect& ARange, TVkSheet* ASourSheet)>;
using TIndexSizeEvent = std::function<void(TObject* Sender, int32_t Index, int32_t Size)>;
using TCellNotify = std::function<void(TObject* Sender, int32_t Col, int32_t Row)>;
using TCellTextChangingEvent =
    std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool& Accept)>;
using TSetCellTextEvent = std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool ByCode)>;
using TGetCellTextEvent = std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool ForDisplay)>;
using TCellAllowEvent = std::function<void(TObject* Sender, TPoint Coord, bool& Allow)>;
using TDragFillEvent =
    std::function<void(TObject* Sender, const TRect& SourRange, const TRect& DestRange, bool& AutoFill)>;
// Replaces the cell comparison of a row sort, column by column (the sign counts).
using TSortRowCompareEvent = std::function<int(TObject* Sender, int32_t Row1, int32_t Row2, int32_t Col)>;
using TMoveCurrentEvent = std::function<void(TObject* Sender, TPoint& NewCurrent, TGridDir Dir)>;
using TCanEditAcceptKeyEvent = std::function<void(TObject* Sender, char32_t& Key, bool& Accept)>;
using TGetCellEditorEvent = std::function<void(TObject* Sender, TPoint Coord, TWinControl*& Control)>;
using TEditorCellEvent = std::function<void(TObject* Sender, TPoint Coord, TWinControl* Control)>;
using TCompleteEditEvent =
    std::function<void(TObject* Sender, TPoint Coord, std::string& Text, bool& Allow)>;
using TFormatTextEvent = std::function<void(TObject* Sender, TQdCell* Cell, std::string& FmtStr)>;
using TCellShowHintEvent =
    std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo, TPoint Coord)>;

} // namespace orvi
