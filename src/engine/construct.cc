// Feet, point parameters and new end points for the stretch commands.
#include "engine/construct.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/intersect.h"

namespace zelvart::engine {
namespace {

constexpr double kTwoPi = 2 * kPi;
// Slack on the 0..1 range for a foot exactly at an end.
constexpr double kParamSlack = 1e-12;

// Parameter of angle `angle` on an arc / ellipse sweep: the representation nearest to 0..1.
double SweepParameter(double angle, double a0, double sw) {
  const double turn = kTwoPi / std::fabs(sw);
  const double off = NormalizeAngle(sw >= 0 ? angle - a0 : a0 - angle);  // [0, 2 pi)
  const double t = off / std::fabs(sw);
  if (t <= 1) return t;
  const double back = t - turn;  // the same angle reached going backwards (negative)
  return (t - 1) <= -back ? t : back;
}

double Bounded(double t, bool extend) {
  if (extend) return t;
  if (t < -kParamSlack || t > 1 + kParamSlack) return kHugeValue;
  return std::clamp(t, 0.0, 1.0);
}

}  // namespace

double MeasureBetween(Vec2 p, const EngineElement& el, bool extend) {
  if (!IsFinite(p)) return kHugeValue;
  switch (el.Kind()) {
    case kKindPoint:
      return el.PassesThrough(p) ? 0.0 : kHugeValue;
    case kKindLine: {
      const Vec2 s = el.StartPoint();
      const Vec2 d = el.EndPoint() - s;
      const double len2 = Dot(d, d);
      if (len2 == 0) return kHugeValue;
      return Bounded(Dot(p - s, d) / len2, extend);
    }
    case kKindArc: {
      const Vec2 c{el.X(), el.Y()};
      if (p == c) return kHugeValue;
      const double angle = std::atan2(p.y - c.y, p.x - c.x);
      return Bounded(SweepParameter(angle, el.StartAngle(), el.SweepAngle()), extend);
    }
    case kKindEllipse: {
      // Nearest point on the whole ellipse, expressed on the element's sweep.
      const double sw = el.SweepAngle();
      const double turn = kTwoPi / std::fabs(sw);
      const double t = el.NearestEllipseParameter(p, 0.0, turn);
      const double phi = el.StartAngle() + t * sw;
      return Bounded(SweepParameter(phi, el.StartAngle(), sw), extend);
    }
    case kKindSpline: {
      const double total = el.Length();
      double t = el.NearestSplineParameter(p);
      if (extend) {
        // Feet on the continuations along the end tangents.
        // (The search for the nearest point stops within a hair of an end.)
        if (t <= 1e-9) {
          const double s = Dot(p - el.StartPoint(), el.Tangent(0.0));
          if (s < 0) t = s / total;
        } else if (t >= 1 - 1e-9) {
          const double s = Dot(p - el.EndPoint(), el.Tangent(1.0));
          if (s > 0) t = 1 + s / total;
        }
      }
      return Bounded(t, extend);
    }
    default:
      return kHugeValue;
  }
}

double MeasureBetween(const EngineElement& point, const EngineElement& el, bool extend) {
  if (point.Kind() != kKindPoint) return kHugeValue;
  return MeasureBetween(Vec2{point.X(), point.Y()}, el, extend);
}

EngineElement ConstructFrom2(const EngineElement& pick, const EngineElement& el, int /*unused*/) {
  EngineElement out;
  if (pick.Kind() != kKindPoint) return out;
  if (el.Kind() == kKindPoint) return el;
  const double t = MeasureBetween(pick, el, false);
  if (t == kHugeValue) return out;
  return el.PointAt(t);
}

EngineElement ConstructFrom3(const EngineElement& p, const EngineElement& el,
                             const EngineElement& snap, int /*unused*/) {
  EngineElement out;
  if (p.Kind() != kKindPoint || el.IsEmpty()) return out;
  const Vec2 at{p.X(), p.Y()};
  if (!snap.IsEmpty() && !(snap == el)) {
    const std::vector<Vec2> pts = IntersectPoints(el, snap);
    if (!pts.empty()) {
      const Vec2 best = *std::min_element(pts.begin(), pts.end(), [&](Vec2 a, Vec2 b) {
        return Distance(a, at) < Distance(b, at);
      });
      out.Define(best.x, best.y);
      return out;
    }
  }
  if (el.Kind() == kKindPoint) return el;
  const double t = MeasureBetween(at, el, true);
  if (t == kHugeValue) return out;
  return el.PointAt(t);
}

}  // namespace zelvart::engine
