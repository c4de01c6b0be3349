// Copying and pasting 100,000 x 20 cells through the system clipboard (QClipboard on the
// offscreen platform) against a Qt program's QStandardItemModel and the text alone.
//
// Copy/Orvi: CopyToClipboard of the range, which builds the quoted text from the cells'
// edit texts and sets it. Copy/QStandardItemModel: the same text built from the items'
// texts and set with QClipboard::setText. Copy/StringJoin: the quoted fields joined
// into one std::string, no clipboard.
// Paste/Orvi: PasteFromClipboard into an empty grid of the same size (parse, then every
// cell written as typed). Paste/QStandardItemModel: the clipboard's text split into
// lines and fields, unquoted, into the items of an empty model. Paste/StringSplit: the
// text split into strings.
// No workbook image is made: the bench installs no workbook bridge, so a copy is the text.
// One iteration each: a paste needs an empty grid or model, and models are never freed.
#include "bench/grid/TextExchangeCells.h"

#include <QClipboard>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace orvi;
using namespace orvi::bench;

namespace {

const TRect DataRange(1, 1, TextCols, TextRows);

// The text every side copies, and every side pastes from the clipboard.
const std::string& ClipboardText() {
  static const std::string Text = JoinFields(QuotedFields(), true);
  return Text;
}

void PutOnClipboard() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(ClipboardText()));
}

bool ClipboardHoldsTheText() {
  return QGuiApplication::clipboard()->text().toStdString() == ClipboardText();
}

void CopyOrvi(benchmark::State& State) {
  TOrviGrid& Grid = SourceGrid();
  ClipboardText();
  for (auto _ : State) Grid.CopyToClipboard(DataRange);
  if (!ClipboardHoldsTheText()) State.SkipWithError("the clipboard holds another text");
}

void CopyModel(benchmark::State& State) {
  QStandardItemModel& Model = SourceModel();
  SourceGrid(); // the application
  for (auto _ : State) QGuiApplication::clipboard()->setText(ModelText(Model, true));
  if (!ClipboardHoldsTheText()) State.SkipWithError("the clipboard holds another text");
}

void CopyStringJoin(benchmark::State& State) {
  const std::vector<std::string>& Fields = QuotedFields();
  for (auto _ : State) {
    std::string Text = JoinFields(Fields, true);
    benchmark::DoNotOptimize(Text.data());
  }
}

void PasteOrvi(benchmark::State& State) {
  TOrviGrid& Source = SourceGrid();
  PutOnClipboard();
  TOrviGrid Grid;
  Grid.SetColCount(TextCols + 1);
  Grid.SetRowCount(TextRows + 1);
  for (auto _ : State) Grid.PasteFromClipboard(TRect(1, 1, 1, 1));
  for (int32_t Row : {1, TextRows / 2, TextRows})
    for (int32_t Col : {1, 2, TextCols})
      if (Grid.GetTexts(Col, Row) != Source.GetTexts(Col, Row))
        State.SkipWithError("the cells did not come back");
}

void PasteModel(benchmark::State& State) {
  SourceGrid();
  PutOnClipboard();
  QStandardItemModel* Model = NewModel();
  for (auto _ : State) ReadModelText(QGuiApplication::clipboard()->text(), *Model);
  if (Model->item(TextRows - 1, 1)->text().toStdString() != CellText(TextRows, 2))
    State.SkipWithError("the items did not come back");
}

void PasteStringSplit(benchmark::State& State) {
  const std::string& Text = ClipboardText();
  std::vector<std::string> Fields;
  for (auto _ : State) SplitFields(Text, Fields);
  if (Fields.size() != size_t{TextRows} * TextCols)
    State.SkipWithError("the fields did not come back");
}

} // namespace

BENCHMARK(CopyOrvi)->Name("Copy/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CopyModel)->Name("Copy/QStandardItemModel")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CopyStringJoin)->Name("Copy/StringJoin")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PasteOrvi)->Name("Paste/Orvi")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PasteModel)
    ->Name("Paste/QStandardItemModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PasteStringSplit)
    ->Name("Paste/StringSplit")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
