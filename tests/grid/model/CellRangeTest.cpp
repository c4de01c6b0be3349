/*
 * Pins down the arithmetic of TCellRange, a half-open range of cells: Left and Top are inside,
 * Right and Bottom are one past the last cell. The tests go from the conversions with inclusive
 * rectangles, through the limit of int32_t, to building ranges from cells and combining them.
 * Tables give the expected result of each case, and failures print through PrintTo. The
 * compile-time checks keep ranges and rectangles apart, so a conversion has to name which kind of
 * edge it means.
 */
#include "grid/model/CellRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <type_traits>

namespace orvi {
// Has to stand in the namespace of TCellRange, where GoogleTest finds it by argument-dependent
// lookup. The closing parenthesis marks the end edges as outside.
void PrintTo(const TCellRange& R, std::ostream* Os) {
  *Os << "[" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
} // namespace orvi

using namespace orvi;

namespace {

// A cell range and a pixel rectangle never stand in for each other by accident.
static_assert(!std::is_convertible_v<TRect, TCellRange>);
static_assert(!std::is_convertible_v<TCellRange, TRect>);
// The checks above rule out implicit conversion; these two rule out an explicit constructor call
// as well.
static_assert(!std::is_constructible_v<TCellRange, TRect>);
static_assert(!std::is_constructible_v<TRect, TCellRange>);

TEST(CellRange, ConversionsFromTheLastCellAndBack) {
  struct TCase {
    const char* What;
    TRect Inclusive;
    TCellRange Expected;
    int32_t Cols, Rows;
    bool Empty;
  };
  // The end edges are the last cell plus one: the block 1..5 by 2..3 ends at 6 and 4, so it has 6
  // - 1 = 5 columns and 4 - 2 = 2 rows. "Last before first" ends at 4 + 1 = 5, where it starts: no
  // columns but still one row, and empty. In "huge" the end edge is just the largest value that
  // fits.
  const TCase Cases[] = {
      {"single cell", {3, 4, 3, 4}, TCellRange::FromHalfOpen(3, 4, 4, 5), 1, 1, false},
      {"block", {1, 2, 5, 3}, TCellRange::FromHalfOpen(1, 2, 6, 4), 5, 2, false},
      {"origin", {0, 0, 0, 0}, TCellRange::FromHalfOpen(0, 0, 1, 1), 1, 1, false},
      {"last before first", {5, 5, 4, 5}, TCellRange::FromHalfOpen(5, 5, 5, 6), 0, 1, true},
      {"huge",
       {0, 0, INT32_MAX - 1, INT32_MAX - 1},
       TCellRange::FromHalfOpen(0, 0, INT32_MAX, INT32_MAX),
       INT32_MAX,
       INT32_MAX,
       false},
  };
  for (const TCase& C : Cases) {
    TCellRange R = TCellRange::FromInclusive(C.Inclusive);
    EXPECT_EQ(R, C.Expected) << C.What;
    EXPECT_EQ(R, TCellRange::FromInclusive(C.Inclusive.Left, C.Inclusive.Top, C.Inclusive.Right,
                                           C.Inclusive.Bottom))
        << C.What;
    EXPECT_EQ(R.Cols(), C.Cols) << C.What;
    EXPECT_EQ(R.Rows(), C.Rows) << C.What;
    EXPECT_EQ(R.IsEmpty(), C.Empty) << C.What;
    // Holds for the empty case too: the end 5 goes back to the last column 4.
    EXPECT_EQ(R.ToInclusive(), C.Inclusive) << C.What;
    EXPECT_EQ(TCellRange::FromHalfOpen(R.ToHalfOpen()), R) << C.What;
  }
}

TEST(CellRange, LastIndexOfInt32MaxClampsInsteadOfOverflowing) {
  // The end edge would be INT32_MAX + 1, which does not fit. It stays at INT32_MAX, so the very
  // last column drops out and two of the three remain.
  TCellRange R = TCellRange::FromInclusive(INT32_MAX - 2, 7, INT32_MAX, INT32_MAX);
  EXPECT_EQ(R, TCellRange::FromHalfOpen(INT32_MAX - 2, 7, INT32_MAX, INT32_MAX));
  EXPECT_EQ(R.Cols(), 2);
  EXPECT_FALSE(R.IsEmpty());
  EXPECT_TRUE(R.Contains(TPoint{INT32_MAX - 1, INT32_MAX - 1}));
  // A single cell at the very last index has no room for its end edge.
  EXPECT_TRUE(TCellRange::OfCell({INT32_MAX, INT32_MAX}).IsEmpty());
  EXPECT_EQ(TCellRange::OfCell({INT32_MAX - 1, 0}),
            TCellRange::FromHalfOpen(INT32_MAX - 1, 0, INT32_MAX, 1));
}

TEST(CellRange, CellsAndCorners) {
  TCellRange One = TCellRange::OfCell({2, 3});
  EXPECT_EQ(One, TCellRange::FromHalfOpen(2, 3, 3, 4));
  EXPECT_EQ(One.TopLeft(), (TPoint{2, 3}));
  EXPECT_EQ(One.LastCell(), (TPoint{2, 3}));
  // The corners may come in any order: the smaller coordinates start the range and the larger ones
  // plus one end it, here 5 + 1 = 6 and 4 + 1 = 5.
  EXPECT_EQ(TCellRange::Spanning({5, 1}, {2, 4}), TCellRange::FromHalfOpen(2, 1, 6, 5));
  EXPECT_EQ(TCellRange::Spanning({2, 4}, {5, 1}), TCellRange::FromHalfOpen(2, 1, 6, 5));
  EXPECT_TRUE(TCellRange().IsEmpty());
}

TEST(CellRange, ContainsIntersectsAndCombines) {
  const TCellRange A = TCellRange::FromHalfOpen(1, 1, 4, 4);
  struct TCase {
    const char* What;
    TCellRange B;
    bool Intersects, ContainsB;
    TCellRange Common, Both;
  };
  // Overlap takes the larger starts and the smaller ends: for "overlapping" 3, 1, 4, 2. Ranges
  // that share an edge value have no cell in common. An empty result is expected as the default
  // range, whatever the inputs were. An empty range adds nothing to a union, so the one at 9 does
  // not stretch A, and one lying inside A counts as contained though it does not intersect.
  const TCase Cases[] = {
      {"inside", TCellRange::FromHalfOpen(2, 2, 3, 3), true, true,
       TCellRange::FromHalfOpen(2, 2, 3, 3), A},
      {"overlapping", TCellRange::FromHalfOpen(3, 0, 6, 2), true, false,
       TCellRange::FromHalfOpen(3, 1, 4, 2), TCellRange::FromHalfOpen(1, 0, 6, 4)},
      {"touching the right edge", TCellRange::FromHalfOpen(4, 1, 5, 4), false, false, TCellRange(),
       TCellRange::FromHalfOpen(1, 1, 5, 4)},
      {"touching the bottom edge", TCellRange::FromHalfOpen(1, 4, 4, 6), false, false, TCellRange(),
       TCellRange::FromHalfOpen(1, 1, 4, 6)},
      {"apart", TCellRange::FromHalfOpen(7, 7, 8, 8), false, false, TCellRange(),
       TCellRange::FromHalfOpen(1, 1, 8, 8)},
      {"empty", TCellRange::FromHalfOpen(9, 9, 9, 12), false, false, TCellRange(), A},
      {"empty inside", TCellRange::FromHalfOpen(2, 2, 2, 3), false, true, TCellRange(), A},
  };
  for (const TCase& C : Cases) {
    // Intersecting and combining are checked both ways round, as their result must not depend on
    // the order; containing is one-way.
    EXPECT_EQ(A.Intersects(C.B), C.Intersects) << C.What;
    EXPECT_EQ(C.B.Intersects(A), C.Intersects) << C.What;
    EXPECT_EQ(A.Contains(C.B), C.ContainsB) << C.What;
    EXPECT_EQ(A.Intersected(C.B), C.Common) << C.What;
    EXPECT_EQ(C.B.Intersected(A), C.Common) << C.What;
    EXPECT_EQ(A.United(C.B), C.Both) << C.What;
    EXPECT_EQ(C.B.United(A), C.Both) << C.What;
  }
  // Half-open: the edge past the last cell is outside.
  EXPECT_TRUE(A.Contains(TPoint{3, 3}));
  EXPECT_FALSE(A.Contains(TPoint{4, 3}));
  EXPECT_FALSE(A.Contains(TPoint{3, 4}));
  EXPECT_FALSE(A.Contains(TPoint{0, 1}));
  EXPECT_EQ(A.Offset(2, -1), TCellRange::FromHalfOpen(3, 0, 6, 3));
}

} // namespace
