/*
 * Exercises the variant's kinds, conversions, equality and text. Empty and Null are separate
 * kinds: Empty converts to 0 or an empty string, while Null raises in the As methods tested here.
 * Text conversions depend on the current format settings, which are shared state, so a test that
 * changes them has to restore them.
 */
#include "platform/rtl/Variant.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Variant, KindsAndTypeCodes) {
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Variant::Null().VarType(), varNull);
  EXPECT_EQ(Variant(5).VarType(), varInteger);
  EXPECT_EQ(Variant(int64_t(1) << 40).VarType(), varInt64);
  EXPECT_EQ(Variant(1.5).VarType(), varDouble);
  EXPECT_EQ(Variant(Currency::FromInt(3)).VarType(), varCurrency);
  EXPECT_EQ(Variant(true).VarType(), varBoolean);
  EXPECT_EQ(Variant("x").VarType(), varString);
  EXPECT_EQ(Variant::FromDateTime(2.0).VarType(), varDate);
}

TEST(Variant, Conversions) {
  EXPECT_EQ(Variant(2.5).AsInteger(), 2); // halves to even
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(" 12.5 ").AsDouble(), 12.5);
  EXPECT_EQ(Variant("7").AsInteger(), 7);
  // True converts to -1, with all bits set, not to 1.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("false").AsBoolean());
  EXPECT_TRUE(Variant(3).AsBoolean());
  EXPECT_EQ(Variant(false).AsString(), "False");
  EXPECT_EQ(Variant(42).AsString(), "42");
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant(Currency::FromScaled(25000)).AsInt64(), 2); // 2.5 to even
  EXPECT_EQ(Variant(Currency::FromScaled(35000)).AsInt64(), 4);
  // Currency counts ten-thousandths: 1.23456 * 10000 = 12345.6, which rounds to 12346.
  EXPECT_EQ(Variant(1.23456).AsCurrency().Scaled, 12346);
  EXPECT_EQ(Variant::FromDateTime(36526.5).AsDouble(), 36526.5);
  // VarToStr accepts Null, whereas AsString on the same value raises.
  EXPECT_EQ(VarToStr(Variant::Null()), "");
}

TEST(Variant, FailedConversionsRaise) {
  EXPECT_THROW(Variant("abc").AsDouble(), EVariantTypeCastError);
  EXPECT_THROW(Variant("1,5").AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant::Null().AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant::Null().AsString(), EVariantTypeCastError);
  EXPECT_THROW(Variant(1e30).AsInt64(), EVariantTypeCastError);
  // A whole number that is merely too large for 32 bits raises ERangeError, unlike the double 1e30
  // above, which raises the cast error.
  EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), ERangeError);
  EXPECT_THROW(Variant("maybe").AsBoolean(), EVariantTypeCastError);
  // Checks the wording; that the call raises at all is already covered by the first expectation.
  try {
    Variant("abc").AsDouble();
  } catch (const EVariantTypeCastError& E) {
    EXPECT_EQ(E.Message(), "Could not convert variant of type (String) into type (Double)");
  }
}

TEST(Variant, Equality) {
  // Numeric kinds compare by value, but text and dates are not converted to match a number.
  EXPECT_EQ(Variant(2), Variant(2.0));
  EXPECT_EQ(Variant(Currency::FromInt(2)), Variant(2));
  EXPECT_NE(Variant("2"), Variant(2));
  EXPECT_EQ(Variant::Null(), Variant::Null());
  EXPECT_NE(Variant::Null(), Variant());
  EXPECT_NE(Variant::FromDateTime(2), Variant(2.0)); // a date is not a plain number
}

TEST(Variant, TextFollowsTheLocaleSettings) {
  EXPECT_EQ(Variant(0.1).AsString(), "0.1");
  EXPECT_EQ(Variant(1e-6).AsString(), "1E-6");
  EXPECT_EQ(Variant(Currency::FromScaled(12345000)).AsString(), "1234.5");
  // These 19 digits exceed what a double can hold, so the text has to come from the scaled
  // integer.
  EXPECT_EQ(Variant(Currency::FromScaled(INT64_MAX)).AsString(), "922337203685477.5807");
  // The fraction .5 is noon; a whole day number, as in the next line, prints without a time.
  EXPECT_EQ(Variant::FromDateTime(45352.5).AsString(), "2024-03-01 12:00:00");
  EXPECT_EQ(Variant::FromDateTime(45352).AsString(), "2024-03-01");
  EXPECT_EQ(Variant("2024-03-01 12:00").AsDateTime(), 45352.5);
  // Text that is a plain number is taken as a day count.
  EXPECT_EQ(Variant("45352.5").AsDateTime(), 45352.5);
  EXPECT_THROW(Variant("2024-02-30").AsDateTime(), EVariantTypeCastError);

  TFormatSettings Saved = GetFormatSettings();
  TFormatSettings Comma;
  Comma.DecimalSeparator = ",";
  SetFormatSettings(Comma);
  EXPECT_EQ(Variant(12.5).AsString(), "12,5");
  EXPECT_EQ(Variant("12,5").AsDouble(), 12.5);
  // The dot is no longer accepted once the separator is a comma; both forms are not allowed side
  // by side.
  EXPECT_THROW(Variant("12.5").AsDouble(), EVariantTypeCastError);
  SetFormatSettings(Saved);
}
