// A uniform grid over the widened bounding boxes of plate-table records, so that the records
// whose box holds a point are found without testing every record.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/geom.h"
#include "tally/plate_table.h"

namespace zelvart::tally_internal {

// Margin by which the containment tests widen a record's box.
inline constexpr double kBoxMargin = 0.1;

inline bool InWidenedBox(const PlateRecord& r, engine::Vec2 p) {
  return p.x >= r.MinX - kBoxMargin && p.x <= r.MaxX + kBoxMargin && p.y >= r.MinY - kBoxMargin &&
         p.y <= r.MaxY + kBoxMargin;
}

class RecordGrid {
 public:
  // Indexes the records `include(index)` selects.
  template <class Include>
  RecordGrid(const std::vector<PlateRecord>& table, Include include) : table_(table) {
    std::vector<std::int32_t> chosen;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0, sum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (!include(static_cast<std::int32_t>(i))) continue;
      const PlateRecord& r = table[i];
      if (!(r.MinX <= r.MaxX && r.MinY <= r.MaxY)) continue;
      if (chosen.empty()) {
        min_x = r.MinX, min_y = r.MinY, max_x = r.MaxX, max_y = r.MaxY;
      } else {
        min_x = std::min(min_x, r.MinX), min_y = std::min(min_y, r.MinY);
        max_x = std::max(max_x, r.MaxX), max_y = std::max(max_y, r.MaxY);
      }
      sum += std::max(r.MaxX - r.MinX, r.MaxY - r.MinY);
      chosen.push_back(static_cast<std::int32_t>(i));
    }
    if (chosen.empty()) return;
    min_x_ = min_x - kBoxMargin;
    min_y_ = min_y - kBoxMargin;
    const double w = max_x - min_x + 2 * kBoxMargin;
    const double h = max_y - min_y + 2 * kBoxMargin;
    // Cells about the size of an average box, at most a few per record.
    cell_ = std::max(sum / static_cast<double>(chosen.size()), 1e-6);
    const double limit = 4.0 * static_cast<double>(chosen.size()) + 16;
    while ((std::floor(w / cell_) + 1) * (std::floor(h / cell_) + 1) > limit) cell_ *= 1.5;
    nx_ = static_cast<std::int64_t>(std::floor(w / cell_)) + 1;
    ny_ = static_cast<std::int64_t>(std::floor(h / cell_)) + 1;
    start_.assign(static_cast<std::size_t>(nx_ * ny_ + 1), 0);
    auto for_cells = [&](const PlateRecord& r, auto f) {
      const std::int64_t x0 = Cx(r.MinX - kBoxMargin), x1 = Cx(r.MaxX + kBoxMargin);
      const std::int64_t y0 = Cy(r.MinY - kBoxMargin), y1 = Cy(r.MaxY + kBoxMargin);
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x) f(static_cast<std::size_t>(y * nx_ + x));
    };
    for (const std::int32_t i : chosen)
      for_cells(table[i], [&](std::size_t c) { ++start_[c + 1]; });
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    items_.resize(start_.back());
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    // In index order, so each cell lists its records ascending.
    for (const std::int32_t i : chosen) {
      for_cells(table[i], [&](std::size_t c) { items_[fill[c]++] = i; });
    }
  }

  // Calls f(index) for each indexed record whose widened box holds p, in ascending index order;
  // stops when f returns false.
  template <class F>
  void ForEachContaining(engine::Vec2 p, F f) const {
    if (nx_ == 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const double fx = (p.x - min_x_) / cell_;
    const double fy = (p.y - min_y_) / cell_;
    if (fx < 0 || fy < 0 || fx >= static_cast<double>(nx_) || fy >= static_cast<double>(ny_)) {
      return;
    }
    const std::size_t c = static_cast<std::size_t>(static_cast<std::int64_t>(fy) * nx_ +
                                                   static_cast<std::int64_t>(fx));
    for (std::size_t k = start_[c]; k < start_[c + 1]; ++k) {
      const std::int32_t i = items_[k];
      if (InWidenedBox(table_[static_cast<std::size_t>(i)], p) && !f(i)) return;
    }
  }

 private:
  std::int64_t Cx(double x) const {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - min_x_) / cell_)), 0,
                                    nx_ - 1);
  }
  std::int64_t Cy(double y) const {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - min_y_) / cell_)), 0,
                                    ny_ - 1);
  }

  const std::vector<PlateRecord>& table_;
  double min_x_ = 0, min_y_ = 0, cell_ = 1;
  std::int64_t nx_ = 0, ny_ = 0;
  std::vector<std::size_t> start_;
  std::vector<std::int32_t> items_;
};

}  // namespace zelvart::tally_internal
