// Helper classes of the grid control, and the drawing helpers shared by the grid, the
// cell kinds, the page renderer and the shapes: text in a cell rectangle (single-line and
// wrapped), colour arithmetic, gradients and cell borders. They draw on any canvas; sizes
// scale with the canvas's resolution.
#pragma once

#include "grid/model/Qdgridstyle.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>

namespace orvi {

// A collection item that may implement interfaces. It belongs to its collection, so
// interface references do not count: adding and releasing one both answer -1 and never
// free the item. Whether it supports an interface is what its class declares (Supports).
class TQdCollectionItem : public TCollectionItem, public virtual IInterface {
  ORVI_CLASS(TQdCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

enum TGridTextAlign : uint8_t {
  gaTopLeft,
  gaTopCenter,
  gaTopRight,
  gaCenterLeft,
  gaCenterCenter,
  gaCenterRight,
  gaBottomLeft,
  gaBottomCenter,
  gaBottomRight,
};

// The horizontal part of a grid text alignment, and back (vertical centre by default).
TAlignment MapAlignment(TGridTextAlign Align);
TVerticalAlignment MapVerticalAlignment(TGridTextAlign Align);
TGridTextAlign MapGridTextAlign(TAlignment Align, TVerticalAlignment Vert = taVerticalCenter);

// The margin between a cell's edge and its text: 2 pixels on the screen, scaled to the
// resolution of the canvas font elsewhere.
int32_t TextMargin(TCanvas* Canvas);
// Whether Canvas draws at the screen's resolution (its font's pixels per inch).
bool IsScreenResolution(TCanvas* Canvas);

// Text in cells. One shared instance (DrawTextHelper()) serves every grid.
class TQdDrawTextHelper {
public:
  // Text in Rect, whose left and top edges move by the offsets first. Single-line text
  // (no wrapping and no line feed) stays on one line and is not clipped by Rect; wrapped
  // text is laid out as paragraphs within Rect less the margins and placed vertically,
  // never above Rect's top.
  void DrawText(TCanvas* Canvas, const TRect& Rect, int32_t LeftOffset, int32_t TopOffset,
                const std::string& Text, TQdGridHorzAlign HorzAlign, TQdGridVertAlign VertAlign,
                bool Wrap);
  // The size Text needs in Font: one line (its width plus 4 when WantWidth), or
  // paragraphs wrapped within Rect's width as DrawText wraps them. Empty text needs
  // (0, 0). Canvas (optional) gives the device resolution.
  TSize CalcTextSize(const std::string& Text, const TRect& Rect, const TFont* Font, bool Wrap,
                     TCanvas* Canvas = nullptr, bool WantWidth = false);
  int32_t CalcTextHeight(const std::string& Text, const TRect& Rect, const TFont* Font, bool Wrap);

  static int32_t PixelsToTwips(int32_t Value, int32_t PixelsPerInch);
  static TRect PixelsToTwips(const TRect& R, int32_t PixelsPerInch);
  static int32_t TwipsToPixels(int32_t Value, int32_t PixelsPerInch);
  static TRect TwipsToPixels(const TRect& R, int32_t PixelsPerInch);
};

TQdDrawTextHelper& DrawTextHelper();

// Text in a rectangle shrunk by 2 pixels at the left and right, then moved by DX, DY;
// multi-line text (MultiLine, or a line feed in Text) word-wraps and is placed as a block.
void WriteText(TCanvas* Canvas, const TRect& Rect, int32_t DX, int32_t DY, const std::string& Text,
               TGridTextAlign Align, bool MultiLine);

// Colour moved Percent (at most 100) towards white; white itself counts as black, so it
// turns grey instead of staying white. Canvas may be nullptr (the screen).
TColor MakeSelectedColor(TCanvas* Canvas, TColor Color, int32_t Percent);
// Each channel scaled to Percent (at most 100).
TColor ChangeColorBrightness(TColor Color, int32_t Percent, TCanvas* Canvas = nullptr);
// A vertical gradient over Rect, from TopColor in its first row towards BottomColor.
void PaintGradient(TCanvas* Canvas, const TRect& Rect, TColor TopColor, TColor BottomColor);

// The pen width of a border style at the resolution of Canvas's font: the screen's
// widths there, else 1/144, 1/72 and 1/36 inch for thin, medium and thick, at least one
// pixel. Hair, dash-dot and dash-dot-dot are thin, the medium and slanted patterns
// medium; each of a double's two lines is thin. 0 for gbsNone.
int32_t BorderPenWidth(TCanvas* Canvas, TQdGridBorderStyle Style);
// Style's borders on Rect (its edges lie on the lines around a cell: Left and Top on the
// cell's leading edges, Right and Bottom on the next cell's). Sides are drawn in order,
// each continuing from where the last ended; DiagonalsOnly skips the four edges.
// Patterns run from each side's start in multiples of the thin width: hair 1 on 1 off,
// medium dashed 9 on 3 off, dash-dot 9-3-3-3, dash-dot-dot 9-3-3-3-3-3. A double is two
// thin lines a thin width apart, centred on the edge line, joined with the cell's other
// double edges at the corners; a single edge meeting a double runs on to its far line.
// A double's gap lies on the grid line: GapColor (the cell's background) covers it there,
// clNone leaves what is under it.
void DrawCellBorders(TCanvas* Canvas, const TQdGridStyle* Style, const TRect& Rect,
                     bool DiagonalsOnly = false, TColor GapColor = clNone);

class TQdCanvasHelper {
public:
  // A small black triangle pointing down, centred in Rect.
  static void DrawDownArrow(TCanvas* Canvas, const TRect& Rect);
};

} // namespace orvi
