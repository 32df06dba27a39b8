// Points kept in the order first met, where a later point within 0.01 on both axes of a kept one
// is that one: the junction and crossing tables of the plate's inner lines.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/geom.h"
#include "tally/point_grid.h"

namespace zelvart {

class FirstMetPoints {
 public:
  explicit FirstMetPoints(std::size_t expected_points = 0) : grid_(kSame, expected_points) {}

  // The index of the earliest kept point within 0.01 of p on both axes (as FindItemByKeys finds
  // it in a table of the kept points); when there is none, p is kept under the next index and
  // `added` is set.
  std::int32_t IndexOf(engine::Vec2 p, bool& added) {
    std::int32_t found = -1;
    grid_.ForEachNear(p, [&](engine::Vec2 q, std::int32_t index, std::int32_t) {
      if (std::abs(q.x - p.x) < kSame && std::abs(q.y - p.y) < kSame &&
          (found < 0 || index < found)) {
        found = index;
      }
    });
    added = found < 0;
    if (added) grid_.Insert(p, found = count_++);
    return found;
  }

 private:
  static constexpr double kSame = 0.01;
  tally_internal::PointGrid grid_;
  std::int32_t count_ = 0;
};

}  // namespace zelvart
