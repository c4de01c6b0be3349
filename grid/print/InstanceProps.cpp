// Published properties by name with variant values, for persisting a report's settings:
// a writer keeps only the non-null values of WnGetInstanceProp, a reader hands them back
// to WnSetInstaceProp.
#include "grid/print/Qdprnpages.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Strings.h"

#include <cstring>

namespace orvi {

namespace {
void SetClassProp(TPersistent* Instance, const TPropInfo& Info, const Variant& Value,
                  const TWnFindObject& FindObject) {
  if (!FindObject) return;
  std::string Text = VarToStr(Value);
  TObject* Found = FindObject(Text);
  if (!Found) throw EPropertyError("Object not find: " + Text);
  Info.SetObject(*Instance, Found);
}

int32_t IntegerValue(const TPropInfo& Info, const Variant& Value) {
  int32_t Mapped = 0;
  if (Info.IdentMap() && Value.VarType() == varString &&
      Info.IdentMap()->IdentToInt(Value.AsString(), Mapped))
    return Mapped;
  return Value.AsInteger();
}

bool IsOrdinal(TTypeKind Kind) {
  switch (Kind) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar:
  case TTypeKind::tkBoolean:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet:
    return true;
  default:
    return false;
  }
}

// An ordinal as a writer shows it: identifiers and names where the type has them.
Variant OrdinalText(const TPropInfo& Info, const Variant& Raw) {
  switch (Info.Kind()) {
  case TTypeKind::tkInteger: {
    std::string Ident;
    if (Info.IdentMap() && Info.IdentMap()->IntToIdent(Raw.AsInteger(), Ident))
      return Variant(Ident);
    return Raw;
  }
  case TTypeKind::tkEnumeration:
    return Variant(Info.EnumType()->Name(Raw.AsInt64()));
  case TTypeKind::tkSet:
    return Variant(SetToString(*Info.EnumType(), static_cast<uint64_t>(Raw.AsInt64()), false));
  default:
    return Raw;
  }
}

// A property that cannot be written back is of no use to a writer, except an owned
// component published as part of its owner.
bool IsWritableOrSubComponent(const TPersistent* Instance, const TPropInfo& Info) {
  if (!Info.IsReadOnly()) return true;
  if (Info.Kind() != TTypeKind::tkClass) return false;
  auto* Component = dynamic_cast<TComponent*>(Info.GetObject(*Instance));
  return Component && Component->ComponentStyle().Contains(csSubComponent);
}
} // namespace

void WnSetInstaceProp(TPersistent* Instance, const std::string& PropName, const Variant& Value,
                      const TWnFindObject& FindObject) {
  if (VarIsClear(Value)) return;
  const TPropInfo* Info = GetPropInfo(Instance, PropName);
  if (!Info) throw EPropertyError("Property not find: " + PropName);
  switch (Info->Kind()) {
  case TTypeKind::tkInteger:
    return Info->Set(*Instance, Variant(IntegerValue(*Info, Value)));
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar:
    return Info->Set(*Instance, Variant(Value.AsInteger()));
  case TTypeKind::tkBoolean:
    return Info->Set(*Instance, Variant(Value.AsBoolean()));
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkSet:
    // Names: the property table checks them against the type.
    return SetPropValue(Instance, *Info, Variant(VarToStr(Value)));
  case TTypeKind::tkFloat:
    return Info->Set(*Instance, Variant(Value.AsDouble()));
  case TTypeKind::tkString:
  case TTypeKind::tkWString:
    return Info->Set(*Instance, Variant(VarToStr(Value)));
  case TTypeKind::tkClass:
    return SetClassProp(Instance, *Info, Value, FindObject);
  case TTypeKind::tkVariant:
    return Info->Set(*Instance, Value);
  case TTypeKind::tkInt64:
    return;
  }
}

Variant WnGetInstanceProp(const TPersistent* Instance, const TPropInfo& PropInfo) {
  if (!IsWritableOrSubComponent(Instance, PropInfo)) return Variant::Null();
  TTypeKind Kind = PropInfo.Kind();
  if (Kind == TTypeKind::tkClass) {
    auto* Component = dynamic_cast<TComponent*>(PropInfo.GetObject(*Instance));
    if (!Component || Component->GetName().empty()) return Variant::Null();
    return Variant(Component->GetName());
  }
  Variant Raw = PropInfo.Get(*Instance);
  if (IsOrdinal(Kind)) {
    const auto& Default = PropInfo.DeclaredDefault();
    if (Default && Raw == *Default) return Variant::Null();
    return OrdinalText(PropInfo, Raw);
  }
  switch (Kind) {
  case TTypeKind::tkString:
  case TTypeKind::tkWString:
    return Raw.AsString().empty() ? Variant::Null() : Raw;
  case TTypeKind::tkInt64:
    return Raw.AsInt64() == 0 ? Variant::Null() : Raw;
  default: // floats and variants as they are
    return Raw;
  }
}

std::string GetStingListText(const TStrings& Strings) {
  std::string Text = Strings.GetText();
  size_t Break = std::strlen(sLineBreak);
  if (Text.size() >= Break) Text.resize(Text.size() - Break);
  return Text;
}

} // namespace orvi
