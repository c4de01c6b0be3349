/*
 * Checks how components are written to a binary form and read back. The tests build a component,
 * write it to memory and either compare the bytes with expected ones or read them into another
 * component. Helper functions turn forms into strings, so a test can compare, cut or alter them.
 * The later tests damage a valid form and check that reading raises the read error and that the
 * target still writes the same bytes as before.
 */
#include "platform/rtl/Filer.h"

#include "TestComponents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvi;
using namespace orvi::test;

namespace {
std::string Bytes(TComponent* C) {
  TMemoryStream S;
  WriteComponent(S, C);
  // The size is passed explicitly because forms contain zero bytes, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize()));
}

TMemoryStream StreamOf(const std::string& B) {
  TMemoryStream S;
  S.WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
  // The stream is handed over at its start, ready to be read.
  S.SetPosition(0);
  return S;
}

// Builds a text as one length byte followed by its characters. The cast keeps eight bits, so the
// text must not be longer than 255 bytes.
std::string ShortStr(const std::string& S) {
  return std::string(1, static_cast<char>(S.size())) + S;
}

// Every published kind away from its default, plus the form's own properties.
void FillEveryKind(TTestComponent& C) {
  C.SetName("Sample");
  C.SetTag(-5);
  // The value 300 does not fit in 8 bits, and Big below does not fit in 32.
  C.Count = 300;
  C.Big = int64_t{1} << 40;
  C.Letter = 'z';
  C.WideLetter = u'表';
  C.Enabled = false;
  C.Hidden = 12; // stored because Enabled is off
  C.Align = taClient;
  C.Options = {toItalic, toLocked};
  C.Ratio = 3.141592653589793;
  C.Single = 1.5f;
  C.Price = Currency::FromScaled(-1234567);
  C.When = 45000.75;
  // More than 255 bytes, so a single length byte cannot hold the size. The Chinese characters add
  // text outside ASCII.
  C.Caption = std::string(300, 'x') + "表格";
  C.Title = u"宽字符串";
  C.Color = clRed;
  C.Cursor = 20; // no identifier: written as a number
  C.Data = Variant("变体");
  C.Font.Name = "Arial";
  C.Font.Style = {toBold};
  static_cast<TTestItem*>(C.Items.Add())->Caption = "first";
  auto* Second = static_cast<TTestItem*>(C.Items.Add());
  Second->Width = 90;
  // The length is given because the literal starts with a zero byte. Three control bytes and six
  // letters make 9.
  C.Blob = std::string("\0\1\2binary", 9);
  // The three numbers need 8, 16 and 32 bits.
  C.Marks = {1, -200, 70000};
}

void ExpectSameState(const TTestComponent& A, const TTestComponent& B) {
  EXPECT_EQ(A.GetName(), B.GetName());
  EXPECT_EQ(A.GetTag(), B.GetTag());
  EXPECT_EQ(A.Count, B.Count);
  EXPECT_EQ(A.Big, B.Big);
  EXPECT_EQ(A.Letter, B.Letter);
  EXPECT_EQ(A.WideLetter, B.WideLetter);
  EXPECT_EQ(A.Enabled, B.Enabled);
  EXPECT_EQ(A.Hidden, B.Hidden);
  EXPECT_EQ(A.Align, B.Align);
  EXPECT_EQ(A.Options, B.Options);
  EXPECT_EQ(A.Ratio, B.Ratio);
  EXPECT_EQ(A.Single, B.Single);
  EXPECT_EQ(A.Price, B.Price);
  EXPECT_EQ(A.When, B.When);
  EXPECT_EQ(A.Caption, B.Caption);
  EXPECT_EQ(A.Title, B.Title);
  EXPECT_EQ(A.Color, B.Color);
  EXPECT_EQ(A.Cursor, B.Cursor);
  EXPECT_EQ(A.Data, B.Data);
  EXPECT_EQ(A.Font.Name, B.Font.Name);
  EXPECT_EQ(A.Font.Size, B.Font.Size);
  EXPECT_EQ(A.Font.Style, B.Font.Style);
  // Items are compared by index, so different counts must end the comparison first. The assertion
  // leaves just this function, and the calling test goes on.
  ASSERT_EQ(A.Items.Count(), B.Items.Count());
  for (int32_t I = 0; I < A.Items.Count(); ++I) {
    EXPECT_EQ(A.Items.Item(I)->Caption, B.Items.Item(I)->Caption);
    EXPECT_EQ(A.Items.Item(I)->Width, B.Items.Item(I)->Width);
  }
  EXPECT_EQ(A.Blob, B.Blob);
  EXPECT_EQ(A.Marks, B.Marks);
}
} // namespace

TEST(Filer, EveryKindRoundTripsThroughAMemoryStream) {
  TTestComponent Original;
  FillEveryKind(Original);
  std::string Form = Bytes(&Original);
  TMemoryStream S = StreamOf(Form);
  TTestComponent Copy;
  // With a target given, the reader fills it and returns that same object.
  EXPECT_EQ(ReadComponent(S, &Copy), &Copy);
  ExpectSameState(Original, Copy);
  EXPECT_TRUE(Copy.CaptionSetWhileLoading); // setters see the loading state
  EXPECT_FALSE(Copy.IsLoading());           // and Loaded clears it afterwards
  EXPECT_EQ(Copy.Events, std::vector<std::string>{"loaded Sample"});
  // Written again, the copy gives the same bytes.
  EXPECT_EQ(Bytes(&Copy), Form);
  // Read without a target, the registered class is created.
  TMemoryStream Again = StreamOf(Form);
  // Without a target the caller owns the new component, hence the unique_ptr.
  std::unique_ptr<TComponent> Created(ReadComponent(Again));
  ASSERT_NE(dynamic_cast<TTestComponent*>(Created.get()), nullptr);
  ExpectSameState(Original, *static_cast<TTestComponent*>(Created.get()));
}

TEST(Filer, PropertiesAtTheirDefaultAreAbsent) {
  TTestComponent C;
  const std::string Header = std::string("TPF0") + ShortStr("TTestComponent") + ShortStr("");
  // The header holds the signature, the class name and an empty component name. Of the two zero
  // bytes, the first ends the properties and the second ends the children.
  EXPECT_EQ(Bytes(&C), Header + std::string(2, '\0'));
  // The container redeclares Count's default as 7, which its constructor sets.
  TTestContainer K;
  EXPECT_EQ(Bytes(&K),
            std::string("TPF0") + ShortStr("TTestContainer") + ShortStr("") + std::string(2, '\0'));
  // Zero differs from the redeclared default 7, so it has to be written. If it were left out,
  // reading would bring back 7.
  K.Count = 0;
  // Starts with two copies of the type byte and replaces the second by zero, which gives the type
  // followed by the value 0.
  const std::string CountZero =
      ShortStr("Count") + std::string(2, char(vaInt8)).replace(1, 1, 1, '\0');
  EXPECT_EQ(Bytes(&K), std::string("TPF0") + ShortStr("TTestContainer") + ShortStr("") + CountZero +
                           std::string(2, '\0'));
}

TEST(Filer, IntegersTakeTheSmallestWidth) {
  // Values follow their type byte with the lowest byte first. So 300, which is 0x012C, becomes 2C
  // 01, and -70000, which is 0xFFFEEE90, becomes 90 EE FE FF.
  struct Case {
    int64_t Value;
    std::string Encoded;
  } Cases[] = {
      {-128, std::string{char(vaInt8), char(0x80)}},
      {300, std::string{char(vaInt16), char(0x2C), char(0x01)}},
      {-70000, std::string{char(vaInt32), char(0x90), char(0xEE), char(0xFE), char(0xFF)}},
      {int64_t{1} << 40, std::string{char(vaInt64), 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Value);
    TMemoryStream S;
    TWriter W(S);
    W.WriteInteger(K.Value);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize())),
        K.Encoded);
    S.SetPosition(0);
    TReader R(S);
    // ReadInt64 accepts each of the widths, so a reader need not know which one was chosen.
    EXPECT_EQ(R.ReadInt64(), K.Value);
  }
}

TEST(Filer, ComponentTreeWithReferencesComesBack) {
  TTestContainer Root;
  Root.SetName("Form1");
  auto* Left = new TTestComponent(&Root);
  Left->SetName("Left");
  Left->Caption = "left";
  auto* Right = new TTestComponent(&Root);
  Right->SetName("Right");
  Right->SetBuddy(Left);
  // Left is written before Right and points to its own parent. References are stored by name and
  // must be resolved to the objects of the copy.
  Left->SetBuddy(&Root); // the root itself by name
  std::string Form = Bytes(&Root);

  TTestContainer Copy;
  std::vector<std::string> Order;
  Copy.LoadOrder = &Order;
  TMemoryStream S = StreamOf(Form);
  ReadComponent(S, &Copy);
  ASSERT_EQ(Copy.ComponentCount(), 2);
  auto* L = dynamic_cast<TTestComponent*>(Copy.FindComponent("Left"));
  auto* R = dynamic_cast<TTestComponent*>(Copy.FindComponent("Right"));
  ASSERT_TRUE(L && R);
  EXPECT_EQ(L->Caption, "left");
  // The pointer must lead to the new Left inside Copy, not to the one in Root.
  EXPECT_EQ(R->Buddy, L);
  EXPECT_EQ(L->Buddy, &Copy);
  EXPECT_EQ(Order, std::vector<std::string>{"Form1"}); // children have no LoadOrder hook
  EXPECT_EQ(L->Events.back(), "loaded Left");
  EXPECT_FALSE(L->IsLoading());
  // A component the root already owns under that name is reused, not duplicated.
  TMemoryStream Again = StreamOf(Form);
  ReadComponent(Again, &Copy);
  EXPECT_EQ(Copy.ComponentCount(), 2);
}

TEST(Filer, ReaderAndWriterCarryNameValueLists) {
  TMemoryStream S;
  {
    TWriter W(S);
    // Each entry is a bare name followed by a value with its type. Identifiers are written with
    // WriteIdent, so the reader looks them up as enumeration or colour names instead of taking
    // them as text.
    W.WriteStr("Caption");
    W.WriteString("单元格");
    W.WriteStr("Align");
    W.WriteIdent("taRight");
    W.WriteStr("Color");
    W.WriteIdent("clBlue");
    W.WriteListEnd();
  }
  S.SetPosition(0);
  TReader R(S);
  TTestComponent C;
  while (!R.EndOfList()) R.ReadProperty(&C);
  // EndOfList only looks ahead, so the end mark has to be consumed here. Otherwise one byte would
  // remain in the stream.
  R.ReadListEnd();
  EXPECT_EQ(C.Caption, "单元格");
  EXPECT_EQ(C.Align, taRight);
  EXPECT_EQ(C.Color, clBlue);
  EXPECT_EQ(S.Remaining(), 0);
}

TEST(Filer, VariantsKeepTheirKind) {
  // The two integers cover a small value and one that needs more than 32 bits.
  const Variant Values[] = {Variant(),      Variant::Null(),
                            Variant(7),     Variant(int64_t{1} << 35),
                            Variant(2.25),  Variant(Currency::FromScaled(5)),
                            Variant(true),  Variant::FromDateTime(40000.5),
                            Variant("文本")};
  for (const Variant& V : Values) {
    SCOPED_TRACE(V.TypeName());
    TMemoryStream S;
    TWriter W(S);
    W.WriteVariant(V);
    S.SetPosition(0);
    TReader R(S);
    Variant Back = R.ReadVariant();
    // The kind is checked apart from the value, so a number that comes back equal but as another
    // type still fails.
    EXPECT_EQ(Back.VarType(), V.VarType());
    EXPECT_EQ(Back, V);
  }
}

TEST(Filer, ExtendedFloatsOfOlderFormsAreRead) {
  // 1.5 as an 80-bit extended: mantissa 0xC000000000000000, exponent 16383.
  std::string Bytes{char(vaExtended), 0, 0, 0, 0, 0, 0, 0, char(0xC0), char(0xFF), char(0x3F)};
  TMemoryStream S = StreamOf(Bytes);
  TReader R(S);
  // The top mantissa bits 11 stand for 1 + 0.5, and the exponent 16383 is the bias itself, so the
  // factor is 2 to the power 0.
  EXPECT_EQ(R.ReadFloat(), 1.5);
}

namespace {
// The form contains a string, a set, an enumeration, binary data, a number list, a collection and
// a child, so each damaged case below finds the bytes it replaces.
std::string ValidForm() {
  TTestContainer Root;
  Root.SetName("Root");
  Root.Caption = "root";
  Root.Options = {toWrap};
  auto* Child = new TTestComponent(&Root);
  Child->SetName("Child");
  Child->Align = taLeft;
  Child->Blob = "abc";
  Child->Marks = {4};
  static_cast<TTestItem*>(Root.Items.Add())->Caption = "item";
  return Bytes(&Root);
}

// Changes the first match only. A missing match is reported as a failure, since the test would
// otherwise read an undamaged form without noticing.
std::string Replace(std::string S, const std::string& From, const std::string& To) {
  size_t At = S.find(From);
  EXPECT_NE(At, std::string::npos) << From;
  return At == std::string::npos ? S : S.replace(At, From.size(), To);
}

// A target with state of its own, to see that a failed read leaves it alone.
struct Target {
  // Name, caption, count and child all differ from those in the valid form, so a partial read
  // would show in the bytes.
  TTestContainer Root;
  Target() {
    Root.SetName("Kept");
    Root.Caption = "before";
    Root.Count = 99;
    auto* Own = new TTestComponent(&Root);
    Own->SetName("Own");
  }
};
} // namespace

TEST(Filer, MalformedFormsRaiseTheReadErrorAndLeaveTheTargetAlone) {
  const std::string Good = ValidForm();
  // ShortStr writes a fitting length byte for each changed name, such as 13 for "TTestUnknown1" in
  // place of 14, so reading fails at the name itself. The binary case claims 0x7FFFFFFF bytes
  // where 3 follow, and the reader must refuse this without relying on the stated size.
  struct Case {
    const char* What;
    std::string Form;
  } Cases[] = {
      {"bad signature", Replace(Good, "TPF0", "TPF1")},
      {"unknown property", Replace(Good, ShortStr("Caption"), ShortStr("Caxtion"))},
      {"unknown enumeration name", Replace(Good, ShortStr("taLeft"), ShortStr("taLfft"))},
      {"unknown set element", Replace(Good, ShortStr("toWrap"), ShortStr("toWarp"))},
      {"unknown class", Replace(Good, ShortStr("TTestComponent"), ShortStr("TTestUnknown1"))},
      {"unknown value type",
       Replace(Good, ShortStr("Caption") + char(vaString), ShortStr("Caption") + char(99))},
      {"wrong value type",
       Replace(Good, ShortStr("Align") + char(vaIdent), ShortStr("Align") + char(vaString))},
      {"bad component name", Replace(Good, ShortStr("Child"), ShortStr("9hild"))},
      {"binary longer than the stream",
       Replace(Good, std::string{char(vaBinary), 3, 0, 0, 0},
               std::string{char(vaBinary), char(0xFF), char(0xFF), char(0xFF), char(0x7F)})},
      {"list without its end", Good.substr(0, Good.size() - 1)},
      {"lists nested too deeply", std::string("TPF0") + ShortStr("TTestContainer") + ShortStr("R") +
                                      ShortStr("Data") + std::string(200, char(vaList))},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    Target T;
    // A snapshot in bytes covers the properties and the children in one comparison.
    std::string Before = Bytes(&T.Root);
    TMemoryStream S = StreamOf(K.Form);
    EXPECT_THROW(ReadComponent(S, &T.Root), EReadError);
    EXPECT_EQ(Bytes(&T.Root), Before);
    // A child created before the error must be removed again, which leaves just Own.
    EXPECT_EQ(T.Root.ComponentCount(), 1);
    // The loading state has to end on failure too, or later changes would be treated as part of a
    // load.
    EXPECT_FALSE(T.Root.IsLoading());
  }
  // Every truncation of a valid form fails cleanly too.
  for (size_t Length = 0; Length < Good.size(); ++Length) {
    SCOPED_TRACE(Length);
    Target T;
    std::string Before = Bytes(&T.Root);
    TMemoryStream S = StreamOf(Good.substr(0, Length));
    EXPECT_THROW(ReadComponent(S, &T.Root), EReadError);
    EXPECT_EQ(Bytes(&T.Root), Before);
    EXPECT_EQ(T.Root.ComponentCount(), 1);
  }
  // And the whole form reads.
  Target T;
  TMemoryStream S = StreamOf(Good);
  ReadComponent(S, &T.Root);
  EXPECT_EQ(T.Root.Caption, "root");
  // Own stays and Child is added, as the two names differ.
  EXPECT_EQ(T.Root.ComponentCount(), 2);
}

TEST(Filer, ErrorsNameThePropertyAndTheComponent) {
  std::string Bad = Replace(ValidForm(), ShortStr("taLeft"), ShortStr("taLfft"));
  TMemoryStream S = StreamOf(Bad);
  try {
    std::unique_ptr<TComponent> C(ReadComponent(S));
    ADD_FAILURE();
  } catch (const EReadError& E) {
    // The message names the child that holds the property, not the root being read. Child.Align is
    // the only place where the form contained "taLeft".
    EXPECT_EQ(E.Message(), "Error reading Child.Align: Invalid property value");
  }
}
