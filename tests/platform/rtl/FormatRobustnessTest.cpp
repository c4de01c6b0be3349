// Patterns and texts can come from files and users: whatever they hold, the routines
// must answer with text or their conversion error, never crash or read out of bounds
// (the sanitizer build checks the latter).
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvi;

namespace {
// The length runs from 0 to MaxLength inclusive, so empty texts occur too. Characters are picked
// byte by byte; an alphabet with multi-byte characters therefore yields broken UTF-8 sequences as
// well.
std::string RandomText(std::mt19937& Gen, std::string_view Alphabet, size_t MaxLength) {
  std::string S(Gen() % (MaxLength + 1), ' ');
  for (char& C : S) C = Alphabet[Gen() % Alphabet.size()];
  return S;
}

const double Values[] = {0, -0.0, 1.5, -1234.5678, 1e-300, 1e300, 45352.75, -1.25, 0.005};
} // namespace

TEST(FormatRobustness, NumberPatternsNeverRaise) {
  // The fixed seed repeats the same patterns in each run, so a failure can be reproduced.
  std::mt19937 Gen(3);
  for (int I = 0; I < 3000; ++I) {
    std::string Pattern = RandomText(Gen, "0#.,;Ee+-\"'%x\\ ", 24);
    for (double V : Values) {
      std::string Text;
      EXPECT_NO_THROW(Text = FormatFloat(Pattern, V)) << Pattern;
      EXPECT_NO_THROW(FormatCurr(Pattern, Currency::FromScaled(static_cast<int64_t>(V * 7))));
    }
  }
}

TEST(FormatRobustness, DatePatternsRaiseOnlyForValuesOutOfRange) {
  std::mt19937 Gen(4);
  for (int I = 0; I < 3000; ++I) {
    std::string Pattern = RandomText(Gen, "cdmyhnszta/p:\"' ", 16);
    for (double V : Values) {
      // The value alone decides which outcome is expected; the pattern, however odd, must not
      // cause an exception for a date in range.
      bool InRange = V >= MinDateTime && V <= MaxDateTime;
      if (InRange)
        EXPECT_NO_THROW(FormatDateTime(Pattern, V)) << Pattern;
      else
        EXPECT_THROW(FormatDateTime(Pattern, V), EConvertError) << Pattern;
    }
  }
}

TEST(FormatRobustness, FormatRaisesOnlyItsConversionError) {
  std::mt19937 Gen(5);
  for (int I = 0; I < 5000; ++I) {
    // The repeated percent sign in the alphabet makes format specifiers more frequent.
    std::string Pattern = RandomText(Gen, "%%%-.*:0123dusxefgnmq ", 12);
    try {
      // The arguments stay fixed while the specifiers vary, so many patterns ask for a wrong type
      // or an absent argument. Both a normal return and EConvertError pass; anything else is
      // reported.
      Format(Pattern, 7, 2.5, "text", int64_t(-3), Currency::FromInt(4));
    } catch (const EConvertError&) {
    } catch (...) {
      ADD_FAILURE() << "unexpected exception for " << Pattern;
    }
  }
}

TEST(FormatRobustness, ParsersAnswerTrueOrFalse) {
  std::mt19937 Gen(6);
  for (int I = 0; I < 20000; ++I) {
    std::string Text = RandomText(Gen, "0123456789.,+-eE:$x 上午PM", 14);
    // The targets need no initial values, since the test never reads them and only checks that no
    // parser throws.
    double D;
    int64_t N;
    Currency C;
    TDateTime T;
    bool B;
    EXPECT_NO_THROW((void)TryStrToFloat(Text, D)) << Text;
    EXPECT_NO_THROW((void)TryStrToInt64(Text, N)) << Text;
    EXPECT_NO_THROW((void)TryStrToCurr(Text, C)) << Text;
    EXPECT_NO_THROW((void)TryStrToDateTime(Text, T)) << Text;
    EXPECT_NO_THROW((void)TryStrToBool(Text, B)) << Text;
  }
}
