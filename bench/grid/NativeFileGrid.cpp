/*
 * Builds one large styled grid and gives its content as plain functions of row and column, so that
 * code without the grid at hand can work out the same number, text, style index or colour. Data
 * starts at row 1, column 1.
 */
#include "NativeFileGrid.h"

#include "grid/model/Qdgridstyle.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace orvi::bench {

std::string TempFile(const char* Name) {
  return (std::filesystem::temp_directory_path() / (std::string("orvi_bench_") + Name)).string();
}

double CellNumber(int32_t Row, int32_t Col) { return Row * 0.25 + Col; }
std::string CellText(int32_t Row, int32_t Col) {
  return "文本 " + std::to_string(Row) + "-" + std::to_string(Col);
}
// Neighbouring cells get different styles: row 1 uses 8 to 27, and row 43, column 1 wraps from 302
// to 2.
int32_t StyleOf(int32_t Row, int32_t Col) { return (Row * 7 + Col) % StyleCount; }
// Colours repeat after 256 styles: style 299 has red 43 and green 212, like style 43.
TColor StyleColor(int32_t Style) {
  return RGB(static_cast<uint8_t>(Style), static_cast<uint8_t>(255 - Style % 256), 200);
}

TQdCustomGrid& SourceGrid() {
  static TOrviGrid* Grid = [] {
    auto* G = new TOrviGrid;
    G->SetColCount(Cols + 1);
    G->SetRowCount(Rows + 1);
    std::vector<std::unique_ptr<TQdGridStyle>> Styles;
    for (int32_t S = 0; S < StyleCount; ++S) {
      Styles.push_back(std::make_unique<TQdGridStyle>());
      Styles.back()->SetBgColor(StyleColor(S));
      if (S % 3 == 0) Styles.back()->SetBorder(OuterBorderSides, gbsThin, clBlack);
      if (S % 5 == 0) Styles.back()->SetFormatIndex(4);
    }
    for (int32_t Row = 1; Row <= Rows; ++Row)
      for (int32_t Col = 1; Col <= Cols; ++Col) {
        TQdCell* Cell = G->GetCells(Col, Row);
        Cell->SetStyle(Styles[StyleOf(Row, Col)].get());
        if (Col % 2)
          Cell->SetAsFloat(CellNumber(Row, Col));
        else
          Cell->SetAsString(CellText(Row, Col));
      }
    return G;
  }();
  return *Grid;
}

} // namespace orvi::bench
