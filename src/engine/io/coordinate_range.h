// The range of coordinates and sizes the drawing readers accept. The engine's input, the edit
// commands and the saves hold to it too, so nothing is drawn where a reader would skip it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/element.h"

namespace zelvart::engine {
class EngineDocument;
}  // namespace zelvart::engine

namespace zelvart::engine::io {

// Coordinates and sizes beyond this are taken as corrupt (they overflow any later arithmetic).
inline constexpr double kMaxCoordinate = 1.0e15;

// True when every coordinate and size of the element is finite and within kMaxCoordinate.
bool IsWithinCoordinateRange(const EngineElement& e);
// True when both coordinates of the point are finite and within kMaxCoordinate.
bool IsWithinCoordinateRange(double x, double y);

// The limit as messages write it ("1E+15").
std::string CoordinateLimitText();
// Why a point outside the range is not taken as input: "指示した点が座標の範囲(±1E+15)の外です!!".
std::string PointOutsideRangeMessage();
// What a save says of the `count` elements outside the range that it wrote (title "警告", after
// the file's path): "座標が範囲(±1E+15)の外の要素が N 個あります!!" and that a reopened drawing
// lacks them.
std::string SavedOutsideRangeMessage(std::int64_t count);

// The live elements of the drawing that lie outside the range: the readers skip them when the
// drawing is read back.
std::int64_t CountOutsideCoordinateRange(const EngineDocument& doc);

}  // namespace zelvart::engine::io
