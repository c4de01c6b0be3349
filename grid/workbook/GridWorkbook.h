// The grid's clipboard in workbook form: the image a copy adds, and the formatted paste.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

namespace orvi {

class TQdCustomGrid;

// The inclusive Range as a compound document holding a one-sheet workbook; empty past
// the format's limits (the copy is then text only).
std::string WorkbookClipboardImage(TQdCustomGrid& Grid, const TRect& Range);
// A workbook image on the clipboard (else an HTML table) pasted at Range's top-left
// through the grid's Paste, with the cells' looks, merged ranges and exact numbers;
// false when the clipboard holds neither.
bool PasteWorkbookClipboard(TQdCustomGrid& Grid, const TRect& Range);
// Makes the grid's copy and paste use the two above. Loading this library does it
// already; a program may call it to say so.
void InstallWorkbookClipboard();

} // namespace orvi
