// The result of the last tally run, shared by the commands of a run: the range selection fills
// it, the duplicate display, the page-block preview and the placement read it, and the output
// dispatcher draws from it.
#pragma once

#include "tally/plate_table.h"

namespace zelvart {

// The one result of the program's tally runs (empty before the first run).
TallyResult& SessionTally();
// Empties it (tests, and a second start in one process).
void ClearSessionTally();

}  // namespace zelvart
