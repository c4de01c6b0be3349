/*
 * Checks lists that map an index to a pointer-sized slot, sparse ones kept in pages and dense
 * object lists, and the merging of rectangles. Small helpers record the Renumerate calls and count
 * destroyed objects, so that the tests see the order of notifications and who owns an item,
 * besides the slot contents. The integer lists store numbers directly in the slots, where 0 is the
 * same as no item. The stream tests save a list, rewind the stream and load it into another list,
 * and expect a failed load to change nothing.
 */
#include "common/Qdlists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace orvi;

namespace {
// Puts a small number into a pointer slot; the result is only compared and must not be
// dereferenced.
Pointer P(intptr_t V) { return reinterpret_cast<Pointer>(V); }

// Records every Renumerate call, and its slots as small integers.
class RecordingList : public TIntegerSList {
public:
  using TIntegerSList::TIntegerSList;
  // Kept in call order, since the order in which an edit reports its ranges is part of what is
  // tested.
  std::vector<std::pair<int32_t, int32_t>> Calls;
  void Renumerate(int32_t From, int32_t To) override { Calls.emplace_back(From, To); }
  // Upto is included, and slots without an item come back as 0.
  std::vector<int32_t> Slots(int32_t Upto) const {
    std::vector<int32_t> R;
    for (int32_t I = 0; I <= Upto; ++I) R.push_back(GetItems(I));
    return R;
  }
};

// An object that knows its index and counts its destruction.
struct Item : TObject {
  // Stays -1 until a list renumbers the item.
  int32_t Index = -1;
  // The counter belongs to the test and must outlive the item, whose destructor writes to it.
  int* Destroyed;
  explicit Item(int* D) : Destroyed(D) {}
  ~Item() override { ++*Destroyed; }
};

class IndexedObjects : public TQdObjectList {
public:
  std::vector<std::pair<int32_t, int32_t>> Calls;
  // Stores the new position in each item of the range. The range is cut to the list, and nil slots
  // are skipped.
  void Renumerate(int32_t From, int32_t To) override {
    Calls.emplace_back(From, To);
    for (int32_t I = std::max(From, 0); I <= To && I < Count(); ++I)
      if (auto* It = static_cast<Item*>(GetAt(I))) It->Index = I;
  }
};
} // namespace

TEST(SparseList, NewListIsEmpty) {
  TQdSparseList L;
  EXPECT_EQ(L.GetAt(0), nullptr);
  EXPECT_TRUE(L.Empty());
  EXPECT_EQ(L.GetHighBound(), -1);
  EXPECT_EQ(L.GetAt(-5), nullptr);
}

TEST(SparseList, WritingNilBackKeepsThePageButEmptiesTheList) {
  // False selects the small page size of 16 slots, so index 5 lies in page 0 and index 1000 in
  // page 62.
  TQdSparseList L(false);
  L.PutAt(5, P(9));
  EXPECT_EQ(L.GetHighBound(), 5);
  EXPECT_EQ(L.GetAt(5), P(9));
  L.PutAt(5, nullptr);
  EXPECT_TRUE(L.Empty());
  EXPECT_TRUE(L.PageAllocated(0));
  // Writing nil where nothing is allocates nothing.
  L.PutAt(1000, nullptr);
  EXPECT_FALSE(L.PageAllocated(1000 / 16));
}

TEST(SparseList, HighBoundFallsToThePreviousItem) {
  TQdSparseList L(false);
  L.PutAt(3, P(1));
  L.PutAt(40, P(2));
  // Index 40 is in page 2 and index 3 in page 0, so the search for the new top has to step back
  // over page 1, where nothing was stored.
  L.PutAt(40, nullptr);
  EXPECT_EQ(L.GetHighBound(), 3);
  L.PutAt(-1, P(5)); // ignored
  EXPECT_EQ(L.GetHighBound(), 3);
}

TEST(SparseList, PageLimitsRaiseRangeErrorAndChangeNothing) {
  struct Case {
    bool Large;
    // Both limits come from 4096 pages: 4096 * 16 = 65536 slots in a small list and 4096 * 256 =
    // 1048576 in a large one.
    int32_t Last;
  } Cases[] = {{false, 65535}, {true, 1048575}};
  for (const Case& C : Cases) {
    TIntegerSList L(C.Large);
    L.SetItems(C.Last, 7);
    EXPECT_EQ(L.GetItems(C.Last), 7);
    EXPECT_THROW(L.SetItems(C.Last + 1, 8), ERangeError);
    EXPECT_EQ(L.GetHighBound(), C.Last);
    EXPECT_EQ(L.GetPageCount(), 4096);
    // An insertion that would push the top item past the limit fails the same way.
    EXPECT_THROW(L.Insert(0, P(1)), ERangeError);
    // The refused insertion must not have shifted anything: the top item is still in the last slot
    // and slot 0 is still empty.
    EXPECT_EQ(L.GetItems(C.Last), 7);
    EXPECT_EQ(L.GetItems(0), 0);
  }
}

TEST(SparseList, ReadsFollowWritesAndShifts) {
  TIntegerSList L;
  // The same index is read again after each change, so a value remembered from an earlier read
  // would show as stale.
  L.SetItems(4, 1);
  EXPECT_EQ(L.GetItems(4), 1);
  L.SetItems(4, 2);
  EXPECT_EQ(L.GetItems(4), 2);
  L.Delete(0);
  EXPECT_EQ(L.GetItems(4), 0);
  EXPECT_EQ(L.GetItems(3), 2);
}

// Each case starts from A, B, C in slots 0 to 2. An insertion reports the shifted items before the
// new one, and a range may be empty, as {5, 4} is when nothing had to shift. A move reports a
// delete followed by an insert. "move pair" takes out A and B with two deletes, leaving C, then
// inserts B at 1 and A at 1, which pushes B to 2 and gives C, A, B.
TEST(SparseList, StructuralEditsShiftAndRenumerate) {
  struct Case {
    const char* Name;
    // The lambdas in the table capture nothing, so they convert to plain function pointers. In
    // their bodies a pointer argument to Insert adds one item, while an int32_t opens that many
    // empty slots.
    void (*Edit)(RecordingList&);
    std::vector<int32_t> Slots; // slots 0..4 afterwards (A=1, B=2, C=3, X=9)
    std::vector<std::pair<int32_t, int32_t>> Calls;
  } Cases[] = {
      {"insert", [](RecordingList& L) { L.Insert(2, P(9)); }, {1, 2, 9, 3, 0}, {{3, 3}, {2, 2}}},
      {"insert past end",
       [](RecordingList& L) { L.Insert(4, P(9)); },
       {1, 2, 3, 0, 9},
       {{5, 4}, {4, 4}}},
      {"delete", [](RecordingList& L) { L.Delete(1); }, {1, 3, 0, 0, 0}, {{1, 2}}},
      {"delete above bound", [](RecordingList& L) { L.Delete(3); }, {1, 2, 3, 0, 0}, {}},
      {"delete negative", [](RecordingList& L) { L.Delete(-1); }, {1, 2, 3, 0, 0}, {}},
      {"move forward",
       [](RecordingList& L) { L.Move(0, 2); },
       {2, 3, 1, 0, 0},
       {{0, 2}, {3, 2}, {2, 2}}},
      {"move back",
       [](RecordingList& L) { L.Move(2, 0); },
       {3, 1, 2, 0, 0},
       {{2, 2}, {1, 2}, {0, 0}}},
      {"move same", [](RecordingList& L) { L.Move(1, 1); }, {1, 2, 3, 0, 0}, {}},
      {"exchange", [](RecordingList& L) { L.Exchange(0, 2); }, {3, 2, 1, 0, 0}, {{0, 0}, {2, 2}}},
      {"exchange to empty",
       [](RecordingList& L) { L.Exchange(2, 4); },
       {1, 2, 0, 0, 3},
       {{2, 2}, {4, 4}}},
      {"insert block",
       [](RecordingList& L) { L.Insert(1, int32_t(2)); },
       {1, 0, 0, 2, 3},
       {{3, 4}, {1, 2}}},
      {"delete block", [](RecordingList& L) { L.Delete(0, 2); }, {3, 0, 0, 0, 0}, {{0, 2}}},
      {"modify up", [](RecordingList& L) { L.Modify(0, 1); }, {0, 1, 2, 3, 0}, {{1, 3}, {0, 0}}},
      {"modify down", [](RecordingList& L) { L.Modify(2, -5); }, {1, 2, 0, 0, 0}, {{2, 2}}},
      {"move pair",
       [](RecordingList& L) { L.MovePair(0, 1); },
       {3, 1, 2, 0, 0},
       {{0, 2}, {0, 1}, {2, 1}, {1, 1}, {2, 2}, {1, 1}}},
  };
  for (const Case& C : Cases) {
    RecordingList L;
    L.SetItems(0, 1);
    L.SetItems(1, 2);
    L.SetItems(2, 3);
    // Drops whatever the setup recorded, so that only the calls made by the edit are compared.
    L.Calls.clear();
    C.Edit(L);
    EXPECT_EQ(L.Slots(4), C.Slots) << C.Name;
    EXPECT_EQ(L.Calls, C.Calls) << C.Name;
    // The highest filled slot is worked out from the contents, as a check on the bound that the
    // list keeps. Slots 0 to 4 are enough, because no case places an item above 4.
    int32_t Top = -1;
    for (int32_t I = 0; I <= 4; ++I) {
      if (L.GetItems(I)) Top = I;
    }
    EXPECT_EQ(L.GetHighBound(), Top) << C.Name;
  }
}

TEST(SparseList, EditsAcrossPagesAndGaps) {
  // Items far apart in a small list: an insertion near the start moves all of them.
  TIntegerSList L(false);
  // 15 and 16 lie on either side of a page boundary, and 200 and 5000 leave long gaps between
  // pages. Each value is the index plus one, so the item at 0 is not mistaken for an empty slot.
  const int32_t Where[] = {0, 15, 16, 200, 5000};
  for (int32_t I : Where) L.SetItems(I, I + 1);
  // The cast picks the overload that opens 20 empty slots. Only index 0 stays in place; 5000 moves
  // to 5020.
  L.Insert(1, int32_t(20));
  for (int32_t I : Where) EXPECT_EQ(L.GetItems(I == 0 ? 0 : I + 20), I + 1) << I;
  EXPECT_EQ(L.GetHighBound(), 5020);
  // The second argument is a count, so this removes exactly the 20 slots opened above.
  L.Delete(1, 20);
  for (int32_t I : Where) EXPECT_EQ(L.GetItems(I), I + 1) << I;
  EXPECT_EQ(L.GetItems(21), 0);
  EXPECT_EQ(L.GetHighBound(), 5000);
}

TEST(SparseList, DeleteOfARangeDestroysOnlyThatRange) {
  int Destroyed = 0;
  TObjectSList L;
  Item* Items[3];
  for (int I = 0; I < 3; ++I) L.PutObject(I, Items[I] = new Item(&Destroyed));
  // Removes one item starting at index 1. It is destroyed, and the item from 2 moves down into its
  // place.
  L.Delete(1, 1);
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(L.GetObject(1), Items[2]);
  // Single Delete moves an item out without destroying it (as Move relies on).
  TObject* First = L.GetObject(0);
  L.Delete(0);
  EXPECT_EQ(Destroyed, 1);
  // After the single Delete the test owns this item. It is the second one destroyed, and Clear
  // destroys the last.
  delete First;
  L.Clear();
  EXPECT_EQ(Destroyed, 3);
}

TEST(SparseList, SetCountDestroysItemsAtAndAboveCount) {
  int Destroyed = 0;
  {
    TObjectSList L;
    // The items stand at 0, 10, 20, 30 and 40, so a count of 15 destroys the last three and leaves
    // 10 as the top.
    for (int I = 0; I < 5; ++I) L.PutObject(I * 10, new Item(&Destroyed));
    L.SetCount(15);
    // The count is the value that was set, and is separate from the top used index.
    EXPECT_EQ(L.GetCount(), 15);
    EXPECT_EQ(Destroyed, 3);
    EXPECT_EQ(L.GetHighBound(), 10);
    L.SetCount(-1); // empties rather than looping below zero
    EXPECT_EQ(Destroyed, 5);
    EXPECT_TRUE(L.Empty());
  }
  // The list has gone out of scope here, and its destructor found nothing left to destroy.
  EXPECT_EQ(Destroyed, 5);
}

TEST(SparseList, ForAllVisitsInOrderAndStopsOnNonZero) {
  TIntegerSList L;
  // Written out of order, so the ascending visit must come from the list itself.
  for (int32_t I : {30, 2, 17}) L.SetItems(I, I);
  std::vector<int32_t> Seen;
  // A result other than 0 ends the walk and becomes the result of ForAll, so 30 is not reached.
  intptr_t R = L.ForAll([&](int32_t Index, Pointer) {
    Seen.push_back(Index);
    return Index == 17 ? 99 : 0;
  });
  EXPECT_EQ(R, 99);
  EXPECT_EQ(Seen, (std::vector<int32_t>{2, 17}));
}

TEST(ZeroSList, DefaultCostsNoSlotAndSumsFollowTheDefault) {
  TZeroSList L;
  L.SetZero(19);
  EXPECT_EQ(L.GetInt(7), 19);
  // A slot holds the difference from the default. Storing 19 with a default of 19 gives 0, which
  // is an empty slot.
  L.SetInt(7, 19);
  EXPECT_TRUE(L.Empty());
  // SummTo adds the entries before the index: three entries of 19 make 57.
  EXPECT_EQ(L.SummTo(3), 57);
  EXPECT_EQ(L.SummTo(0), 0);
  EXPECT_EQ(L.SummTo(-4), 0);
  int64_t Pos = 40;
  // Pos goes in as a position and comes out as the start of the entry found. Entry 2 covers 38 to
  // 56, so 40 gives index 2 and start 38.
  EXPECT_EQ(L.ScanIndex(Pos), 2);
  EXPECT_EQ(Pos, 38);
  // SetZero clears every entry.
  L.SetInt(2, 5);
  L.SetZero(10);
  EXPECT_EQ(L.GetInt(2), 10);
}

TEST(ZeroSList, ScanIndexOnBoundariesAndOverZeroSizes) {
  TZeroSList L(false);
  L.SetZero(10);
  L.SetInt(1, 0); // a hidden entry
  // Entry 1 has no width, so both 1 and 2 start at 10; position 10 must give 2, the entry that
  // covers it.
  L.SetInt(2, 5);
  L.SetInt(40, 30); // in a later page, after an unallocated one
  // Entries: 0:[0,10) 1:empty 2:[10,15) 3:[15,25) ... 39:[375,385) 40:[385,415) 41:[415,425)
  struct Case {
    int64_t Pos;
    int32_t Index;
    // The last row lies past the stored entries: from 415 on each entry is 10 wide, so 1000 is 58
    // entries beyond 41, at index 99 with start 415 + 580 = 995.
    int64_t Start;
  } Cases[] = {{0, 0, 0},      {-3, 0, 0},     {9, 0, 0},      {10, 2, 10},    {14, 2, 10},
               {15, 3, 15},    {24, 3, 15},    {25, 4, 25},    {384, 39, 375}, {385, 40, 385},
               {414, 40, 385}, {415, 41, 415}, {1000, 99, 995}};
  for (const Case& C : Cases) {
    // ScanIndex overwrites its argument, so it works on a copy and the messages can still show the
    // original position.
    int64_t Pos = C.Pos;
    EXPECT_EQ(L.ScanIndex(Pos), C.Index) << C.Pos;
    EXPECT_EQ(Pos, C.Start) << C.Pos;
    // SummTo must lead back to the same start, since the two calls are inverse to each other.
    EXPECT_EQ(L.SummTo(C.Index), C.Start) << C.Pos;
  }
  TZeroSList Zero;
  int64_t Pos = 50;
  EXPECT_EQ(Zero.ScanIndex(Pos), 0); // a default of 0 finds nothing
  EXPECT_EQ(Pos, 0);
}

TEST(DefSList, ChangingTheDefaultKeepsExplicitValues) {
  TDefSList L;
  L.SetZero(5);
  L.SetInt(1, 9);
  // Unlike TZeroSList, this list keeps its explicit entries when the default changes; only indexes
  // without one follow the new value.
  L.SetZero(7);
  EXPECT_EQ(L.GetInt(1), 9);
  EXPECT_EQ(L.GetInt(2), 7);
  // Setting the current default removes the explicit entry, which leaves the list empty.
  L.SetInt(1, 7);
  EXPECT_TRUE(L.Empty());
}

TEST(TypedLists, DoublesAndStringsOwnTheirCells) {
  TDoubleSList D;
  EXPECT_EQ(D.GetDoubles(3), 0.0);
  // An explicit 0.0 reads the same as a missing entry, but it occupies a slot and so the list is
  // no longer empty.
  D.SetDoubles(3, 0.0); // still creates a cell
  EXPECT_FALSE(D.Empty());
  D.SetDoubles(3, 2.5);
  EXPECT_EQ(D.GetDoubles(3), 2.5);
  D.Delete(0, 10);
  EXPECT_TRUE(D.Empty());

  TStringSList S;
  S.SetStrings(1, "");
  S.SetStrings(2, "b");
  EXPECT_EQ(S.GetHighBound(), 2);
  EXPECT_EQ(S.GetStrings(2), "b");
  EXPECT_EQ(S.GetStrings(9), "");
  S.SetCount(2); // releases the string at 2 (checked by the leak sanitizer)
  EXPECT_EQ(S.GetStrings(2), "");
  // The list uses small pages, whose last index is 65535.
  EXPECT_THROW(S.SetStrings(65536, "x"), ERangeError);
}

TEST(ListSList, EnsureCreatesOnDemandAndPrepares) {
  struct Table : TListSList {
    using TListSList::TListSList;
    std::vector<int32_t> Prepared;
    // Records the index each time a sub-list is prepared. One entry after two calls of Ensure
    // shows that only the creating call prepares.
    void Prepare(TQdSparseList*, int32_t Index) override { Prepared.push_back(Index); }
  } T(TIntegerSList::StaticClass());
  auto* Row = static_cast<TIntegerSList*>(T.Ensure(4));
  EXPECT_EQ(T.Ensure(4), Row);
  EXPECT_EQ(T.Prepared, std::vector<int32_t>{4});
  EXPECT_TRUE(Row->InheritsFrom(TIntegerSList::StaticClass()));
  EXPECT_THROW(T.Ensure(-1), ERangeError);
}

TEST(Stream, LargeListWithOneItemIsPinnedToTheByte) {
  TIntegerSList L(true);
  L.SetItems(300, 3);
  TMemoryStream S;
  L.StreamSave(S);
  // The parts are a flag byte, the count, the number of pages, one page number and the page itself
  // with 256 slots of 4 bytes.
  ASSERT_EQ(S.GetSize(), 1 + 4 + 4 + 4 + 1024);
  const uint8_t* B = S.Memory();
  EXPECT_EQ(B[0], 1);                          // large
  // Count was not set, so it is 0 even though index 300 is in use.
  EXPECT_EQ(B[1] | B[2] << 8 | B[3] << 16, 0); // count
  EXPECT_EQ(B[5], 1);                          // one page
  EXPECT_EQ(B[9] | B[10] << 8, 1);             // page number 1
  // The first page starts at byte 13. Index 300 is slot 44 of page 1, so its low byte is at 13 +
  // 176 = 189.
  EXPECT_EQ(B[13 + (300 - 256) * 4], 3);       // the slot of index 300
  S.SetPosition(0);
  // Starts as a small list on purpose: loading has to switch it to the large page size recorded in
  // the stream.
  TIntegerSList Back(false);
  Back.StreamLoad(S);
  EXPECT_EQ(Back.GetHighBound(), 300);
  EXPECT_EQ(Back.GetItems(300), 3);
  EXPECT_TRUE(Back.GetLarge());
}

TEST(Stream, RoundTripKeepsCountNegativesAndEmptyPages) {
  TZeroSList L(false);
  L.SetZero(20);
  L.SetCount(77);
  L.SetInt(3, 0);   // slot -20
  L.SetInt(50, 21); // slot 1
  L.SetInt(50, 20); // page 3 stays allocated but empty
  TMemoryStream S;
  L.StreamSave(S);
  // Nine bytes of header, then pages 0 and 3, each with a 4-byte number and 16 slots of 4 bytes.
  // Page 3 is written although all its slots are 0.
  EXPECT_EQ(S.GetSize(), 9 + 2 * (4 + 64));
  S.SetPosition(0);
  TZeroSList Back(false);
  // The stream holds the differences but not the default, so the default must be set again. It has
  // to come before the load, because SetZero clears the entries: slot -20 plus 20 reads as 0.
  Back.SetZero(20);
  Back.StreamLoad(S);
  EXPECT_EQ(Back.GetCount(), 77);
  EXPECT_EQ(Back.GetInt(3), 0);
  EXPECT_EQ(Back.GetHighBound(), 3);
  EXPECT_TRUE(Back.PageAllocated(3));
}

TEST(Stream, MalformedStreamsFailAndLeaveTheListAsItWas) {
  auto Bytes = [](std::initializer_list<uint8_t> B) { return std::vector<uint8_t>(B); };
  std::vector<std::vector<uint8_t>> Cases = {
      {},                                                // nothing
      Bytes({0, 1, 0}),                                  // truncated count
      Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0}),                // bad flag
      Bytes({0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),    // huge page count
      Bytes({0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),    // negative page count
      Bytes({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x10, 0, 0}), // page 4096, truncated
  };
  // A page record with a page number out of range, complete in length.
  std::vector<uint8_t> BadPage = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x10, 0, 0};
  // Fills in the 16 slots, so the stream is long enough and only the page number 4096, one past
  // the last, can be refused.
  BadPage.resize(BadPage.size() + 64);
  Cases.push_back(BadPage);
  // Two pages out of order.
  std::vector<uint8_t> Unordered = {0, 0, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0};
  Unordered.resize(Unordered.size() + 64);
  // Page 4 after page 5: both records are complete and in range, so only their order is wrong.
  for (uint8_t B : {4, 0, 0, 0}) Unordered.push_back(B);
  Unordered.resize(Unordered.size() + 64);
  Cases.push_back(Unordered);

  for (size_t I = 0; I < Cases.size(); ++I) {
    TIntegerSList L;
    // A known item from before the load; it must still be there after each failure.
    L.SetItems(9, 4);
    TMemoryStream S;
    S.WriteBuffer(Cases[I].data(), static_cast<int64_t>(Cases[I].size()));
    // Writing leaves the position at the end, so the load needs it set back to the start.
    S.SetPosition(0);
    EXPECT_THROW(L.StreamLoad(S), EReadError) << I;
    EXPECT_EQ(L.GetItems(9), 4) << I;
    EXPECT_EQ(L.GetHighBound(), 9) << I;
  }
}

TEST(Stream, TableRoundTripAndObjectListsHaveNoIntegerForm) {
  TListSList T(TIntegerSList::StaticClass());
  static_cast<TIntegerSList*>(T.Ensure(2))->SetItems(5, 8);
  T.Ensure(4); // empty: not written
  static_cast<TIntegerSList*>(T.Ensure(70))->SetItems(0, -3);
  TMemoryStream S;
  T.StreamSave(S);
  S.SetPosition(0);
  TListSList Back(TIntegerSList::StaticClass());
  // Loading replaces only the entries named in the stream, so entry 9 survives, while the empty
  // entry 4 was not saved and stays nil.
  static_cast<TIntegerSList*>(Back.Ensure(9))->SetItems(1, 1); // kept: not in the stream
  Back.StreamLoad(S);
  EXPECT_EQ(static_cast<TIntegerSList*>(Back.GetList(2))->GetItems(5), 8);
  EXPECT_EQ(static_cast<TIntegerSList*>(Back.GetList(70))->GetItems(0), -3);
  EXPECT_EQ(Back.GetList(4), nullptr);
  EXPECT_EQ(static_cast<TIntegerSList*>(Back.GetList(9))->GetItems(1), 1);

  // A table whose second entry is cut short changes nothing.
  std::string Bytes(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize()));
  TMemoryStream Cut;
  // The last 10 bytes belong to entry 70, so entry 2 can still be read in full. It must not be
  // applied all the same: Keep still reads 1 there and not the 8 from the stream.
  Cut.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size() - 10));
  Cut.SetPosition(0);
  TListSList Keep(TIntegerSList::StaticClass());
  static_cast<TIntegerSList*>(Keep.Ensure(2))->SetItems(5, 1);
  EXPECT_THROW(Keep.StreamLoad(Cut), EReadError);
  EXPECT_EQ(static_cast<TIntegerSList*>(Keep.GetList(2))->GetItems(5), 1);
  EXPECT_EQ(Keep.GetList(70), nullptr);

  TObjectSList Objects;
  TMemoryStream Any;
  // The slots of this list are object pointers, which have no meaning in a stream, so saving and
  // loading are both refused.
  EXPECT_THROW(Objects.StreamSave(Any), EWriteError);
  EXPECT_THROW(Objects.StreamLoad(S), EReadError);
}

TEST(ObjectList, InsertDeleteMoveExchangeRenumerate) {
  int Destroyed = 0;
  IndexedObjects L;
  Item* A = new Item(&Destroyed);
  Item* B = new Item(&Destroyed);
  Item* C = new Item(&Destroyed);
  L.PutAt(0, A);
  L.PutAt(1, B);
  L.PutAt(2, C);
  EXPECT_TRUE(L.Calls.empty()); // PutAt does not renumerate

  // Turns A, B, C into B, C, A. The indexes stored in the items show that Renumerate ran after
  // they had moved.
  L.Move(0, 2);
  EXPECT_EQ(L.GetAt(0), B);
  EXPECT_EQ(L.GetAt(2), A);
  EXPECT_EQ(A->Index, 2);
  EXPECT_EQ(B->Index, 0);

  L.Exchange(0, 1); // [C, B, A]
  EXPECT_EQ(L.GetAt(0), C);
  EXPECT_EQ(C->Index, 0);

  // The cast selects the overload that inserts an object. The list grows to C, B, A and three nil
  // slots.
  L.Insert(5, static_cast<TObject*>(nullptr)); // fills with nil up to 5
  EXPECT_EQ(L.Count(), 6);
  // Destroys B and closes the gap, so A moves to 1 and the slots from 1 to the new last index 4
  // are renumbered.
  L.Delete(1, 1);
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(L.Count(), 5);
  EXPECT_EQ(A->Index, 1);
  EXPECT_EQ(L.Calls.back(), (std::pair<int32_t, int32_t>(1, 4)));

  // A negative index raises an error here, whereas the sparse list ignores such a write.
  EXPECT_THROW(L.PutAt(-1, nullptr), EListError);
  L.Delete(7, 1); // beyond the end: nothing
  EXPECT_EQ(L.Count(), 5);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(Destroyed, 3);
}

TEST(ObjectList, ListSListEnsureGrowsTheDenseList) {
  TQdListSList L(TZeroSList::StaticClass());
  // Creating entry 3 fills the dense list with nil below it, hence a count of 4 and nil at index
  // 1.
  TQdSparseList* Sub = L.Ensure(3);
  EXPECT_EQ(L.Count(), 4);
  EXPECT_TRUE(Sub->InheritsFrom(TZeroSList::StaticClass()));
  EXPECT_EQ(L.Ensure(3), Sub);
  EXPECT_EQ(L.GetList(1), nullptr);
  EXPECT_THROW(L.Ensure(-2), EListError);
}

TEST(UnionRects, MergesOverlapsAndKeepsOrder) {
  // The first two overlap and become the rectangle around both, in the place of the first; the
  // third touches neither.
  std::vector<TRect> R = {{0, 0, 10, 10}, {5, 5, 20, 20}, {30, 30, 40, 40}};
  UnionRects(R);
  EXPECT_EQ(R, (std::vector<TRect>{{0, 0, 20, 20}, {30, 30, 40, 40}}));

  // A chain merges transitively; touching edges (exclusive) do not overlap.
  std::vector<TRect> Chain = {{0, 0, 5, 5}, {20, 0, 30, 5}, {4, 0, 21, 2}, {30, 0, 35, 5}};
  UnionRects(Chain);
  EXPECT_EQ(Chain, (std::vector<TRect>{{0, 0, 30, 5}, {30, 0, 35, 5}}));
}
