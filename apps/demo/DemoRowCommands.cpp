// The row commands tab: a task list sorted by priority and due date (its empty rows
// last), whose rows grew to their wrapped notes, and series filled down from two cells.
#include "DemoSheets.h"

#include "grid/control/Selection.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <string>

namespace orvi::demo {

namespace {
// Fills one sheet with a task list and, below it, a block of series grown from sample cells.
// BuildRowCommandsSheet turns on automatic row heights, lets TaskRows and SeriesRows write their
// blocks under a Heading each, and sorts the tasks only after the update has ended. The task
// block's extent comes from the size of the table, while the series block stands at fixed rows. A
// task with priority 0 leaves its row blank, to show how sorting treats empty rows.
struct TTask {
  const char* Name;
  int32_t Priority; // 0: an empty row
  int32_t Day;      // of April 2024
  const char* Note;
};

constexpr std::array<TTask, 10> Tasks{{
    {"季度报表 Quarterly report", 2, 12,
     "财务部审核后提交董事会 (reviewed by finance, then to the board)"},
    {"服务器升级 Server upgrade", 1, 20,
     "周末停机两小时 (two hours of downtime on Saturday night)"},
    {"", 0, 0, ""},
    {"客户回访 Customer calls", 3, 8, "华南区十家 (ten customers in the south)"},
    {"合同续签 Contract renewal", 1, 5,
     "法务确认条款；旧合同五月到期；需要总经理签字 (legal checks the terms; the old contract "
     "ends in May; the director signs)"},
    {"培训计划 Training plan", 2, 12, "新员工入职培训 (for the new staff)"},
    {"", 0, 0, ""},
    {"办公室搬迁 Office move", 3, 30, ""},
    {"预算调整 Budget review", 2, 3, "三月退货冲减 (March returns)"},
    {"网站改版 Website update", 1, 20, "与设计公司对接 (with the design agency)"},
}};

// Ten tasks take rows 3 to 12. An eleventh would still fit in row 13, but a twelfth would run into
// the series heading, fixed at row 14.
constexpr int32_t FirstTask = 3, LastTask = FirstTask + static_cast<int32_t>(Tasks.size()) - 1;
constexpr int32_t ColName = 1, ColPriority = 2, ColDue = 3, ColNote = 4;

// Joins columns 1 to 6 into one band; the text and colours go to the leftmost cell, which stands
// for the whole merge.
void Heading(TOrviGrid& G, int32_t Row, const char* Text) {
  G.Merge(1, Row, 6, Row);
  TQdCell* Cell = G.GetCells(1, Row);
  Cell->SetText(Text);
  Cell->GetFont()->SetStyle({fsBold});
  Cell->GetFont()->SetColor(RGB(31, 56, 100));
  Cell->SetColor(RGB(226, 239, 218));
  G.SetRowHeights(Row, 24);
}

void TaskRows(TOrviGrid& G) {
  Heading(G, 1, "排序 Sorted by priority, then due date; empty rows last; rows fit their notes");
  const char* Heads[] = {"任务 Task", "优先级 Priority", "截止 Due", "备注 Notes (wrapped)"};
  for (int32_t C = 0; C < 4; ++C) {
    TQdCell* Cell = G.GetCells(ColName + C, 2);
    Cell->SetText(Heads[C]);
    Cell->GetFont()->SetStyle({fsBold});
    Cell->SetColor(RGB(221, 235, 247));
  }
  for (size_t I = 0; I < Tasks.size(); ++I) {
    const TTask& T = Tasks[I];
    auto Row = static_cast<int32_t>(FirstTask + I);
    // Set before the empty rows are skipped, so every row of the block wraps its notes, wherever
    // the sort puts the tasks.
    G.GetCells(ColNote, Row)->GetStyle()->SetWrapText(true);
    // Skipping here leaves rows 5 and 9 without text, and also keeps their day 0, which is no
    // date, away from EncodeDate.
    if (!T.Priority) continue;
    G.SetTexts(ColName, Row, T.Name);
    G.GetCells(ColPriority, Row)->SetAsInteger(T.Priority);
    G.GetCells(ColPriority, Row)->GetStyle()->SetHorzAlign(haCenter);
    // The date is stored as a number of days, not as text, and the format index set next decides
    // how it is shown.
    G.GetCells(ColDue, Row)->SetAsFloat(EncodeDate(2024, 4, static_cast<uint16_t>(T.Day)));
    G.GetCells(ColDue, Row)->GetStyle()->SetFormatIndex(14);
    G.SetTexts(ColNote, Row, T.Note);
    if (T.Priority == 1) G.GetCells(ColPriority, Row)->SetColor(RGB(255, 199, 206));
  }
}

// Two source cells per column, the first row blue and the second yellow: the series
// continue below them with the colours in turn; "x", "y" is no series and repeats.
void SeriesRows(TOrviGrid& G) {
  // Labels sit in row 15 and the two source cells in rows 16 and 17, which leaves rows 18 to 26
  // for the fill.
  constexpr int32_t Top = 16, Labels = 15, Last = 26;
  Heading(G, 14, "填充序列 Series filled down from the two shaded cells of each column");
  // Each entry holds the label, then the upper and the lower source text. There must be six, one
  // for each column the loop and the fill cover.
  const std::array<std::array<const char*, 3>, 6> Sources = {{{"Item1, Item2", "Item1", "Item2"},
                                                              {"0.1, 0.2", "0.1", "0.2"},
                                                              {"A01, A02", "A01", "A02"},
                                                              {"A1, A0", "A1", "A0"},
                                                              {"x, y: repeated", "x", "y"},
                                                              {"1, 3", "1", "3"}}};
  for (int32_t C = 1; C <= 6; ++C) {
    const auto& S = Sources[static_cast<size_t>(C - 1)];
    G.SetTexts(C, Labels, S[0]);
    G.GetCells(C, Labels)->GetFont()->SetColor(clGray);
    G.SetTexts(C, Top, S[1]);
    G.SetTexts(C, Top + 1, S[2]);
    G.GetCells(C, Top)->SetColor(RGB(221, 235, 247));
    G.GetCells(C, Top + 1)->SetColor(RGB(255, 242, 204));
    for (int32_t Row = Top; Row <= Top + 1; ++Row)
      G.GetCells(C, Row)->GetStyle()->SetHorzAlign(haCenter);
  }
  // The target range starts at the source rows and includes them: rows 16 to 26, of which nine are
  // new. The sources need their text, colour and alignment by now, since the fill works from them.
  G.IncrementDragFill({1, Top, 6, Top + 1}, {1, Top, 6, Last}, true);
}
} // namespace

void BuildRowCommandsSheet(TOrviGrid& G) {
  G.BeginUpdate();
  G.SetColCount(8);
  G.SetRowCount(30);
  G.SetColWidths(ColName, 190);
  G.SetColWidths(ColPriority, 110);
  G.SetColWidths(ColDue, 100);
  G.SetColWidths(ColNote, 260);
  G.SetColWidths(5, 110);
  G.SetColWidths(6, 90);
  ShowSpreadsheetHeaders(G);
  // Switched on before any notes are written, so that the rows are measured when the update ends.
  G.SetAutoRowHeight(true);
  TaskRows(G);
  SeriesRows(G);
  G.EndUpdate(); // the rows grow to their notes here
  // The range starts at row 3 to keep the column heads in row 2 out of the sort. Priority is the
  // first key, and the due date settles ties such as the three tasks of priority 1, due on days
  // 20, 5 and 20.
  G.SortRow(ColPriority, ColDue, FirstTask, LastTask, true);
  // Selects the two key columns over the same rows that were sorted.
  G.GetSelection()->SetBounds({ColPriority, FirstTask, ColDue, LastTask});
}

} // namespace orvi::demo
