// Pieces of a printed page drawn by the grid (GM_PRINTRANGE) onto a bitmap at a
// printer's resolution, checked at pixels computed from the page's column and row edges.
#include "PixelProbe.h"
#include "grid/control/GridPrintRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/GridStore.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvi {
namespace {

using test::CountColor;
using test::InkBounds;

constexpr int32_t ScreenPpi = 96;
constexpr TColor Paper = clFuchsia; // shows where nothing was drawn

// Pixels of a length in inches at Ppi, at least one: the printed widths of lines.
int32_t InchPixels(double Inches, int32_t Ppi) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(Inches * Ppi)));
}

// How many pixels of Color a line crossing (X, Y) has: across a vertical line when
// Vertical, else across a horizontal one, looking Reach pixels to each side.
int32_t LineThickness(TBitmap& B, int32_t X, int32_t Y, bool Vertical, TColor Color,
                      int32_t Reach) {
  int32_t N = 0;
  for (int32_t D = -Reach; D <= Reach; ++D)
    N += (Vertical ? B.GetPixel(X + D, Y) : B.GetPixel(X, Y + D)) == Color;
  return N;
}

struct TDrawnText {
  TPoint Coord;
  TRect Rect;
  TGridState State;
  int32_t FontHeight;
  int32_t Scaled10; // ScreenToPaper(10) while drawing
};

// A page whose column k shows grid column FirstCol + k and whose row k shows grid row
// FirstRow + k, laid out from a margin with the grid's sizes scaled to the page's
// resolution, as the page renderer lays them out.
class PrintRange : public ::testing::Test {
protected:
  TOrviGrid Grid;
  std::unique_ptr<TBitmap> Page;
  std::vector<int32_t> ColPos, RowPos;
  int32_t Ppi = 600;
  int32_t FirstCol = 0, FirstRow = 0;
  std::vector<TDrawnText> Drawn;

  void SetUp() override {
    SetScreenPixelsPerInch(ScreenPpi);
    Grid.SetColCount(8);
    Grid.SetRowCount(8);
    Grid.SetDefaultColWidth(40);
    Grid.SetDefaultRowHeight(20);
    Grid.OnDrawCellText = [this](TObject*, TCanvas* Canvas, const TRect& Rect, TPoint Coord,
                                 const std::string&, bool&) {
      Drawn.push_back({Coord, Rect, Grid.GetGridState(), Canvas->GetFont()->GetHeight(),
                       Grid.ScreenToPaper(10)});
    };
  }

  void LayOut(int32_t APpi, int32_t Cols, int32_t Rows, int32_t AFirstCol = 1,
              int32_t AFirstRow = 1) {
    Ppi = APpi;
    FirstCol = AFirstCol;
    FirstRow = AFirstRow;
    int32_t Margin = MulDiv(8, Ppi, ScreenPpi);
    ColPos = {Margin};
    for (int32_t C = 0; C < Cols; ++C)
      ColPos.push_back(ColPos.back() + MulDiv(Grid.GetColWidths(FirstCol + C), Ppi, ScreenPpi));
    RowPos = {Margin};
    for (int32_t R = 0; R < Rows; ++R)
      RowPos.push_back(RowPos.back() + MulDiv(Grid.GetRowHeights(FirstRow + R), Ppi, ScreenPpi));
    Page = std::make_unique<TBitmap>(ColPos.back() + Margin, RowPos.back() + Margin);
    Page->GetCanvas()->SetPixelsPerInch(Ppi);
    test::Clear(*Page, Paper);
  }

  // A piece of the page: page columns PageCol .. PageCol + Cols - 1, likewise rows.
  TQdPrintRange Piece(int32_t PageCol, int32_t PageRow, int32_t Cols, int32_t Rows) const {
    return {PageCol, PageRow, Cols, Rows, FirstCol + PageCol, FirstRow + PageRow};
  }
  TGridPrintRangeInfo Info(const TQdPrintRange* Range, int32_t LineWidth) {
    return {Page->GetCanvas(), Range, ColPos.data(), RowPos.data(), LineWidth, ScreenPpi, Ppi};
  }
  void Print(const TQdPrintRange& Range, int32_t LineWidth = 0) {
    TGridPrintRangeInfo I = Info(&Range, LineWidth);
    Grid.Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&I));
  }

  // Page cells from (C, R) on, between their edges.
  TRect PageCell(int32_t C, int32_t R, int32_t Cols = 1, int32_t Rows = 1) const {
    return {ColPos[C], RowPos[R], ColPos[C + Cols], RowPos[R + Rows]};
  }
  TPoint Middle(const TRect& R) const { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  TRect WholePage() const { return {0, 0, Page->GetWidth(), Page->GetHeight()}; }
};

TEST_F(PrintRange, CellsFillAndOutlineBetweenThePagesEdgesAtEveryResolution) {
  for (int32_t Resolution : {96, 600}) {
    SCOPED_TRACE(Resolution);
    Grid.GetCells(3, 3)->SetColor(clYellow);        // page cell (2, 2)
    Grid.GetCells(2, 2)->SetColor(Grid.GetColor()); // the grid's own colour: no fill
    LayOut(Resolution, 4, 4);
    // Half a point, as the renderer gives it.
    const int32_t Line = InchPixels(1.0 / 144, Ppi);
    // Page column and row 0 belong to another piece.
    Print(Piece(1, 1, 3, 3), Line);

    TRect Yellow = PageCell(2, 2);
    EXPECT_EQ(Page->GetPixel(Middle(Yellow).X, Middle(Yellow).Y), clYellow);
    TRect Inside{Yellow.Left + Line, Yellow.Top + Line, Yellow.Right - Line, Yellow.Bottom - Line};
    EXPECT_EQ(CountColor(*Page, Inside, clYellow), Inside.Width() * Inside.Height());
    TPoint Plain = Middle(PageCell(1, 1));
    EXPECT_EQ(Page->GetPixel(Plain.X, Plain.Y), Paper);

    // The outline lies on the cell's edges and on the next cell's (one pixel right of and
    // below its own area), Line pixels wide, in black.
    TPoint M = Middle(Yellow);
    for (int32_t X : {Yellow.Left, Yellow.Right}) {
      EXPECT_EQ(Page->GetPixel(X, M.Y), clBlack) << X;
      EXPECT_EQ(LineThickness(*Page, X, M.Y, true, clBlack, 2 * Line), Line) << X;
    }
    for (int32_t Y : {Yellow.Top, Yellow.Bottom}) {
      EXPECT_EQ(Page->GetPixel(M.X, Y), clBlack) << Y;
      EXPECT_EQ(LineThickness(*Page, M.X, Y, false, clBlack, 2 * Line), Line) << Y;
    }

    // Nothing outside the piece but the outline's own width.
    TRect Ink = InkBounds(*Page, WholePage(), Paper);
    EXPECT_GE(Ink.Left, ColPos[1] - Line);
    EXPECT_GE(Ink.Top, RowPos[1] - Line);
    EXPECT_LE(Ink.Right, ColPos[4] + Line + 1);
    EXPECT_LE(Ink.Bottom, RowPos[4] + Line + 1);
    EXPECT_EQ(CountColor(*Page, {ColPos[0], RowPos[0], ColPos[1] - Line, RowPos[4]}, clBlack), 0);
  }
}

TEST_F(PrintRange, BordersScaleToTheCanvasFontsResolution) {
  struct Case {
    TQdGridBorderStyle Style;
    double Inches;    // printed width
    int32_t OnScreen; // width at the screen's resolution
  };
  const Case Cases[] = {{gbsThin, 1.0 / 144, 1}, {gbsMedium, 1.0 / 72, 2}, {gbsThick, 1.0 / 36, 3}};
  struct Device {
    int32_t Canvas, Font; // a printer's canvas, a preview's bitmap at 96 and the screen
  };
  for (Device D : {Device{600, 600}, Device{96, 600}, Device{96, 96}}) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(testing::Message() << D.Canvas << "/" << D.Font << " style " << int(C.Style));
      Grid.GetCells(2, 2)->GetStyle()->SetBorder(gbBottom, C.Style, clRed);
      Grid.GetCells(2, 2)->GetStyle()->SetBorder(gbLeft, C.Style, clBlue);
      LayOut(600, 3, 3);
      Page->GetCanvas()->SetPixelsPerInch(D.Canvas);
      Page->GetCanvas()->GetFont()->SetPixelsPerInch(D.Font);
      Print(Piece(0, 0, 3, 3));
      int32_t Expected = D.Font == ScreenPpi ? C.OnScreen : InchPixels(C.Inches, D.Font);
      TRect Cell = PageCell(1, 1);
      TPoint M = Middle(Cell);
      EXPECT_EQ(LineThickness(*Page, M.X, Cell.Bottom, false, clRed, 30), Expected);
      EXPECT_EQ(LineThickness(*Page, Cell.Left, M.Y, true, clBlue, 30), Expected);
      EXPECT_EQ(Page->GetPixel(M.X, Cell.Bottom), clRed);
      EXPECT_EQ(Page->GetPixel(Cell.Left, M.Y), clBlue);
    }
  }
}

// The grid's own patterns on paper: lengths and widths count in the thin width u.
TEST_F(PrintRange, DoublesAndDashDotsPrintInThinWidthsOfThePage) {
  for (int32_t Font : {600, 96}) {
    SCOPED_TRACE(Font);
    Grid.GetCells(2, 2)->GetStyle()->SetBorder(gbTop, gbsDouble, clRed);
    Grid.GetCells(2, 2)->GetStyle()->SetBorder(gbLeft, gbsMedium_dash_dot, clBlue);
    LayOut(600, 3, 3);
    Page->GetCanvas()->GetFont()->SetPixelsPerInch(Font);
    Print(Piece(0, 0, 3, 3));
    const bool Screen = Font == ScreenPpi;
    const int32_t U = Screen ? 1 : InchPixels(1.0 / 144, Font);
    const int32_t Medium = Screen ? 2 : InchPixels(1.0 / 72, Font);
    TRect Cell = PageCell(1, 1);
    TPoint M = Middle(Cell);
    // Top: u of red, u of paper, u of red, centred on the edge line.
    std::string Across, Expected;
    int32_t First = Cell.Top - 3 * U / 2;
    for (int32_t Y = First - 2; Y < First + 3 * U + 2; ++Y) {
      Across += Page->GetPixel(M.X, Y) == clRed ? '#' : '.';
      int32_t K = Y - First;
      Expected += K >= 0 && K < 3 * U && (K < U || K >= 2 * U) ? '#' : '.';
    }
    EXPECT_EQ(Across, Expected);
    // Left: from the bottom up, a dash of 9u, gap 3u, dot 3u, gap 3u, Medium wide.
    std::string Along;
    Expected.clear();
    for (int32_t Y = Cell.Bottom; Y > Cell.Bottom - 36 * U && Y > Cell.Top + 3 * U; --Y) {
      Along += Page->GetPixel(Cell.Left, Y) == clBlue ? '#' : '.';
      int32_t Phase = (Cell.Bottom - Y) % (18 * U);
      Expected += Phase < 9 * U || (Phase >= 12 * U && Phase < 15 * U) ? '#' : '.';
    }
    EXPECT_EQ(Along, Expected);
    EXPECT_EQ(LineThickness(*Page, Cell.Left, Cell.Bottom - 1, true, clBlue, 30), Medium);
  }
}

TEST_F(PrintRange, AMergedRangeIsDrawnOnceCutToThePiece) {
  struct TPageCells {
    int32_t Col, Row, Cols, Rows;
  };
  struct Case {
    const char* Name;
    TRect Merged;       // inclusive grid cells
    TPageCells Printed; // where the piece draws it
  };
  // The piece shows page columns 1 .. 3 and rows 1 .. 3, grid columns and rows 2 .. 4.
  const Case Cases[] = {
      {"starts outside", {1, 1, 3, 3}, {1, 1, 2, 2}},
      {"runs out", {3, 4, 6, 5}, {2, 3, 2, 1}},
      {"lies inside", {2, 2, 3, 2}, {1, 1, 2, 1}},
      {"covers it", {1, 1, 6, 6}, {1, 1, 3, 3}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid.Split(TRect(0, 0, 7, 7));
    Grid.Merge(C.Merged);
    TPoint Anchor = C.Merged.TopLeft();
    Grid.SetTexts(Anchor.X, Anchor.Y, "M");
    Grid.GetCells(Anchor.X, Anchor.Y)->SetColor(clLime);
    LayOut(600, 5, 5);
    const int32_t Line = 4;
    Drawn.clear();
    Print(Piece(1, 1, 3, 3), Line);

    const TPageCells& P = C.Printed;
    TRect Span = PageCell(P.Col, P.Row, P.Cols, P.Rows);
    ASSERT_EQ(Drawn.size(), 1u);
    EXPECT_EQ(Drawn[0].Coord, Anchor);
    EXPECT_EQ(Drawn[0].Rect, TRect(Span.Left + 1, Span.Top + 1, Span.Right, Span.Bottom));
    // One fill over the span: no outline runs through it, one runs round it.
    TPoint M = Middle(Span);
    for (int32_t K = 1; K < P.Cols; ++K)
      EXPECT_EQ(Page->GetPixel(ColPos[P.Col + K], Span.Top + 2 * Line), clLime) << K;
    for (int32_t K = 1; K < P.Rows; ++K)
      EXPECT_EQ(Page->GetPixel(Span.Left + 2 * Line, RowPos[P.Row + K]), clLime) << K;
    EXPECT_EQ(Page->GetPixel(Span.Left, M.Y), clBlack);
    EXPECT_EQ(Page->GetPixel(Span.Right, M.Y), clBlack);
    // Nothing of it outside the piece.
    EXPECT_EQ(CountColor(*Page, {0, 0, ColPos[1] - Line, Page->GetHeight()}, clLime), 0);
    EXPECT_EQ(CountColor(*Page, {0, 0, Page->GetWidth(), RowPos[1] - Line}, clLime), 0);
    EXPECT_EQ(CountColor(*Page, {ColPos[4] + Line, 0, Page->GetWidth(), Page->GetHeight()}, clLime),
              0);
    Grid.GetCells(Anchor.X, Anchor.Y)->SetColor(Grid.GetColor());
    Grid.SetTexts(Anchor.X, Anchor.Y, "");
  }
}

TEST_F(PrintRange, NotPrintCellsKeepFillAndBordersButDrawNoText) {
  for (bool NotPrint : {false, true}) {
    SCOPED_TRACE(NotPrint);
    TQdCell* Cell = Grid.GetCells(2, 2);
    Cell->SetText("国国国");
    Cell->SetColor(clYellow);
    Cell->GetStyle()->SetBorder(gbTop, gbsThick, clRed);
    Cell->GetStyle()->SetOptions(NotPrint ? TQdCellOptions{gcoNotPrint} : TQdCellOptions());
    LayOut(600, 3, 3);
    Drawn.clear();
    Print(Piece(0, 0, 3, 3));

    TRect Area = PageCell(1, 1);
    TPoint M = Middle(Area);
    EXPECT_EQ(Page->GetPixel(Area.Left + 20, Area.Bottom - 5), clYellow);
    EXPECT_EQ(Page->GetPixel(M.X, Area.Top), clRed);
    int32_t Thick = InchPixels(1.0 / 36, Ppi);
    TRect Text{Area.Left + 1, Area.Top + Thick, Area.Right, Area.Bottom};
    int32_t Ink = Text.Width() * Text.Height() - CountColor(*Page, Text, clYellow);
    EXPECT_EQ(Drawn.size(), NotPrint ? 0u : 1u);
    if (NotPrint)
      EXPECT_EQ(Ink, 0);
    else
      EXPECT_GT(Ink, 500);
  }
}

TEST_F(PrintRange, AWrappedCellsBackgroundLeavesItsOutlineWhole) {
  TQdCell* Cell = Grid.GetCells(2, 2); // page cell (1, 1)
  Cell->SetText("国 国 国 国");
  Cell->GetStyle()->SetWrapText(true);
  LayOut(600, 3, 3);
  const int32_t Line = InchPixels(1.0 / 144, Ppi);
  Print(Piece(0, 0, 3, 3), Line);
  TRect Area = PageCell(1, 1);
  int32_t Y = Area.Top + 3 * Line; // above the text, below the top line
  for (int32_t X : {Area.Left, Area.Right})
    EXPECT_EQ(LineThickness(*Page, X, Y, true, clBlack, 2 * Line), Line) << X;
  int32_t X = Area.Left + 3 * Line;
  for (int32_t Edge : {Area.Top, Area.Bottom})
    EXPECT_EQ(LineThickness(*Page, X, Edge, false, clBlack, 2 * Line), Line) << Edge;
}

TEST_F(PrintRange, TextIsDrawnInTheCanvasFontsResolution) {
  Grid.SetTexts(2, 2, "国国");
  Grid.SetRowHeights(2, 30);
  TRect Heights[2];
  int32_t I = 0;
  for (int32_t Resolution : {96, 600}) {
    SCOPED_TRACE(Resolution);
    LayOut(Resolution, 3, 3);
    Drawn.clear();
    Print(Piece(0, 0, 3, 3));
    ASSERT_EQ(Drawn.size(), 1u);
    // Nine points: the font's height in the canvas's pixels.
    EXPECT_EQ(Drawn[0].FontHeight, -static_cast<int32_t>(std::lround(9.0 * Resolution / 72)));
    Heights[I++] = InkBounds(*Page, PageCell(1, 1), Paper);
  }
  ASSERT_GT(Heights[0].Height(), 0);
  double Ratio = double(Heights[1].Height()) / Heights[0].Height();
  EXPECT_NEAR(Ratio, 600.0 / 96, 0.8);
  EXPECT_NEAR(double(Heights[1].Width()) / Heights[0].Width(), 600.0 / 96, 0.8);
}

TEST_F(PrintRange, TheGridPrintsWhileTheStateSaysSoAndReturnsToItsOwnAfter) {
  Grid.SetTexts(2, 2, "x");
  const int32_t Scaled10 = static_cast<int32_t>(std::lround(10.0 * 600 / ScreenPpi));
  for (bool Throws : {false, true}) {
    SCOPED_TRACE(Throws);
    LayOut(600, 3, 3);
    Drawn.clear();
    auto Recorder = Grid.OnDrawCellText;
    if (Throws)
      Grid.OnDrawCellText = [&](TObject* S, TCanvas* C, const TRect& R, TPoint P,
                                const std::string& T, bool& D) {
        Recorder(S, C, R, P, T, D);
        throw std::runtime_error("cell failed");
      };
    TCanvas* Canvas = Page->GetCanvas();
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetBrush()->SetStyle(bsSolid);
    if (Throws)
      EXPECT_THROW(Print(Piece(0, 0, 3, 3), 4), std::runtime_error);
    else
      Print(Piece(0, 0, 3, 3), 4);
    Grid.OnDrawCellText = Recorder;
    ASSERT_EQ(Drawn.size(), 1u);
    EXPECT_EQ(Drawn[0].State, gsPrinting);
    EXPECT_EQ(Drawn[0].Scaled10, Scaled10);
    EXPECT_EQ(Grid.GetGridState(), gsNormal);
    EXPECT_EQ(Grid.ScreenToPaper(10), 10);
    // The canvas is as the renderer left it.
    EXPECT_EQ(Canvas->GetPen()->GetWidth(), 1);
    EXPECT_EQ(Canvas->GetBrush()->GetStyle(), bsSolid);
  }
}

TEST_F(PrintRange, ScreenToPaperRoundsOnceAndKeepsSizesWhenNotPrinting) {
  TQdCell* Cell = Grid.GetCells(2, 2);
  Cell->SetText("x");
  EXPECT_EQ(Grid.ScreenToPaper(50), 50);
  EXPECT_EQ(Cell->ScreenToPaper(50), 50);
  std::vector<int32_t> OfGrid, OfCell;
  Grid.OnDrawCellText = [&](TObject*, TCanvas*, const TRect&, TPoint, const std::string&, bool&) {
    for (int32_t N : {1, 3, 50, -7}) {
      OfGrid.push_back(Grid.ScreenToPaper(N));
      OfCell.push_back(Cell->ScreenToPaper(N));
    }
  };
  LayOut(300, 3, 3);
  Print(Piece(0, 0, 3, 3));
  // n x 300 / 96 in one step, halves away from zero: 3.125, 9.375, 156.25, -21.875.
  const std::vector<int32_t> Expected{3, 9, 156, -22};
  EXPECT_EQ(OfGrid, Expected);
  EXPECT_EQ(OfCell, Expected);
  EXPECT_EQ(Cell->ScreenToPaper(50), 50);
  // A cell of a model that no grid shows draws at the screen's size.
  TGridStore Store;
  EXPECT_EQ(Store.GetCells(1, 1)->ScreenToPaper(50), 50);
}

TEST_F(PrintRange, NothingIsDrawnForAMissingRecordOrAnEmptyPiece) {
  LayOut(600, 3, 3);
  Grid.GetCells(1, 1)->SetColor(clYellow);
  const TQdPrintRange Whole = Piece(0, 0, 3, 3);
  struct Case {
    const char* Name;
    TQdPrintRange Range;
    bool NoRecord, NoCanvas, NoRange, NoEdges;
  };
  TQdPrintRange NoCols = Whole, NoRows = Whole, Negative = Whole;
  NoCols.ColCount = 0;
  NoRows.RowCount = 0;
  Negative.GridCol = -1;
  const Case Cases[] = {
      {"no record", Whole, true, false, false, false},
      {"no canvas", Whole, false, true, false, false},
      {"no range", Whole, false, false, true, false},
      {"no edges", Whole, false, false, false, true},
      {"no columns", NoCols, false, false, false, false},
      {"no rows", NoRows, false, false, false, false},
      {"before the first column", Negative, false, false, false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TGridPrintRangeInfo I = Info(&C.Range, 4);
    if (C.NoCanvas) I.Canvas = nullptr;
    if (C.NoRange) I.Range = nullptr;
    if (C.NoEdges) I.ColPos = nullptr;
    EXPECT_EQ(Grid.Perform(GM_PRINTRANGE, C.NoRecord ? 0 : reinterpret_cast<uintptr_t>(&I)), 0);
    EXPECT_TRUE(InkBounds(*Page, WholePage(), Paper).IsEmpty());
    EXPECT_EQ(Grid.GetGridState(), gsNormal);
    TQdCell* Cell;
    EXPECT_FALSE(Grid.SeekCell(2, 2, Cell));
  }
  Print(Whole, 4); // the same page with a good record draws
  EXPECT_FALSE(InkBounds(*Page, WholePage(), Paper).IsEmpty());
}

TEST_F(PrintRange, RowsBeyondTheGridGetTheOutlineOnlyAndHiddenColumnsNothing) {
  Grid.SetRowCount(4); // page row 4 shows grid row 4, beyond the last
  Grid.SetTexts(2, 1, "hidden");
  Grid.SetColWidths(2, 0);
  LayOut(600, 3, 5, 1, 0);
  Print(Piece(0, 0, 3, 5), 4);
  TRect Beyond = PageCell(0, 4, 3, 1);
  EXPECT_EQ(Page->GetPixel(Beyond.Left, Middle(Beyond).Y), clBlack);
  EXPECT_EQ(Page->GetPixel(Middle(Beyond).X, Beyond.Bottom), clBlack);
  EXPECT_EQ(Page->GetPixel(Middle(Beyond).X + 50, Middle(Beyond).Y), Paper);
  EXPECT_EQ(Grid.GetRowCount(), 4);
  TQdCell* Cell;
  for (int32_t Col = 1; Col <= 3; ++Col) EXPECT_FALSE(Grid.SeekCell(Col, 4, Cell)) << Col;
  // The hidden column has no width on the page: neither its text nor its header's number
  // spills out; the headers of the other two print their numbers.
  std::vector<TPoint> Texts;
  for (const TDrawnText& D : Drawn) Texts.push_back(D.Coord);
  EXPECT_EQ(Texts, (std::vector<TPoint>{{1, 0}, {3, 0}}));
}

} // namespace
} // namespace orvi
