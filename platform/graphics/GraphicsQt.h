// The join between the drawing classes and Qt, for the platform's own sources only:
// it names Qt types without including Qt, and is not installed.
#pragma once

#include "platform/graphics/Region.h"

#include <functional>
#include <memory>
#include <vector>

class QColor;
class QCoreApplication;
class QCursor;
class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QRegion;
class QString;
class QTextLayout;
class QTextOption;

namespace orvi {

class TBitmap;
class TCanvas;
class TFont;
class TParagraphLayout;
struct TCursorImage;

// Makes sure a Qt application object exists (an offscreen one when there is no display),
// with the font substitutions for the Chinese face names.
void EnsureQtApplication();
// What EnsureQtApplication makes: a plain graphical application unless a higher layer
// that needs more (windows with widgets) put its maker here before.
using TQtApplicationMaker = QCoreApplication* (*)(int& Argc, char** Argv);
void SetQtApplicationMaker(TQtApplicationMaker Maker);

const QRegion& QtRegion(const TRegion& Region);
TRegion FromQtRegion(const QRegion& Region);

QColor QtColor(TColor Color);
TColor FromQtColor(const QColor& Color);
// The Qt font for Font at the resolution its height is measured in.
QFont QtFont(const TFont& Font);

// The image behind a bitmap; its canvas stops painting first.
QImage& BitmapImage(TBitmap& Bitmap);
// Replaces the bitmap's picture by a copy of Image and reports the change.
void SetBitmapImage(TBitmap& Bitmap, const QImage& Image);

// Gives a canvas a device to draw on (nullptr: none) with a fresh drawing state: no
// clip, origin (0, 0), nothing saved. The caller keeps the device alive while attached.
// The canvas opens a painter on the device when it first draws and ends it when
// detached or flushed. Any device but an image gives the canvas its logical resolution
// (an image keeps the screen's). Only an image's pixels can be read back; a device
// without raster operations is drawn on as white paper (Canvas.cpp).
void AttachCanvasToDevice(TCanvas& Canvas, QPaintDevice* Device);
void AttachCanvasToImage(TCanvas& Canvas, QImage* Image);
// Draws through a painter that the device's owner keeps open (a print job's, a widget's
// paint event's) and ends itself; the canvas leaves it open. An inactive painter or
// nullptr detaches the canvas. The canvas sets the painter's clip and origin from its
// own state whenever they change.
void AttachCanvasToPainter(TCanvas& Canvas, QPainter* Painter);
// The image the canvas draws on; nullptr on any other device.
QImage* CanvasImage(TCanvas& Canvas);
// Ends the canvas's painter so that its image may be read or written directly; the
// canvas keeps its image and drawing state and paints again on the next drawing.
void FlushCanvas(TCanvas& Canvas);
// Limits all drawing to Region (device coordinates) during a paint pass; nullptr ends it.
void SetCanvasPaintRegion(TCanvas& Canvas, const QRegion* Region);
// Called after every drawing operation that changed pixels.
void SetCanvasDrawnHandler(TCanvas& Canvas, std::function<void()> Handler);
// Lets drawing code outside the canvas paint with its painter: Paint gets it with the
// canvas's clip and origin in force, and whatever Paint changes on it is undone after.
// Nothing runs while the canvas has no device.
void PaintOnCanvas(TCanvas& Canvas, const std::function<void(QPainter&)>& Paint);
// Image smoothly scaled into Rect (logical), blended by its alpha; a null image or an
// empty rectangle draws nothing.
void DrawImageScaled(TCanvas& Canvas, const TRect& Rect, const QImage& Image);

const QCursor& QtCursor(const TCursorImage& Cursor);

// One paragraph wrapped within Width by Qt's rule (between words; a word wider than the
// line between its characters), as layouts that each hold consecutive whole lines: the
// first LineCount lines of Layout, whose text is the paragraph's from Offset on. A
// paragraph longer than Window is laid out a window at a time, because Qt measures an
// unbroken run to its end for every line it breaks from it (quadratic in the run's
// length); the lines are the ones the whole paragraph gets. Window 0: one layout.
struct TWrappedPiece {
  std::unique_ptr<QTextLayout> Layout;
  int32_t Offset = 0;
  int32_t LineCount = 0;
};
std::vector<TWrappedPiece> WrapParagraph(const QFont& Font, const QString& Text, int32_t Width,
                                         const QTextOption& Option, int32_t Window);

// Draws a laid-out paragraph with its top-left corner at (X, Y) in the painter's pen.
void DrawParagraphLayout(QPainter& Painter, const TParagraphLayout& Layout, int32_t X, int32_t Y);

} // namespace orvi
