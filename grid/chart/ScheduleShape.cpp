// The schedule shape: a year row, a month row, the curves, and five table rows.
//
// DrawOn: the month columns' edges across the block -> the month boxes of every row
// below the year row (month numbers, curve values and increments) -> the year boxes ->
// the curves over the band between the month row and the table.
#include "grid/chart/Qdshapes.h"

#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridclasses.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Rounding.h"

#include <string>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdScheduleCurveShape, TQdCurveShape)

namespace {
void YearMonth(TDateTime Date, int& Year, int& Month) {
  int Day = 0;
  DecodeDate(Date, Year, Month, Day);
}
} // namespace

int32_t TQdScheduleCurveShape::MonthIndex(TDateTime Date) const {
  int Y0 = 0, M0 = 0, Y = 0, M = 0;
  YearMonth(StartDate, Y0, M0);
  YearMonth(Date, Y, M);
  if (Y < Y0) return 0;
  return (Y - Y0) * 12 + (M - M0) + 1;
}

int32_t TQdScheduleCurveShape::MonthCount() const { return MonthIndex(EndDate); }

void TQdScheduleCurveShape::AddValue(int32_t CurveIndex, TDateTime Date, double Value) {
  TQdCurveLine* Curve = GetCurves(CurveIndex);
  const int32_t K = MonthIndex(Date);
  if (K < 0) return; // before the start month of the start year
  if (K >= Curve->Count())
    Curve->Resize(K + 1, Curve->Count() ? Curve->GetValues(Curve->Count() - 1) : 0);
  Curve->SetValues(K, Value);
}

std::string TQdScheduleCurveShape::MonthBoxText(int32_t M, int32_t Row) const {
  const TRect Block = GetCellRect();
  auto Value = [&](int32_t Curve, bool Increment) -> std::string {
    if (CurveCount() <= Curve || GetCurves(Curve)->Count() <= M) return {};
    const TQdCurveLine* Line = GetCurves(Curve);
    return FormatFloat("#.00", Line->GetValues(M) - (Increment ? Line->GetValues(M - 1) : 0));
  };
  // The month rows first, when a short block makes rows coincide.
  if (Row == Block.Top + 1 || Row == Block.Bottom - 4) {
    int Year = 0, StartMonth = 0;
    YearMonth(StartDate, Year, StartMonth);
    return std::to_string((StartMonth - 1 + M - 1) % 12 + 1);
  }
  if (Row == Block.Bottom - 3) return Value(0, false);
  if (Row == Block.Bottom - 2) return Value(0, true);
  if (Row == Block.Bottom - 1) return Value(1, false);
  if (Row == Block.Bottom) return Value(1, true);
  return {};
}

void TQdScheduleCurveShape::DrawOn(TCanvas* Canvas, const TGridShapeGeometry& At) {
  const int32_t N = MonthCount();
  if (N <= 0) return;
  const TRect Block = GetCellRect();
  const int32_t X0 = At.ColLeft(Block.Left), X1 = At.ColLeft(Block.Right + 1);
  const int32_t Y0 = At.RowTop(Block.Top);
  // Month m's left edge; edges past the end month go on at the same spacing.
  auto MonthX = [&](int32_t M) { return X0 + MulDiv(X1 - X0, M, N); };
  int StartYear = 0, StartMonth = 0, EndYear = 0, EndMonth = 0;
  YearMonth(StartDate, StartYear, StartMonth);
  YearMonth(EndDate, EndYear, EndMonth);

  if (TQdCustomGrid* Grid = GetGrid()) Canvas->SetFont(Grid->GetFont());
  Canvas->GetPen()->SetColor(clBlack);
  Canvas->GetPen()->SetWidth(At.Scaled(1));
  Canvas->GetPen()->SetStyle(psSolid);
  Canvas->GetBrush()->SetStyle(bsClear);
  auto Box = [&](int32_t Left, int32_t Right, int32_t Row, const std::string& Text) {
    TRect R(Left, At.RowTop(Row), Right + 1, At.RowTop(Row + 1) + 1);
    Canvas->Rectangle(R);
    if (!Text.empty()) WriteText(Canvas, R, 2, 0, Text, gaCenterCenter, false);
  };
  for (int32_t M = 1; M <= N; ++M)
    for (int32_t Row = Block.Top + 1; Row <= Block.Bottom; ++Row)
      Box(MonthX(M - 1), MonthX(M), Row, MonthBoxText(M, Row));
  for (int Year = StartYear, First = 0; Year <= EndYear; ++Year) {
    const int32_t Next = Year == EndYear ? N : First + (Year == StartYear ? 13 - StartMonth : 12);
    Box(MonthX(First), Year == EndYear ? X1 : MonthX(Next), Block.Top, std::to_string(Year) + "年");
    First = Next;
  }
  std::vector<int32_t> X;
  int32_t Points = 0;
  for (int32_t I = 0; I < CurveCount(); ++I) Points = std::max(Points, GetCurves(I)->Count());
  for (int32_t M = 0; M < Points; ++M) X.push_back(MonthX(M));
  const int32_t Top = Y0 + At.RowHeight(Block.Top) + At.RowHeight(Block.Top + 1);
  DrawCurves(Canvas, At, X, Top, At.RowTop(Block.Bottom - 4));
}

} // namespace orvi
