// Saving and loading a grid in the native file against the physical limit and against
// what a user might pick instead.
//
// The grid: 100,000 x 20 cells, numbers and texts alternating by column, 300 styles
// (background and border by position). Save/Orvi writes it with SaveToFile, Load/Orvi
// reads it back with LoadFromFile. The peers, in the same run: a plain fwrite and
// fread of as many bytes as the native file holds (the cost of the bytes alone), and
// libxlsxwriter writing the same cells with as many formats as a workbook (it cannot
// read, so its write time is the peer of both groups).
#include "NativeFileGrid.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/NumberFormat.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::bench;

namespace {

const std::string& NativeFile() {
  static const std::string File = [] {
    std::string Name = TempFile("grid.orvi");
    SourceGrid().SaveToFile(Name);
    return Name;
  }();
  return File;
}

std::vector<char>& PlainBytes() {
  static std::vector<char> Bytes(std::filesystem::file_size(NativeFile()), 'x');
  return Bytes;
}

void SaveOrvi(benchmark::State& State) {
  TQdCustomGrid& Grid = SourceGrid();
  std::string File = TempFile("save.orvi");
  for (auto _ : State) Grid.SaveToFile(File);
  State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(File));
  std::filesystem::remove(File);
}

void SavePlainWrite(benchmark::State& State) {
  std::vector<char>& Bytes = PlainBytes();
  std::string File = TempFile("plain.bin");
  for (auto _ : State) {
    FILE* F = std::fopen(File.c_str(), "wb");
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
  }
  std::filesystem::remove(File);
}

void LoadOrvi(benchmark::State& State) {
  const std::string& File = NativeFile();
  TOrviGrid Grid;
  for (auto _ : State) Grid.LoadFromFile(File);
  if (Grid.GetTexts(2, Rows) != CellText(Rows, 2))
    State.SkipWithError("the grid did not come back");
}

void LoadPlainRead(benchmark::State& State) {
  const std::string& File = NativeFile();
  std::vector<char> Bytes(PlainBytes().size());
  for (auto _ : State) {
    FILE* F = std::fopen(File.c_str(), "rb");
    size_t Got = std::fread(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
    benchmark::DoNotOptimize(Got);
  }
}

void WriteWorkbook(benchmark::State& State) {
  std::string File = TempFile("grid.xlsx");
  for (auto _ : State) {
    lxw_workbook* Book = workbook_new(File.c_str());
    lxw_worksheet* Sheet = workbook_add_worksheet(Book, nullptr);
    std::vector<lxw_format*> Formats;
    for (int32_t S = 0; S < StyleCount; ++S) {
      lxw_format* F = workbook_add_format(Book);
      TColor C = StyleColor(S);
      format_set_bg_color(
          F, static_cast<lxw_color_t>((GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C)));
      if (S % 3 == 0) format_set_border(F, LXW_BORDER_THIN);
      if (S % 5 == 0) format_set_num_format_index(F, 4);
      Formats.push_back(F);
    }
    for (int32_t Row = 1; Row <= Rows; ++Row)
      for (int32_t Col = 1; Col <= Cols; ++Col) {
        lxw_format* F = Formats[StyleOf(Row, Col)];
        if (Col % 2)
          worksheet_write_number(Sheet, Row, Col, CellNumber(Row, Col), F);
        else
          worksheet_write_string(Sheet, Row, Col, CellText(Row, Col).c_str(), F);
      }
    if (workbook_close(Book) != LXW_NO_ERROR) State.SkipWithError("libxlsxwriter failed");
  }
  std::filesystem::remove(File);
}
} // namespace

BENCHMARK(SaveOrvi)->Name("Save/Orvi")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SavePlainWrite)->Name("Save/PlainWrite")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(WriteWorkbook)->Name("Save/LibXlsxWriter")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadOrvi)->Name("Load/Orvi")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadPlainRead)->Name("Load/PlainRead")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(WriteWorkbook)->Name("Load/LibXlsxWriter")->Unit(benchmark::kMillisecond)->Iterations(1);
