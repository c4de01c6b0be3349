// Shapes an application draws over blocks of a grid's cells: curves of percentage values
// across a block, and a month-by-month schedule chart with its year and month rows, the
// curves and a table of cumulative and monthly values under them. The application makes
// them, fills their values and hands them to the grid (AddShape), which owns them.
#pragma once

#include "grid/model/GridShapes.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TPen;
class TQdCustomGrid;

// A polyline of values in per cent of the plot's height: 0 at its bottom, 100 at its top.
class TQdCurveLine : public TPersistent {
  ORVI_CLASS(TQdCurveLine)
public:
  TQdCurveLine();
  ~TQdCurveLine() override;
  int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
  // EListError for an index outside 0 .. Count - 1.
  double GetValues(int32_t Index) const;
  void SetValues(int32_t Index, double Value);
  void AddValue(double Value) { FValues.push_back(Value); }
  void Clear() { FValues.clear(); }
  // Grows to Count values, new ones taking Fill.
  void Resize(int32_t Count, double Fill);
  TPen* GetPen() const { return FPen.get(); }
  void SetPen(TPen* Value);
  // From another curve line: its values and pen.
  void Assign(TPersistent* Source) override;

private:
  std::unique_ptr<TPen> FPen;
  std::vector<double> FValues;
};

// Curves across the block: point i on the left edge of the block's column i, values
// past the last column going on to the right.
class TQdCurveShape : public TVkGridShape {
  ORVI_CLASS(TQdCurveShape)
public:
  TQdCurveShape(TQdCustomGrid* Grid, int32_t LeftCol, int32_t RightCol, int32_t TopRow,
                int32_t BottomRow);
  ~TQdCurveShape() override;
  TQdCurveLine* AddCurve();
  int32_t CurveCount() const { return static_cast<int32_t>(FCurves.size()); }
  // EListError for an index out of range.
  TQdCurveLine* GetCurves(int32_t Index) const;
  TQdCustomGrid* GetGrid() const { return FGrid; }
  void Draw(TCanvas* Canvas) override;
  void DrawOn(TCanvas* Canvas, const TGridShapeGeometry& At) override;

protected:
  // The curves as polylines through (X[i], the value's height between Top and Bottom),
  // their pens as wide on paper as on screen.
  void DrawCurves(TCanvas* Canvas, const TGridShapeGeometry& At, const std::vector<int32_t>& X,
                  int32_t Top, int32_t Bottom) const;

private:
  std::vector<std::unique_ptr<TQdCurveLine>> FCurves;
  TQdCustomGrid* FGrid;
};

// A schedule from StartDate's month to EndDate's (only year and month count): in the
// block's first row a box per year, in the second the month numbers, then the curves,
// and in its last five rows the month numbers again and, for curves 0 and 1, the value
// reached and the month's increment ("#.00"). Index 0 of a curve is its start before
// the first month; index m is month m.
class TQdScheduleCurveShape : public TQdCurveShape {
  ORVI_CLASS(TQdScheduleCurveShape)
public:
  using TQdCurveShape::TQdCurveShape;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  // Month 1 is the start month; a date in an earlier year gives 0, one earlier in the
  // start year -1 (ignored by AddValue).
  int32_t MonthIndex(TDateTime Date) const;
  // The months from start to end, both counted (0 or less: nothing is drawn).
  int32_t MonthCount() const;
  // The curve's value at Date's month; months skipped since its last value keep that
  // value, so the curve stays level through them.
  void AddValue(int32_t CurveIndex, TDateTime Date, double Value);
  // What month M's box in Row shows: the month's number in the block's second row and
  // fifth-last row, curve 0's value and increment in the next two, curve 1's in the last
  // two ("#.00"; empty without such a value), nothing in the rows between.
  std::string MonthBoxText(int32_t M, int32_t Row) const;
  void DrawOn(TCanvas* Canvas, const TGridShapeGeometry& At) override;
};

} // namespace orvi
