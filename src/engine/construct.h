// Curve measures and construction services of the stretch commands: feet, parameters of
// points and new end points.
#pragma once

#include "engine/element.h"

namespace zelvart::engine {

// Parameter of the foot of p on el (the nearest foot). With extend false the foot must lie on
// the element itself (t in 0..1), else kHugeValue; with extend true the foot may lie on the
// continuation (t < 0 or t > 1; arcs take the nearer way round). kHugeValue when there is no
// foot (empty element, zero-length line, p at an arc's centre, text, dimension).
double MeasureBetween(Vec2 p, const EngineElement& el, bool extend);
double MeasureBetween(const EngineElement& point, const EngineElement& el, bool extend);

// ConstructFrom2(pick, el, 0): the point of el at the pick (its foot on the element itself);
// empty when there is none. For a point element: the point.
EngineElement ConstructFrom2(const EngineElement& pick, const EngineElement& el, int unused = 0);

// ConstructFrom3(p, el, snap, 0): the new end built from an input point. With a snap element
// that is not empty and not the same as el: the crossing of el's carrier with snap nearest to
// p; otherwise, or when they do not cross, the foot of p on el's continuation. Empty when none.
EngineElement ConstructFrom3(const EngineElement& p, const EngineElement& el,
                             const EngineElement& snap, int unused = 0);

}  // namespace zelvart::engine
