// Tests of the plane geometry: distance and angle bands, direction codes, feet, sides and vertex
// angles.
#include "host/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zelvart {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(DistanceTest, DifferencesBelowTheBandInBothAxesGiveZero) {
  struct Case {
    double x1, y1, x2, y2, expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 0.00005, 0.00005, 0},       {0, 0, 3, 4, 5}, {0, 0, -0.00009, 0.00009, 0},
      {0, 0, 0.0001, 0, 0.0001},  // the band is strict
      {0, 0, 0.00005, 5, 5.00000000025}, {7, 7, 7, 7, 0}, {1e6, 1e6, 1e6 + 3, 1e6 - 4, 5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Distance(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-12)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST(DirectionCodeTest, AxisBandsAreTestedBeforeTheQuadrants) {
  struct Case {
    double x2, y2;
    int code;
  };
  const std::vector<Case> cases = {
      {5, 0, 1},         {0, 0, 1},
      {-5, 0, 5},        {0, 5, 3},
      {0, -5, 7},        {5, 5, 2},
      {5, -5, 8},        {-5, 5, 4},
      {-5, -5, 6},       {5, 0.00009, 1},
      {-5, -0.00009, 5}, {0.00009, -5, 7},
      {-0.00009, 5, 3},  {0.00009, 0.00009, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionCode(0, 0, c.x2, c.y2), c.code) << c.x2 << "," << c.y2;
  }
}

TEST(LineAngleTest, AnglesLieInZeroToTwoPiAndSnapToTheAxes) {
  struct Case {
    double x1, y1, x2, y2, angle;
  };
  const std::vector<Case> cases = {
      {0, 0, -1, 0.00005, kPi},  // within the band of horizontal: exactly pi
      {0, 0, 0, -2, 1.5 * kPi},
      {0, 0, 1, -1, 1.75 * kPi},
      {5, 5, 5, 5, 0},
      {5, 5, 5.00009, 4.99995, 0},  // zero length
      {0, 0, 1, 1, kPi / 4},
      {0, 0, -1, 1, 0.75 * kPi},
      {0, 0, -1, -1, 1.25 * kPi},
      {0, 0, 0.00005, 3, kPi / 2},
      {0, 0, 3, -0.00009, 0},
      {0, 0, 1, std::sqrt(3.0), kPi / 3},
      {10, 10, 10 - std::sqrt(3.0), 9, 7 * kPi / 6},
  };
  for (const Case& c : cases) {
    const double a = LineAngle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(a, c.angle, 1e-12) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
  }
  // Axis angles are exact, not merely close.
  EXPECT_EQ(LineAngle(0, 0, -1, 0.00005), kPi);
  EXPECT_EQ(LineAngle(0, 0, 0.00005, -2), 1.5 * kPi);
}

TEST(PerpendicularFootTest, FootOnTheWholeLineOnEitherSideAndBeyondTheEnds) {
  struct Case {
    double x1, y1, x2, y2, px, py, fx, fy, d;
  };
  const std::vector<Case> cases = {
      {0, 0, 10, 0, 5, 3, 5, 0, 3},
      {0, 0, 10, 0, 5, -3, 5, 0, 3},
      {0, 0, 10, 0, 20, 3, 20, 0, 3},   // beyond the end
      {0, 0, 10, 0, -7, -1, -7, 0, 1},  // before the start
      {0, 0, 10, 10, 0, 10, 5, 5, std::sqrt(50.0)},
      {10, 10, 0, 0, 0, 10, 5, 5, std::sqrt(50.0)},
      {2, 0, 2, 8, 2, 4, 2, 4, 0},  // on the line
  };
  for (const Case& c : cases) {
    double fx = -1;
    double fy = -1;
    double d = -1;
    ASSERT_EQ(PerpendicularFoot(c.x1, c.y1, c.x2, c.y2, c.px, c.py, fx, fy, d), 1)
        << c.px << "," << c.py;
    EXPECT_NEAR(fx, c.fx, 1e-9);
    EXPECT_NEAR(fy, c.fy, 1e-9);
    EXPECT_NEAR(d, c.d, 1e-9);
  }
}

TEST(PerpendicularFootTest, ZeroLengthLineFindsNothingAndLeavesTheOutputs) {
  double fx = 11;
  double fy = 12;
  double d = 13;
  EXPECT_EQ(PerpendicularFoot(3, 3, 3, 3, 5, 5, fx, fy, d), 0);
  EXPECT_EQ(fx, 11);
  EXPECT_EQ(fy, 12);
  EXPECT_EQ(d, 13);
}

TEST(SideOfLineTest, LeftRightAndTheOnLineBand) {
  struct Case {
    double x1, y1, x2, y2, px, py;
    int side;
  };
  const std::vector<Case> cases = {
      {0, 0, 10, 0, 5, 3, 1},      {0, 0, 10, 0, 5, -3, 2},
      {0, 0, 10, 0, 5, 0.004, 0},  {0, 0, 10, 0, 20, 3, 1},  // beyond the end
      {0, 0, 10, 0, 5, -0.004, 0}, {0, 0, 10, 0, 5, 0.006, 1},
      {0, 0, 10, 0, 5, -0.006, 2}, {10, 0, 0, 0, 5, 3, 2},  // reversed direction
      {0, 0, 10, 10, 0, 10, 1},    {0, 0, 10, 10, 10, 0, 2},
      {0, 0, 0, 10, -1, 5, 1},     {0, 0, 0, -10, -1, 5, 2},
      {-3, -3, -8, -8, -3, -8, 1}, {4, 4, 4, 4, 9, 1, 0},  // no direction: on the line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SideOfLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.side)
        << "(" << c.x1 << "," << c.y1 << ")->(" << c.x2 << "," << c.y2 << ") point " << c.px << ","
        << c.py;
  }
}

TEST(VertexAngleWithSideTest, AngleInZeroToPiAndTheSideOfB) {
  struct Case {
    double ax, ay, vx, vy, bx, by, angle;
    int result;
  };
  const std::vector<Case> cases = {
      {10, 0, 0, 0, 0, 10, kPi / 2, 2},   // B right of A->V
      {10, 0, 0, 0, 0, -10, kPi / 2, 1},  // B left of A->V
      {10, 0, 0, 0, -10, 0, kPi, 2},      // opposite rays: on the line
      {10, 0, 0, 0, 7, 0, 0, 2},          // the same ray
      {10, 0, 0, 0, 5, 5, kPi / 4, 2},
      {10, 0, 0, 0, -5, -5, 0.75 * kPi, 1},
      {1, 1, 1, 4, 2, 4 + std::sqrt(3.0), kPi / 6 * 5, 2},
      {10, 0, 0, 0, 10, -0.5, std::atan(0.05), 1},  // across the 0 / 2 pi seam
  };
  for (const Case& c : cases) {
    double angle = -1;
    EXPECT_EQ(VertexAngleWithSide(c.ax, c.ay, c.vx, c.vy, c.bx, c.by, angle), c.result)
        << c.bx << "," << c.by;
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.bx << "," << c.by;
  }
}

}  // namespace
}  // namespace zelvart
