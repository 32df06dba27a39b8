// Tests of the point-in-loop test: inside, outside and on loops of lines and arcs run either way,
// ties at shared vertices, arc ends, small arcs and holes.
#include "host/point_in_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/test_loops.h"

namespace zelvart {
namespace {

using engine::EngineElementList;
using testing::ArcEl;
using testing::kPi;
using testing::LineEl;
using testing::ListOf;
using testing::Polygon;
using testing::Reversed;
using testing::RoundedRectangle;

struct Case {
  std::string what;
  double x, y;
  int expected;  // kOn: the on-boundary value passed
};
constexpr int kOn = 7;

// Runs every case counter-clockwise with orientation 1 and, reversed, clockwise with
// orientation -1; both must agree.
void ExpectBothWays(const std::string& loop_name, const EngineElementList& loop,
                    const std::vector<Case>& cases) {
  const EngineElementList clockwise = Reversed(loop);
  for (const Case& c : cases) {
    EXPECT_EQ(PointInLoop(1.0, loop, loop.Count(), c.x, c.y, kOn), c.expected)
        << loop_name << ": " << c.what << " (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(PointInLoop(-1.0, clockwise, clockwise.Count(), c.x, c.y, kOn), c.expected)
        << loop_name << " clockwise: " << c.what << " (" << c.x << ", " << c.y << ")";
  }
}

TEST(PointInLoopTest, SquareInsideOutsideAndOnTheOutline) {
  ExpectBothWays("square", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                 {
                     {"inside", 5, 5, 1},
                     {"inside near a corner", 0.5, 9.5, 1},
                     {"right of it", 15, 5, 0},
                     {"above it", 5, 15, 0},
                     {"diagonally off", 50, 50, 0},
                     {"on an edge", 10, 5, kOn},
                     {"on a vertex", 10, 10, kOn},
                     {"inside within 0.005 of an edge", 5, 0.004, 1},
                     {"outside within 0.005 of an edge", 5, -0.004, 0},
                 });
}

TEST(PointInLoopTest, OrientationMustMatchTheLoopDirection) {
  const EngineElementList ccw = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const EngineElementList cw = Reversed(ccw);
  EXPECT_EQ(PointInLoop(1.0, ccw, 4, 5, 5, 1), 1);
  EXPECT_EQ(PointInLoop(1.0, cw, 4, 5, 5, 1), 0);
  EXPECT_EQ(PointInLoop(-1.0, cw, 4, 5, 5, 1), 1);
  EXPECT_EQ(PointInLoop(-1.0, ccw, 4, 5, 5, 1), 0);
  // A too small orientation decides nothing, not even the boundary.
  EXPECT_EQ(PointInLoop(0.0005, ccw, 4, 5, 5, 1), 0);
  EXPECT_EQ(PointInLoop(-0.0005, cw, 4, 5, 5, 1), 0);
  EXPECT_EQ(PointInLoop(0.0005, ccw, 4, 10, 5, 1), 0);
  // The on-boundary value is the caller's.
  EXPECT_EQ(PointInLoop(1.0, ccw, 4, 10, 5, 0), 0);
  EXPECT_EQ(PointInLoop(1.0, ccw, 4, 10, 5, 1), 1);
  // An empty loop, and a count that leaves out the closing edges.
  EXPECT_EQ(PointInLoop(1.0, EngineElementList(), 0, 5, 5, 1), 0);
  EXPECT_EQ(PointInLoop(1.0, ccw, 2, 5, 5, 1), 0);
}

TEST(PointInLoopTest, ProbesActAsWholeLines) {
  const EngineElementList big = Polygon({{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}});
  EXPECT_EQ(PointInLoop(1.0, big, 4, 2500, 2500, 1), 1);
  EXPECT_EQ(PointInLoop(1.0, big, 4, 6500, 2500, 1), 0);
}

TEST(PointInLoopTest, PointsLevelWithVertices) {
  // Diamond: every probe from its middle runs through a vertex shared by two edges.
  ExpectBothWays("diamond", Polygon({{10, 0}, {20, 10}, {10, 20}, {0, 10}}),
                 {
                     {"middle", 10, 10, 1},
                     {"level with two corners", 3, 10, 1},
                     {"level with a corner, outside", 25, 10, 0},
                     {"corner", 20, 10, kOn},
                 });
  // L shape: a reflex vertex at (10, 10).
  ExpectBothWays("L", Polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}),
                 {
                     {"level with the reflex vertex", 5, 10, 1},
                     {"under the reflex vertex", 10, 5, 1},
                     {"in the notch", 15, 15, 0},
                     {"on the inner edge", 15, 10, kOn},
                     {"just above the inner edge", 15, 10.1, 0},
                 });
}

// Even-odd reference for a polygon: a ray to the right, half-open in y.
bool InsidePolygon(const std::vector<std::pair<double, double>>& v, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const auto [xi, yi] = v[i];
    const auto [xj, yj] = v[j];
    if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) inside = !inside;
  }
  return inside;
}

double DistanceToPolygon(const std::vector<std::pair<double, double>>& v, double x, double y) {
  double best = INFINITY;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const double dx = v[i].first - v[j].first;
    const double dy = v[i].second - v[j].second;
    double t = ((x - v[j].first) * dx + (y - v[j].second) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(x - v[j].first - t * dx, y - v[j].second - t * dy));
  }
  return best;
}

TEST(PointInLoopTest, AgreesWithAnEvenOddCountOnRandomStarPolygons) {
  std::mt19937 rng(20261212);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int shape = 0; shape < 6; ++shape) {
    // Star-shaped around the centre, so the vertices in angle order form a simple polygon;
    // deep notches make many reflex vertices. Later shapes sit far from the origin.
    const double ox = shape < 3 ? 0 : 250000.0 * shape;
    const double oy = shape < 3 ? 0 : -120000.0;
    std::vector<std::pair<double, double>> v;
    const int n = 12 + 7 * shape;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * (i + 0.8 * unit(rng)) / n;
      const double r = 20 + 80 * unit(rng);
      v.push_back({ox + r * std::cos(a), oy + r * std::sin(a)});
    }
    const EngineElementList loop = Polygon(v);
    const EngineElementList clockwise = Reversed(loop);
    int checked = 0;
    for (int k = 0; k < 400; ++k) {
      const double x = ox - 110 + 220 * unit(rng);
      const double y = oy - 110 + 220 * unit(rng);
      if (DistanceToPolygon(v, x, y) < 0.01) continue;
      const int expected = InsidePolygon(v, x, y) ? 1 : 0;
      ASSERT_EQ(PointInLoop(1.0, loop, loop.Count(), x, y, kOn), expected)
          << "shape " << shape << " point " << x << ", " << y;
      ASSERT_EQ(PointInLoop(-1.0, clockwise, clockwise.Count(), x, y, kOn), expected)
          << "shape " << shape << " clockwise, point " << x << ", " << y;
      ++checked;
    }
    EXPECT_GT(checked, 350);
  }
}

// A random star-shaped loop whose edges are partly arcs bulging in or out, with a fine polyline
// of it for an even-odd reference, and the arcs' axis extremes (where a probe would graze).
struct BulgedLoop {
  EngineElementList loop;
  std::vector<std::pair<double, double>> outline;
  std::vector<std::pair<double, double>> extremes_x;  // vertical tangents: (x, unused)
  std::vector<std::pair<double, double>> extremes_y;  // horizontal tangents: (unused, y)
};

BulgedLoop MakeBulgedLoop(std::mt19937& rng, int n, double ox, double oy) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * (i + 0.6 * unit(rng)) / n;
    const double r = 50 + 50 * unit(rng);
    v.push_back({ox + r * std::cos(a), oy + r * std::sin(a)});
  }
  BulgedLoop out;
  std::vector<engine::EngineElement> items;
  for (int i = 0; i < n; ++i) {
    const auto [ax, ay] = v[i];
    const auto [bx, by] = v[(i + 1) % n];
    const double c = std::hypot(bx - ax, by - ay);
    if (unit(rng) < 0.4) {
      items.push_back(LineEl(ax, ay, bx, by));
      out.outline.push_back({ax, ay});
      continue;
    }
    // Sagitta s > 0 bulges to the left of A->B (inwards), s < 0 to the right (outwards).
    const double s = (unit(rng) < 0.5 ? 1 : -1) * c * (0.03 + 0.09 * unit(rng));
    const double r = (c * c / 4 + s * s) / (2 * std::fabs(s));
    const double nx = -(by - ay) / c;  // left normal
    const double ny = (bx - ax) / c;
    const double side = s > 0 ? -1 : 1;  // the centre lies opposite the bulge
    const double cx = (ax + bx) / 2 + side * (r - std::fabs(s)) * nx;
    const double cy = (ay + by) / 2 + side * (r - std::fabs(s)) * ny;
    const double a0 = std::atan2(ay - cy, ax - cx);
    const double sweep = (s < 0 ? 1 : -1) * 2 * std::asin(c / (2 * r));
    items.push_back(ArcEl(cx, cy, r, a0, sweep));
    EXPECT_LT(std::hypot(items.back().EndPoint().x - bx, items.back().EndPoint().y - by), 1e-9);
    for (int k = 0; k < 256; ++k) {
      const double t = a0 + sweep * k / 256;
      out.outline.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    for (int q = 0; q < 4; ++q) {
      const double qx = cx + r * std::cos(q * kPi / 2);
      const double qy = cy + r * std::sin(q * kPi / 2);
      if (!items.back().PassesThrough(engine::Vec2{qx, qy})) continue;
      (q % 2 == 0 ? out.extremes_x : out.extremes_y).push_back({qx, qy});
    }
  }
  out.loop = ListOf(std::move(items));
  return out;
}

TEST(PointInLoopTest, AgreesWithAnEvenOddCountOnRandomLoopsWithArcs) {
  std::mt19937 rng(1212);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int shape = 0; shape < 6; ++shape) {
    const double ox = shape < 3 ? 0 : 300000.0 * shape;
    const double oy = shape < 3 ? 0 : 90000.0;
    const BulgedLoop b = MakeBulgedLoop(rng, 8 + 4 * shape, ox, oy);
    const EngineElementList clockwise = Reversed(b.loop);
    int checked = 0;
    for (int k = 0; k < 400; ++k) {
      const double x = ox - 120 + 240 * unit(rng);
      const double y = oy - 120 + 240 * unit(rng);
      if (DistanceToPolygon(b.outline, x, y) < 0.05) continue;
      // A probe that grazes an arc at its extreme is judged by a chord, not the tangent.
      bool grazing = false;
      for (const auto& e : b.extremes_x) grazing = grazing || std::fabs(e.first - x) < 0.05;
      for (const auto& e : b.extremes_y) grazing = grazing || std::fabs(e.second - y) < 0.05;
      if (grazing) continue;
      const int expected = InsidePolygon(b.outline, x, y) ? 1 : 0;
      ASSERT_EQ(PointInLoop(1.0, b.loop, b.loop.Count(), x, y, kOn), expected)
          << "shape " << shape << " point " << x << ", " << y;
      ASSERT_EQ(PointInLoop(-1.0, clockwise, clockwise.Count(), x, y, kOn), expected)
          << "shape " << shape << " clockwise, point " << x << ", " << y;
      ++checked;
    }
    EXPECT_GT(checked, 300);
  }
}

TEST(PointInLoopTest, LoopsWithArcs) {
  const double c45 = std::sqrt(0.5);
  // The bottom-right fillet ends at (20, 2); the right edge runs from there to (20, 8).
  const std::vector<Case> cases = {
      {"middle", 10, 5, 1},
      {"inside a fillet", 1, 1.5, 1},
      {"corner cut off by a fillet", 0.2, 0.2, 0},
      {"on a fillet", 2 - 2 * c45, 2 - 2 * c45, kOn},
      {"on a fillet's circle off its sweep", 16, 2, 1},
      {"level with a fillet's end", 10, 2, 1},
      {"level with a fillet's start", 10, 8, 1},
      {"level with a fillet half a unit before its end", 10, 2 + 2 * std::sin(-0.25), 1},
      {"right of a fillet", 19.9, 0.1, 0},
  };
  const EngineElementList rounded = RoundedRectangle(0, 0, 20, 10, 2);
  ExpectBothWays("rounded", rounded, cases);
  // The same loop listed from its right edge: the fillet that ends at (20, 2) now comes last,
  // after the edge that starts there.
  std::vector<engine::EngineElement> items = rounded.Items();
  std::rotate(items.begin(), items.begin() + 2, items.end());
  ExpectBothWays("rounded from the right edge", ListOf(items), cases);
}

TEST(PointInLoopTest, FullCircles) {
  ExpectBothWays("circle", ListOf({ArcEl(0, 0, 5, 0, 2 * kPi)}),
                 {
                     {"centre", 0, 0, 1},
                     {"inside", 3, -3.9, 1},
                     {"on it", 5, 0, kOn},
                     {"on it, off the axes", 3, 4, kOn},
                     {"outside", 6, 0, 0},
                     {"outside in the box", 4, 4, 0},
                 });
  // A one-unit chord on a circle this small would turn past the opposite side.
  ExpectBothWays("small circle", ListOf({ArcEl(1, 1, 0.3, 0, 2 * kPi)}),
                 {
                     {"centre", 1, 1, 1},
                     {"inside", 1.1, 0.9, 1},
                     {"outside", 1.4, 1, 0},
                 });
}

TEST(PointInLoopTest, HoleAndOutlineAreSeparateLoops) {
  const EngineElementList outline = Polygon({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
  const EngineElementList round_hole = ListOf({ArcEl(30, 30, 10, 0, 2 * kPi)});
  const EngineElementList square_hole = Polygon({{60, 20}, {80, 20}, {80, 40}, {60, 40}});
  // In the round hole: inside the outline and inside the hole.
  EXPECT_EQ(PointInLoop(1.0, outline, 4, 30, 30, 1), 1);
  EXPECT_EQ(PointInLoop(1.0, round_hole, 1, 30, 30, 1), 1);
  // In the material between the holes, level with the square hole's corners.
  EXPECT_EQ(PointInLoop(1.0, outline, 4, 50, 20, 1), 1);
  EXPECT_EQ(PointInLoop(1.0, round_hole, 1, 50, 20, 1), 0);
  EXPECT_EQ(PointInLoop(1.0, square_hole, 4, 50, 20, 1), 0);
  EXPECT_EQ(PointInLoop(1.0, square_hole, 4, 70, 30, 1), 1);
  // On the hole's outline: the caller decides.
  EXPECT_EQ(PointInLoop(1.0, round_hole, 1, 40, 30, 0), 0);
  EXPECT_EQ(PointInLoop(1.0, square_hole, 4, 60, 30, 1), 1);
}

TEST(PointInLoopTest, TieAtAnArcStartJudgesTheArcInItsOwnDirection) {
  // A square with a sharp notch cut in from its right side. The notch's tip (15, 10) is where a
  // line ends and an arc starts; the arc leaves the tip heading right and down (direction
  // (1, -0.5)), so a point left of the tip is on the arc's outer side there, and on the line's
  // inner side. Judged against the arc's reversed direction the tie would pick the arc and call
  // the point outside.
  const double n = std::sqrt(1.25);
  const double cx = 15 + 2 * 0.5 / n;
  const double cy = 10 + 2 * 1.0 / n;
  const double a0 = std::atan2(10 - cy, 15 - cx);
  const EngineElementList notched = ListOf({
      LineEl(0, 0, 20, 0),
      LineEl(20, 0, 20, 6),
      LineEl(20, 6, 15, 10),
      ArcEl(cx, cy, 2, a0, -a0),
      LineEl(cx + 2, cy, 20, 14),
      LineEl(20, 14, 20, 20),
      LineEl(20, 20, 0, 20),
      LineEl(0, 20, 0, 0),
  });
  EXPECT_EQ(PointInLoop(1.0, notched, 8, 5, 10, 0), 1);
  EXPECT_EQ(PointInLoop(1.0, notched, 8, 17, 9.5, 0), 0);  // inside the notch
  EXPECT_EQ(PointInLoop(1.0, notched, 8, 15, 10, 0), 0);   // the tip itself
}

TEST(PointInLoopTest, TieOnAnArcTooSmallForTheHalfUnitCircleUsesItsTangent) {
  // Fillets of radius 0.2: the 0.5 circle around a fillet's end meets no point of it.
  const EngineElementList rounded = RoundedRectangle(0, 0, 10, 10, 0.2);
  ExpectBothWays("small fillets", rounded,
                 {
                     {"level with a fillet's start", 5, 9.8, 1},
                     {"level with a fillet's end", 5, 0.2, 1},
                     {"beside a fillet's end", 0.2, 5, 1},
                     {"in a cut-off corner", 9.99, 9.99, 0},
                 });
  // A notch cut down from the top to a tip at (10, 10). The probe from (5, 10) grazes the tip,
  // where the line coming down has the point on its outer side and the tiny arc leaving upwards
  // has it on its inner side: only the arc's tangent can tell that the point is inside.
  const double c45 = std::sqrt(0.5);
  const EngineElementList notch = ListOf({
      LineEl(0, 0, 20, 0),
      LineEl(20, 0, 20, 30),
      LineEl(20, 30, 12, 30),
      LineEl(12, 30, 10, 10),
      ArcEl(9.8, 10, 0.2, 0, kPi / 4),
      LineEl(9.8 + 0.2 * c45, 10 + 0.2 * c45, 8, 30),
      LineEl(8, 30, 0, 30),
      LineEl(0, 30, 0, 0),
  });
  ExpectBothWays("notch ending in a tiny arc", notch,
                 {
                     {"level with the tip", 5, 10, 1},
                     {"right of the tip", 15, 10, 1},
                     {"in the notch", 10, 20, 0},
                 });
  std::vector<engine::EngineElement> items = rounded.Items();
  std::rotate(items.begin(), items.begin() + 2, items.end());
  ExpectBothWays("small fillets from the right edge", ListOf(items),
                 {
                     {"level with a fillet's start", 5, 9.8, 1},
                     {"level with a fillet's end", 5, 0.2, 1},
                 });
}

}  // namespace
}  // namespace zelvart
