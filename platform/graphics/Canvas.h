// TCanvas: a drawing surface with a pen, a brush and a font, following the platform's
// pixel rules so that code written for it draws the same pixels here:
// - rectangles are half-open: FillRect(0, 0, 10, 10) fills pixels 0 .. 9;
// - a line from MoveTo(A) to LineTo(B) leaves B's pixel undrawn, and the next LineTo
//   continues from B, so a polyline draws every corner exactly once;
// - Rectangle and Ellipse draw their outline inside the half-open rectangle;
// - the dashed pen styles are fixed pixel patterns for one-pixel pens; wider pens draw
//   them solid.
//
// Coordinates are logical: device = logical + the viewport origin. Clipping works like
// the platform's device contexts: ExcludeClipRect and IntersectClipRect take logical
// coordinates, SelectClipRgn and GetClipRgn device coordinates, and during a window's
// paint pass every drawing is also limited to the region being painted. SaveDC and
// RestoreDC keep the clip, the origin, the text background mode, pen, brush and font.
//
// A canvas draws only while it has a device (a bitmap's image, a window's surface while
// it paints, a printer's page during a job); without one every drawing operation does
// nothing. Its resolution is the device's. Paper (a printer, a PDF) cannot be read back
// and has no raster operations: a pen or copy mode draws there what it would give over
// white, as a plain copy.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Region.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TBitmap;
class TParagraphLayout;

// How CopyRect (source: the other canvas) and PatBlt (source: the brush) combine the
// source with the pixels already there.
enum TCopyMode : uint8_t {
  cmSrcCopy,     // source
  cmSrcAnd,      // source AND destination
  cmSrcPaint,    // source OR destination
  cmSrcInvert,   // source XOR destination
  cmSrcErase,    // source AND NOT destination
  cmNotSrcCopy,  // NOT source
  cmNotSrcErase, // NOT source AND NOT destination
  cmMergePaint,  // NOT source OR destination
  cmDstInvert,   // NOT destination
  cmBlackness,
  cmWhiteness,
  cmPatCopy = cmSrcCopy,
  cmPatAnd = cmSrcAnd,
  cmPatOr = cmSrcPaint,
  cmPatInvert = cmSrcInvert
};

// Text background: the brush fills behind the text (opaque) or not (transparent).
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

// DrawText format flags.
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004; // single line only
inline constexpr uint32_t DT_BOTTOM = 0x0008;  // single line only
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_EXPANDTABS = 0x0040;
inline constexpr uint32_t DT_NOCLIP = 0x0100;
inline constexpr uint32_t DT_CALCRECT = 0x0400;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_EDITCONTROL = 0x2000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

// The colour GetPixel gives outside the device.
inline constexpr TColor CLR_INVALID = -1;

class TCanvas : public TPersistent {
  ORVI_CLASS(TCanvas)
public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* GetPen() const;
  void SetPen(TPen* Value);
  TBrush* GetBrush() const;
  void SetBrush(TBrush* Value);
  TFont* GetFont() const;
  void SetFont(TFont* Value);
  TCopyMode GetCopyMode() const;
  void SetCopyMode(TCopyMode Value);

  // True while the canvas has a device to draw on (a bitmap canvas gets one on demand).
  bool HandleAllocated() const;
  // The device's resolution; the canvas font measures its height in it.
  int32_t GetPixelsPerInch() const;
  void SetPixelsPerInch(int32_t Value);
  // The device's size in pixels; empty without a device.
  TRect DeviceRect() const;

  // Lines and shapes.
  TPoint GetPenPos() const;
  void SetPenPos(TPoint Value);
  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }

  // Fills with the brush, regardless of the pen mode.
  void FillRect(const TRect& R);
  // A one-pixel frame just inside R in the brush colour.
  void FrameRect(const TRect& R);
  void FillRgn(const TRegion& Rgn); // logical coordinates
  void InvertRect(const TRect& R);
  // The focus frame: every second pixel of the one-pixel frame just inside R inverted,
  // so that drawing it twice restores what was there.
  void DrawFocusRect(const TRect& R);
  void InvertRgn(const TRegion& Rgn); // logical coordinates
  // Combines R with the brush colour (cmPatCopy, cmPatAnd, cmPatOr, cmPatInvert,
  // cmDstInvert, cmBlackness, cmWhiteness).
  void PatBlt(const TRect& R, TCopyMode Mode);
  // Every pixel P of R (within the clip) becomes Color + (P - Color) * Alpha / 255.
  void AlphaBlendRect(const TRect& R, TColor Color, uint8_t Alpha);

  // Text in the canvas font and font colour; the background behind it is filled with
  // the brush unless the background mode is transparent or the brush is clear.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  // Text at (X, Y) clipped to R; an opaque background fills all of R.
  void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text);
  TSize TextExtent(const std::string& Text);
  int32_t TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int32_t TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
  // Formatted text in R with the DT_ flags; returns the height of the text drawn.
  // With DT_CALCRECT nothing is drawn and R becomes the rectangle the text needs.
  int32_t DrawText(const std::string& Text, TRect& R, uint32_t Format);
  // Wrapped paragraphs laid out beforehand, top-left corner at (X, Y), in the font
  // colour; an opaque background fills the layout's width and height.
  void DrawLayout(const TParagraphLayout& Layout, int32_t X, int32_t Y);
  int32_t GetBkMode() const;
  // TRANSPARENT or OPAQUE; a brush change sets it from the brush style.
  void SetBkMode(int32_t Mode);

  // Pixels are clipped when written; reading outside the device, or from any device
  // but an image, gives CLR_INVALID.
  TColor GetPixel(int32_t X, int32_t Y);
  void SetPixel(int32_t X, int32_t Y, TColor Color);

  // Pictures.
  void Draw(int32_t X, int32_t Y, TBitmap* Bitmap);
  void StretchDraw(const TRect& R, TBitmap* Bitmap);
  // Copies Source's SourceRect into Dest with the copy mode, scaling when sizes differ.
  void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect);

  // Clipping. The results follow the platform: 0 no clip region (or an error),
  // 1 an empty clip, 2 one rectangle, 3 a complex region.
  int32_t ExcludeClipRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  int32_t IntersectClipRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  // nullptr removes the clip region.
  int32_t SelectClipRgn(const TRegion* Rgn);
  // The clip region in device coordinates; false when there is none.
  bool GetClipRgn(TRegion& Rgn) const;
  // The bounds of what can be drawn now, in logical coordinates.
  TRect GetClipBox() const;
  bool RectVisible(const TRect& R) const;
  // Saves the drawing state and returns its level (1, 2, ...); 0 on failure.
  int32_t SaveDC();
  // Restores the state saved at Level, dropping later ones; a negative level counts
  // back from the newest. False when there is no such level.
  bool RestoreDC(int32_t Level);

  // The device point where logical (0, 0) is drawn.
  TPoint GetViewportOrg() const;
  void SetViewportOrg(TPoint Org);
  void OffsetViewportOrg(int32_t DX, int32_t DY);

  // One thread draws at a time: Lock before drawing from a thread that does not own
  // the canvas. Locks nest.
  void Lock();
  void Unlock();
  bool TryLock();
  int32_t GetLockCount() const;

  struct TImpl;
  TImpl& Impl() { return *FImpl; }

protected:
  // Called before drawing when the canvas has no device; a bitmap canvas attaches its
  // image here.
  virtual void CreateHandle() {}

private:
  void RequireDevice();
  std::unique_ptr<TImpl> FImpl;
};

} // namespace orvi
