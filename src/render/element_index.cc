// Grid index of element boxes.
#include "render/element_index.h"

#include <algorithm>
#include <cmath>

namespace zelvart::render {
namespace {

// An element overlapping more cells than this is kept in the list checked one by one.
constexpr long kMaxCellsPerElement = 64;

}  // namespace

// Assigns a fresh object, so every field goes back to its initializer. With doc_ null again, Fresh
// is false for any drawing until the next Build.
void ElementIndex::Clear() { *this = ElementIndex(); }

bool ElementIndex::Fresh(const engine::EngineDocument& doc) const {
  return doc_ == &doc && element_count_ == doc.ElementCount() &&
         live_count_ == doc.LiveElementCount();
}

// Clamped while still a double, so a far-off x cannot overflow the cast to int. Points outside the
// bounds land in the border columns, and so does the right edge itself: with min 0, cell width 10
// and 20 columns, x = 200 gives 20 and becomes 19. Needs nx_ of at least 1.
int ElementIndex::CellX(double x) const {
  double c = std::floor((x - bounds_.min.x) / cell_w_);
  return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(nx_ - 1)));
}

int ElementIndex::CellY(double y) const {
  double c = std::floor((y - bounds_.min.y) / cell_h_);
  return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(ny_ - 1)));
}

void ElementIndex::Build(const engine::EngineDocument& doc) {
  Clear();
  doc_ = &doc;
  element_count_ = doc.ElementCount();
  live_count_ = doc.LiveElementCount();
  // Boxes and stamps are addressed by id - 1, so the ids walked below must not exceed
  // ElementCount().
  const auto n = static_cast<std::size_t>(element_count_);
  boxes_.assign(n, engine::EngineBox{{1, 1}, {0, 0}});  // min > max: not indexed
  stamp_.assign(n, 0);
  bool first = true;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    std::optional<engine::EngineBox> e = el->Extents();
    if (!e || !engine::IsFinite(e->min) || !engine::IsFinite(e->max)) continue;
    boxes_[static_cast<std::size_t>(id - 1)] = *e;
    // The first box replaces bounds_ instead of being added to it, so the initial value of bounds_
    // does not stretch the grid.
    if (first) {
      bounds_ = *e;
      first = false;
    } else {
      bounds_.Add(e->min);
      bounds_.Add(e->max);
    }
    ++count_;
  }
  if (count_ == 0) return;
  // About four elements per cell, at most 1024 x 1024 cells, shaped like the drawing.
  const double w = std::max(bounds_.max.x - bounds_.min.x, 1e-9);
  const double h = std::max(bounds_.max.y - bounds_.min.y, 1e-9);
  const double cells = std::clamp(count_ / 4.0, 1.0, 1024.0 * 1024.0);
  // Side of a square cell: 400 elements over 200 x 50 units give 100 cells, a side of sqrt(10000 /
  // 100) = 10, and so 20 columns by 5 rows.
  const double side = std::sqrt(w * h / cells);
  nx_ = static_cast<int>(std::clamp(std::ceil(w / side), 1.0, 1024.0));
  ny_ = static_cast<int>(std::clamp(std::ceil(h / side), 1.0, 1024.0));
  cell_w_ = w / nx_;
  cell_h_ = h / ny_;

  const std::size_t cell_count = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  std::vector<std::uint32_t> counts(cell_count + 1, 0);
  // Calls visit for each cell the box touches. Returns true only for an element too large for the
  // cells; one that is not indexed returns false and visits nothing. Both passes below use it,
  // since they must see exactly the same cells for the counted room to match what is filled in.
  auto for_cells = [&](std::int32_t id, auto&& visit) {
    const engine::EngineBox& b = boxes_[static_cast<std::size_t>(id - 1)];
    if (b.min.x > b.max.x) return false;
    int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerElement) return true;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) visit(static_cast<std::size_t>(y) * nx_ + x);
    }
    return false;
  };
  for (std::int32_t id = 1; id <= element_count_; ++id) {
    if (for_cells(id, [&](std::size_t c) { ++counts[c + 1]; })) large_.push_back(id);
  }
  // Counts were stored one slot up, so the running sum turns them into start offsets: cells
  // holding 2, 0 and 3 ids give 0, 2, 2, 5.
  for (std::size_t c = 0; c < cell_count; ++c) counts[c + 1] += counts[c];
  cell_start_ = counts;
  cells_.resize(counts[cell_count]);
  // A moving write position for each cell; cell_start_ itself has to stay unchanged for Query.
  std::vector<std::uint32_t> fill(counts.begin(), counts.end() - 1);
  for (std::int32_t id = 1; id <= element_count_; ++id) {
    for_cells(id, [&](std::size_t c) { cells_[fill[c]++] = id; });
  }
}

void ElementIndex::Query(const engine::EngineBox& box, std::vector<std::int32_t>& out) const {
  out.clear();
  // This also keeps Query off a grid that was never laid out, where nx_ and ny_ are 0.
  if (count_ == 0 || !box.Overlaps(bounds_)) return;
  auto meets = [&](std::int32_t id) {
    return boxes_[static_cast<std::size_t>(id - 1)].Overlaps(box);
  };
  // A view that holds the whole drawing walks the boxes in id order.
  if (box.min.x <= bounds_.min.x && box.min.y <= bounds_.min.y && box.max.x >= bounds_.max.x &&
      box.max.y >= bounds_.max.y) {
    // Every indexed box lies inside bounds_ and so inside the view: no overlap test, stamps or
    // sort are needed.
    out.reserve(static_cast<std::size_t>(count_));
    for (std::int32_t id = 1; id <= element_count_; ++id) {
      const engine::EngineBox& b = boxes_[static_cast<std::size_t>(id - 1)];
      if (b.min.x <= b.max.x) out.push_back(id);
    }
    return;
  }
  // Each query has its own stamp value, which saves clearing stamp_ every time. When the counter
  // wraps to 0 the old stamps are wiped, or they could pass for present ones.
  if (++stamp_value_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    stamp_value_ = 1;
  }
  // An element lies in several cells but is tested once a query. Sharing a cell does not mean
  // meeting the view, so the box itself is still compared.
  auto take = [&](std::int32_t id) {
    std::uint32_t& s = stamp_[static_cast<std::size_t>(id - 1)];
    if (s == stamp_value_) return;
    s = stamp_value_;
    if (meets(id)) out.push_back(id);
  };
  const int x0 = CellX(box.min.x), x1 = CellX(box.max.x);
  const int y0 = CellY(box.min.y), y1 = CellY(box.max.y);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const std::size_t c = static_cast<std::size_t>(y) * nx_ + x;
      for (std::uint32_t i = cell_start_[c]; i < cell_start_[c + 1]; ++i) take(cells_[i]);
    }
  }
  for (std::int32_t id : large_) take(id);
  // Ids were gathered cell by cell, then from large_, so the ascending order has to be restored.
  std::sort(out.begin(), out.end());
}

}  // namespace zelvart::render
