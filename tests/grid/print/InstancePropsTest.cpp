/*
 * Exercises reading and writing published properties by name, using a small class with one
 * property per kind and then the real report, title and grid printer classes. WnGetInstanceProp
 * turns a property into a Variant, and WnSetInstaceProp converts a Variant back and goes through
 * the property's setter. Null links the two: a read gives it for a value that need not be stored,
 * and a write given null does nothing. CopyByName joins both calls into a recursive copy, which
 * the later tests run against freshly built objects, since skipped nulls leave the target's own
 * values standing.
 */
#include "grid/model/Qdgridstyle.h"
#include "grid/print/Qdgridprints.h"
#include "grid/print/Qdprnpages.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orvi {

// One published property of every kind the property table has, and a reference to a
// component as a stored form keeps it: by name.
class TPropKinds : public TPersistent {
  ORVI_CLASS(TPropKinds)
public:
  // Initial values have to agree with the defaults declared in the property table below. If Count
  // started at 1 while its declared default stayed 0, the untouched object would no longer read as
  // null.
  int32_t Count = 0;
  int64_t Big = 0;
  char Letter = 'A';
  char16_t WideLetter = u'A';
  TColor Color = clWindow;
  TFontStyles Style;
  double Ratio = 0;
  std::string Caption;
  std::u16string Title;
  Variant Data;
  // Both pointers are plain references: this class deletes neither. Link has a setter, while Owned
  // is published without one, and that difference decides how each is read.
  TComponent* Link = nullptr;
  TComponent* Owned = nullptr;
  // Published without a setter, so it covers a plain value that can be read but not written back.
  int32_t Fixed = 5;

  int32_t GetCount() const { return Count; }
  void SetCount(int32_t V) { Count = V; }
  int64_t GetBig() const { return Big; }
  void SetBig(int64_t V) { Big = V; }
  char GetLetter() const { return Letter; }
  void SetLetter(char V) { Letter = V; }
  char16_t GetWideLetter() const { return WideLetter; }
  void SetWideLetter(char16_t V) { WideLetter = V; }
  TColor GetColor() const { return Color; }
  void SetColor(TColor V) { Color = V; }
  TFontStyles GetStyle() const { return Style; }
  void SetStyle(TFontStyles V) { Style = V; }
  double GetRatio() const { return Ratio; }
  void SetRatio(double V) { Ratio = V; }
  const std::string& GetCaption() const { return Caption; }
  void SetCaption(const std::string& V) { Caption = V; }
  const std::u16string& GetTitle() const { return Title; }
  void SetTitle(const std::u16string& V) { Title = V; }
  const Variant& GetData() const { return Data; }
  void SetData(const Variant& V) { Data = V; }
  TComponent* GetLink() const { return Link; }
  void SetLink(TComponent* V) { Link = V; }
  TComponent* GetOwned() const { return Owned; }
  int32_t GetFixed() const { return Fixed; }
};

ORVI_IMPLEMENT_CLASS(TPropKinds, TPersistent)

namespace {
// Binds each name to its accessors. The names are the keys the tests pass as strings, so renaming
// one here makes the lookups fail at run time, not at compile time.
const TPublished<TPropKinds> PropKindsProperties([](TPublished<TPropKinds>& P) {
  using K = TPropKinds;
  P.Integer("Count", &K::GetCount, &K::SetCount).Default(0);
  P.Int64("Big", &K::GetBig, &K::SetBig);
  // The default is given as an ordinal, in the same form a read returns: 'z' comes back as the
  // integer 122, not as a one-character string.
  P.Char("Letter", &K::GetLetter, &K::SetLetter).Default(int32_t{'A'});
  // Left without a default on purpose of contrast with Letter: its starting value reads as 65,
  // where Letter's reads as null.
  P.WideChar("WideLetter", &K::GetWideLetter, &K::SetWideLetter);
  // The identifier table lets a colour travel as a name such as clRed. A value that has no name
  // there is read as its integer.
  P.Integer("Color", &K::GetColor, &K::SetColor).Ident(ColorIdents()).Default(clWindow);
  P.Set("Style", &K::GetStyle, &K::SetStyle, FontStyleInfo()).Default(TFontStyles());
  P.Float("Ratio", &K::GetRatio, &K::SetRatio);
  P.String("Caption", &K::GetCaption, &K::SetCaption);
  P.WideString("Title", &K::GetTitle, &K::SetTitle);
  P.VariantValue("Data", &K::GetData, &K::SetData);
  P.Object("Link", &K::GetLink, &K::SetLink);
  // A null setter marks the property read-only.
  P.Object("Owned", &K::GetOwned, nullptr);
  P.Integer("Fixed", &K::GetFixed, nullptr);
});

// EXPECT_NE records a failure but lets the function go on, so the conditional is what keeps an
// unknown name from being dereferenced.
Variant Get(const TPersistent& Instance, const char* Name) {
  const TPropInfo* Info = GetPropInfo(&Instance, Name);
  EXPECT_NE(Info, nullptr) << Name;
  return Info ? WnGetInstanceProp(&Instance, *Info) : Variant();
}

// Returns a fixed text when the action completes, so a comparison with an expected message fails
// visibly instead of passing unnoticed. Only Exception and its descendants are caught; anything
// else leaves the function.
std::string MessageOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& E) {
    return E.Message();
  }
  return "(nothing raised)";
}

// Writes the non-null values of Source's properties into Dest by name, going into owned
// persistent parts (fonts) and collections: what a settings file of a report would do.
void CopyByName(TPersistent& Source, TPersistent& Dest) {
  // The list comes from Source's class but is also applied to Dest, so both must have the same
  // published properties. Values are written in list order, which matters where one setter affects
  // what another has stored.
  for (const TPropInfo* Info : GetPropList(Source.ClassType())) {
    if (Info->Kind() == TTypeKind::tkClass) {
      TObject* From = Info->GetObject(Source);
      TObject* To = Info->GetObject(Dest);
      // Components are references to objects living elsewhere, so their contents must not be
      // copied. A part missing on either side is skipped as well. The cast to TPersistent below is
      // unchecked and relies on the remaining published objects descending from it.
      if (dynamic_cast<TComponent*>(From) || !From || !To) continue;
      CopyByName(*static_cast<TPersistent*>(From), *static_cast<TPersistent*>(To));
      continue;
    }
    Variant V = WnGetInstanceProp(&Source, *Info);
    // A null leaves Dest's value as it is and does not reset it. If Source's Count is at its
    // default 0 and Dest's is 3, Dest keeps 3, so the copy is exact only when Dest starts out at
    // its defaults.
    if (!V.IsNull()) WnSetInstaceProp(&Dest, Info->Name(), V);
  }
  // Items are not published properties, so the loop above does not reach them; the collection's
  // own properties are already copied by now.
  if (auto* From = dynamic_cast<TCollection*>(&Source)) {
    // The reference form of the cast throws std::bad_cast if Dest is not a collection too.
    auto& To = dynamic_cast<TCollection&>(Dest);
    // Without this, items already in Dest would stay in front of the copied ones and the counts
    // would differ.
    To.Clear();
    for (int32_t I = 0; I < From->Count(); ++I) CopyByName(*From->GetItem(I), *To.Add());
  }
}

TEST(InstanceProps, ReadsGiveNullAtTheDefaultsAndNamesOtherwise) {
  TPropKinds K;
  for (const char* Name : {"Count", "Big", "Letter", "Color", "Style", "Caption", "Title", "Link"})
    EXPECT_TRUE(Get(K, Name).IsNull()) << Name;
  // Floats and variants are what they are; an ordinal without a default is its value.
  EXPECT_EQ(Get(K, "Ratio"), Variant(0.0));
  EXPECT_TRUE(Get(K, "Data").IsEmpty());
  EXPECT_EQ(Get(K, "WideLetter"), Variant(int32_t{u'A'}));
  K.Count = 3;
  // Needs more than 32 bits, so a read narrowed to int32_t would be caught.
  K.Big = 1LL << 40;
  K.Letter = 'z';
  K.Color = clRed;
  // A set reads as its member names joined by commas, with no spaces and no brackets.
  K.Style = {fsBold, fsItalic};
  K.Caption = "报表";
  // The wide title is read back as narrow text, so both string kinds compare with an ordinary
  // literal.
  K.Title = u"标题";
  K.Data = Variant(2.5);
  EXPECT_EQ(Get(K, "Count"), Variant(3));
  EXPECT_EQ(Get(K, "Big"), Variant(int64_t{1} << 40));
  EXPECT_EQ(Get(K, "Letter"), Variant(int32_t{'z'}));
  EXPECT_EQ(Get(K, "Color"), Variant("clRed"));
  EXPECT_EQ(Get(K, "Style"), Variant("fsBold,fsItalic"));
  EXPECT_EQ(Get(K, "Caption"), Variant("报表"));
  EXPECT_EQ(Get(K, "Title"), Variant("标题"));
  EXPECT_EQ(Get(K, "Data"), Variant(2.5));
  K.Color = 0x123456; // no identifier: the integer
  EXPECT_EQ(Get(K, "Color"), Variant(0x123456));
}

TEST(InstanceProps, ComponentReferencesReadAsNamesAndReadOnlyOnesOnlyAsSubComponents) {
  TPropKinds K;
  TComponent Buddy;
  K.Link = &Buddy;
  EXPECT_TRUE(Get(K, "Link").IsNull()); // no name
  Buddy.SetName("Buddy");
  EXPECT_EQ(Get(K, "Link"), Variant("Buddy"));
  // Fixed holds 5 and has no default, yet reads as null: with no setter, a stored value could not
  // be written back.
  EXPECT_TRUE(Get(K, "Fixed").IsNull());
  TComponent Part;
  Part.SetName("Part");
  K.Owned = &Part;
  // Part already has a name, so the null comes from Owned being read-only. Marking the component
  // as a subcomponent is what makes the name appear.
  EXPECT_TRUE(Get(K, "Owned").IsNull());
  Part.SetSubComponent(true);
  EXPECT_EQ(Get(K, "Owned"), Variant("Part"));
}

TEST(InstanceProps, WritesConvertTheValueByThePropertysKind) {
  TPropKinds K;
  // Name and Value are what gets written, and Holds checks the result on the object. All cases
  // share one K, so each checks just the property it wrote. Numbers are accepted as text, letters
  // as ordinals (66 gives 'B'), and sets with or without brackets and with a space after the
  // comma. Big has a setter, but writing 5 leaves it at 0: 64-bit properties can be read by name
  // and are not written.
  struct Case {
    const char* Name;
    Variant Value;
    std::function<bool(const TPropKinds&)> Holds;
  } Cases[] = {
      {"Count", Variant("42"), [](const TPropKinds& P) { return P.Count == 42; }},
      {"Count", Variant(7.0), [](const TPropKinds& P) { return P.Count == 7; }},
      {"Color", Variant("clBlue"), [](const TPropKinds& P) { return P.Color == clBlue; }},
      {"Color", Variant("255"), [](const TPropKinds& P) { return P.Color == 255; }},
      {"Letter", Variant(66), [](const TPropKinds& P) { return P.Letter == 'B'; }},
      {"WideLetter", Variant(0x4E2D), [](const TPropKinds& P) { return P.WideLetter == u'中'; }},
      {"Style", Variant("fsUnderline, fsBold"),
       [](const TPropKinds& P) {
         // Sets compare by membership, so the order of names in the text does not matter.
         return P.Style == TFontStyles{fsBold, fsUnderline};
       }},
      {"Style", Variant("[fsItalic]"),
       [](const TPropKinds& P) { return P.Style == TFontStyles{fsItalic}; }},
      {"Ratio", Variant("1.5"), [](const TPropKinds& P) { return P.Ratio == 1.5; }},
      {"Caption", Variant(12), [](const TPropKinds& P) { return P.Caption == "12"; }},
      {"Title", Variant("标题"), [](const TPropKinds& P) { return P.Title == u"标题"; }},
      {"Data", Variant(true), [](const TPropKinds& P) { return P.Data == Variant(true); }},
      {"Big", Variant(5), [](const TPropKinds& P) { return P.Big == 0; }}, // left unchanged
  };
  for (const Case& C : Cases) {
    WnSetInstaceProp(&K, C.Name, C.Value);
    EXPECT_TRUE(C.Holds(K)) << C.Name << " = " << VarToStr(C.Value);
  }
}

TEST(InstanceProps, NullChangesNothingAndBadNamesRaiseTheirMessages) {
  TPropKinds K;
  K.Count = 3;
  WnSetInstaceProp(&K, "Count", Variant::Null());
  // Null is accepted even for a name that does not exist; the same name with a real value raises,
  // as checked below.
  WnSetInstaceProp(&K, "NoSuchProperty", Variant::Null());
  EXPECT_EQ(K.Count, 3);
  EXPECT_EQ(MessageOf([&] { WnSetInstaceProp(&K, "NoSuchProperty", Variant(1)); }),
            "Property not find: NoSuchProperty");
  TFont Font;
  EXPECT_EQ(MessageOf([&] { WnSetInstaceProp(&Font, "Colour", Variant("clRed")); }),
            "Property not find: Colour");
  // A value the type does not know raises and changes nothing.
  TQdPageLayout Layout;
  EXPECT_THROW(WnSetInstaceProp(&Layout, "Orientation", Variant("poSideways")),
               EPropertyConvertError);
  EXPECT_EQ(Layout.GetOrientation(), poPortrait);
  // Text that is not a number raises before the setter changes anything, so Count is still 3.
  EXPECT_THROW(WnSetInstaceProp(&K, "Count", Variant("many")), Exception);
  EXPECT_EQ(K.Count, 3);
}

TEST(InstanceProps, ObjectsAreFoundByNameOrLeftAlone) {
  TComponent Buddy;
  Buddy.SetName("Buddy");
  std::map<std::string, TObject*> Objects{{"Buddy", &Buddy}};
  // Stands in for whatever resolves stored names to live objects. Returning nullptr means
  // "unknown", which the write reports as an error, unlike the case with no finder at all, where
  // the reference is silently skipped.
  TWnFindObject Find = [&](const std::string& Name) -> TObject* {
    auto It = Objects.find(Name);
    return It == Objects.end() ? nullptr : It->second;
  };
  TPropKinds K;
  WnSetInstaceProp(&K, "Link", Variant("Buddy")); // no finder: nothing happens
  EXPECT_EQ(K.Link, nullptr);
  WnSetInstaceProp(&K, "Link", Variant("Buddy"), Find);
  EXPECT_EQ(K.Link, &Buddy);
  EXPECT_EQ(MessageOf([&] { WnSetInstaceProp(&K, "Link", Variant("Nobody"), Find); }),
            "Object not find: Nobody");
  // A failed lookup keeps the previous reference instead of clearing it.
  EXPECT_EQ(K.Link, &Buddy);
}

// A report's layout copied by name to a fresh one: orientation goes through its setter,
// so the fresh page turns too.
TEST(InstanceProps, CopiesAReportLayoutToAFreshReport) {
  TQdPrintReport Source;
  TQdPageLayout& L = *Source.GetPageLayout();
  L.SetLogicMargin(msLeft, 0.25);
  L.SetLogicMargin(msFooter, 1.0);
  L.SetOrientation(poLandscape);
  L.SetHorzAlignCenter(false);
  L.SetVertAlignCenter(true);
  EXPECT_EQ(Get(L, "Orientation"), Variant("poLandscape"));
  // False has to read as false and not as null; otherwise CopyByName would skip it and the copy
  // would keep its own setting. The fresh layout on the next line reads null because it is at its
  // default.
  EXPECT_EQ(Get(L, "HorzAlignCenter"), Variant(false));
  EXPECT_TRUE(Get(TQdPageLayout(), "HorzAlignCenter").IsNull());
  TQdPrintReport Dest;
  CopyByName(L, *Dest.GetPageLayout());
  const TQdPageLayout& D = *Dest.GetPageLayout();
  // The cast walks the margin sides by ordinal, 0 to 5, so a side added to the enumeration needs a
  // higher bound here.
  for (int S = 0; S < 6; ++S)
    EXPECT_DOUBLE_EQ(D.GetLogicMargin(TQdMarginSide(S)), L.GetLogicMargin(TQdMarginSide(S))) << S;
  EXPECT_EQ(D.GetOrientation(), poLandscape);
  EXPECT_DOUBLE_EQ(D.GetLogicPageWidth(), 11.69);
  EXPECT_FALSE(D.GetHorzAlignCenter());
  EXPECT_TRUE(D.GetVertAlignCenter());
}

TEST(InstanceProps, CopiesTitlesWithTheirFontsAndTheGridPrintersSetUp) {
  TQdReprotTitles Titles;
  TQdReportTitle* T = Titles.Add();
  T->SetCaption("销售报表");
  T->SetAlign(haLeft);
  T->SetHeight(40);
  T->SetPrintOnAllPages(false);
  T->GetFont()->SetName("文泉驿正黑");
  T->GetFont()->SetSize(16);
  T->GetFont()->SetStyle({fsBold});
  T->GetFont()->SetColor(clRed);
  // Only the caption is set, so alignment and font read as null and the copy must show the
  // defaults, checked below as haCenter and a plain TFont.
  Titles.Add()->SetCaption("第二行");
  TQdReprotTitles Fresh;
  CopyByName(Titles, Fresh);
  // ASSERT, not EXPECT, because the items are fetched by index next.
  ASSERT_EQ(Fresh.Count(), 2);
  TQdReportTitle* F = Fresh.GetTitleItem(0);
  EXPECT_EQ(F->GetCaption(), "销售报表");
  EXPECT_EQ(F->GetAlign(), haLeft);
  EXPECT_EQ(F->GetHeight(), 40);
  EXPECT_FALSE(F->GetPrintOnAllPages());
  EXPECT_TRUE(F->GetFont()->SameAs(*T->GetFont()));
  EXPECT_EQ(Fresh.GetTitleItem(1)->GetAlign(), haCenter);
  EXPECT_TRUE(Fresh.GetTitleItem(1)->GetFont()->SameAs(TFont()));

  TQdPageMargins Margins;
  Margins.SetMargin(msTop, 2.0f);
  Margins.SetMargin(msFooter, 0.5f);
  TQdPageMargins FreshMargins;
  CopyByName(Margins, FreshMargins);
  EXPECT_FLOAT_EQ(FreshMargins.GetMargin(msTop), 2.0f);
  EXPECT_FLOAT_EQ(FreshMargins.GetMargin(msFooter), 0.5f);
  EXPECT_FLOAT_EQ(FreshMargins.GetMargin(msLeft), 1.27f);
  TQdPrintGridBounds Bounds;
  Bounds.SetTitleRows(2);
  Bounds.SetColCount(8);
  // An untouched row bound reads as null and is not written, just as RowCount stays at its initial
  // -1 in the copy.
  EXPECT_TRUE(Get(Bounds, "TopRow").IsNull());
  TQdPrintGridBounds FreshBounds;
  CopyByName(Bounds, FreshBounds);
  EXPECT_EQ(FreshBounds.GetTitleRows(), 2);
  EXPECT_EQ(FreshBounds.GetColCount(), 8);
  EXPECT_EQ(FreshBounds.GetRowCount(), -1);
}

// The paper's size is stored as oriented, before the orientation: a copy's page is the
// original's, upright or across, a paper of the user's own or a standard one.
TEST(InstanceProps, ACopiedGridPrinterHasTheOriginalsPage) {
  // Width and Height are the page as seen after turning. The second case is landscape yet taller
  // than wide (20 by 25), so a copy that worked out the sides from the orientation would get it
  // wrong.
  struct Case {
    TPrinterOrientation Orientation;
    int32_t Paper;
    double Width, Height;
  } Cases[] = {
      {poLandscape, 256, 25, 20},   {poLandscape, 256, 20, 25}, {poPortrait, 256, 25, 20},
      {poLandscape, 256, 21, 29.7}, {poLandscape, 9, 29.7, 21},
  };
  for (const Case& C : Cases) {
    TOrviGridPrinter Original;
    // Orientation is set first here, so the sizes that follow are taken as already oriented. The
    // copy writes them the other way round, and turning the page afterwards must still end with
    // the same width and height: 25 by 20 must not become 20 by 25.
    Original.SetOrientation(C.Orientation);
    Original.SetPaperSize(C.Paper);
    Original.SetPaperWidth(C.Width);
    Original.SetPaperHeight(C.Height);
    TOrviGridPrinter Copy;
    CopyByName(Original, Copy);
    EXPECT_EQ(Copy.GetOrientation(), C.Orientation) << C.Width << " x " << C.Height;
    // Exact comparison of doubles: a size such as 29.7 must survive the copy without any rounding.
    EXPECT_EQ(Copy.GetPaperWidth(), C.Width) << C.Width << " x " << C.Height;
    EXPECT_EQ(Copy.GetPaperHeight(), C.Height) << C.Width << " x " << C.Height;
  }
}

TEST(InstanceProps, StringListTextLosesOnlyItsFinalLineBreak) {
  TStringList L;
  EXPECT_EQ(GetStingListText(L), "");
  L.Add("");
  // A list holding one empty string gives the same text as an empty list, so the text alone cannot
  // tell them apart.
  EXPECT_EQ(GetStingListText(L), "");
  L.Clear();
  L.Add("第一");
  L.Add("second");
  EXPECT_EQ(GetStingListText(L), "第一\r\nsecond");
}

// What a settings file of the grid printer would hold: every published setting, owned
// parts and collections included, read by name and written into a fresh printer.
TEST(InstanceProps, AGridPrintersSettingsCopyByNameToAFreshOne) {
  TOrviGridPrinter Source;
  Source.SetDocumentName("月报 Monthly");
  Source.SetPaperSize(11); // A5
  Source.SetOrientation(poLandscape);
  Source.SetMonochrome(true);
  Source.SetPageRowCount(30);
  Source.SetCenterHorzAlign(false);
  Source.SetCenterVertAlign(true);
  Source.SetZoom(80);
  Source.SetPrintGridBorders(true);
  Source.SetPrintGridLines(false);
  Source.SetFitGridToPageWidth(true);
  Source.GetMargins()->SetMargin(msTop, 2.5f);
  Source.GetPrintBounds()->SetTopRow(3);
  Source.GetPrintBounds()->SetTitleRows(2);
  // Reached through the single-title accessor, but it belongs to the titles collection: the copy
  // is found there as the only item.
  TQdReportTitle* Title = Source.GetReportTitle();
  Title->SetCaption("销售月报");
  Title->GetFont()->SetSize(16);
  Title->GetFont()->SetStyle({fsBold});
  TQdPageColontitle* Head = Source.GetPageHeader()->Add();
  // The page placeholder is plain text to the copy and must arrive unexpanded.
  Head->SetCaption("第 &[Page] 页");
  Head->SetAlign(caRight);

  TOrviGridPrinter Dest;
  CopyByName(Source, Dest);
  EXPECT_EQ(Dest.GetDocumentName(), "月报 Monthly");
  EXPECT_EQ(Dest.GetPaperSize(), 11);
  EXPECT_EQ(Dest.GetOrientation(), poLandscape);
  EXPECT_TRUE(Dest.GetMonochrome());
  EXPECT_EQ(Dest.GetPageRowCount(), 30);
  EXPECT_FALSE(Dest.GetCenterHorzAlign());
  EXPECT_TRUE(Dest.GetCenterVertAlign());
  EXPECT_EQ(Dest.GetZoom(), 80);
  EXPECT_TRUE(Dest.GetPrintGridBorders());
  EXPECT_FALSE(Dest.GetPrintGridLines());
  EXPECT_TRUE(Dest.GetFitGridToPageWidth());
  EXPECT_FLOAT_EQ(Dest.GetMargins()->GetMargin(msTop), 2.5f);
  // Only the top margin was changed, so the left one shows that the rest of an owned part keeps
  // its initial value.
  EXPECT_FLOAT_EQ(Dest.GetMargins()->GetMargin(msLeft), 1.27f);
  EXPECT_EQ(Dest.GetPrintBounds()->GetTopRow(), 3);
  EXPECT_EQ(Dest.GetPrintBounds()->GetTitleRows(), 2);
  ASSERT_EQ(Dest.GetReportTitles()->Count(), 1);
  TQdReportTitle* Copied = Dest.GetReportTitles()->GetTitleItem(0);
  EXPECT_EQ(Copied->GetCaption(), "销售月报");
  EXPECT_EQ(Copied->GetFont()->GetSize(), 16);
  EXPECT_TRUE(Copied->GetFont()->GetStyle().Contains(fsBold));
  ASSERT_EQ(Dest.GetPageHeader()->Count(), 1);
  EXPECT_EQ(Dest.GetPageHeader()->GetTitleItem(0)->GetCaption(), "第 &[Page] 页");
  EXPECT_EQ(Dest.GetPageHeader()->GetTitleItem(0)->GetAlign(), caRight);
}

} // namespace
} // namespace orvi
