// The first table of an HTML document (what spreadsheets put on the clipboard as
// text/html), read by the window system's rich-text engine: each cell's text, spans,
// fill, font and alignment.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvi {

struct THtmlTableCell {
  int32_t Col = 0, Row = 0;
  int32_t ColSpan = 1, RowSpan = 1;
  std::string Text;
  TColor BgColor = clNone;   // clNone: no fill of its own
  TColor FontColor = clNone; // clNone: the document's text colour
  std::string FontName;      // empty: the document's font
  int32_t PointSize = 0;     // 0: the document's size
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  enum TAlign : uint8_t { alGeneral, alLeft, alCenter, alRight } Align = alGeneral;
};

struct THtmlTable {
  int32_t ColCount = 0, RowCount = 0;
  std::vector<THtmlTableCell> Cells; // anchors only, row by row
};

// False when the document holds no table.
bool ReadHtmlTable(const std::string& Html, THtmlTable& Table);

} // namespace orvi
