// Plate size: smallest enclosing rectangle over the candidate directions, net ratio and weight.
#include "tally/plate_size.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

using ::testing::ElementsAre;

struct SizeCase {
  const char* name;
  PlateRecord plate;
  double a, b, net;
};

TEST(PlateSizeTest, SmallestRectangleOfTypicalPlates) {
  // A half disc: its arc's extreme point below the axis lies outside the sweep.
  PlateRecord half;
  engine::EngineElement arc, line;
  arc.Define(0, 0, 50, 0, engine::kPi);
  line.Define(-50, 0, 50, 0);
  half.Elements.Add(arc);
  half.Elements.Add(line);
  half.Area = engine::kPi * 50 * 50 / 2;
  half.CentroidY = 4 * 50 / (3 * engine::kPi);
  PlateRecord disc;
  engine::EngineElement circle;
  circle.Define(10, 20, 50, 0, 2 * engine::kPi);
  disc.Elements.Add(circle);
  disc.Area = engine::kPi * 2500;
  disc.CentroidX = 10;
  disc.CentroidY = 20;
  // A loop closed across a joint gap within the tolerance: the tracing gives it a hair more area
  // than the rectangle round its points holds; its net part is still never more than the whole.
  PlateRecord jog;
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {90, 20, 50, 20}, {50, 20, 50, 0}, {50, 0, 90.07, 0.07}, {90, 0, 90, 20}}) {
    line.Define(x1, y1, x2, y2);
    jog.Elements.Add(line);
  }
  jog.Area = 801.75;
  jog.CentroidX = 70;
  jog.CentroidY = 10;
  // A plate of 20 000 x 15 000: far beyond any fixed seed of the search.
  const SizeCase cases[] = {
      {"rectangle", LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}), 200, 100, 100},
      {"turned 30", LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 30), 200, 100, 100},
      {"turned 131.7", LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 131.7), 200, 100, 100},
      {"disc", disc, 100, 100, 78.5398},
      {"half disc", half, 100, 50, 78.5398},
      {"triangle", LoopRecord({{0, 0}, {300, 0}, {0, 400}}), 400, 300, 50},
      {"large", LoopRecord({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}}), 20000, 15000, 100},
      {"joint jog", jog, 40.07, 20, 100},
      // A sliver with no width: net ratio 0 instead of a division by zero.
      {"flat", LoopRecord({{0, 0}, {100, 0}}), 100, 0, 0},
  };
  for (const SizeCase& c : cases) {
    PlateRecord p = c.plate;
    ComputePlateSize(p);
    EXPECT_NEAR(p.SizeA, c.a, 0.002) << c.name;
    EXPECT_NEAR(p.SizeB, c.b, 0.002) << c.name;
    EXPECT_NEAR(p.NetPercent, c.net, 0.001) << c.name;
  }
}

// Rectangles along different directions with equal areas compute a rounding apart: the earliest
// candidate keeps its place, and side A lies along the candidate when the sides are equal. A
// right triangle's rectangles along a leg and along its hypotenuse have the same area (leg x
// leg, hypotenuse x height): a loop that starts on a leg is listed leg x leg, one that starts on
// the hypotenuse along it.
TEST(PlateSizeTest, EqualAreasKeepTheEarliestCandidate) {
  const double hyp = 300 * std::sqrt(2.0);
  struct Case {
    const char* name;
    std::vector<Vec2> v;
    double deg;   // the loop turned by
    double a, b;  // SizeA x SizeB
    double a_direction_deg;
  } const cases[] = {
      {"300 leg, hypotenuse, leg", {{0, 0}, {300, 0}, {0, 300}}, 0, 300, 300, 0},
      {"300 hypotenuse, leg, leg", {{300, 0}, {0, 300}, {0, 0}}, 0, hyp, hyp / 2, 135},
      {"300 leg, leg, hypotenuse", {{0, 300}, {0, 0}, {300, 0}}, 0, 300, 300, 90},
      {"300 clockwise from a leg", {{0, 0}, {0, 300}, {300, 0}}, 0, 300, 300, 90},
      {"300 clockwise from the hypotenuse", {{0, 300}, {300, 0}, {0, 0}}, 0, hyp, hyp / 2, 135},
      {"300 clockwise, leg last", {{300, 0}, {0, 0}, {0, 300}}, 0, 300, 300, 0},
      {"300 turned 30", {{0, 0}, {300, 0}, {0, 300}}, 30, 300, 300, 30},
      {"300 turned 45", {{0, 0}, {300, 0}, {0, 300}}, 45, 300, 300, 45},
      {"100 x 200 from a leg", {{0, 0}, {200, 0}, {0, 100}}, 0, 200, 100, 0},
      // The hypotenuse's direction rounded to 0.001 degree is not quite its own: the rectangle
      // along it is larger than the legs' by more than rounding.
      {"100 x 200 from the hypotenuse", {{200, 0}, {0, 100}, {0, 0}}, 0, 200, 100, 0},
      {"200 x 300 from a leg", {{0, 0}, {300, 0}, {0, 200}}, 0, 300, 200, 0},
      {"200 x 300 turned 60", {{0, 0}, {300, 0}, {0, 200}}, 60, 300, 200, 60},
      {"200 x 300 from the hypotenuse", {{300, 0}, {0, 200}, {0, 0}}, 0, 300, 200, 0},
      {"square", {{0, 0}, {250, 0}, {250, 250}, {0, 250}}, 0, 250, 250, 0},
      {"square turned 45", {{0, 0}, {250, 0}, {250, 250}, {0, 250}}, 45, 250, 250, 45},
      {"square turned 120", {{0, 0}, {250, 0}, {250, 250}, {0, 250}}, 120, 250, 250, 120},
      {"rectangle turned 73", {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 73, 200, 100, 73},
  };
  // Where the plate lies changes the rounding, not the result (at the origin the areas of these
  // shapes happen to come out equal).
  const Vec2 places[] = {
      {0, 0}, {-13.6, 44126.2}, {-47606.3, 463.2}, {99.1, -4890.6}, {32878.2, 16098.1}};
  for (const Case& c : cases) {
    for (const Vec2 at : places) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at.x) + ", " +
                   std::to_string(at.y));
      std::vector<Vec2> v;
      for (const Vec2 corner : c.v) v.push_back(Placement{c.deg, false, at}.Apply(corner));
      PlateRecord p = LoopRecord(v);
      const EnclosingRectangle r = ComputePlateSize(p);
      EXPECT_NEAR(p.SizeA, c.a, 1e-6);
      EXPECT_NEAR(p.SizeB, c.b, 1e-6);
      // The direction of side A, as an axis (180 degrees round).
      const double deg = std::fmod(r.SizeADirection() * 180 / engine::kPi + 360, 180.0);
      const double want = std::fmod(c.a_direction_deg, 180.0);
      EXPECT_NEAR(std::min(std::fabs(deg - want), 180 - std::fabs(deg - want)), 0, 1e-3);
    }
  }
}

TEST(PlateSizeTest, CandidateDirectionsOnceEachInLoopOrder) {
  // Parallel sides give one candidate each; an arc gives none.
  EXPECT_THAT(CandidateAngles(LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}).Elements),
              ElementsAre(0, 90));
  EXPECT_THAT(CandidateAngles(LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 30).Elements),
              ElementsAre(30, 120));
  // A direction just under 360 degrees rounds to 360 and becomes 180, apart from 0.
  PlateRecord r;
  engine::EngineElement a, b;
  a.Define(0, 0, 10000, -0.0005);
  b.Define(10000, -0.0005, 0, 0);
  r.Elements.Add(a);
  r.Elements.Add(b);
  EXPECT_THAT(CandidateAngles(r.Elements), ElementsAre(180, 0));
  PlateRecord disc;
  engine::EngineElement c;
  c.Define(0, 0, 5, 0, 2 * engine::kPi);
  disc.Elements.Add(c);
  EXPECT_EQ(CandidateAngles(disc.Elements).size(), 12u);
}

TEST(PlateSizeTest, ManyEdgedPlateAndTheRectangleItLiesAlong) {
  // A 720-gon of radius 100 (a plate of exploded curves): about 200 x 200.
  std::vector<Vec2> v;
  for (int k = 0; k < 720; ++k) {
    v.push_back({100 * std::cos(k * engine::kPi / 360), 100 * std::sin(k * engine::kPi / 360)});
  }
  PlateRecord p = LoopRecord(v);
  ComputePlateSize(p);
  EXPECT_NEAR(p.SizeA, 200, 0.01);
  EXPECT_NEAR(p.SizeB, 200, 0.01);
  const EnclosingRectangle r = SmallestEnclosingRectangle(
      LoopRecord({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 30).Elements, {0, 0});
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.angle_deg, 30);
  EXPECT_NEAR(r.along, 200, 1e-9);
  EXPECT_NEAR(r.across, 100, 1e-9);
  EXPECT_NEAR(r.SizeADirection(), 30 * engine::kPi / 180, 1e-12);
  // A 100 x 200 rectangle turned by 30 degrees: side A lies at 120 degrees.
  PlateRecord upright = LoopRecord({{0, 0}, {100, 0}, {100, 200}, {0, 200}}, 30);
  EXPECT_NEAR(ComputePlateSize(upright).SizeADirection(), 120 * engine::kPi / 180, 1e-12);
  EXPECT_DOUBLE_EQ(upright.SizeA, 200);
}

TEST(PlateSizeTest, TableEntryAndWeight) {
  TallyResult result;
  result.PlateTable.push_back(LoopRecord({{0, 0}, {350, 0}, {350, 200}, {0, 200}}));
  result.PlateTable[0].Thickness = 12;
  ComputePlateSize(result, 0);
  ComputePlateSize(result, 1);   // out of range: nothing
  ComputePlateSize(result, -1);  // nor this
  EXPECT_DOUBLE_EQ(result.PlateTable[0].SizeA, 350);
  EXPECT_DOUBLE_EQ(result.PlateTable[0].SizeB, 200);
  EXPECT_NEAR(PlateWeightKg(result.PlateTable[0], 4), 26.376, 1e-9);
  // An empty loop keeps the record as it was.
  PlateRecord empty;
  empty.SizeA = 7;
  ComputePlateSize(empty);
  EXPECT_EQ(empty.SizeA, 7);
}

}  // namespace
}  // namespace zelvart::tally_testing
