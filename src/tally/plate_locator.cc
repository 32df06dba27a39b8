// Point location among the plates.
#include "tally/plate_locator.h"

#include <algorithm>

namespace zelvart {

PlateLocator::PlateLocator(const std::vector<PlateRecord>& table, const RecordLoops& loops,
                           int outline_colour)
    : table_(table),
      grid_(table,
            [&table, outline_colour](std::int32_t i) {
              const PlateRecord& r = table[static_cast<std::size_t>(i)];
              return r.Colour == outline_colour && r.ParentIndex < 0;
            }),
      loops_(loops) {}

int PlateLocator::Classify(std::int32_t i, engine::Vec2 p) const {
  // The last argument is what Test returns for a point on the loop: 2 here keeps the boundary
  // apart from inside, 1.
  return loops_.Test(i, p, kOnLoop);
}

std::vector<PlateLocator::Hit> PlateLocator::Locate(engine::Vec2 p) const {
  std::vector<Hit> hits;
  grid_.ForEachContaining(p, [&](std::int32_t i) {
    const int where = Classify(i, p);
    if (where != 0) hits.push_back({i, static_cast<Where>(where)});
    // Carrying on after a hit lists overlapping plates too, which AssignContainedElements compares
    // by area.
    return true;
  });
  return hits;
}

const std::vector<PlateLocator::Hit>* PlateLocator::Remembered(std::int32_t id) const {
  const std::int32_t slot = id < 0 ? -1 : memo_slot_.Find(id);
  return slot < 0 ? nullptr : &memo_[static_cast<std::size_t>(slot)];
}

// The returned reference holds only until a later call adds an entry, since growing memo_ can move
// its lists.
const std::vector<PlateLocator::Hit>& PlateLocator::LocateOnce(std::int32_t id, engine::Vec2 p) {
  if (id < 0) {  // not an element id: nothing to remember it by
    memo_.push_back(Locate(p));
    return memo_.back();
  }
  // With three lists stored, a new id gets slot 3, where push_back then puts its list; a known id
  // gets its earlier slot back and p is ignored.
  const auto next = static_cast<std::int32_t>(memo_.size());
  const std::int32_t slot = memo_slot_.Insert(id, next);
  if (slot == next) memo_.push_back(Locate(p));
  return memo_[static_cast<std::size_t>(slot)];
}

}  // namespace zelvart
