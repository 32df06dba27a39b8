// The inside of a plate's sketch in a sheet cell: every line, arc and text found strictly inside
// the plate copied back into the drawing, turned, scaled and moved by the caller's transform.
#pragma once

#include <cstdint>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "tally/plate_table.h"

namespace zelvart {

// Copies the contained elements of plate `index`: each point is turned by `angle` (radians)
// about the plate's centroid, then its offset from the reference point is scaled by `scale` and
// placed at the target point. Colours, fonts and alignments are kept; lines and arcs get line
// type 1; radii and text heights follow the scale, text width factors do not. On layout 13 the
// copies go to layer "M2-0", those in the cut-out colour (when that category is on) to "M2-1" in
// colour 2. Ids no longer in the drawing are skipped; other kinds draw nothing.
void DrawPlateSketch(engine::EngineDocument& doc, const TallyResult& tally,
                     const SheetSettings& settings, std::int32_t index, double angle,
                     double reference_x, double reference_y, double target_x, double target_y,
                     double scale);

}  // namespace zelvart
