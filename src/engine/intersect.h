// Intersections of two elements' carriers, in a fixed order.
#pragma once

#include <array>
#include <vector>

#include "engine/element.h"
#include "engine/lists.h"

namespace zelvart::engine {

// Points where the carriers of a and b meet. Lines count as unbounded lines and arcs as full
// circles. Order of the results:
//  - line / line: their crossing (also beyond both ends); none when parallel (also when they
//    lie on one line) or when either line has zero length;
//  - line / circle (either order): along the line from its start towards its end; a tangent
//    gives one point; a line through the centre gives both crossings;
//  - circle / circle: first the point left of the directed line from a's centre to b's centre,
//    then the right one; a tangent gives one point; concentric circles (also one circle) none;
//  - a point element: itself when it lies on the other's carrier (two points: when they
//    coincide);
//  - ellipses and free curves: crossings of the drawn (bounded) curve with the other element
//    (line and circle carriers as above, other curves as drawn), ordered along a's parameter;
//  - texts, dimensions, empty elements: none.
// Two points closer than the tangent tolerance are reported once; points whose coordinates
// overflow are left out.
std::vector<Vec2> IntersectPoints(const EngineElement& a, const EngineElement& b);

// At most two points, without a heap list.
struct CarrierPoints {
  std::array<Vec2, 2> points{};
  int count = 0;

  bool empty() const { return count == 0; }
  // Adds p unless a coordinate overflowed (as IntersectPoints leaves such points out).
  void Add(Vec2 p) {
    if (IsFinite(p)) points[static_cast<std::size_t>(count++)] = p;
  }
};

// IntersectPoints(a, b) for two lines or arcs (the same points in the same order), without a
// heap list; nothing for other kinds.
CarrierPoints CarrierCrossings(const EngineElement& a, const EngineElement& b);

// The app object's IntersectElements(a, b, 0): the points as point elements, Count 0 when none.
EngineElementList IntersectElements(const EngineElement& a, const EngineElement& b, int unused = 0);

}  // namespace zelvart::engine
