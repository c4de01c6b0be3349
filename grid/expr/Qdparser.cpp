// Tokenizer: the source is read through a fixed buffer. A token never leaves the buffer
// while it is current: refilling moves the current token to the buffer's start, so a
// token longer than the buffer is the "line too long" error.
#include "grid/expr/Qdparser.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <charconv>
#include <cstring>

namespace orvi {

// Splits expression text into tokens on demand and calculates integer formulas from them. The
// tokenizer pulls bytes from a stream through one lookahead routine, and its scanners only advance
// the reading position; token text is cut from the buffer or from decoded string values when asked
// for. Construction already reads the first token, so callers look at the current token before
// asking for the next. The calculator makes one pass over the tokens, parking a left operand and
// its operator on a stack whenever a tighter operator follows.
ORVI_IMPLEMENT_CLASS(TExpParser, TObject)
ORVI_IMPLEMENT_CLASS(TStack, TObject)
ORVI_IMPLEMENT_CLASS(TExpStack, TStack)
ORVI_IMPLEMENT_CLASS(TExpMan, TObject)

namespace {
// These tests take an int so that the -1 from Peek at the end of the text simply fails them. Bytes
// of 128 and above are not letters either.
bool IsLetter(int C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsDigit(int C) { return C >= '0' && C <= '9'; }
bool IsNameChar(int C) { return IsLetter(C) || IsDigit(C); }
bool IsHexDigit(int C) { return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }
// C must already have passed IsHexDigit. Setting bit 0x20 turns upper case into lower case, so "F"
// and "f" both give 15.
int HexValue(int C) {
  if (IsDigit(C)) return C - '0';
  return (C | 0x20) - 'a' + 10;
}
// Largest code a "#" character code may give: the last Unicode code point.
constexpr int32_t MaxCharCode = 0x10FFFF;

// Codes from 0x10000 up need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void AppendUTF16(std::u16string& S, int32_t Code) {
  if (Code < 0x10000) {
    S += static_cast<char16_t>(Code);
  } else {
    Code -= 0x10000;
    S += static_cast<char16_t>(0xD800 + (Code >> 10));
    S += static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
  }
}
} // namespace

// ---------------------------------------------------------------------------------------
// TExpParser

TExpParser::TExpParser(TStream& Stream) : FStream(&Stream) { Init(); }

TExpParser::TExpParser(const std::string& Text)
    : FStream(nullptr), FOwnedStream(std::make_unique<TStringStream>(Text)) {
  // FStream is declared before FOwnedStream and so is initialized first; it can only be pointed at
  // the owned stream here, and must be before Init reads from it.
  FStream = FOwnedStream.get();
  Init();
}

// Defined here because the header only forward-declares TStream, and destroying FOwnedStream needs
// the complete type.
TExpParser::~TExpParser() = default;

// Scans the first token, so a malformed one raises EParserError from the constructor.
void TExpParser::Init() {
  FBuffer.resize(ParseBufSize);
  FSourceLine = 1;
  NextToken();
}

// Makes room by dropping the bytes before FTokenStart, then appends what the stream delivers.
// False means that the stream had nothing more.
bool TExpParser::ReadBuffer() {
  // Everything before the current token is done with.
  const int32_t Shift = FTokenStart;
  if (Shift > 0) {
    // The two ranges can overlap, hence memmove. Every buffer index must then move by the same
    // Shift, while FOrigin grows by it so that SourcePos stays the same.
    std::memmove(FBuffer.data(), FBuffer.data() + Shift, FSourceEnd - Shift);
    FOrigin += Shift;
    FSourceEnd -= Shift;
    FSourcePtr -= Shift;
    FTokenEnd -= Shift;
    FTokenStart = 0;
  }
  if (FSourceEnd == ParseBufSize) Error(RtlConsts::SLineTooLong);
  const int64_t Got = FStream->Read(FBuffer.data() + FSourceEnd, ParseBufSize - FSourceEnd);
  FSourceEnd += static_cast<int32_t>(Got);
  return Got > 0;
}

int TExpParser::Peek(int32_t Ahead) {
  // ReadBuffer may move FSourcePtr, so the condition is worked out afresh after each refill.
  // Callers must likewise not keep buffer positions of their own across a Peek.
  while (FSourcePtr + Ahead >= FSourceEnd)
    if (!ReadBuffer()) return -1;
  // Without the unsigned cast, a byte of 0xFF could be taken for the -1 that marks the end.
  return static_cast<unsigned char>(FBuffer[FSourcePtr + Ahead]);
}

void TExpParser::SkipBlanks() {
  for (;;) {
    // Moving the token start along with each blank lets a refill discard the blanks, so a run of
    // them longer than the buffer is no error.
    FTokenStart = FSourcePtr;
    const int C = Peek();
    if (C < 0 || C > ' ') return;
    if (C == '\n') ++FSourceLine;
    ++FSourcePtr;
  }
}

char TExpParser::NextToken() {
  SkipBlanks();
  FTokenStart = FSourcePtr;
  FAmpersandName = false;
  const int C = Peek();
  char Kind;
  if (C < 0) {
    Kind = toEOF;
  } else if (C == '+' || C == '-' || C == '*' || C == '/') {
    // A sign is a token of its own, so "-5" arrives as an operator and an integer.
    ++FSourcePtr;
    Kind = toOperator;
  } else if (IsLetter(C)) {
    Kind = ScanName();
  } else if (C == '&') {
    Kind = ScanAmpersandName();
  } else if (C == '$') {
    Kind = ScanHexNumber();
  } else if (IsDigit(C)) {
    Kind = ScanNumber();
  } else if (C == '\'' || C == '#') {
    Kind = ScanString();
  } else {
    ++FSourcePtr;
    // The character serves as its own kind. It can't collide with the token constants 0 to 6,
    // because SkipBlanks has already passed over everything up to the space.
    Kind = static_cast<char>(C);
  }
  FTokenEnd = FSourcePtr;
  FToken = Kind;
  return Kind;
}

char TExpParser::ScanName() {
  do ++FSourcePtr;
  while (IsNameChar(Peek()));
  return toSymbol;
}

char TExpParser::ScanAmpersandName() {
  FAmpersandName = true;
  ++FSourcePtr;
  // Only a space or the end of the text stops such a name, so "&a+b c" yields the one symbol
  // "a+b".
  for (int C = Peek(); C >= 0 && C != ' '; C = Peek()) ++FSourcePtr;
  return toSymbol;
}

char TExpParser::ScanHexNumber() {
  do ++FSourcePtr;
  while (IsHexDigit(Peek()));
  return toInteger;
}

char TExpParser::ScanNumber() {
  char Kind = toInteger;
  auto TakeDigits = [&] {
    while (IsDigit(Peek())) ++FSourcePtr;
  };
  TakeDigits();
  // The point belongs to the number only when a digit follows: "1.5" is one float, while "1.x"
  // gives the integer 1 and then a ".".
  if (Peek() == '.' && IsDigit(Peek(1))) {
    ++FSourcePtr;
    TakeDigits();
    Kind = toFloat;
  }
  const int E = Peek();
  if (E == 'E' || E == 'e') {
    const int After = Peek(1);
    // Looking one byte past the "E" before taking it leaves "2em" as the integer 2 followed by the
    // symbol "em".
    if (IsDigit(After)) {
      ++FSourcePtr;
      TakeDigits();
      Kind = toFloat;
    } else if (After == '+' || After == '-') {
      ++FSourcePtr; // the "E" is part of the number even when no digit follows the sign
      if (IsDigit(Peek(1))) {
        ++FSourcePtr;
        TakeDigits();
        Kind = toFloat;
      }
    }
  }
  return Kind;
}

void TExpParser::ScanQuotedPart(std::string& Part) {
  ++FSourcePtr; // opening quote
  for (;;) {
    const int C = Peek();
    if (C < 0 || C == '\n' || C == '\r') Error(RtlConsts::SInvalidString);
    ++FSourcePtr;
    if (C == '\'') {
      // A quote ends the part unless a second one follows directly; the pair then stands for one
      // quote, so 'it''s' decodes to it's.
      if (Peek() != '\'') return;
      ++FSourcePtr;
    }
    Part += static_cast<char>(C);
  }
}

void TExpParser::AppendCharCode(std::string& Narrow, bool& Wide) {
  ++FSourcePtr; // "#"
  int32_t Code = 0;
  while (IsDigit(Peek())) {
    Code = Code * 10 + (Peek() - '0');
    // Checking after each digit also keeps Code far below the int32_t limit, however many digits
    // follow.
    if (Code > MaxCharCode) Error(RtlConsts::SInvalidString);
    ++FSourcePtr;
  }
  if (Code > 127)
    Wide = true;
  else
    Narrow += static_cast<char>(Code);
  AppendUTF16(FWideValue, Code);
}

// Joins quoted parts and character codes that touch: 'A'#66 is the single string AB. Both the
// narrow and the wide value are built along the way, since a code above 127 may turn up only in
// the last part.
char TExpParser::ScanString() {
  FStringValue.clear();
  FWideValue.clear();
  bool Wide = false;
  for (int C = Peek(); C == '\'' || C == '#'; C = Peek()) {
    if (C == '#') {
      AppendCharCode(FStringValue, Wide);
    } else {
      // Each part is collected whole before conversion, because a UTF-8 character can span several
      // bytes.
      std::string Part;
      ScanQuotedPart(Part);
      FStringValue += Part;
      FWideValue += UTF8ToUTF16(Part);
    }
  }
  return Wide ? toWString : toString;
}

// A toString token gives its decoded text, other kinds the text as written, less the leading "&"
// of an ampersand name. For toWString that includes quotes and "#" codes; TokenWideString has the
// decoded value.
std::string TExpParser::TokenString() const {
  if (FToken == toString) return FStringValue;
  const int32_t Start = FTokenStart + (FToken == toSymbol && FAmpersandName ? 1 : 0);
  return std::string(FBuffer.data() + Start, FBuffer.data() + FTokenEnd);
}

std::u16string TExpParser::TokenWideString() const {
  if (FToken == toString || FToken == toWString) return FWideValue;
  return UTF8ToUTF16(TokenString());
}

int64_t TExpParser::TokenInt() const {
  const std::string Text = TokenString();
  const char* First = Text.data();
  const char* Last = First + Text.size();
  int Base = 10;
  if (!Text.empty() && Text[0] == '$') {
    ++First;
    Base = 16;
  }
  uint64_t Magnitude = 0;
  auto [End, Err] = std::from_chars(First, Last, Magnitude, Base);
  // Decimal text must fit a signed value, whereas hexadecimal may use all 64 bits:
  // $FFFFFFFFFFFFFFFF becomes -1. A lone "$" has no digits and raises.
  const bool Fits = Base == 16 || Magnitude <= static_cast<uint64_t>(INT64_MAX);
  if (First == Last || Err != std::errc() || End != Last || !Fits)
    throw EConvertError(FormatMessage(RtlConsts::SInvalidInteger, Text));
  // Sixteen hexadecimal digits may fill the sign bit.
  return static_cast<int64_t>(Magnitude);
}

// Integer tokens in decimal convert too. The whole text must be consumed, and a value out of
// double's range raises as well.
double TExpParser::TokenFloat() const {
  const std::string Text = TokenString();
  double Value = 0;
  auto [End, Err] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Text.empty() || Err != std::errc() || End != Text.data() + Text.size())
    throw EConvertError(FormatMessage(RtlConsts::SInvalidFloat, Text));
  return Value;
}

bool TExpParser::TokenSymbolIs(const std::string& S) const {
  return FToken == toSymbol && SameText(TokenString(), S);
}

// Extends the current symbol over directly following ".name" parts, so "A.B.C" becomes one token.
// FTokenStart stays put, which keeps the whole identifier in the buffer during refills.
std::string TExpParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  while (Peek() == '.') {
    ++FSourcePtr;
    if (!IsLetter(Peek())) Error(RtlConsts::SIdentifierExpected);
    do ++FSourcePtr;
    while (IsNameChar(Peek()));
  }
  FTokenEnd = FSourcePtr;
  return TokenString();
}

// A caller that wants a string also accepts the wide kind, but not the other way round. The cases
// need no break because the error methods don't return.
void TExpParser::CheckToken(char T) {
  if (FToken == T || (T == toString && FToken == toWString)) return;
  switch (T) {
  case toSymbol:
    Error(RtlConsts::SIdentifierExpected);
  case toString:
  case toWString:
    Error(RtlConsts::SStringExpected);
  case toInteger:
  case toFloat:
    Error(RtlConsts::SNumberExpected);
  default:
    ErrorFmt(RtlConsts::SCharExpected, std::string(1, T));
  }
}

void TExpParser::CheckTokenSymbol(const std::string& S) {
  if (!TokenSymbolIs(S)) ErrorFmt(RtlConsts::SSymbolExpected, S);
}

// Reads raw text from just after the current token. Blanks may separate pairs but not split one;
// "4A" writes 4 * 16 + 10 = 74. The end of the text before "}" fails the digit test and raises.
// Afterwards "}" is the current token.
void TExpParser::HexToBinary(TStream& Stream) {
  SkipBlanks();
  while (Peek() != '}') {
    const int High = Peek(), Low = Peek(1);
    if (!IsHexDigit(High) || !IsHexDigit(Low)) Error(RtlConsts::SInvalidBinary);
    Stream.WriteUInt8(static_cast<uint8_t>(HexValue(High) * 16 + HexValue(Low)));
    FSourcePtr += 2;
    SkipBlanks();
  }
  NextToken();
}

void TExpParser::Error(const std::string& Message) const { ErrorStr(Message); }

void TExpParser::ErrorFmt(const char* Pattern, const std::string& Arg) const {
  ErrorStr(FormatMessage(Pattern, Arg));
}

// The line reported is the one the reading position has reached.
void TExpParser::ErrorStr(const std::string& Message) const {
  throw EParserError(FormatMessage(RtlConsts::SParseError, Message, std::to_string(FSourceLine)));
}

// ---------------------------------------------------------------------------------------
// Stacks

TStack::~TStack() { FItems.clear(); }

void TStack::Clear() {
  while (!IsEmpty()) DestroyItem(Popup());
}

void* TStack::Top() const { return FItems.empty() ? nullptr : FItems.back(); }

// The item leaves the stack without being destroyed, so freeing it passes to the caller.
void* TStack::Popup() {
  if (FItems.empty()) return nullptr;
  void* Item = FItems.back();
  FItems.pop_back();
  return Item;
}

// Clear has to run here: once the base destructor runs, the virtual call would no longer reach
// this class's DestroyItem and the pairs would leak.
TExpStack::~TExpStack() { Clear(); }

void TExpStack::DestroyItem(void* Item) { delete static_cast<TItem*>(Item); }

void TExpStack::Push(int64_t Value, TExpOperator Operator) {
  TStack::Push(new TItem{Value, Operator});
}

// Frees the popped pair after copying it out. On an empty stack it returns false and leaves both
// arguments untouched.
bool TExpStack::Pupup(int64_t& Value, TExpOperator& Operator) {
  std::unique_ptr<TItem> Item(static_cast<TItem*>(Popup()));
  if (!Item) return false;
  Value = Item->Value;
  Operator = Item->Operator;
  return true;
}

// Hands out a copy; the stack keeps the pair.
bool TExpStack::Top(TItem& Item) const {
  auto* P = static_cast<TItem*>(TStack::Top());
  if (!P) return false;
  Item = *P;
  return true;
}

// ---------------------------------------------------------------------------------------
// TExpMan

int OpPRI(TExpOperator Op) {
  switch (Op) {
  case TExpOperator::opAdd:
  case TExpOperator::opDec:
    return 1;
  case TExpOperator::opMul:
  case TExpOperator::opDiv:
    return 2;
  default:
    return 0;
  }
}

int64_t TExpMan::Run(const std::string& Text) {
  TStringStream Stream(Text);
  TExpParser Parser(Stream);
  TExpStack Stack;
  return InternalRun(Parser, Stack);
}

int64_t TExpMan::Calc(int64_t A, int64_t B, TExpOperator Op) {
  int64_t R = 0;
  bool Overflow = false;
  switch (Op) {
  case TExpOperator::opAdd:
    Overflow = __builtin_add_overflow(A, B, &R);
    break;
  case TExpOperator::opDec:
    Overflow = __builtin_sub_overflow(A, B, &R);
    break;
  case TExpOperator::opMul:
    Overflow = __builtin_mul_overflow(A, B, &R);
    break;
  case TExpOperator::opDiv:
    if (B == 0) throw EDivByZero(RtlConsts::SDivByZero);
    // The quotient would be 2^63, one more than int64_t holds, and the division itself is
    // undefined in C++, so this is tested before dividing.
    Overflow = A == INT64_MIN && B == -1;
    if (!Overflow) R = A / B;
    break;
  default:
    throw EExpMan(ExpManConsts::SUnsupportedOperator);
  }
  if (Overflow) throw EIntOverflow(RtlConsts::SIntOverflow);
  return R;
}

TExpOperator TExpMan::Operator(char C) {
  switch (C) {
  case '+':
    return TExpOperator::opAdd;
  case '-':
    return TExpOperator::opDec;
  case '*':
    return TExpOperator::opMul;
  case '/':
    return TExpOperator::opDiv;
  default:
    return TExpOperator::opNone;
  }
}

namespace {
// The operands and the pending operator of the calculator's loop.
struct TCalcState {
  int64_t Left = 0, Right = 0;
  // The flags tell an operand of 0 from one not read yet. Negate keeps a leading minus until its
  // integer arrives.
  bool HasLeft = false, HasRight = false, Negate = false;
  TExpOperator Pending = TExpOperator::opNone;
};

// Applies every stacked pair whose operator binds at least as tightly as NewOp (all of
// them for opNone) to Value.
int64_t FoldStack(TExpMan& Man, TExpStack& Stack, int64_t Value, TExpOperator NewOp) {
  TExpStack::TItem Top;
  // Equal precedence folds too, which makes operators group from the left. In "10-2*3-1" the
  // second minus arrives with Value 6 and (10, -) stacked, giving 4 before the 1 is subtracted.
  while (Stack.Top(Top) && (NewOp == TExpOperator::opNone || OpPRI(NewOp) <= OpPRI(Top.Operator))) {
    Stack.Pupup(Top.Value, Top.Operator);
    Value = Man.Calc(Top.Value, Value, Top.Operator);
  }
  return Value;
}
} // namespace

// Traced for "2+3*4": at "*" the pair (2, +) is stacked and 3 becomes the left operand; at the end
// 3 * 4 gives 12 and folding the stack gives 14. An exception may leave pairs behind, which the
// stack's destructor frees.
int64_t TExpMan::InternalRun(TExpParser& Parser, TExpStack& Stack) {
  TCalcState S;
  for (char T = Parser.Token(); T != toEOF; T = Parser.NextToken()) {
    if (T == toInteger) {
      const int64_t V = Parser.TokenInt();
      if (!S.HasLeft) {
        // Going through Calc gives the negation the same overflow check as other subtractions.
        S.Left = S.Negate ? Calc(0, V, TExpOperator::opDec) : V;
        S.HasLeft = true;
        S.Negate = false;
      } else if (!S.HasRight) {
        S.Right = V;
        S.HasRight = true;
      }
    } else if (T == toOperator) {
      const TExpOperator Op = Operator(Parser.TokenString()[0]);
      // No operator is pending yet, so this one either follows the first operand or is a sign
      // before it.
      if (S.Pending == TExpOperator::opNone) {
        if (S.HasLeft)
          S.Pending = Op;
        else if (Op == TExpOperator::opDec)
          S.Negate = true;
        continue;
      }
      // A sign is accepted only before the first operand, so "2*-3" raises here.
      if (!S.HasRight) throw EExpMan(ExpManConsts::SMissingRightOperand);
      if (OpPRI(S.Pending) < OpPRI(Op)) {
        Stack.Push(S.Left, S.Pending);
      } else {
        S.Right = FoldStack(*this, Stack, Calc(S.Left, S.Right, S.Pending), Op);
      }
      // The right operand, or the result folded into it, becomes the left operand of the new
      // operator.
      S.Left = S.Right;
      S.HasRight = false;
      S.Pending = Op;
    } else {
      throw EExpMan(ExpManConsts::SInvalidExpression);
    }
  }
  // Without an operator the result is the single operand; empty text has none and raises.
  if (S.Pending == TExpOperator::opNone) {
    if (!S.HasLeft) throw EExpMan(ExpManConsts::SInvalidExpression);
    return S.Left;
  }
  if (!S.HasRight) throw EExpMan(ExpManConsts::SMissingRightOperand);
  return FoldStack(*this, Stack, Calc(S.Left, S.Right, S.Pending), TExpOperator::opNone);
}

} // namespace orvi
