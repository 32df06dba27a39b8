// Tests of the names of the output items.
#include "sheets/frame/output_items.h"

#include <gtest/gtest.h>

namespace zelvart {
namespace {

TEST(OutputItemsTest, NamesKeepTheirFormatsAndSafeValues) {
  EXPECT_EQ(OutputBlockName(3), "Action,3");
  EXPECT_EQ(PrintAreaName(3, std::nullopt, 209.9, 297, {{100.46, 50.46}, {310.36, 50.46}}, 0),
            "PArea,3,209.9,297,100.5,50,310.4,50");
  EXPECT_EQ(PrintAreaName(4, std::string("No.1,2$&"), 420, 297, {{0, -12.25}}, 1),
            "PArea,4 [No.1，2＄＆],420,297,0,-12.3");
  EXPECT_EQ(PrintAreaName(5, std::string(""), 420, 297, {}, 1), "PArea,5 [],420,297");
  EXPECT_EQ(CsvTableName(2, {{"工事"}, {"ﾏｰｸ", "材質"}, {"G1", "SS400,B"}}),
            "CArea2$工事$ﾏｰｸ,材質$G1,SS400，B$");
}

}  // namespace
}  // namespace zelvart
