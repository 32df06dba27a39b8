// Tests of the steel-grade mark and legend: the code a material text gets, what a mark draws
// for each kind of outline, and how the legend line advances.
#include "sheets/layouts/material_mark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/element.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

// What an element drawn after `after` is, in a form a table can compare.
struct Drawn {
  int kind;
  int colour;
  std::string text;  // texts
  double x, y;       // text point, arc centre, line start
  double r;          // arc radius; line end x
  double y2;         // line end y
};

class MaterialMarkTest : public testing::SheetsTest {
 protected:
  MaterialMarkTest() {
    anchors[38] = {0, 0, 2.5, 1, 0, 0, 5};
    anchors[39] = {0, 0, 3, 1, 0, 0, 5};
  }
  std::vector<Drawn> DrawnAfter(std::int32_t after) {
    std::vector<Drawn> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr) continue;
      const int colour = doc.GetAttributes(id)->Colour();
      if (el->Kind() == engine::kKindText) {
        out.push_back({el->Kind(), colour, el->TextString(), el->TextAttributes().X(),
                       el->TextAttributes().Y(), 0, 0});
      } else if (el->Kind() == engine::kKindArc) {
        out.push_back({el->Kind(), colour, "", el->X(), el->Y(), el->Radius(), 0});
      } else if (el->Kind() == engine::kKindLine) {
        out.push_back({el->Kind(), colour, "", el->StartX(), el->StartY(), el->EndX(), el->EndY()});
      }
    }
    return out;
  }
  std::array<ColumnAnchor, 100> anchors{};
};

TEST(MaterialCodeTest, TheFirstGradeContainedInCodeOrder) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"SS400", 1},  {"SM490A", 2}, {"SN490B", 3},       {"SN490B-1", 3}, {"M:SN490B", 3},
      {"SN400B", 4}, {"SN490C", 5}, {"TMCP325B", 6},     {"TMCP325C", 7}, {"ＳＳ４００", 1},
      {"sn490b", 0}, {"SS41", 0},   {"SM490A SS400", 1}, {"", 0},         {"SN490", 0},
  };
  for (const auto& [material, code] : cases) {
    EXPECT_EQ(MaterialCodeOf(material), code) << material;
  }
}

TEST_F(MaterialMarkTest, EachOutlineKindAroundPlAndLabel) {
  const double x = 100, y = 50;
  const int k = engine::kKindText, a = engine::kKindArc;
  struct Case {
    std::string material;
    int code;
    std::vector<Drawn> drawn;
  };
  const std::vector<Case> cases = {
      {"SS400", 1, {{k, 7, "PL", 99.6, 48, 0, 0}, {k, 7, "", 99.6, 52, 0, 0}}},
      {"SM490A",
       2,
       {{k, 4, "PL", 99.6, 48, 0, 0}, {a, 4, "", 100, 49, 3, 0}, {k, 4, "", 99.6, 52, 0, 0}}},
      {"TMCP325B",
       6,
       {{k, 8, "PL", 99.6, 48, 0, 0},
        {a, 8, "", 100.9, 52, 1.75, 0},
        {k, 8, "TB", 99.6, 52, 0, 0}}},
      {"SN400B",
       4,
       {{k, 3, "PL", 99.6, 48, 0, 0},
        {engine::kKindLine, 3, "", 99.6, 50.4, 102.2, 50.4},
        {engine::kKindLine, 3, "", 102.2, 50.4, 102.2, 53.6},
        {engine::kKindLine, 3, "", 102.2, 53.6, 99.6, 53.6},
        {engine::kKindLine, 3, "", 99.6, 53.6, 99.6, 50.4},
        {k, 3, "NB", 99.6, 52, 0, 0}}},
      {"SPHC", 0, {{k, 0, "PL", 99.6, 48, 0, 0}, {k, 0, "", 99.6, 52, 0, 0}}},
  };
  for (const Case& c : cases) {
    const std::int32_t before = doc.ElementCount();
    EXPECT_EQ(DrawMaterialMark(x, y, c.material, anchors, 1), c.code) << c.material;
    const std::vector<Drawn> got = DrawnAfter(before);
    // Empty labels are not drawn as elements by the engine when empty texts are refused; compare
    // the non-empty ones and the outlines.
    std::vector<Drawn> want;
    for (const Drawn& d : c.drawn)
      if (d.kind != k || !d.text.empty()) want.push_back(d);
    std::vector<Drawn> have;
    for (const Drawn& d : got)
      if (d.kind != k || !d.text.empty()) have.push_back(d);
    ASSERT_EQ(have.size(), want.size()) << c.material;
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(c.material + " #" + std::to_string(i));
      EXPECT_EQ(have[i].kind, want[i].kind);
      EXPECT_EQ(have[i].colour, want[i].colour);
      EXPECT_EQ(have[i].text, want[i].text);
      EXPECT_NEAR(have[i].x, want[i].x, 1e-9);
      EXPECT_NEAR(have[i].y, want[i].y, 1e-9);
      EXPECT_NEAR(have[i].r, want[i].r, 1e-9);
      EXPECT_NEAR(have[i].y2, want[i].y2, 1e-9);
    }
  }
}

TEST_F(MaterialMarkTest, LegendEntriesFollowTheTextDrawnBefore) {
  const std::int32_t before = doc.ElementCount();
  DrawMaterialLegend(doc, 10, 20, {0, 2, 4}, anchors, 2);
  const std::vector<Drawn> got = DrawnAfter(before);
  ASSERT_EQ(got.size(), 6u);  // two texts, the rectangle's four lines
  EXPECT_EQ(got[0].text, "○印=SM490A");
  EXPECT_EQ(got[0].colour, 4);
  EXPECT_NEAR(got[0].x, 16, 1e-9);  // 3 units at scale 2 after the start
  EXPECT_NEAR(got[0].y, 20, 1e-9);
  const engine::EngineElement end = doc.PeekElement(before + 1)->Vertex(2);
  EXPECT_EQ(got[1].text, "NB=SN400B");
  EXPECT_EQ(got[1].colour, 3);
  const double tx = end.X() + 6;
  EXPECT_NEAR(got[1].x, tx, 1e-9);
  EXPECT_NEAR(got[1].y, end.Y(), 1e-9);
  // The rectangle from 3 to 6 units right of the entry's start, from its line to 4 units above.
  EXPECT_NEAR(got[2].x, tx + 6, 1e-9);
  EXPECT_NEAR(got[2].y, end.Y(), 1e-9);
  EXPECT_NEAR(got[2].r, tx + 12, 1e-9);
  EXPECT_NEAR(got[3].y2, end.Y() + 8, 1e-9);
  EXPECT_GT(end.X(), got[0].x);  // the text has a length
}

TEST_F(MaterialMarkTest, LegendRepeatsListedCodesAndSkipsUnknownOnes) {
  const std::int32_t before = doc.ElementCount();
  DrawMaterialLegend(doc, 0, 0, {1, 1, 8, -1, 6}, anchors, 1);
  std::vector<std::string> texts;
  int circles = 0;
  for (const Drawn& d : DrawnAfter(before)) {
    if (d.kind == engine::kKindText) texts.push_back(d.text);
    if (d.kind == engine::kKindArc) ++circles;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"無印=SS400", "無印=SS400", "TB=TMCP325B"}));
  EXPECT_EQ(circles, 1);
}

TEST_F(MaterialMarkTest, WithoutDrawingOutputTheLegendDrawsNothingAndStops) {
  for (const char* target : {"ｴｸｾﾙ", ""}) {
    SetTarget(target);
    const std::int32_t before = doc.ElementCount();
    DrawMaterialLegend(doc, 0, 0, {1, 2, 3, 4, 5, 6, 7}, anchors, 1);
    EXPECT_EQ(DrawMaterialMark(0, 0, "SN490B", anchors, 1), 3);
    EXPECT_EQ(doc.ElementCount(), before) << target;
  }
}

}  // namespace
}  // namespace zelvart
