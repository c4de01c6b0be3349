// Printing a 10,000 x 10 grid with grid lines and a title row repeated on every page,
// A4 at 300 dpi, into a PDF file, against Qt's two ways of printing a table:
// - QTextDocument: the same table as HTML, setHtml included, printed by the document;
// - QTableView over QStandardItemModel, rendered page by page: the view is sized to the
//   printable area and scrolled a page of rows at a time (Qt prints widgets as pictures).
// Each subject writes its own file; its size is reported as the "bytes" counter, and a
// file that is missing or holds no page fails the run.
#include "HtmlTable.h"
#include "bench/OffscreenApplication.h"
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "platform/printing/Printers.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace orvi;

namespace {
constexpr int Rows = 10000; // data rows, below the title row
constexpr int Cols = 10;
constexpr int Resolution = 300;

std::string CellText(int Row, int Col) {
  return Col == 0 ? "Item " + std::to_string(Row + 1)
                  : std::to_string((Row * 37 + Col * 101) % 100000) + ".50";
}
std::string TitleText(int Col) { return "Column " + std::to_string(Col + 1); }

std::string OutputPath(const char* Name) {
  return (std::filesystem::temp_directory_path() / (std::string("orvi-bench-") + Name + ".pdf"))
      .string();
}

// The file a subject wrote: its size, or a failed run.
void ReportFile(benchmark::State& State, const std::string& Path) {
  std::error_code Error;
  auto Size = std::filesystem::file_size(Path, Error);
  if (Error || Size < 1000) {
    State.SkipWithError(("no PDF written to " + Path).c_str());
    return;
  }
  State.counters["bytes"] = double(Size);
  std::filesystem::remove(Path);
}

void PreparePdfPrinter(QPrinter& Printer, const std::string& Path) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(QString::fromStdString(Path));
  Printer.setPageSize(QPageSize(QPageSize::A4));
  Printer.setResolution(Resolution);
}

// --- QTextDocument ---

QString HtmlTable() { return bench::HtmlTable(Rows, Cols, TitleText, CellText); }

void PrintTextDocument(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  const QString Html = HtmlTable();
  const std::string Path = OutputPath("text-document");
  for (auto _ : State) {
    QPrinter Printer(QPrinter::HighResolution);
    PreparePdfPrinter(Printer, Path);
    QTextDocument Document;
    Document.setHtml(Html);
    Document.print(&Printer);
  }
  ReportFile(State, Path);
}

// --- QTableView ---

struct TablePeer {
  QStandardItemModel Model{Rows, Cols};
  QTableView View;
  TablePeer() {
    for (int C = 0; C < Cols; ++C)
      Model.setHorizontalHeaderItem(C, new QStandardItem(QString::fromStdString(TitleText(C))));
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Cols; ++C)
        Model.setItem(R, C, new QStandardItem(QString::fromStdString(CellText(R, C))));
    View.setModel(&Model);
    View.verticalHeader()->hide();
  }
};

void PrintTableView(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  static auto* Peer = new TablePeer; // its models cost seconds to build and to free
  const std::string Path = OutputPath("table-view");
  for (auto _ : State) {
    QPrinter Printer(QPrinter::HighResolution);
    PreparePdfPrinter(Printer, Path);
    QPainter Painter(&Printer);
    const QRect Page = Printer.pageLayout().paintRectPixels(Printer.resolution());
    // The view in screen pixels, scaled up to the printable width.
    const double Scale = double(Page.width()) / Peer->View.horizontalHeader()->length();
    const QSize ViewSize(Peer->View.horizontalHeader()->length() + 2, int(Page.height() / Scale));
    Peer->View.resize(ViewSize);
    Painter.scale(Scale, Scale);
    const int RowHeight = Peer->View.verticalHeader()->defaultSectionSize();
    const int RowsPerPage =
        std::max(1, (ViewSize.height() - Peer->View.horizontalHeader()->height()) / RowHeight);
    for (int Top = 0; Top < Rows; Top += RowsPerPage) {
      if (Top > 0) Printer.newPage();
      Peer->View.scrollTo(Peer->Model.index(Top, 0), QAbstractItemView::PositionAtTop);
      Peer->View.render(&Painter);
    }
  }
  ReportFile(State, Path);
}

// --- OrviGrid ---

struct OrviPeer {
  TOrviGrid Grid;
  OrviPeer() {
    Grid.BeginUpdate();
    Grid.SetFixedColCount(0); // header lines come and go with their count
    Grid.SetColCount(Cols);
    Grid.SetRowCount(Rows + 1);
    for (int C = 0; C < Cols; ++C) Grid.SetTexts(C, 0, TitleText(C));
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Cols; ++C) Grid.SetTexts(C, R + 1, CellText(R, C));
    Grid.EndUpdate();
  }
};

void PrintOrvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  static auto* Peer = new OrviPeer;
  const std::string Path = OutputPath("orvi");
  auto Pdf = std::make_unique<TPrinter>();
  Pdf->SelectPdfPrinter();
  Pdf->SetResolution(Resolution);
  Pdf->SetOutputFileName(Path);
  std::unique_ptr<TPrinter> Previous = SetPrinter(std::move(Pdf));
  for (auto _ : State) {
    TOrviGridPrinter Printer;
    Printer.SetGrid(&Peer->Grid);
    Printer.GetPrintBounds()->SetLeftCol(0);
    Printer.GetPrintBounds()->SetTopRow(0);
    Printer.GetPrintBounds()->SetTitleRows(1);
    Printer.SetPrintGridLines(true);
    Printer.SetPaperSize(DMPAPER_A4);
    Printer.PrintAll();
  }
  SetPrinter(std::move(Previous));
  ReportFile(State, Path);
}
} // namespace

BENCHMARK(PrintOrvi)->Name("PrintPdf10000Rows/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintTableView)
    ->Name("PrintPdf10000Rows/QTableView")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PrintTextDocument)
    ->Name("PrintPdf10000Rows/QTextDocument")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
