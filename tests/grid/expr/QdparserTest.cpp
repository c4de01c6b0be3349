/*
 * Covers a tokenizer for expression text and a small integer calculator, TExpMan. A parser stands
 * on its first token as soon as it is built: Token gives the current one and NextToken moves on
 * until toEOF. The conversion and check calls work on the current token, so their place between
 * NextToken calls matters.
 */
#include "grid/expr/Qdparser.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace orvi;

namespace {
using TTokens = std::vector<std::pair<char, std::string>>;

// The end token stops the loop and is not listed, so empty or blank text gives an empty list.
TTokens Tokenize(const std::string& Text) {
  TExpParser P(Text);
  TTokens R;
  for (char T = P.Token(); T != toEOF; T = P.NextToken()) R.emplace_back(T, P.TokenString());
  return R;
}

// An empty result means that the text was cut without a parser error. Other exceptions pass
// through to the test.
std::string ParserErrorOf(const std::string& Text) {
  try {
    Tokenize(Text);
  } catch (const EParserError& E) {
    return E.Message();
  }
  return "";
}
} // namespace

TEST(ExpParser, CutsTextIntoTokens) {
  // A dot or an "E" joins a number only when the right characters follow: "1.5E+3" is one float,
  // but "1.E5" is three tokens. In strings a doubled quote stands for one and "#33" adds character
  // 33, "!".
  struct Case {
    std::string Text;
    TTokens Tokens;
  } Cases[] = {
      {"A1+B2", {{toSymbol, "A1"}, {toOperator, "+"}, {toSymbol, "B2"}}},
      {"1.E5", {{toInteger, "1"}, {'.', "."}, {toSymbol, "E5"}}},
      {"1.5E+3", {{toFloat, "1.5E+3"}}},
      {"2e-7*3", {{toFloat, "2e-7"}, {toOperator, "*"}, {toInteger, "3"}}},
      {"2E", {{toInteger, "2"}, {toSymbol, "E"}}},
      // A sign without a digit after the "E": the "E" stays with the number.
      {"2E+x", {{toInteger, "2E"}, {toOperator, "+"}, {toSymbol, "x"}}},
      {"&数量 *2", {{toSymbol, "数量"}, {toOperator, "*"}, {toInteger, "2"}}},
      {"&a.b(c)+1", {{toSymbol, "a.b(c)+1"}}},
      {"x@12", {{toSymbol, "x"}, {'@', "@"}, {toInteger, "12"}}},
      {"$1F+$", {{toInteger, "$1F"}, {toOperator, "+"}, {toInteger, "$"}}},
      {"-3", {{toOperator, "-"}, {toInteger, "3"}}},
      {"_a9 (b)", {{toSymbol, "_a9"}, {'(', "("}, {toSymbol, "b"}, {')', ")"}}},
      {"'it''s'#33", {{toString, "it's!"}}},
      {"  \t\r\n ", {}},
      {"", {}},
      {"%,=", {{'%', "%"}, {',', ","}, {'=', "="}}},
  };
  for (const Case& C : Cases) EXPECT_EQ(Tokenize(C.Text), C.Tokens) << C.Text;
  // A byte above 127 outside a name is a token of its own.
  TExpParser P("单");
  // The text is cut byte by byte, and this character is E5 8D 95 in UTF-8. The casts are needed
  // because char may be signed.
  EXPECT_EQ(static_cast<unsigned char>(P.Token()), 0xE5);
  EXPECT_EQ(P.NextToken(), static_cast<char>(0x8D));
}

TEST(ExpParser, DecodesStringsNarrowAndWide) {
  TExpParser Narrow("'你好'#65");
  EXPECT_EQ(Narrow.Token(), toString);
  EXPECT_EQ(Narrow.TokenString(), "你好A");
  EXPECT_EQ(Narrow.TokenWideString(), u"你好A");

  // Codes beyond one byte make the token wide. Its characters then come from TokenWideString,
  // while TokenString returns the source text.
  TExpParser Wide("#20320'x'#22909");
  EXPECT_EQ(Wide.Token(), toWString);
  EXPECT_EQ(Wide.TokenWideString(), u"你x好");
  EXPECT_EQ(Wide.TokenString(), "#20320'x'#22909"); // as written

  TExpParser Astral("#128512");
  // 128512 is 0x1F600, above 16 bits, so it takes a surrogate pair: 0xF600 remains after
  // subtracting 0x10000, giving D800 + 3D and DC00 + 200.
  EXPECT_EQ(Astral.TokenWideString(), std::u16string({0xD83D, 0xDE00}));
}

TEST(ExpParser, ErrorsCarryTheLineNumber) {
  EXPECT_EQ(ParserErrorOf("1\n'abc"), "Invalid string constant on line 2");
  EXPECT_EQ(ParserErrorOf("'abc\n'"), "Invalid string constant on line 1");
  // 1114112 is 0x110000, one past the last Unicode code point.
  EXPECT_EQ(ParserErrorOf("#1114112"), "Invalid string constant on line 1");
  // The limit concerns one unbroken token: the next test reads 10000 blanks without an error.
  EXPECT_EQ(ParserErrorOf(std::string(5000, 'a')), "Line too long on line 1");

  TExpParser P("a\nb\n\n  c");
  while (!P.TokenSymbolIs("C")) P.NextToken();
  EXPECT_EQ(P.SourceLine(), 4);
  // A failed check must not move the parser, as the two matching checks below still expect "c".
  EXPECT_THROW(P.CheckToken(toInteger), EParserError);
  EXPECT_THROW(P.CheckTokenSymbol("d"), EParserError);
  P.CheckToken(toSymbol);
  P.CheckTokenSymbol("c");
  P.NextToken();
  try {
    P.CheckToken(')');
    FAIL();
  } catch (const EParserError& E) {
    EXPECT_EQ(E.Message(), "')' expected on line 4");
  }
}

TEST(ExpParser, ReadsAcrossBufferRefills) {
  std::string Text(10000, ' ');
  for (int I = 0; I < 3000; ++I) Text += "name" + std::to_string(I) + (I % 7 ? " " : "\n");
  TExpParser P(Text);
  // Positions count from 0 and give the start of the token, after the blanks that were skipped.
  // The loop adds each name's length plus one separator.
  EXPECT_EQ(P.SourcePos(), 10000);
  int64_t Pos = 10000;
  for (int I = 0; I < 3000; ++I) {
    const std::string Name = "name" + std::to_string(I);
    ASSERT_EQ(P.TokenString(), Name);
    ASSERT_EQ(P.SourcePos(), Pos);
    Pos += static_cast<int64_t>(Name.size()) + 1;
    P.NextToken();
  }
  EXPECT_EQ(P.Token(), toEOF);
  EXPECT_EQ(P.SourceLine(), 1 + 3000 / 7 + 1);
}

TEST(ExpParser, ReadsFromACallersStream) {
  // The inner scope destroys the parser before the stream is read again, which shows that the
  // parser does not free a stream it was given.
  TStringStream S("Form1.Grid1.Cells 7");
  {
    TExpParser P(S);
    EXPECT_EQ(P.TokenComponentIdent(), "Form1.Grid1.Cells");
    EXPECT_EQ(P.NextToken(), toInteger);
    EXPECT_EQ(P.TokenInt(), 7);
  }
  EXPECT_EQ(S.DataString(), "Form1.Grid1.Cells 7"); // still usable after the parser
  TExpParser Bad("Form1.2");
  EXPECT_THROW(Bad.TokenComponentIdent(), EParserError);
}

TEST(ExpParser, ConvertsNumbers) {
  EXPECT_EQ(TExpParser("$FF").TokenInt(), 255);
  // Hex digits fill all 64 bits, so sixteen F's read as -1. Decimal text is range checked instead,
  // and one above INT64_MAX raises.
  EXPECT_EQ(TExpParser("$FFFFFFFFFFFFFFFF").TokenInt(), -1);
  EXPECT_EQ(TExpParser("9223372036854775807").TokenInt(), INT64_MAX);
  EXPECT_THROW(TExpParser("9223372036854775808").TokenInt(), EConvertError);
  EXPECT_THROW(TExpParser("$").TokenInt(), EConvertError);
  EXPECT_THROW(TExpParser("2E+").TokenInt(), EConvertError);
  EXPECT_DOUBLE_EQ(TExpParser("1.5E+3").TokenFloat(), 1500.0);
  EXPECT_DOUBLE_EQ(TExpParser("12").TokenFloat(), 12.0);
  EXPECT_THROW(TExpParser("abc").TokenFloat(), EConvertError);
}

// Digits pair up into bytes across blanks and line breaks, and the parser ends on the closing
// brace. A letter that is no hex digit, half a byte or a missing brace raises.
TEST(ExpParser, HexToBinaryStopsAtTheBrace) {
  TExpParser P("{0A ff\n10} x");
  ASSERT_EQ(P.Token(), '{');
  TMemoryStream Out;
  P.HexToBinary(Out);
  ASSERT_EQ(Out.GetSize(), 3);
  EXPECT_EQ(Out.Memory()[0], 0x0A);
  EXPECT_EQ(Out.Memory()[1], 0xFF);
  EXPECT_EQ(Out.Memory()[2], 0x10);
  EXPECT_EQ(P.Token(), '}');
  EXPECT_EQ(P.NextToken(), toSymbol);

  for (const char* Bad : {"{0G}", "{0A1}", "{0A"}) {
    TExpParser Q(Bad);
    TMemoryStream Sink;
    EXPECT_THROW(Q.HexToBinary(Sink), EParserError) << Bad;
  }
}

// Operators of equal rank work from the left: 10-4-3 is 3, not 9, and 100/10/5 is 2. Products come
// first and division drops the remainder: 1 + 24 - 2 = 23.
TEST(ExpMan, CalculatesWithTwoPrecedenceLevels) {
  struct Case {
    const char* Text;
    int64_t Value;
  } Cases[] = {
      {"10-4-3", 3}, {"2+3*4", 14}, {"-5+2", -3},    {"7/2", 3},
      {"-7/2", -3},  {"2*3+4", 10}, {"2+3*4-1", 13}, {"1+2*3*4-5/2", 23},
      {"42", 42},    {"$10*2", 32}, {"100/10/5", 2}, {"1-2*3+4*5/2", 5},
  };
  TExpMan Man;
  for (const Case& C : Cases) EXPECT_EQ(Man.Run(C.Text), C.Value) << C.Text;
}

TEST(ExpMan, RaisesOnMalformedText) {
  // One calculator runs all the texts, so anything left over from a failed run would show up in
  // the next.
  TExpMan Man;
  auto MessageOf = [&](const char* Text) -> std::string {
    try {
      Man.Run(Text);
    } catch (const EExpMan& E) {
      return E.Message();
    }
    return "no error";
  };
  EXPECT_EQ(MessageOf(""), "非法表达式");
  EXPECT_EQ(MessageOf("3+"), "缺少右操作数");
  EXPECT_EQ(MessageOf("3+*2"), "缺少右操作数");
  EXPECT_EQ(MessageOf("(1)"), "非法表达式");
  EXPECT_EQ(MessageOf("1.5"), "非法表达式");
  EXPECT_THROW(Man.Run("8/0"), EDivByZero);
  EXPECT_THROW(Man.Run("9223372036854775807+1"), EIntOverflow);
  EXPECT_THROW(Man.Calc(1, 2, TExpOperator::opNone), EExpMan);
  EXPECT_EQ(Man.Operator('*'), TExpOperator::opMul);
  EXPECT_EQ(Man.Operator('%'), TExpOperator::opNone);
}
