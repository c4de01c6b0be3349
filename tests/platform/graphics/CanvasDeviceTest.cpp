// The canvas on devices other than images: a picture recorder stands for paper (it has
// no raster operations and is replayed onto white to be looked at), a PDF writer for a
// printer, and a painter kept open by its owner for a print job.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsQt.h"
#include "platform/rtl/Rounding.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

using namespace orvi;

namespace {
constexpr int W = 40, H = 30;
const TColor Ink = RGB(0x20, 0x80, 0xC0);

QImage WhiteImage() {
  QImage I(W, H, QImage::Format_RGB32);
  I.fill(Qt::white);
  return I;
}

// Draws with Draw on a white image and, through a picture, on paper; returns both
// results as images.
struct TBothWays {
  QImage OnImage = WhiteImage();
  QImage OnPaper = WhiteImage();

  explicit TBothWays(const std::function<void(TCanvas&)>& Draw) {
    {
      TCanvas C;
      AttachCanvasToImage(C, &OnImage);
      Draw(C);
      AttachCanvasToImage(C, nullptr);
    }
    QPicture Paper;
    Paper.setBoundingRect(QRect(0, 0, W, H));
    {
      TCanvas C;
      AttachCanvasToDevice(C, &Paper);
      EXPECT_TRUE(C.HandleAllocated());
      Draw(C);
      EXPECT_EQ(CanvasImage(C), nullptr);
      EXPECT_EQ(C.GetPixel(2, 2), CLR_INVALID); // paper cannot be read
      AttachCanvasToDevice(C, nullptr);
    }
    QPainter P(&OnPaper);
    P.drawPicture(0, 0, Paper);
  }

  TColor Image(int X, int Y) const { return FromQtColor(OnImage.pixelColor(X, Y)); }
  TColor Paper(int X, int Y) const { return FromQtColor(OnPaper.pixelColor(X, Y)); }
};
} // namespace

// Paper is white until drawn on, so every raster mode must leave on it what it leaves
// on a white image: XOR with white inverts the pen, OR gives white, AND keeps the pen.
TEST(CanvasDevice, PenModesOnPaperGiveWhatTheyGiveOverWhite) {
  for (int M = pmBlack; M <= pmNotXor; ++M) {
    auto Mode = static_cast<TPenMode>(M);
    TBothWays Both([Mode](TCanvas& C) {
      C.GetPen()->SetColor(Ink);
      C.GetPen()->SetMode(Mode);
      C.GetBrush()->SetColor(Ink);
      C.MoveTo(2, 2);
      C.LineTo(30, 2); // thin, drawn in runs
      C.MoveTo(2, 8);
      C.LineTo(30, 14); // sloped
      C.Rectangle(4, 18, 20, 28);
      C.GetPen()->SetWidth(3);
      C.MoveTo(25, 20);
      C.LineTo(36, 20);
    });
    const std::string Name = PenModeInfo().Name(Mode);
    for (auto [X, Y] : {std::pair{5, 2}, {16, 11}, {4, 18}, {10, 23}, {30, 20}, {38, 5}})
      EXPECT_EQ(Both.Paper(X, Y), Both.Image(X, Y)) << Name << " at " << X << "," << Y;
  }
  TBothWays Xor([](TCanvas& C) {
    C.GetPen()->SetMode(pmXor);
    C.GetPen()->SetColor(Ink);
    C.MoveTo(0, 2);
    C.LineTo(20, 2);
  });
  EXPECT_EQ(Xor.Paper(5, 2), RGB(0xDF, 0x7F, 0x3F));
}

TEST(CanvasDevice, CopyModesOnPaperGiveWhatTheyGiveOverWhite) {
  TBitmap Source(10, 10);
  Source.GetCanvas()->GetBrush()->SetColor(Ink);
  Source.GetCanvas()->FillRect(TRect(0, 0, 10, 5));
  Source.GetCanvas()->GetBrush()->SetColor(clRed);
  Source.GetCanvas()->FillRect(TRect(0, 5, 10, 10));
  for (int M = cmSrcCopy; M <= cmWhiteness; ++M) {
    auto Mode = static_cast<TCopyMode>(M);
    TBothWays Both([&](TCanvas& C) {
      C.SetCopyMode(Mode);
      C.CopyRect(TRect(2, 2, 12, 12), Source.GetCanvas(), TRect(0, 0, 10, 10));
      C.GetBrush()->SetColor(Ink);
      C.PatBlt(TRect(20, 2, 30, 12), Mode);
      C.InvertRect(TRect(2, 20, 10, 28));
    });
    for (auto [X, Y] : {std::pair{4, 4}, {4, 9}, {25, 7}, {5, 24}, {35, 25}})
      EXPECT_EQ(Both.Paper(X, Y), Both.Image(X, Y)) << "copy mode " << M << " at " << X << "," << Y;
  }
}

// A PDF writer stands for a printer: the canvas measures in its resolution, knows its
// size and draws without being able to read anything back.
TEST(CanvasDevice, APrinterLikeDeviceGivesItsResolutionAndSize) {
  std::string File = (std::filesystem::temp_directory_path() /
                      ("orvi-canvas-" + std::to_string(::getpid()) + ".pdf"))
                         .string();
  TCanvas Screen;
  Screen.GetFont()->SetName("宋体");
  Screen.GetFont()->SetSize(10);
  TSize OnScreen = Screen.TextExtent("打印 Print");
  {
    QPdfWriter Writer(QString::fromStdString(File));
    Writer.setResolution(600);
    TCanvas C;
    C.GetFont()->SetName("宋体");
    C.GetFont()->SetSize(10);
    AttachCanvasToDevice(C, &Writer);
    EXPECT_EQ(C.GetPixelsPerInch(), 600);
    EXPECT_EQ(C.GetFont()->GetSize(), 10); // the font keeps its size in points
    EXPECT_EQ(C.GetFont()->GetHeight(), -MulDiv(10, 600, 72));
    EXPECT_EQ(C.DeviceRect(), TRect(0, 0, Writer.width(), Writer.height()));
    TSize OnPaper = C.TextExtent("打印 Print");
    EXPECT_NEAR(OnPaper.cy, OnScreen.cy * 600.0 / ScreenPixelsPerInch(), OnPaper.cy * 0.1);
    C.GetBrush()->SetColor(Ink);
    C.FillRect(TRect(100, 100, 600, 600));
    C.TextOut(100, 700, "打印 Print");
    EXPECT_EQ(C.GetPixel(200, 200), CLR_INVALID);
    AttachCanvasToDevice(C, nullptr); // ends the painter: the document is written
    EXPECT_FALSE(C.HandleAllocated());
  }
  EXPECT_GT(std::filesystem::file_size(File), 1000u);
  std::filesystem::remove(File);
}

// A print job keeps its painter for all its pages; the canvas draws through it with its
// own origin and clip, and flushing or detaching the canvas leaves it open.
TEST(CanvasDevice, APainterOfTheOwnerStaysOpen) {
  QImage Image = WhiteImage();
  QPainter Owner(&Image);
  TCanvas C;
  AttachCanvasToPainter(C, &Owner);
  ASSERT_TRUE(C.HandleAllocated());
  C.SetViewportOrg(TPoint(10, 10));
  C.IntersectClipRect(0, 0, 4, 4);
  C.GetBrush()->SetColor(clBlack);
  C.FillRect(TRect(0, 0, 8, 8));
  FlushCanvas(C);
  EXPECT_TRUE(Owner.isActive());
  EXPECT_EQ(C.GetPixel(3, 3), clBlack); // an image's painter: its pixels can be read
  EXPECT_EQ(C.GetPixel(4, 4), clWhite); // clipped
  EXPECT_EQ(C.GetPixel(-1, -1), clWhite);
  AttachCanvasToPainter(C, nullptr);
  EXPECT_FALSE(C.HandleAllocated());
  EXPECT_TRUE(Owner.isActive());
  Owner.end();
  EXPECT_EQ(FromQtColor(Image.pixelColor(13, 13)), clBlack);
  EXPECT_EQ(FromQtColor(Image.pixelColor(14, 14)), clWhite);
}
