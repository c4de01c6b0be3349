/*
 * Derives the grid, the quoted strings and the Qt model from the same row and column formulas, so
 * the benchmarks move matching content. Each source is built on first use in a function-local
 * static and kept for the rest of the run. The plain string functions and the model functions are
 * two separate write and read pairs. CellText and the grid count from 1, the model from 0.
 */
#include "bench/grid/TextExchangeCells.h"

#include "bench/OffscreenApplication.h"
#include "grid/control/Vkclipbrd.h"
#include "platform/rtl/NumberFormat.h"

namespace orvi::bench {

// Row 3 gives the number 1.75 in column 1 and a text ending in "3-2" in column 2.
std::string CellText(int32_t Row, int32_t Col) {
  if (Col % 2) return FloatToStr(Row * 0.25 + Col);
  return "文本 " + std::to_string(Row) + "-" + std::to_string(Col);
}

TOrviGrid& SourceGrid() {
  static TOrviGrid* Grid = [] {
    EnsureOffscreenApplication();
    auto* G = new TOrviGrid;
    G->SetColCount(TextCols + 1);
    G->SetRowCount(TextRows + 1);
    for (int32_t Row = 1; Row <= TextRows; ++Row)
      for (int32_t Col = 1; Col <= TextCols; ++Col) {
        TQdCell* Cell = G->GetCells(Col, Row);
        if (Col % 2)
          Cell->SetAsFloat(Row * 0.25 + Col);
        else
          Cell->SetAsString(CellText(Row, Col));
      }
    return G;
  }();
  return *Grid;
}

const std::vector<std::string>& QuotedFields() {
  static const std::vector<std::string> All = [] {
    std::vector<std::string> F;
    F.reserve(size_t{TextRows} * TextCols);
    for (int32_t Row = 1; Row <= TextRows; ++Row)
      for (int32_t Col = 1; Col <= TextCols; ++Col) F.push_back(QuoteField(CellText(Row, Col)));
    return F;
  }();
  return All;
}

std::string JoinFields(const std::vector<std::string>& Fields, bool BreakAfterLast) {
  std::string Out;
  for (size_t I = 0; I < Fields.size(); ++I) {
    Out += Fields[I];
    // The 20th field, I = 19, leaves no remainder and ends the row; the others get a tab.
    if ((I + 1) % TextCols)
      Out += '\t';
    else if (I + 1 < Fields.size() || BreakAfterLast)
      Out += "\r\n";
  }
  return Out;
}

void SplitFields(std::string_view Text, std::vector<std::string>& Fields) {
  Fields.clear();
  size_t Start = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    char C = Text[I];
    if (C != '\t' && C != '\n') continue;
    // A CR is dropped only right before LF, so a lone CR stays in its field. I > Start also keeps
    // I - 1 from being formed at the start of the text.
    size_t End = C == '\n' && I > Start && Text[I - 1] == '\r' ? I - 1 : I;
    Fields.emplace_back(Text.substr(Start, End - Start));
    Start = I + 1;
  }
  // Text that ends in a separator adds no empty field after it.
  if (Start < Text.size()) Fields.emplace_back(Text.substr(Start));
}

QStandardItemModel& SourceModel() {
  static QStandardItemModel* Model = [] {
    QStandardItemModel* M = NewModel();
    for (int32_t Row = 0; Row < TextRows; ++Row)
      for (int32_t Col = 0; Col < TextCols; ++Col)
        M->setItem(Row, Col, new QStandardItem(QString::fromStdString(CellText(Row + 1, Col + 1))));
    return M;
  }();
  return *Model;
}

QStandardItemModel* NewModel() { return new QStandardItemModel(TextRows, TextCols); }

namespace {
bool NeedsQuotes(const QString& Text) {
  for (QChar C : Text)
    if (C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'"') return true;
  return false;
}
} // namespace

QString ModelText(QStandardItemModel& Model, bool BreakAfterLast) {
  QString Out;
  for (int Row = 0; Row < TextRows; ++Row) {
    for (int Col = 0; Col < TextCols; ++Col) {
      // Every cell needs an item here; a model straight from NewModel has none until it is filled.
      const QString Text = Model.item(Row, Col)->text();
      if (NeedsQuotes(Text))
        Out += u'"' + QString(Text).replace(u'"', QStringLiteral("\"\"")) + u'"';
      else
        Out += Text;
      if (Col + 1 < TextCols) Out += u'\t';
    }
    if (Row + 1 < TextRows || BreakAfterLast) Out += QStringLiteral("\r\n");
  }
  return Out;
}

void ReadModelText(const QString& Text, QStandardItemModel& Model) {
  // A CR LF at the very end gives one more empty line, which the row limit drops when the model is
  // already full. Splitting takes no notice of quotes, so fields must not hold tabs or line
  // breaks.
  const QStringList Lines = Text.split(QStringLiteral("\r\n"));
  for (int Row = 0; Row < Lines.size() && Row < Model.rowCount(); ++Row) {
    const QStringList Fields = Lines[Row].split(u'\t');
    for (int Col = 0; Col < Fields.size() && Col < Model.columnCount(); ++Col) {
      QString Field = Fields[Col];
      // The size test keeps a single quote character, which both starts and ends the field, from
      // being cut as a pair.
      if (Field.size() >= 2 && Field.startsWith(u'"') && Field.endsWith(u'"'))
        Field =
            Field.mid(1, Field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
      if (QStandardItem* Item = Model.item(Row, Col))
        Item->setText(Field);
      else
        Model.setItem(Row, Col, new QStandardItem(Field));
    }
  }
}

} // namespace orvi::bench
