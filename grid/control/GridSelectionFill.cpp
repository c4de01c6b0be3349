// What the selection's frame and fill handle do to the cells: the downward fill (number
// series or repetition per column) and moving or copying a block of values.
#include "grid/control/Vkgrid.h"
#include "platform/rtl/NumberFormat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvi {

bool TQdCustomGrid::DoDragFill(const TRect& Sour, const TRect& Dest) {
  bool AutoFill = true;
  if (OnDragFill) OnDragFill(this, Sour, Dest, AutoFill);
  return AutoFill;
}

void TQdCustomGrid::IncrementDragFill(const TRect& Sour, const TRect& Dest, bool) {
  if (Dest.Left != Sour.Left || Dest.Right != Sour.Right || Dest.Bottom <= Sour.Bottom) return;
  for (int32_t Col = Sour.Left; Col <= Sour.Right; ++Col)
    if (!IncrementDragFillCol(Col, Sour.Top, Sour.Bottom, Dest.Bottom, true))
      NormalDragFillCol(Col, Sour.Top, Sour.Bottom, Dest.Bottom, true);
}

namespace {
// A text split into everything before its trailing digits and the number they make;
// false when it does not end in a digit.
bool SplitTrailingNumber(const std::string& Text, std::string& Prefix, int64_t& Number) {
  size_t Start = Text.size();
  while (Start > 0 && Text[Start - 1] >= '0' && Text[Start - 1] <= '9') --Start;
  if (Start == Text.size()) return false;
  Prefix = Text.substr(0, Start);
  Number = StrToInt(std::string_view(Text).substr(Start)); // beyond 32 bits: EConvertError
  return true;
}
} // namespace

bool TQdCustomGrid::IncrementDragFillCol(int32_t Col, int32_t SourTop, int32_t SourBottom,
                                         int32_t DestBottom, bool CopyStyle) {
  if (DestBottom <= SourBottom || SourTop + 1 != SourBottom) return false;
  std::string Prefix1, Prefix2;
  int64_t N1 = 0, N2 = 0;
  if (!SplitTrailingNumber(GetTexts(Col, SourTop), Prefix1, N1) ||
      !SplitTrailingNumber(GetTexts(Col, SourBottom), Prefix2, N2) || Prefix1 != Prefix2)
    return false;
  int64_t Step = N2 - N1, Value = N2;
  int32_t Source = SourTop;
  for (int32_t Row = SourBottom + 1; Row <= DestBottom; ++Row) {
    Value += Step;
    TQdCell* Cell = GetCells(Col, Row);
    Cell->SetText(Prefix1 + std::to_string(Value));
    if (!CopyStyle) continue;
    if (Source > SourBottom) Source = SourTop;
    Cell->CopyStyle(GetCells(Col, Source++));
  }
  return true;
}

void TQdCustomGrid::NormalDragFillCol(int32_t Col, int32_t SourTop, int32_t SourBottom,
                                      int32_t DestBottom, bool Assign) {
  int32_t Source = SourTop;
  for (int32_t Row = SourBottom + 1; Row <= DestBottom; ++Row) {
    if (Source > SourBottom) Source = SourTop;
    TQdCell* From = GetCells(Col, Source++);
    TQdCell* To = GetCells(Col, Row);
    if (Assign)
      To->Assign(From);
    else
      To->SetText(From->GetText());
  }
}

namespace {
struct TBlock {
  int32_t Cols = 0, Rows = 0;
  std::vector<std::string> Texts; // row by row; empty for a missing or empty cell
};

// The edit texts of the top-left Cols x Rows cells of Sour, read before anything is
// written.
TBlock ReadBlock(const TQdCustomGrid& Grid, const TCellRange& Sour, int32_t Cols, int32_t Rows) {
  TBlock B{Cols, Rows, {}};
  B.Texts.reserve(static_cast<size_t>(Cols) * static_cast<size_t>(Rows));
  for (int32_t Y = 0; Y < Rows; ++Y)
    for (int32_t X = 0; X < Cols; ++X) {
      TQdCell* Cell;
      B.Texts.push_back(Grid.SeekCell(Sour.Left + X, Sour.Top + Y, Cell) ? Cell->GetEditText()
                                                                          : std::string());
    }
  return B;
}
} // namespace

void TQdCustomGrid::CopyCells(const TRect& SourLast, const TRect& DestLast) {
  if (!GetAllowEdit()) return;
  TCellRange Sour = TCellRange::FromInclusive(SourLast), Dest = TCellRange::FromInclusive(DestLast);
  int32_t Cols = std::min(Sour.Cols(), Dest.Cols());
  int32_t Rows = std::min(Sour.Rows(), Dest.Rows());
  if (Cols <= 0 || Rows <= 0) return;
  TBlock B = ReadBlock(*this, Sour, Cols, Rows);
  for (int32_t Y = 0; Y < Rows; ++Y)
    for (int32_t X = 0; X < Cols; ++X) {
      const std::string& Text = B.Texts[static_cast<size_t>(Y * Cols + X)];
      TQdCell* Cell;
      if (!Text.empty())
        GetCells(Dest.Left + X, Dest.Top + Y)->SetText(Text);
      else if (SeekCell(Dest.Left + X, Dest.Top + Y, Cell))
        Cell->SetText(std::string());
    }
  InvalidateGrid();
}

void TQdCustomGrid::MoveCells(const TRect& SourLast, const TRect& DestLast) {
  if (!GetAllowEdit()) return;
  TCellRange Sour = TCellRange::FromInclusive(SourLast), Dest = TCellRange::FromInclusive(DestLast);
  int32_t Cols = Sour.Cols(), Rows = Sour.Rows();
  if (Cols <= 0 || Rows <= 0) return;
  TBlock B = ReadBlock(*this, Sour, Cols, Rows);
  for (int32_t Y = 0; Y < Rows; ++Y)
    for (int32_t X = 0; X < Cols; ++X) {
      TQdCell* Cell;
      if (SeekCell(Sour.Left + X, Sour.Top + Y, Cell)) Cell->SetText(std::string());
    }
  int32_t DestCols = std::min(Cols, Dest.Cols()), DestRows = std::min(Rows, Dest.Rows());
  for (int32_t Y = 0; Y < DestRows; ++Y)
    for (int32_t X = 0; X < DestCols; ++X) {
      const std::string& Text = B.Texts[static_cast<size_t>(Y * Cols + X)];
      if (!Text.empty()) GetCells(Dest.Left + X, Dest.Top + Y)->SetText(Text);
    }
  InvalidateGrid();
}

} // namespace orvi
