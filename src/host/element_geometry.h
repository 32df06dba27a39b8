// Geometry of drawing elements and loops of lines and arcs: the angle at a vertex, a turned copy
// of a loop, the arc through three points, loop extents, element end points, loop area and
// centroid.
#pragma once

#include <cstdint>

#include "engine/element.h"
#include "engine/lists.h"

namespace zelvart {

// Angle at V between the rays towards A and towards B, in [0, pi], and the side of B against the
// direction A->V (SideOfLine: 0 on the line, 1 left, 2 right). The side is written first and in
// every case. Rays within 0.00001 rad of each other give 0; B on the line through A and V (and
// not on V's ray towards A) gives pi. Always returns 1.
int VertexAngle(double ax, double ay, double vx, double vy, double bx, double by, double& angle,
                int& side);

// Writes into `result` a copy of the first `count` items of `elements` turned by `angle` (radians,
// counter-clockwise) about (cx, cy). Item i of the result is redefined for a line or arc at place
// i (an arc keeps radius and sweep; its start angle grows by `angle`, not normalised); places
// holding other kinds are left as they are. Points within 0.0001 of the centre stay on it, and a
// point within 0.0001 of an axis through the centre is turned from that axis.
// With to_origin == 1 the copy is then moved so that its extents (of the turned lines and arcs)
// start at (0, 0).
void RotateLoopCopy(const engine::EngineElementList& elements, int count, double cx, double cy,
                    double angle, engine::EngineElementList& result, int to_origin);

// The arc with end points P1 and P2 that passes through P3: centre, radius, start and end angles
// (in [0, 2 pi)) and the sweep (always positive: the arc runs counter-clockwise from start angle
// to end angle). Returns false and leaves every output untouched when no such arc exists: the
// three points lie on one line, or two of them coincide.
bool ArcFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                        double& cx, double& cy, double& r, double& start_angle, double& end_angle,
                        double& sweep);

// Exchanges a and b.
void SwapDoubles(double& a, double& b);

// Widens the box (min_x, min_y)-(max_x, max_y) by one line or arc as LoopExtents does; other
// kinds add nothing.
void ElementExtents(const engine::EngineElement& element, double& min_x, double& min_y,
                    double& max_x, double& max_y);

// Widens the box (min_x, min_y)-(max_x, max_y) by the first `count` items of `elements`: a line
// by its end points, an arc by its end points and those of its four quadrant points that lie on
// it. Other kinds add nothing. The box never narrows; callers seed it (minima 9999999, maxima
// -9999999).
void LoopExtents(double& min_x, double& min_y, double& max_x, double& max_y,
                 const engine::EngineElementList& elements, int count);

// Start and end point of a line or arc (an arc's in its own direction): returns 1. For any other
// kind the outputs are left as they are and the result is 0.
int ElementEndpoints(const engine::EngineElement& element, double& x1, double& y1, double& x2,
                     double& y2);

// Signed area (positive for a counter-clockwise loop) and centroid of the loop formed by the
// first `count` items of `elements`. A loop whose signed area is exactly 0 (empty or degenerate)
// gives area 0 and centroid (0, 0).
void LoopAreaAndCentroid(const engine::EngineElementList& elements, std::int32_t count,
                         double& area, double& cx, double& cy);
// The centroid alone, for a caller that has summed the loop's AreaTerm(0, 1) in list order
// itself (the area LoopAreaAndCentroid would give).
void LoopCentroid(const engine::EngineElementList& elements, std::int32_t count, double area,
                  double& cx, double& cy);

}  // namespace zelvart
