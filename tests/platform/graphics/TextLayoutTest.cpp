// Paragraph layout: where lines break and how tall the text is.
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsQt.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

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

// Letters and digits in turn, never a blank.
std::string UnbrokenRun(int Length) {
  std::string S;
  for (int I = 0; I < Length; ++I) S += "abcdefghijklmnopqrstuvwxyz0123456789"[I % 36];
  return S;
}

std::string Repeat(const std::string& Piece, int Times) {
  std::string S;
  for (int I = 0; I < Times; ++I) S += Piece;
  return S;
}

QTextOption WrapOption(Qt::Alignment Alignment = Qt::AlignLeft) {
  QTextOption Option(Alignment);
  Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return Option;
}

// Each line as (first character, length, natural width): where it breaks and what it
// draws. The pieces' lines follow each other through the paragraph.
using TLines = std::vector<std::tuple<int, int, int>>;
TLines LinesOf(const std::vector<TWrappedPiece>& Pieces) {
  TLines Lines;
  for (const TWrappedPiece& Piece : Pieces)
    for (int L = 0; L < Piece.LineCount; ++L) {
      QTextLine Line = Piece.Layout->lineAt(L);
      Lines.emplace_back(Piece.Offset + Line.textStart(), Line.textLength(),
                         static_cast<int>(std::ceil(Line.naturalTextWidth())));
    }
  return Lines;
}

// Laid out a window at a time, a paragraph breaks where Qt breaks it whole: a run wider
// than the line, a run with a blank in it, Chinese text, a run one character too wide,
// characters outside the basic plane; at widths of one pixel, a few characters, many.
TEST(WrapParagraph, WindowsBreakWhereTheWholeParagraphBreaks) {
  EnsureQtApplication();
  TFont Font;
  TCanvas C;
  C.SetFont(&Font);
  const QFont QtF = QtFont(Font);
  const std::string OneTooWide = UnbrokenRun(40);
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<int> Widths;
  };
  const TCase Cases[] = {
      {"ASCII run", UnbrokenRun(300), {1, 37, 120}},
      {"run with a blank", UnbrokenRun(150) + " " + UnbrokenRun(150) + " word word", {30, 90}},
      {"Chinese", Repeat("合计金额", 60), {1, 30, 100}},
      {"one character too wide", OneTooWide, {C.TextWidth(UnbrokenRun(39)) + 1}},
      {"surrogate pairs", Repeat("a\U0001D49C", 100), {25, 80}},
      {"words", Repeat("alpha beta  gamma ", 20), {45, 200}},
  };
  for (const TCase& Case : Cases)
    for (int Width : Case.Widths) {
      const QString Text = QString::fromStdString(Case.Text);
      const TLines Whole = LinesOf(WrapParagraph(QtF, Text, Width, WrapOption(), 0));
      ASSERT_GT(Whole.size(), 1u) << Case.Name << " at " << Width;
      int Longest = 0;
      for (const auto& Line : Whole) Longest = std::max(Longest, std::get<1>(Line));
      for (int Window : {16, 24, 64, 4096}) {
        std::vector<TWrappedPiece> Pieces = WrapParagraph(QtF, Text, Width, WrapOption(), Window);
        EXPECT_EQ(LinesOf(Pieces), Whole) << Case.Name << " at " << Width << ", window " << Window;
        // A window holding a couple of lines cannot hold the whole paragraph.
        if (2 * Longest + 8 < Window && Window < Text.size()) {
          EXPECT_GT(Pieces.size(), 1u) << Case.Name << " at " << Width << ", window " << Window;
        }
      }
    }
}

// A paragraph long enough to be laid out by windows draws the pixels Qt draws for it whole,
// right-aligned, and reports the same lines and extent; within a clip (a small cell
// showing part of a long text) too.
TEST(ParagraphLayout, LongParagraphsDrawAsWhole) {
  EnsureQtApplication();
  TFont Font;
  const std::string Text =
      Repeat("Total 合计 ", 40) + UnbrokenRun(1500) + Repeat(" amount 金额", 40);
  const int Width = 90;
  TParagraphLayout Layout(Font, Text, Width, paRight);

  // The reference: Qt's own layout of the whole paragraph, lines stacked at whole pixels.
  QTextLayout Whole(QString::fromStdString(Text), QtFont(Font));
  Whole.setTextOption(WrapOption(Qt::AlignRight));
  Whole.beginLayout();
  int Y = 0, Widest = 0;
  for (QTextLine Line = Whole.createLine(); Line.isValid(); Line = Whole.createLine()) {
    Line.setLineWidth(Width);
    Line.setPosition(QPointF(0, Y));
    Y += static_cast<int>(std::ceil(Line.height()));
    Widest = std::max(Widest, static_cast<int>(std::ceil(Line.naturalTextWidth())));
  }
  Whole.endLayout();
  ASSERT_EQ(Layout.LineCount(), Whole.lineCount());
  EXPECT_EQ(Layout.Extent().cy, Y);
  EXPECT_EQ(Layout.Extent().cx, Widest);

  const int W = Width + 10, H = Y + 10;
  struct TClip {
    const char* Name;
    QRect Rect; // empty: no clip
  };
  const TClip Clips[] = {{"whole", QRect()}, {"band", QRect(0, H / 3, W, 37)}};
  for (const TClip& Clip : Clips) {
    TBitmap Drawn(W, H);
    TCanvas* C = Drawn.GetCanvas();
    if (!Clip.Rect.isNull())
      C->IntersectClipRect(Clip.Rect.left(), Clip.Rect.top(), Clip.Rect.right() + 1,
                           Clip.Rect.bottom() + 1);
    C->SetFont(&Font);
    C->SetBkMode(TRANSPARENT);
    C->DrawLayout(Layout, 5, 5);
    FlushCanvas(*C);
    QImage Expected(W, H, QImage::Format_RGB32);
    Expected.fill(Qt::white);
    QPainter P(&Expected);
    if (!Clip.Rect.isNull()) P.setClipRect(Clip.Rect);
    P.setPen(Qt::black);
    Whole.draw(&P, QPointF(5, 5));
    P.end();
    const QImage& Got = BitmapImage(Drawn);
    int Differing = 0, Inked = 0;
    for (int Row = 0; Row < H; ++Row)
      for (int X = 0; X < W; ++X) {
        Differing += Got.pixel(X, Row) != Expected.pixel(X, Row);
        Inked += Expected.pixel(X, Row) != QColor(Qt::white).rgb();
      }
    EXPECT_EQ(Differing, 0) << Clip.Name;
    EXPECT_GT(Inked, 100) << Clip.Name;
  }
}

} // namespace
} // namespace orvi
