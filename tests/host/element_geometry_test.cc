// Tests of the element geometry: vertex angles, turned loop copies, three-point arcs, extents,
// end points, and the area and centroid of loops with arcs in either direction.
#include "host/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/test_loops.h"

namespace zelvart {
namespace {

using engine::EngineElement;
using engine::EngineElementList;
using testing::ArcEl;
using testing::kPi;
using testing::LineEl;
using testing::ListOf;
using testing::Polygon;
using testing::Reversed;

// Seeds an empty box: minimums start at +kSeed and maximums at -kSeed. LoopExtents can only widen
// a box, so the first measured point replaces all four, provided the coordinates stay well inside
// this value.
constexpr double kSeed = 9999999;

TEST(VertexAngleTest, SideIsWrittenFirstAndTheAngleLiesInZeroToPi) {
  struct Case {
    double bx, by, angle;
    // Tells which way B turns from A as seen from V: 2 for counter-clockwise, 1 for clockwise, 0
    // when the rays count as lying on one line. B = (0, 10) gives 2 and B = (0, -10) gives 1, both
    // with the angle pi / 2.
    int side;
  };
  // A = (10, 0), V = (0, 0) throughout.
  const std::vector<Case> cases = {
      {0, 10, kPi / 2, 2},
      {0, -10, kPi / 2, 1},
      {10, 0.000001, 0, 0},
      {-10, 0, kPi, 0},
      {5, 5, kPi / 4, 2},
      {-5, -5, 0.75 * kPi, 1},
      {10, -0.5, std::atan(0.05), 1},  // across the 0 / 2 pi seam
      {-1e6, 3, kPi - 3e-6, 2},        // nearly opposite rays, B far out
      {-1e6, 1, kPi, 2},               // so nearly opposite that M falls on V
  };
  for (const Case& c : cases) {
    // Neither -1 is a valid result, so an output left unwritten fails the checks.
    double angle = -1;
    int side = -1;
    EXPECT_EQ(VertexAngle(10, 0, 0, 0, c.bx, c.by, angle, side), 1);
    EXPECT_EQ(side, c.side) << c.bx << "," << c.by;
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.bx << "," << c.by;
  }
}

TEST(RotateLoopCopyTest, TurnsLinesAndArcsAndMovesTheCopyToTheOrigin) {
  const EngineElementList loop = ListOf({LineEl(10, 0, 20, 0), ArcEl(0, 0, 5, kPi / 4, kPi / 2)});
  EngineElementList copy;
  // The last argument 0 leaves the turned copy where the rotation puts it; 1, used further down,
  // also shifts it so that its box starts at (0, 0).
  RotateLoopCopy(loop, 2, 0, 0, kPi / 2, copy, 0);
  ASSERT_EQ(copy.Item(0).Kind(), engine::kKindLine);
  EXPECT_NEAR(copy.Item(0).StartX(), 0, 1e-9);
  EXPECT_NEAR(copy.Item(0).StartY(), 10, 1e-9);
  EXPECT_NEAR(copy.Item(0).EndX(), 0, 1e-9);
  EXPECT_NEAR(copy.Item(0).EndY(), 20, 1e-9);
  ASSERT_EQ(copy.Item(1).Kind(), engine::kKindArc);
  EXPECT_NEAR(copy.Item(1).Radius(), 5, 1e-12);
  // A rotation adds to the start angle, 45 + 90 = 135 degrees, and leaves radius and sweep alone.
  EXPECT_NEAR(copy.Item(1).StartAngle(), 0.75 * kPi, 1e-12);
  EXPECT_NEAR(copy.Item(1).SweepAngle(), kPi / 2, 1e-12);

  // The same turn about another centre, then moved so the extents start at (0, 0): the arc now
  // spans 135..225 degrees, so its leftmost point is the quadrant point at 180 degrees.
  EngineElementList moved;
  RotateLoopCopy(loop, 2, 3, 4, kPi / 2, moved, 1);
  double min_x = kSeed, min_y = kSeed, max_x = -kSeed, max_y = -kSeed;
  LoopExtents(min_x, min_y, max_x, max_y, moved, 2);
  EXPECT_NEAR(min_x, 0, 1e-9);
  EXPECT_NEAR(min_y, 0, 1e-9);
  // Line (10,0)-(20,0) about (3,4) -> (7,11)-(7,21); arc centre (0,0) -> (7,1), radius 5.
  // Box before the move: x from 2 to 7, y from 1 - 3.5355 to 21.
  const double low_y = 1 - 5 * std::sqrt(0.5);
  // The shift is (-2, +2.5355), so the line start goes from (7, 11) to (5, 13.5355) and the arc
  // centre from (7, 1) to (5, 3.5355).
  EXPECT_NEAR(moved.Item(0).StartX(), 7 - 2, 1e-9);
  EXPECT_NEAR(moved.Item(0).StartY(), 11 - low_y, 1e-9);
  EXPECT_NEAR(moved.Item(1).X(), 7 - 2, 1e-9);
  EXPECT_NEAR(moved.Item(1).Y(), 1 - low_y, 1e-9);
}

TEST(RotateLoopCopyTest, PlacesOfOtherKindsKeepWhatTheReusedResultHeld) {
  EngineElement point;
  point.Define(50, 50);
  const EngineElementList loop = ListOf({LineEl(0, 0, 10, 0), point});
  // The stale line sits far out on purpose: if it were measured, the shift would be 500 instead of
  // 10 in x and the turned line would start at x = 500.
  EngineElementList copy = ListOf({LineEl(1, 1, 2, 2), LineEl(-500, -500, -400, -400)});
  RotateLoopCopy(loop, 2, 0, 0, kPi, copy, 1);
  // Place 0 is the turned line (-10..0, 0) moved to the origin; the stale line at place 1 is
  // neither measured nor moved.
  EXPECT_NEAR(copy.Item(0).StartX(), 10, 1e-9);
  EXPECT_NEAR(copy.Item(0).EndX(), 0, 1e-9);
  EXPECT_NEAR(copy.Item(0).StartY(), 0, 1e-9);
  // Compared exactly, because no arithmetic may have touched this place.
  EXPECT_EQ(copy.Item(1).StartX(), -500);
  EXPECT_EQ(copy.Item(1).EndY(), -400);
}

TEST(ArcFromThreePointsTest, ArcRunsCounterClockwiseThroughTheThirdPoint) {
  struct Case {
    double x1, y1, x2, y2, x3, y3;
  };
  const std::vector<Case> cases = {
      {-1, 0, 1, 0, 0, -1},  {-1, 0, 1, 0, 0, 1},           {0, 0, 10, 0, 5, -0.5},
      {0, 0, 10, 0, 5, 0.5}, {3, 0, 0, 3, -3, 0},           {5, 1, 5, 9, 1, 5},
      {2, 2, 4, 4, 2, 4.1},  {-7, 3, -7.5, 3.2, -6.9, 3.4},
  };
  // The arc runs counter-clockwise, so the third point decides which given point it starts from.
  // With (-1, 0) and (1, 0), a third point (0, -1) makes it start at the first, and (0, 1) at the
  // second.
  for (const Case& c : cases) {
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0, sweep = 0;
    ASSERT_TRUE(ArcFromThreePoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, a0, a1, sweep))
        << c.x3 << "," << c.y3;
    // A sweep of zero or less would describe an empty or clockwise arc, and one above a full turn
    // would cover points twice.
    EXPECT_GT(sweep, 0);
    EXPECT_LE(sweep, 2 * kPi);
    const EngineElement arc = ArcEl(cx, cy, r, a0, sweep);
    EXPECT_TRUE(arc.PassesThrough(engine::Vec2{c.x3, c.y3})) << c.x3 << "," << c.y3;
    // Sums the end-point errors for the order as given; d2 does the same for the swapped order.
    // Either order is right, so the smaller sum has to vanish.
    const double d1 = std::hypot(arc.StartPoint().x - c.x1, arc.StartPoint().y - c.y1) +
                      std::hypot(arc.EndPoint().x - c.x2, arc.EndPoint().y - c.y2);
    const double d2 = std::hypot(arc.StartPoint().x - c.x2, arc.StartPoint().y - c.y2) +
                      std::hypot(arc.EndPoint().x - c.x1, arc.EndPoint().y - c.y1);
    EXPECT_LT(std::min(d1, d2), 1e-9) << c.x3 << "," << c.y3;
  }
}

TEST(ArcFromThreePointsTest, HalfCirclesBelowAndAbove) {
  // The value 9 matches none of the expected results, so an output left unwritten fails.
  double cx = 9, cy = 9, r = 9, a0 = 9, a1 = 9, sweep = 9;
  ASSERT_TRUE(ArcFromThreePoints(-1, 0, 1, 0, 0, -1, cx, cy, r, a0, a1, sweep));
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 0, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a0, kPi, 1e-12);
  // The end angle is given as 0, not 2 pi. Here a1 - a0 would be -pi, so the span of the arc must
  // be taken from sweep.
  EXPECT_NEAR(a1, 0, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
  ASSERT_TRUE(ArcFromThreePoints(-1, 0, 1, 0, 0, 1, cx, cy, r, a0, a1, sweep));
  EXPECT_NEAR(a0, 0, 1e-12);
  EXPECT_NEAR(a1, kPi, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
}

TEST(ArcFromThreePointsTest, CollinearOrCoincidentPointsFailAndLeaveTheOutputs) {
  struct Case {
    double x1, y1, x2, y2, x3, y3;
  };
  // Covers the third point between, beyond and on top of the other two, and two equal end points.
  // In the last case points 2 and 3 are 0.00005 apart, which is still refused, so the test for
  // failure has a tolerance.
  const std::vector<Case> cases = {
      {0, 0, 10, 0, 5, 0}, {0, 0, 10, 10, 3, 3}, {0, 0, 10, 10, 20, 20},
      {1, 1, 1, 1, 5, 2},  {1, 1, 5, 2, 1, 1},   {1, 1, 5, 2, 5, 2.00005},
  };
  for (const Case& c : cases) {
    // Each output starts with its own value, so a partial or misplaced write before the failure is
    // found would show.
    double cx = 1, cy = 2, r = 3, a0 = 4, a1 = 5, sweep = 6;
    EXPECT_FALSE(ArcFromThreePoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, a0, a1, sweep))
        << c.x3 << "," << c.y3;
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(a0, 4);
    EXPECT_EQ(a1, 5);
    EXPECT_EQ(sweep, 6);
  }
}

TEST(LoopExtentsTest, ArcsAddOnlyTheQuadrantPointsTheyReach) {
  struct Case {
    EngineElement element;
    double min_x, min_y, max_x, max_y;
  };
  // About 3.5355, the offset in x and y of a point at 45 degrees on a circle of radius 5.
  const double h = 5 * std::sqrt(0.5);
  // The arc from 45 to 135 degrees passes 90, so its top is 5 while its other sides come from the
  // end points. Swept clockwise from 45 to -45 it passes 0 instead, and the right side becomes 5.
  const std::vector<Case> cases = {
      {ArcEl(0, 0, 5, 0, 2 * kPi), -5, -5, 5, 5},
      {ArcEl(0, 0, 5, kPi / 4, kPi / 2), -h, h, h, 5},
      {ArcEl(0, 0, 5, kPi / 4, -kPi / 2), h, -h, 5, h},  // clockwise through 0
      {ArcEl(10, 10, 5, kPi, kPi), 5, 5, 15, 10},        // lower half
      {LineEl(3, -2, -1, 4), -1, -2, 3, 4},
  };
  for (const Case& c : cases) {
    // Seeded again for each case, since the box would otherwise keep the widest values of the
    // cases before.
    double min_x = kSeed, min_y = kSeed, max_x = -kSeed, max_y = -kSeed;
    LoopExtents(min_x, min_y, max_x, max_y, ListOf({c.element}), 1);
    EXPECT_NEAR(min_x, c.min_x, 1e-9);
    EXPECT_NEAR(min_y, c.min_y, 1e-9);
    EXPECT_NEAR(max_x, c.max_x, 1e-9);
    EXPECT_NEAR(max_y, c.max_y, 1e-9);
  }
}

TEST(LoopExtentsTest, BoxNeverNarrowsAndOtherKindsAddNothing) {
  EngineElement point;
  point.Define(500, 500);
  const EngineElementList loop = ListOf({LineEl(0, 0, 10, 0), point});
  // The box already covers the line on three sides; its right side 5 alone falls short of 10.
  // Measuring the point would push both maximums to 500.
  double min_x = -100, min_y = -100, max_x = 5, max_y = 100;
  LoopExtents(min_x, min_y, max_x, max_y, loop, 2);
  EXPECT_EQ(min_x, -100);
  EXPECT_EQ(min_y, -100);
  EXPECT_EQ(max_x, 10);
  EXPECT_EQ(max_y, 100);
}

TEST(ElementEndpointsTest, ArcsInTheirOwnDirectionOtherKindsUntouched) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // From 90 degrees, sweeping -90 about (1, 1) with radius 2, the arc starts at (1, 3) and ends at
  // (3, 1). The ends follow the sweep and are not reordered counter-clockwise.
  EXPECT_EQ(ElementEndpoints(ArcEl(1, 1, 2, kPi / 2, -kPi / 2), x1, y1, x2, y2), 1);
  EXPECT_NEAR(x1, 1, 1e-12);
  EXPECT_NEAR(y1, 3, 1e-12);
  EXPECT_NEAR(x2, 3, 1e-12);
  EXPECT_NEAR(y2, 1, 1e-12);
  EngineElement point;
  point.Define(7, 7);
  // A marker value: return value 0 must come with the outputs left as they were.
  x1 = y1 = x2 = y2 = 42;
  EXPECT_EQ(ElementEndpoints(point, x1, y1, x2, y2), 0);
  EXPECT_EQ(x1, 42);
  EXPECT_EQ(y2, 42);
}

TEST(LoopAreaAndCentroidTest, LoopsWithArcsInEitherDirection) {
  struct Case {
    const char* name;
    EngineElementList loop;
    double area, cx, cy;
  };
  // The half disc of radius 2 has area 2 pi, and its centroid lies 4r / (3 pi) = 8 / (3 pi), about
  // 0.849, from its straight side.
  const double bump_area = 16 + 2 * kPi;
  const double notch_area = 16 - 2 * kPi;
  // Composite centroids are area-weighted sums: the square gives 16 * 2 = 32, and the half disc is
  // added at x = 4.849 for the bump (cx about 2.803) or subtracted at x = 3.151 for the notch (cx
  // about 1.256). Each rounded corner removes 4 - pi from 200, leaving 184 + 4 pi.
  const std::vector<Case> cases = {
      {"square", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 100, 5, 5},
      {"half disc", ListOf({ArcEl(0, 0, 2, 0, kPi), LineEl(-2, 0, 2, 0)}), 2 * kPi, 0,
       8 / (3 * kPi)},
      {"circle", ListOf({ArcEl(3, -2, 1.5, 1, 2 * kPi)}), kPi * 2.25, 3, -2},
      // Square 4 x 4 with a half disc of radius 2 bulging out of its right side.
      {"bump",
       ListOf({LineEl(0, 0, 4, 0), ArcEl(4, 2, 2, -kPi / 2, kPi), LineEl(4, 4, 0, 4),
               LineEl(0, 4, 0, 0)}),
       bump_area, (32 + 2 * kPi * (4 + 8 / (3 * kPi))) / bump_area, 2},
      // The same half disc cut into the square: a clockwise arc in a counter-clockwise loop.
      {"notch",
       ListOf({LineEl(0, 0, 4, 0), ArcEl(4, 2, 2, -kPi / 2, -kPi), LineEl(4, 4, 0, 4),
               LineEl(0, 4, 0, 0)}),
       notch_area, (32 - 2 * kPi * (4 - 8 / (3 * kPi))) / notch_area, 2},
      {"rounded", testing::RoundedRectangle(0, 0, 20, 10, 2), 184 + 4 * kPi, 10, 5},
  };
  for (const Case& c : cases) {
    // Running a loop the other way flips the sign of the area, positive being counter-clockwise,
    // but must leave the centroid in place.
    for (int reversed = 0; reversed < 2; ++reversed) {
      const EngineElementList loop = reversed ? Reversed(c.loop) : c.loop;
      double area = 0, cx = 0, cy = 0;
      LoopAreaAndCentroid(loop, loop.Count(), area, cx, cy);
      const double sign = reversed ? -1 : 1;
      EXPECT_NEAR(area, sign * c.area, 1e-9) << c.name << (reversed ? " clockwise" : "");
      EXPECT_NEAR(cx, c.cx, 1e-9) << c.name << (reversed ? " clockwise" : "");
      EXPECT_NEAR(cy, c.cy, 1e-9) << c.name << (reversed ? " clockwise" : "");
    }
  }
}

TEST(LoopAreaAndCentroidTest, DegenerateLoopsGiveZeroAreaAndOrigin) {
  double area = 7, cx = 7, cy = 7;
  LoopAreaAndCentroid(EngineElementList(), 0, area, cx, cy);
  EXPECT_EQ(area, 0);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  // Going out and back along one segment encloses nothing. A centroid needs a division by the
  // area, so zero area has to yield the origin rather than NaN.
  const EngineElementList there_and_back = ListOf({LineEl(1, 1, 5, 1), LineEl(5, 1, 1, 1)});
  // Reset to a non-zero value, because the zeros left by the empty loop would satisfy the checks
  // by themselves.
  area = cx = cy = 7;
  LoopAreaAndCentroid(there_and_back, 2, area, cx, cy);
  EXPECT_EQ(area, 0);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
}

}  // namespace
}  // namespace zelvart
