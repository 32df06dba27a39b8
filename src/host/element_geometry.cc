// Geometry of drawing elements and loops: vertex angle, turned copies, three-point arcs,
// extents, end points, area and centroid.
#include "host/element_geometry.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "engine/intersect.h"
#include "host/plane_geometry.h"

namespace zelvart {
namespace {

using engine::EngineElement;
using engine::EngineElementList;
using engine::kKindArc;
using engine::kKindLine;

constexpr double kPi = engine::kPi;
// Two rays whose direction angles differ by less than this count as one.
constexpr double kSameRayBand = 0.00001;
// Distance of the points on the rays that VertexAngle measures between.
constexpr double kRayPointDistance = 100.0;
// Half length of the perpendicular bisectors that ArcFromThreePoints intersects.
constexpr double kBisectorHalf = 1000.0;
// Seeds of the box that RotateLoopCopy measures before moving its copy to the origin.
constexpr double kBoxSeed = 9999999.0;

// (px, py) turned by angle about (cx, cy), through Distance and LineAngle.
void TurnPoint(double cx, double cy, double angle, double& px, double& py) {
  const double d = Distance(cx, cy, px, py);
  const double t = LineAngle(cx, cy, px, py);
  px = cx + d * std::cos(t + angle);
  py = cy + d * std::sin(t + angle);
}

void Widen(double x, double y, double& min_x, double& min_y, double& max_x, double& max_y) {
  if (min_x > x) min_x = x;
  if (max_x < x) max_x = x;
  if (min_y > y) min_y = y;
  if (max_y < y) max_y = y;
}

// The perpendicular bisector of P->Q as a line element.
EngineElement Bisector(double px, double py, double qx, double qy) {
  const double mx = (px + qx) / 2;
  const double my = (py + qy) / 2;
  const double t = LineAngle(px, py, qx, qy);
  EngineElement line;
  line.Define(
      mx + kBisectorHalf * std::cos(t + kPi / 2), my + kBisectorHalf * std::sin(t + kPi / 2),
      mx + kBisectorHalf * std::cos(t - kPi / 2), my + kBisectorHalf * std::sin(t - kPi / 2));
  return line;
}

}  // namespace

int VertexAngle(double ax, double ay, double vx, double vy, double bx, double by, double& angle,
                int& side) {
  side = SideOfLine(ax, ay, vx, vy, bx, by);
  const double ta = LineAngle(vx, vy, ax, ay);
  const double tb = LineAngle(vx, vy, bx, by);
  if (std::fabs(ta - tb) < kSameRayBand) {
    angle = 0.0;
    return 1;
  }
  if (side == 0) {
    angle = kPi;
    return 1;
  }
  const double apx = vx + kRayPointDistance * std::cos(ta);
  const double apy = vy + kRayPointDistance * std::sin(ta);
  const double bpx = vx + kRayPointDistance * std::cos(tb);
  const double bpy = vy + kRayPointDistance * std::sin(tb);
  const double mx = (apx + bpx) / 2;
  const double my = (apy + bpy) / 2;
  const double m = Distance(vx, vy, mx, my);
  // Rays opposite to within a few millionths of a radian put M inside Distance's zero band; the
  // angle's limit there is pi.
  angle = m == 0.0 ? kPi : 2 * std::atan(Distance(apx, apy, mx, my) / m);
  return 1;
}

void RotateLoopCopy(const EngineElementList& elements, int count, double cx, double cy,
                    double angle, EngineElementList& result, int to_origin) {
  for (int i = 0; i < count; ++i) {
    const EngineElement& e = elements.Item(i);
    if (e.Kind() == kKindLine) {
      double sx = e.StartX();
      double sy = e.StartY();
      double ex = e.EndX();
      double ey = e.EndY();
      TurnPoint(cx, cy, angle, sx, sy);
      TurnPoint(cx, cy, angle, ex, ey);
      result.Item(i).Define(sx, sy, ex, ey);
    } else if (e.Kind() == kKindArc) {
      double ox = e.X();
      double oy = e.Y();
      TurnPoint(cx, cy, angle, ox, oy);
      result.Item(i).Define(ox, oy, e.Radius(), e.StartAngle() + angle, e.SweepAngle());
    }
  }
  if (to_origin != 1) return;
  // Only the places just written are measured and moved: a reused result list may still hold
  // older elements at places whose source item is of another kind.
  double min_x = kBoxSeed;
  double min_y = kBoxSeed;
  double max_x = -kBoxSeed;
  double max_y = -kBoxSeed;
  for (int i = 0; i < count; ++i) {
    const int kind = elements.Item(i).Kind();
    if (kind != kKindLine && kind != kKindArc) continue;
    ElementExtents(result.Item(i), min_x, min_y, max_x, max_y);
  }
  for (int i = 0; i < count; ++i) {
    const int kind = elements.Item(i).Kind();
    EngineElement& r = result.Item(i);
    if (kind == kKindLine) {
      r.SetStartX(r.StartX() - min_x);
      r.SetStartY(r.StartY() - min_y);
      r.SetEndX(r.EndX() - min_x);
      r.SetEndY(r.EndY() - min_y);
    } else if (kind == kKindArc) {
      r.SetX(r.X() - min_x);
      r.SetY(r.Y() - min_y);
    }
  }
}

bool ArcFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                        double& cx, double& cy, double& r, double& start_angle, double& end_angle,
                        double& sweep) {
  if (Distance(x1, y1, x2, y2) == 0.0 || Distance(x1, y1, x3, y3) == 0.0 ||
      Distance(x2, y2, x3, y3) == 0.0) {
    return false;
  }
  const std::vector<engine::Vec2> centre =
      engine::IntersectPoints(Bisector(x1, y1, x2, y2), Bisector(x1, y1, x3, y3));
  if (centre.empty() || !engine::IsFinite(centre.front())) return false;  // collinear points
  const double ox = centre.front().x;
  const double oy = centre.front().y;
  double a0 = 0.0;
  double a1 = 0.0;
  if (SideOfLine(x1, y1, x2, y2, x3, y3) == 2) {
    a0 = LineAngle(ox, oy, x1, y1);
    a1 = LineAngle(ox, oy, x2, y2);
  } else {
    a0 = LineAngle(ox, oy, x2, y2);
    a1 = LineAngle(ox, oy, x1, y1);
  }
  cx = ox;
  cy = oy;
  r = Distance(ox, oy, x1, y1);
  start_angle = a0;
  end_angle = a1;
  sweep = a0 < a1 ? a1 - a0 : 2 * kPi - std::fabs(a0 - a1);
  return true;
}

void SwapDoubles(double& a, double& b) { std::swap(a, b); }

void ElementExtents(const EngineElement& e, double& min_x, double& min_y, double& max_x,
                    double& max_y) {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  if (ElementEndpoints(e, x1, y1, x2, y2) == 0) return;
  Widen(x1, y1, min_x, min_y, max_x, max_y);
  Widen(x2, y2, min_x, min_y, max_x, max_y);
  if (e.Kind() != kKindArc) return;
  // The cosines and sines of the four quarter turns, worked out once.
  static const std::array<engine::Vec2, 4> kQuarters = [] {
    std::array<engine::Vec2, 4> q{};
    for (int k = 0; k < 4; ++k)
      q[static_cast<std::size_t>(k)] = {std::cos(k * kPi / 2), std::sin(k * kPi / 2)};
    return q;
  }();
  for (int k = 0; k < 4; ++k) {
    const engine::Vec2 u = kQuarters[static_cast<std::size_t>(k)];
    const double qx = e.X() + e.Radius() * u.x;
    const double qy = e.Y() + e.Radius() * u.y;
    if (e.PassesThrough(engine::Vec2{qx, qy})) Widen(qx, qy, min_x, min_y, max_x, max_y);
  }
}

void LoopExtents(double& min_x, double& min_y, double& max_x, double& max_y,
                 const EngineElementList& elements, int count) {
  for (int i = 0; i < count; ++i) ElementExtents(elements.Item(i), min_x, min_y, max_x, max_y);
}

int ElementEndpoints(const EngineElement& element, double& x1, double& y1, double& x2, double& y2) {
  if (element.Kind() == kKindLine) {
    const engine::Vec2 s = element.StartPoint();
    const engine::Vec2 t = element.EndPoint();
    x1 = s.x;
    y1 = s.y;
    x2 = t.x;
    y2 = t.y;
    return 1;
  }
  if (element.Kind() == kKindArc) {
    const double a0 = element.StartAngle();
    const double a1 = a0 + element.SweepAngle();
    const double cx = element.X();
    const double cy = element.Y();
    const double r = element.Radius();
    x1 = cx + r * std::cos(a0);
    y1 = cy + r * std::sin(a0);
    x2 = cx + r * std::cos(a1);
    y2 = cy + r * std::sin(a1);
    return 1;
  }
  return 0;
}

void LoopAreaAndCentroid(const EngineElementList& elements, std::int32_t count, double& area,
                         double& cx, double& cy) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < count; ++i) sum += elements.Item(i).AreaTerm(0.0, 1.0);
  area = sum;
  LoopCentroid(elements, count, sum, cx, cy);
}

void LoopCentroid(const EngineElementList& elements, std::int32_t count, double area, double& cx,
                  double& cy) {
  cx = 0.0;
  cy = 0.0;
  if (area == 0.0) return;
  EngineElement acc;
  acc.Define(0.0, 0.0);
  for (std::int32_t i = 0; i < count; ++i) elements.Item(i).PairTerm(acc, 0.0, 1.0);
  cx = acc.X() / area;
  cy = acc.Y() / area;
}

}  // namespace zelvart
