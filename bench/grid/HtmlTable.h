// The peers' form of a grid table: an HTML table with its titles as the head (repeated
// on every printed page by QTextDocument), for QTextDocument to lay out and print.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace orvi::bench {

inline QString HtmlTable(int Rows, int Cols, const std::function<std::string(int Col)>& Title,
                         const std::function<std::string(int Row, int Col)>& Cell) {
  QString Html;
  Html.reserve(Rows * Cols * 24);
  Html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>";
  for (int C = 0; C < Cols; ++C) Html += "<th>" + QString::fromStdString(Title(C)) + "</th>";
  Html += "</tr></thead><tbody>";
  for (int R = 0; R < Rows; ++R) {
    Html += "<tr>";
    for (int C = 0; C < Cols; ++C) Html += "<td>" + QString::fromStdString(Cell(R, C)) + "</td>";
    Html += "</tr>";
  }
  Html += "</tbody></table>";
  return Html;
}

} // namespace orvi::bench
