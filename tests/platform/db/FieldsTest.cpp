// Fields by type, calculated and lookup fields, and filtering, on the in-memory data set.
#include "platform/db/MemDataset.h"

#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

namespace orvi::test {
namespace {

// A text typed into a field of the given type. When it is not accepted, the write must raise and
// leave the field null.
struct TRangeCase {
  TFieldType Type;
  const char* Text;
  bool Accepted;
};

TEST(Fields, IntegerTypesRefuseValuesOutsideTheirRange) {
  // The cases sit on the edges of the ranges: 32767 fits a 16-bit signed field and 32768 does not.
  // The last case is refused for its fraction, not its size.
  const TRangeCase Cases[] = {
      {ftSmallint, "32767", true},
      {ftSmallint, "32768", false},
      {ftSmallint, "-32768", true},
      {ftWord, "-1", false},
      {ftWord, "65535", true},
      {ftInteger, "2147483648", false},
      {ftLargeint, "9223372036854775807", true},
      {ftInteger, "1.5", false},
  };
  for (const TRangeCase& C : Cases) {
    // A new set per case, so the appended record starts with a null field and a refused write can
    // be seen to have left it so.
    TMemDataset DS;
    DS.FieldDefs().Add("V", C.Type);
    DS.Open();
    DS.Append();
    if (C.Accepted) {
      DS.FieldByName("V")->SetEditText(C.Text);
      EXPECT_EQ(DS.FieldByName("V")->GetAsString(), C.Text);
    } else {
      EXPECT_THROW(DS.FieldByName("V")->SetEditText(C.Text), EDatabaseError) << C.Text;
      EXPECT_TRUE(DS.FieldByName("V")->IsNull());
    }
  }
}

TEST(Fields, BcdKeepsDecimalsAndBooleansAndBlobsShowTheirKind) {
  TMemDataset DS;
  // The 2 is the number of decimals shown. It limits the display text, not the stored value:
  // 12.345 is read back whole and displayed as 12.35.
  DS.FieldDefs().Add("PRICE", ftBCD, 2);
  DS.FieldDefs().Add("PAID", ftBoolean);
  DS.FieldDefs().Add("PHOTO", ftBlob);
  DS.Open();
  // The blob text is given its length, 6, because it contains a zero byte; without the length the
  // string would end there, after 4 bytes.
  DS.AppendRecord({Variant(12.345), Variant(true), Variant(std::string("\x89PNG\0x", 6))});
  EXPECT_DOUBLE_EQ(DS.FieldByName("PRICE")->GetAsFloat(), 12.345);
  EXPECT_EQ(DS.FieldByName("PRICE")->GetDisplayText(), "12.35");
  EXPECT_EQ(DS.FieldByName("PAID")->GetDisplayText(), "True");
  EXPECT_EQ(DS.FieldByName("PHOTO")->GetDisplayText(), "(BLOB)");
  EXPECT_EQ(DS.FieldByName("PHOTO")->GetAsString().size(), 6u);
  TStringList Names;
  DS.GetFieldNames(Names);
  EXPECT_EQ(Names.Count(), 3);
}

// A calculated field follows each write; a lookup field shows the other set's value and,
// written, sets the key field.
TEST(Fields, CalculatedAndLookupFieldsFollowTheRecord) {
  // Declared before Orders, so it outlives the lookup field that points to it.
  TMemDataset Customers;
  Customers.FieldDefs().Add("CID", ftInteger);
  Customers.FieldDefs().Add("CNAME", ftString);
  Customers.Open();
  Customers.AppendRecord({Variant(1), Variant("王芳")});
  Customers.AppendRecord({Variant(2), Variant("李雷")});

  TMemDataset Orders;
  Orders.FieldDefs().Add("QTY", ftInteger);
  Orders.FieldDefs().Add("PRICE", ftFloat);
  Orders.FieldDefs().Add("CUST", ftInteger);
  // The calculated and lookup fields are added before Open, next to the stored fields from
  // FieldDefs. AppendRecord below passes values for the three stored ones only.
  Orders.AddField(CreateField(ftFloat, "TOTAL", fkCalculated));
  TField* Name = Orders.AddField(CreateField(ftString, "CUSTNAME", fkLookup));
  // The lookup takes CUST from the order, finds the customer whose CID equals it and shows that
  // row's CNAME.
  Name->LookupDataSet = &Customers;
  Name->KeyFields = "CUST";
  Name->LookupKeyFields = "CID";
  Name->LookupResultField = "CNAME";
  // The handler may write TOTAL although CanModify is false for it.
  Orders.OnCalcFields = [](TDataSet* D) {
    D->FieldByName("TOTAL")->SetAsFloat(D->FieldByName("QTY")->GetAsFloat() *
                                        D->FieldByName("PRICE")->GetAsFloat());
  };
  Orders.Open();
  // 3 * 2.5 gives a TOTAL of 7.5, and CUST 2 finds the second customer's name.
  Orders.AppendRecord({Variant(3), Variant(2.5), Variant(2)});
  EXPECT_EQ(Orders.FieldByName("TOTAL")->GetAsFloat(), 7.5);
  EXPECT_EQ(Name->GetAsString(), "李雷");
  EXPECT_TRUE(Name->CanModify());
  EXPECT_FALSE(Orders.FieldByName("TOTAL")->CanModify());
  Orders.Edit();
  // TOTAL becomes 4 * 2.5 = 10 at once, before any Post.
  Orders.FieldByName("QTY")->SetAsInteger(4);
  EXPECT_EQ(Orders.FieldByName("TOTAL")->GetAsFloat(), 10);
  // The lookup works backwards here: the written name is found in Customers, and its CID, 1, goes
  // into CUST.
  Name->SetAsString("王芳");
  EXPECT_EQ(Orders.FieldByName("CUST")->GetAsInteger(), 1);
  Orders.Post();
  EXPECT_EQ(Name->GetAsString(), "王芳");
  EXPECT_THROW(Orders.FieldByName("TOTAL")->SetAsFloat(1), EDatabaseError);
}

TEST(Fields, FilteredSkipsRefusedRecordsAndCountsTheRest) {
  TMemDataset DS;
  DS.FieldDefs().Add("N", ftInteger);
  DS.Open();
  for (int I = 1; I <= 10; ++I) DS.AppendRecord({Variant(I)});
  // Called with the candidate record current, so the handler reads its fields as usual. Of 1 to 10
  // it accepts 3, 6 and 9.
  DS.OnFilterRecord = [](TDataSet* D, bool& Accept) {
    Accept = D->FieldByName("N")->GetAsInteger() % 3 == 0;
  };
  // Plain words, not an expression: the handler alone decides which records pass, and the text is
  // merely kept, even after filtering is switched off.
  DS.SetFilter("multiples of three");
  DS.SetFiltered(true);
  std::vector<int> Seen;
  for (DS.First(); !DS.Eof(); DS.Next()) Seen.push_back(DS.FieldByName("N")->GetAsInteger());
  EXPECT_EQ(Seen, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(DS.RecordCount(), 3);
  // A filtered set does not claim to be sequenced, though RecordCount still gives the number of
  // accepted records.
  EXPECT_FALSE(DS.IsSequenced());
  DS.SetFiltered(false);
  EXPECT_EQ(DS.RecordCount(), 10);
  EXPECT_EQ(DS.GetFilter(), "multiples of three");
}

} // namespace
} // namespace orvi::test
