// Argument lists: value kinds kept as given, missing keys read as empty, caller conversions.
#include "engine/runtime/arg_list.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvart::engine {
namespace {

TEST(EngineArgListTest, ValuesKeepTheirKindAndConvertLikeTheCallersExpect) {
  EngineArgList a;
  a.SetItem(0, "C:\\a.dxf");  // a text literal stays text
  a.SetItem(8, 0);            // a literal 0 is a number, not a null text
  a.SetItem(7, 0.5);
  a.SetItem("takasa", std::string("12.5"));
  a.SetItem("flag", true);
  a.SetItem("bad", "abc");
  EXPECT_EQ(a.ItemString(0), "C:\\a.dxf");
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(a.Item(8)));
  EXPECT_EQ(a.ItemInt(8), 0);
  EXPECT_DOUBLE_EQ(a.ItemDouble(7), 0.5);
  EXPECT_EQ(a.ItemString(7), "0.5");
  EXPECT_DOUBLE_EQ(a.ItemDouble("takasa"), 12.5);
  EXPECT_DOUBLE_EQ(a.ItemDouble("flag"), -1.0);
  EXPECT_DOUBLE_EQ(a.ItemDouble("bad"), 0.0);
  // Missing keys read as empty; integer and text keys are distinct.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.Item("p0x")));
  EXPECT_DOUBLE_EQ(a.ItemDouble("p0x"), 0.0);
  EXPECT_EQ(a.ItemString(1), "");
  EXPECT_FALSE(a.Has("0"));
  EXPECT_EQ(a.ItemDocument(0), nullptr);
  a.SetItem(7, 3e12);
  EXPECT_EQ(a.ItemInt(7), 2147483647);
  a.Clear();
  EXPECT_EQ(a.Count(), 0u);
}

}  // namespace
}  // namespace zelvart::engine
