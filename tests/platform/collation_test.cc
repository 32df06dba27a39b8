// Tests of the collation of sorted lists and row keys.
#include "platform/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart::platform {
namespace {

TEST(CollationTest, CaseAndWidthIgnoredUntilTheBytesBreakTheTie) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"abc", "ABD", -1},        // case ignored: c before D
      {"b", "A", 1},             // not byte order ('A' < 'b')
      {"ABC", "abc", -1},        // equal but for case: the bytes decide
      {"ＡＢＣ", "abd", -1},     // full width compares as half width
      {"SN400B", "SN490B", -1},  // digits by value
      {"あ", "い", -1},
      {"G10", "G10", 0},
      {"", "A", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCollated(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareCollated(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

TEST(CollationTest, OrderIsStableForIdenticalKeys) {
  const std::vector<std::string> keys = {"b", "A", "b", "a", "B"};
  EXPECT_EQ(CollatedOrder(keys), (std::vector<std::size_t>{1, 3, 4, 0, 2}));
}

}  // namespace
}  // namespace zelvart::platform
