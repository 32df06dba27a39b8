// Tests of the count texts of layout 11.
#include "sheets/count_texts.h"

#include <gtest/gtest.h>

#include "sheets_fixture.h"

namespace zelvart {
namespace {

TEST(ParseCountTextTest, NameCountAndPosition) {
  struct Case {
    const char* text;
    const char* names;
    std::int32_t position;
    std::int32_t count;  // after starting from 99
  };
  const Case cases[] = {
      {"A　3枚", "A,B", 0, 3},
      {"A　3枚", "B, A", 1, 3},
      {"A　3枚", "B", -1, 3},
      {"A3枚", "A", -1, 99},
      {" A  1 2枚", "A", 0, 1},
      {"A 枚", "A", 0, 99},
      {"A　９９９９９枚", "A", 0, 32767},
      {"　A", "A", -1, 99},
  };
  for (const Case& c : cases) {
    std::int32_t count = 99;
    EXPECT_EQ(ParseCountText(c.text, c.names, count), c.position) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

class AssignCountTextsTest : public testing::SheetsTest {};

TEST_F(AssignCountTextsTest, TextsGoToTheNearestPlateAndNamesComeInNaturalOrder) {
  const std::int32_t left = AddRect(0, 0, 100, 100, {"L"});
  const std::int32_t right = AddRect(200, 0, 100, 100, {"R"});
  AddCircle({20, 20}, 5, {"", "", 0, "", 0, tally_testing::kBoltHole});
  const std::int32_t a10 = builder.Text({40, 40}, "A10　2枚", 9);
  const std::int32_t a2 = builder.Text({240, 40}, "A2　1枚", 9);
  const std::int32_t again = builder.Text({260, 60}, "A10 5枚", 9);
  const std::int32_t bare = builder.Text({60, 60}, "no count", 9);
  const std::int32_t gone = builder.Text({60, 60}, "G 1枚", 9);
  doc.DeleteElement(gone);
  const std::vector<std::string> names =
      AssignCountTexts(doc, tally, {a10, a2, again, bare, gone}, tally_testing::kOutline);
  EXPECT_EQ(names, (std::vector<std::string>{"A2", "A10"}));
  EXPECT_EQ(Plate(left).InnerElementIds, (std::vector<std::int32_t>{a10, bare}));
  EXPECT_EQ(Plate(right).InnerElementIds, (std::vector<std::int32_t>{a2, again}));
  // Without records in the outline colour no record changes.
  const std::vector<std::int32_t> kept = Plate(left).InnerElementIds;
  AssignCountTexts(doc, tally, {a10}, 15);
  EXPECT_EQ(Plate(left).InnerElementIds, kept);
}

}  // namespace
}  // namespace zelvart
