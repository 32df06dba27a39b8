// Smallest enclosing rectangle, plate size and net ratio.
#include "tally/plate_size.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/constants.h"
#include "engine/element.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"

namespace zelvart {
namespace {

using engine::kPi;
using engine::Vec2;

// True when the direction `phi` (radians) from an arc's centre lies within its sweep.
bool WithinSweep(double start, double sweep, double phi) {
  if (std::fabs(sweep) >= 2 * kPi) return true;
  const double turn = 2 * kPi;
  double d = sweep >= 0 ? phi - start : start - phi;
  d = std::fmod(d, turn);
  if (d < 0) d += turn;
  const double eps = 1e-9;
  return d <= std::fabs(sweep) + eps || d >= turn - eps;
}

struct ArcData {
  Vec2 centre;
  double r, start, sweep;
};

}  // namespace

std::vector<double> CandidateAngles(const engine::EngineElementList& elements) {
  std::vector<double> out;
  for (const engine::EngineElement& e : elements.Items()) {
    if (e.Kind() != engine::kKindLine) continue;
    double a = RoundTo(LineAngle(e.StartX(), e.StartY(), e.EndX(), e.EndY()) * 180.0 / kPi, 3);
    if (a >= 180) a -= 180;
    if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  }
  if (out.empty()) {
    for (int k = 0; k < 12; ++k) out.push_back(15.0 * k);
  }
  return out;
}

EnclosingRectangle SmallestEnclosingRectangle(const engine::EngineElementList& elements,
                                              Vec2 centre) {
  std::vector<Vec2> points;  // line ends and arc ends
  std::vector<ArcData> arcs;
  for (const engine::EngineElement& e : elements.Items()) {
    if (e.Kind() == engine::kKindLine) {
      points.push_back({e.StartX(), e.StartY()});
      points.push_back({e.EndX(), e.EndY()});
    } else if (e.Kind() == engine::kKindArc) {
      const ArcData a{{e.X(), e.Y()}, e.Radius(), e.StartAngle(), e.SweepAngle()};
      arcs.push_back(a);
      points.push_back(
          {a.centre.x + a.r * std::cos(a.start), a.centre.y + a.r * std::sin(a.start)});
      points.push_back({a.centre.x + a.r * std::cos(a.start + a.sweep),
                        a.centre.y + a.r * std::sin(a.start + a.sweep)});
    }
  }
  EnclosingRectangle best;
  if (points.empty()) return best;

  // The extent across the axis through `centre` with direction q: the largest distance on its
  // left plus the largest on or right of it.
  auto width_across = [&](double q) {
    const double nx = -std::sin(q);
    const double ny = std::cos(q);
    double left = 0;
    double right = 0;
    auto sample = [&](Vec2 p) {
      const double c = (p.x - centre.x) * nx + (p.y - centre.y) * ny;
      if (c > 0) {
        left = std::max(left, c);
      } else {
        right = std::max(right, -c);
      }
    };
    for (const Vec2 p : points) sample(p);
    const double normal = q + kPi / 2;
    for (const ArcData& a : arcs) {
      if (WithinSweep(a.start, a.sweep, normal)) {
        sample({a.centre.x + a.r * nx, a.centre.y + a.r * ny});
      }
      if (WithinSweep(a.start, a.sweep, normal + kPi)) {
        sample({a.centre.x - a.r * nx, a.centre.y - a.r * ny});
      }
    }
    return left + right;
  };

  double smallest = std::numeric_limits<double>::infinity();
  for (const double t : CandidateAngles(elements)) {
    const double p = t * kPi / 180.0;
    const double w1 = width_across(p);
    const double w2 = width_across(p + kPi / 2);
    // Equal areas along different directions come out a rounding apart (a right triangle's
    // rectangles along a leg and along its hypotenuse): the earlier candidate keeps its place.
    if (ClearlySmaller(w1 * w2, smallest)) {
      smallest = w1 * w2;
      best.found = true;
      best.angle_deg = t;
      best.across = w1;
      best.along = w2;
    }
  }
  return best;
}

double EnclosingRectangle::SizeADirection() const {
  const double a = angle_deg * kPi / 180;
  return ClearlySmaller(along, across) ? a + kPi / 2 : a;
}

EnclosingRectangle ComputePlateSize(PlateRecord& plate) {
  const EnclosingRectangle r =
      SmallestEnclosingRectangle(plate.Elements, {plate.CentroidX, plate.CentroidY});
  if (!r.found) return r;
  plate.SizeA = r.SizeA();
  plate.SizeB = r.SizeB();
  // A loop closed across a joint gap (within the tolerance) can trace a hair more area than the
  // rectangle round its points: the net part of a plate is never more than the whole.
  plate.NetPercent = r.Area() > 0 ? std::min(100.0, plate.Area / r.Area() * 100) : 0;
  return r;
}

EnclosingRectangle ComputePlateSize(TallyResult& result, std::int32_t index) {
  if (index < 0 || index >= result.PlateCount()) return {};
  return ComputePlateSize(result.PlateTable[static_cast<std::size_t>(index)]);
}

}  // namespace zelvart
