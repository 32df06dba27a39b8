// The junctions of the lines inside a plate: the points where line ends meet, with each line's
// outgoing direction there, and the arrow pair a junction of two or three lines forms.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"

namespace zelvart {

// One line end at a junction: the line's id, the direction in which it leaves the junction in
// degrees rounded to 3 decimals, and the line's whole length.
struct JunctionEnd {
  std::int32_t id = 0;
  double direction = 0;
  double length = 0;
};

// A junction keeps the point where it was first met; its ends are in the order met.
struct LineJunction {
  engine::Vec2 point;
  std::vector<JunctionEnd> ends;
};

// The junctions of the lines among `ids`, in the order their points are first met: for each
// line in list order its start (direction start to end), then its end (direction end to start).
// An end joins the earliest junction whose point lies within 0.01 of it on both axes. Ids no
// longer in the drawing and elements other than lines are skipped.
std::vector<LineJunction> FindLineJunctions(const engine::EngineDocument& doc,
                                            std::span<const std::int32_t> ids);

// The two lines that form an arrow at a junction, and its barb count.
struct ArrowPair {
  JunctionEnd first;
  JunctionEnd second;
  int barbs = 0;
};

// Two ends: the first and the second listed, 1 barb. Three ends: the longest line first (the
// earliest listed among equals), then the later listed of the other two, 2 barbs; none when the
// two shorter lines differ in length by 0.1 or more. Any other number of ends: none.
std::optional<ArrowPair> PairAtJunction(const LineJunction& junction);

// The angle between the two lines of a pair at the junction, in degrees rounded to 1 decimal.
double PairAngle(const LineJunction& junction, const ArrowPair& pair);

}  // namespace zelvart
