/*
 * Drives the canvas's drawing calls and checks the result pixel by pixel, including dash patterns,
 * clipping, text and saved state. Most tests build a fresh white Sheet, set the pen or brush, draw
 * through its canvas and read back through GetPixel, mostly as rows of '#' and '.' or as counts of
 * pixels that are not white. Several draw with the inverting pen mode pmNot, which turns a pixel
 * drawn twice white again and so exposes double drawing. A few use a canvas without a device, or a
 * font alone, to check measuring, resolution, locking and font matching.
 */
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {
// A white bitmap to draw on.
struct Sheet {
  // Declared before C because members are initialised in this order and C is taken from Bitmap. C
  // is not owned and is valid only while the sheet lives.
  TBitmap Bitmap;
  TCanvas* C;
  explicit Sheet(int W = 80, int H = 40) : Bitmap(W, H), C(Bitmap.GetCanvas()) {}
  // Coordinates are logical, so they shift with the viewport origin. A point outside the device
  // reads CLR_INVALID and so counts as not black.
  bool Black(int X, int Y) { return C->GetPixel(X, Y) == clBlack; }
  // The row as '#' (black) and '.' (anything else), from X0 to X1 exclusive.
  std::string Row(int Y, int X0, int X1) {
    std::string S;
    for (int X = X0; X < X1; ++X) S += Black(X, Y) ? '#' : '.';
    return S;
  }
  // Right and bottom are exclusive. Keep R inside the sheet: CLR_INVALID from outside differs from
  // white and would be counted as ink.
  int CountNonWhite(const TRect& R) {
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) N += C->GetPixel(X, Y) != clWhite;
    return N;
  }
};
} // namespace

TEST(Canvas, PenStylesDrawTheirPixelPatterns) {
  struct Case {
    TPenStyle Style;
    const char* Pattern; // the first 30 pixels of a line from x = 0
  };
  // The dash, dash-dot and dash-dot-dot patterns repeat after 24 pixels and the dot pattern after
  // 6, so 30 pixels show a whole period and its restart.
  const Case Cases[] = {
      {psSolid, "##############################"},
      {psDash, "##################......######"},
      {psDot, "###...###...###...###...###..."},
      {psDashDot, "#########......###......######"},
      {psDashDotDot, "#########...###...###...######"},
      {psClear, ".............................."},
  };
  for (const Case& K : Cases) {
    Sheet S;
    S.C->GetPen()->SetStyle(K.Style);
    S.C->MoveTo(0, 5);
    S.C->LineTo(60, 5);
    EXPECT_EQ(S.Row(5, 0, 30), K.Pattern) << PenStyleInfo().Name(K.Style);
    EXPECT_EQ(S.Row(4, 0, 30), std::string(30, '.'));
  }
}

TEST(Canvas, WidePensDrawDashedStylesSolid) {
  Sheet S;
  S.C->GetPen()->SetStyle(psDash);
  S.C->GetPen()->SetWidth(3);
  S.C->MoveTo(5, 10);
  S.C->LineTo(60, 10);
  // Three rows thick, centred on the line, no gap where a dash would end.
  EXPECT_EQ(S.Row(9, 10, 50), std::string(40, '#'));
  EXPECT_EQ(S.Row(10, 10, 50), std::string(40, '#'));
  EXPECT_EQ(S.Row(11, 10, 50), std::string(40, '#'));
  EXPECT_EQ(S.Row(13, 10, 50), std::string(40, '.'));
}

TEST(Canvas, LineToLeavesTheEndPointUndrawn) {
  Sheet S;
  S.C->MoveTo(2, 3);
  S.C->LineTo(10, 3); // right
  S.C->MoveTo(20, 3);
  S.C->LineTo(12, 3); // left: the start is drawn, the end is not
  S.C->MoveTo(30, 1);
  S.C->LineTo(30, 6); // down
  // The leftward line covers columns 13 to 20: its start at 20 is drawn and its end at 12 is not.
  EXPECT_EQ(S.Row(3, 0, 22), "..########...########.");
  EXPECT_TRUE(S.Black(30, 1));
  EXPECT_TRUE(S.Black(30, 5));
  EXPECT_FALSE(S.Black(30, 6));
  // The pen still moves to the undrawn end point, so a following LineTo starts there and draws
  // that pixel.
  EXPECT_EQ(S.C->GetPenPos(), Point(30, 6));

  // A shallow diagonal steps at the rounded midpoints and also stops short of its end.
  S.C->MoveTo(40, 10);
  S.C->LineTo(50, 12);
  // The line falls 0.2 rows per column: column 42 is at 10.4 and stays on row 10, 43 at 10.6 goes
  // to row 11, and 48 at 11.6 goes to row 12. Column 50 is the undrawn end.
  EXPECT_EQ(S.Row(10, 40, 51), "###........");
  EXPECT_EQ(S.Row(11, 40, 51), "...#####...");
  EXPECT_EQ(S.Row(12, 40, 51), "........##.");
}

TEST(Canvas, DashesRunOnFromTheStartInEveryDirection) {
  // Inverted pixels: one drawn twice would show white again.
  struct Line {
    const char* Name;
    std::vector<TPoint> Points;
    bool Vertical; // Expected is a column at X (rows from Y) or a row at Y (from X)
    int X, Y;
    // Its length also sets how many pixels are read back.
    const char* Expected;
  };
  // A dot is three steps on and three off, counted from the first point. Round the corner, steps 0
  // to 3 lie on the row, so the column begins at step 4: two gap pixels, then steps 6 and 7 drawn.
  // On the slope each column is one step and half rows round down the sheet: columns 0 and 1 are
  // on row 0, column 2 on row 1, columns 6 to 8 on row 2, and row 3 gets only steps 9 to 11, a
  // gap.
  const Line Cases[] = {
      {"down", {Point(5, 0), Point(5, 20)}, true, 5, 0, "###...###...###...##."},
      {"up: the pattern starts at the first point", {Point(5, 20), Point(5, 0)}, true, 5, 0,
       ".##...###...###...###"},
      {"left", {Point(20, 5), Point(0, 5)}, false, 0, 5, ".##...###...###...###"},
      {"round a corner the phase goes on", {Point(0, 5), Point(4, 5), Point(4, 9)}, true, 4, 5,
       "..##."},
      {"before the corner", {Point(0, 5), Point(4, 5), Point(4, 9)}, false, 0, 5, "###.."},
      {"sloped, first row", {Point(0, 0), Point(12, 3)}, false, 0, 0, "##..........."},
      {"sloped, second row", {Point(0, 0), Point(12, 3)}, false, 0, 1, "..#.........."},
      {"sloped, third row", {Point(0, 0), Point(12, 3)}, false, 0, 2, "......###...."},
      {"sloped, last row in a gap", {Point(0, 0), Point(12, 3)}, false, 0, 3, "............."},
  };
  for (const Line& L : Cases) {
    SCOPED_TRACE(L.Name);
    Sheet S;
    S.C->GetPen()->SetMode(pmNot);
    S.C->GetPen()->SetStyle(psDot);
    S.C->Polyline(L.Points);
    std::string Got;
    for (int I = 0; L.Expected[I]; ++I)
      Got += (L.Vertical ? S.Black(L.X, L.Y + I) : S.Black(L.X + I, L.Y)) ? '#' : '.';
    EXPECT_EQ(Got, L.Expected);
  }
}

TEST(Canvas, ConnectedLinesDrawEveryCornerOnce) {
  // Inverting pixels shows double drawing: a pixel drawn twice turns white again.
  Sheet S;
  S.C->GetPen()->SetMode(pmNot);
  S.C->MoveTo(5, 5);
  S.C->LineTo(15, 5);
  S.C->LineTo(15, 15);
  S.C->LineTo(5, 15);
  // Closes the square on the pixel the first line began with; only because the end stays undrawn
  // is that corner still black.
  S.C->LineTo(5, 5);
  for (TPoint Corner : {Point(5, 5), Point(15, 5), Point(15, 15), Point(5, 15)})
    EXPECT_TRUE(S.Black(Corner.X, Corner.Y)) << Corner.X << "," << Corner.Y;
  EXPECT_TRUE(S.Black(10, 5));
  EXPECT_FALSE(S.Black(10, 10));

  Sheet P;
  P.C->GetPen()->SetMode(pmNot);
  // The same rule must hold inside a single call: the shared corner is inverted once, and the last
  // pixel is row 14, just before the end point.
  P.C->Polyline({Point(5, 5), Point(15, 5), Point(15, 15)});
  EXPECT_TRUE(P.Black(15, 5));
  EXPECT_TRUE(P.Black(15, 14));
}

TEST(Canvas, RectanglesFillsAndFramesStayInsideTheHalfOpenRectangle) {
  Sheet S;
  S.C->GetBrush()->SetColor(clRed);
  // The border lies inside the bounds, on columns 2 and 7 and rows 2 and 5, which leaves columns 3
  // to 6 of rows 3 and 4 to the brush.
  S.C->Rectangle(2, 2, 8, 6);
  EXPECT_EQ(S.Row(2, 0, 10), "..######..");
  EXPECT_EQ(S.Row(5, 0, 10), "..######..");
  EXPECT_EQ(S.Row(6, 0, 10), "..........");
  EXPECT_EQ(S.C->GetPixel(3, 3), clRed);
  EXPECT_EQ(S.C->GetPixel(6, 4), clRed);

  S.C->GetBrush()->SetColor(clBlue);
  S.C->FillRect(Rect(20, 2, 25, 4));
  EXPECT_EQ(S.C->GetPixel(24, 3), clBlue);
  EXPECT_EQ(S.C->GetPixel(25, 3), clWhite);
  EXPECT_EQ(S.C->GetPixel(20, 4), clWhite);

  S.C->GetBrush()->SetColor(clBlack);
  S.C->FrameRect(Rect(30, 2, 36, 8));
  EXPECT_EQ(S.Row(2, 29, 37), ".######.");
  EXPECT_EQ(S.Row(4, 29, 37), ".#....#.");
  EXPECT_EQ(S.Row(8, 29, 37), "........");

  // A clear brush fills nothing; without a pen the fill loses its right and bottom edge.
  S.C->GetBrush()->SetStyle(bsClear);
  S.C->FillRect(Rect(40, 2, 45, 4));
  EXPECT_EQ(S.CountNonWhite(Rect(40, 2, 45, 4)), 0);
  // The style was just set to bsClear, so the fill expected below relies on SetColor making the
  // brush solid again.
  S.C->GetBrush()->SetColor(clBlack);
  S.C->GetPen()->SetStyle(psClear);
  S.C->Rectangle(50, 2, 55, 6);
  // The fill covers columns 50 to 53 and rows 2 to 4, one less each way than the bounds 50 to 55
  // and 2 to 6 would give.
  EXPECT_EQ(S.Row(2, 49, 56), ".####..");
  EXPECT_EQ(S.Row(5, 49, 56), ".......");
}

TEST(Canvas, ClippingExcludesIntersectsAndRestores) {
  Sheet S;
  S.C->GetBrush()->SetColor(clBlack);
  int Level = S.C->SaveDC();
  // Cutting a full-height band out of the sheet leaves two separate rectangles, hence a complex
  // region.
  EXPECT_EQ(S.C->ExcludeClipRect(10, 0, 20, 40), COMPLEXREGION);
  S.C->FillRect(Rect(0, 0, 30, 10));
  EXPECT_EQ(S.Row(5, 8, 22), "##..........##");
  EXPECT_TRUE(S.C->RestoreDC(Level));
  S.C->FillRect(Rect(0, 10, 30, 20));
  EXPECT_EQ(S.Row(15, 8, 22), std::string(14, '#'));

  S.C->IntersectClipRect(40, 0, 50, 40);
  S.C->ExcludeClipRect(44, 0, 46, 40);
  S.C->FillRect(Rect(35, 20, 55, 30));
  EXPECT_EQ(S.Row(25, 38, 52), "..####..####..");
  // The box only bounds the clip, so the hole at columns 44 and 45 does not show in it.
  EXPECT_EQ(S.C->GetClipBox(), Rect(40, 0, 50, 40));

  S.C->SelectClipRgn(nullptr);
  TRegion Two = CreateRectRgn(60, 0, 62, 40).United(CreateRectRgn(70, 0, 72, 40));
  S.C->SelectClipRgn(&Two);
  S.C->FillRect(Rect(55, 30, 80, 35));
  EXPECT_EQ(S.Row(32, 58, 74), "..##........##..");
  TRegion Back;
  EXPECT_TRUE(S.C->GetClipRgn(Back));
  EXPECT_EQ(Back, Two);
  // The one saved state was already restored above, so there is no level 5 to go back to.
  EXPECT_FALSE(S.C->RestoreDC(5));
}

TEST(Canvas, TheOriginMovesDrawingAndLogicalClipping) {
  Sheet S;
  S.C->GetBrush()->SetColor(clBlack);
  S.C->SetViewportOrg(Point(10, 5));
  S.C->ExcludeClipRect(2, 0, 4, 10);        // logical: device x 12 .. 13
  S.C->FillRect(Rect(0, 0, 6, 2));          // device 10 .. 15, rows 5 .. 6
  EXPECT_EQ(S.Row(0, -2, 8), "..##..##.."); // pixels are logical too
  EXPECT_EQ(S.Row(-1, -2, 8), "..........");
  // The device's left edge, x = 0, is -10 when measured from an origin at 10.
  EXPECT_EQ(S.C->GetClipBox().Left, -10);
  S.C->SetViewportOrg(Point(0, 0));
  EXPECT_EQ(S.Row(5, 8, 18), "..##..##..");
}

TEST(Canvas, SavedStateKeepsPenBrushAndFont) {
  Sheet S;
  S.C->GetPen()->SetColor(clRed);
  S.C->GetFont()->SetSize(20);
  S.C->SaveDC();
  S.C->GetPen()->SetColor(clBlue);
  S.C->GetFont()->SetSize(8);
  S.C->GetBrush()->SetStyle(bsClear);
  // The background mode follows the brush: a clear style alone makes it transparent, and restoring
  // the solid brush makes it opaque again.
  EXPECT_EQ(S.C->GetBkMode(), TRANSPARENT);
  // A negative level counts back from the newest save, so -1 undoes the last SaveDC.
  S.C->RestoreDC(-1);
  EXPECT_EQ(S.C->GetPen()->GetColor(), clRed);
  EXPECT_EQ(S.C->GetFont()->GetSize(), 20);
  EXPECT_EQ(S.C->GetBrush()->GetStyle(), bsSolid);
  EXPECT_EQ(S.C->GetBkMode(), OPAQUE);
}

TEST(Canvas, ChineseTextIsDrawnInsideItsExtent) {
  Sheet S(200, 60);
  S.C->GetFont()->SetName("宋体");
  S.C->GetFont()->SetSize(12);
  const std::string Text = "合计金额";
  TSize Ext = S.C->TextExtent(Text);
  // At 96 pixels per inch 12 points are 16 pixels, so four square characters take about 64, well
  // between the limits of 48 and 96.
  EXPECT_GT(Ext.cx, 4 * 12); // four wide characters
  EXPECT_LT(Ext.cx, 4 * 24);
  EXPECT_GE(Ext.cy, 16);
  // With a clear brush the text cell is not filled, so the counts below see ink only.
  S.C->GetBrush()->SetStyle(bsClear);
  S.C->TextOut(20, 10, Text);
  TRect Inside = Bounds(20, 10, Ext.cx, Ext.cy);
  EXPECT_GT(S.CountNonWhite(Inside), 40);
  EXPECT_EQ(S.CountNonWhite(Rect(0, 0, 200, 10)), 0);
  // Starts one column past the extent, which tolerates a single pixel of overhang.
  EXPECT_EQ(S.CountNonWhite(Rect(20 + Ext.cx + 1, 0, 200, 60)), 0);
  EXPECT_EQ(S.C->GetPenPos(), Point(20 + Ext.cx, 10));
}

TEST(Canvas, OpaqueTextFillsItsBackground) {
  Sheet S(120, 40);
  S.C->GetBrush()->SetColor(clYellow);
  S.C->TextOut(5, 5, "ab");
  TSize Ext = S.C->TextExtent("ab");
  // The corners of the text cell are background, not ink.
  EXPECT_EQ(S.C->GetPixel(5, 5), clYellow);
  EXPECT_EQ(S.C->GetPixel(5 + Ext.cx - 1, 5 + Ext.cy - 1), clYellow);
  EXPECT_EQ(S.C->GetPixel(5 + Ext.cx, 5), clWhite);
}

TEST(Canvas, TextRectClipsToItsRectangle) {
  Sheet S(120, 40);
  S.C->GetBrush()->SetStyle(bsClear);
  S.C->TextRect(Rect(10, 5, 20, 30), 10, 5, "WWWWWWWW");
  EXPECT_GT(S.CountNonWhite(Rect(10, 5, 20, 30)), 5);
  EXPECT_EQ(S.CountNonWhite(Rect(20, 0, 120, 40)), 0);
}

TEST(Canvas, DrawTextAlignsAndMeasures) {
  Sheet S(200, 100);
  S.C->GetBrush()->SetStyle(bsClear);
  TRect Box(0, 0, 200, 40);
  S.C->DrawText("中文", Box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // Ink only in the middle of the box.
  EXPECT_EQ(S.CountNonWhite(Rect(0, 0, 80, 40)), 0);
  EXPECT_EQ(S.CountNonWhite(Rect(120, 0, 200, 40)), 0);
  EXPECT_GT(S.CountNonWhite(Rect(80, 5, 120, 35)), 20);
  EXPECT_EQ(S.CountNonWhite(Rect(0, 40, 200, 100)), 0);

  TRect OneLine(0, 0, 60, 0);
  int LineHeight = S.C->DrawText("一二", OneLine, DT_CALCRECT | DT_SINGLELINE);
  // The width of 60 goes in as the wrapping limit and the call writes the measured bottom back.
  // With characters about 12 pixels wide, five fit on a line and the twenty need four lines; the
  // test asks for at least three.
  TRect Wrapped(0, 0, 60, 0);
  int Height = S.C->DrawText("一二三四五六七八九十一二三四五六七八九十", Wrapped,
                             DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(LineHeight, 0);
  EXPECT_GE(Height, 3 * LineHeight);
  EXPECT_LE(Wrapped.Width(), 60);
  EXPECT_EQ(Wrapped.Bottom, Height);
  EXPECT_EQ(S.CountNonWhite(Rect(0, 40, 200, 100)), 0); // measuring draws nothing
}

TEST(Canvas, PatternOperationsCombineWithTheDestination) {
  Sheet S;
  S.C->GetBrush()->SetColor(RGB(200, 100, 50));
  S.C->FillRect(Rect(0, 0, 10, 10));
  S.C->GetBrush()->SetColor(RGB(0xF0, 0x0F, 0xFF));
  S.C->PatBlt(Rect(0, 0, 5, 10), cmPatAnd);
  // Per channel this gives 192, 4 and 50. The brush's blue is 0xFF, which leaves the destination's
  // blue unchanged.
  EXPECT_EQ(S.C->GetPixel(2, 2), RGB(200 & 0xF0, 100 & 0x0F, 50));
  EXPECT_EQ(S.C->GetPixel(7, 2), RGB(200, 100, 50));
  S.C->InvertRgn(CreateRectRgn(20, 0, 30, 10).United(CreateRectRgn(25, 5, 35, 15)));
  EXPECT_EQ(S.C->GetPixel(26, 6), clBlack); // inverted once where the two overlap
  EXPECT_EQ(S.C->GetPixel(33, 12), clBlack);
  S.C->InvertRect(Rect(20, 0, 22, 2));
  EXPECT_EQ(S.C->GetPixel(21, 1), clWhite);
}

TEST(Canvas, CopyRectAndTransparentDraw) {
  Sheet S;
  S.C->GetBrush()->SetColor(clRed);
  S.C->FillRect(Rect(0, 0, 4, 4));
  S.C->CopyRect(Rect(10, 10, 14, 14), S.C, Rect(0, 0, 4, 4)); // within one canvas
  EXPECT_EQ(S.C->GetPixel(13, 13), clRed);
  EXPECT_EQ(S.C->GetPixel(14, 14), clWhite);

  TBitmap Stamp(3, 3);
  Stamp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  Stamp.GetCanvas()->FillRect(Rect(0, 0, 3, 3));
  Stamp.GetCanvas()->SetPixel(1, 1, clBlue);
  Stamp.SetTransparent(true);
  Stamp.SetTransparentColor(clFuchsia);
  S.C->Draw(30, 30, &Stamp);
  EXPECT_EQ(S.C->GetPixel(31, 31), clBlue);
  // The stamp's corner has the transparent colour, so the white sheet shows through there.
  EXPECT_EQ(S.C->GetPixel(30, 30), clWhite);
}

TEST(Canvas, PixelsAreClippedAndInvalidOutsideTheDevice) {
  Sheet S(10, 10);
  S.C->ExcludeClipRect(0, 0, 5, 10);
  S.C->SetPixel(2, 2, clRed);
  S.C->SetPixel(7, 2, clRed);
  // Clipping stops the write but not the read: the excluded pixel reports its old white, not
  // CLR_INVALID.
  EXPECT_EQ(S.C->GetPixel(2, 2), clWhite);
  EXPECT_EQ(S.C->GetPixel(7, 2), clRed);
  EXPECT_EQ(S.C->GetPixel(10, 0), CLR_INVALID);
  EXPECT_EQ(S.C->GetPixel(-1, 0), CLR_INVALID);
}

TEST(Canvas, WithoutADeviceNothingIsDrawnButTextIsMeasured) {
  TCanvas C;
  C.FillRect(Rect(0, 0, 10, 10));
  C.LineTo(5, 5);
  EXPECT_FALSE(C.HandleAllocated());
  // The pen position is kept by the canvas itself and moves even when no line can be drawn.
  EXPECT_EQ(C.GetPenPos(), Point(5, 5));
  EXPECT_GT(C.TextWidth("abc"), 0);
  EXPECT_EQ(C.GetPixel(0, 0), CLR_INVALID);
}

TEST(Canvas, ResolutionKeepsTheFontsPointSize) {
  TCanvas C;
  C.GetFont()->SetSize(10);
  C.SetPixelsPerInch(600);
  EXPECT_EQ(C.GetPixelsPerInch(), 600);
  EXPECT_EQ(C.GetFont()->GetSize(), 10);
  EXPECT_EQ(C.GetFont()->GetHeight(), -83); // 10 pt at 600 pixels per inch
  TFont Screen;
  Screen.SetSize(12);
  // The font arrives with another resolution and is converted by point size: 12 * 600 / 72 = 100
  // pixels.
  C.SetFont(&Screen);
  EXPECT_EQ(C.GetFont()->GetHeight(), -100);
}

TEST(Canvas, RestoringKeepsAFontOfAnotherResolutionAsItWas) {
  Sheet S;
  // F is used again after RestoreDC, so restoring has to write into this same font object, not
  // replace it.
  TFont* F = S.C->GetFont();
  F->SetPixelsPerInch(600); // a preview: the page's resolution on a bitmap of the screen's
  F->SetHeight(-80);        // 9.6 points, no whole number
  int Level = S.C->SaveDC();
  F->SetHeight(-20);
  EXPECT_TRUE(S.C->RestoreDC(Level));
  // Saving the size in whole points would round 9.6 to 10 and bring back -83, so the height and
  // its resolution must both be kept.
  EXPECT_EQ(F->GetHeight(), -80);
  EXPECT_EQ(F->GetPixelsPerInch(), 600);
}

TEST(Canvas, LocksNest) {
  TCanvas C;
  C.Lock();
  // Trying a lock already held by the same thread succeeds and adds a level, which needs its own
  // Unlock.
  EXPECT_TRUE(C.TryLock());
  EXPECT_EQ(C.GetLockCount(), 2);
  C.Unlock();
  C.Unlock();
  EXPECT_EQ(C.GetLockCount(), 0);
}

TEST(Canvas, TheChineseFaceNamesFindAChineseFont) {
  TFont F;
  F.SetName("宋体");
  // QFontInfo reports the font actually matched, not the one requested, so this passes only where
  // a WenQuanYi font is installed.
  QFontInfo Info(QtFont(F));
  EXPECT_TRUE(Info.family().startsWith("WenQuanYi")) << Info.family().toStdString();
  EXPECT_EQ(Info.pixelSize(), 12);
}
