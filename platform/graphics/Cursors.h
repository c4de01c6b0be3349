// Mouse cursor pictures: the window system's standard shapes and pictures drawn here.
// A cursor handle is a typed pointer to a picture that lives until DestroyCursor (the
// standard ones for the whole run).
#pragma once

#include "platform/rtl/Types.h"

#include <string>

namespace orvi {

class TBitmap;
struct TCursorImage;
using HCURSOR = const TCursorImage*;

// The standard shape (crArrow, crSizeWE ...; crDefault is the arrow). nullptr for a
// number that is no standard shape.
HCURSOR LoadStandardCursor(TCursor Shape);
// A cursor from a picture: pixels of TransparentColor show what lies beneath.
HCURSOR CreateCursor(TBitmap& Picture, TColor TransparentColor, TPoint HotSpot);
// The cursor pictures bundled with the library, by resource name: "CUR_WHITECROSS" (a
// white cross outlined in black, the cell cursor) and "CUR_BLACKCROSS" (a black cross
// outlined in white, the fill-handle cursor). nullptr for an unknown name.
HCURSOR LoadCursorResource(const std::string& Name);
// Frees a cursor made by CreateCursor or LoadCursorResource; standard ones stay.
void DestroyCursor(HCURSOR Cursor);

// The standard shape a cursor shows, or crDefault for a picture cursor.
TCursor CursorShape(HCURSOR Cursor);
TPoint CursorHotSpot(HCURSOR Cursor);
// Draws a picture cursor into Picture (transparent pixels become clFuchsia); false for
// standard shapes.
bool GetCursorPicture(HCURSOR Cursor, TBitmap& Picture);

} // namespace orvi
