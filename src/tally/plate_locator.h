// Finds the plates (outline colour, no parent) whose loop holds a point, with the box pretest of
// a grid, and remembers the answers for the one-point elements (texts, dimensions, points) that
// several stages of a run place.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geom.h"
#include "tally/flat_id_map.h"
#include "tally/plate_table.h"
#include "tally/record_grid.h"
#include "tally/record_loops.h"

namespace zelvart {

class PlateLocator {
 public:
  // Where a point lies against one plate: kInside or kOnLoop (outside is not listed).
  enum Where : std::int8_t { kInside = 1, kOnLoop = 2 };
  struct Hit {
    std::int32_t plate;
    Where where;
  };

  // The table's plates must stay as they are (ParentIndex, loops, boxes) while in use; their
  // loops are tested as `loops` prepares them (which must outlive the locator).
  PlateLocator(const std::vector<PlateRecord>& table, const RecordLoops& loops, int outline_colour);
  PlateLocator(const PlateLocator&) = delete;
  PlateLocator& operator=(const PlateLocator&) = delete;

  // The plates, ascending, whose widened box holds p and whose loop holds p inside or on it.
  std::vector<Hit> Locate(engine::Vec2 p) const;
  // The same for the one test point of element `id`, computed once per id.
  const std::vector<Hit>& LocateOnce(std::int32_t id, engine::Vec2 p);
  // The same, with the point computed by point() only when element `id` has not been located
  // yet (measuring a text for its point costs more than the lookup).
  template <class PointFn>
  const std::vector<Hit>& LocateOnceWith(std::int32_t id, PointFn point) {
    if (const std::vector<Hit>* known = Remembered(id)) return *known;
    return LocateOnce(id, point());
  }

  // The plates whose widened box holds p, ascending; f(plate) returns false to stop.
  template <class F>
  void ForEachCandidate(engine::Vec2 p, F f) const {
    grid_.ForEachContaining(p, f);
  }
  // PointInLoop of p against plate i: 0 outside, kInside or kOnLoop. The plate's loop is
  // prepared for the test on first use.
  int Classify(std::int32_t i, engine::Vec2 p) const;

 private:
  // The hits already found for element `id`, or null.
  const std::vector<Hit>* Remembered(std::int32_t id) const;

  const std::vector<PlateRecord>& table_;
  tally_internal::RecordGrid grid_;
  tally_internal::FlatIdMap memo_slot_;  // by element id: index into memo_
  std::vector<std::vector<Hit>> memo_;
  const RecordLoops& loops_;
};

}  // namespace zelvart
