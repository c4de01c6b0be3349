// The grid's model without a control: structural edits written once per axis keep
// every per-index container in step, and the host hears of them in order.
#include "grid/model/GridStore.h"
#include "grid/model/Cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {

constexpr TGridAxis Cols = TGridAxis::Cols, Rows = TGridAxis::Rows;

// The position of a cell along Axis, and the cell at Index along it (the other
// coordinate fixed at 2).
TPoint At(TGridAxis Axis, int32_t Index) {
  return Axis == Cols ? TPoint{Index, 2} : TPoint{2, Index};
}

std::string TextAt(TGridStore& S, TGridAxis Axis, int32_t Index) {
  TPoint P = At(Axis, Index);
  TQdCell* Cell;
  return S.SeekCell(P.X, P.Y, Cell) ? Cell->GetText() : std::string("-");
}

// A 6 x 6 store whose cells along each axis say their index, and whose sizes are
// 10 + index, so that every container shows where its entries went.
void Fill(TGridStore& S) {
  S.SetCount(Cols, 6);
  S.SetCount(Rows, 6);
  for (TGridAxis Axis : {Cols, Rows})
    for (int32_t I = 1; I < 6; ++I) {
      TPoint P = At(Axis, I);
      S.GetCells(P.X, P.Y)->SetText(std::to_string(I));
      S.SetSize(Axis, I, 10 + I);
    }
}

std::string Line(TGridStore& S, TGridAxis Axis) {
  std::string Out;
  for (int32_t I = 1; I < S.Count(Axis); ++I) {
    Out += TextAt(S, Axis, I) + ":" + std::to_string(S.GetSize(Axis, I)) + " ";
  }
  return Out;
}

struct TEditCase {
  const char* Name;
  void (*Edit)(TGridStore& S, TGridAxis Axis);
  const char* Expected; // cells and sizes from index 1 on, the same along both axes
};

const TEditCase EditCases[] = {
    {"insert two at 2", [](TGridStore& S, TGridAxis A) { S.InsertLines(A, 2, 2); },
     "1:11 -:19 -:19 2:12 3:13 4:14 5:15 "},
    {"delete two at 2", [](TGridStore& S, TGridAxis A) { S.DeleteLines(A, 2, 2); },
     "1:11 4:14 5:15 "},
    {"delete past the end", [](TGridStore& S, TGridAxis A) { S.DeleteLines(A, 4, 100); },
     "1:11 2:12 3:13 "},
    {"move 1 to 4", [](TGridStore& S, TGridAxis A) { S.MoveLine(A, 1, 4); },
     "2:12 3:13 4:14 1:11 5:15 "},
    {"move 5 to 1", [](TGridStore& S, TGridAxis A) { S.MoveLine(A, 5, 1); },
     "5:15 1:11 2:12 3:13 4:14 "},
    {"shrink the count", [](TGridStore& S, TGridAxis A) { S.SetCount(A, 3); }, "1:11 2:12 "},
    {"out of range: nothing",
     [](TGridStore& S, TGridAxis A) {
       S.InsertLines(A, -1, 2);
       S.DeleteLines(A, 6, 1);
       S.MoveLine(A, 1, 6);
     },
     "1:11 2:12 3:13 4:14 5:15 "},
};

TEST(GridStore, EditsOfEitherAxisMoveCellsAndSizesTogether) {
  for (const TEditCase& Case : EditCases)
    for (TGridAxis Axis : {Cols, Rows}) {
      SCOPED_TRACE(std::string(Case.Name) + (Axis == Cols ? " (columns)" : " (rows)"));
      TGridStore S;
      Fill(S);
      Case.Edit(S, Axis);
      // The default size of the axis is 73 for columns and 19 for rows.
      std::string Expected = Case.Expected;
      if (Axis == Cols)
        for (size_t P; (P = Expected.find(":19")) != std::string::npos;)
          Expected.replace(P, 3, ":73");
      EXPECT_EQ(Line(S, Axis), Expected);
      EXPECT_EQ(S.Sizes(Axis).GetCount(), S.Count(Axis));
    }
}

TEST(GridStore, RowsAppendAtTheEndButColumnsGoBeforeAnExistingOne) {
  TGridStore S;
  S.InsertLines(Rows, 5, 2);
  S.InsertLines(Cols, 5, 2);
  EXPECT_EQ(S.Count(Rows), 7);
  EXPECT_EQ(S.Count(Cols), 5);
  S.InsertLines(Cols, 4, 2);
  EXPECT_EQ(S.Count(Cols), 7);
}

TEST(GridStore, MergedRangesFollowInsertionsAndStayInsideShrinkingCounts) {
  TGridStore S;
  Fill(S);
  S.Merge(TRect(2, 2, 3, 3));
  S.InsertLines(Rows, 1, 1);
  S.InsertLines(Cols, 1, 2);
  ASSERT_EQ(S.GetUnions()->Count(), 1);
  EXPECT_EQ(S.GetUnions()->GetItems(0)->GetRangeRect(), TRect(4, 3, 5, 4));
  EXPECT_EQ(S.GetUnions()->CheckConsistency(), "");
  S.SetCount(Cols, 5);
  EXPECT_EQ(S.GetUnions()->GetItems(0)->GetRangeRect(), TRect(4, 3, 4, 4));
  EXPECT_EQ(S.GetUnions()->CheckConsistency(), "");
}

TEST(GridStore, HiddenLinesAreCountedThroughEveryEdit) {
  TGridStore S;
  S.SetCount(Rows, 10);
  S.SetVisible(Rows, 3, false);
  S.SetVisible(Cols, 2, false);
  EXPECT_EQ(S.GetHiddenCount(Rows), 1);
  EXPECT_EQ(S.GetHiddenCount(Cols), 1);
  S.InsertRowsVisible = false;
  S.InsertLines(Rows, 5, 2);
  EXPECT_EQ(S.GetHiddenCount(Rows), 3);
  EXPECT_TRUE(S.InsertRowsVisible);
  S.DeleteLines(Rows, 3, 3); // rows 3 and 5 go; hidden row 6 becomes row 3
  EXPECT_EQ(S.GetHiddenCount(Rows), 1);
  EXPECT_EQ(S.GetSize(Rows, 3), 0);
  S.SetCount(Rows, 3);
  EXPECT_EQ(S.GetHiddenCount(Rows), 0);
  S.SetVisible(Cols, 2, true);
  EXPECT_EQ(S.GetHiddenCount(Cols), 0);
  EXPECT_EQ(S.GetSize(Cols, 2), 73);
}

TEST(GridStore, FixedCountsInsertHeadersBeforeTheData) {
  TGridStore S;
  S.GetCells(1, 1)->SetText("data");
  S.SetFixedCount(Rows, 2);
  S.SetFixedCount(Cols, 3);
  EXPECT_EQ(S.Count(Rows), 6);
  EXPECT_EQ(S.Count(Cols), 7);
  TQdCell* Cell;
  ASSERT_TRUE(S.SeekCell(3, 2, Cell));
  EXPECT_EQ(Cell->GetText(), "data");
  EXPECT_EQ(S.GetSize(Rows, 1), S.GetDefaultFixedSize(Rows));
  EXPECT_EQ(S.GetSize(Cols, 2), S.GetDefaultFixedSize(Cols));
  EXPECT_EQ(S.GetRows(1)->GetStyle()->GetBgColor(), clBtnFace);
}

TEST(GridStore, CellsOfAStoreWithoutAControlHaveNoGrid) {
  TGridStore S;
  TQdCell* Cell = S.GetCells(2, 2);
  EXPECT_EQ(Cell->GetStore(), &S);
  EXPECT_EQ(Cell->GetGrid(), nullptr);
  Cell->SetText("12.5");
  EXPECT_TRUE(Cell->IsNumberValue());
  S.ClearCells(TRect(0, 0, 5, 5));
  EXPECT_TRUE(S.GetCells(2, 2)->IsEmpty());
}

TEST(GridStore, FindRowReadsARowObjectWithoutCreatingOne) {
  TGridStore S;
  S.SetCount(Rows, 100);
  EXPECT_EQ(S.FindRow(50), nullptr);
  EXPECT_EQ(S.GetCellTable()->GetRow(50), nullptr);
  // A row with cells but no row object yet: still nothing made.
  S.GetCells(2, 60)->SetText("x");
  EXPECT_EQ(S.FindRow(60), nullptr);
  TQdGridRow* Row = S.GetRows(70);
  Row->SetPageBreak(true);
  EXPECT_EQ(S.FindRow(70), Row);
  EXPECT_TRUE(S.FindRow(70)->GetPageBreak());
  EXPECT_EQ(S.FindRow(-1), nullptr);
  EXPECT_EQ(S.FindRow(1 << 30), nullptr);
}

} // namespace
