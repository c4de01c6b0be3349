// What the selection's frame and fill handle do to the cells: the downward fill (a
// series or repetition per column), the fill to the right, and moving or copying a block
// of values.
#include "grid/control/Vkclipbrd.h"
#include "grid/control/Vkgrid.h"
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace orvi {

// True with no handler attached, so the automatic fill is the default; a handler of OnDragFill
// starts from true and can turn it down.
bool TQdCustomGrid::DoDragFill(const TRect& Sour, const TRect& Dest) {
  bool AutoFill = true;
  if (OnDragFill) OnDragFill(this, Sour, Dest, AutoFill);
  return AutoFill;
}

// Only a downward extension is filled: Dest must span the same columns and end below Sour. Each
// column decides for itself, so a series can stand beside a repeated column. IncrementDragFillCol
// answers false before writing to any cell, which lets NormalDragFillCol start on untouched ones.
void TQdCustomGrid::IncrementDragFill(const TRect& Sour, const TRect& Dest, bool) {
  if (Dest.Left != Sour.Left || Dest.Right != Sour.Right || Dest.Bottom <= Sour.Bottom) return;
  for (int32_t Col = Sour.Left; Col <= Sour.Right; ++Col)
    if (!IncrementDragFillCol(Col, Sour.Top, Sour.Bottom, Dest.Bottom, true))
      NormalDragFillCol(Col, Sour.Top, Sour.Bottom, Dest.Bottom, true);
}

namespace {
// The terms of a two-cell series, from its first cell (K = 0) on: numbers continue by
// value; texts by their trailing numbers ("Item1", "Item2"), behind the same prefix.
struct TFillSeries {
  bool Numbers = false;
  double First = 0, Step = 0; // numbers
  std::string Prefix;         // texts
  int64_t FirstNumber = 0, NumberStep = 0;

  std::string Term(int64_t K) const;
};

// Value rounded where the 15 significant digits of Scale end, so that the binary noise
// of first + k x step goes (0.1 + 2 x 0.1 gives 0.3).
double RoundToScale(double Value, double Scale) {
  if (!std::isfinite(Value) || !std::isfinite(Scale) || Scale == 0) return Value;
  TDecimalDigits D = DecimalDigitsOf(Value);
  RoundToPlaces(D, FloatPrecision - DecimalDigitsOf(std::fabs(Scale)).Exponent);
  if (D.IsZero()) return 0;
  std::string Text = (D.Negative ? "-0." : "0.") +
                     std::string(D.Digits, static_cast<size_t>(D.Count)) + "e" +
                     std::to_string(D.Exponent);
  double Result = Value;
  std::from_chars(Text.data(), Text.data() + Text.size(), Result);
  return Result;
}

std::string TFillSeries::Term(int64_t K) const {
  if (!Numbers) return Prefix + std::to_string(FirstNumber + NumberStep * K);
  double Offset = static_cast<double>(K) * Step;
  return FloatToStr(RoundToScale(First + Offset, std::max(std::fabs(First), std::fabs(Offset))));
}

// A text split into everything before its trailing digits and the number they make;
// false when it does not end in a digit or the digits make more than 64 bits hold.
bool SplitTrailingNumber(const std::string& Text, std::string& Prefix, int64_t& Number) {
  size_t Start = Text.size();
  while (Start > 0 && Text[Start - 1] >= '0' && Text[Start - 1] <= '9') --Start;
  if (Start == Text.size()) return false;
  Prefix = Text.substr(0, Start);
  Number = 0;
  for (size_t I = Start; I < Text.size(); ++I)
    if (__builtin_mul_overflow(Number, 10, &Number) ||
        __builtin_add_overflow(Number, Text[I] - '0', &Number))
      return false;
  return true;
}

// The series of the cells (Col, Top) and (Col, Top + 1) over Terms terms; false when
// they make none, or when a term of a text series would not fit 64 bits.
bool ReadFillSeries(TQdCustomGrid& Grid, int32_t Col, int32_t Top, int64_t Terms, TFillSeries& S) {
  TQdCell *A = nullptr, *B = nullptr;
  if (Grid.SeekCell(Col, Top, A) && Grid.SeekCell(Col, Top + 1, B) && A->IsNumberValue() &&
      B->IsNumberValue()) {
    S.Numbers = true;
    S.First = A->GetAsFloat();
    S.Step = B->GetAsFloat() - S.First;
    return true;
  }
  std::string Prefix2;
  int64_t Second = 0, Last = 0;
  if (!SplitTrailingNumber(Grid.GetTexts(Col, Top), S.Prefix, S.FirstNumber) ||
      !SplitTrailingNumber(Grid.GetTexts(Col, Top + 1), Prefix2, Second) || S.Prefix != Prefix2)
    return false;
  S.NumberStep = Second - S.FirstNumber; // both at least 0: no overflow
  // The terms run straight from the first to the last, so these two bound them all.
  return !__builtin_mul_overflow(S.NumberStep, Terms - 1, &Last) &&
         !__builtin_add_overflow(S.FirstNumber, Last, &Last);
}
} // namespace

bool TQdCustomGrid::IncrementDragFillCol(int32_t Col, int32_t SourTop, int32_t SourBottom,
                                         int32_t DestBottom, bool CopyStyle) {
  if (DestBottom <= SourBottom || SourTop + 1 != SourBottom) return false;
  TFillSeries Series;
  if (!ReadFillSeries(*this, Col, SourTop, int64_t{DestBottom} - SourTop + 1, Series)) return false;
  int32_t Source = SourTop;
  for (int32_t Row = SourBottom + 1; Row <= DestBottom; ++Row) {
    TQdCell* Cell = GetCells(Col, Row);
    Cell->SetText(Series.Term(int64_t{Row} - SourTop));
    if (!CopyStyle) continue;
    if (Source > SourBottom) Source = SourTop;
    Cell->CopyStyle(GetCells(Col, Source++));
  }
  return true;
}

// Repeats the source rows in order until DestBottom. With rows 2 to 4 filled down to 8, rows 5, 6
// and 7 take 2, 3 and 4, and row 8 starts again at 2. Assign chooses between the cell's own Assign
// and its text alone.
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
