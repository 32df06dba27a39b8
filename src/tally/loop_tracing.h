// Loop tracing: the repaired lines and arcs become the plate table's records, one per full
// circle and one per closed loop of same-coloured elements.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "tally/next_loop_element.h"
#include "tally/plate_table.h"
#include "tally/tally_progress.h"

namespace zelvart {

struct LoopTraceOutcome {
  // Lines and arcs of the list that went into no record (open chains, strays, start elements
  // of failed traces), in list order: candidates for the plates' inner elements.
  std::vector<std::int32_t> loose_ids;
};

// Walks `unique_ids` (the index's candidates, in the same order) and appends to `table`, which
// the caller has emptied: a circle record for every full circle not used before, and a loop
// record for every closed trace started at an unused element. A trace follows
// FindNextLoopElement from the start element's end and closes when it comes back within
// `tolerance` of the start point on both axes; it fails (no record; the start element and the
// traced ones are used) when nothing continues or a full circle would continue it, and is
// abandoned when it would follow a transition between two elements a second time, so a run
// always ends. A closed trace that winds round more than once (arcs going twice round one
// circle) is no outline and gives no record, as an open chain. Loops are stored
// counter-clockwise. `progress` may be null.
LoopTraceOutcome TracePlateLoops(const engine::EngineDocument& doc,
                                 const std::vector<std::int32_t>& unique_ids,
                                 const LoopElementIndex& index, double tolerance,
                                 TallyProgress* progress, std::vector<PlateRecord>& table);

}  // namespace zelvart
