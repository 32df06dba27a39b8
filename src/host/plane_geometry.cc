// Plane geometry on plain coordinates: distance, angles, direction codes, feet and sides.
#include "host/plane_geometry.h"

#include <cmath>
#include "engine/constants.h"

namespace zelvart {
namespace {

constexpr double kPi = engine::kPi;
// Length of the probe that PerpendicularFoot casts from the point.
constexpr double kProbeLength = 1000.0;
// SideOfLine: a difference of the two mirror distances below this means "on the line".
constexpr double kSideBand = 0.01;
// SideOfLine answers from the cross product alone for lines at least this long, on coordinates
// no larger than this, and points at least this far from the line (the band is +-0.005).
constexpr double kFastSideMinLength = 0.01;
constexpr double kFastSideMagnitude = 1e7;
constexpr double kFastSideClearance = 0.0075;
// VertexAngleWithSide: a midpoint closer than this to the vertex means opposite rays.
constexpr double kMidpointBand = 0.001;

// std::fmax(a, b) for values that are +0 or more (or not a number): the larger, and the other
// value when one is not a number. Written out, as the library call costs more than the test.
double FMaxOfMagnitudes(double a, double b) { return a < b || std::isnan(a) ? b : a; }

}  // namespace

int DirectionCode(double x1, double y1, double x2, double y2) {
  if (std::fabs(y1 - y2) < kAxisBand) return x1 <= x2 ? 1 : 5;
  if (std::fabs(x1 - x2) < kAxisBand) return y2 >= y1 ? 3 : 7;
  if (x2 > x1) return y2 > y1 ? 2 : 8;
  return y2 > y1 ? 4 : 6;
}

double LineAngle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::fabs(dx) < kAxisBand && std::fabs(dy) < kAxisBand) return 0.0;
  const int code = DirectionCode(x1, y1, x2, y2);
  switch (code) {
    case 1:
      return 0.0;
    case 3:
      return kPi / 2;
    case 5:
      return kPi;
    case 7:
      return 1.5 * kPi;
    default:
      break;
  }
  // Off the axes both |dx| and |dy| are at least 0.0001, so the quotient is defined.
  const double t = std::atan(std::fabs(dy) / std::fabs(dx));
  switch (code) {
    case 2:
      return t;
    case 4:
      return kPi - t;
    case 6:
      return kPi + t;
    default:  // 8
      return 2 * kPi - t;
  }
}

namespace {

// PerpendicularFoot for a line whose direction angle theta is known, with the unit left normal
// (cos, sin of theta + pi / 2) already taken.
int FootWithNormal(double x1, double y1, double x2, double y2, double px, double py, double nx,
                   double ny, double& fx, double& fy, double& distance) {
  const double qx = px + kProbeLength * nx;
  const double qy = py + kProbeLength * ny;
  // A line with a coordinate that is not finite is no line at all.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
      !std::isfinite(px) || !std::isfinite(py) || !std::isfinite(qx) || !std::isfinite(qy)) {
    return 0;
  }
  engine::Vec2 foot;
  if (!LineLineCrossing({x1, y1}, {x2, y2}, {px, py}, {qx, qy}, foot)) return 0;
  fx = foot.x;
  fy = foot.y;
  distance = Distance(fx, fy, px, py);
  return 1;
}

}  // namespace

int PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx,
                      double& fy, double& distance) {
  const double theta = LineAngle(x1, y1, x2, y2);
  return FootWithNormal(x1, y1, x2, y2, px, py, std::cos(theta + kPi / 2),
                        std::sin(theta + kPi / 2), fx, fy, distance);
}

SideLine MakeSideLine(double x1, double y1, double x2, double y2) {
  SideLine line;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
  line.dx = x2 - x1;
  line.dy = y2 - y1;
  line.length = std::sqrt(line.dx * line.dx + line.dy * line.dy);
  // fmax(fmax(|x1|, |y1|), fmax(|x2|, |y2|)).
  line.magnitude = FMaxOfMagnitudes(engine::Magnitude({x1, y1}), engine::Magnitude({x2, y2}));
  return line;
}

int SideOfLine(const SideLine& line, double px, double py) {
  const double x1 = line.x1;
  const double y1 = line.y1;
  const double x2 = line.x2;
  const double y2 = line.y2;
  // Well clear of the band the mirror construction below only repeats the sign of the cross
  // product, so that sign answers. Taken only for lines of some length on ordinary coordinates
  // (where the axis snap of the direction turns the normal by at most 0.01 rad), and only when
  // the distance exceeds the band's half width by far more than any rounding of either way.
  {
    const double dx = line.dx;
    const double dy = line.dy;
    const double rx = px - x1;
    const double ry = py - y1;
    // fmax(line.magnitude, fmax(|px|, |py|)).
    const double magnitude = FMaxOfMagnitudes(line.magnitude, engine::Magnitude({px, py}));
    const double length = line.length;
    if (magnitude <= kFastSideMagnitude && length >= kFastSideMinLength) {
      const double distance = (dx * ry - dy * rx) / length;
      const double rounding =
          1e-14 * ((std::fabs(dx * ry) + std::fabs(dy * rx)) / length + magnitude);
      if (std::fabs(distance) >= kFastSideClearance + rounding) return distance > 0 ? 1 : 2;
    }
  }
  const double theta = LineAngle(x1, y1, x2, y2);
  const double left_x = std::cos(theta + kPi / 2);
  const double left_y = std::sin(theta + kPi / 2);
  double fx = 0.0;
  double fy = 0.0;
  double d = 0.0;
  if (FootWithNormal(x1, y1, x2, y2, px, py, left_x, left_y, fx, fy, d) == 0) {
    fx = 0.0;
    fy = 0.0;
    d = 0.0;
  }
  // A and B lie at the point's distance from the foot, on the left and on the right of P1->P2;
  // the point coincides with one of them.
  const double ax = fx + d * left_x;
  const double ay = fy + d * left_y;
  const double bx = fx + d * std::cos(theta - kPi / 2);
  const double by = fy + d * std::sin(theta - kPi / 2);
  const double da = Distance(ax, ay, px, py);
  const double db = Distance(bx, by, px, py);
  if (std::fabs(da - db) < kSideBand) return 0;
  return da >= db ? 2 : 1;
}

int VertexAngleWithSide(double ax, double ay, double vx, double vy, double bx, double by,
                        double& angle) {
  const double theta_b = LineAngle(vx, vy, bx, by);
  const double theta_a = LineAngle(vx, vy, ax, ay);
  const double ubx = vx + std::cos(theta_b);
  const double uby = vy + std::sin(theta_b);
  const double uax = vx + std::cos(theta_a);
  const double uay = vy + std::sin(theta_a);
  const double mx = (uax + ubx) / 2;
  const double my = (uay + uby) / 2;
  const double half = Distance(ubx, uby, uax, uay) / 2;
  const double m = Distance(vx, vy, mx, my);
  angle = std::fabs(m) >= kMidpointBand ? 2 * std::atan(half / m) : kPi;
  return SideOfLine(ax, ay, vx, vy, bx, by) == 1 ? 1 : 2;
}

}  // namespace zelvart
