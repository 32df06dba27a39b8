// Tests of the plane geometry: distance and angle bands, direction codes, feet, sides and vertex
// angles.
#include "host/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/element.h"
#include "engine/intersect.h"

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

// The foot and side as first written: the foot from the engine's intersection of the line with a
// 1000-unit probe along the left normal. The fast forms must give the same results bit for bit.
int ReferenceFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx,
                  double& fy, double& distance) {
  const double theta = LineAngle(x1, y1, x2, y2);
  engine::EngineElement line;
  line.Define(x1, y1, x2, y2);
  engine::EngineElement probe;
  probe.Define(px, py, px + 1000.0 * std::cos(theta + kPi / 2),
               py + 1000.0 * std::sin(theta + kPi / 2));
  const std::vector<engine::Vec2> points = engine::IntersectPoints(line, probe);
  if (points.empty()) return 0;
  fx = points.front().x;
  fy = points.front().y;
  distance = Distance(fx, fy, px, py);
  return 1;
}

int ReferenceSide(double x1, double y1, double x2, double y2, double px, double py) {
  double fx = 0.0, fy = 0.0, d = 0.0;
  if (ReferenceFoot(x1, y1, x2, y2, px, py, fx, fy, d) == 0) fx = fy = d = 0.0;
  const double theta = LineAngle(x1, y1, x2, y2);
  const double da =
      Distance(fx + d * std::cos(theta + kPi / 2), fy + d * std::sin(theta + kPi / 2), px, py);
  const double db =
      Distance(fx + d * std::cos(theta - kPi / 2), fy + d * std::sin(theta - kPi / 2), px, py);
  if (std::fabs(da - db) < 0.01) return 0;
  return da >= db ? 2 : 1;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PerpendicularFootTest, SameResultsAsTheEngineIntersectionOfAProbe) {
  std::mt19937 rng(1213);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Random lines and points at several scales, lines near the axes and of (nearly) zero length,
  // points on and near the line, and coordinates that are not finite or overflow.
  auto coordinate = [&](double scale) {
    const double r = unit(rng);
    if (r < 0.01) return unit(rng) < 0.5 ? inf : nan;
    if (r < 0.02) return 1e307 * (unit(rng) - 0.5);
    return scale * (unit(rng) - 0.5);
  };
  int feet = 0;
  for (int k = 0; k < 300000; ++k) {
    const double scale = std::pow(10.0, static_cast<int>(unit(rng) * 8) - 2);
    const double x1_ = coordinate(scale), y1_ = coordinate(scale);
    double x2_ = coordinate(scale), y2_ = coordinate(scale);
    const double shape = unit(rng);
    if (shape < 0.1) {
      y2_ = y1_ + (unit(rng) - 0.5) * 0.0003;  // near horizontal
    } else if (shape < 0.2) {
      x2_ = x1_ + (unit(rng) - 0.5) * 0.0003;  // near vertical
    } else if (shape < 0.25) {
      x2_ = x1_, y2_ = y1_;  // zero length
    }
    double px_ = coordinate(scale), py_ = coordinate(scale);
    if (unit(rng) < 0.5 && std::isfinite(x1_ + x2_ + y1_ + y2_)) {
      // On the line, within the side band of it or just outside.
      const double t = unit(rng) * 3 - 1;
      const double off = unit(rng) < 0.5 ? 0.012 : 0.03;
      px_ = x1_ + t * (x2_ - x1_) + (unit(rng) - 0.5) * off;
      py_ = y1_ + t * (y2_ - y1_) + (unit(rng) - 0.5) * off;
    }
    // Far from the origin as well, up to beyond the coordinates where the side is taken from
    // the cross product alone.
    const double ox = unit(rng) < 0.3 ? std::pow(10.0, 8 * unit(rng)) * (unit(rng) - 0.5) : 0;
    const double oy = unit(rng) < 0.3 ? std::pow(10.0, 8 * unit(rng)) * (unit(rng) - 0.5) : 0;
    const double x1 = ox + x1_, x2 = ox + x2_, px = ox + px_;
    const double y1 = oy + y1_, y2 = oy + y2_, py = oy + py_;
    double fx0 = 1, fy0 = 2, d0 = 3, fx1 = 1, fy1 = 2, d1 = 3;
    const int r0 = ReferenceFoot(x1, y1, x2, y2, px, py, fx0, fy0, d0);
    const int r1 = PerpendicularFoot(x1, y1, x2, y2, px, py, fx1, fy1, d1);
    ASSERT_EQ(r1, r0) << k;
    ASSERT_TRUE(SameBits(fx1, fx0) && SameBits(fy1, fy0) && SameBits(d1, d0)) << k;
    ASSERT_EQ(SideOfLine(x1, y1, x2, y2, px, py), ReferenceSide(x1, y1, x2, y2, px, py)) << k;
    feet += r0;
  }
  EXPECT_GT(feet, 100000);
}

TEST(LineLineCrossingTest, SameAsTheEngineIntersectionOfTwoLines) {
  std::mt19937 rng(1214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int crossings = 0;
  int parallel = 0;
  for (int k = 0; k < 200000; ++k) {
    const double scale = std::pow(10.0, 10 * unit(rng) - 4);
    const double ox = unit(rng) < 0.3 ? 1e6 * (unit(rng) - 0.5) : 0;
    const engine::Vec2 as{ox + scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5)};
    const engine::Vec2 ae{ox + scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5)};
    engine::Vec2 bs{ox + scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5)};
    engine::Vec2 be{ox + scale * (unit(rng) - 0.5), scale * (unit(rng) - 0.5)};
    const double shape = unit(rng);
    if (shape < 0.4) {
      // (Nearly) parallel: the second line along the first, turned by an angle around the
      // 1e-12 limit of the parallel test.
      const double turn = std::pow(10.0, -14 + 4 * unit(rng)) * (unit(rng) < 0.5 ? -1 : 1);
      const double c = std::cos(turn), s = std::sin(turn);
      const engine::Vec2 d = ae - as;
      const double len = 0.1 + 3 * unit(rng);
      be = {bs.x + len * (c * d.x - s * d.y), bs.y + len * (s * d.x + c * d.y)};
    } else if (shape < 0.45) {
      be = bs;  // zero length
    } else if (shape < 0.5) {
      be = {bs.x + (ae.x - as.x) * 2, bs.y + (ae.y - as.y) * 2};  // exactly parallel
    }
    engine::EngineElement a;
    a.Define(as.x, as.y, ae.x, ae.y);
    engine::EngineElement b;
    b.Define(bs.x, bs.y, be.x, be.y);
    const std::vector<engine::Vec2> expected = engine::IntersectPoints(a, b);
    engine::Vec2 got{7, 7};
    const bool found = LineLineCrossing(as, ae, bs, be, got);
    ASSERT_EQ(found, !expected.empty()) << k;
    if (found) {
      ASSERT_TRUE(SameBits(got.x, expected[0].x) && SameBits(got.y, expected[0].y)) << k;
      ++crossings;
    } else {
      ASSERT_TRUE(got.x == 7 && got.y == 7) << k;
      ++parallel;
    }
  }
  EXPECT_GT(crossings, 50000);
  EXPECT_GT(parallel, 10000);
}

// The on-element tests compare a distance with a tolerance without the hypot where the sum of
// squares decides; the answer must be the hypot's in every case, most of all near the bound.
TEST(WithinDistanceTest, SameAnswerAsTheHypot) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    engine::Vec2 a, b;
    double tol;
  };
  std::vector<Case> cases = {
      {{0, 0}, {3, 4}, 5},           {{0, 0}, {3, 4}, std::nextafter(5.0, 0.0)},
      {{0, 0}, {0, 0}, 0},           {{0, 0}, {tiny, tiny}, 1e-6},
      {{0, 0}, {1e-160, 0}, 1e-200}, {{0, 0}, {1e200, 1e200}, 1e149},
      {{0, 0}, {1e200, 1e200}, inf}, {{nan, 0}, {0, 0}, 1},
      {{0, 0}, {inf, 0}, 1e10},      {{0, 0}, {3, 4}, nan},
      {{1, 1}, {1, 1}, -1},          {{0, 0}, {1e-7, 0}, 1e-6},
  };
  for (int k = 0; k < 300000; ++k) {
    const double scale = std::pow(10.0, 24 * unit(rng) - 12);
    const double angle = 2 * kPi * unit(rng);
    // Mostly within a few parts in 1e12 of the tolerance, where the sum of squares cannot decide.
    const double tol = scale * (1 + (unit(rng) - 0.5) * std::pow(10.0, -16 + 14 * unit(rng)));
    const engine::Vec2 a{1e3 * (unit(rng) - 0.5), 1e3 * (unit(rng) - 0.5)};
    cases.push_back({a, {a.x + scale * std::cos(angle), a.y + scale * std::sin(angle)}, tol});
  }
  int within = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const bool expected = engine::Distance(c.a, c.b) <= c.tol;
    ASSERT_EQ(engine::WithinDistance(c.a, c.b, c.tol), expected) << k;
    within += expected;
  }
  EXPECT_GT(within, 50000);
  EXPECT_LT(within, 250000);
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
