// The chart view and the chart cell.
//
// The chart view: a bar chart drawn into a rectangle of any canvas, with a value axis
// on the left, a category axis below, dotted grid lines, one bar per value of each
// series side by side per category, and a legend box with a shadow at the right.
//
// The view has no window. Its host fills it (Clear; AddBarSeries, Color, AddValue per
// value; HorzAxis()->Add per category label), sets ClientRect and calls Paint, or Print
// while a grid prints: then the fixed sizes of the layout are scaled from screen pixels
// to the printer's through the cell printed. Every number it computes is in pixels of
// the canvas it draws on; a layout without room, or an empty range, draws nothing.
#pragma once

#include "grid/cells/Qdstdcells.h"
#include "grid/data/Qddatagrid.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TCanvas;
class TQdCell;
class TQdChartView;

class TQdChartElement : public TObject {
  ORVI_CLASS(TQdChartElement)
public:
  explicit TQdChartElement(TQdChartView* View) : FView(View) {}
  TQdChartView* GetView() const { return FView; }
  virtual void BeforeDrawChart() {}
  virtual void AfterDrawChart() {}
  virtual void Draw() {}
  // Either element's class is the other's or derives from it.
  bool SameClass(const TQdChartElement* Other) const;

protected:
  TQdChartView* FView;
};

class TQdChartAxis;

class TQdBaseSeries : public TQdChartElement {
  ORVI_CLASS(TQdBaseSeries)
public:
  using TQdChartElement::TQdChartElement;
  int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
  // EListError for an index outside 0 .. Count - 1.
  double GetValues(int32_t Index) const;
  void SetValues(int32_t Index, double Value);
  int32_t AddValue(double Value);
  // EListError for an index outside 0 .. Count.
  void InsertValue(int32_t Index, double Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  // The series' place in its view's list.
  int32_t Index() const;

private:
  std::vector<double> FValues;
  TColor FColor = 0;
  std::string FName;
};

class TQdXYSeries : public TQdBaseSeries {
  ORVI_CLASS(TQdXYSeries)
public:
  using TQdBaseSeries::TQdBaseSeries;
  virtual double GetFirstXValue() const { return 0.0; }
  virtual double GetLastXValue() const { return Count() - 1.0; }
  virtual TQdChartAxis* GetHorzAxis() const;
  virtual TQdChartAxis* GetVertAxis() const;
  // The least and greatest value; left as they were without values.
  void GetYMinMaxValue(double& Min, double& Max) const;
};

class TQdBarSeries : public TQdXYSeries {
  ORVI_CLASS(TQdBarSeries)
public:
  using TQdXYSeries::TQdXYSeries;
  int32_t GetKindCount() const { return FKindCount; }
  int32_t GetKindIndex() const { return FKindIndex; }
  void BeforeDrawChart() override;
  void Draw() override;

private:
  int32_t FKindCount = 0;
  int32_t FKindIndex = 0;
};

// A label of the category axis at a category position.
struct TQdAxisItem {
  std::string Text;
  double Value = 0.0;
};

class TQdAxisItems {
public:
  // At the next category: its value is the item count before it.
  TQdAxisItem* Add(const std::string& Text) { return Add(double(Count()), Text); }
  TQdAxisItem* Add(double Value, const std::string& Text);
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError for an index out of range.
  TQdAxisItem* GetItems(int32_t Index) const;

private:
  std::vector<std::unique_ptr<TQdAxisItem>> FItems;
};

class TQdChartAxis : public TQdChartElement {
  ORVI_CLASS(TQdChartAxis)
public:
  using TQdChartElement::TQdChartElement;
  double MaxValue = 0.0, MinValue = 0.0;            // the data's extent
  double Range = 0.0, AxisMin = 0.0, AxisMax = 0.0; // the extent shown, margins included
  double Step = 0.0;                                // between labelled ticks
  TRect AxisRect;
  TQdAxisItems* GetItems() { return &FItems; }
  TQdAxisItem* Add(const std::string& Text) { return FItems.Add(Text); }
  void Clear() { FItems.Clear(); }
  virtual int32_t CalcValuePos(double Value) const { return -1; }

protected:
  // Range and Step can be drawn: finite, and more than a hair.
  bool Drawable() const;

private:
  TQdAxisItems FItems;
};

class TQdChartVertAxis : public TQdChartAxis {
  ORVI_CLASS(TQdChartVertAxis)
public:
  using TQdChartAxis::TQdChartAxis;
  void BeforeDrawChart() override;
  void Draw() override;
  int32_t CalcValuePos(double Value) const override;
};

class TQdChartHorzAxis : public TQdChartAxis {
  ORVI_CLASS(TQdChartHorzAxis)
public:
  using TQdChartAxis::TQdChartAxis;
  void BeforeDrawChart() override;
  void Draw() override;
  int32_t CalcValuePos(double Value) const override;

private:
  void DrawValueTick();
  void DrawTextTick();
};

class TQdChartLegend : public TQdChartElement {
  ORVI_CLASS(TQdChartLegend)
public:
  using TQdChartElement::TQdChartElement;
  TRect LegendRect;
  void BeforeDrawChart() override;
  void Draw() override;
};

enum TMultiBarType : uint8_t { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };

// Steps of 2, 5 or 10 times a power of ten: 1.3 -> 2, 2 -> 5, 0.25 -> 0.5, 37 -> 50.
// 0 for 0, and for what is negative or not finite (no step can be drawn).
double NiceStep(double X);

class TQdChartView : public TObject {
  ORVI_CLASS(TQdChartView)
public:
  TQdChartView();
  ~TQdChartView() override;
  TQdChartView(const TQdChartView&) = delete;
  TQdChartView& operator=(const TQdChartView&) = delete;

  // Named Name, or NewSeriesName when Name is empty.
  TQdBarSeries* AddBarSeries(const std::string& Name);
  int32_t SeriesCount() const { return static_cast<int32_t>(FSeries.size()); }
  // EListError for an index out of range.
  TQdBaseSeries* GetSeriesItems(int32_t Index) const;
  int32_t IndexOfSeries(const TQdBaseSeries* Series) const;
  // "Series<n>" with the least n >= 1 that no series is named (without regard to case).
  std::string NewSeriesName() const;
  int32_t IndexOfSeriesName(const std::string& Name) const;
  // Every series, and both axes' labels.
  void Clear();

  void Paint(TCanvas* Canvas);
  // Paint with the fixed sizes scaled through Cell's print resolution.
  void Print(TCanvas* Canvas, TQdCell* Cell);

  TQdChartHorzAxis* HorzAxis() const { return FHorzAxis.get(); }
  TQdChartVertAxis* VertAxis() const { return FVertAxis.get(); }
  TQdChartLegend* Legend() const { return FLegend.get(); }
  TCanvas* GetCanvas() const { return FCanvas; }
  TQdCell* GetPrintCell() const { return FPrintCell; }
  TRect ClientRect;
  bool GetExtraBarSlot() const { return FExtraBarSlot; }
  void SetExtraBarSlot(bool Value) { FExtraBarSlot = Value; }
  TMultiBarType GetMultiBar() const { return FMultiBar; }
  void SetMultiBar(TMultiBarType Value) { FMultiBar = Value; }
  int32_t GetBarSeriesCount() const { return FBarSeriesCount; }
  int32_t GetBarWidth() const { return FBarWidth; }
  int32_t GetBarGroupWidth() const { return FBarGroupWidth; }

  // The plot's right and top edges.
  int32_t ClientRight() const { return FHorzAxis->AxisRect.Right; }
  int32_t ClientTop() const { return FVertAxis->AxisRect.Top; }
  // A fixed size in screen pixels, in pixels of the canvas drawn on.
  int32_t Scaled(int32_t ScreenPixels) const;
  int32_t CalcBarTopMargin() const { return Scaled(30); }
  int32_t ColorBoxWidth() const { return Scaled(10); }
  int32_t SpaceWidth() const { return Scaled(5); }
  // Room a category label may take (never scaled).
  static constexpr int32_t CalcLabelMaxWidth = 36;
  // The text height of "09" with 20 per cent more.
  int32_t CalcLabelMaxHeight() const;

  virtual int32_t CalcBarWidth();
  virtual void CalcYMinMaxValue(double& Min, double& Max) const;
  virtual void CalcXMinMaxValue(double& Min, double& Max) const;

protected:
  // Places the legend, the plot and both axis bands in ClientRect; false without room.
  bool CalcAxesRect();

private:
  TQdCell* FPrintCell = nullptr;
  bool FExtraBarSlot = true;
  std::vector<std::unique_ptr<TQdBaseSeries>> FSeries;
  TCanvas* FCanvas = nullptr;
  std::unique_ptr<TQdChartHorzAxis> FHorzAxis;
  std::unique_ptr<TQdChartVertAxis> FVertAxis;
  std::unique_ptr<TQdChartLegend> FLegend;
  int32_t FBarSeriesCount = 0;
  int32_t FBarWidth = 0;
  int32_t FBarGroupWidth = 0;
  TMultiBarType FMultiBar = mbNone;
};

// ---- the chart cell

// A data cell, usually merged over a block, that shows a bar chart of a range of a source
// grid: a series per row of the range, titled by the cell left of the row, its values
// the row's numbers (a cell that holds no number counts 0), and the texts of the row
// above the range as categories. In a data grid it follows every edit of its source.
class TQdBaseChart : public TQdDataCell, public IQdGridChart {
  ORVI_CLASS(TQdBaseChart)
public:
  TQdBaseChart();
  ~TQdBaseChart() override;

  // The range (inclusive) of Grid, or of the cell's own grid when Grid is nullptr; an
  // inverted range raises "范围不正确" and keeps the chart as it was.
  void SetDataSouce(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                    TQdCustomGrid* Grid = nullptr);
  void LoadCellsByRow();
  // Cell of Grid changed: a title, a category or a value of the range takes it, and the
  // chart repaints; anything else changes nothing.
  void CheckDataSourceChange(TQdCustomGrid* Grid, TQdCell* Cell) override;
  void DataGridDestroying(TQdCustomGrid* Grid) override;
  // Cleared when that grid goes.
  TQdCustomGrid* GetSourceGrid() const;
  TRect GetDataRange() const { return {FLeft, FTop, FRight, FBottom}; }

  TQdChartView* GetChart() const { return FChart.get(); }
  // A series titled "aaa".
  TQdBarSeries* AddBarSeries();
  // EListError for an index out of range, EInvalidCast for a series of another kind.
  TQdBarSeries* GetBarSeries(int32_t I) const;
  int32_t GetSeriesCount() const { return FChart->SeriesCount(); }
  TQdBaseSeries* GetSeriesItems(int32_t I) const { return FChart->GetSeriesItems(I); }
  TQdChartHorzAxis* GetBottomAxis() const { return FChart->HorzAxis(); }

  void Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) override;
  void Print(TCanvas* Canvas, const TRect& Rect) override;
  bool DrawsWhenEmpty() const override { return true; }
  bool HintsCutText() const override { return false; }

protected:
  void Initialize() override;

private:
  class TSourceWatch;
  std::unique_ptr<TQdChartView> FChart;
  std::unique_ptr<TSourceWatch> FSource;
  int32_t FLeft = 0, FTop = 0, FRight = -1, FBottom = -1;
  TQdCustomDataGrid* FRegisteredWith = nullptr;
};

// The kind registered as cellChart.
class TQdChart : public TQdBaseChart {
  ORVI_CLASS(TQdChart)
public:
  using TQdBaseChart::TQdBaseChart;
};

} // namespace orvi
