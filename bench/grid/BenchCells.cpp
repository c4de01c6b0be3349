// Cell text and merged ranges against Qt.
//
// Text: SetText of 1,000,000 typed texts (numbers and dates, half each) into a grid of
// 100,000 x 10 cells, parsed into typed values, against QStandardItemModel::setData of
// the value QLocale::toDouble or QDate::fromString reads from the same text; GetText of
// 1,000,000 numbers through format indexes 0, 4, 14 and 5 against data() formatted with
// QString::number, QLocale::toString and QLocale::toCurrencyString.
//
// Merged ranges: 10,000 (and 1,000) disjoint 2 x 2 ranges merged one by one, and
// 100,000 lookups of the anchor of a position (ReCaclCoord), against QTableView's
// spans (setSpan, rowSpan) and against a plain list scanned for every query.
#include "bench/OffscreenApplication.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberFormat.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace orvi;

namespace {
constexpr int32_t Rows = 100000;
constexpr int32_t Cols = 10;
constexpr int32_t CellCount = Rows * Cols;

// Half numbers as people type them, half dates in the short date format.
const std::vector<std::string>& TypedTexts() {
  // Built once on the first call. Callers fetch the texts before their timing loop, so generating
  // them is not measured.
  static const std::vector<std::string> Texts = [] {
    std::vector<std::string> T(CellCount);
    // The fixed seed gives every run the same texts, which keeps results comparable.
    std::mt19937 Gen(42);
    for (int32_t I = 0; I < CellCount; ++I) {
      // Cols is even, so odd grid columns receive only numbers and even ones only dates. A draw of
      // 123456 becomes 1234.56; dates run from 2000-01-01 to 8999 days later, 2024-08-21.
      if (I % 2 == 0)
        T[I] = FloatToStr(static_cast<double>(Gen() % 1000000) / 100);
      else
        T[I] = DateToStr(EncodeDate(2000, 1, 1) + Gen() % 9000);
    }
    return T;
  }();
  return Texts;
}

const std::vector<QString>& TypedQTexts() {
  static const std::vector<QString> Texts = [] {
    std::vector<QString> T;
    T.reserve(CellCount);
    // Converted from the same strings, so both sides parse identical characters and the UTF-16
    // conversion stays outside the timing.
    for (const std::string& S : TypedTexts()) T.push_back(QString::fromStdString(S));
    return T;
  }();
  return Texts;
}

// Numbers that are also days of this century, so every format shows them.
double CellNumber(int32_t I) { return 36526.0 + (I % 9000) + (I % 100) / 100.0; }

std::unique_ptr<TOrviGrid> NewGrid() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetColCount(Cols + 1);
  G->SetRowCount(Rows + 1);
  return G;
}

// The unnamed int exists because ORVI_CELL_BENCH passes an argument to every function it
// registers.
void SetTextOrvi(benchmark::State& State, int) {
  const std::vector<std::string>& Texts = TypedTexts();
  for (auto _ : State) {
    // Each iteration starts with a new grid, so every SetTexts meets a cell not yet written.
    // Building it is not timed.
    State.PauseTiming();
    auto G = NewGrid();
    State.ResumeTiming();
    for (int32_t I = 0; I < CellCount; ++I) G->SetTexts(1 + I % Cols, 1 + I / Cols, Texts[I]);
    State.PauseTiming();
    // Destroyed explicitly while the timer is paused; left to the end of the scope, the
    // destruction would be timed.
    G.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * CellCount);
}

void SetTextQt(benchmark::State& State, int) {
  const std::vector<QString>& Texts = TypedQTexts();
  QLocale Locale(QLocale::C);
  for (auto _ : State) {
    State.PauseTiming();
    auto M = std::make_unique<QStandardItemModel>(Rows + 1, Cols + 1);
    State.ResumeTiming();
    for (int32_t I = 0; I < CellCount; ++I) {
      bool Number;
      double Value = Locale.toDouble(Texts[I], &Number);
      QVariant V = Number ? QVariant(Value) : QVariant(QDate::fromString(Texts[I], "yyyy-MM-dd"));
      // The model takes row before column, the reverse of the grid's calls.
      M->setData(M->index(1 + I / Cols, 1 + I % Cols), V);
    }
    State.PauseTiming();
    M.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * CellCount);
}

void GetTextOrvi(benchmark::State& State, uint16_t FormatIndex) {
  auto G = NewGrid();
  // The format is set once on each column's style, not on the cells.
  for (int32_t C = 1; C <= Cols; ++C) G->GetCols(C)->GetStyle()->SetFormatIndex(FormatIndex);
  for (int32_t I = 0; I < CellCount; ++I)
    G->GetCells(1 + I % Cols, 1 + I / Cols)->SetAsFloat(CellNumber(I));
  for (auto _ : State) {
    // Adding up the lengths uses every returned text, so the calls cannot be dropped as dead code.
    size_t Length = 0;
    for (int32_t I = 0; I < CellCount; ++I)
      Length += G->GetTexts(1 + I % Cols, 1 + I / Cols).size();
    benchmark::DoNotOptimize(Length);
  }
  State.SetItemsProcessed(State.iterations() * CellCount);
}

QString QtText(const QLocale& Locale, double V, uint16_t FormatIndex) {
  // Day 0 of the cell numbers: 36526 days later is 2000-01-01.
  static const QDate Epoch(1899, 12, 30);
  switch (FormatIndex) {
  case 4:
    return Locale.toString(V, 'f', 2);
  case 14:
    // The cast drops the time of day: 39871.45 becomes day 39871, shown as 2009-02-27.
    return Epoch.addDays(static_cast<qint64>(V)).toString("yyyy-MM-dd");
  case 5:
    return Locale.toCurrencyString(V, QStringLiteral("￥"), 0);
  default:
    // 15 significant digits hide binary rounding noise, so 39871.45 prints as typed.
    return QString::number(V, 'g', 15);
  }
}

void GetTextQt(benchmark::State& State, uint16_t FormatIndex) {
  QStandardItemModel M(Rows + 1, Cols + 1);
  for (int32_t I = 0; I < CellCount; ++I)
    M.setData(M.index(1 + I / Cols, 1 + I % Cols), CellNumber(I));
  QLocale Locale(QLocale::English, QLocale::UnitedStates); // groups thousands like "#,##0"
  for (auto _ : State) {
    qsizetype Length = 0;
    for (int32_t I = 0; I < CellCount; ++I)
      Length += QtText(Locale, M.data(M.index(1 + I / Cols, 1 + I % Cols)).toDouble(), FormatIndex)
                    .size();
    benchmark::DoNotOptimize(Length);
  }
  State.SetItemsProcessed(State.iterations() * CellCount);
}

// --- merged ranges ---

constexpr int32_t RangesPerRow = 50;

// Range I: 2 x 2 cells with a free row and column around it (inclusive rectangle).
TRect RangeAt(int32_t I) {
  // A step of 3 leaves one free line after each 2 x 2 range. I = 57 gives Col 22 and Row 4, hence
  // the rectangle {22, 4, 23, 5}.
  int32_t Col = 1 + 3 * (I % RangesPerRow), Row = 1 + 3 * (I / RangesPerRow);
  return {Col, Row, Col + 1, Row + 1};
}

// Count has to be a multiple of RangesPerRow, because the division drops a partial last row of
// ranges. For 1000 the grid has 62 rows and the last range covers rows 58 and 59.
std::unique_ptr<TOrviGrid> MergeGrid(int32_t Count) {
  auto G = std::make_unique<TOrviGrid>();
  G->SetColCount(3 * RangesPerRow + 2);
  G->SetRowCount(3 * (Count / RangesPerRow) + 2);
  return G;
}

// 100,000 positions spread over the area of the ranges, about half of them covered.
std::vector<TPoint> LookupPoints(int32_t Count) {
  std::vector<TPoint> P(100000);
  std::mt19937 Gen(7);
  // Count must be at least RangesPerRow, or Height is 0 and the modulo below divides by zero. Each
  // 3 x 3 block has 4 merged cells, so about 44% of the points hit a range.
  uint32_t Height = 3 * static_cast<uint32_t>(Count / RangesPerRow);
  for (TPoint& X : P)
    X = {static_cast<int32_t>(1 + Gen() % (3 * RangesPerRow)),
         static_cast<int32_t>(1 + Gen() % Height)};
  return P;
}

// The peer list: every query scans all ranges.
struct TRangeList {
  std::vector<TRect> Ranges; // exclusive right and bottom
  void Merge(const TRect& R) {
    // Widens the inclusive rectangle to the exclusive form stored in Ranges: {1, 1, 2, 2} becomes
    // {1, 1, 3, 3}.
    TRect X(R.Left, R.Top, R.Right + 1, R.Bottom + 1), Common;
    // An overlapping range is ignored, which keeps the list disjoint and lets ReCalcCoord stop at
    // its first hit. Merging 10,000 disjoint ranges costs about 50 million tests.
    for (const TRect& U : Ranges)
      if (IntersectRect(Common, U, X)) return;
    Ranges.push_back(X);
  }
  // Returns true only if P changed: (2, 2) moves to (1, 1), while an anchor or a free cell stays
  // put and gives false.
  bool ReCalcCoord(TPoint& P) const {
    for (const TRect& U : Ranges)
      if (U.Contains(P)) {
        bool Moved = U.TopLeft() != P;
        P = U.TopLeft();
        return Moved;
      }
    return false;
  }
};

// QTableView needs an application object; it runs without a display.
void EnsureApplication() { bench::EnsureOffscreenApplication(); }

struct TSpanView {
  // Declared before View so that it is destroyed after it; setModel does not take ownership.
  QStandardItemModel Model;
  QTableView View;
  explicit TSpanView(int32_t Count) : Model(3 * (Count / RangesPerRow) + 2, 3 * RangesPerRow + 2) {
    View.setModel(&Model);
  }
  // The rectangle is inclusive, so its height of 1 means a span of 2 rows.
  void Merge(const TRect& R) { View.setSpan(R.Top, R.Left, R.Height() + 1, R.Width() + 1); }
};

void MergeOrvi(benchmark::State& State, int32_t Count) {
  for (auto _ : State) {
    State.PauseTiming();
    auto G = MergeGrid(Count);
    State.ResumeTiming();
    for (int32_t I = 0; I < Count; ++I) G->Merge(RangeAt(I));
    State.PauseTiming();
    G.reset();
    State.ResumeTiming();
  }
}

void MergeList(benchmark::State& State, int32_t Count) {
  for (auto _ : State) {
    // Unlike the other two, the list is created and freed inside the timing.
    TRangeList L;
    for (int32_t I = 0; I < Count; ++I) L.Merge(RangeAt(I));
    benchmark::DoNotOptimize(L.Ranges.data());
  }
}

void MergeQt(benchmark::State& State, int32_t Count) {
  EnsureApplication();
  for (auto _ : State) {
    State.PauseTiming();
    auto Spans = std::make_unique<TSpanView>(Count);
    State.ResumeTiming();
    for (int32_t I = 0; I < Count; ++I) Spans->Merge(RangeAt(I));
    State.PauseTiming();
    Spans.reset();
    State.ResumeTiming();
  }
}

void LookupOrvi(benchmark::State& State, int32_t Count) {
  auto G = MergeGrid(Count);
  for (int32_t I = 0; I < Count; ++I) G->Merge(RangeAt(I));
  std::vector<TPoint> Points = LookupPoints(Count);
  for (auto _ : State) {
    int64_t Moved = 0;
    // P is a copy, so every iteration looks up the original positions rather than anchors left by
    // the previous one.
    for (TPoint P : Points) Moved += G->ReCaclCoord(P);
    benchmark::DoNotOptimize(Moved);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Points.size()));
}

void LookupList(benchmark::State& State, int32_t Count) {
  TRangeList L;
  for (int32_t I = 0; I < Count; ++I) L.Merge(RangeAt(I));
  std::vector<TPoint> Points = LookupPoints(Count);
  for (auto _ : State) {
    int64_t Moved = 0;
    for (TPoint P : Points) Moved += L.ReCalcCoord(P);
    benchmark::DoNotOptimize(Moved);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Points.size()));
}

void LookupQt(benchmark::State& State, int32_t Count) {
  EnsureApplication();
  TSpanView Spans(Count);
  for (int32_t I = 0; I < Count; ++I) Spans.Merge(RangeAt(I));
  std::vector<TPoint> Points = LookupPoints(Count);
  for (auto _ : State) {
    // Hides the constant Rows. An unmerged cell adds 1 and a merged one 2.
    int64_t Rows = 0;
    for (TPoint P : Points) Rows += Spans.View.rowSpan(P.Y, P.X);
    benchmark::DoNotOptimize(Rows);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Points.size()));
}
} // namespace

// Arg is both the case name and the value passed after State, and Title replaces the generated
// name. Three fixed iterations bound the run time, since each one already covers a whole batch.
#define ORVI_CELL_BENCH(Function, Arg, Title)                                                      \
  BENCHMARK_CAPTURE(Function, Arg, Arg)->Name(Title)->Unit(benchmark::kMillisecond)->Iterations(3)

ORVI_CELL_BENCH(SetTextOrvi, 0, "SetText1M/Orvi");
ORVI_CELL_BENCH(SetTextQt, 0, "SetText1M/QStandardItemModel");
ORVI_CELL_BENCH(GetTextOrvi, 0, "GetText1MFormat0/Orvi");
ORVI_CELL_BENCH(GetTextQt, 0, "GetText1MFormat0/QStandardItemModel");
ORVI_CELL_BENCH(GetTextOrvi, 4, "GetText1MFormat4/Orvi");
ORVI_CELL_BENCH(GetTextQt, 4, "GetText1MFormat4/QStandardItemModel");
ORVI_CELL_BENCH(GetTextOrvi, 14, "GetText1MFormat14/Orvi");
ORVI_CELL_BENCH(GetTextQt, 14, "GetText1MFormat14/QStandardItemModel");
ORVI_CELL_BENCH(GetTextOrvi, 5, "GetText1MFormat5/Orvi");
ORVI_CELL_BENCH(GetTextQt, 5, "GetText1MFormat5/QStandardItemModel");
ORVI_CELL_BENCH(MergeOrvi, 1000, "Merge1K/Orvi");
ORVI_CELL_BENCH(MergeQt, 1000, "Merge1K/QTableView");
ORVI_CELL_BENCH(MergeList, 1000, "Merge1K/ListScan");
ORVI_CELL_BENCH(MergeOrvi, 10000, "Merge10K/Orvi");
ORVI_CELL_BENCH(MergeQt, 10000, "Merge10K/QTableView");
ORVI_CELL_BENCH(MergeList, 10000, "Merge10K/ListScan");
// 100,000 lookups each: the index's cost per lookup stays flat from 1,000 to 10,000
// ranges, the list's grows with them.
ORVI_CELL_BENCH(LookupOrvi, 1000, "ReCalcCoordOver1K/Orvi");
ORVI_CELL_BENCH(LookupQt, 1000, "ReCalcCoordOver1K/QTableView");
ORVI_CELL_BENCH(LookupList, 1000, "ReCalcCoordOver1K/ListScan");
// Ten times the ranges also means ten times the height, so the share of points that hit a range
// stays the same.
ORVI_CELL_BENCH(LookupOrvi, 10000, "ReCalcCoordOver10K/Orvi");
ORVI_CELL_BENCH(LookupQt, 10000, "ReCalcCoordOver10K/QTableView");
ORVI_CELL_BENCH(LookupList, 10000, "ReCalcCoordOver10K/ListScan");
