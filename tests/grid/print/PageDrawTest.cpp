// Pages of a report drawn on bitmaps at 96 and 600 pixels per inch: the pieces handed to
// the grid, the column and row edges, the frame, the clip, the margin lines and the size
// boxes, checked at positions computed from the report's layout and sizes.
#include "grid/control/GridPrintRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdprnpages.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Types.h"
#include "tests/grid/control/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace orvi;
using test::CountColor;
using test::InkBounds;

namespace {
// A control that answers GM_PRINTRANGE by keeping what it was given: the piece and the
// edges of its columns and rows. With Fill set it also paints its whole canvas, so that
// the clip it was given shows.
class TPieceRecorder : public TControl {
public:
  struct TPiece {
    TCanvas* Canvas;
    TQdPrintRange Range;
    std::vector<int32_t> ColPos, RowPos; // the piece's edges, first to last
    int32_t LineWidth, Screen, Target;
    int32_t LockCount, FontPpi;
  };
  std::vector<TPiece> Pieces;
  TColor Fill = clNone;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg != GM_PRINTRANGE) return TControl::WndProc(Message);
    const auto* I = reinterpret_cast<const TGridPrintRangeInfo*>(Message.WParam);
    const TQdPrintRange& R = *I->Range;
    TPiece P{I->Canvas,
             R,
             {},
             {},
             I->LineWidth,
             I->ScreenPixelsPerInch,
             I->TargetPixelsPerInch,
             I->Canvas->GetLockCount(),
             I->Canvas->GetFont()->GetPixelsPerInch()};
    P.ColPos.assign(I->ColPos + R.PageCol, I->ColPos + R.PageCol + R.ColCount + 1);
    P.RowPos.assign(I->RowPos + R.PageRow, I->RowPos + R.PageRow + R.RowCount + 1);
    Pieces.push_back(P);
    if (Fill != clNone) {
      I->Canvas->GetBrush()->SetColor(Fill);
      I->Canvas->FillRect(I->Canvas->DeviceRect());
    }
  }
};

// A small report at the screen's 96 pixels per inch: a page of 6 x 4 inches with half-inch
// margins and bands, so a client area of 480 x 192 pixels from (48, 96) at 96 (3000 x 1200
// from (300, 600) at 600).
class PageDraw : public ::testing::Test {
protected:
  TQdPrintReport Report;
  TQdPrnPrinter Printer;
  TPieceRecorder Grid;
  std::unique_ptr<TBitmap> Sheet;

  void SetUp() override {
    SetScreenPixelsPerInch(96);
    Report.SetPixelsPerInch({96, 96});
    Report.GetPageLayout()->SetLogicPageWidth(6);
    Report.GetPageLayout()->SetLogicPageHeight(4);
    Report.GetPageLayout()->SetHorzAlignCenter(false);
    Report.ColWidths().SetDefaultValue(64);
    Report.RowHeights().SetDefaultValue(20);
    Printer.SetReport(&Report);
    Printer.SetWindowHandle(&Grid);
  }

  // Pages of Cols x Rows cells showing the grid from cell (1, 1), in one piece.
  TQdPrintPage* AddPage(int32_t Cols, int32_t Rows) {
    TQdPrintPage* Page = Report.NewPage();
    Page->AddRange(0, 0, Cols, Rows, 1, 1);
    return Page;
  }

  TCanvas* Draw(int32_t Ppi, int32_t PageIndex = 0, TWnPrintFlags Flags = {}) {
    Report.SetPixelsPerInch({Ppi, Ppi});
    const TQdPageLayout* L = Report.GetPageLayout();
    Sheet = std::make_unique<TBitmap>(L->GetPageWidth(), L->GetPageHeight());
    Sheet->GetCanvas()->SetPixelsPerInch(Ppi);
    test::Clear(*Sheet);
    Grid.Pieces.clear();
    Printer.Draw(Sheet->GetCanvas(), PageIndex, Flags);
    return Sheet->GetCanvas();
  }

  TRect Client() const { return Report.GetPageLayout()->GetClientRect(); }

  // The edges the page's columns should have from X on, at the report's resolution.
  std::vector<int32_t> Edges(int32_t X, int32_t Count, const TQdSizeList& Sizes) const {
    std::vector<int32_t> E{X};
    for (int32_t I = 1; I <= Count; ++I) E.push_back(E.back() + Sizes.GetItem(I));
    return E;
  }
};

TEST_F(PageDraw, EachPieceGoesToTheGridWithTheEdgesAndTheResolutions) {
  TQdPrintPage* Page = Report.NewPage();
  Report.ColWidths().SetItem(2, 100);
  Report.RowHeights().SetItem(3, 35);
  // A title corner and a body beside and below it, as the paginator lays a page out.
  Page->AddRange(0, 0, 1, 1, 0, 0);
  Page->AddRange(1, 1, 3, 4, 1, 2);
  Page->AddRange(1, 0, 3, 1, 1, 0);
  struct Case {
    int32_t Ppi;
    bool GridLines;
    int32_t LineWidth; // half a point, at least a pixel
  } Cases[] = {{96, true, 1},  {96, false, 0}, {200, true, 1},
               {300, true, 2}, {600, true, 4}, {600, false, 0}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Ppi << " dpi, lines " << C.GridLines);
    Report.SetPrintGridLines(C.GridLines);
    TCanvas* Canvas = Draw(C.Ppi);
    ASSERT_EQ(Grid.Pieces.size(), 3u);
    // Page columns show grid columns 0, 1, 2, 3; rows 0, 2, 3, 4, 5. Each edge is the
    // rounded sum of the exact sizes before it.
    std::vector<int32_t> Cols{Client().Left}, Rows{Client().Top};
    double X = 0, Y = 0;
    for (int32_t G : {0, 1, 2, 3})
      Cols.push_back(Client().Left +
                     static_cast<int32_t>(Round(X += Report.ColWidths().GetExactItem(G))));
    for (int32_t G : {0, 2, 3, 4, 5})
      Rows.push_back(Client().Top +
                     static_cast<int32_t>(Round(Y += Report.RowHeights().GetExactItem(G))));
    EXPECT_NEAR(Cols[3] - Cols[2], C.Ppi * 100.0 / 96, 1.0);
    EXPECT_NEAR(Rows.back() - Rows.front(), C.Ppi * (4 * 20 + 35) / 96.0, 1.0)
        << "the edges stay within a pixel of the inches";
    for (size_t I = 0; I < 3; ++I) {
      const auto& P = Grid.Pieces[I];
      const TQdPrintRange& R = Page->GetRange(static_cast<int32_t>(I));
      EXPECT_EQ(P.Canvas, Canvas);
      EXPECT_EQ(P.Range.PageCol, R.PageCol);
      EXPECT_EQ(P.Range.GridRow, R.GridRow);
      EXPECT_EQ(P.LineWidth, C.LineWidth);
      EXPECT_EQ(P.Screen, 96);
      EXPECT_EQ(P.Target, C.Ppi);
      EXPECT_GT(P.LockCount, 0) << "the canvas is locked while the grid draws";
      EXPECT_EQ(P.FontPpi, C.Ppi);
      EXPECT_EQ(P.ColPos, std::vector<int32_t>(Cols.begin() + R.PageCol,
                                               Cols.begin() + R.PageCol + R.ColCount + 1));
      EXPECT_EQ(P.RowPos, std::vector<int32_t>(Rows.begin() + R.PageRow,
                                               Rows.begin() + R.PageRow + R.RowCount + 1));
    }
    EXPECT_EQ(Canvas->GetLockCount(), 0);
  }
}

// Client area 480 pixels wide at 96 pixels per inch, from x = 48 to 528.
TEST_F(PageDraw, ColumnsAreCentredAndFittedToTheClientWidth) {
  struct Case {
    const char* Name;
    bool Center, Fit;
    std::vector<int32_t> Widths;
    double Scale;               // of the report's widths afterwards
    std::vector<int32_t> Edges; // expected
  } Cases[] = {
      {"left", false, false, {100, 100}, 1.0, {48, 148, 248}},
      {"centred", true, false, {100, 100}, 1.0, {188, 288, 388}},
      // Half of a negative difference truncates toward zero.
      {"centred, wider", true, false, {301, 300}, 1.0, {-12, 289, 589}},
      // Twice the client width at half scale ends exactly at the client's right edge.
      {"fit, centred", true, true, {400, 200, 360}, 0.5, {48, 248, 348, 528}},
      {"fit, left", false, true, {400, 200, 360}, 0.5, {48, 248, 348, 528}},
      // Scaled, the widths are 239.4, 239.4 and 1.2: rounded one by one they would end a
      // pixel short (479); summed exactly they end on the right edge.
      {"fit, rounded", false, true, {200, 200, 1}, 480.0 / 401, {48, 287, 527, 528}},
      // Nothing to scale: the page keeps its edges, and the last one is not pulled out.
      {"fit, no width", true, true, {0, 0}, 1.0, {288, 288, 288}},
  };
  Report.ColWidths().SetDefaultValue(0);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Report.Clear();
    Report.ColWidths().Clear();
    Report.ColWidths().SetScale(1.0);
    for (size_t I = 0; I < C.Widths.size(); ++I)
      Report.ColWidths().SetItem(static_cast<int32_t>(I) + 1, C.Widths[I]);
    AddPage(static_cast<int32_t>(C.Widths.size()), 2);
    Report.GetPageLayout()->SetHorzAlignCenter(C.Center);
    Report.SetFitGridToPageWidth(C.Fit);
    Draw(96);
    ASSERT_EQ(Grid.Pieces.size(), 1u);
    EXPECT_EQ(Grid.Pieces[0].ColPos, C.Edges);
    EXPECT_DOUBLE_EQ(Report.ColWidths().GetScale(), C.Scale);
  }
}

TEST_F(PageDraw, FittedColumnsEndAtTheClientEdgeAt600Dpi) {
  Report.ColWidths().SetDefaultValue(0);
  for (int32_t I = 1; I <= 4; ++I) Report.ColWidths().SetItem(I, 240); // twice 480 in all
  AddPage(4, 2);
  Report.SetFitGridToPageWidth(true);
  for (bool Center : {true, false}) {
    SCOPED_TRACE(Center);
    Report.GetPageLayout()->SetHorzAlignCenter(Center);
    Draw(600);
    // 240 pixels at 96 are 2.5 inches: at half scale 750 pixels at 600.
    EXPECT_EQ(Grid.Pieces[0].ColPos, (std::vector<int32_t>{300, 1050, 1800, 2550, 3300}));
    EXPECT_EQ(Grid.Pieces[0].ColPos.back(), Client().Right);
  }
}

TEST_F(PageDraw, RowsAreCentredInTheClientHeight) {
  AddPage(2, 4); // 4 x 20 = 80 of 192
  Report.GetPageLayout()->SetVertAlignCenter(true);
  Draw(96);
  EXPECT_EQ(Grid.Pieces[0].RowPos, Edges(96 + (192 - 80) / 2, 4, Report.RowHeights()));
  Report.GetPageLayout()->SetVertAlignCenter(false);
  Draw(96);
  EXPECT_EQ(Grid.Pieces[0].RowPos.front(), Client().Top);
}

// The frame straddles the grid part's edges, GridBorderWidth sixteenths of a point wide.
TEST_F(PageDraw, TheFrameIsGridBorderWidthSixteenthsOfAPointWide) {
  AddPage(3, 4);
  Report.SetGridBorderColor(clRed);
  struct Case {
    int32_t Ppi, Units, Pixels;
  } Cases[] = {{600, 16, 8}, {96, 16, 1}, {300, 16, 4}, {600, 32, 17}, {96, 1, 1}, {600, 0, 0}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Ppi << " dpi, " << C.Units);
    Report.SetGridBorderWidth(C.Units);
    Draw(C.Ppi);
    const auto& P = Grid.Pieces.at(0);
    const int32_t Left = P.ColPos.front(), Right = P.ColPos.back();
    const int32_t Top = P.RowPos.front(), Bottom = P.RowPos.back();
    const int32_t MidY = (Top + Bottom) / 2, MidX = (Left + Right) / 2;
    const int32_t Reach = 30;
    EXPECT_EQ(CountColor(*Sheet, {Left - Reach, MidY, Left + Reach, MidY + 1}, clRed), C.Pixels);
    EXPECT_EQ(CountColor(*Sheet, {Right - Reach, MidY, Right + Reach, MidY + 1}, clRed), C.Pixels);
    EXPECT_EQ(CountColor(*Sheet, {MidX, Top - Reach, MidX + 1, Top + Reach}, clRed), C.Pixels);
    EXPECT_EQ(CountColor(*Sheet, {MidX, Bottom - Reach, MidX + 1, Bottom + Reach}, clRed),
              C.Pixels);
    if (C.Pixels > 0) {
      EXPECT_EQ(Sheet->GetPixel(Left, MidY), clRed);
    }
    // No fill inside.
    EXPECT_EQ(Sheet->GetPixel(MidX, MidY), clWhite);
  }
}

// What the grid paints reaches two pixels beyond the client area and no further; the
// caller's canvas gets its own state back.
TEST_F(PageDraw, PiecesAreClippedToTheClientAreaGrownByTwo) {
  AddPage(3, 4);
  Report.SetGridBorderWidth(0);
  Grid.Fill = clLime;
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    Report.SetPixelsPerInch({Ppi, Ppi});
    const TRect CR = Client();
    const TQdPageLayout* L = Report.GetPageLayout();
    Sheet = std::make_unique<TBitmap>(L->GetPageWidth(), L->GetPageHeight());
    test::Clear(*Sheet);
    TCanvas* Canvas = Sheet->GetCanvas();
    Canvas->GetPen()->SetWidth(3);
    const int32_t FontPpi = Canvas->GetFont()->GetPixelsPerInch();
    Printer.Draw(Canvas, 0, {});
    const TRect Grown{CR.Left - 2, CR.Top - 2, CR.Right + 2, CR.Bottom + 2};
    const int32_t MidX = (CR.Left + CR.Right) / 2, MidY = (CR.Top + CR.Bottom) / 2;
    for (TPoint P : {TPoint(Grown.Left, MidY), TPoint(Grown.Right - 1, MidY),
                     TPoint(MidX, Grown.Top), TPoint(MidX, Grown.Bottom - 1),
                     TPoint(Grown.Left, Grown.Top), TPoint(Grown.Right - 1, Grown.Bottom - 1)})
      EXPECT_EQ(Sheet->GetPixel(P.X, P.Y), clLime) << P.X << ", " << P.Y;
    for (TPoint P : {TPoint(Grown.Left - 1, MidY), TPoint(Grown.Right, MidY),
                     TPoint(MidX, Grown.Top - 1), TPoint(MidX, Grown.Bottom)})
      EXPECT_EQ(Sheet->GetPixel(P.X, P.Y), clWhite) << P.X << ", " << P.Y;
    if (Ppi == 96) {
      EXPECT_EQ(InkBounds(*Sheet, Canvas->DeviceRect(), clWhite), Grown);
    }
    EXPECT_EQ(Canvas->GetPen()->GetWidth(), 3);
    EXPECT_EQ(Canvas->GetFont()->GetPixelsPerInch(), FontPpi);
    TRegion Clip;
    EXPECT_FALSE(Canvas->GetClipRgn(Clip));
  }
}

TEST_F(PageDraw, NothingIsDrawnWithoutAReportOrForAPageNotThere) {
  AddPage(3, 4);
  AddPage(3, 4);
  Grid.Fill = clLime;
  struct Case {
    const char* Name;
    bool WithReport;
    int32_t PageIndex;
  } Cases[] = {{"no report", false, 0}, {"before the first", true, -1}, {"past the last", true, 2}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Printer.SetReport(C.WithReport ? &Report : nullptr);
    Draw(96, C.PageIndex, {pfMarginLine, pfColSizeLine, pfRowSizeLine});
    EXPECT_TRUE(Grid.Pieces.empty());
    EXPECT_TRUE(InkBounds(*Sheet, Sheet->GetCanvas()->DeviceRect(), clWhite).IsEmpty());
  }
  Printer.SetReport(&Report);
  Draw(96, 1);
  EXPECT_EQ(Grid.Pieces.size(), 1u);
}

// Six dotted guides across the page at the margins, each with a black marker at the
// page's edge; the header and footer lines as well as the page's margins.
TEST_F(PageDraw, MarginLinesAreDottedWithMarkersAtThePageEdge) {
  AddPage(3, 4);
  Report.SetGridBorderWidth(0);
  const TColor Dot = ColorToRGB(clBtnShadow);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    Draw(Ppi, 0, {pfMarginLine});
    const TQdPageLayout* L = Report.GetPageLayout();
    const int32_t Half = Ppi / 2, PW = L->GetPageWidth(), PH = L->GetPageHeight();
    // Half an inch each: top, top + header, bottom - footer, bottom; left and right.
    for (int32_t Y : {Half, 2 * Half, PH - 2 * Half, PH - Half}) {
      EXPECT_EQ(test::RowPattern(*Sheet, Y, 10, 17, Dot), "#.#.#.#.") << Y;
      EXPECT_EQ(test::RowPattern(*Sheet, Y, PW - 8, PW - 1, Dot), "#.#.#.#.") << Y;
      EXPECT_EQ(InkBounds(*Sheet, {0, Y - 4, 8, Y + 4}, clWhite), TRect(0, Y - 2, 7, Y + 2));
      EXPECT_EQ(CountColor(*Sheet, {0, Y - 2, 7, Y + 2}, clBlack), 28);
    }
    for (int32_t X : {Half, PW - Half}) {
      for (int32_t Y = 10; Y < 18; ++Y)
        EXPECT_EQ(Sheet->GetPixel(X, Y), Y % 2 == 0 ? Dot : clWhite) << X << ", " << Y;
      EXPECT_EQ(Sheet->GetPixel(X, PH - 2), Dot);
      EXPECT_EQ(CountColor(*Sheet, {X - 2, 0, X + 2, 7}, clBlack), 28);
      EXPECT_EQ(InkBounds(*Sheet, {X - 4, 0, X + 4, 9}, clWhite), TRect(X - 2, 0, X + 2, 9));
    }
  }
  Draw(96);
  EXPECT_EQ(test::RowPattern(*Sheet, 48, 10, 17, Dot), "........");
}

// Markers at the column edges inside the client area (not at its left edge, where the
// grid starts), along the page's top; likewise for rows along its left side.
TEST_F(PageDraw, SizeBoxesMarkTheColumnAndRowEdgesInsideTheClientArea) {
  Report.ColWidths().SetItem(3, 400); // the third column ends beyond the client area
  AddPage(4, 3);
  Report.SetGridBorderWidth(0);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    Draw(Ppi, 0, {pfColSizeLine, pfRowSizeLine});
    const auto& P = Grid.Pieces.at(0);
    const TRect CR = Client();
    int32_t Marked = 0;
    for (int32_t X : P.ColPos) {
      bool Inside = X > CR.Left && X <= CR.Right;
      Marked += Inside;
      TRect Ink = InkBounds(*Sheet, {X - 6, 0, std::min(X + 7, Sheet->GetWidth()), 14}, clWhite);
      if (!Inside) {
        EXPECT_TRUE(Ink.IsEmpty()) << X;
        continue;
      }
      EXPECT_EQ(Ink, TRect(X - 2, 0, X + 3, 10)) << X;
      EXPECT_EQ(CountColor(*Sheet, {X - 2, 0, X + 3, 4}, clBlack), 20) << X;
      EXPECT_EQ(CountColor(*Sheet, {X, 4, X + 1, 10}, clBlack), 6) << X;
    }
    EXPECT_EQ(Marked, 2); // the ends of columns 1 and 2
    for (int32_t Y : P.RowPos) {
      TRect Ink = InkBounds(*Sheet, {0, Y - 6, 14, Y + 7}, clWhite);
      if (Y <= CR.Top) {
        EXPECT_TRUE(Ink.IsEmpty()) << Y;
        continue;
      }
      EXPECT_EQ(Ink, TRect(0, Y - 2, 10, Y + 3)) << Y;
      EXPECT_EQ(CountColor(*Sheet, {0, Y - 2, 4, Y + 3}, clBlack), 20) << Y;
    }
  }
  Draw(96, 0, {pfColSizeLine});
  const int32_t Y = Grid.Pieces.at(0).RowPos[1];
  EXPECT_TRUE(InkBounds(*Sheet, {0, Y - 6, 14, Y + 7}, clWhite).IsEmpty());
}

TEST(DotLine, EverySecondPixelOfAVerticalOrHorizontalLine) {
  TBitmap B(20, 20);
  test::Clear(B);
  const TColor Dot = ColorToRGB(clBtnShadow);
  DrawDotLine(B.GetCanvas(), 3, 5, 12, 5);
  EXPECT_EQ(test::RowPattern(B, 5, 0, 15, Dot), "...#.#.#.#.#....");
  DrawDotLine(B.GetCanvas(), 8, 15, 8, 10); // drawn from the first point
  for (int32_t Y = 8; Y < 18; ++Y)
    EXPECT_EQ(B.GetPixel(8, Y), Y >= 10 && Y <= 15 && Y % 2 == 1 ? Dot : clWhite) << Y;
  test::Clear(B);
  DrawDotLine(B.GetCanvas(), 1, 1, 10, 10); // neither: nothing
  EXPECT_TRUE(InkBounds(B, {0, 0, 20, 20}, clWhite).IsEmpty());
}

// The grid itself answers the message: a coloured cell of the page lands where the
// report puts that page cell, at the printer's resolution.
TEST_F(PageDraw, TheGridDrawsItsCellsWhereTheReportPutsThem) {
  TOrviGrid Cells;
  Cells.SetColCount(6);
  Cells.SetRowCount(6);
  Cells.GetCells(3, 2)->SetColor(clYellow);
  for (int32_t C = 0; C < 6; ++C) Report.ColWidths().SetItem(C, Cells.GetColWidths(C));
  for (int32_t R = 0; R < 6; ++R) Report.RowHeights().SetItem(R, Cells.GetRowHeights(R));
  AddPage(4, 4); // grid cell (3, 2) is page cell (2, 1)
  Printer.SetWindowHandle(&Cells);
  Report.GetPageLayout()->SetHorzAlignCenter(true);
  for (int32_t Ppi : {96, 600}) {
    SCOPED_TRACE(Ppi);
    Draw(Ppi);
    const TQdPrintPage* Page = Report.GetPage(0);
    int32_t X = Client().Left + Page->GetGridOffsetX() + Page->Cols().SummTo(1);
    int32_t Y = Client().Top + Page->Rows().SummTo(0);
    int32_t W = Report.ColWidths().GetItem(3), H = Report.RowHeights().GetItem(2);
    EXPECT_EQ(Sheet->GetPixel(X + W / 2, Y + H / 2), clYellow);
    EXPECT_EQ(Sheet->GetPixel(X + W + W / 2, Y + H / 2), clWhite);
    EXPECT_EQ(Sheet->GetPixel(X + W / 2, Y + H + H / 2), clWhite);
  }
}

} // namespace
