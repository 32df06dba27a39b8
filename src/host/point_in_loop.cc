// The point-in-loop test: four axis probes, the nearest crossing in each direction and the side
// of the point against each crossed element.
#include "host/point_in_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/intersect.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"

namespace zelvart {
namespace {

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

// Side of P against a line element, from its start towards its end.
int LineSide(const EngineElement& line, Vec2 p) {
  const Vec2 s = line.StartPoint();
  const Vec2 t = line.EndPoint();
  return SideOfLine(s.x, s.y, t.x, t.y, p.x, p.y);
}

// Side of P against the crossed element at its crossing X (the side rule).
int CrossedSide(const EngineElement& e, Vec2 x_point, Vec2 p) {
  if (e.Kind() == kKindLine) return LineSide(e, p);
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
    const Vec2 s = e.StartPoint();
    const Vec2 t = e.EndPoint();
    return Widened(std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y),
                   p);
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

// Up to two crossings of a probe with an element's carrier.
struct Crossings {
  std::array<Vec2, 2> points;
  int count = 0;

  void Add(Vec2 p) {
    if (engine::IsFinite(p)) points[static_cast<std::size_t>(count++)] = p;
  }
};

// The crossings of the probe line s-t with the carrier of a line or arc: the points the engine's
// IntersectPoints(probe, element) gives, in its order and to the last bit, without building a
// list (its line/line and line/circle steps, repeated here operation for operation).
Crossings ProbeCrossings(Vec2 s, Vec2 t, const EngineElement& e) {
  Crossings out;
  if (e.Kind() == kKindLine) {
    Vec2 p;
    if (LineLineCrossing(s, t, e.StartPoint(), e.EndPoint(), p)) out.Add(p);
    return out;
  }
  const Vec2 c{e.X(), e.Y()};
  const double r = e.Radius();
  const Vec2 d = t - s;
  const double len = engine::Norm(d);
  if (len == 0) return out;
  const Vec2 u = d / len;
  const Vec2 foot = s + u * engine::Dot(c - s, u);
  const double h = engine::Distance(c, foot);
  double magnitude = 0.0;
  for (const double v : {c.x, c.y, r, s.x, s.y, t.x, t.y}) {
    magnitude = std::max(magnitude, std::fabs(v));
  }
  const double tol = engine::OnElementTolerance(magnitude);
  if (h > r + tol) return out;
  if (std::fabs(h - r) <= tol) {
    out.Add(foot);
    return out;
  }
  const double w = std::sqrt(r * r - h * h);
  out.Add(foot - u * w);
  out.Add(foot + u * w);
  return out;
}

}  // namespace

int PointInLoop(double orientation, const engine::EngineElementList& elements, std::int32_t count,
                double x, double y, int on_boundary) {
  if (std::fabs(orientation) < kMinOrientation) return 0;
  const Vec2 p{x, y};
  // The probes: the horizontal and the vertical line through P. A coordinate that is not finite
  // gives no probe and no crossing.
  const bool probes = std::isfinite(x) && std::isfinite(y) && std::isfinite(x - kProbeHalf) &&
                      std::isfinite(x + kProbeHalf) && std::isfinite(y - kProbeHalf) &&
                      std::isfinite(y + kProbeHalf);
  const Vec2 h0{x - kProbeHalf, y};
  const Vec2 h1{x + kProbeHalf, y};
  const Vec2 v0{x, y - kProbeHalf};
  const Vec2 v1{x, y + kProbeHalf};
  std::array<Nearest, 4> nearest{};
  // The inner side of an element: left for a counter-clockwise loop, right for a clockwise one.
  const int inner = orientation > 0 ? 1 : 2;

  auto offer = [&](Dir dir, Vec2 crossing, const EngineElement& e, std::int32_t i) {
    Nearest& n = nearest[dir];
    const double d = Distance(x, y, crossing.x, crossing.y);
    if (std::fabs(d - n.distance) >= kTieBand) {
      if (d >= n.distance) return;
    } else {
      const int tie_side = e.Kind() == kKindLine ? LineSide(e, p) : ArcTieSide(e, crossing, p);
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
    if (!probes) continue;
    if (meets_horizontal) {
      const Crossings cs = ProbeCrossings(h0, h1, e);
      for (int k = 0; k < cs.count; ++k) {
        const Vec2 c = cs.points[static_cast<std::size_t>(k)];
        if (e.PassesThrough(c)) offer(c.x > x ? kRight : kLeft, c, e, i);
      }
    }
    if (meets_vertical) {
      const Crossings cs = ProbeCrossings(v0, v1, e);
      for (int k = 0; k < cs.count; ++k) {
        const Vec2 c = cs.points[static_cast<std::size_t>(k)];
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

}  // namespace zelvart
