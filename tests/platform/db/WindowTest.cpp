// The record window as the links see it, over every kind of data set: moves, the
// resulting ActiveRecord and RecordCount, and the scroll distances reported.
#include "tests/platform/db/DbFixtures.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orvi::test {
namespace {

struct TMove {
  char Op; // F first, L last, M MoveBy(N), R SetRecNo(N), B back to the record at open
  int N = 0;
};

struct TWindowCase {
  const char* Name;
  int Records;
  int BufferCount;
  std::vector<TMove> Moves;
  int ActiveRecord;         // the link's, after the moves
  int RecordCount;          // the link's
  int CurrentId;            // the ID field of the current record
  std::vector<int> Scrolls; // every DataSetScrolled distance, in order
  int Changes;              // DataSetChanged notifications
};

const TWindowCase WindowCases[] = {
    {"OpenShowsFirstRecords", 10, 3, {}, 0, 3, 1, {}, 0},
    {"MoveInsideWindow", 10, 3, {{'M', 1}, {'M', 1}}, 2, 3, 3, {0, 0}, 0},
    {"MovePastBottomEdgeShiftsOne", 10, 3, {{'M', 1}, {'M', 1}, {'M', 1}}, 2, 3, 4, {0, 0, 1}, 0},
    {"JumpDownKeepsRecordAtEdge", 10, 3, {{'M', 5}}, 2, 3, 6, {3}, 0},
    {"BackInsideThenPastTopEdge", 10, 3, {{'M', 5}, {'M', -1}, {'M', -3}}, 0, 3, 2, {3, 0, -2}, 0},
    {"MovePastEndStopsAtLast", 10, 3, {{'M', 20}}, 2, 3, 10, {7}, 0},
    // Long moves go straight to the record number; the window ends as a walk leaves it.
    {"LongJumpBackKeepsRecordAtTopEdge", 20, 3, {{'M', 15}, {'M', -12}}, 0, 3, 4, {13, -10}, 0},
    {"LongJumpPastStartStopsAtFirst", 20, 3, {{'M', 15}, {'M', -40}}, 0, 3, 1, {13, -13}, 0},
    {"PriorAtFirstMovesNothing", 10, 3, {{'M', -1}}, 0, 3, 1, {}, 0},
    {"LastFillsWindowBackward", 10, 3, {{'L'}}, 2, 3, 10, {}, 1},
    {"PriorFromLastInsideWindow",
     10,
     3,
     {{'L'}, {'M', -1}, {'M', -1}, {'M', -1}},
     0,
     3,
     7,
     {0, 0, -1},
     1},
    {"FirstAfterLast", 10, 3, {{'L'}, {'F'}}, 0, 3, 1, {}, 2},
    {"FewerRecordsThanBuffers", 3, 5, {{'M', 1}}, 1, 3, 2, {0}, 0},
    {"FewerRecordsLast", 3, 5, {{'L'}}, 2, 3, 3, {}, 1},
    {"SingleBufferEveryMoveScrolls", 5, 1, {{'M', 1}, {'M', 2}, {'M', -1}}, 0, 1, 3, {1, 2, -1}, 0},
    {"EmptyDataSet", 0, 3, {{'M', 1}, {'L'}}, 0, 0, -1, {}, 1},
    {"RecNoNearMovesBy", 10, 3, {{'R', 4}}, 2, 3, 4, {1}, 0},
    {"RecNoFarJumpsKeepingRow", 10, 3, {{'M', 1}, {'R', 9}}, 1, 3, 9, {0}, 1},
};

class Window : public testing::TestWithParam<std::tuple<TNamedFactory, TWindowCase>> {};

TEST_P(Window, MovesGiveTheLinkItsWindow) {
  const auto& [Factory, Case] = GetParam();
  std::unique_ptr<TDataSet> DS = Factory.Make(Case.Records);
  TDataSource Source;
  Source.SetDataSet(DS.get());
  TRecordingLink Link;
  Link.SetBufferCount(Case.BufferCount);
  Link.SetDataSource(&Source);
  ASSERT_TRUE(Link.Active());
  Link.Clear();
  for (const TMove& M : Case.Moves) switch (M.Op) {
    case 'F':
      DS->First();
      break;
    case 'L':
      DS->Last();
      break;
    case 'M':
      DS->MoveBy(M.N);
      break;
    case 'R':
      DS->SetRecNo(M.N);
      break;
    }
  EXPECT_EQ(Link.GetActiveRecord(), Case.ActiveRecord);
  EXPECT_EQ(Link.RecordCount(), Case.RecordCount);
  EXPECT_EQ(Case.Records ? DS->FieldByName("ID")->GetAsInteger() : -1, Case.CurrentId);
  EXPECT_EQ(Link.Scrolls, Case.Scrolls);
  EXPECT_EQ(std::count(Link.Own.begin(), Link.Own.end(), "changed"), Case.Changes);
  // The buffered records are the consecutive ones around the current record.
  int Current = Link.GetActiveRecord();
  for (int I = 0; I < Link.RecordCount(); ++I) {
    Link.SetActiveRecord(I);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), Case.CurrentId - Current + I) << "row " << I;
    EXPECT_EQ(DS->GetRecNo(), Case.CurrentId - Current + I) << "row " << I;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Window,
                         testing::Combine(testing::ValuesIn(AllDataSets()),
                                          testing::ValuesIn(WindowCases)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  std::get<1>(Info.param).Name;
                         });

class WindowEach : public testing::TestWithParam<TNamedFactory> {};

// Two links of different sizes share one window; each scrolls only past its own edges,
// and the data set keeps only as many records as the larger one needs.
TEST_P(WindowEach, LinksOfDifferentSizesScrollIndependently) {
  std::unique_ptr<TDataSet> DS = GetParam().Make(20);
  TDataSource Source;
  Source.SetDataSet(DS.get());
  TRecordingLink Small, Large;
  Small.SetBufferCount(2);
  Large.SetBufferCount(5);
  Small.SetDataSource(&Source);
  Large.SetDataSource(&Source);
  EXPECT_EQ(DS->BufferCount(), 5);
  DS->MoveBy(1);
  DS->MoveBy(1);
  EXPECT_EQ(Small.Scrolls, (std::vector<int>{0, 1}));
  EXPECT_EQ(Large.Scrolls, (std::vector<int>{0, 0}));
  EXPECT_EQ(Small.GetActiveRecord(), 1);
  EXPECT_EQ(Large.GetActiveRecord(), 2);
  DS->MoveBy(4); // record 7: past the large link's edge too
  EXPECT_EQ(Large.Scrolls.back(), 2);
  EXPECT_EQ(Large.GetActiveRecord(), 4);
  EXPECT_EQ(Small.Scrolls.back(), 4);
  // Going back up inside the small window while the large one holds the record.
  DS->MoveBy(-1);
  EXPECT_EQ(Small.Scrolls.back(), 0);
  EXPECT_EQ(Large.Scrolls.back(), 0);
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 6);
  Large.SetDataSource(nullptr);
  EXPECT_EQ(DS->BufferCount(), 2);
  EXPECT_EQ(Small.RecordCount(), 2);
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 6);
}

// A long move jumps to the record number; two links of different sizes end where
// one-record steps would have left them, with the same total scroll.
TEST_P(WindowEach, ALongMoveLeavesEachLinkAsStepsWould) {
  struct TSide {
    std::unique_ptr<TDataSet> DS;
    TDataSource Source;
    TRecordingLink Small, Large;
    explicit TSide(std::unique_ptr<TDataSet> D) : DS(std::move(D)) {
      Source.SetDataSet(DS.get());
      Small.SetBufferCount(2);
      Large.SetBufferCount(5);
      Small.SetDataSource(&Source);
      Large.SetDataSource(&Source);
      DS->MoveBy(3);
    }
    static int Sum(const std::vector<int>& V) { return std::accumulate(V.begin(), V.end(), 0); }
  };
  for (int Distance : {11, -9, 40, -40}) {
    SCOPED_TRACE(Distance);
    TSide Jump(GetParam().Make(30)), Steps(GetParam().Make(30));
    Jump.DS->MoveBy(12);
    Steps.DS->MoveBy(12);
    Jump.Small.Clear(), Jump.Large.Clear(), Steps.Small.Clear(), Steps.Large.Clear();
    Jump.DS->MoveBy(Distance);
    for (int I = 0; I < std::abs(Distance); ++I) Steps.DS->MoveBy(Distance > 0 ? 1 : -1);
    EXPECT_EQ(Jump.DS->GetRecNo(), Steps.DS->GetRecNo());
    EXPECT_EQ(Jump.DS->Eof(), Steps.DS->Eof());
    EXPECT_EQ(Jump.DS->Bof(), Steps.DS->Bof());
    for (auto [J, S] :
         {std::pair{&Jump.Small, &Steps.Small}, std::pair{&Jump.Large, &Steps.Large}}) {
      EXPECT_EQ(J->GetActiveRecord(), S->GetActiveRecord());
      EXPECT_EQ(J->RecordCount(), S->RecordCount());
      EXPECT_EQ(TSide::Sum(J->Scrolls), TSide::Sum(S->Scrolls));
    }
  }
}

// Growing a link's window reads the records it now needs and keeps the current one.
TEST_P(WindowEach, GrowingBufferCountFillsWithoutMoving) {
  std::unique_ptr<TDataSet> DS = GetParam().Make(10);
  TDataSource Source;
  Source.SetDataSet(DS.get());
  TRecordingLink Link;
  Link.SetDataSource(&Source);
  DS->Last();
  Link.Clear();
  Link.SetBufferCount(4);
  EXPECT_EQ(Link.RecordCount(), 4);
  EXPECT_EQ(Link.GetActiveRecord(), 3);
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 10);
  EXPECT_TRUE(Link.Own.empty());
  Link.SetActiveRecord(0);
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 7);
}

// A window of a single record (no link asks for more) takes an inserted record in the
// current one's place; cancelling brings the current one back, posting keeps the new one.
TEST_P(WindowEach, AnInsertIntoAWindowOfOneRecordReplacesItsOnlyBuffer) {
  std::unique_ptr<TDataSet> DS = GetParam().Make(3);
  ASSERT_EQ(DS->BufferCount(), 1);
  DS->Next();
  DS->Insert();
  EXPECT_EQ(DS->WindowCount(), 1);
  EXPECT_TRUE(DS->FieldByName("ID")->IsNull());
  DS->Cancel();
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 2);
  DS->Insert();
  DS->FieldByName("ID")->SetAsInteger(9);
  DS->Post();
  EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 9);
  EXPECT_EQ(DS->RecordCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Each, WindowEach, testing::ValuesIn(AllDataSets()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace orvi::test
