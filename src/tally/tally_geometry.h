// Plane and element geometry the tally stages share: the system's distance, line angle, side of
// line and vertex angle with their fixed tolerances, end points, loop area and centroid.
#pragma once

#include <vector>

#include "engine/element.h"
#include "engine/geom.h"

namespace zelvart::tally_internal {

using engine::Vec2;

// Distance, 0 when both coordinate differences are below 0.0001.
double PlaneDistance(Vec2 a, Vec2 b);
// Direction angle of a -> b in [0, 2 pi); within 0.0001 of an axis it is the axis angle exactly;
// 0 for two points within 0.0001 of each other.
double LineAngle(Vec2 a, Vec2 b);
// Side of p against the directed line a -> b: 0 on it (within 0.005), 1 left, 2 right.
int SideOfLine(Vec2 a, Vec2 b, Vec2 p);
// The angle at v between the rays towards a and towards b, 0 to pi.
double VertexAngle(Vec2 a, Vec2 v, Vec2 b);

// Start and end point of a line or arc (arc ends from centre, radius, start angle and sweep).
// False for other kinds (the outputs are then not written).
bool ElementEndpoints(const engine::EngineElement& e, Vec2& start, Vec2& end);

// Signed area (positive counter-clockwise) and centroid of a loop; centroid (0, 0) for a zero
// area.
struct LoopMeasure {
  double area = 0;
  Vec2 centroid;
};
LoopMeasure LoopAreaAndCentroid(const std::vector<engine::EngineElement>& loop);

// The element run the other way: a line with its ends swapped; an arc with the same circle,
// starting at its former end point, with the negated sweep.
engine::EngineElement ReversedElement(const engine::EngineElement& e);

// True for an arc whose sweep covers a full turn.
bool IsFullCircle(const engine::EngineElement& e);

}  // namespace zelvart::tally_internal
