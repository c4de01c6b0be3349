// Every grid the native file saves loads back equal; what it cannot carry is refused at
// save, before a byte is written.
#include "FileTestSupport.h"

#include "grid/control/Vkgrid.h"
#include "grid/model/GridStore.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace orvi;
using namespace orvi::test;

namespace {

// Field order matters: a brace list such as {1, 5, 1, 0} reads as one fixed row, five rows, one
// fixed column and no columns.
struct TCounts {
  int32_t FixedRows, Rows, FixedCols, Cols;
  bool operator==(const TCounts&) const = default;
};

TCounts CountsOf(TQdCustomGrid& Grid) {
  return {Grid.GetFixedRowCount(), Grid.GetRowCount(), Grid.GetFixedColCount(), Grid.GetColCount()};
}

// Asks a fresh grid's row sizes for the highest index and adds one, since indexes start at 0. The
// limit cases below follow the grid's own limit this way instead of repeating a number.
int32_t MostRows() {
  TOrviGrid Grid;
  return Grid.Store().Sizes(gaRow).MaxIndex() + 1;
}

} // namespace

// Each case builds a grid, takes its bytes, loads them into a second grid and takes that grid's
// bytes too. Equal bytes show that loading lost nothing the file records.
TEST(SaveLoadsBack, EverySavedGridLoadsBackEqual) {
  SetScreenPixelsPerInch(96);
  struct Case {
    const char* Name;
    std::function<void(TQdCustomGrid&)> Build;
  };
  const Case Cases[] = {
      {"a new grid", [](TQdCustomGrid&) {}},
      {"no rows", [](TQdCustomGrid& G) { G.SetRowCount(0); }},
      {"no rows and a styled column",
       [](TQdCustomGrid& G) {
         G.SetRowCount(0);
         G.SetColWidths(2, 90);
       }},
      {"fewer rows than fixed rows",
       [](TQdCustomGrid& G) {
         // The order leaves fewer rows than the fixed rows asked for. The text sits in row 1,
         // which is still there when rows 0 and 1 remain.
         G.SetFixedRowCount(3);
         G.SetTexts(1, 1, "header");
         G.SetRowCount(2);
       }},
      {"fewer columns than fixed columns",
       [](TQdCustomGrid& G) {
         G.SetFixedColCount(3);
         G.SetColCount(2);
       }},
      {"one column", [](TQdCustomGrid& G) { G.SetColCount(1); }},
      {"fixed lines as wide and high as the defaults",
       [](TQdCustomGrid& G) {
         G.SetFixedColCount(3);
         G.SetFixedRowCount(3);
         // Column 2 and row 2 are set to exactly the default size and column 1 to one more, so
         // fixed lines with and without a differing size go through the file together.
         G.SetColWidths(2, G.GetDefaultColWidth());
         G.SetRowHeights(2, G.GetDefaultRowHeight());
         G.SetColWidths(1, G.GetDefaultColWidth() + 1);
       }},
      {"the most fixed columns a file holds, few columns",
       [](TQdCustomGrid& G) {
         G.SetColCount(1);
         G.SetFixedColCount(65535);
         G.SetColCount(8);
       }},
      {"more fixed columns than columns, one as wide as the default",
       [](TQdCustomGrid& G) {
         G.SetFixedColCount(42);
         G.SetColCount(8);
         G.SetColWidths(2, G.GetDefaultColWidth());
       }},
      {"the most columns a file holds", [](TQdCustomGrid& G) { G.SetColCount(65535); }},
      {"the most rows a grid holds",
       [](TQdCustomGrid& G) {
         G.SetRowCount(MostRows());
         G.SetTexts(1, MostRows() - 1, "last");
       }},
      {"texts, numbers, merges and sizes",
       [](TQdCustomGrid& G) {
         G.SetRowCount(12);
         G.SetTexts(1, 1, "文本");
         G.GetCells(2, 2)->SetAsFloat(2.5);
         G.Merge(1, 3, 2, 4);
         G.SetRowHeights(5, 40);
         G.GetCells(3, 6)->GetStyle()->SetBgColor(clYellow);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid Source;
    C.Build(Source);
    std::vector<uint8_t> Saved = Snapshot(Source);
    TOrviGrid Loaded;
    // The target starts with a text of its own; if loading merged instead of replacing, it would
    // turn up in the second snapshot.
    Loaded.SetTexts(2, 2, "replaced");
    TMemoryStream Stream;
    Fill(Stream, Saved);
    Loaded.LoadFromStream(Stream);
    // Counts are compared apart from the bytes, so a count missing from the file would show even
    // when both snapshots agree.
    EXPECT_EQ(CountsOf(Loaded), CountsOf(Source));
    EXPECT_EQ(Snapshot(Loaded), Saved);
  }
}

TEST(SaveLoadsBack, CountsAFileCannotCarryAreRefusedAtSave) {
  struct Case {
    const char* Name;
    std::function<void(TQdCustomGrid&)> Build;
    TCounts Counts;
  };
  // DeleteCol gets a count far past the last column: it has to stop at the columns there are and
  // leave the fixed count at 1.
  const Case Cases[] = {
      {"no columns", [](TQdCustomGrid& G) { G.SetColCount(0); }, {1, 5, 1, 0}},
      {"every column deleted", [](TQdCustomGrid& G) { G.DeleteCol(0, INT32_MAX); }, {1, 5, 1, 0}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid Grid;
    C.Build(Grid);
    // Stops here if the build gave other counts, because the expected message below is made from
    // them.
    ASSERT_EQ(CountsOf(Grid), C.Counts);
    TMemoryStream Stream;
    // The message takes rows, columns, fixed rows, fixed columns, which is not the field order of
    // TCounts.
    EXPECT_EQ(ErrorOf([&] { Grid.SaveToStream(Stream, true); }),
              Format(GridConsts::ErrFileCounts, C.Counts.Rows, C.Counts.Cols, C.Counts.FixedRows,
                     C.Counts.FixedCols));
    EXPECT_EQ(Stream.GetSize(), 0);
  }
}

// A grid may refuse such a count itself; if it takes it, no file of it is written.
TEST(SaveLoadsBack, RowsPastTheGridsLimitNeverReachAFile) {
  TOrviGrid Grid;
  try {
    Grid.SetRowCount(MostRows() + 1);
  } catch (const ERangeError&) {
    // A refusal must leave the count of a new grid, 5 rows, as it was.
    EXPECT_EQ(Grid.GetRowCount(), 5);
    return;
  }
  TMemoryStream Stream;
  EXPECT_EQ(ErrorOf([&] { Grid.SaveToStream(Stream, true); }),
            Format(GridConsts::ErrFileCounts, MostRows() + 1, 5, 1, 1));
  EXPECT_EQ(Stream.GetSize(), 0);
}
