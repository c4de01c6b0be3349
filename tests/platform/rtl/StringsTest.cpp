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

// The repair is the round trip through UTF-16, and valid text (a spelled-out U+FFFD
// included) passes unchanged, on either side of the eight-byte ASCII steps.
TEST(Strings, MalformedUTF8IsRepairedAsTheUTF16RoundTripWould) {
  const std::string Long = "0123456789abcdef"; // two ASCII steps
  const std::string R = "\xEF\xBF\xBD";        // U+FFFD
  struct Case {
    std::string In, Repaired;
  } Cases[] = {
      {"a\xC3", "a" + R},                      // cut short at the end
      {"\xC3(", R + "("},                      // a lead without its continuation
      {"\x80", R},                             // a lone continuation byte
      {"\xFF\xFE", R + R},                     // bytes that never occur
      {"\xC0\xAF", R},                         // an overlong '/'
      {"\xED\xA0\x80", R},                     // an encoded surrogate
      {"\xF4\x90\x80\x80", R},                 // past U+10FFFF
      {"\xE5\xAE", R},                         // two of the three bytes of 宋
      {"\xC1\xBF", R},                         // an overlong DEL
      {"\xE0\x80\xAF", R},                     // an overlong '/' in three bytes
      {"\xF0\x80\x80\xAF", R},                 // and in four
      {"\xED\xBF\xBF", R},                     // the last surrogate
      {"\xF5\x80\x80\x80", R},                 // a lead past the last code point
      {"\xF0\x9F\x98", R},                     // a four-byte sequence cut short
      {Long + "\x80" + Long, Long + R + Long}, // after and before whole steps
      {Long + "宋\xC3", Long + "宋" + R},
  };
  for (const Case& C : Cases) {
    EXPECT_FALSE(IsValidUTF8(C.In)) << C.In;
    EXPECT_EQ(ValidUTF8(C.In), C.Repaired) << C.In;
    EXPECT_EQ(ValidUTF8(C.In), UTF16ToUTF8(UTF8ToUTF16(C.In))) << C.In;
    EXPECT_TRUE(IsValidUTF8(C.Repaired)) << C.In;
  }
  for (const std::string& Valid :
       {std::string(), Long, Long + "宋体" + Long, "\xF0\x9F\x98\x80" + Long, R, Long + R + "z",
        std::string("a\0b", 3),
        // the edges of each length: U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF,
        // U+10000, U+10FFFF
        std::string("\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                    "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")}) {
    EXPECT_TRUE(IsValidUTF8(Valid)) << Valid;
    EXPECT_EQ(ValidUTF8(Valid), Valid);
  }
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
