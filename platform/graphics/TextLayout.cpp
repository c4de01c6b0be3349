// Paragraph layout over QTextLayout: each paragraph wrapped (WrapParagraph), its lines
// stacked at whole pixels so that the height reported is the height drawn.
//
// WrapParagraph: short paragraph -> one layout; long one -> a window of text from the
// first line not yet placed -> LayOut -> keep the lines that end clear of the window's
// cut -> the next window starts after them.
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

struct TParagraphLayout::TImpl {
  QFont Font;
  int32_t Width = 1;
  std::vector<TWrappedPiece> Pieces;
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

namespace {
// Paragraphs up to this length are laid out whole, as Qt does it; longer ones by windows
// of at least FirstWindow characters.
constexpr int32_t LongParagraph = 1024;
constexpr int32_t FirstWindow = 256;
// A break opportunity depends on a few characters after it, so a line ending this close
// to a window's cut may break elsewhere in the whole text: the next window lays it out.
constexpr int32_t CutGuard = 8;
// A window that keeps fewer lines than this is doubled for the next one, so that a window
// always spans several lines however wide they are.
constexpr int32_t LinesPerWindow = 4;

std::unique_ptr<QTextLayout> LayOut(const QFont& Font, const QString& Text, int32_t Width,
                                    const QTextOption& Option) {
  auto Layout = std::make_unique<QTextLayout>(Text, Font);
  Layout->setTextOption(Option);
  Layout->beginLayout();
  while (true) {
    QTextLine Line = Layout->createLine();
    if (!Line.isValid()) break;
    Line.setLineWidth(Width);
  }
  Layout->endLayout();
  return Layout;
}

int32_t LineEnd(const QTextLine& Line) { return Line.textStart() + Line.textLength(); }

// Where a window from From of about Length characters ends: never between the halves of a
// surrogate pair.
int32_t WindowEnd(const QString& Text, int32_t From, int32_t Length) {
  int64_t End = int64_t(From) + Length;
  if (End >= Text.size()) return static_cast<int32_t>(Text.size());
  if (Text.at(End - 1).isHighSurrogate()) ++End;
  return static_cast<int32_t>(End);
}

// How many leading lines of a window cut at End (relative to the window) are the lines the
// whole paragraph gets there. A line's break is decided by its own text and the start of
// what follows it up to the point where that no longer fits; within the window that start
// may be cut short, but a cut piece that does not fit would not fit whole either. So every
// line ending clear of the cut is kept.
int32_t KeptLines(const QTextLayout& Layout, int32_t End) {
  int32_t Kept = 0;
  while (Kept < Layout.lineCount() && LineEnd(Layout.lineAt(Kept)) <= End - CutGuard) ++Kept;
  return Kept;
}
} // namespace

std::vector<TWrappedPiece> WrapParagraph(const QFont& Font, const QString& Text, int32_t Width,
                                         const QTextOption& Option, int32_t Window) {
  std::vector<TWrappedPiece> Pieces;
  if (Window <= 0 || Text.size() <= Window) {
    auto Layout = LayOut(Font, Text, Width, Option);
    int32_t Lines = Layout->lineCount();
    Pieces.push_back({std::move(Layout), 0, Lines});
    return Pieces;
  }
  // Left alone, each window would take its direction from its own first letter.
  QTextOption WindowOption = Option;
  if (Option.textDirection() == Qt::LayoutDirectionAuto)
    WindowOption.setTextDirection(Text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  int32_t From = 0;
  const int32_t Size = static_cast<int32_t>(Text.size());
  while (From < Size) {
    int32_t End = WindowEnd(Text, From, Window);
    auto Layout = LayOut(Font, Text.mid(From, End - From), Width, WindowOption);
    int32_t Kept = End == Size ? Layout->lineCount() : KeptLines(*Layout, End - From);
    if (Kept < LinesPerWindow && End < Size) Window = Window > Size / 2 ? Size : Window * 2;
    if (Kept == 0) continue;
    int32_t Next = From + LineEnd(Layout->lineAt(Kept - 1));
    Pieces.push_back({std::move(Layout), From, Kept});
    From = Next;
  }
  return Pieces;
}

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
    int32_t Window = Paragraph.size() > LongParagraph ? FirstWindow : 0;
    for (TWrappedPiece& Piece : WrapParagraph(I.Font, Paragraph, I.Width, Option, Window)) {
      for (int32_t L = 0; L < Piece.LineCount; ++L) {
        QTextLine Line = Piece.Layout->lineAt(L);
        Line.setPosition(QPointF(0, Y));
        int32_t H = static_cast<int32_t>(std::ceil(Line.height()));
        I.Lines.push_back({Y, H});
        I.Extent.cx =
            std::max(I.Extent.cx, static_cast<int32_t>(std::ceil(Line.naturalTextWidth())));
        Y += H;
      }
      I.Pieces.push_back(std::move(Piece));
    }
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
  // A long text in a small cell: only the lines inside the clip are drawn.
  const QRectF Clip = Painter.hasClipping() ? Painter.clipBoundingRect() : QRectF();
  const QPointF At(X, Y);
  for (const TWrappedPiece& Piece : Layout.Impl().Pieces) {
    if (Piece.LineCount == Piece.Layout->lineCount()) {
      Piece.Layout->draw(&Painter, At, {}, Clip);
      continue;
    }
    // A window's lines past the kept ones are laid out again by the next window.
    for (int32_t L = 0; L < Piece.LineCount; ++L) {
      QTextLine Line = Piece.Layout->lineAt(L);
      // Above or below the clip, as QTextLayout::draw skips its lines.
      double Top = Y + Line.y();
      if (Clip.isValid() && (Top + Line.height() < Clip.top() || Top > Clip.bottom())) continue;
      Line.draw(&Painter, At);
    }
  }
}

} // namespace orvi
