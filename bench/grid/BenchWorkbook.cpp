// Saving and loading a grid as an xls workbook against what a user might pick instead.
//
// The grid is the native-file benchmark's: 100,000 x 20 cells, numbers and texts
// alternating by column, 300 styles. A sheet holds 65,536 rows at most, so it goes into
// two sheets of 50,000 rows. Save/Orvi: both sheets through the bridge, the compound file
// written; the peer libxlsxwriter writes the same cells with as many formats. Load/Orvi:
// the file read and both sheets read into grids, values and styles; the peer libfreexl
// reads the values alone (it keeps no styles); a plain fread of the file is the limit.
#include "NativeFileGrid.h"
#include "grid/control/Vkgrid.h"
#include "grid/workbook/Ovworkbookintf.h"

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace orvi;
using namespace orvi::bench;

namespace {
// Times the writing and reading of one shared grid as a workbook, next to two other libraries and
// to plain byte copies of the same size. The saving side cuts the source grid into two halves, one
// per sheet, and writes them to temporary files that are removed after the loop. The loading side
// and both plain copies depend on one workbook that the grid saves on first request. The checks on
// what was read stand beside the loops, so a load that loses cells is reported as an error instead
// of a time.
constexpr int32_t SheetRows = Rows / 2;

// Grid row 0 and column 0 stay out of both sheets. The rectangles include their last row: the
// first ends at 50,000 and the second starts at 50,001, which becomes row 1 of its sheet.
void SaveGrid(const std::string& File) {
  TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
  TQdCustomGrid& Grid = SourceGrid();
  Helper->AddSheet("Sheet1", &Grid, TRect(1, 1, Cols, SheetRows), 0, 0, false, clNone, clNone);
  Helper->AddSheet("Sheet2", &Grid, TRect(1, SheetRows + 1, Cols, Rows), 0, 0, false, clNone,
                   clNone);
  Helper->SaveToFile(File);
}

// Saved by whichever benchmark asks first, so each can also run alone. Callers ask before their
// loop, which keeps this save out of their times. The file is not removed here, as later
// benchmarks read it again.
const std::string& WorkbookFile() {
  static const std::string File = [] {
    std::string Name = TempFile("grid.xls");
    SaveGrid(Name);
    return Name;
  }();
  return File;
}

void SaveOrvi(benchmark::State& State) {
  std::string File = TempFile("save.xls");
  SourceGrid(); // built once, outside the timing, as the peer's cells are not built either
  for (auto _ : State) SaveGrid(File);
  // The size has to be read before the file is removed; this overload of file_size throws if there
  // is no file.
  State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(File));
  std::filesystem::remove(File);
}

void WriteXlsx(benchmark::State& State) {
  std::string File = TempFile("grid.xlsx");
  for (auto _ : State) {
    lxw_workbook* Book = workbook_new(File.c_str());
    lxw_worksheet* Sheets[2] = {workbook_add_worksheet(Book, nullptr),
                                workbook_add_worksheet(Book, nullptr)};
    // Indexed by style number, so the formats must be added in the order of S. They belong to the
    // workbook and are made again each round, because workbook_close frees them.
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
    for (int32_t Row = 1; Row <= Rows; ++Row) {
      // The comparison serves as the sheet index: row 50,000 goes to sheet 0 as row 49,999, row
      // 50,001 to sheet 1 as row 0.
      lxw_worksheet* Sheet = Sheets[Row > SheetRows];
      lxw_row_t R = static_cast<lxw_row_t>((Row - 1) % SheetRows);
      for (int32_t Col = 1; Col <= Cols; ++Col) {
        lxw_format* F = Formats[StyleOf(Row, Col)];
        if (Col % 2)
          worksheet_write_number(Sheet, R, lxw_col_t(Col - 1), CellNumber(Row, Col), F);
        else
          worksheet_write_string(Sheet, R, lxw_col_t(Col - 1), CellText(Row, Col).c_str(), F);
      }
    }
    // The file is put together and written only here, so the close belongs in the timed loop.
    if (workbook_close(Book) != LXW_NO_ERROR) State.SkipWithError("libxlsxwriter failed");
  }
  std::filesystem::remove(File);
}

void SavePlainWrite(benchmark::State& State) {
  // As many bytes as the real workbook has, so that both saves put the same amount on disk.
  std::vector<char> Bytes(std::filesystem::file_size(WorkbookFile()), 'x');
  std::string File = TempFile("plain.bin");
  for (auto _ : State) {
    FILE* F = std::fopen(File.c_str(), "wb");
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
  }
  std::filesystem::remove(File);
}

void LoadOrvi(benchmark::State& State) {
  const std::string& File = WorkbookFile();
  TOrviGrid First, Second;
  for (auto _ : State) {
    TInterfaceRef<IOvGridExcelHelper> Helper = CreateOrviGridExcelHelper();
    Helper->LoadFromFile(File);
    // Both grids outlive the rounds, so clearing them is part of the measured time.
    First.ClearAll();
    Second.ClearAll();
    Helper->ReadSheet(&First, 0);
    Helper->ReadSheet(&Second, 1);
  }
  // Row 50,000 of the second grid is source row 100,000, so this text shows that the last row
  // arrived; the colour shows that styles did too. Only the last round is checked.
  if (Second.GetTexts(2, SheetRows) != CellText(Rows, 2) ||
      First.GetCells(1, 1)->GetColor() != StyleColor(StyleOf(1, 1)))
    State.SkipWithError("the grid did not come back");
}

void LoadFreeXL(benchmark::State& State) {
  const std::string& File = WorkbookFile();
  for (auto _ : State) {
    const void* Handle = nullptr;
    if (freexl_open(File.c_str(), &Handle) != FREEXL_OK)
      State.SkipWithError("libfreexl cannot open the file");
    unsigned int Sheets = 0;
    freexl_get_info(Handle, FREEXL_BIFF_SHEET_COUNT, &Sheets);
    double Sum = 0;
    size_t Texts = 0;
    for (unsigned short S = 0; S < Sheets; ++S) {
      freexl_select_active_worksheet(Handle, S);
      unsigned int RowCount = 0;
      unsigned short ColCount = 0;
      freexl_worksheet_dimensions(Handle, &RowCount, &ColCount);
      for (unsigned int R = 0; R < RowCount; ++R)
        for (unsigned short C = 0; C < ColCount; ++C) {
          FreeXL_CellValue V;
          // A cell that cannot be read is passed over here; a lost text shows up in the count
          // below.
          if (freexl_get_cell_value(Handle, R, C, &V) != FREEXL_OK) continue;
          if (V.type == FREEXL_CELL_DOUBLE)
            Sum += V.value.double_value;
          else if (V.type == FREEXL_CELL_INT)
            Sum += V.value.int_value;
          else if (V.type == FREEXL_CELL_SST_TEXT || V.type == FREEXL_CELL_TEXT)
            ++Texts;
        }
    }
    freexl_close(Handle);
    // Every second column holds texts: 100,000 x 20 / 2 = 1,000,000 over both sheets.
    if (Texts != size_t(Rows) * Cols / 2) State.SkipWithError("libfreexl read other cells");
    benchmark::DoNotOptimize(Sum);
  }
}

void LoadPlainRead(benchmark::State& State) {
  const std::string& File = WorkbookFile();
  std::vector<char> Bytes(std::filesystem::file_size(File));
  for (auto _ : State) {
    FILE* F = std::fopen(File.c_str(), "rb");
    size_t Got = std::fread(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
    benchmark::DoNotOptimize(Got);
  }
}
} // namespace

BENCHMARK(SaveOrvi)->Name("SaveXls/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteXlsx)->Name("SaveXls/LibXlsxWriter")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SavePlainWrite)
    ->Name("SaveXls/PlainWrite")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(LoadOrvi)->Name("LoadXls/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadFreeXL)->Name("LoadXls/LibFreeXL")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LoadPlainRead)->Name("LoadXls/PlainRead")->Unit(benchmark::kMillisecond)->Iterations(10);
