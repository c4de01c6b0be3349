// What the selection's frame and fill handle do to the cells: the downward fill (number
// series or repetition per column), the fill to the right, and moving or copying a block
// of values.
#include "grid/control/Vkclipbrd.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/ScopeGuard.h"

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

// The block commands copy through a sheet of the grid's own (GridClipboard.cpp): the
// user's clipboard is not theirs to replace.

void TQdCustomGrid::CopyCells(const TRect& Sour, const TRect& Dest) {
  TVkSheet Sheet;
  if (CopyToSheet(Sour, Sheet, false)) PasteSheet(Sheet, Dest);
  InvalidateGrid();
}

void TQdCustomGrid::MoveCells(const TRect& Sour, const TRect& Dest) {
  TVkSheet Sheet;
  if (CopyToSheet(Sour, Sheet, true)) PasteSheet(Sheet, Dest);
  InvalidateGrid();
}

void TQdCustomGrid::FillRight(const TRect& Sour, const TRect& Dest) {
  TVkSheet Sheet;
  if (!CopyToSheet(Sour, Sheet, false)) return;
  const int32_t Width = Sour.Right - Sour.Left + 1;
  TRestore<bool> Filling(FDragFilling, true);
  for (int32_t Left = Sour.Right + 1; Left <= Dest.Right; Left += Width)
    PasteSheet(Sheet, TRect(Left, Sour.Top, IMin(Left + Width - 1, Dest.Right), Sour.Bottom));
}

} // namespace orvi
