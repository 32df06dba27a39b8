// A grid over the element boxes of one drawing, so that a zoomed-in view visits only the
// elements near it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"

namespace zelvart::render {

class ElementIndex {
 public:
  // Indexes every live element of the drawing with finite extents.
  void Build(const engine::EngineDocument& doc);
  void Clear();
  bool Empty() const { return count_ == 0; }
  // Whether the index was built for this drawing with its present element counts. A change
  // that keeps the counts (a replaced element) is not seen here: the owner rebuilds the index
  // when the drawing reports changes not yet painted (EngineDocument::NeedsRedraw).
  bool Fresh(const engine::EngineDocument& doc) const;
  // Extents of every indexed element (undefined when Empty()).
  const engine::EngineBox& Bounds() const { return bounds_; }

  // Ids of the elements whose boxes meet `box`, ascending.
  void Query(const engine::EngineBox& box, std::vector<std::int32_t>& out) const;

 private:
  int CellX(double x) const;
  int CellY(double y) const;

  const engine::EngineDocument* doc_ = nullptr;
  std::int32_t element_count_ = -1;
  std::int32_t live_count_ = -1;
  std::int32_t count_ = 0;
  engine::EngineBox bounds_;
  int nx_ = 0;
  int ny_ = 0;
  double cell_w_ = 1.0;
  double cell_h_ = 1.0;
  std::vector<engine::EngineBox> boxes_;   // boxes_[id - 1]
  std::vector<std::uint32_t> cell_start_;  // CSR: cells_[cell_start_[c] .. cell_start_[c+1])
  std::vector<std::int32_t> cells_;
  std::vector<std::int32_t> large_;  // elements spanning many cells, checked one by one
  mutable std::vector<std::uint32_t> stamp_;
  mutable std::uint32_t stamp_value_ = 0;
};

}  // namespace zelvart::render
