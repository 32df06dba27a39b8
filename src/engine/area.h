// Area predicates for marking elements by window or fence: polygon containment and segment
// contact of whole elements.
#pragma once

#include <span>

#include "engine/element.h"

namespace zelvart::engine {

// True when p lies inside the closed polygon or on its boundary (within tolerance). The polygon
// is given without repeating its first point; fewer than three points hold nothing.
bool PointInPolygon(Vec2 p, std::span<const Vec2> polygon);

// True when the whole element lies inside the polygon or on its boundary. Texts count by their
// box, dimensions by their drawn parts, filled areas and text point; curves are tested exactly for
// lines and arcs (an edge crossing the arc keeps it out) and by a fine polyline for other curves.
bool ElementInsidePolygon(const EngineElement& el, std::span<const Vec2> polygon);

// True when the element's geometry meets the closed segment a-b (a text: its box).
bool ElementMeetsSegment(const EngineElement& el, Vec2 a, Vec2 b);

}  // namespace zelvart::engine
