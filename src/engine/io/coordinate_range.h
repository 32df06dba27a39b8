// The range of coordinates and sizes the drawing readers accept.
#pragma once

#include "engine/element.h"

namespace zelvart::engine::io {

// Coordinates and sizes beyond this are taken as corrupt (they overflow any later arithmetic).
inline constexpr double kMaxCoordinate = 1.0e15;

// True when every coordinate and size of the element is finite and within kMaxCoordinate.
bool IsWithinCoordinateRange(const EngineElement& e);

}  // namespace zelvart::engine::io
