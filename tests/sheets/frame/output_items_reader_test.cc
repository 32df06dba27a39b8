// Tests of reading the output items back: list entries, pages, block numbers and CSV tables,
// and finding the items in a drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document.h"
#include "sheets/frame/output_items.h"

namespace zelvart {
namespace {

const std::string kBlanks(30, ' ');

TEST(OutputItemsReaderTest, EntriesReadBackWhatTheWriterWrote) {
  struct Case {
    std::string name;
    std::string entry;
    std::string block;
    double width, height;
    std::vector<engine::Vec2> origins;
  };
  const Case cases[] = {
      {"PArea,3 [A-1],420,297,1000,0,1500,0",
       "3 [A-1]" + kBlanks + ",420,297,1000,0,1500,0",
       "3",
       420,
       297,
       {{1000, 0}, {1500, 0}}},
      {PrintAreaName(12, std::nullopt, 209.9, 297, {{100.46, 50.46}}, 0),
       "12" + kBlanks + ",209.9,297,100.5,50",
       "12",
       209.9,
       297,
       {{100.5, 50}}},
      {PrintAreaName(4, std::string("No.1,2$"), 420, 297, {{0, -12.25}, {-5, 1e6}}, 1),
       "4 [No.1，2＄]" + kBlanks + ",420,297,0,-12.3,-5,1000000",
       "4",
       420,
       297,
       {{0, -12.3}, {-5, 1e6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string entry = PrintAreaListEntry(c.name);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(EntryBlockNumber(entry), c.block);
    const PrintAreaPages pages = ReadPrintAreaEntry(entry);
    EXPECT_DOUBLE_EQ(pages.width, c.width);
    EXPECT_DOUBLE_EQ(pages.height, c.height);
    ASSERT_EQ(pages.origins.size(), c.origins.size());
    for (std::size_t i = 0; i < c.origins.size(); ++i) {
      EXPECT_DOUBLE_EQ(pages.origins[i].x, c.origins[i].x);
      EXPECT_DOUBLE_EQ(pages.origins[i].y, c.origins[i].y);
    }
  }
}

TEST(OutputItemsReaderTest, UnreadableEntriesHaveNoPages) {
  for (const char* name : {"PArea,5 [],420,297", "PArea,5,abc,297,0,0", "PArea,5,420,297,0,x",
                           "PArea,5,420,297,0", "PArea,5,420,297,0,0,", "PArea", "PArea,",
                           "PArea,5,420,297,nan,0", "PArea,5,420,297,1e999,0"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadPrintAreaEntry(PrintAreaListEntry(name)).origins.empty());
  }
  // A group name of 100 KB: read whole, no pages lost.
  std::string big = "PArea,9,420,297";
  std::size_t count = 0;
  while (big.size() < 100'000) {
    big += ",1000,2000";
    ++count;
  }
  EXPECT_EQ(ReadPrintAreaEntry(PrintAreaListEntry(big)).origins.size(), count);
}

TEST(OutputItemsReaderTest, CsvTablesSplitAtDollarWithTheirBlock) {
  const std::optional<CsvTable> table = ReadCsvTableName(
      CsvTableName(10, {{"工事"}, {"2026/12/12"}, {"ﾏｰｸ", "材質"}, {"G1", "A,B"}}));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->block, "10");
  EXPECT_EQ(table->lines,
            (std::vector<std::string>{"工事", "2026/12/12", "ﾏｰｸ,材質", "G1,A，B", ""}));
  // Without the final "$" the last row is still read; without any "$" it is no table.
  const std::optional<CsvTable> cut = ReadCsvTableName("CArea3$p$d$h$r1");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->lines, (std::vector<std::string>{"p", "d", "h", "r1"}));
  EXPECT_FALSE(ReadCsvTableName("CArea3"));
  EXPECT_FALSE(ReadCsvTableName("PArea,3,1,1"));
}

// A value holding a list separator is written full width, so the item's name is never split
// where the value is: "," within a line, "$" between lines, "&", "!" between the listed names
// and "^".
TEST(OutputItemsReaderTest, ValuesHoldingAListSeparatorAreWrittenFullWidth) {
  const struct {
    char separator;
    const char* wide;
  } kCases[] = {{',', "，"}, {'$', "＄"}, {'&', "＆"}, {'!', "！"}, {'^', "＾"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.separator);
    const std::string value = std::string("梁") + c.separator + "継手";
    const std::string name = CsvTableName(1, {{value}, {"d"}});
    if (c.separator != '$') {
      EXPECT_EQ(name.find(c.separator), std::string::npos) << name;
    }
    const std::optional<CsvTable> table = ReadCsvTableName(name);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->lines,
              (std::vector<std::string>{std::string("梁") + c.wide + "継手", "d", ""}));
    const std::string area = PrintAreaName(1, value, 420, 297, {}, 1);
    if (c.separator != ',') {
      EXPECT_EQ(area.find(c.separator), std::string::npos) << area;
    }
  }
}

TEST(OutputItemsReaderTest, FindsLiveItemsInIdOrder) {
  engine::EngineDocument doc;
  engine::EngineAttributes attrs;
  engine::EngineElement point;
  point.Define(0.0, 0.0);
  auto add = [&](const std::string& group) {
    if (!group.empty()) doc.BeginGroup(group);
    const std::int32_t id = doc.AddElement(point, attrs);
    if (!group.empty()) doc.EndGroup(group);
    return id;
  };
  add("PArea,2,1,1,0,0");
  add("");
  add("CArea2$a$");
  const std::int32_t gone = add("PArea,3,1,1,0,0");
  add("PArea,1,1,1,0,0");
  doc.DeleteElement(gone);
  EXPECT_EQ(FindOutputItemNames(doc, "PArea"),
            (std::vector<std::string>{"PArea,2,1,1,0,0", "PArea,1,1,1,0,0"}));
  EXPECT_EQ(FindOutputItemNames(doc, "CArea"), (std::vector<std::string>{"CArea2$a$"}));
  EXPECT_TRUE(FindOutputItemNames(engine::EngineDocument(), "PArea").empty());
}

}  // namespace
}  // namespace zelvart
