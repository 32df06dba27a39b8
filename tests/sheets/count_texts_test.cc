// Tests of the count texts of layout 11.
#include "sheets/count_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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
  GroupEach();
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

// A count text counts for one plate: listed once on its nearest plate (also when the tally
// listed it there already, or a second call assigns it again), and no longer on a plate it lies
// in whose centroid is further away. Ties go to the lowest index, wherever the plates lie.
TEST_F(AssignCountTextsTest, ATextBelongsToOnePlateOnly) {
  const std::int32_t big = AddRect(0, 0, 1000, 100, {"BIG"});
  const std::int32_t small = AddRect(900, 0, 50, 50, {"S"});
  GroupEach();
  const std::int32_t text = builder.Text({910, 10}, "A 2枚", 9);
  Plate(big).InnerElementIds.push_back(text);  // inside the big plate, nearer the small one
  Plate(small).InnerElementIds.push_back(text);
  AssignCountTexts(doc, tally, {text, text}, tally_testing::kOutline);
  AssignCountTexts(doc, tally, {text}, tally_testing::kOutline);
  EXPECT_EQ(Plate(big).InnerElementIds, (std::vector<std::int32_t>{}));
  EXPECT_EQ(Plate(small).InnerElementIds, (std::vector<std::int32_t>{text}));

  // Two plates the same distance away, the higher index further left.
  const std::int32_t right = AddRect(3000, 0, 100, 100, {"R"});
  const std::int32_t left = AddRect(2800, 0, 100, 100, {"L"});
  Group({right});
  Group({left});
  const engine::EngineElement* probe = doc.PeekElement(builder.Text({0, 0}, "x", 9));
  const double cx = probe->Vertex(4).X(), cy = probe->Vertex(4).Y();
  const std::int32_t tie = builder.Text({2950 - cx, 50 - cy}, "B 1枚", 9);
  AssignCountTexts(doc, tally, {tie}, tally_testing::kOutline);
  EXPECT_EQ(Plate(right).InnerElementIds, (std::vector<std::int32_t>{tie}));
  EXPECT_TRUE(Plate(left).InnerElementIds.empty());
}

// Only the plates that stand in a row of the sheet take count texts: a hole drawn in the outline
// colour is a plate of no part group and takes none, wherever its centroid lies. A text inside a
// row plate's loop (or on it) belongs to it, the smallest of nested ones; else the nearest row
// plate by centroid takes it. Each copy of a part drawn twice takes its own text.
TEST_F(AssignCountTextsTest, RowPlatesTakeTheTexts) {
  const testing::PlateSpec hole{"", "", 0, "", 0};
  AddCircle({100, 50}, 10, hole);  // at the plate's centroid, listed first
  const std::int32_t centre_hole = AddRect(0, 0, 200, 100, {"P"});
  AddCircle({1380, 50}, 10, hole);  // near the plate's right end
  const std::int32_t end_hole = AddRect(1000, 0, 400, 100, {"Q"});
  const std::int32_t copy1 = AddRect(3000, 0, 200, 100, {"C"});
  const std::int32_t copy2 = AddRect(3500, 0, 200, 100, {"C"});
  const std::int32_t outer = AddRect(5000, 0, 1000, 1000, {"N"});
  const std::int32_t inner = AddRect(5100, 100, 100, 100, {"M"});
  const std::int32_t beside = AddRect(4800, 850, 100, 100, {"S"});
  Group({centre_hole});
  Group({end_hole});
  Group({copy1, copy2});
  Group({outer});
  Group({inner});
  Group({beside});
  const engine::EngineElement* probe = doc.PeekElement(builder.Text({0, 0}, "x", 9));
  const double ox = probe->Vertex(4).X(), oy = probe->Vertex(4).Y();
  const struct {
    const char* what;
    engine::Vec2 centre;
    std::int32_t plate;
  } cases[] = {
      {"beside a plate with a centre hole", {260, 50}, centre_hole},
      {"in the centre hole", {100, 50}, centre_hole},
      {"beside a plate, its hole nearer than its centroid", {1450, 50}, end_hole},
      {"beside the first copy", {3100, 150}, copy1},
      {"beside the second copy", {3600, 150}, copy2},
      {"inside nested plates", {5150, 150}, inner},
      {"on a loop, another plate's centroid nearer", {5000, 900}, outer},
  };
  std::vector<std::int32_t> ids;
  for (const auto& c : cases) {
    ids.push_back(builder.Text({c.centre.x - ox, c.centre.y - oy}, "A 1枚", 9));
  }
  AssignCountTexts(doc, tally, ids, tally_testing::kOutline);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
      const std::vector<std::int32_t>& inner_ids = Plate(k).InnerElementIds;
      EXPECT_EQ(std::count(inner_ids.begin(), inner_ids.end(), ids[i]), k == cases[i].plate ? 1 : 0)
          << "record " << k;
    }
  }
}

TEST(ParseCountTextTest, NamesAsItems) {
  std::int32_t count = -1;
  EXPECT_EQ(ParseCountText("A,B 3枚", std::vector<std::string>{"A", "A,B"}, count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ParseCountText("B　4枚", std::vector<std::string>{"A", " B "}, count), 1);
  EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace zelvart
