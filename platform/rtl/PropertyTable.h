// Published properties: access to an object's declared properties by name.
//
// Each class that publishes properties builds its table once, with one typed line per
// property, in the source file that implements the class:
//
//   const TPublished<TMyGrid> MyGridProperties([](TPublished<TMyGrid>& P) {
//     P.Integer("ColCount", &TMyGrid::GetColCount, &TMyGrid::SetColCount).Default(5);
//     P.Enum("Align", &TMyGrid::GetAlign, &TMyGrid::SetAlign, AlignInfo).Default(alNone);
//     P.Integer("Color", &TMyGrid::GetColor, &TMyGrid::SetColor).Ident(ColorIdents());
//     P.Object("Font", &TMyGrid::GetFont, &TMyGrid::SetFont);
//   });
//
// Lookup walks the class chain from the object's own class up, so a descendant sees its
// ancestors' properties and may redeclare one (Redeclare) with another default. Values
// travel as Variant: integers, Booleans, floats and texts as themselves, enumerations as
// their ordinal (or name), sets as a bit mask (or their element names), objects apart.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvi {

class EPropertyError : public Exception {
public:
  using Exception::Exception;
};
class EPropertyConvertError : public Exception {
public:
  using Exception::Exception;
};

namespace RtlConsts {
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SInvalidPropertyElement = "Invalid property element: %s";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SReadOnlyProperty = "Property %s is read-only";
} // namespace RtlConsts

enum class TTypeKind : uint8_t {
  tkInteger, // 32-bit signed
  tkInt64,
  tkChar,  // one byte, as its code
  tkWChar, // one UTF-16 unit, as its code
  tkBoolean,
  tkEnumeration, // ordinal with names
  tkSet,         // bit mask of an enumeration's ordinals
  tkFloat,
  tkString,  // UTF-8
  tkWString, // UTF-16 in the object, UTF-8 as a value
  tkVariant,
  tkClass, // a persistent sub-object or a reference to a component
};

enum class TFloatType : uint8_t { ftDouble, ftSingle, ftCurrency, ftDateTime };

// The names of an enumeration's values, by ordinal.
class TEnumInfo {
public:
  TEnumInfo(std::string TypeName, std::vector<std::string> Names)
      : FTypeName(std::move(TypeName)), FNames(std::move(Names)) {}
  const std::string& TypeName() const { return FTypeName; }
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  // The empty string outside 0 .. Count - 1.
  const std::string& Name(int64_t Ordinal) const;
  // The ordinal of Name (without regard to case), or -1.
  int32_t Value(std::string_view Name) const;

private:
  std::string FTypeName;
  std::vector<std::string> FNames;
};

inline std::string GetEnumName(const TEnumInfo& Info, int64_t Ordinal) {
  return Info.Name(Ordinal);
}
inline int32_t GetEnumValue(const TEnumInfo& Info, std::string_view Name) {
  return Info.Value(Name);
}
// "a,b" (or "[a,b]") from a bit mask.
std::string SetToString(const TEnumInfo& Info, uint64_t Bits, bool Brackets = false);
// The bit mask of "a, b", with or without brackets; EPropertyConvertError for a name
// that is no element.
uint64_t StringToSet(const TEnumInfo& Info, std::string_view Text);

// A two-way map between integers and identifiers (colour and cursor names).
class TIdentMap {
public:
  struct TEntry {
    int32_t Value;
    const char* Name;
  };
  TIdentMap(std::string TypeName, std::vector<TEntry> Entries)
      : FTypeName(std::move(TypeName)), FEntries(std::move(Entries)) {}
  const std::string& TypeName() const { return FTypeName; }
  // The first identifier of Value.
  bool IntToIdent(int32_t Value, std::string& Ident) const;
  // Identifiers compare without regard to case.
  bool IdentToInt(std::string_view Ident, int32_t& Value) const;

private:
  std::string FTypeName;
  std::vector<TEntry> FEntries;
};

const TIdentMap& ColorIdents();
const TIdentMap& CursorIdents();
bool ColorToIdent(int32_t Color, std::string& Ident);
bool IdentToColor(std::string_view Ident, int32_t& Color);
// The colour's name, else "$" and eight hexadecimal digits.
std::string ColorToString(TColor Color);
// A name, a decimal number or "$" hexadecimal; EConvertError otherwise.
TColor StringToColor(std::string_view Text);
std::string CursorToString(TCursor Cursor);
TCursor StringToCursor(std::string_view Text);

// One published property: its name, kind, type details, access and storage rules.
class TPropInfo {
public:
  using TGetter = std::function<Variant(const TObject&)>;
  using TSetter = std::function<void(TObject&, const Variant&)>;
  using TObjectGetter = std::function<TObject*(const TObject&)>;
  using TObjectSetter = std::function<void(TObject&, TObject*)>;
  using TStoredTest = std::function<bool(const TObject&)>;

  TPropInfo(std::string Name, TTypeKind Kind) : FName(std::move(Name)), FKind(Kind) {}

  const std::string& Name() const { return FName; }
  TTypeKind Kind() const { return FKind; }
  TFloatType FloatType() const { return FFloatType; }
  const TEnumInfo* EnumType() const { return FEnumType; } // enumerations and sets
  const TIdentMap* IdentMap() const { return FIdentMap; } // integers with identifiers
  TClass PropClass() const { return FPropClass; }         // class properties
  bool IsReadOnly() const { return !FSetter && !FObjectSetter; }
  const std::optional<Variant>& DeclaredDefault() const { return FDefault; }

  // Storage rules, chained after the registration.
  TPropInfo& Default(const Variant& Value);
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0> TPropInfo& Default(E Value) {
    return Default(Variant(static_cast<int64_t>(Value)));
  }
  template <class E> TPropInfo& Default(TSet<E> Value) {
    return Default(Variant(static_cast<int64_t>(Value.Bits())));
  }
  TPropInfo& NoDefault();
  TPropInfo& Stored(bool Value);
  TPropInfo& StoredWhen(TStoredTest Test);
  TPropInfo& Ident(const TIdentMap& Map);

  // Raw access: the value in its travelling form (ordinals and masks as integers).
  Variant Get(const TObject& Instance) const;
  void Set(TObject& Instance, const Variant& Value) const;
  TObject* GetObject(const TObject& Instance) const;
  void SetObject(TObject& Instance, TObject* Value) const;
  bool IsStored(const TObject& Instance) const;
  // The value equals the declared default; without one: an empty text, a zero float,
  // an unassigned variant or a nil object (ordinals without default never are).
  bool IsDefaultValue(const TObject& Instance) const;

private:
  template <class C> friend class TPublished;
  friend class TPropertyTable;

  std::string FName;
  TTypeKind FKind;
  TFloatType FFloatType = TFloatType::ftDouble;
  const TEnumInfo* FEnumType = nullptr;
  const TIdentMap* FIdentMap = nullptr;
  TClass FPropClass = nullptr;
  TGetter FGetter;
  TSetter FSetter;
  TObjectGetter FObjectGetter;
  TObjectSetter FObjectSetter;
  std::optional<Variant> FDefault;
  TStoredTest FStoredTest;
  bool FStored = true;

  [[noreturn]] void ReadOnlyError() const;
};

// The properties one class declares, in declaration order. The table is filled on its
// first use, so that a class may redeclare an ancestor's property whatever the order in
// which the program's parts start.
class TPropertyTable {
public:
  using TBuilder = std::function<void()>;
  TPropertyTable(TClass Class, TBuilder Builder) : FClass(Class), FBuilder(std::move(Builder)) {}
  TClass Class() const { return FClass; }
  const std::vector<std::unique_ptr<TPropInfo>>& Properties() const;
  const TPropInfo* Find(std::string_view Name) const;
  TPropInfo& Add(std::unique_ptr<TPropInfo> Info);

private:
  TClass FClass;
  TBuilder FBuilder;
  mutable std::once_flag FBuilt;
  std::vector<std::unique_ptr<TPropInfo>> FProperties;
  void EnsureBuilt() const;
};

// The property Name of Class or an ancestor (without regard to case), or nullptr.
const TPropInfo* GetPropInfo(TClass Class, std::string_view Name);
inline const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
  return Instance ? GetPropInfo(Instance->ClassType(), Name) : nullptr;
}
// All properties of Class, ancestors' first, a redeclared one in its first place.
std::vector<const TPropInfo*> GetPropList(TClass Class);
inline bool IsPublishedProp(const TObject* Instance, std::string_view Name) {
  return GetPropInfo(Instance, Name) != nullptr;
}

// The value of a property; with PreferStrings enumerations and sets read as names and
// integers with an identifier map as their identifier. EPropertyError when Instance has
// no such property.
Variant GetPropValue(const TObject* Instance, std::string_view Name, bool PreferStrings = true);
Variant GetPropValue(const TObject* Instance, const TPropInfo& Info, bool PreferStrings = true);
// Sets a property from a variant: names are accepted for enumerations, sets and
// integers with an identifier map. EPropertyError for an unknown or read-only
// property, EPropertyConvertError or the variant's conversion error for a bad value.
void SetPropValue(TObject* Instance, std::string_view Name, const Variant& Value);
void SetPropValue(TObject* Instance, const TPropInfo& Info, const Variant& Value);
TObject* GetObjectProp(const TObject* Instance, std::string_view Name);
void SetObjectProp(TObject* Instance, std::string_view Name, TObject* Value);
// The value of an enumeration or set property as text (sets without brackets).
std::string GetEnumProp(const TObject* Instance, std::string_view Name);
std::string GetSetProp(const TObject* Instance, std::string_view Name, bool Brackets = false);

// Registration of a class's published properties (see the top of this file).
template <class C> class TPublished {
public:
  using TBuild = void (*)(TPublished&);
  explicit TPublished(TBuild Build)
      : FTable(
            std::make_unique<TPropertyTable>(C::StaticClass(), [this, Build] { Build(*this); })) {
    C::StaticClass()->SetOwnProperties(FTable.get());
  }
  TPublished(const TPublished&) = delete;
  TPublished& operator=(const TPublished&) = delete;

  template <class G, class S> TPropInfo& Integer(std::string Name, G Get, S Set) {
    return Scalar<int32_t>(std::move(Name), TTypeKind::tkInteger, Get, Set);
  }
  template <class G, class S> TPropInfo& Int64(std::string Name, G Get, S Set) {
    return Scalar<int64_t>(std::move(Name), TTypeKind::tkInt64, Get, Set);
  }
  template <class G, class S> TPropInfo& Char(std::string Name, G Get, S Set) {
    return Scalar<char>(std::move(Name), TTypeKind::tkChar, Get, Set);
  }
  template <class G, class S> TPropInfo& WideChar(std::string Name, G Get, S Set) {
    return Scalar<char16_t>(std::move(Name), TTypeKind::tkWChar, Get, Set);
  }
  template <class G, class S> TPropInfo& Boolean(std::string Name, G Get, S Set) {
    return Scalar<bool>(std::move(Name), TTypeKind::tkBoolean, Get, Set);
  }
  template <class G, class S> TPropInfo& Float(std::string Name, G Get, S Set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    TPropInfo& Info = Scalar<V>(std::move(Name), TTypeKind::tkFloat, Get, Set);
    if constexpr (std::is_same_v<V, float>) Info.FFloatType = TFloatType::ftSingle;
    if constexpr (std::is_same_v<V, Currency>) Info.FFloatType = TFloatType::ftCurrency;
    return Info;
  }
  template <class G, class S> TPropInfo& DateTime(std::string Name, G Get, S Set) {
    TPropInfo& Info = Scalar<double>(std::move(Name), TTypeKind::tkFloat, Get, Set);
    Info.FFloatType = TFloatType::ftDateTime;
    return Info;
  }
  template <class G, class S> TPropInfo& String(std::string Name, G Get, S Set) {
    return Scalar<std::string>(std::move(Name), TTypeKind::tkString, Get, Set);
  }
  template <class G, class S> TPropInfo& WideString(std::string Name, G Get, S Set) {
    return Scalar<std::u16string>(std::move(Name), TTypeKind::tkWString, Get, Set);
  }
  template <class G, class S> TPropInfo& VariantValue(std::string Name, G Get, S Set) {
    return Scalar<Variant>(std::move(Name), TTypeKind::tkVariant, Get, Set);
  }
  template <class G, class S>
  TPropInfo& Enum(std::string Name, G Get, S Set, const TEnumInfo& Type) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    static_assert(std::is_enum_v<V>, "Enum registers a property of an enumeration type");
    TPropInfo& Info = Scalar<V>(std::move(Name), TTypeKind::tkEnumeration, Get, Set);
    Info.FEnumType = &Type;
    return Info;
  }
  template <class G, class S>
  TPropInfo& Set(std::string Name, G Get, S Set, const TEnumInfo& Element) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    TPropInfo& Info = Scalar<V>(std::move(Name), TTypeKind::tkSet, Get, Set);
    Info.FEnumType = &Element;
    return Info;
  }
  // A persistent sub-object (stored with its own properties) or, for a component
  // class, a reference to a component (stored by name). Set may be nullptr for an
  // owned sub-object that is only changed through its own properties.
  template <class G, class S> TPropInfo& Object(std::string Name, G Get, S Set) {
    using P = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    using O = std::remove_pointer_t<P>;
    auto Info = std::make_unique<TPropInfo>(std::move(Name), TTypeKind::tkClass);
    Info->FPropClass = O::StaticClass();
    Info->FObjectGetter = [Get](const TObject& Obj) -> TObject* {
      return std::invoke(Get, static_cast<const C&>(Obj));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      Info->FObjectSetter = [Set](TObject& Obj, TObject* Value) {
        std::invoke(Set, static_cast<C&>(Obj), Value ? &dynamic_cast<O&>(*Value) : nullptr);
      };
    return FTable->Add(std::move(Info));
  }
  // An ancestor's property declared again, to change its default or storage rule.
  TPropInfo& Redeclare(std::string_view Name) {
    const TPropInfo* Inherited = GetPropInfo(C::StaticClass()->ClassParent(), Name);
    if (!Inherited)
      throw EPropertyError(FormatMessage(RtlConsts::SUnknownProperty, std::string(Name)));
    return FTable->Add(std::make_unique<TPropInfo>(*Inherited));
  }

private:
  std::unique_ptr<TPropertyTable> FTable;

  template <class V> static Variant ToVariant(const V& Value) {
    if constexpr (std::is_enum_v<V>)
      return Variant(static_cast<int64_t>(Value));
    else if constexpr (requires { Value.Bits(); })
      return Variant(static_cast<int64_t>(Value.Bits()));
    else if constexpr (std::is_same_v<V, std::u16string>)
      return Variant(UTF16ToUTF8(Value));
    else if constexpr (std::is_same_v<V, char> || std::is_same_v<V, char16_t>)
      return Variant(static_cast<int32_t>(Value));
    else if constexpr (std::is_same_v<V, float>)
      return Variant(static_cast<double>(Value));
    else
      return Variant(Value);
  }
  template <class V> static V FromVariant(const Variant& Value) {
    if constexpr (std::is_enum_v<V>)
      return static_cast<V>(Value.AsInt64());
    else if constexpr (requires { V::FromBits(0); })
      return V::FromBits(static_cast<uint64_t>(Value.AsInt64()));
    else if constexpr (std::is_same_v<V, std::u16string>)
      return UTF8ToUTF16(Value.AsString());
    else if constexpr (std::is_same_v<V, std::string>)
      return VarToStr(Value);
    else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, char> ||
                       std::is_same_v<V, char16_t>)
      return static_cast<V>(Value.AsInteger());
    else if constexpr (std::is_same_v<V, int64_t>)
      return Value.AsInt64();
    else if constexpr (std::is_same_v<V, bool>)
      return Value.AsBoolean();
    else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, float>)
      return static_cast<V>(Value.AsDouble());
    else if constexpr (std::is_same_v<V, Currency>)
      return Value.AsCurrency();
    else
      return Value;
  }

  template <class V, class G, class S>
  TPropInfo& Scalar(std::string Name, TTypeKind Kind, G Get, S Set) {
    auto Info = std::make_unique<TPropInfo>(std::move(Name), Kind);
    Info->FGetter = [Get](const TObject& Obj) {
      return ToVariant<V>(static_cast<V>(std::invoke(Get, static_cast<const C&>(Obj))));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      Info->FSetter = [Set](TObject& Obj, const Variant& Value) {
        std::invoke(Set, static_cast<C&>(Obj), FromVariant<V>(Value));
      };
    return FTable->Add(std::move(Info));
  }
};

} // namespace orvi
