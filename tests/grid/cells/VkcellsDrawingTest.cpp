// What the data kinds of the grid's own unit draw, checked at positions computed from
// the cell's rectangle: the check box and its mark, the buttons at the right end.
#include "../control/PixelProbe.h"

#include "grid/cells/Vkcells.h"
#include "grid/control/Vkgrid.h"
#include "grid/model/CellClassManager.h"
#include "platform/controls/Controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvi {
namespace {

using test::Clear;
using test::InkBounds;

int Luminance(TColor C) {
  return (GetRValue(C) * 30 + GetGValue(C) * 59 + GetBValue(C) * 11) / 100;
}

class VkcellsDrawing : public ::testing::Test {
protected:
  TOrviGrid Grid;
  TBitmap B{200, 100};
  TCanvas* C = B.GetCanvas();
  void SetUp() override { Clear(B); }
  TQdCell* Kind(TClass Class) {
    Grid.GetCellClassManager()->SetItem(1, 1, Class);
    return Grid.GetCells(1, 1);
  }
  TRect Ink() { return InkBounds(B, {0, 0, 200, 100}, clWhite); }
  // '#' for a dark pixel of row Y from X1 to X2, '.' for a light one.
  std::string RowPattern(int32_t X1, int32_t X2, int32_t Y) {
    std::string S;
    for (int32_t X = X1; X <= X2; ++X) S += Luminance(B.GetPixel(X, Y)) < 100 ? '#' : '.';
    return S;
  }
  void Draw(const TRect& R) { Grid.GetCells(1, 1)->DoDraw(C, R, {1, 1}); }
  // Dark pixels inside the box, three pixels in from its edges: the mark's strokes.
  int MarkPixels(const TRect& Box) {
    int N = 0;
    for (int32_t Y = Box.Top + 3; Y < Box.Bottom - 3; ++Y)
      for (int32_t X = Box.Left + 3; X < Box.Right - 3; ++X) N += Luminance(B.GetPixel(X, Y)) < 128;
    return N;
  }
};

TEST_F(VkcellsDrawing, TheCheckBoxIsCentredAndMarkedWhenItsValueDiffersFromShowMarkWhenFalse) {
  auto* Cell = static_cast<TVkProCheckBoxCell*>(Kind(TVkCheckBoxCell::StaticClass()));
  const TRect R{20, 20, 120, 60};
  // 13 pixels square in the middle of the 100 x 40 cell.
  const TRect Box{20 + (100 - 13) / 2, 20 + (40 - 13) / 2, 20 + (100 - 13) / 2 + 13,
                  20 + (40 - 13) / 2 + 13};
  struct Case {
    const char* Text;
    bool ShowMarkWhenFalse;
    bool Marked;
  } Cases[] = {
      {"True", false, true}, {"False", false, false}, {"", false, false},
      {"1", false, true},    {"False", true, true},   {"true", true, false},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::string(K.Text) + (K.ShowMarkWhenFalse ? " showing the mark for False" : ""));
    Clear(B);
    Cell->SetText(K.Text);
    Cell->SetShowMarkWhenFalse(K.ShowMarkWhenFalse);
    Draw(R);
    EXPECT_EQ(Ink(), Box);
    if (K.Marked)
      EXPECT_GE(MarkPixels(Box), 8);
    else
      EXPECT_EQ(MarkPixels(Box), 0);
  }
}

TEST_F(VkcellsDrawing, NoBoxInACellWithoutAPixelAroundIt) {
  Kind(TVkCheckBoxCell::StaticClass())->SetText("True");
  for (TSize Size : {TSize{13, 30}, TSize{30, 13}, TSize{13, 13}}) {
    Clear(B);
    Draw(Bounds(20, 20, Size.cx, Size.cy));
    EXPECT_TRUE(Ink().IsEmpty()) << Size.cx << " x " << Size.cy;
  }
  Clear(B);
  Draw(Bounds(20, 20, 14, 14));
  EXPECT_EQ(Ink(), Bounds(20, 20, 13, 13));
}

TEST_F(VkcellsDrawing, ButtonsSitAtTheTopRightOneSystemThumbWideAndHigh) {
  const int32_t W = GetSystemMetrics(SM_CXHTHUMB), H = GetSystemMetrics(SM_CYVTHUMB);
  ASSERT_GT(W, 8);
  const TRect R{20, 20, 120, 60};
  const TRect Button{119 - W, 21, 119, 21 + H};
  for (TClass Class : {TVkComboCell::StaticClass(), TVkEllipsisBtnCell::StaticClass(),
                       TVkDropDownBtnCell::StaticClass()}) {
    SCOPED_TRACE(Class->ClassName());
    Clear(B);
    auto* Cell = static_cast<TVkCustomComboCell*>(Kind(Class));
    Cell->SetText(""); // the kind before left its text
    EXPECT_EQ(Cell->ButtonRect(R), Button);
    Draw(R); // empty: the button alone
    EXPECT_EQ(Ink(), Button);
    if (Class == TVkEllipsisBtnCell::StaticClass()) {
      // Three dots of two pixels, four apart, across the middle; the face between them.
      const int32_t X = (Button.Left + Button.Right) / 2, Y = (Button.Top + Button.Bottom) / 2;
      EXPECT_EQ(RowPattern(X - 6, X + 5, Y), ".##..##..##.");
      EXPECT_EQ(RowPattern(X - 6, X + 5, Y + 1), ".##..##..##.");
      EXPECT_EQ(RowPattern(X - 6, X + 5, Y + 2), "............");
    }
    // The text keeps left of the button.
    Clear(B);
    Cell->SetText("WWWWWWWWWWWWWWWWWWWW");
    Cell->GetStyle()->SetHorzAlign(haRight);
    Draw(R);
    TRect TextInk = InkBounds(B, {0, 0, Button.Left, 100}, clWhite);
    EXPECT_FALSE(TextInk.IsEmpty());
    EXPECT_LE(TextInk.Right, Button.Left);
    EXPECT_EQ(InkBounds(B, {Button.Right, 0, 200, 100}, clWhite), TRect());
  }
  // A cell lower than the thumb keeps the button inside it.
  Clear(B);
  auto* Low = static_cast<TVkCustomComboCell*>(Kind(TVkComboCell::StaticClass()));
  Low->SetText("");
  EXPECT_EQ(Low->ButtonRect({20, 20, 120, 30}), TRect(119 - W, 21, 119, 29));
}

} // namespace
} // namespace orvi
