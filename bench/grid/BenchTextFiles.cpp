// Saving and loading 100,000 x 20 cells as a tab-separated text file against a Qt
// program's QStandardItemModel and the text alone.
//
// SaveText/Orvi: SaveToTextFile of the data area (display texts, marked UTF-8, saved
// safely). SaveText/QStandardItemModel: the same text built from the items' texts,
// encoded as marked UTF-8 and written through a QFile. SaveText/StringJoin: the quoted
// fields joined into one std::string and written.
// LoadText/Orvi: LoadFromTextFile of that file into a new grid. LoadText/QStandardItemModel:
// the file read and decoded, split into lines and fields, unquoted, into new items of an
// empty model. LoadText/StringSplit: the file read and split into strings.
// ReloadText: the same into the grid and the model that already hold those cells.
#include "bench/grid/TextExchangeCells.h"

#include <QFile>
#include <QStringDecoder>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace orvi;
using namespace orvi::bench;

namespace {

const char Bom[] = "\xEF\xBB\xBF";

std::string TempFile(const char* Name) {
  return (std::filesystem::temp_directory_path() / (std::string("orvi_bench_") + Name)).string();
}

// The file every side loads, saved by the grid.
const std::string& TextFile() {
  static const std::string File = [] {
    std::string Name = TempFile("grid.txt");
    SourceGrid().SaveToTextFile(Name, false, false);
    return Name;
  }();
  return File;
}

std::string ReadAll(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

void SaveOrvi(benchmark::State& State) {
  TOrviGrid& Grid = SourceGrid();
  std::string File = TempFile("save.txt");
  for (auto _ : State) Grid.SaveToTextFile(File, false, false);
  if (ReadAll(File) != Bom + JoinFields(QuotedFields(), false))
    State.SkipWithError("the file holds another text");
  std::filesystem::remove(File);
}

void SaveModel(benchmark::State& State) {
  QStandardItemModel& Model = SourceModel();
  std::string Name = TempFile("model.txt");
  QFile File(QString::fromStdString(Name));
  for (auto _ : State) {
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) State.SkipWithError("cannot write");
    File.write(Bom);
    File.write(ModelText(Model, false).toUtf8());
    File.close();
  }
  if (ReadAll(Name) != Bom + JoinFields(QuotedFields(), false))
    State.SkipWithError("the file holds another text");
  File.remove();
}

void SaveStringJoin(benchmark::State& State) {
  const std::vector<std::string>& Fields = QuotedFields();
  std::string File = TempFile("join.txt");
  for (auto _ : State) {
    std::string Out = Bom + JoinFields(Fields, false);
    FILE* F = std::fopen(File.c_str(), "wb");
    std::fwrite(Out.data(), 1, Out.size(), F);
    std::fclose(F);
  }
  std::filesystem::remove(File);
}

// A fresh grid each round, as a file opens into a new window.
void LoadOrvi(benchmark::State& State) {
  const std::string& File = TextFile();
  for (auto _ : State) {
    State.PauseTiming();
    auto Grid = std::make_unique<TOrviGrid>();
    State.ResumeTiming();
    Grid->LoadFromTextFile(File, 0, 0);
    State.PauseTiming();
    if (Grid->GetTexts(2, TextRows) != CellText(TextRows, 2) || Grid->GetColCount() != TextCols + 1)
      State.SkipWithError("the grid did not come back");
    Grid.reset();
    State.ResumeTiming();
  }
}

// Over the cells the same load made before.
void ReloadOrvi(benchmark::State& State) {
  const std::string& File = TextFile();
  TOrviGrid Grid;
  Grid.LoadFromTextFile(File, 0, 0);
  for (auto _ : State) Grid.LoadFromTextFile(File, 0, 0);
  if (Grid.GetTexts(2, TextRows) != CellText(TextRows, 2) || Grid.GetColCount() != TextCols + 1)
    State.SkipWithError("the grid did not come back");
}

void ReadIntoModel(benchmark::State& State, QStandardItemModel& Model) {
  QFile File(QString::fromStdString(TextFile()));
  if (!File.open(QIODevice::ReadOnly)) State.SkipWithError("cannot read");
  QStringDecoder Decode(QStringDecoder::Utf8); // drops the byte order mark
  const QString Text = Decode(File.readAll());
  File.close();
  ReadModelText(Text, Model);
}

bool ModelCameBack(QStandardItemModel& Model) {
  return Model.item(TextRows - 1, 1)->text().toStdString() == CellText(TextRows, 2);
}

// A fresh model (never freed, see NewModel) once: its items are made by the read.
void LoadModel(benchmark::State& State) {
  QStandardItemModel* Model = NewModel();
  for (auto _ : State) ReadIntoModel(State, *Model);
  if (!ModelCameBack(*Model)) State.SkipWithError("the items did not come back");
}

void ReloadModel(benchmark::State& State) {
  QStandardItemModel& Model = SourceModel();
  for (auto _ : State) ReadIntoModel(State, Model);
  if (!ModelCameBack(Model)) State.SkipWithError("the items did not come back");
}

void LoadStringSplit(benchmark::State& State) {
  const std::string& File = TextFile();
  std::vector<std::string> Fields;
  for (auto _ : State) SplitFields(ReadAll(File), Fields);
  if (Fields.size() != size_t{TextRows} * TextCols)
    State.SkipWithError("the fields did not come back");
}

} // namespace

BENCHMARK(SaveOrvi)->Name("SaveText/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveModel)
    ->Name("SaveText/QStandardItemModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(SaveStringJoin)
    ->Name("SaveText/StringJoin")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(LoadOrvi)->Name("LoadText/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadModel)
    ->Name("LoadText/QStandardItemModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(LoadStringSplit)
    ->Name("LoadText/StringSplit")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(ReloadOrvi)->Name("ReloadText/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReloadModel)
    ->Name("ReloadText/QStandardItemModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(LoadStringSplit)
    ->Name("ReloadText/StringSplit")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
