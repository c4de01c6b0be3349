// The colour box and the line-width box under real mouse events, drawn on bitmaps.
#include "tests/grid/design/DesignerFixture.h"

#include "grid/design/Qdcolorctrls.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <set>

namespace orvi {
namespace {

// Each test shows a control on a form, asks it through ItemRect where an item lies, and clicks or
// samples pixels there, so no swatch or row position is hard-coded. The two colour box tests share
// BoxForm, while the line-width test builds its own form.
TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// Form must stay declared before Box: members initialise in declaration order, and Box's
// initialiser passes &Form as its owner.
struct BoxForm {
  TForm Form;
  TQdColorBox* Box = new TQdColorBox(&Form);
  BoxForm() {
    Form.SetBounds(50, 50, 200, 200);
    Box->SetParent(&Form);
    Form.Show();
    Application()->ProcessMessages();
  }
  // Repaints the whole box into a new bitmap on each call, so the result reflects the box's state
  // at that moment. P is relative to the box's top-left corner.
  TColor Pixel(TPoint P) {
    TBitmap B(Box->GetWidth(), Box->GetHeight());
    Box->PaintTo(B.GetCanvas(), 0, 0);
    return B.GetPixel(P.X, P.Y);
  }
};

TEST(ColorBox, HoldsTheWorkbookPaletteInSevenRowsOfEightBelowTheAutoBar) {
  BoxForm F;
  EXPECT_EQ(F.Box->GetWidth(), 144);
  EXPECT_EQ(F.Box->GetHeight(), 153);
  EXPECT_EQ(TQdColorBox::PaletteColor(0), clBlack);
  EXPECT_EQ(TQdColorBox::PaletteColor(1), clWhite);
  EXPECT_EQ(TQdColorBox::PaletteColor(2), clRed);
  EXPECT_EQ(TQdColorBox::PaletteColor(55), RGB(0x33, 0x33, 0x33));
  // Index -1 is the Auto bar and 0 to 55 are the swatches, 7 x 8 = 56. Swatch 55 is row 6, column
  // 7, hence the shared left edge with swatch 7.
  TRect Bar = F.Box->ItemRect(-1), First = F.Box->ItemRect(0), Last = F.Box->ItemRect(55);
  EXPECT_LE(Bar.Bottom, First.Top);
  EXPECT_EQ(F.Box->ItemRect(8).Top, First.Top + First.Height()); // eight to a row
  EXPECT_EQ(Last.Left, F.Box->ItemRect(7).Left);                 // seven rows
  EXPECT_LE(Last.Bottom, F.Box->GetHeight());
  // Every swatch shows its colour in its middle.
  for (int32_t I : {0, 2, 17, 42, 55})
    EXPECT_EQ(F.Pixel(Middle(F.Box->ItemRect(I))), TQdColorBox::PaletteColor(I));
  F.Box->SetShowAuto(false);
  EXPECT_TRUE(F.Box->ItemRect(-1).IsEmpty());
  // First was read while the bar was still shown, so this proves the swatches move up once it
  // goes.
  EXPECT_LT(F.Box->ItemRect(0).Top, First.Top);
}

TEST(ColorBox, TheSwatchUnderThePointerFollowsTheHeldButtonAndAClickSelectsItSunken) {
  BoxForm F;
  int Selects = 0;
  F.Box->OnSelect = [&](TObject*) { ++Selects; };
  TPoint A = Middle(F.Box->ItemRect(3)), B = Middle(F.Box->ItemRect(10));
  test::SendMouse(F.Box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, A);
  EXPECT_EQ(F.Box->GetTracking(), 3);
  // A move has no button of its own, so the held left button is passed separately. Dragging shifts
  // the tracking from 3 to 10, but selection waits for the release.
  test::SendMouse(F.Box, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, B);
  EXPECT_EQ(F.Box->GetTracking(), 10);
  EXPECT_EQ(Selects, 0);
  test::SendMouse(F.Box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, B);
  EXPECT_EQ(Selects, 1);
  EXPECT_EQ(F.Box->GetSelected(), 10);
  EXPECT_EQ(F.Box->GetColor(), TQdColorBox::PaletteColor(10));
  // Sunken: the shadow on its top-left edge, the highlight on its bottom-right.
  TRect R = F.Box->ItemRect(10);
  EXPECT_EQ(F.Pixel({R.Left, R.Top + 5}), ColorToRGB(clBtnShadow));
  // Right is exclusive, so the last painted column is Right - 1.
  EXPECT_EQ(F.Pixel({R.Right - 1, R.Top + 5}), ColorToRGB(clBtnHighlight));
  // Moving without the button tracks nothing; the Auto bar gives no colour.
  test::SendMouse(F.Box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, A);
  // -2 means no item at all, because -1 is already the Auto bar.
  EXPECT_EQ(F.Box->GetTracking(), -2);
  test::Click(F.Box, Middle(F.Box->ItemRect(-1)));
  EXPECT_EQ(F.Box->GetColor(), TQdColorBox::AutoColor);
  EXPECT_EQ(TQdColorBox::AutoColor, 0x1FFFFFFF);
  // A colour outside the palette selects no swatch and is kept.
  F.Box->SelectColor(RGB(1, 2, 3));
  EXPECT_EQ(F.Box->GetSelected(), -2);
  EXPECT_EQ(F.Box->GetColor(), RGB(1, 2, 3));
}

TEST(LineWidthBox, ListsThreeWidthsDrawnIn1152ndsOfAnInch) {
  struct Case {
    int32_t Index;
    const char* Caption;
    int32_t Width;
    int32_t At96, At300;
  };
  // Pen width is Width * dpi / 1152 with the fraction dropped, not rounded: 20 * 96 / 1152 = 1.67
  // gives 1, and 4 * 96 / 1152 = 0.33 gives 0.
  const Case Cases[] = {
      {0, " Thin  ", 4, 0, 1}, {1, " Medium", 20, 1, 5}, {2, " Thick ", 32, 2, 8}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Caption);
    EXPECT_STREQ(TQdLineWidthBox::ItemCaption(C.Index), C.Caption);
    EXPECT_EQ(TQdLineWidthBox::ItemWidth(C.Index), C.Width);
    EXPECT_EQ(TQdLineWidthBox::PenWidth(C.Index, 96), C.At96);
    EXPECT_EQ(TQdLineWidthBox::PenWidth(C.Index, 300), C.At300);
  }
  TForm Form;
  auto* Box = new TQdLineWidthBox(&Form);
  Box->SetParent(&Form);
  Form.Show();
  Application()->ProcessMessages();
  int Changes = 0;
  Box->OnChange = [&](TObject*) { ++Changes; };
  test::Click(Box, Middle(Box->ItemRect(2)));
  EXPECT_EQ(Box->GetItemIndex(), 2);
  EXPECT_EQ(Changes, 1);
}

} // namespace
} // namespace orvi
