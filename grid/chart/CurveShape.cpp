// Curve lines and the curve shape.
#include "grid/chart/Qdshapes.h"

#include "grid/control/Vkgrid.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"

namespace orvi {

// Draws curves of percentage values as polylines across a block of grid cells. The shape owns its
// curve lines, and each line owns its pen and values. Draw takes the screen geometry from the grid
// and passes it to DrawOn, which turns the block's columns into x positions and leaves the
// polylines to DrawCurves. DrawCurves takes the positions as an argument, so a derived shape can
// space the points its own way.
ORVI_IMPLEMENT_CLASS(TQdCurveLine, TPersistent)
ORVI_IMPLEMENT_CLASS(TQdCurveShape, TVkGridShape)

namespace {
void CheckIndex(int32_t Index, int32_t Count) {
  if (Index < 0 || Index >= Count) throw EListError(Format(RtlConsts::SListIndexError, Index));
}
} // namespace

// ---- curve lines

TQdCurveLine::TQdCurveLine() : FPen(std::make_unique<TPen>()) {}
TQdCurveLine::~TQdCurveLine() = default;

double TQdCurveLine::GetValues(int32_t Index) const {
  CheckIndex(Index, Count());
  return FValues[size_t(Index)];
}

void TQdCurveLine::SetValues(int32_t Index, double Value) {
  CheckIndex(Index, Count());
  FValues[size_t(Index)] = Value;
}

void TQdCurveLine::Resize(int32_t NewCount, double Fill) {
  // Only growth has an effect: a count at or below the present one keeps every value.
  if (NewCount > Count()) FValues.resize(size_t(NewCount), Fill);
}

void TQdCurveLine::SetPen(TPen* Value) { FPen->Assign(Value); }

void TQdCurveLine::Assign(TPersistent* Source) {
  auto* Line = dynamic_cast<TQdCurveLine*>(Source);
  if (!Line) {
    TPersistent::Assign(Source);
    return;
  }
  FValues = Line->FValues;
  FPen->Assign(Line->FPen.get());
}

// ---- the curve shape

TQdCurveShape::TQdCurveShape(TQdCustomGrid* Grid, int32_t LeftCol, int32_t RightCol, int32_t TopRow,
                             int32_t BottomRow)
    : FGrid(Grid) {
  // TRect takes left, top, right, bottom, while the constructor receives both columns before the
  // rows.
  SetCellRect(TRect(LeftCol, TopRow, RightCol, BottomRow));
}

TQdCurveShape::~TQdCurveShape() = default;

TQdCurveLine* TQdCurveShape::AddCurve() {
  FCurves.push_back(std::make_unique<TQdCurveLine>());
  return FCurves.back().get();
}

TQdCurveLine* TQdCurveShape::GetCurves(int32_t Index) const {
  CheckIndex(Index, CurveCount());
  return FCurves[size_t(Index)].get();
}

void TQdCurveShape::Draw(TCanvas* Canvas) {
  if (FGrid) DrawOn(Canvas, FGrid->ScreenShapeGeometry());
}

void TQdCurveShape::DrawCurves(TCanvas* Canvas, const TGridShapeGeometry& At,
                               const std::vector<int32_t>& X, int32_t Top, int32_t Bottom) const {
  for (const auto& Curve : FCurves) {
    Canvas->SetPen(Curve->GetPen());
    // The width is set after the pen is selected, so that the scaled width is the one drawn with.
    Canvas->GetPen()->SetWidth(At.Scaled(Curve->GetPen()->GetWidth()));
    const int32_t N = std::min<int32_t>(Curve->Count(), static_cast<int32_t>(X.size()));
    for (int32_t I = 0; I < N; ++I) {
      // With Top 100, Bottom 300 and a value of 25, Y is 300 - 50 = 250. Values are not clamped,
      // so 110 gives 80, above the plot.
      const auto Y =
          Bottom - static_cast<int32_t>(Round((Bottom - Top) * Curve->GetValues(I) / 100));
      if (I == 0)
        Canvas->MoveTo(X[size_t(I)], Y);
      else
        Canvas->LineTo(X[size_t(I)], Y);
    }
  }
}

void TQdCurveShape::DrawOn(TCanvas* Canvas, const TGridShapeGeometry& At) {
  const TRect Block = GetCellRect();
  int32_t Points = 0;
  for (const auto& Curve : FCurves) Points = std::max(Points, Curve->Count());
  // Point i on the left edge of column Left + i.
  std::vector<int32_t> X;
  X.reserve(size_t(Points));
  // Adds up the column widths: a left edge of 10 and widths 20 and 30 give 10, 30, 60. The longest
  // curve sets the number of points.
  for (int32_t I = 0, Edge = At.ColLeft(Block.Left); I < Points; ++I) {
    X.push_back(Edge);
    Edge += At.ColWidth(Block.Left + I);
  }
  // The top of the row after the block is the bottom edge of its last row.
  DrawCurves(Canvas, At, X, At.RowTop(Block.Top), At.RowTop(Block.Bottom + 1));
}

} // namespace orvi
