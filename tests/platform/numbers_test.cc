// Tests of the number formatter, the numeric-text tests and parses, and half-to-even rounding.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zelvart::platform {
namespace {

// The value is rounded to 15 significant digits before the form is chosen, which is why
// 999999999999999.9 becomes 1E+15. Plain notation holds from 0.00001 up to 15 whole digits;
// outside that range the exponent has a sign and at least two digits.
TEST(FormatNumberTest, FifteenSignificantDigitsWithoutExponentForOrdinaryMagnitudes) {
  struct Case {
    double value;
    std::string text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // 0.1 + 0.2 is slightly above 0.3 as a double, and the 15-digit limit hides the difference.
  // Digits are counted from the first nonzero one: 666.666666666667 has 3 before the point and 12
  // after.
  const std::vector<Case> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {100, "100"},
      {-1.5, "-1.5"},
      {1234.5, "1234.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {-2.0 / 3 * 1000, "-666.666666666667"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {100000000000000.0, "100000000000000"},
      {4503599627370496.0, "4.5035996273705E+15"},  // whole, but beyond 15 digits
      {999999999999999.9, "1E+15"},                 // rounds up into the exponent range
      {1e15, "1E+15"},
      {1.5e20, "1.5E+20"},
      {-2.5e100, "-2.5E+100"},
      {1e-5, "0.00001"},
      {1.23e-5, "0.0000123"},
      {9.99999999999999e-6, "9.99999999999999E-06"},
      {1e-7, "1E-07"},
      {std::nan(""), "NaN"},
      {inf, "Inf"},
      {-inf, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

TEST(FormatNumberTest, FormatsIntegers) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  // The smallest 64-bit integer has no positive counterpart, so a formatter that negated it first
  // would overflow.
  EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumericTextTest, AcceptsDecimalNumbersOnly) {
  // Blanks around the number are accepted, and digits may be missing on one side of the point but
  // not on both.
  for (const char* yes : {"1", " 1 ", "\t-1.5", "+.5", "1.", "1e5", "1E-5", "-0", "007"}) {
    EXPECT_TRUE(IsNumericText(yes)) << yes;
  }
  for (const char* no : {"", " ", "+", "-", ".", "1e", "1e+", "1,5", "0x10", "1 2", "abc", "--1",
                         "1.2.3", "Inf", "NaN", "１"}) {
    EXPECT_FALSE(IsNumericText(no)) << no;
  }
}

TEST(NumericTextTest, ValReadsTheLeadingNumber) {
  struct Case {
    std::string text;
    double value;
  };
  // Reading stops where the number stops making sense: " -3.5e2x" gives -350, while "1e+x" has no
  // exponent digits and falls back to 1. Text without a leading number and a number out of range
  // both give 0.
  const std::vector<Case> cases = {
      {"12abc", 12}, {" -3.5e2x", -350}, {"", 0},         {"abc", 0}, {"1e", 1},
      {"1e+x", 1},   {".5", 0.5},        {"-.5mm", -0.5}, {"+7", 7},  {"1,5", 1},
      {"1e999", 0},  {"1e-999", 0},      {"  42  ", 42},  {"- 1", 0}, {"3.", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
}

// A number too large for a double is an infinity, not 0 as Val has it; one too small is 0.
TEST(NumericTextTest, LeadingNumberTellsAValueBeyondRangeFromNone) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  // The range is judged on the whole value, not the exponent alone: 123456e305 is about 1.2e310
  // and overflows though 305 would fit.
  const std::vector<Case> cases = {
      {"1e400", kInf},       {"-1e400mm", -kInf}, {"0.001e312", kInf},  {"123456e305", kInf},
      {"1e-400", 0},         {"-1e-400", 0},      {" 12abc", 12},       {"nan", std::nullopt},
      {"inf", std::nullopt}, {"", std::nullopt},  {"-.", std::nullopt}, {"+.5e1", 5},
  };
  // An empty optional never equals 0, so "no number" and "too small" stay distinct. The sign of a
  // zero is not checked, as -0.0 equals 0.
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(NumericTextTest, ParsesWholeTextsOnly) {
  EXPECT_EQ(ParseDouble(" 2.5 "), 2.5);
  EXPECT_EQ(ParseDouble("-1e3"), -1000);
  EXPECT_EQ(ParseDouble("2.5x"), std::nullopt);
  EXPECT_EQ(ParseDouble(""), std::nullopt);
  // Out of range is no value here, where LeadingNumber gives an infinity and Val gives 0.
  EXPECT_EQ(ParseDouble("1e999"), std::nullopt);
  EXPECT_EQ(ParseDouble("nan"), std::nullopt);
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt(" -7 "), -7);
  EXPECT_EQ(ParseInt("+7"), 7);
  // Accepting a leading plus must not let a second sign through.
  EXPECT_EQ(ParseInt("+-7"), std::nullopt);
  EXPECT_EQ(ParseInt("1.5"), std::nullopt);
  EXPECT_EQ(ParseInt("1e3"), std::nullopt);
  EXPECT_EQ(ParseInt(""), std::nullopt);
  EXPECT_EQ(ParseInt("99999999999999999999"), std::nullopt);
}

TEST(RoundHalfEvenTest, TiesGoToTheEvenNeighbour) {
  struct Case {
    double value, rounded;
  };
  // Ties go both ways, 2.5 down to 2 and 3.5 up to 4. 1e300 fits no integer type, so rounding by
  // way of one would fail.
  const std::vector<Case> cases = {{0.5, 0},   {1.5, 2},   {2.5, 2},      {3.5, 4}, {-0.5, 0},
                                   {-1.5, -2}, {-2.5, -2}, {2.4, 2},      {2.6, 3}, {-2.6, -3},
                                   {7, 7},     {-7, -7},   {1e300, 1e300}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  // NaN is unequal to itself, so it cannot be a row of the table.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

}  // namespace
}  // namespace zelvart::platform
