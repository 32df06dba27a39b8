// Containment stages of a tally run: which record lies inside which (holes and plates), the
// inner elements and category flags of each plate, and the elements lying wholly inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/document.h"
#include "tally/plate_locator.h"
#include "tally/plate_table.h"
#include "tally/record_loops.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"

namespace zelvart {

// Nesting. A record i lies in a record j (j != i) when i's first point lies in j's box widened
// by 0.1, on or inside j's loop, and j's area is strictly larger. Then, for every such j: a
// record in a hole colour (bolt hole, cut-out, marking) joins j's HoleList; any other full
// circle has its element id appended once to `inner_candidates`. The record's ParentIndex
// becomes the highest such j, except for outline-colour records outside layout 10, which stay
// plates. Records are visited in index order, so hole lists are ascending. The loops are tested
// as `loops` prepares them (shared with the later stages).
void NestRecords(std::vector<PlateRecord>& table, const RecordLoops& loops,
                 const TallySettings& settings, std::vector<std::int32_t>& inner_candidates,
                 TallyProgress* progress);

// The point an inner-element candidate is placed by: a line 0.01 from its start towards its
// end, an arc its start, a text its Vertex(4), a dimension its Vertex(10); none for other kinds.
std::optional<engine::Vec2> InnerTestPoint(const engine::EngineElement& e);

// Inner elements: each candidate (in list order, each id once) goes to the lowest-index plate
// whose widened box and loop (boundary counting as inside) hold its test point and is appended
// to its InnerElementIds. A line or arc in the bevel, hole, plating or shot colour (first match
// in that order) sets HasBevel, HasHole, HasPlating or HasShot.
// `locator` is made on `table` after nesting.
void AssignInnerElements(const engine::EngineDocument& doc,
                         const std::vector<std::int32_t>& inner_candidates,
                         const TallySettings& settings, std::vector<PlateRecord>& table,
                         PlateLocator& locator, TallyProgress* progress);

// The points an element must have strictly inside a plate to be contained in it: an arc its
// centre and both ends (one end for a circle whose ends are the same point), a line the points 0.1
// inside each end, a text its Vertex(4), a point itself, a dimension of sub-kind 2 its Vertex(10).
// Other elements have none and belong to no plate.
std::vector<engine::Vec2> ContainedTestPoints(const engine::EngineElement& e);

// Contained elements: each element of `sorted_ids` goes to the plate of largest area (the
// lowest index among equals) holding all its test points strictly inside (a point on the loop
// is outside) and is appended to its ContainedElementIds.
void AssignContainedElements(const engine::EngineDocument& doc,
                             const std::vector<std::int32_t>& sorted_ids,
                             const TallySettings& settings, std::vector<PlateRecord>& table,
                             PlateLocator& locator, TallyProgress* progress);

}  // namespace zelvart
