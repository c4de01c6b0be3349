// The cells the clipboard and text file benchmarks move, and the three ways each side
// turns them into tab-separated text and back: the grid (the subject), a Qt program's
// QStandardItemModel (the peer) and plain strings (the text alone).
//
// 100,000 x 20 cells from (1, 1), numbers and texts with a space alternating by column,
// so every other field is quoted. Every way writes and reads the grid's exact text: a
// tab between columns, CR LF after every row, fields quoted as the grid quotes them.
#pragma once

#include "grid/control/Vkgrid.h"

#include <QStandardItemModel>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace orvi::bench {

constexpr int32_t TextRows = 100000;
constexpr int32_t TextCols = 20;

// The text the cell at data position (Row, Col) from 1 shows.
std::string CellText(int32_t Row, int32_t Col);
// A grid of TextRows + 1 rows and TextCols + 1 columns, data from (1, 1).
TOrviGrid& SourceGrid();

// The grid's display texts, quoted, row by row.
const std::vector<std::string>& QuotedFields();
// Fields joined with tabs and CR LF, CR LF after the last row when BreakAfterLast.
std::string JoinFields(const std::vector<std::string>& Fields, bool BreakAfterLast);
// Text split at tabs and line breaks, quotes left in (the least a reader does).
void SplitFields(std::string_view Text, std::vector<std::string>& Fields);

// A model of the same texts (unquoted). Never freed: two million items take long to go.
QStandardItemModel& SourceModel();
// An empty model of the same size, for reading into.
QStandardItemModel* NewModel();
// The model's texts as the grid writes them, quoting in Qt's own strings.
QString ModelText(QStandardItemModel& Model, bool BreakAfterLast);
// Text read into the model: quotes removed, items created where there are none.
void ReadModelText(const QString& Text, QStandardItemModel& Model);

} // namespace orvi::bench
