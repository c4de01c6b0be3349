#include "platform/rtl/Strings.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Strings, UTF16RoundTripIncludingSurrogates) {
  std::string Text = "A宋体\xF0\x9F\x98\x80z"; // U+1F600 needs a surrogate pair
  std::u16string Wide = UTF8ToUTF16(Text);
  EXPECT_EQ(Wide.size(), 6u);
  EXPECT_EQ(Wide[1], u'宋');
  EXPECT_EQ(Wide[3], 0xD83D);
  EXPECT_EQ(Wide[4], 0xDE00);
  EXPECT_EQ(UTF16ToUTF8(Wide), Text);
  // Broken input becomes the replacement character instead of garbage or a crash.
  EXPECT_EQ(UTF8ToUTF16("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(UTF8ToUTF16("\xED\xA0\x80"), u"\uFFFD"); // an encoded surrogate
  EXPECT_EQ(UTF16ToUTF8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(Strings, AnsiCodePageConversion) {
  ASSERT_EQ(GetAnsiCodePage(), 936);
  std::string Gbk = UTF8ToAnsi("宋体A");
  EXPECT_EQ(Gbk, "\xCB\xCE\xCC\xE5"
                 "A");
  EXPECT_EQ(AnsiToUTF8(Gbk), "宋体A");
  EXPECT_EQ(UTF8ToAnsi("é", 1252), "\xE9");
  EXPECT_EQ(UTF8ToAnsi("宋", 1252), "?");             // not in the code page
  EXPECT_EQ(AnsiToUTF8("\xCB", 936), "\xEF\xBF\xBD"); // a lead byte without its trail
  EXPECT_EQ(UTF8ToAnsi("x", 65001), "x");
  EXPECT_THROW(UTF8ToAnsi("x", 99999), EConvertError);
}

TEST(Strings, CaseAndTrim) {
  EXPECT_EQ(UpperCase("abc宋Z"), "ABC宋Z");
  EXPECT_EQ(LowerCase("ABC宋z"), "abc宋z");
  EXPECT_EQ(CompareText("apple", "APPLE"), 0);
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_LT(CompareText("ab", "abc"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);
  EXPECT_TRUE(SameText("Tr", "tR"));
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
}
