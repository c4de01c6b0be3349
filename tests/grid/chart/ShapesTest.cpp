// Curve and schedule shapes over a grid's cells: pixels at the places the column and row
// edges give, on screen and on a printed piece, their values, and how they follow rows
// and columns inserted, deleted and moved.
#include "grid/chart/Qdshapes.h"

#include "grid/control/GridPrintRange.h"
#include "grid/control/Selection.h"
#include "grid/control/Vkgrid.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace orvi;

namespace {

constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;

// A grid of 40 x 20 pixel cells painted onto a bitmap.
struct ShapeGrid {
  TOrviGrid Grid;
  TBitmap B{600, 400};
  ShapeGrid() {
    Grid.SetBounds(0, 0, 600, 400);
    Grid.SetColCount(14);
    Grid.SetRowCount(18);
    Grid.SetDefaultColWidth(40);
    Grid.SetDefaultRowHeight(20);
    Grid.GetSelection()->SetVisible(false);
  }
  void Paint() { Grid.PaintTo(B.GetCanvas(), 0, 0); }
  TColor At(int32_t X, int32_t Y) { return B.GetPixel(X, Y); }
  TQdCurveShape* Curve(int32_t L, int32_t R, int32_t T, int32_t Bm, std::vector<double> Values,
                       TColor Color = Red) {
    auto* S = new TQdCurveShape(&Grid, L, R, T, Bm);
    TQdCurveLine* Line = S->AddCurve();
    Line->GetPen()->SetColor(Color);
    for (double V : Values) Line->AddValue(V);
    Grid.AddShape(S);
    return S;
  }
};

// Height Percent of the band from Top down to Bottom.
int32_t Level(int32_t Top, int32_t Bottom, double Percent) {
  return Bottom - static_cast<int32_t>(Round((Bottom - Top) * Percent / 100));
}

TDateTime Month(int Year, int M, int Day = 15) { return EncodeDate(Year, M, Day); }

} // namespace

// 100 on the band's top, 0 on its bottom, point i on column Left + i's left edge, and
// points past the block going on to the right.
TEST(CurveShape, PointsSitOnTheColumnEdgesAtTheirHeights) {
  ShapeGrid G;
  const std::vector<double> Values = {100, 0, 50, 25, 75};
  G.Curve(2, 4, 2, 5, Values);
  G.Paint();
  const int32_t Top = G.Grid.CalcTop(2), Bottom = G.Grid.CalcTop(6);
  for (size_t I = 0; I + 1 < Values.size(); ++I) {
    SCOPED_TRACE(I);
    const int32_t X = G.Grid.CalcLeft(2 + int32_t(I));
    EXPECT_EQ(G.At(X, Level(Top, Bottom, Values[I])), Red);
  }
  // The last segment runs beyond the block's right edge (column 5's left).
  const int32_t X3 = G.Grid.CalcLeft(5), X4 = G.Grid.CalcLeft(6);
  EXPECT_EQ(G.At((X3 + X4) / 2, (Level(Top, Bottom, 25) + Level(Top, Bottom, 75)) / 2), Red);
  EXPECT_NE(G.At(X4 + 5, Level(Top, Bottom, 75) - 1), Red);
}

TEST(CurveShape, CurveValueIndexesAreChecked) {
  TQdCurveLine Line;
  Line.AddValue(1);
  EXPECT_THROW(Line.GetValues(1), EListError);
  EXPECT_THROW(Line.SetValues(-1, 0), EListError);
  TQdCurveLine Copy;
  Line.GetPen()->SetColor(Blue);
  Copy.Assign(&Line);
  EXPECT_EQ(Copy.Count(), 1);
  EXPECT_EQ(Copy.GetPen()->GetColor(), Blue);
  TQdCurveShape Shape(nullptr, 0, 1, 0, 1);
  EXPECT_THROW(Shape.GetCurves(0), EListError);
}

// Shapes follow structural edits as merged ranges do.
TEST(CurveShape, TheBlockFollowsInsertedDeletedAndMovedLines) {
  struct Case {
    const char* Name;
    std::function<void(TOrviGrid&)> Edit;
    int Shapes;
    TRect Block; // first and last column and row, when the shape stays
  } Cases[] = {
      {"a row inserted above", [](TOrviGrid& G) { G.InsertRow(1, 2); }, 1, {2, 5, 4, 7}},
      {"a column inserted inside", [](TOrviGrid& G) { G.InsertCol(3, 1); }, 1, {2, 3, 5, 5}},
      {"rows deleted across its top", [](TOrviGrid& G) { G.DeleteRow(2, 2); }, 1, {2, 2, 4, 3}},
      {"its columns deleted", [](TOrviGrid& G) { G.DeleteCol(2, 3); }, 0, {}},
      {"a row moved out of it", [](TOrviGrid& G) { G.MoveRow(4, 10); }, 1, {2, 3, 4, 4}},
      {"the grid cut short", [](TOrviGrid& G) { G.SetRowCount(4); }, 1, {2, 3, 4, 3}},
      {"cleared", [](TOrviGrid& G) { G.ClearAll(); }, 0, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ShapeGrid G;
    G.Curve(2, 4, 3, 5, {10, 20});
    C.Edit(G.Grid);
    ASSERT_EQ(G.Grid.ShapeCount(), C.Shapes);
    if (C.Shapes) {
      EXPECT_EQ(G.Grid.GetShapes(0)->GetCellRect(), C.Block);
    }
  }
  // A block of one line moves with it.
  ShapeGrid G;
  G.Curve(2, 4, 6, 6, {10});
  G.Grid.MoveRow(6, 2);
  EXPECT_EQ(G.Grid.GetShapes(0)->GetCellRect(), TRect(2, 2, 4, 2));
}

// After a row inserted above and a column inside the block, the shape is drawn at its
// new place.
TEST(CurveShape, IsDrawnWhereItsBlockWentAfterAnEdit) {
  ShapeGrid G;
  G.Curve(2, 4, 2, 5, {100, 100, 100});
  G.Grid.InsertRow(1, 1);
  G.Grid.InsertCol(3, 1);
  G.Paint();
  const int32_t Top = G.Grid.CalcTop(3);
  EXPECT_EQ(G.At(G.Grid.CalcLeft(2) + 1, Top), Red);
  EXPECT_EQ(G.At(G.Grid.CalcLeft(4) - 1, Top), Red);
  EXPECT_NE(G.At(G.Grid.CalcLeft(2) + 1, G.Grid.CalcTop(2)), Red);
}

TEST(ScheduleShape, MonthIndexesAndValuesThatStayLevelThroughGaps) {
  TQdScheduleCurveShape S(nullptr, 0, 11, 0, 8);
  S.StartDate = Month(2024, 1, 1);
  S.EndDate = Month(2024, 12);
  struct Case {
    TDateTime Date;
    int32_t Index;
  } Cases[] = {
      {Month(2024, 1), 1}, {Month(2024, 12), 12}, {Month(2025, 2), 14}, {Month(2023, 7), 0}};
  for (const Case& C : Cases) EXPECT_EQ(S.MonthIndex(C.Date), C.Index);
  EXPECT_EQ(S.MonthCount(), 12);

  TQdCurveLine* Line = S.AddCurve();
  S.AddValue(0, Month(2024, 1), 10);
  S.AddValue(0, Month(2024, 2), 20);
  S.AddValue(0, Month(2024, 5), 50);
  const std::vector<double> Expected = {0, 10, 20, 20, 20, 50};
  ASSERT_EQ(Line->Count(), int32_t(Expected.size()));
  for (int32_t I = 0; I < Line->Count(); ++I)
    EXPECT_EQ(Line->GetValues(I), Expected[size_t(I)]) << I;
  // A date in an earlier year writes the starting point.
  S.AddValue(0, Month(2020, 6), 5);
  EXPECT_EQ(Line->GetValues(0), 5);
  EXPECT_THROW(S.AddValue(1, Month(2024, 1), 1), EListError);

  // A start after March: a date of the start year before it is left out.
  S.StartDate = Month(2024, 3, 1);
  S.AddValue(0, Month(2024, 2), 99);
  EXPECT_EQ(Line->Count(), int32_t(Expected.size()));
}

// March to February: twelve month columns, a year box of 10 months and one of 2, the
// curves over the band between the month row and the five table rows.
TEST(ScheduleShape, DrawsYearsMonthsCurvesAndTable) {
  ShapeGrid G;
  auto* S = new TQdScheduleCurveShape(&G.Grid, 1, 12, 1, 10);
  S->StartDate = Month(2024, 3, 1);
  S->EndDate = Month(2025, 2, 1);
  TQdCurveLine* Line = S->AddCurve();
  Line->GetPen()->SetColor(Red);
  Line->GetPen()->SetWidth(1);
  for (int32_t M = 0; M <= 12; ++M) Line->AddValue(M * 100.0 / 12);
  G.Grid.AddShape(S);
  G.Paint();
  ASSERT_EQ(S->MonthCount(), 12);
  // The month rows read 3 .. 12, 1, 2; curve 0's table its values and increments.
  std::string Months;
  for (int32_t M = 1; M <= 12; ++M) Months += S->MonthBoxText(M, 2) + " ";
  EXPECT_EQ(Months, "3 4 5 6 7 8 9 10 11 12 1 2 ");
  EXPECT_EQ(S->MonthBoxText(12, 6), "2");
  struct Case {
    int32_t Month, Row;
    const char* Text;
  } Table[] = {{1, 7, "8.33"}, {6, 7, "50.00"}, {12, 7, "100.00"}, {6, 8, "8.33"},
               {6, 9, ""},     {6, 10, ""},     {6, 4, ""}};
  for (const Case& C : Table)
    EXPECT_EQ(S->MonthBoxText(C.Month, C.Row), C.Text) << C.Month << "," << C.Row;
  const int32_t X0 = G.Grid.CalcLeft(1), X1 = G.Grid.CalcLeft(13);
  auto MonthX = [&](int32_t M) { return X0 + MulDiv(X1 - X0, M, 12); };
  const int32_t YearMiddle = (G.Grid.CalcTop(1) + G.Grid.CalcTop(2)) / 2;
  const int32_t MonthMiddle = (G.Grid.CalcTop(2) + G.Grid.CalcTop(3)) / 2;
  // Year boxes end at month 10 and at the block's edge; months have a line at each edge.
  EXPECT_EQ(G.At(MonthX(10), YearMiddle), clBlack);
  EXPECT_NE(G.At(MonthX(5), YearMiddle), clBlack);
  for (int32_t M = 0; M <= 12; ++M) EXPECT_EQ(G.At(MonthX(M), MonthMiddle), clBlack) << M;
  // The curve: its start at the band's bottom (the table's top), its end at the top.
  const int32_t BandTop = G.Grid.CalcTop(3), BandBottom = G.Grid.CalcTop(6);
  EXPECT_EQ(G.At(MonthX(0), BandBottom), Red);
  EXPECT_EQ(G.At(MonthX(6), Level(BandTop, BandBottom, 50)), Red);
  EXPECT_EQ(G.At(MonthX(11), Level(BandTop, BandBottom, 1100.0 / 12)), Red);
  // A schedule that ends before it starts draws nothing.
  ShapeGrid Empty;
  auto* Backwards = new TQdScheduleCurveShape(&Empty.Grid, 1, 12, 1, 10);
  Backwards->StartDate = Month(2025, 3);
  Backwards->EndDate = Month(2024, 3);
  Empty.Grid.AddShape(Backwards);
  Empty.Paint();
  EXPECT_NE(Empty.At(G.Grid.CalcLeft(1), YearMiddle), clBlack);
}

// On paper the shape is drawn at the piece's column and row edges, at the print
// resolution, clipped to the piece.
TEST(CurveShape, PrintsOverThePieceAtItsEdges) {
  TOrviGrid Grid;
  Grid.SetColCount(8);
  Grid.SetRowCount(8);
  Grid.SetDefaultColWidth(40);
  Grid.SetDefaultRowHeight(20);
  auto* S = new TQdCurveShape(&Grid, 1, 3, 1, 2);
  TQdCurveLine* Line = S->AddCurve();
  Line->GetPen()->SetColor(Red);
  for (double V : {100.0, 100.0, 0.0, 0.0}) Line->AddValue(V);
  Grid.AddShape(S);
  // Page columns and rows at twice the screen's resolution, from a 10-pixel margin.
  constexpr int32_t Ppi = 192;
  std::vector<int32_t> ColPos{10}, RowPos{10};
  for (int I = 0; I < 4; ++I) ColPos.push_back(ColPos.back() + 80);
  for (int I = 0; I < 4; ++I) RowPos.push_back(RowPos.back() + 40);
  TBitmap Page(400, 200);
  Page.GetCanvas()->SetPixelsPerInch(Ppi);
  Page.GetCanvas()->GetBrush()->SetColor(clWhite);
  Page.GetCanvas()->FillRect(TRect(0, 0, 400, 200));
  TQdPrintRange Piece{0, 0, 4, 4, 1, 1}; // grid columns and rows 1 .. 4
  TGridPrintRangeInfo Info{Page.GetCanvas(), &Piece, ColPos.data(), RowPos.data(), 0, 96, Ppi};
  Grid.Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Info));
  // 100 along the block's top (page row 0's top), 0 along its bottom (page row 2's top).
  EXPECT_EQ(Page.GetPixel(ColPos[0] + 40, RowPos[0]), Red);
  EXPECT_EQ(Page.GetPixel(ColPos[2] + 40, RowPos[2]), Red);
  EXPECT_EQ(Page.GetPixel(ColPos[1] + 40, (RowPos[0] + RowPos[2]) / 2), Red);
  // A piece that holds none of the block draws none of it.
  TBitmap Other(400, 200);
  Other.GetCanvas()->GetBrush()->SetColor(clWhite);
  Other.GetCanvas()->FillRect(TRect(0, 0, 400, 200));
  TQdPrintRange Beyond{0, 0, 2, 2, 5, 5};
  TGridPrintRangeInfo Far{Other.GetCanvas(), &Beyond, ColPos.data(), RowPos.data(), 0, 96, Ppi};
  Grid.Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Far));
  for (int32_t X = 0; X < 400; X += 3)
    for (int32_t Y = 0; Y < 200; Y += 3) ASSERT_NE(Other.GetPixel(X, Y), Red) << X << "," << Y;
}
