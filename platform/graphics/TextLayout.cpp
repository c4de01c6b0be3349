// Paragraph layout over QTextLayout: one layout per paragraph, lines stacked at whole
// pixels so that the height reported is the height drawn.
#include "platform/graphics/TextLayout.h"

#include "platform/graphics/GraphicsQt.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvi {

// Lines runs on through all paragraphs, so a line index does not restart at a paragraph, and each
// Top counts from the top of the whole layout. Paragraphs keeps the Qt layouts alive for drawing.
struct TParagraphLayout::TImpl {
  QFont Font;
  int32_t Width = 1;
  std::vector<std::unique_ptr<QTextLayout>> Paragraphs;
  struct TLine {
    int32_t Top;
    int32_t Height;
  };
  std::vector<TLine> Lines;
  TSize Extent;
};

namespace {
// Paragraphs end at a line feed; a carriage return before it belongs to the break.
std::vector<QString> SplitParagraphs(const std::string& Text) {
  std::vector<QString> Result;
  size_t Start = 0;
  // The piece after the last line feed is stored too, even when empty: "a\r\n\nb" gives "a", ""
  // and "b", "a\n" gives "a" and "", and an empty text gives one empty paragraph.
  while (true) {
    size_t End = Text.find('\n', Start);
    size_t Stop = End == std::string::npos ? Text.size() : End;
    size_t Len = Stop - Start;
    // The length test keeps the look back inside this paragraph; for an empty one at the start of
    // Text, Stop - 1 would lie before the string.
    if (Len > 0 && Text[Stop - 1] == '\r') --Len;
    Result.push_back(QString::fromUtf8(Text.data() + Start, static_cast<qsizetype>(Len)));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Result;
}

Qt::Alignment QtAlignment(TParagraphAlignment A) {
  switch (A) {
  case paCenter:
    return Qt::AlignHCenter;
  case paRight:
    return Qt::AlignRight;
  default:
    return Qt::AlignLeft;
  }
}
} // namespace

TParagraphLayout::TParagraphLayout(const TFont& Font, const std::string& Text, int32_t Width,
                                   TParagraphAlignment Alignment)
    : FImpl(std::make_unique<TImpl>()) {
  TImpl& I = *FImpl;
  I.Font = QtFont(Font);
  I.Width = std::max(1, Width);
  QTextOption Option(QtAlignment(Alignment));
  Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  int32_t Y = 0;
  for (const QString& Paragraph : SplitParagraphs(Text)) {
    auto Layout = std::make_unique<QTextLayout>(Paragraph, I.Font);
    Layout->setTextOption(Option);
    Layout->beginLayout();
    // Qt hands out one valid line even for an empty paragraph, so blank lines take up height.
    while (true) {
      QTextLine Line = Layout->createLine();
      if (!Line.isValid()) break;
      // Setting the width is what breaks the line, so it must come before the height and the
      // natural width are read.
      Line.setLineWidth(I.Width);
      Line.setPosition(QPointF(0, Y));
      int32_t H = static_cast<int32_t>(std::ceil(Line.height()));
      I.Lines.push_back({Y, H});
      I.Extent.cx = std::max(I.Extent.cx, static_cast<int32_t>(std::ceil(Line.naturalTextWidth())));
      Y += H;
    }
    Layout->endLayout();
    I.Paragraphs.push_back(std::move(Layout));
  }
  I.Extent.cy = Y;
}

TParagraphLayout::~TParagraphLayout() = default;

int32_t TParagraphLayout::GetWidth() const { return FImpl->Width; }
TSize TParagraphLayout::Extent() const { return FImpl->Extent; }
int32_t TParagraphLayout::LineCount() const { return static_cast<int32_t>(FImpl->Lines.size()); }
int32_t TParagraphLayout::LineTop(int32_t I) const {
  return FImpl->Lines.at(static_cast<size_t>(I)).Top;
}
int32_t TParagraphLayout::LineHeight(int32_t I) const {
  return FImpl->Lines.at(static_cast<size_t>(I)).Height;
}

void DrawParagraphLayout(QPainter& Painter, const TParagraphLayout& Layout, int32_t X, int32_t Y) {
  // One origin serves all paragraphs, because the line positions already include the height of the
  // paragraphs above.
  for (const auto& Paragraph : Layout.Impl().Paragraphs) Paragraph->draw(&Painter, QPointF(X, Y));
}

} // namespace orvi
