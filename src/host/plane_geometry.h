// Plane geometry on plain coordinates: distance, direction angle and eight-way direction code,
// perpendicular foot, side of a line and the angle at a vertex, with the tolerances every caller
// relies on.
#pragma once

#include "engine/geom.h"

namespace zelvart {

// Distance between P1 and P2. When both |dx| and |dy| are below 0.0001 the result is exactly 0.
double Distance(double x1, double y1, double x2, double y2);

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

// Crossing of the whole lines through AS-AE and BS-BE, as the engine's carrier intersection of two
// lines gives it (the same point, bit for bit). Returns false and leaves `crossing` untouched when
// the lines are parallel (within 1e-12 of the product of their lengths), one has zero length, or
// the point is not finite.
bool LineLineCrossing(engine::Vec2 as, engine::Vec2 ae, engine::Vec2 bs, engine::Vec2 be,
                      engine::Vec2& crossing);

// Side of P against the directed line P1->P2: 1 left, 2 right, 0 on the line (P within about
// 0.005 of it) or when the line has no direction (P1 and P2 coincide).
int SideOfLine(double x1, double y1, double x2, double y2, double px, double py);

// Angle at V between the rays V->A and V->B, in [0, pi] (pi when the unit points on the rays are
// opposite). Returns 1 when B lies left of the direction A->V, else 2 (right or on the line).
int VertexAngleWithSide(double ax, double ay, double vx, double vy, double bx, double by,
                        double& angle);

}  // namespace zelvart
