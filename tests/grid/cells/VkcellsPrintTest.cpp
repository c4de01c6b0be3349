// The data kinds on paper at 600 dpi: a check box scaled to the paper's resolution, a
// combo cell's value without its button.
#include "../control/PixelProbe.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/GridPrintRange.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvi {
namespace {

constexpr int32_t Ppi = 600;
constexpr TColor Paper = clFuchsia;

TEST(VkcellsPrint, TheBoxIsScaledAndTheButtonStaysOffThePaper) {
  SetScreenPixelsPerInch(96);
  TOrviGrid Grid;
  Grid.SetDefaultColWidth(60);
  Grid.SetDefaultRowHeight(24);
  TCellClassManager* Kinds = Grid.GetCellClassManager();
  Kinds->SetItem(1, 1, TVkCheckBoxCell::StaticClass());
  Kinds->SetItem(2, 1, TVkComboCell::StaticClass());
  Kinds->SetItem(3, 1, TVkEllipsisBtnCell::StaticClass());
  Grid.SetTexts(1, 1, "True");
  for (int32_t Col : {2, 3}) ASSERT_NE(Grid.GetCells(Col, 1), nullptr); // made, and empty

  // Page columns 0 .. 2 show grid columns 1 .. 3 from a margin of 20 pixels.
  std::vector<int32_t> ColPos{20}, RowPos{20, 20 + MulDiv(24, Ppi, 96)};
  for (int K = 0; K < 3; ++K) ColPos.push_back(ColPos.back() + MulDiv(60, Ppi, 96));
  TBitmap Page(ColPos.back() + 20, RowPos.back() + 20);
  Page.GetCanvas()->SetPixelsPerInch(Ppi);
  test::Clear(Page, Paper);
  TQdPrintRange Range{0, 0, 3, 1, 1, 1};
  TGridPrintRangeInfo Info{Page.GetCanvas(), &Range, ColPos.data(), RowPos.data(), 0, 96, Ppi};
  Grid.Perform(GM_PRINTRANGE, reinterpret_cast<uintptr_t>(&Info));

  // The check box: 13 screen pixels at 600 dpi, in the middle of the cell's area.
  const int32_t Size = MulDiv(13, Ppi, 96);
  const TRect Area{ColPos[0] + 1, RowPos[0] + 1, ColPos[1], RowPos[1]};
  const TRect Box = test::InkBounds(Page, Area, Paper);
  EXPECT_EQ(Box.Width(), Size);
  EXPECT_EQ(Box.Height(), Size);
  EXPECT_NEAR((Box.Left + Box.Right) / 2.0, (Area.Left + Area.Right) / 2.0, 1);
  EXPECT_NEAR((Box.Top + Box.Bottom) / 2.0, (Area.Top + Area.Bottom) / 2.0, 1);

  // The button cells print their (empty) values: nothing.
  for (int K : {1, 2})
    EXPECT_EQ(
        test::InkBounds(Page, {ColPos[K] + 1, RowPos[0] + 1, ColPos[K + 1], RowPos[1]}, Paper),
        TRect())
        << "page column " << K;
}

} // namespace
} // namespace orvi
