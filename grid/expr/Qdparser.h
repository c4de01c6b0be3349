// The tokenizer of expression text (TExpParser) and a small integer calculator built on
// it (TExpMan). The expression graph uses the tokenizer to find the names inside a
// formula; the calculator is a self-contained service with two precedence levels.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TStream;

// Token kinds. Any other value is the single character that forms the token.
inline constexpr char toEOF = 0;
inline constexpr char toSymbol = 1;
inline constexpr char toString = 2;
inline constexpr char toInteger = 3;
inline constexpr char toFloat = 4;
inline constexpr char toWString = 5;
inline constexpr char toOperator = 6;

class TExpParser : public TObject {
  ORVI_CLASS(TExpParser)
public:
  static constexpr int32_t ParseBufSize = 4096;

  // Reads from Stream, which stays the caller's.
  explicit TExpParser(TStream& Stream);
  // Reads from its own copy of Text.
  explicit TExpParser(const std::string& Text);
  ~TExpParser() override;
  TExpParser(const TExpParser&) = delete;
  TExpParser& operator=(const TExpParser&) = delete;

  char NextToken();
  char Token() const { return FToken; }
  int32_t SourceLine() const { return FSourceLine; }
  // Offset of the current token's start within the whole source.
  int64_t SourcePos() const { return FOrigin + FTokenStart; }

  std::string TokenString() const;
  std::u16string TokenWideString() const;
  int64_t TokenInt() const;  // EConvertError when the text is no 64-bit integer
  double TokenFloat() const; // EConvertError when the text is no number
  bool TokenSymbolIs(const std::string& S) const;
  std::string TokenComponentIdent();

  void CheckToken(char T);
  void CheckTokenSymbol(const std::string& S);
  // Pairs of hexadecimal digits up to a "}" become bytes of Stream.
  void HexToBinary(TStream& Stream);

  [[noreturn]] void Error(const std::string& Message) const;
  [[noreturn]] void ErrorFmt(const char* Pattern, const std::string& Arg) const;
  [[noreturn]] void ErrorStr(const std::string& Message) const;

private:
  TStream* FStream;
  std::unique_ptr<TStream> FOwnedStream;
  std::vector<char> FBuffer;
  int32_t FSourcePtr = 0; // current reading position in the buffer
  int32_t FSourceEnd = 0; // end of the bytes in the buffer
  int32_t FTokenStart = 0;
  int32_t FTokenEnd = 0; // end of the token's text as written
  int64_t FOrigin = 0;   // offset of the buffer's first byte within the source
  int32_t FSourceLine = 1;
  char FToken = toEOF;
  bool FAmpersandName = false;
  std::string FStringValue;  // decoded toString text
  std::u16string FWideValue; // decoded toString / toWString text

  void Init();
  // The byte Ahead places after the reading position, refilling the buffer while keeping
  // the current token; -1 past the end of the text.
  int Peek(int32_t Ahead = 0);
  bool ReadBuffer();
  void SkipBlanks();
  char ScanName();
  char ScanAmpersandName();
  char ScanHexNumber();
  char ScanNumber();
  char ScanString();
  void ScanQuotedPart(std::string& Part);
  void AppendCharCode(std::string& Narrow, bool& Wide);
};

// The integer calculator.
enum class TExpOperator { opNone, opAdd, opDec, opMul, opDiv };
int OpPRI(TExpOperator Op);

class EExpMan : public Exception {
public:
  using Exception::Exception;
};

// A stack of untyped pointers; Clear hands every item to DestroyItem.
class TStack : public TObject {
  ORVI_CLASS(TStack)
public:
  TStack() = default;
  ~TStack() override;
  TStack(const TStack&) = delete;
  TStack& operator=(const TStack&) = delete;

  virtual void DestroyItem(void* Item) {}
  void Clear();
  bool IsEmpty() const { return FItems.empty(); }
  void Push(void* Item) { FItems.push_back(Item); }
  void* Top() const; // nil when empty
  void* Popup();     // nil when empty

private:
  std::vector<void*> FItems;
};

// A stack of (value, operator) pairs.
class TExpStack : public TStack {
  ORVI_CLASS(TExpStack)
public:
  struct TItem {
    int64_t Value;
    TExpOperator Operator;
  };
  ~TExpStack() override;
  void DestroyItem(void* Item) override;
  void Push(int64_t Value, TExpOperator Operator);
  bool Pupup(int64_t& Value, TExpOperator& Operator);
  bool Top(TItem& Item) const;
};

class TExpMan : public TObject {
  ORVI_CLASS(TExpMan)
public:
  int64_t Run(const std::string& Text);
  int64_t InternalRun(TExpParser& Parser, TExpStack& Stack);
  // EExpMan for opNone; EDivByZero and EIntOverflow for what no 64-bit integer holds.
  int64_t Calc(int64_t A, int64_t B, TExpOperator Op);
  TExpOperator Operator(char C);
};

namespace ExpManConsts {
inline constexpr const char* SUnsupportedOperator = "不支持该运算符";
inline constexpr const char* SMissingRightOperand = "缺少右操作数";
inline constexpr const char* SInvalidExpression = "非法表达式";
} // namespace ExpManConsts

} // namespace orvi
