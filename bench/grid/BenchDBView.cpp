// The database view against QSqlQueryModel + QTableView (rows fetched with fetchMore as
// the view scrolls) on the same 1,000,000-record SQLite file, in the same run: opening
// and the first paint, 1,000 page-downs each repainted, and a jump to the last record
// repainted. Both paint the whole view into an off-screen picture of the same size. The
// jumps also report the heap each side holds per record at the end ("B/record").
#include "bench/OffscreenApplication.h"
#include "grid/data/DBView.h"
#include "platform/controls/Forms.h"
#include "platform/db/SqlDataset.h"
#include "platform/db/SqliteDriver.h"
#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <filesystem>
#include <malloc.h>

using namespace orvi;

namespace {
// The divisor for "B/record"; it has to match the 1000000 in LedgerFile()'s SQL.
constexpr int64_t Records = 1000000;
constexpr int Width = 600, Height = 480;

const std::string& LedgerFile() {
  static const std::string File = [] {
    std::string F = (std::filesystem::temp_directory_path() / "orvi_bench_dbview.sqlite").string();
    std::filesystem::remove(F);
    TSqliteDriver D(F);
    // Ids run from 1003 to 3001000 in steps of 3, so an id is not a record number. Dividing by
    // 100.0 keeps the cents: i = 1 gives amount 0.01 and date 2024-01-02.
    D.Execute(
        "CREATE TABLE ledger (id INTEGER PRIMARY KEY, account TEXT, amount REAL, booked DATE);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
        " INSERT INTO ledger SELECT 1000 + i * 3, '账户 ' || (i % 977), (i % 10000) / 100.0,"
        " date('2024-01-01', '+' || (i % 365) || ' days') FROM n;");
    return F;
  }();
  return File;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// Ours: a shown form holding the view over the ledger.
struct TOurs {
  // Members are destroyed in reverse order, so the form goes before the dataset, and the dataset
  // before the driver it was given. Keep this order of declaration.
  TSqliteDriver Driver{LedgerFile(), false};
  TSqlDataset Ledger;
  TForm Form;
  TOrviDBView* View = new TOrviDBView(&Form);
  TBitmap Picture{Width, Height};

  TOurs() {
    Form.SetBounds(0, 0, Width, Height);
    View->SetParent(&Form);
    View->SetBounds(0, 0, Width, Height);
    View->SetColCount(5);
    const char* Fields[] = {"id", "account", "amount", "booked"};
    // Column 0 has no field; columns 1 to 4 take the four names.
    for (int32_t C = 1; C < 5; ++C) View->GetDBColumns(C)->FieldName = Fields[C - 1];
    Form.Show();
    Ledger.SetDriver(&Driver);
    Ledger.SetTableName("ledger");
    Ledger.Open();
    View->SetDataSet(&Ledger);
    // With the first paint in the constructor, creating a TOurs is exactly the work that Open_Orvi
    // times.
    Paint();
  }
  void Paint() { View->PaintTo(Picture.GetCanvas(), 0, 0); }
  // Sends the message a scroll bar would send, with an SB_ code as its parameter, then paints so
  // that every step includes its drawing.
  void Scroll(uintptr_t Code) {
    View->Perform(WM_VSCROLL, Code, 0);
    Paint();
  }
};

// The counterpart of TOurs: its constructor also ends with the first paint. Db is declared first
// and so is destroyed last, after the model and the view.
struct TPeer {
  QSqlDatabase Db;
  QSqlQueryModel Model;
  QTableView View;
  QImage Picture{Width, Height, QImage::Format_ARGB32_Premultiplied};

  TPeer() {
    Db = QSqlDatabase::addDatabase("QSQLITE", "bench_view");
    Db.setDatabaseName(QString::fromStdString(LedgerFile()));
    Db.open();
    // No fetch loop follows, so only the first batch of rows is loaded here and the rest comes on
    // demand.
    Model.setQuery(QSqlQuery("SELECT id, account, amount, booked FROM ledger ORDER BY id", Db));
    View.setModel(&Model);
    // Rows as high as ours, so a page shows as many records on both sides.
    View.verticalHeader()->setDefaultSectionSize(TOrviDBView().GetDefaultRowHeight());
    // Keeps the header's own minimum height from overriding the row height set above.
    View.verticalHeader()->setMinimumSectionSize(1);
    View.resize(Width, Height);
    View.show();
    Paint();
  }
  // Works from the user to the source: the view lets go of the model, the model drops its query,
  // and only then is the connection closed.
  ~TPeer() {
    View.setModel(nullptr);
    Model.clear();
    Db.close();
  }
  void Paint() { View.render(&Picture); }
};

// Call it after the TPeer is gone, since its Db member still refers to the connection. That is why
// the callers hold the peer in an inner block.
void Release() { QSqlDatabase::removeDatabase("bench_view"); }

void Open_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  // Creates the file ahead of the loop, so that no iteration includes building it.
  LedgerFile();
  for (auto _ : State) {
    // Built and destroyed in each iteration, so closing is timed too, as it is for the peer.
    TOurs Ours;
    benchmark::DoNotOptimize(Ours.View->GetRowCount());
  }
}

void Open_Peer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  LedgerFile();
  for (auto _ : State) {
    {
      TPeer Peer;
      benchmark::DoNotOptimize(Peer.Model.rowCount());
    }
    Release();
  }
}

void PageDowns_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  TOurs Ours;
  for (auto _ : State) {
    // Each iteration starts again from the first record.
    Ours.Ledger.First();
    for (int I = 0; I < 1000; ++I) Ours.Scroll(SB_PAGEDOWN);
  }
  // Shows how far the paging got, to compare with the peer's "Row", which is the 0-based row at
  // the top of its view.
  State.counters["RecNo"] = double(Ours.Ledger.GetRecNo());
}

void PageDowns_Peer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  {
    TPeer Peer;
    for (auto _ : State) {
      Peer.View.scrollToTop();
      for (int I = 0; I < 1000; ++I) {
        // When the scroll bar reaches its maximum, the view has the model fetch another batch, so
        // this loop also pays for loading rows.
        Peer.View.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Peer.Paint();
      }
    }
    State.counters["Row"] = Peer.View.rowAt(0);
  }
  Release();
}

void JumpToLast_Orvi(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  // Taken before the form, view and dataset exist, so all of them count towards the bytes per
  // record.
  size_t Before = HeapInUse();
  TOurs Ours;
  for (auto _ : State) {
    Ours.Ledger.First();
    // One message goes straight to the end; no loop over the records is needed on this side.
    Ours.Scroll(SB_BOTTOM);
  }
  State.counters["B/record"] = double(HeapInUse() - Before) / double(Records);
  State.counters["RecNo"] = double(Ours.Ledger.GetRecNo());
}

// The peer reaches the end only by fetching every row.
void JumpToLast_Peer(benchmark::State& State) {
  bench::EnsureOffscreenApplication();
  size_t Before = HeapInUse();
  {
    TPeer Peer;
    for (auto _ : State) {
      while (Peer.Model.canFetchMore()) Peer.Model.fetchMore();
      Peer.View.scrollToBottom();
      Peer.Paint();
    }
    // Read inside the block, while the model still holds its rows.
    State.counters["B/record"] = double(HeapInUse() - Before) / double(Records);
    // The model counts only fetched rows, so 1000000 here shows that the whole table was loaded.
    State.counters["Row"] = Peer.Model.rowCount();
  }
  Release();
}
} // namespace

// Every iteration opens a fresh view, so three of them repeat the complete opening.
BENCHMARK(Open_Orvi)->Name("DBViewOpenAndPaint/Orvi")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_Peer)
    ->Name("DBViewOpenAndPaint/QSqlQueryModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PageDowns_Orvi)
    ->Name("DBView1000PageDowns/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PageDowns_Peer)
    ->Name("DBView1000PageDowns/QSqlQueryModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(JumpToLast_Orvi)
    ->Name("DBViewJumpToLast/Orvi")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(JumpToLast_Peer)
    ->Name("DBViewJumpToLast/QSqlQueryModel")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
