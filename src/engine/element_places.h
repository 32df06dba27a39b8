// Where a drawing's live elements lie: a grid of cells in levels of doubling size over their
// extents, kept in step with the element table, so that an area query visits the elements near
// the area alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geom.h"
#include "engine/slot_table.h"

namespace zelvart::engine {

// The places of the live elements of one slot table. The table tells it which ids changed
// (added, changed, killed, revived); it catches up with them at the next query, and builds
// itself anew once the changes since its last build outnumber what it held then (so a drawing
// read or drawn in one go is placed in one pass). Each element lies in one cell of the level
// whose cells are at least as large as its extents (in float, rounded outward), found by the
// corner of its extents nearest the origin; an element without finite extents is kept in a list
// every query returns.
class ElementPlaces {
 public:
  // Element `id` was added, changed, killed or revived: the next query places it again.
  void Changed(std::int32_t id) {
    if (rebuild_) return;
    if (++changes_since_build_ > RebuildAfter()) {
      rebuild_ = true;
      pending_.clear();
      pending_.shrink_to_fit();
      return;
    }
    pending_.push_back(id);
  }

  // Ids of the live elements of `table` among which lies every live element whose extents meet
  // `box`, ascending: those whose extents (rounded outward) meet it, and those without finite
  // extents. Callers test each element themselves. A box that is not a number returns them all.
  void Query(const SlotTable& table, const EngineBox& box, std::vector<std::int32_t>& out);

  // Bytes the places keep in memory.
  std::size_t Bytes() const;
  // Whether the places (caught up first) hold exactly the live elements of the table where
  // their extents put them: "" when they do, else the first fault.
  std::string Check(const SlotTable& table);

 private:
  // An element's extents in float, rounded outward. An element not placed has x0 > x1 (none
  // of its own: dead or never placed) or x0 not a number (kept in `unplaced_`).
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Level {
    // Cell (packed x and y) -> first element of its chain.
    std::unordered_map<std::uint64_t, std::int32_t> heads;
  };

  std::size_t RebuildAfter() const { return std::max<std::size_t>(placed_count_, 1024); }
  // Places the pending changes, or builds anew when they are too many.
  void CatchUp(const SlotTable& table);
  void Build(const SlotTable& table);
  // The box of slot i as the table has it now (x0 > x1 when it has none to place).
  static Box Current(const SlotTable& table, std::size_t i, bool& unplaced);
  void Place(std::int32_t id, const Box& b);
  void Remove(std::int32_t id);
  // Level and cell of a placed box; false when it is too large for every level.
  bool CellOf(const Box& b, int& level, std::uint64_t& key) const;
  double CellSize(int level) const;

  std::vector<Box> boxes_;          // boxes_[id - 1]
  std::vector<std::int32_t> next_;  // chain of a cell, by id - 1 (0 ends it)
  std::vector<std::int32_t> prev_;  // 0 for the first of a chain
  std::vector<Level> levels_;
  std::vector<std::int32_t> unplaced_;
  Box bounds_{1, 1, 0, 0};  // of every box placed since the last build (x0 > x1: none)
  double base_ = 1.0;       // size of the cells of level 0
  std::vector<std::int32_t> pending_;
  std::size_t placed_count_ = 0;
  std::size_t changes_since_build_ = 0;
  bool rebuild_ = true;
};

}  // namespace zelvart::engine
