// Tests of RoundTo's biased rounding.
#include "host/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zelvart {
namespace {

// The rows bracket the point where positive values turn upward: a scaled fraction of 0.49989 still
// goes down, 0.4999 goes up. With digits -2, 1250 scales to 12.5 and comes back as 1300.
TEST(RoundToTest, PositiveValuesUseTheBiasNegativeValuesRoundHalfAway) {
  struct Case {
    double value;
    int digits;
    double rounded;
  };
  const std::vector<Case> cases = {
      {2.4999, 0, 3},     {2.4998, 0, 2},      {2.5, 0, 3},        {-2.5, 0, -3},
      {-2.4, 0, -2},      {-2.6, 0, -3},       {0, 3, 0},          {12.345, 1, 12.3},
      {12.35, 1, 12.4},   {1.23449, 3, 1.234}, {1.2345, 3, 1.235}, {-1.2345, 2, -1.23},
      {1234.5, -2, 1200}, {1250, -2, 1300},    {0.49989, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundTo(c.value, c.digits), c.rounded) << c.value << " @ " << c.digits;
  }
}

TEST(RoundToTest, OverflowingScaleReturnsTheValue) {
  // 1e300 times 10^10 is beyond the largest double, about 1.8e308, so the value must come back
  // unrounded.
  EXPECT_EQ(RoundTo(1e300, 10), 1e300);
  EXPECT_EQ(RoundTo(-1e300, 10), -1e300);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundTo(inf, 0), inf);
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(RoundTo(std::nan(""), 2)));
  EXPECT_EQ(RoundTo(5.5, 400), 5.5);
}

}  // namespace
}  // namespace zelvart
