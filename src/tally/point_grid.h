// A hash grid of points for neighbour searches within a fixed reach.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/geom.h"

namespace zelvart::tally_internal {

// Points with an integer payload, bucketed by square cells. ForEachNear visits every point of
// the 3 x 3 cells around a position: all points within one cell size of it on both axes (and
// some further ones), each bucket in insertion order.
class PointGrid {
 public:
  // `cell` is the search reach; a reach that is not a positive finite number is taken as 1.
  explicit PointGrid(double cell) : cell_(std::isfinite(cell) && cell > 0 ? cell : 1.0) {}

  void Insert(engine::Vec2 p, std::int32_t payload) {
    cells_[Key(Cell(p.x), Cell(p.y))].push_back(Entry{p, payload});
  }

  template <typename F>
  void ForEachNear(engine::Vec2 p, F&& visit) const {
    const std::int64_t cx = Cell(p.x);
    const std::int64_t cy = Cell(p.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find(Key(cx + dx, cy + dy));
        if (it == cells_.end()) continue;
        for (const Entry& e : it->second) visit(e.p, e.payload);
      }
    }
  }

 private:
  struct Entry {
    engine::Vec2 p;
    std::int32_t payload;
  };
  static constexpr double kCellLimit = 1e15;  // cell indices are clamped (far points share)

  std::int64_t Cell(double v) const {
    double c = std::floor(v / cell_);
    if (!(c > -kCellLimit)) c = -kCellLimit;  // also NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<std::int64_t>(c);
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    const std::uint64_t a = static_cast<std::uint64_t>(x);
    const std::uint64_t b = static_cast<std::uint64_t>(y);
    return a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
  }

  double cell_;
  std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
};

}  // namespace zelvart::tally_internal
