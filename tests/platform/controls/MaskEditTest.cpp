#include "Probe.h"

#include "platform/controls/Mask.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {
struct MaskCase {
  const char* Mask;
  const char* Typed; // '\b' is Backspace
  const char* EditText;
  const char* Text;
};

const MaskCase MaskCases[] = {
    {"", "xy\bz", "xz", "xz"},
    {"000-00", "12345", "123-45", "123-45"},
    {"000-00;0", "12345", "123-45", "12345"},
    {"000-00", "1a2", "12_-__", "12 -"},         // a letter does not fit a digit
    {"000-00", "12345\b\b\b", "12_-__", "12 -"}, // Backspace steps over the literal
    {"LL\\0", "a1b", "ab0", "ab0"},              // an escaped literal
    {"(999)", "7", "(7__)", "(7  )"},            // optional places
    {"AAcc", "a1 !", "a1 !", "a1 !"},
    {"CC;1;*", "x", "x*", "x"},            // another blank
    {"99:99", "123456", "12:34", "12:34"}, // nothing beyond the last place
    {"LL", "中文", "中文", "中文"},        // letters of any script
};

void TypeInto(TCustomMaskEdit& E, const char* Typed) {
  std::u16string Chars = UTF8ToUTF16(Typed);
  for (char16_t C : Chars) E.Perform(WM_CHAR, C);
}
} // namespace

TEST(MaskEdit, TypingFillsThePlacesThatFit) {
  for (bool Windowed : {false, true}) {
    for (const MaskCase& C : MaskCases) {
      SCOPED_TRACE(std::string(C.Mask) + " <- " + C.Typed + (Windowed ? " (window)" : ""));
      TForm Form;
      auto* E = new TMaskEdit(&Form);
      if (Windowed) {
        E->SetParent(&Form);
        Form.Show();
      }
      E->SetEditMask(C.Mask);
      E->SetSelStart(0);
      TypeInto(*E, C.Typed);
      EXPECT_EQ(E->GetEditText(), C.EditText);
      EXPECT_EQ(E->GetText(), C.Text);
    }
  }
}

TEST(MaskEdit, TextGoesIntoThePlacesAndCompletenessCountsRequiredOnes) {
  TMaskEdit E;
  E.SetEditMask("000-99;0");
  E.SetText("12345");
  EXPECT_EQ(E.GetEditText(), "123-45");
  EXPECT_TRUE(E.MaskComplete());
  E.SetText("123-4"); // the literal given with the text is taken as the literal
  EXPECT_EQ(E.GetEditText(), "123-4_");
  EXPECT_TRUE(E.MaskComplete());
  E.SetText("1");
  EXPECT_FALSE(E.MaskComplete());
  EXPECT_EQ(E.GetSelStart(), 0);

  // Delete empties the place at the caret; a selection empties all of its places.
  E.SetText("12345");
  E.SetSelStart(1);
  E.Perform(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(E.GetEditText(), "1_3-45");
  E.SetSelection({2, 3, 5});
  E.Perform(WM_CHAR, '9');
  EXPECT_EQ(E.GetEditText(), "1_9-_5");

  EXPECT_EQ(E.GetText(), "1 9 5");
  // Dropping the mask keeps the text.
  E.SetEditMask("");
  EXPECT_EQ(E.GetEditText(), "1 9 5");
}
