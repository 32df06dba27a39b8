// The result of the last tally run, shared by the commands of a run: the range selection fills
// it, the duplicate display, the page-block preview and the placement read it, and the output
// dispatcher draws from it. The run's record of the panel (RunRecord) lives with the panel; the
// commands of the run reach it here.
#pragma once

#include <optional>

#include "engine/runtime/engine_app.h"
#include "output/plate_dxf_export.h"
#include "panel/run_record.h"
#include "tally/plate_table.h"

namespace zelvart {

// The one result of the program's tally runs (empty before the first run).
TallyResult& SessionTally();
// Empties it (tests, and a second start in one process).
void ClearSessionTally();

// The record of the run whose tally the commands after the range selection use (the placement,
// the duplicate display, the cut-plate placement), however they were started: null after one box
// ("警告", kNoLiveRunMessage) when no run is live, the drawing shown is not the one tallied, or
// the run has not tallied yet.
const RunRecord* TalliedRun();

// The record the cut-plate placement places from, only while its sheet is in the drawing shown
// (RunRecord::CutPlatesInShownDrawing): the live run's, or the ended run's, which it makes live
// again for the placement (the user left the placement and typed it again). Null after one box
// ("警告", kNoLiveRunMessage).
const RunRecord* CutPlateRun();
// The live run whose cut plates can be placed now, without a box; null when there is none.
const RunRecord* PlaceableCutPlateRun();
// The run's sheet is drawn with cut plates to place: its placement stays available on the
// drawing after the run's commands end, until the next run.
void MarkRunCutPlatesDrawn(CutPlateSheet sheet);
// The per-plate export of the cut-plate placement as the panel holds it when the plates are
// placed (ReadPlateExportFields over the run's values; the run's values without a panel):
// nullopt when DXF出力 is off.
std::optional<PlateDxfSettings> CutPlateExportNow(const RunRecord& run);

// The end of every command of the tally flow: a command that ends without leaving the request
// for the next one (the request codes "1", "8", "9") ends the run, whether it finished, was
// stopped or was ended by another command.
void EndRunUnlessRequested(engine::EngineApp& engine);

}  // namespace zelvart
