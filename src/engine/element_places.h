// Where a drawing's live elements lie: a grid of cells in levels of doubling size over their
// extents, kept in step with the element table, so that an area query visits the elements near
// the area alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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

  // What the places keep of one id: its box and its links in its cell's chain. Kept in pages of
  // kPage ids, a page in memory only while it holds an element placed (or kept unplaced), so
  // the places follow the live elements, not every id ever handed out.
  struct Entry {
    Box box{1, 1, 0, 0};
    std::int32_t next = 0;  // chain of a cell (0 ends it)
    std::int32_t prev = 0;  // 0 for the first of a chain
  };
  static constexpr std::size_t kPage = SlotTable::kBlock;
  struct Page {
    std::unique_ptr<Entry[]> entries;
    std::uint32_t held = 0;  // entries placed or kept unplaced

    Page() = default;
    Page(const Page& other) : held(other.held) {
      if (other.entries) {
        entries = std::make_unique<Entry[]>(kPage);
        std::copy(other.entries.get(), other.entries.get() + kPage, entries.get());
      }
    }
    Page& operator=(const Page& other) {
      if (this != &other) *this = Page(other);
      return *this;
    }
    Page(Page&&) noexcept = default;
    Page& operator=(Page&&) noexcept = default;
  };
  // The entry of `id`; null when its page is not in memory (the id is not placed).
  Entry* Find(std::int32_t id) {
    const auto i = static_cast<std::size_t>(id) - 1;
    if (i / kPage >= pages_.size()) return nullptr;
    Entry* entries = pages_[i / kPage].entries.get();
    return entries ? entries + i % kPage : nullptr;
  }
  const Entry* Find(std::int32_t id) const { return const_cast<ElementPlaces*>(this)->Find(id); }
  // The entry of a placed id (its page is in memory).
  Entry& At(std::int32_t id) {
    const auto i = static_cast<std::size_t>(id) - 1;
    return pages_[i / kPage].entries[i % kPage];
  }
  // Gives `id` the box `b` (placed or unplaced, so counted in its page), its page taken into
  // memory first when needed.
  Entry& Hold(std::int32_t id, const Box& b);
  // Forgets the box of `id`, its page freed once it holds nothing.
  void Release(std::int32_t id);
  // The box of id, not placed ({1, 1, 0, 0}) when its page is not in memory.
  Box BoxOf(std::int32_t id) const {
    const Entry* e = Find(id);
    return e ? e->box : Box{1, 1, 0, 0};
  }
  // Pages in memory.
  std::size_t PagesInMemory() const;

  std::vector<Page> pages_;  // pages_[(id - 1) / kPage]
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
