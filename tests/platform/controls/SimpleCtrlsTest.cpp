// The simple controls in a shown form: real clicks and keys through their Qt windows.
#include "platform/controls/SimpleCtrls.h"

#include "platform/controls/ControlsQt.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvi {
namespace {

// A shown form with one control of each kind under test and a counter for each OnClick. The form
// is declared first because the controls' initialisers pass it as owner; the struct does not
// delete them itself.
struct Dialog {
  TForm Form;
  TCheckBox* Check = new TCheckBox(&Form);
  TButton* Ok = new TButton(&Form);
  TButton* Cancel = new TButton(&Form);
  TRadioGroup* Radio = new TRadioGroup(&Form);
  int OkClicks = 0, CancelClicks = 0, CheckClicks = 0, RadioClicks = 0;

  Dialog() {
    Form.SetBounds(100, 100, 400, 300);
    Check->SetParent(&Form);
    Check->SetBounds(10, 10, 120, 17);
    Check->SetCaption("Delphi7");
    Ok->SetParent(&Form);
    Ok->SetBounds(200, 260, 75, 25);
    // The default button answers Enter and the cancel button Escape, also when the key goes to
    // another control.
    Ok->SetDefault(true);
    Cancel->SetParent(&Form);
    Cancel->SetBounds(290, 260, 75, 25);
    Cancel->SetCancel(true);
    Radio->SetParent(&Form);
    Radio->SetBounds(10, 40, 220, 90);
    Radio->SetColumns(2);
    // Five items in two columns leave the second column one short, so both a neighbouring column
    // and a last item can be tested.
    for (const char* Item : {"A", "B", "C", "D", "E"}) Radio->GetItems()->Add(Item);
    Ok->OnClick = [this](TObject*) { ++OkClicks; };
    Cancel->OnClick = [this](TObject*) { ++CancelClicks; };
    Check->OnClick = [this](TObject*) { ++CheckClicks; };
    Radio->OnClick = [this](TObject*) { ++RadioClicks; };
    // The windows must exist before Click and Key, which send their events straight to them.
    Form.Show();
    Application()->ProcessMessages();
  }
  // The point is relative to the control's own window. Pending messages are handled before
  // returning, so the caller can check the outcome at once.
  static void Click(TWinControl* Control, TPoint At) {
    QTest::mouseClick(PeerWidget(Control), Qt::LeftButton, {}, QPoint(At.X, At.Y));
    Application()->ProcessMessages();
  }
  static void Key(TWinControl* Control, Qt::Key K) {
    QTest::keyClick(PeerWidget(Control), K);
    Application()->ProcessMessages();
  }
};

TEST(SimpleControls, CheckBoxTogglesByClickAndSpaceUnlessDisabled) {
  Dialog D;
  Dialog::Click(D.Check, {5, 8});
  EXPECT_TRUE(D.Check->GetChecked());
  Dialog::Key(D.Check, Qt::Key_Space);
  EXPECT_FALSE(D.Check->GetChecked());
  // One from the mouse and one from Space: both ways of toggling fire OnClick.
  EXPECT_EQ(D.CheckClicks, 2);

  D.Check->SetChecked(true); // by code: no click
  EXPECT_EQ(D.CheckClicks, 2);
  D.Check->SetEnabled(false);
  // The events still go to the window, but neither the state nor the counter may change.
  Dialog::Click(D.Check, {5, 8});
  Dialog::Key(D.Check, Qt::Key_Space);
  EXPECT_TRUE(D.Check->GetChecked());
  EXPECT_EQ(D.CheckClicks, 2);
}

TEST(SimpleControls, EscapeAndEnterPressTheFormsCancelAndDefaultButtons) {
  Dialog D;
  Dialog::Key(D.Check, Qt::Key_Escape);
  EXPECT_EQ(D.CancelClicks, 1);
  Dialog::Key(D.Radio, Qt::Key_Return);
  EXPECT_EQ(D.OkClicks, 1);
  Dialog::Key(&D.Form, Qt::Key_Escape); // the form itself has the focus
  EXPECT_EQ(D.CancelClicks, 2);
  // A disabled cancel button is not pressed.
  D.Cancel->SetEnabled(false);
  Dialog::Key(D.Check, Qt::Key_Escape);
  EXPECT_EQ(D.CancelClicks, 2);
  // A click on a button, and Space on it.
  Dialog::Click(D.Ok, {30, 12});
  Dialog::Key(D.Ok, Qt::Key_Space);
  // One from Enter above, one from the mouse and one from Space.
  EXPECT_EQ(D.OkClicks, 3);
}

TEST(SimpleControls, RadioGroupSelectsTheClickedItemInItsColumns) {
  Dialog D;
  D.Radio->SetItemIndex(2); // by code: no click
  EXPECT_EQ(D.RadioClicks, 0);
  // Five items in two columns: three rows, item 3 heads the second column.
  TRect Fourth = D.Radio->ItemRect(3);
  // Right is exclusive, so Right - 1 is the last pixel column of item 0, and item 3 may start
  // directly beside it.
  EXPECT_GT(Fourth.Left, D.Radio->ItemRect(0).Right - 1);
  EXPECT_EQ(Fourth.Top, D.Radio->ItemRect(0).Top);
  Dialog::Click(D.Radio, {Fourth.Left + 5, Fourth.Top + Fourth.Height() / 2});
  EXPECT_EQ(D.Radio->GetItemIndex(), 3);
  // Only the mouse click counts; setting index 2 by code did not.
  EXPECT_EQ(D.RadioClicks, 1);
  Dialog::Key(D.Radio, Qt::Key_Down);
  EXPECT_EQ(D.Radio->GetItemIndex(), 4);
  Dialog::Key(D.Radio, Qt::Key_Down); // at the end: stays, no click
  EXPECT_EQ(D.Radio->GetItemIndex(), 4);
  // The click made one and the step from 3 to 4 the second; the key press at the last item added
  // none.
  EXPECT_EQ(D.RadioClicks, 2);
  D.Radio->GetItems()->Clear();
  // Without items the selection falls back to -1, and asking for an item that is gone gives an
  // empty rectangle.
  EXPECT_EQ(D.Radio->GetItemIndex(), -1);
  EXPECT_TRUE(D.Radio->ItemRect(0).IsEmpty());
}

TEST(SimpleControls, ImageAndCheckMarkArePainted) {
  TForm Form;
  Form.SetBounds(0, 0, 200, 100);
  auto* Image = new TImage(&Form);
  Image->SetParent(&Form);
  Image->SetBounds(10, 10, 40, 30);
  TBitmap Red(20, 20);
  Red.GetCanvas()->GetBrush()->SetColor(clRed);
  Red.GetCanvas()->FillRect(TRect(0, 0, 20, 20));
  Image->GetPicture()->SetGraphic(&Red);
  auto* Check = new TCheckBox(&Form);
  Check->SetParent(&Form);
  Check->SetBounds(60, 10, 80, 17);
  Form.Show();
  Application()->ProcessMessages();

  // Paints the whole form into a fresh bitmap and counts the black pixels in columns 61 to 71 and
  // rows 14 to 22, inside the check box's left end. It also checks the unstretched image: the 20 x
  // 20 bitmap at (10, 10) covers (15, 15) but ends at 29, short of (35, 35).
  auto MarkPixels = [&] {
    TBitmap Shot(200, 100);
    Form.PaintTo(Shot.GetCanvas(), 0, 0);
    int Dark = 0;
    for (int X = 61; X < 72; ++X)
      for (int Y = 12 + 2; Y < 12 + 11; ++Y) Dark += Shot.GetCanvas()->GetPixel(X, Y) == clBlack;
    EXPECT_EQ(Shot.GetCanvas()->GetPixel(15, 15), clRed);
    EXPECT_NE(Shot.GetCanvas()->GetPixel(35, 35), clRed); // not stretched
    return Dark;
  };
  EXPECT_EQ(MarkPixels(), 0);
  Check->SetChecked(true);
  // A lower bound only, so the test does not depend on the exact shape of the mark.
  EXPECT_GT(MarkPixels(), 5);
  Image->SetStretch(true);
  TBitmap Shot(200, 100);
  Form.PaintTo(Shot.GetCanvas(), 0, 0);
  // Outside the bitmap's own 20 x 20 but inside the image's 40 x 30, which ends at (49, 39), so it
  // is red only when stretched. MarkPixels cannot be used here, as it expects the unstretched
  // picture.
  EXPECT_EQ(Shot.GetCanvas()->GetPixel(45, 35), clRed);
}

} // namespace
} // namespace orvi
