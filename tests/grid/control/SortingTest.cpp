// Sorting rows: empty rows last, stability, row objects travelling with their rows, the
// comparison event, the merged-range refusal, and the sort's bounds on comparisons and
// exchanges, also over a column that mixes numbers and texts.
#include "grid/control/Vkgrid.h"
#include "grid/model/Qdgridconsts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace orvi;

namespace {
// Counts the exchanges a sort makes.
class TCountingGrid : public TOrviGrid {
public:
  using TOrviGrid::TOrviGrid;
  int64_t Exchanges = 0;
  void ExchangeRow(int32_t A, int32_t B) override {
    ++Exchanges;
    TOrviGrid::ExchangeRow(A, B);
  }
};

// A kind with an order of its own: shorter texts first, counting its comparisons.
class TByLengthCell : public TQdCell {
  ORVI_CLASS(TByLengthCell)
public:
  static inline int64_t Compares = 0;
  int Compare(const TQdCell* Other) const override {
    ++Compares;
    const size_t A = GetAsString().size(), B = Other->GetAsString().size();
    return A < B ? -1 : A > B ? 1 : 0;
  }
};

std::vector<std::string> Column(TQdCustomGrid& G, int32_t Col) {
  std::vector<std::string> Texts;
  for (int32_t Row = G.GetFixedRowCount(); Row < G.GetRowCount(); ++Row)
    Texts.push_back(G.GetTexts(Col, Row));
  return Texts;
}

int64_t CeilLog2(int64_t N) {
  int64_t L = 0;
  while ((int64_t{1} << L) < N) ++L;
  return L;
}
} // namespace
ORVI_IMPLEMENT_CLASS(TByLengthCell, TQdCell)

// Rows 1 ... 5 hold "c", -, "a", -, "b" (rows 2 and 4 empty); each row carries a height
// and, in column 2, a coloured cell, which must travel with it.
TEST(SortRow, EmptyRowsGoLastInEitherDirectionAndRowsTravelWhole) {
  struct Case {
    bool Ascending;
    std::vector<std::string> Keys;
    std::vector<int32_t> Heights;
  } Cases[] = {
      {true, {"a", "b", "c", "", ""}, {23, 25, 21, 22, 24}},
      {false, {"c", "b", "a", "", ""}, {21, 25, 23, 22, 24}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Ascending ? "ascending" : "descending");
    TOrviGrid G;
    G.SetRowCount(6);
    const char* Keys[] = {"c", "", "a", "", "b"};
    for (int32_t Row = 1; Row <= 5; ++Row) {
      if (*Keys[Row - 1]) {
        G.SetTexts(1, Row, Keys[Row - 1]);
        G.GetCells(2, Row)->SetColor(static_cast<TColor>(Row));
      }
      G.SetRowHeights(Row, 20 + Row);
    }
    G.SortRow(1, C.Ascending);
    EXPECT_EQ(Column(G, 1), C.Keys);
    std::vector<int32_t> Heights;
    for (int32_t Row = 1; Row <= 5; ++Row) Heights.push_back(G.GetRowHeights(Row));
    EXPECT_EQ(Heights, C.Heights); // the empty rows keep their order below
    for (int32_t Row = 1; Row <= 3; ++Row)
      EXPECT_EQ(G.GetCells(2, Row)->GetColor(), static_cast<TColor>(G.GetRowHeights(Row) - 20));
  }
}

TEST(SortRow, AMissingCellSortsFirstAndTiesKeepTheirOrder) {
  TOrviGrid G;
  G.SetRowCount(7);
  // Column 1 is the key (row 3 has none, but the row holds a cell in column 2); column 2
  // says which row it was.
  const char* Keys[] = {"2", "1", nullptr, "2", "1", "x"};
  for (int32_t Row = 1; Row <= 6; ++Row) {
    if (Keys[Row - 1]) G.SetTexts(1, Row, Keys[Row - 1]);
    G.SetTexts(2, Row, "r" + std::to_string(Row));
  }
  G.SortRow(1, 1, true);
  EXPECT_EQ(Column(G, 2), (std::vector<std::string>{"r3", "r2", "r5", "r1", "r4", "r6"}));
  G.SortRow(1, 1, false);
  EXPECT_EQ(Column(G, 2), (std::vector<std::string>{"r6", "r1", "r4", "r2", "r5", "r3"}));
}

// A kind that overrides Compare sorts by its own order, in the first sort column and
// in a column that decides ties; cells of the base kind by theirs.
TEST(SortRow, AKindWithItsOwnCompareSortsByIt) {
  struct Case {
    const char* Name;
    int32_t KindCol; // the column of TByLengthCell cells, 0 for none
    int32_t KeyCol;  // "bbb", "a", "cc", "dd"; column 1 holds "k" ties otherwise
    int32_t Col1, Col2;
    std::vector<std::string> Rows; // column 4 ("r<row>") afterwards
  } Cases[] = {
      {"first column, own kind", 1, 1, 1, 1, {"r2", "r3", "r4", "r1"}},
      {"first column, base kind", 0, 1, 1, 1, {"r2", "r1", "r3", "r4"}},
      {"tie column, own kind", 2, 2, 2, 1, {"r2", "r3", "r4", "r1"}},
      {"tie column, base kind", 0, 2, 2, 1, {"r2", "r1", "r3", "r4"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    G.SetColCount(5);
    G.SetRowCount(5);
    if (C.KindCol) G.GetCellClassManager()->SetClassForCol(C.KindCol, TByLengthCell::StaticClass());
    const char* Keys[] = {"bbb", "a", "cc", "dd"};
    for (int32_t Row = 1; Row <= 4; ++Row) {
      if (C.KeyCol != 1) G.SetTexts(1, Row, "k");
      G.SetTexts(C.KeyCol, Row, Keys[Row - 1]);
      G.SetTexts(4, Row, "r" + std::to_string(Row));
    }
    TByLengthCell::Compares = 0;
    G.SortRow(C.Col1, C.Col2, true);
    EXPECT_EQ(Column(G, 4), C.Rows);
    EXPECT_EQ(TByLengthCell::Compares > 0, C.KindCol != 0);
  }
}

TEST(SortRow, RowBoundsComeInEitherOrderAndAreClampedToTheDataRows) {
  struct Case {
    const char* Name;
    int32_t Row1, Row2;
    std::vector<std::string> Keys; // rows 1 .. 5 afterwards
  } Cases[] = {
      {"reversed bounds", 4, 2, {"e", "b", "c", "d", "a"}},
      {"beyond the counts", 9, -3, {"a", "b", "c", "d", "e"}},
      {"nothing left after clamping", 7, 6, {"e", "d", "c", "b", "a"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    G.SetRowCount(6);
    G.SetTexts(1, 0, "header");
    for (int32_t Row = 1; Row <= 5; ++Row)
      G.SetTexts(1, Row, std::string(1, static_cast<char>('f' - Row)));
    G.SortRow(1, 1, C.Row1, C.Row2, true);
    EXPECT_EQ(Column(G, 1), C.Keys);
    EXPECT_EQ(G.GetTexts(1, 0), "header");
  }
}

// Each comparison asks the event for column 1, then for the next column only while the
// columns so far tie, never past the last; the cells (whose own order is the reverse)
// are not asked at all.
TEST(SortRow, TheEventDecidesColumnByColumnInsteadOfTheCells) {
  TOrviGrid G;
  G.SetColCount(5);
  G.SetRowCount(7);
  G.GetCellClassManager()->SetClassForCol(1, TByLengthCell::StaticClass());
  const int Keys[7][3] = {{}, {2, 1, 5}, {1, 9, 0}, {2, 1, 3}, {2, 0, 7}, {1, 9, 0}, {2, 1, 3}};
  for (int32_t Row = 1; Row <= 6; ++Row) {
    for (int32_t Col = 1; Col <= 3; ++Col) G.SetTexts(Col, Row, std::string(7 - Row, 'x'));
    G.SetTexts(4, Row, "r" + std::to_string(Row));
  }
  struct Call {
    int32_t Row1, Row2, Col;
    int Result;
  };
  std::vector<Call> Calls;
  G.OnSortRowCompare = [&](TObject* Sender, int32_t Row1, int32_t Row2, int32_t Col) {
    EXPECT_EQ(Sender, &G);
    int R = Keys[Row1][Col - 1] - Keys[Row2][Col - 1];
    Calls.push_back({Row1, Row2, Col, R});
    return R;
  };
  TByLengthCell::Compares = 0;
  G.SortRow(3, 1, true);
  EXPECT_EQ(Column(G, 4), (std::vector<std::string>{"r2", "r5", "r4", "r3", "r6", "r1"}));
  EXPECT_EQ(TByLengthCell::Compares, 0);

  int32_t ReachedLast = 0;
  for (size_t I = 0; I < Calls.size(); ++I) {
    const Call& First = Calls[I];
    ASSERT_EQ(First.Col, 1) << "call " << I;
    int32_t Col = 1;
    while (Calls[I].Result == 0 && Col < 3) {
      ++I, ++Col;
      ASSERT_LT(I, Calls.size());
      EXPECT_EQ(Calls[I].Row1, First.Row1);
      EXPECT_EQ(Calls[I].Row2, First.Row2);
      ASSERT_EQ(Calls[I].Col, Col) << "call " << I;
    }
    ReachedLast += Col == 3;
  }
  EXPECT_GT(ReachedLast, 0); // r2 against r5, r3 against r6 tie to the last column
}

TEST(SortRow, AnyMergedRangeInTheDataColumnsRefusesTheSortBeforeAnythingChanges) {
  struct Case {
    const char* Name;
    TRect Merged;
    bool Refused;
  } Cases[] = {
      {"in another column", {1, 2, 2, 3}, true},
      {"in the sort column", {3, 4, 3, 5}, true},
      {"in the header rows only", {1, 0, 2, 0}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOrviGrid G;
    G.SetColCount(5);
    G.SetRowCount(7);
    for (int32_t Row = 1; Row <= 6; ++Row) G.SetTexts(3, Row, std::to_string(7 - Row));
    G.Merge(C.Merged);
    std::vector<std::string> Before = Column(G, 3);
    if (!C.Refused) {
      G.SortRow(3, true);
      EXPECT_EQ(Column(G, 3), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
      continue;
    }
    try {
      G.SortRow(3, true);
      ADD_FAILURE() << "the sort went ahead";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), GridConsts::SNotAllowMergedCells);
    }
    EXPECT_EQ(Column(G, 3), Before);
    EXPECT_EQ(G.GetMergedCellRanges(0), C.Merged);
    EXPECT_FALSE(G.IsUpdating());
  }
}

// 100,000 rows keyed 0 ... 999 (many ties) sort as std::stable_sort sorts (key, row).
TEST(SortRow, ManyRowsWithTiesSortAsAStableSort) {
  constexpr int32_t N = 100000;
  TOrviGrid G;
  G.SetRowCount(N + 1);
  std::mt19937 Random(16);
  std::vector<std::pair<int, int32_t>> Expected;
  for (int32_t Row = 1; Row <= N; ++Row) {
    int Key = static_cast<int>(Random() % 1000);
    G.GetCells(1, Row)->SetAsFloat(Key);
    G.GetCells(2, Row)->SetAsFloat(Row);
    Expected.emplace_back(Key, Row);
  }
  for (bool Ascending : {true, false}) {
    SCOPED_TRACE(Ascending ? "ascending" : "descending");
    // Each pass starts from the previous order, as a user's second click would.
    std::stable_sort(Expected.begin(), Expected.end(), [&](const auto& A, const auto& B) {
      return Ascending ? A.first < B.first : A.first > B.first;
    });
    G.SortRow(1, Ascending);
    int32_t Mismatches = 0;
    for (int32_t Row = 1; Row <= N; ++Row) {
      const auto& E = Expected[static_cast<size_t>(Row - 1)];
      if (G.GetCells(1, Row)->GetAsFloat() != E.first ||
          G.GetCells(2, Row)->GetAsFloat() != E.second)
        ++Mismatches;
    }
    EXPECT_EQ(Mismatches, 0);
  }
}

// Whatever the input order: at most n ceil(log2 n) comparisons, at most n - 1 exchanges
// (none for rows already in order), and the order of a stable sort.
TEST(SortRow, ComparisonsAndExchangesStayWithinTheirBounds) {
  constexpr int32_t N = 1000;
  struct Case {
    const char* Name;
    int (*Key)(int32_t I, std::mt19937& Random);
  } Cases[] = {
      {"random with ties", [](int32_t, std::mt19937& R) { return static_cast<int>(R() % 50); }},
      {"already sorted", [](int32_t I, std::mt19937&) { return I; }},
      {"reversed", [](int32_t I, std::mt19937&) { return -I; }},
      {"all equal", [](int32_t, std::mt19937&) { return 7; }},
      {"one out of place", [](int32_t I, std::mt19937&) { return I == 0 ? N : I; }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TCountingGrid G;
    G.SetRowCount(N + 1);
    std::mt19937 Random(3);
    std::vector<int> Keys(N + 1);
    for (int32_t Row = 1; Row <= N; ++Row) {
      Keys[static_cast<size_t>(Row)] = C.Key(Row - 1, Random);
      G.GetCells(2, Row)->SetAsFloat(Row);
    }
    int64_t Calls = 0;
    G.OnSortRowCompare = [&](TObject*, int32_t Row1, int32_t Row2, int32_t) {
      ++Calls;
      int32_t A = static_cast<int32_t>(G.GetCells(2, Row1)->GetAsFloat());
      int32_t B = static_cast<int32_t>(G.GetCells(2, Row2)->GetAsFloat());
      return Keys[static_cast<size_t>(A)] - Keys[static_cast<size_t>(B)];
    };
    std::vector<int32_t> Expected(N);
    for (int32_t I = 0; I < N; ++I) Expected[static_cast<size_t>(I)] = I + 1;
    std::stable_sort(Expected.begin(), Expected.end(), [&](int32_t A, int32_t B) {
      return Keys[static_cast<size_t>(A)] < Keys[static_cast<size_t>(B)];
    });
    G.SortRow(1, true);
    EXPECT_LE(Calls, N * CeilLog2(N));
    EXPECT_LE(G.Exchanges, N - 1);
    if (std::is_sorted(Keys.begin() + 1, Keys.end())) {
      EXPECT_EQ(G.Exchanges, 0);
    }
    std::vector<int32_t> Got;
    for (int32_t Row = 1; Row <= N; ++Row)
      Got.push_back(static_cast<int32_t>(G.GetCells(2, Row)->GetAsFloat()));
    EXPECT_EQ(Got, Expected);
  }
}

// Numbers against texts compare by text, numbers among themselves by value: no total
// order. The sort still keeps every row, and no row sorts before the one above it.
TEST(SortRow, AMixedColumnSortsWithEveryRowKeptAndNeighboursInOrder) {
  constexpr int32_t N = 5000;
  TOrviGrid G;
  G.SetRowCount(N + 1);
  std::mt19937 Random(5);
  std::vector<std::string> Before;
  for (int32_t Row = 1; Row <= N; ++Row) {
    unsigned Pick = Random() % 4;
    std::string Text = Pick == 0   ? std::to_string(Random() % 200)
                       : Pick == 1 ? std::to_string(Random() % 200) + "a"
                       : Pick == 2 ? std::string(1, static_cast<char>('a' + Random() % 26))
                                   : std::string();
    if (Text.empty()) { // an empty row
      Before.push_back("|");
      continue;
    }
    G.SetTexts(1, Row, Text);
    G.SetTexts(2, Row, "r" + std::to_string(Row));
    Before.push_back(Text + "|r" + std::to_string(Row));
  }
  for (bool Ascending : {true, false}) {
    SCOPED_TRACE(Ascending ? "ascending" : "descending");
    G.SortRow(1, Ascending);
    std::vector<std::string> After;
    for (int32_t Row = 1; Row <= N; ++Row)
      After.push_back(G.GetTexts(1, Row) + "|" + G.GetTexts(2, Row));
    std::vector<std::string> A = Before, B = After;
    std::sort(A.begin(), A.end());
    std::sort(B.begin(), B.end());
    EXPECT_EQ(A, B); // the same rows, whole
    int32_t Inversions = 0, EmptyAbove = 0;
    for (int32_t Row = 2; Row <= N; ++Row) {
      if (G.IsEmptyRow(Row)) continue;
      if (G.IsEmptyRow(Row - 1))
        ++EmptyAbove;
      else if (G.SortRowCompare(Row, Row - 1, 1, 1) * (Ascending ? 1 : -1) < 0)
        ++Inversions;
    }
    EXPECT_EQ(Inversions, 0);
    EXPECT_EQ(EmptyAbove, 0);
  }
}
