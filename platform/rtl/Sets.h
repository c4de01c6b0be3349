// Sets of enumeration values (ordinals 0 .. 63), the platform's option sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace orvi {

// Keeps a set of enumeration values in one 64-bit word, one bit per ordinal, so that membership,
// union, difference, intersection and the subset test are each a few bit operations. Include and
// Exclude change the set in place and return it for chaining, while the operators build new sets
// through FromBits.
template <class E> class TSet {
  static_assert(std::is_enum_v<E>, "a set holds values of an enumeration");

public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) FBits |= Bit(Item);
  }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E Item) {
    FBits |= Bit(Item);
    return *this;
  }
  constexpr TSet& Exclude(E Item) {
    FBits &= ~Bit(Item);
    return *this;
  }
  friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.FBits & B.FBits); }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }
  // A is a subset of B.
  friend constexpr bool operator<=(TSet A, TSet B) { return (A.FBits & ~B.FBits) == 0; }

private:
  uint64_t FBits = 0;
  // The one is 64 bits wide before the shift, so ordinals 32 to 63 work too: ordinal 40 sets bit
  // 40.
  static constexpr uint64_t Bit(E Item) { return uint64_t{1} << static_cast<unsigned>(Item); }
};

} // namespace orvi
