// Polygon containment and segment contact of whole elements.
#include "engine/area.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/dimension_parts.h"
#include "engine/intersect.h"
#include "engine/text_box.h"

namespace zelvart::engine {
namespace {

// Decides whether an element lies wholly inside a polygon and whether it touches a segment, by
// reducing each kind to points, segments, arcs or polylines. Distance and orientation helpers feed
// the crossing and path tests, and the two element predicates choose among these by kind.
// Dimensions are walked part by part, with the same predicate called again for each element part.
// The tolerance grows with the coordinates, so it is worked out once per call and handed down. The
// distance here clamps the foot to the segment, and a zero-length segment counts as its point.
double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double len2 = Dot(d, d);
  if (len2 == 0) return Distance(p, a);
  const double t = std::clamp(Dot(p - a, d) / len2, 0.0, 1.0);
  return Distance(p, a + d * t);
}

// Scales the tolerance: a largest magnitude of 1000 gives 1e-6 + 1e-9 * 1000 = 2e-6.
double PolygonMagnitude(std::span<const Vec2> polygon) {
  double m = 0.0;
  for (Vec2 p : polygon) m = std::max(m, Magnitude(p));
  return m;
}

// Sign of the orientation of c relative to a -> b with a tolerance band: -1, 0, +1.
int Orientation(Vec2 a, Vec2 b, Vec2 c, double tol) {
  const Vec2 d = b - a;
  const double len = Norm(d);
  // Dividing by the length turns the cross product into the distance of c from the line, so tol is
  // a length. For a (0, 0), b (10, 0), c (5, 2) this is 20 / 10 = 2, hence +1.
  const double side = len == 0 ? 0.0 : Cross(d, c - a) / len;
  if (side > tol) return 1;
  if (side < -tol) return -1;
  return 0;
}

// True when the open segments a-b and c-d cross at a single interior point of both.
bool ProperCrossing(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double tol) {
  const int o1 = Orientation(a, b, c, tol);
  const int o2 = Orientation(a, b, d, tol);
  const int o3 = Orientation(c, d, a, tol);
  const int o4 = Orientation(c, d, b, tol);
  // A product is negative only when the two ends lie on opposite sides beyond the tolerance. An
  // end that merely touches gives 0, so paths may touch the boundary or run along it.
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// True when the closed segments a-b and c-d meet (touching counts).
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double tol) {
  if (ProperCrossing(a, b, c, d, tol)) return true;
  // Segments that do not properly cross can meet only where an end of one lies on the other, so
  // four end distances cover touching and overlap.
  return SegmentDistance(a, c, d) <= tol || SegmentDistance(b, c, d) <= tol ||
         SegmentDistance(c, a, b) <= tol || SegmentDistance(d, a, b) <= tol;
}

// A path (open polyline) lies inside the polygon: every vertex and every segment midpoint
// inside or on it, and no segment properly crossing an edge.
bool PathInside(const std::vector<Vec2>& path, std::span<const Vec2> polygon, double tol) {
  for (Vec2 p : path) {
    if (!PointInPolygon(p, polygon)) return false;
  }
  const std::size_t n = polygon.size();
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Catches a segment that spans a notch from corner to corner: both ends are on the boundary
    // and no edge is properly crossed, yet its middle is outside.
    if (!PointInPolygon((path[i - 1] + path[i]) / 2, polygon)) return false;
    for (std::size_t j = 0; j < n; ++j) {
      if (ProperCrossing(path[i - 1], path[i], polygon[j], polygon[(j + 1) % n], tol)) {
        return false;
      }
    }
  }
  return true;
}

// Exact test for an arc: its ends and one inner point inside, and no polygon edge crossing the
// arc transversally at an inner point of both.
bool ArcInside(const EngineElement& arc, std::span<const Vec2> polygon, double tol) {
  if (!PointInPolygon(arc.StartPoint(), polygon) || !PointInPolygon(arc.EndPoint(), polygon) ||
      !PointInPolygon(arc.Evaluate(0.5), polygon)) {
    return false;
  }
  const Vec2 c{arc.X(), arc.Y()};
  const double r = arc.Radius();
  const std::size_t n = polygon.size();
  for (std::size_t j = 0; j < n; ++j) {
    const Vec2 a = polygon[j];
    const Vec2 b = polygon[(j + 1) % n];
    const double len = Distance(a, b);
    // A repeated polygon point gives an edge without direction, and its length is a divisor below.
    if (len == 0) continue;
    // Edge far from the circle, or touching it: no crossing.
    const double h = std::fabs(Cross(b - a, c - a)) / len;
    if (h >= r - tol) continue;
    EngineElement edge;
    edge.Define(a.x, a.y, b.x, b.y);
    for (Vec2 p : IntersectPoints(edge, arc)) {
      // t runs from 0 at a to 1 at b; multiplied by len it becomes a length that can be compared
      // with tol. The test below also drops a hit beyond either end of the edge.
      const double t = Dot(p - a, b - a) / (len * len);
      if (t * len <= tol || (1 - t) * len <= tol) continue;  // at a polygon corner
      if (Distance(p, arc.StartPoint()) <= tol || Distance(p, arc.EndPoint()) <= tol) continue;
      if (arc.PassesThrough(p)) return false;
    }
  }
  return true;
}

}  // namespace

bool PointInPolygon(Vec2 p, std::span<const Vec2> polygon) {
  const std::size_t n = polygon.size();
  if (n < 3) return false;
  const double tol = OnElementTolerance(std::max(PolygonMagnitude(polygon), Magnitude(p)));
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = polygon[i];
    const Vec2 b = polygon[j];
    // The boundary is settled before the parity count matters, so a point on an edge is inside
    // whatever the count says.
    if (SegmentDistance(p, a, b) <= tol) return true;
    // Even-odd count along a ray to the right. Requiring exactly one end above p.y counts a shared
    // vertex consistently and skips horizontal edges, which would divide by zero. For (5, 5) in a
    // square from 0 to 10, only the side x = 10 flips the flag, so the point is inside.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool ElementInsidePolygon(const EngineElement& el, std::span<const Vec2> polygon) {
  if (polygon.size() < 3) return false;
  const double tol = OnElementTolerance(PolygonMagnitude(polygon));
  switch (el.Kind()) {
    case kKindPoint:
      return PointInPolygon({el.X(), el.Y()}, polygon);
    case kKindLine:
      return PathInside({el.StartPoint(), el.EndPoint()}, polygon, tol);
    case kKindArc:
      return ArcInside(el, polygon, tol);
    case kKindEllipse:
    case kKindSpline:
    case kKindText:
      return PathInside(el.Polyline(1024), polygon, tol);
    case kKindDimension: {
      const EngineDimensionData* d = el.Dimension();
      if (!PointInPolygon(d->text_point, polygon)) return false;
      return ForEachDimensionPart(
          *d, DimensionPartVisitor{
                  [&](const EngineElement& part) { return ElementInsidePolygon(part, polygon); },
                  [&](const EngineDimensionSolid& s) {
                    const auto& c = s.corners;
                    // PathInside takes an open path, so the first corner is repeated; otherwise
                    // the side from c[3] to c[0] would go untested.
                    return PathInside({c[0], c[1], c[2], c[3], c[0]}, polygon, tol);
                  }});
    }
    default:
      return false;
  }
}

bool ElementMeetsSegment(const EngineElement& el, Vec2 a, Vec2 b) {
  const double tol = OnElementTolerance(std::max(Magnitude(a), Magnitude(b)));
  switch (el.Kind()) {
    case kKindPoint:
      return SegmentDistance({el.X(), el.Y()}, a, b) <= tol;
    case kKindLine:
      return SegmentsMeet(el.StartPoint(), el.EndPoint(), a, b, tol);
    case kKindArc: {
      // A segment of no length has no line to intersect and would make len zero below, so it
      // becomes a point test.
      if (a == b) return el.PassesThrough(a);
      if (el.PassesThrough(a) || el.PassesThrough(b)) return true;
      EngineElement fence;
      fence.Define(a.x, a.y, b.x, b.y);
      const double len = Distance(a, b);
      for (Vec2 p : IntersectPoints(fence, el)) {
        const double t = Dot(p - a, b - a) / (len * len);
        // The slack widens the range here, whereas ArcInside narrows it: contact at an end of the
        // segment counts.
        if (t * len >= -tol && (t - 1) * len <= tol && el.PassesThrough(p)) return true;
      }
      return false;
    }
    case kKindEllipse:
    case kKindSpline: {
      const std::vector<Vec2> pts = el.Polyline(1024);
      for (std::size_t i = 1; i < pts.size(); ++i) {
        if (SegmentsMeet(pts[i - 1], pts[i], a, b, tol)) return true;
      }
      return false;
    }
    case kKindText: {
      const auto v = TextBoxVertices(el.TextAttributes());
      // The order matters: the containment test and the loop both treat neighbouring entries as
      // joined by a side.
      const Vec2 box[4] = {v[0], v[2], v[8], v[6]};
      // Finds a segment lying wholly inside the box, which meets no side. Testing a is enough,
      // since with only b inside the segment must cross a side.
      if (PointInPolygon(a, box)) return true;
      for (int i = 0; i < 4; ++i) {
        if (SegmentsMeet(box[i], box[(i + 1) % 4], a, b, tol)) return true;
      }
      return false;
    }
    case kKindDimension: {
      const EngineDimensionData* d = el.Dimension();
      if (SegmentDistance(d->text_point, a, b) <= tol) return true;
      // The walk goes on while no part meets the segment.
      return !ForEachDimensionPart(
          *d, DimensionPartVisitor{
                  [&](const EngineElement& part) { return !ElementMeetsSegment(part, a, b); },
                  [&](const EngineDimensionSolid& s) {
                    // False means contact and ends the walk; the negation outside turns it into
                    // true.
                    if (PointInPolygon(a, s.corners)) return false;
                    for (std::size_t i = 0; i < s.corners.size(); ++i) {
                      if (SegmentsMeet(s.corners[i], s.corners[(i + 1) % 4], a, b, tol)) {
                        return false;
                      }
                    }
                    return true;
                  }});
    }
    default:
      return false;
  }
}

}  // namespace zelvart::engine
