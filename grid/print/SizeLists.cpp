/*
 * Stores each size as a deviation from a common default, in units free of resolution and scale,
 * and converts to pixels on reading. A new resolution, scale or default therefore resizes the
 * items without rewriting them. The default is held both in logical units and in whole pixels, and
 * its setters update the two together.
 */
#include "grid/print/Qdprnpages.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

namespace orvi {

ORVI_IMPLEMENT_CLASS(TQdSizeList, TDoubleSList)
ORVI_IMPLEMENT_CLASS(TQdPageSizeList, TObject)

// ---- TQdSizeList

int32_t TQdSizeList::GetItem(int32_t Index) const {
  // Deviation and default are rounded separately, so the result can differ from GetExactItem:
  // parts of 10.4 and 20.4 pixels give 10 + 20 = 30 here but 30.8 there.
  return static_cast<int32_t>(Round(GetDoubles(Index) * Factor())) + GetDefaultValue();
}

double TQdSizeList::GetExactItem(int32_t Index) const {
  return (GetDoubles(Index) + FDefaultLogicValue) * Factor();
}

void TQdSizeList::SetItem(int32_t Index, int32_t Pixels) {
  if (Factor() == 0) throw EInvalidOperation("A size in pixels needs a resolution and a scale");
  // With a factor of 2 and a default of 20, 50 pixels are stored as 15, which GetItem turns back
  // into 30 + 20.
  SetDoubles(Index, (Pixels - FDefaultValue) / Factor());
}

int32_t TQdSizeList::GetDefaultValue() const {
  return static_cast<int32_t>(Round(FPixelsPerInch * FDefaultLogicValue * FScale));
}

void TQdSizeList::SetDefaultValue(int32_t Pixels) {
  if (Factor() == 0) throw EInvalidOperation("A size in pixels needs a resolution and a scale");
  FDefaultValue = Pixels;
  FDefaultLogicValue = Pixels / Factor();
}

void TQdSizeList::SetDefaultLogicValue(double Value) {
  FDefaultLogicValue = Value;
  FDefaultValue = GetDefaultValue();
}

void TQdSizeList::SetPixelsPerInch(int32_t Value) {
  FPixelsPerInch = Value;
  FDefaultValue = GetDefaultValue();
}

// The pixel default follows the scale too, so that SetItem keeps reading back what it
// was given.
void TQdSizeList::SetScale(double Value) {
  FScale = Value;
  FDefaultValue = GetDefaultValue();
}

int32_t TQdSizeList::SummTo(int32_t From, int32_t To) const {
  int32_t Sum = 0;
  // Both ends are included; From above To gives 0.
  for (int32_t I = From; I <= To; ++I) Sum += GetItem(I);
  return Sum;
}

// ---- TQdPageSizeList

int32_t TQdPageSizeList::GetReportSizeIndex(int32_t I) const {
  if (I < 0 || I >= Count()) throw ERangeError("Page size index out of range");
  return FIndices[static_cast<size_t>(I)];
}

void TQdPageSizeList::SetReportSizeIndex(int32_t I, int32_t Value) {
  if (I < 0) throw ERangeError("Page size index out of range");
  // Writing past the end grows the list, and entries skipped on the way read as 0.
  if (I >= Count()) FIndices.resize(static_cast<size_t>(I) + 1, 0);
  FIndices[static_cast<size_t>(I)] = Value;
}

int32_t TQdPageSizeList::SummTo(int32_t I) const {
  int32_t Sum = 0;
  for (int32_t K = 0; K <= I; ++K) Sum += GetItem(K);
  return Sum;
}

} // namespace orvi
