// Plane and element geometry for the tally stages.
#include "tally/tally_geometry.h"

#include <cmath>

#include "engine/constants.h"
#include "engine/intersect.h"

namespace zelvart::tally_internal {
namespace {

constexpr double kSamePoint = 0.0001;

}  // namespace

double PlaneDistance(Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  if (std::fabs(dx) < kSamePoint && std::fabs(dy) < kSamePoint) return 0.0;
  return std::sqrt(dx * dx + dy * dy);
}

double LineAngle(Vec2 a, Vec2 b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  if (std::fabs(dx) < kSamePoint && std::fabs(dy) < kSamePoint) return 0.0;
  const double pi = engine::kPi;
  if (std::fabs(dy) < kSamePoint) return a.x <= b.x ? 0.0 : pi;
  if (std::fabs(dx) < kSamePoint) return b.y >= a.y ? pi / 2 : 1.5 * pi;
  const double t = std::atan(std::fabs(dy) / std::fabs(dx));
  if (b.x > a.x) return b.y > a.y ? t : 2 * pi - t;
  return b.y > a.y ? pi - t : pi + t;
}

int SideOfLine(Vec2 a, Vec2 b, Vec2 p) {
  // Foot of the perpendicular through the crossing of the line with a probe from p.
  const double theta = LineAngle(a, b);
  const double pi = engine::kPi;
  Vec2 foot{0, 0};
  double d = 0;
  engine::EngineElement line;
  engine::EngineElement probe;
  line.Define(a.x, a.y, b.x, b.y);
  probe.Define(p.x, p.y, p.x + 1000 * std::cos(theta + pi / 2),
               p.y + 1000 * std::sin(theta + pi / 2));
  const std::vector<Vec2> hits = engine::IntersectPoints(line, probe);
  if (!hits.empty()) {
    foot = hits[0];
    d = PlaneDistance(foot, p);
  }
  const Vec2 pa{foot.x + d * std::cos(theta + pi / 2), foot.y + d * std::sin(theta + pi / 2)};
  const Vec2 pb{foot.x + d * std::cos(theta - pi / 2), foot.y + d * std::sin(theta - pi / 2)};
  const double da = PlaneDistance(pa, p);
  const double db = PlaneDistance(pb, p);
  if (std::fabs(da - db) < 0.01) return 0;
  return da >= db ? 2 : 1;
}

double VertexAngle(Vec2 a, Vec2 v, Vec2 b) {
  const int side = SideOfLine(a, v, b);
  const double ta = LineAngle(v, a);
  const double tb = LineAngle(v, b);
  if (std::fabs(ta - tb) < 0.00001) return 0.0;
  if (side == 0) return engine::kPi;
  const Vec2 ra{v.x + 100 * std::cos(ta), v.y + 100 * std::sin(ta)};
  const Vec2 rb{v.x + 100 * std::cos(tb), v.y + 100 * std::sin(tb)};
  const Vec2 m{(ra.x + rb.x) / 2, (ra.y + rb.y) / 2};
  const double vm = PlaneDistance(v, m);
  // Rays (almost) opposite: the midpoint falls on the vertex and the angle tends to pi.
  if (vm == 0.0) return engine::kPi;
  return 2 * std::atan(PlaneDistance(ra, m) / vm);
}

bool ElementEndpoints(const engine::EngineElement& e, Vec2& start, Vec2& end) {
  if (e.Kind() == engine::kKindLine) {
    start = {e.StartX(), e.StartY()};
    end = {e.EndX(), e.EndY()};
    return true;
  }
  if (e.Kind() == engine::kKindArc) {
    const double a0 = e.StartAngle();
    const double a1 = a0 + e.SweepAngle();
    start = {e.X() + e.Radius() * std::cos(a0), e.Y() + e.Radius() * std::sin(a0)};
    end = {e.X() + e.Radius() * std::cos(a1), e.Y() + e.Radius() * std::sin(a1)};
    return true;
  }
  return false;
}

LoopMeasure LoopAreaAndCentroid(const std::vector<engine::EngineElement>& loop) {
  LoopMeasure m;
  Vec2 acc;
  for (const engine::EngineElement& e : loop) {
    m.area += e.AreaTerm(0, 1);
    acc = acc + e.PairTermValue(0, 1);
  }
  if (m.area != 0.0) m.centroid = acc / m.area;
  return m;
}

engine::EngineElement ReversedElement(const engine::EngineElement& e) {
  engine::EngineElement r;
  if (e.Kind() == engine::kKindLine) {
    r.Define(e.EndX(), e.EndY(), e.StartX(), e.StartY());
  } else if (e.Kind() == engine::kKindArc) {
    const Vec2 centre{e.X(), e.Y()};
    const double a1 = e.StartAngle() + e.SweepAngle();
    const Vec2 end{centre.x + e.Radius() * std::cos(a1), centre.y + e.Radius() * std::sin(a1)};
    r.Define(centre.x, centre.y, e.Radius(), LineAngle(centre, end), -e.SweepAngle());
  } else {
    r = e;
  }
  return r;
}

bool IsFullCircle(const engine::EngineElement& e) {
  return e.Kind() == engine::kKindArc && std::fabs(e.SweepAngle()) >= 2 * engine::kPi;
}

}  // namespace zelvart::tally_internal
