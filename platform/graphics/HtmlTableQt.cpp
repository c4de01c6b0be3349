// HTML tables through QTextDocument: the document lays the table out as Qt's rich text
// understands it (spans, cell backgrounds, character formats), and the cells are read
// back from its table frame.
#include "platform/graphics/HtmlTable.h"

#include "platform/graphics/GraphicsQt.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace orvi {

namespace {

// Searches depth first in document order, so an outer table is found before any table nested in
// its cells, and a table inside a plain frame before that frame's later siblings. nullptr when no
// frame below Frame is a table.
QTextTable* FirstTable(QTextFrame* Frame) {
  for (QTextFrame* Child : Frame->childFrames()) {
    if (auto* Table = qobject_cast<QTextTable*>(Child)) return Table;
    if (QTextTable* Inner = FirstTable(Child)) return Inner;
  }
  return nullptr;
}

TColor ToColor(const QColor& C) {
  return RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue()));
}

// Text and looks of one cell: its blocks joined by line breaks, the look of the first
// character.
void ReadCell(const QTextTableCell& Cell, THtmlTableCell& Out) {
  QTextCursor Cursor = Cell.firstCursorPosition();
  // Keeping the anchor at the cell's first position makes this a selection of the whole cell.
  Cursor.setPosition(Cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  Out.Text = Cursor.selection().toPlainText().toStdString();
  QTextTableCellFormat Format = Cell.format().toTableCellFormat();
  if (Format.hasProperty(QTextFormat::BackgroundBrush) &&
      Format.background().style() != Qt::NoBrush)
    Out.BgColor = ToColor(Format.background().color());
  // charFormat() describes the character before the cursor, so the cursor steps over the first
  // character to read its look.
  QTextCursor First = Cell.firstCursorPosition();
  First.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  QTextCharFormat Char = First.charFormat();
  // Lighter weights such as DemiBold read as not bold.
  Out.Bold = Char.fontWeight() >= QFont::Bold;
  Out.Italic = Char.fontItalic();
  Out.Underline = Char.fontUnderline();
  Out.StrikeOut = Char.fontStrikeOut();
  if (Char.hasProperty(QTextFormat::ForegroundBrush))
    Out.FontColor = ToColor(Char.foreground().color());
  QStringList Families = Char.fontFamilies().toStringList();
  if (!Families.isEmpty()) Out.FontName = Families.first().toStdString();
  // Rounds to whole points: 10.5 becomes 11. Without a point size in the format, PointSize stays
  // 0.
  if (Char.hasProperty(QTextFormat::FontPointSize))
    Out.PointSize = int32_t(Char.fontPointSize() + 0.5);
  Qt::Alignment Align = First.blockFormat().alignment();
  // alignment() answers left even when nothing was set, so the property is tested first; unset or
  // justified text stays alGeneral.
  if (First.blockFormat().hasProperty(QTextFormat::BlockAlignment)) {
    if (Align & Qt::AlignHCenter)
      Out.Align = THtmlTableCell::alCenter;
    else if (Align & Qt::AlignRight)
      Out.Align = THtmlTableCell::alRight;
    else if (Align & Qt::AlignLeft)
      Out.Align = THtmlTableCell::alLeft;
  }
}

} // namespace

bool ReadHtmlTable(const std::string& Html, THtmlTable& Table) {
  EnsureQtApplication();
  QTextDocument Document;
  Document.setHtml(QString::fromStdString(Html));
  QTextTable* Found = FirstTable(Document.rootFrame());
  if (!Found) return false;
  // Reached only once a table is found, so a false result leaves the caller's Table untouched.
  Table = THtmlTable();
  Table.RowCount = Found->rows();
  Table.ColCount = Found->columns();
  for (int Row = 0; Row < Found->rows(); ++Row)
    for (int Col = 0; Col < Found->columns(); ++Col) {
      QTextTableCell Cell = Found->cellAt(Row, Col);
      // cellAt returns a spanning cell for every grid position it covers. Only its anchor passes:
      // a cell at row 0, column 0 spanning two columns comes up again at column 1, reports column
      // 0 and is skipped.
      if (!Cell.isValid() || Cell.row() != Row || Cell.column() != Col) continue;
      THtmlTableCell& Out = Table.Cells.emplace_back();
      Out.Col = Col;
      Out.Row = Row;
      Out.ColSpan = Cell.columnSpan();
      Out.RowSpan = Cell.rowSpan();
      ReadCell(Cell, Out);
    }
  return true;
}

} // namespace orvi
