/*
 * Checks how a font ties point size to pixel height, when it reports changes, what Assign carries
 * over, and how its properties are set and read as text.
 */
#include "platform/graphics/Font.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Font, DefaultsSizeAndHeight) {
  TFont F;
  EXPECT_EQ(F.GetName(), "宋体");
  EXPECT_EQ(F.GetPixelsPerInch(), 96);
  EXPECT_EQ(F.GetHeight(), -12);
  // Size is height * 72 / 96: 12 pixels are 9 points and 20 are 15. Heights set from a size are
  // negative.
  EXPECT_EQ(F.GetSize(), 9);
  F.SetSize(12);
  EXPECT_EQ(F.GetHeight(), -16);
  F.SetHeight(-20);
  EXPECT_EQ(F.GetSize(), 15);
}

TEST(Font, ChangeNotificationOnlyOnRealChanges) {
  TFont F;
  int Changes = 0;
  F.OnChange = [&](TObject*) { ++Changes; };
  F.SetColor(clRed);
  F.SetColor(clRed);
  F.SetStyle({fsBold, fsItalic});
  F.SetStyle({fsItalic, fsBold});
  F.SetName("");
  // Only the first red and the first style count; a style set has no order, and the empty name
  // raises no change.
  EXPECT_EQ(Changes, 2);
}

TEST(Font, AssignKeepsThePointSizeAcrossResolutions) {
  TFont Screen;
  Screen.SetSize(10);
  Screen.SetStyle({fsUnderline});
  TFont Printer;
  Printer.SetPixelsPerInch(600);
  Printer.Assign(&Screen);
  EXPECT_EQ(Printer.GetSize(), 10);
  // Points are kept and the height is recomputed: 10 * 600 / 72 = 83.3, rounded to 83.
  EXPECT_EQ(Printer.GetHeight(), -83);
  EXPECT_EQ(Printer.GetStyle(), TFontStyles({fsUnderline}));
  TFont Same;
  Same.Assign(&Screen);
  EXPECT_EQ(Same.GetHeight(), Screen.GetHeight());
  EXPECT_TRUE(Same.SameAs(Screen));
}

TEST(Font, PublishedPropertiesByName) {
  TFont F;
  SetPropValue(&F, "Style", Variant("[fsBold,fsStrikeOut]"));
  EXPECT_EQ(F.GetStyle(), TFontStyles({fsBold, fsStrikeOut}));
  SetPropValue(&F, "Color", Variant("clRed"));
  EXPECT_EQ(F.GetColor(), clRed);
  EXPECT_EQ(GetPropValue(&F, "Color").AsString(), "clRed");
}
