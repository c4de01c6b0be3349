// The field classes: typed access to one value of the data set's current record. A field
// holds no value itself; it reads and writes its slot of the record the data set names
// (Dataset.cpp), and its class decides how values convert and how text is shown and read.
#include "platform/db/Dataset.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <limits>

namespace orvi {

// Converts, checks, formats and parses field values, and finds fields and field definitions by
// name. A write passes through SetValue, where the class's Convert turns the value into the
// field's type before the data set stores it; text typed by a user goes through ParseText first. A
// read asks the data set for the slot on each call, so it follows the current record, and the
// typed getters share Read, which handles nulls and conversion errors. CreateField picks the
// class, and with it the set of conversions, from the field type.
ORVI_IMPLEMENT_CLASS(TField, TPersistent)
ORVI_IMPLEMENT_CLASS(TStringField, TField)
ORVI_IMPLEMENT_CLASS(TWideStringField, TStringField)
ORVI_IMPLEMENT_CLASS(TIntegerField, TField)
ORVI_IMPLEMENT_CLASS(TSmallintField, TIntegerField)
ORVI_IMPLEMENT_CLASS(TWordField, TIntegerField)
ORVI_IMPLEMENT_CLASS(TLargeintField, TIntegerField)
ORVI_IMPLEMENT_CLASS(TFloatField, TField)
ORVI_IMPLEMENT_CLASS(TCurrencyField, TFloatField)
ORVI_IMPLEMENT_CLASS(TBCDField, TField)
ORVI_IMPLEMENT_CLASS(TBooleanField, TField)
ORVI_IMPLEMENT_CLASS(TDateTimeField, TField)
ORVI_IMPLEMENT_CLASS(TDateField, TDateTimeField)
ORVI_IMPLEMENT_CLASS(TTimeField, TDateTimeField)
ORVI_IMPLEMENT_CLASS(TBlobField, TField)
ORVI_IMPLEMENT_CLASS(TMemoField, TBlobField)

TField::TField(TFieldType DataType, std::string FieldName, TFieldKind Kind)
    : FFieldName(std::move(FieldName)), FDataType(DataType), FFieldKind(Kind) {}

TField::~TField() = default;

// Read-only flags and the state of the data set come first, so a closed set makes every field
// unwritable.
bool TField::CanModify() const {
  if (FReadOnly || !FDataSet || !FDataSet->CanModify()) return false;
  if (FFieldKind == fkCalculated) return false;
  if (FFieldKind == fkLookup) {
    // Writing a lookup field amounts to choosing its key, so one unwritable key field blocks it.
    // The loop accepts an empty list, which is why KeyFields is tested afterwards.
    for (TField* Key : FDataSet->FieldList(KeyFields))
      if (!Key->CanModify()) return false;
    return !KeyFields.empty();
  }
  return true;
}

// A field with no data set or no current record counts as null, just like a clear value in the
// slot.
bool TField::IsNull() const {
  const Variant* V = Raw();
  return !V || VarIsClear(*V);
}

Variant TField::GetValue() const {
  const Variant* V = Raw();
  // An unassigned variant is returned as Null, so callers have a single form of no value to test.
  return V && !V->IsEmpty() ? *V : Variant::Null();
}

// Convert runs before SetFieldData is called, so a value that does not fit throws while the record
// is still unchanged. Clear values skip Convert and are stored as Null, so the overrides need not
// handle them here.
void TField::SetValue(const Variant& Value) {
  if (!FDataSet) throw EDatabaseError(FormatMessage(DbConsts::SFieldReadOnly, FFieldName));
  FDataSet->SetFieldData(*this, VarIsClear(Value) ? Variant::Null() : Convert(Value));
}

std::string TField::GetAsString() const {
  const Variant* V = Raw();
  if (!V || VarIsClear(*V)) return std::string();
  // A stored string is returned as it is, which gives a memo's own text. Other kinds use the
  // editing text, so a DisplayFormat or currency format does not show up here.
  return V->VarType() == varString ? V->AsString() : GetText(false);
}

void TField::SetAsString(const std::string& Value) { SetEditText(Value); }

// Empty text clears numbers, booleans and dates, which have no empty form, while string and blob
// fields keep it as a value. Parsed text still passes through Convert in SetValue, so checks such
// as a string's size apply to typed text too.
void TField::SetEditText(const std::string& Value) {
  if (Value.empty() && !IsBlob() && FDataType != ftString && FDataType != ftWideString)
    Clear();
  else
    SetValue(ParseText(Value));
}

// Conversions of the raw value raise the variant's error for a value of another kind;
// the field's name makes the message say where. Null reads as the type's zero.
template <class R, class F> static R Read(const TField& Field, const Variant* V, F Get) {
  if (!V || VarIsClear(*V)) return R();
  try {
    return Get(*V);
  } catch (const EVariantError&) {
    throw EDatabaseError(FormatMessage(DbConsts::SFieldTypeMismatch, Field.GetFieldName()));
  }
}

// The pointer leads into a record buffer of the data set, so use it at once and do not keep it
// across a move.
const Variant* TField::Raw() const { return FDataSet ? FDataSet->ReadSlot(*this) : nullptr; }

int32_t TField::GetAsInteger() const {
  return Read<int32_t>(*this, Raw(), [](const Variant& V) {
    // The range is tested on the double before any narrowing, so 3000000000 raises an error
    // instead of wrapping. Fractions are then rounded, halves away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    double D = V.AsDouble();
    if (D < std::numeric_limits<int32_t>::min() || D > std::numeric_limits<int32_t>::max())
      throw EVariantTypeCastError(RtlConsts::SRangeError);
    return static_cast<int32_t>(
        V.VarType() == varDouble || V.VarType() == varCurrency ? std::lround(D) : V.AsInt64());
  });
}

int64_t TField::GetAsLargeInt() const {
  return Read<int64_t>(*this, Raw(), [](const Variant& V) {
    // Only fractional kinds go through double. A double is exact for whole numbers only up to
    // 2^53, so larger stored integers must be read with AsInt64.
    return V.VarType() == varDouble || V.VarType() == varCurrency ? std::llround(V.AsDouble())
                                                                  : V.AsInt64();
  });
}

double TField::GetAsFloat() const {
  return Read<double>(*this, Raw(), [](const Variant& V) { return V.AsDouble(); });
}

Currency TField::GetAsCurrency() const {
  return Read<Currency>(*this, Raw(), [](const Variant& V) { return V.AsCurrency(); });
}

bool TField::GetAsBoolean() const {
  return Read<bool>(*this, Raw(), [](const Variant& V) { return V.AsBoolean(); });
}

TDateTime TField::GetAsDateTime() const {
  return Read<TDateTime>(*this, Raw(), [](const Variant& V) { return V.AsDateTime(); });
}

void TField::ValueError(const std::string& Text) const {
  throw EDatabaseError(FormatMessage(DbConsts::SFieldValueError, Text, FFieldName));
}

// ---------------------------------------------------------------------------------------

Variant TStringField::Convert(const Variant& Value) const {
  std::string S = VarToStr(Value);
  // A size of 0 means no limit. Longer text is refused, not cut: with size 3, "abc" is stored and
  // "abcd" raises the error.
  if (GetSize() > 0 && static_cast<int32_t>(S.size()) > GetSize()) ValueError(S);
  return Variant(std::move(S));
}

TIntegerField::TIntegerField(std::string Name, TFieldKind Kind, TFieldType Type)
    : TField(Type, std::move(Name), Kind) {
  // The limits have no initial values, so the default branch matters: it gives ftInteger, and any
  // type not listed, the 32-bit range.
  switch (Type) {
  case ftSmallint:
    FMin = INT16_MIN, FMax = INT16_MAX;
    break;
  case ftWord:
    FMin = 0, FMax = UINT16_MAX;
    break;
  case ftLargeint:
    FMin = INT64_MIN, FMax = INT64_MAX;
    break;
  default:
    FMin = INT32_MIN, FMax = INT32_MAX;
    break;
  }
}

Variant TIntegerField::Convert(const Variant& Value) const {
  int64_t I = 0;
  try {
    if (Value.VarType() == varString) return ParseText(Value.AsString());
    if (Value.VarType() == varDouble || Value.VarType() == varCurrency) {
      double D = Value.AsDouble();
      // Assigning never rounds, unlike reading through AsInteger: 2.0 is stored as 2 and 2.5 is
      // refused. The 9.2e18 bound lies just under 2^63, about 9.223e18, which keeps the cast below
      // defined. ValueError throws EDatabaseError, which the EVariantError handler does not catch.
      if (D != std::floor(D) || std::abs(D) > 9.2e18) ValueError(VarToStr(Value));
      I = static_cast<int64_t>(D);
    } else {
      I = Value.AsInt64();
    }
  } catch (const EVariantError&) {
    ValueError(VarToStr(Value));
  }
  // Strings have returned by now with ParseText's own check; this one covers numeric values. A
  // word field given 70000 fails here, being above 65535.
  if (I < FMin || I > FMax) ValueError(IntToStr(I));
  return Variant(I);
}

Variant TIntegerField::ParseText(const std::string& Text) const {
  int64_t I;
  if (!TryStrToInt64(Trim(Text), I)) ValueError(Text);
  if (I < FMin || I > FMax) ValueError(Text);
  return Variant(I);
}

Variant TFloatField::Convert(const Variant& Value) const {
  if (Value.VarType() == varString) return ParseText(Value.AsString());
  try {
    return Variant(Value.AsDouble());
  } catch (const EVariantError&) {
    // ValueError is declared noreturn, so this path needs no return value.
    ValueError(VarToStr(Value));
  }
}

std::string TFloatField::GetText(bool Display) const {
  double D = GetAsFloat();
  // An explicit pattern wins over the currency format, also in a currency field. Editing text uses
  // neither, so the editor starts from a plain number that ParseText can read.
  if (Display && !DisplayFormat.empty()) return FormatFloat(DisplayFormat, D);
  if (Display && DataType() == ftCurrency)
    return CurrToStrF(Currency::FromDouble(D), ffCurrency, 2);
  return FloatToStr(D);
}

Variant TFloatField::ParseText(const std::string& Text) const {
  double D;
  if (!TryStrToFloat(Trim(Text), D)) ValueError(Text);
  return Variant(D);
}

Variant TBCDField::Convert(const Variant& Value) const {
  if (Value.VarType() == varString) return ParseText(Value.AsString());
  try {
    // The handler takes every Exception, wider than the EVariantError caught by the other classes,
    // so any such failure of the currency conversion is reported with the field's name. Strings
    // are parsed outside the try and keep their own error.
    return Variant(Value.AsCurrency());
  } catch (const Exception&) {
    ValueError(VarToStr(Value));
  }
}

std::string TBCDField::GetText(bool Display) const {
  Currency C = GetAsCurrency();
  // Currency holds four decimals, so a size of 6 is shown with 4, while a size of 2 gives 2.
  // Without a size the number's own text is used, and Display makes no difference.
  return GetSize() > 0 ? CurrToStrF(C, ffFixed, std::min(GetSize(), 4)) : CurrToStr(C);
}

Variant TBCDField::ParseText(const std::string& Text) const {
  Currency C;
  if (!TryStrToCurr(Trim(Text), C)) ValueError(Text);
  return Variant(C);
}

Variant TBooleanField::Convert(const Variant& Value) const {
  if (Value.VarType() == varString) return ParseText(Value.AsString());
  try {
    return Variant(Value.AsBoolean());
  } catch (const EVariantError&) {
    ValueError(VarToStr(Value));
  }
}

std::string TBooleanField::GetText(bool Display) const { return GetAsBoolean() ? "True" : "False"; }

Variant TBooleanField::ParseText(const std::string& Text) const {
  bool B;
  if (!TryStrToBool(Trim(Text), B)) ValueError(Text);
  return Variant(B);
}

Variant TDateTimeField::Convert(const Variant& Value) const {
  if (Value.VarType() == varString) return ParseText(Value.AsString());
  try {
    return Variant::FromDateTime(Value.AsDateTime());
  } catch (const EVariantError&) {
    ValueError(VarToStr(Value));
  }
}

std::string TDateTimeField::GetText(bool Display) const {
  TDateTime D = GetAsDateTime();
  // ParseText branches on the same types, so the text shown for a date, a time or both is read
  // back by the matching parser.
  switch (DataType()) {
  case ftDate:
    return DateToStr(D);
  case ftTime:
    return TimeToStr(D);
  default:
    return DateTimeToStr(D);
  }
}

Variant TDateTimeField::ParseText(const std::string& Text) const {
  TDateTime D;
  bool Ok = DataType() == ftDate   ? TryStrToDate(Text, D)
            : DataType() == ftTime ? TryStrToTime(Text, D)
                                   : TryStrToDateTime(Text, D);
  if (!Ok) ValueError(Text);
  return Variant::FromDateTime(D);
}

Variant TBlobField::Convert(const Variant& Value) const { return Variant(VarToStr(Value)); }

std::string TBlobField::GetText(bool Display) const {
  // Only editing reads the content; the shown text is a fixed label, so a grid cell never carries
  // a whole blob.
  if (!Display) return GetValue().AsString();
  return DataType() == ftMemo ? "(MEMO)" : "(BLOB)";
}

std::unique_ptr<TField> CreateField(TFieldType Type, const std::string& Name, TFieldKind Kind) {
  switch (Type) {
  case ftString:
    return std::make_unique<TStringField>(Name, Kind);
  case ftWideString:
    return std::make_unique<TWideStringField>(Name, Kind);
  case ftSmallint:
    return std::make_unique<TSmallintField>(Name, Kind);
  case ftInteger:
    return std::make_unique<TIntegerField>(Name, Kind);
  case ftWord:
    return std::make_unique<TWordField>(Name, Kind);
  case ftLargeint:
    return std::make_unique<TLargeintField>(Name, Kind);
  case ftFloat:
    return std::make_unique<TFloatField>(Name, Kind);
  case ftCurrency:
    return std::make_unique<TCurrencyField>(Name, Kind);
  case ftBCD:
    return std::make_unique<TBCDField>(Name, Kind);
  case ftBoolean:
    return std::make_unique<TBooleanField>(Name, Kind);
  case ftDate:
    return std::make_unique<TDateField>(Name, Kind);
  case ftTime:
    return std::make_unique<TTimeField>(Name, Kind);
  case ftDateTime:
    return std::make_unique<TDateTimeField>(Name, Kind);
  case ftBlob:
    return std::make_unique<TBlobField>(Name, Kind);
  case ftMemo:
    return std::make_unique<TMemoField>(Name, Kind);
  case ftUnknown:
    break;
  }
  // ftUnknown gets the base class, whose Convert stores values unchanged and whose ParseText keeps
  // text as a string.
  return std::make_unique<TField>(ftUnknown, Name, Kind);
}

// ---------------------------------------------------------------------------------------

TField* TFields::FindField(std::string_view Name) const {
  // The map is keyed by upper-case name, so the search name must be folded the same way, and
  // whoever fills the map must do so too.
  auto It = FByName.find(UpperCase(Name));
  return It == FByName.end() ? nullptr : It->second;
}

TField* TFields::FieldByName(std::string_view Name) const {
  TField* F = FindField(Name);
  if (!F) throw EDatabaseError(FormatMessage(DbConsts::SFieldNotFound, std::string(Name)));
  return F;
}

void TFieldDefs::Add(std::string Name, TFieldType Type, int32_t Size, bool Required) {
  // The check ignores case, so "Id" and "ID" collide, and it comes before the push so that a
  // refused name leaves the list unchanged.
  if (IndexOf(Name) >= 0) throw EDatabaseError(FormatMessage(DbConsts::SDuplicateFieldName, Name));
  FItems.push_back({std::move(Name), Type, Size, Required});
}

int32_t TFieldDefs::IndexOf(std::string_view Name) const {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (SameText(FItems[I].Name, Name)) return static_cast<int32_t>(I);
  return -1;
}

} // namespace orvi
