// The result of the last tally run, shared by the commands of a run: the range selection fills
// it, the duplicate display, the page-block preview and the placement read it, and the output
// dispatcher draws from it. The run's record of the panel (RunRecord) lives with the panel; the
// commands of the run reach it here.
#pragma once

#include "engine/runtime/engine_app.h"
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

// The record the cut-plate placement places from: the live run's, as TalliedRun gives it, or the
// ended run whose sheet's cut plates were drawn on the drawing shown, which it makes live again
// for the placement (the user left the placement and typed it again). Null after TalliedRun's
// box.
const RunRecord* CutPlateRun();
// The run's sheet is drawn with cut plates to place: its placement stays available on the
// drawing after the run's commands end, until the next run.
void MarkRunCutPlatesDrawn();

// The end of every command of the tally flow: a command that ends without leaving the request
// for the next one (the request codes "1", "8", "9") ends the run, whether it finished, was
// stopped or was ended by another command.
void EndRunUnlessRequested(engine::EngineApp& engine);

}  // namespace zelvart
