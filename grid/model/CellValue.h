// TCellValue: the value a cell holds.
//
// Nothing, a number, or a string: a string of up to eight bytes in place, a longer one
// as a block of its own (4-byte length, the bytes, a terminating zero) that the value
// frees. A grid holds millions of them inside its cells, so the value is neither copied
// nor moved: the cell reads and sets it in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvi {

enum TQdCellValueType : uint8_t { zvtNull, zvtNumber, zvtString, zvtFormula };

class TCellValue {
public:
  TCellValue() = default;
  TCellValue(const TCellValue&) = delete;
  TCellValue& operator=(const TCellValue&) = delete;
  ~TCellValue() {
    if (HasBlock()) FreeBlock(FData.Block);
  }

  TQdCellValueType Type() const { return FType; }
  // The number while Type() is zvtNumber.
  double Number() const { return FData.Number; }
  // The string; empty unless Type() is zvtString.
  std::string_view Text() const {
    if (FType != zvtString) return {};
    if (FShortLength) return {FData.Short, FShortLength};
    uint32_t Length;
    std::memcpy(&Length, FData.Block, sizeof Length);
    return {FData.Block + sizeof Length, Length};
  }

  void Clear() {
    if (HasBlock()) FreeBlock(FData.Block);
    FData.Number = 0.0;
    FShortLength = 0;
    FType = zvtNull;
  }
  void SetNumber(double Value) {
    if (FType != zvtNumber) Clear();
    FType = zvtNumber;
    FData.Number = Value;
  }
  // The empty string clears. When a long string finds no memory the value stays as it was.
  void SetText(std::string_view S) {
    if (S.size() > sizeof FData.Short) {
      SetLongText(S);
      return;
    }
    Clear();
    if (S.empty()) return;
    std::memcpy(FData.Short, S.data(), S.size());
    FShortLength = static_cast<uint8_t>(S.size());
    FType = zvtString;
  }

private:
  union {
    double Number;
    char* Block;
    char Short[8];
  } FData{0.0};
  TQdCellValueType FType = zvtNull;
  uint8_t FShortLength = 0; // 1 .. 8 for a string stored in place

  bool HasBlock() const { return FType == zvtString && !FShortLength; }
  void SetLongText(std::string_view S);
  static void FreeBlock(char* Block);
};

} // namespace orvi
