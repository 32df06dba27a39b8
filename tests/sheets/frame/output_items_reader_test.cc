// Tests of reading the output items back: list entries, pages, block numbers and CSV tables,
// and finding the items in a drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document.h"
#include "sheets/frame/output_items.h"
#include "sheets/sheet_text.h"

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
       "4 [No.1，2$]" + kBlanks + ",420,297,0,-12.3,-5,1000000",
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

// Each format makes full width only the signs its readers split at, so a value is never split
// where the value is and keeps every other sign as typed: a CSV table's "," (fields) and "$"
// (lines), a print area label's "," (fields), a hand-off cell's "&" (records) and "," (fields).
// "!" and "^" split none of them.
TEST(OutputItemsReaderTest, EachFormatWidensOnlyTheSignsItSplitsAt) {
  const struct {
    char sign;
    const char* wide;
    bool in_csv_table, in_print_area, in_cell;  // written full width there
  } kCases[] = {{',', "，", true, true, true},    {'$', "＄", true, false, false},
                {'&', "＆", false, false, true},  {'!', "！", false, false, false},
                {'^', "＾", false, false, false}, {'[', "［", false, false, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sign);
    const std::string value = std::string("梁") + c.sign + "継手";
    const std::string wide = std::string("梁") + c.wide + "継手";
    const std::optional<CsvTable> table = ReadCsvTableName(CsvTableName(1, {{value}, {"d"}}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->lines, (std::vector<std::string>{c.in_csv_table ? wide : value, "d", ""}));
    EXPECT_EQ(table->ProjectName(), c.in_csv_table ? wide : value);
    EXPECT_EQ(PrintAreaName(1, value, 420, 297, {}, 1),
              "PArea,1 [" + (c.in_print_area ? wide : value) + "],420,297");
    CellList cells;
    cells.AppendCell(6, 3, value);
    EXPECT_EQ(cells.Lines(), std::vector<std::string>{"6,3," + (c.in_cell ? wide : value)});
  }
}

// The 工事名 a table was drawn with is the last field of its project line: the line itself on
// most layouts, the name after "工事名" on layout 11.
TEST(OutputItemsReaderTest, TheProjectNameIsTheProjectLinesLastField) {
  const struct {
    std::vector<std::string> project_line;
    const char* name;
  } kCases[] = {{{" 工事Ａ "}, " 工事Ａ "}, {{"工事名", "梁,継手"}, "梁，継手"}, {{""}, ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<CsvTable> table =
        ReadCsvTableName(CsvTableName(11, {c.project_line, {"h"}}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->ProjectName(), c.name);
  }
  EXPECT_EQ(CsvTable{}.ProjectName(), "");
}

TEST(OutputItemsReaderTest, AnItemsBlockIsReadByOneRule) {
  const struct {
    const char* name;
    std::string_view kind;
    std::optional<std::string_view> block;
  } kCases[] = {
      {"PArea,3 [A-1],420,297,0,0", kPrintAreaItem, "3"},
      {"PArea,12,209.9,297,0,0", kPrintAreaItem, "12"},
      {"PArea,7", kPrintAreaItem, "7"},
      {"PArea3,1,1", kPrintAreaItem, std::nullopt},
      {"CArea3$工事$", kCsvTableItem, "3"},
      {"CArea3", kCsvTableItem, std::nullopt},
      {"PArea,3,1,1", kCsvTableItem, std::nullopt},
      {"Action,3", kPrintAreaItem, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::OutputItemBlock(c.name, c.kind), c.block);
  }
}

// A block's print area point: the last live point of that block, never one of a block whose
// number begins alike, nor an element that is no point, nor one below the first id asked.
TEST(OutputItemsReaderTest, FindsTheLastPrintAreaPointOfABlock) {
  engine::EngineDocument doc;
  engine::EngineAttributes attrs;
  auto add = [&](const std::string& group, bool point) {
    engine::EngineElement e;
    if (point) {
      e.Define(0.0, 0.0);
    } else {
      e.Define(0.0, 0.0, 1.0, 1.0);
    }
    doc.BeginGroup(group);
    const std::int32_t id = doc.AddElement(e, attrs);
    doc.EndGroup(group);
    return id;
  };
  const std::int32_t first = add("PArea,3,420,297,0,0", true);
  const std::int32_t second = add("PArea,3 [A],420,297,0,0", true);
  add("PArea,31 [B],420,297,0,0", true);
  add("CArea3$p$", true);
  add("PArea,3 [A],420,297,0,0", false);
  EXPECT_EQ(engine::FindPrintAreaPoint(doc, 3), second);
  EXPECT_EQ(engine::FindPrintAreaPoint(doc, 3, second + 1), 0);
  EXPECT_EQ(engine::FindPrintAreaPoint(doc, 4), 0);
  doc.DeleteElement(second);
  EXPECT_EQ(engine::FindPrintAreaPoint(doc, 3), first);
  EXPECT_EQ(engine::FindPrintAreaPoint(engine::EngineDocument(), 3), 0);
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
