/*
 * Converts the one value held in FValue to numbers, Booleans, dates and text. The switches test
 * the index of the stored alternative, so their case numbers must follow the order of Storage in
 * the class. AsDouble is the shared path: AsInt64, AsCurrency, AsBoolean and AsDateTime fall back
 * on it, and AsInteger narrows what AsInt64 returns. These callers deal with null themselves, so
 * that the error names their own target type instead of Double.
 */
#include "platform/rtl/Variant.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <limits>

namespace orvi {

namespace {
const char* VarTypeName(TVarType T) {
  switch (T) {
  case varEmpty:
    return "Empty";
  case varNull:
    return "Null";
  case varInteger:
    return "Integer";
  case varDouble:
    return "Double";
  case varCurrency:
    return "Currency";
  case varDate:
    return "Date";
  case varBoolean:
    return "Boolean";
  case varInt64:
    return "Int64";
  case varString:
    return "String";
  }
  return "Unknown";
}

// Doubles outside the 64-bit range cannot become integers.
int64_t DoubleToInt64(double V) {
  try {
    return Round(V);
  } catch (const ERangeError&) {
    throw EVariantTypeCastError(FormatMessage(RtlConsts::SVarTypeCastError, "Double", "Int64"));
  }
}
} // namespace

Variant Variant::Null() {
  Variant V;
  V.FValue = NullValue{};
  return V;
}

// The DateValue wrapper keeps a date apart from a plain double: VarType reports varDate, and a
// date does not equal a double of the same value.
Variant Variant::FromDateTime(TDateTime Value) {
  Variant V;
  V.FValue = DateValue{Value};
  return V;
}

// Integers share one 64-bit alternative, so the kind depends on the value and not on the
// constructor: 2147483647 gives varInteger, 2147483648 gives varInt64.
TVarType Variant::VarType() const {
  switch (FValue.index()) {
  case 0:
    return varEmpty;
  case 1:
    return varNull;
  case 2: {
    int64_t I = std::get<int64_t>(FValue);
    return (I >= INT32_MIN && I <= INT32_MAX) ? varInteger : varInt64;
  }
  case 3:
    return varDouble;
  case 4:
    return varCurrency;
  case 5:
    return varBoolean;
  case 6:
    return varString;
  default:
    return varDate;
  }
}

bool Variant::IsNumeric() const {
  return std::holds_alternative<int64_t>(FValue) || std::holds_alternative<double>(FValue) ||
         std::holds_alternative<Currency>(FValue);
}

std::string Variant::TypeName() const { return VarTypeName(VarType()); }

// Does not return, which is why the switches below can end in a call to it without a return value.
void Variant::CastError(TVarType Target) const {
  throw EVariantTypeCastError(
      FormatMessage(RtlConsts::SVarTypeCastError, TypeName(), VarTypeName(Target)));
}

double Variant::AsDouble() const {
  switch (FValue.index()) {
  case 0:
    return 0.0;
  case 2:
    return static_cast<double>(std::get<int64_t>(FValue));
  case 3:
    return std::get<double>(FValue);
  case 4:
    return std::get<Currency>(FValue).ToDouble();
  case 5:
    return std::get<bool>(FValue) ? -1.0 : 0.0;
  case 6: {
    const std::string& S = std::get<std::string>(FValue);
    double D;
    if (TryStrToFloat(S, D)) return D;
    if (SameText(Trim(S), "True")) return -1.0;
    if (SameText(Trim(S), "False")) return 0.0;
    CastError(varDouble);
  }
  case 7:
    return std::get<DateValue>(FValue).Value;
  default:
    CastError(varDouble);
  }
}

int64_t Variant::AsInt64() const {
  if (auto* I = std::get_if<int64_t>(&FValue)) return *I;
  // Currency is rounded on its scaled integer, since a detour through double could lose digits of
  // a large amount. Division truncates toward zero, so Rest has the sign of the value: 2.5 stays
  // 2, 3.5 becomes 4 and -3.5 becomes -4.
  if (auto* C = std::get_if<Currency>(&FValue)) {
    int64_t Whole = C->Scaled / Currency::Scale;
    int64_t Rest = C->Scaled % Currency::Scale;
    // Halves to even, as for doubles.
    if (Rest > Currency::Scale / 2 || (Rest == Currency::Scale / 2 && (Whole & 1))) ++Whole;
    if (Rest < -Currency::Scale / 2 || (Rest == -Currency::Scale / 2 && (Whole & 1))) --Whole;
    return Whole;
  }
  if (IsNull()) CastError(varInt64);
  return DoubleToInt64(AsDouble());
}

int32_t Variant::AsInteger() const {
  if (IsNull()) CastError(varInteger);
  int64_t V = AsInt64();
  // A double beyond 64 bits has already failed in AsInt64 as a cast error; only values between the
  // two ranges get here.
  if (V < INT32_MIN || V > INT32_MAX) throw ERangeError(RtlConsts::SRangeError);
  return static_cast<int32_t>(V);
}

Currency Variant::AsCurrency() const {
  if (auto* C = std::get_if<Currency>(&FValue)) return *C;
  if (IsNull()) CastError(varCurrency);
  try {
    return Currency::FromDouble(AsDouble());
  } catch (const ERangeError&) {
    CastError(varCurrency);
  }
}

bool Variant::AsBoolean() const {
  switch (FValue.index()) {
  case 0:
    return false;
  case 5:
    return std::get<bool>(FValue);
  case 6: {
    std::string S = Trim(std::get<std::string>(FValue));
    if (SameText(S, "True")) return true;
    if (SameText(S, "False")) return false;
    double D;
    if (TryStrToFloat(S, D)) return D != 0.0;
    CastError(varBoolean);
  }
  case 1:
    CastError(varBoolean);
  default:
    return AsDouble() != 0.0;
  }
}

TDateTime Variant::AsDateTime() const {
  if (IsNull()) CastError(varDate);
  if (auto* S = std::get_if<std::string>(&FValue)) {
    TDateTime D;
    // A plain number in the text is taken as the date value itself; only other text is parsed as a
    // date.
    if (TryStrToFloat(*S, D) || TryStrToDateTime(*S, D)) return D;
    CastError(varDate);
  }
  return AsDouble();
}

std::string Variant::AsString() const {
  switch (FValue.index()) {
  case 0:
    return std::string();
  case 1:
    CastError(varString);
  case 2:
    return std::to_string(std::get<int64_t>(FValue));
  case 3:
    return FloatToStr(std::get<double>(FValue));
  case 4:
    return CurrToStr(std::get<Currency>(FValue));
  case 5:
    return std::get<bool>(FValue) ? "True" : "False";
  case 6:
    return std::get<std::string>(FValue);
  default:
    return DateTimeToStr(std::get<DateValue>(FValue).Value);
  }
}

bool operator==(const Variant& A, const Variant& B) {
  if (A.IsNumeric() && B.IsNumeric()) {
    // Two integers compare exactly, but mixed kinds go through double: integer 9007199254740993
    // equals double 9007199254740992.
    if (A.FValue.index() == B.FValue.index()) return A.FValue == B.FValue;
    return A.AsDouble() == B.AsDouble();
  }
  // Different alternatives are unequal here, so the text "1" does not equal the integer 1.
  return A.FValue == B.FValue;
}

std::string VarToStr(const Variant& V) { return VarIsClear(V) ? std::string() : V.AsString(); }

Currency Currency::FromDouble(double V) {
  double Scaled = V * static_cast<double>(Scale);
  // The upper literal rounds to 2^63, one above the largest int64_t, hence >= and not >. NaN needs
  // its own test because comparisons with it are false.
  if (std::isnan(Scaled) || Scaled >= 9223372036854775807.0 || Scaled <= -9223372036854775807.0)
    throw ERangeError(RtlConsts::SRangeError);
  return FromScaled(Round(Scaled));
}

} // namespace orvi
