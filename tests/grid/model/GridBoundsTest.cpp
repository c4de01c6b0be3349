// Counts, positions and sizes at and past the grid's limits: what cannot be held is
// refused with ERangeError before anything changes, and the largest values that can
// be held work.
#include "grid/model/Cell.h"
#include "grid/model/GridStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace orvi;

namespace {

constexpr TGridAxis Cols = TGridAxis::Cols, Rows = TGridAxis::Rows;
// These are counts, so the last index a grid can hold is one less: row 1048575 and column 65535.
constexpr int32_t MaxRows = 1048576, MaxCols = 65536;

// Everything a refused call could have touched, as one text.
std::string State(TGridStore& S) {
  std::string Out =
      std::to_string(S.Count(Cols)) + "x" + std::to_string(S.Count(Rows)) + " fixed " +
      std::to_string(S.FixedCount(Cols)) + "," + std::to_string(S.FixedCount(Rows)) + " data " +
      std::to_string(S.GetDataRowCount()) + "+" + std::to_string(S.GetExtendDataRows()) +
      " defaults " + std::to_string(S.Sizes(Cols).GetDefaultSize()) + "," +
      std::to_string(S.Sizes(Rows).GetDefaultSize()) + " fixed sizes " +
      std::to_string(S.GetDefaultFixedSize(Cols)) + "," +
      std::to_string(S.GetDefaultFixedSize(Rows)) + " |";
  for (int32_t I = 0; I < 6; ++I) {
    // Read only after SeekCell has returned true, so it needs no initial value.
    TQdCell* Cell;
    Out += " " + (S.SeekCell(I, I, Cell) ? Cell->GetText() : std::string("-")) + ":" +
           std::to_string(S.GetSize(Cols, I)) + "/" + std::to_string(S.GetSize(Rows, I));
  }
  return Out;
}

struct TRefusedCase {
  const char* Name;
  std::function<void(TGridStore&)> Setup; // may be empty
  std::function<void(TGridStore&)> Call;
};

TEST(GridBounds, CallsPastTheLimitsAreRefusedBeforeAnyChange) {
  // Cases run on a store of 6 columns and 8 rows, so a text is refused from column 6 or row 8 on.
  // The INT32_MAX insertions also exercise the arithmetic: 8 + 2147483647 does not fit in int32_t,
  // and a 32-bit sum would overflow before it could be compared with the limit.
  const TRefusedCase Cases[] = {
      {"row count past the maximum", {}, [](TGridStore& S) { S.SetCount(Rows, MaxRows + 1); }},
      {"row count INT32_MAX", {}, [](TGridStore& S) { S.SetCount(Rows, INT32_MAX); }},
      {"column count past the maximum", {}, [](TGridStore& S) { S.SetCount(Cols, MaxCols + 1); }},
      {"insert INT32_MAX rows", {}, [](TGridStore& S) { S.InsertLines(Rows, 5, INT32_MAX); }},
      {"insert INT32_MAX columns", {}, [](TGridStore& S) { S.InsertLines(Cols, 1, INT32_MAX); }},
      {"insert one row into a full grid", [](TGridStore& S) { S.SetCount(Rows, MaxRows); },
       [](TGridStore& S) { S.InsertLines(Rows, 1, 1); }},
      {"insert one column into a full grid", [](TGridStore& S) { S.SetCount(Cols, MaxCols); },
       [](TGridStore& S) { S.InsertLines(Cols, 1, 1); }},
      {"header rows past the maximum", {}, [](TGridStore& S) { S.SetFixedCount(Rows, MaxRows); }},
      {"header columns INT32_MAX", {}, [](TGridStore& S) { S.SetFixedCount(Cols, INT32_MAX); }},
      {"data row count INT32_MAX", {}, [](TGridStore& S) { S.SetDataRowCount(INT32_MAX); }},
      {"extension past the maximum", [](TGridStore& S) { S.SetDataRowCount(3); },
       [](TGridStore& S) { S.SetExtendDataRows(MaxRows); }},
      {"text past the column count", {}, [](TGridStore& S) { S.GetCells(6, 2)->SetText("x"); }},
      {"text past the row count", {}, [](TGridStore& S) { S.GetCells(2, 8)->SetText("x"); }},
      {"negative row height", {}, [](TGridStore& S) { S.SetSize(Rows, 2, -1); }},
      {"negative column widths", {}, [](TGridStore& S) { S.SetSizes(Cols, 1, 3, -5); }},
      {"negative header height", {}, [](TGridStore& S) { S.SetDefaultFixedSize(Rows, -19); }},
      {"row height INT32_MAX", {}, [](TGridStore& S) { S.SetSize(Rows, 2, INT32_MAX); }},
      {"row height past the file's field",
       {},
       [](TGridStore& S) { S.SetSize(Rows, 2, S.MaxSize(Rows) + 1); }},
      {"column width past the file's field",
       {},
       [](TGridStore& S) { S.SetSize(Cols, 2, S.MaxSize(Cols) + 1); }},
      {"default column width INT32_MAX",
       {},
       [](TGridStore& S) { S.SetDefaultSize(Cols, INT32_MAX); }},
      {"default column width 2^29", {}, [](TGridStore& S) { S.SetDefaultSize(Cols, 1 << 29); }},
      {"header widths INT32_MAX",
       {},
       [](TGridStore& S) { S.SetDefaultFixedSize(Cols, INT32_MAX); }},
  };
  for (const TRefusedCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TGridStore S;
    S.SetCount(Cols, 6);
    S.SetCount(Rows, 8);
    for (int32_t I = 1; I < 6; ++I) {
      S.GetCells(I, I)->SetText("t" + std::to_string(I));
      S.SetSize(Cols, I, 50 + I);
      S.SetSize(Rows, I, 20 + I);
    }
    // Calling an empty std::function throws std::bad_function_call, so cases without a setup have
    // to skip this.
    if (C.Setup) C.Setup(S);
    // Taken after Setup, which changes counts itself, so that the comparison covers the refused
    // call alone.
    std::string Before = State(S);
    EXPECT_THROW(C.Call(S), ERangeError);
    EXPECT_EQ(State(S), Before);
  }
}

TEST(GridBounds, TheLargestCountsAndSizesAreHeld) {
  TGridStore S;
  // 1048574 rows plus the 2 inserted give exactly 1048576, so the insertion has to accept a result
  // equal to the limit and refuse only what exceeds it.
  S.SetCount(Rows, MaxRows - 2);
  S.InsertLines(Rows, 1, 2);
  EXPECT_EQ(S.Count(Rows), MaxRows);
  S.SetCount(Cols, MaxCols);
  S.GetCells(MaxCols - 1, MaxRows - 1)->SetText("corner");
  S.SetSize(Rows, MaxRows - 1, S.MaxSize(Rows));
  S.SetSize(Cols, MaxCols - 1, S.MaxSize(Cols));
  EXPECT_EQ(S.GetSize(Rows, MaxRows - 1), S.MaxSize(Rows));
  EXPECT_EQ(S.GetSize(Cols, MaxCols - 1), S.MaxSize(Cols));
  // A column of 2^20 rows passes the 32-bit range once its rows average 2^11 units, so the sum
  // checked below has to be computed and returned in 64 bits.
  S.SetDefaultSize(Rows, S.MaxSize(Rows));
  EXPECT_EQ(S.Sizes(Rows).GetDefaultSize(), S.MaxSize(Rows));
  // The whole column is longer than 32 bits can say.
  EXPECT_GT(S.Sizes(Rows).SummTo(MaxRows), int64_t{INT32_MAX});
  TQdCell* Cell;
  ASSERT_TRUE(S.SeekCell(MaxCols - 1, MaxRows - 1, Cell));
  EXPECT_EQ(Cell->GetText(), "corner");
}

TEST(GridBounds, AWriteOutsideTheCountsLeavesNothingToReappear) {
  TGridStore S;
  S.SetCount(Cols, 6);
  S.SetCount(Rows, 8);
  // GetCells itself succeeds for a position outside the counts; it is SetText that throws.
  EXPECT_THROW(S.GetCells(100, 100)->SetText("hidden"), ERangeError);
  // Reading there is allowed (it makes an empty cell), and so is emptying it.
  EXPECT_EQ(S.GetCells(100, 100)->GetText(), "");
  S.GetCells(100, 100)->SetText("");
  // Growing both counts to 200 brings (100, 100) inside. A text stored despite the exception would
  // now show up there.
  S.SetCount(Rows, 200);
  S.SetCount(Cols, 200);
  EXPECT_EQ(S.GetCells(100, 100)->GetText(), "");
  S.GetCells(100, 100)->SetText("now inside");
  EXPECT_EQ(S.GetCells(100, 100)->GetText(), "now inside");
}

} // namespace
