// Tests of fixed-decimal number texts: digits are cut, never rounded.
#include "host/fixed_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelvart {
namespace {

TEST(FormatFixedTest, CutsOrPadsToTheDecimals) {
  struct Case {
    double value;
    int decimals;
    std::string text;
  };
  const std::vector<Case> cases = {
      {12.96, 1, "12.9"},
      {12.96, 0, "12"},
      {3, 2, "3.00"},
      {-0.75, 1, "-0.7"},
      {2.675, 2, "2.67"},  // cut, although 2.675 would round up
      {5, 0, "5"},
      {0.1 + 0.2, 1, "0.3"},  // the 15-digit text form, not the binary value, is cut
      {0.29999999999999999, 2, "0.30"},
      {1234.5678, 3, "1234.567"},
      {-3, 0, "-3"},
      {0, 1, "0.0"},
      {-0.0, 1, "0.0"},
      {0.000001234, 7, "0.0000012"},  // small values never use an exponent
      {1.5e20, 1, "150000000000000000000.0"},
      {123456789012345.6, 1, "123456789012346.0"},  // 15 significant digits
      {7.25, -2, "7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " @ " << c.decimals;
  }
}

TEST(FormatFixedTest, NonFiniteValuesKeepTheirNames) {
  EXPECT_EQ(FormatFixed(std::nan(""), 1), "NaN");
  EXPECT_EQ(FormatFixed(INFINITY, 1), "Inf");
  EXPECT_EQ(FormatFixed(-INFINITY, 2), "-Inf");
}

}  // namespace
}  // namespace zelvart
