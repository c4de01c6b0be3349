/*
 * Reads and writes object properties by name, converting between the stored values and their text
 * forms. A lookup climbs the class chain, building a class's table on first use, and yields a
 * TPropInfo whose stored functions reach the object. GetPropValue and SetPropValue sit on top and
 * pick a conversion by the property's kind: enumeration names, comma-separated sets, colour or
 * cursor identifiers, character codes. Object references take a separate path through GetObject
 * and SetObject, because class properties carry no Variant getter or setter. Failures surface as
 * exceptions, while the plain lookups and identifier maps report a miss by nullptr, false or -1.
 */
#include "platform/rtl/PropertyTable.h"

#include "platform/rtl/Component.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace orvi {

namespace {
[[noreturn]] void UnknownProperty(std::string_view Name) {
  throw EPropertyError(FormatMessage(RtlConsts::SUnknownProperty, std::string(Name)));
}

// Turns a failed lookup into EPropertyError, so callers can use the result without a test. A null
// Instance ends here too, since the inline GetPropInfo answers nullptr for it.
const TPropInfo& NeedPropInfo(const TObject* Instance, std::string_view Name) {
  const TPropInfo* Info = GetPropInfo(Instance, Name);
  if (!Info) UnknownProperty(Name);
  return *Info;
}

// Decimal or "$" hexadecimal 32-bit integer text.
bool ParseInteger(std::string_view Text, int32_t& Value) {
  std::string T = Trim(Text);
  bool Negative = !T.empty() && T[0] == '-';
  // The sign comes before the "$": "-$10" skips the minus, then the "$", and gives -16.
  size_t Start = Negative ? 1 : 0;
  int Base = 10;
  if (T.size() > Start && T[Start] == '$') {
    Base = 16;
    ++Start;
  }
  if (Start >= T.size()) return false;
  uint64_t Magnitude = 0;
  auto [End, Ec] = std::from_chars(T.data() + Start, T.data() + T.size(), Magnitude, Base);
  if (Ec != std::errc() || End != T.data() + T.size()) return false;
  // Unsigned hexadecimal may use all 32 bits and wraps into the signed range, so "$FFFFFFFF"
  // becomes -1. Decimal 4294967295 gets no such treatment and is refused below.
  if (Base == 16 && !Negative && Magnitude <= 0xFFFFFFFFu) {
    Value = static_cast<int32_t>(static_cast<uint32_t>(Magnitude));
    return true;
  }
  int64_t Signed = Negative ? -static_cast<int64_t>(Magnitude) : static_cast<int64_t>(Magnitude);
  // 2147483648 passes the magnitude test but exceeds INT32_MAX, whereas -2147483648 is exactly
  // INT32_MIN and is accepted.
  if (Magnitude > 0x80000000u || Signed < INT32_MIN || Signed > INT32_MAX) return false;
  Value = static_cast<int32_t>(Signed);
  return true;
}

// Identifiers are tried before numbers. Both attempts leave Value alone when they fail, so nothing
// half-parsed can be returned.
int32_t IdentOrInteger(const TIdentMap& Map, std::string_view Text) {
  int32_t Value = 0;
  if (Map.IdentToInt(Text, Value) || ParseInteger(Text, Value)) return Value;
  throw EConvertError("'" + std::string(Text) + "' is not a valid integer value");
}

// A text value for a character property: its first character's code.
Variant CharCode(TTypeKind Kind, const Variant& Value) {
  if (Value.VarType() != varString) return Value;
  std::string S = Value.AsString();
  if (S.empty()) return Variant(0);
  // Going through uint8_t keeps bytes above 127 positive where char is signed. The text is UTF-8,
  // so a non-ASCII character contributes just its first byte: 0xC3 gives 195.
  if (Kind == TTypeKind::tkChar) return Variant(static_cast<int32_t>(static_cast<uint8_t>(S[0])));
  // Only the first UTF-16 unit is kept; a character beyond U+FFFF is reduced to its high
  // surrogate.
  return Variant(static_cast<int32_t>(UTF8ToUTF16(S)[0]));
}
} // namespace

// ---- enumerations and sets

const std::string& TEnumInfo::Name(int64_t Ordinal) const {
  static const std::string None;
  return Ordinal >= 0 && Ordinal < Count() ? FNames[static_cast<size_t>(Ordinal)] : None;
}

// A linear search in which the lowest ordinal wins if two names differ only in case.
int32_t TEnumInfo::Value(std::string_view Name) const {
  for (size_t I = 0; I < FNames.size(); ++I)
    if (SameText(FNames[I], Name)) return static_cast<int32_t>(I);
  return -1;
}

// Elements come out in ordinal order. With names a, b, c and Bits 5 (binary 101) the result is
// "a,c"; Bits 0 gives "" or "[]". Bits at or beyond Count have no name and are dropped silently.
std::string SetToString(const TEnumInfo& Info, uint64_t Bits, bool Brackets) {
  std::string Result;
  // The limit of 64 keeps the shift within the mask's width; shifting a 64-bit value by 64 or more
  // is undefined.
  for (int32_t I = 0; I < Info.Count() && I < 64; ++I) {
    if ((Bits & (uint64_t{1} << I)) == 0) continue;
    if (!Result.empty()) Result += ',';
    Result += Info.Name(I);
  }
  return Brackets ? "[" + Result + "]" : Result;
}

// The reverse of SetToString: with names a, b, c, "[a, c]" sets bits 0 and 2 and returns 5. Order
// and repeats do not matter, since bits are combined with OR.
uint64_t StringToSet(const TEnumInfo& Info, std::string_view Text) {
  std::string T = Trim(Text);
  // Each bracket is removed independently, so a text with just one of them is accepted as well.
  if (!T.empty() && T.front() == '[') T.erase(0, 1);
  if (!T.empty() && T.back() == ']') T.pop_back();
  uint64_t Bits = 0;
  size_t Start = 0;
  // Using <= lets the last element, or an empty text, have its turn; Start then becomes size + 1
  // and ends the loop.
  while (Start <= T.size()) {
    size_t Comma = T.find(',', Start);
    if (Comma == std::string::npos) Comma = T.size();
    std::string Name = Trim(std::string_view(T).substr(Start, Comma - Start));
    // Blank elements are skipped, which makes "", "[]" and "a,,b" valid.
    if (!Name.empty()) {
      int32_t Ordinal = Info.Value(Name);
      // An unknown name arrives as -1. Ordinals from 64 up are refused because the mask has no bit
      // for them.
      if (Ordinal < 0 || Ordinal >= 64)
        throw EPropertyConvertError(FormatMessage(RtlConsts::SInvalidPropertyElement, Name));
      Bits |= uint64_t{1} << Ordinal;
    }
    Start = Comma + 1;
  }
  return Bits;
}

// ---- identifier maps

bool TIdentMap::IntToIdent(int32_t Value, std::string& Ident) const {
  // The scan stops at the first entry with this value, so the order of entries decides which of
  // several aliases is written.
  for (const TEntry& E : FEntries)
    if (E.Value == Value) {
      Ident = E.Name;
      return true;
    }
  return false;
}

// Value is left untouched when no entry matches; IdentOrInteger relies on this when it goes on to
// try a number.
bool TIdentMap::IdentToInt(std::string_view Ident, int32_t& Value) const {
  for (const TEntry& E : FEntries)
    if (SameText(E.Name, Ident)) {
      Value = E.Value;
      return true;
    }
  return false;
}

// The map is a function-local static, built on the first call, so registrations that run during
// program start can use it whatever the initialization order. It also lives long enough for the
// pointer that TPropInfo::Ident keeps. A new alias belongs after the entry whose name should be
// written.
const TIdentMap& ColorIdents() {
  // The first name of a value is the one written; later aliases are only read.
  static const TIdentMap Map("TColor", {
                                           {clBlack, "clBlack"},
                                           {clMaroon, "clMaroon"},
                                           {clGreen, "clGreen"},
                                           {clOlive, "clOlive"},
                                           {clNavy, "clNavy"},
                                           {clPurple, "clPurple"},
                                           {clTeal, "clTeal"},
                                           {clGray, "clGray"},
                                           {clSilver, "clSilver"},
                                           {clRed, "clRed"},
                                           {clLime, "clLime"},
                                           {clYellow, "clYellow"},
                                           {clBlue, "clBlue"},
                                           {clFuchsia, "clFuchsia"},
                                           {clAqua, "clAqua"},
                                           {clWhite, "clWhite"},
                                           {clMoneyGreen, "clMoneyGreen"},
                                           {clSkyBlue, "clSkyBlue"},
                                           {clCream, "clCream"},
                                           {clMedGray, "clMedGray"},
                                           {clActiveBorder, "clActiveBorder"},
                                           {clActiveCaption, "clActiveCaption"},
                                           {clAppWorkSpace, "clAppWorkSpace"},
                                           {clBackground, "clBackground"},
                                           {clBtnFace, "clBtnFace"},
                                           {clBtnHighlight, "clBtnHighlight"},
                                           {clBtnShadow, "clBtnShadow"},
                                           {clBtnText, "clBtnText"},
                                           {clCaptionText, "clCaptionText"},
                                           {clDefault, "clDefault"},
                                           {clHotLight, "clHotLight"},
                                           {clGradientActiveCaption, "clGradientActiveCaption"},
                                           {clGradientInactiveCaption, "clGradientInactiveCaption"},
                                           {clGrayText, "clGrayText"},
                                           {clHighlight, "clHighlight"},
                                           {clHighlightText, "clHighlightText"},
                                           {clInactiveBorder, "clInactiveBorder"},
                                           {clInactiveCaption, "clInactiveCaption"},
                                           {clInactiveCaptionText, "clInactiveCaptionText"},
                                           {clInfoBk, "clInfoBk"},
                                           {clInfoText, "clInfoText"},
                                           {clMenu, "clMenu"},
                                           {clMenuText, "clMenuText"},
                                           {clNone, "clNone"},
                                           {clScrollBar, "clScrollBar"},
                                           {cl3DDkShadow, "cl3DDkShadow"},
                                           {cl3DLight, "cl3DLight"},
                                           {clWindow, "clWindow"},
                                           {clWindowFrame, "clWindowFrame"},
                                           {clWindowText, "clWindowText"},
                                           {clLtGray, "clLtGray"},
                                           {clDkGray, "clDkGray"},
                                       });
  return Map;
}

// Built on first use and kept for the program's life, like the colour map, because properties hold
// a pointer to it.
const TIdentMap& CursorIdents() {
  static const TIdentMap Map("TCursor", {
                                            {crDefault, "crDefault"},
                                            {crArrow, "crArrow"},
                                            {crCross, "crCross"},
                                            {crIBeam, "crIBeam"},
                                            {crSizeNESW, "crSizeNESW"},
                                            {crSizeNS, "crSizeNS"},
                                            {crSizeNWSE, "crSizeNWSE"},
                                            {crSizeWE, "crSizeWE"},
                                            {crUpArrow, "crUpArrow"},
                                            {crHourGlass, "crHourGlass"},
                                            {crDrag, "crDrag"},
                                            {crNoDrop, "crNoDrop"},
                                            {crHSplit, "crHSplit"},
                                            {crVSplit, "crVSplit"},
                                            {crMultiDrag, "crMultiDrag"},
                                            {crSQLWait, "crSQLWait"},
                                            {crNo, "crNo"},
                                            {crAppStart, "crAppStart"},
                                            {crHelp, "crHelp"},
                                            {crHandPoint, "crHandPoint"},
                                            {crSizeAll, "crSizeAll"},
                                            {crNone, "crNone"},
                                            {crSize, "crSize"},
                                        });
  return Map;
}

bool ColorToIdent(int32_t Color, std::string& Ident) {
  return ColorIdents().IntToIdent(Color, Ident);
}
bool IdentToColor(std::string_view Ident, int32_t& Color) {
  return ColorIdents().IdentToInt(Ident, Color);
}

std::string ColorToString(TColor Color) {
  std::string Ident;
  if (ColorToIdent(Color, Ident)) return Ident;
  char Buffer[16];
  // The unsigned cast prints negative colours as their bit pattern: -1 becomes "$FFFFFFFF", which
  // StringToColor reads back as -1. The text takes nine characters and a terminator, within the
  // 16-byte buffer.
  std::snprintf(Buffer, sizeof Buffer, "$%.8X",
                static_cast<unsigned>(static_cast<uint32_t>(Color)));
  return Buffer;
}

TColor StringToColor(std::string_view Text) { return IdentOrInteger(ColorIdents(), Text); }

// A cursor without a name is written in decimal, a form StringToCursor reads back.
std::string CursorToString(TCursor Cursor) {
  std::string Ident;
  if (CursorIdents().IntToIdent(Cursor, Ident)) return Ident;
  return std::to_string(Cursor);
}

TCursor StringToCursor(std::string_view Text) {
  int32_t Value = IdentOrInteger(CursorIdents(), Text);
  // The parser accepts 32 bits but a cursor must fit 16, so "40000" parses and then raises
  // ERangeError instead of being cut short by the cast.
  if (Value < INT16_MIN || Value > INT16_MAX) throw ERangeError(RtlConsts::SRangeError);
  return static_cast<TCursor>(Value);
}

// ---- property information

TPropInfo& TPropInfo::Default(const Variant& Value) {
  FDefault = Value;
  return *this;
}

// Mainly matters after Redeclare, whose copy brings the ancestor's default along. IsDefaultValue
// then falls back to its rule for the kind.
TPropInfo& TPropInfo::NoDefault() {
  FDefault.reset();
  return *this;
}

// Dropping the test makes the later call win over an earlier or inherited StoredWhen.
TPropInfo& TPropInfo::Stored(bool Value) {
  FStored = Value;
  FStoredTest = nullptr;
  return *this;
}

TPropInfo& TPropInfo::StoredWhen(TStoredTest Test) {
  // A redeclared property may have copied Stored(false), which would make IsStored false before
  // the test is asked.
  FStored = true;
  FStoredTest = std::move(Test);
  return *this;
}

// Keeps just the address, so the map must outlive the property.
TPropInfo& TPropInfo::Ident(const TIdentMap& Map) {
  FIdentMap = &Map;
  return *this;
}

void TPropInfo::ReadOnlyError() const {
  throw EPropertyError(FormatMessage(RtlConsts::SReadOnlyProperty, FName));
}

// Class properties are registered without FGetter and raise EPropertyError here; read them with
// GetObject.
Variant TPropInfo::Get(const TObject& Instance) const {
  if (!FGetter) throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  return FGetter(Instance);
}

void TPropInfo::Set(TObject& Instance, const Variant& Value) const {
  if (!FSetter) ReadOnlyError();
  FSetter(Instance, Value);
}

TObject* TPropInfo::GetObject(const TObject& Instance) const {
  if (!FObjectGetter) throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  return FObjectGetter(Instance);
}

void TPropInfo::SetObject(TObject& Instance, TObject* Value) const {
  if (!FObjectSetter) ReadOnlyError();
  // The class is checked before the setter runs, so an object of the wrong class leaves the
  // property as it was. Null skips the check and reaches the setter, which clears the reference.
  if (Value && FPropClass && !Value->InheritsFrom(FPropClass)) RaiseInvalidCast();
  FObjectSetter(Instance, Value);
}

// An empty FStoredTest means no condition, leaving FStored alone to decide.
bool TPropInfo::IsStored(const TObject& Instance) const {
  return FStored && (!FStoredTest || FStoredTest(Instance));
}

bool TPropInfo::IsDefaultValue(const TObject& Instance) const {
  // Must come before Get, which raises an error for class properties. A declared default is not
  // consulted for them.
  if (FKind == TTypeKind::tkClass) return GetObject(Instance) == nullptr;
  Variant Value = Get(Instance);
  if (FDefault) return Value == *FDefault;
  switch (FKind) {
  case TTypeKind::tkString:
  case TTypeKind::tkWString:
    return Value.AsString().empty();
  case TTypeKind::tkFloat:
    return Value.AsDouble() == 0.0;
  case TTypeKind::tkVariant:
    return Value.IsEmpty();
  // Integers, characters, Booleans, enumerations and sets land here: without a declared default
  // even a zero counts as not default.
  default:
    return false;
  }
}

// ---- tables and lookup

void TPropertyTable::EnsureBuilt() const {
  std::call_once(FBuilt, [this] {
    if (FBuilder) FBuilder();
  });
}

const std::vector<std::unique_ptr<TPropInfo>>& TPropertyTable::Properties() const {
  EnsureBuilt();
  return FProperties;
}

// Of names that differ only in case, the first one declared is found.
const TPropInfo* TPropertyTable::Find(std::string_view Name) const {
  EnsureBuilt();
  for (const auto& Info : FProperties)
    if (SameText(Info->Name(), Name)) return Info.get();
  return nullptr;
}

// Properties are held by pointer, so the returned reference, and pointers given out by Find, stay
// valid when the vector grows. This is what lets Default or Stored be chained onto a registration.
TPropInfo& TPropertyTable::Add(std::unique_ptr<TPropInfo> Info) {
  FProperties.push_back(std::move(Info));
  return *FProperties.back();
}

// The nearest class wins, so a redeclared property hides its ancestor's. Classes without a table
// are passed over, and a null Class yields nullptr.
const TPropInfo* GetPropInfo(TClass Class, std::string_view Name) {
  for (TClass C = Class; C; C = C->ClassParent())
    if (const TPropertyTable* Table = C->OwnProperties())
      if (const TPropInfo* Info = Table->Find(Name)) return Info;
  return nullptr;
}

// The chain is collected upwards and then walked from the root down. If an ancestor declares A and
// B and a descendant redeclares A and adds C, the list is the descendant's A, then B, then C.
std::vector<const TPropInfo*> GetPropList(TClass Class) {
  std::vector<TClass> Chain;
  for (TClass C = Class; C; C = C->ClassParent()) Chain.push_back(C);
  std::vector<const TPropInfo*> Result;
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    const TPropertyTable* Table = (*It)->OwnProperties();
    if (!Table) continue;
    for (const auto& Info : Table->Properties()) {
      auto Same = std::find_if(Result.begin(), Result.end(), [&](const TPropInfo* P) {
        return SameText(P->Name(), Info->Name());
      });
      if (Same != Result.end())
        *Same = Info.get();
      else
        Result.push_back(Info.get());
    }
  }
  return Result;
}

Variant GetPropValue(const TObject* Instance, std::string_view Name, bool PreferStrings) {
  return GetPropValue(Instance, NeedPropInfo(Instance, Name), PreferStrings);
}

// Instance must not be null here; the overload by name has already ruled that out through
// NeedPropInfo.
Variant GetPropValue(const TObject* Instance, const TPropInfo& Info, bool PreferStrings) {
  if (Info.Kind() == TTypeKind::tkClass) {
    // A component is represented by its name whatever PreferStrings says. Null and sub-objects
    // that are not components both give an empty Variant, so the two cannot be told apart here.
    auto* Component = dynamic_cast<TComponent*>(Info.GetObject(*Instance));
    return Component ? Variant(Component->GetName()) : Variant();
  }
  Variant Value = Info.Get(*Instance);
  if (!PreferStrings) return Value;
  switch (Info.Kind()) {
  case TTypeKind::tkEnumeration:
    // An ordinal outside the declared names reads as an empty text, not as an error.
    return Variant(Info.EnumType()->Name(Value.AsInt64()));
  case TTypeKind::tkSet:
    return Variant(SetToString(*Info.EnumType(), static_cast<uint64_t>(Value.AsInt64())));
  case TTypeKind::tkInteger: {
    std::string Ident;
    // A value without an identifier falls through and is returned as the number.
    if (Info.IdentMap() && Info.IdentMap()->IntToIdent(Value.AsInteger(), Ident))
      return Variant(Ident);
    return Value;
  }
  default:
    return Value;
  }
}

void SetPropValue(TObject* Instance, std::string_view Name, const Variant& Value) {
  SetPropValue(Instance, NeedPropInfo(Instance, Name), Value);
}

// Text is converted here, before Info.Set checks for a setter, so a bad name on a read-only
// enumeration or set raises the conversion error first. Instance must not be null.
void SetPropValue(TObject* Instance, const TPropInfo& Info, const Variant& Value) {
  bool IsText = Value.VarType() == varString;
  switch (Info.Kind()) {
  case TTypeKind::tkClass:
    // A component's name cannot be assigned back by this route; SetObjectProp takes the object
    // itself.
    throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  case TTypeKind::tkInteger:
    // With a map, "clRed" and "$FF" both work. Without one, the text goes on to the setter's own
    // Variant conversion.
    if (IsText && Info.IdentMap())
      return Info.Set(*Instance, Variant(IdentOrInteger(*Info.IdentMap(), Value.AsString())));
    return Info.Set(*Instance, Value);
  case TTypeKind::tkEnumeration: {
    int64_t Ordinal = IsText ? Info.EnumType()->Value(Value.AsString()) : Value.AsInt64();
    // Catches both an unknown name, which gives -1, and a number out of range. Text is matched
    // against names alone, so "2" is refused unless an element is called that.
    if (Ordinal < 0 || Ordinal >= Info.EnumType()->Count())
      throw EPropertyConvertError(
          FormatMessage(RtlConsts::SInvalidPropertyElement, VarToStr(Value)));
    return Info.Set(*Instance, Variant(Ordinal));
  }
  case TTypeKind::tkSet:
    if (IsText)
      return Info.Set(*Instance, Variant(static_cast<int64_t>(
                                     StringToSet(*Info.EnumType(), Value.AsString()))));
    // A numeric mask is passed on without checking its bits against the element names.
    return Info.Set(*Instance, Value);
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar:
    return Info.Set(*Instance, CharCode(Info.Kind(), Value));
  default:
    return Info.Set(*Instance, Value);
  }
}

TObject* GetObjectProp(const TObject* Instance, std::string_view Name) {
  const TPropInfo& Info = NeedPropInfo(Instance, Name);
  if (Info.Kind() != TTypeKind::tkClass) throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  return Info.GetObject(*Instance);
}

// The kind is checked first so that a scalar property reports an invalid value; SetObject would
// call it read-only, as it has no object setter.
void SetObjectProp(TObject* Instance, std::string_view Name, TObject* Value) {
  const TPropInfo& Info = NeedPropInfo(Instance, Name);
  if (Info.Kind() != TTypeKind::tkClass) throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  Info.SetObject(*Instance, Value);
}

std::string GetEnumProp(const TObject* Instance, std::string_view Name) {
  const TPropInfo& Info = NeedPropInfo(Instance, Name);
  // The kind must be tested before EnumType is used, since that pointer is set only for
  // enumerations and sets.
  if (Info.Kind() != TTypeKind::tkEnumeration)
    throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  return Info.EnumType()->Name(Info.Get(*Instance).AsInt64());
}

std::string GetSetProp(const TObject* Instance, std::string_view Name, bool Brackets) {
  const TPropInfo& Info = NeedPropInfo(Instance, Name);
  // Guards EnumType in the same way. An enumeration is refused too, because its ordinal would be
  // misread as a mask: ordinal 3 would name elements 0 and 1.
  if (Info.Kind() != TTypeKind::tkSet) throw EPropertyError(RtlConsts::SInvalidPropertyValue);
  return SetToString(*Info.EnumType(), static_cast<uint64_t>(Info.Get(*Instance).AsInt64()),
                     Brackets);
}

} // namespace orvi
