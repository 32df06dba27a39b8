// Loop tracing through whole runs: plates in any placement and start, discs, fillets and
// clockwise arcs, two-colour loops and open chains; the bounding box and the next-element search.
#include "tally/loop_tracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tally/next_loop_element.h"
#include "tally/plate_bounding_box.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using engine::kPi;

struct PlacementCase {
  const char* name;
  Placement placement;
  bool start_elsewhere;  // selection rotated and the outline drawn from another corner, reversed
};

class StandardPlateTest : public TallyTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StandardPlateTest, GivesOutlineHoleAndSlotCounterClockwise) {
  const PlacementCase& c = GetParam();
  builder.SetPlacement(c.placement);
  if (c.start_elsewhere) {
    // The outline clockwise from the top-right corner, the texts first.
    builder.Text({20, 20}, "G1");
    builder.Polygon({{200, 100}, {200, 0}, {0, 0}, {0, 100}}, kOutline);
    builder.Slot({130, 50}, {160, 50}, 10, kCutout);
    builder.Circle({50, 50}, 11, kBoltHole, 135);
  } else {
    StandardPlate(builder);
  }
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(result.PlateCount(), 3);
  // Outline-colour loops come first.
  const PlateRecord& plate = Record(0);
  EXPECT_EQ(plate.Colour, kOutline);
  EXPECT_EQ(plate.ElementCount(), 4);
  EXPECT_NEAR(plate.Area, kPlateArea, 1e-6);
  const Vec2 centre = c.placement.Apply({100, 50});
  EXPECT_NEAR(plate.CentroidX, centre.x, 1e-6);
  EXPECT_NEAR(plate.CentroidY, centre.y, 1e-6);
  // The box holds the four placed corners exactly.
  double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
  for (const Vec2 v : {Vec2{0, 0}, Vec2{200, 0}, Vec2{200, 100}, Vec2{0, 100}}) {
    const Vec2 p = c.placement.Apply(v);
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  EXPECT_NEAR(plate.MinX, min_x, 1e-9);
  EXPECT_NEAR(plate.MaxX, max_x, 1e-9);
  EXPECT_NEAR(plate.MinY, min_y, 1e-9);
  EXPECT_NEAR(plate.MaxY, max_y, 1e-9);

  std::vector<double> hole_areas;
  for (int i = 1; i < 3; ++i) hole_areas.push_back(Record(i).Area);
  std::sort(hole_areas.begin(), hole_areas.end());
  EXPECT_NEAR(hole_areas[0], kBoltHoleArea, 1e-6);
  EXPECT_NEAR(hole_areas[1], kSlotArea, 1e-6);
  for (const PlateRecord& r : result.PlateTable) {
    EXPECT_GT(SummedAreaTerm(r), 0) << c.name;
    EXPECT_LT(LargestLoopGap(r), 1e-9) << c.name;
    EXPECT_EQ(r.ElementIds.size(), r.Elements.Items().size());
  }
  // The circle record starts at angle 0 whatever the drawn start.
  for (const PlateRecord& r : result.PlateTable) {
    if (!r.IsCircle()) continue;
    EXPECT_EQ(r.Elements.Item(0).StartAngle(), 0.0);
    EXPECT_NEAR(r.Elements.Item(0).SweepAngle(), 2 * kPi, 1e-12);
    const Vec2 hole = c.placement.Apply({50, 50});
    EXPECT_NEAR(r.MinX, hole.x - 11, 1e-9);
    EXPECT_NEAR(r.MaxY, hole.y + 11, 1e-9);
  }
  // Texts are inner-element candidates; every line and arc went into a record.
  EXPECT_EQ(state.work_list_b.size(), state.text_ids.size());
}

INSTANTIATE_TEST_SUITE_P(
    Placements, StandardPlateTest,
    ::testing::Values(PlacementCase{"plain", {}, false},
                      PlacementCase{"turned 30", {30, false, {1000, -500}}, false},
                      PlacementCase{"mirrored", {0, true, {0, 0}}, false},
                      PlacementCase{"turned mirrored", {-30, true, {-70, 20}}, false},
                      PlacementCase{"started elsewhere", {}, true},
                      PlacementCase{"elsewhere turned", {30, true, {5, 5}}, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(StandardPlateTest, RectangleListsTracedLinesThenItsStartLine) {
  const std::vector<std::int32_t> sides =
      builder.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(result.PlateCount(), 1);
  EXPECT_EQ(Record(0).ElementIds,
            (std::vector<std::int32_t>{sides[1], sides[2], sides[3], sides[0]}));
}

TEST_F(StandardPlateTest, ClockwiseOutlineIsStoredReversed) {
  const std::vector<std::int32_t> sides =
      builder.Polygon({{0, 0}, {0, 100}, {200, 100}, {200, 0}}, kOutline);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(result.PlateCount(), 1);
  const PlateRecord& r = Record(0);
  EXPECT_NEAR(r.Area, kPlateArea, 1e-6);
  EXPECT_GT(SummedAreaTerm(r), 0);
  // Trace order in the ids, the opposite order in the items: the last id's line comes first,
  // reversed.
  EXPECT_EQ(r.ElementIds, (std::vector<std::int32_t>{sides[1], sides[2], sides[3], sides[0]}));
  EXPECT_EQ(r.Elements.Item(0).StartPoint(), (Vec2{0, 100}));
  EXPECT_EQ(r.Elements.Item(0).EndPoint(), (Vec2{0, 0}));
}

TEST_F(StandardPlateTest, DiscIsOneCircleRecord) {
  builder.Circle({10, 20}, 30, kOutline, 45);
  builder.Line({40, 20}, {80, 20}, kOutline);  // touching it changes nothing
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  ASSERT_EQ(result.PlateCount(), 1);
  const PlateRecord& r = Record(0);
  EXPECT_TRUE(r.IsCircle());
  EXPECT_NEAR(r.Area, kPi * 900, 1e-9);
  EXPECT_EQ(r.CentroidX, 10);
  EXPECT_EQ(r.MinX, -20);
  EXPECT_EQ(r.MaxY, 50);
  EXPECT_EQ(state.work_list_b.size(), 1u);  // the line
}

// A 200 x 100 plate with corner radius 10; the arcs drawn clockwise when `clockwise_arcs`.
void RoundedPlate(DrawingBuilder& b, bool clockwise_arcs) {
  auto corner = [&](Vec2 c, double from) {
    if (clockwise_arcs) {
      b.Arc(c, 10, from + 90, -90, kOutline);
    } else {
      b.Arc(c, 10, from, 90, kOutline);
    }
  };
  b.Line({10, 0}, {190, 0}, kOutline);
  corner({190, 10}, 270);
  b.Line({200, 10}, {200, 90}, kOutline);
  corner({190, 90}, 0);
  b.Line({190, 100}, {10, 100}, kOutline);
  corner({10, 90}, 90);
  b.Line({0, 90}, {0, 10}, kOutline);
  corner({10, 10}, 180);
}

TEST_F(StandardPlateTest, FilletsAndClockwiseArcsCloseTheLoop) {
  for (const bool clockwise : {false, true}) {
    engine::EngineDocument d;
    DrawingBuilder b(d);
    RoundedPlate(b, clockwise);
    std::vector<std::int32_t> ids = b.ids();
    TallyResult r;
    ASSERT_EQ(RunTally(&d, ids, settings, app, nullptr, r, requests), TallyOutcome::kCompleted);
    ASSERT_EQ(r.PlateCount(), 1) << clockwise;
    const PlateRecord& p = r.PlateTable[0];
    EXPECT_EQ(p.ElementCount(), 8);
    EXPECT_NEAR(p.Area, kPlateArea - (4 - kPi) * 100, 1e-6);
    EXPECT_GT(SummedAreaTerm(p), 0);
    EXPECT_LT(LargestLoopGap(p), 1e-9);
    EXPECT_NEAR(p.MinX, 0, 1e-9);
    EXPECT_NEAR(p.MaxX, 200, 1e-9);
    EXPECT_NEAR(p.MinY, 0, 1e-9);
    EXPECT_NEAR(p.MaxY, 100, 1e-9);
  }
}

TEST_F(StandardPlateTest, TwoColourLoopAndOpenChainGiveNoRecord) {
  builder.Line({0, 0}, {200, 0}, kOutline);
  builder.Line({200, 0}, {200, 100}, kBevel);
  builder.Line({200, 100}, {0, 100}, kOutline);
  builder.Line({0, 100}, {0, 0}, kOutline);
  builder.Polygon({{300, 0}, {400, 0}, {400, 100}}, kOutline);  // a triangle ...
  const std::int32_t open_end = builder.ids().back();
  ASSERT_TRUE(doc.DeleteElement(open_end));  // ... left open
  std::vector<std::int32_t> ids = builder.ids();
  ASSERT_EQ(RunTally(&doc, ids, settings, app, nullptr, result, requests, &state),
            TallyOutcome::kCompleted);
  EXPECT_EQ(result.PlateCount(), 0);
  // Every line and arc becomes an inner-element candidate.
  EXPECT_EQ(state.work_list_b.size(), 6u);
}

// Arcs of one circle, end to end: once round they make a disc; twice round they enclose nothing
// more and are no plate (a record of twice the disc's area once came out of them).
TEST_F(StandardPlateTest, ArcsWindingRoundMoreThanOnceAreNoOutline) {
  struct Case {
    int arcs;
    double sweep_deg;  // of each arc, signed
    int plates;
  };
  const Case cases[] = {{3, 120, 1}, {3, -120, 1}, {3, 240, 0}, {3, -240, 0}, {5, 288, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.arcs) + " x " + std::to_string(c.sweep_deg));
    engine::EngineDocument d;
    DrawingBuilder b(d);
    for (int i = 0; i < c.arcs; ++i) b.Arc({50, 50}, 20, i * c.sweep_deg, c.sweep_deg, kOutline);
    std::vector<std::int32_t> ids = b.ids();
    TallyResult r;
    ASSERT_EQ(RunTally(&d, ids, settings, app, nullptr, r, requests), TallyOutcome::kCompleted);
    ASSERT_EQ(r.PlateCount(), c.plates);
    if (c.plates == 1) {
      EXPECT_NEAR(r.PlateTable[0].Area, kPi * 400, 1e-6);
    }
  }
}

TEST_F(StandardPlateTest, JunctionFollowsTheFirstCandidateAndEachTransitionOnce) {
  // Two squares sharing the side x = 100; drawn as the outer rectangle's sides and the middle.
  builder.Line({0, 0}, {100, 0}, kOutline);
  builder.Line({100, 0}, {100, 100}, kOutline);  // shared side, first candidate at (100, 0)
  builder.Line({100, 0}, {200, 0}, kOutline);
  builder.Line({200, 0}, {200, 100}, kOutline);
  builder.Line({200, 100}, {100, 100}, kOutline);
  builder.Line({100, 100}, {0, 100}, kOutline);
  builder.Line({0, 100}, {0, 0}, kOutline);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  // From the first line the trace turns up the shared side (the first candidate at (100, 0)),
  // goes round the right square and back along the first line: one record of the right
  // square's area. The left square's trace would follow the transition from the first line to
  // the shared side a second time and is abandoned, so the run ends with that one record.
  ASSERT_EQ(result.PlateCount(), 1);
  EXPECT_NEAR(Record(0).Area, 10000, 1e-9);
  EXPECT_NEAR(Record(0).CentroidX, 150, 1e-9);
}

TEST(PlateBoundingBoxTest, CoversArcBulgesOnlyWhereTheArcGoes) {
  auto arc = [](double start_deg, double sweep_deg) {
    engine::EngineElement e;
    e.Define(0, 0, 10, Rad(start_deg), Rad(sweep_deg));
    return e;
  };
  engine::EngineElement l1, l2;
  l1.Define(0, 0, 100, 50);
  l2.Define(100, 0, 0, 50);
  const struct {
    const char* name;
    std::vector<engine::EngineElement> loop;
    PlateBox box;
  } cases[] = {
      {"lines", {l1, l2}, {0, 100, 0, 50}},
      {"quarter", {arc(0, 90)}, {0, 10, 0, 10}},
      {"top bulge",
       {arc(45, 90)},
       {-10 * std::cos(Rad(45)), 10 * std::cos(Rad(45)), 10 * std::sin(Rad(45)), 10}},
      {"left half", {arc(90, 180)}, {-10, 0, -10, 10}},
      {"clockwise", {arc(90, -90)}, {0, 10, 0, 10}},
      {"clockwise over the bottom", {arc(0, -180)}, {-10, 10, -10, 0}},
  };
  for (const auto& c : cases) {
    const PlateBox b = PlateBoundingBox(engine::EngineElementList(c.loop));
    EXPECT_NEAR(b.MinX, c.box.MinX, 1e-9) << c.name;
    EXPECT_NEAR(b.MaxX, c.box.MaxX, 1e-9) << c.name;
    EXPECT_NEAR(b.MinY, c.box.MinY, 1e-9) << c.name;
    EXPECT_NEAR(b.MaxY, c.box.MaxY, 1e-9) << c.name;
  }
  const PlateBox empty = PlateBoundingBox(engine::EngineElementList());
  EXPECT_GT(empty.MinX, empty.MaxX);
}

TEST(NextLoopElementTest, FirstCandidateInListOrderWithinTheSquareWindow) {
  engine::EngineDocument doc;
  DrawingBuilder b(doc);
  const std::int32_t current = b.Line({-50, 0}, {0, 0}, kOutline);
  const std::int32_t other_colour = b.Line({0, 0}, {0, 50}, kBevel);
  const std::int32_t tiny = b.Line({0.05, 0.05}, {0.02, 0.01}, kOutline);  // both ends join
  const std::int32_t reversed = b.Line({50, 0}, {0.09, 0.09}, kOutline);
  const std::int32_t arc = b.Arc({10, 0}, 10, 180, -90, kOutline);
  const LoopElementIndex index(doc, b.ids(), 0.1);

  std::optional<NextLoopElement> n = index.FindNextLoopElement(current, {0, 0});
  ASSERT_TRUE(n);
  EXPECT_EQ(n->id, tiny);  // earlier than `reversed`; the other colour is skipped
  EXPECT_EQ(n->element.StartPoint(), (Vec2{0.05, 0.05}));  // stored orientation
  (void)other_colour;

  const LoopElementIndex without_tiny(doc, {current, other_colour, reversed, arc}, 0.1);
  n = without_tiny.FindNextLoopElement(current, {0, 0});
  ASSERT_TRUE(n);
  EXPECT_EQ(n->id, reversed);  // 0.09 apart on both axes joins (about 0.127 away)
  EXPECT_NEAR(n->element.StartX(), 0.09, 1e-9);
  EXPECT_NEAR(n->element.EndX(), 50, 1e-9);

  // The arc joined at its end comes back reversed on the same circle.
  const LoopElementIndex arcs(doc, {current, arc}, 0.1);
  n = arcs.FindNextLoopElement(current, {10, 10});
  ASSERT_TRUE(n);
  EXPECT_EQ(n->kind, 3);
  EXPECT_NEAR(n->element.StartAngle(), Rad(90), 1e-12);
  EXPECT_NEAR(n->element.SweepAngle(), Rad(90), 1e-12);
  // The current element is never returned; exactly the tolerance apart does not join.
  EXPECT_FALSE(arcs.FindNextLoopElement(arc, {0, 0}).has_value() &&
               arcs.FindNextLoopElement(arc, {0, 0})->id == arc);
  EXPECT_FALSE(without_tiny.FindNextLoopElement(current, {0.19, 0.19}));
  const LoopElementIndex zero(doc, b.ids(), 0.0);
  EXPECT_FALSE(zero.FindNextLoopElement(current, {0, 0}));
}

}  // namespace
}  // namespace zelvart::tally_testing
