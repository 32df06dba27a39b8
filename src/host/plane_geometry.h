// Plane geometry on plain coordinates: distance, direction angle and eight-way direction code,
// perpendicular foot, side of a line and the angle at a vertex, with the tolerances every caller
// relies on.
#pragma once

#include <cmath>

#include "engine/geom.h"

namespace zelvart {

// Coordinate differences below this count as zero in Distance, LineAngle and DirectionCode.
inline constexpr double kAxisBand = 0.0001;

// Distance between P1 and P2. When both |dx| and |dy| are below 0.0001 the result is exactly 0.
inline double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::fabs(dx) < kAxisBand && std::fabs(dy) < kAxisBand) return 0.0;
  return std::sqrt(dx * dx + dy * dy);
}

// Eight-way direction of P1->P2: 1 east, 2 north-east, 3 north, 4 north-west, 5 west,
// 6 south-west, 7 south, 8 south-east. A segment within 0.0001 of horizontal is 1 or 5 (a
// zero-length segment is 1); within 0.0001 of vertical it is 3 or 7.
int DirectionCode(double x1, double y1, double x2, double y2);

// Direction angle of P1->P2 in [0, 2 pi), counter-clockwise from +x. 0 when both |dx| and |dy|
// are below 0.0001; a segment within 0.0001 of an axis gets the exact axis angle.
double LineAngle(double x1, double y1, double x2, double y2);

// Foot of the perpendicular from P onto the whole line through P1 and P2 (also beyond its ends
// and on either side). Returns 1 and writes the foot and the distance P-foot; returns 0 and
// leaves the outputs untouched when there is no foot (P1 and P2 coincide).
int PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx,
                      double& fy, double& distance);

// A line through `start` along `direction` (end minus start), with the sum of the absolute
// direction components, made once for many LineLineCrossing questions.
struct CrossingLine {
  engine::Vec2 start;
  engine::Vec2 direction;
  double sum = 0.0;
};

inline CrossingLine MakeCrossingLine(engine::Vec2 start, engine::Vec2 end) {
  const engine::Vec2 d = end - start;
  return {start, d, std::fabs(d.x) + std::fabs(d.y)};
}

// Crossing of the whole lines A and B, as the engine's carrier intersection of two lines gives it
// (the same point, bit for bit). Returns false and leaves `crossing` untouched when the lines are
// parallel (within 1e-12 of the product of their lengths), one has zero length, or the point is
// not finite.
inline bool LineLineCrossing(const CrossingLine& a, const CrossingLine& b, engine::Vec2& crossing) {
  // The engine's line/line intersection, step for step, so that the point is the same to the
  // last bit; a point that overflows is no crossing.
  const engine::Vec2 d1 = a.direction;
  const engine::Vec2 d2 = b.direction;
  const double cross = engine::Cross(d1, d2);
  // The sums of the absolute components are at least the lengths, so a cross product above
  // them (with room for rounding) passes the parallel test without taking the lengths.
  if (!(std::fabs(cross) > 1.01e-12 * a.sum * b.sum)) {
    const double n1 = engine::Norm(d1);
    const double n2 = engine::Norm(d2);
    if (n1 == 0 || n2 == 0) return false;
    if (std::fabs(cross) <= 1e-12 * n1 * n2) return false;
  }
  const double t = engine::Cross(b.start - a.start, d2) / cross;
  const engine::Vec2 p = a.start + d1 * t;
  if (!engine::IsFinite(p)) return false;
  crossing = p;
  return true;
}

// The same for the lines through AS-AE and BS-BE.
inline bool LineLineCrossing(engine::Vec2 as, engine::Vec2 ae, engine::Vec2 bs, engine::Vec2 be,
                             engine::Vec2& crossing) {
  return LineLineCrossing(MakeCrossingLine(as, ae), MakeCrossingLine(bs, be), crossing);
}

// A directed line P1->P2 with what SideOfLine derives from the line alone, made once for many
// points.
struct SideLine {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  double dx = 0.0;         // x2 - x1
  double dy = 0.0;         // y2 - y1
  double length = 0.0;     // sqrt(dx * dx + dy * dy)
  double magnitude = 0.0;  // fmax of |x1|, |y1|, |x2|, |y2|
};

SideLine MakeSideLine(double x1, double y1, double x2, double y2);

// Side of P against the directed line P1->P2: 1 left, 2 right, 0 on the line (P within about
// 0.005 of it) or when the line has no direction (P1 and P2 coincide).
int SideOfLine(const SideLine& line, double px, double py);

// The same on plain coordinates.
inline int SideOfLine(double x1, double y1, double x2, double y2, double px, double py) {
  return SideOfLine(MakeSideLine(x1, y1, x2, y2), px, py);
}

// Angle at V between the rays V->A and V->B, in [0, pi] (pi when the unit points on the rays are
// opposite). Returns 1 when B lies left of the direction A->V, else 2 (right or on the line).
int VertexAngleWithSide(double ax, double ay, double vx, double vy, double bx, double by,
                        double& angle);

}  // namespace zelvart
