/*
 * Checks how a collection keeps its items and reports changes to them. The test items come from
 * TestComponents.h, and their collection logs each notification in Updates: a caption for a change
 * to one item, "all" for a change to the whole. The tests clear that log after their set-up, so
 * that what they compare comes from the step under test. The last test covers the error raised
 * when one object cannot be assigned to another.
 */
#include "platform/rtl/Collection.h"

#include "TestComponents.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

TEST(Collection, AddInsertDeleteKeepOrderAndIDs) {
  TTestItems Items;
  auto* A = static_cast<TTestItem*>(Items.Add());
  auto* B = static_cast<TTestItem*>(Items.Add());
  auto* C = static_cast<TTestItem*>(Items.Insert(0));
  EXPECT_EQ(Items.Count(), 3);
  // IDs follow the order of creation and not the position: C stands first but has ID 2, while A
  // and B keep 0 and 1.
  EXPECT_EQ(Items.GetItem(0), C);
  EXPECT_EQ(A->GetIndex(), 1);
  EXPECT_EQ(B->ID(), 1);
  EXPECT_EQ(C->ID(), 2);
  EXPECT_EQ(Items.FindItemID(1), B);
  EXPECT_EQ(B->GetOwner(), &Items);
  // Index 1 is A, because C was inserted before it, so ID 0 is the one that disappears.
  Items.Delete(1);
  EXPECT_EQ(Items.Count(), 2);
  EXPECT_EQ(Items.FindItemID(0), nullptr);
  EXPECT_THROW(Items.GetItem(2), EListError);
  EXPECT_THROW(Items.Delete(-1), EListError);
  // An item freed by its holder leaves the collection.
  delete C;
  EXPECT_EQ(Items.Count(), 1);
  EXPECT_EQ(Items.GetItem(0), B);
  // An index past the end is clamped instead of raising: the only item stays at 0.
  B->SetIndex(5);
  EXPECT_EQ(B->GetIndex(), 0);
}

TEST(Collection, UpdateWaitsForTheOutermostEndUpdate) {
  TTestItems Items;
  auto* A = static_cast<TTestItem*>(Items.Add());
  A->Caption = "A";
  Items.Updates.clear();
  A->SetCaption("A1");
  EXPECT_EQ(Items.Updates, std::vector<std::string>{"A1"});
  Items.Updates.clear();
  Items.BeginUpdate();
  Items.BeginUpdate();
  A->SetCaption("A2");
  Items.Add();
  Items.EndUpdate();
  // The inner EndUpdate only lowers the count from 2 to 1. The outer one then sends a single "all"
  // for both the caption and the added item.
  EXPECT_TRUE(Items.Updates.empty());
  Items.EndUpdate();
  EXPECT_EQ(Items.Updates, std::vector<std::string>{"all"});
  Items.EndUpdate(); // one too many stays at zero
  EXPECT_EQ(Items.UpdateCount(), 0);
}

TEST(Collection, AssignCopiesItemsInOneUpdate) {
  TTestItems Source, Dest;
  for (const char* Caption : {"x", "y"}) static_cast<TTestItem*>(Source.Add())->Caption = Caption;
  static_cast<TTestItem*>(Dest.Add())->Caption = "old";
  Dest.Updates.clear();
  Dest.Assign(&Source);
  ASSERT_EQ(Dest.Count(), 2);
  EXPECT_EQ(Dest.Item(1)->Caption, "y");
  EXPECT_EQ(Dest.Updates, std::vector<std::string>{"all"});
  TTestFont NotACollection;
  // A source that is no collection is refused before anything is cleared, so both items survive.
  EXPECT_THROW(Dest.Assign(&NotACollection), EConvertError);
  EXPECT_EQ(Dest.Count(), 2);
  EXPECT_THROW(TCollection(TTestFont::StaticClass()), EInvalidCast);
}

TEST(Collection, AFailedAssignStillEndsItsUpdate) {
  // The plain items cannot be copied into test items: the copy fails after clearing.
  TCollection Foreign(TCollectionItem::StaticClass());
  Foreign.Add();
  TTestItems Dest;
  static_cast<TTestItem*>(Dest.Add())->Caption = "old";
  Dest.Updates.clear();
  EXPECT_THROW(Dest.Assign(&Foreign), EConvertError);
  EXPECT_EQ(Dest.UpdateCount(), 0);
  EXPECT_EQ(Dest.Updates, std::vector<std::string>{"all"});
}

TEST(Persistent, AssignFallsBackToTheConversionError) {
  TTestFont Font;
  TTestItem Item;
  try {
    Font.Assign(&Item);
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TTestItem to a TTestFont");
  }
  EXPECT_THROW(Font.Assign(nullptr), EConvertError);
}
