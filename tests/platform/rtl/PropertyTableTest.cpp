/*
 * Checks the tables that describe published properties and the calls that read and write them by
 * name. Lookups start at an object's class and go on through its ancestors. Values travel as
 * Variants or object pointers, and the tests check that refused values leave the object as it was.
 * The later tests cover default and stored conditions, the names of colours and cursors, and the
 * text form of sets.
 */
#include "platform/rtl/PropertyTable.h"

#include "TestComponents.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

TEST(PropertyTable, LookupWalksTheClassChainWithoutRegardToCase) {
  TTestContainer C;
  const TPropInfo* Tag = GetPropInfo(&C, "tag"); // declared by TComponent
  ASSERT_NE(Tag, nullptr);
  EXPECT_EQ(Tag->Name(), "Tag");
  EXPECT_EQ(GetPropInfo(&C, "ALIGN")->Kind(), TTypeKind::tkEnumeration);
  EXPECT_EQ(GetPropInfo(&C, "Nope"), nullptr);
  EXPECT_FALSE(IsPublishedProp(&C, "Name")); // the name travels apart
  // The redeclared default is the container's, the base keeps its own.
  EXPECT_EQ(*GetPropInfo(&C, "Count")->DeclaredDefault(), Variant(7));
  EXPECT_EQ(*GetPropInfo(TTestComponent::StaticClass(), "Count")->DeclaredDefault(), Variant(0));
}

TEST(PropertyTable, PropListPutsAncestorsFirstAndRedeclaredOnesInTheirPlace) {
  // A redeclared property takes the place of the inherited one instead of being added at the end,
  // so Count stays at index 1 but is the container's own entry.
  auto List = GetPropList(TTestContainer::StaticClass());
  // ASSERT is needed because the next lines index the list.
  ASSERT_GE(List.size(), 3u);
  EXPECT_EQ(List[0]->Name(), "Tag");
  EXPECT_EQ(List[1]->Name(), "Count");
  EXPECT_EQ(List[1], GetPropInfo(TTestContainer::StaticClass(), "Count"));
  int Counts = 0;
  for (const TPropInfo* P : List) Counts += P->Name() == "Count";
  EXPECT_EQ(Counts, 1);
}

TEST(PropertyTable, ValuesOfEveryKindTravelAsVariants) {
  TTestComponent C;
  // The rows share one component and run in order, each overwriting what an earlier row stored for
  // the same property. In and Out differ where the property changes the form: the ordinal 1 comes
  // back as the name taLeft, a set is listed in the order of its elements whatever the order
  // given, and $00FF00 returns as clLime because that colour has a name, while 0x123456 stays a
  // number.
  struct Case {
    const char* Name;
    Variant In;
    Variant Out; // read back with PreferStrings
  } Cases[] = {
      {"Count", Variant(42), Variant(42)},
      {"Count", Variant("17"), Variant(17)},
      {"Big", Variant(int64_t{1} << 40), Variant(int64_t{1} << 40)},
      {"Letter", Variant("Z"), Variant(int32_t{'Z'})},
      {"WideLetter", Variant("中"), Variant(int32_t{u'中'})},
      {"Enabled", Variant("False"), Variant(false)},
      {"Align", Variant("taClient"), Variant("taClient")},
      {"Align", Variant(1), Variant("taLeft")},
      {"Options", Variant("[toWrap, toItalic]"), Variant("toItalic,toWrap")},
      {"Options", Variant(""), Variant("")},
      {"Ratio", Variant(2.5), Variant(2.5)},
      {"Single", Variant(0.25), Variant(0.25)},
      {"Price", Variant(Currency::FromScaled(123456)), Variant(Currency::FromScaled(123456))},
      {"Caption", Variant("表格 caption"), Variant("表格 caption")},
      {"Title", Variant("宽字符"), Variant("宽字符")},
      {"Color", Variant("clRed"), Variant("clRed")},
      {"Color", Variant(0x123456), Variant(0x123456)},
      {"Color", Variant("$00FF00"), Variant("clLime")},
      {"Cursor", Variant("crHandPoint"), Variant("crHandPoint")},
      {"Data", Variant::Null(), Variant::Null()},
      {"Data", Variant("text"), Variant("text")},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    SetPropValue(&C, K.Name, K.In);
    EXPECT_EQ(GetPropValue(&C, K.Name), K.Out);
  }
  EXPECT_EQ(C.Title, u"宽字符");
  EXPECT_EQ(C.Color, clLime);
  // Without PreferStrings ordinals stay numbers.
  SetPropValue(&C, "Options", Variant("toLocked"));
  // A set read as a number has one bit per element, at the position of the element's ordinal.
  EXPECT_EQ(GetPropValue(&C, "Options", false), Variant(int64_t{1} << toLocked));
  EXPECT_EQ(GetPropValue(&C, "Align", false), Variant(int32_t{taLeft}));
  EXPECT_EQ(GetEnumProp(&C, "Align"), "taLeft");
  EXPECT_EQ(GetSetProp(&C, "Options", true), "[toLocked]");
}

TEST(PropertyTable, BadNamesAndValuesRaiseAndChangeNothing) {
  TTestComponent C;
  // Sets known values first, so that the checks at the end can prove the refused assignments
  // changed nothing.
  C.Align = taLeft;
  C.Options = {toWrap};
  try {
    GetPropValue(&C, "Missing");
    ADD_FAILURE();
  } catch (const EPropertyError& E) {
    EXPECT_EQ(E.Message(), "Property Missing does not exist");
  }
  EXPECT_THROW(SetPropValue(&C, "Align", Variant("taMiddle")), EPropertyConvertError);
  EXPECT_THROW(SetPropValue(&C, "Align", Variant(9)), EPropertyConvertError);
  try {
    // The first element is valid and the second is not, so the whole text has to be checked before
    // anything is stored.
    SetPropValue(&C, "Options", Variant("toWrap,toBogus"));
    ADD_FAILURE();
  } catch (const EPropertyConvertError& E) {
    EXPECT_EQ(E.Message(), "Invalid property element: toBogus");
  }
  EXPECT_THROW(SetPropValue(&C, "Color", Variant("clNoSuchColour")), EConvertError);
  // Here the error comes from the conversion of the Variant to a number, hence a different class
  // than for enumerations and sets.
  EXPECT_THROW(SetPropValue(&C, "Count", Variant("many")), EVariantTypeCastError);
  EXPECT_THROW(SetPropValue(&C, "Font", Variant("x")), EPropertyError);
  EXPECT_EQ(C.Align, taLeft);
  EXPECT_EQ(C.Options, TTestOptions{toWrap});
}

TEST(PropertyTable, ObjectPropertiesHoldSubObjectsAndReferences) {
  TTestComponent C, Other;
  Other.SetName("Other");
  // Font is an object held inside the component, so the property yields the address of that
  // member.
  EXPECT_EQ(GetObjectProp(&C, "Font"), &C.Font);
  SetObjectProp(&C, "Buddy", &Other);
  EXPECT_EQ(C.Buddy, &Other);
  // Read as a Variant, a reference becomes the name of the component it points to, which is why
  // Other is named first.
  EXPECT_EQ(GetPropValue(&C, "Buddy"), Variant("Other"));
  TTestFont Font;
  // The class of the new object is checked before it is stored, and a font is not a component that
  // Buddy can hold.
  EXPECT_THROW(SetObjectProp(&C, "Buddy", &Font), EInvalidCast);
  SetObjectProp(&C, "Buddy", nullptr);
  EXPECT_EQ(C.Buddy, nullptr);
}

TEST(PropertyTable, DefaultsAndStoredTests) {
  TTestComponent C;
  // Captures the component by reference, so the same test reflects the changes made further down.
  auto IsDefault = [&](const char* Name) { return GetPropInfo(&C, Name)->IsDefaultValue(C); };
  EXPECT_TRUE(IsDefault("Count"));
  EXPECT_TRUE(IsDefault("Letter"));
  EXPECT_TRUE(IsDefault("Options"));
  EXPECT_TRUE(IsDefault("Color"));
  EXPECT_TRUE(IsDefault("Caption")); // empty text
  EXPECT_TRUE(IsDefault("Ratio"));   // zero float
  EXPECT_TRUE(IsDefault("Data"));    // unassigned variant
  C.Count = 3;
  // The empty set counts as a change here, as the declared default of Options is not empty.
  C.Options = {};
  C.Caption = "x";
  // A null Variant is a value of its own and differs from an unassigned one, so it is not the
  // default.
  C.Data = Variant::Null();
  EXPECT_FALSE(IsDefault("Count"));
  EXPECT_FALSE(IsDefault("Options"));
  EXPECT_FALSE(IsDefault("Caption"));
  EXPECT_FALSE(IsDefault("Data"));
  const TPropInfo* Hidden = GetPropInfo(&C, "Hidden");
  // Whether Hidden is stored depends on the state of the object: not while Enabled has its initial
  // value, but once it is false.
  EXPECT_FALSE(Hidden->IsStored(C));
  C.Enabled = false;
  EXPECT_TRUE(Hidden->IsStored(C));
}

TEST(IdentMaps, ColoursAndCursorsByName) {
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(clSilver), "clSilver"); // clLtGray is only read
  // A colour without a name is written as a dollar sign and eight hexadecimal digits.
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  EXPECT_EQ(StringToColor("clltgray"), clSilver);
  // Hexadecimal text is taken as a 32-bit pattern, so the top bit may be set. $100000000 below
  // needs 33 bits and is refused.
  EXPECT_EQ(StringToColor("$80000005"), clWindow);
  EXPECT_EQ(StringToColor("-1"), -1);
  EXPECT_THROW(StringToColor("$100000000"), EConvertError);
  EXPECT_THROW(StringToColor(""), EConvertError);
  EXPECT_EQ(CursorToString(crSizeAll), "crSizeAll");
  // crSize is an alias that is understood when read, but the cursor is written as crSizeAll.
  EXPECT_EQ(StringToCursor("crSize"), crSizeAll);
  EXPECT_EQ(CursorToString(21), "21");
  EXPECT_EQ(StringToCursor("20"), 20);
  // A well-formed number beyond the cursor range raises ERangeError, not the conversion error.
  EXPECT_THROW(StringToCursor("70000"), ERangeError);
}

TEST(EnumInfo, SetTextRoundTrips) {
  const TEnumInfo& I = TestOptionInfo();
  uint64_t Bits = TTestOptions{toBold, toLocked}.Bits();
  EXPECT_EQ(SetToString(I, Bits), "toBold,toLocked");
  EXPECT_EQ(SetToString(I, Bits, true), "[toBold,toLocked]");
  // Blanks, letter case and the order of the elements do not matter when reading.
  EXPECT_EQ(StringToSet(I, " [ toLocked ,TOBOLD ] "), Bits);
  EXPECT_EQ(StringToSet(I, "[]"), 0u);
  // An ordinal without a name gives an empty text and no exception.
  EXPECT_EQ(GetEnumName(I, 9), "");
  EXPECT_EQ(GetEnumValue(I, "towrap"), 2);
}
