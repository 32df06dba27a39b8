// A hash grid of points for neighbour searches within a fixed reach.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geom.h"

namespace zelvart::tally_internal {

// Points with an integer payload, bucketed by square cells twice the reach wide. ForEachNear
// visits every point of the (at most 2 x 2) cells that the square of the reach around a position
// overlaps: all points within the reach on both axes, and possibly some further ones (callers
// test the exact condition). Within the visit the order is
// unspecified. Cells live in one open-addressing table and points in one array, so building the
// grid allocates only while those two grow.
class PointGrid {
 public:
  // A reach that is not a positive finite number is taken as 1.
  explicit PointGrid(double reach, std::size_t expected_points = 0)
      : reach_(std::isfinite(reach) && reach > 0 ? reach : 1.0), cell_(2 * reach_) {
    entries_.reserve(expected_points);
    std::size_t capacity = 16;
    while (capacity < expected_points) capacity *= 2;  // about two points per cell
    slots_.assign(capacity, Slot{});
  }

  void Insert(engine::Vec2 p, std::int32_t payload) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = Find(Key(Cell(p.x), Cell(p.y)));
    if (s.head < 0) ++used_;
    entries_.push_back(Entry{p, payload, s.head});
    s.head = static_cast<std::int32_t>(entries_.size() - 1);
  }

  template <typename F>
  void ForEachNear(engine::Vec2 p, F&& visit) const {
    const std::int64_t x0 = Cell(p.x - reach_);
    const std::int64_t x1 = Cell(p.x + reach_);
    const std::int64_t y0 = Cell(p.y - reach_);
    const std::int64_t y1 = Cell(p.y + reach_);
    for (std::int64_t cx = x0; cx <= x1; ++cx) {
      for (std::int64_t cy = y0; cy <= y1; ++cy) {
        for (std::int32_t i = Head(Key(cx, cy)); i >= 0;) {
          const Entry& e = entries_[static_cast<std::size_t>(i)];
          visit(e.p, e.payload);
          i = e.next;
        }
      }
    }
  }

 private:
  struct Entry {
    engine::Vec2 p;
    std::int32_t payload;
    std::int32_t next;  // previous point of the same cell; -1 = none
  };
  struct Slot {
    std::uint64_t key = 0;
    std::int32_t head = -1;  // -1 = free slot
  };
  static constexpr double kCellLimit = 1e15;  // cell indices are clamped (far points share)

  std::int64_t Cell(double v) const {
    double c = std::floor(v / cell_);
    if (!(c > -kCellLimit)) c = -kCellLimit;  // also NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<std::int64_t>(c);
  }
  // Distinct cells may share a key; they then share a chain, which callers' tests sort out.
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
  }
  Slot& Find(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key & mask;; i = (i + 1) & mask) {
      if (slots_[i].head < 0 || slots_[i].key == key) {
        slots_[i].key = key;
        return slots_[i];
      }
    }
  }
  std::int32_t Head(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key & mask;; i = (i + 1) & mask) {
      if (slots_[i].head < 0) return -1;
      if (slots_[i].key == key) return slots_[i].head;
    }
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.head >= 0) Find(s.key).head = s.head;
    }
  }

  double reach_;
  double cell_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // size a power of two, at most half used
  std::size_t used_ = 0;
};

}  // namespace zelvart::tally_internal
