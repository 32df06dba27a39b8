// The cross marks of a bend line: points where three or more lines inside a plate cross one
// another, the crossing lines not all of one length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"

namespace zelvart {

// A point where inner lines cross: the point where it was first met, the number of ordered line
// pairs found crossing there, and the shortest and the longest whole length among those lines.
struct LineCrossing {
  engine::Vec2 point;
  int pairs = 0;
  double shortest = 0;
  double longest = 0;
};

// The crossings of the lines among `ids` (dead ids and other kinds skipped), in the order met
// when every ordered pair (i, j), i != j, is taken in list order. A pair counts when the lines'
// carriers meet at a point that both pass through and that lies inside both: at least 0.01 from
// each start and 0.001 from each end. A point within 0.01 on both axes of an earlier crossing
// joins it. Pairs are prefiltered by their boxes and, among nearly parallel lines, by their
// spans across their common direction, so hatching costs about linear time.
std::vector<LineCrossing> FindLineCrossings(const engine::EngineDocument& doc,
                                            std::span<const std::int32_t> ids);

// The first two crossings with more than 2 pairs whose lengths spread by more than 0.1: the
// bend marks, in crossing order (fewer when there are fewer).
std::vector<engine::Vec2> FindBendMarks(const engine::EngineDocument& doc,
                                        std::span<const std::int32_t> ids);

}  // namespace zelvart
