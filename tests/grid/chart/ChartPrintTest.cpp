// A data grid with a chart cell and a curve shape printed by the grid printer to the PDF
// printer, its first page rasterised by pdftoppm at 96 dpi (one raster pixel per report
// pixel) and looked at where the page's column and row edges put them.
#include "grid/chart/Qdcharts.h"
#include "grid/chart/Qdshapes.h"

#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/Printers.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/Poppler.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace orvi;
using namespace orvi::test;

namespace {

constexpr TColor Blue = 0xC00000, Green = 0x00A000, Red = 0x0000FF;

// Mostly Color (anti-aliasing and colour management leave a little play).
bool Near(QRgb P, TColor Color) {
  return std::abs(qRed(P) - int(Color & 0xFF)) < 60 &&
         std::abs(qGreen(P) - int((Color >> 8) & 0xFF)) < 60 &&
         std::abs(qBlue(P) - int((Color >> 16) & 0xFF)) < 60;
}

// Whether Color lies within Reach pixels of (X, Y).
bool Around(const QImage& Page, int X, int Y, TColor Color, int Reach = 2) {
  for (int DY = -Reach; DY <= Reach; ++DY)
    for (int DX = -Reach; DX <= Reach; ++DX)
      if (Page.valid(X + DX, Y + DY) && Near(Page.pixel(X + DX, Y + DY), Color)) return true;
  return false;
}

class ChartPrint : public TTempFolderTest {
protected:
  TOrviDataGrid Grid;
  TOrviGridPrinter Printer;
  TQdBaseChart* Chart = nullptr;
  std::string File;
  std::unique_ptr<TPdfPrinterScope> Pdf;

  void SetUp() override {
    File = Path("charts.pdf");
    Pdf = std::make_unique<TPdfPrinterScope>(File);
    Grid.SetColCount(8);
    Grid.SetRowCount(20);
    Grid.SetDefaultColWidth(60);
    Grid.SetDefaultRowHeight(20);
    Grid.SetTexts(1, 1, "A");
    Grid.SetTexts(1, 2, "B");
    const double Values[2][3] = {{3, 7, 5}, {4, 2, 6}};
    for (int32_t R = 0; R < 2; ++R)
      for (int32_t C = 0; C < 3; ++C) Grid.GetCells(C + 2, R + 1)->SetAsFloat(Values[R][C]);
    Chart = dynamic_cast<TQdBaseChart*>(Grid.AddChart(1, 4, 5, 8));
    Chart->SetDataSouce(2, 1, 4, 2);
    Chart->GetSeriesItems(0)->SetColor(Blue);
    Chart->GetSeriesItems(1)->SetColor(Green);
    auto* Curve = new TQdCurveShape(&Grid, 1, 4, 13, 16);
    TQdCurveLine* Line = Curve->AddCurve();
    Line->GetPen()->SetColor(Red);
    Line->GetPen()->SetWidth(2);
    for (double V : {0.0, 100.0, 0.0, 100.0}) Line->AddValue(V);
    Grid.AddShape(Curve);
    Printer.SetGrid(&Grid);
    Printer.SetCenterHorzAlign(false);
  }
  void TearDown() override { Pdf.reset(); }

  // Page 1's edges of grid column Col and row Row at the report's resolution (96 dpi).
  int32_t ColEdge(int32_t Col) const {
    const TQdPrintPage* P = Printer.GetReport()->GetPage(0);
    int32_t X = Printer.GetReport()->GetPageLayout()->GetClientRect().Left + P->GetGridOffsetX();
    for (int32_t I = 0; I < Col - 1; ++I) X += P->Cols().GetItem(I); // the page starts at column 1
    return X;
  }
  int32_t RowEdge(int32_t Row) const {
    const TQdPrintPage* P = Printer.GetReport()->GetPage(0);
    int32_t Y = Printer.GetReport()->GetPageLayout()->GetClientRect().Top + P->GetGridOffsetY();
    for (int32_t I = 0; I < Row - 1; ++I) Y += P->Rows().GetItem(I);
    return Y;
  }
};

} // namespace

TEST_F(ChartPrint, BarsAndCurvesLandWhereThePagesEdgesPutThem) {
  Printer.PrintAll();
  ASSERT_EQ(PdfInfo(File).Pages, 1);
  QImage Page = PdfPage(File, 1, 96);
  ASSERT_FALSE(Page.isNull());
  ASSERT_EQ(Printer.GetReport()->GetPixelsPerInch().cx, 96);

  // The curve: 0 on its block's bottom, 100 on its top, at the block's column edges.
  const int32_t Top = RowEdge(13), Bottom = RowEdge(17);
  const std::vector<int32_t> Ys = {Bottom, Top, Bottom};
  for (int32_t I = 0; I < 3; ++I)
    EXPECT_TRUE(Around(Page, ColEdge(1 + I), Ys[size_t(I)], Red)) << "curve point " << I;
  EXPECT_TRUE(Around(Page, (ColEdge(1) + ColEdge(2)) / 2, (Top + Bottom) / 2, Red));

  // The chart within its cell: both series' colours, the tallest bar's top 30 pixels
  // under the plot's, which lies 30 under the cell's top.
  const int32_t Left = ColEdge(1), Right = ColEdge(6), CellTop = RowEdge(4),
                CellBottom = RowEdge(12);
  // The plot lies right of the 50-pixel value band; the legend, with its colour boxes,
  // takes the cell's right end.
  int Blues = 0, Greens = 0, TallestTop = CellBottom;
  for (int Y = CellTop; Y < CellBottom; ++Y)
    for (int X = Left + 50; X < Right - 60; ++X) {
      const QRgb P = Page.pixel(X, Y);
      if (Near(P, Blue)) {
        ++Blues;
        TallestTop = std::min(TallestTop, Y);
      }
      Greens += Near(P, Green);
    }
  EXPECT_GT(Blues, 100);
  EXPECT_GT(Greens, 100);
  EXPECT_NEAR(TallestTop, CellTop + 60, 3);
  // Nothing of the chart outside its cell.
  for (int Y = RowEdge(1); Y < CellTop - 2; ++Y)
    for (int X = Left; X < Right; ++X) ASSERT_FALSE(Near(Page.pixel(X, Y), Blue)) << X << "," << Y;
}
