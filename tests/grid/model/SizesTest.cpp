#include "grid/model/GridStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

namespace {
// The walks the position index replaces, one entry at a time.
int64_t WalkSum(const TSizes& S, int32_t To) {
  int64_t Sum = 0;
  for (int32_t I = 0; I < To; ++I) Sum += S.GetItems(I);
  return Sum;
}

int32_t WalkScan(const TSizes& S, int32_t Index, int64_t& Pos, int64_t StartPos) {
  int64_t C = StartPos;
  int32_t I = Index;
  if (StartPos <= Pos) {
    while (C <= Pos && I <= S.MaxIndex()) C += S.GetItems(I++);
    Pos = C - S.GetItems(I - 1);
    return I - 1;
  }
  while (C >= Pos && I > 0) C -= S.GetItems(--I);
  if (C >= Pos) {
    Pos = C;
    return I;
  }
  Pos = C + S.GetItems(I);
  return I + 1;
}

// Checks every lookup of the index against the walks at a spread of places.
void ExpectIndexMatchesWalks(const TSizes& S, int32_t Span, uint32_t Seed) {
  std::mt19937 Rng(Seed);
  int32_t Hidden = 0;
  int64_t Sum = 0;
  for (int32_t K = 0; K <= Span; ++K) {
    ASSERT_EQ(S.SummTo(K), Sum) << "SummTo " << K;
    ASSERT_EQ(S.HiddenTo(K), Hidden) << "HiddenTo " << K;
    int32_t Size = S.GetItems(K);
    Sum += Size;
    Hidden += Size == 0;
  }
  for (int Probe = 0; Probe < 400; ++Probe) {
    int32_t Index = static_cast<int32_t>(Rng() % Span);
    int64_t Start = static_cast<int64_t>(Rng() % 500);
    int64_t Pos = Start + static_cast<int64_t>(Rng() % (Sum + 200)) -
                  static_cast<int64_t>(Rng() % (Sum / 2 + 1));
    int64_t Fast = Pos, Slow = Pos;
    ASSERT_EQ(S.ScanIndex(Index, Fast, Start), WalkScan(S, Index, Slow, Start))
        << "ScanIndex from " << Index << " at " << Start << " to " << Pos;
    ASSERT_EQ(Fast, Slow);
    int32_t A = static_cast<int32_t>(Rng() % (Span + 20)) - 10;
    int32_t B =
        Probe % 2 ? A + static_cast<int32_t>(Rng() % 70) : static_cast<int32_t>(Rng() % Span);
    ASSERT_EQ(S.SummTo(A, B), WalkSum(S, B) - WalkSum(S, A)) << "SummTo " << A << " " << B;
    int32_t K = static_cast<int32_t>(Rng() % Span);
    int32_t Next = K;
    while (Next <= S.MaxIndex() && S.GetItems(Next) == 0) ++Next;
    ASSERT_EQ(S.NextVisible(K), std::min(Next, S.MaxIndex())) << "NextVisible " << K;
    int32_t Prior = K;
    while (Prior >= 0 && S.GetItems(Prior) == 0) --Prior;
    ASSERT_EQ(S.PriorVisible(K), Prior) << "PriorVisible " << K;
    if (Next <= S.MaxIndex()) {
      ASSERT_EQ(S.VisibleAt(S.VisibleTo(Next)), Next);
    }
  }
}
} // namespace

// Every kind of change reaches the index: sizes set one by one (moved along in place),
// structural edits, a new default and clearing (rebuilt on the next lookup).
TEST(Sizes, PositionIndexAgreesWithTheWalksAfterEveryKindOfChange) {
  for (bool Large : {false, true}) {
    TSizes S(Large);
    S.SetZero(19);
    S.SetCount(3000);
    std::mt19937 Rng(Large ? 7 : 11);
    auto SetSome = [&](int N) {
      for (int I = 0; I < N; ++I) {
        uint32_t Kind = Rng() % 4;
        int32_t Size = Kind == 0 ? 0 : Kind == 1 ? 19 : static_cast<int32_t>(Rng() % 60 + 1);
        S.SetItems(static_cast<int32_t>(Rng() % 3000), Size);
      }
    };
    SetSome(300);
    ExpectIndexMatchesWalks(S, 3000, 1);
    S.SummTo(5); // the index is current: the next sets move it along
    SetSome(200);
    ExpectIndexMatchesWalks(S, 3000, 2);
    S.Modify(100, 37);
    S.Modify(900, -250);
    S.Move(5, 2000);
    S.Exchange(7, 1500);
    ExpectIndexMatchesWalks(S, 3000, 3);
    S.SetDefaultSize(25);
    SetSome(50);
    ExpectIndexMatchesWalks(S, 3000, 4);
    S.SetCount(1200);
    S.SetItems(2999, 0); // beyond the count, on a page the index did not cover
    ExpectIndexMatchesWalks(S, 3000, 5);
    S.Clear();
    ExpectIndexMatchesWalks(S, 3000, 6);
  }
}

TEST(Sizes, PositionIndexCoversTheWholeAddressableRange) {
  TSizes S(true);
  S.SetZero(19);
  S.SetCount(1048576);
  for (int32_t I = 0; I < 1000; ++I) S.SetItems(I * 1048 + 3, 40 + I % 7);
  S.SetItems(1048575, 0);
  EXPECT_EQ(S.SummTo(1048576), WalkSum(S, 1048576));
  EXPECT_EQ(S.HiddenTo(1048576), 1);
  int64_t Pos = S.SummTo(1048575) + 100; // past the end: the last addressable entry
  EXPECT_EQ(S.ScanIndex(1000000, Pos, S.SummTo(1000000)), S.MaxIndex());
  EXPECT_EQ(S.NextVisible(1048575), S.MaxIndex()); // nothing visible after: the limit
  EXPECT_EQ(S.PriorVisible(1048575), 1048574);
  EXPECT_EQ(S.VisibleAt(1048574), 1048574);
}
