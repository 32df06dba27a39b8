// Tests of the point-in-loop test: inside, outside and on loops of lines and arcs run either way,
// ties at shared vertices, arc ends, small arcs and holes.
#include "host/point_in_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/intersect.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"
#include "host/test_loops.h"

namespace zelvart {
namespace {

// The point-in-loop test as first written, on the engine's intersection lists: the reference
// that the allocation-free form must agree with on every point.
namespace reference {

using engine::EngineElement;
using engine::kKindArc;
using engine::kKindLine;
using engine::Vec2;

constexpr double kPi = engine::kPi;
// Orientations closer to 0 than this decide nothing.
constexpr double kMinOrientation = 0.001;
// Half length of the two probes; they only fix the axis lines through the point.
constexpr double kProbeHalf = 1000.0;
// Seed of the nearest distance of a direction.
constexpr double kNoCrossing = 9999999.0;
// Crossings whose distances differ by less than this are a tie.
constexpr double kTieBand = 0.01;
// Radius of the circle that finds the arc point used for a tie on an arc.
constexpr double kTieCircleRadius = 0.5;
// A crossing closer than this to an arc's end point is at its end.
constexpr double kArcEndBand = 0.01;
// Chord points off the arc that are closer than this to an end point move onto it.
constexpr double kChordSnap = 1.0;
// Largest angle the side chord of an arc may span. Beyond it (radius below 2 / pi) a chord of one
// unit of arc would turn so far from the arc's direction that it points back.
constexpr double kMaxChordAngle = kPi / 2;

enum Dir { kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };

struct Nearest {
  double distance = kNoCrossing;
  Vec2 crossing;
  std::int32_t index = -1;
};

// Direction of travel along an arc at its point q: the counter-clockwise tangent, reversed for a
// negative sweep (not normalised).
Vec2 ArcHeading(const EngineElement& arc, Vec2 q) {
  const Vec2 radial = q - Vec2{arc.X(), arc.Y()};
  const Vec2 ccw{-radial.y, radial.x};
  return arc.SweepAngle() >= 0 ? ccw : -ccw;
}

// Side of P against the arc's direction at the crossing X, for the tie rule: from the chord
// between X and the arc's point 0.5 away (the first point of the 0.5 circle that lies on the
// arc), taken in the arc's own direction; from the tangent when no circle point lies on the arc
// (an arc of radius 0.25 or less, or one reaching less than 0.5 past X on either side).
int ArcTieSide(const EngineElement& arc, Vec2 x_point, Vec2 p) {
  EngineElement circle;
  circle.Define(x_point.x, x_point.y, kTieCircleRadius, 0.0, 2 * kPi);
  const std::vector<Vec2> points = engine::IntersectPoints(arc, circle);
  const Vec2 heading = ArcHeading(arc, x_point);
  for (std::size_t j = 0; j < points.size() && j < 2; ++j) {
    const Vec2 a = points[j];
    if (!arc.PassesThrough(a)) continue;
    if (engine::Dot(a - x_point, heading) > 0) {
      return SideOfLine(x_point.x, x_point.y, a.x, a.y, p.x, p.y);
    }
    return SideOfLine(a.x, a.y, x_point.x, x_point.y, p.x, p.y);
  }
  const double len = engine::Norm(heading);
  if (!(len > 0)) return 0;
  const Vec2 ahead = x_point + heading / len;
  return SideOfLine(x_point.x, x_point.y, ahead.x, ahead.y, p.x, p.y);
}

// Side of P against the crossed element at its crossing X (the side rule).
int CrossedSide(const EngineElement& e, Vec2 x_point, Vec2 p) {
  if (e.Kind() == kKindLine) {
    return SideOfLine(e.StartX(), e.StartY(), e.EndX(), e.EndY(), p.x, p.y);
  }
  if (e.Kind() != kKindArc) return 0;
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  ElementEndpoints(e, x1, y1, x2, y2);
  const double cx = e.X();
  const double cy = e.Y();
  const double r = e.Radius();
  const double s = e.SweepAngle() >= 0 ? 1.0 : -1.0;
  const double step = s * std::min(1.0 / r, kMaxChordAngle);  // about one unit of arc
  const double a = LineAngle(cx, cy, x_point.x, x_point.y);
  Vec2 q0;
  Vec2 q1;
  if (Distance(x_point.x, x_point.y, x2, y2) >= kArcEndBand) {
    q0 = x_point;
    q1 = {cx + r * std::cos(a + step), cy + r * std::sin(a + step)};
    if (!e.PassesThrough(q1)) {
      if (Distance(q1.x, q1.y, x1, y1) < kChordSnap) {
        q1 = {x1, y1};
      } else if (Distance(q1.x, q1.y, x2, y2) < kChordSnap) {
        q1 = {x2, y2};
      }
    }
  } else {
    q0 = {cx + r * std::cos(a - step), cy + r * std::sin(a - step)};
    q1 = x_point;
  }
  return SideOfLine(q0.x, q0.y, q1.x, q1.y, p.x, p.y);
}

// Box of the element where it can meet the axis lines through P, widened by far more than the
// on-element tolerance: outside it no probe crossing and no boundary contact can lie on the
// element.
struct Reach {
  double min_x;
  double min_y;
  double max_x;
  double max_y;

  bool Holds(Vec2 q) const { return q.x >= min_x && q.x <= max_x && q.y >= min_y && q.y <= max_y; }
  bool SpansX(double x) const { return x >= min_x && x <= max_x; }
  bool SpansY(double y) const { return y >= min_y && y <= max_y; }
};

Reach Widened(double min_x, double min_y, double max_x, double max_y, Vec2 p) {
  const double magnitude = std::max({std::fabs(min_x), std::fabs(min_y), std::fabs(max_x),
                                     std::fabs(max_y), std::fabs(p.x), std::fabs(p.y)});
  const double margin = 1e-4 + 1e-8 * magnitude;
  return {min_x - margin, min_y - margin, max_x + margin, max_y + margin};
}

// The reach of a line, or of an arc's whole circle (cheap, for a first look).
Reach CoarseReach(const EngineElement& e, Vec2 p) {
  if (e.Kind() == kKindLine) {
    return Widened(std::min(e.StartX(), e.EndX()), std::min(e.StartY(), e.EndY()),
                   std::max(e.StartX(), e.EndX()), std::max(e.StartY(), e.EndY()), p);
  }
  const double r = e.Radius();
  return Widened(e.X() - r, e.Y() - r, e.X() + r, e.Y() + r, p);
}

// The reach of an arc from its own extents (end points and the quadrant points it passes).
Reach ArcReach(const EngineElement& arc, Vec2 p) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double min_x = kInf;
  double min_y = kInf;
  double max_x = -kInf;
  double max_y = -kInf;
  ElementExtents(arc, min_x, min_y, max_x, max_y);
  return Widened(min_x, min_y, max_x, max_y, p);
}

int ReferencePointInLoop(double orientation, const engine::EngineElementList& elements,
                         std::int32_t count, double x, double y, int on_boundary) {
  if (std::fabs(orientation) < kMinOrientation) return 0;
  const Vec2 p{x, y};
  EngineElement horizontal;
  horizontal.Define(x - kProbeHalf, y, x + kProbeHalf, y);
  EngineElement vertical;
  vertical.Define(x, y - kProbeHalf, x, y + kProbeHalf);
  std::array<Nearest, 4> nearest{};
  // The inner side of an element: left for a counter-clockwise loop, right for a clockwise one.
  const int inner = orientation > 0 ? 1 : 2;

  auto offer = [&](Dir dir, Vec2 crossing, const EngineElement& e, std::int32_t i) {
    Nearest& n = nearest[dir];
    const double d = Distance(x, y, crossing.x, crossing.y);
    if (std::fabs(d - n.distance) >= kTieBand) {
      if (d >= n.distance) return;
    } else {
      const int tie_side = e.Kind() == kKindLine
                               ? SideOfLine(e.StartX(), e.StartY(), e.EndX(), e.EndY(), x, y)
                               : ArcTieSide(e, crossing, p);
      if (tie_side != inner) return;
    }
    n.distance = d;
    n.crossing = crossing;
    n.index = i;
  };

  for (std::int32_t i = 0; i < count; ++i) {
    const EngineElement& e = elements.Item(i);
    if (e.Kind() != kKindLine && e.Kind() != kKindArc) continue;
    Reach reach = CoarseReach(e, p);
    if (!reach.SpansX(x) && !reach.SpansY(y)) continue;
    if (e.Kind() == kKindArc) reach = ArcReach(e, p);
    const bool meets_horizontal = reach.SpansY(y);
    const bool meets_vertical = reach.SpansX(x);
    if (reach.Holds(p) && e.PassesThrough(p)) return on_boundary;
    if (meets_horizontal) {
      for (Vec2 c : engine::IntersectPoints(horizontal, e)) {
        if (e.PassesThrough(c)) offer(c.x > x ? kRight : kLeft, c, e, i);
      }
    }
    if (meets_vertical) {
      for (Vec2 c : engine::IntersectPoints(vertical, e)) {
        if (e.PassesThrough(c)) offer(c.y > y ? kUp : kDown, c, e, i);
      }
    }
  }

  for (const Nearest& n : nearest) {
    if (n.index < 0) return 0;
  }
  const int outer = orientation > 0 ? 2 : 1;
  bool any_outer = false;
  for (const Nearest& n : nearest) {
    if (CrossedSide(elements.Item(n.index), n.crossing, p) == outer) any_outer = true;
  }
  return any_outer ? 0 : 1;
}

}  // namespace reference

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

TEST(PointInLoopTest, SameAnswersAsTheReferenceOnManyPoints) {
  std::mt19937 rng(31337);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<std::string, EngineElementList>> loops;
  for (int shape = 0; shape < 12; ++shape) {
    const double ox = shape % 3 == 0 ? 0 : 170000.0 * shape;
    const double oy = shape % 3 == 0 ? 0 : -60000.0 * shape;
    loops.push_back(
        {"bulged " + std::to_string(shape), MakeBulgedLoop(rng, 5 + 3 * shape, ox, oy).loop});
    std::vector<std::pair<double, double>> v;
    const int n = 4 + 5 * shape;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * (i + 0.8 * unit(rng)) / n;
      const double r = 20 + 80 * unit(rng);
      // Rounded to whole units, so that many vertices share a level.
      v.push_back({ox + std::round(r * std::cos(a)), oy + std::round(r * std::sin(a))});
    }
    loops.push_back({"polygon " + std::to_string(shape), Polygon(v)});
  }
  loops.push_back({"rounded", RoundedRectangle(0, 0, 20, 10, 2)});
  loops.push_back({"small fillets", RoundedRectangle(-5, -5, 5, 5, 0.2)});
  loops.push_back({"circle", ListOf({ArcEl(3, 4, 5, 0.3, 2 * kPi)})});
  loops.push_back({"small circle", ListOf({ArcEl(1, 1, 0.3, 0, 2 * kPi)})});
  for (const auto& [name, loop] : loops) {
    const EngineElementList clockwise = Reversed(loop);
    // The same loops prepared once for all points: the same answers.
    const PreparedLoop prepared(loop, loop.Count());
    const PreparedLoop prepared_clockwise(clockwise, clockwise.Count());
    // The places where the rules of ties and of the boundary act: vertices, arc centres and
    // extremes, points on the elements; probes run level with them.
    std::vector<engine::Vec2> marks;
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    for (const engine::EngineElement& e : loop.Items()) {
      for (const double t : {0.0, 0.5, 1.0, unit(rng)}) marks.push_back(e.Evaluate(t));
      if (e.Kind() == engine::kKindArc) {
        marks.push_back({e.X(), e.Y()});
        for (int q = 0; q < 4; ++q) {
          marks.push_back({e.X() + e.Radius() * std::cos(q * kPi / 2),
                           e.Y() + e.Radius() * std::sin(q * kPi / 2)});
        }
      }
      ElementExtents(e, min_x, min_y, max_x, max_y);
    }
    const double w = max_x - min_x, h = max_y - min_y;
    auto random_point = [&]() -> engine::Vec2 {
      const engine::Vec2 m = marks[static_cast<std::size_t>(unit(rng) * marks.size())];
      const double jitter = std::pow(10.0, -1 - 6 * unit(rng)) * (unit(rng) - 0.5);
      const double x = min_x - 0.1 * w + 1.2 * w * unit(rng);
      const double y = min_y - 0.1 * h + 1.2 * h * unit(rng);
      switch (static_cast<int>(unit(rng) * 6)) {
        case 0:
          return m;
        case 1:
          return {m.x + jitter, m.y - jitter};
        case 2:
          return {x, m.y};
        case 3:
          return {m.x, y};
        case 4:
          return {x, m.y + jitter};
        default:
          return {x, y};
      }
    };
    for (int k = 0; k < 2000; ++k) {
      const engine::Vec2 p = random_point();
      for (const double orientation : {1.0, -1.0, 0.0005}) {
        for (const EngineElementList* l : std::array{&loop, &clockwise}) {
          const int expected =
              reference::ReferencePointInLoop(orientation, *l, l->Count(), p.x, p.y, kOn);
          ASSERT_EQ(PointInLoop(orientation, *l, l->Count(), p.x, p.y, kOn), expected)
              << name << (l == &loop ? "" : " reversed") << " orientation " << orientation
              << " point " << p.x << ", " << p.y;
          ASSERT_EQ(
              PointInLoop(orientation, l == &loop ? prepared : prepared_clockwise, p.x, p.y, kOn),
              expected)
              << name << (l == &loop ? "" : " reversed") << " prepared, orientation " << orientation
              << " point " << p.x << ", " << p.y;
        }
      }
      // A part of the loop (an open chain) decides too.
      const std::int32_t part = static_cast<std::int32_t>(unit(rng) * loop.Count());
      ASSERT_EQ(PointInLoop(1.0, loop, part, p.x, p.y, 0),
                reference::ReferencePointInLoop(1.0, loop, part, p.x, p.y, 0))
          << name << " first " << part << " point " << p.x << ", " << p.y;
    }
  }
  // Points that are not finite, or so far away that the probes lose their length.
  const EngineElementList square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PreparedLoop prepared_square(square, 4);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {inf, 5}, {5, -inf}, {nan, 5}, {5, nan}, {1e300, 5}, {5, -1e300}, {5, 1e17}}) {
    const int expected = reference::ReferencePointInLoop(1.0, square, 4, x, y, kOn);
    EXPECT_EQ(PointInLoop(1.0, square, 4, x, y, kOn), expected) << x << ", " << y;
    EXPECT_EQ(PointInLoop(1.0, prepared_square, x, y, kOn), expected) << x << ", " << y;
  }
}

}  // namespace
}  // namespace zelvart
