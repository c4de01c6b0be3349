// A value of one of the platform's variant kinds: empty, null, integer, double,
// currency, string, Boolean or date, with conversions between them.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string>
#include <variant>

namespace orvi {

enum TVarType : uint16_t {
  varEmpty = 0,
  varNull = 1,
  varInteger = 3, // fits in 32 bits
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varBoolean = 11,
  varInt64 = 20, // needs more than 32 bits
  varString = 0x100,
};

class Variant {
public:
  Variant() = default; // empty
  Variant(int32_t V) : FValue(static_cast<int64_t>(V)) {}
  Variant(int64_t V) : FValue(V) {}
  Variant(double V) : FValue(V) {}
  Variant(Currency V) : FValue(V) {}
  Variant(bool V) : FValue(V) {}
  Variant(std::string V) : FValue(std::move(V)) {}
  Variant(const char* V) : FValue(std::string(V)) {}
  static Variant Null();
  static Variant FromDateTime(TDateTime V);

  TVarType VarType() const;
  bool IsEmpty() const { return FValue.index() == 0; }
  bool IsNull() const { return FValue.index() == 1; }
  bool IsNumeric() const; // integer, double or currency
  std::string TypeName() const;

  // Conversions raise EVariantTypeCastError when the value cannot become the type
  // (null to anything but a string via VarToStr, text that is no number ...).
  // Empty converts to 0, "" and false. True converts to -1 as a number.
  int64_t AsInt64() const;
  int32_t AsInteger() const; // ERangeError outside 32 bits
  double AsDouble() const;
  Currency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  std::string AsString() const;

  // Same kind and value; integers, doubles and currencies compare by value.
  friend bool operator==(const Variant& A, const Variant& B);

private:
  struct NullValue {
    friend bool operator==(NullValue, NullValue) { return true; }
  };
  struct DateValue {
    TDateTime Value;
    friend bool operator==(DateValue A, DateValue B) { return A.Value == B.Value; }
  };
  using Storage = std::variant<std::monostate, NullValue, int64_t, double, Currency, bool,
                               std::string, DateValue>;
  Storage FValue;

  [[noreturn]] void CastError(TVarType Target) const;
};

// The variant as text, with null and empty as the empty string.
std::string VarToStr(const Variant& V);
inline bool VarIsNull(const Variant& V) { return V.IsNull(); }
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
// Null or empty.
inline bool VarIsClear(const Variant& V) { return V.IsNull() || V.IsEmpty(); }

} // namespace orvi
