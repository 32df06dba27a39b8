// Geometry helpers of the tally stages on engine points: the host's plane and element geometry
// (with its fixed tolerances) taken point-wise, and the reversal of a line or arc.
#pragma once

#include <array>

#include "engine/element.h"
#include "engine/geom.h"
#include "engine/lists.h"

namespace zelvart::tally_internal {

using engine::Vec2;

// Distance, 0 when both coordinate differences are below 0.0001.
double PlaneDistance(Vec2 a, Vec2 b);
// Direction angle of a -> b in [0, 2 pi), axis-exact within 0.0001.
double LineAngle(Vec2 a, Vec2 b);
// Side of p against the directed line a -> b: 0 on it, 1 left, 2 right.
int SideOfLine(Vec2 a, Vec2 b, Vec2 p);
// The angle at v between the rays towards a and towards b, 0 to pi.
double VertexAngle(Vec2 a, Vec2 v, Vec2 b);
// Start and end point of a line or arc; false for other kinds (outputs not written).
bool ElementEndpoints(const engine::EngineElement& e, Vec2& start, Vec2& end);

// Signed area (positive counter-clockwise) and centroid of a loop; centroid (0, 0) for a zero
// area.
struct LoopMeasure {
  double area = 0;
  Vec2 centroid;
};
LoopMeasure LoopAreaAndCentroid(const engine::EngineElementList& loop);
// The same for a loop whose AreaTerm(0, 1), summed in list order, is known to be `area`.
LoopMeasure LoopMeasureWithArea(const engine::EngineElementList& loop, double area);

// The element run the other way: a line with its ends swapped; an arc with the same circle,
// starting at its former end point (by LineAngle from the centre), with the negated sweep.
engine::EngineElement ReversedElement(const engine::EngineElement& e);

// The nine points of a text's box as the text's Vertex(0) .. Vertex(8) give them, from one
// measurement of the text; a point that is not finite comes back as (0, 0), and a text-less
// element gives nine times (0, 0).
std::array<Vec2, 9> TextBoxPoints(const engine::EngineElement& text);

// True for an arc whose sweep covers a full turn.
bool IsFullCircle(const engine::EngineElement& e);

}  // namespace zelvart::tally_internal
