#include "grid/model/GridStorage.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(Sizes, SummToBetweenTwoIndexes) {
  TSizes S(false);
  S.SetZero(10);
  S.SetItems(2, 30);
  EXPECT_EQ(S.SummTo(0, 3), 50);
  EXPECT_EQ(S.SummTo(3, 0), -50);
  EXPECT_EQ(S.SummTo(4, 4), 0);
  EXPECT_EQ(S.SummTo(2, 5), 50);
}

TEST(Sizes, ScanIndexFromAnAnchorBothWays) {
  TSizes S(false);
  S.SetZero(10);
  S.SetItems(3, 0);  // hidden
  S.SetItems(5, 25); // entries: 0:[0,10) 1:[10,20) 2:[20,30) 3:hidden 4:[30,40) 5:[40,65) 6:[65,75)
  struct Case {
    int32_t Index;
    int64_t Start, Pos;
    int32_t Result;
    int64_t ResultPos;
  } Cases[] = {
      {0, 0, 0, 0, 0},    {0, 0, 9, 0, 0},    {0, 0, 10, 1, 10},  {0, 0, 30, 4, 30},
      {2, 20, 29, 2, 20}, {2, 20, 45, 5, 40}, {6, 65, 41, 6, 65}, {6, 65, 30, 3, 30},
      {6, 65, 29, 3, 30}, // backward: the first entry starting at or after Pos (hidden 3 included)
  };
  for (const Case& C : Cases) {
    int64_t Pos = C.Pos;
    EXPECT_EQ(S.ScanIndex(C.Index, Pos, C.Start), C.Result) << C.Index << " " << C.Pos;
    EXPECT_EQ(Pos, C.ResultPos) << C.Index << " " << C.Pos;
  }
}

TEST(Sizes, DefaultChangeKeepsHiddenEntriesOnly) {
  TSizes S(true);
  S.SetZero(19);
  S.SetItems(1, 0);
  S.SetItems(2, 40);
  S.SetDefaultSize(0); // ignored
  S.SetDefaultSize(30);
  EXPECT_EQ(S.GetItems(1), 0);
  EXPECT_EQ(S.GetItems(2), 30);
  EXPECT_EQ(S.GetItems(700), 30);
  S.InsertSize(1, 12);
  EXPECT_EQ(S.GetItems(1), 12);
  EXPECT_EQ(S.GetItems(2), 0);
}
