// A canvas drawing on a Qt widget through the painter of the widget's paint event (the
// graphics tests have no widgets): the widget's own resolution, raster modes on its
// pixels.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsQt.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orvi;

namespace {
class TCanvasWidget : public QWidget {
public:
  TCanvas Canvas;
  int32_t PixelsPerInch = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter P(this);
    P.fillRect(rect(), Qt::white);
    AttachCanvasToPainter(Canvas, &P);
    PixelsPerInch = Canvas.GetPixelsPerInch();
    Canvas.GetBrush()->SetColor(clBlack);
    Canvas.FillRect(TRect(0, 0, 10, 10));
    Canvas.GetPen()->SetMode(pmXor);
    Canvas.GetPen()->SetColor(clWhite);
    Canvas.MoveTo(0, 5);
    Canvas.LineTo(20, 5); // white XOR black is black-to-white, white XOR white black
    AttachCanvasToPainter(Canvas, nullptr);
  }
};
} // namespace

TEST(CanvasOnWidget, DrawsThroughThePaintEventsPainter) {
  EnsureQtApplication();
  TCanvasWidget W;
  W.resize(30, 20);
  QImage Shot = W.grab().toImage();
  EXPECT_EQ(W.PixelsPerInch, W.logicalDpiY());
  EXPECT_EQ(FromQtColor(Shot.pixelColor(2, 2)), clBlack);
  EXPECT_EQ(FromQtColor(Shot.pixelColor(12, 2)), clWhite);
  EXPECT_EQ(FromQtColor(Shot.pixelColor(2, 5)), clWhite);  // black inverted
  EXPECT_EQ(FromQtColor(Shot.pixelColor(15, 5)), clBlack); // white inverted
  EXPECT_FALSE(W.Canvas.HandleAllocated());
}
