// The data set's state machine as its users see it: the order of events and link
// notifications, DisableControls, bookmarks, refused posts and moves, chained handlers.
#include "tests/platform/db/DbFixtures.h"

#include <gtest/gtest.h>

namespace orvi::test {
namespace {

// Runs each test on a fresh five-row set watched by a data source and a recording link. DS is
// declared first, so it is destroyed after the source and link that refer to it.
class Events : public testing::TestWithParam<TNamedFactory> {
protected:
  std::unique_ptr<TDataSet> DS = GetParam().Make(5);
  TDataSource Source;
  TRecordingLink Link;
  std::vector<std::string> Log;

  void SetUp() override {
    Source.SetDataSet(DS.get());
    // Fewer rows than the set has, so the link's RecordCount (3) and the data set's (5) can be
    // told apart.
    Link.SetBufferCount(3);
    Link.SetDataSource(&Source);
    // Set after the link is attached, so notifications from attaching go to Own and Log starts
    // empty. Events and notifications share this one list, which is what lets a test compare their
    // order.
    Link.Log = &Log;
    // Event names start with a capital and the link's entries with a small letter; the
    // DisableControls test tells them apart by that.
    auto Hook = [this](TDataSetNotifyEvent& E, const char* Name) {
      E = [this, Name](TDataSet*) { Log.push_back(Name); };
    };
    Hook(DS->BeforeEdit, "BeforeEdit");
    Hook(DS->AfterEdit, "AfterEdit");
    Hook(DS->BeforeInsert, "BeforeInsert");
    Hook(DS->AfterInsert, "AfterInsert");
    Hook(DS->BeforePost, "BeforePost");
    Hook(DS->AfterPost, "AfterPost");
    Hook(DS->BeforeCancel, "BeforeCancel");
    Hook(DS->AfterCancel, "AfterCancel");
    Hook(DS->BeforeDelete, "BeforeDelete");
    Hook(DS->AfterDelete, "AfterDelete");
    Hook(DS->BeforeScroll, "BeforeScroll");
    Hook(DS->AfterScroll, "AfterScroll");
  }
  TField* F(const char* Name) { return DS->FieldByName(Name); }
  using L = std::vector<std::string>;
};

TEST_P(Events, OrderOfEditPostCancelInsertDelete) {
  DS->Edit();
  EXPECT_EQ(Log, (L{"BeforeEdit", "editing", "AfterEdit"}));
  Log.clear();
  F("NAME")->SetAsString("x");
  EXPECT_EQ(Log, (L{"record NAME"}));
  Log.clear();
  DS->Post();
  EXPECT_EQ(Log, (L{"updatedata", "BeforePost", "browsing", "changed", "AfterPost"}));
  Log.clear();
  // The second edit is set up and its entries dropped, so that the next check sees only what
  // Cancel logs.
  DS->Edit();
  F("NAME")->SetAsString("y");
  Log.clear();
  DS->Cancel();
  EXPECT_EQ(Log, (L{"BeforeCancel", "browsing", "changed", "AfterCancel"}));
  EXPECT_EQ(F("NAME")->GetAsString(), "x");
  Log.clear();
  // An insert leaves the current record, so scroll events surround it, unlike Edit.
  DS->Insert();
  EXPECT_EQ(
      Log, (L{"BeforeInsert", "BeforeScroll", "editing", "changed", "AfterInsert", "AfterScroll"}));
  Log.clear();
  // Cancelling the insert returns to the record it started from, ID 1, and logs no scroll.
  DS->Cancel();
  EXPECT_EQ(Log, (L{"BeforeCancel", "browsing", "changed", "AfterCancel"}));
  EXPECT_EQ(F("ID")->GetAsInteger(), 1);
  Log.clear();
  // Deleting ID 1 makes the following record current, so the cursor shows ID 2 and four of the
  // five rows remain.
  DS->Delete();
  EXPECT_EQ(Log, (L{"BeforeDelete", "BeforeScroll", "changed", "AfterDelete", "AfterScroll"}));
  EXPECT_EQ(F("ID")->GetAsInteger(), 2);
  EXPECT_EQ(DS->RecordCount(), 4);
}

TEST_P(Events, InsertPostsBeforeTheRecordAndAppendAtTheEnd) {
  // Starts from the middle, so that Append has to leave the current record for the end.
  DS->MoveBy(2); // ID 3
  DS->Append();
  EXPECT_TRUE(DS->Eof());
  F("ID")->SetAsInteger(100);
  F("NAME")->SetAsString("appended");
  DS->Post();
  EXPECT_EQ(F("ID")->GetAsInteger(), 100);
  EXPECT_EQ(DS->RecordCount(), 6);
  DS->Last();
  EXPECT_EQ(F("NAME")->GetAsString(), "appended");
  EXPECT_EQ(DS->GetRecNo(), 6);
  // Insert in front of the current record; a store ordered by key keeps its own order.
  DS->First();
  DS->Insert();
  F("ID")->SetAsInteger(200);
  DS->Post();
  // The cursor stays on the posted record wherever the store put it, so the ID is checked here and
  // not the record number.
  EXPECT_EQ(F("ID")->GetAsInteger(), 200);
  EXPECT_EQ(DS->RecordCount(), 7);
  EXPECT_EQ(DS->State(), dsBrowse);
}

// A move off an edited record first collects the controls' edits, then posts them.
TEST_P(Events, MoveOffEditedRecordPostsAfterUpdateData) {
  // This write is the only change to the record. It happens inside the updatedata notification
  // that Next causes, so the post depends on the data set asking the link before it decides
  // between posting and cancelling.
  Link.OnUpdateData = [this] { F("NAME")->SetAsString("from control"); };
  DS->Edit();
  Log.clear();
  DS->Next();
  EXPECT_EQ(DS->State(), dsBrowse);
  EXPECT_EQ(Log.front(), "updatedata");
  EXPECT_NE(std::find(Log.begin(), Log.end(), "AfterPost"), Log.end());
  DS->Prior();
  EXPECT_EQ(F("NAME")->GetAsString(), "from control");
}

// The counterpart of the test above: no OnUpdateData action is set, nothing is modified, and the
// move ends the edit with Cancel instead of Post.
TEST_P(Events, MoveOffUntouchedRecordCancels) {
  DS->Edit();
  Log.clear();
  DS->Next();
  EXPECT_EQ(DS->State(), dsBrowse);
  EXPECT_NE(std::find(Log.begin(), Log.end(), "AfterCancel"), Log.end());
  EXPECT_EQ(std::find(Log.begin(), Log.end(), "BeforePost"), Log.end());
}

// A refused post raises, refuses the move and leaves the record edited with its values.
TEST_P(Events, RefusedPostKeepsEditAndRefusesMove) {
  // Replaces the logging handler from SetUp; throwing here is how an application refuses a post.
  DS->BeforePost = [](TDataSet* D) {
    if (D->FieldByName("AMOUNT")->GetAsFloat() < 0)
      throw EDatabaseError("amount must not be negative");
  };
  DS->Edit();
  F("AMOUNT")->SetAsFloat(-5);
  EXPECT_THROW(DS->Next(), EDatabaseError);
  EXPECT_EQ(DS->State(), dsEdit);
  EXPECT_EQ(F("ID")->GetAsInteger(), 1);
  EXPECT_EQ(F("AMOUNT")->GetAsFloat(), -5);
  EXPECT_TRUE(DS->Modified());
  F("AMOUNT")->SetAsFloat(5);
  // The same move now succeeds, because 5 passes the handler: the record is posted first and then
  // ID 2 becomes current.
  DS->Next();
  EXPECT_EQ(F("ID")->GetAsInteger(), 2);
  DS->Prior();
  EXPECT_EQ(F("AMOUNT")->GetAsFloat(), 5);
}

TEST_P(Events, DisableControlsNestsAndEndsWithOneChange) {
  DS->DisableControls();
  DS->DisableControls();
  EXPECT_TRUE(DS->ControlsDisabled());
  Log.clear();
  // Two moves take the cursor from ID 1 to ID 3, and the edit is posted there, all while the link
  // is cut off.
  DS->Next();
  DS->Next();
  DS->Edit();
  F("NAME")->SetAsString("quiet");
  DS->Post();
  // The data set's own events fired, the link heard nothing.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "AfterScroll"), 2);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "AfterPost"), 1);
  EXPECT_EQ(std::count_if(Log.begin(), Log.end(), [](auto& S) { return !isupper(S[0]); }), 0);
  Log.clear();
  // Two calls disabled the controls, so the first enable still leaves one level and sends nothing.
  // The second reaches zero and sends a single "changed" for both moves and the post.
  DS->EnableControls();
  EXPECT_TRUE(Log.empty());
  DS->EnableControls();
  EXPECT_EQ(Log, (L{"changed"}));
  EXPECT_FALSE(DS->ControlsDisabled());
  DS->EnableControls(); // never below zero
  EXPECT_FALSE(DS->ControlsDisabled());
  // The link caught up with the moves it never heard of: ID 3 is the third row of its three-row
  // window, index 2 counted from zero.
  EXPECT_EQ(Link.GetActiveRecord(), 2);
  EXPECT_EQ(F("NAME")->GetAsString(), "quiet");
}

TEST_P(Events, BookmarksNameRecordsByKey) {
  // From ID 1 three steps on, so the bookmark names ID 4.
  DS->MoveBy(3);
  std::string Mark = DS->GetBookmark();
  EXPECT_FALSE(Mark.empty());
  DS->First();
  EXPECT_TRUE(DS->BookmarkValid(Mark));
  DS->SetBookmark(Mark);
  EXPECT_EQ(F("ID")->GetAsInteger(), 4);
  // Edits and inserts elsewhere do not change what a bookmark names.
  DS->First();
  DS->Insert();
  F("ID")->SetAsInteger(50);
  DS->Post();
  DS->SetBookmark(Mark);
  EXPECT_EQ(F("ID")->GetAsInteger(), 4);
  // The cursor is on ID 4 here, so this removes the very record the bookmark names. BookmarkValid
  // then answers false, while SetBookmark raises.
  DS->Delete();
  EXPECT_FALSE(DS->BookmarkValid(Mark));
  EXPECT_THROW(DS->SetBookmark(Mark), EDatabaseError);
  EXPECT_FALSE(DS->BookmarkValid(""));
  EXPECT_FALSE(DS->BookmarkValid("not a key"));
}

TEST_P(Events, OpenAndCloseReachLinksAsActiveChanged) {
  Log.clear();
  DS->Close();
  EXPECT_EQ(Log, (L{"inactive"}));
  EXPECT_FALSE(Link.Active());
  EXPECT_EQ(Link.RecordCount(), 0);
  DS->Open();
  // Log was not cleared after Close, so "inactive" is still its first entry.
  EXPECT_EQ(Log, (L{"inactive", "active", "AfterScroll"}));
  EXPECT_EQ(Link.RecordCount(), 3);
  EXPECT_EQ(DS->RecordCount(), 5);
}

// A grid takes over a handler and calls the one it replaced; putting it back restores
// the application's behaviour.
TEST_P(Events, ChainedHandlersCallTheReplacedOne) {
  std::vector<std::string> Calls;
  DS->AfterPost = [&](TDataSet*) { Calls.push_back("application"); };
  TDataSetNotifyEvent Saved = DS->AfterPost;
  // Saved is captured by value, so the new handler keeps its own copy of the old one when
  // AfterPost is overwritten. The test before the call covers an event that had no handler.
  DS->AfterPost = [&, Saved](TDataSet* D) {
    if (Saved) Saved(D);
    Calls.push_back("grid");
  };
  DS->Edit();
  F("NAME")->SetAsString("a");
  DS->Post();
  EXPECT_EQ(Calls, (L{"application", "grid"}));
  DS->AfterPost = Saved;
  DS->Edit();
  F("NAME")->SetAsString("b");
  DS->Post();
  // The list was not cleared: the third entry alone comes from the second post, without "grid"
  // after it.
  EXPECT_EQ(Calls, (L{"application", "grid", "application"}));
}

TEST_P(Events, FieldErrorsAreClear) {
  EXPECT_THROW(F("NAME")->SetAsString("no edit state"), EDatabaseError);
  // A try block instead of EXPECT_THROW, so that the message can be compared; FAIL is reached only
  // when nothing was thrown.
  try {
    DS->FieldByName("NOPE");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Field 'NOPE' not found");
  }
  // FindField answers null for an unknown name where FieldByName raises, and it ignores case.
  EXPECT_EQ(DS->FindField("nope"), nullptr);
  EXPECT_EQ(DS->FindField("name"), F("NAME"));
  DS->Edit();
  try {
    F("ID")->SetEditText("12x");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "'12x' is not a valid value for field 'ID'");
  }
  // Refused text leaves the earlier value in the field.
  EXPECT_EQ(F("ID")->GetAsInteger(), 1);
  F("ID")->SetEditText("");
  EXPECT_TRUE(F("ID")->IsNull());
}

// Makes one instance of the suite per factory and puts the factory's name in the test name, so a
// failure shows which kind of data set broke.
INSTANTIATE_TEST_SUITE_P(Each, Events, testing::ValuesIn(AllDataSets()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace orvi::test
