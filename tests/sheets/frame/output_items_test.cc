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
            "PArea,4 [No.1，2$&],420,297,0,-12.3");
  EXPECT_EQ(PrintAreaName(5, std::string(""), 420, 297, {}, 1), "PArea,5 [],420,297");
  EXPECT_EQ(CsvTableName(2, {{"工事"}, {"ﾏｰｸ", "材質"}, {"G1", "SS400,B"}}),
            "CArea2$工事$ﾏｰｸ,材質$G1,SS400，B$");
}

// Header lines, then each page's rows closed by its total under the last column.
TEST(CsvTableBuilderTest, PagesEndInTheirTotalLines) {
  CsvTableBuilder table(6);
  table.AddHeaderLine({"工事A"});
  table.AddHeaderLine({"2020/04/05"});
  table.AddHeaderLine({"ﾏｰｸ", "材質", "板厚", "横x縦", "枚数", "重量"});
  table.AddRow({"G1", "SS400", "12", "200x350", "4", "26.4"});
  table.EndPage("26.4");
  table.AddRow({"G2,3", "SM490A", "9", "100x100", "1", "0.7"});
  table.EndPage("0.7");
  EXPECT_EQ(table.Name(3),
            "CArea3$工事A$2020/04/05$ﾏｰｸ,材質,板厚,横x縦,枚数,重量$G1,SS400,12,200x350,4,26.4$"
            ",,,,,26.4$G2，3,SM490A,9,100x100,1,0.7$,,,,,0.7$");
  CsvTableBuilder one(0);  // at least the total's own column
  one.EndPage("1.0");
  EXPECT_EQ(one.Name(1), "CArea1$1.0$");
}

}  // namespace
}  // namespace zelvart
