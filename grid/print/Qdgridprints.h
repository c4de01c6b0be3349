// The grid printer's page set-up: margins in centimetres, the printed range of the
// grid, and the platform's paper codes by name.
#pragma once

#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvi {

enum TQdMarginSide : uint8_t;

// Paper codes 1 to 68 are the platform's standard sizes (9 is A4); 256 is a size of the
// user's own.
// The code of a name ("psA4"); 256 for an unknown name.
int32_t StringToPaperSize(const std::string& Name);
// The name of a code; empty for a code not in the table.
std::string PaperSizeToString(int32_t Code);
// Proc once with every name, in code order.
void GetPaperSizeValues(const std::function<void(const std::string& Name)>& Proc);

// The six page margins in centimetres, half an inch each at first.
class TQdPageMargins : public TPersistent {
  ORVI_CLASS(TQdPageMargins)
public:
  TQdPageMargins();

  float GetMargin(TQdMarginSide Side) const;
  void SetMargin(TQdMarginSide Side, float Value);
  void Assign(TPersistent* Source) override;

private:
  float FMargins[6] = {1.27f, 1.27f, 1.27f, 1.27f, 1.27f, 1.27f};
};

// The printed range of the grid: ColCount and RowCount of 0 or less run through the
// grid's last column and row; TitleCols and TitleRows repeat on every page.
class TQdPrintGridBounds : public TPersistent {
  ORVI_CLASS(TQdPrintGridBounds)
public:
  TQdPrintGridBounds() = default;

  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t Value) { FColCount = Value; }
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value) { FRowCount = Value; }
  int32_t GetLeftCol() const { return FLeftCol; }
  void SetLeftCol(int32_t Value) { FLeftCol = Value; }
  int32_t GetTitleCols() const { return FTitleCols; }
  void SetTitleCols(int32_t Value) { FTitleCols = Value; }
  int32_t GetTitleRows() const { return FTitleRows; }
  void SetTitleRows(int32_t Value) { FTitleRows = Value; }
  int32_t GetTopRow() const { return FTopRow; }
  void SetTopRow(int32_t Value) { FTopRow = Value; }

  // The range itself (first column and row, counts), not the title rows and columns.
  void Assign(TPersistent* Source) override;

private:
  int32_t FColCount = -1;
  int32_t FRowCount = -1;
  int32_t FLeftCol = 1;
  int32_t FTitleCols = 0;
  int32_t FTitleRows = 0;
  int32_t FTopRow = 1;
};

} // namespace orvi
