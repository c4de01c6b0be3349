// Painting a full 1920 x 1080 screen against QTableView over QStandardItemModel with the
// same content, both into an off-screen picture:
// - FormattedScreen: 200 x 30 cells of texts and two-decimal numbers with alternate row
//   colours, bold rows and a thin border round every cell (the peer shows its grid
//   lines instead: it has no per-cell borders);
// - MillionRowsMiddle: 1,000,000 rows of an ID and an amount, scrolled to the middle.
// - WrappedRun: one wrapped cell holding 32,763 characters without a blank (the most a
//   file cell holds), in a 640 x 480 picture; the line breaking dominates.
// Both grids number their rows and letter their columns in the headers.
#include "bench/OffscreenApplication.h"
#include "grid/control/Vkgrid.h"
#include "platform/graphics/Bitmap.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace orvi;

namespace {
constexpr int Width = 1920;
constexpr int Height = 1080;
// Row and column counts here are of body cells. The Orvi grids add one row and one column for
// their headers, while QTableView keeps its headers outside the model.
constexpr int FormattedRows = 200;
constexpr int FormattedCols = 30;
constexpr int MillionRows = 1000000;
constexpr int RunWidth = 640;
constexpr int RunHeight = 480;
constexpr int RunLength = 32763;
constexpr int RunColWidth = 160;
constexpr int RunRowHeight = 400;

// Each benchmark calls this before it builds anything, because a filter may run any one of them
// alone and a QWidget cannot be built without a QApplication.
void EnsureApplication() { bench::EnsureOffscreenApplication(); }

// Counts in base 26 without a zero digit, last letter first, which is why 1 is taken off N before
// each division. Index 0 gives "A" and 25 gives "Z"; 26 starts with N = 27, puts down "A", goes on
// with N = 1 and ends as "AA".
std::string Letters(int Index) {
  std::string S;
  for (int N = Index + 1; N > 0; N = (N - 1) / 26) S.insert(S.begin(), char('A' + (N - 1) % 26));
  return S;
}

// The header texts are made on request and not stored. A cell with a text of its own keeps it, a
// request that is not for display gets nothing added, and the corner cell (0, 0) meets neither
// condition and stays blank.
void NumberHeaders(TOrviGrid& G) {
  G.OnGetCellText = [&G](TObject*, TPoint Coord, std::string& Text, bool ForDisplay) {
    if (!ForDisplay || !Text.empty()) return;
    if (Coord.Y == 0 && Coord.X > 0) Text = Letters(Coord.X - 1);
    if (Coord.X == 0 && Coord.Y > 0) Text = std::to_string(Coord.Y);
  };
}

// The remainder is taken in integers before the division by 7.0. Row 1, column 2 gives 131 + 1954
// = 2085, so 297.857..., which leaves decimals to round.
double FormattedValue(int R, int C) { return (R * 131 + C * 977) % 100000 / 7.0; }
// Bold and shading overlap: row 10 has both, row 5 is only bold and row 2 only shaded.
bool BoldRow(int R) { return R % 5 == 0; }
bool ShadedRow(int R) { return R % 2 == 0; }

std::unique_ptr<TOrviGrid> FormattedOrvi() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetBounds(0, 0, Width, Height);
  G->BeginUpdate();
  G->SetColCount(FormattedCols + 1);
  G->SetRowCount(FormattedRows + 1);
  NumberHeaders(*G);
  TFont Bold;
  // Starting from the grid's own font leaves the bold style as the only difference.
  Bold.Assign(G->GetFont());
  Bold.SetStyle({fsBold});
  for (int R = 1; R <= FormattedRows; ++R)
    for (int C = 1; C <= FormattedCols; ++C) {
      TQdCell* Cell = G->GetCells(C, R);
      if (C == 1) {
        Cell->SetAsString("Item " + std::to_string(R));
      } else {
        Cell->SetAsFloat(FormattedValue(R, C));
        Cell->GetStyle()->SetFormatIndex(4);
      }
      Cell->GetStyle()->SetBorder(OuterBorderSides, gbsThin, clGray);
      if (ShadedRow(R)) Cell->SetColor(RGB(235, 241, 222));
      if (BoldRow(R)) Cell->SetFont(&Bold);
    }
  G->EndUpdate(false);
  return G;
}

std::unique_ptr<QStandardItemModel> FormattedModel() {
  auto M = std::make_unique<QStandardItemModel>(FormattedRows, FormattedCols);
  QLocale Locale(QLocale::C);
  // Qt's C locale leaves out group separators unless told otherwise; the default options bring
  // them back, so 1234.5 becomes "1,234.50".
  Locale.setNumberOptions(QLocale::DefaultNumberOptions);
  QFont Bold;
  Bold.setBold(true);
  for (int R = 1; R <= FormattedRows; ++R)
    for (int C = 1; C <= FormattedCols; ++C) {
      auto* Item = new QStandardItem;
      if (C == 1) {
        Item->setText(QString("Item %1").arg(R));
      } else {
        // The peer gets finished text, so its number formatting is done before the timed loop
        // starts.
        Item->setText(Locale.toString(FormattedValue(R, C), 'f', 2));
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      if (ShadedRow(R)) Item->setBackground(QColor(235, 241, 222));
      if (BoldRow(R)) Item->setFont(Bold);
      // The model takes ownership of the item. Its indexes start at 0 because the headers are not
      // part of it.
      M->setItem(R - 1, C - 1, Item);
    }
  return M;
}

std::unique_ptr<TOrviGrid> MillionOrvi() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetBounds(0, 0, Width, Height);
  G->BeginUpdate();
  G->SetColCount(3);
  G->SetRowCount(MillionRows + 1);
  NumberHeaders(*G);
  for (int R = 1; R <= MillionRows; ++R) {
    G->GetCells(1, R)->SetAsFloat(100000 + R);
    // The product needs 64 bits: from row 271,182 on, R * 7919 no longer fits an int32_t. Row 1
    // gives 79.19, and no value exceeds 10,000.02.
    G->GetCells(2, R)->SetAsFloat((int64_t(R) * 7919 % 1000003) / 100.0);
  }
  G->EndUpdate(false);
  G->SetTopRow(MillionRows / 2);
  return G;
}

std::unique_ptr<QStandardItemModel> MillionModel() {
  auto M = std::make_unique<QStandardItemModel>(MillionRows, 2);
  for (int R = 1; R <= MillionRows; ++R) {
    // These stay numbers in the model, so the view turns them into text while it paints, unlike
    // the ready texts of FormattedModel.
    M->setData(M->index(R - 1, 0), 100000 + R);
    M->setData(M->index(R - 1, 1), (int64_t(R) * 7919 % 1000003) / 100.0);
  }
  return M;
}

// Letters and digits in turn, never a blank: nowhere to break but between characters.
std::string UnbrokenRun() {
  // 32,763 is 910 rounds of the 36 characters and 3 more, so the run ends in "abc".
  std::string S;
  for (int I = 0; I < RunLength; ++I) S += "abcdefghijklmnopqrstuvwxyz0123456789"[I % 36];
  return S;
}

std::unique_ptr<TOrviGrid> WrappedRunOrvi() {
  auto G = std::make_unique<TOrviGrid>();
  G->SetBounds(0, 0, RunWidth, RunHeight);
  G->SetColCount(3);
  G->SetRowCount(3);
  NumberHeaders(*G);
  G->SetColWidths(1, RunColWidth);
  G->SetRowHeights(1, RunRowHeight);
  TQdCell* Cell = G->GetCells(1, 1);
  Cell->SetAsString(UnbrokenRun());
  Cell->GetStyle()->SetWrapText(true);
  return G;
}

std::unique_ptr<QStandardItemModel> WrappedRunModel() {
  auto M = std::make_unique<QStandardItemModel>(2, 2);
  M->setItem(0, 0, new QStandardItem(QString::fromStdString(UnbrokenRun())));
  return M;
}

// W and H must match the bounds given to the grid. One bitmap serves all iterations, so its
// allocation is not timed, and reading a pixel from the middle keeps the painted result in use.
void PaintOrvi(benchmark::State& State, TOrviGrid& Grid, int W = Width, int H = Height) {
  TBitmap Screen(W, H);
  for (auto _ : State) {
    Grid.PaintTo(Screen.GetCanvas(), 0, 0);
    benchmark::DoNotOptimize(Screen.ScanLine(H / 2)[W / 2]);
  }
}

void PaintQt(benchmark::State& State, QTableView& View, int W = Width, int H = Height) {
  QImage Screen(W, H, QImage::Format_RGB32);
  for (auto _ : State) {
    // The view is never shown; render() paints it, headers included, straight into the image.
    View.render(&Screen);
    benchmark::DoNotOptimize(Screen.pixel(W / 2, H / 2));
  }
}

void FormattedScreenOrvi(benchmark::State& State) {
  EnsureApplication();
  auto G = FormattedOrvi();
  PaintOrvi(State, *G);
}

void FormattedScreenQt(benchmark::State& State) {
  EnsureApplication();
  // The view does not own its model, so the model is declared first and destroyed last.
  auto M = FormattedModel();
  QTableView View;
  View.setModel(M.get());
  View.resize(Width, Height);
  PaintQt(State, View);
}

void MillionRowsOrvi(benchmark::State& State) {
  EnsureApplication();
  auto G = MillionOrvi();
  PaintOrvi(State, *G);
}

void MillionRowsQt(benchmark::State& State) {
  EnsureApplication();
  auto M = MillionModel();
  QTableView View;
  View.setModel(M.get());
  View.resize(Width, Height);
  // Row and viewport size decide the scroll position, so this follows setModel and resize.
  View.scrollTo(M->index(MillionRows / 2, 0), QAbstractItemView::PositionAtTop);
  PaintQt(State, View);
}

void WrappedRunOrviBench(benchmark::State& State) {
  EnsureApplication();
  auto G = WrappedRunOrvi();
  PaintOrvi(State, *G, RunWidth, RunHeight);
}

void WrappedRunQt(benchmark::State& State) {
  EnsureApplication();
  auto M = WrappedRunModel();
  QTableView View;
  View.setModel(M.get());
  View.setWordWrap(true);
  // Sizes can be set only after setModel: until then the headers have no sections to resize.
  View.setColumnWidth(0, RunColWidth);
  View.setRowHeight(0, RunRowHeight);
  View.resize(RunWidth, RunHeight);
  PaintQt(State, View, RunWidth, RunHeight);
}
} // namespace

BENCHMARK(FormattedScreenOrvi)->Name("FormattedScreen/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(FormattedScreenQt)->Name("FormattedScreen/QTableView")->Unit(benchmark::kMillisecond);
// With no fixed iteration count, the library may call the function several times while it looks
// for one. Each call builds the million rows again, but outside the timed loop.
BENCHMARK(MillionRowsOrvi)->Name("MillionRowsMiddle/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(MillionRowsQt)->Name("MillionRowsMiddle/QTableView")->Unit(benchmark::kMillisecond);
BENCHMARK(WrappedRunOrviBench)->Name("WrappedRun/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(WrappedRunQt)->Name("WrappedRun/QTableView")->Unit(benchmark::kMillisecond);
