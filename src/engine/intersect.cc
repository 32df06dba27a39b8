// Carrier intersections of two elements.
#include "engine/intersect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/constants.h"

namespace zelvart::engine {
namespace {

// Finds the points where two elements meet and returns them in a repeatable order.
// IntersectElements wraps IntersectPoints, which filters what RawIntersectPoints finds by choosing
// a method from the two kinds. Lines and arcs are solved in closed form through CarrierCrossings,
// and a point element is tested against the other's carrier. An ellipse or spline is sampled
// against a line or arc and each sign change bisected, while two curves are crossed as polylines.
// Sampled results carry their curve parameter until they are ordered, and only then are repeats
// dropped. No state is kept between calls.
struct Line {
  Vec2 s;
  Vec2 e;
};
struct Circle {
  Vec2 c;
  double r;
};

// Largest absolute value in the list, 0 for an empty one. The circle routines pass it all their
// inputs, so that the tolerance is taken from the largest number in the calculation.
double Mag(std::initializer_list<double> values) {
  double m = 0.0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

CarrierPoints LineLine(const Line& a, const Line& b) {
  CarrierPoints out;
  const Vec2 d1 = a.e - a.s;
  const Vec2 d2 = b.e - b.s;
  const double n1 = Norm(d1);
  const double n2 = Norm(d2);
  if (n1 == 0 || n2 == 0) return out;
  const double cross = Cross(d1, d2);
  // Cross divided by both lengths is the sine of the angle between the lines, so this test for
  // parallels does not depend on how long they are drawn.
  if (std::fabs(cross) <= 1e-12 * n1 * n2) return out;
  // t is a fraction of a's length and is not clamped, so crossings beyond the ends count. With a
  // from (0,0) to (2,0) and b from (3,-1) to (3,1), t = 6 / 4 = 1.5, which gives (3,0).
  const double t = Cross(b.s - a.s, d2) / cross;
  out.Add(a.s + d1 * t);
  return out;
}

// Crossings of a line's carrier with a circle, in order along the line.
CarrierPoints LineCircle(const Line& l, const Circle& c) {
  CarrierPoints out;
  const Vec2 d = l.e - l.s;
  const double len = Norm(d);
  if (len == 0) return out;
  const Vec2 u = d / len;
  // Signed distance along the line from its start to the foot of the perpendicular from the
  // centre; it is negative when the foot lies behind the start.
  const double s = Dot(c.c - l.s, u);
  const Vec2 foot = l.s + u * s;
  const double h = Distance(c.c, foot);
  const double tol = OnElementTolerance(Mag({c.c.x, c.c.y, c.r, l.s.x, l.s.y, l.e.x, l.e.y}));
  if (h > c.r + tol) return out;
  // A tangent gives its one point here. Past this test h is clearly below the radius, which keeps
  // the square root below from going negative.
  if (std::fabs(h - c.r) <= tol) {
    out.Add(foot);
    return out;
  }
  // Half the chord length. For radius 5 around (0,0) and a line from (-10,3) to (10,3), h = 3 and
  // w = 4, so the points are (-4,3) and then (4,3).
  const double w = std::sqrt(c.r * c.r - h * h);
  out.Add(foot - u * w);
  out.Add(foot + u * w);
  return out;
}

// Crossings of two circles: first the one left of the directed line a.c -> b.c.
CarrierPoints CircleCircle(const Circle& a, const Circle& b) {
  CarrierPoints out;
  const Vec2 d = b.c - a.c;
  const double dist = Norm(d);
  const double tol = OnElementTolerance(Mag({a.c.x, a.c.y, b.c.x, b.c.y, a.r, b.r}));
  if (dist <= tol) return out;  // concentric (or one circle)
  // The circles are too far apart, or one lies inside the other: radii 5 and 2 with centres 1
  // apart fail because 1 is less than 3.
  if (dist > a.r + b.r + tol || dist < std::fabs(a.r - b.r) - tol) return out;
  const Vec2 u = d / dist;
  // Distance from a's centre, along the centre line, to the chord through both crossings. Two
  // circles of radius 5 with centres (0,0) and (6,0) give x = 36 / 12 = 3 and h = 4, so the
  // results are (3,4) and then (3,-4).
  const double x = (dist * dist + a.r * a.r - b.r * b.r) / (2 * dist);
  const Vec2 base = a.c + u * x;
  // Touching from outside (distance equals the sum of the radii) or from inside (their difference)
  // leaves one point, on the centre line.
  if (std::fabs(dist - (a.r + b.r)) <= tol || std::fabs(dist - std::fabs(a.r - b.r)) <= tol) {
    out.Add(base);
    return out;
  }
  // Rounding can push the difference slightly below zero; without the clamp the root would be NaN
  // and Add would drop both points.
  const double h = std::sqrt(std::max(0.0, a.r * a.r - x * x));
  const Vec2 left{-u.y, u.x};
  out.Add(base + left * h);
  out.Add(base - left * h);
  return out;
}

// True when p lies on the carrier of el (lines unbounded, arcs full circles, other kinds as
// drawn).
bool OnCarrier(const EngineElement& el, Vec2 p) {
  switch (el.Kind()) {
    case kKindLine: {
      const Vec2 s = el.StartPoint();
      const Vec2 e = el.EndPoint();
      const double len = Distance(s, e);
      // A zero-length line has no direction, and the division below needs a length.
      if (len == 0) return false;
      const double tol = OnElementTolerance(std::max({Magnitude(p), Magnitude(s), Magnitude(e)}));
      // The cross product over the length is the perpendicular distance to the unbounded line, so
      // p may lie beyond either end.
      return std::fabs(Cross(e - s, p - s)) / len <= tol;
    }
    case kKindArc: {
      const Vec2 c{el.X(), el.Y()};
      // Centre magnitude plus radius bounds how far from the origin the circle can reach, so the
      // tolerance suits its farthest point.
      const double tol = OnElementTolerance(std::max(Magnitude(p), Magnitude(c) + el.Radius()));
      return std::fabs(Distance(p, c) - el.Radius()) <= tol;
    }
    default:
      // A point tested against another point also ends up here.
      return el.PassesThrough(p);
  }
}

bool IsCurve(int kind) { return kind == kKindEllipse || kind == kKindSpline; }

// Signed distance of p to the carrier of a line or arc (the function whose roots are wanted).
double CarrierFunction(const EngineElement& el, Vec2 p) {
  if (el.Kind() == kKindLine) {
    const Vec2 s = el.StartPoint();
    const Vec2 d = el.EndPoint() - s;
    // The sign tells the side of the line. Callers must rule out a zero-length line first, as
    // CurveWithCarrier does, because Norm(d) would be 0.
    return Cross(d, p - s) / Norm(d);
  }
  // Negative inside the circle, positive outside.
  return Distance(p, {el.X(), el.Y()}) - el.Radius();
}

// Crossings of a drawn curve (ellipse, free curve) with a line or arc carrier, in curve order.
std::vector<std::pair<double, Vec2>> CurveWithCarrier(const EngineElement& curve,
                                                      const EngineElement& other) {
  std::vector<std::pair<double, Vec2>> out;
  if (other.Kind() == kKindLine && other.StartPoint() == other.EndPoint()) return out;
  // Crossings are found by sign changes between neighbouring samples, so this count sets how close
  // together two of them may lie and still be told apart. A spline polyline of 100 points gets 400
  // steps, one of 10 points gets the minimum of 64.
  const int n = curve.Kind() == kKindSpline
                    ? std::max(64, static_cast<int>(curve.Polyline().size()) * 4)
                    : 2048;
  double prev_t = 0.0;
  double prev_f = CarrierFunction(other, curve.Evaluate(0.0));
  // The loop starts at the second sample, so a crossing exactly at the curve's start has to be
  // recorded here.
  if (prev_f == 0) out.push_back({0.0, curve.Evaluate(0.0)});
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double f = CarrierFunction(other, curve.Evaluate(t));
    // A sample exactly on the carrier is recorded as it is. The next interval then skips its sign
    // test through prev_f != 0; since zero counts as non-negative there, the same crossing could
    // otherwise be reported twice.
    if (f == 0) {
      out.push_back({t, curve.Evaluate(t)});
    } else if (prev_f != 0 && (f < 0) != (prev_f < 0)) {
      double lo = prev_t;
      double hi = t;
      double flo = prev_f;
      // A hundred halvings shrink the interval beyond what a double can resolve, so no convergence
      // test is needed.
      for (int k = 0; k < 100; ++k) {
        const double mid = (lo + hi) / 2;
        const double fm = CarrierFunction(other, curve.Evaluate(mid));
        // lo keeps the sign of the first sample and hi the other one, zero counting as positive,
        // so the crossing stays between them.
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      const double root = (lo + hi) / 2;
      out.push_back({root, curve.Evaluate(root)});
    }
    prev_t = t;
    prev_f = f;
  }
  return out;
}

// Drawn curves that (nearly) overlap could cross at every sample; beyond this many crossings
// the search stops.
constexpr std::size_t kMaxCurvePoints = 4096;

// Crossings of two drawn polylines, ordered along the first.
std::vector<std::pair<double, Vec2>> PolylinePolyline(const std::vector<Vec2>& a,
                                                      const std::vector<Vec2>& b) {
  std::vector<std::pair<double, Vec2>> out;
  // The limit is tested here as well because the break in the inner loop leaves only that loop.
  for (std::size_t i = 1; i < a.size() && out.size() < kMaxCurvePoints; ++i) {
    const Vec2 p = a[i - 1];
    const Vec2 r = a[i] - p;
    for (std::size_t j = 1; j < b.size(); ++j) {
      const Vec2 q = b[j - 1];
      const Vec2 s = b[j] - q;
      const double denom = Cross(r, s);
      // Parallel segments give no crossing, even where they overlap.
      if (denom == 0) continue;
      const double t = Cross(q - p, s) / denom;
      const double u = Cross(q - p, r) / denom;
      // Both ends of a segment count, so a crossing at a shared vertex may be found by two
      // neighbouring segments; Dedupe merges them later.
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      // The key is the segment index plus the fraction along it: halfway along the third segment
      // of a gives 2.5.
      out.push_back({static_cast<double>(i - 1) + t, p + r * t});
      if (out.size() >= kMaxCurvePoints) break;
    }
  }
  // Hits within one segment of a come in the order of b's segments, so they still need sorting
  // along a.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  return out;
}

// Drops points that repeat their predecessor (results come ordered along a curve, so repeats
// are neighbours) and a last point equal to the first (closed curves).
void Dedupe(std::vector<Vec2>& pts) {
  auto same = [](Vec2 p, Vec2 q) {
    return Distance(p, q) <= OnElementTolerance(std::max(Magnitude(p), Magnitude(q)));
  };
  std::vector<Vec2> out;
  for (Vec2 p : pts) {
    // Each point is compared with the last one kept, not with its input neighbour, so a run of
    // close points collapses onto its first.
    if (out.empty() || !same(p, out.back())) out.push_back(p);
  }
  // The size test matters: with one point left, front and back are the same and the only result
  // would be lost.
  if (out.size() > 1 && same(out.front(), out.back())) out.pop_back();
  pts = std::move(out);
}

std::vector<Vec2> Points(const std::vector<std::pair<double, Vec2>>& v) {
  std::vector<Vec2> out;
  out.reserve(v.size());
  for (const auto& [t, p] : v) out.push_back(p);
  return out;
}

// Orders points along a line from its start towards its end.
void SortAlongLine(std::vector<Vec2>& pts, const EngineElement& line) {
  const Vec2 s = line.StartPoint();
  const Vec2 d = line.EndPoint() - s;
  // The direction needs no normalising, since its length scales all the projections alike and
  // leaves their order unchanged.
  std::stable_sort(pts.begin(), pts.end(),
                   [&](Vec2 a, Vec2 b) { return Dot(a - s, d) < Dot(b - s, d); });
}

}  // namespace

// An arc and a line are swapped so that LineCircle gets the line first, and the order follows the
// line either way. For two arcs the argument order matters, since left and right are seen from a's
// centre towards b's.
CarrierPoints CarrierCrossings(const EngineElement& a, const EngineElement& b) {
  const int ka = a.Kind();
  const int kb = b.Kind();
  auto line_of = [](const EngineElement& e) { return Line{e.StartPoint(), e.EndPoint()}; };
  auto circle_of = [](const EngineElement& e) { return Circle{{e.X(), e.Y()}, e.Radius()}; };
  if (ka == kKindLine && kb == kKindLine) return LineLine(line_of(a), line_of(b));
  if (ka == kKindLine && kb == kKindArc) return LineCircle(line_of(a), circle_of(b));
  if (ka == kKindArc && kb == kKindLine) return LineCircle(line_of(b), circle_of(a));
  if (ka == kKindArc && kb == kKindArc) return CircleCircle(circle_of(a), circle_of(b));
  return {};
}

namespace {

std::vector<Vec2> RawIntersectPoints(const EngineElement& a, const EngineElement& b) {
  const int ka = a.Kind();
  const int kb = b.Kind();
  auto carrier_kind = [](int k) { return k == kKindLine || k == kKindArc; };
  std::vector<Vec2> out;
  // These kinds are ruled out before the point test, so a point placed on a text gives nothing.
  if (ka == kKindEmpty || kb == kKindEmpty || ka == kKindText || kb == kKindText ||
      ka == kKindDimension || kb == kKindDimension) {
    return out;
  }
  if (ka == kKindPoint || kb == kKindPoint) {
    // When both are points, a is the one tested and b is the carrier.
    const EngineElement& pt = ka == kKindPoint ? a : b;
    const EngineElement& other = ka == kKindPoint ? b : a;
    const Vec2 p{pt.X(), pt.Y()};
    if (OnCarrier(other, p)) out.push_back(p);
    return out;
  }
  if (carrier_kind(ka) && carrier_kind(kb)) {
    const CarrierPoints points = CarrierCrossings(a, b);
    // Only the first count entries of the fixed array are filled.
    return std::vector<Vec2>(points.points.begin(), points.points.begin() + points.count);
  }
  if (IsCurve(ka) && carrier_kind(kb)) {
    out = Points(CurveWithCarrier(a, b));
    // Sorting comes before Dedupe: the start and end of a closed curve can be the same crossing,
    // and ordering along the line makes them neighbours.
    if (kb == kKindLine) SortAlongLine(out, b);
  } else if (carrier_kind(ka) && IsCurve(kb)) {
    out = Points(CurveWithCarrier(b, a));
    if (ka == kKindLine) SortAlongLine(out, a);
  } else if (!(a == b)) {
    // Equal elements never get here; they would overlap along their whole length instead of
    // crossing at separate points.
    out = Points(PolylinePolyline(a.Polyline(4096), b.Polyline(4096)));
  }
  Dedupe(out);
  return out;
}

}  // namespace

std::vector<Vec2> IntersectPoints(const EngineElement& a, const EngineElement& b) {
  std::vector<Vec2> out = RawIntersectPoints(a, b);
  // Overflowing arithmetic on absurd coordinates gives no point rather than a broken one.
  std::erase_if(out, [](Vec2 p) { return !IsFinite(p); });
  return out;
}

EngineElementList IntersectElements(const EngineElement& a, const EngineElement& b,
                                    int /*unused*/) {
  EngineElementList list;
  for (Vec2 p : IntersectPoints(a, b)) {
    EngineElement el;
    el.Define(p.x, p.y);
    list.Add(el);
  }
  return list;
}

}  // namespace zelvart::engine
