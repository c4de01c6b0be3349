/*
 * Cursors live here as TCursorImage records that pair a ready QCursor with the data needed to
 * describe it or copy it out again. Standard shapes are built on first request and kept in a table
 * under a mutex, so a given number keeps yielding the same handle. Picture cursors pass through
 * FromPicture onto the heap and belong to the caller until DestroyCursor. DestroyCursor and
 * GetCursorPicture take a null Picture to mean a standard shape. Both creation paths call
 * EnsureQtApplication before they construct a QCursor.
 */
#include "platform/graphics/Cursors.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace orvi {

struct TCursorImage {
  QCursor Cursor;
  // Stays crDefault in a picture cursor, and CursorShape reports it as such.
  TCursor Shape = crDefault;
  TPoint HotSpot;
  QImage Picture; // ARGB; null for standard shapes
};

namespace {
Qt::CursorShape QtShape(TCursor Shape) {
  switch (Shape) {
  case crDefault:
  case crArrow:
    return Qt::ArrowCursor;
  case crNone:
    return Qt::BlankCursor;
  case crCross:
    return Qt::CrossCursor;
  case crIBeam:
    return Qt::IBeamCursor;
  case crSizeNESW:
    return Qt::SizeBDiagCursor;
  case crSizeNS:
    return Qt::SizeVerCursor;
  case crSizeNWSE:
    return Qt::SizeFDiagCursor;
  case crSizeWE:
    return Qt::SizeHorCursor;
  case crUpArrow:
    return Qt::UpArrowCursor;
  case crHourGlass:
  case crSQLWait:
    return Qt::WaitCursor;
  case crDrag:
  case crMultiDrag:
    return Qt::DragCopyCursor;
  case crNoDrop:
  case crNo:
    return Qt::ForbiddenCursor;
  case crHSplit:
    return Qt::SplitHCursor;
  case crVSplit:
    return Qt::SplitVCursor;
  case crAppStart:
    return Qt::BusyCursor;
  case crHelp:
    return Qt::WhatsThisCursor;
  case crHandPoint:
    return Qt::PointingHandCursor;
  case crSizeAll:
    return Qt::SizeAllCursor;
  default:
    return Qt::ArrowCursor;
  }
}

// Accepted numbers run from 0 down to crHandPoint, so a positive number or one below crHandPoint
// is refused.
bool IsStandardShape(TCursor Shape) { return Shape <= 0 && Shape >= crHandPoint; }

std::mutex& CursorMutex() {
  static std::mutex M;
  return M;
}

// Owns the standard cursors for the whole run. Handles point straight at the entries, so an entry
// must not be erased or replaced once it has been given out.
std::map<TCursor, std::unique_ptr<TCursorImage>>& StandardCursors() {
  static std::map<TCursor, std::unique_ptr<TCursorImage>> Table;
  return Table;
}

// The new object is handed over to the caller, who releases it with DestroyCursor.
HCURSOR FromPicture(QImage Picture, TPoint HotSpot) {
  EnsureQtApplication();
  auto* C = new TCursorImage;
  C->Picture = std::move(Picture);
  C->HotSpot = HotSpot;
  // Built from C->Picture because the parameter was emptied by the move above.
  C->Cursor = QCursor(QPixmap::fromImage(C->Picture), HotSpot.X, HotSpot.Y);
  return C;
}

// A cross of two bars Thickness pixels thick and Span pixels long, centred in a
// 32 x 32 picture, filled with Fill and outlined one pixel wide with Outline.
QImage CrossPicture(int Thickness, int Span, QRgb Fill, QRgb Outline) {
  constexpr int Size = 32;
  // 32 / 2 - 1 = 15, the hot spot LoadCursorResource gives its crosses; the two must change
  // together.
  constexpr int Centre = Size / 2 - 1;
  auto Inside = [&](int X, int Y) {
    // For Thickness 3 and Span 19, Half is 9 and Bar is 1: the horizontal bar covers X 6 to 24 and
    // Y 14 to 16. An odd Span comes out exact, as 2 * 9 + 1 = 19.
    int Half = Span / 2, Bar = Thickness / 2;
    bool Horizontal = X >= Centre - Half && X <= Centre + Half && Y >= Centre - Bar &&
                      Y <= Centre - Bar + Thickness - 1;
    bool Vertical = Y >= Centre - Half && Y <= Centre + Half && X >= Centre - Bar &&
                    X <= Centre - Bar + Thickness - 1;
    return Horizontal || Vertical;
  };
  QImage Picture(Size, Size, QImage::Format_ARGB32);
  Picture.fill(Qt::transparent);
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) {
      if (Inside(X, Y)) {
        Picture.setPixel(X, Y, Fill);
        continue;
      }
      // A pixel outside the cross belongs to the outline if one of its eight neighbours is inside,
      // which closes the corners too. Inside is plain arithmetic, so coordinates of -1 or 32 at
      // the picture's border need no check.
      bool Edge = false;
      for (int DY = -1; DY <= 1 && !Edge; ++DY)
        for (int DX = -1; DX <= 1 && !Edge; ++DX) Edge = Inside(X + DX, Y + DY);
      if (Edge) Picture.setPixel(X, Y, Outline);
    }
  return Picture;
}
} // namespace

HCURSOR LoadStandardCursor(TCursor Shape) {
  if (!IsStandardShape(Shape)) return nullptr;
  EnsureQtApplication();
  // Held over both lookup and creation, so two threads asking for the same shape cannot both build
  // it.
  std::lock_guard Guard(CursorMutex());
  // Indexing inserts an empty slot for a new shape; a null Slot therefore means not built yet.
  auto& Slot = StandardCursors()[Shape];
  if (!Slot) {
    Slot = std::make_unique<TCursorImage>();
    Slot->Shape = Shape;
    Slot->Cursor = QCursor(QtShape(Shape));
  }
  return Slot.get();
}

HCURSOR CreateCursor(TBitmap& Picture, TColor TransparentColor, TPoint HotSpot) {
  QImage Image = BitmapImage(Picture).convertToFormat(QImage::Format_ARGB32);
  // rgb() has alpha 255, so only fully opaque pixels of exactly this colour are cleared, and
  // partly transparent ones keep their value.
  QRgb Key = QtColor(TransparentColor).rgb();
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) == Key) Image.setPixel(X, Y, qRgba(0, 0, 0, 0));
  return FromPicture(std::move(Image), HotSpot);
}

// Each successful call draws a new cursor, which the caller must free.
HCURSOR LoadCursorResource(const std::string& Name) {
  const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0);
  if (Name == "CUR_WHITECROSS") return FromPicture(CrossPicture(3, 19, White, Black), {15, 15});
  if (Name == "CUR_BLACKCROSS") return FromPicture(CrossPicture(2, 15, Black, White), {15, 15});
  return nullptr;
}

void DestroyCursor(HCURSOR Cursor) {
  // Standard cursors belong to the table, and deleting one here would leave a dangling entry
  // behind for the next LoadStandardCursor.
  if (Cursor && !Cursor->Picture.isNull()) delete Cursor;
}

TCursor CursorShape(HCURSOR Cursor) { return Cursor ? Cursor->Shape : crDefault; }
TPoint CursorHotSpot(HCURSOR Cursor) { return Cursor ? Cursor->HotSpot : TPoint(); }

bool GetCursorPicture(HCURSOR Cursor, TBitmap& Picture) {
  if (!Cursor || Cursor->Picture.isNull()) return false;
  // Sized first, because the loops below take their bounds from Target and read the cursor at the
  // same coordinates.
  Picture.SetSize(Cursor->Picture.width(), Cursor->Picture.height());
  QImage& Target = BitmapImage(Picture);
  for (int Y = 0; Y < Target.height(); ++Y)
    for (int X = 0; X < Target.width(); ++X) {
      QRgb P = Cursor->Picture.pixel(X, Y);
      // Only fully transparent pixels are replaced; those with partial alpha are passed on as they
      // are.
      Target.setPixel(X, Y, qAlpha(P) == 0 ? qRgb(255, 0, 255) : P);
    }
  return true;
}

const QCursor& QtCursor(const TCursorImage& Cursor) { return Cursor.Cursor; }

} // namespace orvi
