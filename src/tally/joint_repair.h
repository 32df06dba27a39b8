// Joint-error repair: element ends of one colour that lie within the joint tolerance of each
// other are moved onto one common joint point in the drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "tally/element_ends.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"

namespace zelvart {

struct JointRepairStats {
  std::int32_t open_ends = 0;  // ends that found no earlier end to join
  std::int32_t joints = 0;     // ends joined to an earlier open end
  std::int32_t replaced = 0;   // element replacements written to the drawing
};

// The sweep of an arc whose ends were moved to `new_start` and `new_end` (its centre and radius
// kept), in the old sweep's sense of rotation: the angle between the ends, or its complement to a
// full turn, by the side of the end against the ray from the centre through the start. Ends that
// meet give a full turn (2 pi, or -2 pi for a clockwise arc).
double RepairedArcSweep(engine::Vec2 centre, engine::Vec2 new_start, engine::Vec2 new_end,
                        double old_sweep);

// Repairs the joints among the lines and arcs `ids` (distinct, in this order; other kinds and
// dead ids are left alone).
//
// Phase 1 walks the list once: each end is matched with the nearest earlier unmatched end of
// the same colour whose distance, rounded to the tolerance's rounding digits, is at most the
// tolerance (the earliest on equal distances); an end without a match becomes an open end
// itself. Three ends at one point are all joined to the first.
//
// Phase 2 repairs each joint in order, reading the elements afresh so that every repair builds
// on the earlier ones: the joint point is where the two carriers meet (nearest the matched end
// for arcs), or the middle of the gap for parallel lines and for two arcs of one circle. Each
// element moves its end nearer to the joint point onto it when that end lies within the
// tolerance; arcs keep centre, radius and sense of rotation. A pair with a full circle, or whose
// carriers do not meet, is left unchanged. Each changed element is written to the drawing once,
// at the end, keeping its id and attributes.
//
// `progress` may be null; its message line shows the percentage done.
JointRepairStats RepairJointErrors(engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& ids,
                                   const JointTolerance& tolerance, TallyProgress* progress);
// The same with the ends and colours of `ids` known (ElementEnds::Of(doc, ids) before the
// repair); on return `ends` holds the ends of the repaired geometry.
JointRepairStats RepairJointErrors(engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& ids, ElementEnds& ends,
                                   const JointTolerance& tolerance, TallyProgress* progress);

}  // namespace zelvart
