/*
 * Checks the pointer list TList and the string list TStringList. The first test follows one list
 * through a chain of edits in which each step relies on the order left by the one before. The
 * others cover sorting and duplicates, the text and delimited forms, change events, and copying by
 * Assign or through a stream.
 */
#include "platform/rtl/Lists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(TList, IndexErrorsAndEdits) {
  TList L;
  int A, B, C;
  L.Add(&A);
  L.Add(&B);
  // An index equal to Count is allowed and appends.
  L.Insert(2, &C);
  EXPECT_EQ(L.Count(), 3);
  // The order goes from A, B, C to B, C, A here, and the exchange below makes it C, B, A.
  L.Move(0, 2);
  EXPECT_EQ(L[0], &B);
  EXPECT_EQ(L[2], &A);
  L.Exchange(0, 1);
  EXPECT_EQ(L.First(), &C);
  EXPECT_EQ(L.Remove(&C), 0);
  EXPECT_EQ(L.IndexOf(&C), -1);
  L.Add(nullptr);
  // Pack drops null entries, which leaves B and A.
  L.Pack();
  EXPECT_EQ(L.Count(), 2);
  try {
    L.Get(5);
    FAIL();
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (5)");
  }
  EXPECT_THROW(L.Insert(4, nullptr), EListError);
  EXPECT_THROW(L.SetCount(-1), EListError);
}

TEST(StringList, SortedFindAndDuplicates) {
  TStringList L;
  L.SetSorted(true);
  L.Add("pear");
  L.Add("Apple");
  L.Add("fig");
  EXPECT_EQ(L.GetCommaText(), "Apple,fig,pear");
  EXPECT_EQ(L.Add("apple"), 0); // ignored duplicate, case-insensitive
  EXPECT_EQ(L.Count(), 3);
  L.Duplicates = TDuplicates::dupError;
  EXPECT_THROW(L.Add("FIG"), EListError);
  int32_t Index;
  EXPECT_FALSE(L.Find("grape", Index));
  // After a failed search Index holds the place where the text would go: grape belongs between fig
  // at 1 and pear at 2.
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(L.IndexOf("PEAR"), 2);
  // A sorted list refuses a chosen position, since that could break its order.
  EXPECT_THROW(L.Insert(0, "x"), EListError);
  L.SetCaseSensitive(true);
  L.Duplicates = TDuplicates::dupAccept;
  L.Add("apple");
  EXPECT_EQ(L.Count(), 4);
}

TEST(StringList, TextNamesValuesAndDelimitedText) {
  TStringList L;
  // CRLF, LF and CR each end a line, so this text has four lines.
  L.SetText("a=1\r\nb=2\nc\rd=");
  EXPECT_EQ(L.Count(), 4);
  EXPECT_EQ(L.GetValue("B"), "2");
  EXPECT_EQ(L.GetName(0), "a");
  EXPECT_EQ(L.IndexOfName("d"), 3);
  L.SetValue("a", "9");
  L.SetValue("e", "5");
  L.SetValue("b", ""); // removes
  EXPECT_EQ(L.GetText(), "a=9\r\nc\r\nd=\r\ne=5\r\n");

  // The trailing comma stands for a fourth, empty item, and a doubled quote inside quotes for one
  // quote character.
  L.SetCommaText("x, \"y z\",\"q\"\"uote\",");
  ASSERT_EQ(L.Count(), 4);
  EXPECT_EQ(L.Get(1), "y z");
  EXPECT_EQ(L.Get(2), "q\"uote");
  EXPECT_EQ(L.Get(3), "");
  EXPECT_EQ(L.GetCommaText(), "x,\"y z\",\"q\"\"uote\",");
  L.Delimiter = ';';
  L.SetDelimitedText("1;2;3");
  EXPECT_EQ(L.Count(), 3);
}

TEST(StringList, ChangeEventsBracketUpdates) {
  TStringList L;
  int Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  L.Add("a");
  EXPECT_EQ(Changes, 1);
  // Changes between BeginUpdate and EndUpdate are reported once, at the end, so two additions
  // raise the count by one.
  L.BeginUpdate();
  L.Add("b");
  L.Add("c");
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
  L.EndUpdate(); // unbalanced: ignored
  EXPECT_EQ(Changes, 2);
}

TEST(StringList, AssignObjectsAndStreams) {
  TStringList A, B;
  TObject O;
  A.AddObject("one", &O);
  A.Add("two");
  B.Assign(&A);
  EXPECT_TRUE(B.Equals(A));
  EXPECT_EQ(B.GetObject(0), &O);
  EXPECT_THROW(B.Assign(nullptr), EConvertError);

  TMemoryStream S;
  A.SaveToStream(S);
  // Saving leaves the position at the end of the stream; without going back there would be nothing
  // to load.
  S.SetPosition(0);
  TStringList C;
  C.LoadFromStream(S);
  EXPECT_TRUE(C.Equals(A));

  // Negating the comparison sorts in descending order, and each object must move along with its
  // string.
  B.CustomSort(
      [](TStringList& L, int32_t X, int32_t Y) { return -CompareText(L.Get(X), L.Get(Y)); });
  EXPECT_EQ(B.Get(0), "two");
  EXPECT_EQ(B.GetObject(1), &O);
}
