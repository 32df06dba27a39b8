// The plate table's loops prepared for the point-in-loop test, each on its first use, shared by
// the stages of a run that test points against them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geom.h"
#include "host/point_in_loop.h"
#include "tally/plate_table.h"

namespace zelvart {

class RecordLoops {
 public:
  // The records' loops must stay as they are while in use (other fields may change).
  explicit RecordLoops(const std::vector<PlateRecord>& table)
      : table_(table), prepared_(table.size()) {}

  // PointInLoop(1, record i's loop, p, on_boundary).
  int Test(std::int32_t i, engine::Vec2 p, int on_boundary) const {
    std::optional<PreparedLoop>& loop = prepared_[static_cast<std::size_t>(i)];
    if (!loop) {
      const PlateRecord& r = table_[static_cast<std::size_t>(i)];
      loop.emplace(r.Elements, r.ElementCount());
    }
    return PointInLoop(1.0, *loop, p.x, p.y, on_boundary);
  }

 private:
  const std::vector<PlateRecord>& table_;
  mutable std::vector<std::optional<PreparedLoop>> prepared_;  // by record index
};

}  // namespace zelvart
