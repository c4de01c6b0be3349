// Paragraph layout: where lines break and how tall the text is.
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvi {
namespace {

int LineHeight(const TFont& Font) {
  TCanvas C;
  // SetFont takes a non-const pointer, hence the cast. The canvas is only used to measure.
  C.SetFont(const_cast<TFont*>(&Font));
  return C.TextHeight("Xg");
}

TEST(ParagraphLayout, BreaksBetweenWordsWithinTheWidth) {
  TFont Font;
  TCanvas C;
  C.SetFont(&Font);
  // The four spare pixels keep the test from depending on an exact fit.
  int Wide = C.TextWidth("alpha beta") + 4;
  TParagraphLayout One(Font, "alpha beta", Wide);
  EXPECT_EQ(One.LineCount(), 1);
  TParagraphLayout Two(Font, "alpha beta", C.TextWidth("alpha") + 4);
  EXPECT_EQ(Two.LineCount(), 2);
  EXPECT_EQ(Two.Extent().cy, 2 * LineHeight(Font));
  EXPECT_EQ(Two.LineTop(1), Two.LineHeight(0));
  EXPECT_LE(Two.Extent().cx, C.TextWidth("alpha") + 4);
}

TEST(ParagraphLayout, LongWordsAndChineseBreakBetweenCharacters) {
  TFont Font;
  // A word without spaces has no break between words, so it must be split between letters to stay
  // within 40 pixels.
  TParagraphLayout Word(Font, "abcdefghijklmnopqrstuvwxyz", 40);
  EXPECT_GE(Word.LineCount(), 3);
  EXPECT_LE(Word.Extent().cx, 40);
  TParagraphLayout Chinese(Font, "合计金额合计金额", 30);
  EXPECT_GE(Chinese.LineCount(), 3);
}

TEST(ParagraphLayout, LineFeedsStartParagraphsAndEmptyOnesKeepTheirLine) {
  TFont Font;
  // The carriage return and line feed count as one break, and the next line feed ends an empty
  // paragraph. That gives three lines: "a", an empty one and "b".
  TParagraphLayout L(Font, "a\r\n\nb", 200);
  EXPECT_EQ(L.LineCount(), 3);
  EXPECT_EQ(L.Extent().cy, 3 * LineHeight(Font));
}

TEST(ParagraphLayout, DrawsAlignedLinesInTheFontColour) {
  TFont Font;
  Font.SetColor(clBlue);
  TBitmap B(120, 40);
  TParagraphLayout L(Font, "ab", 100, paRight);
  B.GetCanvas()->SetFont(&Font);
  B.GetCanvas()->SetBkMode(TRANSPARENT);
  B.GetCanvas()->DrawLayout(L, 10, 5);
  // If nothing is drawn, MinX stays 1000 and MaxX stays -1, which pass both position checks. The
  // count in Blue is what makes an empty drawing fail.
  int MinX = 1000, MaxX = -1, Blue = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 120; ++X) {
      TColor P = B.GetPixel(X, Y);
      if (P == clWhite) continue;
      MinX = std::min(MinX, X);
      MaxX = std::max(MaxX, X);
      // The comparison adds 1 or 0. The margin of 40 leaves out greyish edge pixels.
      Blue += GetBValue(P) > GetRValue(P) + 40;
    }
  EXPECT_GT(MinX, 80); // right-aligned in 10 .. 110
  EXPECT_LE(MaxX, 110);
  EXPECT_GT(Blue, 5);
}

} // namespace
} // namespace orvi
