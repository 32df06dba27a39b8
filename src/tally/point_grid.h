// A hash grid of points for neighbour searches within a fixed reach.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geom.h"
#include "platform/prefetch.h"

namespace zelvart::tally_internal {

// Points with an integer payload and tag, bucketed by square cells four times the reach wide
// (the search window then lies in one cell per axis half of the time, and the points of such
// drawings are sparse at that scale). ForEachNear visits every point of the (at most 2 x 2)
// cells that the square of the reach around a position overlaps: all points within the reach on
// both axes, and possibly some further ones (callers test the exact condition). Within the visit
// the order is unspecified.
//
// Cells are hashed to the buckets of one table; cells that share a bucket share its points
// (which costs a few extra visits, never a missed point). Each bucket is a chain through one
// array; points added in list order lie near each other in it, which is all the locality the
// tracing's searches need.
class PointGrid {
 public:
  // A reach that is not a positive finite number is taken as 1.
  explicit PointGrid(double reach, std::size_t expected_points = 0)
      : reach_(std::isfinite(reach) && reach > 0 ? reach : 1.0), per_cell_(1 / (4 * reach_)) {
    entries_.reserve(expected_points);
    next_.reserve(expected_points);
    std::size_t capacity = 16;
    while (capacity < expected_points) capacity *= 2;
    heads_.assign(capacity, -1);
  }

  // Adds a point.
  void Insert(engine::Vec2 p, std::int32_t payload, std::int32_t tag = 0) {
    if (entries_.size() >= 2 * heads_.size()) Grow();
    std::int32_t& head = heads_[Bucket(p)];
    entries_.push_back(Entry{p, payload, tag});
    next_.push_back(head);
    head = static_cast<std::int32_t>(entries_.size() - 1);
  }

  // A hint that the points near p are about to be visited, or a point added there: starts
  // fetching the head of the bucket of p's own cell (the one window cell that every search
  // around p looks into).
  void Prefetch(engine::Vec2 p) const { platform::PrefetchLine(&heads_[Bucket(p)]); }

  // visit(point, payload, tag) for the points near p.
  template <typename F>
  void ForEachNear(engine::Vec2 p, F&& visit) const {
    const std::int64_t x0 = Cell(p.x - reach_);
    const std::int64_t x1 = Cell(p.x + reach_);
    const std::int64_t y0 = Cell(p.y - reach_);
    const std::int64_t y1 = Cell(p.y + reach_);
    std::size_t seen[4];
    int n = 0;
    for (std::int64_t cx = x0; cx <= x1; ++cx) {
      for (std::int64_t cy = y0; cy <= y1; ++cy) {
        const std::size_t b = Bucket(cx, cy);
        // Two cells of the window in one bucket: visit it once.
        bool again = false;
        for (int k = 0; k < n; ++k) again = again || seen[k] == b;
        if (again) continue;
        if (n < 4) seen[n++] = b;
        for (std::int32_t i = heads_[b]; i >= 0; i = next_[static_cast<std::size_t>(i)]) {
          const Entry& e = entries_[static_cast<std::size_t>(i)];
          visit(e.p, e.payload, e.tag);
        }
      }
    }
  }

 private:
  struct Entry {
    engine::Vec2 p;
    std::int32_t payload;
    std::int32_t tag;
  };
  static constexpr double kCellLimit = 1e15;  // cell indices are clamped (far points share)

  std::int64_t Cell(double v) const {
    // A product instead of a quotient: still monotonic in v, so every point within the reach
    // falls into one of the cells spanned by the window.
    const double c = v * per_cell_;
    if (!(c > -kCellLimit)) return static_cast<std::int64_t>(-kCellLimit);  // also NaN
    if (c > kCellLimit) return static_cast<std::int64_t>(kCellLimit);
    // The floor of c, which lies well within the integer range here.
    const auto t = static_cast<std::int64_t>(c);
    return static_cast<double>(t) > c ? t - 1 : t;
  }
  std::size_t Bucket(std::int64_t x, std::int64_t y) const {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (heads_.size() - 1);
  }
  std::size_t Bucket(engine::Vec2 p) const { return Bucket(Cell(p.x), Cell(p.y)); }
  void Grow() {
    heads_.assign(heads_.size() * 2, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::int32_t& head = heads_[Bucket(entries_[i].p)];
      next_[i] = head;
      head = static_cast<std::int32_t>(i);
    }
  }

  double reach_;
  double per_cell_;  // cells per unit: the inverse of the cell width
  std::vector<Entry> entries_;
  std::vector<std::int32_t> next_;   // per point: the previous point of its bucket, -1 = none
  std::vector<std::int32_t> heads_;  // per bucket (a power of two): its last point, -1 = none
};

}  // namespace zelvart::tally_internal
