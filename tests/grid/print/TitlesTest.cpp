/*
 * Checks the titles and page headings of a printed grid in three ways: what their stored form
 * holds, what Assign carries over, and which owner and item class their collections report.
 * StoredForm and ReadStoredForm are a pair: one writes the published properties and an end marker
 * into memory, the other reads up to that marker into a second object. The tests change values
 * away from their defaults first, so a value found in the target must have come from the read or
 * the copy.
 */
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvi;

namespace {
// Keeps the order GetPropList gives, so comparing the result with a list checks the order of the
// properties as well as their names.
std::vector<std::string> Published(TClass Class) {
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(Class)) Names.push_back(Info->Name());
  return Names;
}

// The stored form of an object's published properties, and the same read into another.
std::string StoredForm(TPersistent& Instance) {
  TMemoryStream Stream;
  TWriter W(Stream);
  W.WriteProperties(&Instance);
  // The end marker is what stops the EndOfList loop in ReadStoredForm, so it has to follow the
  // last property.
  W.WriteListEnd();
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), size_t(Stream.GetSize()));
}

void ReadStoredForm(const std::string& Form, TPersistent& Instance) {
  TMemoryStream Stream;
  Stream.WriteBuffer(Form.data(), int64_t(Form.size()));
  // Writing leaves the position after the last byte; without the rewind the reader would start at
  // the end.
  Stream.SetPosition(0);
  TReader R(Stream);
  while (!R.EndOfList()) R.ReadProperty(&Instance);
  R.ReadListEnd();
}

// Only what differs from a fresh layout is stored: a fresh one stores nothing.
TEST(StoredForms, LayoutAndTitlesStoreWhatDiffersAndReadBack) {
  TQdPageLayout Fresh;
  // The one byte is the list end, which is written even when no property is.
  EXPECT_EQ(StoredForm(Fresh).size(), 1u);
  TQdPageLayout L;
  L.SetLogicMargin(msBottom, 0.75);
  L.SetOrientation(poLandscape);
  L.SetVertAlignCenter(true);
  std::string Form = StoredForm(L);
  // Property names stand as plain text in the form, so a search shows whether a property was
  // stored. The two names missing below belong to values nobody changed.
  EXPECT_NE(Form.find("LogicBottomMargin"), std::string::npos);
  EXPECT_EQ(Form.find("LogicTopMargin"), std::string::npos);
  EXPECT_EQ(Form.find("HorzAlignCenter"), std::string::npos);
  // Fresh still holds its defaults here, so the changed values checked next can only come from the
  // form.
  ReadStoredForm(Form, Fresh);
  EXPECT_DOUBLE_EQ(Fresh.GetLogicMargin(msBottom), 0.75);
  EXPECT_EQ(Fresh.GetOrientation(), poLandscape);
  EXPECT_DOUBLE_EQ(Fresh.GetLogicPageHeight(), 8.27);
  EXPECT_TRUE(Fresh.GetVertAlignCenter());

  TQdReprotTitles Titles;
  TQdReportTitle* T = Titles.Add();
  T->SetCaption("年度汇总");
  T->SetAlign(haRight);
  T->GetFont()->SetStyle({fsBold});
  TQdReprotTitles Other;
  TQdReportTitle* Read = Other.Add();
  ReadStoredForm(StoredForm(*T), *Read);
  EXPECT_EQ(Read->GetCaption(), "年度汇总");
  EXPECT_EQ(Read->GetAlign(), haRight);
  EXPECT_EQ(Read->GetFont()->GetStyle(), TFontStyles{fsBold});
}

TEST(ReportTitles, DefaultsPublishedOrderAndAssign) {
  TQdReprotTitles Titles;
  TQdReportTitle* T = Titles.Add();
  EXPECT_EQ(T->GetAlign(), haCenter);
  EXPECT_EQ(T->GetHeight(), 0);
  EXPECT_TRUE(T->GetPrintOnAllPages());
  EXPECT_EQ(Published(TQdReportTitle::StaticClass()),
            (std::vector<std::string>{"Caption", "Font", "Align", "Height", "PrintOnAllPages"}));
  T->SetCaption("月报");
  T->SetAlign(haRight);
  T->SetHeight(30);
  T->SetPrintOnAllPages(false);
  T->GetFont()->SetSize(20);
  EXPECT_EQ(T->GetDisplayName(), "月报");
  TQdReportTitle* Copy = Titles.Add();
  Copy->Assign(T);
  EXPECT_EQ(Copy->GetCaption(), "月报");
  EXPECT_EQ(Copy->GetAlign(), haRight);
  EXPECT_EQ(Copy->GetHeight(), 30);
  EXPECT_FALSE(Copy->GetPrintOnAllPages());
  EXPECT_EQ(Copy->GetFont()->GetSize(), 20);
  // Equal sizes but different pointers: Assign copies the font's values into the font the copy
  // already has, and changing one title's font later leaves the other alone.
  EXPECT_NE(Copy->GetFont(), T->GetFont());
  // Indexes start at 0, so T is item 0 and the second Add is item 1.
  EXPECT_EQ(Titles.GetTitleItem(1), Copy);
  TFont Big;
  Big.SetSize(30);
  Copy->SetFont(&Big);
  EXPECT_EQ(Copy->GetFont()->GetSize(), 30);
  // SetFont takes over the values and not the object, which matters because Big is a local that
  // dies with the test.
  EXPECT_NE(Copy->GetFont(), &Big);
}

TEST(PageColontitles, AssignCopiesTheLookButNotThePlace) {
  TQdPageColontitles Heads;
  EXPECT_EQ(Published(TQdPageColontitle::StaticClass()),
            (std::vector<std::string>{"Caption", "Font", "Align", "Height", "PrintOnAllPages",
                                      "Col", "Row"}));
  TQdPageColontitle* A = Heads.Add();
  EXPECT_EQ(A->GetAlign(), caLeft);
  EXPECT_TRUE(A->GetPrintOnAllPages());
  A->SetCaption("第 &[Page] 页 共 &[Pages] 页");
  A->SetAlign(caFill);
  A->SetHeight(25);
  A->SetPrintOnAllPages(false);
  // Col and Row get values other than 0 so that the zeros found in B below prove that Assign
  // skipped them.
  A->SetCol(2);
  A->SetRow(1);
  A->GetFont()->SetStyle({fsItalic});
  TQdPageColontitle* B = Heads.Add();
  B->Assign(A);
  EXPECT_EQ(B->GetCaption(), A->GetCaption());
  EXPECT_EQ(B->GetDisplayName(), A->GetCaption());
  EXPECT_EQ(B->GetAlign(), caFill);
  EXPECT_EQ(B->GetHeight(), 25);
  EXPECT_FALSE(B->GetPrintOnAllPages());
  EXPECT_EQ(B->GetFont()->GetStyle(), TFontStyles{fsItalic});
  EXPECT_EQ(B->GetCol(), 0);
  EXPECT_EQ(B->GetRow(), 0);
  // A whole collection assigned keeps its item class; its items copy the same way.
  TQdPageColontitles Copy;
  Copy.Assign(&Heads);
  // Stops the test here on a wrong count, before the items are fetched by index.
  ASSERT_EQ(Copy.Count(), 2);
  EXPECT_EQ(Copy.GetTitleItem(0)->ClassType(), TQdPageColontitle::StaticClass());
  EXPECT_EQ(Copy.GetTitleItem(0)->GetAlign(), caFill);
}

TEST(PrintCollections, KnowTheirOwnerAndItemClass) {
  TQdPageLayout Owner;
  TQdReprotTitles Owned(&Owner);
  TQdPageColontitles Free;
  EXPECT_EQ(Owned.GetOwner(), &Owner);
  EXPECT_EQ(Free.GetOwner(), nullptr);
  EXPECT_EQ(Owned.GetItemClass(), TQdReportTitle::StaticClass());
  EXPECT_EQ(Free.GetItemClass(), TQdPageColontitle::StaticClass());
  // Asking through the base reference must still give the derived collection's item class.
  TQdPrintCollectin& Base = Owned;
  EXPECT_EQ(Base.GetItemClass(), TQdReportTitle::StaticClass());
  EXPECT_EQ(Owned.Add()->Collection(), &Owned);
}

TEST(WnPageColontitle, AssignCopiesAllFiveAndClearEmptiesTheTexts) {
  TWnPageColontitle Source;
  Source.GetLeftText()->Add("左");
  Source.GetCenterText()->Add("中");
  Source.GetCenterText()->Add("second");
  Source.GetRightText()->Add("右");
  Source.GetFont()->SetSize(12);
  Source.SetLineType(pcltDoubleLine);
  TWnPageColontitle Dest;
  EXPECT_EQ(Dest.GetLineType(), pcltNon);
  Dest.Assign(&Source);
  EXPECT_EQ(GetStingListText(*Dest.GetLeftText()), "左");
  // Lines are joined with a carriage return and line feed between them and none after the last, so
  // two strings give one break and a single string gives none.
  EXPECT_EQ(GetStingListText(*Dest.GetCenterText()), "中\r\nsecond");
  EXPECT_EQ(GetStingListText(*Dest.GetRightText()), "右");
  EXPECT_EQ(Dest.GetFont()->GetSize(), 12);
  EXPECT_EQ(Dest.GetLineType(), pcltDoubleLine);
  Dest.Clear();
  EXPECT_EQ(Dest.GetLeftText()->Count(), 0);
  EXPECT_EQ(Dest.GetCenterText()->Count(), 0);
  EXPECT_EQ(Dest.GetRightText()->Count(), 0);
  // Clear empties the three texts but leaves the line type as Assign set it.
  EXPECT_EQ(Dest.GetLineType(), pcltDoubleLine);
  // The source keeps its two lines after Dest is cleared, so Assign copied the strings and did not
  // share the list.
  EXPECT_EQ(Source.GetCenterText()->Count(), 2);
}
} // namespace
