// Print preview of a 100-page A4 report of a grid table in a shown 1280 x 800 window,
// against Qt's QPrintPreviewWidget fed by QTextDocument::print of the same cells as an
// HTML table (the title row as its <thead>, repeated on every page as our title row).
// Every step ends in a real repaint, checked by counting the paints it caused:
// - Open: from nothing to the first page painted (ours: the form, the report built, set
//   and painted; the peer: the widget built, its pages laid out and recorded, painted).
//   The peer's document has its HTML before the clock starts, as the grid has its texts.
// - TurnPages: 100 pages shown in turn, at 100 per cent (every page of ours; the peer
//   goes round its own pages, reported as its "pages" counter).
// - Zoom: 20 zoom changes, fit to window and 100 per cent alternately.
// Turning and zooming time the window each side opened last, kept for the run.
#include "HtmlTable.h"
#include "bench/OffscreenApplication.h"
#include "grid/control/Vkgrid.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnctrls.h"
#include "grid/print/Qdprnprinter.h"
#include "platform/controls/Forms.h"
#include "platform/printing/Printers.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace orvi;

namespace {
constexpr int Cols = 10;
// Ten columns fit across an A4 page, so the pages run down only.
constexpr int ColWidth = 60;
constexpr int RowHeight = 20;
constexpr int Pages = 100;
constexpr int WindowW = 1280;
constexpr int WindowH = 800;
constexpr int ZoomChanges = 20;

std::string CellText(int Row, int Col) {
  return Col == 0 ? "Item " + std::to_string(Row + 1)
                  : std::to_string((Row * 37 + Col * 101) % 100000) + ".50";
}
std::string TitleText(int Col) { return "Column " + std::to_string(Col + 1); }

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// The time of one step, beside the time of the iteration.
void CountSteps(benchmark::State& State, int StepsPerIteration) {
  State.counters["per_step"] =
      benchmark::Counter(StepsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

// --- OrviGrid ---

// The platform printer is a PDF one, so the page size does not hang on installed queues.
void UsePdfPrinter() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  auto Pdf = std::make_unique<TPrinter>();
  Pdf->SelectPdfPrinter();
  SetPrinter(std::move(Pdf));
}

// A title row and as many body rows as fill exactly Pages pages, found by paginating a
// sample: every page holds the title row and the same number of body rows.
struct OrviTable {
  TOrviGrid Grid;
  int Rows = 0; // body rows

  static void Setup(TOrviGridPrinter& Printer, TOrviGrid& Grid) {
    Printer.SetGrid(&Grid);
    Printer.GetPrintBounds()->SetLeftCol(0);
    Printer.GetPrintBounds()->SetTopRow(0);
    Printer.GetPrintBounds()->SetTitleRows(1);
    Printer.SetPrintGridLines(true);
    Printer.SetPaperSize(DMPAPER_A4);
  }
  void Fill(int BodyRows) {
    Rows = BodyRows;
    Grid.BeginUpdate();
    Grid.SetFixedColCount(0);
    Grid.SetColCount(Cols);
    Grid.SetRowCount(BodyRows + 1);
    Grid.SetDefaultColWidth(ColWidth);
    Grid.SetDefaultRowHeight(RowHeight);
    for (int C = 0; C < Cols; ++C) Grid.SetTexts(C, 0, TitleText(C));
    for (int R = 0; R < BodyRows; ++R)
      for (int C = 0; C < Cols; ++C) Grid.SetTexts(C, R + 1, CellText(R, C));
    Grid.EndUpdate();
  }
  OrviTable() {
    UsePdfPrinter();
    Fill(200);
    TOrviGridPrinter Sample;
    Setup(Sample, Grid);
    Sample.BuildReport();
    const int BodyPerPage = Sample.GetReport()->GetPage(0)->Rows().Count() - 1;
    Fill(BodyPerPage * Pages);
  }
};

OrviTable& Table() {
  static auto* T = new OrviTable; // freeing 30,000 cells at exit is no part of a run
  return *T;
}

// The panel counts its paints, so a step can prove that it painted.
class CountingPanel : public TOrviPreviewPanel {
public:
  using TOrviPreviewPanel::TOrviPreviewPanel;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    TOrviPreviewPanel::Paint();
  }
};

struct OrviWindow {
  TForm Form;
  TOrviGridPrinter Printer;
  CountingPanel* Panel;

  OrviWindow() : Panel(new CountingPanel(&Form)) {
    OrviTable::Setup(Printer, Table().Grid);
    Printer.BuildReport();
    Form.SetBounds(0, 0, WindowW, WindowH);
    Form.SetClientWidth(WindowW);
    Form.SetClientHeight(WindowH);
    Panel->SetParent(&Form);
    Panel->SetAlign(alClient);
    Form.Show();
    Printer.GetPrinter()->SetWindowHandle(&Table().Grid);
    Panel->SetPrinter(Printer.GetPrinter());
    Panel->SetReport(Printer.GetReport());
    Panel->CenterPage();
    Panel->SetPageIndex(0);
    Paint();
  }
  // Paints now what the step invalidated; false when nothing was painted.
  bool Paint() {
    const int Before = Panel->Paints;
    Panel->Update();
    Application()->ProcessMessages();
    return Panel->Paints > Before;
  }
  bool Valid(benchmark::State& State) {
    if (Form.ClientWidth() != WindowW || Form.ClientHeight() != WindowH) {
      State.SkipWithError("the form did not get its 1280 x 800 client area");
      return false;
    }
    if (Printer.GetReport()->Count() != Pages) {
      State.SkipWithError(
          ("the report has " + std::to_string(Printer.GetReport()->Count()) + " pages, not 100")
              .c_str());
      return false;
    }
    return true;
  }
};

// The window that turning and zooming use: the last one opened, or a new one.
std::unique_ptr<OrviWindow>& OrviSlot() {
  static auto* W = new std::unique_ptr<OrviWindow>;
  return *W;
}
OrviWindow& OpenedOrvi() {
  if (!OrviSlot()) OrviSlot() = std::make_unique<OrviWindow>();
  return *OrviSlot();
}

void OpenOrvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  Table();
  for (auto _ : State) {
    OrviSlot().reset();
    const auto Start = Clock::now();
    auto W = std::make_unique<OrviWindow>();
    State.SetIterationTime(Seconds(Start));
    const bool Painted = W->Panel->Paints > 0;
    if (!W->Valid(State)) break;
    if (!Painted) {
      State.SkipWithError("the first page was not painted");
      break;
    }
    OrviSlot() = std::move(W);
  }
}

void TurnPagesOrvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  OrviWindow& W = OpenedOrvi();
  if (!W.Valid(State)) return;
  for (auto _ : State) {
    for (int I = 0; I < Pages; ++I) {
      W.Panel->SetPageIndex(I);
      if (!W.Paint()) {
        State.SkipWithError("a page turn painted nothing");
        return;
      }
    }
  }
  W.Panel->SetPageIndex(0);
  W.Paint();
  CountSteps(State, Pages);
}

void ZoomOrvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  OrviWindow& W = OpenedOrvi();
  if (!W.Valid(State)) return;
  for (auto _ : State) {
    for (int I = 0; I < ZoomChanges; ++I) {
      W.Panel->SetFitToWindow(I % 2 == 0);
      if (!W.Paint()) {
        State.SkipWithError("a zoom change painted nothing");
        return;
      }
    }
  }
  CountSteps(State, ZoomChanges);
}

// --- QPrintPreviewWidget ---

QString HtmlTable() { return bench::HtmlTable(Table().Rows, Cols, TitleText, CellText); }

// Counts the paints of the view that shows the pages.
class PaintCounter : public QObject {
public:
  int Paints = 0;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(Watched, Event);
  }
};

struct PeerDocument {
  QTextDocument Document;
  PeerDocument() {
    // A point below our 9: at 9 the peer's padded cells take 170 pages, at 8 about 90,
    // the nearest to our 100 (so it lays out a little less than we do).
    QFont F = Document.defaultFont();
    F.setPointSize(8);
    Document.setDefaultFont(F);
    Document.setHtml(HtmlTable());
  }
};

PeerDocument& Document() {
  static auto* D = new PeerDocument;
  return *D;
}

struct PeerWindow {
  QWidget Window;
  QPrinter Printer{QPrinter::HighResolution};
  QPrintPreviewWidget* Preview;
  // The view's viewport draws the pages; repainting a parent does not reach it.
  QWidget* PageView = nullptr;
  PaintCounter Counter;

  PeerWindow() {
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setResolution(300);
    Window.resize(WindowW, WindowH);
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Preview = new QPrintPreviewWidget(&Printer, &Window);
    Layout->addWidget(Preview);
    QObject::connect(Preview, &QPrintPreviewWidget::paintRequested,
                     [](QPrinter* P) { Document().Document.print(P); });
    if (auto* View = Preview->findChild<QGraphicsView*>()) {
      PageView = View->viewport();
      PageView->installEventFilter(&Counter);
    }
    Window.show();
    Preview->updatePreview();
    Paint();
  }
  bool Paint() {
    if (!PageView) return false;
    const int Before = Counter.Paints;
    PageView->repaint();
    QApplication::processEvents();
    return Counter.Paints > Before;
  }
  bool Valid(benchmark::State& State) {
    if (Window.width() != WindowW || Window.height() != WindowH) {
      State.SkipWithError("the window did not get its 1280 x 800 size");
      return false;
    }
    if (Preview->pageCount() < 1) {
      State.SkipWithError("the preview has no page");
      return false;
    }
    State.counters["pages"] = Preview->pageCount();
    return true;
  }
};

std::unique_ptr<PeerWindow>& PeerSlot() {
  static auto* W = new std::unique_ptr<PeerWindow>;
  return *W;
}
PeerWindow& OpenedPeer() {
  if (!PeerSlot()) PeerSlot() = std::make_unique<PeerWindow>();
  return *PeerSlot();
}

void OpenPeer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  Document();
  for (auto _ : State) {
    PeerSlot().reset();
    const auto Start = Clock::now();
    auto W = std::make_unique<PeerWindow>();
    State.SetIterationTime(Seconds(Start));
    if (!W->Valid(State)) break;
    if (W->Counter.Paints == 0) {
      State.SkipWithError("the first page was not painted");
      break;
    }
    PeerSlot() = std::move(W);
  }
}

// The peer's pages are its own layout's: it makes as many turns, going round its pages.
void TurnPagesPeer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  PeerWindow& W = OpenedPeer();
  if (!W.Valid(State)) return;
  W.Preview->setZoomFactor(1.0);
  W.Paint();
  const int Count = W.Preview->pageCount();
  for (auto _ : State) {
    for (int I = 0; I < Pages; ++I) {
      W.Preview->setCurrentPage(I % Count + 1);
      if (!W.Paint()) {
        State.SkipWithError("a page turn painted nothing");
        return;
      }
    }
  }
  W.Preview->setCurrentPage(1);
  W.Paint();
  CountSteps(State, Pages);
}

void ZoomPeer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  PeerWindow& W = OpenedPeer();
  if (!W.Valid(State)) return;
  for (auto _ : State) {
    for (int I = 0; I < ZoomChanges; ++I) {
      if (I % 2 == 0)
        W.Preview->fitInView();
      else
        W.Preview->setZoomFactor(1.0);
      if (!W.Paint()) {
        State.SkipWithError("a zoom change painted nothing");
        return;
      }
    }
  }
  CountSteps(State, ZoomChanges);
}
} // namespace

BENCHMARK(OpenOrvi)
    ->Name("Open/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(OpenPeer)
    ->Name("Open/QPrintPreview")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(TurnPagesOrvi)->Name("TurnPages/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(TurnPagesPeer)
    ->Name("TurnPages/QPrintPreview")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(ZoomOrvi)->Name("Zoom/Orvi")->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomPeer)->Name("Zoom/QPrintPreview")->Unit(benchmark::kMillisecond)->Iterations(3);
