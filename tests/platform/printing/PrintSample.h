// A sample job for the printer tests: on every page a fill, a frame, a wide line and
// text (Chinese included), all placed in inches at the printer's resolution, and the
// pixels they give once poppler renders a page.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/printing/Printers.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace orvi::test {

inline const QColor SampleFill(0x20, 0x80, 0xC0);

inline void PrintSample(TPrinter& P, int Pages) {
  P.BeginDoc();
  TCanvas* C = P.GetCanvas();
  int In = P.GetPixelsPerInchX();
  for (int Page = 1; Page <= Pages; ++Page) {
    if (Page > 1) P.NewPage();
    C->GetBrush()->SetColor(RGB(0x20, 0x80, 0xC0));
    C->FillRect(TRect(In, In, 2 * In, 2 * In));
    C->GetPen()->SetColor(clBlack);
    C->GetPen()->SetWidth(In / 50);
    C->GetBrush()->SetStyle(bsClear);
    C->Rectangle(3 * In, In, 4 * In, 2 * In);
    C->MoveTo(In, 4 * In);
    C->LineTo(5 * In, 4 * In);
    C->GetFont()->SetName("宋体");
    C->GetFont()->SetSize(12);
    C->GetFont()->SetColor(clBlack);
    std::string N = std::to_string(Page);
    C->TextOut(In, 5 * In, "第 " + N + " 页 Page " + N);
    C->TextOut(In, 5 * In + In / 2, "打印测试");
  }
  P.EndDoc();
}

inline bool Near(const QColor& A, const QColor& B, int Tolerance) {
  return std::abs(A.red() - B.red()) <= Tolerance && std::abs(A.green() - B.green()) <= Tolerance &&
         std::abs(A.blue() - B.blue()) <= Tolerance;
}

// Checks a page of the sample rendered at Dpi. Tolerance allows for a page that went
// through another renderer on its way (a print queue's filters).
inline void ExpectSamplePixels(const QImage& Page, int Dpi, int Tolerance) {
  ASSERT_FALSE(Page.isNull());
  auto At = [&](double X, double Y) {
    return Page.pixelColor(static_cast<int>(X * Dpi), static_cast<int>(Y * Dpi));
  };
  const QColor White(Qt::white), Black(Qt::black);
  EXPECT_TRUE(Near(At(1.5, 1.5), SampleFill, Tolerance)) << At(1.5, 1.5).name().toStdString();
  EXPECT_TRUE(Near(At(1.05, 1.05), SampleFill, Tolerance));
  EXPECT_TRUE(Near(At(0.95, 0.95), White, Tolerance)); // the fill starts at one inch
  EXPECT_TRUE(Near(At(2.05, 1.5), White, Tolerance));
  EXPECT_TRUE(Near(At(3, 1.5), Black, Tolerance + 40)); // the frame's left side
  EXPECT_TRUE(Near(At(3.5, 1.5), White, Tolerance));
  EXPECT_TRUE(Near(At(3, 4), Black, Tolerance + 40)); // the line four inches down
  EXPECT_TRUE(Near(At(3, 4.1), White, Tolerance));
  EXPECT_TRUE(Near(At(5.1, 4), White, Tolerance)); // it ends at five inches
}

} // namespace orvi::test
