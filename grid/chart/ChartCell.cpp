// The chart cell: its view filled from a range of a source grid, kept in step with the
// source's edits, drawn into the cell on screen and on paper.
//
// The range's row above (Top - 1) holds the categories, its column to the left (Left - 1)
// the series titles; a range at row or column 0 has none of them.
#include "grid/chart/Qdcharts.h"

#include "grid/model/Qdgridconsts.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"

#include <random>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdBaseChart, TQdDataCell)
ORVI_IMPLEMENT_CLASS(TQdChart, TQdBaseChart)

namespace {

const bool ChartRegistered = [] {
  TQdCellTypeManager::RegisterCellClass(cellChart, TQdChart::StaticClass());
  RegisterClass(TQdChart::StaticClass());
  return true;
}();

// Red, green and blue each drawn from 0 .. 254.
TColor RandomColor() {
  static std::mt19937 Engine{std::random_device{}()};
  std::uniform_int_distribution<int> Part(0, 254);
  return RGB(Part(Engine), Part(Engine), Part(Engine));
}

// A cell that holds no number (text, nothing) counts 0 instead of raising.
double NumberOf(TQdCell* Cell) {
  if (!Cell) return 0;
  double V = 0;
  if (Cell->IsNumberValue()) return Cell->GetAsFloat();
  return TryStrToFloat(Cell->GetText(), V) ? V : 0;
}

} // namespace

// The source grid, forgotten when it is freed.
class TQdBaseChart::TSourceWatch : public TComponent {
public:
  TQdCustomGrid* Grid = nullptr;
  void Watch(TQdCustomGrid* Value) {
    if (Grid == Value) return;
    if (Grid) Grid->RemoveFreeNotification(this);
    Grid = Value;
    if (Grid) Grid->FreeNotification(this);
  }
  ~TSourceWatch() override { Watch(nullptr); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Grid) Grid = nullptr;
  }
};

TQdBaseChart::TQdBaseChart()
    : FChart(std::make_unique<TQdChartView>()), FSource(std::make_unique<TSourceWatch>()) {}

TQdBaseChart::~TQdBaseChart() {
  if (FRegisteredWith) FRegisteredWith->InternalRemoveChart(this);
}

void TQdBaseChart::Initialize() {
  TQdDataCell::Initialize();
  if (auto* Grid = dynamic_cast<TQdCustomDataGrid*>(GetGrid())) {
    Grid->InternalAddChart(this);
    FRegisteredWith = Grid;
  }
}

void TQdBaseChart::DataGridDestroying(TQdCustomGrid* Grid) {
  if (Grid == FRegisteredWith) FRegisteredWith = nullptr;
}

TQdCustomGrid* TQdBaseChart::GetSourceGrid() const { return FSource->Grid; }

void TQdBaseChart::SetDataSouce(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                                TQdCustomGrid* Grid) {
  if (Right < Left || Bottom < Top) throw Exception(GridConsts::SChartRangeInvalid);
  FSource->Watch(Grid ? Grid : GetGrid());
  FLeft = Left;
  FTop = Top;
  FRight = Right;
  FBottom = Bottom;
  LoadCellsByRow();
}

void TQdBaseChart::LoadCellsByRow() {
  FChart->Clear();
  TQdCustomGrid* Source = FSource->Grid;
  if (Source && FRight >= FLeft) {
    TQdCell* Cell = nullptr;
    for (int32_t R = FTop; R <= FBottom; ++R) {
      std::string Title;
      if (FLeft > 0 && Source->SeekCell(FLeft - 1, R, Cell)) Title = Cell->GetText();
      TQdBarSeries* S = FChart->AddBarSeries(Title);
      S->SetColor(RandomColor());
      for (int32_t C = FLeft; C <= FRight; ++C)
        S->AddValue(Source->SeekCell(C, R, Cell) ? NumberOf(Cell) : 0);
    }
    // One text in the row above makes the whole row the categories.
    bool Categories = false;
    for (int32_t C = FLeft; FTop > 0 && C <= FRight && !Categories; ++C)
      Categories = Source->SeekCell(C, FTop - 1, Cell) && !Cell->GetText().empty();
    for (int32_t C = FLeft; Categories && C <= FRight; ++C)
      FChart->HorzAxis()->Add(Source->SeekCell(C, FTop - 1, Cell) ? Cell->GetText() : "");
  }
  Invalidate();
}

void TQdBaseChart::CheckDataSourceChange(TQdCustomGrid* Grid, TQdCell* Cell) {
  if (!Cell || Grid != FSource->Grid || FRight < FLeft) return;
  const int32_t C = Cell->GetCol(), R = Cell->GetRow();
  const bool TitleCol = C == FLeft - 1, CategoryRow = R == FTop - 1;
  if (C < FLeft - 1 || C > FRight || R < FTop - 1 || R > FBottom) return;
  if (TitleCol && CategoryRow) return; // the corner feeds nothing
  if (TitleCol) {
    GetSeriesItems(R - FTop)->SetName(Cell->GetText());
  } else if (CategoryRow) {
    TQdAxisItems* Items = FChart->HorzAxis()->GetItems();
    while (Items->Count() <= C - FLeft) Items->Add("");
    Items->GetItems(C - FLeft)->Text = Cell->GetText();
  } else {
    GetSeriesItems(R - FTop)->SetValues(C - FLeft, NumberOf(Cell));
  }
  Invalidate();
}

TQdBarSeries* TQdBaseChart::AddBarSeries() { return FChart->AddBarSeries("aaa"); }

TQdBarSeries* TQdBaseChart::GetBarSeries(int32_t I) const {
  auto* Bar = dynamic_cast<TQdBarSeries*>(FChart->GetSeriesItems(I));
  if (!Bar) throw EInvalidCast("Invalid class typecast");
  return Bar;
}

void TQdBaseChart::Draw(TCanvas* Canvas, const TRect& Rect, TPoint Coord) {
  FChart->ClientRect = Rect;
  FChart->Paint(Canvas);
}

void TQdBaseChart::Print(TCanvas* Canvas, const TRect& Rect) {
  if (const TFont* Font = DisplayFont()) Canvas->SetFont(const_cast<TFont*>(Font));
  FChart->ClientRect = Rect;
  FChart->Print(Canvas, this);
}

} // namespace orvi
