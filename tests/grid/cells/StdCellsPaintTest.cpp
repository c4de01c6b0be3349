// What the data cell kinds draw, checked at pixels computed from the cell's rectangle:
// the radio buttons (the selected one's dot) at their rows, the check box centred or
// after its inset, the button at the right end, and the image cell's alignments with
// nothing for an index outside the image list.
#include "grid/cells/Qdstdcells.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "platform/controls/Controls.h"
#include "platform/controls/FrameControls.h"
#include "platform/graphics/Bitmap.h"
#include "tests/grid/control/PixelProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvi::test {
namespace {

// No style draws in this colour.
constexpr TColor Ground = 0x00FF00;
const TRect CellRect{20, 10, 160, 70}; // 140 x 60

struct PaintGrid {
  TOrviGrid Grid;
  TBitmap Bitmap{200, 100};
  TQdCell* Make(TClass Class) {
    Grid.GetCellClassManager()->SetItem(1, 1, Class);
    return Grid.GetCells(1, 1);
  }
  void Draw(TQdCell* Cell, const TRect& R = CellRect) {
    Clear(Bitmap, Ground);
    Cell->DoDraw(Bitmap.GetCanvas(), R, {1, 1});
  }
  // The pixels of R as drawn.
  std::vector<TColor> Pixels(const TRect& R) {
    std::vector<TColor> P;
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
      for (int32_t X = R.Left; X < R.Right; ++X) P.push_back(Bitmap.GetPixel(X, Y));
    return P;
  }
};

// What DrawFrameControl alone draws for the control at R on the same ground.
std::vector<TColor> Reference(const TRect& R, TFrameControl Control, TFrameControlStates State) {
  PaintGrid Ref;
  Clear(Ref.Bitmap, Ground);
  DrawFrameControl(*Ref.Bitmap.GetCanvas(), R, Control, State);
  return Ref.Pixels(R);
}

TEST(StdCellsPaint, RadioButtonsSitInTheirRowsWithTheDotOnTheSelectedItem) {
  PaintGrid P;
  TQdCell* Cell = P.Make(TQdRadioBoxCell::StaticClass());
  for (const char* Item : {"one", "two", "three"}) Cell->AddItem(Item);
  Cell->SetAsInteger(1);
  P.Draw(Cell);
  const int32_t Row = CellRect.Height() / 3; // 20
  for (int32_t I = 0; I < 3; ++I) {
    SCOPED_TRACE("item " + std::to_string(I));
    int32_t Top = CellRect.Top + I * Row + (Row - 13) / 2;
    TRect Button{CellRect.Left + 5, Top, CellRect.Left + 18, Top + 13};
    TFrameControlStates State;
    if (I == 1) State.Include(fcsChecked);
    EXPECT_EQ(P.Pixels(Button), Reference(Button, fcRadioButton, State));
    // The text follows the button column and stays in its row.
    TRect Ink = InkBounds(
        P.Bitmap,
        {CellRect.Left + 23, CellRect.Top + I * Row, CellRect.Right, CellRect.Top + (I + 1) * Row},
        Ground);
    EXPECT_FALSE(Ink.IsEmpty());
  }
  // Nothing between the buttons' column and the text.
  EXPECT_TRUE(InkBounds(P.Bitmap,
                        {CellRect.Left + 18, CellRect.Top, CellRect.Left + 23, CellRect.Bottom},
                        Ground)
                  .IsEmpty());
  // A cell lower than its item count draws no rows at all.
  P.Draw(Cell, {20, 10, 160, 12});
  EXPECT_TRUE(InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground).IsEmpty());
}

TEST(StdCellsPaint, CheckBoxCentredOrInsetBeforeItsCaptionAndNoneInATinyCell) {
  PaintGrid P;
  auto* Cell = dynamic_cast<TQdCheckBoxCell*>(P.Make(TQdCheckBoxCell::StaticClass()));
  ASSERT_NE(Cell, nullptr);
  Cell->SetAsBoolean(true);
  P.Draw(Cell);
  int32_t Left = CellRect.Left + (CellRect.Width() - 13) / 2,
          Top = CellRect.Top + (CellRect.Height() - 13) / 2;
  TRect Box{Left, Top, Left + 13, Top + 13};
  EXPECT_EQ(P.Pixels(Box), Reference(Box, fcCheckBox, {fcsChecked}));
  EXPECT_EQ(InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground), Box);
  Cell->AddItem("caption");
  Cell->SetAsBoolean(false);
  P.Draw(Cell);
  Box = {CellRect.Left + 5, Top, CellRect.Left + 18, Top + 13};
  EXPECT_EQ(P.Pixels(Box), Reference(Box, fcCheckBox, {}));
  EXPECT_FALSE(
      InkBounds(P.Bitmap, {Box.Right + 5, CellRect.Top, CellRect.Right, CellRect.Bottom}, Ground)
          .IsEmpty());
  P.Draw(Cell, {20, 10, 32, 70}); // 12 wide
  EXPECT_TRUE(InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground).IsEmpty());
}

TEST(StdCellsPaint, TheButtonTakesTheThumbSizeAtTheRightEnd) {
  PaintGrid P;
  TQdCell* Cell = P.Make(TQdComboBoxCell::StaticClass());
  P.Draw(Cell);
  const int32_t W = GetSystemMetrics(SM_CXHTHUMB), H = GetSystemMetrics(SM_CYVTHUMB);
  TRect Button{CellRect.Right - 1 - W, CellRect.Top + 1, CellRect.Right - 1, CellRect.Top + 1 + H};
  EXPECT_EQ(CellButtonRect(CellRect), Button);
  EXPECT_EQ(P.Pixels(Button), Reference(Button, fcComboButton, {}));
  EXPECT_EQ(InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground), Button);
}

// A 10 x 6 picture of one colour in the 140 x 60 cell.
TEST(StdCellsPaint, ImageCellAlignmentsAndNothingForABadIndex) {
  PaintGrid P;
  TBitmap Red(10, 6);
  Clear(Red, clRed);
  TBitmap Blue(4, 4);
  Clear(Blue, clBlue);
  P.Grid.AddImage(&Blue);
  P.Grid.AddImage(&Red);
  TQdCell* Cell = P.Make(TQdImageCell::StaticClass());
  const int32_t Top = CellRect.Top + (60 - 6) / 2;
  struct Case {
    const char* Text;
    TQdGridHorzAlign Align;
    TRect Ink; // empty: nothing drawn
  } Cases[] = {
      {"1", haLeft, {CellRect.Left, Top, CellRect.Left + 10, Top + 6}},
      {"1", haCenter, {CellRect.Left + 65, Top, CellRect.Left + 75, Top + 6}},
      {"1", haRight, {CellRect.Right - 10, Top, CellRect.Right, Top + 6}},
      {"1", haGeneral, {CellRect.Right - 10, Top, CellRect.Right, Top + 6}}, // a number: right
      {"1", haFill, CellRect},                                               // stretched
      {"3", haLeft, {}},
      {"2", haLeft, {}},
      {"-1", haLeft, {}},
      {"0.5", haLeft, {}},
      {"pic", haLeft, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Text) + " align " + std::to_string(C.Align));
    Cell->GetStyle()->SetHorzAlign(C.Align);
    Cell->SetText(C.Text);
    P.Draw(Cell);
    TRect Ink = InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground);
    EXPECT_EQ(Ink, C.Ink);
    if (!C.Ink.IsEmpty()) {
      EXPECT_EQ(CountColor(P.Bitmap, C.Ink, clRed), C.Ink.Width() * C.Ink.Height());
    }
  }
  // A picture larger than the cell is cut to it.
  Cell->GetStyle()->SetHorzAlign(haLeft);
  Cell->SetText("1");
  P.Draw(Cell, {20, 10, 26, 13});
  EXPECT_EQ(InkBounds(P.Bitmap, {0, 0, 200, 100}, Ground), TRect(20, 10, 26, 13));
}

} // namespace
} // namespace orvi::test
