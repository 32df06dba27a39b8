// Part grouping, the same-shape test, the duplicate part-name search and the end of the run.
#include "tally/part_grouping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "../../bench/plate_drawing_generator.h"
#include "platform/text.h"
#include "tally/output_dispatch_hook.h"
#include "tally/same_shape.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using Row = std::vector<std::int32_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A plate w x h from (0, 0) drawn from corner `first` on, with a bolt hole (radius 11) at `hole`
// and the texts `name` (none when empty), `material` and "PL12".
void Plate(DrawingBuilder& b, const Placement& at, std::string_view name, double w = 200,
           double h = 100, Vec2 hole = {50, 30}, int first = 0,
           std::string_view material = "SS400") {
  b.SetPlacement(at);
  std::vector<Vec2> v = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  std::rotate(v.begin(), v.begin() + first, v.end());
  b.Polygon(v, kOutline);
  b.Circle(hole, 11, kBoltHole);
  if (!name.empty()) b.Text({w / 2, 0.7 * h}, name);
  b.Text({w / 2, 0.5 * h}, material);
  b.Text({w / 2, 0.6 * h}, "PL12");
}

Placement At(double x, double deg = 0, bool mirror = false) {
  return Placement{deg, mirror, {x, 0}};
}

TEST_F(TallyTest, IdenticalPlatesFormOneGroupWhateverTheirPlacement) {
  Plate(builder, At(0), "G1");
  Plate(builder, At(1000, 90), "G2");
  // Drawn from the opposite corner: its loop starts on the other long side.
  Plate(builder, At(2000, 0), "G3", 200, 100, {50, 30}, 2);
  Plate(builder, At(3000, 211.5), "", 200, 100, {50, 30}, 1);  // unnamed: joins
  Plate(builder, At(4000, 0, true), "G5");  // the mirror image: the hole lies elsewhere
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_THAT(result.PartGroups, ElementsAre(Row{0, 1, 2, 3}, Row{4}));
  const ShapeComparer shapes(result.PlateTable, kBoltHole, kCutout);
  EXPECT_EQ(shapes.IsSameShape(0, 4), 0);
  EXPECT_EQ(shapes.IsSameShape(2, 0), 1);
}

TEST_F(TallyTest, GroupingTestsNameAreaMaterialAndThickness) {
  Plate(builder, At(0), "G1");
  Plate(builder, At(1000), "G2");
  Plate(builder, At(2000), "G3", 200, 100.001);  // area 0.1 larger
  Plate(builder, At(3000), "G4", 200, 100, {50, 30}, 0, "ＳＳ４００");
  Plate(builder, At(4000), "G5", 200, 100, {50, 30}, 0, "SM400");
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_THAT(result.PartGroups, ElementsAre(Row{0, 1, 3}, Row{2}, Row{4}));
  settings.split_same_shape_by_name = true;
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(result.PartGroupCount(), 5);
}

TEST_F(TallyTest, APlateJoinsOneGroupAndOnlyPlatesJoin) {
  // Areas 20000, 20000.06 and 20000.12: each within 0.1 of the next, the ends not.
  Plate(builder, At(0), "G1");
  Plate(builder, At(1000), "G2", 200, 100.0003);
  Plate(builder, At(2000), "G3", 200, 100.0006);
  // A loop of the same shape in the bevel colour is no plate, even beside a plate without
  // material or thickness.
  builder.SetPlacement(At(3000));
  builder.Polygon({{0, 0}, {80, 0}, {80, 40}, {0, 40}}, kOutline);
  builder.Text({10, 10}, "B1");
  builder.SetPlacement(At(4000));
  builder.Polygon({{0, 0}, {80, 0}, {80, 40}, {0, 40}}, kBevel);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  std::multiset<std::int32_t> seen;
  for (const Row& row : result.PartGroups) seen.insert(row.begin(), row.end());
  for (const std::int32_t i : seen) EXPECT_EQ(seen.count(i), 1u) << i;
  EXPECT_EQ(result.PartGroups[0], (Row{0, 1}));
  EXPECT_EQ(result.PartGroups[1], (Row{2}));
  EXPECT_EQ(result.PartGroups[2], (Row{3}));
  EXPECT_EQ(seen.count(4) + seen.count(5) + seen.count(6) + seen.count(7), 0u);
}

TEST_F(TallyTest, SameShapeCasesOnHoles) {
  Plate(builder, At(0), "");
  builder.Circle({150, 30}, 11, kBoltHole);  // 2 holes
  Plate(builder, At(1000), "");
  builder.Circle({150, 30}, 11, kBoltHole);
  builder.Circle({150, 70}, 11, kBoltHole);  // 3 holes
  Plate(builder, At(2000), "");              // 1 bolt hole
  builder.SetPlacement(At(3000));            // the same plate with a cut-out circle
  builder.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  builder.Circle({50, 30}, 11, kCutout);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(result.PartGroupCount(), 0);  // unnamed plates start no group
  const ShapeComparer shapes(result.PlateTable, kBoltHole, kCutout);
  EXPECT_EQ(shapes.IsSameShape(0, 1), 0);  // two and three holes
  EXPECT_EQ(shapes.IsSameShape(2, 3), 0);  // a bolt hole against a cut-out
  const ShapeComparer colour_blind(result.PlateTable, 0, 0);
  EXPECT_EQ(colour_blind.IsSameShape(2, 3), 1);
}

// The groups as the rule states them: each named plate not yet grouped, in index order, is
// compared with every other plate not yet grouped. The area test is the one the search by
// ascending area makes: at least the area less 0.1, less than the area plus 0.1, and within 0.1.
std::vector<Row> GroupsComparingEveryPair(const std::vector<PlateRecord>& table,
                                          const TallySettings& s) {
  const ShapeComparer shapes(table, s.bolt_hole_colour, s.cutout_colour);
  const auto plate = [&](std::size_t k) {
    return table[k].Colour == s.outline_colour && table[k].ParentIndex < 0;
  };
  using platform::ToFullWidth;
  std::vector<bool> grouped(table.size(), false);
  std::vector<Row> groups;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PlateRecord& a = table[i];
    if (grouped[i] || !plate(i) || a.PartName.empty()) continue;
    Row row{static_cast<std::int32_t>(i)};
    for (std::size_t j = 0; j < table.size(); ++j) {
      const PlateRecord& b = table[j];
      if (j == i || grouped[j] || !plate(j)) continue;
      if (s.split_same_shape_by_name && ToFullWidth(a.PartName) != ToFullWidth(b.PartName))
        continue;
      if (!(b.Area >= a.Area - 0.1 && b.Area < a.Area + 0.1 && std::fabs(a.Area - b.Area) < 0.1))
        continue;
      if (a.ElementCount() != b.ElementCount() ||
          ToFullWidth(a.Material) != ToFullWidth(b.Material) ||
          ToFullWidth(a.ThicknessLabel) != ToFullWidth(b.ThicknessLabel)) {
        continue;
      }
      if (shapes.IsSameShape(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)) == 1)
        row.push_back(static_cast<std::int32_t>(j));
    }
    for (const std::int32_t m : row) grouped[static_cast<std::size_t>(m)] = true;
    groups.push_back(row);
  }
  return groups;
}

void ExpectGroupsAsEveryPairGives(const std::vector<PlateRecord>& table) {
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "names split groups" : "names do not split groups");
    TallySettings s = TestSettings();
    s.split_same_shape_by_name = split;
    const std::vector<Row> expected = GroupsComparingEveryPair(table, s);
    EXPECT_EQ(GroupParts(table, s, nullptr), expected);
    EXPECT_GT(expected.size(), 1u);
  }
}

// Drawings with known answers (types repeated, turned, mirrored, unnamed, names shared) and of a
// few types under names of their own.
TEST_F(TallyTest, GroupsOfGeneratedDrawingsAreThoseOfComparingEveryPair) {
  const std::pair<std::uint32_t, GeneratorOptions> drawings[] = {
      {3, {.known_answers = true}}, {11, {.known_answers = true}}, {5, {.types = 4}}};
  for (const auto& [seed, options] : drawings) {
    SCOPED_TRACE(seed);
    GeneratedDrawing g = GeneratePlateDrawing(300, seed, options);
    if (options.known_answers) boxes.Expect("警告", "部品名が重複する", ui::Answer::kNo);
    std::vector<std::int32_t> ids = g.ids;
    TallyResult r;
    ASSERT_EQ(RunTally(&g.doc, ids, settings, app, nullptr, r, requests), TallyOutcome::kCompleted);
    ExpectGroupsAsEveryPairGives(r.PlateTable);
  }
}

// Many plates of a few shapes and texts whose areas lie on and beside the 0.1 steps: a plate
// joins those within 0.1 on either side of its area, however the areas fall.
TEST(GroupPartsTest, AreasBesideTheToleranceGroupAsComparingEveryPairDoes) {
  const std::vector<PlateRecord> shapes = {
      LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}),
      LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 37),
      LoopRecord({{200, 0}, {200, 100}, {0, 100}, {0, 0}}),  // another first corner
      LoopRecord({{0, 0}, {100, 0}, {100, 200}, {0, 200}}),
      LoopRecord({{0, 0}, {400, 0}, {0, 100}}),
      LoopRecord({{0, 0}, {400, 0}, {400, 50}, {0, 50}}),
  };
  const char* names[] = {"G1", "Ｇ１", "G2", ""};
  const char* materials[] = {"SS400", "ＳＳ４００", "SM490A"};
  const char* labels[] = {"PL12", "ＰＬ１２", "PL9"};
  // Steps of 0.05 from 20 000, each also a hair above and below.
  const double hair[] = {0, 1e-9, -1e-9, 1e-6, -1e-6};
  std::mt19937 rng(5);
  const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<PlateRecord> table;
  for (int k = 0; k < 600; ++k) {
    PlateRecord r = shapes[pick(std::size(shapes))];
    r.Colour = kOutline;
    r.PartName = names[pick(std::size(names))];
    r.Material = materials[pick(2) == 0 ? 0 : pick(std::size(materials))];
    r.ThicknessLabel = labels[pick(2) == 0 ? 0 : pick(std::size(labels))];
    r.Area = 20000 + 0.05 * static_cast<double>(pick(9)) + hair[pick(std::size(hair))];
    if (k % 29 == 0) r.ParentIndex = 0;  // held by another plate: not a plate
    if (k % 31 == 0) r.Colour = kBevel;
    table.push_back(r);
  }
  ExpectGroupsAsEveryPairGives(table);
}

TEST(MatchEdgeSequenceTest, RoundedLengthsAndRotationOffset) {
  const std::vector<PlateRecord> table = {
      LoopRecord({{0, 0}, {150.04, 0}, {150.04, 50}, {0, 50}}),
      LoopRecord({{0, 0}, {150.06, 0}, {150.06, 50}, {0, 50}}),
      LoopRecord({{0, 0}, {150.01, 0}, {150.01, 50}, {0, 50}}),
      LoopRecord({{0, 0}, {50, 0}, {50, 150.03}, {0, 150.03}}),
      LoopRecord({{0, 0}, {150, 0}, {0, 50}}),
  };
  const ShapeComparer shapes(table, 0, 0);
  std::int32_t offset = -1;
  EXPECT_EQ(shapes.MatchEdgeSequence(0, 1, offset), 0);  // '150' against '150.1'
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(shapes.MatchEdgeSequence(2, 3, offset), 1);  // both '150', one step round
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(shapes.MatchEdgeSequence(2, 4, offset), 0);
  EXPECT_EQ(shapes.IsSameShape(0, 2), 1);
}

TEST(DuplicatePartNamesTest, EachSetOnceFirstPlateFirst) {
  std::vector<PlateRecord> table(7);
  const char* names[] = {"G1", "B2", "B2", "Ｇ１", "ｂ", "G1", "G1"};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i].PartName = names[i];
    table[i].Colour = kOutline;
  }
  table[6].Colour = kBevel;  // not in the outline colour: not compared
  EXPECT_EQ(FindDuplicatePartNames(table, kOutline), "0,3,5$1,2");
  table[1].PartName = "B3";
  table[3].PartName = "";
  table[5].PartName = "";
  EXPECT_EQ(FindDuplicatePartNames(table, kOutline), "");
}

// Runs ending in the four ways of the end of a run.
class EndOfRunTest : public TallyTest {
 protected:
  void ThreeEqualPlates() {
    for (const double x : {0.0, 1000.0, 2000.0}) Plate(builder, At(x), "G1");
  }
  std::vector<std::pair<double, double>> calls;
  ScopedOutputDispatchHook hook{[this](double x, double y) { calls.push_back({x, y}); }};
};

TEST_F(EndOfRunTest, SharedNamesAskAndYesShowsThem) {
  ThreeEqualPlates();
  boxes.Expect("警告", "部品名が重複するｶﾞｾｯﾄが見つかりました!!  \r\r\r確認しますか?",
               ui::Answer::kYes);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_THAT(result.PartGroups, ElementsAre(Row{0, 1, 2}));
  EXPECT_EQ(requests.RequestCode, "9");
  EXPECT_EQ(requests.DuplicateNameGroups, "0,1,2");
  EXPECT_THAT(calls, IsEmpty());
  // The progress window was closed before the question.
  EXPECT_EQ(progress.log.back(), "Close");
}

TEST_F(EndOfRunTest, NoGoesOnToTheCompletionBox) {
  ThreeEqualPlates();
  settings.output_target = "図面とｴｸｾﾙ";
  boxes.Expect("警告", "部品名が重複する", ui::Answer::kNo);
  boxes.Expect("確認", "集計完了!!\r\r\r図面をｸﾘｯｸして部品ﾘｽﾄを作図してください!!  ",
               ui::Answer::kOk);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(requests.RequestCode, "1");
  EXPECT_EQ(requests.DuplicateNameGroups, "");
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EndOfRunTest, SpreadsheetTargetCallsTheDispatcherAtTheOrigin) {
  Plate(builder, At(0), "G1");
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_THAT(calls, ElementsAre(std::make_pair(0.0, 0.0)));
  EXPECT_EQ(requests.RequestCode, "");
}

TEST_F(EndOfRunTest, NoPlateStillCompletes) {
  builder.Text({0, 0}, "G1", kOutline);
  settings.output_target = "図面";
  boxes.Expect("確認", "集計完了!!", ui::Answer::kOk);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(result.PartGroupCount(), 0);
  EXPECT_EQ(requests.RequestCode, "1");
}

TEST_F(EndOfRunTest, DispatcherFailureIsReported) {
  Plate(builder, At(0), "G1");
  SetOutputDispatchHook([](double, double) { throw std::runtime_error("sheet failure"); });
  boxes.Expect("ｴﾗｰ報告", "sheet failure", ui::Answer::kOk);
  EXPECT_EQ(Run(), TallyOutcome::kFailed);
  EXPECT_EQ(result.PartGroupCount(), 1);  // the table and groups stay readable
}

}  // namespace
}  // namespace zelvart::tally_testing
