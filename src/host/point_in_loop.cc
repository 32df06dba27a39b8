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

// Side of P against the crossed arc at its crossing X (the side rule).
int ArcCrossedSide(const EngineElement& e, Vec2 x_point, Vec2 p) {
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

// A box's corners and std::max({|min_x|, |min_y|, |max_x|, |max_y|}), the parts of its reach
// that do not depend on the point.
struct PlainBox {
  double min_x = 0.0;
  double min_y = 0.0;
  double max_x = 0.0;
  double max_y = 0.0;
  double magnitude = 0.0;
};

PlainBox MakeBox(double min_x, double min_y, double max_x, double max_y) {
  return {min_x, min_y, max_x, max_y,
          std::max({std::fabs(min_x), std::fabs(min_y), std::fabs(max_x), std::fabs(max_y)})};
}

// The box widened around P, whose |x| and |y| are ax and ay. The margin grows with the largest
// of the box's four magnitudes and P's two: std::max over a list keeps its first value and
// takes each later one only when it is larger, so continuing the box's four-value maximum with
// ax and ay gives the six-value maximum bit for bit (a not-a-number included).
Reach Widened(const PlainBox& box, double ax, double ay) {
  const double magnitude = std::max({box.magnitude, ax, ay});
  const double margin = 1e-4 + 1e-8 * magnitude;
  return {box.min_x - margin, box.min_y - margin, box.max_x + margin, box.max_y + margin};
}

// One of the two axis probes through P.
struct Probe {
  Vec2 s;
  Vec2 t;
  CrossingLine line;  // s towards t
  // The length and unit direction, for the crossings with a circle (worked out for the first).
  bool measured = false;
  double len = 0.0;
  Vec2 u;

  Probe(Vec2 from, Vec2 to) : s(from), t(to), line(MakeCrossingLine(from, to)) {}

  void Measure() {
    if (measured) return;
    measured = true;
    const Vec2 d = t - s;
    len = engine::Norm(d);
    if (len != 0) u = d / len;
  }
};

// Up to two crossings of a probe with an arc's circle.
struct Crossings {
  std::array<Vec2, 2> points;
  int count = 0;

  void Add(Vec2 p) {
    if (engine::IsFinite(p)) points[static_cast<std::size_t>(count++)] = p;
  }
};

}  // namespace

struct PreparedLoop::Item {
  const EngineElement* element = nullptr;
  bool arc = false;
  PlainBox coarse;  // a line's box, an arc's whole circle's box
  // An arc's own extents, worked out when a point first passes the coarse box.
  mutable bool has_extents = false;
  mutable PlainBox extents;
  // Lines: the carrier, the parts of the on-line test and the side line.
  CrossingLine carrier;
  double length2 = 0.0;  // Dot(direction, direction)
  double start_magnitude = 0.0;
  double end_magnitude = 0.0;
  SideLine side;
  // Arcs: centre, radius and the running maximum of |cx|, |cy|, |r| from 0.
  Vec2 centre;
  double radius = 0.0;
  double magnitude = 0.0;
};

PreparedLoop::PreparedLoop() = default;
PreparedLoop::PreparedLoop(PreparedLoop&&) noexcept = default;
PreparedLoop& PreparedLoop::operator=(PreparedLoop&&) noexcept = default;
PreparedLoop::~PreparedLoop() = default;

PreparedLoop::PreparedLoop(const engine::EngineElementList& elements, std::int32_t count) {
  items_.reserve(static_cast<std::size_t>(std::clamp(count, 0, elements.Count())));
  for (std::int32_t i = 0; i < count; ++i) {
    const EngineElement& e = elements.Item(i);
    if (e.Kind() != kKindLine && e.Kind() != kKindArc) continue;
    Item& item = items_.emplace_back();
    item.element = &e;
    if (e.Kind() == kKindLine) {
      const Vec2 s = e.StartPoint();
      const Vec2 t = e.EndPoint();
      item.coarse =
          MakeBox(std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y));
      item.carrier = MakeCrossingLine(s, t);
      item.length2 = engine::Dot(item.carrier.direction, item.carrier.direction);
      item.start_magnitude = engine::Magnitude(s);
      item.end_magnitude = engine::Magnitude(t);
      item.side = MakeSideLine(s.x, s.y, t.x, t.y);
    } else {
      item.arc = true;
      const double r = e.Radius();
      item.coarse = MakeBox(e.X() - r, e.Y() - r, e.X() + r, e.Y() + r);
      item.centre = {e.X(), e.Y()};
      item.radius = r;
      double magnitude = 0.0;
      for (const double v : {item.centre.x, item.centre.y, r}) {
        magnitude = std::max(magnitude, std::fabs(v));
      }
      item.magnitude = magnitude;
    }
  }
}

namespace {

using Item = PreparedLoop::Item;

// The box of an arc's own extents (end points and the quadrant points it passes).
const PlainBox& ArcExtents(const Item& arc) {
  if (!arc.has_extents) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double min_x = kInf;
    double min_y = kInf;
    double max_x = -kInf;
    double max_y = -kInf;
    ElementExtents(*arc.element, min_x, min_y, max_x, max_y);
    arc.extents = MakeBox(min_x, min_y, max_x, max_y);
    arc.has_extents = true;
  }
  return arc.extents;
}

// Whether the finite point c lies on the line item: EngineElement::PassesThrough's line test,
// with the parts that depend on the line alone taken from the item.
bool LinePassesThrough(const Item& line, Vec2 c) {
  const double tol = engine::OnElementTolerance(
      std::max({engine::Magnitude(c), line.start_magnitude, line.end_magnitude}));
  return engine::SegmentWithin(c, line.carrier.start, line.carrier.direction, line.length2, tol);
}

// The crossings of the probe with the circle of an arc: the points the engine's
// IntersectPoints(probe, arc) gives, in its order and to the last bit, without building a list
// (its line/circle step, repeated here operation for operation). For a line that step is
// LineLineCrossing, and a point it gives is finite.
Crossings CircleCrossings(Probe& probe, const Item& e) {
  Crossings out;
  const Vec2 c = e.centre;
  const double r = e.radius;
  probe.Measure();
  if (probe.len == 0) return out;
  const Vec2 s = probe.s;
  const Vec2 t = probe.t;
  const Vec2 u = probe.u;
  const Vec2 foot = s + u * engine::Dot(c - s, u);
  const double h = engine::Distance(c, foot);
  // The running maximum over c.x, c.y, r, s.x, s.y, t.x, t.y, continued from the item's.
  double magnitude = e.magnitude;
  for (const double v : {s.x, s.y, t.x, t.y}) {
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

int PointInLoop(double orientation, const PreparedLoop& loop, double x, double y, int on_boundary) {
  if (std::fabs(orientation) < kMinOrientation) return 0;
  const Vec2 p{x, y};
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  // The probes: the horizontal and the vertical line through P. A coordinate that is not finite
  // gives no probe and no crossing.
  const bool probes = std::isfinite(x) && std::isfinite(y) && std::isfinite(x - kProbeHalf) &&
                      std::isfinite(x + kProbeHalf) && std::isfinite(y - kProbeHalf) &&
                      std::isfinite(y + kProbeHalf);
  Probe horizontal({x - kProbeHalf, y}, {x + kProbeHalf, y});
  Probe vertical({x, y - kProbeHalf}, {x, y + kProbeHalf});
  std::array<Nearest, 4> nearest{};
  // The inner side of an element: left for a counter-clockwise loop, right for a clockwise one.
  const int inner = orientation > 0 ? 1 : 2;
  const std::vector<Item>& items = loop.items_;

  auto offer = [&](Dir dir, Vec2 crossing, const Item& e, std::int32_t i) {
    Nearest& n = nearest[dir];
    const double d = Distance(x, y, crossing.x, crossing.y);
    if (std::fabs(d - n.distance) >= kTieBand) {
      if (d >= n.distance) return;
    } else {
      const int tie_side =
          e.arc ? ArcTieSide(*e.element, crossing, p) : SideOfLine(e.side, p.x, p.y);
      if (tie_side != inner) return;
    }
    n.distance = d;
    n.crossing = crossing;
    n.index = i;
  };

  for (std::size_t k = 0; k < items.size(); ++k) {
    const Item& e = items[k];
    Reach reach = Widened(e.coarse, ax, ay);
    if (!reach.SpansX(x) && !reach.SpansY(y)) continue;
    if (e.arc) reach = Widened(ArcExtents(e), ax, ay);
    const bool meets_horizontal = reach.SpansY(y);
    const bool meets_vertical = reach.SpansX(x);
    if (reach.Holds(p) && e.element->PassesThrough(p)) return on_boundary;
    if (!probes) continue;
    const std::int32_t i = static_cast<std::int32_t>(k);
    // The crossings of one probe with the element that lie on it, offered in their order.
    auto probe = [&](Probe& line, auto direction_of) {
      if (!e.arc) {
        Vec2 c;
        if (LineLineCrossing(line.line, e.carrier, c) && LinePassesThrough(e, c)) {
          offer(direction_of(c), c, e, i);
        }
        return;
      }
      const Crossings cs = CircleCrossings(line, e);
      for (int j = 0; j < cs.count; ++j) {
        const Vec2 c = cs.points[static_cast<std::size_t>(j)];
        if (e.element->PassesThrough(c)) offer(direction_of(c), c, e, i);
      }
    };
    if (meets_horizontal) probe(horizontal, [x](Vec2 c) { return c.x > x ? kRight : kLeft; });
    if (meets_vertical) probe(vertical, [y](Vec2 c) { return c.y > y ? kUp : kDown; });
  }

  for (const Nearest& n : nearest) {
    if (n.index < 0) return 0;
  }
  // The side rule for each crossed element: the first that has P on its outer side decides.
  const int outer = orientation > 0 ? 2 : 1;
  for (const Nearest& n : nearest) {
    const Item& e = items[static_cast<std::size_t>(n.index)];
    const int side =
        e.arc ? ArcCrossedSide(*e.element, n.crossing, p) : SideOfLine(e.side, p.x, p.y);
    if (side == outer) return 0;
  }
  return 1;
}

int PointInLoop(double orientation, const engine::EngineElementList& elements, std::int32_t count,
                double x, double y, int on_boundary) {
  if (std::fabs(orientation) < kMinOrientation) return 0;
  return PointInLoop(orientation, PreparedLoop(elements, count), x, y, on_boundary);
}

}  // namespace zelvart
